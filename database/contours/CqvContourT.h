// A contour over a point type: its owned, ordered nodes (the polygon closes
// from the last node back to the first) and the value a fill writes.
#pragma once

#include "database/contours/CqvContour.h"
#include "database/contours/CqvContourNode.h"
#include "database/contours/CqvContourNodesIterator.h"

#include <vector>

template <class T> class CqvContourT : public CqvContour {
public:
    using Node = CqvContourNode<T>;

    explicit CqvContourT(int kind) : CqvContour(kind) {}

    CqvContourNodesIterator<T> GetNodes() { return CqvContourNodesIterator<T>(m_nodes); }
    int GetNodeCount() const { return static_cast<int>(m_nodes.size()); }
    // Direct access for writing a node's coordinates and flag; null out of range.
    Node* GetNode(int index) {
        return index >= 0 && index < GetNodeCount() ? &m_nodes[static_cast<std::size_t>(index)] : nullptr;
    }
    Node* GetLastNode() { return m_nodes.empty() ? nullptr : &m_nodes.back(); }
    const std::vector<Node>& GetNodeArray() const { return m_nodes; }
    // Removes every node; the storage stays for the next ones.
    void ClearNodes() { m_nodes.clear(); }

    int GetFillValue() const { return m_fillValue; }
    void SetFillValue(int value) { m_fillValue = value; }

protected:
    std::vector<Node> m_nodes;
    int m_fillValue = 1;
};
