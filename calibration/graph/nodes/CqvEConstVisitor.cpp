/*
 * Walks const nodes depth first: a node is marked, then visited, then asked to pass its sons to
 * Traverse.
 */
#include "calibration/graph/nodes/CqvEConstVisitor.h"

#include "calibration/graph/nodes/CqvENode.h"

CqvEConstVisitor::CqvEConstVisitor() = default;

CqvEConstVisitor::~CqvEConstVisitor() = default;

bool CqvEConstVisitor::Traverse(const CqvENode* node) {
    if (!m_visited.insert(node))
        return true;
    if (!Visit(node))
        return false;
    return node->AcceptConst(*this);
}
