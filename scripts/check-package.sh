#!/usr/bin/env bash
# Builds the Debian package from a configured build folder, installs it and
# checks it as a desktop sees it.
#   scripts/check-package.sh BUILD_DIR
# In CI (CI=true, as root) the package goes into the machine with dpkg -i and
# stays there; anywhere else the same files go into a staging folder with
# cmake --install, which is removed afterwards. Either way the menu entry and
# the AppStream description are validated, the package's tree is checked as a
# whole, and the installed lumora-render is run once from PATH.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
id=example.lumora.Lumora

say() { echo "package: $*"; }
fail() { echo "package: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 1. The package, with its dependencies as dpkg-shlibdeps found them.
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/lumora_*.deb)
say "built $deb"
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libqt6widgets6 libvmime1 libsecret-1-0; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

# 2. The package's own tree: the AppStream description launches the menu
# entry, and the entry's icon is there in every size.
dpkg-deb -x "$deb" "$work/tree"
appstreamcli validate-tree --no-net "$work/tree" >/dev/null
icon=$(sed -n 's/^Icon=//p' "$work/tree/usr/share/applications/$id.desktop")
for file in icons/hicolor/{48x48,128x128,256x256}/apps/$icon.png icons/hicolor/scalable/apps/$icon.svg \
  lumora/translations/{lumora_en,qt_buttons_sl}.qm \
  lumora/fonts/{DejaVuSans.ttf,LiberationSerif-Regular.ttf,LiberationSans-Regular.ttf} \
  lumora/fonts/{fonts-dejavu-core,fonts-liberation2}.copyright; do
  [[ -s "$work/tree/usr/share/$file" ]] || fail "the package lacks share/$file"
done

# 3. Installed where a user would have it.
if [[ "${CI:-}" == true && $(id -u) -eq 0 ]]; then
  dpkg -i "$deb" >/dev/null
  prefix=/usr
  say "installed into the machine with dpkg -i"
else
  prefix="$work/stage/usr"
  cmake --install "$build" --prefix "$prefix" >/dev/null
  export PATH="$prefix/bin:$PATH"
  say "installed into a staging folder (dpkg -i only in CI, as root)"
fi
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
[[ $(grep -c 'release version="'"$(dpkg-deb --field "$deb" Version)"'"' "$prefix/share/metainfo/$id.metainfo.xml") -eq 1 ]] ||
  fail "the AppStream releases do not name version $(dpkg-deb --field "$deb" Version)"
for page in lumora lumora-render; do
  warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || fail "manual page $page: $warnings"
done

# 4. The installed programs, found on PATH.
[[ $(command -v lumora-render) == "$prefix/bin/lumora-render" ]] || fail "lumora-render on PATH is $(command -v lumora-render)"
[[ $(command -v lumora) == "$prefix/bin/lumora" ]] || fail "lumora on PATH is $(command -v lumora)"
[[ $(lumora --version) == "lumora $(dpkg-deb --field "$deb" Version)" ]] || fail "lumora --version says $(lumora --version)"
lumora-render --friend Ana --own Bo --out "$work/greeting.png"
[[ $(file -b "$work/greeting.png") == "PNG image data, 896 x 671,"* ]] || fail "lumora-render wrote $(file -b "$work/greeting.png")"
# It draws with the faces the package carries.
recipe=$(lumora-render --friend Ana --own Bo --recipe)
[[ "$recipe" == *"\"file\":\"$prefix/share/lumora/fonts/DejaVuSans.ttf\""*"\"facesPinned\":true"* ]] ||
  fail "the installed lumora-render does not draw with the faces in $prefix/share/lumora/fonts: $recipe"
# Sending loads the mail module from where the package put it: with nothing
# listening on the server's port the failure is the connection's.
mkdir -p "$work/config/lumora"
printf '[mail]\nroute=smtp\nhost=127.0.0.1\nport=1\nsecurity=none\nfrom=ana@example.si\n' >"$work/config/lumora/lumora.ini"
said=$(XDG_CONFIG_HOME="$work/config" lumora-render --friend Ana --own Bo --send-to bo@localhost 2>&1) &&
  fail "lumora-render sent to a port where nothing listens"
[[ "$said" == *"cannot be reached"* ]] || fail "the installed lumora-render cannot send: $said"
say "the installed lumora-render drew a greeting and reached its mail module; package checks passed"
