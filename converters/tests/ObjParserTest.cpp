// The OBJ scanner and parser and the parsed-mesh base, over small texts: each
// case lists the calls the target receives.
#include "converters/importer/CqvMeshParsed.h"
#include "converters/importer/CqvMtlScanner.h"
#include "converters/importer/CqvObjParser.h"
#include "converters/importer/cvScanText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// A null list gives "-", which keeps a face without texture or normal numbers apart from one that
// has them.
std::string List(int count, const std::int32_t* values) {
    if (!values)
        return "-";
    std::string out;
    for (int i = 0; i < count; ++i)
        out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

std::string Names(int count, const std::string* names) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += (i ? "," : "") + names[i];
    return out;
}

// Default stream formatting gives six significant digits, so 3E-1 shows as 0.3. Tests that need
// the exact value use ExactRecorder instead.
std::string Real(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Records every call as one short line; faces go through the base, so the
// current material index shows too.
class Recorder : public CqvMeshParsed {
public:
    std::string log;
    int syntaxErrors = 0;

    void OnSyntaxError(int line, std::string token) override {
        ++syntaxErrors;
        log += "error " + std::to_string(line) + " [" + token + "]\n";
    }
    // The call is passed on to the base because it counts the vertices, and a negative index in a
    // face is resolved against that count.
    bool OnVertex(double x, double y, double z, double w) override {
        log += "v " + Real(x) + " " + Real(y) + " " + Real(z) + " " + Real(w) + "\n";
        return CqvMeshParsed::OnVertex(x, y, z, w);
    }
    bool OnNormal(double x, double y, double z) override {
        log += "vn " + Real(x) + " " + Real(y) + " " + Real(z) + "\n";
        return CqvMeshParsed::OnNormal(x, y, z);
    }
    bool OnTextureVertex(double u, double v, double w) override {
        log += "vt " + Real(u) + " " + Real(v) + " " + Real(w) + "\n";
        return CqvMeshParsed::OnTextureVertex(u, v, w);
    }
    // The line is the one the reader has reached, not that of the statement: "v 1 2 3\n" gives
    // "read 2", and the same text without a line end gives "read 1".
    void OnStatementRead(int line) override { log += "read " + std::to_string(line) + "\n"; }
    // Called by the base after it has resolved the indices, with the current material added.
    // Nothing is passed on, as the log line is all that is wanted.
    bool OnMaterialFace(int count, const std::int32_t* v, const std::int32_t* t, const std::int32_t* n,
                        int material) override {
        log += "f " + List(count, v) + " t " + List(count, t) + " n " + List(count, n) + " m " +
               std::to_string(material) + "\n";
        return true;
    }
    bool OnPolyline(int count, const std::int32_t* v, const std::int32_t* t) override {
        log += "l " + List(count, v) + " t " + List(count, t) + "\n";
        return true;
    }
    bool OnPoints(int count, const std::int32_t* v) override {
        log += "p " + List(count, v) + "\n";
        return true;
    }
    // The names arrive last first: "g left x right" is logged as "g right,left", with the single
    // letter x skipped.
    bool OnGroup(int count, const std::string* names) override {
        log += "g " + Names(count, names) + "\n";
        return true;
    }
    bool OnGroupWithoutName() override {
        log += "g-\n";
        return true;
    }
    bool OnObject(int count, const std::string* names) override {
        log += "o " + Names(count, names) + "\n";
        return true;
    }
    bool OnSmoothingGroup(int count, const std::string* names) override {
        log += "s " + Names(count, names) + "\n";
        return true;
    }
    bool OnMergingGroup(int count, const std::string* names) override {
        log += "mg " + Names(count, names) + "\n";
        return true;
    }
    bool OnMergingGroupWithoutName() override {
        log += "mg-\n";
        return true;
    }
    // Called once for a library name, again last first, so "mtllib a.mtl b.mtl" logs b.mtl before
    // a.mtl.
    bool OnMaterialLibrary(CqvString& name) override {
        log += "mtllib " + std::string(name.ToCharString()) + "\n";
        return true;
    }
};

// The rewind is needed twice over: the parser must start at the first byte, and C requires a
// repositioning between writing to a stream and reading from it. The stream stays with the caller,
// who closes it.
int Parse(const std::string& text, Recorder& recorder) {
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    CqvObjParser parser(file, &recorder);
    const int result = parser.Parse();
    std::fclose(file);
    return result;
}

TEST(ObjParser, StatementsReachTheTarget) {
    // The log holds the calls in order. Keywords are taken in upper or lower case, and left-out
    // values are filled in, so "Vt 0.5" arrives as 0.5 0 1, here without a "read" line of its own.
    // "g\n" makes no call, but "g \n" does. In "f -3 -2 -1 0" after three vertices, -3 becomes 3 -
    // 3 + 1 = 1, and 0 stays 0 for the target to judge.
    const struct {
        const char* text;
        const char* log;
        int result;
    } cases[] = {
        {"V 1 2 3\nVt 0.5\nvN 0 0 1\n", "v 1 2 3 1\nread 2\nvt 0.5 0 1\nvn 0 0 1\nread 4\n", 0},
        {"v 1 2 3 0.5\n\n\nv -1e2 +2.5 3E-1\n", "v 1 2 3 0.5\nread 2\nv -100 2.5 0.3 1\nread 5\n", 0},
        {"v --5 1.-5 1e--5\n", "v 0 1 1 1\nread 2\n", 0},
        {"v 1 2 3 # corner\n", "v 1 2 3 1\nread 2\n", 0},
        {"g\n", "", 0},
        {"g \n", "g-\nread 2\n", 0},
        {"g left x right\n", "g right,left\nread 2\n", 0},
        {"g 007\n", "g 7\nread 2\n", 0},
        {"o one two\ns 1\nmg 1 2.5\nmg grp\n",
         "o two,one\nread 2\ns 1\nread 3\nmg-\nread 4\nmg grp\nread 5\n", 0},
        // Single letters are skipped, so these names leave the statement empty.
        {"o a b\n", "error 2 [\n]\n", 1},
        {"mtllib a.mtl b.mtl\n", "mtllib b.mtl\nmtllib a.mtl\nread 2\n", 0},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2/2 3/3\n",
         "v 0 0 0 1\nread 2\nv 1 0 0 1\nread 3\nv 0 1 0 1\nread 4\n"
         "f 1,2,3 t 1,2,3 n - m 0\nread 5\n",
         0},
        {"f 1//4 2//5 3//6\nf 1/2/3 4/5/6 7/8/9\n",
         "f 1,2,3 t - n 4,5,6 m 0\nread 2\nf 1,4,7 t 2,5,8 n 3,6,9 m 0\nread 3\n", 0},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1 0\n",
         "v 0 0 0 1\nread 2\nv 1 0 0 1\nread 3\nv 0 1 0 1\nread 4\n"
         "f 1,2,3,0 t - n - m 0\nread 5\n",
         0},
        {"f 1 2 \\\n 3\n", "f 1,2,3 t - n - m 0\nread 2\n", 0},
        {"l 1 2 3\nl 1/1 2/2\np 4 5\n", "l 1,2,3 t -\nread 2\nl 1,2 t 1,2\nread 3\np 4,5\nread 4\n", 0},
        {"usemtl brick\nf 1 2 3\r\n", "read 2\nf 1,2,3 t - n - m 0\nread 3\n", 0},
        // What common tools write: a last line without a line end, a colour
        // after x y z, names that look like numbers or single letters after
        // usemtl, exponents after a bare point.
        {"v 1 2 3", "v 1 2 3 1\nread 1\n", 0},
        {"v 1 2 3\ng", "v 1 2 3 1\nread 2\n", 0},
        {"f 1 2 3", "f 1,2,3 t - n - m 0\nread 1\n", 0},
        {"v 1 2 3 0.5 0.25 1\n", "v 1 2 3 1\nread 2\n", 0},
        {"v 2.e1 5. .5\nv -.5e1 +1.E-1 1\n", "v 20 5 0.5 1\nread 2\nv -5 0.1 1 1\nread 3\n", 0},
        {"o 1\ng 1.5 2 x 3e2\n", "o 1\nread 2\ng 3e2,2,1.5\nread 3\n", 0},
        {"usemtl 5\nusemtl a # c\nusemtl 1.5\n", "read 2\nread 3\nread 4\n", 0},
        {"v 1 2 3 5.\n", "v 1 2 3 5\nread 2\n", 0},
        // Syntax errors: the first ends the parse, earlier statements stay.
        {"v 1 2", "error 1 []\n", 1},
        {"usemtl a b\n", "error 1 [b]\n", 1},
        {"v 1 2 3\nvp 1 2\n", "v 1 2 3 1\nread 2\nerror 2 [vp]\n", 1},
        {"f 1/1 2 3\n", "error 1 [2]\n", 1},
        {"v 1 2 3#c\n", "error 1 [3#c]\n", 1},
        {"v 1 2\n", "error 2 [\n]\n", 1},
        {"g \"x\"\n", "g-\nread 1\nerror 1 [\"]\n", 1},
    };
    // A new recorder for each case, since the log, the vertex count and the material would carry
    // over.
    for (const auto& c : cases) {
        Recorder recorder;
        EXPECT_EQ(Parse(c.text, recorder), c.result) << c.text;
        EXPECT_EQ(recorder.log, c.log) << c.text;
        EXPECT_LE(recorder.syntaxErrors, 1) << c.text;
    }
}

TEST(ObjParser, LongLinesAreReadWhole) {
    Recorder recorder;
    const std::string text =
        "#" + std::string(200000, 'c') + "\nv 1 2 3\ng " + std::string(50000, 'n') + "\n";
    EXPECT_EQ(Parse(text, recorder), 0);
    EXPECT_EQ(recorder.log, "v 1 2 3 1\nread 3\ng " + std::string(50000, 'n') + "\nread 4\n");
}

// The caller owns the stream and must close it.
std::FILE* TempFileWith(const std::string& text) {
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    return file;
}

// The matcher matches an unfinished token again after each refill; those bytes
// stay within a small multiple of the input's size whatever the line lengths.
template <class Scanner> unsigned long long CarriedBytes(const std::string& text, int& tokens) {
    // The scanner hands over the text of a token, so it is deleted here before the next call. As
    // one value is used for the whole loop, its text must be null or newly allocated whenever a
    // token has been returned. Token 0 is the end of the input.
    std::FILE* file = TempFileWith(text);
    Scanner scanner(file);
    SqvScanValue value;
    tokens = 0;
    for (int token; (token = scanner.NextToken(&value)) != 0; ++tokens)
        delete value.text;
    // Shows that the scanner reached the end, since a scan that stopped early would keep the
    // carried bytes low for the wrong reason.
    EXPECT_EQ(scanner.GetBytesRead(), text.size());
    std::fclose(file);
    return scanner.GetBytesCarried();
}

TEST(ObjParser, ReadingIsLinearInTheSizeWhateverTheLineLengths) {
    // Two sizes, 1 MiB and 4 MiB, against a bound in proportion to the text. Work that grew with
    // the square of the length would rise sixteenfold between them, while the bound rises
    // fourfold.
    for (const std::size_t size : {std::size_t(1) << 20, std::size_t(4) << 20}) {
        std::string face = "f";
        while (face.size() < size)
            face += " 1";
        // One long comment, one long name, and one long line of short tokens: the first two
        // stretch a single match over many refills, the third has a refill cut between or within
        // small tokens.
        const std::string lines[] = {
            "#" + std::string(size, 'c') + "\nv 1 2 3\n",
            "g " + std::string(size, 'n') + "\n",
            face + "\n",
        };
        for (const std::string& text : lines) {
            int tokens = 0;
            EXPECT_LE(CarriedBytes<CqvObjScanner>(text, tokens), 4 * text.size()) << text.substr(0, 8);
            EXPECT_GT(tokens, 0);
        }
        int tokens = 0;
        const std::string library = "newmtl " + std::string(size, 'm') + "\n#" + std::string(size, 'c');
        EXPECT_LE(CarriedBytes<CqvMtlScanner>(library, tokens), 4 * library.size());
        // The count stays at three however long the name and the comment are, so neither is cut
        // into pieces at a refill.
        EXPECT_EQ(tokens, 3);
    }
}

TEST(ObjParser, AListTooLongForTheStacksIsRefusedOnce) {
    std::string face = "f";
    // A face of 12000 corners outgrows the parser's stacks. The result is 2, apart from the 1 of a
    // syntax error, though it is reported through the same call, and once. The twelve corners
    // further down must still pass.
    for (int i = 0; i < 12000; ++i)
        face += " 1";
    Recorder recorder;
    EXPECT_EQ(Parse(face + "\n", recorder), 2);
    EXPECT_EQ(recorder.syntaxErrors, 1);
    Recorder shorter;
    EXPECT_EQ(Parse("f 1 2 3 4 5 6 7 8 9 10 11 12\n", shorter), 0);
}

TEST(ObjParser, AnUnreadableInputIsAFailureNotAnExit) {
    // On Linux a folder can be opened for reading but not read, so the failure comes from the
    // first read and not from fopen. Parse must return 3 and leave the process running.
    std::FILE* folder = std::fopen(TF_TEST_DATA_DIR, "rb");
    ASSERT_NE(folder, nullptr);
    Recorder recorder;
    CqvObjParser parser(folder, &recorder);
    EXPECT_EQ(parser.Parse(), 3);
    EXPECT_EQ(recorder.syntaxErrors, 1);
    std::fclose(folder);
}

TEST(MeshParsed, IndicesNamesAndMaterials) {
    Recorder base;
    // The qualified call goes straight to the base, which counts the vertex without a line in the
    // log.
    for (int i = 0; i < 3; ++i)
        base.CqvMeshParsed::OnVertex(0, 0, 0, 1);
    // With three vertices, -3 becomes 1, -1 becomes 3 and 0 stays 0. EndFace passes the indices on
    // in reverse, so the log shows 0,3,1. Code that adds indices must therefore add the last
    // corner first to keep the order of the file.
    base.AddVertexIndex(-3);
    base.AddVertexIndex(-1);
    base.AddVertexIndex(0);
    base.EndFace();
    EXPECT_EQ(base.log, "f 0,3,1 t - n - m 0\n");
    base.log.clear();
    base.EndGroup();
    // The face before used up its indices, so this one is empty and makes no call. The log then
    // holds the group line alone.
    base.EndFace();
    EXPECT_EQ(base.log, "g-\n");

    // Two ids share the name "brick", and the lower one, 2, which also comes first in the list, is
    // chosen.
    base.AddMaterialNames({{2, "brick"}, {5, "brick"}, {3, "wood"}});
    base.UseMaterial("brick");
    EXPECT_EQ(base.GetCurrentMaterial(), 2);
    base.UseMaterial("wood");
    EXPECT_EQ(base.GetCurrentMaterial(), 3);
    // Names are compared with their case, and an unknown one sets the material back to 0 instead
    // of leaving "wood" in force.
    base.UseMaterial("Wood");
    EXPECT_EQ(base.GetCurrentMaterial(), 0);
    // Giving id 2 a new name takes it away from "brick", so that name now leads to the id that is
    // left, 5.
    base.AddMaterialNames({{2, "stone"}});
    base.UseMaterial("brick");
    EXPECT_EQ(base.GetCurrentMaterial(), 5);

    // A target that overrides nothing takes every statement and builds nothing.
    class Silent : public CqvMeshParsed {
    } silent;
    silent.AddVertexIndex(1);
    silent.AddVertexIndex(2);
    silent.AddVertexIndex(3);
    // The default OnFace returns false, as no face was built, while the default OnVertex returns
    // true and counts.
    EXPECT_FALSE(silent.OnFace(0, nullptr, nullptr, nullptr));
    silent.EndFace();
    EXPECT_TRUE(silent.OnVertex(0, 0, 0, 1));
    EXPECT_EQ(silent.GetVertexCount(), 1);
}

} // namespace

namespace {

// Every call with its exact numbers and the line the target is told about.
class ExactRecorder : public Recorder {
public:
    // Null until Calls sets it, and At then gives an empty string. It cannot come through the
    // constructor, because the parser itself needs the recorder first.
    const CqvObjParser* parser = nullptr;
    // Seventeen significant digits tell any two different doubles apart. The longest output, such
    // as -1.7976931348623157e+308, has 24 characters and fits the buffer.
    static std::string Exact(double v) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", v);
        return text;
    }
    // Asks for the line during the call, so a reader that gets the values right but is late or
    // early with its line count is caught as well.
    std::string At() const { return parser ? " @" + std::to_string(parser->GetTokenLine()) : ""; }
    // Goes to CqvMeshParsed and not to Recorder, which would log the same vertex a second time.
    bool OnVertex(double x, double y, double z, double w) override {
        log += "V " + Exact(x) + " " + Exact(y) + " " + Exact(z) + " " + Exact(w) + At() + "\n";
        return CqvMeshParsed::OnVertex(x, y, z, w);
    }
    bool OnNormal(double x, double y, double z) override {
        log += "VN " + Exact(x) + " " + Exact(y) + " " + Exact(z) + At() + "\n";
        return CqvMeshParsed::OnNormal(x, y, z);
    }
    bool OnTextureVertex(double u, double v, double w) override {
        log += "VT " + Exact(u) + " " + Exact(v) + " " + Exact(w) + At() + "\n";
        return CqvMeshParsed::OnTextureVertex(u, v, w);
    }
    bool OnMaterialFace(int count, const std::int32_t* v, const std::int32_t* t, const std::int32_t* n,
                        int material) override {
        // The line is written ahead of the text that Recorder adds, as that one ends with a line
        // end.
        log += At();
        return Recorder::OnMaterialFace(count, v, t, n, material);
    }
};

std::string Calls(const std::string& text, bool shortcuts, int& result) {
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    ExactRecorder recorder;
    CqvObjParser parser(file, &recorder);
    // The switch and the recorder's pointer must both be set before Parse, which makes the calls.
    parser.SetLineShortcuts(shortcuts);
    recorder.parser = &parser;
    result = parser.Parse();
    std::fclose(file);
    return recorder.log;
}

} // namespace

// Lines of the common forms are read without the matcher: every text gives the
// same calls, numbers, lines and result as when the matcher reads it all.
TEST(ObjParser, LineShortcutsGiveWhatTheMatcherGives) {
    // Common forms stand beside texts that nearly have one, such as "v 1 2 3x", "f 1/2/" or "v
    // 1..2 3 4". A shortcut must leave these to the matcher, or give exactly what it gives.
    const std::string lines[] = {
        "v 1 2 3",          "v  -1.5\t+2.25e1   .5 ", "v 1. 2.e3 -.5E-2",      "v 3000000000 -3000000000 0",
        "v 1 2",            "v 1 2 3 4",              "v 1 2 3 0.5 0.5 0.5",    "V 1 2 3",
        "v 1 2 3x",         "v 1 2 3 # c",            "v 1e400 1e-400 0",       "v +-1 2 3",
        "v 1..2 3 4",       "v 1 2 3e",               "v 0x10 1 2",             "vt 0.5 0.25",
        "vt 1",             "vt 1 2 3",               "vt 1 2 3 4",             "vn 0 0 1",
        "vn 0 1",           "f 1 2 3",                "f 1/1 2/2 3/3",          "f 1//1 2//2 3//3",
        "f 1/1/1 2/2/2 3/3/3", "f 1 2/2 3",           "f -1 -2 -3",             "f +1/-1 2/2",
        "f 1/2/",           "f 1/ 2",                 "f 1",                    "f",
        "f 1 2 3 # c",      "f 99999999999 1 2",      "f 1.5 2 3",              "",
        "   \t",            "# comment",              "  # comment \\",         "g a b",
        "usemtl m 1",       "o 12",                   "s off",                  "mtllib",
        "v 1 2 \\",         "f 1 2\\",                "\\",                     "vp 1 2",
        "v\t1\t2\t3\t",     "l 1 2",                  "p 1",                    "f 1/1 2/2 3/3 4/4 5/5",
        "v 1 2 3\x01",      "v 1 2 3\v",              "mg 1 2",                 "#\x00x",
    };
    const std::string ends[] = {"\n", "\r\n", "\r", "\f"};
    // Each line alone, then runs of lines mixing the forms, with every line end.
    std::vector<std::string> texts;
    for (const std::string& line : lines)
        for (const std::string& end : ends) {
            texts.push_back(line + end);
            // The line stands between a vertex and a face so that its effects show: the -1 in the
            // face depends on whether the line added a vertex, and the logged line number on how
            // its end was counted.
            texts.push_back("v 0 0 0" + end + line + end + "f 1 -1" + end);
        }
    std::string all, allLast;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        // The four line ends take turns, so one text mixes them.
        all += lines[i] + ends[i % 4];
        allLast = lines[i];
    }
    texts.push_back(all);
    texts.push_back(all + allLast);       // the last line without a line end
    texts.push_back("v 1 2 3\nf 1 2 3");  // the same for a common form
    texts.push_back("v 1 2 3\r");
    // Longer than the reader's buffer, with lines across its edges.
    std::string large;
    // The growing number changes the length of the lines, so the edges of the buffer fall at
    // different places within them. One step in seven writes a group and a face, the others a
    // vertex.
    for (int i = 0; large.size() < (std::size_t(5) << 20); ++i)
        large += i % 7 ? "v " + std::to_string(i) + ".5 1 -2\r\n" : "g n" + std::to_string(i) + "\nf 1/1 -1/2\n";
    texts.push_back(large);
    // A "\r\n" and a continued line cut by the edge of the reader's buffer (1 MiB).
    for (const std::string last : {"v 4 5 6\r\n", "v 4 5 \\\r\n6\r\n"}) {
        std::string edge;
        // The lines are 9 bytes long, so the loop stops at 32 bytes or more before 1 MiB. The '\r'
        // is at offset 7 in both texts, which leaves a padding of at least 32 - 1 - 7 = 24 blanks.
        // Without that margin the unsigned subtraction could wrap round.
        while (edge.size() < (std::size_t(1) << 20) - 40)
            edge += "v 1 2 3\r\n";
        // Blanks open the line, so that its '\r' is the buffer's last byte.
        edge.append((std::size_t(1) << 20) - 1 - edge.size() - last.find('\r'), ' ');
        texts.push_back(edge + last + "f 1 2 3\r\n");
    }
    // A comment and a word of 3 MiB do not fit the buffer of 1 MiB, so they cannot be handled
    // within one filling of it.
    texts.push_back("#" + std::string(3 << 20, 'c') + "\nv 1 2 3\n" + std::string(3 << 20, 'w') + "\n");
    for (const std::string& text : texts) {
        int matcher = -1, shortcuts = -1;
        // The run without shortcuts is the reference, so the test needs no expected texts of its
        // own and a new line can simply be added to the list.
        const std::string expected = Calls(text, false, matcher);
        EXPECT_EQ(Calls(text, true, shortcuts), expected) << text.substr(0, 80);
        EXPECT_EQ(shortcuts, matcher) << text.substr(0, 80);
    }
}

// Plain decimals are read by an exact division; the value must be the one the
// full conversion gives, for every length of digits and fraction.
TEST(ObjScanText, PlainDecimalsReadAsTheFullConversion) {
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::uint64_t seed = 12345;
    const auto next = [&seed] {
        // The unsigned product wraps by definition. The upper bits are returned because the low
        // bits of such a generator repeat after short periods.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return seed >> 33;
    };
    for (int i = 0; i < 200000; ++i) {
        // Up to 17 digits, which goes past 2^53 = 9007199254740992, a number of 16 digits. Beyond
        // it a double no longer holds every integer, so one exact division is not enough for such
        // lengths.
        const int digits = 1 + static_cast<int>(next() % 17);
        // For 3 digits the value runs from -1 to 3: 0 puts the point before the first digit, and 3
        // puts it after the last, which the loop does not reach and the line after it adds.
        const int point = static_cast<int>(next() % (digits + 2)) - 1; // -1: no point
        std::string text = next() % 3 == 0 ? "-" : (next() % 5 == 0 ? "+" : "");
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += static_cast<char>('0' + next() % 10);
        }
        if (point == digits)
            text += '.';
        const double expected = std::strtod(text.c_str(), nullptr);
        const double got = cvScanText::RealPrefix(text);
        // The bytes are compared because == takes -0 and 0 for equal, and a text such as "-0" must
        // keep its sign.
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
    }
}
