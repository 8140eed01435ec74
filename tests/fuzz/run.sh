#!/usr/bin/env bash
# Runs every fuzz target of a LUMORA_FUZZ build for a bounded time (FUZZ_SECONDS,
# 30 by default) over its corpus in tests/fuzz/corpus. The corpus here stays as
# it is: what a run finds goes into the build folder. A crash, a sanitizer's
# report or a broken promise fails the run, and the input that did it is left
# in BUILD/fuzz-artifacts.
#   tests/fuzz/run.sh BUILD [TARGET...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:?usage: tests/fuzz/run.sh BUILD [TARGET...]}"
shift
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(names address command_line contact_list)
seconds="${FUZZ_SECONDS:-30}"
mkdir -p "$build/fuzz-artifacts"

for target in "${targets[@]}"; do
  found="$build/fuzz-corpus/$target"
  mkdir -p "$found"
  dictionary=()
  [[ -f "$here/$target.dict" ]] && dictionary=(-dict="$here/$target.dict")
  echo "-- $target: $seconds s"
  "$build/bin/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$target-" "${dictionary[@]}" "$found" "$here/corpus/$target" 2>"$build/fuzz-$target.log" ||
    { tail -n 40 "$build/fuzz-$target.log"; echo "fuzzing $target failed: see $build/fuzz-artifacts" >&2; exit 1; }
  grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build/fuzz-$target.log" | tr '\n' ' '
  echo
done
