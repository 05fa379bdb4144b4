// The document scene in the running program: its objects and preferences at
// start-up, and the manipulators and tool choices the tools reach through
// the program's hosts.
#include "ShellTestSupport.h"

#include "app/views/CtfView.h"
#include "app/views/tfDocumentViews.h"
#include "database/document/CqvDatabase.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "scene/graph/CsgDrawContext.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/manipulators/CtfManipTranslate.h"
#include "tools/manipulators/CtfToolController.h"

namespace {

using shelltest::ShellTest;

class DocumentSceneShell : public ShellTest {};

TEST_F(DocumentSceneShell, StartUpRegistersTheSceneObjectsAndAppliesThePreferences) {
    ASSERT_TRUE(Start());
    CtfScene& scene = *Doc().GetScene();
    CqvDatabase& db = *Doc().GetKernel().CqvKernel::GetDatabase();
    // Manipulators and display materials, kept by New and never undoable.
    EXPECT_EQ(db.GetEntity(scene.GetTranslateManip().GetId()), &scene.GetTranslateManip());
    EXPECT_EQ(db.GetEntity(scene.GetSelectionMaterial()->GetId()), scene.GetSelectionMaterial());
    EXPECT_EQ(Doc().GetKernel().GetUndoCount(), 0);
    EXPECT_TRUE(Doc().GetToolController().IsManipulatorRegistered(&scene.GetTranslateManip()));
    EXPECT_EQ(GetKernel(), &Doc().GetKernel());
    // The pick size of the active view follows the snapping tolerance.
    const int tolerance = CqvPreferencesKernel::GetInstance().GetPreferences().GetSnappingTolerance();
    ASSERT_NE(Frame().GetActive3DView(), nullptr);
    EXPECT_EQ(Frame().GetActive3DView()->GetDrawContext()->GetPickSize(), tolerance);

    ASSERT_TRUE(app->OnFileNew());
    EXPECT_EQ(db.GetEntity(scene.GetTranslateManip().GetId()), &scene.GetTranslateManip());
}

TEST_F(DocumentSceneShell, TheToolsReachTheScenesManipulatorsAndTheToolChoices) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(GetSceneManipulators(), &Doc().GetScene()->GetSceneManipulators());
    EXPECT_TRUE(HasMainWindow());
    for (std::int32_t id : {CtfToolController::kModellingChoiceId, CtfToolController::kCalibrationChoiceId}) {
        SetToolChoice(id, 3);
        CqvDataControl request;
        request.Init(id);
        static_cast<CqvDataServer&>(Doc().GetKernel()).GetValue(request);
        EXPECT_EQ(request.GetChoice(), 3) << id;
    }
}

} // namespace
