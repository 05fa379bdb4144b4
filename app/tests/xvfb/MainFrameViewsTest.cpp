// The main frame's four 3D views in the running program: the active pane is
// the one the tools work in, every pane shows the document and repaints with
// the others, and a shot camera dropped on a pane locks that pane to it.
#include "ShellTestSupport.h"

#include "../../../scene/tests/CameraFixtures.h"

#include "app/shell/CtfScene.h"
#include "app/kernels/CtfkTessaformKernel.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "toolkit/frames/CgdSplitter.h"
#include "toolkit/core/CqvDragEvent.h"
#include "toolkit/core/CtkDragObject.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

#include <QElapsedTimer>

using namespace shelltest;

namespace {

using Vect = CqvVect3<double>;

class MainFrameViews : public ShellTest {
protected:
    void ShowFourViews() {
        CgdSplitter& splitter = *Frame().GetSplitter();
        if (!splitter.IsFourPanes()) {
            ASSERT_TRUE(Frame().OnCmdMsg(CtkSplitFrame::kToggleSingleViewCommand));
        }
        ASSERT_TRUE(splitter.IsFourPanes());
        QApplication::processEvents();
        CpfQtBackend::GetInstance().RunIdle();
    }
    // Events and idle passes until every pane painted since `before`.
    bool PaintedSince(const std::array<int, 4>& before) {
        QElapsedTimer guard;
        guard.start();
        for (;;) {
            bool all = true;
            for (int i = 0; i < 4; ++i)
                all = all && Frame().Get3DView(i)->GetPaintCount() > before[static_cast<std::size_t>(i)];
            if (all)
                return true;
            if (guard.elapsed() > 5000)
                return false;
            QApplication::processEvents();
            CpfQtBackend::GetInstance().RunIdle();
        }
    }
    std::array<int, 4> PaintCounts() {
        std::array<int, 4> counts{};
        for (int i = 0; i < 4; ++i)
            counts[static_cast<std::size_t>(i)] = Frame().Get3DView(i)->GetPaintCount();
        return counts;
    }
};

TEST_F(MainFrameViews, TheActivePaneIsTheToolsActiveView) {
    ASSERT_TRUE(Start());
    ShowFourViews();
    CgdSplitter& splitter = *Frame().GetSplitter();
    for (int i : {2, 1, 3, 0}) {
        CtfView* pane = Frame().Get3DView(i);
        splitter.SetCurrentPane(pane);
        EXPECT_EQ(Frame().GetActive3DView(), pane) << i;
        EXPECT_EQ(GetActive3DView(), static_cast<Ctf3DView_Itf*>(pane)) << i;
        // The scene's questions about the active view land on that pane.
        EXPECT_EQ(Doc().GetScene()->GetActiveDrawContext(), pane->GetDrawContext()) << i;
    }
    std::vector<Ctf3DView_Itf*> expected;
    for (int i = 0; i < 4; ++i)
        expected.push_back(Frame().Get3DView(i));
    ASSERT_NE(CtfGetToolHost(), nullptr);
    EXPECT_EQ(CtfGetToolHost()->Get3DViews(), expected);
}

TEST_F(MainFrameViews, EveryPaneShowsTheDocumentAndRepaintsWithTheOthers) {
    ASSERT_TRUE(Start());
    ShowFourViews();
    CsgKernel* sceneKernel = static_cast<CtfkTessaformKernel&>(Doc().GetKernel()).GetSceneKernel();
    ASSERT_NE(sceneKernel, nullptr);
    for (int i = 0; i < 4; ++i) {
        CtfView* pane = Frame().Get3DView(i);
        EXPECT_EQ(pane->GetScene(), Doc().GetScene()) << i;
        EXPECT_EQ(pane->GetSceneKernel(), sceneKernel) << i;
        EXPECT_EQ(pane->GetTool(), &Doc().GetToolController()) << i;
        // Each pane was sized by its frame although no resize reached it at creation.
        EXPECT_GT(pane->GetViewportWidth(), 50) << i;
        EXPECT_GT(pane->GetViewportHeight(), 50) << i;
    }
    ASSERT_TRUE(PaintedSince({-1, -1, -1, -1})) << "a pane never drew the document";

    Frame().GetSplitter()->SetCurrentPane(Frame().Get3DView(3));
    std::array<int, 4> before = PaintCounts();
    // The active pane repaints at once; the others wait for their next paint.
    RedrawAllViews();
    EXPECT_EQ(Frame().Get3DView(3)->GetPaintCount(), before[3] + 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Frame().Get3DView(i)->GetPaintCount(), before[static_cast<std::size_t>(i)]) << i;
    EXPECT_TRUE(PaintedSince(before));

    // Invalidating repaints none at once, every pane later.
    before = PaintCounts();
    Doc().GetScene()->InvalidateAllViews();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Frame().Get3DView(i)->GetPaintCount(), before[static_cast<std::size_t>(i)]) << i;
    EXPECT_TRUE(PaintedSince(before));

    // Without a document the panes draw nothing.
    Frame().SetDocument(nullptr);
    before = PaintCounts();
    Frame().Get3DView(0)->RedrawNow(nullptr);
    EXPECT_EQ(Frame().Get3DView(0)->GetPaintCount(), before[0]);
    EXPECT_EQ(Frame().Get3DView(0)->GetScene(), nullptr);
    Frame().SetDocument(&Doc());
    Frame().Get3DView(0)->RedrawNow(nullptr);
    EXPECT_EQ(Frame().Get3DView(0)->GetPaintCount(), before[0] + 1);
}

// A calibrated shot whose camera is dropped on View 3, as from a shot strip.
TEST_F(MainFrameViews, AShotCameraDroppedOnAPaneLocksThatPane) {
    ASSERT_TRUE(Start());
    ShowFourViews();
    CqvDatabase& db = *Doc().GetKernel().CqvKernel::GetDatabase();
    camera_fixtures::TempFolder folder;
    const std::string image = folder.WriteImage("shot.pgm", 640, 480);
    const Vect centre(0.0, -6.0, 2.0);
    const CqvCameraParameters p = camera_fixtures::Parameters(
        centre, camera_fixtures::LookingAt(centre, Vect(0.0, 0.0, 0.0)), 800.0, 1.0, 320.0, 240.0, 0.0);
    CqvShot* shot = camera_fixtures::ShotWithCamera(p).release();
    ASSERT_TRUE(shot->SetImage(CqvString(image.c_str()), CqvShot::kPlane));
    const std::int32_t shotId = db.AddShot(shot, false);
    auto* camera = new CsgCamera;
    CsgShotCamEditor(camera).UpdateFromShotWithImage(nullptr, shot);
    Doc().GetKernel().InsertEntity(camera, false, false, -1);

    CtkDragObject object;
    object.SetElement(camera);
    CqvDragEvent event(nullptr, &object);
    CtfView* pane = Frame().Get3DView(2);
    ASSERT_TRUE(pane->CanAcceptDrop(event));
    pane->AcceptDrop(event);
    EXPECT_EQ(pane->GetLookedThroughCamera(), camera);
    EXPECT_TRUE(pane->IsViewLocked());
    CqvDequeIterator<std::int32_t> it = db.GetSelection(1);
    std::vector<std::int32_t> shots;
    for (it.First(); !it.IsDone(); it.Next())
        shots.push_back(*it.GetCurrent());
    EXPECT_EQ(shots, std::vector<std::int32_t>{shotId});
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(Frame().Get3DView(i)->GetLookedThroughCamera(), nullptr) << i;
        EXPECT_FALSE(Frame().Get3DView(i)->IsViewLocked()) << i;
    }
    // The locked pane still draws the document.
    const int paints = pane->GetPaintCount();
    pane->RedrawNow(nullptr);
    EXPECT_EQ(pane->GetPaintCount(), paints + 1);
}

} // namespace
