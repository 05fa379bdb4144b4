/*
 * Builds the JPEG settings page and runs it as a modal dialog. OnCreated lays the controls out
 * from top to bottom, binds each input to its data id and registers a screen zone with a help text
 * for it. Mouse moves are turned into screen coordinates and handed to the zones object, which
 * puts the matching text into the label at the bottom. Run puts the widget in a dialog, queues the
 * shown hook and turns the loop's result into the caller's code.
 */
#include "app/dialogs/CqvJPEGOptionsWidget.h"

#include "app/shell/CqvApplication.h"
#include "app/dialogs/CtfDialogRun.h"
#include "app/messages/tfMessages.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "platform/win/CpfWnd.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/inputs/CgdEditInteger.h"
#include "toolkit/widgets/CgdExtendedStatic.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/widgets/CgdSlider.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <QTimer>

#include <memory>

namespace {

// A static inside a function is built on first use, so a hook can be set from any start-up code.
// It starts empty, which Run tests before queuing a call.
CqvJPEGOptionsWidget::ShownHook& Hook() {
    static CqvJPEGOptionsWidget::ShownHook hook;
    return hook;
}

// Needs a widget whose window already exists; otherwise the result is a default rectangle.
CqvRect ScreenRect(CgdWidget* widget) {
    if (widget == nullptr || widget->GetWnd() == nullptr)
        return CqvRect();
    const RECT r = widget->GetWnd()->GetWindowRect();
    return CqvRect(r.left, r.top, r.right, r.bottom);
}

constexpr int kDialogWidth = 360;
constexpr int kDialogHeight = 330;

} // namespace

void CqvMouseOverDetailsWidget::Init(CgdWidget* label, std::int32_t defaultId) {
    m_label = label;
    m_defaultId = defaultId;
}

void CqvMouseOverDetailsWidget::AddZone(const CqvRect& rect, std::int32_t textId) {
    // A rectangle 10,10 to 50,30 is stored as 6,6 to 54,34. Grown zones of close neighbours can
    // overlap, and then the one added first wins in OnMouseMove.
    m_zones.push_back({CqvRect(rect.left - 4, rect.top - 4, rect.right + 4, rect.bottom + 4), textId});
}

void CqvMouseOverDetailsWidget::AddZoneForWidget(std::int32_t textId, CgdWidget* widget) {
    AddZone(ScreenRect(widget), textId);
}

void CqvMouseOverDetailsWidget::AddZoneForWidgets(std::int32_t textId, std::initializer_list<CgdWidget*> widgets) {
    bool first = true;
    CqvRect all;
    for (CgdWidget* widget : widgets) {
        if (widget == nullptr)
            continue;
        // The first widget's rectangle is taken as it is, so the default value of the accumulator
        // never enters the union. Null entries are skipped and leave the flag alone.
        all = first ? ScreenRect(widget) : all.Union(ScreenRect(widget));
        first = false;
    }
    AddZone(all, textId);
}

void CqvMouseOverDetailsWidget::OnMouseMove(const CqvPoint& point) {
    if (m_label == nullptr)
        return;
    std::int32_t textId = m_defaultId;
    for (const auto& [rect, id] : m_zones)
        if (rect.Contains(point)) {
            textId = id;
            break;
        }
    // The id -1 stands for no text and empties the label; a point outside the zones gets the
    // default text.
    const CqvString text = textId != -1 ? tfFormatMessage(textId) : CqvString();
    // Moves arrive in quick succession, so the label is repainted only when its text really
    // changes.
    if (text != m_label->GetName()) {
        m_label->SetName(text);
        m_label->Redraw();
    }
}

void CqvJPEGOptionsWidget::OnCreated() {
    SetOwnerGroup(CqvPreferencesKernel::kJPEGCommand);
    CgdModalWidget::OnCreated();
    if (m_standardButtons) {
        AddDialogButton(kCancelId);
        AddDialogButton(kOkId);
    }
    const int width = GetSize().width;
    const int row = ClfLookAndFeelHandler::GetMetric(42, 20);
    const int gap = ClfLookAndFeelHandler::GetMetric(49, 7);
    const int margin = 7;
    int y = margin;
    // The three helpers below share y as a running position and each moves it on by one row and a
    // gap. With a row of 20 and a gap of 7, the first section starts at 7 and the next line at 34.
    auto section = [&](std::int32_t titleId, int childId) {
        auto* line = new CgdSeparator;
        line->Create(this, tfFormatMessage(titleId), CqvRect(margin, y, width - margin, y + row), childId);
        y += row + gap;
    };
    // Both controls are bound to the same data id, so they are two views of one value. A single
    // zone spans the pair.
    auto editAndSlider = [&](std::int32_t dataId, int editId, int sliderId, std::int32_t zoneId) {
        auto* edit = new CgdEditInteger;
        edit->Create(this, CqvRect(70, y, 140, y + row), editId);
        edit->BindData(dataId, -1);
        auto* slider = new CgdSlider;
        slider->SetOrientation(1, false);
        slider->Create(this, CqvRect(140 + gap, y, width - margin, y + row), sliderId);
        slider->SetRange(0, 100, false);
        slider->BindData(dataId, -1);
        m_details.AddZoneForWidgets(zoneId, {edit, slider});
        y += row + gap;
    };
    auto check = [&](std::int32_t textId, std::int32_t dataId, int childId, std::int32_t zoneId) {
        auto* box = new CgdCheckBox;
        box->Create(this, tfFormatMessage(textId), CqvRect(margin + 10, y, width - margin, y + row), childId);
        box->BindData(dataId, -1);
        m_details.AddZoneForWidget(zoneId, box);
        y += row + gap;
    };
    // The child ids given here are the ones FindWidget looks up (1, 5, 8 and 9); change them
    // together.
    section(202008, 0);
    editAndSlider(2000099, 1, 2, 202010);
    section(202009, 4);
    editAndSlider(2000102, 5, 6, 202011);
    section(215002, 7);
    check(202005, 2000101, 8, 202012);
    check(202006, 2000100, 9, 202013);
    section(215000, 10);
    m_label = new CgdExtendedStatic;
    // The label fills the space above the button row, or takes three rows if there is none left.
    // With a height of 330 and metrics of 20, 7 and 23, y has reached 223 and bottom is 293.
    const int bottom = GetSize().height - 2 * gap - ClfLookAndFeelHandler::GetMetric(35, 23);
    m_label->Create(this, tfFormatMessage(215001), CqvRect(margin, y, width - margin, bottom > y ? bottom : y + 3 * row),
                    11);
    // Until this call the zones object has no label and ignores mouse moves.
    m_details.Init(m_label, 215001);
}

void CqvJPEGOptionsWidget::AfterCreate() {
    CgdModalWidget::AfterCreate();
    NotifyChange(0xffff, true, false);
    // Painted now: the dialog's loop shows the window before any idle pass.
    RedrawNow(nullptr);
    if (const auto* children = GetChildren())
        for (const auto& entry : *children)
            entry.second->RedrawNow(nullptr);
}

void CqvJPEGOptionsWidget::OnMouseMove(const CqvToolEvent& event) {
    CgdModalWidget::OnMouseMove(event);
    // The zones are kept in screen pixels, while the event's position is relative to this widget's
    // window.
    POINT point{event.GetPosition().x, event.GetPosition().y};
    if (GetWnd() != nullptr)
        GetWnd()->ClientToScreen(point);
    m_details.OnMouseMove(CqvPoint(point.x, point.y));
}

// For the two numeric values this gives the edit field, not the slider bound to the same id.
CqvWidget* CqvJPEGOptionsWidget::FindWidget(std::int32_t dataId) {
    switch (dataId) {
    case 2000099:
        return FindChild(1);
    case 2000102:
        return FindChild(5);
    case 2000101:
        return FindChild(8);
    case 2000100:
        return FindChild(9);
    default:
        return nullptr;
    }
}

void CqvJPEGOptionsWidget::SetShownHook(ShownHook hook) {
    Hook() = std::move(hook);
}

int CqvJPEGOptionsWidget::Run(CpfWnd* parent) {
    CtfDialogRun run(CqvPreferencesKernel::kJPEGCommand);
    auto* widget = new CqvJPEGOptionsWidget(true);
    CtkDialog dialog(CqvPreferencesKernel::kJPEGCommand, widget, CqvRect(0, 0, kDialogWidth, kDialogHeight), 0,
                     parent);
    if (!dialog.DoModal(tfFormatMessage(202000)))
        return -1;
    // The zero timer fires only once an event loop runs, so the hook is called from inside
    // RunModalLoop, while the dialog on this stack frame is still alive. The lambda keeps its own
    // copy of the hook.
    if (const ShownHook& hook = Hook())
        QTimer::singleShot(0, [widget, &dialog, hook] { hook(*widget, dialog); });
    // The loop's result is inverted: zero becomes 1 for OK, anything else 0 for Cancel.
    return dialog.RunModalLoop() ? 0 : 1;
}
