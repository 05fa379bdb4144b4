// "SE": a chain of vertex positions; each consecutive pair names a sharp edge.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <cstddef>
#include <vector>

class CqvmlSharpEdge : public CxmlElement
{
public:
    CqvmlSharpEdge();
    static const TqvmlAttributeTable<CqvmlSharpEdge>& Attributes();

    // An empty chain is left out, unless the element carries anything else.
    bool IsSkippedOnWrite() const override { return m_vertices.empty() && !HasContentBeyondDefaults(); }
    void WriteAttributes(CxmlFormatter& formatter) const override;
    // The element with this chain, written straight into the output.
    static void WriteValues(CxmlFormatter& formatter, const int* vertices, std::size_t count);

    void AddVertex(int position) { m_vertices.push_back(position); }
    int GetVertexCount() const { return static_cast<int>(m_vertices.size()); }
    int GetVertex(int index) const { return xmlCheckedAt(m_vertices, index); }

private:
    std::vector<int> m_vertices;
};
