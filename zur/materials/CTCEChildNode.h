// What the node kinds below the root share: the parent link and the owned
// first child.
#pragma once

#include "zur/materials/CTCENode.h"

namespace AvZur {

class CTCEChildNode : public CTCENode {
public:
    explicit CTCEChildNode(CTCENode* parent) : m_parent(parent) {}
    CTCEChildNode(const CTCEChildNode&) = delete;
    CTCEChildNode& operator=(const CTCEChildNode&) = delete;

    CTCENode* GetParent() override { return m_parent; }
    void SetParent(CTCENode* parent) override { m_parent = parent; }
    CTCENode* GetChild() override { return m_child; }
    void SetChild(CTCENode* child) override { Adopt(m_child, child); }

protected:
    ~CTCEChildNode() { DestroyNode(m_child); }

    // Puts child in slot: it learns this node as its parent and the former
    // occupant is destroyed. The same node again changes nothing.
    void Adopt(CTCENode*& slot, CTCENode* child)
    {
        if (child == slot)
            return;
        CTCENode* former = slot;
        slot = child;
        if (child)
            child->SetParent(this);
        DestroyNode(former);
    }

private:
    CTCENode* m_parent;
    CTCENode* m_child = nullptr;
};

} // namespace AvZur
