#!/usr/bin/env python3
"""Compiles, syntax only, every project header as a unit of its own and every
source that a unity group compiles after other sources, with the compile
command of the build (compile_commands.json), so that an include a file forgot
shows even where a unity group or the build's precompiled header hides it.

    check-own-units.py SOURCE-FOLDER BUILD-FOLDER [--jobs N] [--all] [--list] [--only REGEX] [--slowest N]

A header takes the command of the sources beside it (or of the nearest folder
above with sources). The first source of a unity group sees nothing before it,
so the build itself compiles it alone; a source compiled alone already is not
compiled again. Headers of folders this build does not compile (the fuzz
targets without TF_FUZZ, the benchmarks without TF_BUILD_BENCH) are left out
and counted.

Only a unit that may mean something else alone is compiled (--all compiles
every unit, --list names the chosen ones): one that spells a name of ours its
own includes leave undeclared (outside classes) while the sources before it in
its group (a source) or another header (a header) define it; one that reaches
(a.b, a->b) a member of a class its own includes only declare while those
define the class, where no class of its own includes has a member of that
name; a header that names such a class other than as a pointer or reference. A unit
outside these sees alone every declaration of ours it uses from its group.
What a unit uses without spelling it (an operator found through its operands'
types, a specialisation, a macro's expansion, an incomplete class deep in
another header's inline code) is not seen by this choice.

For speed, the external headers (standard library, GoogleTest, Qt, the other
Debian libraries) that the units include are precompiled, one header per set of
flags that can share one; never a header of ours. A unit that fails with it is
compiled again without it, and only a failure then counts. So the check cannot
see a missing include of an external header, only of our own.
"""
import argparse
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

HEADER = (".h", ".hpp")
SKIPPED_TOPS = {".git", "cmake", "scripts", "docs", "samples"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
CONDITION = re.compile(r"^\s*#\s*(if|ifdef|ifndef|endif)\b")
# Flags that only change the code made, not what a source means to the
# compiler's front end; left out so that more units share a precompiled header.
CODEGEN = re.compile(r"^(-O.*|-g.*|-fPIC|-fPIE|-fpic|-fpie|--param=.*|-W.*|-w)$")


def parse_args():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--only", help="check only the files whose path matches")
    parser.add_argument("--slowest", type=int, default=0, help="name the N slowest units")
    parser.add_argument("--no-pch", action="store_true", help="precompile no external headers")
    parser.add_argument("--all", action="store_true", help="compile every unit, not only those that may need it")
    parser.add_argument("--list", action="store_true", help="name the units it would compile, compile none")
    return parser.parse_args()


class Command:
    """One compile command without its input, output and precompiled header."""

    def __init__(self, entry, root):
        args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        self.directory = entry["directory"]
        self.compiler = args[0]
        self.flags = []
        self.forced = []  # our own headers the build forces in (through its precompiled header)
        self.pch_externals = []
        source = os.path.normpath(os.path.join(self.directory, entry["file"]))
        i = 1
        while i < len(args):
            arg = args[i]
            if arg in ("-o", "-MF", "-MT", "-MQ"):
                i += 2
                continue
            if arg in ("-c", "-MD", "-MMD", "-Winvalid-pch"):
                i += 1
                continue
            if arg == "-include" and i + 1 < len(args) and "cmake_pch" in args[i + 1]:
                self.read_cmake_pch(args[i + 1], root)
                i += 2
                continue
            if os.path.normpath(os.path.join(self.directory, arg)) == source:
                i += 1
                continue
            self.flags.append(arg)
            i += 1

    def read_cmake_pch(self, path, root):
        try:
            text = open(path, errors="replace").read()
        except OSError:
            return
        for line in text.splitlines():
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(2)
            if os.path.isfile(os.path.join(root, name)):
                self.forced.append(os.path.join(root, name))
            else:
                self.pch_externals.append(name)

    def include_dirs(self):
        dirs, i = [], 0
        while i < len(self.flags):
            arg = self.flags[i]
            if arg in ("-I", "-isystem", "-iquote") and i + 1 < len(self.flags):
                dirs.append(self.flags[i + 1])
                i += 2
                continue
            if arg.startswith("-I"):
                dirs.append(arg[2:])
            i += 1
        return [os.path.normpath(os.path.join(self.directory, d)) for d in dirs]

    def pch_key(self, root):
        """What a shared precompiled header must agree on: the external include
        folders and the macros of the command line that are not ours."""
        key, i = [], 0
        while i < len(self.flags):
            arg = self.flags[i]
            if arg in ("-I", "-isystem", "-iquote", "-include", "-x") and i + 1 < len(self.flags):
                value = self.flags[i + 1]
                if arg != "-include" and not value.startswith(root):
                    key += [arg, value]
                i += 2
                continue
            if arg.startswith("-I"):
                if not arg[2:].startswith(root):
                    key.append(arg)
            elif arg.startswith("-D"):
                name = arg[2:].split("=", 1)[0]
                if not name.startswith("TF_") and not name.endswith("_EXPORTS"):
                    key.append(arg)
            elif not CODEGEN.match(arg):
                key.append(arg)
            i += 1
        return tuple(key)

    def check_flags(self):
        return [f for f in self.flags if not CODEGEN.match(f)] + ["-w"]


class Includes:
    """The include graph of our files, read once."""

    def __init__(self, root):
        self.root = root
        self.cache = {}

    def of(self, path, dirs):
        """(our files, external names outside any #if) that path includes."""
        key = (path, tuple(dirs))
        if key in self.cache:
            return self.cache[key]
        ours, externals = [], []
        depth, guarded = 0, None
        try:
            lines = open(path, errors="replace").read().splitlines()
        except OSError:
            lines = []
        for number, line in enumerate(lines):
            condition = CONDITION.match(line)
            if condition:
                word = condition.group(1)
                if word == "endif":
                    depth -= 1
                else:
                    if guarded is None and word == "ifndef" and depth == 0:
                        guarded = True  # an include guard counts as the top level
                        depth -= 1
                    depth += 1
                continue
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(2)
            found = None
            for base in ([os.path.dirname(path)] if match.group(1) == '"' else []) + [self.root] + dirs:
                candidate = os.path.normpath(os.path.join(base, name))
                if candidate.startswith(self.root + os.sep) and os.path.isfile(candidate):
                    found = candidate
                    break
            if found:
                ours.append(found)
            elif depth <= 0:
                externals.append(name)
        self.cache[key] = (ours, externals)
        return self.cache[key]

    def externals(self, path, dirs, seen):
        """The external headers path reaches, in the order a compile meets them."""
        names = []

        def visit(item):
            if item in seen:
                return
            seen.add(item)
            ours, externals = self.of(item, dirs)
            names.extend(externals)
            for other in ours:
                visit(other)

        visit(path)
        return names


DEFINING = {"class", "struct", "union", "enum", "enumerator", "typedef", "alias", "function", "prototype",
            "variable", "externvar", "macro"}
COMMENT_OR_TEXT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
WORD = re.compile(r"\b[A-Za-z_]\w*\b")
MEMBER = re.compile(r"(?:\.|->)\s*([A-Za-z_]\w*)")
FORWARD = re.compile(r"\b(?:class|struct|union)\s+([A-Za-z_]\w*)\s*;")
CLASSES = {"class", "struct", "union"}


def defined_names(root, tops):
    """File -> the names it defines outside any class: what another file may
    name through an include (the functions of anonymous namespaces too, which a
    unity group shows the sources after them); file -> every name it declares,
    members and locals too (a name a unit declares itself is its own); file ->
    the classes it defines; class -> its members."""
    run = subprocess.run(["ctags", "-R", "--languages=C++", "--kinds-C++=*", "--fields=+sKZ", "--extras=-q",
                          "-f", "-"] + tops, cwd=root, capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"ctags failed: {run.stderr.strip()[:300]}")
    names, declared, classes, members = {}, {}, {}, {}
    for line in run.stdout.splitlines():
        fields = line.split("\t")
        if len(fields) < 4:
            continue
        name, path = fields[0], os.path.normpath(os.path.join(root, fields[1]))
        kind = next((f for f in fields[3:] if ":" not in f), "")
        declared.setdefault(path, set()).add(name)
        scope = next((f[len("scope:"):] for f in fields[3:] if f.startswith("scope:")), "")
        if scope.startswith(("class:", "struct:", "union:")):
            members.setdefault(scope.split(":", 1)[1].split("::")[-1], set()).add(name)
        if kind not in DEFINING:
            continue
        if scope and not scope.startswith(("namespace:", "enum:")):
            continue
        names.setdefault(path, set()).add(name)
        if kind in CLASSES:
            classes.setdefault(path, set()).add(name)
    return names, declared, classes, members


def text_of(path, cache={}):
    """The code of a file without comments, texts and include lines."""
    if path not in cache:
        try:
            text = open(path, errors="replace").read()
        except OSError:
            text = ""
        cache[path] = "\n".join(l for l in COMMENT_OR_TEXT.sub(" ", text).splitlines() if not INCLUDE.match(l))
    return cache[path]


def forwards(path, cache={}):
    if path not in cache:
        cache[path] = set(FORWARD.findall(text_of(path)))
    return cache[path]


def words(path, cache={}):
    if path not in cache:
        cache[path] = set(WORD.findall(text_of(path)))
    return cache[path]


def system_dirs(compiler):
    run = subprocess.run([compiler, "-x", "c++", "-E", "-v", "-"], input="", capture_output=True, text=True)
    dirs, inside = [], False
    for line in run.stderr.splitlines():
        if line.startswith("#include <...> search starts here"):
            inside = True
        elif line.startswith("End of search list"):
            break
        elif inside:
            dirs.append(os.path.normpath(line.strip()))
    return dirs


def unity_members(path):
    members = []
    for line in open(path, errors="replace"):
        match = INCLUDE.match(line)
        if match and match.group(1) == '"':
            members.append(os.path.normpath(os.path.join(os.path.dirname(path), match.group(2))))
    return members


def needing_a_compile(root, units, preceding, includes):
    """The units that may mean something else alone than where the build
    compiles them (see the top of this file)."""
    tops = sorted(top for top in os.listdir(root) if top not in SKIPPED_TOPS and not top.startswith((".", "build"))
                  and os.path.isdir(os.path.join(root, top)))
    names, declared, classes, members = defined_names(root, tops)
    in_headers, classes_in_headers = set(), set()
    for path, defined in names.items():
        if path.endswith(HEADER):
            in_headers |= defined
            classes_in_headers |= classes.get(path, set())
    reach = {}

    def closure(path, dirs):
        key = (path, tuple(dirs))
        if key not in reach:
            seen = set()
            todo = [path]
            while todo:
                item = todo.pop()
                if item in seen:
                    continue
                seen.add(item)
                todo += includes.of(item, dirs)[0]
            reach[key] = seen
        return reach[key]

    def union(files, table):
        result = set()
        for path in files:
            result |= table.get(path, set())
        return result

    chosen = {}
    for path, command in units.items():
        dirs = [d for d in command.include_dirs() if d.startswith(root)]
        own = closure(path, dirs)
        # What its includes declare outside classes, and everything the unit
        # declares itself (its own members and locals).
        own_names = union(own, names) | declared.get(path, set())
        incomplete = set()
        for item in own:
            incomplete |= forwards(item)
        own_names = own_names | incomplete
        incomplete -= union(own, classes)
        if path in preceding:
            before = set()
            for earlier in preceding[path]:
                before |= closure(earlier, dirs)
            extra = before - own
            elsewhere = union(extra, names)
            completed = incomplete & union(extra, classes)
        else:
            elsewhere = in_headers
            completed = incomplete & classes_in_headers
        # A member of a class its own includes leave incomplete, which it may
        # reach without spelling the class (a.b or a->b), where no class they
        # define has a member of that name.
        if completed:
            reached = set(MEMBER.findall(text_of(path)))
            own_members = set()
            for c in union(own, classes):
                own_members |= members.get(c, set())
            if any(word in members.get(c, ()) and word not in own_members
                   for c in completed for word in reached):
                chosen[path] = command
                continue
        if path not in preceding:
            text = text_of(path)
            named = [c for c in incomplete & classes_in_headers & words(path)
                     if re.search(r"\b" + c + r"\b\s*[^\s*&;]", text)]
            if named:
                chosen[path] = command
                continue
        if any(word in elsewhere and word not in own_names for word in words(path)):
            chosen[path] = command
    return chosen


def main():
    options = parse_args()
    root = os.path.realpath(options.source)
    build = os.path.realpath(options.build)
    database = os.path.join(build, "compile_commands.json")
    if not os.path.isfile(database):
        print(f"no {database}: configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON")
        return 1
    started = time.monotonic()
    units = {}  # path -> Command
    preceding = {}  # source of a unity group -> the sources before it
    alone = set()  # sources the build compiles on their own
    by_folder = {}  # folder -> Command of a source there
    for entry in json.load(open(database)):
        source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if source.endswith((".hxx.cxx", ".hxx")) or not source.endswith((".cpp", ".cc", ".c")):
            continue
        command = Command(entry, root)
        if os.path.basename(os.path.dirname(source)).endswith("_unity"):
            members = unity_members(source)
            for member in members:
                by_folder.setdefault(os.path.dirname(member), command)
            if len(members) > 1:
                for number, member in enumerate(members[1:], 1):
                    units.setdefault(member, command)
                    preceding.setdefault(member, members[:number])
            elif members:
                alone.add(members[0])
        elif source.startswith(root + os.sep):
            alone.add(source)
            by_folder.setdefault(os.path.dirname(source), command)
    for source in alone:
        units.pop(source, None)

    unbuilt = 0
    for top in sorted(os.listdir(root)):
        if top in SKIPPED_TOPS or top.startswith((".", "build")) or not os.path.isdir(os.path.join(root, top)):
            continue
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = [d for d in dirs if not os.path.isfile(os.path.join(folder, d, "CMakeCache.txt"))]
            headers = [os.path.join(folder, f) for f in sorted(files) if f.endswith(HEADER)]
            if not headers:
                continue
            place, command = folder, None
            while place.startswith(root + os.sep) and command is None:
                command = by_folder.get(place)
                place = os.path.dirname(place)
            # A folder the build leaves out altogether (the benchmarks without TF_BUILD_BENCH).
            if command is None:
                unbuilt += len(headers)
                continue
            for header in headers:
                units[header] = command
    if options.only:
        pattern = re.compile(options.only)
        units = {path: command for path, command in units.items() if pattern.search(os.path.relpath(path, root))}

    includes = Includes(root)
    checked = len(units)
    checked_headers = sum(1 for p in units if p.endswith(HEADER))
    if not options.all:
        units = needing_a_compile(root, units, preceding, includes)
    if options.list:
        print("\n".join(sorted(os.path.relpath(path, root) for path in units)))
        return 0

    # One precompiled header of externals per key, from what its units reach.
    defaults = {}
    groups = {}
    for path, command in units.items():
        key = command.pch_key(root)
        group = groups.setdefault(key, {"command": command, "names": [], "units": []})
        group["units"].append(path)
    work = os.path.join(build, "own-units")
    os.makedirs(work, exist_ok=True)
    pch_jobs = []
    for key, group in groups.items():
        command = group["command"]
        if command.compiler not in defaults:
            defaults[command.compiler] = system_dirs(command.compiler)
        search = command.include_dirs() + defaults[command.compiler]
        ours = [d for d in command.include_dirs() if d.startswith(root)]
        names, seen = list(command.pch_externals), set()
        for path in group["units"]:
            for name in includes.externals(path, ours, seen):
                if name not in names:
                    names.append(name)
        # Qt's and Eigen's headers stay out: a precompiled header holding them
        # takes longer to make and to load than most units take to parse them.
        found = {}
        for name in names:
            place = next((d for d in search if os.path.isfile(os.path.join(d, name))), None)
            if place is not None and not re.search(r"/qt6|/eigen3", place):
                found[name] = place
        names = [n for n in names if n in found]
        if options.no_pch or len(group["units"]) < 8 or not names:
            group["pch"] = None
            continue
        text = "#pragma GCC system_header\n" + "".join(f"#include <{n}>\n" for n in names)
        digest = hashlib.sha1((text + "\0".join(key) + command.compiler).encode()).hexdigest()[:16]
        header = os.path.join(work, f"externals-{digest}.h")
        group["pch"] = header
        if not os.path.isfile(header + ".gch") or open(header).read() != text:
            with open(header, "w") as out:
                out.write(text)
            pch_jobs.append((group, header))

    def make_pch(job):
        group, header = job
        command = group["command"]
        args = [command.compiler] + command.check_flags() + ["-x", "c++-header", header, "-o", header + ".gch"]
        run = subprocess.run(args, cwd=command.directory, capture_output=True, text=True)
        if run.returncode != 0:
            group["pch"] = None
            print(f"(no precompiled header for {len(group['units'])} units: {run.stderr.strip()[:300]})")

    with ThreadPoolExecutor(max_workers=options.jobs) as pool:
        list(pool.map(make_pch, pch_jobs))
    pch_of = {}
    for group in groups.values():
        for path in group["units"]:
            pch_of[path] = group["pch"]

    def compile_unit(path, pch):
        command = units[path]
        args = [command.compiler] + command.check_flags() + ["-fsyntax-only"]
        if pch:
            args += ["-include", pch]
        for forced in command.forced:
            args += ["-include", forced]
        if path.endswith(HEADER):
            args += ["-x", "c++", "-"]
            text = f'#include "{path}"\n'
        else:
            args += [path]
            text = ""
        return subprocess.run(args, cwd=command.directory, input=text, capture_output=True, text=True)

    spent = {}

    def check(path):
        begun = time.monotonic()
        run = compile_unit(path, pch_of[path])
        if run.returncode != 0 and pch_of[path]:
            run = compile_unit(path, None)
        spent[path] = time.monotonic() - begun
        return path, run

    failures = []
    # The sources first: they are the slow ones, and should not come last.
    order = sorted(units, key=lambda p: (not p.endswith(".cpp"), p))
    with ThreadPoolExecutor(max_workers=options.jobs) as pool:
        for path, run in pool.map(check, order):
            if run.returncode != 0:
                failures.append((path, run.stderr))
    headers = sum(1 for p in units if p.endswith(HEADER))
    seconds = time.monotonic() - started
    print(f"{checked_headers} headers and {checked - checked_headers} sources of unity groups after the first "
          f"checked; {headers} headers and {len(units) - headers} sources compiled on their own "
          f"({len(groups)} flag sets, {sum(1 for g in groups.values() if g['pch'])} precompiled headers of "
          f"external headers, {options.jobs} jobs, {seconds:.0f} s); {unbuilt} headers of folders this build "
          "leaves out")
    if options.slowest:
        for path in sorted(spent, key=spent.get, reverse=True)[:options.slowest]:
            print(f"  {spent[path]:5.2f} s {os.path.relpath(path, root)}")
        folders = {}
        for path, seconds in spent.items():
            key = os.path.dirname(os.path.relpath(path, root))
            folders[key] = folders.get(key, 0) + seconds
        for key in sorted(folders, key=folders.get, reverse=True)[:options.slowest]:
            print(f"  {folders[key]:6.1f} s in {key}/")
    if failures:
        print(f"{len(failures)} files do not compile on their own:")
        for path, errors in sorted(failures):
            lines = [l for l in errors.splitlines() if "error" in l][:5]
            print(f"{os.path.relpath(path, root)}:\n    " + "\n    ".join(lines))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
