#!/usr/bin/env python3
"""The grouping of scripts/unity-groups.py: sources whose names could change
what another source means never share a unit; sources that only share the
same entities do."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "unity-groups.py")

HEADERS = {
    "lib/Ext.h": "#pragma once\nvoid Ext(int);\n",
    "lib/Entry.h": "#pragma once\nstruct Entry { int size; };\n",
    "lib/Other.h": "#pragma once\nint Other();\n",
}

# name: (text, sources it must share a unit with, sources it must not)
SOURCES = {
    "DefinesExt.cpp": '#include "lib/Ext.h"\nvoid Ext(int) {}\n',
    "CallsExtThroughHeader.cpp": '#include "lib/Ext.h"\nint a() { Ext(1); return 0; }\n',
    "DeclaresExtItself.cpp": "void Ext(int);\nint b() { Ext(2); return 0; }\n",
    "StaticClamp.cpp": "static int Clamp(int v) { return v; }\nint c() { return Clamp(1); }\n",
    "UsesOtherClamp.cpp": '#include "lib/Other.h"\nint Clamp(double);\nint d() { return Clamp(1) + Other(); }\n',
    "MacroBeforeInclude.cpp": '#define WANT_EXTRA 1\n#include "lib/Other.h"\nint e() { return WANT_EXTRA; }\n',
    "IncludesEntry.cpp": '#include "lib/Entry.h"\nint f(const Entry& x) { return x.size; }\n',
    "OtherEntry.cpp": "namespace sys { struct Entry { int n; }; }\nusing sys::Entry;\nint g(Entry e) { return e.n; }\n",
    "ForwardEntry.cpp": '#include "lib/Other.h"\nstruct Entry;\nint h(const Entry*) { return Other(); }\n',
    "UsingStd.cpp": "#include <vector>\nusing namespace std;\nint i() { return 0; }\n",
    "IncludesGenerated.cpp": '#include "GeneratedParser.h"\nint j() { return 0; }\n',
}

TOGETHER = [
    ("DefinesExt.cpp", "CallsExtThroughHeader.cpp"),
    ("IncludesEntry.cpp", "ForwardEntry.cpp"),
]
APART = [
    ("DefinesExt.cpp", "DeclaresExtItself.cpp"),
    ("StaticClamp.cpp", "UsesOtherClamp.cpp"),
    ("IncludesEntry.cpp", "OtherEntry.cpp"),
    ("CallsExtThroughHeader.cpp", "UsingStd.cpp"),
]
ALONE = ["MacroBeforeInclude.cpp", "IncludesGenerated.cpp"]


class ProductGroups(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        root = cls.tmp.name
        for path, text in HEADERS.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        paths = []
        for name, text in SOURCES.items():
            path = os.path.join(root, "lib", name)
            with open(path, "w") as f:
                f.write(text)
            paths.append(path)
        out = subprocess.run([sys.executable, SCRIPT, "--product", "16"] + paths,
                             check=True, capture_output=True, text=True).stdout
        cls.group = {}
        cls.macros = {}
        for line in out.splitlines():
            fields = line.split("\t")
            if fields[0] != "h":
                cls.group[os.path.basename(fields[1])] = fields[0]
                cls.macros[os.path.basename(fields[1])] = fields[2] if len(fields) > 2 else ""

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_every_source_is_placed(self):
        self.assertEqual(set(self.group), set(SOURCES))

    def test_same_entities_share_a_unit(self):
        for a, b in TOGETHER:
            with self.subTest(a=a, b=b):
                self.assertEqual(self.group[a], self.group[b])

    def test_names_that_could_change_a_meaning_keep_sources_apart(self):
        for a, b in APART:
            with self.subTest(a=a, b=b):
                self.assertNotEqual(self.group[a], self.group[b])

    def test_a_macro_before_an_include_keeps_its_source_alone(self):
        for a in ALONE:
            others = [s for s, g in self.group.items() if g == self.group[a] and s != a]
            self.assertEqual(others, [], a)
        self.assertEqual(self.macros["MacroBeforeInclude.cpp"], "WANT_EXTRA")

    def test_groups_hold_at_most_the_size(self):
        # Four independent sources in units of two.
        paths = []
        for n in range(4):
            path = os.path.join(self.tmp.name, "lib", f"Plain{n}.cpp")
            with open(path, "w") as f:
                f.write(f"int plain{n}() {{ return {n}; }}\n")
            paths.append(path)
        out = subprocess.run([sys.executable, SCRIPT, "--product", "2"] + paths,
                             check=True, capture_output=True, text=True).stdout
        groups = [line.split("\t")[0] for line in out.splitlines() if not line.startswith("h\t")]
        self.assertEqual(groups, ["0", "0", "1", "1"])


# Test programs: the same one-line alias, using-declaration or namespace alias
# in two sources means the same in one unit; a different one, one in another
# kind of scope, or a variable defined twice does not.
TEST_SOURCES = {
    "AliasA.cpp": "template <class T> struct Vec3 {};\nnamespace {\nusing Vect = Vec3<double>;\n}\n",
    "AliasB.cpp": "namespace {\nusing Vect = Vec3<double>;\n}\nint b() { return 0; }\n",
    "AliasFloat.cpp": "namespace {\nusing Vect = Vec3<float>;\n}\n",
    "AliasGlobal.cpp": "using Vect = Vec3<double>;\n",
    "FsA.cpp": "#include <filesystem>\nnamespace {\nnamespace fs = std::filesystem;\n}\n",
    "FsB.cpp": "#include <filesystem>\nnamespace {\nnamespace fs = std::filesystem;\n}\n",
    "HeaderA.cpp": "namespace {\nusing shared::kHeader;\n}\n",
    "HeaderB.cpp": "namespace {\nusing shared::kHeader;\n}\n",
    "WidthA.cpp": "namespace {\nconstexpr int kWidth = 4;\n}\n",
    "WidthB.cpp": "namespace {\nconstexpr int kWidth = 4;\n}\n",
    "EnvironA.cpp": '#include "EnvironA.h"\nint ea() { return environ != nullptr; }\n',
    "EnvironB.cpp": '#include "EnvironB.h"\nint eb() { return environ != nullptr; }\n',
}
TEST_HEADERS = {
    "EnvironA.h": "#pragma once\nextern char** environ;\n",
    "EnvironB.h": "#pragma once\nextern char** environ;\n",
}
TEST_TOGETHER = [("AliasA.cpp", "AliasB.cpp"), ("FsA.cpp", "FsB.cpp"), ("HeaderA.cpp", "HeaderB.cpp"),
                 ("EnvironA.cpp", "EnvironB.cpp")]
TEST_APART = [("AliasA.cpp", "AliasFloat.cpp"), ("AliasA.cpp", "AliasGlobal.cpp"), ("WidthA.cpp", "WidthB.cpp")]


def groups_of(headers, sources):
    """The script's lines for test sources (name, text) and headers {name: text}
    in one tests folder: (group, source name) in the order printed."""
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "tests"))
        for name, text in headers.items():
            with open(os.path.join(root, "tests", name), "w") as f:
                f.write(text)
        paths = []
        for name, text in sources:
            path = os.path.join(root, "tests", name)
            with open(path, "w") as f:
                f.write(text)
            paths.append(path)
        out = subprocess.run([sys.executable, SCRIPT, "16"] + paths,
                             check=True, capture_output=True, text=True).stdout
    return [(f[0], os.path.basename(f[1])) for f in (line.split("\t") for line in out.splitlines())
            if f[0] != "h"]


class TestProgramGroups(unittest.TestCase):
    def test_only_the_same_redeclaration_shares_a_unit(self):
        group = {name: g for g, name in groups_of(TEST_HEADERS, TEST_SOURCES.items())}
        self.assertEqual(set(group), set(TEST_SOURCES))
        for a, b in TEST_TOGETHER:
            with self.subTest(a=a, b=b):
                self.assertEqual(group[a], group[b])
        for a, b in TEST_APART:
            with self.subTest(a=a, b=b):
                self.assertNotEqual(group[a], group[b])

    def test_nested_using_directives_share_a_unit_fewest_first(self):
        # Listed with the most directives first: the unit must still put the
        # sources that name fewer namespaces before it.
        sources = [
            ("AlphaBeta.cpp", '#include "Ns.h"\nusing namespace alpha;\nusing namespace beta;\n'
                              "int ab() { return A() + B(); }\n"),
            ("Alpha.cpp", '#include "Ns.h"\nusing namespace alpha;\nint a() { return A(); }\n'),
            ("Beta.cpp", '#include "Ns.h"\nusing namespace beta;\nint b() { return B(); }\n'),
            ("None.cpp", "int n() { return 0; }\n"),
        ]
        header = {"Ns.h": "#pragma once\nnamespace alpha { int A(); }\nnamespace beta { int B(); }\n"}
        lines = groups_of(header, sources)
        group = {name: g for g, name in lines}
        self.assertEqual(group["Alpha.cpp"], group["AlphaBeta.cpp"])
        self.assertEqual(group["None.cpp"], group["AlphaBeta.cpp"])
        self.assertNotEqual(group["Beta.cpp"], group["Alpha.cpp"])
        unit = [name for g, name in lines if g == group["AlphaBeta.cpp"]]
        self.assertEqual(unit, ["None.cpp", "Alpha.cpp", "AlphaBeta.cpp"])


if __name__ == "__main__":
    unittest.main()
