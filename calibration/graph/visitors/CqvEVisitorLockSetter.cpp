#include "calibration/graph/CqvEVisitorLockSetter.h"

#include "calibration/graph/CqvEEditable.h"
#include "calibration/graph/CqvENode.h"

bool CqvEVisitorLockSetter::Visit(CqvENode* node) {
    if (auto* editable = dynamic_cast<CqvEEditable*>(node))
        editable->SetLocked(m_locked);
    return m_continue;
}
