// "EQLZ": the colour equalization of an image plane: one real parameter and the
// pair equalization functions.
#pragma once

#include "qvml/shots/CqvmlPairEqualizationFunc.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <vector>

// Top of a chain in the tag table: an EQLZ under an image plane takes EQPR children, and each of
// those can take a LUT.
class CqvmlEqualizationFunction : public CxmlElement
{
public:
    CqvmlEqualizationFunction();
    static const TqvmlAttributeTable<CqvmlEqualizationFunction>& Attributes();

    // An equalization with b at its default and no pair functions is still not skipped.
    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetB(double b) { m_b = b; }
    double GetB() const { return m_b; }

    CqvmlPairEqualizationFunc* AddPairEqualizationFunc();
    int GetPairEqualizationFuncCount() const { return static_cast<int>(m_pairEqualizationFuncs.size()); }
    // Indexes start at 0 and have to stay below GetPairEqualizationFuncCount().
    CqvmlPairEqualizationFunc* GetPairEqualizationFunc(int index) { return xmlCheckedAt(m_pairEqualizationFuncs, index); }
    const CqvmlPairEqualizationFunc* GetPairEqualizationFunc(int index) const { return xmlCheckedAt(m_pairEqualizationFuncs, index); }

private:
    double m_b = 0;
    // Holds pointers only; destroying the vector does not delete the functions.
    std::vector<CqvmlPairEqualizationFunc*> m_pairEqualizationFuncs;
};
