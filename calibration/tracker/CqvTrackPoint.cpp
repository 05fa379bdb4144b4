/*
 * Switches a point between key and tracked point: SetKey and SetTag change the flag and call
 * ResetToDefaults when the point changes sides, so extents set for one role do not carry over to
 * the other.
 */
#include "calibration/tracker/CqvTrackPoint.h"

CqvTrackPoint::CqvTrackPoint() = default;

CqvTrackPoint::CqvTrackPoint(float x, float y) : m_x(x), m_y(y) {}

CqvTrackPoint::CqvTrackPoint(std::int32_t searchExtent, std::int32_t patternExtent, double value)
    : m_value(value), m_defaultSearchExtent(searchExtent), m_defaultPatternExtent(patternExtent),
      m_defaultValue(value) {
    for (int i = 0; i < 4; ++i) {
        m_searchExtents[i] = searchExtent;
        m_patternExtents[i] = patternExtent;
    }
}

void CqvTrackPoint::ResetToDefaults() {
    for (int i = 0; i < 4; ++i) {
        m_searchExtents[i] = m_defaultSearchExtent;
        m_patternExtents[i] = m_defaultPatternExtent;
    }
    m_tags = 0;
    m_kind = kKindI;
    m_value = m_defaultValue;
}

// An existing key keeps its extents. Kinds outside 16 to 19 become ki.
void CqvTrackPoint::SetKey(std::int32_t kind) {
    if (!m_key)
        ResetToDefaults();
    m_key = true;
    m_kind = (kind >= kKindA && kind <= kKindS) ? kind : kKindI;
}

void CqvTrackPoint::SetTag(std::uint32_t tag) {
    // A ka key stays a key and can carry tags.
    if (m_key && m_kind != kKindA) {
        ResetToDefaults();
        m_key = false;
    }
    m_tags = (tag == kTagPlus || tag == kTagMinus || tag == kTagStar) ? tag : 0;
}
