#!/usr/bin/env bash
# Runs the fuzz targets of a LUMORA_FUZZ build (every *_fuzz program of BUILD
# unless TARGETs are named) for a bounded time each (FUZZ_SECONDS, 30 by
# default) over its corpus in tests/fuzz/corpus. The corpus here stays as it
# is: what a run finds goes into the build folder. A crash, a sanitizer's
# report or a broken promise fails the run, and the input that did it is left
# in BUILD/fuzz-artifacts.
#   tests/fuzz/run.sh BUILD [TARGET...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:?usage: tests/fuzz/run.sh BUILD [TARGET...]}"
shift
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for program in "$build"/bin/*_fuzz; do
    name=${program##*/}
    targets+=("${name%_fuzz}")
  done
fi
seconds="${FUZZ_SECONDS:-30}"
mkdir -p "$build/fuzz-artifacts"

for target in "${targets[@]}"; do
  found="$build/fuzz-corpus/$target"
  mkdir -p "$found"
  kept=()
  [[ -d "$here/corpus/$target" ]] && kept=("$here/corpus/$target")
  dictionary=()
  [[ -f "$here/$target.dict" ]] && dictionary=(-dict="$here/$target.dict")
  echo "-- $target: $seconds s"
  "$build/bin/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$target-" "${dictionary[@]}" "$found" "${kept[@]}" 2>"$build/fuzz-$target.log" ||
    { tail -n 40 "$build/fuzz-$target.log"; echo "fuzzing $target failed: see $build/fuzz-artifacts" >&2; exit 1; }
  grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build/fuzz-$target.log" | tr '\n' ' '
  echo
done
