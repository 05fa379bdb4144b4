// "MG": the faces of a mesh (positions from 1) that carry one material.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <vector>

class CqvmlMaterialGroup : public CxmlElement
{
public:
    CqvmlMaterialGroup();
    static const TqvmlAttributeTable<CqvmlMaterialGroup>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;
    // The element of these values as WriteElement writes it, with no element
    // made: for children streamed while the document is written.
    static void WriteValues(CxmlFormatter& formatter, int materialId, const int* faces, std::size_t count);

    void SetMaterialId(int id) { m_materialId = id; }
    int GetMaterialId() const { return m_materialId; }
    void AddFace(int position) { m_faces.push_back(position); }
    int GetFaceCount() const { return static_cast<int>(m_faces.size()); }
    int GetFace(int index) const { return xmlCheckedAt(m_faces, index); }

private:
    int m_materialId = 0;
    std::vector<int> m_faces;
};
