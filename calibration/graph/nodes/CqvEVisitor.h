// Walks a graph from a start node through all sons, each node once; Visit
// acts on a node and answers false to end the whole walk.
#pragma once

#include "calibration/graph/nodes/CqvENodeAddressSet.h"

class CqvENode;

class CqvEVisitor {
public:
    CqvEVisitor();
    virtual bool Traverse(CqvENode* node);
    virtual ~CqvEVisitor();
    virtual bool Visit(CqvENode*) { return false; }

protected:
    // The null address counts as visited, so null sons never are.
    CqvENodeAddressSet m_visited;
};
