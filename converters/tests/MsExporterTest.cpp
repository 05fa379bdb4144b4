// Qvml2Ms: the 3ds max script read back by a small MAXScript reader of ours:
// a tokenizer that decodes strings, and a list of the statement forms the
// exporter may write. A name can only change the strings and the variables,
// never the statements.
#include "converters/tests/SceneExportTestSupport.h"

#include "database/io/CqvioDocument.h"
#include "database/io/CqvioParser.h"

#include <cctype>
#include <set>

namespace {

using namespace cvtest;

// One statement, reduced to its token pattern with the variable parts set aside in reading order.
// For example, qvPoly.name = "Poly" gives the shape "I . name = S ", the variable qvPoly and the
// string Poly. Each token in the shape is followed by one space, and the patterns in Forms rely on
// that.
struct MsStatement {
    std::string shape;                // tokens: I variable, N number, S string, others as written
    std::vector<std::string> strings; // decoded
    std::vector<std::string> variables;
    std::vector<double> numbers;
    // Source lines of the statement, each ended by a newline. Comments stay here although the
    // shape leaves them out.
    std::string text;
};

// Result of a read. The error is the first one met; reading goes on after it, so statements may be
// filled even when wellFormed is false. Check wellFormed before trusting them.
struct MsScript {
    bool wellFormed = true;
    std::string error;
    std::vector<MsStatement> statements;
};

// Words that stay in the shape as written; a word outside this set counts as a variable. The
// lookup is case-sensitive, so TRUE and true are separate entries. With qvSmoother and c listed,
// the forms can demand exactly those names, and a mesh assigned to qvSmoother itself would match
// no form.
const std::set<std::string> kWords = {"mesh",
                                      "vertices",
                                      "faces",
                                      "smooth",
                                      "autosmooth",
                                      "TRUE",
                                      "true",
                                      "on",
                                      "multimaterial",
                                      "bitmapTexture",
                                      "name",
                                      "filename",
                                      "standardMaterial",
                                      "diffusemap",
                                      "selfillum",
                                      "color",
                                      "getMeditMaterial",
                                      "setMeditMaterial",
                                      "setNumTVerts",
                                      "buildTVFaces",
                                      "setTVert",
                                      "setFaceMatId",
                                      "setTVFace",
                                      "addModifier",
                                      "showTextureMap",
                                      "update",
                                      "point",
                                      "pos",
                                      "freecamera",
                                      "quat",
                                      "numSubs",
                                      "diffuse",
                                      "material",
                                      "rotation",
                                      "position",
                                      "fov",
                                      "c",
                                      "qvSmoother"};

// Splits the script into statements line by line. A statement ends at the end of a line once its
// brackets are closed and no backslash continues it, so two statements on one line would be read
// as one and match no form.
MsScript ReadMs(const std::string& text) {
    MsScript script;
    MsStatement current;
    // Counts open brackets across lines, which is how a mesh can spread its vertex and face lists
    // over many lines and stay one statement.
    int depth = 0;
    bool continued = false;
    // Keeps the first reason only, since later errors are often consequences of it, and lets the
    // loop carry on.
    auto fail = [&](const std::string& why) {
        if (script.wellFormed)
            script.error = why;
        script.wellFormed = false;
    };
    for (const std::string& line : Lines(text)) {
        std::size_t i = 0;
        // A continuation holds for one line break only, so each line has to ask for it again.
        continued = false;
        current.text += line + "\n";
        while (i < line.size()) {
            const char c = line[i];
            if (c == ' ' || c == '\t') {
                ++i;
            } else if (line.compare(i, 2, "--") == 0) {
                // The rest of the line is a comment. This is tested before numbers, so two minus
                // signs are not taken for a sign. A "--" inside a string does not get here,
                // because the string branch consumes the whole literal.
                break;
            } else if (c == '"') {
                // Decodes the literal, so that tests can compare the value with the name in the
                // input instead of its escaped spelling.
                std::string value;
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    if (line[i] == '"') {
                        closed = true;
                        ++i;
                        break;
                    }
                    // A backslash that is the last character of the line has nothing to escape. It
                    // is added as it stands, and the literal is then reported as not closed.
                    if (line[i] == '\\' && i + 1 < line.size()) {
                        const char e = line[i + 1];
                        if (e == 'n')
                            value += '\n';
                        else if (e == 'r')
                            value += '\r';
                        else if (e == 't')
                            value += '\t';
                        else if (e == '"' || e == '\\')
                            value += e;
                        else if (e == 'x' && i + 3 < line.size()) {
                            // Takes exactly two hex digits: \x41 becomes the letter A. This step
                            // skips the digits and the shared step below skips the backslash and
                            // the x, four characters in all.
                            value += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                            i += 2;
                        } else
                            fail("unknown escape in " + line);
                        // Passes the backslash and the letter after it. It also runs after an
                        // unknown escape, so the loop moves on.
                        i += 2;
                        continue;
                    }
                    value += line[i++];
                }
                // A string may not run over a line break. A raw newline in a name would therefore
                // show up here as an error.
                if (!closed)
                    fail("string not closed on its line: " + line);
                // The value is stored even when the literal was faulty, which keeps the strings in
                // step with the S tokens of the shape.
                current.strings.push_back(value);
                current.shape += "S ";
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                // Takes the longest run of letters, digits and underscores, so qvo30 is one token.
                // A word cannot begin with a digit: 3x would be read as a number and then a
                // variable.
                std::size_t j = i;
                while (j < line.size() &&
                       (std::isalnum(static_cast<unsigned char>(line[j])) || line[j] == '_'))
                    ++j;
                const std::string word = line.substr(i, j - i);
                if (kWords.count(word)) {
                    current.shape += word + " ";
                } else {
                    current.shape += "I ";
                    current.variables.push_back(word);
                }
                i = j;
            } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                       ((c == '-' || c == '.') && i + 1 < line.size() &&
                        (std::isdigit(static_cast<unsigned char>(line[i + 1])) || line[i + 1] == '.'))) {
                // A minus or dot gets here only when a digit or another dot follows. The dot in
                // ".name" is therefore punctuation, while -.5 is one number. strtod also takes a
                // fraction and an exponent, and reports where it stopped.
                char* end = nullptr;
                current.numbers.push_back(std::strtod(line.c_str() + i, &end));
                // Nothing was converted, as with "-.x". One character is skipped by hand, or the
                // loop would stay on the same spot for ever.
                if (end == line.c_str() + i) {
                    fail("stray character in " + line);
                    ++i;
                } else {
                    i = static_cast<std::size_t>(end - line.c_str());
                }
                // Added in both cases, because a value was pushed in both; the N tokens and the
                // numbers stay equal in count.
                current.shape += "N ";
            } else if (c == '\\' && line.find_first_not_of(" \t", i + 1) == std::string::npos) {
                // Only a backslash with nothing but blanks after it continues the line; elsewhere
                // it ends up as a stray character. It is kept in the shape, so the mesh form also
                // checks where the line breaks fall.
                continued = true;
                current.shape += "\\ ";
                ++i;
            } else if (std::string("[](),:#=.").find(c) != std::string::npos) {
                // One counter serves round and square brackets. Whether the right kinds pair up is
                // left to the forms, which spell out each bracket.
                depth += c == '(' || c == '[' ? 1 : c == ')' || c == ']' ? -1 : 0;
                current.shape += std::string(1, c) + " ";
                ++i;
            } else {
                fail(std::string("stray character '") + c + "' in " + line);
                ++i;
            }
        }
        // Tested once per line, after its last token. The count is not reset, so after a surplus
        // closing bracket the following lines run together into one statement.
        if (depth < 0)
            fail("unbalanced brackets at " + line);
        if (!continued && depth == 0) {
            // Blank lines and lines with only a comment have an empty shape. They are dropped
            // here, and their text does not leak into the next statement.
            if (!current.shape.empty())
                script.statements.push_back(current);
            current = MsStatement();
        }
    }
    // The last statement is stored only when it is complete, so an open bracket or a final
    // backslash would lose it; this turns the loss into an error.
    if (depth != 0 || continued)
        fail("the script ends inside a statement");
    return script;
}

// The statement forms the exporter writes.
const std::vector<std::pair<std::string, Pattern>>& Forms() {
    // A point in shape notation, with the trailing space that follows each token. The mesh form
    // uses it for vertices, where at least one is required, and for faces, where the list may be
    // empty.
    static const std::string p = R"(\[ N , N , N \] )";
    static const std::vector<std::pair<std::string, Pattern>> forms = {
        {"smoother", Pattern("qvSmoother = smooth autosmooth : TRUE ")},
        {"mesh", Pattern("I = mesh \\\\ vertices : # \\( (" + p + ", )*" + p + "\\) \\\\ faces : # \\( (" +
                         p + "(, " + p + ")*)?\\) ")},
        {"name", Pattern("I (\\[ N \\] )?\\. name = S ")},
        {"tverts", Pattern("setNumTVerts I N true ")},
        {"tvfaces", Pattern("buildTVFaces I ")},
        {"tvert", Pattern("setTVert I N N N N ")},
        {"matid", Pattern("setFaceMatId I N N ")},
        {"tvface", Pattern("setTVFace I N N N N ")},
        {"modifier", Pattern("addModifier I qvSmoother ")},
        {"multi", Pattern("I = multimaterial \\( \\) ")},
        {"subs", Pattern("I \\. numSubs = N ")},
        {"bitmap", Pattern("I = bitmapTexture name : S filename : S ")},
        {"standard", Pattern("I \\[ N \\] = standardMaterial diffusemap : I selfillum : N ")},
        {"show", Pattern("showTextureMap I \\[ N \\] I on ")},
        {"diffuse", Pattern("I \\[ N \\] \\. diffuse = color N N N ")},
        {"medit", Pattern("setMeditMaterial N I ")},
        {"assign", Pattern("I \\. material = getMeditMaterial N ")},
        {"update", Pattern("update I ")},
        {"point", Pattern("point pos : " + p + "name : S ")},
        {"camera", Pattern("c = freecamera name : S ")},
        {"rotation", Pattern("c \\. rotation = quat N N N N ")},
        {"position", Pattern("c \\. position = " + p)},
        {"fov", Pattern("c \\. fov = N ")},
    };
    return forms;
}

// Names the first form that fits, so "I . numSubs = N " gives subs. A shape without a form comes
// back inside the result, which puts the offending tokens into the test's failure message.
std::string KindOf(const MsStatement& s) {
    for (const auto& [kind, form] : Forms())
        if (form.Matches(s.shape))
            return kind;
    return "unknown: " + s.shape;
}

// The script as a sequence of kinds. Names, strings and number values drop out, so two scripts
// with the same structure compare equal.
std::vector<std::string> Kinds(const MsScript& script) {
    std::vector<std::string> kinds;
    for (const auto& s : script.statements)
        kinds.push_back(KindOf(s));
    return kinds;
}

// Each character goes through unsigned char because tolower is undefined for negative values,
// which bytes above 127 can be where char is signed.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Variables: MAXScript names, and no two things share one (compared without
// case); a variable is assigned by one kind of statement only.
void ExpectSoundVariables(const MsScript& script) {
    // Maps the lower-case variable to the kind of statement that assigned it first.
    std::map<std::string, std::string> kindOf;
    const Pattern name("[A-Za-z_][A-Za-z0-9_]*");
    for (const auto& s : script.statements) {
        for (const auto& v : s.variables)
            EXPECT_TRUE(name.Matches(v)) << v;
        const std::string kind = KindOf(s);
        // Of the statements with a free variable name, these three assign the variable itself. A
        // standard statement sets an element of an existing multimaterial and is left out.
        // Variables are stored in reading order, so the first is the one assigned.
        if ((kind == "mesh" || kind == "multi" || kind == "bitmap") && !s.variables.empty()) {
            const std::string key = Lower(s.variables[0]);
            // Catches other spellings such as qvSMOOTHER, which MAXScript would treat as the
            // smoother's own variable.
            EXPECT_NE(key, "qvsmoother");
            // emplace leaves an existing entry alone, so the stored kind remains that of the first
            // assignment.
            const auto [it, fresh] = kindOf.emplace(key, kind);
            // A mesh or multimaterial variable must be new. A bitmap variable may be assigned
            // again, as long as no mesh or multimaterial holds the name.
            if (kind == "mesh" || kind == "multi")
                EXPECT_TRUE(fresh) << "variable " << s.variables[0] << " assigned twice";
            else
                EXPECT_EQ(it->second, kind) << s.variables[0];
        }
    }
}

// Counts from zero: 1 asks for the second statement of that kind. The count goes down only on a
// match, because && skips the decrement otherwise. The pointer leads into the script's own vector,
// so the script must outlive it; nullptr means there are too few.
const MsStatement* Find(const MsScript& script, const std::string& kind, int nth = 0) {
    for (const auto& s : script.statements)
        if (KindOf(s) == kind && nth-- == 0)
            return &s;
    return nullptr;
}

TEST(Qvml2Ms, FixtureReadsBackAsExpectedStatementsWithWorldPoints) {
    ScratchFolder folder;
    std::string errors;
    // The output is asked for as out.txt, yet the script is expected in out.ms: the exporter puts
    // its own extension in place of the given one.
    ASSERT_EQ(RunProgram("Qvml2Ms", {DataPath("exchange.qvml"), folder / "out.txt"}, errors), 0) << errors;
    EXPECT_FALSE(Exists(folder / "out.txt"));
    const std::string text = ReadFile(folder / "out.ms");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(text.rfind("-- QUARVEL software exported file\n-- Exported by Tessaform\n-- The Models\n"
                         "qvSmoother = smooth autosmooth:TRUE\n\n-- New Mesh --\n",
                         0),
              0u);
    const MsScript script = ReadMs(text);
    ASSERT_TRUE(script.wellFormed) << script.error;
    for (const auto& kind : Kinds(script))
        EXPECT_EQ(kind.find("unknown"), std::string::npos) << kind;
    ExpectSoundVariables(script);

    // Every mesh's points are its world vertices, in mesh order.
    const auto objects = WorldObjects(DataPath("exchange.qvml"));
    int meshes = 0;
    // Stops one short because each mesh is read together with the statement after it. A mesh at
    // the very end would be passed over and then missed by the count below.
    for (std::size_t i = 0; i + 1 < script.statements.size(); ++i) {
        const MsStatement& s = script.statements[i];
        if (KindOf(s) != "mesh")
            continue;
        ++meshes;
        // The name right after the mesh is the link back to the input object, since the variable
        // may have been altered or numbered.
        const MsStatement* name = &script.statements[i + 1];
        ASSERT_EQ(KindOf(*name), "name");
        const WorldObject* o = FindWorldObject(objects, name->strings[0]);
        ASSERT_NE(o, nullptr) << name->strings[0];
        // The numbers hold all vertices first and the face indexes after them, hence "at least".
        // Vertex k starts at 3 * k, so vertex 2 is numbers 6, 7 and 8.
        ASSERT_GE(s.numbers.size(), 3 * o->points.size());
        for (std::size_t k = 0; k < o->points.size(); ++k)
            EXPECT_LT(Near(P3(s.numbers[3 * k], s.numbers[3 * k + 1], s.numbers[3 * k + 2]), o->points[k]),
                      1e-9)
                << o->name << " vertex " << k;
    }
    // Without this count the loop above would also pass on a script with no meshes.
    EXPECT_EQ(meshes, 5);

    // Base Block: a quad (2 triangles) under Red Brick, a pentagon (3) under
    // Wood with texture faces, the concave hexagon (4) under the default.
    std::vector<std::string> base;
    // Both kinds of line are gathered in one list so that their interleaving is checked too. The
    // space ending each prefix keeps out longer variable names that begin the same way.
    for (const auto& line : Lines(text))
        if (line.rfind("setFaceMatId qvBase_Block ", 0) == 0 || line.rfind("setTVFace qvBase_Block ", 0) == 0)
            base.push_back(line);
    // A polygon of n corners gives n - 2 triangles, so 4, 5 and 6 corners make 2 + 3 + 4 = 9
    // faces. The last number of each setFaceMatId is the material's place in the object's list,
    // counted from 1.
    EXPECT_EQ(base,
              (std::vector<std::string>{"setFaceMatId qvBase_Block 1 1", "setFaceMatId qvBase_Block 2 1",
                                        "setFaceMatId qvBase_Block 3 2", "setTVFace qvBase_Block 3 2 3 4",
                                        "setFaceMatId qvBase_Block 4 2", "setTVFace qvBase_Block 4 1 2 4",
                                        "setFaceMatId qvBase_Block 5 2", "setTVFace qvBase_Block 5 1 4 5",
                                        "setFaceMatId qvBase_Block 6 3", "setFaceMatId qvBase_Block 7 3",
                                        "setFaceMatId qvBase_Block 8 3", "setFaceMatId qvBase_Block 9 3"}));
    // The strip's seam: the shared corners take each face's own coordinates;
    // the face short of coordinates gets a material id and no texture face.
    EXPECT_NE(text.find("setTVFace qvStrip 1 4 1 2\nsetFaceMatId qvStrip 2 1\nsetTVFace qvStrip 2 2 3 4\n"
                        "setFaceMatId qvStrip 3 1\nsetTVFace qvStrip 3 6 5 2\nsetFaceMatId qvStrip 4 1\n"
                        "setTVFace qvStrip 4 2 3 6\nsetFaceMatId qvStrip 5 1\naddModifier"),
              std::string::npos);
    // A material without colour or map takes the default grey.
    EXPECT_NE(text.find("qmArm_Materials[1].diffuse = color 128 128 128\n"), std::string::npos);
    EXPECT_NE(text.find("qtWood = bitmapTexture name:\"Mat_Wood\" filename:\"textures/wood grain.jpg\"\n"),
              std::string::npos);
    // Points, then cameras; the camera name is the shot's, escaped.
    EXPECT_NE(text.find("-- The 3D Points\npoint pos:[1,-2,0.5] name:\"Point #3\"\n"
                        "point pos:[4,5,6] name:\"Corner A\"\npoint pos:[0,0,0] name:\"No Position\"\n\n"
                        "-- The cameras\nc = freecamera name:\"C:\\\\photos\\\\img 01.jpg\"\n"),
              std::string::npos);
    // The second camera's value.
    const MsStatement* fov = Find(script, "fov", 1);
    ASSERT_NE(fov, nullptr);
    EXPECT_NEAR(fov->numbers.at(0), 50, 1e-9);
    // The size is tested first because substr would throw if the start position wrapped around on
    // a shorter text.
    EXPECT_TRUE(text.size() > 2 && text.substr(text.size() - 2) == "\n\n");
}

TEST(Qvml2Ms, CameraRotationIsTheQuaternionOfTheCameraMatrix) {
    ScratchFolder folder;
    ASSERT_EQ(RunProgram("Qvml2Ms", {DataPath("exchange.qvml"), folder / "c.ms"}), 0);
    const MsScript script = ReadMs(ReadFile(folder / "c.ms"));
    // Shot "Third": rotation z 170 degrees about the z axis alone.
    const MsStatement* rotation = Find(script, "rotation", 2);
    ASSERT_NE(rotation, nullptr);
    // A quaternion holds the sine and cosine of half the angle: 170 degrees gives 85, so about
    // 0.996 for z and 0.087 for the fourth number.
    const double half = 170 * 3.14159265359 / 180 / 2;
    ASSERT_EQ(rotation->numbers.size(), 4u);
    // A quaternion and its negative describe the same turn. Flipping by the sign of the fourth
    // number makes either one comparable with the expected values.
    const double sign = rotation->numbers[3] < 0 ? -1 : 1;
    EXPECT_NEAR(sign * rotation->numbers[0], 0, 1e-12);
    EXPECT_NEAR(sign * rotation->numbers[1], 0, 1e-12);
    EXPECT_NEAR(sign * rotation->numbers[2], std::sin(half), 1e-9);
    EXPECT_NEAR(sign * rotation->numbers[3], std::cos(half), 1e-9);
}

TEST(Qvml2Ms, NamesAndSlotsFollowTheObjectIndex) {
    ScratchFolder folder;
    std::string xml = "<QVML><MTL i=\"1\" n=\"Material\"><MAP img=\"m.png\"/></MTL>";
    // Indexes run from 0 to 30. The material editor has 24 slots counted from 1, so index 30 comes
    // round to 30 - 24 + 1 = 7, the slot expected below.
    for (int i = 0; i < 31; ++i) {
        const std::string name = i == 0   ? "Wall-1 (2)"
                                 : i == 1 ? "Smoother"
                                 : i == 2 ? "WALL-1 (2)"
                                          : "o" + std::to_string(i);
        xml += "<SOBJ n=\"" + name +
               "\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/>"
               "<V x=\"0\" y=\"1\" z=\"0\"/><F v=\"1 2 3\" n=\"\"/><MG m=\"1\" f=\"1\"/></MESH></SOBJ>";
    }
    WriteFile(folder / "many.qvml", xml + "</QVML>");
    ASSERT_EQ(RunProgram("Qvml2Ms", {folder / "many.qvml", folder / "many.ms"}), 0);
    const std::string text = ReadFile(folder / "many.ms");
    const MsScript script = ReadMs(text);
    ASSERT_TRUE(script.wellFormed) << script.error;
    ExpectSoundVariables(script);
    // In a variable the hyphen, the space and both parentheses each become an underscore. The
    // display name on the next check keeps its space.
    EXPECT_NE(text.find("qvWall_1__2_ = mesh \\\n"), std::string::npos);
    EXPECT_NE(text.find("qvWall_1__2_.name = \"Wall_1 _2_\"\n"), std::string::npos);
    // A namesake that differs in case only, and a name that would be the
    // smoother's variable, are numbered.
    EXPECT_NE(text.find("qvWALL_1__2__2 = mesh \\\n"), std::string::npos);
    EXPECT_NE(text.find("qvSmoother_2 = mesh \\\n"), std::string::npos);
    // Object 30 keeps its multi-material in slot 7.
    EXPECT_NE(text.find("setMeditMaterial 7 qmo30_Materials\nqmo30_Materials.name = \"o30 Materials\"\n"
                        "qvo30.material = getMeditMaterial 7\n"),
              std::string::npos);
    // The material "Material" keeps its display name; its variable has the texture prefix.
    EXPECT_NE(text.find("qtMaterial = bitmapTexture name:\"Mat_Material\" filename:\"m.png\"\n"),
              std::string::npos);
    EXPECT_NE(text.find("qmWall_1__2__Materials[1].name = \"Material\"\n"), std::string::npos);
}

TEST(Qvml2Ms, HostileNamesChangeOnlyStringsAndVariables) {
    ScratchFolder folder;
    // The same scene with harmless names sets the structure that each hostile run must repeat.
    WriteFile(folder / "plain.qvml", NamedScene("plain", "plain.png"));
    ASSERT_EQ(RunProgram("Qvml2Ms", {folder / "plain.qvml", folder / "plain.ms"}), 0);
    const MsScript plain = ReadMs(ReadFile(folder / "plain.ms"));
    ASSERT_TRUE(plain.wellFormed) << plain.error;
    const auto plainKinds = Kinds(plain);
    for (const auto& name : HostileNames()) {
        SCOPED_TRACE(name);
        WriteFile(folder / "hostile.qvml", NamedScene(name, name + ".png"));
        std::string errors;
        ASSERT_EQ(RunProgram("Qvml2Ms", {folder / "hostile.qvml", folder / "hostile.ms"}, errors), 0)
            << errors;
        const std::string text = ReadFile(folder / "hostile.ms");
        const MsScript script = ReadMs(text);
        ASSERT_TRUE(script.wellFormed) << script.error << "\n" << text;
        // Compared in order and in full, so a name that broke out of its string and added, removed
        // or changed a statement would show here.
        EXPECT_EQ(Kinds(script), plainKinds) << text;
        ExpectSoundVariables(script);
        // Object and point names are written with these four characters turned into underscores,
        // so a-b reads back as a_b. The bitmap's file name and the camera name must come back
        // unchanged.
        std::string label = name;
        for (char& c : label)
            if (std::string("-+()").find(c) != std::string::npos)
                c = '_';
        const MsStatement* meshName = Find(script, "name");
        ASSERT_NE(meshName, nullptr);
        EXPECT_EQ(meshName->strings.at(0), label);
        const MsStatement* bitmap = Find(script, "bitmap");
        ASSERT_NE(bitmap, nullptr);
        // The second string is the file name; the first is the bitmap's display name.
        EXPECT_EQ(bitmap->strings.at(1), name + ".png");
        const MsStatement* camera = Find(script, "camera");
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->strings.at(0), name);
        const MsStatement* point = Find(script, "point");
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->strings.at(0), label);
    }
}

TEST(Qvml2Ms, UnwritableOutputFailsAndReplacesNothing) {
    ScratchFolder folder;
    WriteFile(folder / "keep.ms", "old");
    // A folder where the file should go cannot be replaced, not even by root.
    std::filesystem::create_directory(folder / "taken.ms");
    WriteFile(folder / "taken.ms/keep", "old");
    // The face refers to vertices 1 to 3 of a mesh that has none, so the input can be opened but
    // not converted.
    WriteFile(folder / "bad.qvml", "<QVML><SOBJ><MESH><F v=\"1 2 3\" n=\"\"/></MESH></SOBJ></QVML>");
    // Exit codes expected of the program: -3 when the scene cannot be converted or the result
    // cannot be put in place, -2 when the input file does not exist.
    const struct {
        std::vector<std::string> arguments;
        int code;
    } cases[] = {
        {{DataPath("exchange.qvml"), folder / "no/such/folder/x.ms"}, -3},
        {{DataPath("exchange.qvml"), folder / "taken.ms"}, -3},
        {{folder / "bad.qvml", folder / "keep.ms"}, -3},
        {{folder / "missing.qvml", folder / "keep.ms"}, -2},
        {{""}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunProgram("Qvml2Ms", c.arguments), c.code) << c.arguments[0];
    // Checked after all the runs, two of which aimed at keep.ms: a failed export must leave an
    // earlier file as it was.
    EXPECT_EQ(ReadFile(folder / "keep.ms"), "old");
    EXPECT_EQ(ReadFile(folder / "taken.ms/keep"), "old");
    // The exporter must not create the missing parent folders either.
    EXPECT_FALSE(Exists(folder / "no"));
}

TEST(Qvml2Ms, DefaultOutputAndEmptyScene) {
    ScratchFolder folder;
    WriteFile(folder / "e.qvml_QVML", "<QVML/>");
    // With no second argument the output goes beside the input, with .ms in place of the whole
    // .qvml_QVML ending.
    ASSERT_EQ(RunProgram("Qvml2Ms", {folder / "e.qvml_QVML"}), 0);
    // The headings and the smoother line are written even when there is nothing to list under
    // them.
    EXPECT_EQ(ReadFile(folder / "e.ms"), "-- QUARVEL software exported file\n-- Exported by Tessaform\n"
                                         "-- The Models\nqvSmoother = smooth autosmooth:TRUE\n\n"
                                         "-- The 3D Points\n\n-- The cameras\n\n");
}

// Nested objects turned and scaled unequally along their axes, one sheared
// by its parent's scale: every mesh's points are the corners the document's
// own transforms give.
TEST(Qvml2Ms, RotatedUnequallyScaledObjectsReadBackInPlace) {
    ScratchFolder folder;
    std::string errors;
    ASSERT_EQ(RunProgram("Qvml2Ms", {DataPath("skewed.qvml"), folder / "skewed.ms"}, errors), 0) << errors;
    const MsScript script = ReadMs(ReadFile(folder / "skewed.ms"));
    ASSERT_TRUE(script.wellFormed) << script.error;
    ExpectSoundVariables(script);
    const auto objects = WorldObjects(DataPath("skewed.qvml"));
    // Names of the objects met so far. A failed insert means one object was exported twice, and
    // the size check at the end means none was left out.
    std::set<std::string> read;
    for (std::size_t i = 0; i + 1 < script.statements.size(); ++i) {
        const MsStatement& s = script.statements[i];
        if (KindOf(s) != "mesh")
            continue;
        const MsStatement& name = script.statements[i + 1];
        ASSERT_EQ(KindOf(name), "name");
        const WorldObject* o = FindWorldObject(objects, name.strings[0]);
        ASSERT_NE(o, nullptr) << name.strings[0];
        EXPECT_TRUE(read.insert(o->name).second) << o->name;
        ASSERT_GE(s.numbers.size(), 3 * o->points.size());
        for (std::size_t k = 0; k < o->points.size(); ++k)
            EXPECT_LT(Near(P3(s.numbers[3 * k], s.numbers[3 * k + 1], s.numbers[3 * k + 2]), o->points[k]), 1e-9)
                << o->name << " vertex " << k;
    }
    EXPECT_EQ(read.size(), objects.size());
}

} // namespace

namespace {

// Equal object names are numbered in order from 2, whatever else is taken.
TEST(MsExporterNames, EqualNamesAreNumberedInOrder) {
    cvtest::ScratchFolder folder;
    std::string text = "<QVML><MTL i=\"1\" n=\"m\"><C r=\"1\" g=\"2\" b=\"3\"/></MTL>";
    // The third object becomes Poly_2. The lower-case poly clashes with Poly as well, and 3 is
    // already taken by the second object, so it gets 4; the last one gets 5.
    for (const char* name : {"Poly", "Poly_3", "Poly", "poly", "Poly"})
        text += std::string("<SOBJ n=\"") + name +
                "\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/><V x=\"0\" y=\"1\" z=\"0\"/>"
                "<F v=\"1 2 3\" n=\"\"/><MG m=\"1\" f=\"1\"/></MESH></SOBJ>";
    cvtest::WriteFile(folder / "in.qvml", text + "</QVML>");
    ASSERT_EQ(cvtest::RunProgram("Qvml2Ms", {folder / "in.qvml", folder / "out.ms"}), 0);
    const std::string ms = cvtest::ReadFile(folder / "out.ms");
    std::vector<std::size_t> at;
    // Listed in object order. The " =" ending keeps qvPoly from matching inside qvPoly_3.
    for (const char* variable : {"qvPoly =", "qvPoly_3 =", "qvPoly_2 =", "qvpoly_4 =", "qvPoly_5 ="})
        at.push_back(ms.find(variable));
    for (std::size_t i = 0; i < at.size(); ++i) {
        // Must come before the comparison: npos is the largest value of its type, so a missing
        // last variable would pass as being in order.
        ASSERT_NE(at[i], std::string::npos) << i << "\n" << ms.substr(0, 2000);
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]) << i;
        }
    }
}

} // namespace
