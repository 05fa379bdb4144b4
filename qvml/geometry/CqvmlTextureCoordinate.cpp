/*
 * Handles the two attributes of a texture coordinate by a general table and by direct routes for
 * bulk work, one writing and one reading. Each route repeats the names u and v, so a change to one
 * has to be made in the others too.
 */
#include "qvml/geometry/CqvmlTextureCoordinate.h"

// The members start at the table's defaults (all 0): a mesh makes millions.
CqvmlTextureCoordinate::CqvmlTextureCoordinate() : CxmlElement(xmlConstantTag<"TC">()) {}

const TqvmlAttributeTable<CqvmlTextureCoordinate>& CqvmlTextureCoordinate::Attributes()
{
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlTextureCoordinate> table{
        {"u", EqvmlKind::Real, W::Always, &CqvmlTextureCoordinate::m_u, 0, "", 10000},
        {"v", EqvmlKind::Real, W::Always, &CqvmlTextureCoordinate::m_v, 0, "", 10000},
    };
    return table;
}

void CqvmlTextureCoordinate::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

void CqvmlTextureCoordinate::WriteValues(CxmlFormatter& formatter, double u, double v)
{
    // The 10000 repeats the figure in the table's rows; if they differed, streamed coordinates and
    // those written from elements would have different precision.
    const SxmlRealValue values[2] = {{"u", u, 10000}, {"v", v, 10000}};
    formatter.WriteRealElement("TC", values, 2);
}

EqvmlRead CqvmlTextureCoordinate::ReadAttribute(const std::string& name, const std::string& text, CxmlTranscoder& transcoder)
{
    // The length test keeps a longer name from matching by its first letter: "uv" falls through to
    // Unknown instead of setting m_u.
    if (name.size() == 1) {
        switch (name[0]) {
        case 'u':
            // The member is set before the check, so a value reported as NotFinite has already
            // replaced the previous one.
            m_u = CxmlTranscoder::ToRealAttribute(text);
            return transcoder.AcceptsReal(m_u) ? EqvmlRead::Taken : EqvmlRead::NotFinite;
        case 'v':
            m_v = CxmlTranscoder::ToRealAttribute(text);
            return transcoder.AcceptsReal(m_v) ? EqvmlRead::Taken : EqvmlRead::NotFinite;
        default:
            break;
        }
    }
    // No member has changed at this point, so the caller can still deal with the name in another
    // way.
    return EqvmlRead::Unknown;
}
