// The read-only twin of CqvEVisitor.
#pragma once

#include <set>

class CqvENode;

class CqvEConstVisitor {
public:
    CqvEConstVisitor();
    virtual bool Traverse(const CqvENode* node);
    virtual ~CqvEConstVisitor();
    // The base answer is false for every node; a derived visitor overrides this to inspect nodes.
    virtual bool Visit(const CqvENode*) { return false; }

protected:
    std::set<const CqvENode*> m_visited;
};
