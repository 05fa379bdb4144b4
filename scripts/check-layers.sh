#!/usr/bin/env bash
# Checks that platform/ stands under everything: no file under it includes a
# header of any other folder of the repository (foundation/, image/ and every
# folder above them). Prints each offending include and fails when there is one.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)

# Every top-level folder that holds code of ours, except platform itself.
above=()
for dir in "$root"/*/; do
  name=$(basename "$dir")
  case $name in platform | cmake | scripts | samples | build*) continue ;; esac
  above+=("$name")
done
pattern=$(IFS='|'; echo "${above[*]}")

if matches=$(grep -rnE --include="*.h" --include="*.hpp" --include="*.inl" --include="*.c" --include="*.cpp" --include="*.in" "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](${pattern})/" "$root/platform"); then
  echo "platform/ includes headers of folders above it:"
  echo "${matches//$root\//}"
  exit 1
fi
echo "platform/ includes no folder above it"
