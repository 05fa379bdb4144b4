/*
 * Appends to m_nodes each visited node that is a CqvEEditable and answers true to IsEditable.
 */
#include "calibration/engine/CqvLeafCollector.h"

#include "calibration/graph/nodes/CqvEEditable.h"
#include "calibration/graph/nodes/CqvENode.h"

bool CqvLeafCollector::Visit(CqvENode* node) {
    if (auto* editable = dynamic_cast<CqvEEditable*>(node); editable && editable->IsEditable())
        m_nodes.push_back(node);
    return true;
}
