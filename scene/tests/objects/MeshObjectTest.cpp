/*
 * Tests CsgMesh as an object: copies, bounding boxes, selection, caches, material ids,
 * triangulation, reading OBJ files, neighbouring faces, measures and deletions. Fixtures build the
 * geometry straight into the topology mesh, and the tests then call the CsgMesh methods that keep
 * highlight, drawers and change flags in step with it. Many expectations are counts that can be
 * worked out by hand, such as 18 coordinates in the highlight for a quad. MapCorners and the cases
 * that look for an unmapped corner depend on walking a face in the same direction.
 */
#include "mesh/CqvEdge.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvUV.h"
#include "scene/objects/CsgMesh.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "../../mesh/tests/MeshInvariants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

namespace {

using V = CqvVect3<double>;

// Binary mode keeps each "\n" as one byte on every platform. The stream is a temporary that closes
// at the end of its statement, so the file is complete before its path is returned.
std::string WriteTemp(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Gives coordinate i to the corner reached after i steps along `previous`, starting at the face's
// half-edge. A list shorter than the face leaves the remaining corners without a record; a longer
// one would come round and overwrite the first corners.
void MapCorners(CsgMesh& mesh, CqvFace* face, const std::vector<V>& coords) {
    CqvHalfEdge* h = face->halfEdge;
    for (const V& c : coords) {
        auto* uv = new CqvUV(c);
        // The record is handed to the mesh before a half-edge refers to it; nothing in this helper
        // deletes it.
        mesh.GetTopoMesh().AdoptUV(uv);
        h->SetUV(0, uv);
        h = h->previous;
    }
}

// True only if no corner lacks a record. What the record holds does not matter, so a corner mapped
// to (0, 0, 0) counts as mapped.
bool HasUV(const CqvFace* f) {
    const CqvHalfEdge* h = f->halfEdge;
    // The walk ends where it began, so the test has to come after the step; a plain while loop
    // would stop before the first corner.
    do {
        if (h->GetCurrentUV() == nullptr)
            return false;
        h = h->previous;
    } while (h != f->halfEdge);
    return true;
}

} // namespace

TEST(MeshObjectTest, NewMeshAndCopies) {
    CsgMesh mesh;
    EXPECT_EQ(mesh.GetName(), "Mesh");
    EXPECT_TRUE(mesh.IsUnedited());
    EXPECT_TRUE(mesh.IsGeometryChanged());
    EXPECT_TRUE(mesh.IsPickableGeometry());
    CsgBoundingBox box;
    // The box starts out filled, so the checks below show that an empty mesh clears it and does
    // not just leave it alone.
    box.Set(1, 2, 3, 4, 5, 6);
    mesh.GetBoundingBox(box, true);
    EXPECT_TRUE(box.IsEmpty()); // no vertices: the cleared box, which every union passes over
    EXPECT_EQ(box, CsgBoundingBox());

    scenetest::BuildBox(mesh.GetTopoMesh());
    mesh.SetName("Box");
    mesh.SetUnedited(false);
    // A flag on a single edge shows that the clone carries edge attributes as well as the shape,
    // and that edge 3 is still edge 3 in the copy.
    mesh.GetEdge(3)->sharp = true;
    std::unique_ptr<CqvEntity> clone(mesh.Clone());
    auto* copy = dynamic_cast<CsgMesh*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Box");
    EXPECT_FALSE(copy->IsUnedited());
    EXPECT_EQ(copy->GetFaceCount(), 6);
    EXPECT_EQ(copy->GetEdgeCount(), 12);
    EXPECT_TRUE(copy->GetEdge(3)->sharp);
    CsgMesh constructed(mesh);
    EXPECT_EQ(constructed.GetName(), "Box");
    EXPECT_EQ(constructed.GetVertexCount(), 8);
}

TEST(MeshObjectTest, BoundingBoxOfVerticesAndChildren) {
    CsgMesh mesh;
    scenetest::BuildBox(mesh.GetTopoMesh());
    CsgBoundingBox box;
    mesh.GetBoundingBox(box, false);
    EXPECT_EQ(box.GetCenter().x, 0);
    EXPECT_EQ(box.GetSize().x, 2);
    EXPECT_EQ(box.GetSize().z, 2);

    CsgMesh child;
    scenetest::BuildFaces(child.GetTopoMesh(), {{3, 0, 0}, {5, 0, 0}, {5, 1, 0}}, {{0, 1, 2}});
    ASSERT_EQ(mesh.AddChild(&child), 0);
    mesh.GetBoundingBox(box, true);
    // The box covers x from -1 to 1 and the child 3 to 5, so together -1 to 5: centre 2, size 6.
    EXPECT_EQ(box.GetCenter().x, 2);
    EXPECT_EQ(box.GetSize().x, 6);
    // The same box object is used again. It comes back with size 2, not 6, so each call starts
    // afresh and does not add to what the box held.
    mesh.GetBoundingBox(box, false);
    EXPECT_EQ(box.GetSize().x, 2);
}

TEST(MeshObjectTest, FaceSelectionKeepsTheHighlightInStep) {
    CsgMesh mesh;
    scenetest::BuildBox(mesh.GetTopoMesh());
    const CglFaceDrawer& highlight = mesh.GetSelectedFacesDrawer();
    // The highlight counts coordinates: a quad is drawn as 2 triangles of 3 corners with 3 numbers
    // each, 18 in all.
    const int quad = 2 * 3 * 3;
    mesh.SetFaceSelected(0, true);
    EXPECT_EQ(highlight.GetUsedCount(), quad);
    mesh.SetFaceSelected(0, true); // already selected: nothing
    EXPECT_EQ(highlight.GetUsedCount(), quad);
    mesh.SetFaceSelected(2, true);
    mesh.SetFaceSelected(4, true);
    EXPECT_EQ(highlight.GetUsedCount(), 3 * quad);
    // Takes out the middle one of three selected faces, so the highlight has to close a gap and
    // not merely drop its end.
    mesh.SetFaceSelected(2, false);
    EXPECT_EQ(highlight.GetUsedCount(), 2 * quad);
    // Indices outside the face list, on either side, are ignored.
    mesh.SetFaceSelected(99, true);
    mesh.SetFaceSelected(-1, true);
    EXPECT_EQ(highlight.GetUsedCount(), 2 * quad);
    EXPECT_TRUE(mesh.HasSelectedFaces());
    // No edge was selected directly; having selected faces is enough for this answer.
    EXPECT_TRUE(mesh.HasSelectedEdges());

    // The secondary selection has a drawer of its own, counted separately from the highlight.
    mesh.SetFaceSecondarySelected(1, true);
    mesh.SetFaceSecondarySelected(5, true);
    EXPECT_EQ(mesh.GetSecondaryFacesDrawer().GetUsedCount(), 2 * quad);
    mesh.SetFaceSecondarySelected(5, false);
    EXPECT_EQ(mesh.GetSecondaryFacesDrawer().GetUsedCount(), quad);

    mesh.ClearSelection();
    EXPECT_EQ(highlight.GetUsedCount(), 0);
    EXPECT_FALSE(mesh.HasSelectedFaces());
    EXPECT_FALSE(mesh.HasSelectedVertices());
}

TEST(MeshObjectTest, GeometryChangeResetsTheCaches) {
    CsgMesh mesh;
    scenetest::BuildBox(mesh.GetTopoMesh());
    mesh.SetFaceSelected(1, true);
    // The caches that a geometry change must invalidate. The drawer of the selected faces is not
    // among them, because it is expected to stay filled.
    CglDrawer* caches[] = {&mesh.GetAllFacesDrawer(), &mesh.GetDefaultFacesDrawer(),
                           &mesh.GetSecondaryFacesDrawer(), &mesh.GetEdgeDrawer()};
    for (CglDrawer* d : caches)
        d->Build(mesh.GetTopoMesh(), nullptr);
    mesh.ClearGeometryChanged();
    // Two separate flags are at work: clearing the geometry flag does not touch this one. Taking
    // it also resets it, so the second call answers false.
    EXPECT_TRUE(mesh.TakeChangedFlag());
    EXPECT_FALSE(mesh.TakeChangedFlag());

    // Selection does not count as a change of geometry.
    mesh.SetFaceSelected(2, true);
    EXPECT_FALSE(mesh.IsGeometryChanged());
    EXPECT_TRUE(mesh.GetAllFacesDrawer().IsValid());

    // A direct write to a vertex goes past the object, so SetGeometryChanged() has to follow for
    // the flags and caches to learn of it.
    mesh.GetTopoMesh().GetVertex(0)->x = -3;
    mesh.SetGeometryChanged();
    EXPECT_TRUE(mesh.IsGeometryChanged());
    EXPECT_TRUE(mesh.TakeChangedFlag());
    for (CglDrawer* d : caches)
        EXPECT_FALSE(d->IsValid());
    // Faces 1 and 2 are still selected, so their highlight survives the change with 18 coordinates
    // each.
    EXPECT_EQ(mesh.GetSelectedFacesDrawer().GetUsedCount(), 2 * 18);

    for (CglDrawer* d : caches)
        d->Build(mesh.GetTopoMesh(), nullptr);
    mesh.ClearGeometryChanged();
    // Switching this mode counts as a geometry change too, so the caches just rebuilt are dropped
    // again.
    mesh.SetAlwaysCached(true);
    EXPECT_TRUE(mesh.IsAlwaysCached());
    EXPECT_TRUE(mesh.IsGeometryChanged());
    EXPECT_FALSE(mesh.GetAllFacesDrawer().IsValid());
}

TEST(MeshObjectTest, MaterialIdsInFaceOrder) {
    CsgMesh mesh;
    auto faces = scenetest::BuildBox(mesh.GetTopoMesh());
    faces[0]->AddMaterialId(5);
    faces[1]->AddMaterialId(3);
    faces[2]->AddMaterialId(5);
    faces[4]->AddMaterialId(3);
    faces[4]->AddMaterialId(8);
    faces[5]->AddMaterialId(5);
    // The ids are listed by first appearance over the faces: 5, 3, 5, none, 3 and 8, 5 gives 5, 3,
    // 0, 8. A face without material contributes 0, and repeats are left out.
    mesh.UpdateMaterialIds();
    const CqvCollection<int>& ids = mesh.GetMaterialIds();
    ASSERT_EQ(ids.GetCount(), 4);
    EXPECT_EQ(ids[0], 5);
    EXPECT_EQ(ids[1], 3);
    EXPECT_EQ(ids[2], 0); // face 3 has none
    EXPECT_EQ(ids[3], 8);
    EXPECT_TRUE(mesh.HasMaterialId(0));
    EXPECT_FALSE(mesh.HasMaterialId(4));
    CqvCollection<CqvFace*> group;
    // Faces 0, 2 and 5 have material 5.
    EXPECT_EQ(mesh.GetFacesOfGroup(5, group), 3);
}

TEST(MeshObjectTest, TriangulateKeepsMappingMaterialAndSelection) {
    struct Case {
        const char* name;
        bool mapLast; // the fourth corner has a texture record
    };
    for (const Case& c :
         {Case{"every corner mapped, one at (0, 0, 0)", true}, Case{"one corner without record", false}}) {
        SCOPED_TRACE(c.name);
        CsgMesh mesh;
        auto faces = scenetest::BuildFaces(mesh.GetTopoMesh(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                           {{0, 1, 2, 3}});
        std::vector<V> coords{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        if (c.mapLast)
            coords.push_back({0, 1, 0});
        MapCorners(mesh, faces[0], coords);
        // Three steps along `previous` lead to the fourth corner, the one MapCorners left out.
        // With all corners mapped this stays null, which equals no corner, so both triangles are
        // then expected to be mapped.
        const CqvVertex* unmapped =
            c.mapLast ? nullptr : faces[0]->halfEdge->previous->previous->previous->origin;
        faces[0]->AddMaterialId(7);
        faces[0]->AddMaterialId(2);
        mesh.SetFaceSelected(0, true);
        mesh.TriangulateFace(faces[0]);
        ASSERT_EQ(mesh.GetFaceCount(), 2);
        EXPECT_EQ(mesh.GetVertexCount(), 4);
        // The four sides and the new diagonal.
        EXPECT_EQ(mesh.GetEdgeCount(), 5);
        for (int i = 0; i < 2; ++i) {
            CqvFace* f = mesh.GetFace(i);
            EXPECT_EQ(f->sideCount, 3);
            EXPECT_TRUE(f->selected);
            EXPECT_TRUE(f->HasMaterialId(7));
            EXPECT_TRUE(f->HasMaterialId(2));
            CqvCollection<CqvVertex*> corners;
            f->GetVertices(corners);
            // Which triangles touch the unmapped corner depends on the diagonal chosen, so it is
            // worked out for each triangle and not assumed.
            bool usesUnmapped = false;
            for (int k = 0; k < corners.GetCount(); ++k)
                usesUnmapped = usesUnmapped || corners[k] == unmapped;
            // A triangle is mapped exactly when each of its corners had a record.
            EXPECT_EQ(HasUV(f), !usesUnmapped);
        }
        EXPECT_NEAR(mesh.GetSurfaceArea(), 1.0, 1e-12);
        EXPECT_EQ(mesh.GetSelectedFacesDrawer().GetUsedCount(), 18);
    }
}

// Many faces at once (the caches brought up to date once) give the mesh and
// highlight that cutting them one at a time gives: each face's triangles,
// selection and material in the same places, a face that cannot be cut kept.
TEST(MeshObjectTest, TriangulatingFacesTogetherMatchesOneAtATime) {
    // Three quads in a strip and, apart from them, one with all corners on a line, which cannot be
    // cut. Only faces 0 and 2 are selected and only face 1 has a material, so a triangle given
    // another face's attributes would show.
    auto build = [](CsgMesh& mesh) {
        auto faces = scenetest::BuildFaces(
            mesh.GetTopoMesh(),
            {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {5, 0, 0},
             {6, 0, 0}, {7, 0, 0}, {8, 0, 0}},
            {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {8, 9, 10, 11}});
        faces[1]->AddMaterialId(3);
        mesh.SetFaceSelected(0, true);
        mesh.SetFaceSelected(2, true);
        return faces;
    };
    CsgMesh together, single;
    const auto a = build(together);
    const auto b = build(single);
    CqvCollection<CqvFace*> all;
    for (CqvFace* f : a)
        all.Add(f);
    together.TriangulateFaces(all);
    // Each call replaces only the face it is given, so the pointers to the faces still to come
    // remain usable.
    for (CqvFace* f : b)
        single.TriangulateFace(f);
    // Three quads give six triangles, and the flat one stays: 3 * 2 + 1 = 7.
    EXPECT_EQ(together.GetFaceCount(), 7);
    EXPECT_EQ(MeshSignature(together.GetTopoMesh()), MeshSignature(single.GetTopoMesh()));
    // The two selected quads become four triangles of 9 coordinates each.
    EXPECT_EQ(together.GetSelectedFacesDrawer().GetUsedCount(), 4 * 9);
    EXPECT_EQ(together.GetSelectedFacesDrawer().GetUsedCount(), single.GetSelectedFacesDrawer().GetUsedCount());
}

TEST(MeshObjectTest, TriangulateLeavesAFaceThatCannotBeCut) {
    CsgMesh mesh;
    // All four corners lie on the x axis, so the face has no area and no triangle can be cut from
    // it.
    auto faces = scenetest::BuildFaces(mesh.GetTopoMesh(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
                                       {{0, 1, 2, 3}});
    mesh.ClearGeometryChanged();
    mesh.TriangulateFace(faces[0]);
    EXPECT_EQ(mesh.GetFaceCount(), 1);
    EXPECT_EQ(mesh.GetFace(0), faces[0]);
    EXPECT_EQ(mesh.GetVertexCount(), 4);
    // The change flag is set even though the face was kept, so it cannot be used to tell whether
    // the cut took place.
    EXPECT_TRUE(mesh.IsGeometryChanged());
}

TEST(MeshObjectTest, BuildFromObjFile) {
    // A count of living entities from before any mesh exists. The inner block destroys both meshes
    // before the count is compared, so anything left behind by a successful or a failed read would
    // show.
    const scenetest::LiveEntities before;
    {
        CsgMesh mesh;
        const std::string path =
            WriteTemp("one-triangle.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 5 5 5\nf 1 2 3\n");
        ASSERT_TRUE(mesh.BuildFromObjFile(path));
        // The file has four vertices, but no face uses the one at (5, 5, 5), so it is not kept.
        EXPECT_EQ(mesh.GetVertexCount(), 3);
        EXPECT_EQ(mesh.GetEdgeCount(), 3);
        EXPECT_EQ(mesh.GetFaceCount(), 1);

        // A duplicate triangle is refused; its vertices stay usable for the next.
        const std::string twice =
            WriteTemp("twice.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 1 2 3\nf 3 2 4\n");
        CsgMesh second;
        ASSERT_TRUE(second.BuildFromObjFile(twice));
        EXPECT_EQ(second.GetFaceCount(), 2);
        EXPECT_EQ(second.GetVertexCount(), 4);

        // This mesh already holds the triangle read above. A missing file, and a face that names
        // vertex 9 of 3, must both answer false and leave that triangle in place.
        EXPECT_FALSE(mesh.BuildFromObjFile(::testing::TempDir() + "no-such-file.obj"));
        const std::string broken = WriteTemp("broken.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n");
        EXPECT_FALSE(mesh.BuildFromObjFile(broken));
        EXPECT_EQ(mesh.GetFaceCount(), 1);
        EXPECT_EQ(mesh.GetVertexCount(), 3);
    }
    EXPECT_TRUE(scenetest::LiveEntities() == before);
}

TEST(MeshObjectTest, FacesAroundAndBorderOfASet) {
    CsgMesh mesh;
    auto faces = scenetest::BuildBox(mesh.GetTopoMesh());
    CqvCollection<CqvFace*> one;
    one.Add(faces[0]);
    CqvCollection<CqvFace*> around;
    mesh.GetFacesAroundSet(one, around);
    // Each of the four sides of a box face borders one other face. The checks below also make sure
    // that none is listed twice.
    ASSERT_EQ(around.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(around[i], faces[0]);
        EXPECT_NE(around[i], faces[1]); // the opposite face shares no edge
        for (int k = 0; k < i; ++k)
            EXPECT_NE(around[i], around[k]);
    }
    // No face keeps the mark that the next traversal will use.
    const int next = mesh.GetTopoMesh().stamp + 1;
    // Traversals mark faces with a running number. A face that already had the next number would
    // look visited and be skipped.
    for (CqvFace* f : faces)
        EXPECT_NE(f->stamp, next);

    CqvCollection<CqvFace*> border;
    mesh.GetBorderFacesOfSet(one, border);
    // A face is on the border if it has a neighbour outside the set. A single face has; in the
    // whole closed box none does.
    ASSERT_EQ(border.GetCount(), 1);
    EXPECT_EQ(border[0], faces[0]);
    CqvCollection<CqvFace*> all;
    for (CqvFace* f : faces)
        all.Add(f);
    // Emptied first, so that the count speaks for the second call alone.
    border.Clear();
    mesh.GetBorderFacesOfSet(all, border);
    EXPECT_EQ(border.GetCount(), 0);
}

TEST(MeshObjectTest, NormalsAndAreasFollowTheScaling) {
    CsgMesh mesh;
    // A slanted triangle: normal (1, 0, 1) / sqrt 2.
    auto faces = scenetest::BuildFaces(mesh.GetTopoMesh(), {{0, 0, 0}, {0, 1, 0}, {-1, 0, 1}}, {{0, 1, 2}});
    const V n = faces[0]->GetNormal();
    struct Case {
        V scaling;
        V expected;
    };
    const double r = 1 / std::sqrt(17.0);
    const Case cases[] = {
        {{1, 1, 1}, n},
        {{-1, 1, 1}, n * -1.0},
        {{2, 1, 1}, V(n.x / 4, n.y, n.z).Divide(std::sqrt(n.x * n.x / 16 + n.y * n.y + n.z * n.z))},
    };
    for (const Case& c : cases) {
        mesh.GetTransformParams().SetScaling(c.scaling);
        V got;
        ASSERT_TRUE(mesh.GetFaceNormal(faces[0], got));
        EXPECT_NEAR(got.x, c.expected.x, 1e-12);
        EXPECT_NEAR(got.y, c.expected.y, 1e-12);
        EXPECT_NEAR(got.z, c.expected.z, 1e-12);
    }
    EXPECT_NEAR(std::abs(cases[2].expected.x), r, 1e-12);
    V unused;
    EXPECT_FALSE(mesh.GetFaceNormal(nullptr, unused));

    mesh.GetTransformParams().SetScaling({2, 3, 1});
    // The plain area ignores the scaling: half the length of (1, 0, 1), which is sqrt(2) / 2.
    const double area = mesh.GetSurfaceArea();
    EXPECT_NEAR(area, std::sqrt(2.0) / 2, 1e-12);
    // Scaled, the triangle spans (0,0,0), (0,3,0), (-2,0,1).
    EXPECT_NEAR(mesh.GetWorldSurfaceArea(), 0.5 * std::sqrt(9.0 + 36.0), 1e-9);
    // The mean of the scaled corners: x = (0 + 0 - 2) / 3 and y = (0 + 3 + 0) / 3.
    const V centre = mesh.GetWorldCentroid();
    EXPECT_NEAR(centre.x, -2.0 / 3, 1e-12);
    EXPECT_NEAR(centre.y, 1.0, 1e-12);
}

TEST(MeshObjectTest, DeletionsAndFacesAddedThroughTheObject) {
    CsgMesh mesh;
    scenetest::BuildBox(mesh.GetTopoMesh());
    mesh.ClearGeometryChanged();
    mesh.DeleteFaceAt(0);
    EXPECT_TRUE(mesh.IsGeometryChanged());
    EXPECT_EQ(mesh.GetFaceCount(), 5);
    // No edge goes with the face, as each of its four edges still borders another one.
    EXPECT_EQ(mesh.GetEdgeCount(), 12);
    mesh.DeleteFaceAt(42);
    EXPECT_EQ(mesh.GetFaceCount(), 5);

    CqvCollection<CqvVertex*> chain;
    // These are the corners of the deleted face. A new face must run against its neighbours along
    // the shared edges, so one of the two directions is refused with null and the other is tried.
    for (int i : {0, 1, 2, 3})
        chain.Add(mesh.GetVertex(i));
    CqvFace* again = mesh.AddFace(chain);
    if (again == nullptr) {
        // The hole runs the other way round.
        CqvCollection<CqvVertex*> reversed;
        for (int i : {3, 2, 1, 0})
            reversed.Add(mesh.GetVertex(i));
        again = mesh.AddFace(reversed);
    }
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(mesh.GetFaceCount(), 6);
    // Three faces meet at a box corner and go with the vertex: 6 - 3 = 3. The vertices around it
    // stay.
    mesh.DeleteVertexAt(0);
    EXPECT_EQ(mesh.GetVertexCount(), 7);
    EXPECT_EQ(mesh.GetFaceCount(), 3);
    mesh.Clear();
    EXPECT_EQ(mesh.GetVertexCount(), 0);
    EXPECT_TRUE(mesh.IsUnedited());
}

TEST(MeshObjectTest, EdgeSharpnessAtAThreshold) {
    CsgMesh mesh;
    scenetest::BuildBox(mesh.GetTopoMesh());
    // Neighbouring box faces have normals 90 degrees apart. That is above 30, so all 12 edges are
    // sharp.
    mesh.UpdateEdgeSharpness(30.0);
    int sharp = 0;
    for (int i = 0; i < mesh.GetEdgeCount(); ++i)
        sharp += mesh.GetEdge(i)->sharp ? 1 : 0;
    EXPECT_EQ(sharp, 12);
    // 90 is below 120, so the same call must also take back the marks set before.
    mesh.UpdateEdgeSharpness(120.0);
    sharp = 0;
    for (int i = 0; i < mesh.GetEdgeCount(); ++i)
        sharp += mesh.GetEdge(i)->sharp ? 1 : 0;
    EXPECT_EQ(sharp, 0);
}
