// Qvml2Ma: the Maya ASCII file read back by a small MEL reader of ours: a
// tokenizer that decodes strings and ends statements at ";", the statement
// kinds the exporter may write, and the node names every connection and
// parent refers to.
#include "converters/tests/SceneExportTestSupport.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

using namespace cvtest;

// words and quoted run in parallel, one flag per word. The flag is needed because a decoded string
// can look just like a bare word or a number.
struct MelStatement {
    std::vector<std::string> words; // words and numbers as written, strings decoded
    std::vector<bool> quoted;
    bool comment = false; // a statement inside a "//" line
};

struct MelFile {
    bool wellFormed = true;
    std::string error;
    // Holds live statements and those found in commented setAttr lines, in file order; the comment
    // flag tells them apart.
    std::vector<MelStatement> statements;
    std::vector<std::string> comments;
};

// Reads the whole text into statements and comment lines. It does not judge what the statements
// mean; KindOf and ExpectSoundNodes do that.
MelFile ReadMel(const std::string& text) {
    MelFile file;
    auto fail = [&](const std::string& why) {
        if (file.wellFormed)
            file.error = why;
        file.wellFormed = false;
    };
    // Tokens of one piece of text into statements; false when it ends inside one.
    std::function<void(const std::string&, bool)> scan = [&](const std::string& source, bool comment) {
        // Local to each call, so when scan calls itself for a commented line the outer statement
        // stays as it was.
        MelStatement current;
        current.comment = comment;
        std::size_t i = 0;
        while (i < source.size()) {
            const char c = source[i];
            // The cast matters for bytes from 0x80 up, as in UTF-8 names: isspace is undefined for
            // negative values.
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
            } else if (c == ';') {
                // Pushed even when it has no words, so a lone ";" makes an empty statement. That
                // is why other functions test words.empty() before they look at words[0].
                file.statements.push_back(current);
                current = MelStatement();
                // The fresh statement starts with comment false, so the flag has to be set again
                // for the rest of this piece.
                current.comment = comment;
                ++i;
            } else if (c == '"') {
                std::string value;
                bool closed = false;
                for (++i; i < source.size(); ++i) {
                    if (source[i] == '"') {
                        closed = true;
                        ++i;
                        break;
                    }
                    // A raw line break ends the string without closing it, so an exporter that
                    // fails to escape one is caught here and not many lines later.
                    if (source[i] == '\n')
                        break;
                    if (source[i] == '\\' && i + 1 < source.size()) {
                        // Steps onto the character after the backslash, so an escaped quote is
                        // taken as text and cannot end the string.
                        const char e = source[++i];
                        if (e == 'n')
                            value += '\n';
                        else if (e == 'r')
                            value += '\r';
                        else if (e == 't')
                            value += '\t';
                        else if (e == '"' || e == '\\')
                            value += e;
                        else
                            fail(std::string("unknown escape \\") + e);
                        continue;
                    }
                    value += source[i];
                }
                if (!closed)
                    fail("string not closed on its line");
                // Added even when empty, so "" still counts as a word. A quote also ends the bare
                // word before it: 3".fc[0:2]" is read as the two words 3 and .fc[0:2].
                current.words.push_back(value);
                current.quoted.push_back(true);
            } else if (comment == false && source.compare(i, 2, "//") == 0) {
                // Reached only outside comments, so scan goes at most one level deep. Slashes
                // inside a string never get here, as the string branch has already taken them.
                const std::size_t end = source.find('\n', i);
                const std::string line =
                    source.substr(i + 2, end == std::string::npos ? std::string::npos : end - i - 2);
                file.comments.push_back(line);
                // A comment that starts with a tab and setAttr is a statement written out but
                // disabled. It is scanned like a live one and must add exactly one statement, so a
                // name with a loose quote or semicolon inside it is noticed.
                if (line.rfind("\tsetAttr", 0) == 0) {
                    const std::size_t before = file.statements.size();
                    scan(line, true);
                    if (file.statements.size() != before + 1)
                        fail("commented statement is not one statement: " + line);
                }
                // Stops on the line break itself, which the next round skips as white space.
                i = end == std::string::npos ? source.size() : end;
            } else {
                // The character at i is no space, semicolon or quote, as earlier branches took
                // those, so the word has at least one character and the loop moves on.
                std::size_t j = i;
                while (j < source.size() && !std::isspace(static_cast<unsigned char>(source[j])) &&
                       source[j] != ';' && source[j] != '"')
                    ++j;
                current.words.push_back(source.substr(i, j - i));
                current.quoted.push_back(false);
                i = j;
            }
        }
        // Words left over mean that the last statement has no ";".
        if (!current.words.empty())
            fail("text ends inside a statement: " + current.words[0]);
    };
    scan(text, false);
    return file;
}

// The shape of a statement: strings as S, numbers as N, other words as written.
std::string Shape(const MelStatement& s) {
    // For example setAttr ".t" -type "double3" 1 -2 0.5; becomes "setAttr S -type S N N N ". The
    // space after the last word is there too, which is why the patterns in KindOf end in one.
    std::string shape;
    static const Pattern number("-?[0-9.]+(e[-+]?[0-9]+)?");
    for (std::size_t i = 0; i < s.words.size(); ++i)
        shape += (s.quoted[i] ? std::string("S") : number.Matches(s.words[i]) ? "N" : s.words[i]) + " ";
    return shape;
}

std::string KindOf(const MelStatement& s) {
    // Tried from top to bottom, and the first match gives the kind. Face lists need a form of
    // their own because their f and mf words are bare and do not fit the values that "set" allows.
    // A new statement kind in the exporter needs a line here, or the tests report it as unknown.
    static const std::vector<std::pair<std::string, Pattern>> forms = {
        {"requires", Pattern("requires maya S ")},
        {"unit", Pattern("currentUnit -l meter -a degree -t film ")},
        {"create",
         Pattern("createNode (transform|locator|camera|imagePlane|groupId|file|materialInfo|lambert|"
                 "shadingEngine|mesh) -n S (-p S )?")},
        {"set", Pattern("setAttr (-k off )?(-s N )?S (-type S )?((N|yes|no|true|S) )*")},
        {"faces", Pattern("setAttr -s N S -type S ((f|mf) (N )+)*")},
        {"connect", Pattern("connectAttr S S (-na )?")},
        {"select", Pattern("select -ne :(renderPartition|defaultShaderList1|defaultTextureList1) ")},
    };
    const std::string shape = Shape(s);
    for (const auto& [kind, form] : forms)
        if (form.Matches(shape))
            return kind;
    return "unknown: " + shape;
}

std::vector<std::string> Kinds(const MelFile& file) {
    std::vector<std::string> kinds;
    for (const auto& s : file.statements)
        kinds.push_back((s.comment ? "comment " : "") + KindOf(s));
    return kinds;
}

// Node names: MEL names, unique, and every parent and connection names a
// node of the file (or a default list).
void ExpectSoundNodes(const MelFile& file) {
    std::set<std::string> nodes;
    const Pattern name("[A-Za-z_][A-Za-z0-9_]*");
    for (const auto& s : file.statements) {
        // A commented statement creates and connects nothing, so it must not count as a node or a
        // reference.
        if (s.comment || s.words.empty())
            continue;
        if (s.words[0] == "createNode") {
            // The words are createNode, type, -n, name, and then perhaps -p and the parent. So the
            // name is word 3 and a parent, if there is one, word 5.
            const std::string& node = s.words.at(3);
            EXPECT_TRUE(name.Matches(node)) << node;
            EXPECT_TRUE(nodes.insert(node).second) << "node " << node << " created twice";
            // nodes holds only what was created further up, so this checks the order as well: a
            // parent has to come before its children.
            if (s.words.size() > 5) {
                EXPECT_TRUE(nodes.count(s.words.at(5))) << "parent " << s.words.at(5);
            }
        }
        if (s.words[0] == "connectAttr")
            for (const std::string* plug : {&s.words.at(1), &s.words.at(2)}) {
                // The node is what stands before the first dot: "groupId_Wood.id" belongs to
                // groupId_Wood. Names with a leading colon are Maya's own nodes, which the file
                // does not create, so they pass without a lookup.
                const std::string node = plug->substr(0, plug->find('.'));
                EXPECT_TRUE(node[0] == ':' || nodes.count(node)) << "connection to " << *plug;
            }
    }
}

// The statements that follow "createNode <type> -n <name>" up to the next createNode.
std::vector<const MelStatement*> NodeBlock(const MelFile& file, const std::string& node) {
    // The pointers lead into file.statements, so the file must outlive the block and stay
    // unchanged. Entry 0 is the createNode itself and entry 1 the first statement after it; an
    // unknown node gives an empty block.
    std::vector<const MelStatement*> block;
    bool inside = false;
    for (const auto& s : file.statements) {
        if (!s.words.empty() && s.words[0] == "createNode")
            inside = s.words.at(3) == node;
        if (inside)
            block.push_back(&s);
    }
    return block;
}

// Returns the lines from the first match of from up to the next match of to, which is left out. If
// either is missing the result is empty, so a comparison with expected lines fails.
std::vector<std::string> Lines(const std::string& text, const std::string& from, const std::string& to) {
    const auto begin = text.find(from);
    const auto end = text.find(to, begin);
    if (begin == std::string::npos || end == std::string::npos)
        return {};
    // Qualified because the function with three arguments declared here hides the one in cvtest.
    return cvtest::Lines(text.substr(begin, end - begin));
}

TEST(Qvml2Ma, FixtureReadsBackAsExpectedStatementsWithWorldPoints) {
    ScratchFolder folder;
    std::string errors;
    // As the output is asked for as out.txt but read as out.ma, this also shows that the extension
    // is replaced. The scene name in the header is the base name, out.
    ASSERT_EQ(RunProgram("Qvml2Ma", {DataPath("exchange.qvml"), folder / "out.txt"}, errors), 0) << errors;
    const std::string text = ReadFile(folder / "out.ma");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.rfind("//Maya ASCII 2.0 scene\n//Created by QUARVEL Qvml2Ma.exe version 1.4\n//Name: out\n"
                         "requires maya \"2.0\";\n// edit this line to change the current time unit\n"
                         "currentUnit -l meter -a degree -t film;\n",
                         0),
              0u);
    const MelFile file = ReadMel(text);
    ASSERT_TRUE(file.wellFormed) << file.error;
    for (const auto& kind : Kinds(file))
        EXPECT_EQ(kind.find("unknown"), std::string::npos) << kind;
    ExpectSoundNodes(file);

    // Locators with a position only; the shape carries the locator's index.
    EXPECT_NE(
        text.find("createNode transform -n \"Point__3\";\n\tsetAttr \".t\" -type \"double3\" 1 -2 0.5;\n"
                  "createNode locator -n \"Point__3Shape0\" -p \"Point__3\";\n"),
        std::string::npos);
    // The locator without a position must leave no trace, not even a node with its name.
    EXPECT_EQ(text.find("No_Position"), std::string::npos);
    // The shot "C:\photos\img 01.jpg" names its camera after the base name.
    EXPECT_NE(text.find("createNode camera -n \"qvCameraShape0\" -p \"img_01\";\n"), std::string::npos);
    // A material without colour or map takes the default grey.
    EXPECT_NE(
        text.find("createNode lambert -n \"Plain\";\n\tsetAttr \".c\" -type \"float3\" 0.5019607843137255 "
                  "0.5019607843137255 0.5019607843137255;\n"),
        std::string::npos);

    // Each mesh: the transform's translation plus its points are the world vertices.
    const auto objects = WorldObjects(DataPath("exchange.qvml"));
    int meshes = 0;
    for (const auto& o : objects) {
        // Works out the node name the exporter should have made: all characters other than letters
        // and digits become an underscore.
        std::string node = o.name;
        for (char& c : node)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        const auto transform = NodeBlock(file, node);
        const auto shape = NodeBlock(file, node + "Shape");
        ASSERT_GE(transform.size(), 2u) << node;
        // The statement setAttr ".t" -type "double3" x y z has seven words, with the coordinates
        // in words 4 to 6. The size is asserted first because those words are read without a
        // further check.
        const auto& t = transform[1]->words;
        ASSERT_EQ(t.size(), 7u);
        const P3 offset(std::stod(t[4]), std::stod(t[5]), std::stod(t[6]));
        for (const MelStatement* s : shape) {
            // In a statement such as setAttr -s N ".vt[..." the attribute is word 3 and the
            // coordinates start at word 4. The other statements of the shape are passed over.
            if (s->words.size() < 4 || s->words[3].rfind(".vt[", 0) != 0)
                continue;
            ++meshes;
            ASSERT_EQ(s->words.size(), 4 + 3 * o.points.size()) << node;
            for (std::size_t k = 0; k < o.points.size(); ++k) {
                const P3 p(std::stod(s->words[4 + 3 * k]), std::stod(s->words[5 + 3 * k]),
                           std::stod(s->words[6 + 3 * k]));
                // The shape's points are relative to the transform, so the offset is added before
                // comparing with the world. The file is text and keeps more digits than a float,
                // which allows 1e-9 here.
                EXPECT_LT(Near(p + offset, o.points[k]), 1e-9) << node << " vertex " << k;
            }
        }
    }
    // Makes sure that a .vt list was really found for the five objects; otherwise the loop could
    // pass without comparing a single point.
    EXPECT_EQ(meshes, 5);

    // The strip's seam: the two quads share vertices 1 and 2 (edge 2) with
    // their own coordinates; the face short of coordinates gets no mf.
    EXPECT_EQ(Lines(text, "\tsetAttr -s 3\".fc[0:2]\" -type \"polyFaces\"\n\t\tf  4 0 1 2 3\n\t\tmf",
                    "connectAttr \"groupId_Wood.id\" \"StripShape"),
              (std::vector<std::string>{"\tsetAttr -s 3\".fc[0:2]\" -type \"polyFaces\"", "\t\tf  4 0 1 2 3",
                                        "\t\tmf 4 3 0 1 2", "\t\tf  4 -3 4 5 6", "\t\tmf 4 5 4 1 2",
                                        "\t\tf  3 7 -1 -4;"}));
}

TEST(Qvml2Ma, EdgesFaceGroupsAndNodeNames) {
    ScratchFolder folder;
    // A quad a b c d, a triangle d c e sharing c-d, and a pair more; two
    // materials of two faces each; an object named like a material.
    WriteFile(
        folder / "edges.qvml",
        "<QVML><MTL i=\"1\" n=\"Wood\"><C r=\"1\" g=\"2\" b=\"3\"/></MTL>"
        "<MTL i=\"2\" n=\"Stone\"><C r=\"1\" g=\"2\" b=\"3\"/></MTL>"
        "<SOBJ n=\"Wood\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/>"
        "<V x=\"1\" y=\"1\" z=\"0\"/><V x=\"0\" y=\"1\" z=\"0\"/><V x=\"0\" y=\"2\" z=\"0\"/>"
        "<F v=\"1 2 3 4\" n=\"\"/><F v=\"4 3 5\" n=\"\"/><F v=\"1 4 5\" n=\"\"/><F v=\"2 3 5\" n=\"\"/>"
        "<MG m=\"1\" f=\"1 2\"/><MG m=\"2\" f=\"3 4\"/></MESH></SOBJ>"
        "<SOBJ n=\"persp\"><MESH/></SOBJ><SOBJ n=\"Empty\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/></MESH></SOBJ>"
        "</QVML>");
    ASSERT_EQ(RunProgram("Qvml2Ma", {folder / "edges.qvml", folder / "edges.ma"}), 0);
    const std::string text = ReadFile(folder / "edges.ma");
    const MelFile file = ReadMel(text);
    ASSERT_TRUE(file.wellFormed) << file.error;
    ExpectSoundNodes(file);
    // Edges are numbered from a face's closing side: the quad 1 2 3 4 gives 4-1, 1-2, 2-3 and 3-4
    // the numbers 0 to 3. The triangle 4 3 5 then has 5-4 as new edge 4, 4-3 as edge 3 walked
    // backwards and 3-5 as new edge 5. A backward edge e is written -(e + 1), because 0 has no
    // negative, hence -4.
    EXPECT_NE(text.find("\t\tf  4 0 1 2 3\n\t\tf  3 4 -4 5\n"), std::string::npos) << text;
    // Two materials make two object groups. The faces "1 2" and "3 4" of the document count from 1
    // and come out as f[0] f[1] and f[2] f[3].
    EXPECT_NE(text.find("\tsetAttr -s 2\".iog[0].og\";\n"
                        "\tsetAttr \".iog[0].og[0].gcl\" -type \"componentList\" 2 \"f[0]\" \"f[1]\";\n"
                        "\tsetAttr \".iog[0].og[1].gcl\" -type \"componentList\" 2 \"f[2]\" \"f[3]\";\n"),
              std::string::npos);
    // The object "Wood" does not take the material's node: it is numbered,
    // and its connections follow.
    EXPECT_NE(text.find("createNode transform -n \"Wood_2\";\n"), std::string::npos);
    // The group id keeps the material's name while the shape carries the object's new one. A
    // connection still made to WoodShape would lead to a node that does not exist.
    EXPECT_NE(text.find("connectAttr \"groupId_Wood.id\" \"Wood_2Shape.iog.og[0].gid\";\n"),
              std::string::npos);
    // Objects without vertices or faces are skipped.
    EXPECT_EQ(text.find("persp"), std::string::npos);
    EXPECT_EQ(text.find("Empty"), std::string::npos);
}

TEST(Qvml2Ma, HostileNamesChangeOnlyStringsAndNames) {
    ScratchFolder folder;
    WriteFile(folder / "plain.qvml", NamedScene("plain", "plain.png"));
    // The harmless name gives the yardstick: its statement kinds and its number of comments are
    // what the hostile names must reproduce.
    ASSERT_EQ(RunProgram("Qvml2Ma", {folder / "plain.qvml", folder / "plain.ma"}), 0);
    const MelFile plain = ReadMel(ReadFile(folder / "plain.ma"));
    ASSERT_TRUE(plain.wellFormed) << plain.error;
    for (const auto& name : HostileNames()) {
        SCOPED_TRACE(name);
        WriteFile(folder / "hostile.qvml", NamedScene(name, name + ".png"));
        std::string errors;
        ASSERT_EQ(RunProgram("Qvml2Ma", {folder / "hostile.qvml", folder / "hostile.ma"}, errors), 0)
            << errors;
        const std::string text = ReadFile(folder / "hostile.ma");
        const MelFile file = ReadMel(text);
        ASSERT_TRUE(file.wellFormed) << file.error << "\n" << text;
        // Shape turns strings into S, so a name that stays inside its quotes changes no kind. One
        // that breaks out would add, remove or alter a statement and show up here.
        EXPECT_EQ(Kinds(file), Kinds(plain)) << text;
        EXPECT_EQ(file.comments.size(), plain.comments.size());
        ExpectSoundNodes(file);
        bool texture = false, image = false;
        for (const auto& s : file.statements) {
            // The words are setAttr, the attribute, -type, its type and the value. ReadMel has
            // undone the escapes, so equality shows that the name comes back unchanged after
            // writing and reading.
            if (s.words.size() == 5 && s.words[1] == ".ftn") {
                EXPECT_EQ(s.words[4], name + ".png");
                texture = true;
            }
            // The image plane's file is set in a commented line, so this also relies on ReadMel
            // scanning those.
            if (s.comment && s.words.size() == 5 && s.words[1] == ".imn") {
                // The image plane's file is resolved as a path: a backslash separates folders.
                std::string resolved = name;
                std::replace(resolved.begin(), resolved.end(), '\\', '/');
                EXPECT_EQ(s.words[4], folder.Path() + "/" + resolved + ".png");
                image = true;
            }
        }
        // The checks in the loop run only if the statements are found; the two flags make sure
        // that they were.
        EXPECT_TRUE(texture);
        EXPECT_TRUE(image);
    }
}

TEST(Qvml2Ma, FailuresReplaceNothing) {
    ScratchFolder folder;
    WriteFile(folder / "keep.ma", "old");
    std::filesystem::create_directory(folder / "taken.ma");
    // The face names vertices 1 to 3, but the mesh has none, so the document can be opened but not
    // exported.
    WriteFile(folder / "bad.qvml", "<QVML><SOBJ><MESH><F v=\"1 2 3\" n=\"\"/></MESH></SOBJ></QVML>");
    // In turn: a folder that does not exist, a folder standing where the file should go, a broken
    // document, and an input that is missing. Only the last gives -2; the other three give -3.
    const struct {
        std::vector<std::string> arguments;
        int code;
    } cases[] = {
        {{DataPath("exchange.qvml"), folder / "no/such/folder/x.ma"}, -3},
        {{DataPath("exchange.qvml"), folder / "taken.ma"}, -3},
        {{folder / "bad.qvml", folder / "keep.ma"}, -3},
        {{folder / "missing.qvml", folder / "keep.ma"}, -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunProgram("Qvml2Ma", c.arguments), c.code) << c.arguments[1];
    EXPECT_EQ(ReadFile(folder / "keep.ma"), "old");
    WriteFile(folder / "e.qvml", "<QVML/>");
    // With no output named, the result goes next to the input under its base name. An empty
    // document still gives a complete file, made of the header alone.
    ASSERT_EQ(RunProgram("Qvml2Ma", {folder / "e.qvml"}), 0);
    EXPECT_EQ(ReadFile(folder / "e.ma"),
              "//Maya ASCII 2.0 scene\n//Created by QUARVEL Qvml2Ma.exe version 1.4\n"
              "//Name: e\nrequires maya \"2.0\";\n"
              "// edit this line to change the current time unit\n"
              "currentUnit -l meter -a degree -t film;\n");
}

// Nested objects turned and scaled unequally along their axes, one sheared
// by its parent's scale: each transform's translation plus its shape's
// points are the corners the document's own transforms give.
TEST(Qvml2Ma, RotatedUnequallyScaledObjectsReadBackInPlace) {
    ScratchFolder folder;
    std::string errors;
    ASSERT_EQ(RunProgram("Qvml2Ma", {DataPath("skewed.qvml"), folder / "skewed.ma"}, errors), 0) << errors;
    const MelFile file = ReadMel(ReadFile(folder / "skewed.ma"));
    ASSERT_TRUE(file.wellFormed) << file.error;
    ExpectSoundNodes(file);
    int meshes = 0;
    for (const auto& o : WorldObjects(DataPath("skewed.qvml"))) {
        const auto transform = NodeBlock(file, o.name);
        ASSERT_GE(transform.size(), 2u) << o.name;
        const auto& t = transform[1]->words;
        ASSERT_EQ(t.size(), 7u) << o.name;
        // Confirms that the first statement is the translation before its words are taken as an
        // offset.
        ASSERT_EQ(t[1], ".t") << o.name;
        const P3 offset(std::stod(t[4]), std::stod(t[5]), std::stod(t[6]));
        for (const MelStatement* s : NodeBlock(file, o.name + "Shape")) {
            if (s->words.size() < 4 || s->words[3].rfind(".vt[", 0) != 0)
                continue;
            ++meshes;
            ASSERT_EQ(s->words.size(), 4 + 3 * o.points.size()) << o.name;
            for (std::size_t k = 0; k < o.points.size(); ++k) {
                const P3 p(std::stod(s->words[4 + 3 * k]), std::stod(s->words[5 + 3 * k]),
                           std::stod(s->words[6 + 3 * k]));
                // Only the translation is added, with no rotation or scale, so those must already
                // be worked into the shape's points. For a sheared object that is the only way, as
                // a rotation and a scale alone cannot express it.
                EXPECT_LT(Near(p + offset, o.points[k]), 1e-9) << o.name << " vertex " << k;
            }
        }
    }
    // Guards against an empty pass, as in the fixture test: four objects must have had their
    // points compared.
    EXPECT_EQ(meshes, 4);
}

} // namespace
