// Every primitive checked against OpenMesh (Debian's libopenmesh-dev), an
// independent half-edge library: it must accept every face, agree on the
// counts and the border, give the same Newell normals, and its triangulation
// of each face must give the same area.
#ifdef TF_HAVE_OPENMESH

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvVertex.h"

#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The default traits store points in single precision, whose rounding would swamp the 1e-12
// tolerances below.
struct DoubleTraits : OpenMesh::DefaultTraits {
    typedef OpenMesh::Vec3d Point;
    typedef OpenMesh::Vec3d Normal;
};
using ReferenceMesh = OpenMesh::PolyMesh_ArrayKernelT<DoubleTraits>;

// Keeps the loop order of GetVertices, which the triangulation needs to rebuild the same polygon.
std::vector<ReferenceMesh::Point> CornersOf(const CqvFace* f) {
    CqvCollection<CqvVertex*> corners;
    f->GetVertices(corners);
    std::vector<ReferenceMesh::Point> out;
    for (int i = 0; i < corners.GetCount(); ++i)
        out.emplace_back(corners[i]->x, corners[i]->y, corners[i]->z);
    return out;
}

// The polygon gets a mesh of its own, so triangulating it leaves the compared reference mesh
// untouched. It needs at least three corners. The triangle areas are unsigned, so their sum is the
// polygon's area only if it is flat and the triangles do not overlap; a unit square gives 0.5 +
// 0.5 = 1.
double TriangulatedArea(const std::vector<ReferenceMesh::Point>& polygon) {
    ReferenceMesh copy;
    std::vector<ReferenceMesh::VertexHandle> handles;
    for (const auto& p : polygon)
        handles.push_back(copy.add_vertex(p));
    copy.add_face(handles);
    copy.triangulate();
    double area = 0;
    for (auto f : copy.faces()) {
        std::vector<ReferenceMesh::Point> t;
        for (auto v : copy.fv_range(f))
            t.push_back(copy.point(v));
        // After triangulate each face has exactly three corners, so these indices exist.
        area += 0.5 * OpenMesh::cross(t[1] - t[0], t[2] - t[0]).norm();
    }
    return area;
}

} // namespace

// Each primitive is rebuilt in the reference mesh with the same vertex and face order, which lets
// the two be compared by index. A failed ASSERT ends the whole test, so later primitives are then
// not tried.
TEST(OpenMeshReference, PrimitivesAgree) {
    // Both constants are the single-precision values, slightly above the exact ones, and turn is
    // exactly twice pi.
    const float pi = 3.1415927410125732f;
    const float turn = 6.2831854820251465f;
    const std::vector<std::function<bool(CqvTopoMeshCreator&)>> primitives = {
        [](CqvTopoMeshCreator& c) { return c.CreatePlane(3, 3, 2); },
        [turn](CqvTopoMeshCreator& c) { return c.CreateDisc(2, turn, 8, 3); },
        [pi](CqvTopoMeshCreator& c) { return c.CreateDisc(2, pi, 8, 3); },
        [turn](CqvTopoMeshCreator& c) { return c.CreateSphere(1, turn, 8, 4); },
        [pi](CqvTopoMeshCreator& c) { return c.CreateSphere(1, pi, 8, 4); },
        [turn](CqvTopoMeshCreator& c) { return c.CreateCylinder(1, 2, turn, 8, 2, 1); },
        [turn](CqvTopoMeshCreator& c) { return c.CreateCylinder(1, 2, turn, 8, 2, 3); },
        [pi](CqvTopoMeshCreator& c) { return c.CreateCylinder(1, 2, pi, 8, 2, 3); },
        [](CqvTopoMeshCreator& c) { return c.CreateCone(1, 2, 8, 3, 2); },
        [](CqvTopoMeshCreator& c) { return c.CreateCube(2, 2, 3, 4); },
        [](CqvTopoMeshCreator& c) { return c.CreateBox(2, 3, 4); },
        [](CqvTopoMeshCreator& c) { return c.CreateTable(2, 1, 1, 2, 2, 2); },
    };
    for (std::size_t p = 0; p < primitives.size(); ++p) {
        SCOPED_TRACE(p);
        CqvTopoMesh mesh;
        CqvTopoMeshCreator creator(&mesh);
        ASSERT_TRUE(primitives[p](creator));
        ReferenceMesh reference;
        std::vector<ReferenceMesh::VertexHandle> handles;
        // Adding the vertices in list order makes handles[i] stand for vertex i; the face loops
        // below depend on that.
        for (int i = 0; i < mesh.GetVertexCount(); ++i) {
            const CqvVertex* v = mesh.Vertices()[i];
            handles.push_back(reference.add_vertex(ReferenceMesh::Point(v->x, v->y, v->z)));
        }
        for (int i = 0; i < mesh.GetFaceCount(); ++i) {
            CqvCollection<CqvVertex*> corners;
            mesh.Faces()[i]->GetVertices(corners);
            std::vector<ReferenceMesh::VertexHandle> loop;
            for (int k = 0; k < corners.GetCount(); ++k)
                loop.push_back(handles[static_cast<std::size_t>(mesh.IndexOfVertex(corners[k]))]);
            // add_face refuses a face that would put a third face on an edge or run along an edge
            // in the same direction as its neighbour. A refusal must stop the test, since a
            // skipped face would shift the numbers of those after it.
            ASSERT_TRUE(reference.add_face(loop).is_valid()) << "face " << i;
        }
        EXPECT_EQ(static_cast<int>(reference.n_vertices()), mesh.GetVertexCount());
        // The reference creates edges only as its faces need them, so an edge of ours without a
        // face, or a second edge on the same pair of vertices, would make the counts differ.
        EXPECT_EQ(static_cast<int>(reference.n_edges()), mesh.GetEdgeCount());
        EXPECT_EQ(static_cast<int>(reference.n_faces()), mesh.GetFaceCount());
        int border = 0, referenceBorder = 0;
        for (int i = 0; i < mesh.GetEdgeCount(); ++i)
            border += mesh.Edges()[i]->IsBorder();
        for (auto e : reference.edges())
            referenceBorder += reference.is_boundary(e);
        EXPECT_EQ(referenceBorder, border);
        for (int i = 0; i < mesh.GetFaceCount(); ++i) {
            const CqvFace* f = mesh.Faces()[i];
            // Face i of the reference is face i of the mesh, as every face was accepted in order.
            // Its normal has unit length, and the comparison is by component, so ours must match
            // in length and in facing: a reversed loop would give the opposite sign.
            const auto n = reference.calc_face_normal(reference.face_handle(static_cast<unsigned>(i)));
            const CqvVect3<double> ours = f->GetNormal();
            EXPECT_NEAR(ours.x, n[0], 1e-12) << "face " << i;
            EXPECT_NEAR(ours.y, n[1], 1e-12) << "face " << i;
            EXPECT_NEAR(ours.z, n[2], 1e-12) << "face " << i;
            // Both areas start from the mesh's own corners; only the way of summing them differs.
            EXPECT_NEAR(f->GetArea(), TriangulatedArea(CornersOf(f)), 1e-12) << "face " << i;
        }
    }
}

#endif
