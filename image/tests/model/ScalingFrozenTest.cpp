// CropAndScale gives exactly the pixels it gave before it was made faster:
// every kind, several pixel types, shrinking, enlarging, fractional crops and
// crops reaching outside the image, against the frozen outputs in
// data/frozen/crop-and-scale.bin. To write that file again from the current
// code (only when a change of results is intended), run this test with
// TF_FREEZE_SCALING set to the file's path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "image/model/CqvImageT.h"
#include "image/tests/ImageFileTestUtil.h"

namespace {

struct Case {
    double x, y, w, h;
    int tw, th;
};
const Case kCases[] = {
    {0, 0, 23, 17, 11, 8}, {0, 0, 23, 17, 40, 29},  {2.5, 1.25, 15.5, 12.75, 23, 17},
    {0, 0, 23, 17, 7, 30}, {-3, -2, 30, 22, 13, 9}, {0.3, 0.7, 22.1, 16.2, 64, 3},
};

template <class P> CqvImageT<P> Source() {
    CqvImageT<P> image(23, 17, false);
    std::mt19937 random(20);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            for (int c = 0; c < P::kNumChannel; ++c) {
                using C = typename P::ChannelType;
                const unsigned v = static_cast<unsigned>(random());
                if constexpr (std::is_floating_point_v<C>)
                    image[y][x][c] = static_cast<C>(static_cast<int>(v % 31000) / 100.0 - 10);
                else if (v % 5 == 0) // extremes, so overshoot is clamped
                    image[y][x][c] = (v / 5) % 2 ? std::numeric_limits<C>::max() : 0;
                else
                    image[y][x][c] = static_cast<C>(v % (std::size_t{std::numeric_limits<C>::max()} + 1));
            }
    return image;
}

// Every output of one pixel type, row bytes one after another.
template <class P> void AppendOutputs(std::vector<unsigned char>& out) {
    const CqvImageT<P> source = Source<P>();
    for (const Case& c : kCases)
        for (int kind = 1; kind <= 7; ++kind) {
            std::unique_ptr<CqvImage> scaled(source.CropAndScale(
                c.x, c.y, c.w, c.h, c.tw, c.th, static_cast<CqvImage::Tinterpolation>(kind), nullptr));
            auto* typed = dynamic_cast<CqvImageT<P>*>(scaled.get());
            ASSERT_NE(typed, nullptr);
            ASSERT_EQ(typed->GetWidth(), c.tw);
            ASSERT_EQ(typed->GetHeight(), c.th);
            for (int y = 0; y < c.th; ++y) {
                const auto* row = reinterpret_cast<const unsigned char*>((*typed)[y]);
                out.insert(out.end(), row, row + sizeof(P) * static_cast<std::size_t>(c.tw));
            }
        }
}

TEST(ScalingFrozen, CropAndScaleGivesTheFrozenPixels) {
    std::vector<unsigned char> now;
    AppendOutputs<CqvColor>(now);
    AppendOutputs<CqvGrayT<unsigned char>>(now);
    AppendOutputs<CqvRGBA>(now);
    AppendOutputs<CqvGrayT<unsigned short>>(now);
    AppendOutputs<CqvRGBA16>(now);
    AppendOutputs<CqvGrayT<float>>(now);
    if (const char* freeze = std::getenv("TF_FREEZE_SCALING")) {
        std::ofstream(freeze, std::ios::binary)
            .write(reinterpret_cast<const char*>(now.data()), static_cast<std::streamsize>(now.size()));
        GTEST_SKIP() << "written " << freeze;
    }
    const std::vector<unsigned char> frozen =
        imgtest::ReadBytes(imgtest::DataPath("frozen/crop-and-scale.bin"));
    ASSERT_EQ(now.size(), frozen.size());
    std::size_t differing = 0, first = now.size();
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] != frozen[i]) {
            ++differing;
            first = std::min(first, i);
        }
    EXPECT_EQ(differing, 0u) << "first at byte " << first;
}

} // namespace
