// "TKP": the tracking pattern of a marker.
#pragma once

#include "qvml/shots/CqvmlRectangle.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

// Holds one integer attribute and an optional rectangle. GetRectangle is null until AddRectangle
// has been called, and from then on keeps giving the first rectangle added. The marker that owns
// the pattern records it just if it had no tracking child yet.
class CqvmlTrackingPattern : public CxmlElement
{
public:
    CqvmlTrackingPattern();
    static const TqvmlAttributeTable<CqvmlTrackingPattern>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetO(int o) { m_o = o; }
    int GetO() const { return m_o; }

    CqvmlRectangle* AddRectangle();
    CqvmlRectangle* GetRectangle() { return m_rectangle; }
    const CqvmlRectangle* GetRectangle() const { return m_rectangle; }

private:
    int m_o = 7;
    CqvmlRectangle* m_rectangle = nullptr;
};
