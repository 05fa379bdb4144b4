// What the tests of the workflow bar share: the program started with its
// bar, the tabs and toolbars reached through the frame, the tools and
// choices of the open document, and screen pictures of views and buttons.
#pragma once

#include "ShellTestSupport.h"

#include "app/toolbars/CtfCalibratingToolbarCtrl.h"
#include "app/commands/CtfCommandHandler.h"
#include "app/toolbars/CtfExportingToolbarCtrl.h"
#include "app/toolbars/CtfMainToolbar.h"
#include "app/toolbars/CtfMeasuringToolbarCtrl.h"
#include "app/toolbars/CtfModelingToolbarCtrl.h"
#include "app/toolbars/CtfPhotographingToolbarCtrl.h"
#include "app/shell/CtfScene.h"
#include "app/toolbars/CtfStandardToolbar.h"
#include "app/toolbars/CtfTexturingToolbarCtrl.h"
#include "app/kernels/CtfWorkFlowCtrlNotifier.h"
#include "app/toolbars/CtfWorkflowCtrl.h"
#include "app/kernels/CtfkKernel.h"
#include "kernel/data/CqvPublisher.h"
#include "scene/objects/CsgScene.h"
#include "toolkit/lists/CgdTabCtrl.h"
#include "toolkit/lists/CgdTabCtrlButton.h"
#include "toolkit/widgets/CgdWidgetSet.h"
#include "toolkit/toolbars/CtkControlBar.h"
#include "tools/core/CtfEmptyTool.h"
#include "tools/manipulators/CtfManip.h"
#include "tools/manipulators/CtfManipRotate.h"
#include "tools/manipulators/CtfManipScale.h"
#include "tools/manipulators/CtfManipTranslate.h"
#include "tools/manipulators/CtfSceneManipulators.h"
#include "tools/manipulators/CtfSnapManip.h"
#include "tools/manipulators/CtfToolController.h"

#include <QColor>

#include <string>

namespace workflowtest {

class WorkflowBarTest : public shelltest::ShellTest {
protected:
    CtfMainToolbar* Bar() { return Frame().GetMainToolbar(); }
    CtfWorkflowCtrl* Tabs() { return Bar() != nullptr ? Bar()->GetWorkflowCtrl() : nullptr; }
    template <class T> T* Step(int step) { return dynamic_cast<T*>(Tabs()->GetStepToolbar(step)); }
    CtfToolController& Tools() { return Doc().GetToolController(); }
    CtfkKernel& Kernel() { return Doc().GetKernel(); }
    CtfScene& Scene() { return *Doc().GetScene(); }
    CtfEmptyTool* EmptyTool() { return dynamic_cast<CtfEmptyTool*>(Tools().FindTool("CtfEmptyTool")); }
    static std::string Str(const CqvString& text) { return std::string(text.ToCharString()); }
    std::string ActiveClass() {
        CqvTool* tool = Tools().GetActiveTool();
        return tool != nullptr ? tool->GetClassName() : "";
    }
    void ActivateTool(const char* name) { ASSERT_TRUE(Tools().ActivateToolByClass(name)) << name; }

    // "1" or "0" for each of the tabs 1 to 6.
    std::string EnabledTabs() {
        std::string states;
        for (int tab = 1; tab <= 6; ++tab) {
            CgdTabCtrlButton* button = Tabs()->GetTabCtrl()->GetTabButton(tab);
            states += button != nullptr && button->IsEnabled() ? '1' : '0';
        }
        return states;
    }
    void EnableAllTabs() {
        CtfWorkFlowCtrlNotifier all(true, true, true);
        CqvPublisher::Publish(all);
    }

    // The scene's manipulators by kind, null where the scene has none.
    CtfManip* Manip(int kind) {
        CtfSceneManipulators& m = Scene().GetSceneManipulators();
        switch (kind) {
        case CtfToolController::kTranslate:
            return &m.GetTranslateManip();
        case CtfToolController::kRotate:
            return &m.GetRotateManip();
        case CtfToolController::kScale:
            return &m.GetScaleManip();
        case CtfToolController::kPin:
            return m.GetTRSLockManip();
        case CtfToolController::kSnap:
            return &m.GetSnapManip();
        default:
            return nullptr;
        }
    }
    void ShowManipulator(int kind) { Tools().ShowManipulator(kind); }
    // The kinds shown, as "0", "2", "0 3"; empty for none.
    std::string ShownManipulators() {
        std::string shown;
        for (int kind : {CtfToolController::kTranslate, CtfToolController::kRotate, CtfToolController::kScale,
                         CtfToolController::kPin, CtfToolController::kSnap}) {
            CtfManip* manip = Manip(kind);
            if (manip != nullptr && manip->IsActive())
                shown += (shown.empty() ? "" : " ") + std::to_string(kind);
        }
        return shown;
    }

    // Magenta pixels, the ruler colour the tests give.
    static int RulerPixels(const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                count += c.red() > 200 && c.blue() > 200 && c.green() < 60;
            }
        return count;
    }
    // The widget's picture as it is drawn now; no event runs in between, so
    // no idle pass changes the state drawn.
    static QImage Grab(CgdWidget* widget) {
        QWidget* qt = CpfQtBackend::GetInstance().WidgetOf(widget->GetWnd());
        if (qt == nullptr)
            return QImage();
        widget->RedrawNow(nullptr);
        return qt->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace workflowtest
