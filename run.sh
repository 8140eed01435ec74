#!/usr/bin/env bash
# Installs what is missing, builds Release and runs lumora.
# No arguments: the window. With arguments: the headless renderer, e.g.
#   ./run.sh --friend Ana --own Bo --out ana.bmp
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
if [[ $# -eq 0 ]]; then
  if [[ -x build/bin/lumora ]]; then exec build/bin/lumora; fi
  echo "The window is not built yet. Render headless instead:"
  echo "  ./run.sh --friend NAME --own NAME --out picture.bmp [--recipe]"
  exit 0
fi
exec build/bin/lumora-render "$@"
