/*
 * Visits a node when first met, then descends through its Accept; a node already met answers true,
 * so the walk goes on.
 */
#include "calibration/graph/nodes/CqvEVisitor.h"

#include "calibration/graph/nodes/CqvENode.h"

CqvEVisitor::CqvEVisitor() = default;

CqvEVisitor::~CqvEVisitor() = default;

bool CqvEVisitor::Traverse(CqvENode* node) {
    if (!m_visited.insert(node))
        return true;
    if (!Visit(node))
        return false;
    return node->Accept(*this);
}
