#!/usr/bin/env bash
# Checks the layers of scripts/layers.txt: every include of the library code
# reaches only its own folder's layer and the layers below it, and within a
# folder split into sub-folders, only its own sub-folder and those below it.
# Tests, fuzz targets and benchmarks are not checked. Prints each offending
# include and fails when there is one.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec python3 - "$root" <<'PY'
import os, re, sys

root = sys.argv[1]
rules = {}
for number, line in enumerate(open(os.path.join(root, "scripts", "layers.txt")), 1):
    line = line.split("#", 1)[0].strip()
    if not line:
        continue
    name, _, below = line.partition(":")
    rules[name.strip()] = below.split()

def closure(name, prefix=""):
    seen, todo = set(), list(rules.get(name, []))
    while todo:
        item = todo.pop()
        if item in seen:
            continue
        seen.add(item)
        todo.extend(rules.get(prefix + item, []))
    return seen

folders = {name for name in rules if "/" not in name}
split = {name.split("/")[0] for name in rules if "/" in name}
skipped = {"bench", "fuzz", "cmake", "scripts", "samples", "docs"}
include = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
problems = []
for top in sorted(os.listdir(root)):
    path = os.path.join(root, top)
    if not os.path.isdir(path) or top.startswith((".", "build")) or top in skipped:
        continue
    for folder, dirs, files in os.walk(path):
        parts = os.path.relpath(folder, root).split(os.sep)
        dirs[:] = [d for d in dirs if d not in ("tests", "fuzz")]
        sources = [f for f in files if f.endswith((".h", ".hpp", ".inl", ".c", ".cpp", ".in"))]
        if not sources:
            continue
        if top not in folders:
            problems.append(f"{top}/: no line in scripts/layers.txt")
            break
        sub = parts[1] if len(parts) > 1 else None
        if top in split and (sub is None or f"{top}/{sub}" not in rules):
            where = f"{top}/{sub}/" if sub else f"{top}/ itself"
            problems.append(f"{where}: code outside the sub-folders of scripts/layers.txt")
            continue
        allowed = closure(top)
        allowed_subs = closure(f"{top}/{sub}", top + "/") if top in split else set()
        for name in sources:
            rel = os.path.join(*parts, name)
            with open(os.path.join(folder, name), errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = include.match(line)
                    if not match:
                        continue
                    target = match.group(1).split("/")
                    if target[0] not in folders or len(target) < 2:
                        continue
                    if target[0] != top:
                        if target[0] not in allowed:
                            problems.append(f"{rel}:{number}: {top}/ includes {target[0]}/ ({match.group(1)})")
                    elif top in split:
                        if len(target) < 3 or f"{top}/{target[1]}" not in rules:
                            problems.append(f"{rel}:{number}: includes outside the sub-folders ({match.group(1)})")
                        elif target[1] != sub and target[1] not in allowed_subs:
                            problems.append(f"{rel}:{number}: {top}/{sub}/ includes {top}/{target[1]}/ ({match.group(1)})")
if problems:
    print("includes against the layers of scripts/layers.txt:")
    print("\n".join(problems))
    sys.exit(1)
print("every include keeps to the layers of scripts/layers.txt")
PY
