/*
 * Moves values between a widget and the data server by way of the request on top of the widget
 * server's stack. To send, the widget pushes a request, fills it, hands it over and pops it; to
 * show, the server fills and asks a request and then calls Refresh, which reads the answer.
 * Register and Unregister set only the widget's side of the binding, so they are called by the
 * server, which keeps its own sets in step. A focus change can also commit the group of the widget
 * that is left.
 */
#include "toolkit/core/CqvWidget.h"

#include "toolkit/core/CqvWidgetContainer.h"
#include "toolkit/core/CqvWidgetServer.h"

#include "kernel/data/CqvDataControl.h"

namespace {
std::uint64_t g_nextSerial = 0;
bool g_lastApproval = true;
} // namespace

// Counted up before use, so the first widget gets 1 and no two share a number; the server's sets
// tell widgets apart by it.
CqvWidget::CqvWidget() : m_serial(++g_nextSerial) {}

// The server must drop its pointers before the widget is gone. Derived parts are already destroyed
// here, so the base OnUnregistered runs, not an override.
CqvWidget::~CqvWidget() {
    if (m_server)
        m_server->UnregisterWidget(this);
}

CqvWidgetServer* CqvWidget::GetWidgetServer() const {
    return m_server;
}

std::int32_t CqvWidget::GetItemIndex(std::int32_t) const {
    return m_itemIndex;
}

bool CqvWidget::IsItemIndex(std::int32_t dataId, std::int32_t index) const {
    return GetItemIndex(dataId) == index;
}

bool CqvWidget::IsAnswered(std::int32_t, std::int32_t) const {
    return true;
}

std::int32_t CqvWidget::GetContext() const {
    return m_context;
}

bool CqvWidget::IsVisible() {
    CqvWidgetContainer* container = GetContainer();
    return !(container && !container->IsVisible());
}

bool CqvWidget::IsEnabled() {
    CqvWidgetContainer* container = GetContainer();
    return !(container && !container->IsEnabled());
}

bool CqvWidget::TakeFocus() {
    return false;
}
bool CqvWidget::SelectAllText() {
    return false;
}
bool CqvWidget::SendsOnFocusLoss() const {
    return false;
}
bool CqvWidget::AlwaysRefresh() const {
    return false;
}

void CqvWidget::RequestRefresh(std::uint32_t mask) {
    if (m_server)
        m_server->RefreshWidget(this, mask);
}

void CqvWidget::BeginRefresh() {}
void CqvWidget::OnFirstRefresh() {}
void CqvWidget::UpdateValue() {}

void CqvWidget::Refresh(std::uint32_t mask) {
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    // Nobody answered the request: the widget is disabled whatever the mask says, and its value is
    // left alone.
    if (control->IsUnserved()) {
        BeginRefresh();
        SetEnabled(false);
        if (control->HasVisible())
            SetVisible(control->IsVisible());
        return;
    }
    if (mask & CqvDataControl::kAspectEnabled)
        SetEnabled(control->IsEnabled());
    if ((mask & CqvDataControl::kAspectVisible) && control->HasVisible())
        SetVisible(control->IsVisible());
    if ((mask & CqvDataControl::kAspectValue) && m_server && m_server->HasDataServer()) {
        UpdateValue();
        m_dirty = false;
    }
}

bool CqvWidget::StoreValue() {
    return true;
}

void CqvWidget::OnFocusFrom(CqvWidget* previous) {
    if (!previous)
        return;
    // The value goes out before the group is committed; sending also sets the pending flag that
    // CommitGroupOnFocusLoss tests.
    if (previous->SendsOnFocusLoss())
        previous->SendToServer();
    previous->CommitGroupOnFocusLoss(this);
}

void CqvWidget::OnRegistered(CqvWidgetServer*, std::int32_t) {}
void CqvWidget::OnUnregistered() {}

void CqvWidget::Register(CqvWidgetServer* server, std::int32_t parameter, std::int32_t dataId,
                         std::int32_t group, std::int32_t commandId, std::int32_t itemIndex) {
    m_server = server;
    m_parameter = parameter;
    m_dataId = dataId;
    m_group = group;
    m_commandId = commandId;
    m_itemIndex = itemIndex;
    OnRegistered(server, group);
}

void CqvWidget::Unregister() {
    m_server = nullptr;
    m_parameter = m_dataId = m_group = m_commandId = m_itemIndex = -1;
    OnUnregistered();
}

CqvDataControl* CqvWidget::GetCurrentControl() const {
    return m_server ? m_server->GetTopControl() : nullptr;
}

void CqvWidget::FillControl() {
    if (CqvDataControl* control = GetCurrentControl())
        control->Init(m_dataId, GetItemIndex(m_dataId), m_parameter, GetContext());
}

// True means that there is a command id, even if no control was there to fill.
bool CqvWidget::FillCommandControl() {
    if (m_commandId == -1)
        return false;
    if (CqvDataControl* control = GetCurrentControl())
        control->Init(m_commandId, GetItemIndex(m_commandId), m_parameter, GetContext());
    return true;
}

void CqvWidget::SendToServer() {
    if (m_dataId < 0 || !m_server)
        return;
    // Kept in a local so that push and pop meet the same server even if the widget is unregistered
    // during the send.
    CqvWidgetServer* server = m_server;
    server->PushControl();
    FillControl();
    if (StoreValue())
        server->SendTopControl();
    server->PopControl();
}

void CqvWidget::CommitGroupOnFocusLoss(CqvWidget* newFocus) {
    if (!m_server || m_group == -1 || !m_server->IsGroupEnabled(m_group))
        return;
    // Moving from group 5 to another widget of group 5 commits nothing; moving to group 7, or to
    // no widget, goes on to commit group 5.
    if (newFocus && newFocus->GetWidgetServer() == m_server && newFocus->GetGroup() == m_group)
        return;
    if (!m_server->IsRequestPending())
        return;
    CqvWidgetServer* server = m_server;
    const std::int32_t group = m_group;
    // Stored on refusal too, so GetLastApproval can tell the caller that the group was not
    // committed.
    g_lastApproval = server->ApproveGroup(group);
    if (g_lastApproval)
        server->CommitGroup(group);
}

void CqvWidget::RunFirstRefresh() {
    if (m_refreshOnce && !m_firstRefreshPending)
        return;
    m_firstRefreshPending = false;
    OnFirstRefresh();
}

bool CqvWidget::GetLastApproval() {
    return g_lastApproval;
}
