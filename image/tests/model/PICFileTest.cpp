// Softimage PIC files: reference files, round trips, the header the saver
// writes, refused layouts and damaged files. No program at hand writes PIC
// files, so data/make-fixtures-13.sh builds them from the format's published
// layout; the dumps of the mixed run-length files come from OpenImageIO's
// oiiotool, that of the plain file is its source (oiiotool misreads plain
// packets), and those of the pure run-length files are their sources, which
// stb_image decodes alike (oiiotool crashes on pure run-length packets).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "image/files/CqvImageLoader.h"
#include "image/files/CqvPICTSaver.h"
#include "image/model/qvByteOrder.h"
#include "image/model/qvConvert.h"
#include "image/tests/ReferenceDumpUtil.h"

namespace {

using imgtest::Bytes;

const auto& Ref = imgtest::Ref13;

struct RefCase {
    const char* file;
    int type;
};

// Plain, mixed run-length with white runs of the byte 255 and runs longer
// than 128 pixels, channels split over three packets (fields 0), one packet
// of all four channels, pure run-length colour and alpha, and a pure packet
// beside a mixed one.
const RefCase kRefCases[] = {{"rgb-plain.pic", 2},       {"rgba-mixed.pic", 4}, {"split-mixed.pic", 2},
                             {"rgba-one-packet.pic", 4}, {"rgba-pure.pic", 4},  {"rgb-pure-mixed.pic", 2}};

TEST(PICFile, ReferenceFilesDecodeAsOpenImageIOReports) {
    CqvImageLoader loader;
    for (const RefCase& c : kRefCases) {
        std::unique_ptr<CqvImage> image(loader.Load(Ref(c.file).c_str()));
        ASSERT_NE(image, nullptr) << c.file;
        EXPECT_EQ(image->GetType(), c.type) << c.file;
        const std::string alpha = c.type == 4 ? Ref(std::string(c.file) + ".alpha.txt") : std::string();
        EXPECT_EQ(imgtest::DumpDifference(*image, Ref(std::string(c.file) + ".txt"), 1, alpha), 0) << c.file;
        std::unique_ptr<CqvImage> tile(loader.LoadTile(Ref(c.file).c_str(), 1, 2, 3, 2));
        std::unique_ptr<CqvImage> crop(qvCropImage(*image, 1, 2, 3, 2));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(imgtest::MaxDifference(*tile, *crop), 0) << c.file;
    }
}

TEST(PICFile, RoundTripOverEveryPixelType) {
    imgtest::TempDir dir;
    CqvImageLoader loader;
    // Grey and 16-bit types come back as 8-bit colour, with or without alpha.
    const int kTypes[][2] = {{1, 2}, {2, 2}, {4, 4}, {8, 2}, {16, 2}, {32, 4}};
    for (const auto& t : kTypes) {
        std::unique_ptr<CqvImage> image(imgtest::NewPatternImage(t[0], 12, 7, 9));
        CqvPICTSaver saver;
        const std::string path = dir.File("trip.pic");
        ASSERT_TRUE(saver.Save(*image, path.c_str())) << t[0];
        std::unique_ptr<CqvImage> back(loader.Load(path.c_str()));
        ASSERT_NE(back, nullptr) << t[0];
        CqvImage* expected = qvCropImage(*image, 0, 0, 12, 7);
        ASSERT_TRUE(ConvertImage(&expected, static_cast<unsigned>(t[1])));
        std::unique_ptr<CqvImage> owner(expected);
        EXPECT_EQ(imgtest::MaxDifference(*back, *expected), 0) << t[0];
        if (t[0] == 1) {
            EXPECT_EQ(imgtest::Sample(*back, 5, 3, 0), imgtest::Sample(*image, 5, 3, 0));
            EXPECT_EQ(imgtest::Sample(*back, 5, 3, 2), imgtest::Sample(*image, 5, 3, 0));
        }
    }
    CqvPICTSaver saver;
    std::unique_ptr<CqvImage> floats(imgtest::NewPatternImage(64, 3, 3));
    EXPECT_FALSE(saver.Save(*floats, dir.File("float.pic").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.File("float.pic")));
    std::unique_ptr<CqvImage> colour(imgtest::NewPatternImage(2, 3, 3));
    EXPECT_FALSE(saver.Save(*colour, dir.File("missing/x.pic").c_str()));
}

TEST(PICFile, HeaderAndPacketsTheSaverWrites) {
    imgtest::TempDir dir;
    for (int type : {2, 4}) {
        std::unique_ptr<CqvImage> image(imgtest::NewPatternImage(type, 3, 2));
        CqvPICTSaver saver;
        ASSERT_TRUE(saver.Save(*image, dir.File("h.pic").c_str()));
        const Bytes b = imgtest::ReadBytes(dir.File("h.pic"));
        ASSERT_EQ(b.size(), (type == 4 ? 112u : 108u) + 3 * 2 * (type == 4 ? 4 : 3));
        EXPECT_EQ(qvGetBE32(&b[0]), 0x5380F634u);
        EXPECT_EQ(qvGetBEFloat(&b[4]), 1.0f);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[8])), "QUARVeL");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[88]), 4), "PICT");
        EXPECT_EQ(qvGetBE16(&b[92]), 3);
        EXPECT_EQ(qvGetBE16(&b[94]), 2);
        EXPECT_EQ(qvGetBEFloat(&b[96]), 1.0f);
        EXPECT_EQ(qvGetBE16(&b[100]), 3);
        const Bytes packets(b.begin() + 104, b.begin() + (type == 4 ? 112 : 108));
        EXPECT_EQ(packets, type == 4 ? (Bytes{1, 8, 0, 0xE0, 0, 8, 0, 0x10}) : (Bytes{0, 8, 0, 0xE0}));
        // The first pixel as red, green, blue.
        const std::size_t first = type == 4 ? 112 : 108;
        EXPECT_EQ(b[first], imgtest::Sample(*image, 0, 0, 2));
        EXPECT_EQ(b[first + 2], imgtest::Sample(*image, 0, 0, 0));
        if (type == 4) {
            EXPECT_EQ(b[first + 9], imgtest::Sample(*image, 0, 0, 3)); // alpha after the row's colours
        }
    }
}

// A 2 x 1 file with the given fields value, packets and row bytes.
Bytes Pic(int fields, const Bytes& packets, const Bytes& rows) {
    Bytes b(104, 0);
    qvPutBE32(&b[0], 0x5380F634);
    qvPutBE16(&b[92], 2);
    qvPutBE16(&b[94], 1);
    qvPutBE16(&b[100], static_cast<std::uint32_t>(fields));
    b.insert(b.end(), packets.begin(), packets.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

TEST(PICFile, RefusedLayoutsAndDamagedFiles) {
    imgtest::TempDir dir;
    const Bytes rgb = {0, 8, 0, 0xE0};
    const Bytes pixels = {1, 2, 3, 4, 5, 6};
    ASSERT_NE(imgtest::LoadBytes(dir, "ok.pic", Pic(0, rgb, pixels)), nullptr);
    ASSERT_NE(imgtest::LoadBytes(dir, "ok.pic", Pic(3, rgb, pixels)), nullptr);
    // Pure run-length: a count and one value per channel of the packet.
    const auto pure = imgtest::LoadBytes(dir, "pure.pic",
                                         Pic(3, {1, 8, 1, 0xE0, 0, 8, 1, 0x10}, {2, 10, 20, 30, 1, 7, 1, 9}));
    ASSERT_NE(pure, nullptr);
    ASSERT_EQ(pure->GetType(), 4);
    for (int x = 0; x < 2; ++x) {
        EXPECT_EQ(imgtest::Sample(*pure, x, 0, 2), 10) << x; // red
        EXPECT_EQ(imgtest::Sample(*pure, x, 0, 1), 20) << x;
        EXPECT_EQ(imgtest::Sample(*pure, x, 0, 0), 30) << x;
    }
    EXPECT_EQ(imgtest::Sample(*pure, 0, 0, 3), 7);
    EXPECT_EQ(imgtest::Sample(*pure, 1, 0, 3), 9);
    const struct {
        const char* name;
        Bytes bytes;
    } kCases[] = {
        {"odd field", Pic(1, rgb, pixels)},
        {"even field", Pic(2, rgb, pixels)},
        {"16-bit packet", Pic(3, {0, 16, 0, 0xE0}, Bytes(12, 1))},
        {"two channels", Pic(3, {0, 8, 0, 0xC0}, pixels)},
        {"blue twice", Pic(3, {1, 8, 0, 0xE0, 0, 8, 0, 0x20}, Bytes(8, 1))},
        {"bits outside the channels", Pic(3, {0, 8, 0, 0xE1}, pixels)},
        {"chain ends with the file", Pic(3, {1, 8, 0, 0xE0, 1, 8}, {})},
        {"short rows", Pic(3, rgb, {1, 2, 3, 4})},
        {"run past the row", Pic(3, {0, 8, 2, 0xE0}, {130, 1, 2, 3})},
        {"long run past the row", Pic(3, {0, 8, 2, 0xE0}, {128, 0, 3, 1, 2, 3})},
        {"literal past the row", Pic(3, {0, 8, 2, 0xE0}, {2, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
        {"run cut short", Pic(3, {0, 8, 2, 0xE0}, {129, 1, 2})},
        {"pure run past the row", Pic(3, {0, 8, 1, 0xE0}, {3, 1, 2, 3})},
        {"pure runs past the row", Pic(3, {0, 8, 1, 0xE0}, {1, 1, 2, 3, 2, 4, 5, 6})},
        {"pure run cut short", Pic(3, {0, 8, 1, 0xE0}, {2, 1, 2})},
        {"pure row cut short", Pic(3, {0, 8, 1, 0xE0}, {1, 1, 2, 3})},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(imgtest::LoadBytes(dir, "bad.pic", c.bytes), nullptr) << c.name;
    for (const RefCase& c : kRefCases) {
        const Bytes bytes = imgtest::ReadBytes(Ref(c.file));
        for (std::size_t keep = 0; keep < bytes.size(); keep += 1 + keep / 8) {
            const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
            EXPECT_EQ(imgtest::LoadBytes(dir, "cut.pic", cut), nullptr) << c.file << " cut to " << keep;
        }
    }
}

} // namespace
