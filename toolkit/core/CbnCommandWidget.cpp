/*
 * Runs registered commands and fills in their menu or tool-bar records. OnCmdMsg sets currentCmdUI
 * for the length of one OnUpdateCommand call, and the setters and UpdateFromServer write to that
 * record. An id that was not registered is answered with false, which leaves it to other handlers.
 */
#include "toolkit/core/CbnCommandWidget.h"

#include "kernel/data/CqvDataControl.h"
#include "platform/win/CpfCmdUI.h"
#include "platform/win/CpfInputState.h"

CbnCommandWidget::~CbnCommandWidget() = default;

bool CbnCommandWidget::OnCmdMsg(UINT id, int code, void* extra, void*) {
    const auto commandId = static_cast<std::int32_t>(id);
    if (!HasCommand(commandId))
        return false;
    const CommandEntry entry = GetCommandEntry(commandId);
    if (code == kUpdateCmdUI) {
        // Putting back the earlier record, not null, lets one update run inside another.
        CpfCmdUI* saved = currentCmdUI;
        currentCmdUI = static_cast<CpfCmdUI*>(extra);
        // The record starts out enabled; OnUpdateCommand can still turn that off.
        EnableCommand(true);
        OnUpdateCommand(commandId, entry.value);
        currentCmdUI = saved;
    } else if (code == kCommand && extra == nullptr) {
        OnCommand(commandId, entry.value);
    }
    return true;
}

void CbnCommandWidget::EnableCommand(bool on) {
    if (currentCmdUI)
        currentCmdUI->Enable(on);
}

void CbnCommandWidget::CheckCommand(std::int32_t state) {
    if (currentCmdUI)
        currentCmdUI->SetCheck(state);
}

void CbnCommandWidget::CheckCommandBool(bool on) {
    CheckCommand(on ? 1 : 0);
}

void CbnCommandWidget::SetCommandRadio(bool on) {
    if (currentCmdUI)
        currentCmdUI->SetRadio(on);
}

void CbnCommandWidget::SetCommandText(const CqvString& text) {
    if (currentCmdUI)
        currentCmdUI->SetText(static_cast<const char*>(text));
}

void CbnCommandWidget::BeginWaitCursor() {
    CpfInputState& input = CpfInputState::GetInstance();
    // One shape is kept, so each call needs its EndWaitCursor before the next.
    waitCursorSaved = input.GetCursorShape();
    input.SetCursorShape(CpfInputState::kWaitCursor);
}

void CbnCommandWidget::EndWaitCursor() {
    CpfInputState::GetInstance().SetCursorShape(waitCursorSaved);
}

void CbnCommandWidget::UpdateFromServer() {
    CqvDataControl* control = GetCurrentControl();
    if (!currentCmdUI || !control)
        return;
    // An unserved request disables the command, and its other answers are ignored.
    if (control->IsUnserved()) {
        EnableCommand(false);
        return;
    }
    // Each property is copied only if it was answered; otherwise the record keeps what it had.
    if (control->HasEnabled())
        EnableCommand(control->IsEnabled());
    if (control->HasBool())
        CheckCommandBool(control->GetBool());
    if (control->HasCheckState())
        CheckCommand(control->GetCheckState());
    // The command's value travels as the request's item index.
    if (control->HasChoice())
        SetCommandRadio(control->GetChoice() == control->GetIndex());
    if (control->HasString())
        SetCommandText(control->GetString());
}
