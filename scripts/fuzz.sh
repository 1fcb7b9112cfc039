#!/usr/bin/env bash
# Builds a fuzz target with clang and libFuzzer (in build-fuzz) and runs it for that many seconds
# on its corpus.
#
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#
# TARGET is fuzz_table, fuzz_simulation, fuzz_ini, fuzz_skin, fuzz_cursor, fuzz_wav or fuzz_rtf.
# The committed corpus (fuzz/corpus/TARGET) is only read: new inputs go to
# build-fuzz/scratch/TARGET, and an input that crashes the target to build-fuzz/findings/TARGET.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  echo "usage: $0 fuzz_table|fuzz_simulation|fuzz_ini|fuzz_skin|fuzz_cursor|fuzz_wav|fuzz_rtf SECONDS [libFuzzer options...]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
target=$1
seconds=$2
shift 2
case "$target" in
  fuzz_table|fuzz_simulation|fuzz_ini|fuzz_skin|fuzz_cursor|fuzz_wav|fuzz_rtf) ;;
  *) usage ;;
esac
[[ "$seconds" =~ ^[0-9]+$ ]] || usage

"$top/scripts/bootstrap.sh"
build="$top/build-fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVALA_FUZZ=ON -DCORVALA_TESTS=OFF -DCORVALA_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target "$target" -j 2

scratch="$build/scratch/$target"
findings="$build/findings/$target"
mkdir -p "$scratch" "$findings"
export QT_QPA_PLATFORM=offscreen
# The targets write their files into folders of their own under TMPDIR; a crash leaves its folder
# behind, so the run gets a folder that goes at its end. The table target syncs its files for
# every input: keep them in memory when possible.
base=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  base=/dev/shm
fi
run_folder=$(mktemp -d "$base/corvala-fuzz-run-XXXXXX")
trap 'rm -rf "$run_folder"' EXIT
export TMPDIR=$run_folder
dictionary=()
if [ -f "$top/fuzz/$target.dict" ]; then
  dictionary=(-dict="$top/fuzz/$target.dict")
fi
export UBSAN_OPTIONS=print_stacktrace=1
"$build/fuzz/$target" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
  -artifact_prefix="$findings/" "${dictionary[@]}" "$@" "$scratch" "$top/fuzz/corpus/$target"
