#include "kernel/data/CqvActionManager.h"

#include "kernel/data/CqvAction.h"

#include <algorithm>

CqvActionManager::CqvActionManager(std::uint32_t maxDepth) : m_maxDepth(maxDepth) {}

CqvActionManager::~CqvActionManager() {
    delete m_current;
    m_current = nullptr;
    DeleteAll(m_undo);
    DeleteAll(m_redo);
}

void CqvActionManager::DeleteAll(std::deque<CqvAction*>& stack) {
    // Emptied before deleting, so a destructor that looks at the manager
    // sees no dangling entry.
    std::deque<CqvAction*> doomed;
    doomed.swap(stack);
    for (CqvAction* action : doomed)
        delete action;
}

void CqvActionManager::SetHandler(CqvActionHandler* handler) {
    m_handler = handler;
}

CqvActionHandler* CqvActionManager::GetHandler() const {
    return m_handler;
}

CqvAction* CqvActionManager::GetCurrentAction() const {
    return m_current;
}

void CqvActionManager::Perform(CqvAction* action, bool immediate) {
    if (!action)
        return;
    if (immediate) {
        if (action == m_current)
            m_current = nullptr;
        action->m_handler = m_handler;
        action->Prepare(false);
        action->m_state = CqvAction::kPrepared;
        action->Do();
        action->m_state = CqvAction::kDone;
        action->RunValidate();
        delete action;
        return;
    }
    if (action->m_state == CqvAction::kCreated || action->m_state == CqvAction::kReady) {
        // A current action left open would otherwise be lost with its change.
        if (m_current && m_current != action)
            CommitCurrent();
        if (m_groupNesting <= 0)
            ++m_groupCounter;
        action->m_group = m_groupCounter;
        action->m_subTransaction = m_subTransactionCounter;
        action->m_handler = m_handler;
        m_current = action;
    }
    CqvAction* current = m_current;
    if (!current)
        return;
    switch (current->m_state) {
    case CqvAction::kCreated:
        CommitCurrent();
        break;
    case CqvAction::kReady:
        current->Prepare(false);
        current->m_state = CqvAction::kPrepared;
        current->Do();
        current->m_state = CqvAction::kDone;
        break;
    case CqvAction::kPrepared:
    case CqvAction::kDone:
        current->Do();
        current->m_state = CqvAction::kDone;
        break;
    default:
        break;
    }
}

void CqvActionManager::CommitCurrent(int) {
    CqvAction* action = m_current;
    if (!action)
        return;
    m_current = nullptr;
    Record(action);
}

void CqvActionManager::Record(CqvAction* action) {
    switch (action->m_state) {
    case CqvAction::kCreated:
        action->Prepare(false);
        action->m_state = CqvAction::kPrepared;
        action->Do();
        action->m_state = CqvAction::kDone;
        action->RunValidate();
        Record(action);
        return;
    case CqvAction::kPrepared:
    case CqvAction::kDone:
        action->RunValidate();
        Record(action);
        return;
    case CqvAction::kKept: {
        DeleteAll(m_redo);
        m_undo.push_back(action);
        if (m_undo.size() > m_maxDepth) {
            // A group still being recorded is never cut; otherwise the whole
            // oldest group goes.
            const std::int32_t oldest = m_undo.front()->m_group;
            if (oldest != action->m_group) {
                while (!m_undo.empty() && m_undo.front()->m_group == oldest) {
                    delete m_undo.front();
                    m_undo.pop_front();
                }
            }
        }
        return;
    }
    case CqvAction::kHistoryCleared:
        DeleteAll(m_redo);
        DeleteAll(m_undo);
        delete action;
        return;
    default: // never done (0, 2) or discarded
        delete action;
        return;
    }
}

void CqvActionManager::CancelCurrent(int) {
    CqvAction* action = m_current;
    if (!action)
        return;
    m_current = nullptr;
    action->Undo();
    delete action;
}

void CqvActionManager::BeginGroup(const CqvString& name) {
    if (m_groupNesting <= 0)
        ++m_groupCounter;
    ++m_groupNesting;
    if (!name.IsEmpty())
        m_groupNames.emplace(m_groupCounter, name);
}

void CqvActionManager::EndGroup() {
    if (m_groupNesting > 0)
        --m_groupNesting;
}

void CqvActionManager::AbortGroup() {
    if (m_groupNesting <= 0)
        return;
    // The current action is always done by now: take its change back too.
    CancelCurrent();
    m_groupNesting = 0;
    m_subTransactionOpen = false;
    UndoGroup(m_groupCounter, true);
}

std::int32_t CqvActionManager::BeginSubTransaction() {
    m_subTransactionOpen = true;
    return ++m_subTransactionCounter;
}

void CqvActionManager::EndSubTransaction() {
    m_subTransactionOpen = false;
}

void CqvActionManager::CancelSubTransaction() {
    m_subTransactionOpen = false;
    CancelCurrent();
    UndoSubTransaction(m_subTransactionCounter, true);
}

void CqvActionManager::SetMaxDepth(std::uint32_t n) {
    while (m_undo.size() > n) {
        delete m_undo.front();
        m_undo.pop_front();
    }
    while (m_redo.size() > n) {
        delete m_redo.front();
        m_redo.pop_front();
    }
    m_maxDepth = n;
}

void CqvActionManager::Clear() {
    m_groupCounter = 0;
    m_subTransactionCounter = 0;
    m_groupNesting = 0;
    m_subTransactionOpen = false;
    m_groupNames.clear();
    DeleteAll(m_undo);
    DeleteAll(m_redo);
}

void CqvActionManager::Undo(int n, bool discard) {
    n = std::min(n, GetUndoCount());
    for (int i = 0; i < n; ++i) {
        CqvAction* action = m_undo.back();
        m_undo.pop_back();
        action->Undo();
        if (discard)
            delete action;
        else
            m_redo.push_back(action);
    }
}

void CqvActionManager::UndoGroup(std::int32_t group, bool discard) {
    if (m_undo.empty())
        return;
    if (group == 0)
        group = m_undo.back()->m_group;
    while (!m_undo.empty() && m_undo.back()->m_group == group)
        Undo(1, discard);
}

void CqvActionManager::UndoSubTransaction(std::int32_t subTransaction, bool discard) {
    if (m_undo.empty() || m_groupNesting != 1)
        return;
    if (subTransaction == 0)
        subTransaction = m_undo.back()->m_subTransaction;
    while (!m_undo.empty() && m_undo.back()->m_subTransaction == subTransaction &&
           m_undo.back()->m_group == m_groupCounter)
        Undo(1, discard);
}

void CqvActionManager::Redo(int n) {
    n = std::min(n, GetRedoCount());
    for (int i = 0; i < n; ++i) {
        CqvAction* action = m_redo.back();
        m_redo.pop_back();
        action->Redo();
        m_undo.push_back(action);
    }
}

void CqvActionManager::RedoGroup() {
    if (m_redo.empty())
        return;
    const std::int32_t group = m_redo.back()->m_group;
    while (!m_redo.empty() && m_redo.back()->m_group == group)
        Redo(1);
}

void CqvActionManager::RedoSubTransaction() {
    if (m_redo.empty())
        return;
    const std::int32_t subTransaction = m_redo.back()->m_subTransaction;
    while (!m_redo.empty() && m_redo.back()->m_subTransaction == subTransaction)
        Redo(1);
}

void CqvActionManager::ListUndoLabels(std::vector<CqvString>& labels, int maxEntries) const {
    ListLabels(m_undo, labels, maxEntries);
}

void CqvActionManager::ListRedoLabels(std::vector<CqvString>& labels, int maxEntries) const {
    ListLabels(m_redo, labels, maxEntries);
}

void CqvActionManager::ListLabels(const std::deque<CqvAction*>& stack, std::vector<CqvString>& labels,
                                  int maxEntries) const {
    labels.clear();
    for (std::size_t i = 0; i < stack.size();) {
        if (maxEntries >= 0 && static_cast<int>(labels.size()) >= maxEntries)
            break;
        const std::int32_t group = stack[i]->m_group;
        std::size_t end = i;
        while (end < stack.size() && stack[end]->m_group == group)
            ++end;
        const auto name = m_groupNames.find(group);
        if (name != m_groupNames.end()) {
            labels.push_back(name->second);
        } else {
            CqvString text;
            for (std::size_t k = i; k < end; ++k) {
                if (k != i)
                    text += CqvString(" + ");
                text += stack[k]->Label();
            }
            labels.push_back(text);
        }
        i = end;
    }
}
