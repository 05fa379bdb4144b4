#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds every target (a folder
# that `scripts/run.sh` built keeps its objects: only the tests are compiled),
# and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build=${TF_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
