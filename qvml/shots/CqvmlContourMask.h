// "CTR": a named polygon: a contour of a shot's mask or the outline of a hot spot.
// GetName and SetName are the contour's name ("n").
#pragma once

#include "qvml/geometry/CqvmlVertex.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>
#include <vector>

class CqvmlContourMask : public CxmlElement
{
public:
    CqvmlContourMask();
    static const TqvmlAttributeTable<CqvmlContourMask>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    void SetName(const std::string& name) { m_contourName = name; }
    const std::string& GetName() const { return m_contourName; }
    void SetT(int t) { m_t = t; }
    int GetT() const { return m_t; }
    void SetV(bool v) { m_v = v; }
    bool GetV() const { return m_v; }

    CqvmlVertex* AddVertex();
    int GetVertexCount() const { return static_cast<int>(m_vertexs.size()); }
    CqvmlVertex* GetVertex(int index) { return xmlCheckedAt(m_vertexs, index); }
    const CqvmlVertex* GetVertex(int index) const { return xmlCheckedAt(m_vertexs, index); }

private:
    int m_id = 0;
    std::string m_contourName;
    int m_t = 0;
    bool m_v = false;
    std::vector<CqvmlVertex*> m_vertexs;
};
