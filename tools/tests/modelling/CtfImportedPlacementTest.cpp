// The imported-object placement: a hand-written QVML file read into one
// mesh, placed with the box's four clicks through the window dispatcher, and
// the reader's fuzz seeds replayed.
#include "PlacementToolHarness.h"

#include "mesh/CqvFace.h"
#include "qvml/geometry/CqvmlTransform.h"
#include "scene/objects/CsgCube.h"
#include "scene/files/qvProjectQvml.h"
#include "tools/modelling/CtfImportedObjectPlacementTool.h"
#include "tools/fuzz/ImportFuzzEntry.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

using toolstest::ExpectNear;
using toolstest::PlacementFixture;
using Vect = CqvVect3<double>;

std::string Seed(const char* name) {
    return std::string(TF_TEST_DATA_DIR) + "/import-seeds/" + name;
}

bool HasVertexAt(CsgMesh& mesh, const Vect& world) {
    CqvEntityList<CqvVertex>& vs = mesh.GetTopoMesh().Vertices();
    for (int i = 0; i < vs.GetCount(); ++i) {
        const Vect p = mesh.LocalToWorld(Vect(vs[i]->x, vs[i]->y, vs[i]->z));
        const Vect d = p - world;
        if (d.Dot(d) < 1e-18)
            return true;
    }
    return false;
}

TEST(ImportedObjectLoad, ThreeObjectsMergeIntoOneMeshPivotedAtTheirMeanOrigin) {
    CtfImportedObjectPlacementTool tool;
    std::unique_ptr<CsgTransformed> object = tool.LoadObject(CqvString(Seed("three-objects.qvml").c_str()));
    auto* mesh = dynamic_cast<CsgMesh*>(object.get());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(dynamic_cast<Csg3DPrimitive*>(mesh), nullptr);
    ASSERT_EQ(mesh->GetFaceCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(mesh->GetFace(i)->HasNoMaterial()) << i;
    // Origins (1, 0, 0), (0, 2, 0) and (2, 1, 3).
    ExpectNear(mesh->LocalToWorld(Vect()), Vect(1, 1, 1), 1e-12);
    ExpectNear(mesh->LocalToWorld(mesh->GetTransformParams().GetRotationPivot()), Vect(1, 1, 1), 1e-12);
    // The vertices stay where the file put them; (90, 0, 0) degrees turn the
    // second object's (0, 1, 0) onto +z.
    EXPECT_TRUE(HasVertexAt(*mesh, Vect(2, 0, 0)));
    EXPECT_TRUE(HasVertexAt(*mesh, Vect(0, 2, 1)));
    EXPECT_TRUE(HasVertexAt(*mesh, Vect(2, 1, 4)));
}

// A scaled, turned object whose pivots were moved comes in where it was
// written, each vertex in its place.
TEST(ImportedObjectLoad, AScaledObjectWithMovedPivotsComesInWhereItWasWritten) {
    CsgTransformParams written;
    written.SetScaling(Vect(2.0, 0.5, 3.0));
    written.SetRotation(Vect(0.3, -0.2, 0.9));
    written.SetRotationPivot(Vect(1.0, -2.0, 0.5));
    written.SetScalingPivot(Vect(-1.0, 1.5, 2.0));
    written.SetScaling(Vect(1.5, 0.75, 2.5));
    written.SetTranslation(Vect(4.0, 5.0, 6.0));
    CqvmlTransform element;
    ASSERT_TRUE(WriteTransform(written, element));
    std::string xf = "<XF>";
    const auto add = [&xf](const char* tag, const auto* c) {
        char text[160];
        std::snprintf(text, sizeof text, "<%s x=\"%.17g\" y=\"%.17g\" z=\"%.17g\"/>", tag, c->GetX(), c->GetY(),
                      c->GetZ());
        xf += text;
    };
    add("T", element.GetTranslation());
    add("R", element.GetRotation());
    add("S", element.GetScaling());
    add("SP", element.GetScalingPivot());
    add("SPC", element.GetScalingCompensation());
    add("RP", element.GetRotationPivot());
    add("RPC", element.GetRotationCompensation());
    add("RA", element.GetRotationAxis());
    xf += "</XF>";
    const std::string file = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
                             "<QVML v=\"1.2.2\"><SOBJ n=\"moved\">" +
                             xf +
                             "<MESH><V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/>"
                             "<V x=\"0\" y=\"1\" z=\"2\"/><F v=\"1 2 3\"/></MESH></SOBJ></QVML>";
    std::unique_ptr<CsgTransformed> object =
        CtfImportedObjectPlacementTool::LoadObjectFromMemory(file.data(), file.size());
    auto* mesh = dynamic_cast<CsgMesh*>(object.get());
    ASSERT_NE(mesh, nullptr);
    for (const Vect& local : {Vect(0, 0, 0), Vect(1, 0, 0), Vect(0, 1, 2)}) {
        const Vect world = written.TransformPoint(local);
        EXPECT_TRUE(HasVertexAt(*mesh, world)) << world.x << " " << world.y << " " << world.z;
    }
}

TEST(ImportedObjectLoad, FilesThatGiveNoObject) {
    CtfImportedObjectPlacementTool tool;
    for (const char* name : {"no-project.qvml", "truncated.qvml", "missing-file.qvml"})
        EXPECT_EQ(tool.LoadObject(CqvString(Seed(name).c_str())), nullptr) << name;
    // A scene object without mesh is skipped; the others come in.
    std::unique_ptr<CsgTransformed> object = tool.LoadObject(CqvString(Seed("meshless.qvml").c_str()));
    auto* mesh = dynamic_cast<CsgMesh*>(object.get());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetFaceCount(), 1);
    ExpectNear(mesh->LocalToWorld(Vect()), Vect(0, 0, 4), 1e-12);
}

TEST(ImportedObjectLoad, FuzzSeedsReplay) {
    struct Case {
        const char* name;
        int expected; // faces, or the refusal; never broken
    };
    const Case cases[] = {{"three-objects.qvml", 3},
                          {"no-project.qvml", kToolsFuzzRefused},
                          {"meshless.qvml", 1},
                          {"truncated.qvml", kToolsFuzzRefused},
                          {"bad-indices.qvml", -3}};
    for (const Case& c : cases) {
        std::ifstream in(Seed(c.name), std::ios::binary);
        ASSERT_TRUE(in) << c.name;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const int result =
            toolsFuzzImportedObject(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        EXPECT_NE(result, kToolsFuzzBroken) << c.name;
        if (c.expected != -3) {
            EXPECT_EQ(result, c.expected) << c.name;
        }
    }
}

class ImportedPlacementTest : public PlacementFixture {};

TEST_F(ImportedPlacementTest, TheObjectFollowsTheBoxAndIsAddedInsteadOfIt) {
    const Vect p0(0, 0, 0), p1(2, 0, 0), p2(2, 2, 0), up(2, 2, 3);
    AddReference({p0, p1, p2, up});
    auto* tool = Start<CtfImportedObjectPlacementTool>();
    const CqvString path(Seed("three-objects.qvml").c_str());
    ASSERT_TRUE(tool->Import(&path));
    EXPECT_EQ(tool->GetKind(), CtfObjectPlacementTool::kImported);
    ASSERT_NE(tool->GetObjectToPlace(), nullptr);
    ClickAt(p0);
    EXPECT_EQ(texts.instruction, Tag(8000105) + Tag(8000104) + Tag(8000108));
    ClickAt(p1);
    EXPECT_EQ(texts.instruction, Tag(8000105) + Tag(8000104) + Tag(8000113));
    ClickAt(p2);
    ClickAt(up);
    EXPECT_EQ(tool->GetStep(), -1);
    EXPECT_EQ(tool->GetObjectToPlace(), nullptr);
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    std::vector<CsgMesh*> added = Added();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(dynamic_cast<CsgCube*>(added[0]), nullptr);
    EXPECT_EQ(added[0]->GetFaceCount(), 3);
    Vect min, max;
    WorldBounds(*added[0], min, max);
    ExpectNear(min, Vect(0, 0, 0), 1e-6);
    ExpectNear(max, Vect(2, 2, 3), 1e-6);
    Actions().Undo(1, false);
    EXPECT_TRUE(Added().empty());
}

// The object's own box is fitted to the drawn box: its own x runs along the
// first edge, its own y up the height and its own -z across the second edge,
// whatever its placement before; each scale mode sizes the box as for the
// plain box tool, the no-scale box having the object's own size.
TEST_F(ImportedPlacementTest, TheObjectFillsTheDrawnBoxInEveryScaleMode) {
    // First edge along +y (3 long), second edge towards -x (2 wide), and a
    // height point 1.5 above or below the base.
    const Vect p0(0, 0, 0), p1(0, 3, 0), p2(-2, 3, 0), up(-2, 3, 1.5), down(-2, 3, -1.5);
    // Own box x 1..2, y -1..1, z -2..2: size (1, 2, 4). The corners
    // a (x min, y min, z max), b (x max, y min, z max), c (x max, y min,
    // z min) and d (x min, y max, z max) go to p0, the first edge's end, the
    // second edge's end and the top above p0.
    const Vect a(1, -1, 2), b(2, -1, 2), c(2, -1, -2), d(1, 1, 2);
    struct Case {
        const char* name;
        int mode; // 0 no scale, 1 uniform, 2 free
        bool flat; // the object has no extent along its own y
        Vect fourth;
        Vect min, max;
        // Where a, b, c and d land; unchecked for a flat or a mirrored box.
        std::array<Vect, 4> corners;
    };
    const Case cases[] = {
        {"free", 2, false, up, {-2, 0, 0}, {0, 3, 1.5}, {{{0, 0, 0}, {0, 3, 0}, {-2, 3, 0}, {0, 0, 1.5}}}},
        {"uniform", 1, false, up, {-3, 0, 0}, {0, 3, 3}, {{{0, 0, 0}, {0, 3, 0}, {-3, 3, 0}, {0, 0, 3}}}},
        {"no scale", 0, false, up, {-4, 0, 0}, {0, 1, 2}, {{{0, 0, 0}, {0, 1, 0}, {-4, 1, 0}, {0, 0, 2}}}},
        // Below the base the added object is not mirrored.
        {"free below", 2, false, down, {-2, 0, -1.5}, {0, 3, 0}, {}},
        {"uniform below", 1, false, down, {-3, 0, -3}, {0, 3, 0}, {}},
        // Without height the object stays flat, half-way up the box.
        {"flat", 2, true, up, {-2, 0, 0.75}, {0, 3, 0.75}, {}},
    };
    AddReference({p0, p1, p2, up, down});
    auto* tool = Start<CtfImportedObjectPlacementTool>();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetScaleMode(k.mode);
        const Vect y(0, k.flat ? 0.0 : 1.0, 0);
        std::unique_ptr<CsgMesh> object =
            Triangles({{{Vect(a.x, -y.y, a.z), Vect(b.x, -y.y, b.z), Vect(c.x, -y.y, c.z)}},
                       {{Vect(a.x, -y.y, a.z), Vect(d.x, y.y, d.z), Vect(b.x, -y.y, b.z)}}});
        // Where the object stood before does not matter.
        object->GetTransformParams().SetTranslation(Vect(5, 5, 5));
        object->GetTransformParams().SetRotation(Vect(0.3, 0.2, 0.1));
        tool->BeginPlacement(std::move(object));
        for (const Vect& p : {p0, p1, p2})
            ClickAt(p);
        // While the height is being chosen the object fills the preview box.
        MoveTo(up);
        auto* preview = dynamic_cast<CsgMesh*>(const_cast<CsgTransformed*>(tool->GetPreview()));
        auto* placing = dynamic_cast<CsgMesh*>(const_cast<CsgTransformed*>(tool->GetObjectToPlace()));
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(placing, nullptr);
        Vect boxMin, boxMax, min, max;
        WorldBounds(*preview, boxMin, boxMax);
        WorldBounds(*placing, min, max);
        if (k.flat) {
            boxMin.z = boxMax.z = 0.5 * (boxMin.z + boxMax.z);
        }
        ExpectNear(min, boxMin, 1e-6);
        ExpectNear(max, boxMax, 1e-6);

        ClickAt(k.fourth);
        view->Move(0, 0);
        ASSERT_EQ(tool->GetStep(), -1);
        std::vector<CsgMesh*> added = Added();
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(dynamic_cast<CsgCube*>(added[0]), nullptr);
        const Vect s = added[0]->GetTransformParams().GetScaling();
        EXPECT_GT(s.x * s.y * s.z, 0.0);
        WorldBounds(*added[0], min, max);
        ExpectNear(min, k.min, 1e-6);
        ExpectNear(max, k.max, 1e-6);
        if (!k.flat && k.fourth.z > 0) {
            const Vect own[4] = {a, b, c, d};
            for (int i = 0; i < 4; ++i)
                ExpectNear(added[0]->LocalToWorld(own[i]), k.corners[static_cast<std::size_t>(i)], 1e-6);
        }
        Actions().Undo(1, false);
        ASSERT_TRUE(Added().empty());
    }
}

TEST_F(ImportedPlacementTest, ACancelledDialogOrAFileWithoutProjectAddsNothing) {
    auto* tool = Start<CtfImportedObjectPlacementTool>();
    const CqvString noProject(Seed("no-project.qvml").c_str());
    for (const CqvString* path : {static_cast<const CqvString*>(nullptr), &noProject}) {
        texts.instruction.clear();
        EXPECT_FALSE(tool->Import(path));
        EXPECT_EQ(tool->GetStep(), -1);
        EXPECT_EQ(tool->GetObjectToPlace(), nullptr);
        EXPECT_EQ(texts.instruction, Tag(8000106));
        view->Click(50, 50);
        view->Key(VK_RETURN);
        EXPECT_EQ(Actions().GetUndoCount(), 0);
        EXPECT_TRUE(Meshes().empty());
    }
    // An abandoned object goes with the tool's reset, not into the document.
    const CqvString three(Seed("three-objects.qvml").c_str());
    ASSERT_TRUE(tool->Import(&three));
    tool->ResetPlacement();
    EXPECT_EQ(tool->GetObjectToPlace(), nullptr);
    EXPECT_TRUE(Meshes().empty());
}

} // namespace
