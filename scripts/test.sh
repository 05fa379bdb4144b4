#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds, and runs the whole test suite.
# A new build folder is configured without benchmarks (the tests need none) and
# with line tables only for debug information (enough for backtraces): both keep
# the build short. A folder configured before keeps its settings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build=${TF_BUILD_DIR:-$root/build}
options=()
if [ ! -f "$build/CMakeCache.txt" ]; then
  options=(-DTF_BUILD_BENCH=OFF -DTF_DEBUG_INFO=lines)
fi
bash "$root/scripts/build.sh" "${options[@]}"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
