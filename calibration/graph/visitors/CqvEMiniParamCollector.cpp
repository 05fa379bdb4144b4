/*
 * One collector takes either private or shared leaves, so gathering both needs two walks.
 */
#include "calibration/graph/visitors/CqvEMiniParamCollector.h"

#include "calibration/graph/nodes/CqvEEditable.h"
#include "calibration/graph/nodes/CqvENode.h"
#include "calibration/graph/nodes/CqvENodeLeaf.h"

bool CqvEMiniParamCollector::Visit(CqvENode* node) {
    const auto* editable = EditableView(node);
    if (editable && editable->IsEditable() && node->IsInitialized() && !editable->IsLocked()) {
        // A leaf with two fathers counts as shared, one with none as private.
        const bool shared = node->GetFathers().size() > 1;
        if (shared == m_shared)
            m_target.push_back(node);
    }
    return true;
}
