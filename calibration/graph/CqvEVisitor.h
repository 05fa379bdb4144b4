// Walks a graph from a start node through all sons, each node once; Visit
// acts on a node and answers false to end the whole walk.
#pragma once

#include <set>

class CqvENode;

class CqvEVisitor {
public:
    CqvEVisitor();
    virtual bool Traverse(CqvENode* node);
    virtual ~CqvEVisitor();
    virtual bool Visit(CqvENode*) { return false; }

protected:
    // Starts with the null pointer, so null sons are never visited.
    std::set<CqvENode*> m_visited;
};
