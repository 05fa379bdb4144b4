#include "toolkit/core/CqvMultidataHandler.h"

#include "toolkit/core/CqvWidgetServer.h"

#include "kernel/data/CqvDataControl.h"

namespace {
const std::set<std::int32_t> kNoValues;
}

CqvMultidataHandler::~CqvMultidataHandler() = default;

bool CqvMultidataHandler::Contains(std::int32_t dataId, std::int32_t value) const {
    const auto found = m_values.find(dataId);
    return found != m_values.end() && found->second.count(value) > 0;
}

bool CqvMultidataHandler::RemoveValue(std::int32_t dataId, std::int32_t value) {
    if (!HasSeveral(dataId))
        return true;
    if (m_working.empty())
        m_working = m_values[dataId];
    m_working.erase(value);
    return m_working.empty();
}

std::int32_t CqvMultidataHandler::GetValue(std::int32_t dataId) const {
    if (HasSeveral(dataId) && !m_working.empty())
        return *m_working.begin();
    const std::set<std::int32_t>& values = GetValues(dataId);
    return values.empty() ? -1 : *values.begin();
}

void CqvMultidataHandler::AnswerCurrent() {
    if (CqvDataControl* control = GetControl())
        Answer(control->GetId(), control->GetParam());
}

void CqvMultidataHandler::RefreshId(std::int32_t dataId) {
    CqvWidgetServer* server = GetWidgetServer();
    if (server && Handles(dataId))
        server->RefreshValues(dataId, CqvDataControl::kAspectAll);
}

void CqvMultidataHandler::RefreshAll() {
    CqvWidgetServer* server = GetWidgetServer();
    if (!server)
        return;
    for (const auto& entry : m_values)
        server->RefreshValues(entry.first, CqvDataControl::kAspectAll);
}

void CqvMultidataHandler::AddValue(std::int32_t dataId, std::int32_t value) {
    const bool isNew = !Handles(dataId);
    m_values[dataId].insert(value);
    if (isNew)
        if (CqvWidgetServer* server = GetWidgetServer())
            server->AddWidgetToId(GetWidget(), dataId);
}

void CqvMultidataHandler::RemoveId(std::int32_t dataId) {
    if (CqvWidgetServer* server = GetWidgetServer())
        server->RemoveWidgetFromId(GetWidget(), dataId);
    m_values.erase(dataId);
}

bool CqvMultidataHandler::HasSeveral(std::int32_t dataId) const {
    return GetValues(dataId).size() > 1;
}

const std::set<std::int32_t>& CqvMultidataHandler::GetValues(std::int32_t dataId) const {
    const auto found = m_values.find(dataId);
    return found == m_values.end() ? kNoValues : found->second;
}
