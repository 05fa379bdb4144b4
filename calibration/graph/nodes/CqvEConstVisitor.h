// The read-only twin of CqvEVisitor.
#pragma once

#include "calibration/graph/nodes/CqvENodeAddressSet.h"

class CqvENode;

class CqvEConstVisitor {
public:
    CqvEConstVisitor();
    virtual bool Traverse(const CqvENode* node);
    virtual ~CqvEConstVisitor();
    virtual bool Visit(const CqvENode*) { return false; }

protected:
    // The null address counts as visited, so null sons never are.
    CqvENodeAddressSet m_visited;
};
