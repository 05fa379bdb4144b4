// "RDST": the distance between two locators that sets the scale of a reference system.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

class CqvmlReferenceDistance : public CxmlElement
{
public:
    CqvmlReferenceDistance();
    static const TqvmlAttributeTable<CqvmlReferenceDistance>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetD(double d) { m_d = d; }
    double GetD() const { return m_d; }
    // The distance between the two locators in the scene as it stands (0:
    // not stored, as in files of earlier versions).
    void SetSd(double sd) { m_sd = sd; }
    double GetSd() const { return m_sd; }
    void SetL1(int l1) { m_l1 = l1; }
    int GetL1() const { return m_l1; }
    void SetL2(int l2) { m_l2 = l2; }
    int GetL2() const { return m_l2; }

private:
    double m_d = 1;
    double m_sd = 0;
    int m_l1 = 0;
    int m_l2 = 0;
};
