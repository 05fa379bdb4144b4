// Sequence savers: numbered files through an image saver, and AVI movies that
// read back through the image sequence.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "image/sequences/CqvAVISequenceSaver.h"
#include "image/files/CqvImageFloat.h"
#include "image/files/CqvImageLoader.h"
#include "image/sequences/CqvImageSequence.h"
#include "image/sequences/CqvMultiImageSequenceSaver.h"
#include "image/files/CqvPNMSaver.h"
#include "image/model/qvConvert.h"
#include "image/sequences/qvSequencePattern.h"
#include "image/tests/ImageFileTestUtil.h"
#include "image/tests/ImageSequenceTestUtil.h"

using seqtest::FrameOf;
using seqtest::MakeFrame;

namespace {

// Gives back the number that MakeFrame drew into the picture, so a test can tell which frame ended
// up in which file.
int LoadedFrame(const std::string& path) {
    CqvImageLoader loader;
    std::unique_ptr<CqvImage> image(loader.Load(CqvString(path)));
    return FrameOf(image.get());
}

// Picks a compressor the way the user would in the dialog.
class PickCompressor {
public:
    // The hook takes its two values by copy and replaces any hook set before. It returns true,
    // which stands for a confirmed dialog, and ignores its first argument, so tests can pass
    // nullptr to ChooseCompressor.
    PickCompressor(std::uint32_t handler, int quality) {
        pf::SetCompressorDialog([handler, quality](void*, pf::CompressorChoice& choice) {
            choice.handler = handler;
            choice.quality = quality;
            return true;
        });
    }
    // The hook is shared by the whole program. Without this reset a later test that expects no
    // dialog would still get this choice.
    ~PickCompressor() { pf::SetCompressorDialog(nullptr); }
};

// Built from the byte range and not from a C string, so zero bytes stay in and find can search a
// whole movie file.
std::string FileText(const std::string& path) {
    const std::vector<unsigned char> bytes = imgtest::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(MultiImageSaver, WritesNumberedFiles) {
    imgtest::TempDir dir;
    CqvPNMSaver pnm;
    // A run of # sets the number of digits, digits already in the name set the first number (0010
    // goes on with 0011), and * counts without padding. A percent sign in the name must come
    // through unchanged and not act as a format.
    const struct {
        const char* open;
        const char* files[3];
    } cases[] = {
        {"frame####.ppm", {"frame0000.ppm", "frame0001.ppm", "frame0002.ppm"}},
        {"frame0010.ppm", {"frame0010.ppm", "frame0011.ppm", "frame0012.ppm"}},
        {"take*.ppm", {"take0.ppm", "take1.ppm", "take2.ppm"}},
        {"50%d_##.ppm", {"50%d_00.ppm", "50%d_01.ppm", "50%d_02.ppm"}},
    };
    for (const auto& c : cases) {
        // A new saver for each name starts the count afresh, while all of them share the one pnm,
        // which stays owned by the test.
        CqvMultiImageSequenceSaver saver;
        EXPECT_FALSE(saver.WritesSingleFile());
        ASSERT_TRUE(saver.SetImageSaver(&pnm));
        ASSERT_EQ(saver.Open(dir.File(c.open)), 0) << c.open;
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(saver.AddFrame(MakeFrame(20 + k).get()), 0) << c.open;
        // The files are read before Close, so each AddFrame must leave a finished file behind.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(LoadedFrame(dir.File(c.files[k])), 20 + k) << c.files[k];
        EXPECT_EQ(saver.Close(), 0);
    }
}

TEST(MultiImageSaver, SaveFrameOpeningsAndClones) {
    imgtest::TempDir dir;
    CqvPNMSaver pnm;
    CqvMultiImageSequenceSaver saver;
    ASSERT_EQ(saver.Open(dir.File("shot####.ppm")), 0);
    EXPECT_EQ(saver.AddFrame(MakeFrame(1).get()), -1); // no image saver yet
    saver.SetImageSaver(&pnm);
    EXPECT_EQ(saver.AddFrame(nullptr), -1);
    // SaveFrame takes its number from the caller and leaves the counter alone. The two refused
    // AddFrame calls above did not move it either, so the next AddFrame writes number 0.
    ASSERT_EQ(saver.SaveFrame(MakeFrame(7).get(), 7), 0);
    EXPECT_EQ(LoadedFrame(dir.File("shot0007.ppm")), 7);
    ASSERT_EQ(saver.AddFrame(MakeFrame(3).get()), 0); // the counter is still 0
    EXPECT_EQ(LoadedFrame(dir.File("shot0000.ppm")), 3);
    // A failed save does not advance the counter.
    ASSERT_EQ(saver.Close(), 0);
    // Open accepts a pattern in a folder that does not exist; the error appears only when the
    // first frame is saved.
    ASSERT_EQ(saver.Open(dir.File("missing/f##.ppm")), 0);
    EXPECT_EQ(saver.AddFrame(MakeFrame(1).get()), -1);

    // Neither name has digits, # or * where a frame number could go.
    EXPECT_EQ(saver.Open(dir.File("movie.ppm")), -1);
    EXPECT_EQ(saver.Open(""), -1);
    EXPECT_EQ(saver.SaveFrame(MakeFrame(1).get(), 1), -1);

    // A closed saver's clone keeps its image saver and pattern; an open one's is fresh.
    CqvMultiImageSequenceSaver closed;
    closed.SetImageSaver(&pnm);
    std::unique_ptr<CqvMultiImageSequenceSaver> copy(
        static_cast<CqvMultiImageSequenceSaver*>(closed.Clone()));
    ASSERT_EQ(copy->Open(dir.File("c##.ppm")), 0);
    EXPECT_EQ(copy->AddFrame(MakeFrame(9).get()), 0);
    EXPECT_EQ(LoadedFrame(dir.File("c00.ppm")), 9);
    // copy is still open here, so its clone starts without an image saver and SaveFrame fails.
    std::unique_ptr<CqvMultiImageSequenceSaver> fresh(
        static_cast<CqvMultiImageSequenceSaver*>(copy->Clone()));
    EXPECT_EQ(fresh->SaveFrame(MakeFrame(9).get(), 1), -1);
}

TEST(AviSaver, MoviesReadBackWithTheSameFrames) {
    imgtest::TempDir dir;
    PickCompressor pick(pf::kHandlerUncompressed, 10000);
    // Bitmap rows are filled up to a multiple of 4 bytes: 10 colour pixels take 30 bytes and are
    // stored as 32, 10 grey ones take 10 and are stored as 12.
    const int width = 10, height = 6; // rows padded in the bitmaps
    const struct {
        int type;
        const char* name;
    } cases[] = {{2, "colour"}, {1, "grey"}, {4, "alpha"}, {16, "colour16"}, {8, "grey16"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<CqvImage>> frames;
        for (int k = 0; k < 3; ++k) {
            // ConvertImage gets the address of the pointer and may put another image there, so the
            // frame is handed to a unique_ptr only after the conversion.
            CqvImage* image = MakeFrame(k * 40, width, height).release();
            ASSERT_TRUE(ConvertImage(&image, static_cast<unsigned>(c.type)));
            frames.emplace_back(image);
        }
        CqvAVISequenceSaver saver;
        EXPECT_TRUE(saver.WritesSingleFile());
        saver.ChooseCompressor(nullptr);
        const std::string path = dir.File(std::string(c.name) + ".avi");
        ASSERT_EQ(saver.Open(path), 0);
        for (const auto& frame : frames)
            ASSERT_EQ(saver.AddFrame(frame.get()), 0);
        ASSERT_EQ(saver.Close(), 0);

        // 8-bit frames come back as colour; compare at the written depth.
        const int mode = c.type == 1 || c.type == 8 ? 1 : 2;
        CqvImageSequence sequence(path, 0, mode);
        ASSERT_EQ(sequence.GetLastFrame(), 2);
        for (int k = 0; k < 3; ++k) {
            // Works on a clone, as the conversion would otherwise change the frame kept in the
            // list.
            auto* expected = static_cast<CqvImage*>(frames[k]->Clone());
            ASSERT_TRUE(ConvertImage(&expected, static_cast<unsigned>(mode)));
            std::unique_ptr<CqvImage> own(expected);
            const CqvImage* read = sequence.GetImage(k);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(imgtest::MaxDifference(*read, *expected), 0) << k;
        }
    }
}

TEST(AviSaver, RefusesOtherFormatsAndKeepsTheOldFileUntilDone) {
    imgtest::TempDir dir;
    PickCompressor pick(pf::kHandlerUncompressed, 5000);
    const std::string path = dir.File("kept.avi");
    imgtest::WriteBytes(path, {'o', 'l', 'd'});

    CqvAVISequenceSaver saver;
    saver.ChooseCompressor(nullptr);
    EXPECT_EQ(saver.AddFrame(MakeFrame(1).get()), -1); // closed
    ASSERT_EQ(saver.Open(path), 0);
    // A movie takes frames in order through AddFrame only; a frame with a chosen number is refused
    // even while the saver is open.
    EXPECT_EQ(saver.SaveFrame(MakeFrame(1).get(), 0), -1);
    CqvImageFloat floating(8, 8, true);
    EXPECT_EQ(saver.AddFrame(&floating), -1); // no bitmap form
    // The first accepted frame fixes size and type for the rest of the movie. A refused frame does
    // not end it: frames 1 and 3 are stored as indexes 0 and 1.
    ASSERT_EQ(saver.AddFrame(MakeFrame(1).get()), 0);
    EXPECT_EQ(saver.AddFrame(MakeFrame(2, 9, 8).get()), -1); // another size
    CqvImageT<CqvRGBA> rgba(*MakeFrame(2));
    EXPECT_EQ(saver.AddFrame(&rgba), -1); // another type
    ASSERT_EQ(saver.AddFrame(MakeFrame(3).get()), 0);
    // Until Close the new movie must not show under its final name.
    EXPECT_EQ(FileText(path), "old");
    ASSERT_EQ(saver.Close(), 0);
    EXPECT_TRUE(IsAviFile(path.c_str()));
    CqvImageSequence sequence(path, 0, 3);
    EXPECT_EQ(sequence.GetLastFrame(), 1);
    EXPECT_EQ(FrameOf(sequence.GetImage(1)), 3);
    // Lets go of the movie before the same path is written again.
    sequence.Close();

    // An abandoned movie leaves the file as it was, and no temporary files.
    imgtest::WriteBytes(path, {'o', 'l', 'd'});
    {
        CqvAVISequenceSaver abandoned;
        abandoned.ChooseCompressor(nullptr);
        ASSERT_EQ(abandoned.Open(path), 0);
        ASSERT_EQ(abandoned.Close(), 0); // no frames: nothing written
    }
    EXPECT_EQ(FileText(path), "old");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        entries += entry.is_regular_file() ? 1 : 0;
    // Only kept.avi may remain; a leftover temporary file would make this 2.
    EXPECT_EQ(entries, 1);
    // Unlike the numbered-file saver, this one reports a missing folder at Open.
    EXPECT_NE(saver.Open(dir.File("no/such/folder/x.avi")), 0);
}

TEST(AviSaver, DefaultCompressorFrameRateAndClones) {
    imgtest::TempDir dir;
    CqvAVISequenceSaver saver;
    EXPECT_EQ(saver.GetFrameRate(), 25);
    saver.ChooseCompressor(nullptr); // no dialog: cancelled, nothing changes
    const std::string path = dir.File("video1.avi");
    ASSERT_EQ(saver.Open(path), 0);
    for (int k = 0; k < 2; ++k)
        ASSERT_EQ(saver.AddFrame(MakeFrame(100, 16, 8).get()), 0);
    ASSERT_EQ(saver.Close(), 0);
    const std::string text = FileText(path);
    // The four-character code of the compressor is stored as plain text in the movie.
    EXPECT_NE(text.find("MSVC"), std::string::npos);
    CqvImageSequence sequence(path, 0, 3);
    ASSERT_EQ(sequence.GetLastFrame(), 1);
    const CqvImage* frame = sequence.GetImage(1);
    ASSERT_NE(frame, nullptr);
    // Video 1 keeps 5 bits a channel and codes blocks of 4 x 4 pixels.
    EXPECT_NEAR(qvImageRow(*frame, 0)[2], 100, 12);

    // Motion JPEG at a chosen rate; the clone keeps both.
    PickCompressor pick(pf::kHandlerMotionJpeg, 9000);
    saver.ChooseCompressor(nullptr);
    saver.SetFrameRate(10);
    // The copy is opened without a ChooseCompressor call of its own, so the MJPG code found below
    // can only come from the cloned setting.
    std::unique_ptr<CqvAVISequenceSaver> copy(static_cast<CqvAVISequenceSaver*>(saver.Clone()));
    EXPECT_EQ(copy->GetFrameRate(), 10);
    ASSERT_EQ(copy->Open(dir.File("mjpeg.avi")), 0);
    ASSERT_EQ(copy->AddFrame(MakeFrame(60, 16, 8).get()), 0);
    ASSERT_EQ(copy->Close(), 0);
    EXPECT_NE(FileText(dir.File("mjpeg.avi")).find("MJPG"), std::string::npos);
    CqvImageSequence mjpeg(dir.File("mjpeg.avi"), 0, 3);
    ASSERT_NE(mjpeg.GetImage(0), nullptr);
    // JPEG coding loses detail, hence a tolerance and not an exact match.
    EXPECT_NEAR(qvImageRow(*mjpeg.GetImage(0), 4)[2], 60, 8);
}
