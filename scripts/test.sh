#!/usr/bin/env bash
# Sets up, builds and runs every test: the optimised build first (gcc), then the same tests built
# with the address and undefined-behaviour sanitizers by clang, which in the same build links every
# fuzz target's libFuzzer program, so that none can stop compiling unnoticed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh"
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

"$top/scripts/configure-build.sh"
cmake --build "$top/build" -j "$jobs"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"

# The sanitizers' reports name file and line from line tables alone. The build lists each test
# program's tests, which need no leak check at their exit.
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
      -DCORVALA_SANITIZE=ON -DCORVALA_FUZZ=ON -DCORVALA_BENCHMARKS=OFF >/dev/null
ASAN_OPTIONS=detect_leaks=0 cmake --build "$top/build-sanitize" -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$top/build-sanitize" --output-on-failure -j "$jobs"
