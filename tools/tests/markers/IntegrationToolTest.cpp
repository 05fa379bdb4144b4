// The integration tool: the selected box becomes the tool's group; point
// pairs put its vertices on their targets (one keeps the on-screen size, two
// scale and turn, three also hinge towards the third); a fourth pair is
// refused; Ctrl and the right button scale down to a floor of 0.01; Enter
// bakes world positions and default transforms as one undo step; objects
// lent back to the scene for a save return to the placement in hand; boxes
// at negative coordinates place finitely.
#include "ManipTestHarness.h"

#include "kernel/data/CqvActionManager.h"
#include "kernel/preferences/CtfkToolProperties.h"
#include "scene/graph/CsgGroup.h"
#include "scene/objects/CsgIntersectionElement.h"
#include "tools/markers/CtfIntegrationTool.h"

namespace {

using namespace maniptest;

constexpr std::int32_t kEnter = 10;

class IntegrationToolTest : public ManipFixture {
protected:
    void SetUp() override {
        ManipFixture::SetUp();
        if (IsSkipped())
            return;
        Record().SetDynamicMode(true);
        Record().SetScale(1.0);
    }
    CtfkToolProperties& Record() { return *host.GetToolProperties(18); }
    CqvActionManager& Actions() { return main.GetActionManager(); }
    static int IndexOf(CsgMesh& mesh, const Vect& local) {
        for (int i = 0; i < static_cast<int>(mesh.GetTopoMesh().Vertices().GetCount()); ++i) {
            const CqvVertex* v = mesh.GetVertex(i);
            if (v != nullptr && v->x == local.x && v->y == local.y && v->z == local.z)
                return i;
        }
        return -1;
    }
    void AddPair(CsgMesh& mesh, const Vect& local, const Vect& target) {
        tool.SetPickedMesh(&mesh);
        tool.AddSourcePoint(
            CsgIntersectionElement(Vect(0, 0, 0), mesh.GetId(), CsgIntersectionElement::kVertex, IndexOf(mesh, local)));
        tool.AddTargetPoint(CsgIntersectionElement(target));
    }
    static void ExpectNear(const Vect& a, const Vect& b, double tolerance) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
    static bool Finite(const CqvMatrix4& m) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (!std::isfinite(m(r, c)))
                    return false;
        return true;
    }

    CtfIntegrationTool tool;
};

TEST_F(IntegrationToolTest, PairsPutTheModelPointsOnTheirTargets) {
    CsgMesh* box = AddBox(Vect(-3.0, -2.0, 0.0));
    tool.Activate();
    ASSERT_NE(tool.GetModelGroup(), nullptr);
    ASSERT_EQ(tool.GetModelGroup()->GetChildCount(), 1);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(tool.GetModelSize(), 2.0);

    // One pair: the point lands on its target at the on-screen size.
    const Vect a(1.0, 1.0, 1.0), b(-1.0, 1.0, 1.0), c(-1.0, -1.0, -1.0);
    const Vect ta(0.5, 0.25, -0.5), tb(2.0, 3.0, 1.0), tc(4.0, -2.0, 0.0);
    AddPair(*box, a, ta);
    tool.UpdateGroupTransform(&view);
    ExpectNear(box->LocalToWorld(a), ta, 1e-9);
    const double size = context.GetWorldSizeOfPixels(ta, 100) / 2.0;
    ExpectNear(tool.GetModelGroup()->GetTransformParams().GetScaling(), Vect(size, size, size), 1e-12);

    // Two pairs: both points on their targets.
    AddPair(*box, b, tb);
    tool.UpdateGroupTransform(&view);
    ExpectNear(box->LocalToWorld(a), ta, 1e-9);
    ExpectNear(box->LocalToWorld(b), tb, 1e-9);

    // Three: the third turns into the half-plane of its target about the
    // first two.
    AddPair(*box, c, tc);
    tool.UpdateGroupTransform(&view);
    ExpectNear(box->LocalToWorld(a), ta, 1e-9);
    ExpectNear(box->LocalToWorld(b), tb, 1e-9);
    const Eigen::Vector3d e = (E(tb) - E(ta)).normalized();
    const auto planar = [&](const Vect& p) {
        const Eigen::Vector3d v = E(p) - E(ta);
        return Eigen::Vector3d(v - e * v.dot(e));
    };
    const Eigen::Vector3d model = planar(box->LocalToWorld(c)), target = planar(tc);
    EXPECT_NEAR(model.cross(target).norm() / (model.norm() * target.norm()), 0.0, 1e-9);
    EXPECT_GT(model.dot(target), 0.0);
    tool.Deactivate();
}

TEST_F(IntegrationToolTest, AFourthPairIsRefused) {
    CsgMesh* box = AddBox(Vect(0.0, 0.0, 0.0));
    tool.Activate();
    AddPair(*box, Vect(1.0, 1.0, 1.0), Vect(1.0, 1.0, 1.0));
    AddPair(*box, Vect(-1.0, 1.0, 1.0), Vect(-1.0, 1.0, 1.0));
    tool.UpdateGroupTransform(&view);
    // A press on a model vertex away from the pairs starts a third.
    const CqvPoint third = WindowPixel(box->LocalToWorld(Vect(-1.0, -1.0, 1.0)));
    tool.OnButtonDown(Press(third));
    EXPECT_EQ(tool.GetPairCount(), 3);
    // Released where nothing of the scene snaps (the model is not the
    // scene's): the new pair goes.
    tool.OnButtonUp(Press(third));
    EXPECT_EQ(tool.GetPairCount(), 2);
    tool.OnButtonDown(Press(third));
    ASSERT_EQ(tool.GetPairCount(), 3);
    tool.OnButtonDown(Press(WindowPixel(box->LocalToWorld(Vect(1.0, -1.0, 1.0)))));
    EXPECT_EQ(tool.GetPairCount(), 3);
    tool.Deactivate();
}

TEST_F(IntegrationToolTest, ScalingWithCtrlAndTheRightButtonFloorsAtAHundredth) {
    AddBox(Vect(0.0, 0.0, 0.0));
    tool.Activate();
    tool.OnButtonDown(Press(CqvPoint(300, 200), CqvToolEvent::kRight | CqvToolEvent::kCtrl));
    tool.OnMouseDrag(DragTo(CqvPoint(310, 200), CqvToolEvent::kRight | CqvToolEvent::kCtrl));
    EXPECT_NEAR(Record().GetScale(), 1.05, 1e-12);
    tool.OnMouseDrag(DragTo(CqvPoint(0, 200), CqvToolEvent::kRight | CqvToolEvent::kCtrl));
    EXPECT_EQ(Record().GetScale(), 0.01);
    tool.Deactivate();
}

TEST_F(IntegrationToolTest, EnterBakesWorldPositionsAsOneUndoStep) {
    CsgMesh* box = AddBox(Vect(-3.0, -2.0, 0.0));
    const CsgTransformParams before(box->GetTransformParams());
    const Vect a(1.0, 1.0, 1.0), b(-1.0, 1.0, 1.0);
    const int ia = IndexOf(*box, a), ib = IndexOf(*box, b);
    tool.Activate();
    AddPair(*box, a, Vect(0.0, 0.0, 0.0));
    AddPair(*box, b, Vect(0.0, 4.0, 0.0));
    // Tab leaves the anchor placement; Enter still applies the pairs.
    tool.OnKeyDown(Key(4));
    ASSERT_FALSE(tool.IsUsingPairs());
    tool.OnKeyDown(Key(kEnter));
    EXPECT_EQ(tool.GetModelGroup(), nullptr);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_TRUE(box->GetTransformParams() == CsgTransformParams());
    // The vertices hold the world positions themselves.
    const CqvVertex* va = box->GetVertex(ia);
    const CqvVertex* vb = box->GetVertex(ib);
    ExpectNear(Vect(va->x, va->y, va->z), Vect(0.0, 0.0, 0.0), 1e-9);
    ExpectNear(Vect(vb->x, vb->y, vb->z), Vect(0.0, 4.0, 0.0), 1e-9);

    // One undo step: the group of the vertex and transform actions.
    Actions().UndoGroup(0, false);
    EXPECT_EQ(Actions().GetUndoCount(), 0);
    EXPECT_TRUE(box->GetTransformParams() == before);
    ExpectNear(box->LocalToWorld(a), Vect(-2.0, -1.0, 1.0), 1e-12);
    EXPECT_NE(IndexOf(*box, a), -1);
}

TEST_F(IntegrationToolTest, ObjectsLentToASaveComeBackToThePlacementInHand) {
    CsgMesh* box = AddBox(Vect(-3.0, -2.0, 0.0));
    AddBox(Vect(5.0, 0.0, 0.0), false);
    const CsgTransformParams before(box->GetTransformParams());
    const Vect a(1.0, 1.0, 1.0), target(0.5, 0.25, -0.5);
    const int ia = IndexOf(*box, a);
    tool.Activate();
    AddPair(*box, a, target);
    tool.UpdateGroupTransform(&view);
    ExpectNear(box->LocalToWorld(a), target, 1e-9);

    // Lent: back in the scene, shown, where it stood before the tool.
    tool.LendHeldObjects();
    ASSERT_NE(tool.GetModelGroup(), nullptr);
    EXPECT_EQ(tool.GetModelGroup()->GetChildCount(), 0);
    EXPECT_TRUE(box->IsRoot());
    EXPECT_TRUE(box->IsVisible());
    EXPECT_TRUE(box->GetTransformParams() == before);
    ExpectNear(box->LocalToWorld(a), Vect(-2.0, -1.0, 1.0), 1e-12);
    EXPECT_EQ(Actions().GetUndoCount(), 0);

    // Taken back: held and hidden again, the pair still placing it.
    tool.TakeBackHeldObjects();
    ASSERT_EQ(tool.GetModelGroup()->GetChildCount(), 1);
    EXPECT_EQ(tool.GetModelGroup()->GetChild(0), box);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(tool.GetPairCount(), 1);
    tool.UpdateGroupTransform(&view);
    ExpectNear(box->LocalToWorld(a), target, 1e-9);
    tool.OnKeyDown(Key(kEnter));
    EXPECT_EQ(tool.GetModelGroup(), nullptr);
    const CqvVertex* va = box->GetVertex(ia);
    ExpectNear(Vect(va->x, va->y, va->z), target, 1e-9);

    // The tool left while its objects are lent leaves them in the scene.
    tool.Activate();
    tool.LendHeldObjects();
    tool.Deactivate();
    tool.TakeBackHeldObjects();
    EXPECT_TRUE(box->IsRoot());
    EXPECT_TRUE(box->IsVisible());
}

TEST_F(IntegrationToolTest, ABoxAtNegativeCoordinatesPlacesFinitely) {
    CsgMesh* box = AddBox(Vect(-10.0, -10.0, -10.0));
    tool.Activate();
    EXPECT_EQ(tool.GetModelSize(), 2.0);
    tool.UpdateGroupTransform(&view);
    EXPECT_TRUE(Finite(tool.GetModelGroup()->GetTransformParams().GetMatrix()));
    EXPECT_TRUE(Finite(box->GetWorldMatrix()));
    tool.Deactivate();
    EXPECT_TRUE(Finite(box->GetWorldMatrix()));
}

} // namespace
