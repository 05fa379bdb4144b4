/*
 * Checks when the parametric primitives rebuild their meshes and with which values. A setter or a
 * direct write to a property only stores the value; OnPropertyChanged with that property's id does
 * the rebuild, and only for ids the primitive depends on. The tests detect a rebuild by face
 * pointers, by a material id planted on a face, and by the geometry-changed flag. Results are
 * compared with meshes made directly by CqvTopoMeshCreator.
 */
#include "database/elements/CqvDoubleProperty.h"
#include "database/elements/CqvIntProperty.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgCircle.h"
#include "scene/objects/CsgCone.h"
#include "scene/objects/CsgCube.h"
#include "scene/objects/CsgCylinder.h"
#include "scene/objects/CsgPlane.h"
#include "scene/objects/CsgSphere.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

int SharpCount(CsgMesh& mesh) {
    int n = 0;
    for (int i = 0; i < mesh.GetEdgeCount(); ++i)
        n += mesh.GetEdge(i)->sharp ? 1 : 0;
    return n;
}

std::vector<std::string> PropertyNames(const CqvEntity& e) {
    std::vector<std::string> names;
    // Property ids run without gaps from 15000000, and the first id without a property ends the
    // list. A gap would therefore hide everything behind it.
    for (std::int32_t id = 15000000;; ++id) {
        const CqvProperty* p = e.GetPropertyById(id);
        if (p == nullptr)
            return names;
        names.push_back(p->GetName().ToCharString());
    }
}

} // namespace

TEST(PrimitivesTest, PlaneRebuildsForItsCountsAndSize) {
    // The plane has 3 * 2 = 6 faces. The third count, 5, is stored as a property but does not
    // enter the mesh.
    CsgPlane plane(2.0f, 3, 2, 5);
    EXPECT_EQ(plane.GetName(), "Plane");
    EXPECT_EQ(PropertyNames(plane), (std::vector<std::string>{"Transform", "X-Subdivisions", "Y-Subdivisions",
                                                              "Z-Subdivisions", "PlaneSize"}));
    EXPECT_EQ(plane.GetFaceCount(), 6);
    EXPECT_EQ(plane.GetPlaneSize(), 2.0);
    // This selection refers to a face that a rebuild replaces, so a rebuild must empty both the
    // selection and its drawer.
    plane.SetFaceSelected(0, true);

    // The transform and the third count change nothing.
    CqvFace* const first = plane.GetFace(0);
    // Id 15000005 is one past the plane's last property and has to be ignored like the two others.
    for (std::int32_t id : {15000000, 15000003, 15000005}) {
        plane.OnPropertyChanged(id);
        EXPECT_EQ(plane.GetFace(0), first) << id;
    }

    // Writing the value through the property bypasses the setters. The mesh follows only at the
    // next call, which gives 3 * 4 = 12 faces.
    dynamic_cast<CqvIntProperty*>(plane.GetPropertyById(15000002))->m_value = 4;
    plane.OnPropertyChanged(15000002);
    EXPECT_EQ(plane.GetFaceCount(), 12);
    EXPECT_FALSE(plane.HasSelectedFaces());
    EXPECT_EQ(plane.GetSelectedFacesDrawer().GetUsedCount(), 0);

    plane.SetPlaneSize(6.0f);
    CsgBoundingBox box;
    plane.GetBoundingBox(box, false);
    // The new size is stored but the box still has the old 2.0, because no rebuild has been asked
    // for.
    EXPECT_DOUBLE_EQ(box.GetSize().x, 2.0);
    plane.OnPropertyChanged(15000004);
    plane.GetBoundingBox(box, false);
    EXPECT_DOUBLE_EQ(box.GetSize().x, 6.0);
    EXPECT_EQ(plane.GetFaceCount(), 12);
}

TEST(PrimitivesTest, EachPrimitiveRebuildsForItsOwnParametersOnly) {
    struct Case {
        const char* name;
        std::function<Csg3DPrimitive*()> make;
        std::vector<std::string> properties;
        // Ids at which a rebuild is expected. The third count, 15000003, is absent for the sphere
        // and the circle, whose meshes do not depend on it.
        std::set<std::int32_t> rebuilds;
        int sharpAfterRebuild; // 1 sharp edges again, -1 only those the creator marks
    };
    const std::vector<std::string> base{"Transform", "X-Subdivisions", "Y-Subdivisions", "Z-Subdivisions"};
    auto with = [&](std::initializer_list<const char*> own) {
        std::vector<std::string> all = base;
        all.insert(all.end(), own.begin(), own.end());
        return all;
    };
    const Case cases[] = {
        {"Cube",
         [] { return new CsgCube(2.0f, 2, 2, 2); },
         with({"CubeSize"}),
         {15000001, 15000002, 15000003, 15000004},
         1},
        {"Sphere",
         [] { return new CsgSphere(1.0f, 360.0f, 8, 6); },
         with({"SphereRadius", "SphereAngle"}),
         {15000001, 15000002, 15000004, 15000005},
         -1},
        {"Cylinder",
         [] { return new CsgCylinder(1.0f, 2.0f, 360.0f, 8, 2, 1); },
         with({"CylinderRadius", "CylinderLength", "CylinderAngle"}),
         {15000001, 15000002, 15000003, 15000004, 15000005, 15000006},
         -1},
        {"Circle",
         [] { return new CsgCircle(1.0f, 360.0f, 8, 2, 3); },
         with({"CircleRadius", "CircleAngle"}),
         {15000001, 15000002, 15000004, 15000005},
         -1},
        {"Cone",
         [] { return new CsgCone(1.0f, 2.0f, 8, 2, 1); },
         with({"ConeRadius", "ConeLength"}),
         {15000001, 15000002, 15000003, 15000004, 15000005},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Csg3DPrimitive> primitive(c.make());
        EXPECT_EQ(primitive->GetName(), c.name);
        EXPECT_EQ(PropertyNames(*primitive), c.properties);
        ASSERT_GT(primitive->GetFaceCount(), 0);
        // The range ends one past the longest list, the cylinder's, so for every primitive at
        // least one unknown id is tried.
        for (std::int32_t id = 15000000; id <= 15000007; ++id) {
            // Rebuilt faces carry no material id (and may reuse the same memory).
            primitive->GetFace(0)->AddMaterialId(4242);
            const int faces = primitive->GetFaceCount();
            // Clearing the flag first makes the checks below speak of this one call and not of the
            // construction or an earlier id.
            primitive->ClearGeometryChanged();
            primitive->OnPropertyChanged(id);
            if (c.rebuilds.count(id)) {
                EXPECT_FALSE(primitive->GetFace(0)->HasMaterialId(4242)) << id;
                // No parameter was changed, so a rebuild has to give the same number of faces
                // again.
                EXPECT_EQ(primitive->GetFaceCount(), faces) << id;
                EXPECT_TRUE(primitive->IsGeometryChanged());
                // A value of -1 skips this check; the creator's own marks are examined in the next
                // test.
                if (c.sharpAfterRebuild >= 0) {
                    EXPECT_EQ(SharpCount(*primitive) > 0, c.sharpAfterRebuild == 1) << id;
                }
            } else {
                EXPECT_TRUE(primitive->GetFace(0)->HasMaterialId(4242)) << id;
                EXPECT_FALSE(primitive->IsGeometryChanged()) << id;
            }
        }
    }
}

TEST(PrimitivesTest, ParametersReachTheCreator) {
    // The cone is sharpened at 30 degrees when made, not when rebuilt: then
    // only the edges the creator marks itself stay sharp.
    CsgCone cone(1.0f, 2.0f, 8, 2, 1);
    const int made = SharpCount(cone);
    cone.OnPropertyChanged(CsgCone::kRadiusId);
    EXPECT_LT(SharpCount(cone), made);
    CqvTopoMesh plain;
    // The same arguments go to the creator directly, giving a mesh that never went through the
    // sharpening of CsgCone.
    CqvTopoMeshCreator(&plain).CreateCone(1.0f, 2.0f, 8, 2, 1);
    int creatorSharp = 0;
    for (int i = 0; i < plain.GetEdgeCount(); ++i)
        creatorSharp += plain.GetEdge(static_cast<std::uint32_t>(i))->sharp ? 1 : 0;
    EXPECT_EQ(SharpCount(cone), creatorSharp);

    // A counts change rebuilds with the new counts; the setters alone wait.
    CsgCube cube(CqvVect3<double>(1, 2, 3), 2.0f, 1, 1, 1);
    EXPECT_EQ(cube.GetTransformParams().GetTranslation().z, 3);
    EXPECT_EQ(cube.GetFaceCount(), 6);
    // A cube has 12 edges, all at right angles, and all of them start out sharp.
    EXPECT_EQ(SharpCount(cube), 12);
    cube.SetXSubdivisions(2);
    EXPECT_EQ(cube.GetFaceCount(), 6);
    cube.OnPropertyChanged(Csg3DPrimitive::kXSubdivisionsId);
    // Two cells on x and one each on y and z give 2 * (2 + 1 + 2) = 10 faces.
    EXPECT_EQ(cube.GetFaceCount(), 10);
    EXPECT_EQ(CsgCube(1.0f, 1, 1, 1).GetTransformParams().GetTranslation().z, 0);

    // 180 degrees reaches the creator as pi in single precision.
    CsgSphere half(1.5f, 180.0f, 8, 4);
    EXPECT_EQ(half.GetAngle(), 180.0);
    CqvTopoMesh expected;
    // The vertices are compared for exact equality below, so the angle must be rounded to single
    // precision in the same way here.
    CqvTopoMeshCreator(&expected).CreateSphere(1.5f, static_cast<float>(3.141592653589793), 8, 4);
    // A fatal check, because the loop uses one count to index both meshes.
    ASSERT_EQ(half.GetVertexCount(), expected.GetVertexCount());
    for (int i = 0; i < half.GetVertexCount(); ++i) {
        EXPECT_EQ(half.GetVertex(i)->x, expected.GetVertex(static_cast<std::uint32_t>(i))->x);
        EXPECT_EQ(half.GetVertex(i)->z, expected.GetVertex(static_cast<std::uint32_t>(i))->z);
    }
    // The sphere's constructor takes only two counts, and the third property then reads 1.
    EXPECT_EQ(half.GetZSubdivisions(), 1);
}
