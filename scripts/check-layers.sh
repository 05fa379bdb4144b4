#!/usr/bin/env bash
# Checks the layers of scripts/layers.txt: every include of the library code
# reaches only its own folder's layer and the layers below it, and within a
# folder split into sub-folders (at any depth), only its own sub-folder and
# those below it. Tests, fuzz targets and benchmarks are not checked. Prints
# each offending include and fails when there is one.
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

def parent(name):
    return name.rsplit("/", 1)[0] + "/" if "/" in name else ""

def closure(name):
    """What a line stands on, directly or through the lines of its siblings."""
    prefix = parent(name)
    seen, todo = set(), list(rules.get(name, []))
    while todo:
        item = todo.pop()
        if item in seen:
            continue
        seen.add(item)
        todo.extend(rules.get(prefix + item, []))
    return seen

def split(name):
    """A folder with lines of its own sub-folders."""
    return any(other.startswith(name + "/") and "/" not in other[len(name) + 1:] for other in rules)

def deeper(name):
    """A folder holding split folders further down, without lines of its own sub-folders."""
    return any(other.startswith(name + "/") for other in rules)

def chain(parts):
    """The lines a folder belongs to, from its top folder down, and the first
    sub-folder without a line of a split folder (or None)."""
    names = [parts[0]]
    for part in parts[1:]:
        here = names[-1]
        if split(here):
            if f"{here}/{part}" not in rules:
                return names, part
        elif not any(other.startswith(f"{here}/{part}/") for other in rules):
            break
        names.append(f"{here}/{part}")
    return names, None

folders = {name for name in rules if "/" not in name}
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
            dirs[:] = []
            continue
        names, missing = chain(parts)
        own = names[-1]
        if missing is not None or split(own) or (deeper(own) and own not in rules):
            where = f"{own}/{missing}/" if missing is not None else f"{own}/ itself"
            problems.append(f"{where}: code outside the sub-folders of scripts/layers.txt")
            continue
        allowed = closure(top)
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
                        continue
                    theirs, outside = chain(target[:-1])
                    if outside is not None or split(theirs[-1]):
                        problems.append(f"{rel}:{number}: includes outside the sub-folders ({match.group(1)})")
                        continue
                    # The first level where the two differ: the includer's line
                    # there must stand on the included one's.
                    for mine, other in zip(names, theirs):
                        if mine != other:
                            if mine in rules and other in rules and other.rsplit("/", 1)[1] not in closure(mine):
                                problems.append(f"{rel}:{number}: {mine}/ includes {other}/ ({match.group(1)})")
                            break
if problems:
    print("includes against the layers of scripts/layers.txt:")
    print("\n".join(problems))
    sys.exit(1)
print("every include keeps to the layers of scripts/layers.txt")
PY
