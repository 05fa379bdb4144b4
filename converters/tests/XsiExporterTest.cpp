// Qvml2Xsi3 and Qvml2Xsi2: the dotXSI files read back by a structural reader
// of ours: templates and their braces, the counts of every array against what
// follows them, and index ranges.
#include "converters/tests/SceneExportTestSupport.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace {

using namespace cvtest;

// One template of the file: its type, its optional name, the plain values between its braces and
// the templates nested in it. ReadXsi pushes to values and quoted together, so entry i of one
// belongs to entry i of the other. Children are held by pointer, so a node's address stays good
// while its parent's list grows and for as long as the tree lives.
struct XsiNode {
    std::string type, name;
    std::vector<std::string> values; // numbers as written, strings without quotes
    std::vector<bool> quoted;
    std::vector<std::unique_ptr<XsiNode>> children;
};

// The result of ReadXsi. Once wellFormed turns false it stays so, and error keeps the first reason
// only. The root has no type or name; the templates at the top level of the file are its children.
struct XsiFile {
    bool wellFormed = true;
    std::string error;
    std::string header;
    XsiNode root;
};

// The whole word must be read by strtod: "1.0" is a number, "3DBox" and the empty word are not.
// This decides whether ReadXsi stores a bare word as a value or takes it as the start of a
// template.
bool IsNumber(const std::string& word) {
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0';
}

// Splits the text after its first line into tokens, then builds the tree with a stack of open
// templates. Structural errors are noted and reading goes on, so a tree is returned even for a
// broken file: callers must test wellFormed before they trust its contents.
XsiFile ReadXsi(const std::string& text) {
    XsiFile file;
    auto fail = [&](const std::string& why) {
        if (file.wellFormed)
            file.error = why;
        file.wellFormed = false;
    };
    const std::size_t firstLine = text.find('\n');
    // Without any line break the whole text becomes the header, and the loop below starts at the
    // end of the text, so there are no tokens.
    file.header = text.substr(0, firstLine);
    // Tokens: "{", "}", quoted strings, and words between blanks, "," and ";".
    struct Token {
        std::string text;
        bool quoted = false;
    };
    std::vector<Token> tokens;
    for (std::size_t i = firstLine == std::string::npos ? text.size() : firstLine + 1; i < text.size();) {
        const char c = text[i];
        // Separators are dropped without being checked: "1.0,2.0;;" and "1.0 2.0" give the same
        // two values. Tests that care about the exact punctuation compare the text itself.
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';') {
            ++i;
        } else if (c == '{' || c == '}') {
            tokens.push_back({std::string(1, c), false});
            ++i;
        } else if (c == '"') {
            const std::size_t end = text.find('"', i + 1);
            // The search for a line break gives npos when there is none, which is never less than
            // end, so a string on the last line still passes.
            if (end == std::string::npos || text.find('\n', i) < end) {
                fail("string not closed on its line");
                break;
            }
            tokens.push_back({text.substr(i + 1, end - i - 1), true});
            i = end + 1;
        } else {
            std::size_t j = i;
            while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])) &&
                   std::strchr(",;{}\"", text[j]) == nullptr)
                ++j;
            tokens.push_back({text.substr(i, j - i), false});
            i = j;
        }
    }
    // The last entry is the innermost open template, which receives the values and children that
    // follow. The root stays at the bottom, so a size of 1 means that no template is open.
    std::vector<XsiNode*> stack{&file.root};
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // The quoted flag matters here: a string that holds just a brace is a value and must not
        // close a template.
        if (t.text == "}" && !t.quoted) {
            if (stack.size() == 1)
                fail("unbalanced \"}\"");
            else
                stack.pop_back();
            continue;
        }
        // "SI_Model MDL-a {" gives type and name, "SI_Angle {" a type alone. A bare word that is
        // no number and has no brace after it is an error, so keywords among the values have to be
        // quoted in the file.
        if (!t.quoted && !IsNumber(t.text) && t.text != "{") {
            // A template: a type, maybe a name, then "{".
            auto node = std::make_unique<XsiNode>();
            node->type = t.text;
            if (i + 1 < tokens.size() && tokens[i + 1].text != "{" && !tokens[i + 1].quoted) {
                node->name = tokens[++i].text;
            }
            if (i + 1 >= tokens.size() || tokens[i + 1].text != "{") {
                fail("template " + t.text + " without its \"{\"");
                continue;
            }
            ++i;
            // The plain pointer is taken before the move, which leaves node empty. The parent's
            // list then owns the template while the stack only refers to it.
            XsiNode* raw = node.get();
            stack.back()->children.push_back(std::move(node));
            stack.push_back(raw);
            continue;
        }
        if (t.text == "{" && !t.quoted) {
            fail("\"{\" without a template");
            continue;
        }
        stack.back()->values.push_back(t.text);
        stack.back()->quoted.push_back(t.quoted);
    }
    // Templates still open at the end of the tokens lack their closing brace; the innermost one is
    // named in the error.
    if (stack.size() != 1)
        fail("the file ends inside " + stack.back()->type);
    return file;
}

// Walks depth first and adds a parent before what lies inside it, so the results come in file
// order. The search goes on below a match, and the starting node itself is not tested.
void Collect(const XsiNode& node, const std::string& type, std::vector<const XsiNode*>& found) {
    for (const auto& child : node.children) {
        if (child->type == type)
            found.push_back(child.get());
        Collect(*child, type, found);
    }
}

// The pointers lead into the tree of the given file, so the file must outlive the list.
std::vector<const XsiNode*> All(const XsiFile& file, const std::string& type) {
    std::vector<const XsiNode*> found;
    Collect(file.root, type, found);
    return found;
}

// A missing value makes at() throw, which fails the test instead of reading past the end. Text
// that is not a number reads as 0.
double D(const XsiNode& node, std::size_t i) {
    return std::strtod(node.values.at(i).c_str(), nullptr);
}

// Arrays of shapes, polygon lists and curves hold what their counts say, and
// every index names an element of its shape.
void ExpectConsistentArrays(const XsiFile& file) {
    // A shape holds two leading values, then three blocks, each a count, a kind and count times
    // width numbers. With 4 positions, 4 normals and no texture coordinates, at goes from 2 to 16,
    // 30 and 32, which must be the number of values.
    for (const XsiNode* mesh : All(file, "SI_Mesh")) {
        const XsiNode* shape = nullptr;
        for (const auto& child : mesh->children)
            if (child->type == "SI_Shape")
                shape = child.get();
        // A failed ASSERT leaves this function only; the calling test runs on with its failure
        // recorded.
        ASSERT_NE(shape, nullptr);
        const auto& v = shape->values;
        ASSERT_GE(v.size(), 4u);
        EXPECT_EQ(v[0], "3");
        EXPECT_EQ(v[1], "ORDERED");
        std::size_t at = 2;
        std::map<std::string, std::size_t> counts;
        for (const auto& [kind, width] : std::vector<std::pair<std::string, std::size_t>>{
                 {"POSITION", 3}, {"NORMAL", 3}, {"TEX_COORD_UV", 2}}) {
            ASSERT_LT(at + 1, v.size() + 1);
            const auto count = static_cast<std::size_t>(std::stoul(v.at(at)));
            EXPECT_EQ(v.at(at + 1), kind);
            at += 2 + width * count;
            counts[kind] = count;
        }
        // Nothing may follow the last block: a count smaller than its array would leave numbers
        // over here.
        EXPECT_EQ(at, v.size()) << mesh->name;
        for (const auto& child : mesh->children) {
            if (child->type != "SI_PolygonList")
                continue;
            const auto& p = child->values;
            // A polygon list holds the face count, the kinds, a material name, the corner total,
            // one corner count per face and then one index list per kind. A triangle and a quad
            // with texture coordinates have 2 faces and 7 corners, so 4 + 2 + 3 * 7 = 27 values.
            const auto faces = static_cast<std::size_t>(std::stoul(p.at(0)));
            const std::string kinds = p.at(1);
            const auto corners = static_cast<std::size_t>(std::stoul(p.at(3)));
            std::size_t sum = 0;
            for (std::size_t k = 0; k < faces; ++k)
                sum += std::stoul(p.at(4 + k));
            EXPECT_EQ(sum, corners);
            // Positions are listed first in every case, though the kinds string names only what
            // comes after them.
            std::vector<std::string> lists = {"POSITION", "NORMAL"};
            if (kinds == "NORMAL|TEX_COORD_UV")
                lists.push_back("TEX_COORD_UV");
            else
                EXPECT_EQ(kinds, "NORMAL");
            ASSERT_EQ(p.size(), 4 + faces + lists.size() * corners) << mesh->name;
            for (std::size_t l = 0; l < lists.size(); ++l)
                for (std::size_t k = 0; k < corners; ++k) {
                    // Each list has one index per corner and they follow each other: with 2 faces
                    // and 7 corners the positions start at value 6, the normals at 13 and the
                    // texture coordinates at 20.
                    const auto index = std::stoul(p.at(4 + faces + l * corners + k));
                    // Index 0 stands for a corner that has none.
                    EXPECT_TRUE(index < counts[lists[l]] || index == 0) << lists[l] << " " << index;
                }
        }
    }
    // Value 3 is the number of components and value 5 the number of keys. Each key is its frame
    // number followed by its components, so 3 keys of one component make 6 + 3 * 2 = 12 values.
    // Frames must count up from 0 without gaps and be written as whole numbers.
    for (const XsiNode* curve : All(file, "SI_FCurve")) {
        const auto& c = curve->values;
        ASSERT_GE(c.size(), 6u);
        const auto components = std::stoul(c[3]), keys = std::stoul(c[5]);
        EXPECT_EQ(c.size(), 6 + keys * (1 + components)) << curve->name;
        for (std::size_t k = 0; k < keys; ++k)
            EXPECT_EQ(c.at(6 + k * (1 + components)), std::to_string(k));
    }
}

// Takes the point as a column with the translation in the fourth column. The bottom row is not
// used, so there is no division by a fourth coordinate.
P3 Times(const double m[4][4], const P3& p) {
    return P3(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
              m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
              m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]);
}

// The world points a model's transform gives to its shape's positions.
std::vector<P3> ModelPoints(const XsiNode& model) {
    // Both forms of transform, the matrix and the scaling, rotation and translation, are brought
    // into this one column form. It starts as all zeros, so a model with neither would collapse to
    // the origin and fail the comparison with the document.
    double m[4][4] = {};
    for (const auto& child : model.children) {
        if (child->type == "FrameTransformMatrix") {
            // The file lists the matrix with its translation in the last row, so it is stored
            // transposed: values 12, 13 and 14 land in m[0][3], m[1][3] and m[2][3], where Times
            // expects them.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    m[c][r] = D(*child, static_cast<std::size_t>(4 * r + c));
        } else if (child->type == "SI_Transform") {
            const double pi = 3.14159265359;
            // The nine values are the scaling, the rotation about x, y and z in degrees, and the
            // translation.
            const double sx = D(*child, 0), sy = D(*child, 1), sz = D(*child, 2);
            const double x = D(*child, 3) * pi / 180, y = D(*child, 4) * pi / 180,
                         z = D(*child, 5) * pi / 180;
            // Rz Ry Rx, then the scaling first.
            const double cx = std::cos(x), sxn = std::sin(x), cy = std::cos(y), syn = std::sin(y),
                         cz = std::cos(z), szn = std::sin(z);
            // The product turns about x first, then y, then z. With z at 90 degrees and the others
            // at 0 the point (1, 0, 0) goes to (0, 1, 0).
            const double r[3][3] = {{cz * cy, cz * syn * sxn - szn * cx, cz * syn * cx + szn * sxn},
                                    {szn * cy, szn * syn * sxn + cz * cx, szn * syn * cx - cz * sxn},
                                    {-syn, cy * sxn, cy * cx}};
            // Each column takes the scaling of its own axis, so the object is scaled along its own
            // axes before it is turned. Scaling the rows would stretch along the outer axes
            // instead, which differs once the scaling is unequal.
            for (int i = 0; i < 3; ++i) {
                m[i][0] = r[i][0] * sx;
                m[i][1] = r[i][1] * sy;
                m[i][2] = r[i][2] * sz;
                m[i][3] = D(*child, static_cast<std::size_t>(6 + i));
            }
        }
    }
    std::vector<P3> points;
    for (const auto& child : model.children)
        if (child->type == "SI_Mesh")
            for (const auto& shape : child->children)
                if (shape->type == "SI_Shape") {
                    // The position count is value 2 and the coordinates start at value 4, after
                    // the kind; point 1 is thus values 7, 8 and 9.
                    const auto count = std::stoul(shape->values.at(2));
                    for (std::size_t k = 0; k < count; ++k)
                        points.push_back(
                            Times(m, P3(D(*shape, 4 + 3 * k), D(*shape, 5 + 3 * k), D(*shape, 6 + 3 * k))));
                }
    return points;
}

// Lines of a that b lacks and the other way round, by the longest common subsequence.
std::vector<std::string> ChangedLines(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // l[i][j] is the length of the longest common subsequence of a from i on and b from j on. The
    // extra row and column stay 0 for the empty rest, and the table is filled from the end because
    // each entry needs its later neighbours.
    std::vector<std::vector<int>> l(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            l[i][j] = a[i] == b[j] ? l[i + 1][j + 1] + 1 : std::max(l[i + 1][j], l[i][j + 1]);
    std::vector<std::string> changed;
    std::size_t i = 0, j = 0;
    // Equal lines are passed over, others are taken from the side whose removal keeps the longer
    // common rest, with a first on a tie: {x, y} against {x, z} gives y, z. The size tests come
    // before the table reads, which would otherwise run past its edge.
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i, ++j;
        } else if (j == b.size() || (i < a.size() && l[i + 1][j] >= l[i][j + 1])) {
            changed.push_back(a[i++]);
        } else {
            changed.push_back(b[j++]);
        }
    }
    return changed;
}

TEST(Qvml2Xsi, BothVersionsReadBackWithConsistentArraysAndWorldPoints) {
    ScratchFolder folder;
    // Both programs write a file named scene.xsi, so each version gets a folder of its own and the
    // two texts can be compared at the end.
    std::filesystem::create_directories(folder / "v3");
    std::filesystem::create_directories(folder / "v2");
    std::map<int, std::string> texts;
    for (const int version : {3, 2}) {
        const std::string program = "Qvml2Xsi" + std::to_string(version);
        const std::string out = folder / ("v" + std::to_string(version) + "/scene.xsi3");
        std::string errors;
        ASSERT_EQ(RunProgram(program, {DataPath("exchange.qvml"), out}, errors), 0) << errors;
        // The extension is forced: both programs write ".xsi".
        EXPECT_FALSE(Exists(out));
        texts[version] = ReadFile(folder / ("v" + std::to_string(version) + "/scene.xsi"));
        const std::string& text = texts[version];
        EXPECT_EQ(text.find('\r'), std::string::npos);
        const XsiFile file = ReadXsi(text);
        ASSERT_TRUE(file.wellFormed) << file.error;
        EXPECT_EQ(file.header, version == 3 ? "xsi 0300txt 0032" : "xsi 0200txt 0032");
        ExpectConsistentArrays(file);

        const auto objects = WorldObjects(DataPath("exchange.qvml"));
        int models = 0;
        for (const XsiNode* model : All(file, "SI_Model")) {
            bool hasMesh = false;
            for (const auto& child : model->children)
                hasMesh = hasMesh || child->type == "SI_Mesh";
            // Models without a mesh have no corners to compare; they are passed over and not
            // counted.
            if (!hasMesh)
                continue;
            // Drops the "MDL-" in front. The blanks of the document's names are then turned into
            // underscores, as the exporter does, so that both sides can be matched.
            std::string name = model->name.substr(4);
            const WorldObject* o = nullptr;
            for (const auto& candidate : objects) {
                std::string n = candidate.name;
                std::replace(n.begin(), n.end(), ' ', '_');
                if (n == name)
                    o = &candidate;
            }
            ASSERT_NE(o, nullptr) << name;
            ++models;
            // Points are compared by position in the list, so the exporter has to keep the
            // document's vertex order as well as the places.
            const auto points = ModelPoints(*model);
            ASSERT_EQ(points.size(), o->points.size()) << name;
            for (std::size_t k = 0; k < points.size(); ++k)
                EXPECT_LT(Near(points[k], o->points[k]), 1e-4)
                    << name << " vertex " << k << " version " << version;
        }
        // The count shows that the loop found its models; without it, a file with no meshes would
        // pass.
        EXPECT_EQ(models, 5);

        // The roll keys stay continuous across +-180 degrees.
        for (const XsiNode* curve : All(file, "SI_FCurve"))
            if (curve->name == "QVCamera-ROLL") {
                // Three keys of one component: values 7, 9 and 11 are the rolls, with their frames
                // before them. A step from 179 to -179 would differ by 358 and fail, while 179 to
                // 181 passes. The last check makes sure that the roll really changes, as a
                // constant curve would be continuous too.
                ASSERT_EQ(curve->values.size(), 12u);
                EXPECT_LT(std::abs(D(*curve, 9) - D(*curve, 7)), 90);
                EXPECT_LT(std::abs(D(*curve, 11) - D(*curve, 9)), 90);
                EXPECT_NE(curve->values[7], curve->values[9]);
            }
        // A material without colour or map takes the default grey.
        EXPECT_NE(text.find("\tSI_Material Plain {\n\t\t0.501961,0.501961,0.501961,1.0,\n"),
                  std::string::npos);
        // The strip's third face has one texture coordinate for three corners.
        EXPECT_NE(text.find("\t\t0,3,2,\n\t\t0,0,0,0,\n\t\t0,0,0,0,\n\t\t0,0,0,\n\t\t0,1,2,3,\n"
                            "\t\t4,1,2,5,\n\t\t6,0,0,\n"),
                  std::string::npos);
    }
    // The versions differ only in the header, the originator, the camera
    // wrapper, the texture path and the model transforms.
    const Pattern allowed(
        "xsi 0[23]00txt 0032|\t\"Qvml2Xsi[23]\",|\tSI_CameraAnimation CAMANIM-QVCamera \\{|"
        "\t\t6,|\t\\}|\tSI_Transform SRT-.* \\{|\tFrameTransformMatrix \\{|"
        "\t\t(-?[0-9]+\\.[0-9]{6},){3}(-?[0-9]+\\.[0-9]{6}(,|;;))?|\t\t\t\".*wood grain.jpg\";");
    // A line that only moved also counts as changed, so this holds the order of the common lines
    // as well.
    for (const auto& line : ChangedLines(Lines(texts[3]), Lines(texts[2])))
        EXPECT_TRUE(allowed.Matches(line)) << "[" << line << "]";
    // Version 3 writes the texture path with the output folder in front, version 2 relative to it.
    EXPECT_NE(texts[3].find("\t\t\t\"" + folder.Path() + "/v3/textures/wood grain.jpg\";\n"),
              std::string::npos);
    EXPECT_NE(texts[2].find("\t\t\t\"textures/wood grain.jpg\";\n"), std::string::npos);
}

// Nested objects turned and scaled unequally along their axes: each model's
// transform puts its corners where the document's own transforms put them.
// A scaling, rotation and translation cannot hold a shear, which an object
// turned inside an unequally scaled parent has: version 3 leaves that one out.
TEST(Qvml2Xsi, RotatedUnequallyScaledObjectsReadBackInPlace) {
    const auto objects = WorldObjects(DataPath("skewed.qvml"));
    for (const int version : {3, 2}) {
        SCOPED_TRACE(version);
        ScratchFolder folder;
        const std::string out = folder / "skewed.xsi";
        std::string errors;
        ASSERT_EQ(RunProgram("Qvml2Xsi" + std::to_string(version), {DataPath("skewed.qvml"), out}, errors), 0)
            << errors;
        const XsiFile file = ReadXsi(ReadFile(out));
        ASSERT_TRUE(file.wellFormed) << file.error;
        int checked = 0;
        for (const XsiNode* model : All(file, "SI_Model")) {
            bool hasMesh = false;
            for (const auto& child : model->children)
                hasMesh = hasMesh || child->type == "SI_Mesh";
            const std::string name = model->name.substr(4);
            // Leaving this model out for version 3 only keeps the check strict for version 2,
            // whose full matrix can hold the shear.
            if (!hasMesh || (version == 3 && name == "Sheared"))
                continue;
            const WorldObject* o = FindWorldObject(objects, name);
            ASSERT_NE(o, nullptr) << name;
            const auto points = ModelPoints(*model);
            ASSERT_EQ(points.size(), o->points.size()) << name;
            for (std::size_t k = 0; k < points.size(); ++k)
                EXPECT_LT(Near(points[k], o->points[k]), 1e-4) << name << " vertex " << k;
            ++checked;
        }
        // The scene has four mesh models, of which version 3 has three compared. The number guards
        // against a loop that skips more than it should.
        EXPECT_EQ(checked, version == 3 ? 3 : 4);
    }
}

TEST(Qvml2Xsi, NamesLoseWhatWouldEndThem) {
    ScratchFolder folder;
    WriteFile(folder / "plain.qvml", NamedScene("plain", "plain.png"));
    // The same scene with a plain name gives the measure: a name that broke out of its place would
    // add, remove or unbalance templates, so the hostile files must have the same number of each
    // type.
    ASSERT_EQ(RunProgram("Qvml2Xsi3", {folder / "plain.qvml", folder / "plain.xsi"}), 0);
    const XsiFile plain = ReadXsi(ReadFile(folder / "plain.xsi"));
    ASSERT_TRUE(plain.wellFormed) << plain.error;
    auto types = [](const XsiFile& file) {
        std::vector<std::string> list;
        for (const char* type : {"SI_Model", "SI_Material", "SI_Shape", "SI_PolygonList", "SI_FCurve"})
            list.push_back(type + std::string(" ") + std::to_string(All(file, type).size()));
        return list;
    };
    for (const auto& name : HostileNames()) {
        SCOPED_TRACE(name);
        WriteFile(folder / "hostile.qvml", NamedScene(name, name + ".png"));
        for (const char* program : {"Qvml2Xsi3", "Qvml2Xsi2"}) {
            ASSERT_EQ(RunProgram(program, {folder / "hostile.qvml", folder / "hostile.xsi"}), 0);
            const std::string text = ReadFile(folder / "hostile.xsi");
            const XsiFile file = ReadXsi(text);
            ASSERT_TRUE(file.wellFormed) << file.error << "\n" << text;
            EXPECT_EQ(types(file), types(plain));
            ExpectConsistentArrays(file);
            for (const XsiNode* model : All(file, "SI_Model"))
                EXPECT_EQ(model->name.find_first_of(" \"{},;\n"), std::string::npos) << model->name;
        }
    }
    // Each blank, quote, brace, comma and semicolon becomes one underscore, and runs are not
    // shortened: the blank, brace and quote between b and c give three.
    WriteFile(folder / "odd.qvml", NamedScene("a \"b\" {c},d;e", "x.png"));
    ASSERT_EQ(RunProgram("Qvml2Xsi2", {folder / "odd.qvml", folder / "odd.xsi"}), 0);
    EXPECT_NE(ReadFile(folder / "odd.xsi").find("\nSI_Model MDL-a__b___c__d_e {\n"), std::string::npos);
}

TEST(Qvml2Xsi, FailuresReplaceNothingAndTheDefaultOutputIsBesideTheInput) {
    ScratchFolder folder;
    WriteFile(folder / "keep.xsi", "old");
    // A folder holds the name of the output file, so the file cannot be put in its place.
    std::filesystem::create_directory(folder / "taken.xsi");
    // The face names vertices 1 to 3 in a mesh that has none, so the export has to fail before the
    // older output is touched.
    WriteFile(folder / "bad.qvml", "<QVML><SOBJ><MESH><F v=\"1 2 3\" n=\"\"/></MESH></SOBJ></QVML>");
    for (const char* program : {"Qvml2Xsi3", "Qvml2Xsi2"}) {
        EXPECT_EQ(RunProgram(program, {DataPath("exchange.qvml"), folder / "no/such/x.xsi"}), -3);
        EXPECT_EQ(RunProgram(program, {DataPath("exchange.qvml"), folder / "taken.xsi"}), -3);
        EXPECT_EQ(RunProgram(program, {folder / "bad.qvml", folder / "keep.xsi"}), -3);
        EXPECT_EQ(ReadFile(folder / "keep.xsi"), "old");
    }
    // With no output argument the whole ".qvml_QVML" ending is replaced, giving e.xsi in the
    // input's folder. The empty scene also shows the fixed frame of a version 2 file: the helpers
    // model and a library of 0 materials are written even then.
    WriteFile(folder / "e.qvml_QVML", "<QVML/>");
    ASSERT_EQ(RunProgram("Qvml2Xsi2", {folder / "e.qvml_QVML"}), 0);
    const std::string empty = ReadFile(folder / "e.xsi");
    EXPECT_EQ(empty,
              "xsi 0200txt 0032\nSI_FileInfo\n{\n\t\"e\",\n\t\"QUARVEL\",\n\t\"\",\n\t\"Qvml2Xsi2\",\n}\n"
              "SI_CoordinateSystem coord { \n\t1;\n\t0;\n\t1;\n\t0;\n\t2;\n\t5;\n}\n\n"
              "SI_Angle {\n\t0;\n}\n\n"
              "SI_Model MDL-Helpers { \n\n\tSI_Transform SRT-Helpers { \n\t1.0, 1.0, 1.0,\n"
              "\t0.0, 0.0, 0.0,\n\t0.0, 0.0, 0.0\n\t}\n\n}\n\n"
              "\nSI_Ambience {\n\t0.0; 0.0; 0.0;;\n}\n\nSI_MaterialLibrary MATLIB-QVMatLib {\n\t0,\n}\n");
}

} // namespace

namespace {

// Polygon lists name their material: materials whose names the file would
// make equal, or leave empty, get names of their own.
TEST(Qvml2Xsi, MaterialNamesAreUniqueInTheFile) {
    ScratchFolder folder;
    std::string text = "<QVML>";
    // In order: "a b" becomes a_b, the second is taken and becomes a_b_2, the empty one becomes
    // Material, the fourth now collides with the second and becomes a_b_2_2, and the last becomes
    // Material_2.
    const char* names[] = {"a b", "a_b", "", "a_b_2", ""};
    for (int i = 0; i < 5; ++i)
        text += "<MTL i=\"" + std::to_string(i + 1) + "\" n=\"" + names[i] + "\"><C r=\"" + std::to_string(i) +
                "\" g=\"0\" b=\"0\"/></MTL>";
    text += "<SOBJ n=\"o\"><MESH>";
    // Each face gets three vertices of its own, numbered from 1: face 2 uses 4, 5 and 6. Each
    // material is then given one face, so that each has a polygon list naming it.
    for (int i = 0; i < 5; ++i)
        text += "<V x=\"" + std::to_string(i) + "\" y=\"0\" z=\"0\"/><V x=\"" + std::to_string(i) +
                "\" y=\"1\" z=\"0\"/><V x=\"" + std::to_string(i) + "\" y=\"0\" z=\"1\"/>";
    for (int i = 0; i < 5; ++i)
        text += "<F v=\"" + std::to_string(3 * i + 1) + " " + std::to_string(3 * i + 2) + " " +
                std::to_string(3 * i + 3) + "\" n=\"\"/>";
    for (int i = 0; i < 5; ++i)
        text += "<MG m=\"" + std::to_string(i + 1) + "\" f=\"" + std::to_string(i + 1) + "\"/>";
    WriteFile(folder / "in.qvml", text + "</MESH></SOBJ></QVML>");
    ASSERT_EQ(RunProgram("Qvml2Xsi3", {folder / "in.qvml", folder / "out.xsi"}), 0);
    const std::string xsi = ReadFile(folder / "out.xsi");
    std::vector<std::string> materials, lists;
    // The blank at the end of the searched text keeps SI_MaterialLibrary from matching. The name
    // starts 12 characters on and ends at the next blank.
    for (std::size_t at = xsi.find("SI_Material "); at != std::string::npos; at = xsi.find("SI_Material ", at + 1))
        materials.push_back(xsi.substr(at + 12, xsi.find(' ', at + 12) - at - 12));
    EXPECT_EQ(materials, (std::vector<std::string>{"a_b", "a_b_2", "Material", "a_b_2_2", "Material_2"}));
    for (std::size_t at = xsi.find("\"NORMAL\",\n\t\t\""); at != std::string::npos;
         at = xsi.find("\"NORMAL\",\n\t\t\"", at + 1)) {
        // The searched text is 13 characters long and ends with the quote that opens the material
        // name.
        const std::size_t start = at + 13;
        lists.push_back(xsi.substr(start, xsi.find('"', start) - start));
    }
    // Sorting makes the comparison independent of the order of the polygon lists but keeps
    // duplicates, so each material must be named by exactly one list. It has to come after the
    // check above, which depends on the file's order.
    std::sort(lists.begin(), lists.end());
    std::sort(materials.begin(), materials.end());
    EXPECT_EQ(lists, materials);
}

} // namespace
