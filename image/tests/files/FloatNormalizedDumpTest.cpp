// The float image's normalised grey dump, read back through the loader front.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "image/files/CqvImageFloat.h"
#include "image/files/CqvImageLoader.h"

namespace fs = std::filesystem;

namespace {

// Writes chosen float values through SaveNormalizedPNM and hands the file to the image loader, so
// the tests judge the dump by the grey bytes that come back. The caller owns the loaded image,
// which is null if loading failed. The path is fixed, so an old file is removed first and cannot
// pass for a new dump.
std::unique_ptr<CqvImage> DumpAndLoad(const std::vector<float>& values, int width, int height) {
    CqvImageFloat image(width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image[y][x].value = values[std::size_t(y * width + x)];
    const fs::path path = fs::temp_directory_path() / "tf-normalized-dump.pgm";
    fs::remove(path);
    image.SaveNormalizedPNM(path.string());
    std::unique_ptr<CqvImage> loaded(CqvImageLoader().Load(CqvString(path.string())));
    fs::remove(path);
    return loaded;
}

} // namespace

TEST(FloatNormalizedDump, StretchesTheRangeOntoBytes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<float> values;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // (v - smallest) / (largest - smallest) * 255, truncated toward zero.
        {"range from -1 to 3", {-1, 0, 1, 3}, {0, 63, 127, 255}},
        {"constant image keeps offset 0", {2, 2, 2, 2}, {255, 255, 255, 255}},
        {"all zero gives black, not NaN", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"NaN takes no part in the range", {nan, 0, 5, 10}, {0, 0, 127, 255}},
    };
    for (const Case& c : cases) {
        auto loaded = DumpAndLoad(c.values, 2, 2);
        ASSERT_TRUE(loaded) << c.what;
        // The static_cast below is unchecked, so the pixel type has to be confirmed first.
        ASSERT_EQ(loaded->GetType(), 1) << c.what;
        auto* grey = static_cast<CqvImageT<CqvGrayT<unsigned char>>*>(loaded.get());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ((*grey)[i / 2][i % 2].value, c.expected[std::size_t(i)]) << c.what << " pixel " << i;
    }
}

TEST(FloatNormalizedDump, EmptyImageWritesNothing) {
    const fs::path path = fs::temp_directory_path() / "tf-normalized-empty.pgm";
    // A leftover file would make the check below fail.
    fs::remove(path);
    CqvImageFloat().SaveNormalizedPNM(path.string());
    EXPECT_FALSE(fs::exists(path));
}
