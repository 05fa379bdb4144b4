/*
 * Checks the text form of a point track in both directions. Tracks are built in memory, written
 * and compared with exact text, or read back and compared by CqvPointTrack::IsEqual. The reader
 * takes two layouts: the one WriteTrack produces, with the coordinates before the mark, and
 * another with a track number, one packed colour number and a count of entries. The later tests
 * feed it damaged text and stored files, and check what it accepts and that a failed read of the
 * written layout leaves the track as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "calibration/tracker/PointTrackText.h"

namespace {

std::string Written(const CqvPointTrack& track) {
    std::ostringstream out;
    WriteTrack(out, track);
    return out.str();
}

CqvPointTrack ExampleTrack() {
    CqvPointTrack track;
    track.m_name = "corner";
    // Red sits in the low byte and green in the next, so this is 255 + 128 * 256 = 33023, written
    // as rgb( 255 128 0 ).
    track.m_colour = 255 | (128 << 8);
    track.m_firstOption = false;
    track.m_firstWrittenFrame = 10;
    track.m_lastWrittenFrame = 11;
    track.AddKey(10, 12.5f, 40.25f);
    track.AddTrackedPoint(11, 13.125f, 40.5f);
    track.m_entries[11].SetTag(CqvTrackPoint::kTagPlus);
    track.m_entries[11].m_value = 0.93;
    return track;
}

// Frames 10 and 11 appear as 0 and 1, since numbering starts at the first written frame. The value
// 0.8 and the extents 15 and 7 are not set in ExampleTrack; they are what AddKey leaves in a new
// key.
const char* const kExample = "pointTrack  \"corner\"  rgb( 255 128 0 )\t-nc\t\n"
                             "{\n"
                             "\t0\t    12.500      40.250    ki( 0.8 )\t    s( 15 15 15 15 )  p( 7 7 7 7 )\n"
                             "\t1\t    13.125      40.500     p+( 0.93 )\t-ncp\n"
                             "}\n";

} // namespace

TEST(TrackText, WritesTheExample) {
    EXPECT_EQ(Written(ExampleTrack()), kExample);

    // Frames are numbered from the written offset; frames outside the range stay out.
    CqvPointTrack track = ExampleTrack();
    // The number written is frame - first written frame + offset, so frame 11 becomes 11 - 11 + 5
    // = 5.
    track.m_writtenOffset = 5;
    track.m_firstWrittenFrame = 11;
    track.m_lastWrittenFrame = 20;
    track.AddKey(30, 1.0f, 1.0f);
    const std::string text = Written(track);
    EXPECT_NE(text.find("\n\t5\t    13.125"), std::string::npos) << text;
    EXPECT_EQ(text.find("ki("), std::string::npos) << text;

    // The entries lie at 10, 11 and 30, so nothing falls within 12 to 29, and then not even the
    // heading is written.
    track.m_firstWrittenFrame = 12;
    track.m_lastWrittenFrame = 29;
    EXPECT_EQ(Written(track), "");
}

TEST(TrackText, EntryLines) {
    struct Case {
        const char* name;
        void (*make)(CqvTrackPoint&);
        const char* line;
    };
    // A point with none of the three marks has no opening parenthesis before its value but keeps
    // the closing one. The -ncp at the end stands when the cp tag is absent.
    const Case cases[] = {
        {"untagged, cp", [](CqvTrackPoint& p) { p.m_tags = CqvTrackPoint::kTagCp; },
         "     1.000       2.000    0.8 )\t\n"},
        {"p-", [](CqvTrackPoint& p) { p.SetTag(2); }, "     1.000       2.000     p-( 0.8 )\t-ncp\n"},
        {"p*", [](CqvTrackPoint& p) { p.SetTag(4); }, "     1.000       2.000     p*( 0.8 )\t-ncp\n"},
        {"ka",
         [](CqvTrackPoint& p) {
             p.SetKey(16);
             p.m_value = 1e-7;
         },
         "     1.000       2.000    ka( 1e-07 )\t    s( 15 15 15 15 )  p( 7 7 7 7 )\n"},
        {"value keeps every digit",
         [](CqvTrackPoint& p) {
             p.SetKey(19);
             // This sum differs from 0.3 in its last bits and needs 17 digits to read back as the
             // same double.
             p.m_value = 0.1 + 0.2;
         },
         "     1.000       2.000    ks( 0.30000000000000004 )\t    s( 15 15 15 15 )  p( 7 7 7 7 )\n"},
    };
    for (const Case& c : cases) {
        CqvTrackPoint point(1.0f, 2.0f);
        c.make(point);
        std::ostringstream out;
        WriteTrackPoint(out, point);
        EXPECT_EQ(out.str(), c.line) << c.name;
    }

    CqvPointTrack track = ExampleTrack();
    std::ostringstream out;
    WriteTrackEntries(out, track);
    // This form starts with the number of entries and keeps the real frame numbers, here 2 and 10.
    EXPECT_EQ(out.str().substr(0, 5), "2\t10\t");
}

TEST(TrackText, WrittenFormReadsBack) {
    CqvPointTrack track;
    track.m_name = "left \"upper\"  corner";
    track.m_colour = 0x0a0b0c;
    track.m_secondOption = false;
    // The range has to take in frame 17, the last one added below, or entries would be left out of
    // the text.
    track.m_lastWrittenFrame = 100;
    track.SetKeyPoint(0, 1.25f, -2.5f, 16, 1, 2, 3, 4, 5, 6, 7, 8, 0.125f);
    for (int kind = 17; kind <= 20; ++kind)
        track.SetKeyPoint(kind - 16, 100.0f + kind, 3.0f, kind, kind, 2, 3, 4, 5, 6, 7, kind, 0.5f);
    // Each mark appears without and with the cp tag, which is 8: 4 + 8 = 12 is p* with cp.
    const std::uint32_t tags[] = {0, 8, 1, 9, 2, 10, 4, 12};
    for (int i = 0; i < 8; ++i) {
        track.AddTrackedPoint(10 + i, static_cast<float>(i), 1000.5f);
        track.m_entries[10 + i].m_tags = tags[i];
        track.m_entries[10 + i].m_value = 1.0 / (i + 3);
    }
    const std::string text = Written(track);

    CqvPointTrack read;
    std::istringstream in(text);
    ASSERT_TRUE(ReadTrack(in, read)) << text;
    EXPECT_TRUE(CqvPointTrack::IsEqual(track, read)) << text;
    EXPECT_EQ(read.m_name, "left \"upper\"  corner");
    EXPECT_FALSE(read.m_secondOption);

    // Two tracks one after the other in one stream.
    std::istringstream two(text + kExample);
    CqvPointTrack first, second;
    ASSERT_TRUE(ReadTrack(two, first));
    ASSERT_TRUE(ReadTrack(two, second));
    CqvPointTrack example = ExampleTrack();
    // The text holds frames 0 and 1 in place of 10 and 11, so the expected entries are moved to
    // the same numbers.
    example.m_entries = {{0, example.m_entries[10]}, {1, example.m_entries[11]}};
    EXPECT_TRUE(CqvPointTrack::IsEqual(example, second));
}

TEST(TrackText, ReadingForm) {
    std::istringstream in("pointTrack 3 \"corner\" rgb( 33023 ) -r -x {\n2\n"
                          "10 ki 12.5 40.25 0.7 s( 15 14 13 12 ) p( 7 6 5 4 )\n"
                          "11 p+ 13.125 40.5 0.93 -cp\n"
                          "}\n");
    CqvPointTrack track;
    // Set beforehand, so that the check below shows the reader clearing it.
    track.m_secondOption = true;
    ASSERT_TRUE(ReadTrack(in, track));
    EXPECT_EQ(track.m_number, 3);
    EXPECT_EQ(track.m_name, "corner");
    EXPECT_EQ(track.m_colour, 33023u);
    EXPECT_TRUE(track.m_firstOption);
    EXPECT_FALSE(track.m_secondOption);
    ASSERT_EQ(track.m_entries.size(), 2u);
    const CqvTrackPoint& key = track.m_entries[10];
    EXPECT_TRUE(key.m_key);
    EXPECT_EQ(key.m_kind, 20);
    EXPECT_EQ(key.m_value, 0.7);
    EXPECT_EQ(key.m_searchExtents[1], 14);
    EXPECT_EQ(key.m_patternExtents[3], 4);
    const CqvTrackPoint& point = track.m_entries[11];
    EXPECT_FALSE(point.m_key);
    EXPECT_EQ(point.m_tags, CqvTrackPoint::kTagPlus | CqvTrackPoint::kTagCp);
    EXPECT_EQ(point.m_x, 13.125f);

    struct Case {
        const char* text;
        bool key;
        std::int32_t kind;
        std::uint32_t tags;
    };
    // A key mark sets the kind, 16 for ka and 18 for ke, while the other points stay at 20. The
    // unknown mark xx reads like p* here, though the written layout refuses zz.
    const Case cases[] = {
        {"ka 1 2 0.5 s( 1 2 3 4 ) p( 5 6 7 8 )", true, 16, 0},
        {"ke 1 2 0.5 s( 1 2 3 4 ) p( 5 6 7 8 )", true, 18, 0},
        {"p- 1 2 0.5 -ncp", false, 20, 2},
        {"p* 1 2 0.5 -cp", false, 20, 12},
        {"xx 1 2 0.5 -cp", false, 20, 12},
    };
    for (const Case& c : cases) {
        std::istringstream entry(c.text);
        CqvTrackPoint p;
        ASSERT_TRUE(ReadTrackPoint(entry, p)) << c.text;
        EXPECT_EQ(p.m_key, c.key) << c.text;
        EXPECT_EQ(p.m_kind, c.kind) << c.text;
        EXPECT_EQ(p.m_tags, c.tags) << c.text;
        EXPECT_EQ(p.m_y, 2.0f) << c.text;
    }

    // A frame read twice keeps the later entry.
    std::istringstream twice("2 5 p+ 1 1 0.5 -cp 5 p- 2 2 0.5 -cp");
    CqvPointTrack t;
    ASSERT_TRUE(ReadTrackEntries(twice, t));
    ASSERT_EQ(t.m_entries.size(), 1u);
    EXPECT_EQ(t.m_entries[5].m_x, 2.0f);
}

TEST(TrackText, BrokenTextFailsCleanly) {
    const std::string example = kExample;
    const char* const broken[] = {
        "pointTrack  \"corner\"  rgb( 255 128 )\t\n{\n}\n",
        "pointTrack  \"corner\"  rgb( 255 128 300 )\t\n{\n}\n",
        "pointTrack  \"corner  rgb( 1 2 3 )\t\n{\n}\n",
        "pointTrack  \"corner\"  rgb( 1 2 3 )\t-xx\n{\n}\n",
        "pointTrack  \"c\"  rgb( 1 2 3 )\n{\n\t0\t 1 2 zz( 0.5 )\t-ncp\n}\n",
        "pointTrack  \"c\"  rgb( 1 2 3 )\n{\n\t0\t 1 2 p+( 0.5 )\t-cp\n}\n",
        "pointTrack  \"c\"  rgb( 1 2 3 )\n{\n\t0\t 1 2 ki( 0.5 )\t s( 1 2 3 ) p( 1 2 3 4 )\n}\n",
        "pointTrack  \"c\"  rgb( 1 2 3 )\n{\n\t0\t 1 2 0.5x )\n}\n",
        "pointTrack  \"c\"  rgb( 1 2 3 )\n\t0\t 1 2 0.5 )\n}\n",
        "pointTrack 1 \"c\" rgb( 0 ) -r -c { -1 }",
        "pointTrack 1 \"c\" rgb( 0 ) -r -c { 1000001 }",
        "pointTrack 1 \"c\" rgb( 0 ) -r -c { 999999999 1 ka 1 2 3",
        "pointTrack",
    };
    std::vector<std::string> texts(std::begin(broken), std::end(broken));
    // Every truncation of the example.
    for (std::size_t n = 1; n < example.size() - 1; ++n)
        texts.push_back(example.substr(0, n));
    for (const std::string& text : texts) {
        CqvPointTrack track = ExampleTrack();
        const CqvPointTrack before = track;
        std::istringstream in(text);
        EXPECT_FALSE(ReadTrack(in, track)) << text;
        // The written form changes nothing unless it is read whole.
        if (text.find("pointTrack  \"") == 0) {
            // Truncations shorter than the 13 characters looked for are checked for failure alone.
            EXPECT_TRUE(CqvPointTrack::IsEqual(before, track)) << text;
        }
    }
}

// The seeds of the reader's fuzz corpus, replayed: they read or fail, never crash or hang.
TEST(TrackText, FuzzSeedsReplay) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TF_TEST_DATA_DIR) + "/track-seeds")) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        std::istringstream in(text.str());
        CqvPointTrack track;
        const bool ok = static_cast<bool>(ReadTrack(in, track));
        const std::string name = entry.path().filename().string();
        // Two of the seed files hold whole tracks; a file with another name has to be refused.
        EXPECT_EQ(ok, name == "written.trk" || name == "reading.trk") << name;
        ++count;
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GE(count, 4);
}
