#!/usr/bin/env python3
"""Which system headers the sources of a library reach, to choose what its
precompiled header holds.

For every source of the folder (sub-folders included, tests, fuzz targets and
benchmarks left out), the project's own headers are followed through their
quoted includes; the angle-bracket headers met on the way are counted once per
source. A header that nearly every source reaches is parsed by nearly every
compile, and is the one worth precompiling.

    scripts/pch-candidates.py FOLDER [MIN_SHARE]

prints the number of sources and, for each header reached by at least
MIN_SHARE of them (default 0.3), its share.

    scripts/pch-candidates.py --cmake MIN_SHARE SOURCE...

prints, as a CMake list, the standard library headers that at least MIN_SHARE
of the given sources reach; nothing when none of them is costly to parse (a
precompiled header costs about as much to load as a few light headers do to
parse). cmake/TfFolder.cmake makes each library's precompiled header of it.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
SKIPPED = {"tests", "fuzz", "bench"}
# The standard library's names: lower case, no extension, no folder.
STANDARD = re.compile(r"^[a-z_]+$")
# Headers that take a noticeable time to parse on their own.
COSTLY = {"algorithm", "deque", "functional", "iostream", "map", "memory", "ostream", "set", "sstream",
          "string", "unordered_map", "unordered_set", "vector"}

_cache = {}


def includes(path):
    if path not in _cache:
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            text = ""
        _cache[path] = INCLUDE.findall(text)
    return _cache[path]


def resolve(name, beside):
    for base in (beside, ROOT):
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(path):
            return path
    return None


def reached(source):
    """The system headers that one source reaches through the project's headers."""
    system = set()
    seen = set()
    todo = [source]
    while todo:
        path = todo.pop()
        if path in seen:
            continue
        seen.add(path)
        for kind, name in includes(path):
            found = resolve(name, os.path.dirname(path))
            if found is not None:
                todo.append(found)
            elif kind == "<":
                system.add(name)
    return system


def sources(folder):
    out = []
    for top, dirs, files in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED)
        out.extend(os.path.join(top, f) for f in sorted(files) if f.endswith(".cpp"))
    return out


def shares(found):
    counts = {}
    for source in found:
        for header in reached(source):
            counts[header] = counts.get(header, 0) + 1
    return counts


def cmake_list(share, found):
    counts = shares(found)
    chosen = sorted(h for h, n in counts.items() if STANDARD.match(h) and n >= share * len(found))
    if not COSTLY.intersection(chosen):
        chosen = []
    print(";".join(chosen), end="")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if sys.argv[1] == "--cmake":
        cmake_list(float(sys.argv[2]), [os.path.abspath(f) for f in sys.argv[3:]])
        return
    folder = os.path.join(ROOT, sys.argv[1])
    share = float(sys.argv[2]) if len(sys.argv) > 2 else 0.3
    found = sources(folder)
    if not found:
        sys.exit(f"no sources under {folder}")
    counts = shares(found)
    print(f"{sys.argv[1]}: {len(found)} sources")
    for header, n in sorted(counts.items(), key=lambda item: (-item[1], item[0])):
        if n >= share * len(found):
            print(f"  {n / len(found):5.0%}  <{header}>")


if __name__ == "__main__":
    main()
