// Comparison of a loaded image with the plain-PNM dump of what another
// program decodes from the same file.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "image/files/CqvImageLoader.h"
#include "image/files/qvImageFile.h"
#include "image/tests/ImageFileTestUtil.h"

namespace imgtest {

// The largest difference between the image's colour (or grey) channels, each
// times scale, and the dump; alphaDump, when given, holds the alpha channel.
// Fails the test and answers -1 when the sizes or channel counts differ.
inline double DumpDifference(const CqvImage& image, const std::string& dumpPath, double scale = 1,
                             const std::string& alphaDump = std::string()) {
    const Dump dump = ReadDump(dumpPath);
    EXPECT_EQ(image.GetWidth(), dump.width) << dumpPath;
    EXPECT_EQ(image.GetHeight(), dump.height) << dumpPath;
    const int colour = image.GetNumChannel() >= 3 ? 3 : 1;
    EXPECT_EQ(colour, dump.channels) << dumpPath;
    if (image.GetWidth() != dump.width || image.GetHeight() != dump.height || colour != dump.channels ||
        dump.samples.size() != static_cast<std::size_t>(dump.width) * dump.height * dump.channels)
        return -1;
    double worst = 0;
    for (int y = 0; y < dump.height; ++y)
        for (int x = 0; x < dump.width; ++x)
            for (int k = 0; k < colour; ++k) {
                const int channel = colour == 3 ? 2 - k : 0; // the dump is red first
                const double got = Sample(image, x, y, channel) * scale;
                const double want = dump.samples[static_cast<std::size_t>((y * dump.width + x) * colour + k)];
                worst = std::max(worst, std::abs(got - want));
            }
    if (!alphaDump.empty()) {
        const Dump alpha = ReadDump(alphaDump);
        EXPECT_EQ(image.GetNumChannel(), 4) << dumpPath;
        if (image.GetNumChannel() != 4 ||
            alpha.samples.size() != static_cast<std::size_t>(dump.width) * dump.height)
            return -1;
        for (int y = 0; y < dump.height; ++y)
            for (int x = 0; x < dump.width; ++x)
                worst =
                    std::max(worst, std::abs(Sample(image, x, y, 3) * scale -
                                             alpha.samples[static_cast<std::size_t>(y * dump.width + x)]));
    }
    return worst;
}

// A file made of bytes (for hand-built and damaged files).
using Bytes = std::vector<unsigned char>;

// A new image of a pixel-type code with a pattern in every channel; null for
// the codes without an image type.
inline CqvImage* NewPatternImage(int type, int w, int h, unsigned seed = 1) {
    CqvImage* image = qvNewImageOfType(type, w, h);
    if (image)
        FillPattern(*image, seed);
    return image;
}

// Loads bytes written to a file of the given name in dir through a front.
inline std::unique_ptr<CqvImage> LoadBytes(const TempDir& dir, const std::string& name, const Bytes& bytes) {
    const std::string path = dir.File(name);
    WriteBytes(path, bytes);
    CqvImageLoader loader;
    return std::unique_ptr<CqvImage>(loader.Load(path.c_str()));
}

// A reference file written by another program for the second set of formats.
inline std::string Ref13(const std::string& name) {
    return DataPath("ref13/" + name);
}

// LoadTile of each rectangle equals the crop of the whole image; rectangles that
// reach outside the image give null.
inline void ExpectTilesMatchCrops(CqvImageLoader& loader, const std::string& path, const CqvImage& whole,
                                  const std::vector<std::array<int, 4>>& rects) {
    const int w = whole.GetWidth(), h = whole.GetHeight();
    for (const auto& r : rects) {
        std::unique_ptr<CqvImage> tile(loader.LoadTile(path.c_str(), r[0], r[1], r[2], r[3]));
        std::unique_ptr<CqvImage> crop(qvCropImage(whole, r[0], r[1], r[2], r[3]));
        ASSERT_NE(tile, nullptr) << path << " at " << r[0] << "," << r[1];
        EXPECT_EQ(MaxDifference(*tile, *crop), 0) << path << " at " << r[0] << "," << r[1];
    }
    for (const auto& r : {std::array<int, 4>{-1, 0, 2, 2}, {0, -1, 2, 2}, {w - 1, 0, 2, 1}, {0, h - 1, 1, 2}}) {
        std::unique_ptr<CqvImage> tile(loader.LoadTile(path.c_str(), r[0], r[1], r[2], r[3]));
        EXPECT_EQ(tile, nullptr) << path << " at " << r[0] << "," << r[1];
    }
}

} // namespace imgtest
