/*
 * Keeps the entries of one track in a map ordered by frame, so a frame holds at most one entry,
 * either a key or a tracked point. The methods that add or convert an entry go through SetKey and
 * SetTag of the point, which decide when extents, tags and value fall back to their defaults. The
 * range methods erase entries or clear their cp tag. The walking methods rely on the map's order
 * and go from neighbour to neighbour until a blocking key ends the stretch. Assign and IsEqual
 * work on the track's settings as well as its entries.
 */
#include "calibration/tracker/CqvPointTrack.h"

CqvPointTrack::CqvPointTrack() = default;

// On false the caller's point keeps its old content.
bool CqvPointTrack::GetPoint(std::int32_t frame, CqvTrackPoint& point) const {
    auto it = m_entries.find(frame);
    if (it == m_entries.end())
        return false;
    point = it->second;
    return true;
}

bool CqvPointTrack::GetPosition(std::int32_t frame, float& x, float& y) const {
    auto it = m_entries.find(frame);
    if (it == m_entries.end())
        return false;
    x = it->second.m_x;
    y = it->second.m_y;
    return true;
}

bool CqvPointTrack::IsKey(std::int32_t frame) const {
    auto it = m_entries.find(frame);
    return it != m_entries.end() && it->second.m_key;
}

// A frame without an entry is neither a key nor a tracked point, so this is not the opposite of
// IsKey. A ka key counts as a key here, although the removal methods below treat it as
// replaceable.
bool CqvPointTrack::IsTrackedPoint(std::int32_t frame) const {
    auto it = m_entries.find(frame);
    return it != m_entries.end() && !it->second.m_key;
}

bool CqvPointTrack::RemoveKey(std::int32_t frame) {
    if (!IsKey(frame))
        return false;
    m_entries.erase(frame);
    return true;
}

bool CqvPointTrack::RemoveTrackedPoint(std::int32_t frame) {
    if (!IsTrackedPoint(frame))
        return false;
    m_entries.erase(frame);
    return true;
}

void CqvPointTrack::AddKey(std::int32_t frame, float x, float y) {
    // operator[] creates a missing entry, and the assignment then drops whatever an existing one
    // held, tags and extents included.
    CqvTrackPoint& point = m_entries[frame];
    point = CqvTrackPoint(x, y);
    point.SetKey(CqvTrackPoint::kKindI);
}

void CqvPointTrack::AddKey(std::int32_t frame, float x, float y, std::int32_t patternExtent,
                           std::int32_t searchExtent, double value) {
    CqvTrackPoint& point = m_entries[frame];
    // This constructor also stores the extents and the value as the point's defaults. SetKey
    // resets a point that is not yet a key, so without those defaults the reset would put back 15,
    // 7 and 0.8.
    point = CqvTrackPoint(searchExtent, patternExtent, value);
    point.m_x = x;
    point.m_y = y;
    point.SetKey(CqvTrackPoint::kKindI);
}

void CqvPointTrack::AddTrackedPoint(std::int32_t frame, float x, float y) {
    CqvTrackPoint& point = m_entries[frame];
    point = CqvTrackPoint(x, y);
    point.SetTag(0);
}

// An existing key keeps its extents and value and becomes ki; a tracked point keeps its position
// but is reset first. A frame without an entry gets a new key at (0, 0).
void CqvPointTrack::MakeKey(std::int32_t frame) {
    m_entries[frame].SetKey(CqvTrackPoint::kKindI);
}

void CqvPointTrack::MakeTrackedPoint(std::int32_t frame) {
    m_entries[frame].SetTag(0);
}

void CqvPointTrack::SetKeyPoint(std::int32_t frame, float x, float y, std::int32_t kind,
                                std::int32_t patternTop, std::int32_t patternBottom,
                                std::int32_t patternRight, std::int32_t patternLeft, std::int32_t searchTop,
                                std::int32_t searchBottom, std::int32_t searchRight, std::int32_t searchLeft,
                                float value) {
    CqvTrackPoint& point = m_entries[frame];
    point = CqvTrackPoint(x, y);
    // Has to come before the extents and the value: the fresh point is not a key yet, so SetKey
    // resets them and would wipe anything written earlier.
    point.SetKey(kind);
    point.m_patternExtents[0] = patternTop;
    point.m_patternExtents[1] = patternBottom;
    point.m_patternExtents[2] = patternRight;
    point.m_patternExtents[3] = patternLeft;
    point.m_searchExtents[0] = searchTop;
    point.m_searchExtents[1] = searchBottom;
    point.m_searchExtents[2] = searchRight;
    point.m_searchExtents[3] = searchLeft;
    point.m_value = static_cast<double>(value);
}

void CqvPointTrack::SetPosition(std::int32_t frame, float x, float y, bool asKey) {
    // An entry that changes sides is replaced by a fresh one, so its old tags, kind and extents
    // are lost.
    if (asKey && !IsKey(frame)) {
        RemoveTrackedPoint(frame);
        AddKey(frame, x, y);
    } else if (!asKey && IsKey(frame)) {
        RemoveKey(frame);
        AddTrackedPoint(frame, x, y);
    } else {
        // The entry is already of the wanted sort, so only its position moves. With asKey false
        // and no entry at the frame, operator[] creates an untagged tracked point.
        CqvTrackPoint& point = m_entries[frame];
        point.m_x = x;
        point.m_y = y;
    }
}

void CqvPointTrack::RemoveTrackedPoints() {
    std::erase_if(m_entries, [](const auto& entry) { return entry.second.IsReplaceable(); });
}

// The end frame is excluded, unlike in RemoveRange: with 10 and 20 this leaves frame 20 alone,
// while RemoveRange(10, 20) erases it whatever its kind.
void CqvPointTrack::RemoveTrackedPointsInRange(std::int32_t first, std::int32_t end) {
    std::erase_if(m_entries, [&](const auto& entry) {
        return entry.first >= first && entry.first < end && entry.second.IsReplaceable();
    });
}

void CqvPointTrack::RemoveRange(std::int32_t first, std::int32_t last) {
    std::erase_if(m_entries, [&](const auto& entry) { return entry.first >= first && entry.first <= last; });
}

// Only the cp bit goes, so tags of 9 (plus and cp) become 1. Entries tagged star are left out
// here, an exception ClearCp does not make.
void CqvPointTrack::ClearCpTagsInRange(std::int32_t first, std::int32_t end) {
    for (auto& [frame, point] : m_entries)
        if (frame >= first && frame < end && point.IsReplaceable() && !point.IsTaggedStar())
            point.m_tags &= ~static_cast<std::uint32_t>(CqvTrackPoint::kTagCp);
}

void CqvPointTrack::ClearCp(Iter it, std::int32_t lower, std::int32_t upper) {
    if (it->second.IsReplaceable() && it->first >= lower && it->first < upper)
        it->second.m_tags &= ~static_cast<std::uint32_t>(CqvTrackPoint::kTagCp);
}

// The limits decide which entries are cleared, not how far the walk goes. A ks key is passed over
// unchanged, because it neither blocks nor is replaceable.
void CqvPointTrack::ClearForward(Iter from, std::int32_t lower, std::int32_t upper) {
    for (Iter it = from; it != m_entries.end() && !it->second.IsBlockingKey(); ++it)
        ClearCp(it, lower, upper);
}

// The first entry of the track is cleared like every other entry it walks over.
void CqvPointTrack::ClearCpTagsAlong(std::int32_t frame, std::int32_t lower, std::int32_t upper,
                                     bool forward) {
    // The entry at the frame or, if there is none, the next later one.
    Iter found = m_entries.lower_bound(frame);
    if (found == m_entries.end())
        return;
    const CqvTrackPoint& point = found->second;
    // On a blocking key the direction picks the stretch after or before it. The walk starts beside
    // the key, since ClearForward would stop on the key at once.
    if (point.IsBlockingKey() && found->first == frame) {
        if (forward) {
            ClearForward(std::next(found), lower, upper);
        } else {
            for (Iter it = found; it != m_entries.begin();) {
                --it;
                if (it->second.IsBlockingKey())
                    break;
                ClearCp(it, lower, upper);
            }
        }
        return;
    }
    // A ke or kb key that reaches this test lies after the frame, because one at the frame itself
    // was handled above.
    if (point.m_key && ((point.m_kind == CqvTrackPoint::kKindE && forward) ||
                        (point.m_kind == CqvTrackPoint::kKindB && !forward)))
        return;
    // Back to the blocking key that opens this stretch, or to the start of the track.
    Iter it = found;
    while (it != m_entries.begin()) {
        --it;
        if (it->second.IsBlockingKey()) {
            ++it;
            break;
        }
    }
    // With ki keys at 10 and 30 and frame 20, the walk back stops at 10 and steps to the next
    // entry; from there everything up to 30 that lies within the limits is cleared, on both sides
    // of frame 20.
    ClearForward(it, lower, upper);
}

// The walks test every entry they reach, the track's first one included.
void CqvPointTrack::DiscardStalePoints(std::int32_t frame, std::int32_t lower, std::int32_t upper) {
    Iter key = m_entries.find(frame);
    if (key == m_entries.end() || !key->second.m_key)
        return;
    const std::int32_t kind = key->second.m_kind;
    // A ki key acts both ways, kb only forward, ke only backward; ka and ks keys remove nothing.
    // For ki at 50 with limits 40 and 60, plus and star points go from 51 to 60, minus and star
    // points from 49 down to 40, unless a blocking key comes first.
    if (kind == CqvTrackPoint::kKindB || kind == CqvTrackPoint::kKindI) {
        for (Iter it = std::next(key);
             it != m_entries.end() && it->first <= upper && !it->second.IsBlockingKey();) {
            if (it->second.IsTaggedPlus() || it->second.IsTaggedStar())
                it = m_entries.erase(it);
            else
                ++it;
        }
    }
    if (kind == CqvTrackPoint::kKindE || kind == CqvTrackPoint::kKindI) {
        // Still valid after the erasures above, because std::map invalidates only iterators to
        // erased elements.
        Iter it = key;
        while (it != m_entries.begin()) {
            --it;
            if (it->first < lower || it->second.IsBlockingKey())
                break;
            if (it->second.IsTaggedMinus() || it->second.IsTaggedStar())
                it = m_entries.erase(it); // the entry after the erased one; the next step goes before it
        }
    }
}

// Copies field by field, so a new member has to be added here by hand.
void CqvPointTrack::Assign(const CqvPointTrack& other) {
    if (&other == this)
        return;
    m_number = other.m_number;
    m_name = other.m_name;
    m_colour = other.m_colour;
    m_firstOption = other.m_firstOption;
    m_secondOption = other.m_secondOption;
    m_flag1 = other.m_flag1;
    m_flag2 = other.m_flag2;
    m_byte = other.m_byte;
    m_integer = other.m_integer;
    m_flag3 = other.m_flag3;
    m_flag4 = other.m_flag4;
    m_frameValues = other.m_frameValues;
    m_colorMode = other.m_colorMode;
    for (int i = 0; i < 3; ++i)
        m_colorWeights[i] = other.m_colorWeights[i];
    m_entries = other.m_entries;
}

bool CqvPointTrack::IsEqual(const CqvPointTrack& first, const CqvPointTrack& second) {
    if (first.m_number != second.m_number || first.m_name != second.m_name ||
        first.m_colour != second.m_colour || first.m_firstOption != second.m_firstOption ||
        first.m_secondOption != second.m_secondOption || first.m_flag1 != second.m_flag1 ||
        first.m_flag2 != second.m_flag2 || first.m_byte != second.m_byte ||
        first.m_integer != second.m_integer || first.m_flag3 != second.m_flag3 ||
        first.m_flag4 != second.m_flag4 || first.m_colorMode != second.m_colorMode ||
        first.m_entries.size() != second.m_entries.size())
        return false;
    for (int i = 0; i < 3; ++i)
        if (first.m_colorWeights[i] != second.m_colorWeights[i])
            return false;
    // The sizes matched and frames are unique in a map, so finding each frame of first in second
    // proves that both hold the same frames. Values are compared exactly, without a tolerance.
    for (const auto& [frame, a] : first.m_entries) {
        auto it = second.m_entries.find(frame);
        if (it == second.m_entries.end())
            return false;
        const CqvTrackPoint& b = it->second;
        if (a.m_x != b.m_x || a.m_y != b.m_y || a.m_tags != b.m_tags || a.m_kind != b.m_kind ||
            a.m_value != b.m_value || a.m_key != b.m_key)
            return false;
        for (int i = 0; i < 4; ++i)
            if (a.m_searchExtents[i] != b.m_searchExtents[i] ||
                a.m_patternExtents[i] != b.m_patternExtents[i])
                return false;
    }
    for (const auto& [frame, value] : first.m_frameValues) {
        auto it = second.m_frameValues.find(frame);
        if (it == second.m_frameValues.end() || it->second != value)
            return false;
    }
    return true;
}
