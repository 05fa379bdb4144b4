/*
 * Links a part to its data server: notices and id registrations go up through m_dataServer, while
 * requests come down through the virtual methods. The Register methods pass this part itself and
 * take effect only after SetDataServer, which AddPart calls before RegisterIds.
 */
#include "kernel/data/CqvDataServerPart.h"

#include "kernel/data/CqvDataServer.h"

CqvDataServerPart::~CqvDataServerPart() = default;

void CqvDataServerPart::NotifyActionChanged(std::int32_t id, std::uint32_t mask) {
    if (m_dataServer)
        m_dataServer->NotifyActionChanged(id, mask);
}

void CqvDataServerPart::NotifyDataChanged(std::int32_t id, std::uint32_t mask) {
    if (m_dataServer)
        m_dataServer->NotifyDataChanged(id, mask);
}

void CqvDataServerPart::NotifyCommandChanged(std::int32_t id, std::uint32_t mask) {
    if (m_dataServer)
        m_dataServer->NotifyCommandChanged(id, mask);
}

// These empty defaults let a part override only what its ids need; a request that reaches one
// leaves the record as the data server passed it, and a command is accepted without effect.
void CqvDataServerPart::SetValue(CqvDataControl&) {}
void CqvDataServerPart::GetValue(CqvDataControl&) {}
void CqvDataServerPart::SetActionValue(CqvDataControl&) {}
void CqvDataServerPart::GetActionValue(CqvDataControl&) {}
void CqvDataServerPart::ApplyCommand(std::int32_t) {}
void CqvDataServerPart::ResetCommand(std::int32_t) {}
bool CqvDataServerPart::CanApplyCommand(std::int32_t) {
    return true;
}

CqvWidgetServer_Itf* CqvDataServerPart::GetWidgetServer() const {
    return m_dataServer ? m_dataServer->GetWidgetServer() : nullptr;
}

void CqvDataServerPart::RegisterValueId(std::int32_t id) {
    if (m_dataServer)
        m_dataServer->RegisterValueId(id, this);
}

void CqvDataServerPart::RegisterActionId(std::int32_t id) {
    if (m_dataServer)
        m_dataServer->RegisterActionId(id, this);
}

void CqvDataServerPart::RegisterCommandId(std::int32_t id) {
    if (m_dataServer)
        m_dataServer->RegisterCommandId(id, this);
}
