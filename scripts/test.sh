#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds, and runs the whole test suite.
# A new build folder is configured for a short full build: no benchmarks (the
# tests need none), no debug information (about a seventh of each compile;
# GoogleTest reports failures by file and line without it), the test programs'
# own sources at -O1 (the product stays at the build type's -O2), and both the
# test programs' and the libraries' sources compiled up to sixteen at a time as
# one unit, and GCC's garbage collector left idle below 1 GiB of heap (a
# sixteenth less compile time; the largest compile then takes about 1.7 GB).
# A folder configured before keeps its settings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build=${TF_BUILD_DIR:-$root/build}
options=()
if [ ! -f "$build/CMakeCache.txt" ]; then
  options=(-DTF_BUILD_BENCH=OFF -DTF_DEBUG_INFO=none -DTF_TEST_OPT=-O1 -DTF_TEST_UNITY=ON -DTF_UNITY=ON
           -DTF_TEST_UNITY_SIZE=16 -DTF_UNITY_SIZE=16 -DTF_GCC_HEAP_MB=1024)
fi
bash "$root/scripts/build.sh" "${options[@]}"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
