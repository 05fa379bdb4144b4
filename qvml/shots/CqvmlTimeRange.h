// "TRNG": a start and a duration.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

// Holds a start and a duration as plain integers. Setters check neither, so a start below zero is
// kept, and an untouched range starts at 0 and lasts 1.
class CqvmlTimeRange : public CxmlElement
{
public:
    CqvmlTimeRange();
    static const TqvmlAttributeTable<CqvmlTimeRange>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetT(int t) { m_t = t; }
    int GetT() const { return m_t; }
    void SetD(int d) { m_d = d; }
    int GetD() const { return m_d; }

private:
    int m_t = 0;
    int m_d = 1;
};
