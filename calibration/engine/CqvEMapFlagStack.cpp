/*
 * Remembers node flags per level and writes the locked bit back on request, using one visitor to
 * collect and another to restore. m_current is the index of the open level, or -1 when there is
 * none, and only that last level can be closed.
 */
#include "calibration/engine/CqvEMapFlagStack.h"

#include "calibration/graph/nodes/CqvENode.h"
#include "calibration/graph/visitors/CqvEVisitorMapFlagCollector.h"
#include "calibration/graph/visitors/CqvEVisitorMapFlagSetter.h"

int CqvEMapFlagStack::PushLevel(CqvENode* root, bool newLevel) {
    if (newLevel || m_current < 0)
        ++m_current;
    m_levels.resize(static_cast<std::size_t>(m_current) + 1);
    Level& level = m_levels[static_cast<std::size_t>(m_current)];
    level.roots.push_back(root);
    CqvEVisitorMapFlagCollector collect(true, &level.saved);
    collect.Traverse(root);
    return m_current;
}

void CqvEMapFlagStack::RestoreLevel(int level, bool pop) {
    if (level == -1)
        level = m_current;
    if (level < 0 || level >= static_cast<int>(m_levels.size()))
        return;
    Level& saved = m_levels[static_cast<std::size_t>(level)];
    // The entries are erased from the saved level itself, so lifting the exclusion later does not
    // bring their saved state back.
    for (const CqvENode* node : m_excluded)
        saved.saved.erase(node);
    CqvEVisitorMapFlagSetter restore(true, &saved.saved, CqvENode::kLocked);
    for (CqvENode* root : saved.roots)
        restore.Traverse(root);
    if (level == m_current && pop)
        PopLevel(level);
}

void CqvEMapFlagStack::PopLevel(int level) {
    // Closing any level but the open one is silently ignored.
    if (level != m_current || m_current < 0 || static_cast<int>(m_levels.size()) < m_current + 1)
        return;
    m_levels.pop_back();
    --m_current;
}

void CqvEMapFlagStack::SetExcluded(CqvENode* node, bool remove) {
    if (remove)
        m_excluded.erase(node);
    else
        m_excluded.insert(node);
}
