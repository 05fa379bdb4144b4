// A node of a property's surface tree. The property itself is the root;
// below it hang map, t and chess nodes, and colour nodes end every branch.
// A node owns its children; a child's parent pointer refers back without
// ownership.
#pragma once

namespace AvZur {

class CChessNode;
class CColorNode;
class CMapNode;
class CPlxProperty;
class CTNode;

enum ENodeKind { eNodeRoot = 0, eNodeChess = 1, eNodeMap = 2, eNodeT = 3, eNodeColor = 4 };

class CTCENode {
public:
    virtual int GetKind() = 0;
    virtual CPlxProperty* AsRoot() { return nullptr; }
    virtual CChessNode* AsChess() { return nullptr; }
    virtual CMapNode* AsMap() { return nullptr; }
    virtual CTNode* AsT() { return nullptr; }
    virtual CColorNode* AsColor() { return nullptr; }
    virtual void* AsOther1() { return nullptr; }
    virtual void* AsOther2() { return nullptr; }
    virtual void* AsOther3() { return nullptr; }
    virtual CTCENode* GetParent() = 0;
    virtual void SetParent(CTCENode* parent) = 0;
    // The (first) child; null for a colour node.
    virtual CTCENode* GetChild() = 0;
    // Takes ownership of the node: it becomes the child (and learns its
    // parent), the former child is destroyed.
    virtual void SetChild(CTCENode* child) = 0;
    // Destroys the node and everything it owns.
    virtual void Destroy() = 0;

protected:
    ~CTCENode() = default;
};

// Destroys a node given by its interface; nothing for null.
inline void DestroyNode(CTCENode* node)
{
    if (node)
        node->Destroy();
}

} // namespace AvZur
