// A cursor over the nodes of one contour. It does not own the nodes and is
// invalid once nodes are added or removed.
#pragma once

#include "database/contours/CqvContourNode.h"

#include <cstddef>
#include <vector>

template <class T> class CqvContourNodesIterator {
public:
    using Node = CqvContourNode<T>;

    explicit CqvContourNodesIterator(std::vector<Node>& nodes) : m_nodes(&nodes) {}
    CqvContourNodesIterator(const CqvContourNodesIterator&) = default;
    CqvContourNodesIterator& operator=(const CqvContourNodesIterator&) = default;
    virtual ~CqvContourNodesIterator() = default;

    bool IsAtEnd() const { return m_index >= m_nodes->size(); }
    void Next() { ++m_index; }
    void Rewind() { m_index = 0; }
    int GetIndex() const { return static_cast<int>(m_index); }
    // The current node; only while not at the end.
    Node& GetCurrent() const { return (*m_nodes)[m_index]; }
    unsigned char GetFlag() const { return (*m_nodes)[m_index].flag; }

private:
    std::vector<Node>* m_nodes;
    std::size_t m_index = 0;
};
