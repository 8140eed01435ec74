#!/usr/bin/env bash
# Makes the program's icons from a greeting: the top two baubles of the tree
# in the picture of Ana and Bo, with rounded corners, as PNGs of 48, 128 and
# 256 pixels and an SVG that holds the 256-pixel one. The icons are kept in
# the repository; run this again only to change them.
#   scripts/make-icons.sh [BUILD_DIR]     (default: build, with bin/lumora-render)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
render="${1:-build}/bin/lumora-render"
out=data/icons
id=example.lumora.Lumora
command -v convert >/dev/null || { echo "make-icons: needs ImageMagick (package imagemagick)" >&2; exit 1; }
[[ -x "$render" ]] || { echo "make-icons: build lumora-render first ($render)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$render" --friend Ana --own Bo --out "$work/greeting.png"
# The two baubles at the top of the tree, 120 pixels square, scaled up to 256
# and given rounded corners through a mask.
convert "$work/greeting.png" -crop 120x120+572+68 +repage -filter Lanczos -resize 256x256 "$work/square.png"
convert -size 256x256 xc:none -fill white -draw "roundrectangle 0,0 255,255 40,40" "$work/mask.png"
convert "$work/square.png" "$work/mask.png" -alpha off -compose CopyOpacity -composite -strip "$work/icon-256.png"

for size in 48 128 256; do
  mkdir -p "$out/${size}x${size}"
  convert "$work/icon-256.png" -filter Lanczos -resize "${size}x${size}" -strip "$out/${size}x${size}/$id.png"
done

mkdir -p "$out/scalable"
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="256" height="256" viewBox="0 0 256 256">'
  echo '  <title>lumora</title>'
  printf '  <image width="256" height="256" xlink:href="data:image/png;base64,'
  base64 -w0 "$out/256x256/$id.png"
  echo '"/>'
  echo '</svg>'
} > "$out/scalable/$id.svg"
echo "make-icons: icons written to $out"
