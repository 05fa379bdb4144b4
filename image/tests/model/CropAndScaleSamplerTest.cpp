// CropAndScale by a sampling kind gives, pixel for pixel, what the sampler of
// that kind gives at the target pixel's source position x + (w i) / width,
// y + (h j) / height: for every pixel type, shrinking, enlarging, fractional
// and outside rectangles, and sources one pixel wide or high.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <type_traits>

#include "image/model/CqvImageT.h"

namespace {

using Kind = CqvImage::Tinterpolation;

struct Case {
    int sw, sh;        // source size
    double x, y, w, h; // source rectangle
    int tw, th;        // target size
};
const Case kCases[] = {
    {61, 23, 0, 0, 61, 23, 30, 11},           // about half size: rows met exactly and between rows
    {61, 23, 0, 0, 61, 23, 122, 46},          // twice the size
    {61, 23, 3.25, 1.5, 40.5, 17.75, 37, 19}, // fractional crop
    {61, 23, -4.5, -3, 70, 30, 45, 21},       // reaching outside on every side
    {61, 23, 60.5, 22, -61, -23, 29, 13},     // mirrored: positions run backwards
    {61, 23, 50, 15, 30, 20, 17, 9},          // mostly right of and below the image
    {61, 23, 0, 0, 61, 23, 7, 5},             // a fifth and less: kernels wider than the steps
    {1, 9, 0, 0, 1, 9, 5, 4},                 // one column
    {40, 1, 0.5, 0, 39, 1, 27, 3},            // one row
    {1, 1, -1, -1, 3, 3, 4, 4},               // one pixel
    {257, 131, 0.3, 0.7, 200, 100, 311, 173}, // larger, for the rare sum near a rounding edge
};

template <class P> CqvImageT<P> Source(int w, int h) {
    CqvImageT<P> image(w, h, false);
    std::mt19937 random(static_cast<unsigned>(w * 131 + h));
    using C = typename P::ChannelType;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < P::kNumChannel; ++c) {
                const unsigned v = static_cast<unsigned>(random());
                if constexpr (std::is_floating_point_v<C>)
                    image[y][x][c] = static_cast<C>(static_cast<int>(v % 40000) / 64.0 - 100);
                else if (v % 6 == 0) // extremes, so that overshoot is clamped
                    image[y][x][c] = (v / 6) % 2 ? std::numeric_limits<C>::max() : 0;
                else
                    image[y][x][c] = static_cast<C>(v % (std::size_t{std::numeric_limits<C>::max()} + 1));
            }
    return image;
}

template <class P> class CropAndScaleSampler : public ::testing::Test {};
using PixelTypes =
    ::testing::Types<CqvGrayT<unsigned char>, CqvColor, CqvRGBA, CqvGrayT<unsigned short>, CqvColor16,
                     CqvRGBA16, CqvGrayT<float>, CqvGrayT<double>, CqvGrayT<unsigned int>>;
TYPED_TEST_SUITE(CropAndScaleSampler, PixelTypes);

TYPED_TEST(CropAndScaleSampler, EveryPixelIsTheSamplersAtItsPosition) {
    using P = TypeParam;
    for (const Case& c : kCases) {
        const CqvImageT<P> source = Source<P>(c.sw, c.sh);
        for (int k = Kind::Bilinear; k <= Kind::Lanczos5; ++k) {
            const Kind kind = static_cast<Kind>(k);
            std::unique_ptr<CqvImage> scaled(
                source.CropAndScale(c.x, c.y, c.w, c.h, c.tw, c.th, kind, nullptr));
            const auto* typed = dynamic_cast<const CqvImageT<P>*>(scaled.get());
            ASSERT_NE(typed, nullptr);
            ASSERT_EQ(typed->GetWidth(), c.tw);
            ASSERT_EQ(typed->GetHeight(), c.th);
            int differing = 0;
            for (int j = 0; j < c.th; ++j)
                for (int i = 0; i < c.tw; ++i) {
                    const P want = source(c.x + (c.w * i) / c.tw, c.y + (c.h * j) / c.th, kind);
                    if (std::memcmp(&want, &(*typed)[j][i], sizeof(P)) != 0 && differing++ == 0)
                        ADD_FAILURE() << "source " << c.sw << "x" << c.sh << " to " << c.tw << "x" << c.th
                                      << " from (" << c.x << ", " << c.y << "), kind " << k << ": first at ("
                                      << i << ", " << j << ")";
                }
            EXPECT_EQ(differing, 0) << "kind " << k << ", target " << c.tw << "x" << c.th;
        }
    }
}

} // namespace
