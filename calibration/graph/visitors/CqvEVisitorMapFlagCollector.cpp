/*
 * Stores a visited node's flags under its pointer, replacing an earlier entry; a null target
 * records nothing.
 */
#include "calibration/graph/visitors/CqvEVisitorMapFlagCollector.h"

#include "calibration/graph/nodes/CqvENode.h"

bool CqvEVisitorMapFlagCollector::Visit(const CqvENode* node) {
    if (m_target)
        (*m_target)[node] = static_cast<int>(node->GetFlags());
    return m_continue;
}
