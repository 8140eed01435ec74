# The faces every picture is drawn with, pinned by SHA-256: the greeting
# line's face and the motifs' families (Times New Roman, Arial) in their
# metric-compatible stand-ins. The build takes each from its Debian package,
# checks it against this table, copies it beside the programs
# (share/lumora/fonts of the build folder, as installed) with the package's
# licence, and installs both; the programs load them by file, never through
# fontconfig, so that other faces of those names on a machine change nothing.
#
# Family | file in the package | package | SHA-256 of the file
set(LUMORA_PINNED_FACES
  "DejaVu Sans|/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|fonts-dejavu-core|abdc775b21b1bc470d50c97e790d276f2054b7504e56e5bd3e64f48d68582322"
  "Times New Roman|/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf|fonts-liberation2|29d12439831b7f59194efec85872f24f54eff05738933f9a860220d2abff88ba"
  "Arial|/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf|fonts-liberation2|8d91388f1d3604b3b8ae0e3ee2d140e50cd6122f9214514f4aca772540a4076d"
)

option(LUMORA_OTHER_FACES "Build with faces other than the pinned ones (their pictures may differ: the recipe says facesPinned: false)" OFF)

set(LUMORA_FACES_DIR ${CMAKE_INSTALL_DATADIR}/lumora/fonts)
set(faces_build_dir ${CMAKE_BINARY_DIR}/${LUMORA_FACES_DIR})
file(MAKE_DIRECTORY ${faces_build_dir})
set(LUMORA_FACES_PINNED 1)
set(pinned_faces_table "")
set(face_files "")
set(licence_files "")
foreach(row IN LISTS LUMORA_PINNED_FACES)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 family)
  list(GET row 1 file)
  list(GET row 2 package)
  list(GET row 3 pinned)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: install the Debian package ${package}")
  endif()
  file(SHA256 ${file} found)
  if(NOT found STREQUAL pinned)
    if(NOT LUMORA_OTHER_FACES)
      message(FATAL_ERROR "${file} (package ${package}) is not the face lumora's pictures are drawn with: "
        "its SHA-256 is ${found}, the pinned one ${pinned}. Install the version of ${package} this table was made "
        "with, or configure with -DLUMORA_OTHER_FACES=ON to draw with this one (its pictures may differ).")
    endif()
    message(WARNING "${file} (package ${package}) is not the pinned face: pictures may differ (facesPinned: false)")
    set(LUMORA_FACES_PINNED 0)
  endif()
  get_filename_component(name ${file} NAME)
  configure_file(${file} ${faces_build_dir}/${name} COPYONLY)
  configure_file(/usr/share/doc/${package}/copyright ${faces_build_dir}/${package}.copyright COPYONLY)
  list(APPEND face_files ${faces_build_dir}/${name})
  list(APPEND licence_files ${faces_build_dir}/${package}.copyright)
  string(APPEND pinned_faces_table "    {\"${family}\", \"${name}\", \"${found}\"},\n")
endforeach()
list(REMOVE_DUPLICATES licence_files)
install(FILES ${face_files} ${licence_files} DESTINATION ${LUMORA_FACES_DIR})
file(RELATIVE_PATH LUMORA_FACES_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/lumora/fonts)
configure_file(${CMAKE_CURRENT_LIST_DIR}/PinnedFaces.inc.in ${CMAKE_BINARY_DIR}/generated/raster/PinnedFaces.inc @ONLY)
