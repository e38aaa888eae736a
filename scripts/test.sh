#!/usr/bin/env bash
# Runs every test: the normal build in $1, then a second build of the game and
# its tests with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
build=${1:-build}
asan=${build}-asan

ctest --test-dir "$build" --output-on-failure -j2

echo "== the same tests with AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake -S . -B "$asan" -G Ninja -DTOVREL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$asan"
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
# The tests of the real binary in an X server and of the installed package drive
# the normal build, and the format check reads the sources only; they are not
# repeated here.
ctest --test-dir "$asan" --output-on-failure -j2 -E '^(system|package|format)_'
