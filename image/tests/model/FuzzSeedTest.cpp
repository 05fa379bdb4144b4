// The fuzz targets' seed corpora (the reference files) through the same entry
// the targets use: every seed loads with its own loader, whole and as a tile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "image/fuzz/qvFuzzImageFile.h"
#include "image/tests/ImageFileTestUtil.h"

namespace {

TEST(FuzzSeeds, RunThroughTheFuzzEntry) {
    struct Seed {
        const char* ext;
        EqvFuzzFormat format;
    };
    const Seed kinds[] = {{".bmp", EqvFuzzFormat::BMP}, {".pgm", EqvFuzzFormat::PNM},
                          {".ppm", EqvFuzzFormat::PNM}, {".jpg", EqvFuzzFormat::JPG},
                          {".png", EqvFuzzFormat::PNG}, {".tif", EqvFuzzFormat::TIFF}};
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(imgtest::DataPath("ref"))) {
        const std::string ext = entry.path().extension().string();
        for (const Seed& kind : kinds) {
            if (ext != kind.ext)
                continue;
            const auto bytes = imgtest::ReadBytes(entry.path().string());
            const int images = qvFuzzImageFile(kind.format, bytes.data(), bytes.size());
            // The refused references give none; every other seed loads twice.
            const std::string name = entry.path().filename().string();
            const bool refused = name == "cmyk.jpg" || name == "tiled.tif";
            EXPECT_EQ(images, refused ? 0 : 2) << name;
            ++seeds;
        }
    }
    EXPECT_GT(seeds, 20);
}

} // namespace
