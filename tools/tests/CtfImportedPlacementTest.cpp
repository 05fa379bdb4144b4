// The imported-object placement: a hand-written QVML file read into one
// mesh, placed with the box's four clicks through the window dispatcher, and
// the reader's fuzz seeds replayed.
#include "PlacementToolHarness.h"

#include "mesh/CqvFace.h"
#include "scene/CsgCube.h"
#include "tools/CtfImportedObjectPlacementTool.h"
#include "tools/fuzz/ImportFuzzEntry.h"

#include <fstream>
#include <iterator>

namespace {

using toolstest::ExpectNear;
using toolstest::PlacementFixture;
using Vect = CqvVect3<double>;

std::string Seed(const char* name) {
    return std::string(TF_TEST_DATA_DIR) + "/import-seeds/" + name;
}

// Compares squared distances, so 1e-18 means the vertex lies within 1e-9 of the world point.
bool HasVertexAt(CsgMesh& mesh, const Vect& world) {
    CqvCollection<CqvVertex*>& vs = mesh.GetTopoMesh().Vertices();
    for (int i = 0; i < vs.GetCount(); ++i) {
        const Vect p = mesh.LocalToWorld(Vect(vs[i]->x, vs[i]->y, vs[i]->z));
        const Vect d = p - world;
        if (d.Dot(d) < 1e-18)
            return true;
    }
    return false;
}

// The expected pivot is the mean of the three origins by component: (1 + 0 + 2) / 3, (0 + 2 + 1) /
// 3 and (0 + 0 + 3) / 3, which is (1, 1, 1). The mesh origin and the rotation pivot must both land
// there.
TEST(ImportedObjectLoad, ThreeObjectsMergeIntoOneMeshPivotedAtTheirMeanOrigin) {
    CtfImportedObjectPlacementTool tool;
    std::unique_ptr<CsgTransformed> object = tool.LoadObject(CqvString(Seed("three-objects.qvml").c_str()));
    auto* mesh = dynamic_cast<CsgMesh*>(object.get());
    ASSERT_NE(mesh, nullptr);
    // The merged result must be a plain mesh, not one of the parametric primitives.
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
    // The second object's origin (0, 2, 0) plus its turned vertex (0, 0, 1).
    EXPECT_TRUE(HasVertexAt(*mesh, Vect(0, 2, 1)));
    EXPECT_TRUE(HasVertexAt(*mesh, Vect(2, 1, 4)));
}

// A file without a project, a file cut short and a path that does not exist all end in a null
// object, not in an empty mesh.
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
        // -3 is a marker local to this test: the case has no fixed result and must only differ
        // from kToolsFuzzBroken.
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
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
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
    // The clicks span a box: p0 to p1 gives the first side of 2, p2 the second side of 2, and up
    // the height of 3.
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
    // After the last click the tool is back at step -1 and holds no object, since the mesh now
    // belongs to the document.
    EXPECT_EQ(tool->GetStep(), -1);
    EXPECT_EQ(tool->GetObjectToPlace(), nullptr);
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    std::vector<CsgMesh*> added = Added();
    ASSERT_EQ(added.size(), 1u);
    // The box only guides the placement; no cube may be left in the document in place of the
    // imported mesh.
    EXPECT_EQ(dynamic_cast<CsgCube*>(added[0]), nullptr);
    EXPECT_EQ(added[0]->GetFaceCount(), 3);
    Vect min, max;
    // The three merged faces are fitted to the clicked box, so their bounds run from (0, 0, 0) to
    // (2, 2, 3) whatever size the file gave them.
    WorldBounds(*added[0], min, max);
    ExpectNear(min, Vect(0, 0, 0), 1e-6);
    ExpectNear(max, Vect(2, 2, 3), 1e-6);
    Actions().Undo(1, false);
    EXPECT_TRUE(Added().empty());
}

TEST_F(ImportedPlacementTest, ACancelledDialogOrAFileWithoutProjectAddsNothing) {
    auto* tool = Start<CtfImportedObjectPlacementTool>();
    const CqvString noProject(Seed("no-project.qvml").c_str());
    // The null path is the cancelled dialog; both cases must end in the same idle state.
    for (const CqvString* path : {static_cast<const CqvString*>(nullptr), &noProject}) {
        // Cleared so that the text left by the previous pass cannot satisfy the check below.
        texts.instruction.clear();
        EXPECT_FALSE(tool->Import(path));
        EXPECT_EQ(tool->GetStep(), -1);
        EXPECT_EQ(tool->GetObjectToPlace(), nullptr);
        EXPECT_EQ(texts.instruction, Tag(8000106));
        // A click and the Return key after a refused import must find nothing to place, hence no
        // undo step and no mesh.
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
