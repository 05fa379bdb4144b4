/*
 * Ties the locks and holds on the edited data ids to the page's life. InitDialog fills m_ids once
 * and m_held lets OnOK hold them only once, so the destructor's single pass matches both.
 */
#include "toolkit/dialogs/CbnPreferencePage.h"

#include "toolkit/core/CqvWidget.h"
#include "toolkit/core/CqvWidgetServer.h"

CbnPreferencePage::~CbnPreferencePage() {
    if (!m_server)
        return;
    for (std::int32_t id : m_ids) {
        m_server->UnlockGroup(id);
        // Only what this page held: another editor's hold stays.
        if (m_held)
            m_server->ReleaseGroup(id);
    }
}

bool CbnPreferencePage::InitDialog() {
    if (IsInitialised())
        return true;
    CbnPage::InitDialog();
    ShowChildren(true);
    m_server = GetWidgetServer();
    if (!m_server)
        return true;
    // Nested widgets are found too, and two widgets with the same id lock its group once because
    // m_ids is a set.
    for (QWidget* child : findChildren<QWidget*>()) {
        const auto* widget = dynamic_cast<const CqvWidget*>(child);
        if (widget && widget->GetDataId() >= 0 && m_server->IsRegistered(widget))
            m_ids.insert(widget->GetDataId());
    }
    for (std::int32_t id : m_ids)
        m_server->LockGroup(id);
    return true;
}

bool CbnPreferencePage::OnKillActive() {
    CbnPage::OnKillActive();
    CqvWidgetServer* server = GetWidgetServer();
    // Without a server or a group there is nothing to approve, and the page may be left.
    return !server || GetGroup() == -1 || server->ApproveGroup(GetGroup());
}

void CbnPreferencePage::OnOK() {
    CqvWidgetServer* server = GetWidgetServer();
    if (server && GetGroup() != -1)
        server->CommitGroup(GetGroup());
    if (!m_server || m_held)
        return;
    m_held = true;
    for (std::int32_t id : m_ids)
        m_server->HoldGroup(id);
}
