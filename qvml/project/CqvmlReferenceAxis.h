// "RAXIS": an axis of a reference system pointed out by up to three locators.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

class CqvmlReferenceAxis : public CxmlElement
{
public:
    CqvmlReferenceAxis();
    static const TqvmlAttributeTable<CqvmlReferenceAxis>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetA(int a) { m_a = a; }
    int GetA() const { return m_a; }
    void SetL1(int l1) { m_l1 = l1; }
    int GetL1() const { return m_l1; }
    void SetL2(int l2) { m_l2 = l2; }
    int GetL2() const { return m_l2; }
    void SetL3(int l3) { m_l3 = l3; }
    int GetL3() const { return m_l3; }

private:
    int m_a = 0;
    int m_l1 = 0;
    int m_l2 = 0;
    int m_l3 = 0;
};
