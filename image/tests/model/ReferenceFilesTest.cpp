// Files written by other programs decode to the pixels those programs report.
// The files and the plain-PNM dumps beside them come from
// tests/data/make-fixtures.sh (ImageMagick 6, netpbm and libtiff's tiffcp).
#include <gtest/gtest.h>

#include <memory>

#include "image/files/CqvImageLoader.h"
#include "image/tests/ImageFileTestUtil.h"

namespace {

// Loads each listed file and compares it, sample by sample, with the dump stored under the same
// name plus .txt. One table drives one parameterised test, and each row becomes a test of its own,
// named after its file. Type, size and channel count are checked before the loops, because the
// dump's dimensions index the image as well.
struct RefCase {
    const char* file;
    int type;         // expected pixel type; 0: the load must fail
    double scale;     // image sample x scale is compared with the dump
    double tolerance; // JPEG decoders may round differently
};

// The float row scales samples to the dump's 16-bit range: 0.5 becomes 32767.5, and the tolerance
// of 0.5 accepts either neighbouring integer.
const RefCase kCases[] = {
    {"rgb24.bmp", 2, 1, 0},     {"pal8.bmp", 2, 1, 0},         {"pal4.bmp", 2, 1, 0},
    {"mono1.bmp", 1, 1, 0},     {"v4.bmp", 2, 1, 0},           {"grey8.pgm", 1, 1, 0},
    {"rgb8.ppm", 2, 1, 0},      {"rgb16.ppm", 16, 1, 0},       {"grey12.pgm", 8, 1, 0},
    {"rgb10.ppm", 16, 1, 0},
    {"rgb.jpg", 2, 1, 2},       {"grey.jpg", 1, 1, 2},         {"progressive.jpg", 2, 1, 2},
    {"cmyk.jpg", 0, 1, 0},      {"palette.png", 2, 1, 0},      {"grey1.png", 1, 1, 0},
    {"greyalpha.png", 1, 1, 0}, {"rgb16.png", 16, 1, 0},       {"interlaced.png", 2, 1, 0},
    {"srgb.png", 2, 1, 0},      {"lzw.tif", 2, 1, 0},          {"packbits.tif", 2, 1, 0},
    {"planes.tif", 2, 1, 0},    {"miniswhite.tif", 1, 1, 0},   {"palette.tif", 16, 1, 0},
    {"grey16.tif", 8, 1, 0},    {"float.tif", 64, 65535, 0.5}, {"tiled.tif", 0, 1, 0},
};

class ReferenceFiles : public ::testing::TestWithParam<RefCase> {};

TEST_P(ReferenceFiles, DecodeAsTheWritingProgramReports) {
    const RefCase& c = GetParam();
    CqvImageLoader loader;
    std::unique_ptr<CqvImage> image(loader.Load(imgtest::DataPath(std::string("ref/") + c.file).c_str()));
    // A refused file ends here, before the dump is read, so it needs none.
    if (c.type == 0) {
        EXPECT_EQ(image, nullptr);
        return;
    }
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetType(), c.type);
    const imgtest::Dump dump = imgtest::ReadDump(imgtest::DataPath(std::string("ref/") + c.file + ".txt"));
    ASSERT_EQ(image->GetWidth(), dump.width);
    ASSERT_EQ(image->GetHeight(), dump.height);
    ASSERT_EQ(image->GetNumChannel(), dump.channels);
    // Guards the indexing below against a dump that is cut short.
    ASSERT_EQ(dump.samples.size(), static_cast<std::size_t>(dump.width * dump.height * dump.channels));
    double worst = 0;
    for (int y = 0; y < dump.height; ++y)
        for (int x = 0; x < dump.width; ++x)
            for (int k = 0; k < dump.channels; ++k) {
                // The dump is red first, the image blue first.
                const int channel = dump.channels == 3 ? 2 - k : k;
                const double got = imgtest::Sample(*image, x, y, channel) * c.scale;
                // Samples are interleaved row by row: in a dump 4 wide with 3 channels, x = 1, y =
                // 2, k = 0 is sample (2 * 4 + 1) * 3 = 27.
                const double want =
                    dump.samples[static_cast<std::size_t>((y * dump.width + x) * dump.channels + k)];
                worst = std::max(worst, std::abs(got - want));
            }
    // Checking only the largest error gives one failure per file instead of one per sample.
    EXPECT_LE(worst, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Files, ReferenceFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RefCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // rgb24.bmp becomes rgb24_bmp. Names must stay unique, so two files
                             // may not differ in punctuation alone.
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
