// "STITCH": one stitched shot of a mosaic, or one stitched pair (by shot ids).
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

class CqvmlStitching : public CxmlElement
{
public:
    CqvmlStitching();
    static const TqvmlAttributeTable<CqvmlStitching>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetS1(int s1) { m_s1 = s1; }
    int GetS1() const { return m_s1; }
    void SetS2(int s2) { m_s2 = s2; }
    int GetS2() const { return m_s2; }

private:
    int m_s1 = 0;
    int m_s2 = 0;
};
