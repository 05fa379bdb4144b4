// The direct quad rebuild of Subdivide against the general one (every quad
// through AddFace): on each fixture both must leave the same mesh down to the
// half-edge links, texture records, flags, stamps and list slots.
#include "MeshInvariants.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Everything a later operation could read, with elements named by list
// position and texture records by first appearance.
class Dump {
public:
    explicit Dump(CqvTopoMesh& mesh) : m_mesh(mesh) {}

    // The three position maps are filled first, since the names written afterwards are looked up
    // in them. Record ids are handed out while the text is written, so the order of the output
    // fixes them. No map is cleared: take a fresh Dump for each state of a mesh, as the test does,
    // or entries of an earlier call carry over.
    std::string Of(const CqvTopoMeshEditor& editor) {
        CqvEntityList<CqvVertex>& vertices = m_mesh.Vertices();
        CqvEntityList<CqvEdge>& edges = m_mesh.Edges();
        CqvEntityList<CqvFace>& faces = m_mesh.Faces();
        for (int i = 0; i < vertices.GetCount(); ++i)
            m_vertex[vertices[i]] = i;
        for (int i = 0; i < edges.GetCount(); ++i)
            m_edge[edges[i]] = i;
        for (int i = 0; i < faces.GetCount(); ++i)
            m_face[faces[i]] = i;
        std::ostringstream out;
        out << MeshSignature(m_mesh) << "stamp " << m_mesh.stamp << " entry " << Half(m_mesh.entryHalfEdge) << "\n";
        for (int i = 0; i < vertices.GetCount(); ++i) {
            const CqvVertex* v = vertices[i];
            // The slot stands next to the list position, so two meshes with the same vertex order
            // but different slots still give different text.
            out << "v" << i << " slot " << v->meshSlot << " st " << v->stamp << " sel " << v->selected
                << v->secondarySelected << v->reservedFlag << " he " << Half(v->halfEdge) << " list";
            // Written in stored order, unsorted: the same half edges linked in another order count
            // as a difference.
            for (int k = 0; k < v->halfEdges.GetCount(); ++k)
                out << " " << Half(v->halfEdges[k]);
            out << "\n";
        }
        for (int i = 0; i < edges.GetCount(); ++i) {
            const CqvEdge* e = edges[i];
            out << "e" << i << " slot " << e->meshSlot << " st " << e->stamp << " sel " << e->selected
                << e->secondarySelected << e->reservedFlag << " sharp " << e->sharp << "\n";
            // The twin is read through halfEdge without a null check, so an edge in the list must
            // have both halves. A border half has no face and shows as f-1.
            for (const CqvHalfEdge* h : {e->halfEdge, e->halfEdge->twin}) {
                out << "  " << Half(h) << " from v" << Index(m_vertex, h->origin) << " f"
                    << Index(m_face, h->face) << " prev " << Half(h->previous) << " next " << Half(h->next)
                    << " ch " << h->channel;
                for (const auto& [channel, uv] : h->uvs)
                    out << " [" << channel << ":" << Record(uv) << "]";
                out << "\n";
            }
        }
        for (int i = 0; i < faces.GetCount(); ++i) {
            const CqvFace* f = faces[i];
            out << "f" << i << " slot " << f->meshSlot << " st " << f->stamp << " n " << f->sideCount << " idx "
                << f->index << " sel " << f->selected << f->secondarySelected << f->reservedFlag << " he "
                << Half(f->halfEdge) << " mat";
            for (int k = 0; k < f->materialIds.GetCount(); ++k)
                out << " " << f->materialIds[k];
            out << " uv";
            for (int k = 0; k < f->uvCache.GetCount(); ++k)
                out << " " << Coords(f->uvCache[k].x, f->uvCache[k].y, f->uvCache[k].z);
            out << "\n";
        }
        out << "records";
        CqvEntityList<CqvUV>& records = m_mesh.UVRecords();
        for (int i = 0; i < records.GetCount(); ++i)
            out << " " << Record(records[i]);
        out << "\nowned";
        // Ids run from 0 without gaps and null gets none, so the inverted table has exactly one
        // record per entry. It can be built only here, after the last call that may add a record.
        std::vector<const CqvUV*> byId(m_record.size());
        for (const auto& [uv, id] : m_record)
            byId[static_cast<std::size_t>(id)] = uv;
        // Walking by id keeps the output comparable: m_record itself is ordered by address, which
        // differs between the two meshes.
        for (std::size_t id = 0; id < byId.size(); ++id)
            if (m_mesh.OwnsUV(byId[id]))
                out << " " << id;
        out << "\nadded";
        // A vertex that the editor lists but the mesh no longer holds shows as v-2.
        for (int i = 0; i < editor.addedVertices.GetCount(); ++i)
            out << " v" << Index(m_vertex, editor.addedVertices[i]);
        out << "\n";
        return out.str();
    }

private:
    // Gives -1 for null and -2 for an element that is not in the map; x is compared but not
    // followed. type_identity_t keeps x out of template deduction, so T comes from the map alone
    // and a non-const pointer converts.
    template <class T> static int Index(const std::map<const T*, int>& map, const std::type_identity_t<T>* x) {
        if (!x)
            return -1;
        const auto it = map.find(x);
        return it == map.end() ? -2 : it->second;
    }
    // Names a half edge by its edge and side: for edge 3, h3a is the half that the edge's halfEdge
    // points to and h3b the other one. A half edge without an edge becomes h-1b.
    std::string Half(const CqvHalfEdge* h) const {
        if (!h)
            return "-";
        const int e = Index(m_edge, static_cast<const CqvEdge*>(h->edge));
        return "h" + std::to_string(e) + (h->edge && h->edge->halfEdge == h ? "a" : "b");
    }
    static std::string Coords(double u, double v, double w) {
        // Seventeen significant digits tell different finite doubles apart, so the comparison has
        // no tolerance. One number takes at most 24 characters, so the longest text is 3 * 24 + 4
        // = 76 and fits with its terminator.
        char text[96];
        std::snprintf(text, sizeof text, "(%.17g %.17g %.17g)", u, v, w);
        return text;
    }
    std::string Record(const CqvUV* uv) {
        if (!uv)
            return "null";
        // The size is read before the insertion, so the first record becomes r0 and the next new
        // one r1. A record met again keeps its id, which shows whether corners share a record or
        // merely have equal coordinates.
        const auto [it, added] = m_record.emplace(uv, static_cast<int>(m_record.size()));
        (void)added;
        return "r" + std::to_string(it->second) + Coords(uv->u, uv->v, uv->w);
    }

    CqvTopoMesh& m_mesh;
    std::map<const CqvVertex*, int> m_vertex;
    std::map<const CqvEdge*, int> m_edge;
    std::map<const CqvFace*, int> m_face;
    std::map<const CqvUV*, int> m_record;
};

void Grid(CqvTopoMesh& mesh, int nx, int ny) {
    BuildGrid(mesh, nx, ny);
}

// Texture records on two channels at every face corner, channel 1 the
// current one on every other face.
void Texture(CqvTopoMesh& mesh) {
    CqvEntityList<CqvFace>& faces = mesh.Faces();
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvHalfEdge* const start = faces[i]->halfEdge;
        CqvHalfEdge* h = start;
        int k = 0;
        do {
            for (int channel = 0; channel < 2; ++channel) {
                // Face and corner both enter the coordinates: face 2 at k = 1 gets u = 0.2 + 0.3 =
                // 0.5 and v = 0.7 - 0.02 = 0.68, with the channel as w. Each corner gets its own
                // records, so neighbouring faces share none along their common edge.
                CqvUV* uv = new CqvUV(CqvVect3<double>(0.1 * i + 0.3 * k, 0.7 * k - 0.01 * i, channel));
                mesh.AppendUVRecord(uv);
                h->SetUV(channel, uv);
            }
            h->channel = i % 2;
            ++k;
            h = h->previous;
        } while (h != start);
        // Refreshed only once the whole loop has its records and current channel, because the
        // cache is made from all corners of the face.
        faces[i]->UpdateUVCache();
    }
}

// ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper: the
// failure is recorded, but the calling build goes on.
void Creator(CqvTopoMesh& mesh, const std::function<bool(CqvTopoMeshCreator&)>& create) {
    CqvTopoMeshCreator creator(&mesh);
    ASSERT_TRUE(create(creator));
}

// The build runs twice, once for each mesh, so it must give the same mesh both times and keep no
// state between calls.
struct DirectCase {
    const char* name;
    std::function<void(CqvTopoMesh&)> build;
    bool selectedOnly;
};

} // namespace

TEST(SubdivideDirect, SameMeshAsGeneralPath) {
    const std::vector<DirectCase> cases = {
        {"grid", [](CqvTopoMesh& m) { Grid(m, 5, 4); }, false},
        {"single quad", [](CqvTopoMesh& m) { Grid(m, 1, 1); }, false},
        {"cube", [](CqvTopoMesh& m) { Creator(m, [](CqvTopoMeshCreator& c) { return c.CreateCube(2.0f, 2, 3, 1); }); },
         false},
        {"sphere",
         [](CqvTopoMesh& m) { Creator(m, [](CqvTopoMeshCreator& c) { return c.CreateSphere(1.0f, 360.0f, 8, 6); }); },
         false},
        {"cylinder",
         [](CqvTopoMesh& m) {
             Creator(m, [](CqvTopoMeshCreator& c) { return c.CreateCylinder(1.0f, 2.0f, 360.0f, 7, 2, 1); });
         },
         false},
        {"textured grid",
         [](CqvTopoMesh& m) {
             Grid(m, 4, 3);
             Texture(m);
         },
         false},
        {"textured sphere",
         [](CqvTopoMesh& m) {
             Creator(m, [](CqvTopoMeshCreator& c) { return c.CreateSphere(1.0f, 360.0f, 6, 4); });
             Texture(m);
         },
         false},
        {"partly textured faces",
         [](CqvTopoMesh& m) {
             Grid(m, 6, 5);
             Texture(m);
             // One corner without records on each face, a different one from
             // face to face: only the quads away from it take coordinates, the
             // centre still averages the other corners.
             CqvEntityList<CqvFace>& faces = m.Faces();
             for (int i = 0; i < faces.GetCount(); ++i) {
                 CqvHalfEdge* h = faces[i]->halfEdge;
                 // Face 0 loses the records of its first corner, face 5 those of its second (5 % 4
                 // = 1) and face 7 those of its fourth.
                 for (int k = 0; k < i % 4; ++k)
                     h = h->previous;
                 h->uvs.clear();
                 faces[i]->UpdateUVCache();
             }
         },
         false},
        {"selected faces only",
         [](CqvTopoMesh& m) {
             // The one case that passes true: 4 of the 16 quads are split, and unselected
             // neighbours have to take the new midpoints into their own loops.
             Grid(m, 4, 4);
             for (std::uint32_t f : {5u, 6u, 9u, 15u})
                 m.SetFaceSelected(f, true);
         },
         true},
        {"partial selection, all faces",
         [](CqvTopoMesh& m) {
             // Two quads are selected, but Subdivide is asked for all 16. The dump then compares
             // which of the resulting elements carry the flags.
             Grid(m, 4, 4);
             m.SetFaceSelected(5, true);
             m.SetFaceSelected(10, true);
         },
         false},
        {"selected edge, no face",
         [](CqvTopoMesh& m) {
             Grid(m, 3, 3);
             m.SetEdgeSelected(7, true);
         },
         false},
        {"stray vertex flags",
         [](CqvTopoMesh& m) {
             Grid(m, 3, 3);
             // The fields are written directly, past the mesh's selection methods, so these flags
             // come without a selected edge or face.
             m.Vertices()[5]->selected = true;
             m.Vertices()[6]->secondarySelected = true;
         },
         false},
        {"hole and border",
         [](CqvTopoMesh& m) {
             Grid(m, 4, 4);
             // The stamp goes up by hand before each deletion, three times in all. Each face is
             // looked up after the deletion before it, so reordering these calls could remove
             // other faces.
             ++m.stamp;
             m.DeleteFace(m.Faces()[5]);
             ++m.stamp;
             m.DeleteFace(m.Faces()[9]);
             // A corner face takes its lone vertex along: the lists have holes.
             ++m.stamp;
             m.DeleteFace(m.Faces()[0]);
         },
         false},
        {"strip of quads", [](CqvTopoMesh& m) { Grid(m, 3, 1); }, false},
        {"sharp border, entry on the border",
         [](CqvTopoMesh& m) {
             Grid(m, 3, 2);
             auto& edges = m.Edges();
             for (int i = 0; i < edges.GetCount(); i += 2)
                 edges[i]->sharp = true;
             for (int i = 0; i < edges.GetCount(); ++i)
                 if (edges[i]->IsBorder()) {
                     CqvHalfEdge* h = edges[i]->halfEdge;
                     // Of the two halves of a border edge, the one without a face is wanted. If h
                     // has a face, its twin is the border side. The first border edge is enough.
                     m.entryHalfEdge = h->face ? static_cast<CqvHalfEdge*>(h->twin) : h;
                     break;
                 }
         },
         false},
        {"triangles and n-gons",
         [](CqvTopoMesh& m) {
             CqvTopoMeshAPI api(&m);
             std::vector<CqvVertex*> v;
             // Six steps of 1.0472 radians make one full turn, so v holds the corners of a regular
             // hexagon around c.
             for (int i = 0; i < 6; ++i)
                 v.push_back(api.AddVertex(std::cos(i * 1.0471975511965976), std::sin(i * 1.0471975511965976), 0));
             CqvVertex* c = api.AddVertex(0, 0, 0);
             // Three triangles fan over half of the hexagon, from v[0] to v[3]; i + 1 reaches 3 at
             // most.
             for (int i = 0; i < 3; ++i)
                 api.AddTriangle(c, v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(i + 1)]);
             CqvCollection<CqvVertex*> chain;
             chain.Add(c);
             chain.Add(v[3]);
             chain.Add(v[4]);
             chain.Add(v[5]);
             chain.Add(v[0]);
             // The five-sided face c, v3, v4, v5, v0 fills the other half.
             api.AddFace(chain);
             chain.Clear();
             // A six-sided face outside the hexagon. It runs from v[0] to v[5], against the
             // direction of the five-sided face on their common edge, so each takes one half of
             // it. A braced list is evaluated left to right, so the new vertices are appended in
             // the same order in both meshes.
             for (CqvVertex* w : {v[0], v[5], api.AddVertex(1.5, -1.5, 0), api.AddVertex(2.5, -0.5, 0),
                                  api.AddVertex(2, 0.5, 0), api.AddVertex(1.2, 0.2, 0)})
                 chain.Add(w);
             api.AddFace(chain);
         },
         false},
        {"corner met twice",
         [](CqvTopoMesh& m) {
             // Two triangles pinched at a as one loop of six sides, beside a
             // quad on one of its edges.
             CqvTopoMeshAPI api(&m);
             CqvVertex* a = api.AddVertex(0, 0, 0);
             CqvVertex* b = api.AddVertex(1, 0, 0);
             CqvVertex* c = api.AddVertex(1, 1, 0);
             CqvVertex* d = api.AddVertex(-1, 0, 0);
             CqvVertex* e = api.AddVertex(-1, -1, 0);
             CqvCollection<CqvVertex*> chain;
             // With a in the loop twice, face and vertex together no longer name a single corner:
             // both paths have to tell the two visits apart by half edge.
             for (CqvVertex* w : {a, b, c, a, d, e})
                 chain.Add(w);
             ASSERT_NE(api.AddFace(chain), nullptr);
             chain.Clear();
             // This quad meets the loop at vertex b; none of its four sides is a side of the loop.
             for (CqvVertex* w : {b, api.AddVertex(1, -1, 0), api.AddVertex(2, -1, 0), api.AddVertex(2, 0, 0)})
                 chain.Add(w);
             ASSERT_NE(api.AddFace(chain), nullptr);
         },
         false},
        {"sharp edges and materials",
         [](CqvTopoMesh& m) {
             Creator(m, [](CqvTopoMeshCreator& c) { return c.CreateCube(1.0f, 2, 2, 2); });
             CqvEntityList<CqvEdge>& edges = m.Edges();
             for (int i = 0; i < edges.GetCount(); i += 3)
                 edges[i]->sharp = true;
             CqvEntityList<CqvFace>& faces = m.Faces();
             for (int i = 0; i < faces.GetCount(); ++i) {
                 // Faces get one or two ids: face 4 gets 1 and then 7, face 5 only 2. The dump
                 // lists them in stored order, so the order has to survive as well.
                 faces[i]->AddMaterialId(i % 3);
                 if (i % 4 == 0)
                     faces[i]->AddMaterialId(7);
             }
         },
         false},
    };
    for (const DirectCase& c : cases) {
        SCOPED_TRACE(c.name);
        CqvTopoMesh general, direct;
        c.build(general);
        c.build(direct);
        // Both meshes must agree before the run, so that a later difference can only come from
        // Subdivide. A mismatch here ends the whole test.
        ASSERT_EQ(Dump(general).Of(CqvTopoMeshEditor(&general)), Dump(direct).Of(CqvTopoMeshEditor(&direct)));
        CqvTopoMeshEditor slow(&general);
        // Only this editor has the switch turned off; the fast one keeps the default.
        slow.directSubdivision = false;
        CqvTopoMeshEditor fast(&direct);
        const int slowResult = slow.Subdivide(c.selectedOnly);
        EXPECT_EQ(fast.Subdivide(c.selectedOnly), slowResult);
        // Checked on one mesh only, as the last comparison ties the other one to it.
        EXPECT_TRUE(CheckMeshInvariants(direct));
        // Two empty meshes would compare equal, so a build that produced nothing must not pass.
        EXPECT_GT(direct.GetFaceCount(), 0);
        // Each dump takes the editor that did the work, so the lists of added vertices are
        // compared too. EXPECT lets the remaining cases run after a mismatch.
        EXPECT_EQ(Dump(direct).Of(fast), Dump(general).Of(slow));
    }
}
