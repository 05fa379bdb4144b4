#!/usr/bin/env python3
"""Splits the sources of one test program into groups that can be compiled as
one translation unit each (a unity build) without changing what any of them
means: no two sources of a group define the same name at namespace scope (in an
unnamed namespace, static, or in a named one). Equal names would either fail
to compile or, worse, join one overload set and change which function a call
picks. Names that a source brings in from its folder's test headers (those
outside a named namespace of a header it includes, and those of a namespace it
names in a using-directive) count as its own.

    unity-groups.py SIZE SOURCE...

A source joins a group only where every member names the same namespaces in
using-directives (a directive reaches the sources after it). The macros a
source defines are listed beside it, so that the unit can restore them after
it: a macro must not reach a later source that uses the name for something else.

prints one line per source: the number of its group, a tab, the source, a tab
and the macros it defines (comma-separated); then one line "h", a tab and a
path for each test header read (the groups change when these change).
Sources keep their order within a group. Needs Universal Ctags."""
import collections
import json
import os
import re
import subprocess
import sys

GTEST = re.compile(r"TEST(_F|_P)?|TYPED_TEST(_P|_SUITE)?(_P)?|INSTANTIATE_\w+|REGISTER_\w+")
USING = re.compile(r"^\s*using\s+namespace\s+([\w:]+)\s*;", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def tags(paths):
    # Definitions, declarations, using-declarations and namespace aliases.
    out = subprocess.run(
        ["ctags", "--output-format=json", "--languages=C++", "--map-C++=+.h",
         "--c++-kinds=fvcstgeudNApx", "--fields=+sKZ", "-o", "-"] + paths,
        check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        tag = json.loads(line)
        if tag.get("_type") != "tag" or tag["kind"] == "namespace":
            continue
        # Members and names local to a function stay apart; enumerators count
        # (an unscoped enumeration's names belong to the enclosing scope).
        if tag.get("scopeKind") not in (None, "namespace", "enum"):
            continue
        if GTEST.fullmatch(tag["name"]):
            continue
        yield tag


def resolve(including, name):
    """The test header that an #include "name" in including reaches: beside it,
    or from a folder above it (the include paths are the source tree)."""
    folder = os.path.dirname(including)
    while True:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(candidate):
            return candidate if "/tests/" in candidate else None
        parent = os.path.dirname(folder)
        if parent == folder:
            return None
        folder = parent


def main():
    size = int(sys.argv[1])
    sources = sys.argv[2:]
    headers = {os.path.join(d, f) for d in {os.path.dirname(s) for s in sources}
               for f in os.listdir(d) if f.endswith(".h")}
    includes = {}
    pending = list(sources)
    while pending:
        path = pending.pop()
        includes[path] = set()
        with open(path, encoding="utf-8", errors="replace") as f:
            for inc in INCLUDE.findall(f.read()):
                h = resolve(path, inc)
                if h:
                    includes[path].add(h)
                    headers.add(h)
                    if h not in includes:
                        pending.append(h)
    headers = sorted(headers)
    # name -> the files that define it, per source (its own names and those a
    # using-directive brings in from a test header).
    names = {s: collections.defaultdict(set) for s in sources}
    by_namespace = collections.defaultdict(lambda: collections.defaultdict(set))
    macros = {s: set() for s in sources}
    for tag in tags(sources + headers):
        path, name = tag["path"], tag["name"]
        if path in names:
            names[path][name].add(path)
            if tag["kind"] == "macro":
                macros[path].add(name)
        else:
            by_namespace[tag.get("scope", "")][name].add(path)
    # What a header defines outside any named namespace comes with it into
    # every source that includes it, directly or through another test header.
    by_header = collections.defaultdict(lambda: collections.defaultdict(set))
    for scope, defined in by_namespace.items():
        if scope == "" or scope.startswith("__anon"):
            for name, where in defined.items():
                for h in where:
                    by_header[h][name].add(h)

    def included(path, seen):
        for h in includes.get(path, ()):
            if h not in seen:
                seen.add(h)
                included(h, seen)
        return seen

    directives = {}
    for s in sources:
        for h in included(s, set()):
            for name, where in by_header[h].items():
                names[s][name] |= where
        with open(s, encoding="utf-8", errors="replace") as f:
            used = frozenset(ns.lstrip(":") for ns in USING.findall(f.read()))
        directives[s] = used
        for ns in used:
            for name, where in by_namespace.get(ns, {}).items():
                names[s][name] |= where

    groups = []  # each: [sources, name -> origins, using-directives]
    result = {}
    for s in sources:
        for index, (members, defined, used) in enumerate(groups):
            if len(members) >= size or used != directives[s]:
                continue
            if any(n in defined and defined[n] != o for n, o in names[s].items()):
                continue
            break
        else:
            index = len(groups)
            groups.append(([], {}, directives[s]))
        members, defined, _ = groups[index]
        members.append(s)
        for n, o in names[s].items():
            defined[n] = o
        result[s] = index
    for s in sources:
        print(f"{result[s]}\t{s}\t{','.join(sorted(macros[s]))}")
    for h in headers:
        print(f"h\t{h}")


if __name__ == "__main__":
    main()
