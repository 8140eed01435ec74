#!/usr/bin/env bash
# Builds lumora-render for arm64 with Debian's multiarch cross tools (no mail
# module, no window), draws the golden table's pictures under qemu-user and
# compares each with the SHA-256 the table holds for x86-64:
#   scripts/check-arm64.sh [BUILD_DIR]     (default: build-arm64)
# Installs what is missing from scripts/packages-arm64.txt first (as root:
# the arm64 architecture is added to dpkg). Prints "N/N pictures identical
# to x86-64" and fails unless all are.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build-arm64}
# qemu's root for the arm64 dynamic loader: the machine's own, where the
# multiarch libc6:arm64 the libraries came with lives. (The cross compiler's
# copy in /usr/aarch64-linux-gnu is another build of the C library; a program
# that mixes the two hangs at its first thread.)
root=/

say() { echo "arm64: $*"; }
fail() { echo "arm64: $*" >&2; exit 1; }

# 1. The packages.
packages=$(grep -v '^#' scripts/packages-arm64.txt)
installed=$(dpkg-query -W -f '${db:Status-Status}\n' $packages 2>/dev/null | grep -cx installed || true)
if [[ $installed -ne $(wc -w <<<"$packages") ]]; then
  [[ $(id -u) -eq 0 ]] || fail "install the packages of scripts/packages-arm64.txt (dpkg --add-architecture arm64 first)"
  dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $packages >/dev/null
fi

# 2. lumora-render for arm64.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMORA_TESTS=OFF -DLUMORA_GUI=OFF -DLUMORA_MAIL_MODULE=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --target lumora-render >/dev/null
render=$build/bin/lumora-render
file -b "$render" | grep -q 'ARM aarch64' || fail "$render is no arm64 program: $(file -b "$render")"
say "built $render"

# 3. The golden table's pairs, drawn under qemu-user, against x86-64's SHA-256.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - tests/golden_test.cpp >"$work/pairs" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
name = r'"([^"]*)"|repeated\("([^"]*)", (\d+)\)'
row = re.compile(r'\{(?:' + name + r'), "([^"]*)", \d+, .*?"([0-9a-f]{64})"\}', re.S)
for m in row.finditer(text):
    friend = m.group(1) if m.group(1) is not None else m.group(2) * int(m.group(3))
    print(f"{friend}\x1f{m.group(4)}\x1f{m.group(5)}")  # a separator that is no white space: names may be empty
PY
total=$(wc -l <"$work/pairs")
[[ $total -gt 0 ]] || fail "no pairs found in tests/golden_test.cpp"
same=0
while IFS=$'\x1f' read -r friend own sha256; do
  qemu-aarch64 -L "$root" "$render" --friend "$friend" --own "$own" --out "$work/picture.bmp"
  drawn=$(sha256sum "$work/picture.bmp" | cut -d' ' -f1)
  if [[ $drawn == "$sha256" ]]; then
    same=$((same + 1))
  else
    echo "arm64: the picture of \"$friend\" and \"$own\" differs: $drawn, x86-64 $sha256" >&2
  fi
done <"$work/pairs"
echo "$same/$total pictures identical to x86-64"
[[ $same -eq $total ]]
