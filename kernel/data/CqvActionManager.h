// The undo and redo history of one document. Actions are performed, recorded
// on the undo stack and undone or redone singly, by group (one user
// operation) or by sub-transaction inside the open group. The manager owns
// the current action and every action on its stacks.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

class CqvAction;
class CqvActionHandler;

class CqvActionManager {
public:
    explicit CqvActionManager(std::uint32_t maxDepth);
    CqvActionManager(const CqvActionManager&) = delete;
    CqvActionManager& operator=(const CqvActionManager&) = delete;
    // Deletes the current action and every action of both stacks, undoing none.
    virtual ~CqvActionManager();

    virtual void SetHandler(CqvActionHandler* handler);
    virtual CqvActionHandler* GetHandler() const;
    // Takes ownership; null is ignored. Immediate actions are done and deleted
    // at once; others become the current action (a current action that was
    // neither committed nor cancelled is committed first) and are recorded
    // at once, or, when ready, done and kept current until committed. The
    // current action performed again is done again.
    virtual void Perform(CqvAction* action, bool immediate);
    virtual CqvAction* GetCurrentAction() const;
    virtual void CommitCurrent(int unused = 0);
    // Undoes and deletes the current action; nothing when there is none.
    virtual void CancelCurrent(int unused = 0);
    // Nested groups share the outer group's number; the first non-empty name wins.
    virtual void BeginGroup(const CqvString& name);
    virtual void EndGroup();
    // Undoes everything of the open group, the current action first, and
    // forgets it; nothing when no group is open.
    virtual void AbortGroup();
    virtual std::int32_t BeginSubTransaction();
    virtual void EndSubTransaction();
    // Undoes the current action and the actions of the last sub-transaction
    // begun and forgets them.
    virtual void CancelSubTransaction();

    // Trims both stacks to n, oldest first, then keeps n.
    void SetMaxDepth(std::uint32_t n);
    std::uint32_t GetMaxDepth() const { return m_maxDepth; }
    // Forgets the history, the counters and the group names; the current action stays.
    void Clear();

    int GetUndoCount() const { return static_cast<int>(m_undo.size()); }
    int GetRedoCount() const { return static_cast<int>(m_redo.size()); }

    // Discarded actions are deleted, the others move to the redo stack.
    void Undo(int n, bool discard);
    // Group 0 is the newest action's group.
    void UndoGroup(std::int32_t group, bool discard);
    // Only while exactly one group is open; 0 is the newest action's.
    void UndoSubTransaction(std::int32_t subTransaction, bool discard);
    void Redo(int n);
    void RedoGroup();
    void RedoSubTransaction();

    // One entry per run of actions of one group, from the front of the stack
    // (so the last entry names what the next undo or redo takes): the group's
    // name, else its action labels joined by " + ". A negative maximum lists
    // every entry.
    void ListUndoLabels(std::vector<CqvString>& labels, int maxEntries) const;
    void ListRedoLabels(std::vector<CqvString>& labels, int maxEntries) const;

private:
    void Record(CqvAction* action);
    void ListLabels(const std::deque<CqvAction*>& stack, std::vector<CqvString>& labels,
                    int maxEntries) const;
    static void DeleteAll(std::deque<CqvAction*>& stack);

    std::uint32_t m_maxDepth;
    std::int32_t m_groupNesting = 0;
    bool m_subTransactionOpen = false;
    std::int32_t m_groupCounter = 0;
    std::int32_t m_subTransactionCounter = 0;
    CqvActionHandler* m_handler = nullptr;
    CqvAction* m_current = nullptr;
    std::map<std::int32_t, CqvString> m_groupNames;
    std::deque<CqvAction*> m_undo; // oldest at the front
    std::deque<CqvAction*> m_redo; // next to redo at the back
};
