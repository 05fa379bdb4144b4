/*
 * Ties the IFRM element to its attributes and gives typed access to its markers and contour masks.
 * One table serves the constructor's defaults and the output, with the face stored as an int and
 * named by a word in the file.
 */
#include "qvml/shots/CqvmlImageFrame.h"

namespace {

// na is 1, which is also the default of f in the table below; the word b, for example, stands for
// 4.
const SqvmlWords kFaces{{{"na", 1}, {"f", 2}, {"r", 3}, {"b", 4}, {"l", 5}, {"u", 6}, {"d", 7}}, 1};

} // namespace

CqvmlImageFrame::CqvmlImageFrame() : CxmlElement(xmlConstantTag<"IFRM">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlImageFrame>& CqvmlImageFrame::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlImageFrame> table{
        {"t", K::Integer, W::NotDefault, &CqvmlImageFrame::m_t},
        {"f", K::Word, W::NotDefault, &CqvmlImageFrame::m_f, 1, "", 0, false, &kFaces},
        {"rl", K::Integer, W::NotDefault, &CqvmlImageFrame::m_rl},
    };
    return table;
}

void CqvmlImageFrame::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlMarker* CqvmlImageFrame::AddMarker()
{
    auto* child = AddTypedChild<CqvmlMarker>();
    // Markers and contour masks go into separate lists, so a position here counts markers only.
    m_markers.push_back(child);
    return child;
}

CqvmlContourMask* CqvmlImageFrame::AddContourMask()
{
    auto* child = AddTypedChild<CqvmlContourMask>();
    m_contourMasks.push_back(child);
    return child;
}
