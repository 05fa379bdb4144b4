// File fingerprints and the sequences that check their files against them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "image/files/CqvFileFingerprint.h"
#include "image/sequences/CqvImageSequenceS.h"
#include "image/tests/ImageFileTestUtil.h"
#include "image/tests/ImageSequenceTestUtil.h"
#include "platform/tests/AviTestUtil.h"

using seqtest::FrameOf;
using seqtest::WriteFrame;

namespace {

// Repeatable noise: the same seed gives the same bytes, and a larger size merely continues the
// sequence. The 32-bit state wraps on overflow by design, and its top byte is used because the low
// bits of such a generator repeat after short periods.
std::vector<unsigned char> Bytes(std::size_t size, unsigned seed) {
    std::vector<unsigned char> bytes(size);
    std::uint32_t state = seed;
    for (auto& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(state >> 24);
    }
    return bytes;
}

} // namespace

// The number of blocks grows with the file from 5 to 20, and files smaller than a block, even
// empty ones, still get 5.
TEST(FileFingerprint, BlockCountFollowsTheFileSize) {
    imgtest::TempDir dir;
    const struct {
        std::size_t size;
        std::size_t blocks;
    } cases[] = {{50 * 1024, 5}, {1024 * 1024, 10}, {3 * 1024 * 1024, 20}, {100, 5}, {0, 5}};
    for (const auto& c : cases) {
        const std::string path = dir.File("f" + std::to_string(c.size));
        imgtest::WriteBytes(path, Bytes(c.size, 3));
        CqvFileFingerprint fingerprint;
        ASSERT_EQ(fingerprint.Compute(path.c_str()), 0) << c.size;
        EXPECT_EQ(fingerprint.GetBlocks().size(), c.blocks) << c.size;
        EXPECT_EQ(fingerprint.GetFileSize(), static_cast<std::int64_t>(c.size));
        for (const auto& block : fingerprint.GetBlocks()) {
            EXPECT_GE(block.offset, 0);
            // A block covers 1024 bytes or the whole file if that is shorter. For 100 bytes this
            // forces every offset to 0, so all five blocks cover the same bytes.
            EXPECT_LE(block.offset + std::min<std::int64_t>(1024, c.size), static_cast<std::int64_t>(c.size));
        }
        EXPECT_TRUE(fingerprint.Verify(path.c_str())) << c.size;
    }
}

TEST(FileFingerprint, ChangedAndMissingFilesFail) {
    imgtest::TempDir dir;
    // One size below a single block and one well above it, so both ways of placing blocks are
    // covered.
    for (std::size_t size : {std::size_t{300}, std::size_t{200 * 1024}}) {
        const std::string path = dir.File("g");
        imgtest::WriteBytes(path, Bytes(size, 1));
        CqvFileFingerprint fingerprint;
        ASSERT_EQ(fingerprint.Compute(path.c_str()), 0);
        // Same size, other bytes everywhere: whichever block is checked differs.
        imgtest::WriteBytes(path, Bytes(size, 2));
        EXPECT_FALSE(fingerprint.Verify(path.c_str())) << size;
        // The seed of the first contents again, with one byte added: all the old bytes are in
        // place, and the length alone must give the change away.
        imgtest::WriteBytes(path, Bytes(size + 1, 1));
        EXPECT_FALSE(fingerprint.Verify(path.c_str())) << size;
    }
    // An object that has computed nothing: a missing file, a null path and an empty path return
    // -1, and checking a missing file is false.
    CqvFileFingerprint fingerprint;
    EXPECT_EQ(fingerprint.Compute(dir.File("missing").c_str()), -1);
    EXPECT_EQ(fingerprint.Compute(nullptr), -1);
    EXPECT_EQ(fingerprint.Compute(""), -1);
    EXPECT_FALSE(fingerprint.Verify(dir.File("missing").c_str()));
}

TEST(FileFingerprint, LeavesTheProcessGeneratorAlone) {
    imgtest::TempDir dir;
    imgtest::WriteBytes(dir.File("h"), Bytes(4096, 5));
    // Seeding twice with 77 rewinds the generator, so the first draw after the fingerprint calls
    // must equal the one taken before. A single call to rand inside Compute or Verify would move
    // it on.
    std::srand(77);
    const int expected = std::rand();
    std::srand(77);
    CqvFileFingerprint fingerprint;
    ASSERT_EQ(fingerprint.Compute(dir.File("h").c_str()), 0);
    EXPECT_TRUE(fingerprint.Verify(dir.File("h").c_str()));
    EXPECT_EQ(std::rand(), expected);
}

TEST(FingerprintedSequence, RefusesFramesOfAChangedFile) {
    imgtest::TempDir dir;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(WriteFrame(dir.File("s" + std::to_string(i) + ".ppm"), 10 + i));
    // This constructor opens the files and takes their fingerprints in one go.
    CqvImageSequenceS sequence(dir.File("s*.ppm"), 0, 2, 1, 0);
    EXPECT_TRUE(sequence.IsFingerprinted());
    EXPECT_EQ(sequence.GetWidth(), 8);
    // The first frame was read for its size only.
    EXPECT_FALSE(sequence.IsFrameCached(0));
    EXPECT_EQ(FrameOf(sequence.GetImage(0)), 10);
    EXPECT_EQ(FrameOf(sequence.GetImage(1)), 11);

    // A file replaced by another of the same size.
    ASSERT_TRUE(WriteFrame(dir.File("s2.ppm"), 99));
    // Frame 1 is cached: served without a check; frame 2 is refused and the
    // sequence's frames are dropped.
    EXPECT_EQ(FrameOf(sequence.GetImage(1)), 11);
    // Frame 2 has not been read yet, so its file is checked now and found changed.
    EXPECT_EQ(sequence.GetImage(2), nullptr);
    EXPECT_FALSE(sequence.IsFrameCached(0));
    EXPECT_FALSE(sequence.IsFrameCached(1));
    // Reading a tile straight from the file goes through the same check.
    EXPECT_EQ(sequence.GetImageTile(2, 0, 0, 4, 4), nullptr);
    // The refusal concerns one file and does not close the sequence: frame 0 is read afresh,
    // checked and served.
    EXPECT_EQ(FrameOf(sequence.GetImage(0)), 10);
    CqvImage* tile = sequence.GetImageTile(0, 1, 1, 2, 2);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(sequence.ReleaseTile(tile));
    // The last frame is 2, so this number is out of range whatever the files hold.
    EXPECT_EQ(sequence.GetImage(3), nullptr);
}

TEST(FingerprintedSequence, StepsRangesAndReopening) {
    imgtest::TempDir dir;
    // Files exist for 1, 3, 5, 7 and 9, the frames that a step of 2 from 1 visits.
    for (int i = 1; i <= 9; i += 2)
        ASSERT_TRUE(WriteFrame(dir.File("o" + std::to_string(i) + ".ppm"), i));
    ASSERT_TRUE(WriteFrame(dir.File("e1.ppm"), 1));

    CqvImageSequenceS sequence;
    // Only the frames on the step need files.
    ASSERT_EQ(sequence.OpenAndFingerprint(dir.File("o*.ppm"), 1, 9, 2, 0), 0);
    EXPECT_EQ(FrameOf(sequence.GetImage(7)), 7);
    // Frame 4 lies between two steps, so it is refused without looking for a file.
    EXPECT_EQ(sequence.GetImage(4), nullptr);
    // Missing frame files on the step fail the opening.
    EXPECT_EQ(sequence.OpenAndFingerprint(dir.File("e*.ppm"), 1, 3, 1, 0), -1);
    // Close has nothing to close: the failed opening has also ended the sequence that was open
    // before it.
    EXPECT_EQ(sequence.Close(), -1);

    // Opening the same files again checks the first one against the kept
    // fingerprint.
    ASSERT_EQ(sequence.OpenAndFingerprint(dir.File("o*.ppm"), 1, 9, 2, 0), 0);
    sequence.Close();
    // The new frame differs in content, so the second opening finds another file than the one
    // fingerprinted, although pattern and range are the same.
    ASSERT_TRUE(WriteFrame(dir.File("o1.ppm"), 50));
    EXPECT_EQ(sequence.OpenAndFingerprint(dir.File("o*.ppm"), 1, 9, 2, 0), -1);
    // File 3 is unchanged, but the failed opening leaves nothing open to serve it from.
    EXPECT_EQ(sequence.GetImage(3), nullptr);

    // A plain Open takes no fingerprints, so nothing is served.
    CqvImageSequenceS plain;
    ASSERT_EQ(plain.Open(dir.File("o*.ppm"), 1, 9, 2, 0), 0);
    // The opening itself succeeds; it is the missing fingerprint that holds the frame back.
    EXPECT_EQ(plain.GetImage(3), nullptr);
}

TEST(FingerprintedSequence, Movies) {
    imgtest::TempDir dir;
    std::vector<avitest::Frame> frames;
    for (int k = 0; k < 2; ++k)
        frames.push_back(avitest::MakeFrame(avitest::Kind::Bgr24, 8, 4, k));
    const std::string path = dir.File("m.avi");
    ASSERT_TRUE(avitest::WriteAvi(path, avitest::Kind::Bgr24, 8, 4, frames));
    // A movie needs just the path and the first frame; the last one, 1, follows from the two
    // frames in the file.
    CqvImageSequenceS sequence(path, 0);
    EXPECT_EQ(sequence.GetLastFrame(), 1);
    const CqvImage* frame = sequence.GetImage(1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(qvImageRow(*frame, 0)[0], frames[1][0]);

    // Another movie at the same path: one frame more, so another size (blocks
    // of the headers could match by chance).
    frames.push_back(avitest::MakeFrame(avitest::Kind::Bgr24, 8, 4, 5));
    ASSERT_TRUE(avitest::WriteAvi(path, avitest::Kind::Bgr24, 8, 4, frames));
    // Frame 0 has not been asked for before, so the request has to go to the file and be checked.
    // Frame 1 is cached and would have been served without a check.
    EXPECT_EQ(sequence.GetImage(0), nullptr);
    EXPECT_FALSE(sequence.IsFrameCached(1));
    sequence.Close();
    // The fingerprint outlives Close, so the replaced movie is refused on reopening as well.
    EXPECT_EQ(sequence.OpenAndFingerprint(path, 0), -1);
    EXPECT_EQ(sequence.OpenAndFingerprint(dir.File("none.avi"), 0), -1);
}
