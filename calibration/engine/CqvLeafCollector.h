// Collects the editable parameter nodes of a walk, in walk order.
#pragma once

#include "calibration/graph/nodes/CqvEVisitor.h"

#include <list>

class CqvLeafCollector : public CqvEVisitor {
public:
    bool Visit(CqvENode* node) override;

    std::list<CqvENode*> m_nodes;
};
