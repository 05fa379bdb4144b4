// Collects every editable node of a walk, locked or not: the local columns
// of a camera or a point follow this order.
#pragma once

#include "calibration/graph/nodes/CqvEVisitor.h"

#include <list>

class CqvEEditableParamCollector : public CqvEVisitor {
public:
    explicit CqvEEditableParamCollector(std::list<CqvENode*>& target) : m_target(target) {}
    bool Visit(CqvENode* node) override;

private:
    std::list<CqvENode*>& m_target;
};
