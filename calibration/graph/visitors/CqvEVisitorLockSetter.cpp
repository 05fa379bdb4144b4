/*
 * Gives one lock state to the nodes that cast to CqvEEditable; the answer is the same for every
 * node.
 */
#include "calibration/graph/visitors/CqvEVisitorLockSetter.h"

#include "calibration/graph/nodes/CqvEEditable.h"
#include "calibration/graph/nodes/CqvENode.h"

bool CqvEVisitorLockSetter::Visit(CqvENode* node) {
    if (auto* editable = dynamic_cast<CqvEEditable*>(node))
        editable->SetLocked(m_locked);
    return m_continue;
}
