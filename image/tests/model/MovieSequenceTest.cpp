// Image sequences over AVI movies made by FFmpeg, and the packed bitmaps that
// the movie reader hands over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "image/sequences/CqvImageSequence.h"
#include "image/files/qvDibFrame.h"
#include "image/sequences/qvSequencePattern.h"
#include "image/tests/ImageFileTestUtil.h"
#include "platform/tests/AviTestUtil.h"

namespace {

// A packed bitmap of width x height at the given depth; pixel bytes count up.
std::vector<unsigned char> PackedDib(int width, int height, int bits, int colors) {
    // Rows are padded to a multiple of 4 bytes: 30 pixels of 8 bits take 32 bytes, 5 of 24 bits
    // take 16, and 5 of 32 bits need no padding.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits / 8 + 3) / 4 * 4;
    // The layout is a 40-byte header, 4 bytes for each colour, then the rows. The vector starts
    // zeroed, so the fourth byte of each colour stays 0.
    std::vector<unsigned char> dib(40 + 4 * colors + stride * height);
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<std::uint16_t>(bits);
    header.biClrUsed = static_cast<std::uint32_t>(colors);
    std::memcpy(dib.data(), &header, 40);
    for (int i = 0; i < colors; ++i) {
        dib[40 + 4 * i] = static_cast<unsigned char>(i);           // blue
        dib[40 + 4 * i + 1] = static_cast<unsigned char>(2 * i);   // green
        dib[40 + 4 * i + 2] = static_cast<unsigned char>(255 - i); // red
    }
    // The step of 7 is odd, so the bytes run through all 256 values before repeating. Padding
    // bytes are filled too, so a reader that ignores the padding gets wrong pixels.
    for (std::size_t k = 40 + 4 * colors; k < dib.size(); ++k)
        dib[k] = static_cast<unsigned char>(k * 7);
    return dib;
}

} // namespace

TEST(PackedDibFrames, EightBitRowsFollowTheirPadding) {
    // A width of 30 forces 2 padding bytes per row, and 200 colours leave some indices past the
    // table: the first pixel byte, at offset 840, is 840 * 7 modulo 256 = 248.
    const int width = 30, height = 4, colors = 200;
    const std::vector<unsigned char> dib = PackedDib(width, height, 8, colors);
    std::unique_ptr<CqvImage> image(qvImageFromPackedDib(dib.data(), dib.size(), width, height));
    ASSERT_NE(image, nullptr);
    // The indices come out as three-channel pixels, looked up in the palette.
    EXPECT_EQ(image->GetType(), 2);
    const unsigned char* pixels = dib.data() + 40 + 4 * colors;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows start 32 bytes apart, the bottom row first.
            const int index = pixels[(height - 1 - y) * 32 + x];
            // Channels are in blue, green, red order, as in the palette: index 10 must give 10,
            // 20, 245.
            const unsigned char* out = qvImageRow(*image, y) + 3 * x;
            if (index < colors) {
                EXPECT_EQ(out[0], index);
                EXPECT_EQ(out[1], static_cast<unsigned char>(2 * index));
                EXPECT_EQ(out[2], 255 - index);
            } else { // past the table
                // The bytes are unsigned, so a sum of 0 means that each of the three is 0.
                EXPECT_EQ(out[0] + out[1] + out[2], 0);
            }
        }
}

TEST(PackedDibFrames, DepthsAndDamagedBitmaps) {
    for (int bits : {24, 32}) {
        const std::vector<unsigned char> dib = PackedDib(5, 3, bits, 0);
        std::unique_ptr<CqvImage> image(qvImageFromPackedDib(dib.data(), dib.size(), 5, 3));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetType(), bits == 24 ? 2 : 4);
        const std::size_t stride = bits == 24 ? 16 : 20;
        // Output row 0 is the top row, which is stored last, two strides into the pixels. Only the
        // 15 or 20 pixel bytes are compared, not the padding.
        EXPECT_EQ(std::memcmp(qvImageRow(*image, 0), dib.data() + 40 + 2 * stride, 5 * bits / 8), 0);
    }
    const std::vector<unsigned char> dib = PackedDib(5, 3, 24, 0);
    // The missing byte is only padding of the last stored row, yet the size has to be complete.
    EXPECT_EQ(qvImageFromPackedDib(dib.data(), dib.size() - 1, 5, 3), nullptr); // short
    EXPECT_EQ(qvImageFromPackedDib(dib.data(), dib.size(), 6, 3), nullptr);     // another size
    EXPECT_EQ(qvImageFromPackedDib(dib.data(), 20, 5, 3), nullptr);
    EXPECT_EQ(qvImageFromPackedDib(nullptr, 0, 5, 3), nullptr);
    const std::vector<unsigned char> sixteen = PackedDib(5, 3, 16, 0);
    EXPECT_EQ(qvImageFromPackedDib(sixteen.data(), sixteen.size(), 5, 3), nullptr);
    std::vector<unsigned char> manyColors = PackedDib(5, 3, 8, 256);
    // These are the low bytes of the header's colour count, which becomes 65535. That palette
    // would need 262140 bytes, while the whole bitmap has 1088.
    manyColors[32] = 0xFF; // colours used: far more than the bytes hold
    manyColors[33] = 0xFF;
    EXPECT_EQ(qvImageFromPackedDib(manyColors.data(), manyColors.size(), 5, 3), nullptr);
}

TEST(MovieSequence, FramesOfEveryKindOfMovie) {
    const int width = 20, height = 8;
    const struct {
        avitest::Kind kind;
        const char* name;
        // Uncompressed movies must come back exactly; Motion JPEG is lossy, so each channel may be
        // off by up to 12.
        double tolerance;
    } cases[] = {
        {avitest::Kind::Bgr24, "bgr24", 0},
        {avitest::Kind::Pal8, "pal8", 0},
        {avitest::Kind::Bgra, "bgra", 0},
        {avitest::Kind::MotionJpeg, "mjpeg", 12},
    };
    imgtest::TempDir dir;
    const std::vector<unsigned char> palette = avitest::Palette();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<avitest::Frame> frames;
        for (int k = 0; k < 3; ++k)
            frames.push_back(avitest::MakeFrame(c.kind, width, height, k));
        const std::string path = dir.File(std::string(c.name) + ".avi");
        ASSERT_TRUE(avitest::WriteAvi(path, c.kind, width, height, frames));
        ASSERT_TRUE(IsAviFile(path.c_str()));

        CqvImageSequence sequence(path, 0, 3);
        EXPECT_EQ(sequence.GetWidth(), width);
        EXPECT_EQ(sequence.GetHeight(), height);
        EXPECT_EQ(sequence.GetFirstFrame(), 0);
        EXPECT_EQ(sequence.GetLastFrame(), 2);
        EXPECT_EQ(sequence.GetStep(), 1);
        EXPECT_EQ(std::string(sequence.GetSourcePattern().ToCharString()), path);
        // The order goes back once and then skips ahead, so frames have to be found by number and
        // not merely read in turn.
        for (int k : {1, 0, 2}) {
            const CqvImage* image = sequence.GetImage(k);
            ASSERT_NE(image, nullptr);
            // Palette and four-channel movies are delivered as three-channel frames too.
            EXPECT_EQ(image->GetType(), 2);
            const int bpp = avitest::BytesPerPixel(c.kind);
            double worst = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    for (int ch = 0; ch < 3; ++ch) {
                        // The source frames are top row first and have no row padding, unlike the
                        // packed bitmaps above. For the palette kind the byte is an index into
                        // 4-byte entries, otherwise the channel itself.
                        const unsigned char* source = frames[k].data() + (y * width + x) * bpp;
                        const int expected =
                            c.kind == avitest::Kind::Pal8 ? palette[4 * source[0] + ch] : source[ch];
                        worst = std::max(worst, std::abs(imgtest::Sample(*image, x, y, ch) - expected));
                    }
            EXPECT_LE(worst, c.tolerance) << "frame " << k;
        }
        EXPECT_EQ(sequence.GetImage(3), nullptr);
        // The arguments are the frame, then x, y, width and height, as the matching Crop below
        // shows. The tile goes back through ReleaseTile, while the result of Crop belongs to the
        // caller.
        CqvImage* tile = sequence.GetImageTile(2, 3, 1, 4, 5);
        ASSERT_NE(tile, nullptr);
        std::unique_ptr<CqvImage> expected(sequence.GetImage(2)->Crop(3, 1, 4, 5, nullptr));
        EXPECT_EQ(imgtest::MaxDifference(*tile, *expected), 0);
        EXPECT_TRUE(sequence.ReleaseTile(tile));
        EXPECT_EQ(sequence.Close(), 0);
        // Closing takes the frames away, so a frame number that worked before now gives null.
        EXPECT_EQ(sequence.GetImage(0), nullptr);
    }
}

TEST(MovieSequence, OpeningWhatIsNoMovieFails) {
    imgtest::TempDir dir;
    // The file has the RIFF and AVI marks but no movie behind them, so a check of the signature
    // alone would let it through.
    imgtest::WriteBytes(dir.File("fake.avi"), {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' ', 1, 2});
    CqvImageSequence sequence;
    EXPECT_EQ(sequence.Open(CqvString(), 0), -1);
    EXPECT_EQ(sequence.Open(dir.File("fake.avi"), 0), -1);
    EXPECT_EQ(sequence.Open(dir.File("missing.avi"), 1), -1);
    // None of the failed calls left anything open, so Close fails as well and the size stays 0.
    EXPECT_EQ(sequence.Close(), -1);
    EXPECT_EQ(sequence.GetWidth(), 0);
    EXPECT_EQ(sequence.GetImage(0), nullptr);
}

TEST(MovieSequence, FieldOrderAndReopening) {
    const int width = 8, height = 8;
    imgtest::TempDir dir;
    std::vector<avitest::Frame> frames{avitest::MakeFrame(avitest::Kind::Bgr24, width, height, 0)};
    ASSERT_TRUE(avitest::WriteAvi(dir.File("one.avi"), avitest::Kind::Bgr24, width, height, frames));
    // The second movie gets another frame of the same size, so only the pixels can tell the two
    // apart.
    frames[0] = avitest::MakeFrame(avitest::Kind::Bgr24, width, height, 3);
    ASSERT_TRUE(avitest::WriteAvi(dir.File("two.avi"), avitest::Kind::Bgr24, width, height, frames));

    CqvImageSequence sequence;
    // The 2 selects the odd field, which shows up as the -odd flag in the text printed below.
    ASSERT_EQ(sequence.Open(dir.File("one.avi"), 2), 0);
    const CqvImage* frame = sequence.GetImage(0);
    ASSERT_NE(frame, nullptr);
    // Odd field kept: row 0 is a copy of row 1.
    EXPECT_EQ(std::memcmp(qvImageRow(*frame, 0), qvImageRow(*frame, 1), 3 * width), 0);
    std::ostringstream text;
    text << sequence;
    // The text gives width, height, the quoted source, then first frame, last frame and step.
    EXPECT_EQ(text.str(), "\t8\t8\tf( \"" + dir.File("one.avi") + "\" )\tb( 0 0 1 )\t-odd\n");

    // The first movie is still open here; Open has to replace it without a Close.
    ASSERT_EQ(sequence.Open(dir.File("two.avi"), 0), 0);
    frame = sequence.GetImage(0);
    ASSERT_NE(frame, nullptr);
    // The expected bytes are now those of the second movie, so a frame kept from the first one
    // would be noticed.
    EXPECT_EQ(qvImageRow(*frame, 0)[0], frames[0][0]);
}
