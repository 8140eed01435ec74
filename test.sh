#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest: once in a
# plain build, whose Debian package is then built, installed and checked, and
# once under AddressSanitizer and UndefinedBehaviorSanitizer; then runs the
# fuzz targets for a while each. Both builds treat every compiler warning as an error.
# At the end (also after a failure) a table gives the time each stage took.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# stage NAME ends the stage before (its time is kept) and begins NAME.
stage_names=()
stage_times=()
stage_name=""
stage_start=$SECONDS
stage() {
  if [[ -n "$stage_name" ]]; then
    stage_names+=("$stage_name")
    stage_times+=("$((SECONDS - stage_start))")
  fi
  stage_name="$1"
  stage_start=$SECONDS
}
print_stage_times() {
  local failed="$stage_name"
  stage ""
  echo "== time of each stage"
  local k mark
  for k in "${!stage_names[@]}"; do
    mark=""
    [[ -n "$failed" && $k -eq $((${#stage_names[@]} - 1)) ]] && mark="  (failed)"
    printf '  %-12s %3d:%02d%s\n' "${stage_names[k]}" $((stage_times[k] / 60)) $((stage_times[k] % 60)) "$mark"
  done
  printf '  %-12s %3d:%02d\n' total $((SECONDS / 60)) $((SECONDS % 60))
}

# The end-to-end mail test reads a local mailbox: scripts/mail-server.sh names
# it when a mail system runs here, starting postfix in CI only, and stops what
# it started when the tests are done.
trap 'status=$?; scripts/mail-server.sh stop; print_stage_times; exit $status' EXIT

stage deps
scripts/install-deps.sh
scripts/check-layers.sh
LUMORA_MAIL_TEST_MAILBOX=$(scripts/mail-server.sh start)
export LUMORA_MAIL_TEST_MAILBOX

jobs=$(nproc)
strict=(-G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DLUMORA_TESTS=ON -DLUMORA_GUI=ON)

echo "== tests (RelWithDebInfo)"
stage "tests build"
cmake -S . -B build-test "${strict[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j "$jobs"
stage "tests run"
ctest --test-dir build-test --output-on-failure -j "$jobs"

echo "== the Debian package: built, installed, validated"
stage package
scripts/check-package.sh build-test

# The same pictures on arm64: lumora-render cross-built and run under
# qemu-user (CI only: it installs the arm64 tools and libraries).
if [[ -n "${CI:-}" ]]; then
  echo "== arm64: the golden pictures drawn under qemu-user"
  stage arm64
  scripts/check-arm64.sh build-arm64
fi

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
stage "asan build"
cmake -S . -B build-asan "${strict[@]}" -DCMAKE_BUILD_TYPE=Debug -DLUMORA_SANITIZE=ON -DLUMORA_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
stage "asan run"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The fuzz targets (tests/fuzz) in a clang build of their own, each for a
# bounded time (FUZZ_SECONDS, 30 by default) over the corpus kept in the
# repository; a crash or a broken promise fails the run.
echo "== fuzzing with libFuzzer"
stage "fuzz build"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DLUMORA_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
stage "fuzz run"
tests/fuzz/run.sh build-fuzz
stage ""
