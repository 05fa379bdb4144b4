/*
 * Routes requests for numeric ids to the part registered for each, and forwards change notices to
 * the bound widget server. AddPart lets a part register its ids; after that a request is looked up
 * by id, and the kind stored beside the part chooses between its value and action methods. The
 * registries hold plain pointers and own nothing, so a registered part has to outlive the requests
 * for its ids.
 */
#include "kernel/data/CqvDataServer.h"

#include "kernel/data/CqvDataServerPart.h"
#include "kernel/data/CqvWidgetServer_Itf.h"

CqvDataServer::~CqvDataServer() {
    // The pointer is copied first because the widget server may clear m_widgetServer through
    // SetWidgetServer during the call.
    if (CqvWidgetServer_Itf* widgetServer = m_widgetServer) {
        widgetServer->SetDataServer(nullptr);
        m_widgetServer = nullptr;
    }
}

void CqvDataServer::NotifyDataChanged(std::int32_t id, std::uint32_t mask) {
    if (m_widgetServer)
        m_widgetServer->OnDataChanged(id, mask);
}

void CqvDataServer::NotifyCommandChanged(std::int32_t id, std::uint32_t mask) {
    if (m_widgetServer)
        m_widgetServer->OnCommandChanged(id, mask);
}

void CqvDataServer::NotifyActionChanged(std::int32_t id, std::uint32_t mask) {
    if (m_widgetServer)
        m_widgetServer->OnDataChanged(id, mask);
}

void CqvDataServer::RegisterValueId(std::int32_t id, CqvDataServerPart* part) {
    m_values[id] = {part, kValueId};
}

// Both kinds are stored in m_values, so registering id 7 as a value and then as an action leaves
// only the action entry.
void CqvDataServer::RegisterActionId(std::int32_t id, CqvDataServerPart* part) {
    m_values[id] = {part, kActionId};
}

void CqvDataServer::RegisterCommandId(std::int32_t id, CqvDataServerPart* part) {
    m_commands[id] = {part, kCommandId};
}

void CqvDataServer::SetValue(CqvDataControl& request) {
    const auto found = m_values.find(request.GetId());
    if (found == m_values.end() || !found->second.first)
        return;
    if (found->second.second == kActionId)
        found->second.first->SetActionValue(request);
    else
        found->second.first->SetValue(request);
}

void CqvDataServer::GetValue(CqvDataControl& request, bool) {
    const auto found = m_values.find(request.GetId());
    if (found == m_values.end() || !found->second.first) {
        request.SetUnserved(true);
        return;
    }
    if (found->second.second == kActionId) {
        // Set before the part runs, so an action whose part leaves the record alone reads as
        // disabled yet served; a value id gets no such defaults.
        request.SetEnabled(false);
        request.SetUnserved(false);
        found->second.first->GetActionValue(request);
    } else {
        found->second.first->GetValue(request);
    }
}

// An unknown id answers true here while ApplyCommand ignores it; HasCommandId tells the two cases
// apart.
bool CqvDataServer::CanApplyCommand(std::int32_t id) {
    const auto found = m_commands.find(id);
    if (found == m_commands.end() || !found->second.first)
        return true;
    return found->second.first->CanApplyCommand(id);
}

void CqvDataServer::ApplyCommand(std::int32_t id) {
    const auto found = m_commands.find(id);
    if (found != m_commands.end() && found->second.first)
        found->second.first->ApplyCommand(id);
}

void CqvDataServer::ResetCommand(std::int32_t id) {
    const auto found = m_commands.find(id);
    if (found != m_commands.end() && found->second.first)
        found->second.first->ResetCommand(id);
}

bool CqvDataServer::HasCommandId(std::int32_t id) const {
    const auto found = m_commands.find(id);
    return found != m_commands.end() && found->second.first;
}

// For an unknown id, kind keeps whatever the caller put there, so check the returned pointer
// before reading it.
CqvDataServerPart* CqvDataServer::FindPart(std::int32_t id, int* kind) const {
    const auto found = m_values.find(id);
    if (found == m_values.end())
        return nullptr;
    if (kind != nullptr)
        *kind = found->second.second;
    return found->second.first;
}

CqvDataServerPart* CqvDataServer::FindCommandPart(std::int32_t id) const {
    const auto found = m_commands.find(id);
    return found != m_commands.end() ? found->second.first : nullptr;
}

void CqvDataServer::AddPart(CqvDataServerPart* part) {
    if (!part)
        return;
    // The pointer must be set before RegisterIds, because the part's Register methods do nothing
    // without a data server.
    part->SetDataServer(this);
    part->RegisterIds();
}

void CqvDataServer::SendValue(std::int32_t id, std::int32_t param) {
    CqvDataControl request;
    request.Init(id, -1, param, -1);
    SetValue(request);
}

// For an action id the record starts as disabled, so this is false unless the part enables it.
bool CqvDataServer::AskEnabled(std::int32_t id, std::int32_t param) {
    CqvDataControl request;
    request.Init(id, -1, param, -1);
    GetValue(request);
    return request.IsEnabled();
}

CqvDataControl CqvDataServer::AskValue(std::int32_t id, std::int32_t param) {
    CqvDataControl request;
    request.Init(id, -1, param, -1);
    GetValue(request);
    return request;
}
