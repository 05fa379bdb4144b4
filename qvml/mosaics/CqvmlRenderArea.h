// "RDA": the render area of a panorama: projection, size and bounds.
#pragma once

#include "qvml/shots/CqvmlRectangle.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

// Keeps the size and projection number of a render area, plus a shortcut to its first rectangle
// child. The table from Attributes() drives defaults and writing; the rectangle is a child element
// and not part of that table.
class CqvmlRenderArea : public CxmlElement
{
public:
    CqvmlRenderArea();
    static const TqvmlAttributeTable<CqvmlRenderArea>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetW(int w) { m_w = w; }
    int GetW() const { return m_w; }
    void SetH(int h) { m_h = h; }
    int GetH() const { return m_h; }
    void SetK(int k) { m_k = k; }
    int GetK() const { return m_k; }

    CqvmlRectangle* AddRectangle();
    CqvmlRectangle* GetRectangle() { return m_rectangle; }
    const CqvmlRectangle* GetRectangle() const { return m_rectangle; }

private:
    int m_w = 0;
    int m_h = 0;
    int m_k = 1;
    // Null until the first AddRectangle, so callers of GetRectangle must test it. This class never
    // deletes it.
    CqvmlRectangle* m_rectangle = nullptr;
};
