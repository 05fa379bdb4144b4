#include "toolkit/widgets/CgdModalWidget.h"

#include "toolkit/widgets/CgdButton.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvLabel.h"
#include "toolkit/core/CqvWidgetServer.h"

#include "platform/win/CpfWnd.h"

CgdModalWidget::CgdModalWidget() : ownerGroup(MakeGroupKey()) {}

CgdModalWidget::~CgdModalWidget() {
    Detach();
}

bool CgdModalWidget::CreateWindow(std::uint32_t windowStyle, CpfWnd* parentWindow, const CqvRect& rect,
                                  int newId) {
    return CreateWidgetIn(windowStyle, parentWindow, CqvString(), rect, newId);
}

CqvString CgdModalWidget::StripMnemonics(const CqvString& text) {
    return CqvLabel::StripMnemonics(text);
}

void CgdModalWidget::OnCreated() {
    // Widgets created from here on register in the owner object's group.
    BeginGroup(ownerGroup, false);
    CgdWidget::OnCreated();
}

void CgdModalWidget::AfterCreate() {
    CgdWidget::AfterCreate();
    if (defaultButton == -1 && FindChild(kOkId))
        defaultButton = kOkId;
    if (cancelButton == -1 && FindChild(kCancelId))
        cancelButton = kCancelId;
    // The children are bound by now; a later widget must not join a group
    // whose owner may be gone.
    EndGroup();
}

bool CgdModalWidget::AddDialogButton(int buttonId) {
    const int w = ClfLookAndFeelHandler::GetMetric(36);
    const int h = ClfLookAndFeelHandler::GetMetric(35);
    const int m = ClfLookAndFeelHandler::GetMetric(49);
    CqvRect view;
    GetViewportRect(view);
    int x = view.right - w - m;
    const int step = static_cast<int>(h * 0.5 + w);
    if (FindChild(kApplyId)) {
        x -= step;
        if (buttonId == kOkId)
            x -= step;
    }
    const int y = view.bottom - h - m;
    // Without Apply, or in another order, a button would lie on one already
    // placed: it moves on to the left instead.
    for (bool moved = true; moved;) {
        moved = false;
        for (int other : {kOkId, kCancelId, kApplyId}) {
            CgdWidget* placed = other == buttonId ? nullptr : FindChild(other);
            if (placed && placed->GetWnd() && placed->GetWnd()->GetRect().left == x + GetFrameWidth() &&
                placed->GetWnd()->GetRect().top == y + GetFrameWidth()) {
                x -= step;
                moved = true;
            }
        }
    }
    int message = -1;
    const char* fallback = "";
    switch (buttonId) {
    case kOkId:
        message = 100002;
        fallback = "&OK";
        break;
    case kCancelId:
        message = 100003;
        fallback = "&Cancel";
        break;
    case kApplyId:
        message = 100004;
        fallback = "&Apply";
        break;
    default:
        break;
    }
    CqvString caption;
    if (!CqvLabel::GetMenuLabel(message, caption) && message != -1)
        caption = CqvString(fallback);
    caption = StripMnemonics(caption);
    auto* button = new CgdButton;
    if (!button->Create(this, caption, CqvRect(x, y, x + w, y + h), buttonId)) {
        delete button;
        return false;
    }
    return true;
}

void CgdModalWidget::EndDialog(int result) {
    if (endDialog)
        endDialog(result);
}

bool CgdModalWidget::ValidateAndCommit() {
    CqvWidgetServer* server = GetServer();
    if (!server)
        return true;
    if (!server->ValidateGroup(ownerGroup))
        return false;
    server->CommitGroup(ownerGroup);
    return true;
}

void CgdModalWidget::CommitNested(CgdWidget* widget) {
    if (!widget->GetChildren())
        return;
    for (const auto& [childId, child] : *widget->GetChildren()) {
        if (auto* nested = dynamic_cast<CgdModalWidget*>(child))
            nested->ValidateAndCommit();
        CommitNested(child);
    }
}

void CgdModalWidget::OnOk() {
    if (!CanOk())
        return;
    // An edit in progress hands in its value as it loses the focus.
    if (CpfWnd* focus = CpfWnd::GetFocus())
        if (focus->GetPane())
            focus->GetPane()->NotifyLostFocus(nullptr);
    CpfWnd::ClearFocus();
    if (ValidateAndCommit())
        EndDialog(1);
    CommitNested(this);
}

void CgdModalWidget::OnCancel() {
    if (CanCancel())
        EndDialog(0);
}

void CgdModalWidget::OnApply() {
    if (!CanApply())
        return;
    if (CpfWnd* focus = CpfWnd::GetFocus())
        if (focus->GetPane())
            focus->GetPane()->NotifyLostFocus(nullptr);
    CpfWnd::ClearFocus();
    ValidateAndCommit();
}

bool CgdModalWidget::RunDefaultButton() {
    if (defaultButton == -1)
        return false;
    auto* button = dynamic_cast<CgdButton*>(FindChild(defaultButton));
    if (!button)
        return false;
    if (defaultButton == kOkId)
        OnOk();
    else if (defaultButton == kCancelId)
        OnCancel();
    else
        button->Click();
    return true;
}

bool CgdModalWidget::RunCancelButton() {
    if (cancelButton == -1)
        return false;
    auto* button = dynamic_cast<CgdButton*>(FindChild(cancelButton));
    if (!button)
        return false;
    if (cancelButton == kCancelId)
        OnCancel();
    else
        button->Click();
    return true;
}

void CgdModalWidget::OnChildEvent(int childId, int code, int x, int y, void* data) {
    if (code == kEventClick) {
        if (childId == kOkId)
            OnOk();
        else if (childId == kCancelId)
            OnCancel();
        else if (childId == kApplyId)
            OnApply();
        return;
    }
    CgdWidget::OnChildEvent(childId, code, x, y, data);
}

void CgdModalWidget::OnShow(bool shown) {
    CgdWidget::OnShow(shown);
    if (!shown && commitOnHide) {
        ValidateAndCommit();
        CommitNested(this);
    }
}
