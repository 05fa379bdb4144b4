// The translate manipulator driven through the tool controller in the
// off-screen view: a drag of the X handle moves the selection by the
// displacement of the pick rays on the X axis, as one undoable action.
#include "ManipTestHarness.h"

#include "kernel/data/CqvActionManager.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "kernel/data/CqvSubscriber.h"
#include "tools/manipulators/CqvTransformChangeNotifier.h"
#include "tools/manipulators/CtfManipTranslate.h"

#include <set>

namespace {

using namespace maniptest;

// Counts the notices that a committed drag publishes.
class TransformChanges : public CqvSubscriber {
public:
    // The subscription starts on construction, so an instance counts just the notices sent during
    // its own life. The drag test creates it right before the drag, which keeps anything published
    // during setup out of the count.
    TransformChanges() { Subscribe(CqvTransformChangeNotifier::kClassId, CqvTransformChangeNotifier::kSubId); }
    void Notify(CqvNotifier&) override { ++count; }
    int count = 0;
};

class TranslateTest : public ManipFixture {
protected:
    CtfManipTranslate& Manip() { return manipulators->GetTranslateManip(); }

    // The window pixel on the X handle's arrow head.
    CqvPoint XHandlePixel() {
        const Vect p = Manip().GetPlacement().GetTranslation();
        // Starting from the world size of 100 pixels at the manipulator keeps the aim point on the
        // handle at whatever scale the view has. If 100 pixels span 2 units there, the point lies
        // 2.1 units out along the placement's own X direction.
        const double s = context.GetWorldSizeOfPixels(p, 100);
        const Vect x = Manip().GetPlacement().TransformVector(Vect(1.0, 0.0, 0.0));
        return WindowPixel(p + x * (s * 1.05));
    }
    // Entry i belongs to vertex i of the mesh, so the component test can match positions with
    // selected indices. World positions show a change of the local vertices as well as one of the
    // object's transform.
    std::vector<Vect> WorldVertices(CsgMesh& mesh) {
        std::vector<Vect> out;
        for (int i = 0; i < mesh.GetVertexCount(); ++i) {
            const CqvVertex* v = mesh.GetVertex(i);
            out.push_back(mesh.LocalToWorld(Vect(v->x, v->y, v->z)));
        }
        return out;
    }
    CqvActionManager& Actions() { return main.GetActionManager(); }
};

TEST_F(TranslateTest, AnXHandleDragMovesTheObjectsByTheRayDisplacementAsOneUndoStep) {
    // Places whose sums round, so that moving back would not be exact.
    CsgMesh* a = AddBox(Vect(-2.9, -1.3, 0.1));
    CsgMesh* b = AddBox(Vect(-1.1, 0.7, 0.3));
    controller->ShowTranslate();
    ASSERT_TRUE(Manip().IsActive());
    ASSERT_EQ(Manip().GetTargets().size(), 2u);
    // Two objects: the manipulator stands at the mean of their origins.
    EXPECT_NEAR(Manip().GetPlacement().GetTranslation().x, -2.0, 1e-12);
    // From the two places above: (-2.9 - 1.1) / 2 = -2.0 in x and (-1.3 + 0.7) / 2 = -0.3 in y.
    EXPECT_NEAR(Manip().GetPlacement().GetTranslation().y, -0.3, 1e-12);
    // These are copies, because the drag changes the transforms that a and b hold.
    const CsgTransformParams startA(a->GetTransformParams()), startB(b->GetTransformParams());

    const CqvPoint from = XHandlePixel();
    const CqvPoint to(from.x + 40, from.y);
    TransformChanges changes;
    DragThroughController(from, to, 4);
    // The drag has four steps but gives one notice, so the steps in between must publish none.
    EXPECT_EQ(changes.count, 1);

    // The axis runs through the target's pivot (the last box in id order).
    const Eigen::Vector3d o = E(b->LocalToWorld(Vect(0.0, 0.0, 0.0)));
    // Each pixel's pick ray has a nearest point on the axis line, and the expected move is the
    // difference of the two. With nearest points at x = 0.4 and x = 1.5, d.x() would be 1.1.
    const Eigen::Vector3d d = NearestOnLine(to, o, Eigen::Vector3d::UnitX()) -
                              NearestOnLine(from, o, Eigen::Vector3d::UnitX());
    // Without this lower bound, a displacement near zero would let the checks below pass on boxes
    // that never moved.
    EXPECT_GT(d.x(), 0.9);
    for (auto [mesh, start] : {std::pair{a, &startA}, std::pair{b, &startB}}) {
        const Vect t = mesh->GetTransformParams().GetTranslation();
        // The x value comes out of ray arithmetic and gets a tolerance. The y and z values must be
        // bit for bit the old ones, since an X drag may not touch them.
        EXPECT_NEAR(t.x, start->GetTranslation().x + d.x(), 1e-9);
        EXPECT_EQ(t.y, start->GetTranslation().y);
        EXPECT_EQ(t.z, start->GetTranslation().z);
    }
    EXPECT_EQ(Actions().GetUndoCount(), 1);
    EXPECT_EQ(Manip().GetPressedHandle(), 0);

    Actions().Undo(1, false);
    EXPECT_TRUE(a->GetTransformParams() == startA);
    EXPECT_TRUE(b->GetTransformParams() == startB);
    // Comparing the raw coordinate exactly keeps this check independent of how operator== compares
    // two transforms.
    EXPECT_EQ(a->GetTransformParams().GetTranslation().x, startA.GetTranslation().x);
    EXPECT_EQ(b->GetTransformParams().GetTranslation().x, startB.GetTranslation().x);
    Actions().Redo(1);
    EXPECT_NEAR(a->GetTransformParams().GetTranslation().x, startA.GetTranslation().x + d.x(), 1e-9);
    EXPECT_NEAR(b->GetTransformParams().GetTranslation().x, startB.GetTranslation().x + d.x(), 1e-9);
}

TEST_F(TranslateTest, AClickOnAHandleWithoutMotionRecordsNothing) {
    AddBox(Vect(-2.0, 0.0, 0.0));
    controller->ShowTranslate();
    const CqvPoint at = XHandlePixel();
    const CqvToolEvent down = Press(at);
    // This step picks the target that the button events then go to, so it has to come before
    // OnButtonDown.
    controller->PrepareButtonDown(down);
    EXPECT_EQ(controller->GetTarget(), &Manip());
    controller->OnButtonDown(down);
    EXPECT_EQ(Manip().GetPressedHandle(), 1);
    controller->OnButtonUp(DragTo(at));
    // A press and release on the same pixel must not leave an empty step in the undo list.
    EXPECT_EQ(Actions().GetUndoCount(), 0);
}

// Selected components of one box: only their vertices move, by the ray
// displacement; undo brings them back; the mesh stays sound.
struct ComponentCase {
    const char* name;
    std::int32_t mode;
};

class TranslateComponents : public TranslateTest, public ::testing::WithParamInterface<ComponentCase> {};

TEST_P(TranslateComponents, SelectedComponentsMoveAlongXAndComeBack) {
    CsgMesh* box = AddBox(Vect(-2.0, -1.0, 0.0));
    AddBox(Vect(2.0, 2.0, 0.0), false);
    SetMode(GetParam().mode);
    CqvCollection<int> moved;
    switch (GetParam().mode) {
    case CsgScene::kVertexMode:
        box->SetVertexSelected(0, true);
        box->SetVertexSelected(6, true);
        box->GetSelectedVertexIndices(moved);
        break;
    case CsgScene::kEdgeMode:
        box->SetEdgeSelected(0, true);
        // Whatever the mode, the collection holds vertex indices, here the ends of the selected
        // edge, so the checks below need no case for each mode.
        box->GetVertexIndicesOfSelectedEdges(moved);
        break;
    default:
        box->SetFaceSelected(1, true);
        box->GetVertexIndicesOfSelectedFaces(moved);
        break;
    }
    // The set drops repeated indices and gives a direct membership test for each vertex in the
    // loop below.
    std::set<int> movedSet;
    for (int i = 0; i < moved.GetCount(); ++i)
        movedSet.insert(moved[i]);
    controller->ShowTranslate();
    ASSERT_EQ(Manip().GetTargets().size(), 1u);
    const std::vector<Vect> before = WorldVertices(*box);
    // Read before the drag, because the axis used for the expected displacement runs through the
    // starting place of the manipulator.
    const Vect origin = Manip().GetPlacement().GetTranslation();

    const CqvPoint from = XHandlePixel();
    const CqvPoint to(from.x + 40, from.y);
    DragThroughController(from, to, 5);

    const Eigen::Vector3d d = NearestOnLine(to, E(origin), Eigen::Vector3d::UnitX()) -
                              NearestOnLine(from, E(origin), Eigen::Vector3d::UnitX());
    EXPECT_GT(d.x(), 0.9);
    const std::vector<Vect> after = WorldVertices(*box);
    for (std::size_t i = 0; i < after.size(); ++i) {
        // A vertex of the selection should shift by d.x(), and one outside it by 0.0. The same
        // loop therefore also catches neighbours dragged along by mistake.
        const double dx = movedSet.count(static_cast<int>(i)) ? d.x() : 0.0;
        EXPECT_NEAR(after[i].x, before[i].x + dx, 1e-9) << "vertex " << i;
        EXPECT_NEAR(after[i].y, before[i].y, 1e-9);
        EXPECT_NEAR(after[i].z, before[i].z, 1e-9);
    }
    EXPECT_TRUE(CheckMeshInvariants(box->GetTopoMesh()));
    EXPECT_EQ(Actions().GetUndoCount(), 1);

    Actions().Undo(1, false);
    const std::vector<Vect> undone = WorldVertices(*box);
    for (std::size_t i = 0; i < undone.size(); ++i) {
        EXPECT_NEAR(undone[i].x, before[i].x, 1e-12);
        EXPECT_NEAR(undone[i].y, before[i].y, 1e-12);
    }
    EXPECT_TRUE(CheckMeshInvariants(box->GetTopoMesh()));
    Actions().Redo(1);
    // Every mode selects at least one component, so the set is not empty and begin() can be
    // dereferenced. One moved vertex is enough to show that the redo applied the displacement
    // again.
    EXPECT_NEAR(WorldVertices(*box)[*movedSet.begin()].x, before[*movedSet.begin()].x + d.x(), 1e-9);
    EXPECT_TRUE(CheckMeshInvariants(box->GetTopoMesh()));
}

// The name of each case becomes the last part of the test name, so it must be unique and made of
// characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Modes, TranslateComponents,
                         ::testing::Values(ComponentCase{"vertices", CsgScene::kVertexMode},
                                           ComponentCase{"edges", CsgScene::kEdgeMode},
                                           ComponentCase{"faces", CsgScene::kFaceMode}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
