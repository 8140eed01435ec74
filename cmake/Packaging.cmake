# A Debian package of what `cmake --install` installs: `cpack` in the build
# folder, or `cmake --build BUILD --target package`. The libraries it needs are
# found by dpkg-shlibdeps; the faces the pictures are drawn with it carries
# itself (cmake/PinnedFaces.cmake).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VENDOR "The lumora developers")
set(CPACK_PACKAGE_CONTACT "The lumora developers <lumora@lumora.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://lumora.example/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "New Year greeting pictures made from two names")
set(CPACK_PACKAGE_DESCRIPTION "Type a friend's name and your own, and lumora paints a New Year greeting for
the two of you: geometric motifs, a tree of shaded baubles and the greeting
line. The same two names always give the same picture. The window saves the
picture, copies it and sends it by e-mail. The command lumora-render makes it
without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own Slovenian words, opening folders and mail programs, the icon theme,
# and a mail system for the send command; the faces the greeting line takes
# names in other scripts and emoji from.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils, hicolor-icon-theme, \
fonts-noto-core, fonts-noto-color-emoji, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "default-mta | mail-transport-agent")

include(CPack)
