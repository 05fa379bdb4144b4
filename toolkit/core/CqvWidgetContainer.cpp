/*
 * Binds the container's children to its widget server under the group on top of a stack. PushGroup
 * has to come before the binds of a group and PopGroup after them, as a bind looks only at the top
 * entry.
 */
#include "toolkit/core/CqvWidgetContainer.h"

#include "toolkit/core/CqvWidgetServer.h"

CqvWidgetContainer::CqvWidgetContainer() {
    // This base entry keeps m_stack.back() valid at all times; its group -1 files a child under no
    // group.
    m_stack.emplace_back(-1, 0);
}

CqvWidgetContainer::~CqvWidgetContainer() = default;

void CqvWidgetContainer::OnViewAttached(CqvView*) {}
void CqvWidgetContainer::OnBeginLayout() {}
void CqvWidgetContainer::OnEndLayout() {}
void CqvWidgetContainer::OnLayoutChild(std::int32_t, std::int32_t) {}
void CqvWidgetContainer::OnShowChildren(bool) {}

void CqvWidgetContainer::PushGroup(std::int32_t group, unsigned char enabledFlag) {
    m_stack.emplace_back(group, enabledFlag);
    // PopGroup leaves the id here, so GetGroups still lists groups that are closed.
    m_groups.insert(group);
}

void CqvWidgetContainer::PopGroup() {
    if (m_stack.size() > 1)
        m_stack.pop_back();
}

void CqvWidgetContainer::BindChild(std::int32_t controlId, std::int32_t dataId, std::int32_t itemIndex) {
    BindChildCommand(controlId, dataId, -1, itemIndex);
}

void CqvWidgetContainer::BindChildCommand(std::int32_t controlId, std::int32_t dataId, std::int32_t commandId,
                                          std::int32_t itemIndex) {
    CqvWidget* child = GetChildWidget(controlId);
    CqvWidgetServer* server = GetWidgetServer();
    if (!child || !server)
        return;
    const auto [group, flag] = m_stack.back();
    server->RegisterWidget(child, controlId, dataId, group, commandId, itemIndex);
    // Set again at each bind, so the last bind decides the group's enabled state.
    server->SetGroupEnabled(group, flag != 0);
}

void CqvWidgetContainer::BeginEndLayout() {
    OnBeginLayout();
    OnEndLayout();
}

void CqvWidgetContainer::LayoutChild(std::int32_t first, std::int32_t second) {
    OnLayoutChild(first, second);
}

void CqvWidgetContainer::ShowChildren(bool show) {
    // Refreshed before the hook shows them, so that they appear with current values.
    if (show)
        RefreshChildren(0xFFFF, 0);
    OnShowChildren(show);
}
