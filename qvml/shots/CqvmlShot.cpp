/*
 * Lists the attributes of a shot in one table, used for both defaults and writing, and adds its
 * children. Camera frames are collected in a list. The time range, image plane and mask plane are
 * single: the first one added is what the getters return.
 */
#include "qvml/shots/CqvmlShot.h"

namespace {

// A word reads as its place in the list, so r180 is 3; anything unknown reads as 1, the unrotated
// n.
const SqvmlWords kOrientations{{{"n", 1}, {"r90cw", 2}, {"r180", 3}, {"r90ccw", 4}}, 1};

} // namespace

CqvmlShot::CqvmlShot() : CxmlElement(xmlConstantTag<"SHOT">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlShot>& CqvmlShot::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // Width and height are written even at 0, the other attributes just when they differ from
    // their defaults.
    static const TqvmlAttributeTable<CqvmlShot> table{
        {"i", K::Integer, W::NotDefault, &CqvmlShot::m_id},
        {"n", K::Text, W::NotDefault, &CqvmlShot::m_label},
        {"ci", K::Integer, W::NotDefault, &CqvmlShot::m_ci},
        {"w", K::Integer, W::Always, &CqvmlShot::m_w},
        {"h", K::Integer, W::Always, &CqvmlShot::m_h},
        {"vup", K::Word, W::NotDefault, &CqvmlShot::m_vup, 1, "", 0, false, &kOrientations},
        {"z", K::Real, W::NotDefault, &CqvmlShot::m_z},
        {"tf", K::Boolean, W::NotDefault, &CqvmlShot::m_tf, 1},
        {"row", K::Real, W::NotDefault, &CqvmlShot::m_row, 0, "", 1000, false, nullptr},
        {"col", K::Real, W::NotDefault, &CqvmlShot::m_col, 0, "", 1000, false, nullptr},
    };
    return table;
}

void CqvmlShot::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlTimeRange* CqvmlShot::AddTimeRange()
{
    auto* child = AddTypedChild<CqvmlTimeRange>();
    // Later time ranges are created and returned to the caller without replacing the recorded one.
    if (!m_timeRange)
        m_timeRange = child;
    return child;
}

CqvmlCameraFrame* CqvmlShot::AddCameraFrame()
{
    auto* child = AddTypedChild<CqvmlCameraFrame>();
    m_cameraFrames.push_back(child);
    return child;
}

CqvmlImagePlane* CqvmlShot::AddImagePlane()
{
    auto* child = AddTypedChild<CqvmlImagePlane>();
    if (!m_imagePlane)
        m_imagePlane = child;
    return child;
}

CqvmlMaskPlane* CqvmlShot::AddMaskPlane()
{
    auto* child = AddTypedChild<CqvmlMaskPlane>();
    // First one wins here as well, so what a caller sets on a second mask plane does not show
    // through GetMaskPlane.
    if (!m_maskPlane)
        m_maskPlane = child;
    return child;
}
