#include "calibration/graph/CqvEEditableParamCollector.h"

#include "calibration/graph/CqvEEditable.h"
#include "calibration/graph/CqvENode.h"
#include "calibration/graph/CqvENodeLeaf.h"

bool CqvEEditableParamCollector::Visit(CqvENode* node) {
    if (const auto* editable = EditableView(node); editable && editable->IsEditable())
        m_target.push_back(node);
    return true;
}
