/*
 * Keeps one process-wide stack of open groups: beginning pushes an entry, ending pops it, and the
 * static getters read the top, so calls must nest.
 */
#include "toolkit/widgets/CgdWidgetGroup.h"

#include "toolkit/core/CqvWidgetServer.h"

#include <algorithm>

CqvWidgetServer* CgdWidgetGroup::s_server = nullptr;

CgdWidgetGroup::~CgdWidgetGroup() {
    // A group left open must not outlive the widget that opened it.
    std::vector<Open>& stack = Stack();
    stack.erase(
        std::remove_if(stack.begin(), stack.end(), [this](const Open& o) { return o.opener == this; }),
        stack.end());
}

std::vector<CgdWidgetGroup::Open>& CgdWidgetGroup::Stack() {
    // Built on the first call, so it is ready even during static initialisation.
    static std::vector<Open> stack;
    return stack;
}

void CgdWidgetGroup::BeginGroup(std::int32_t group, bool commitFlag) {
    Stack().push_back(Open{group, commitFlag, this});
    // Reopening a group lists its key once here, though the stack gets another entry.
    if (std::find(m_groups.begin(), m_groups.end(), group) == m_groups.end())
        m_groups.push_back(group);
    if (s_server)
        s_server->SetGroupCommitFlag(group, commitFlag);
}

void CgdWidgetGroup::EndGroup() {
    std::vector<Open>& stack = Stack();
    // If A opens a group and then B does, A's call changes nothing until B's entry is gone.
    if (!stack.empty() && stack.back().opener == this)
        stack.pop_back();
}

std::int32_t CgdWidgetGroup::GetOpenGroup() {
    return Stack().empty() ? -1 : Stack().back().group;
}

bool CgdWidgetGroup::GetOpenGroupCommitFlag() {
    return !Stack().empty() && Stack().back().commit;
}

std::int32_t CgdWidgetGroup::MakeGroupKey() {
    static std::int32_t next = 2000000000;
    // Counts down: the first call returns 2000000000, the second 1999999999.
    return next--;
}
