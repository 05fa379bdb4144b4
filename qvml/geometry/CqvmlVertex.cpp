/*
 * Offers several routes to the same three coordinates: a table for the general case, two ways of
 * streaming values with no element made, and a direct reader. All of them repeat the names x, y
 * and z, and the writers also share their order, so they have to be changed together.
 */
#include "qvml/geometry/CqvmlVertex.h"

// The members start at the table's defaults (all 0): a mesh makes millions.
CqvmlVertex::CqvmlVertex() : CxmlElement(xmlConstantTag<"V">()) {}

const TqvmlAttributeTable<CqvmlVertex>& CqvmlVertex::Attributes()
{
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlVertex> table{
        {"x", EqvmlKind::Real, W::Always, &CqvmlVertex::m_x},
        {"y", EqvmlKind::Real, W::Always, &CqvmlVertex::m_y},
        {"z", EqvmlKind::Real, W::Always, &CqvmlVertex::m_z},
    };
    return table;
}

void CqvmlVertex::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

void CqvmlVertex::WriteValues(CxmlFormatter& formatter, double x, double y, double z)
{
    const SxmlRealValue values[3] = {{"x", x, 0}, {"y", y, 0}, {"z", z, 0}};
    formatter.WriteRealElement("V", values, 3);
}

// The layout fixes the tag and the order of the names; the WriteValues that takes a layout
// supplies bare numbers to match.
CxmlFlatLayout CqvmlVertex::Layout()
{
    return CxmlFlatLayout("V", {"x", "y", "z"});
}

// The layout must be one made by Layout(), since the numbers carry no names of their own. It is
// taken by non-const reference, so the call may alter it and a const layout cannot be passed.
void CqvmlVertex::WriteValues(CxmlFormatter& formatter, CxmlFlatLayout& layout, double x, double y, double z)
{
    // Matched to names by position: 1, 2, 3 come out as x, y and z in that order, and swapping two
    // entries would swap the coordinates.
    const double values[3] = {x, y, z};
    formatter.WriteRealElement(layout, values, 0);
}

EqvmlRead CqvmlVertex::ReadAttribute(const std::string& name, const std::string& text, CxmlTranscoder& transcoder)
{
    // Only one-letter names can match, so "xy" is Unknown and leaves the point as it was.
    if (name.size() == 1) {
        switch (name[0]) {
        case 'x':
            // Stored first and checked afterwards: on NotFinite the refused value is already in
            // m_x.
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
