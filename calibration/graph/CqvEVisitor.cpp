/*
 * Marks each node before visiting it, so a node reached again answers true and the walk goes on.
 */
#include "calibration/graph/CqvEVisitor.h"

#include "calibration/graph/CqvENode.h"

CqvEVisitor::CqvEVisitor() : m_visited{nullptr} {}

CqvEVisitor::~CqvEVisitor() = default;

bool CqvEVisitor::Traverse(CqvENode* node) {
    if (!m_visited.insert(node).second)
        return true;
    if (!Visit(node))
        return false;
    return node->Accept(*this);
}
