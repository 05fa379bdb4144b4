#include "toolkit/core/CqvCommandWidget.h"

#include "toolkit/core/CqvWidgetServer.h"

#include "kernel/data/CqvDataControl.h"

CqvCommandWidget::~CqvCommandWidget() = default;

CqvWidgetContainer* CqvCommandWidget::GetContainer() {
    return nullptr;
}

void CqvCommandWidget::Refresh(std::uint32_t) {
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    if (IsCommandData(control->GetId()))
        UpdateFromServer();
    else if (GetWidgetServer() && GetWidgetServer()->HasDataServer())
        UpdateValue();
}

void CqvCommandWidget::SetEnabled(bool) {}
void CqvCommandWidget::SetVisible(bool) {}
bool CqvCommandWidget::ExecuteCommand(std::int32_t, std::int32_t) {
    return false;
}
bool CqvCommandWidget::UpdateCommand(std::int32_t, std::int32_t) {
    return false;
}
void CqvCommandWidget::BeginWaitCursor() {}
void CqvCommandWidget::EndWaitCursor() {}
void CqvCommandWidget::EnableCommand(bool) {}
void CqvCommandWidget::CheckCommand(std::int32_t) {}
void CqvCommandWidget::CheckCommandBool(bool on) {
    CheckCommand(on ? 1 : 0);
}
void CqvCommandWidget::SetCommandRadio(bool) {}
void CqvCommandWidget::SetCommandText(const CqvString&) {}

void CqvCommandWidget::ExecuteData(std::int32_t dataId, std::int32_t value, bool waitCursor) {
    if (waitCursor)
        BeginWaitCursor();
    const std::int32_t oldId = GetDataId();
    const std::int32_t oldIndex = GetItemIndex();
    SetDataId(dataId);
    SetItemIndex(value);
    SendToServer();
    SetDataId(oldId);
    SetItemIndex(oldIndex);
    if (waitCursor)
        EndWaitCursor();
}

void CqvCommandWidget::UpdateData(std::int32_t dataId, std::int32_t value) {
    const std::int32_t oldId = GetDataId();
    const std::int32_t oldIndex = GetItemIndex();
    SetDataId(dataId);
    SetItemIndex(value);
    if (CqvWidgetServer* server = GetWidgetServer())
        server->RefreshWidget(this, CqvDataControl::kAspectAll);
    SetDataId(oldId);
    SetItemIndex(oldIndex);
}

void CqvCommandWidget::RegisterCommand(std::int32_t commandId, std::int32_t dataId, std::int32_t value) {
    m_commands[commandId] = CommandEntry{dataId, value, 0};
}

CqvCommandWidget::CommandEntry& CqvCommandWidget::GetCommandEntry(std::int32_t commandId) {
    return m_commands[commandId];
}

bool CqvCommandWidget::HasCommand(std::int32_t commandId) const {
    return m_commands.count(commandId) > 0;
}

bool CqvCommandWidget::IsCommandData(std::int32_t dataId) const {
    for (const auto& entry : m_commands)
        if (entry.second.dataId == dataId)
            return true;
    return false;
}

bool CqvCommandWidget::OnCommand(std::int32_t commandId, std::int32_t parameter, std::int32_t) {
    if (ExecuteCommand(commandId, parameter))
        return true;
    const auto found = m_commands.find(commandId);
    if (found == m_commands.end())
        return false;
    const CommandEntry entry = found->second;
    ExecuteData(entry.dataId, entry.value, entry.flag != 0);
    return true;
}

bool CqvCommandWidget::OnUpdateCommand(std::int32_t commandId, std::int32_t parameter) {
    if (UpdateCommand(commandId, parameter))
        return true;
    const auto found = m_commands.find(commandId);
    if (found == m_commands.end())
        return false;
    const CommandEntry entry = found->second;
    UpdateData(entry.dataId, entry.value);
    return true;
}
