#!/usr/bin/env bash
# Fails when a source file includes a header of a layer it may not use, and
# prints each offending line. The layers, bottom-up: platform; raster;
# session and mail (side by side); colour; motifs and deform (side by side);
# compose; commands; batch; app and render (side by side).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../src"

declare -A may_use=(
  [platform]="platform"
  [raster]="platform raster"
  [session]="platform raster session"
  [mail]="platform mail"
  [colour]="platform raster session colour"
  [motifs]="platform raster session colour motifs"
  [deform]="platform raster session colour deform"
  [compose]="platform raster session colour motifs deform compose"
  [commands]="platform raster session mail colour motifs deform compose commands"
  [batch]="platform raster session mail colour motifs deform compose commands batch"
  [app]="platform raster session mail colour motifs deform compose commands app"
  [render]="platform raster session mail colour motifs deform compose commands batch render"
)

status=0
for layer in */; do
  layer=${layer%/}
  if [[ -z "${may_use[$layer]+set}" ]]; then
    echo "src/$layer: a folder that is not a known layer" >&2
    status=1
    continue
  fi
  while IFS=: read -r file line text; do
    used=$(sed -E 's/^#include "([^/"]+)\/.*/\1/' <<<"$text")
    if [[ " ${may_use[$layer]} " != *" $used "* ]]; then
      echo "src/$file:$line: $layer may not include $used: $text" >&2
      status=1
    fi
  done < <(grep -rnE '^\s*#\s*include\s*"[^/"]+/' "$layer" || true)
done
[[ $status -eq 0 ]] && echo "layers: every include points down"
exit $status
