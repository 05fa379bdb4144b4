#!/usr/bin/env bash
# Configures and builds into build/ (or $TF_BUILD_DIR).
#   build.sh [--target NAME]... [-DNAME=VALUE]...
# Without --target every target is built; `--target product` builds the program,
# the converters and their files without the tests and benchmarks.
# A new build folder is configured for a short full build (see "Building by
# hand" in the README); -D options are added to it. A folder configured before
# keeps its settings unless -D options are given.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TF_BUILD_DIR:-$root/build}

targets=()
options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --target)
      [ $# -ge 2 ] || { echo "build.sh: --target needs a name" >&2; exit 2; }
      targets+=(--target "$2")
      shift 2
      ;;
    -D*) options+=("$1"); shift ;;
    *) echo "build.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  generator=()
  command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTF_BUILD_BENCH=OFF -DTF_DEBUG_INFO=none -DTF_TEST_OPT=-O1 -DTF_TEST_UNITY=ON -DTF_UNITY=ON \
    -DTF_TEST_UNITY_SIZE=16 -DTF_UNITY_SIZE=16 -DTF_GCC_HEAP_MB=1024 "${options[@]}"
elif [ ${#options[@]} -gt 0 ]; then
  cmake -S "$root" -B "$build" "${options[@]}"
fi
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
