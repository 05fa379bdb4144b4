// PNM samples of more than one byte: stretched from the file's maximum to the
// full 16-bit range, v x 65535 / maximum rounded (netpbm's pamdepth gives the
// same; see the rgb10.ppm and grey12.pgm reference files). One-byte files keep
// their samples.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "image/files/CqvImageLoader.h"
#include "image/tests/ReferenceDumpUtil.h"

namespace {

using imgtest::Bytes;

Bytes Pgm(int maxValue, const std::vector<int>& samples) {
    const std::string head =
        "P5\n" + std::to_string(samples.size()) + " 1\n" + std::to_string(maxValue) + "\n";
    Bytes b(head.begin(), head.end());
    for (int v : samples) {
        if (maxValue > 255)
            b.push_back(static_cast<unsigned char>(v >> 8));
        b.push_back(static_cast<unsigned char>(v & 0xFF));
    }
    return b;
}

TEST(PNMFile, SamplesStretchToTheFullRange) {
    const struct {
        int maxValue;
        std::vector<int> samples;
        int type;
        std::vector<int> expected;
    } kCases[] = {
        // 64.06, 32735.47 and 32799.53 rounded; above the maximum stays white.
        {1023, {0, 1, 511, 512, 1022, 1023, 2000}, 8, {0, 64, 32735, 32800, 65471, 65535, 65535}},
        {256, {0, 1, 128, 255, 256}, 8, {0, 256, 32768, 65279, 65535}},
        {65535, {0, 1, 40000, 65535}, 8, {0, 1, 40000, 65535}},
        {255, {0, 1, 254, 255}, 1, {0, 1, 254, 255}},
        {100, {0, 1, 100, 200}, 1, {0, 1, 100, 200}}, // one-byte files as they stand
    };
    imgtest::TempDir dir;
    CqvImageLoader loader;
    for (const auto& c : kCases) {
        std::unique_ptr<CqvImage> image = imgtest::LoadBytes(dir, "s.pgm", Pgm(c.maxValue, c.samples));
        ASSERT_NE(image, nullptr) << c.maxValue;
        ASSERT_EQ(image->GetType(), c.type) << c.maxValue;
        for (std::size_t x = 0; x < c.expected.size(); ++x)
            EXPECT_EQ(imgtest::Sample(*image, static_cast<int>(x), 0, 0), c.expected[x])
                << "maximum " << c.maxValue << " sample " << c.samples[x];
        // A tile reads the same values.
        std::unique_ptr<CqvImage> tile(loader.LoadTile(dir.File("s.pgm").c_str(), 1, 0, 2, 1));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(imgtest::Sample(*tile, 0, 0, 0), c.expected[1]);
        EXPECT_EQ(imgtest::Sample(*tile, 1, 0, 0), c.expected[2]);
    }
}

} // namespace
