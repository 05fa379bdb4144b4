#!/usr/bin/env bash
# The fuzz build (-DTF_FUZZ=ON with Debian's clang) configures, builds one
# target that links the calibration, and that target runs over its corpus
# and fuzzes a few seconds. The build folder is kept, so a later run only
# checks what changed.
#
#   scripts/tests/fuzz_build_test.sh SOURCE-FOLDER BUILD-FOLDER
set -uo pipefail
source=$1
build=$2
if ! command -v clang++ >/dev/null 2>&1 ||
  ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
  clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  echo "clang++ with libFuzzer is not installed (clang, libclang-rt-14-dev)"
  exit 77
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTF_FUZZ=ON \
    -DTF_BUILD_TESTS=OFF -DTF_BUILD_BENCH=OFF -DTF_DEBUG_INFO=none -DTF_UNITY=ON >"$build.configure.log" 2>&1 || {
    cat "$build.configure.log"
    echo "FAIL: the fuzz build does not configure"
    exit 1
  }
fi
cmake --build "$build" --parallel 4 --target calibration_track_fuzz >"$build.build.log" 2>&1 || {
  tail -n 40 "$build.build.log"
  echo "FAIL: calibration_track_fuzz does not build"
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# libFuzzer adds what it finds to the first folder it is given: it only ever
# gets a copy of the committed seeds.
mkdir -p "$work/seeds" "$work/corpus"
cp "$source"/calibration/tests/data/track-seeds/* "$work/seeds/"
"$build/fuzz/calibration_track_fuzz" -runs=0 "$work/seeds" >"$work/replay.log" 2>&1 || {
  tail -n 40 "$work/replay.log"
  echo "FAIL: calibration_track_fuzz fails on its corpus"
  exit 1
}
"$build/fuzz/calibration_track_fuzz" -max_total_time=5 -rss_limit_mb=2048 -artifact_prefix="$work/" \
  "$work/corpus" "$work/seeds" >"$work/fuzz.log" 2>&1 || {
  tail -n 40 "$work/fuzz.log"
  echo "FAIL: calibration_track_fuzz found a fault"
  exit 1
}
grep -m1 "^Done" "$work/fuzz.log"
