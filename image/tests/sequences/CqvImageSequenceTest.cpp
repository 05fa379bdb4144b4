// Image sequences over numbered files: patterns, ranges, single files, the
// frame cache and its locks, de-interlacing and tiles.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "image/model/CqvImage.h"
#include "image/files/CqvImageLoader.h"
#include "image/sequences/CqvImageSequence.h"
#include "image/sequences/qvSequencePattern.h"
#include "image/tests/ImageFileTestUtil.h"
#include "image/tests/ImageSequenceTestUtil.h"
#include "platform/tests/FifoWatchdog.h"

#include <sys/stat.h>

#include <chrono>
#include <memory>

using seqtest::FrameOf;
using seqtest::WriteFrame;

namespace {

// Gives the text as a std::string, so comparisons go by content and a failure prints both sides.
std::string Str(const CqvString& s) {
    return s.ToCharString();
}

// A sequence whose frames go to a cache of the test's choosing.
class TestSequence : public CqvImageSequence {
public:
    // The pointer is replaced before any Open, because opening already puts the first frame into
    // the cache. The sequence does not own it: tests declare the cache before the sequence, so
    // that it is destroyed after it.
    explicit TestSequence(CqvCacheManager& cache) { m_frameCache = &cache; }
};

} // namespace

// A run of '#' turns into a zero-padded field as wide as the run, so four give %04d; a run of '*'
// gives a plain %d whatever its length. In "f##_*.tga" the star stays a character of the name, and
// a name without a run comes back as it was.
TEST(SequencePatterns, ToPrintfPatternReplacesOnlyTheFirstRun) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"shot####.jpg", "shot%04d.jpg"}, {"img*.tif", "img%d.tif"},  {"f##_*.tga", "f%02d_*.tga"},
        {"a***b.png", "a%db.png"},        {"plain.png", "plain.png"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Str(ToPrintfPattern(c.in)), c.out) << c.in;
}

// An empty name is the answer for a frame that does not exist: off the step, past the last one, or
// with a step of 0. With first 1 and step 2, frame 3 is on the step since 3 - 1 is a multiple of
// 2, and frame 2 is not.
TEST(SequencePatterns, FrameFileNames) {
    const struct {
        int n;
        // A bracket list gives one letter per frame: with first frame 0, frame 1 of [flbrud] is
        // 'l' and frame 5 is 'd'. Frame 7 has no letter left, so the brackets just vanish. A '#'
        // or '*' run wins over a %d in the same name, which then stays as text.
        const char* pattern;
        int first, last, step;
        const char* name;
    } cases[] = {
        {3, "shot####.jpg", 1, 5, 2, "shot0003.jpg"},
        {2, "shot####.jpg", 1, 5, 2, ""}, // off the step
        {7, "shot####.jpg", 1, 5, 2, ""}, // past the end
        {12, "img*.tif", 0, 99, 1, "img12.tif"},
        {5, "img%03d.png", 0, 9, 1, "img005.png"}, // printf-style field
        {5, "x%5d", 0, 9, 1, "x    5"},
        {1, "cube[flbrud].png", 0, 5, 1, "cubel.png"},
        {5, "cube[flbrud].png", 0, 5, 1, "cubed.png"},
        // The letter is taken between the brackets only.
        {7, "cube[flbrud].png", 0, 9, 1, "cube.png"},
        {1, "cube[fl", 0, 5, 1, "cubel"},
        // A '%' that is no number field is a plain character of the name.
        {4, "100%_##.png", 0, 9, 1, "100%_04.png"},
        {4, "a%d_##.png", 0, 9, 1, "a%d_04.png"},
        {4, "%s%n%x_*.png", 0, 9, 1, "%s%n%x_4.png"},
        {4, "50%s.png", 0, 9, 1, "50%s.png"},
        {4, "same.png", 0, 9, 1, "same.png"},
        {4, "", 0, 9, 1, ""},
        {4, "f##.png", 0, 9, 0, ""}, // no step
    };
    for (const auto& c : cases)
        EXPECT_EQ(Str(FormatFrameFileName(c.n, c.pattern, c.first, c.last, c.step)), c.name) << c.pattern;
}

// A digit run with a leading zero keeps its width as '#' signs, while any other run, a lone 0
// included, becomes '*'. Digits in a directory name do not count, with either kind of slash.
// 99999999999 does not fit an int, so that name is left whole. With scan set, the number in the
// name is not reported: both ends come back 0 instead of 12.
TEST(SequencePatterns, FindSequencePattern) {
    const struct {
        const char* name;
        bool scan;
        const char* pattern;
        int first;
    } cases[] = {
        {"/data/img0012.tif", false, "/data/img####.tif", 12},
        {"/data/img12.tif", false, "/data/img*.tif", 12},
        {"/data/img1000.tif", false, "/data/img*.tif", 1000},
        {"/data/img0.tif", false, "/data/img*.tif", 0},
        {"/data/take2/img.tif", false, "/data/take2/img.tif", 0},
        {"C:\\shots2\\img.tif", false, "C:\\shots2\\img.tif", 0},
        {"movie.png", false, "movie.png", 0},
        {"/data/img99999999999.tif", false, "/data/img99999999999.tif", 0},
        {"/data/img0012.tif", true, "/data/img####.tif", 0},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows that both numbers are written even when no series is found, where
        // 0 is expected.
        int first = -1, last = -1;
        EXPECT_EQ(Str(FindSequencePattern(c.name, first, last, c.scan)), c.pattern) << c.name;
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(last, c.first) << c.name;
    }
}

// A zero-padded run names its series only as wide as a number field can be
// filled back: the series' first file must come out of its own pattern.
TEST(SequencePatterns, PaddedRunsWiderThanAFieldNameNoSeries) {
    // With the final 7 these make runs of 64, 65 and 201 digits: the widest accepted, the first
    // refused, and one far beyond.
    for (const std::size_t zeros : {std::size_t{63}, std::size_t{64}, std::size_t{200}}) {
        const std::string name = "/d/f" + std::string(zeros, '0') + "7.tif";
        int first = -1, last = -1;
        const CqvString series = FindSequencePattern(CqvString(name), first, last, false);
        // The 7 counts towards the width, hence the added one.
        if (zeros + 1 <= 64) {
            EXPECT_EQ(Str(series), "/d/f" + std::string(zeros + 1, '#') + ".tif");
            EXPECT_EQ(first, 7);
        } else {
            EXPECT_EQ(Str(series), name) << zeros;
            EXPECT_EQ(first, 0);
        }
        // The round trip: filling 7 into 64 '#' signs must rebuild the name exactly. A refused
        // name has no field, so filling it changes nothing.
        EXPECT_EQ(Str(FillNumberField(series, first)), first == 7 ? name : Str(series)) << zeros;
    }
}

// The decision rests on the contents: "RIFF" at the start and "AVI " at offset 8, with the four
// bytes between them ignored. The extension does not help a file that is too short.
TEST(SequencePatterns, IsAviFile) {
    imgtest::TempDir dir;
    imgtest::WriteBytes(dir.File("a.avi"), {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '});
    imgtest::WriteBytes(dir.File("w.wav"), {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    imgtest::WriteBytes(dir.File("short.avi"), {'R', 'I', 'F', 'F'});
    EXPECT_TRUE(IsAviFile(dir.File("a.avi")));
    EXPECT_FALSE(IsAviFile(dir.File("w.wav")));
    EXPECT_FALSE(IsAviFile(dir.File("short.avi")));
    EXPECT_FALSE(IsAviFile(dir.File("missing.avi")));
    EXPECT_FALSE(IsAviFile(""));
}

TEST(ImageSequence, StepAndRange) {
    imgtest::TempDir dir;
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(WriteFrame(dir.File("shot000" + std::to_string(i) + ".ppm"), i, 8, 6));
    CqvImageSequence sequence;
    // With step 2 the frames are 1, 3 and 5; the files of 2 and 4 exist but are not part of the
    // sequence.
    ASSERT_EQ(sequence.Open(dir.File("shot####.ppm"), 1, 5, 2, 0), 0);
    EXPECT_EQ(sequence.GetWidth(), 8);
    EXPECT_EQ(sequence.GetHeight(), 6);
    EXPECT_EQ(sequence.GetFirstFrame(), 1);
    EXPECT_EQ(sequence.GetLastFrame(), 5);
    EXPECT_EQ(sequence.GetStep(), 2);
    // The source pattern comes back as it was given, while the text output further down shows its
    // printf form.
    EXPECT_EQ(Str(sequence.GetSourcePattern()), dir.File("shot####.ppm"));
    EXPECT_EQ(Str(sequence.GetFrameFileName(3)), dir.File("shot0003.ppm"));
    // The first frame was read to learn the size and is cached.
    EXPECT_TRUE(sequence.IsFrameCached(1));
    EXPECT_EQ(FrameOf(sequence.GetImage(3)), 3);
    EXPECT_EQ(FrameOf(sequence.GetImage(5)), 5);
    // 0, 6 and 7 lie outside the range, 2 and 4 off the step.
    for (int n : {0, 2, 4, 6, 7})
        EXPECT_EQ(sequence.GetImage(n), nullptr) << n;
    // Mode 3 keeps colour frames as they are.
    EXPECT_EQ(sequence.GetImage(3)->GetType(), 2);

    std::ostringstream text;
    text << sequence;
    // The text holds width, height, the pattern and first, last and step; the field after the last
    // tab is empty because no field order is set.
    EXPECT_EQ(text.str(), "\t8\t6\tf( \"" + dir.File("shot%04d.ppm") + "\" )\tb( 1 5 2 )\t\n");
    EXPECT_EQ(sequence.Close(), 0);
    // Closing twice is reported, not ignored, and a closed sequence has no frames and no size.
    EXPECT_EQ(sequence.Close(), -1);
    EXPECT_EQ(sequence.GetImage(3), nullptr);
    EXPECT_EQ(sequence.GetWidth(), 0);
}

TEST(ImageSequence, FailedOpensLeaveItClosed) {
    imgtest::TempDir dir;
    ASSERT_TRUE(WriteFrame(dir.File("f01.ppm"), 1));
    CqvImageSequence sequence;
    // An empty name, a missing first file and a step of 0 each fail at once, before any frame is
    // asked for.
    EXPECT_EQ(sequence.Open("", 0, 0, 1, 0), -1);
    EXPECT_EQ(sequence.Open(dir.File("f##.ppm"), 2, 5, 1, 0), -1); // no first file
    EXPECT_EQ(sequence.Open(dir.File("f##.ppm"), 1, 5, 0, 0), -1); // no step
    // The result -1 shows that the failed openings left nothing open; the pattern is empty again
    // too.
    EXPECT_EQ(sequence.Close(), -1);
    EXPECT_TRUE(sequence.GetSourcePattern().IsEmpty());
    EXPECT_EQ(sequence.GetImage(1), nullptr);
}

// Photographs that are no regular files: opening a FIFO would wait for a
// writer, reading a device would never end.
TEST(ImageSequence, OnlyRegularFilesAreOpenedAsFrames) {
    // A FIFO, a directory and a character device stand for the kinds of path that exist without
    // being regular files.
    imgtest::TempDir dir;
    const std::string fifo = dir.File("fifo.ppm");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("folder.ppm"));
    for (const std::string& path : {fifo, dir.File("folder.ppm"), std::string("/dev/zero")}) {
        // Guards against a hang: an open that waits on the FIFO would block the whole test run, so
        // the watchdog gets three seconds before it steps in.
        FifoWatchdog watchdog(fifo, std::chrono::milliseconds(3000));
        CqvImageSequence sequence;
        // The same path goes through the three ways in: the sequence, the loader and the movie
        // check.
        EXPECT_EQ(sequence.Open(CqvString(path.c_str()), 0, 0, 1, 0), -1) << path;
        std::unique_ptr<CqvImage> image(CqvImageLoader().Load(CqvString(path.c_str())));
        EXPECT_EQ(image, nullptr) << path;
        EXPECT_FALSE(IsAviFile(CqvString(path.c_str()))) << path;
        watchdog.Done();
        // Zero means that every call came back by itself and none had to be freed. Done comes
        // first, so the count is final.
        EXPECT_EQ(watchdog.Releases(), 0) << path;
    }
}

TEST(ImageSequence, BracketPatternNamesFilesByLetter) {
    imgtest::TempDir dir;
    const std::string faces = "flbrud";
    // Each file holds its own number, 10 for 'f' up to 15 for 'd', so a letter taken from the
    // wrong place shows up as a wrong frame.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(WriteFrame(dir.File(std::string("cube") + faces[i] + ".ppm"), 10 + i));
    // The constructor opens the sequence itself; the last argument is the conversion mode, and 3
    // leaves colour frames alone.
    CqvImageSequence sequence(dir.File("cube[flbrud].ppm"), 0, 5, 1, 0, 3);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(FrameOf(sequence.GetImage(i)), 10 + i) << i;
}

TEST(ImageSequence, SingleFileThenNumberedFiles) {
    imgtest::TempDir dir;
    ASSERT_TRUE(WriteFrame(dir.File("a.ppm"), 42));
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(WriteFrame(dir.File("b0" + std::to_string(i) + ".ppm"), i));
    CqvImageSequence sequence;
    // A name without a number field works when first and last are equal: 4 is then merely the
    // number under which this one image is asked for.
    ASSERT_EQ(sequence.Open(dir.File("a.ppm"), 4, 4, 1, 0), 0);
    EXPECT_EQ(FrameOf(sequence.GetImage(4)), 42);
    EXPECT_EQ(Str(sequence.GetFrameFileName(4)), dir.File("a.ppm"));
    sequence.Close();
    // The same object is used again with a numbered pattern, so nothing of the single-file case
    // may linger after Close.
    ASSERT_EQ(sequence.Open(dir.File("b##.ppm"), 1, 3, 1, 0), 0);
    EXPECT_EQ(FrameOf(sequence.GetImage(2)), 2);
    EXPECT_EQ(FrameOf(sequence.GetImage(3)), 3);
}

// Names with percent signs must not act as format strings: the %s and %n in the second series are
// part of the file names on disk.
TEST(ImageSequence, PrintfStyleAndPercentNames) {
    imgtest::TempDir dir;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(WriteFrame(dir.File("p00" + std::to_string(i) + ".ppm"), 30 + i));
        ASSERT_TRUE(WriteFrame(dir.File("100%s%n_0" + std::to_string(i) + ".ppm"), 40 + i));
    }
    ASSERT_TRUE(WriteFrame(dir.File("50%d.ppm"), 77));

    CqvImageSequence sequence;
    ASSERT_EQ(sequence.Open(dir.File("p%03d.ppm"), 0, 2, 1, 0), 0);
    EXPECT_EQ(FrameOf(sequence.GetImage(2)), 32);
    // Opening over an open sequence needs no Close in between.
    ASSERT_EQ(sequence.Open(dir.File("100%s%n_##.ppm"), 0, 2, 1, 0), 0);
    EXPECT_EQ(FrameOf(sequence.GetImage(1)), 41);
    // A single file whose name looks like a number field is used as it is.
    ASSERT_EQ(sequence.Open(dir.File("50%d.ppm"), 3, 3, 1, 0), 0);
    // Filling the field would ask for "503.ppm", which does not exist, so a result of 77 proves
    // that the name was taken literally.
    EXPECT_EQ(FrameOf(sequence.GetImage(3)), 77);
}

TEST(ImageSequence, ReopeningOnOtherFilesNeverServesOldFrames) {
    imgtest::TempDir dir;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(WriteFrame(dir.File("a" + std::to_string(i) + ".ppm"), 10 + i));
        ASSERT_TRUE(WriteFrame(dir.File("b" + std::to_string(i) + ".ppm"), 20 + i));
    }
    CqvImageSequence sequence;
    // Both series use the same frame numbers, 0 to 2, so a cache that went by number alone would
    // return 11 for frame 1 after the second opening.
    ASSERT_EQ(sequence.Open(dir.File("a*.ppm"), 0, 2, 1, 0), 0);
    EXPECT_EQ(FrameOf(sequence.GetImage(1)), 11);
    // There is deliberately no Close before this: Open itself has to drop the old frames.
    ASSERT_EQ(sequence.Open(dir.File("b*.ppm"), 0, 2, 1, 0), 0);
    EXPECT_EQ(FrameOf(sequence.GetImage(0)), 20);
    EXPECT_EQ(FrameOf(sequence.GetImage(1)), 21);
}

TEST(ImageSequence, CachedFramesReleaseAndClear) {
    imgtest::TempDir dir;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(WriteFrame(dir.File("c" + std::to_string(i) + ".ppm"), i));
    // Roomy enough to hold all three frames, so what leaves the cache here does so through
    // ReleaseFrame or ClearCache.
    seqtest::SmallCache cache(1 << 30, 40);
    TestSequence sequence(cache);
    ASSERT_EQ(sequence.Open(dir.File("c*.ppm"), 0, 2, 1, 0), 0);
    CqvImage* frame = sequence.GetImage(1);
    ASSERT_NE(frame, nullptr);
    // Served again from the cache: the file is no longer needed.
    std::filesystem::remove(dir.File("c1.ppm"));
    // The same pointer, not just the same pixels: repeated requests share one cached image, which
    // the cache keeps and the caller must not delete.
    EXPECT_EQ(sequence.GetImage(1), frame);
    EXPECT_TRUE(sequence.IsFrameCached(1));

    // The first call drops the frame and the second finds nothing to drop. The test no longer uses
    // the frame pointer after this.
    EXPECT_TRUE(sequence.ReleaseFrame(1));
    EXPECT_FALSE(sequence.ReleaseFrame(1));
    EXPECT_FALSE(sequence.IsFrameCached(1));
    EXPECT_EQ(sequence.GetImage(1), nullptr); // read again, and the file is gone

    ASSERT_NE(sequence.GetImage(2), nullptr);
    // Frame 0, cached by the opening, and frame 2 both go, and the cache's total falls back to
    // zero.
    EXPECT_TRUE(sequence.ClearCache());
    EXPECT_FALSE(sequence.IsFrameCached(0));
    EXPECT_FALSE(sequence.IsFrameCached(2));
    EXPECT_EQ(cache.Total(), 0);
}

TEST(ImageSequence, HandedOutFramesOutliveTheBudgetUntilLetGo) {
    imgtest::TempDir dir;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(WriteFrame(dir.File("m" + std::to_string(i) + ".ppm"), i, 16, 16));
    // Room for about one frame.
    seqtest::SmallCache cache(100000, 1);
    TestSequence sequence(cache);
    ASSERT_EQ(sequence.Open(dir.File("m*.ppm"), 0, 3, 1, 0), 0);
    // GetImage locks each frame it hands out, so these three stay valid although together they
    // exceed the budget.
    CqvImage* first = sequence.GetImage(0);
    CqvImage* second = sequence.GetImage(1);
    CqvImage* third = sequence.GetImage(2);
    ASSERT_TRUE(first && second && third);
    EXPECT_TRUE(cache.Holds(first));
    EXPECT_EQ(FrameOf(first), 0);
    EXPECT_EQ(FrameOf(second), 1);

    // Once let go, a frame may be purged by the next one.
    EXPECT_TRUE(sequence.UnlockFrame(0));
    EXPECT_FALSE(sequence.UnlockFrame(0));
    // Loading another frame makes the cache look for room, and frame 0 is the one no longer
    // locked.
    ASSERT_NE(sequence.GetImage(3), nullptr);
    // Here the pointer serves as a key for the lookup and is not followed, since its image may be
    // gone.
    EXPECT_FALSE(cache.Holds(first));
    EXPECT_FALSE(sequence.IsFrameCached(0));
    EXPECT_TRUE(cache.Holds(second));
    EXPECT_EQ(FrameOf(sequence.GetImage(0)), 0); // read again
}

TEST(ImageSequence, FieldOrderRebuildsTheOtherRows) {
    imgtest::TempDir dir;
    ASSERT_TRUE(WriteFrame(dir.File("i0.ppm"), 5, 4, 8));
    ASSERT_TRUE(WriteFrame(dir.File("i1.ppm"), 6, 4, 8));
    CqvImageSequence sequence;
    ASSERT_EQ(sequence.Open(dir.File("i*.ppm"), 0, 1, 1, 0), 0);
    const CqvImage* full = sequence.GetImage(1);
    ASSERT_NE(full, nullptr);
    // Before de-interlacing, row 3 has green 3 * 20 = 60 at byte 1 of its first pixel.
    EXPECT_EQ(qvImageRow(*full, 3)[1], 60);

    // Green is 20 per row; rebuilt rows are the average of their neighbours.
    ASSERT_TRUE(sequence.SetFieldOrder(1));
    // Frames cached under the old field order would show the wrong rows, so changing it drops
    // them.
    EXPECT_FALSE(sequence.IsFrameCached(1));
    const CqvImage* even = sequence.GetImage(1);
    ASSERT_NE(even, nullptr);
    // Row 3 is rebuilt from rows 2 and 4: (40 + 80) / 2 = 60, the value it had. Row 7 is left out,
    // as it has no row below to average with.
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(qvImageRow(*even, y)[1], 20 * y) << y; // a straight ramp survives averaging

    // A step in the rows shows which field was kept.
    CqvImageT<CqvColor> striped(4, 8, true);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            striped[y][x] = CqvColor(static_cast<unsigned char>(y % 2 ? 200 : 0), 0, 0);
    CqvPNMSaver saver;
    ASSERT_TRUE(saver.Save(striped, CqvString(dir.File("s0.ppm"))));
    ASSERT_TRUE(saver.Save(striped, CqvString(dir.File("s1.ppm"))));
    // The last argument sets the field order on opening; 1 keeps the even rows.
    ASSERT_EQ(sequence.Open(dir.File("s*.ppm"), 0, 1, 1, 1), 0);
    // Row 3 held 200; its neighbours are rows 2 and 4, so it becomes 0. Byte 2 of a pixel is red.
    EXPECT_EQ(qvImageRow(*sequence.GetImage(1), 3)[2], 0); // odd rows from the even field
    ASSERT_TRUE(sequence.SetFieldOrder(2));
    // With order 2 the reverse happens: row 4 held 0 and becomes the average of rows 3 and 5,
    // which is 200.
    EXPECT_EQ(qvImageRow(*sequence.GetImage(1), 4)[2], 200); // even rows from the odd field

    std::ostringstream text;
    text << sequence;
    // The field order in use closes the text output.
    EXPECT_NE(text.str().find("-odd\n"), std::string::npos);
}

TEST(ImageSequence, TilesAtOddRowsSwapTheField) {
    imgtest::TempDir dir;
    // The stripes tell which field a row came from: 0 means the even rows of the frame, 200 the
    // odd ones.
    CqvImageT<CqvColor> striped(8, 16, true);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            striped[y][x] = CqvColor(static_cast<unsigned char>(y % 2 ? 200 : 0), 0, 0);
    CqvPNMSaver saver;
    ASSERT_TRUE(saver.Save(striped, CqvString(dir.File("t0.ppm"))));
    ASSERT_TRUE(saver.Save(striped, CqvString(dir.File("t1.ppm"))));
    seqtest::SmallCache cache(1 << 30, 40);
    TestSequence sequence(cache);
    // Opening reads frame 0 into the cache, which leaves frame 1 to be read tile by tile.
    ASSERT_EQ(sequence.Open(dir.File("t*.ppm"), 0, 1, 1, 1), 0);

    // Frame 1 is not cached, so the tile is read from the file. From row 3 the
    // tile's even rows are the frame's odd rows: the frame's even field is kept.
    CqvImage* tile = sequence.GetImageTile(1, 1, 3, 4, 8);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetWidth(), 4);
    EXPECT_EQ(tile->GetHeight(), 8);
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(qvImageRow(*tile, y)[2], 0) << y;
    // From an even row nothing is swapped.
    CqvImage* evenTile = sequence.GetImageTile(1, 0, 2, 4, 8);
    ASSERT_NE(evenTile, nullptr);
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(qvImageRow(*evenTile, y)[2], 0) << y;

    // A frame held whole gives its tiles by cropping.
    const CqvImage* whole = sequence.GetImage(0);
    ASSERT_NE(whole, nullptr);
    CqvImage* cropped = sequence.GetImageTile(0, 2, 5, 3, 4);
    ASSERT_NE(cropped, nullptr);
    // The temporary unique_ptr owns the cropped image and lives until the comparison is finished.
    EXPECT_EQ(imgtest::MaxDifference(*cropped, *std::unique_ptr<CqvImage>(whole->Crop(2, 5, 3, 4, nullptr))),
              0);
    // Column 6 plus 4 passes the width of 8, and row 14 plus 4 passes the height of 16; such a
    // tile is refused, not clipped.
    EXPECT_EQ(sequence.GetImageTile(0, 6, 14, 4, 4), nullptr); // not inside the frame

    // Tiles live in the same cache as frames and belong to it until ReleaseTile, which works once
    // for each tile.
    EXPECT_TRUE(cache.Holds(tile));
    EXPECT_TRUE(sequence.ReleaseTile(tile));
    EXPECT_FALSE(cache.Holds(tile));
    EXPECT_FALSE(sequence.ReleaseTile(tile));
    EXPECT_FALSE(sequence.ReleaseTile(whole)); // a frame, not a tile
    // The other tiles, evenTile and cropped, were not released one by one; clearing has to take
    // them as well, or the total would stay above zero.
    sequence.ClearCache();
    EXPECT_EQ(cache.Total(), 0);
}

TEST(ImageSequence, ConversionModeAppliesToEveryFrame) {
    imgtest::TempDir dir;
    ASSERT_TRUE(WriteFrame(dir.File("g0.ppm"), 9));
    // The last argument converts each frame as it is read: the file holds colour, and mode 1 makes
    // it grey.
    CqvImageSequence sequence(dir.File("g*.ppm"), 0, 0, 1, 0, 1);
    ASSERT_NE(sequence.GetImage(0), nullptr);
    EXPECT_EQ(sequence.GetImage(0)->GetType(), 1);
    ASSERT_TRUE(sequence.SetConversionMode(4));
    // The cached frame was converted under the old mode. Were it kept, the next request would
    // still return type 1 instead of 4.
    EXPECT_FALSE(sequence.IsFrameCached(0));
    EXPECT_EQ(sequence.GetImage(0)->GetType(), 4);
}
