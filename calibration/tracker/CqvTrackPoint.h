// One entry of a point track: a key (a position fixed by the user or a
// caller, with the window extents tracking starts from) or a tracked point
// (a position produced by tracking, tagged with its direction).
#pragma once

#include <cstdint>

class CqvTrackPoint {
public:
    enum Tag : std::uint32_t { kTagPlus = 1, kTagMinus = 2, kTagStar = 4, kTagCp = 8 };
    enum Kind : std::int32_t { kKindA = 16, kKindB = 17, kKindE = 18, kKindS = 19, kKindI = 20 };

    CqvTrackPoint();
    CqvTrackPoint(float x, float y);
    CqvTrackPoint(std::int32_t searchExtent, std::int32_t patternExtent, double value);

    void Assign(const CqvTrackPoint& other) { *this = other; }
    // Extents, tags, kind and value back to their defaults; position and key flag stay.
    void ResetToDefaults();
    void SetKey(std::int32_t kind);
    void SetTag(std::uint32_t tag);

    bool IsTaggedPlus() const { return TagTest(kTagPlus); }
    bool IsTaggedMinus() const { return TagTest(kTagMinus); }
    bool IsTaggedStar() const { return TagTest(kTagStar); }

    bool IsKaKey() const { return m_key && m_kind == kKindA; }
    // kb, ke and ki keys stop the walks along a track; ks and ka keys do not.
    bool IsBlockingKey() const { return m_key && (m_kind == kKindB || m_kind == kKindE || m_kind == kKindI); }
    // Tracked points and ka keys are the entries that tracking may replace.
    bool IsReplaceable() const { return !m_key || m_kind == kKindA; }

    float m_x = 0.0f;
    float m_y = 0.0f;
    std::uint32_t m_tags = 0;
    std::int32_t m_kind = kKindI;
    double m_value = 0.8;
    bool m_key = false;
    std::int32_t m_searchExtents[4] = {15, 15, 15, 15};
    std::int32_t m_patternExtents[4] = {7, 7, 7, 7};
    std::int32_t m_defaultSearchExtent = 15;
    std::int32_t m_defaultPatternExtent = 7;
    double m_defaultValue = 0.8;

private:
    bool TagTest(std::uint32_t bit) const { return IsReplaceable() && (m_tags & bit) != 0; }
};
