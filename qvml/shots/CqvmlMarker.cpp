/*
 * Maps marker attributes to fields through a shared table and keeps at most one tracking child.
 * Both Add methods consult GetTrackingKind, so a pattern and an area compete for the same single
 * place.
 */
#include "qvml/shots/CqvmlMarker.h"

namespace {

// Unknown text falls back to 6, the word s, which is also the default, so such a marker is written
// without k.
const SqvmlWords kKinds{{{"b", 1}, {"i", 2}, {"a", 3}, {"e", 4}, {"p", 5}, {"s", 6}, {"m", 7}, {"f", 8}}, 6};
const SqvmlWords kTrackingModes{{{"n", 1}, {"fw", 2}, {"bw", 3}, {"bd", 4}}, 1};

} // namespace

CqvmlMarker::CqvmlMarker() : CxmlElement(xmlConstantTag<"M">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlMarker>& CqvmlMarker::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlMarker> table{
        {"i", K::Integer, W::NotDefault, &CqvmlMarker::m_id},
        {"k", K::Word, W::NotDefault, &CqvmlMarker::m_k, 6, "", 0, false, &kKinds},
        {"x", K::Real, W::Always, &CqvmlMarker::m_x, 0, "", 100, false, nullptr},
        {"y", K::Real, W::Always, &CqvmlMarker::m_y, 0, "", 100, false, nullptr},
        {"re", K::Real, W::NotDefault, &CqvmlMarker::m_re, 0, "", 100, false, nullptr},
        {"tt", K::Real, W::NotDefault, &CqvmlMarker::m_tt},
        {"tm", K::Word, W::NotDefault, &CqvmlMarker::m_tm, 1, "", 0, false, &kTrackingModes},
        {"cf", K::Boolean, W::NotDefault, &CqvmlMarker::m_cf, 1},
        {"cs", K::Real, W::NotDefault, &CqvmlMarker::m_cs},
    };
    return table;
}

void CqvmlMarker::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlTrackingPattern* CqvmlMarker::AddTrackingPattern()
{
    // Kind 2 means that neither pointer is set. With an area already recorded, a new pattern is
    // still created and returned, but GetTrackingPattern stays null.
    const bool first = GetTrackingKind() == 2;
    auto* child = AddTypedChild<CqvmlTrackingPattern>();
    if (first)
        m_trackingPattern = child;
    return child;
}

CqvmlTrackingArea* CqvmlMarker::AddTrackingArea()
{
    // The same test as for patterns: after a pattern, or an earlier area, the new area is returned
    // but not recorded.
    const bool first = GetTrackingKind() == 2;
    auto* child = AddTypedChild<CqvmlTrackingArea>();
    if (first)
        m_trackingArea = child;
    return child;
}
