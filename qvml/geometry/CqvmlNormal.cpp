#include "qvml/geometry/CqvmlNormal.h"

// The members start at the table's defaults (all 0): a mesh makes millions.
CqvmlNormal::CqvmlNormal() : CxmlElement(xmlConstantTag<"N">()) {}

const TqvmlAttributeTable<CqvmlNormal>& CqvmlNormal::Attributes()
{
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlNormal> table{
        {"x", EqvmlKind::Real, W::Always, &CqvmlNormal::m_x, 0, "", 1000},
        {"y", EqvmlKind::Real, W::Always, &CqvmlNormal::m_y, 0, "", 1000},
        {"z", EqvmlKind::Real, W::Always, &CqvmlNormal::m_z, 0, "", 1000},
    };
    return table;
}

void CqvmlNormal::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

void CqvmlNormal::WriteValues(CxmlFormatter& formatter, double x, double y, double z)
{
    const SxmlRealValue values[3] = {{"x", x, 1000}, {"y", y, 1000}, {"z", z, 1000}};
    formatter.WriteRealElement("N", values, 3);
}

EqvmlRead CqvmlNormal::ReadAttribute(const std::string& name, const std::string& text, CxmlTranscoder& transcoder)
{
    if (name.size() == 1) {
        switch (name[0]) {
        case 'x':
            m_x = CxmlTranscoder::ToRealAttribute(text);
            return transcoder.AcceptsReal(m_x) ? EqvmlRead::Taken : EqvmlRead::NotFinite;
        case 'y':
            m_y = CxmlTranscoder::ToRealAttribute(text);
            return transcoder.AcceptsReal(m_y) ? EqvmlRead::Taken : EqvmlRead::NotFinite;
        case 'z':
            m_z = CxmlTranscoder::ToRealAttribute(text);
            return transcoder.AcceptsReal(m_z) ? EqvmlRead::Taken : EqvmlRead::NotFinite;
        default:
            break;
        }
    }
    return EqvmlRead::Unknown;
}
