// TGA files: reference files of other programs, round trips, the run-length
// packets and the extension area the saver writes, rectangles, and damaged
// files. The files in data/ref13 come from data/make-fixtures-13.sh
// (ImageMagick 6 and netpbm's pamtotga; their dumps from ImageMagick and
// netpbm's tgatoppm).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "image/files/CqvImageLoader.h"
#include "image/files/CqvTGASaver.h"
#include "image/files/TGALoader.h"
#include "image/model/qvByteOrder.h"
#include "image/model/qvConvert.h"
#include "image/tests/ReferenceDumpUtil.h"

namespace {

using imgtest::Bytes;

// A reference rather than a copy, so Ref(name) calls imgtest::Ref13 itself and yields the path of
// a fixture.
const auto& Ref = imgtest::Ref13;

// One row per fixture. The table drives three tests, decoding, tiles and truncation, so a new row
// is put through all of them and needs its dump, named after the file with ".txt" added, beside
// it.
struct RefCase {
    const char* file;
    // The value GetType must return: 1 is one grey channel, 2 is colour of three bytes, 4 is
    // colour with alpha.
    int type;
    bool alpha;   // a dump of the alpha channel lies beside the file
    // For a 5-bit dump the factor is 1/8: a full channel is 31 in the dump and 255 in the image,
    // and 255 / 8 = 31.875 differs by 0.875, inside the 31/32 allowed.
    double scale; // image samples times scale are compared with the dump
    double tolerance;
};

// tgatoppm reports the 5-bit channels of a 15-bit map as they are (0 to 31).
const RefCase kRefCases[] = {
    {"rgb-bottom.tga", 2, false, 1, 0},
    {"rgb-top.tga", 2, false, 1, 0},
    {"rgb-right.tga", 2, false, 1, 0},
    {"rle-bottom.tga", 2, false, 1, 0},
    {"rle-top.tga", 2, false, 1, 0},
    {"mapped24.tga", 2, false, 1, 0},
    {"mapped16.tga", 2, false, 1.0 / 8, 31.0 / 32},
    {"mapped-netpbm.tga", 2, false, 1, 0},
    {"grey.tga", 1, false, 1, 0},
    {"grey-rle.tga", 1, false, 1, 0},
    {"rgba.tga", 4, true, 1, 0},
};

// Load hands over an image the caller must delete, so each result goes straight into a unique_ptr.
// The name of the file is streamed into every check because all rows share the same lines.
TEST(TGAFile, ReferenceFilesDecodeAsTheWritingProgramReports) {
    CqvImageLoader loader;
    for (const RefCase& c : kRefCases) {
        std::unique_ptr<CqvImage> image(loader.Load(Ref(c.file).c_str()));
        ASSERT_NE(image, nullptr) << c.file;
        EXPECT_EQ(image->GetType(), c.type) << c.file;
        const std::string alpha = c.alpha ? Ref(std::string(c.file) + ".alpha.txt") : std::string();
        const double worst =
            imgtest::DumpDifference(*image, Ref(std::string(c.file) + ".txt"), c.scale, alpha);
        // A negative result would slip under the upper bound in the next check, so it has to be
        // ruled out separately.
        EXPECT_GE(worst, 0) << c.file;
        EXPECT_LE(worst, c.tolerance) << c.file;
    }
}

// Reading a tile takes its own route through the file, so it is compared with the same rectangle
// cut from a whole read.
TEST(TGAFile, TileEqualsCropOfTheWholeImage) {
    CqvImageLoader loader;
    for (const RefCase& c : kRefCases) {
        std::unique_ptr<CqvImage> whole(loader.Load(Ref(c.file).c_str()));
        ASSERT_NE(whole, nullptr) << c.file;
        const int w = whole->GetWidth(), h = whole->GetHeight();
        // Rectangles are x, y, width, height: the full image, one off the origin, one ending
        // exactly in the bottom right corner, and the last row alone. The second one needs
        // fixtures of at least 4 by 3 pixels.
        imgtest::ExpectTilesMatchCrops(loader, Ref(c.file), *whole,
                                       {{0, 0, w, h}, {1, 1, 3, 2}, {w - 2, h - 3, 2, 3}, {0, h - 1, w, 1}});
    }
}

TEST(TGAFile, RoundTripOverEveryPixelTypeWithAndWithoutCompression) {
    imgtest::TempDir dir;
    CqvImageLoader loader;
    // The 16-bit types come back as their 8-bit counterparts.
    const int kTypes[][2] = {{1, 1}, {2, 2}, {4, 4}, {8, 1}, {16, 2}, {32, 4}};
    // Each pair is the type saved and the type read back; both compression settings write to the
    // same path, so a later pass replaces the file of the one before.
    for (const auto& t : kTypes) {
        for (bool compress : {false, true}) {
            // Rows 0 to 3 get 30 equal pixels and keep 7 pattern pixels at their end; rows 4 to 8
            // stay as generated. The byte count follows from the type: three 8-bit channels give
            // 30 * 3 = 90 bytes.
            std::unique_ptr<CqvImage> image(imgtest::NewPatternImage(t[0], 37, 9, 3));
            // Runs as well as noise, so both packet kinds are written.
            for (int y = 0; y < 4; ++y)
                std::memset(qvImageRow(*image, y), 0x5A,
                            static_cast<std::size_t>(30) *
                                (image->GetNumChannel() * image->GetNumBitsPerChannel() / 8));
            CqvTGASaver saver;
            saver.m_compression = compress;
            const std::string path = dir.File("trip.tga");
            ASSERT_TRUE(saver.Save(*image, path.c_str())) << t[0];
            std::unique_ptr<CqvImage> back(loader.Load(path.c_str()));
            ASSERT_NE(back, nullptr) << t[0];
            ASSERT_EQ(back->GetType(), t[1]);
            // Cropping to the full size makes a separate image, so the conversion below leaves the
            // saved one as it was.
            std::unique_ptr<CqvImage> expected(qvCropImage(*image, 0, 0, 37, 9));
            if (t[0] != t[1]) {
                // ConvertImage works through a pointer to the image pointer and may store another
                // image there. Ownership is therefore given up for the call, and whatever pointer
                // comes out is taken back.
                CqvImage* converted = expected.release();
                ASSERT_TRUE(ConvertImage(&converted, static_cast<unsigned>(t[1])));
                expected.reset(converted);
            }
            EXPECT_EQ(imgtest::MaxDifference(*back, *expected), 0) << t[0] << " compressed " << compress;
            const Bytes bytes = imgtest::ReadBytes(path);
            // Byte 2 of the header is the image type: 3 for grey and 2 for true colour, plus 8
            // when run-length packed, so a compressed grey file says 11 and a compressed colour
            // file 10.
            EXPECT_EQ(bytes[2], (t[1] == 1 ? 3 : 2) + (compress ? 8 : 0));
        }
    }
}

// Two kinds of failure: a pixel type the format has no place for, which must leave no file behind,
// and a directory that does not exist.
TEST(TGAFile, SaverRefusesTypesWithoutLayoutAndWritesNothing) {
    imgtest::TempDir dir;
    std::unique_ptr<CqvImage> image(imgtest::NewPatternImage(64, 4, 4));
    CqvTGASaver saver;
    EXPECT_FALSE(saver.Save(*image, dir.File("float.tga").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.File("float.tga")));
    std::unique_ptr<CqvImage> grey(imgtest::NewPatternImage(1, 4, 4));
    EXPECT_FALSE(saver.Save(*grey, dir.File("missing/x.tga").c_str()));
    saver.m_compression = true;
    // Clone returns a pointer that needs the cast to reach m_compression, and the copy belongs to
    // the caller. The flag is set to true first, so a clone with default settings would be
    // noticed.
    std::unique_ptr<CqvTGASaver> clone(static_cast<CqvTGASaver*>(saver.Clone()));
    EXPECT_TRUE(clone->m_compression);
}

// The packets of the first stored row of a one-row image of 8-bit grey.
Bytes PacketsOf(const std::vector<unsigned char>& row) {
    // A single row leaves no question of row order: the packets found are those of the given
    // pixels from left to right.
    imgtest::TempDir dir;
    std::unique_ptr<CqvImage> image(qvNewImage<CqvGrayT<unsigned char>>(static_cast<int>(row.size()), 1));
    std::memcpy(qvImageRow(*image, 0), row.data(), row.size());
    CqvTGASaver saver;
    saver.m_compression = true;
    // EXPECT and not ASSERT, since a failing ASSERT returns without a value and this function has
    // to return one.
    EXPECT_TRUE(saver.Save(*image, dir.File("r.tga").c_str()));
    // The header takes 18 bytes and the saver puts no identification field or map after it, so the
    // packets start at offset 18.
    const Bytes bytes = imgtest::ReadBytes(dir.File("r.tga"));
    // Pixels end where the extension area (495 bytes) and footer (26) begin.
    return Bytes(bytes.begin() + 18, bytes.end() - 495 - 26);
}

// A packet starts with a byte whose top bit marks a run and whose low seven bits hold the pixel
// count less one.
TEST(TGAFile, RunLengthPacketsOfTheSaver) {
    // 200 pixels exceed the 128 of one packet: 0xFF covers 128, and 0x80 | 71 covers the other 72.
    EXPECT_EQ(PacketsOf(std::vector<unsigned char>(200, 7)), (Bytes{0xFF, 7, 0x80 | 71, 7}));
    // After 128 pixels one is left over; it goes out as a raw packet of one (0x00), not as a run
    // of one.
    EXPECT_EQ(PacketsOf(std::vector<unsigned char>(129, 7)), (Bytes{0xFF, 7, 0x00, 7}));
    // A lone pixel after a run joins the raw packet of the single pixels after it.
    EXPECT_EQ(PacketsOf({1, 1, 1, 2, 3, 4, 4}), (Bytes{0x82, 1, 0x01, 2, 3, 0x81, 4}));
    // 300 single pixels split into raw packets of 128, 128 and 44. With one count byte each that
    // makes 303 bytes, the count bytes lie at 0, 129 and 258, and the last one is 44 - 1 = 43.
    std::vector<unsigned char> noise(300);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<unsigned char>(i * 7); // no two neighbours equal
    const Bytes packets = PacketsOf(noise);
    ASSERT_EQ(packets.size(), 303u);
    EXPECT_EQ(packets[0], 127);
    EXPECT_EQ(packets[129], 127);
    EXPECT_EQ(packets[258], 43);
}

TEST(TGAFile, HeaderExtensionAreaAndFooterOfTheSaver) {
    imgtest::TempDir dir;
    for (int type : {1, 2, 4}) {
        std::unique_ptr<CqvImage> image(imgtest::NewPatternImage(type, 3, 2));
        CqvTGASaver saver;
        ASSERT_TRUE(saver.Save(*image, dir.File("e.tga").c_str()));
        const Bytes b = imgtest::ReadBytes(dir.File("e.tga"));
        // Bytes of pixel data for 3 by 2 pixels. For type 2 this is 18, so the whole file has 18 +
        // 18 + 495 + 26 = 557 bytes.
        const std::size_t pixels = 3 * 2 * static_cast<std::size_t>(type == 1 ? 1 : type == 2 ? 3 : 4);
        ASSERT_EQ(b.size(), 18 + pixels + 495 + 26);
        EXPECT_EQ(b[16], type == 1 ? 8 : type == 2 ? 24 : 32);
        // The low four bits give the number of alpha bits. The origin bits above them are zero, so
        // the rows are stored from the bottom up.
        EXPECT_EQ(b[17], type == 4 ? 8 : 0);
        // The extension area follows the pixels directly and begins with its own size.
        const unsigned char* e = b.data() + 18 + pixels;
        EXPECT_EQ(qvGetLE16(e), 495);
        // The string is built up to the first zero byte, so this also needs the field to be
        // terminated.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(e + 426)), "QUARVeL");
        // The version is stored times 100, so 100 means 1.00; the blank after it says that no
        // version letter follows.
        EXPECT_EQ(qvGetLE16(e + 467), 100);
        EXPECT_EQ(e[469], ' ');
        EXPECT_EQ(qvGetLE16(e + 478), 1000);
        // Attribute type 3 declares useful alpha, 0 declares none.
        EXPECT_EQ(e[494], type == 4 ? 3 : 0);
        const unsigned char* f = b.data() + b.size() - 26;
        // The footer's first field is the extension area's offset from the start of the file, the
        // same place e points to.
        EXPECT_EQ(qvGetLE32(f), 18 + pixels);
        // The 18 bytes include the full stop and the closing zero; memcmp compares past a zero
        // where a string comparison would stop.
        EXPECT_EQ(std::memcmp(f + 8, "TRUEVISION-XFILE.\0", 18), 0);
    }
}

// An uncompressed true-colour file of the given depth and pixel bytes.
Bytes TgaFile(int type, int depth, int w, int h, const Bytes& pixels, const Bytes& map = {}, int mapEntry = 0,
              int idLength = 0) {
    // Type, depth and sizes go in unchecked, so the same helper also builds the damaged files.
    // Bytes not set below stay zero, the origin bits among them.
    Bytes b(18, 0);
    b[0] = static_cast<unsigned char>(idLength);
    b[1] = map.empty() ? 0 : 1;
    b[2] = static_cast<unsigned char>(type);
    // The header counts map entries, not bytes: 9 bytes of 24-bit entries give 3. Entry bits are
    // rounded up to whole bytes, and an entry size of 0 divides by 1 instead of by zero.
    qvPutLE16(&b[5], static_cast<std::uint32_t>(map.size() / ((mapEntry + 7) / 8 ? (mapEntry + 7) / 8 : 1)));
    b[7] = static_cast<unsigned char>(mapEntry);
    qvPutLE16(&b[12], static_cast<std::uint32_t>(w));
    qvPutLE16(&b[14], static_cast<std::uint32_t>(h));
    b[16] = static_cast<unsigned char>(depth);
    // The order is fixed by the format: identification field, map, pixels. The filler is not zero,
    // so a reader that fails to skip it gets wrong colours.
    b.insert(b.end(), static_cast<std::size_t>(idLength), 0xAB);
    b.insert(b.end(), map.begin(), map.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

TEST(TGAFile, SixteenBitPixelsAndMapsSpreadFiveBitsOverEight) {
    imgtest::TempDir dir;
    // Red 31, green 16, blue 1; the top bit is ignored.
    const std::uint16_t v = static_cast<std::uint16_t>(0x8000 | 31 << 10 | 16 << 5 | 1);
    // The value is 0xFE01 and is stored low byte first, as 01 FE.
    auto image = imgtest::LoadBytes(
        dir, "p16.tga",
        TgaFile(2, 16, 1, 1, {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)}));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetType(), 2);
    // Samples are ordered blue, green, red. Five bits c become c << 3 | c >> 2: 31 gives 255, 16
    // gives 128 + 4 = 132, and 1 gives 8.
    EXPECT_EQ(imgtest::Sample(*image, 0, 0, 2), 255);
    EXPECT_EQ(imgtest::Sample(*image, 0, 0, 1), 132);
    EXPECT_EQ(imgtest::Sample(*image, 0, 0, 0), 8);
    // A 16-bit map behind an identification field of 255 bytes.
    auto mapped = imgtest::LoadBytes(
        dir, "m16.tga",
        TgaFile(1, 8, 2, 1, {1, 0}, {0, 0, static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)},
                16, 255));
    ASSERT_NE(mapped, nullptr);
    // The first pixel has index 1 and gets the map's second entry; the second has index 0 and gets
    // the black one.
    EXPECT_EQ(imgtest::Sample(*mapped, 0, 0, 1), 132);
    EXPECT_EQ(imgtest::Sample(*mapped, 1, 0, 1), 0);
}

TEST(TGAFile, AcceptanceByFooterSignatureOrTypeByte) {
    imgtest::TempDir dir;
    TGALoader loader;
    // CanRead takes the leading bytes from the caller as well as the open file, so the test can
    // vary the type byte independently of the file.
    const unsigned char header[256] = {0, 0, 0}; // image type 0
    // A footer with the signature is accepted whatever the type byte says; the
    // read then refuses the type.
    Bytes signed_ = TgaFile(0, 24, 1, 1, {1, 2, 3});
    // Eight zero bytes and 17 characters make 25; the literal's own terminator is the 26th byte,
    // which belongs to the signature.
    const char footer[] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";
    signed_.insert(signed_.end(), footer, footer + 26);
    imgtest::WriteBytes(dir.File("s.tga"), signed_);
    std::FILE* file = std::fopen(dir.File("s.tga").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(loader.CanRead(file, header, "s.tga"));
    EXPECT_EQ(std::unique_ptr<CqvImage>(loader.Read(file)), nullptr);
    std::fclose(file);
    // Without a footer only the type byte decides, also for a file under 26 bytes.
    imgtest::WriteBytes(dir.File("t.tga"), TgaFile(2, 24, 1, 1, {1, 2, 3}));
    // This file has 18 + 3 = 21 bytes, so there is no room for a footer before its end.
    file = std::fopen(dir.File("t.tga").c_str(), "rb");
    const unsigned char type2[256] = {0, 0, 2};
    EXPECT_TRUE(loader.CanRead(file, type2, "t.tga"));
    // Refused although the file itself says type 2: the type byte comes from the buffer passed in.
    EXPECT_FALSE(loader.CanRead(file, header, "t.tga"));
    std::fclose(file);
}

TEST(TGAFile, DamagedAndUnsupportedFilesFail) {
    imgtest::TempDir dir;
    const Bytes grey4 = {1, 2, 3, 4};
    // Three entries of 24 bits, so index 3 in the first case is the first one past the map.
    const Bytes map3 = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    // In the packed cases 0x83 and 9 give four pixels and 0x85 announces six more without a value;
    // 0x03 announces four raw pixels and two follow. The last case has a grey image that needs no
    // map, and the bad entry size still fails it.
    const struct {
        const char* name;
        Bytes bytes;
    } kCases[] = {
        {"index past the map", TgaFile(1, 8, 2, 2, {3, 3, 3, 3}, map3, 24)},
        {"mapped without a map", TgaFile(1, 8, 2, 2, grey4)},
        {"map entries of 8 bits", TgaFile(1, 8, 2, 2, {0, 0, 0, 0}, {1, 2, 3}, 8)},
        {"grey of 16 bits", TgaFile(3, 16, 2, 1, grey4)},
        {"colour-mapped of 24 bits", TgaFile(1, 24, 1, 1, {0, 0, 0}, map3, 24)},
        {"true colour of 8 bits", TgaFile(2, 8, 2, 2, grey4)},
        {"true colour of 15 bits", TgaFile(2, 15, 2, 1, grey4)},
        {"short rows", TgaFile(3, 8, 2, 3, grey4)},
        {"run past the data", TgaFile(11, 8, 4, 4, {0x83, 9, 0x85})},
        {"raw packet cut short", TgaFile(11, 8, 4, 1, {0x03, 9, 9})},
        {"no pixels", TgaFile(3, 8, 0, 3, {})},
        {"a map of unknown entry size", TgaFile(3, 8, 2, 2, grey4, {1, 2, 3}, 12)},
    };
    CqvImageLoader loader;
    for (const auto& c : kCases) {
        const std::string path = dir.File("bad.tga");
        imgtest::WriteBytes(path, c.bytes);
        EXPECT_EQ(std::unique_ptr<CqvImage>(loader.Load(path.c_str())), nullptr) << c.name;
        // A tile of one pixel has to fail too, so the tile route cannot pass over damage that a
        // whole read reports.
        EXPECT_EQ(std::unique_ptr<CqvImage>(loader.LoadTile(path.c_str(), 0, 0, 1, 1)), nullptr) << c.name;
    }
    // Every cut of the reference files before their last byte fails.
    for (const RefCase& c : kRefCases) {
        const Bytes bytes = imgtest::ReadBytes(Ref(c.file));
        // The step grows with the length, 1 byte up to 7, 2 at 8 and 101 at 800: dense in the
        // header, sparse in the pixels. The full length is not tried. A fixture with trailing
        // bytes the reader can do without would break this loop.
        for (std::size_t keep = 0; keep < bytes.size(); keep += 1 + keep / 8) {
            const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
            EXPECT_EQ(imgtest::LoadBytes(dir, "cut.tga", cut), nullptr) << c.file << " cut to " << keep;
        }
    }
}

} // namespace
