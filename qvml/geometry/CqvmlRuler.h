// "RULER": a distance or angle ruler of the scene: its points and its placement.
// GetName and SetName are the ruler's name ("n"). Any number of points is kept:
// what a ruler of another count means is for its reader to decide.
#pragma once

#include "qvml/geometry/CqvmlTransform.h"
#include "qvml/geometry/CqvmlVertex.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>
#include <vector>

class CqvmlRuler : public CxmlElement
{
public:
    CqvmlRuler();
    static const TqvmlAttributeTable<CqvmlRuler>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetName(const std::string& name) { m_rulerName = name; }
    const std::string& GetName() const { return m_rulerName; }

    CqvmlTransform* AddTransform();
    CqvmlTransform* GetTransform() { return m_transform; }
    const CqvmlTransform* GetTransform() const { return m_transform; }

    CqvmlVertex* AddVertex();
    int GetVertexCount() const { return static_cast<int>(m_vertexs.size()); }
    CqvmlVertex* GetVertex(int index) { return xmlCheckedAt(m_vertexs, index); }
    const CqvmlVertex* GetVertex(int index) const { return xmlCheckedAt(m_vertexs, index); }

private:
    std::string m_rulerName;
    CqvmlTransform* m_transform = nullptr;
    std::vector<CqvmlVertex*> m_vertexs;
};
