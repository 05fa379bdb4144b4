#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "calibration/tracker/CqvPointTrack.h"

namespace {

// Builds a track from words "frame:kind", kind one of ka kb ke ks ki (keys),
// p+ p- p* (tracked points) or "tp" (an untagged tracked point); a trailing
// "c" sets the cp tag ("3:p+c").
CqvPointTrack MakeTrack(const std::string& text) {
    CqvPointTrack track;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        const auto colon = word.find(':');
        const int frame = std::stoi(word.substr(0, colon));
        std::string kind = word.substr(colon + 1);
        const bool cp = kind.size() == 3 && kind.back() == 'c';
        if (cp)
            kind.pop_back();
        CqvTrackPoint& point = track.m_entries[frame];
        point = CqvTrackPoint(static_cast<float>(frame), 0.0f);
        if (kind[0] == 'k') {
            static const std::string kinds = "abesi";
            point.SetKey(16 + static_cast<int>(kinds.find(kind[1])));
        } else if (kind == "p+") {
            point.SetTag(1);
        } else if (kind == "p-") {
            point.SetTag(2);
        } else if (kind == "p*") {
            point.SetTag(4);
        }
        if (cp)
            point.m_tags |= CqvTrackPoint::kTagCp;
    }
    return track;
}

std::string Frames(const CqvPointTrack& track) {
    std::string out;
    for (const auto& [frame, point] : track.m_entries)
        out += (out.empty() ? "" : " ") + std::to_string(frame);
    return out;
}

// The frames whose entries still carry the cp tag.
std::string CpFrames(const CqvPointTrack& track) {
    std::string out;
    for (const auto& [frame, point] : track.m_entries)
        if (point.m_tags & CqvTrackPoint::kTagCp)
            out += (out.empty() ? "" : " ") + std::to_string(frame);
    return out;
}

} // namespace

TEST(TrackPoint, KeysAndTags) {
    CqvTrackPoint point(1.0f, 2.0f);
    point.SetKey(25);
    EXPECT_TRUE(point.m_key);
    EXPECT_EQ(point.m_kind, 20);
    point.SetKey(16);
    EXPECT_EQ(point.m_kind, 16);

    // A ka key stays a key under tags and answers the tag tests.
    point.SetTag(2);
    EXPECT_TRUE(point.m_key);
    EXPECT_TRUE(point.IsTaggedMinus());
    point.SetTag(3);
    EXPECT_EQ(point.m_tags, 0u);

    // Any other key becomes a tracked point with its defaults back.
    CqvTrackPoint key(20, 9, 0.5);
    key.SetKey(19);
    key.m_searchExtents[1] = 3;
    key.m_value = 0.1;
    key.m_tags = 1;
    EXPECT_FALSE(key.IsTaggedPlus());
    key.SetTag(1);
    EXPECT_FALSE(key.m_key);
    EXPECT_EQ(key.m_kind, 20);
    EXPECT_EQ(key.m_searchExtents[1], 20);
    EXPECT_EQ(key.m_patternExtents[3], 9);
    EXPECT_EQ(key.m_value, 0.5);
    EXPECT_TRUE(key.IsTaggedPlus());
}

TEST(TrackPoint, SetKeyResetsOnlyATrackedPoint) {
    CqvTrackPoint tracked;
    tracked.m_searchExtents[0] = 3;
    tracked.m_value = 0.2;
    tracked.SetKey(17);
    EXPECT_EQ(tracked.m_searchExtents[0], 15);
    EXPECT_EQ(tracked.m_value, 0.8);

    tracked.m_searchExtents[0] = 3;
    tracked.SetKey(18);
    EXPECT_EQ(tracked.m_searchExtents[0], 3);
    EXPECT_EQ(tracked.m_kind, 18);
}

TEST(PointTrack, EditingEntries) {
    CqvPointTrack track;
    track.AddKey(3, 1.5f, 2.5f, 9, 21, 0.7);
    CqvTrackPoint point;
    ASSERT_TRUE(track.GetPoint(3, point));
    EXPECT_TRUE(point.m_key);
    EXPECT_EQ(point.m_kind, 20);
    EXPECT_EQ(point.m_patternExtents[2], 9);
    EXPECT_EQ(point.m_searchExtents[2], 21);
    EXPECT_EQ(point.m_value, 0.7);
    EXPECT_FALSE(track.GetPoint(4, point));

    track.AddTrackedPoint(4, 3.0f, 4.0f);
    EXPECT_TRUE(track.IsTrackedPoint(4));
    EXPECT_FALSE(track.RemoveKey(4));
    EXPECT_FALSE(track.RemoveTrackedPoint(3));

    // Switching an entry between key and tracked point through a new position.
    track.SetPosition(4, 5.0f, 6.0f, true);
    EXPECT_TRUE(track.IsKey(4));
    track.SetPosition(3, 7.0f, 8.0f, false);
    EXPECT_TRUE(track.IsTrackedPoint(3));
    EXPECT_EQ(track.m_entries[3].m_value, 0.8);
    track.m_entries[3].m_value = 0.3;
    track.SetPosition(3, 9.0f, 10.0f, false);
    float x = 0, y = 0;
    ASSERT_TRUE(track.GetPosition(3, x, y));
    EXPECT_EQ(x, 9.0f);
    EXPECT_EQ(y, 10.0f);
    EXPECT_EQ(track.m_entries[3].m_value, 0.3);

    track.SetKeyPoint(8, 1.0f, 1.0f, 18, 1, 2, 3, 4, 5, 6, 7, 8, 0.25f);
    const CqvTrackPoint& key = track.m_entries[8];
    EXPECT_EQ(key.m_kind, 18);
    EXPECT_EQ(key.m_patternExtents[0], 1);
    EXPECT_EQ(key.m_patternExtents[3], 4);
    EXPECT_EQ(key.m_searchExtents[0], 5);
    EXPECT_EQ(key.m_searchExtents[3], 8);
    EXPECT_EQ(key.m_value, 0.25);

    // Make operations create a missing entry.
    track.MakeKey(12);
    EXPECT_TRUE(track.IsKey(12));
    track.MakeTrackedPoint(12);
    EXPECT_TRUE(track.IsTrackedPoint(12));
}

TEST(PointTrack, RemovingRanges) {
    struct Case {
        const char* name;
        void (*op)(CqvPointTrack&);
        const char* left;
    };
    const char* text = "1:ki 2:p+ 3:ka 4:ks 5:p- 6:kb 7:tp";
    const Case cases[] = {
        {"all tracked and ka", [](CqvPointTrack& t) { t.RemoveTrackedPoints(); }, "1 4 6"},
        {"tracked in range", [](CqvPointTrack& t) { t.RemoveTrackedPointsInRange(2, 5); }, "1 4 5 6 7"},
        {"tracked empty range", [](CqvPointTrack& t) { t.RemoveTrackedPointsInRange(5, 5); },
         "1 2 3 4 5 6 7"},
        {"range includes keys", [](CqvPointTrack& t) { t.RemoveRange(5, 6); }, "1 2 3 4 7"},
        {"single frame key", [](CqvPointTrack& t) { t.RemoveRange(6, 6); }, "1 2 3 4 5 7"},
    };
    for (const Case& c : cases) {
        CqvPointTrack track = MakeTrack(text);
        c.op(track);
        EXPECT_EQ(Frames(track), c.left) << c.name;
    }
}

TEST(PointTrack, DiscardStalePoints) {
    struct Case {
        const char* track;
        int frame, lower, upper;
        const char* left;
    };
    const Case cases[] = {
        // kb walks forwards over ks and ka keys and stops at the next blocking key.
        {"1:kb 2:p+ 3:ks 4:p* 5:p- 6:ke 7:p+", 1, 0, 100, "1 3 5 6 7"},
        {"1:kb 2:p+ 3:p+ 4:p+", 1, 0, 2, "1 3 4"},
        // An untagged ka key is walked over and stays.
        {"1:kb 2:ka 3:p+", 1, 0, 100, "1 2"},
        {"1:p+ 2:p- 3:p* 4:ke 5:p-", 4, 0, 100, "1 4 5"},
        // The first entry of the track is tested like the others.
        {"1:p+ 2:p- 4:ke", 4, 0, 100, "1 4"},
        {"1:p- 2:p- 4:ke", 4, 2, 100, "1 4"},
        {"1:ks 2:p- 4:ke", 4, 0, 100, "1 4"},
        {"1:kb 2:p- 3:p+ 4:ki 5:p+ 6:p- 7:ki 8:p+", 4, 0, 100, "1 3 4 6 7 8"},
        // ka, ks and tracked points at the frame do nothing.
        {"1:p- 2:ks 3:p+", 2, 0, 100, "1 2 3"},
        {"1:p- 2:p+ 3:p+", 2, 0, 100, "1 2 3"},
        {"1:p- 3:p+", 2, 0, 100, "1 3"},
    };
    for (const Case& c : cases) {
        CqvPointTrack track = MakeTrack(c.track);
        track.DiscardStalePoints(c.frame, c.lower, c.upper);
        EXPECT_EQ(Frames(track), c.left) << c.track << " at " << c.frame;
    }

    // A ka key tagged p+ is stale like a tracked point.
    CqvPointTrack track = MakeTrack("1:kb 2:ka 3:p+");
    track.m_entries[2].SetTag(1);
    track.DiscardStalePoints(1, 0, 100);
    EXPECT_EQ(Frames(track), "1");
}

TEST(PointTrack, ClearCpTags) {
    struct Case {
        const char* track;
        int frame, lower, upper;
        bool forward;
        const char* cpLeft;
    };
    const Case cases[] = {
        // From a blocking key at the frame: forwards up to the next one, backwards to the previous one.
        {"1:p+c 2:kic 3:p+c 4:kac 5:ksc 6:p+c 7:kbc 8:p+c", 2, 0, 100, true, "1 2 5 7 8"},
        {"1:p-c 2:p-c 3:kec 4:p-c", 3, 0, 100, false, "3 4"},
        {"1:p-c 2:kbc 3:p-c 4:kec 5:p-c", 4, 0, 100, false, "1 2 4 5"},
        // The range bounds hold, lower included and upper not.
        {"1:kic 2:p+c 3:p+c 4:p+c", 1, 3, 4, true, "1 2 4"},
        // Inside a stretch: back to its opening key, then forwards to its end.
        {"1:p+c 2:kbc 3:p+c 4:p+c 6:p+c 7:kec 8:p+c", 5, 0, 100, true, "1 2 7 8"},
        {"1:p+c 2:p+c 4:p+c 7:kec 8:p+c", 3, 0, 100, true, "7 8"},
        // A ke key ahead stops a forward run, a kb key ahead a backward one.
        {"1:kbc 2:p+c 4:kec", 3, 0, 100, true, "1 2 4"},
        {"1:kbc 2:p+c 4:kbc", 3, 0, 100, false, "1 2 4"},
        {"1:kbc 2:p+c 4:kec", 3, 0, 100, false, "1 4"},
        // p* points are cleared along a track but not by the range clear.
        {"1:kic 2:p*c", 1, 0, 100, true, "1"},
        // Nothing at or after the frame.
        {"1:p+c 2:p+c", 3, 0, 100, true, "1 2"},
    };
    for (const Case& c : cases) {
        CqvPointTrack track = MakeTrack(c.track);
        track.ClearCpTagsAlong(c.frame, c.lower, c.upper, c.forward);
        EXPECT_EQ(CpFrames(track), c.cpLeft)
            << c.track << " at " << c.frame << (c.forward ? " fwd" : " back");
    }

    CqvPointTrack track = MakeTrack("1:p+c 2:p*c 3:kac 4:kic 5:p-c 6:p+c");
    track.ClearCpTagsInRange(1, 6);
    EXPECT_EQ(CpFrames(track), "2 4 6");
}

TEST(PointTrack, AssignAndIsEqual) {
    CqvPointTrack a = MakeTrack("1:ki 2:p+c 3:ka");
    a.m_name = "left corner";
    a.m_colour = 0x0080ff;
    a.m_firstOption = false;
    a.m_number = 4;
    a.m_colorMode = 3;
    a.m_colorWeights[1] = 0.5;
    a.m_frameValues[2] = 1.25;
    a.m_integer = 7;
    a.m_writtenOffset = 3;
    a.m_firstWrittenFrame = 1;
    a.m_lastWrittenFrame = 3;

    CqvPointTrack b = MakeTrack("9:p-");
    b.m_frameValues[5] = 2.0;
    b.Assign(a);
    EXPECT_EQ(Frames(b), "1 2 3");
    EXPECT_EQ(b.m_writtenOffset, 0);
    EXPECT_EQ(b.m_lastWrittenFrame, 0);
    EXPECT_TRUE(CqvPointTrack::IsEqual(a, b));
    b.Assign(b);
    EXPECT_TRUE(CqvPointTrack::IsEqual(a, b));

    // Frame values missing from the first track do not matter; the other way round they do.
    CqvPointTrack c;
    c.Assign(a);
    c.m_frameValues[8] = 1.0;
    EXPECT_TRUE(CqvPointTrack::IsEqual(a, c));
    EXPECT_FALSE(CqvPointTrack::IsEqual(c, a));

    struct Change {
        const char* name;
        void (*op)(CqvPointTrack&);
    };
    const Change changes[] = {
        {"name", [](CqvPointTrack& t) { t.m_name = "left  corner"; }},
        {"colour", [](CqvPointTrack& t) { t.m_colour = 1; }},
        {"weight", [](CqvPointTrack& t) { t.m_colorWeights[2] = 0.9; }},
        {"flag", [](CqvPointTrack& t) { t.m_flag4 = true; }},
        {"entry tags", [](CqvPointTrack& t) { t.m_entries[2].m_tags = 1; }},
        {"entry extent", [](CqvPointTrack& t) { t.m_entries[1].m_patternExtents[3] = 8; }},
        {"entry frame",
         [](CqvPointTrack& t) {
             t.m_entries[4] = t.m_entries[3];
             t.m_entries.erase(3);
         }},
        {"frame value", [](CqvPointTrack& t) { t.m_frameValues[2] = 1.5; }},
    };
    for (const Change& ch : changes) {
        CqvPointTrack d;
        d.Assign(a);
        ch.op(d);
        EXPECT_FALSE(CqvPointTrack::IsEqual(a, d)) << ch.name;
    }
    // The defaults of entries and the written range do not take part.
    CqvPointTrack e;
    e.Assign(a);
    e.m_entries[1].m_defaultValue = 0.1;
    e.m_lastWrittenFrame = 50;
    EXPECT_TRUE(CqvPointTrack::IsEqual(a, e));
}
