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

A source joins a group only where its using-directives and every member's nest
(one names all the namespaces the other does, and perhaps more): a directive
reaches the sources after it, so the sources that name fewer come first, and
each source meets only directives that it names itself. The macros a
source defines are listed beside it, so that the unit can restore them after
it: a macro must not reach a later source that uses the name for something else.

prints one line per source: the number of its group, a tab, the source, a tab
and the macros it defines (comma-separated); then one line "h", a tab and a
path for each test header read (the groups change when these change).
Within a group, sources keep their order but for that. Needs Universal Ctags.

    unity-groups.py --product SIZE SOURCE...

groups a library's own sources, where a clash is not only two sources defining
one name: a file-local helper of one source could also join an overload set or
a lookup in another source of its unit, or in a project header that source
includes. So two sources share a group only if neither defines, at namespace
scope, a name that the other's text or its project headers use. A function
defined with external linkage counts only where the user does not already see
its declaration in a project header (then it is the same function either way),
and likewise for what the project headers that only one of them includes declare
(a header's type can meet a library's type of the same name in the other).
A source that defines a macro before one of its includes stays alone (the
macro could change a header that another member included first), and so does
one that includes a header the tree does not hold (a generated one). Same output."""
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


def resolve(including, name, product=False):
    """The test header that an #include "name" in including reaches: beside it,
    or from a folder above it (the include paths are the source tree)."""
    folder = os.path.dirname(including)
    while True:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(candidate):
            if product:
                return candidate if candidate.endswith((".h", ".hpp")) else None
            return candidate if "/tests/" in candidate else None
        parent = os.path.dirname(folder)
        if parent == folder:
            return None
        folder = parent


IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# Comments and include lines name nothing; literals are kept whole (their words
# count as uses, which only keeps sources apart), so that a "//" or "/*" inside
# one is not taken for a comment.
LEXEMES = re.compile(r'R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\''
                     r'|//[^\n]*|/\*.*?\*/|^[ \t]*#[ \t]*include[^\n]*', re.S | re.M)


def code_words(text):
    def keep(match):
        lexeme = match.group(0)
        return lexeme if lexeme[0] in "R\"'" else " "
    return frozenset(IDENT.findall(LEXEMES.sub(keep, text)))
DEFINE = re.compile(r"^\s*#\s*define\s+(\w+)", re.M)
FORWARD = re.compile(r"\b(?:class|struct|union)\s+(\w+)\s*;")
TYPES = ("class", "struct", "union")
INCLUDE_ANY = re.compile(r"^\s*#\s*include\b", re.M)


def product_main(size, sources):
    text = {}

    def read(path):
        if path not in text:
            with open(path, encoding="utf-8", errors="replace") as f:
                text[path] = f.read()
        return text[path]

    includes = {}
    unknown = set()  # files including a header not in the tree (a generated one)
    pending = list(sources)
    while pending:
        path = pending.pop()
        includes[path] = set()
        for inc in INCLUDE.findall(read(path)):
            h = resolve(path, inc, product=True)
            if h:
                includes[path].add(h)
                if h not in includes:
                    pending.append(h)
            else:
                unknown.add(path)
    headers = sorted(set(includes) - set(sources))

    def reach(path):
        seen, todo = set(), [path]
        while todo:
            for h in includes.get(todo.pop(), ()):
                if h not in seen:
                    seen.add(h)
                    todo.append(h)
        return seen

    reached = {s: reach(s) for s in sources}
    tokens = {p: code_words(read(p)) for p in includes}
    declared_ahead = {p: FORWARD.findall(read(p)) for p in includes}
    uses = {}
    forward = {}  # classes a source sees declared ahead of their definition
    for s in sources:
        u = set(tokens[s])
        f = set(declared_ahead[s])
        for h in reached[s]:
            u |= tokens[h]
            f.update(declared_ahead[h])
        uses[s] = u
        forward[s] = f
    names = {s: set() for s in sources}
    external = {s: set() for s in sources}  # (name, scope) of external functions
    declared = collections.defaultdict(set)  # (name, scope) -> headers naming it
    macros = {s: set() for s in sources}
    plain = {s: set() for s in sources}  # every other name a source defines
    named = collections.defaultdict(set)  # header -> (name, scope) it defines
    for tag in tags(sources + headers):
        path, name = tag["path"], tag["name"]
        scope = tag.get("scope", "")
        if path in names:
            names[path].add(name)
            if tag["kind"] == "macro":
                macros[path].add(name)
            if (tag["kind"] == "function" and not tag.get("file")
                    and not scope.startswith("__anon") and tag.get("scopeKind") in (None, "namespace")):
                external[path].add((name, scope))
            else:
                plain[path].add(name)
        else:
            declared[(name, scope)].add(path)
            named[path].add((name, scope, tag["kind"]))
    # A header the tree does not hold declares what nobody can check.
    alone = {s for s in sources if s in unknown or reached[s] & unknown}
    for s in sources:
        body = read(s)
        last_include = max((m.start() for m in INCLUDE_ANY.finditer(body)), default=-1)
        if any(m.start() < last_include for m in DEFINE.finditer(body)):
            alone.add(s)
    directives = {s: frozenset(ns.lstrip(":") for ns in USING.findall(read(s))) for s in sources}

    def one_way(a, b):
        # Could a name that a defines, or that a header only a includes
        # declares, change what b's code means?
        if plain[a] & uses[b]:
            return True
        for name, scope in external[a]:
            if name in uses[b] and not (declared.get((name, scope), set()) & reached[b]):
                return True
        for h in reached[a] - reached[b]:
            for name, scope, kind in named[h]:
                if kind in TYPES and name in forward[b]:
                    continue  # the same class, declared ahead in b
                if name in uses[b] and not (declared[(name, scope)] & reached[b]):
                    return True
        return False

    def clash(a, b):
        return bool(names[a] & names[b]) or one_way(a, b) or one_way(b, a)

    groups = []  # each: [members, using-directives]
    result = {}
    for s in sources:
        chosen = None
        if s not in alone:
            for index, (members, used) in enumerate(groups):
                if len(members) >= size or used != directives[s] or members[0] in alone:
                    continue
                if any(clash(s, t) for t in members):
                    continue
                chosen = index
                break
        if chosen is None:
            chosen = len(groups)
            groups.append(([], directives[s]))
        groups[chosen][0].append(s)
        result[s] = chosen
    for s in sources:
        print(f"{result[s]}\t{s}\t{','.join(sorted(macros[s]))}")
    for h in headers:
        print(f"h\t{h}")


# Declarations that may stand twice in one scope and mean the same each time:
# a type alias, a using-declaration, a namespace alias or an extern variable
# declaration, written on one line. Two sources holding the same such line in
# the same kind of scope (all unnamed namespaces of a unit are one) do not
# clash; any other difference, or a line ctags cuts short, still does.
REDECLARABLE = {"typedef", "name", "alias", "externvar"}


def same_declaration(tag):
    pattern = tag.get("pattern", "")
    if tag["kind"] not in REDECLARABLE or not (pattern.startswith("/^") and pattern.endswith("$/")):
        return None
    line = " ".join(pattern[2:-2].split())
    if not line.endswith(";"):
        return None
    scope = tag.get("scope", "")
    if scope.startswith("__anon"):
        scope = "__anon"
    return f"same declaration\t{scope}\t{line}"


def main():
    if sys.argv[1] == "--product":
        product_main(int(sys.argv[2]), sys.argv[3:])
        return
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
    same = {}  # (header, scope, name) -> its redeclarable line, if it is one
    macros = {s: set() for s in sources}
    for tag in tags(sources + headers):
        path, name = tag["path"], tag["name"]
        if path in names:
            names[path][name].add(same_declaration(tag) or path)
            if tag["kind"] == "macro":
                macros[path].add(name)
        else:
            by_namespace[tag.get("scope", "")][name].add(path)
            # A name the header also declares otherwise keeps its path.
            key = (path, tag.get("scope", ""), name)
            line = same_declaration(tag)
            same[key] = line if same.get(key, line) == line else None
    # What a header defines outside any named namespace comes with it into
    # every source that includes it, directly or through another test header.
    by_header = collections.defaultdict(lambda: collections.defaultdict(set))
    for scope, defined in by_namespace.items():
        if scope == "" or scope.startswith("__anon"):
            for name, where in defined.items():
                for h in where:
                    by_header[h][name].add(same.get((h, scope, name)) or h)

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

    def nested(a, b):
        return directives[a] <= directives[b] or directives[b] <= directives[a]

    groups = []  # each: [sources, name -> origins]
    result = {}
    for s in sources:
        for index, (members, defined) in enumerate(groups):
            if len(members) >= size or not all(nested(s, m) for m in members):
                continue
            if any(n in defined and defined[n] != o for n, o in names[s].items()):
                continue
            break
        else:
            index = len(groups)
            groups.append(([], {}))
        members, defined = groups[index]
        members.append(s)
        for n, o in names[s].items():
            defined[n] = o
        result[s] = index
    # Nested sets of one size are the same set.
    place = {s: i for i, s in enumerate(sources)}
    for s in sorted(sources, key=lambda s: (result[s], len(directives[s]), place[s])):
        print(f"{result[s]}\t{s}\t{','.join(sorted(macros[s]))}")
    for h in headers:
        print(f"h\t{h}")


if __name__ == "__main__":
    main()
