#!/usr/bin/env bash
# The check of scripts/check-own-units.py on a small tree: a unity group whose
# second source uses a class only the first one includes, and a header that uses
# it undeclared, both compile as the group; the check names each of them, and
# passes once they include what they use.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
compiler=${CXX:-c++}

mkdir -p "$work/tree/lib" "$work/build/lib_unity"
cd "$work/tree"
printf '#pragma once\n#include <string>\nstruct Shot { std::string name; };\n' > lib/Shot.h
printf '#include "lib/Shot.h"\nint Named(const Shot& s) { return int(s.name.size()); }\n' > lib/First.cpp
# Uses Shot through the first source's include only.
printf 'struct Shot;\nint Size(const Shot& s) { return int(s.name.size()); }\n' > lib/Second.cpp
printf '#pragma once\ninline int Length(const Shot& s) { return int(s.name.size()); }\n' > lib/Length.h
printf '#include "../../tree/lib/First.cpp"\n#include "../../tree/lib/Second.cpp"\n#include "../../tree/lib/Length.h"\n' \
  > "$work/build/lib_unity/unity_0.cpp"
cat > "$work/build/compile_commands.json" <<EOF
[{"directory": "$work/build",
  "command": "$compiler -I$work/tree -std=c++20 -o lib_unity/unity_0.cpp.o -c $work/build/lib_unity/unity_0.cpp",
  "file": "$work/build/lib_unity/unity_0.cpp"}]
EOF
"$compiler" -I"$work/tree" -std=c++20 -fsyntax-only "$work/build/lib_unity/unity_0.cpp" || {
  echo "FAIL: the fixture's unity group does not compile"; exit 1; }

rc=0
out=$(python3 "$here/check-own-units.py" "$work/tree" "$work/build" --jobs 2 2>&1) || rc=$?
if [ $rc -eq 0 ] || [[ $out != *"lib/Second.cpp"* ]] || [[ $out != *"lib/Length.h"* ]]; then
  echo "FAIL: expected the check to name lib/Second.cpp and lib/Length.h, got rc=$rc: $out"; exit 1
fi
if [[ $out == *"lib/First.cpp:"* ]] || [[ $out == *"lib/Shot.h:"* ]]; then
  echo "FAIL: the check names a file that compiles on its own: $out"; exit 1
fi

printf '#include "lib/Shot.h"\n' | cat - lib/Second.cpp > lib/Second.new && mv lib/Second.new lib/Second.cpp
printf '#pragma once\n#include "lib/Shot.h"\ninline int Length(const Shot& s) { return int(s.name.size()); }\n' > lib/Length.h
out=$(python3 "$here/check-own-units.py" "$work/tree" "$work/build" --jobs 2 2>&1) || {
  echo "FAIL: the mended tree does not pass: $out"; exit 1; }
echo "own-unit check: names the source and the header that compile only in their group, passes them mended"
