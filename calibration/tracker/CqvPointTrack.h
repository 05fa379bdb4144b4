// A point followed through the frames of an image sequence: one entry per
// frame that has a position, with the track's name, display colour, colour
// settings for the pattern pre-filter and the frame range its text writes.
#pragma once

#include <cstdint>
#include <map>

#include "calibration/tracker/CqvTrackPoint.h"
#include "foundation/text/CqvString.h"

class CqvPointTrack {
public:
    CqvPointTrack();

    bool GetPoint(std::int32_t frame, CqvTrackPoint& point) const;
    bool GetPosition(std::int32_t frame, float& x, float& y) const;
    bool HasPoint(std::int32_t frame) const { return m_entries.count(frame) != 0; }
    bool IsKey(std::int32_t frame) const;
    bool IsTrackedPoint(std::int32_t frame) const;

    bool RemoveKey(std::int32_t frame);
    bool RemoveTrackedPoint(std::int32_t frame);
    void AddKey(std::int32_t frame, float x, float y);
    void AddKey(std::int32_t frame, float x, float y, std::int32_t patternExtent, std::int32_t searchExtent,
                double value);
    void AddTrackedPoint(std::int32_t frame, float x, float y);
    void MakeKey(std::int32_t frame);
    void MakeTrackedPoint(std::int32_t frame);
    void SetKeyPoint(std::int32_t frame, float x, float y, std::int32_t kind, std::int32_t patternTop,
                     std::int32_t patternBottom, std::int32_t patternRight, std::int32_t patternLeft,
                     std::int32_t searchTop, std::int32_t searchBottom, std::int32_t searchRight,
                     std::int32_t searchLeft, float value);
    void SetPosition(std::int32_t frame, float x, float y, bool asKey);

    // Tracked points and ka keys go; the other keys stay.
    void RemoveTrackedPoints();
    void RemoveTrackedPointsInRange(std::int32_t first, std::int32_t end);
    void RemoveRange(std::int32_t first, std::int32_t last);
    void ClearCpTagsInRange(std::int32_t first, std::int32_t end);
    void ClearCpTagsAlong(std::int32_t frame, std::int32_t lower, std::int32_t upper, bool forward);
    // Removes the tracked points that a kb, ke or ki key at the frame makes stale.
    void DiscardStalePoints(std::int32_t frame, std::int32_t lower, std::int32_t upper);

    void SetName(const CqvString& name) { m_name = name; }
    // Everything but the written offset and range.
    void Assign(const CqvPointTrack& other);
    static bool IsEqual(const CqvPointTrack& first, const CqvPointTrack& second);

    std::map<std::int32_t, CqvTrackPoint> m_entries;
    bool m_firstOption = true;
    bool m_secondOption = true;
    bool m_flag1 = false;
    bool m_flag2 = false;
    std::uint8_t m_byte = 0;
    std::int32_t m_integer = -1;
    bool m_flag3 = false;
    bool m_flag4 = false;
    std::map<std::int32_t, double> m_frameValues;
    std::int32_t m_colorMode = 0;
    double m_colorWeights[3] = {1.0, 1.0, 1.0};
    std::int32_t m_writtenOffset = 0;
    std::int32_t m_firstWrittenFrame = 0;
    std::int32_t m_lastWrittenFrame = 0;
    std::uint32_t m_colour = 0;
    std::int32_t m_number = 0;
    CqvString m_name;

private:
    using Iter = std::map<std::int32_t, CqvTrackPoint>::iterator;
    // Clears the cp tag of a replaceable entry whose frame is in [lower, upper).
    static void ClearCp(Iter it, std::int32_t lower, std::int32_t upper);
    void ClearForward(Iter from, std::int32_t lower, std::int32_t upper);
};
