// Helpers of the scene exporter tests: world points computed from the
// document's own transforms (independently of the exporter base), and QVML
// scenes built around one name, to show how each format carries hostile text.
#pragma once

#include "converters/tests/ConverterTestSupport.h"

#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/geometry/qvmlTransformMatrix.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <regex.h>

namespace cvtest {

// A POSIX extended expression that must match a whole text. (std::regex
// draws false warnings from the compiler in sanitizer builds.)
class Pattern {
public:
    explicit Pattern(const std::string& expression) {
        auto* compiled = new regex_t;
        if (regcomp(compiled, ("^(" + expression + ")$").c_str(), REG_EXTENDED | REG_NOSUB) != 0) {
            delete compiled;
            ADD_FAILURE() << "bad expression " << expression;
            return;
        }
        m_regex.reset(compiled, [](regex_t* r) {
            regfree(r);
            delete r;
        });
    }

    bool Matches(const std::string& text) const {
        return m_regex && regexec(m_regex.get(), text.c_str(), 0, nullptr, 0) == 0;
    }

private:
    std::shared_ptr<regex_t> m_regex;
};

struct WorldObject {
    std::string name;
    AqvmlMatrix world{};
    std::vector<P3> points; // the mesh's vertices in the world, in mesh order
};

inline AqvmlMatrix MatrixProduct(const AqvmlMatrix& a, const AqvmlMatrix& b) {
    AqvmlMatrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

// Mesh objects depth-first, parents first, with their world vertices.
inline std::vector<WorldObject> WorldObjects(const std::string& path) {
    CqvmlParser parser;
    CqvmlDocument document;
    EXPECT_TRUE(parser.Parse(path, &document)) << path;
    std::vector<WorldObject> objects;
    std::function<void(const CqvmlSceneObject*, const AqvmlMatrix&)> walk =
        [&](const CqvmlSceneObject* object, const AqvmlMatrix& parent) {
            const AqvmlMatrix world = MatrixProduct(parent, qvmlTransformMatrix(object->GetTransform()));
            if (const CqvmlMesh* mesh = object->GetMesh()) {
                WorldObject o{object->GetName(), world, {}};
                for (int i = 0; i < mesh->GetVertexCount(); ++i) {
                    const CqvmlVertex* v = mesh->GetVertex(i);
                    const auto p = qvmlTransformPoint(world, {v->GetX(), v->GetY(), v->GetZ()});
                    o.points.push_back(P3(p[0], p[1], p[2]));
                }
                objects.push_back(o);
            }
            for (int i = 0; i < object->GetSceneObjectCount(); ++i)
                walk(object->GetSceneObject(i), world);
        };
    AqvmlMatrix identity{};
    for (int i = 0; i < 4; ++i)
        identity[i][i] = 1;
    if (document.GetProject())
        for (int i = 0; i < document.GetProject()->GetSceneObjectCount(); ++i)
            walk(document.GetProject()->GetSceneObject(i), identity);
    return objects;
}

inline const WorldObject* FindWorldObject(const std::vector<WorldObject>& objects, const std::string& name) {
    for (const auto& o : objects)
        if (o.name == name)
            return &o;
    return nullptr;
}

inline std::string XmlText(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\t':
            out += "&#9;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One textured and one coloured material, one mesh object with a quad under
// each, a child object, a locator and a shot, all named after name; the
// texture path is path.
inline std::string NamedScene(const std::string& name, const std::string& path) {
    const std::string n = XmlText(name);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QVML v=\"1.2.2\">"
           "<MTL i=\"1\" n=\"" +
           n + "\"><MAP img=\"" + XmlText(path) +
           "\"/></MTL>"
           "<MTL i=\"2\" n=\"" +
           n +
           " colour\"><C r=\"10\" g=\"20\" b=\"30\"/></MTL>"
           "<SOBJ n=\"" +
           n +
           "\"><MESH>"
           "<V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"1\" z=\"0\"/>"
           "<V x=\"0\" y=\"1\" z=\"0\"/><V x=\"2\" y=\"0\" z=\"0\"/><V x=\"2\" y=\"1\" z=\"0\"/>"
           "<TC u=\"0\" v=\"0\"/><TC u=\"1\" v=\"0\"/><TC u=\"1\" v=\"1\"/><TC u=\"0\" v=\"1\"/>"
           "<F v=\"1 2 3 4\" n=\"\" t=\"1 2 3 4\"/><F v=\"2 5 6 3\" n=\"\"/>"
           "<MG m=\"1\" f=\"1\"/><MG m=\"2\" f=\"2\"/></MESH>"
           "<SOBJ n=\"" +
           n +
           " child\"><XF><T x=\"0\" y=\"0\" z=\"1\"/></XF><MESH>"
           "<V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/><V x=\"0\" y=\"1\" z=\"0\"/>"
           "<F v=\"1 2 3\" n=\"\"/><MG m=\"2\" f=\"1\"/></MESH></SOBJ></SOBJ>"
           "<CINF i=\"1\" n=\"c\" sw=\"640\" sh=\"480\" fbw=\"36\" fbh=\"24\"/>"
           "<SHOT i=\"10\" n=\"" +
           n +
           "\" ci=\"1\" w=\"640\" h=\"480\"><CFRM fovx=\"60\">"
           "<T x=\"0\" y=\"0\" z=\"5\"/></CFRM><IPLN k=\"pln\" img=\"" +
           XmlText(path) +
           "\"/></SHOT>"
           "<L n=\"" +
           n + "\"><P x=\"1\" y=\"2\" z=\"3\"/></L></QVML>\n";
}

// Names and paths that would end a string, a comment or a statement in one
// format or another.
inline const std::vector<std::string>& HostileNames() {
    static const std::vector<std::string> names = {
        "say \"hi\"",    "back\\slash", "two\nlines",
        "semi;colon",    "dash--dash",  "slash//slash",
        "dollar$sign",   "caf\xc3\xa9", "end\\\"; delete $*; --",
        "{brace},comma", "9lives",
    };
    return names;
}

} // namespace cvtest
