// "HZ": the levelling rotation of a panorama, with one flag. Left out on writing
// when it says nothing: the flag set and no rotation, or a rotation of zero angles.
#pragma once

#include "qvml/geometry/CqvmlRotation.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

class CqvmlHorizon : public CxmlElement
{
public:
    CqvmlHorizon();
    static const TqvmlAttributeTable<CqvmlHorizon>& Attributes();

    bool IsSkippedOnWrite() const override;
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetEf(bool ef) { m_ef = ef; }
    bool GetEf() const { return m_ef; }

    CqvmlRotation* AddRotation();
    CqvmlRotation* GetRotation() { return m_rotation; }
    const CqvmlRotation* GetRotation() const { return m_rotation; }

private:
    bool m_ef = true;
    CqvmlRotation* m_rotation = nullptr;
};
