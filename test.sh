#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest: once in a
# plain build, whose Debian package is then built, installed and checked, and
# once under AddressSanitizer and UndefinedBehaviorSanitizer; then runs the
# fuzz targets for a while each. Both builds treat every compiler warning as an error.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh
scripts/check-layers.sh

# The end-to-end mail test reads a local mailbox: scripts/mail-server.sh names
# it when a mail system runs here, starting postfix in CI only, and stops what
# it started when the tests are done.
trap 'scripts/mail-server.sh stop' EXIT
LUMORA_MAIL_TEST_MAILBOX=$(scripts/mail-server.sh start)
export LUMORA_MAIL_TEST_MAILBOX

jobs=$(nproc)
strict=(-G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DLUMORA_TESTS=ON -DLUMORA_GUI=ON)

echo "== tests (RelWithDebInfo)"
cmake -S . -B build-test "${strict[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"

echo "== the Debian package: built, installed, validated"
scripts/check-package.sh build-test

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan "${strict[@]}" -DCMAKE_BUILD_TYPE=Debug -DLUMORA_SANITIZE=ON -DLUMORA_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The fuzz targets (tests/fuzz) in a clang build of their own, each for a
# bounded time (FUZZ_SECONDS, 30 by default) over the corpus kept in the
# repository; a crash or a broken promise fails the run.
echo "== fuzzing with libFuzzer"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DLUMORA_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
tests/fuzz/run.sh build-fuzz
