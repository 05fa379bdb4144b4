// One table of joins and cuts on creator fixtures: the code, the counts
// (or an unchanged mesh for a refusal), the border loops and the checker
// after every edit.
#include "JoinTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvTopoMeshEditor.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using V3 = CqvVect3<double>;
using Points = CqvCollection<V3>;

// A revolved open tube of `sides` quads about z, radius 1, from z0 to z1;
// its vertices are appended ring by ring along the profile.
bool Tube(CqvTopoMesh& mesh, int sides, double z0, double z1) {
    // Two profile points make one band of quads. With 4 sides that gives 8 vertices, 12 edges and
    // 4 faces, open at both ends.
    Points profile;
    profile.Add(V3(1, 0, z0));
    profile.Add(V3(1, 0, z1));
    return CqvTopoMeshCreator(&mesh).Revolve(profile, V3(0, 0, 1), V3(0, 0, 0), sides, 0.0);
}

// The tube's vertices at height z, counter-clockwise about +z from angle 0.
CqvCollection<CqvVertex*> Ring(CqvTopoMesh& mesh, double z) {
    std::vector<std::pair<double, CqvVertex*>> found;
    for (int i = 0; i < mesh.GetVertexCount(); ++i) {
        CqvVertex* v = mesh.Vertices()[i];
        // atan2 returns negative angles for the lower half, so a full turn is added to them. The
        // small margin keeps a vertex at angle 0 in first place even if rounding made its y
        // slightly negative; otherwise it would be sorted last.
        if (std::fabs(v->z - z) < 1e-9)
            found.emplace_back(std::atan2(v->y, v->x) < -1e-9 ? std::atan2(v->y, v->x) + 6.283185307179586
                                                              : std::atan2(v->y, v->x),
                               v);
    }
    std::sort(found.begin(), found.end());
    CqvCollection<CqvVertex*> out;
    for (const auto& f : found)
        out.Add(f.second);
    return out;
}

CqvVertex* At(CqvTopoMesh& mesh, double x, double y) {
    return VertexAt(mesh, x, y, 0.0);
}

CqvEdge* EdgeAt(CqvTopoMesh& mesh, double x0, double y0, double x1, double y1) {
    return FindEdgeBetween(At(mesh, x0, y0), At(mesh, x1, y1));
}

// The result is a separate collection, so an edit that adds faces to the mesh does not change the
// list it was handed.
CqvCollection<CqvFace*> AllFaces(CqvTopoMesh& mesh) {
    CqvCollection<CqvFace*> out;
    for (int i = 0; i < mesh.GetFaceCount(); ++i)
        out.Add(mesh.Faces()[i]);
    return out;
}

Points Line(std::initializer_list<std::array<double, 2>> xy) {
    Points out;
    for (const auto& p : xy)
        out.Add(V3(p[0], p[1], 0.0));
    return out;
}

// The face whose normal points along dir.
CqvFace* Facing(CqvTopoMesh& mesh, const V3& dir) {
    // Scaling by both lengths means that neither vector has to be a unit vector. The first match
    // wins, a face with a zero normal never matches, and the result is null if nothing fits.
    for (int i = 0; i < mesh.GetFaceCount(); ++i) {
        const V3 n = mesh.Faces()[i]->GetNormal();
        if (n.Dot(dir) > 0.999 * Norm(n) * Norm(dir))
            return mesh.Faces()[i];
    }
    return nullptr;
}

// The loop runs counter-clockwise from (-r, -r) through corners and side middles. Each step has
// length r, so the mesh needs an edge of exactly that length there; r = 1 fits the plane with unit
// cells.
CqvCollection<CqvEdge*> SquareLoop(CqvTopoMesh& mesh, double r) {
    const double c[8][2] = {{-r, -r}, {0, -r}, {r, -r}, {r, 0}, {r, r}, {0, r}, {-r, r}, {-r, 0}};
    CqvCollection<CqvEdge*> out;
    for (int i = 0; i < 8; ++i)
        out.Add(EdgeAt(mesh, c[i][0], c[i][1], c[(i + 1) % 8][0], c[(i + 1) % 8][1]));
    return out;
}

const int kUnchanged = -1;

// For a refusal the edge and face fields are not read and are filled with 0. The code and the
// number of border loops are compared for every row.
struct Row {
    const char* name;
    std::function<bool(CqvTopoMesh&)> build;
    std::function<int(CqvTopoMesh&, CqvTopoMeshEditor&)> edit;
    int code;
    int vertices; // kUnchanged: the refusal left the mesh as it was
    int edges;
    int faces;
    int borderLoops;
};

} // namespace

TEST(JoinEdits, TableOnCreatorFixtures) {
    // This plane has 25 vertices, 40 edges and 16 unit quads with corners from -2 to 2, and the
    // counts expected below start from these numbers.
    auto plane4 = [](CqvTopoMesh& m) { return CqvTopoMeshCreator(&m).CreatePlane(4, 4, 4); };
    // This plane starts with 49 vertices, 84 edges and 36 faces. Opening one edge adds 2 vertices
    // and 3 edges and no face, hence 51, 87, 36 and a second border loop around the hole.
    auto plane6 = [](CqvTopoMesh& m) { return CqvTopoMeshCreator(&m).CreatePlane(6, 6, 6); };
    auto cube = [](CqvTopoMesh& m) { return CqvTopoMeshCreator(&m).CreateCube(2, 1, 2, 1); };
    // Rows with this edit do nothing after building, so they check the builder itself.
    auto none = [](CqvTopoMesh&, CqvTopoMeshEditor&) { return 0; };
    // The counts are captured by value, because the inner lambda is stored in a row and runs after
    // this call has returned. The tubes leave a gap between z = 1 and z = 1.5.
    auto twoTubes = [](int first, int second) {
        return
            [first, second](CqvTopoMesh& m) { return Tube(m, first, 0.0, 1.0) && Tube(m, second, 1.5, 2.5); };
    };
    auto prism = [](CqvTopoMesh& m) {
        CqvTopoMeshCreator creator(&m);
        // The prism is built only if the plane succeeded, since it needs face 0. It is a closed
        // body of its own beside the quad: 4 + 8 vertices, 4 + 12 edges, 1 + 6 faces, and the one
        // border loop is the quad's.
        return creator.CreatePlane(2, 1, 1) && creator.ExtrudeFaceToPrism(m.Faces()[0], V3(0, 0, 1));
    };
    const Row rows[] = {
        // Profile builders that the joins below start from.
        {"grid", [](CqvTopoMesh& m) { return CqvTopoMeshCreator(&m).CreateGrid(1, 4, 2); }, none, 0, 25, 40,
         16, 1},
        {"revolved tube", [](CqvTopoMesh& m) { return Tube(m, 4, 0, 1); }, none, 0, 8, 12, 4, 2},
        {"prism beside its face", prism, none, 0, 12, 16, 7, 1},
        // Welding and gluing.
        {"weld two corners of one face", plane4,
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             return e.WeldBorderVertices(At(m, -2, -2), At(m, -1, -2), V3(0.0));
         },
         6, kUnchanged, 0, 0, 1},
        {"weld a vertex inside the surface", plane4,
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             return e.WeldBorderVertices(At(m, 0, 0), At(m, 2, 2), V3(0.0));
         },
         16, kUnchanged, 0, 0, 1},
        {"weld faces, one on the border", prism,
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             return e.WeldFaces(m.Faces()[0], Facing(m, V3(0, 0, -1)));
         },
         4, kUnchanged, 0, 0, 1},
        {"glue two tubes end to end", twoTubes(4, 4),
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             // Ring lists both borders in the same turning sense, so one is reversed to make them
             // run against each other. Four vertex pairs and four edge pairs merge: 16 - 4 = 12
             // and 24 - 4 = 20.
             return e.GlueAtMidpoints(Ring(m, 1.0), Reversed(Ring(m, 1.5)));
         },
         0, 12, 20, 8, 2},
        {"glue a 4-ring to an 8-ring", twoTubes(4, 8),
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             // The seam keeps the eight vertices of the finer ring: 4 + 8 + 8 = 20. The 4-sided
             // tube has its ring edges split to match, and no face is added.
             return e.GlueToFirst(Ring(m, 1.0), Reversed(Ring(m, 1.5)));
         },
         0, 20, 32, 12, 2},
        {"glue two one-vertex loops", plane4,
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             // With one vertex on each side no edge can merge, so just the vertex count drops,
             // from 25 to 24.
             return e.GlueAtMidpoints(Chain({At(m, -2, -2)}), Chain({At(m, 2, -2)}));
         },
         0, 24, 40, 16, 1},
        // Cutting.
        {"cut a rectangle over nine quads", plane4,
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             // Each side of the rectangle crosses the grid lines at -1, 0 and 1, which makes the
             // 12 splits: 25 + 4 + 12 = 41. The closed line has 16 pieces, so the edges are 40 +
             // 12 + 16 = 68.
             Points line = Line({{-1.5, -1.5}, {1.5, -1.5}, {1.5, 1.5}, {-1.5, 1.5}});
             return e.CutFaces(line, AllFaces(m));
         },
         // 4 points, 12 split sides; 12 quads cut in two.
         0, 41, 68, 28, 1},
        {"cut with a point off the faces", plane4,
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             // The last point is beyond the plane's side at x = 2. One such point refuses the
             // whole line, although the other two lie on faces.
             Points line = Line({{-1.5, -1.5}, {1.5, -1.5}, {2.5, 1.5}});
             return e.CutFaces(line, AllFaces(m));
         },
         16, kUnchanged, 0, 0, 1},
        {"cut and extrude a rectangle", plane4,
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             // The 16 line vertices give 16 copied edges and 16 uprights. The outline of the plane
             // is not touched, so one border loop remains.
             Points line = Line({{-1.5, -1.5}, {1.5, -1.5}, {1.5, 1.5}, {-1.5, 1.5}});
             return e.CutFacesAndExtrude(line, AllFaces(m), 1.0);
         },
         // The 16 faces inside rise whole: their 9 inner vertices move up,
         // the 16 on the line get copies and 16 side quads.
         0, 41 + 16, 68 + 16 + 16, 28 + 16, 1},
        // Bridging.
        {"bridge the top and bottom of a cube", cube,
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             // Two quads go and four come, with four new edges and no new vertex. The result has a
             // hole through it but no border: 12 - 24 + 12 = 0.
             return e.BridgeFaces(Facing(m, V3(0, 1, 0)), Facing(m, V3(0, -1, 0)));
         },
         0, 12, 24, 12, 0},
        {"bridge faces sharing an edge", cube,
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) { return e.BridgeFacePair(m.Faces()[0], m.Faces()[2]); }, 7,
         kUnchanged, 0, 0, 0},
        {"bridge faces facing the same way", plane4,
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) { return e.BridgeFacePair(m.Faces()[0], m.Faces()[15]); },
         3, kUnchanged, 0, 0, 1},
        // Ungluing.
        {"unglue a closed loop", plane4,
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             // The loop's 8 vertices and 8 edges are doubled: 25 + 8 = 33 and 40 + 8 = 48. The
             // inner patch comes loose, so there are three border loops: the outline, the hole and
             // the patch.
             CqvCollection<CqvEdge*> loop = SquareLoop(m, 1);
             return e.UnglueEdges(loop, 0.1);
         },
         0, 33, 48, 16, 3},
        {"unglue an interior edge", plane4,
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             CqvCollection<CqvEdge*> path;
             // Both ends of this edge are inside the surface, and a single such edge is refused
             // with 11.
             path.Add(EdgeAt(m, 0, 0, 1, 0));
             return e.UnglueEdges(path, 0.1);
         },
         11, kUnchanged, 0, 0, 1},
        {"unglue faces on the border", plane4,
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) {
             CqvCollection<CqvFace*> faces = FacesAt(m, {0});
             return e.UnglueFaces(faces, 0.3);
         },
         16, kUnchanged, 0, 0, 1},
        // Opening an edge.
        {"open an edge", plane6,
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) { return e.OpenEdge(EdgeAt(m, -1, 0, 0, 0)); }, 0, 51, 87,
         36, 2},
        {"open an edge at the border", plane6,
         [](CqvTopoMesh& m, CqvTopoMeshEditor& e) { return e.OpenEdge(EdgeAt(m, -3, 0, -2, 0)); }, 16,
         kUnchanged, 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CqvTopoMesh mesh;
        // A failed build or check ends the whole test, so later rows do not run, while a wrong
        // code or count lets the table go on.
        ASSERT_TRUE(row.build(mesh));
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        // The signature has to be taken between building and editing, as a refused edit is
        // compared with it.
        const std::string before = MeshSignature(mesh);
        CqvTopoMeshEditor editor(&mesh);
        EXPECT_EQ(row.edit(mesh, editor), row.code);
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        if (row.vertices == kUnchanged) {
            EXPECT_EQ(MeshSignature(mesh), before);
        } else {
            EXPECT_EQ(mesh.GetVertexCount(), row.vertices);
            EXPECT_EQ(mesh.GetEdgeCount(), row.edges);
            EXPECT_EQ(mesh.GetFaceCount(), row.faces);
        }
        // For a refusal this is the loop count of the fixture itself, 1 for a plane and 0 for the
        // cube.
        EXPECT_EQ(BorderLoopCount(mesh), row.borderLoops);
    }
}
