#include "calibration/graph/CqvEVisitorMapFlagCollector.h"

#include "calibration/graph/CqvENode.h"

bool CqvEVisitorMapFlagCollector::Visit(const CqvENode* node) {
    if (m_target)
        (*m_target)[node] = static_cast<int>(node->GetFlags());
    return m_continue;
}
