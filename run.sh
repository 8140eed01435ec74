#!/usr/bin/env bash
# Installs what is missing, builds the two programs (Release, without the tests
# and benchmarks) and runs lumora.
# No arguments: the window. With arguments: the headless renderer, e.g.
#   ./run.sh --friend Ana --own Bo --out ana.bmp
# Files named in the arguments are relative to the folder run.sh is run from.
set -euo pipefail
caller="$PWD"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_TESTS=OFF >/dev/null
cmake --build build
cd "$caller"
if [[ $# -eq 0 ]]; then
  if [[ -x "$here/build/bin/lumora" ]]; then exec "$here/build/bin/lumora"; fi
  echo "The window is not built yet. Render headless instead:"
  echo "  ./run.sh --friend NAME --own NAME --out picture.bmp [--recipe]"
  exit 0
fi
exec "$here/build/bin/lumora-render" "$@"
