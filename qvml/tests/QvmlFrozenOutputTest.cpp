// The reader and writer against frozen outputs: each input read, then written
// plain and indented, the tree dumped and every mesh listed through its typed
// getters, must give exactly the text the earlier reader gave. A faster reader
// changes no byte of it.
#include "qvml/project/CqvmlDocument.h"
#include "qvml/geometry/CqvmlMesh.h"
#include "qvml/project/CqvmlParser.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// Seventeen significant digits tell any two different doubles apart, so a change in the last bit
// shows up in the dump: 0.1 prints as 0.10000000000000001.
std::string Real(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Takes the getter as a function so that one helper serves each kind of index list. The values 1,
// 2 and 3 give "[1 2 3]", and a count of 0 gives "[]" without calling it.
std::string List(int count, const std::function<int(int)>& at) {
    std::string out = "[";
    for (int i = 0; i < count; ++i)
        out += (i ? " " : "") + std::to_string(at(i));
    return out + "]";
}

// Appends the meshes below an element to out, parents before children. Within a mesh the parts are
// grouped by kind and not in document order; the tree dump covers the order.
void DumpMeshes(const CxmlElement& e, std::string& out) {
    if (const auto* m = dynamic_cast<const CqvmlMesh*>(&e)) {
        out += "mesh m=" + std::to_string(m->GetM()) + "\n";
        for (int i = 0; i < m->GetVertexCount(); ++i) {
            const CqvmlVertex* v = m->GetVertex(i);
            out += " V " + Real(v->GetX()) + " " + Real(v->GetY()) + " " + Real(v->GetZ()) + "\n";
        }
        for (int i = 0; i < m->GetNormalCount(); ++i) {
            const CqvmlNormal* n = m->GetNormal(i);
            out += " N " + Real(n->GetX()) + " " + Real(n->GetY()) + " " + Real(n->GetZ()) + "\n";
        }
        for (int i = 0; i < m->GetTextureCoordinateCount(); ++i) {
            const CqvmlTextureCoordinate* t = m->GetTextureCoordinate(i);
            out += " TC " + Real(t->GetU()) + " " + Real(t->GetV()) + "\n";
        }
        for (int i = 0; i < m->GetFaceCount(); ++i) {
            const CqvmlFace* f = m->GetFace(i);
            // The three lists are written even when empty, so a face with vertices alone reads "[1
            // 2 3][][]" and indices that landed in the wrong list are visible.
            out += " F " + List(f->GetVertexCount(), [&](int k) { return f->GetVertex(k); }) +
                   List(f->GetNormalCount(), [&](int k) { return f->GetNormal(k); }) +
                   List(f->GetTextureCoordinateCount(), [&](int k) { return f->GetTextureCoordinate(k); }) +
                   "\n";
        }
        for (int i = 0; i < m->GetSharpEdgeCount(); ++i) {
            const CqvmlSharpEdge* s = m->GetSharpEdge(i);
            out += " SE " + List(s->GetVertexCount(), [&](int k) { return s->GetVertex(k); }) + "\n";
        }
        for (int i = 0; i < m->GetMaterialGroupCount(); ++i) {
            const CqvmlMaterialGroup* g = m->GetMaterialGroup(i);
            out += " MG " + std::to_string(g->GetMaterialId()) +
                   List(g->GetFaceCount(), [&](int k) { return g->GetFace(k); }) + "\n";
        }
    }
    // Stands outside the mesh branch, so the search also goes on beneath a mesh and through
    // elements of other kinds.
    for (int i = 0; i < e.GetChildCount(); ++i)
        DumpMeshes(*e.GetChild(i), out);
}

// Takes the path of an input, not its text, and joins the results under fixed headings. The
// headings and the order of the sections are part of the stored outputs, so changing either
// invalidates them all.
std::string Outputs(const std::string& input) {
    CqvmlDocument d;
    CqvmlParser parser;
    // The result is recorded instead of asserted, because a failed read has an expected output
    // too: whatever tree it leaves is written and dumped like any other.
    const bool ok = parser.Parse(input, &d);
    std::string out = std::string("parse ") + (ok ? "ok" : "failed") + "\n--- plain\n";
    out += xmltest::WriteToString(d, false) + "--- indented\n" + xmltest::WriteToString(d, true);
    out += "--- tree\n" + xmltest::Dump(d) + "--- meshes\n";
    // DumpMeshes takes a reference, so a document without a root must be kept from it.
    if (d.GetRoot())
        DumpMeshes(*d.GetRoot(), out);
    return out;
}

} // namespace

TEST(QvmlFrozenOutput, ReadThenWrittenAsBefore) {
    const char* inputs[] = {"all-kinds.qvml",       "scene.qvml",         "prefs.qvml",
                            "untyped.qvml",         "generic.xml",        "seeds/mixed.qvml",
                            "seeds/truncated.qvml", "seeds/not-xml.qvml", "mesh-cases.qvml",
                            "mesh-root.qvml",       "face-root.qvml"};
    for (const char* name : inputs) {
        SCOPED_TRACE(name);
        // The outputs lie in one flat folder, so slashes in the name become dashes:
        // seeds/mixed.qvml is compared with frozen/seeds-mixed.qvml.out.
        std::string golden = name;
        for (char& c : golden)
            if (c == '/')
                c = '-';
        const std::string expected = xmltest::ReadFile(xmltest::DataPath("frozen/" + golden + ".out"));
        // An empty expected text ends the whole test here, leaving the later inputs unread. A
        // mismatch below is only noted, and the loop goes on to the next input.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Outputs(xmltest::DataPath(name)), expected);
    }
}
