/*
 * Appends to the caller's list in visiting order, and answers true whether or not the node was
 * taken.
 */
#include "calibration/graph/visitors/CqvEEditableParamCollector.h"

#include "calibration/graph/nodes/CqvEEditable.h"
#include "calibration/graph/nodes/CqvENode.h"
#include "calibration/graph/nodes/CqvENodeLeaf.h"

bool CqvEEditableParamCollector::Visit(CqvENode* node) {
    if (const auto* editable = EditableView(node); editable && editable->IsEditable())
        m_target.push_back(node);
    return true;
}
