// Cineon files: the film-response tables, reference files of ImageMagick 6
// (data/ref13, written by data/make-fixtures-13.sh; their dumps hold the raw
// 10-bit codes), round trips, the header the saver writes, rectangles and
// damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "image/files/CINLoader.h"
#include "image/files/CqvCINSaver.h"
#include "image/files/CqvImageLoader.h"
#include "image/model/qvByteOrder.h"
#include "image/files/qvCineonCurves.h"
#include "image/tests/ReferenceDumpUtil.h"

namespace {

using imgtest::Bytes;

// True when text has the shape of pattern, in which '9' stands for any digit.
bool Shaped(const std::string& text, const std::string& pattern) {
    // The lengths are compared first, so the loop can index pattern with the positions of text.
    if (text.size() != pattern.size())
        return false;
    // The cast matters: isdigit is undefined for a negative char. "12:30" has the shape "99:99",
    // while "1a:30" fails at its second character.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (pattern[i] == '9' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i])
            return false;
    return true;
}

const auto& Ref = imgtest::Ref13;

// The tables are pinned at their ends and at a few codes between. Codes up to 95 give 0 and code
// 965 already gives 65535, so the codes outside that span share the end values and cannot be told
// apart afterwards.
TEST(CineonFile, CurvesAtTheirTellingValues) {
    const std::uint16_t* linear = qvCineonLogToLinear();
    const int kLinear[][2] = {{95, 0},      {96, 22},     {128, 789},    {512, 27348}, {615, 46447},
                              {685, 52634}, {965, 65535}, {1023, 65535}, {0, 0},       {94, 0}};
    for (const auto& row : kLinear)
        EXPECT_EQ(linear[row[0]], row[1]) << "code " << row[0];
    // One entry for each 16-bit value, so a sample of a 16-bit image can index the table without a
    // range check.
    const std::vector<std::uint16_t> code = qvCineonLinearToLog();
    ASSERT_EQ(code.size(), 65536u);
    const int kCode[][2] = {{0, 95}, {1000, 136}, {32768, 546}, {46447, 615}, {65535, 965}};
    for (const auto& row : kCode)
        EXPECT_EQ(code[row[0]], row[1]) << "linear " << row[0];
    // The curves undo each other on the codes 95 to 965.
    for (int c = 95; c <= 965; ++c)
        EXPECT_EQ(code[linear[c]], c) << "code " << c;
}

// The dumps hold codes, not linear samples, so each code goes through the table before it is
// compared with what the loader gives.
TEST(CineonFile, ReferenceFilesDecodeToTheTableValuesOfTheirCodes) {
    CqvImageLoader loader;
    const std::uint16_t* linear = qvCineonLogToLinear();
    for (const char* file : {"rgb10.cin", "runs10.cin"}) {
        std::unique_ptr<CqvImage> image(loader.Load(Ref(file).c_str()));
        ASSERT_NE(image, nullptr) << file;
        ASSERT_EQ(image->GetType(), 16);
        const imgtest::Dump dump = imgtest::ReadDump(Ref(std::string(file) + ".txt"));
        ASSERT_EQ(dump.maxValue, 1023);
        ASSERT_EQ(image->GetWidth(), dump.width);
        ASSERT_EQ(image->GetHeight(), dump.height);
        // Mismatches are counted and reported once per file instead of once per sample.
        int wrong = 0;
        for (int y = 0; y < dump.height; ++y)
            for (int x = 0; x < dump.width; ++x)
                for (int k = 0; k < 3; ++k) {
                    // The dump is a flat run of three samples per pixel: in a dump 10 wide, sample
                    // 2 of pixel (1, 2) is at (2 * 10 + 1) * 3 + 2 = 65.
                    const int codeValue =
                        dump.samples[static_cast<std::size_t>((y * dump.width + x) * 3 + k)];
                    // The channel order is reversed between the two: the first sample of a dump
                    // pixel is channel 2 of the image.
                    wrong += imgtest::Sample(*image, x, y, 2 - k) != linear[codeValue];
                }
        EXPECT_EQ(wrong, 0) << file;
        const int w = dump.width, h = dump.height;
        // The whole image, a piece from the inside, and one that ends exactly at the right and
        // bottom edges.
        imgtest::ExpectTilesMatchCrops(loader, Ref(file), *image, {{0, 0, w, h}, {1, 1, 3, 2}, {w - 2, h - 3, 2, 3}});
    }
    // An 8-bit Cineon file of ImageMagick's is not the layout read.
    EXPECT_EQ(std::unique_ptr<CqvImage>(loader.Load(Ref("rgb8.cin").c_str())), nullptr);
}

TEST(CineonFile, RoundTripsThroughTheCurves) {
    imgtest::TempDir dir;
    CqvImageLoader loader;
    const std::uint16_t* linear = qvCineonLogToLinear();
    const std::vector<std::uint16_t> code = qvCineonLinearToLog();
    // A 16-bit colour image of table values survives unchanged.
    std::unique_ptr<CqvImageT<CqvColor16>> exact(qvNewImage<CqvColor16>(11, 4));
    // What must survive is the linear value, not the code it came from. Code 1023 gives 65535, is
    // written as 965 and reads back as 65535; code 0 gives 0, is written as 95 and reads back as
    // 0. The largest index, 1023, comes from the second channel at x = 0, y = 0; the first reaches
    // 95 + 800 + 3 = 898.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 11; ++x)
            (*exact)[y][x] =
                CqvColor16(linear[95 + 80 * x + y], linear[1023 - 70 * x - y], linear[(97 * x) % 1024]);
    CqvCINSaver saver;
    ASSERT_TRUE(saver.Save(*exact, dir.File("exact.cin").c_str()));
    std::unique_ptr<CqvImage> back(loader.Load(dir.File("exact.cin").c_str()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(imgtest::MaxDifference(*back, *exact), 0);

    // Every other type is written as its 16-bit colour form and reads back as
    // the table value of the code of each channel.
    for (int type : {1, 2, 4, 8, 16, 32}) {
        std::unique_ptr<CqvImage> image(imgtest::NewPatternImage(type, 9, 5, 7));
        ASSERT_TRUE(saver.Save(*image, dir.File("t.cin").c_str())) << type;
        std::unique_ptr<CqvImage> read(loader.Load(dir.File("t.cin").c_str()));
        ASSERT_NE(read, nullptr) << type;
        ASSERT_EQ(read->GetType(), 16);
        CqvImageT<CqvColor16> wide(*image);
        int wrong = 0;
        // A 10-bit code cannot hold every 16-bit value, so the source is not compared directly:
        // each sample is sent through both tables, as saving and loading do.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x)
                for (int c = 0; c < 3; ++c)
                    wrong += imgtest::Sample(*read, x, y, c) != linear[code[wide[y][x][c]]];
        EXPECT_EQ(wrong, 0) << type;
        // Types 1 and 8 have a single grey channel, so the colour read back must have equal
        // channels.
        if (type == 1 || type == 8) {
            EXPECT_EQ(imgtest::Sample(*read, 3, 2, 0), imgtest::Sample(*read, 3, 2, 2));
        }
    }
    // Type 64 holds float samples. The refusal must also leave no file behind.
    std::unique_ptr<CqvImage> floats(imgtest::NewPatternImage(64, 3, 3));
    EXPECT_FALSE(saver.Save(*floats, dir.File("float.cin").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.File("float.cin")));
    EXPECT_FALSE(saver.Save(*exact, dir.File("missing/x.cin").c_str()));
}

TEST(CineonFile, HeaderTheSaverWrites) {
    imgtest::TempDir dir;
    std::unique_ptr<CqvImage> image(imgtest::NewPatternImage(16, 5, 3));
    // A path of more than 100 characters fills both name fields without a terminator.
    std::string name(120, 'n');
    name += ".cin";
    const std::string path = dir.File(name);
    CqvCINSaver saver;
    ASSERT_TRUE(saver.Save(*image, path.c_str()));
    const Bytes b = imgtest::ReadBytes(path);
    // Three 10-bit samples share one 4-byte word, so 5 x 3 pixels take 60 bytes after the
    // 2048-byte header.
    ASSERT_EQ(b.size(), 2048u + 4 * 5 * 3);
    EXPECT_EQ(qvGetBE32(&b[0]), 0x802A5FD7u);
    EXPECT_EQ(qvGetBE32(&b[4]), 2048u);
    // The two header lengths, 1024 each, add up to the data offset at byte 4.
    EXPECT_EQ(qvGetBE32(&b[8]), 1024u);
    EXPECT_EQ(qvGetBE32(&b[12]), 1024u);
    EXPECT_EQ(qvGetBE32(&b[20]), b.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[24])), "V4.5");
    // The count is given because the field is full: read as a C string it would run on into the
    // bytes behind it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[32]), 100), path.substr(0, 100));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[720]), 100), path.substr(0, 100));
    const std::string date(reinterpret_cast<const char*>(&b[132]));
    const std::string time(reinterpret_cast<const char*>(&b[144]));
    EXPECT_TRUE(Shaped(date, "9999:99:99")) << date;
    EXPECT_TRUE(Shaped(time, "99:99:99GMT")) << time;
    // Date and time are 12 bytes each, from 132 and 144, so these 24 bytes compare both with their
    // second copy at 820.
    EXPECT_EQ(0, std::memcmp(&b[820], &b[132], 24));
    EXPECT_EQ(b[193], 3);
    // The channel descriptions are 28 bytes apart, at 196, 224 and 252.
    for (int i = 0; i < 3; ++i) {
        const unsigned char* d = &b[196 + 28 * i];
        EXPECT_EQ(d[1], i + 1);
        EXPECT_EQ(d[2], 10);
        EXPECT_EQ(qvGetBE32(d + 4), 5u);
        EXPECT_EQ(qvGetBE32(d + 8), 3u);
        // 1023 is the largest 10-bit code.
        EXPECT_EQ(qvGetBEFloat(d + 20), 1023.0f);
        EXPECT_EQ(qvGetBEFloat(d + 24), 1023.0f);
    }
    // 196 + 3 * 28 = 280 is the first byte after the third description; a fourth would start here.
    EXPECT_EQ(b[280], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[452])), "QUARVeL Cineon");
    EXPECT_EQ(b[681], 5);
    // The second half of the header is all zero.
    EXPECT_EQ(std::count(b.begin() + 1024, b.begin() + 2048, 0), 1024);
    // Linear 0 is code 95 and 65535 code 965.
    std::unique_ptr<CqvImageT<CqvColor16>> ends(qvNewImage<CqvColor16>(1, 1));
    (*ends)[0][0] = CqvColor16(0, 65535, 0);
    ASSERT_TRUE(saver.Save(*ends, dir.File("ends.cin").c_str()));
    const Bytes e = imgtest::ReadBytes(dir.File("ends.cin"));
    // The samples sit at bits 22, 12 and 2, which leaves the two lowest bits zero.
    EXPECT_EQ(qvGetBE32(&e[2048]), 95u << 22 | 965u << 12 | 95u << 2);
}

TEST(CineonFile, OtherLayoutsAndDamagedFilesFail) {
    imgtest::TempDir dir;
    const Bytes good = imgtest::ReadBytes(Ref("rgb10.cin"));
    // The unchanged bytes must load, or the nulls below would prove nothing.
    ASSERT_NE(imgtest::LoadBytes(dir, "good.cin", good), nullptr);
    // Each case spoils one field. Offsets 193 and 680 to 688 lie outside the channel descriptions;
    // 198, 200 and 204 are depth, width and height in the first one. The huge width times 4 bytes
    // is 2 to the 32nd, which would wrap to 0 in 32-bit arithmetic.
    const struct {
        const char* name;
        std::size_t at;
        std::uint32_t value;
        int width; // bytes written
    } kCases[] = {
        {"two channels", 193, 2, 1},
        {"four channels", 193, 4, 1},
        {"8 bits", 198, 8, 1},
        {"12 bits", 198, 12, 1},
        {"packing 0", 681, 0, 1},
        {"interleave 1", 680, 1, 1},
        {"orientation 1", 192, 1, 1},
        {"signed", 682, 1, 1},
        {"image sense", 683, 1, 1},
        {"line padding", 684, 4, 4},
        {"channel padding", 688, 4, 4},
        {"data past the end", 4, 2100, 4},
        {"offset far away", 4, 0xFFFFFFF0u, 4},
        {"width past the data", 200, 8, 4},
        {"huge", 200, 0x40000000u, 4},
        {"no rows", 204, 0, 4},
    };
    // Every case starts from a fresh copy, so no earlier change can be the cause of a failure to
    // load.
    for (const auto& c : kCases) {
        Bytes bad = good;
        if (c.width == 1)
            bad[c.at] = static_cast<unsigned char>(c.value);
        else
            qvPutBE32(&bad[c.at], c.value);
        EXPECT_EQ(imgtest::LoadBytes(dir, "bad.cin", bad), nullptr) << c.name;
    }
    // The steps grow with the length: 0, 1, 2, 3, 4, 6, 8, 11, 14 and so on. Short cuts are tried
    // densely, and the full length is never reached.
    for (std::size_t keep = 0; keep < good.size(); keep += 1 + keep / 4) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_EQ(imgtest::LoadBytes(dir, "cut.cin", cut), nullptr) << keep;
    }
}

} // namespace
