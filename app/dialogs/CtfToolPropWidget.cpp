/*
 * Builds the pages hidden, shows the empty one first, and works out which tool type the data
 * requests of the widgets are meant for. ShowPage switches the page and then has the enclosing bar
 * laid out again. GetDataContext is worked out from the tool host on each call and does not look
 * at the page being shown, so the two are independent.
 */
#include "app/dialogs/CtfToolPropWidget.h"

#include "app/dialogs/CtfToolPropPages.h"
#include "platform/qt/CpfQtBackend.h"
#include "scene/objects/CsgScene.h"
#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/toolbars/CtkControlBar.h"
#include "tools/manipulators/CtfSnapManip.h"
#include "tools/manipulators/CtfTRSlockManip.h"
#include "tools/core/CtfTool.h"
#include "tools/manipulators/CtfToolController.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

#include <QWidget>

namespace {

constexpr int kTexturingStep = 5;

// A label whose text is its own, not a value.
class FixedLabel : public CgdStaticString {
public:
    // Both overrides are empty so that a refresh cannot replace the fixed text.
    void UpdateValue() override {}
    void BeginRefresh() override {}
};

} // namespace

void CtfToolPropWidget::OnCreated() {
    CgdWidgetSet::OnCreated();
    BuildPages();
}

void CtfToolPropWidget::BuildPages() {
    auto* empty = new CgdWidget;
    auto* box = new CgdLayout(2, 5, 2, true, false);
    box->SetStretchSingleRow(false);
    empty->SetLayout(box);
    AddChild(empty, kNoPropertiesKey);
    auto* label = new FixedLabel;
    label->Create(empty, CqvString("No properties"), CqvRect(0, 0, 100, 27), 0);
    empty->ShowWidget(false);

    // The numbers are the keys ShowPage expects. No page is made for 3 or 14.
    const std::pair<std::int32_t, CgdWidget*> pages[] = {
        {1, new CtfToolPropCreateLineWidget},
        {2, new CtfToolPropCreateFaceWidget},
        {4, new CtfToolPropPrimitivesObjectPlacementWidget},
        {5, new CtfToolPropObjectPlacementWidget},
        {6, new CtfToolPropExtrudeWidget},
        {7, new CtfToolPropSplitWidget},
        {9, new CtfToolNeighboursFaceSelectionWidget},
        {10, new CtfToolPropPinWidget},
        {11, new CtfToolPropBevelWidget},
        {8, new CtfToolSelectionWidget},
        {12, new CtfToolRulerWidget},
        {13, new CtfToolModelingMarkerWidget},
        {15, new CtfToolWorldSpaceWidget},
        {16, new CtfDistanceReferenceWidget},
        {17, new CtfToolSnapWidget},
        {18, new CtfToolPropIntegrationWidget},
    };
    for (const auto& [key, page] : pages) {
        // A refused page still belongs to this function, so it is deleted and skipped before the
        // hiding call could touch it.
        if (!AddChild(page, key)) {
            delete page;
            continue;
        }
        page->ShowWidget(false);
    }
    ShowPage(kNoPropertiesKey);
}

bool CtfToolPropWidget::ShowPage(std::int32_t key) {
    if (!ShowChild(key))
        return false;
    RelayoutBar();
    return true;
}

void CtfToolPropWidget::RelayoutBar() {
    // Counted before the early return, so page changes without a started backend or a window are
    // included.
    ++m_relayouts;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    if (!backend.IsStarted() || GetWnd() == nullptr)
        return;
    // Climbs the Qt parents and stops at the nearest control bar; without one, nothing is laid
    // out.
    for (QWidget* w = backend.WidgetOf(GetWnd()); w != nullptr; w = w->parentWidget())
        if (auto* bar = dynamic_cast<CtkControlBar*>(w)) {
            bar->RecalcLayout();
            return;
        }
}

std::int32_t CtfToolPropWidget::GetDataContext() const {
    CtfToolHost_Itf* host = CtfGetToolHost();
    CtfToolController* controller = host != nullptr ? host->GetToolController() : nullptr;
    auto* tool = controller != nullptr ? dynamic_cast<CtfTool*>(controller->GetActiveTool()) : nullptr;
    if (tool == nullptr)
        return 0;
    std::int32_t context = tool->GetPropertiesIndex();
    // A picked manipulator overrides the tool's own index: a tool with index 6 and a picked snap
    // manipulator gives 17.
    if (CqvTool* manipulator = controller->GetPickedManipulator()) {
        if (dynamic_cast<CtfTRSlockManip*>(manipulator) != nullptr)
            context = 10;
        else if (dynamic_cast<CtfSnapManip*>(manipulator) != nullptr)
            context = 17;
        else
            context = 5;
    }
    // Tested last, so face selection in the texturing step gives 9 whatever was chosen above. The
    // host cannot be null here, since a tool was found through it.
    CsgScene* scene = host->GetScene();
    if (host->GetWorkflowStep() == kTexturingStep && scene != nullptr &&
        scene->GetSelectionMode() == CsgScene::kFaceMode)
        context = 9;
    return context;
}
