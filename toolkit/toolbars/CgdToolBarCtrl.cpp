/*
 * Builds the bar's children, files a command and a help message under each child id, and turns
 * what happens to the children into messages to the main frame. The Add methods claim an id,
 * create the child and then register it, because both maps are keyed by the widget's id.
 * OnChildEvent looks the id up again to show a prompt or send the command. OnIdleUpdate walks the
 * same children to refresh bound data first and command states second. A child with no entry in
 * the command map reads as -1 and is passed over by clicks and command updates.
 */
#include "toolkit/toolbars/CgdToolBarCtrl.h"

#include "toolkit/controls/CbnToolTip.h"
#include "toolkit/widgets/CgdBitmapButton.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/widgets/CgdMultiChoiceButtonData.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/core/CqvLabel.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/toolbars/CtkCmdUI.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfClassRegistry.h"
#include "platform/win/CpfCmdTarget.h"
#include "platform/win/CpfWnd.h"

#include <vector>

namespace {

const bool g_registered =
    CpfClassRegistry<CgdWidget>::GetInstance().Register<CgdToolBarCtrl>("CgdToolBarCtrl");

// Null for a missing window as well as for one whose target routes no commands, so callers need a
// single test.
CpfCmdTarget* CommandTargetOf(CpfWnd* frame) {
    return frame ? dynamic_cast<CpfCmdTarget*>(frame->GetTarget()) : nullptr;
}

} // namespace

CgdToolBarCtrl::CgdToolBarCtrl() {
    (void)g_registered;
    SetTakesFocusOnClick(false);
    EnableToolTips();
    SetLayout(new CgdLayout(1, 1, 1, true, false));
}

// Detaching here, not in a base destructor, happens while both maps still exist and virtual calls
// still reach this class.
CgdToolBarCtrl::~CgdToolBarCtrl() {
    Detach();
}

// Automatic ids run 2, 4, 6 and so on; an id is used up even when the child is then not created.
int CgdToolBarCtrl::NextChildId() {
    nextChildId += 2;
    return nextChildId;
}

int CgdToolBarCtrl::ClaimChildId(int childId) {
    if (!GetWnd())
        return -1;
    const int claimed = childId == -1 ? NextChildId() : childId;
    // An automatic id gets the same checks as a given one: if a caller already took 4 by hand, the
    // automatic claim that arrives at 4 fails, and the next one tries 6.
    if (claimed < 0 || FindChild(claimed) || claimed == kHorzScrollBarId || claimed == kVertScrollBarId)
        return -1;
    return claimed;
}

CgdButton* CgdToolBarCtrl::AddButton(std::int32_t commandId, const CqvBitmapInfo& picture,
                                     const CqvString& name, std::int32_t messageId, int childId) {
    const int claimed = ClaimChildId(childId);
    if (claimed == -1)
        return nullptr;
    auto* button = new CgdButton;
    if (!button->Create(this, name, CqvRect(0, 0, buttonSize.width, buttonSize.height), claimed)) {
        delete button;
        return nullptr;
    }
    button->SetImage(picture);
    button->SetFlat(true);
    // Registering comes last, so a button that could not be created leaves no entry in the maps.
    RegisterCommand(commandId, button, messageId);
    return button;
}

CgdBitmapButton* CgdToolBarCtrl::AddBitmapButton(std::int32_t commandId, const CqvBitmapInfo& normal,
                                                 const CqvBitmapInfo& disabled, const CqvBitmapInfo& hot,
                                                 const CqvBitmapInfo& pressed, const CqvString& name,
                                                 std::int32_t messageId, int childId) {
    const int claimed = ClaimChildId(childId);
    if (claimed == -1)
        return nullptr;
    auto* button = new CgdBitmapButton;
    if (!button->Create(this, name, CqvRect(0, 0, buttonSize.width, buttonSize.height), claimed)) {
        delete button;
        return nullptr;
    }
    button->SetBitmaps(normal, disabled, hot, pressed);
    button->SetFlat(true);
    RegisterCommand(commandId, button, messageId);
    return button;
}

// A separator is not registered, so GetCommand gives -1 for it, and no new layout is requested
// here.
CgdSeparator* CgdToolBarCtrl::AddSeparator(int childId) {
    const int claimed = ClaimChildId(childId);
    if (claimed == -1)
        return nullptr;
    auto* separator = new CgdSeparator;
    separator->SetThickness(separatorSize);
    if (!separator->Create(this, CqvString(), CqvRect(0, 0, separatorSize, separatorSize), claimed)) {
        delete separator;
        return nullptr;
    }
    return separator;
}

void CgdToolBarCtrl::AddWidget(std::int32_t dataId, CgdWidget* widget) {
    if (!widget)
        return;
    MarkToolBarItem(widget);
    UpdateLayout();
    // Leaves a gap in the automatic ids after a bound widget: with the counter at 4 it moves to
    // 104, and the next automatic child gets 106.
    nextChildId += 100;
    widget->BindData(dataId, -1);
}

void CgdToolBarCtrl::RegisterCommand(std::int32_t commandId, CgdWidget* widget, std::int32_t messageId) {
    if (!widget)
        return;
    // Assigning by index means that registering the same widget twice overwrites its entries
    // instead of adding to them.
    helpMessages[widget->GetId()] = messageId;
    commands[widget->GetId()] = commandId;
    MarkToolBarItem(widget);
    UpdateLayout();
    SetToolTipOf(widget, messageId);
}

void CgdToolBarCtrl::ReplaceCommand(std::int32_t commandId, CgdWidget* widget, std::int32_t messageId) {
    if (!widget)
        return;
    helpMessages[widget->GetId()] = messageId;
    commands[widget->GetId()] = commandId;
    // Only a window that has a real widget can carry an old tip.
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    // The old tip is cleared first because SetToolTipOf sets nothing when the new message has no
    // tip text, which would leave the previous command's tip showing.
    if (widget->GetWnd() && backend.WidgetOf(widget->GetWnd()))
        backend.SetToolTip(widget->GetWnd(), std::u16string());
    SetToolTipOf(widget, messageId);
}

std::int32_t CgdToolBarCtrl::GetCommand(int childId) const {
    const auto it = commands.find(childId);
    return it == commands.end() ? -1 : it->second;
}

std::int32_t CgdToolBarCtrl::GetHelpMessage(int childId) const {
    const auto it = helpMessages.find(childId);
    return it == helpMessages.end() ? -1 : it->second;
}

void CgdToolBarCtrl::MarkToolBarItem(CgdWidget* widget) {
    if (auto* button = dynamic_cast<CgdButton*>(widget))
        button->SetFocusless(true);
}

void CgdToolBarCtrl::SetToolTipOf(CgdWidget* widget, std::int32_t messageId) {
    CbnToolTip* tip = GetToolTip();
    CqvString text;
    if (tip && CqvLabel::GetToolTip(messageId, text))
        tip->SetText(widget, text);
}

// A main window that cannot route commands counts as no frame, so prompts and clicks are dropped
// instead of being sent to it.
CpfWnd* CgdToolBarCtrl::GetMainFrame() const {
    CpfWnd* main = CpfQtBackend::GetInstance().GetMainWindow();
    return CommandTargetOf(main) ? main : nullptr;
}

void CgdToolBarCtrl::UpdateLayout() {
    CgdLayout* box = GetLayout();
    if (!box || !GetWnd())
        return;
    // Fitting only sizes the bar; the flow then places the children in it.
    if (layoutMode == 0 || layoutMode == 1)
        box->Fit(layoutMode);
    box->FlowToWidth();
}

void CgdToolBarCtrl::OnChildEvent(int childId, int code, int, int, void*) {
    switch (code) {
    case kEventEnter:
        if (CpfWnd* frame = GetMainFrame()) {
            // The address of this local goes out with the message below, so the receiver must use
            // the text before SendMessage returns.
            CqvString text;
            CqvLabel::GetStatusText(GetHelpMessage(childId), text);
            // A button whose message gives no status text shows its command's own prompt.
            const std::int32_t command = GetCommand(childId);
            // The test for above zero also rules out -1, the answer for an unregistered child;
            // such a child sends its text even when that is empty.
            if (text.IsEmpty() && command > 0 && command != kInertCommand && command != kExpandCommand)
                frame->SendMessage(WM_SETMESSAGESTRING, static_cast<WPARAM>(command), 0);
            else
                frame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(&text));
        }
        break;
    case kEventLeave:
        if (CpfWnd* frame = GetMainFrame())
            frame->SendMessage(WM_SETMESSAGESTRING, kIdlePrompt, 0);
        break;
    case kEventClick: {
        // The bar of a drop-down closes before the command runs.
        if (HasStyle(kHidden))
            ClosePopup();
        const std::int32_t command = GetCommand(childId);
        if (command == -1 || command == kInertCommand)
            break;
        if (command == kExpandCommand) {
            // The cast crosses from the widget side of the multi-choice button to its other base;
            // under any other parent the click does nothing.
            if (auto* owner = dynamic_cast<CgdMultiChoiceButtonData*>(GetParent()))
                owner->Expand();
            break;
        }
        if (CpfWnd* frame = GetMainFrame())
            frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
        break;
    }
    default:
        break;
    }
}

void CgdToolBarCtrl::OnIdleUpdate() {
    if (!IsVisible() || !IsEnabledInHierarchy() || !GetChildren())
        return;
    // Handlers may add or remove children: walk a copy.
    const std::map<std::int32_t, CgdWidget*> items = *GetChildren();
    if (CqvWidgetServer* server = GetServer())
        for (const auto& [childId, child] : items)
            if (FindChild(childId) == child && child->GetDataId() != -1)
                server->RefreshValues(child->GetDataId(), 1);
    CpfCmdTarget* frame = CommandTargetOf(GetMainFrame());
    // Without a frame the pass ends here, after the bound data has already been refreshed.
    if (!frame)
        return;
    CtkCmdUI update;
    for (const auto& [childId, child] : items) {
        const std::int32_t command = GetCommand(childId);
        if (command == -1 || command == kExpandCommand || command == kInertCommand)
            continue;
        // Checked again for each child, since a handler run for an earlier button may have removed
        // this one.
        if (FindChild(childId) != child)
            continue;
        update.SetCommand(static_cast<UINT>(command), child);
        update.DoUpdate({frame}, true);
    }
}
