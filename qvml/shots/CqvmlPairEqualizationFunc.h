// "EQPR": one pair equalization function: an id, seven parameters and its lookup
// tables.
#pragma once

#include "qvml/shots/CqvmlLookupTable.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <vector>

// Carries an id, seven numeric parameters and a list of lookup tables. The element is reached by
// id through the document's FindPairEqualizationFunc or by index through its parent, and each
// lookup table then by index. Setters store values unchecked, and nothing here relates the sizes
// to the tables.
class CqvmlPairEqualizationFunc : public CxmlElement
{
public:
    CqvmlPairEqualizationFunc();
    static const TqvmlAttributeTable<CqvmlPairEqualizationFunc>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    void SetMl(double ml) { m_ml = ml; }
    double GetMl() const { return m_ml; }
    void SetW(int w) { m_w = w; }
    int GetW() const { return m_w; }
    void SetH(int h) { m_h = h; }
    int GetH() const { return m_h; }
    void SetX(double x) { m_x = x; }
    double GetX() const { return m_x; }
    void SetY(double y) { m_y = y; }
    double GetY() const { return m_y; }
    void SetDx(double dx) { m_dx = dx; }
    double GetDx() const { return m_dx; }
    void SetDy(double dy) { m_dy = dy; }
    double GetDy() const { return m_dy; }

    CqvmlLookupTable* AddLookupTable();
    int GetLookupTableCount() const { return static_cast<int>(m_lookupTables.size()); }
    CqvmlLookupTable* GetLookupTable(int index) { return xmlCheckedAt(m_lookupTables, index); }
    const CqvmlLookupTable* GetLookupTable(int index) const { return xmlCheckedAt(m_lookupTables, index); }

private:
    int m_id = 0;
    // Starts at -1, not 0, so an element whose ml was never set differs from one set to 0. The
    // table row repeats this default.
    double m_ml = -1;
    int m_w = 0;
    int m_h = 0;
    double m_x = 0;
    double m_y = 0;
    double m_dx = 0;
    double m_dy = 0;
    // Plain pointers to children made by AddTypedChild; clearing the list would not destroy them.
    std::vector<CqvmlLookupTable*> m_lookupTables;
};
