#!/usr/bin/env bash
# Configures and builds every target into build/ (or $TF_BUILD_DIR). Arguments
# are CMake options (-DNAME=VALUE) for the configure step; without any, a build
# folder that is configured already keeps its settings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TF_BUILD_DIR:-$root/build}

generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$build/CMakeCache.txt" ]; then
  generator=(-G Ninja)
fi
if [ ! -f "$build/CMakeCache.txt" ] || [ $# -gt 0 ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$build" --parallel "$(nproc)"
