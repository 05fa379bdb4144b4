// Scale (the stepping bilinear filter) and CropAndScale (any sampling kind).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "image/model/CqvImageT.h"
#include "image/core/CqvMemoryManager.h"

namespace {

using Grey8 = CqvGrayT<unsigned char>;
using GreyF = CqvGrayT<float>;
using Kind = CqvImage::Tinterpolation;

template <class P> std::unique_ptr<CqvImageT<P>> Typed(CqvImage* image) {
    auto* typed = dynamic_cast<CqvImageT<P>*>(image);
    EXPECT_NE(typed, nullptr);
    if (!typed)
        delete image;
    return std::unique_ptr<CqvImageT<P>>(typed);
}

template <class P> P PixelOf(int seed) {
    P p;
    for (int c = 0; c < P::kNumChannel; ++c)
        p[c] = static_cast<typename P::ChannelType>((seed * 29 + c * 7) % 251);
    return p;
}

template <class P> void Fill(CqvImageT<P>& image) {
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            image[y][x] = PixelOf<P>(y * 13 + x);
}

template <class P> bool SamePixels(const CqvImageT<P>& a, const CqvImageT<P>& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (int y = 0; y < a.GetHeight(); ++y)
        if (std::memcmp(a[y], b[y], sizeof(P) * a.GetWidth()) != 0)
            return false;
    return true;
}

template <class P> class ScalingTypes : public ::testing::Test {};
using AllPixelTypes = ::testing::Types<CqvGrayT<unsigned char>, CqvColor, CqvRGBA, CqvGrayT<unsigned short>,
                                       CqvColor16, CqvRGBA16, CqvGrayT<float>, CqvGrayT<double>,
                                       CqvGrayT<unsigned int>, CqvGrayT<unsigned long>>;
TYPED_TEST_SUITE(ScalingTypes, AllPixelTypes);

TYPED_TEST(ScalingTypes, SameSizeCopiesAndHalfSizeKeepsEvenPixels) {
    using P = TypeParam;
    CqvImageT<P> image(9, 7, false);
    Fill(image);

    auto same = Typed<P>(image.Scale(9, 7, nullptr));
    EXPECT_TRUE(SamePixels(*same, image));

    auto half = Typed<P>(image.Scale(5, 4, nullptr)); // steps 1.8 and 1.75: not whole
    ASSERT_EQ(half->GetWidth(), 5);
    EXPECT_TRUE((*half)[0][0] == image[0][0]);
    CqvImageT<P> even(8, 6, false);
    Fill(even);
    auto exact = Typed<P>(even.Scale(4, 3, nullptr));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_TRUE((*exact)[y][x] == even[2 * y][2 * x]) << x << "," << y;

    // Every kind copies at the same size over the whole rectangle.
    for (int kind : {0, 1, 2, 3, 8}) {
        auto copy = Typed<P>(image.CropAndScale(0, 0, 9, 7, 9, 7, Kind(kind), nullptr));
        EXPECT_TRUE(SamePixels(*copy, image)) << "kind " << kind;
    }
    if constexpr (std::is_integral_v<typename P::ChannelType>)
        for (int kind : {5, 6, 7}) {
            auto copy = Typed<P>(image.CropAndScale(0, 0, 9, 7, 9, 7, Kind(kind), nullptr));
            EXPECT_TRUE(SamePixels(*copy, image)) << "kind " << kind;
        }

    // Nothing to read or nothing to make: an empty image, never a read
    // through a missing row table.
    CqvImageT<P> empty;
    for (CqvImage* result :
         {empty.Scale(4, 4, nullptr), image.Scale(0, 3, nullptr), image.Scale(3, -1, nullptr),
          empty.CropAndScale(0, 0, 1, 1, 4, 4, Kind::Bicubic, nullptr),
          image.CropAndScale(0, 0, 1, 1, 0, 4, Kind::Nearest, nullptr)}) {
        auto typed = Typed<P>(result);
        ASSERT_NE(typed, nullptr);
        EXPECT_TRUE(typed->IsNull());
    }
}

TEST(Scale, StepsAndClampedNeighbours) {
    // 0 and 100 to width 4: steps 0.5; the last two use the clamped neighbour.
    CqvImageT<Grey8> two(2, 1, false);
    two[0][0] = Grey8(0);
    two[0][1] = Grey8(100);
    auto wide = Typed<Grey8>(two.Scale(4, 1, nullptr));
    const int want[] = {0, 50, 100, 100};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*wide)[0][i].value, want[i]) << i;

    // Integer channels are truncated here, where the samplers round: 50.5 gives 50.
    two[0][1] = Grey8(101);
    wide = Typed<Grey8>(two.Scale(4, 1, nullptr));
    EXPECT_EQ((*wide)[0][1].value, 50);
    CqvImageT<GreyF> twoF(2, 1, false);
    twoF[0][0] = GreyF(0);
    twoF[0][1] = GreyF(101);
    auto wideF = Typed<GreyF>(twoF.Scale(4, 1, nullptr));
    EXPECT_FLOAT_EQ((*wideF)[0][1].value, 50.5f);

    // The 8-bit colour blend is fixed point, shifted down without rounding.
    CqvImageT<CqvColor> colour(2, 1, false);
    colour[0][0] = CqvColor(0);
    colour[0][1] = CqvColor(255);
    auto wideC = Typed<CqvColor>(colour.Scale(4, 1, nullptr));
    EXPECT_TRUE((*wideC)[0][1] == CqvColor(127));
    CqvImageT<CqvRGBA> rgba(2, 1, false);
    rgba[0][0] = CqvRGBA(0, 0, 0, 0);
    rgba[0][1] = CqvRGBA(255, 255, 255, 255);
    auto wideA = Typed<CqvRGBA>(rgba.Scale(4, 1, nullptr));
    EXPECT_TRUE((*wideA)[0][1] == CqvRGBA(127, 127, 127, 127));

    // A one-column source scaled up: the missing neighbour is the pixel itself.
    CqvImageT<Grey8> column(1, 2, false);
    column[0][0] = Grey8(10);
    column[1][0] = Grey8(30);
    auto tall = Typed<Grey8>(column.Scale(2, 4, nullptr));
    const int rows[] = {10, 20, 30, 30};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ((*tall)[y][x].value, rows[y]) << x << "," << y;

    // Pixels from the memory manager given.
    std::vector<std::uint64_t> region(1 << 12);
    CqvMemoryManager manager;
    ASSERT_TRUE(manager.AttachPool(region.data()));
    auto fromManager = Typed<Grey8>(column.Scale(3, 4, &manager));
    EXPECT_EQ(fromManager->GetMemManager(), &manager);
    fromManager = Typed<Grey8>(column.CropAndScale(0, 0, 1, 2, 3, 4, Kind::Bilinear, &manager));
    EXPECT_EQ(fromManager->GetMemManager(), &manager);
}

TEST(CropAndScale, PositionsAndKinds) {
    CqvImageT<Grey8> image(6, 2, false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            image[y][x] = Grey8(static_cast<unsigned char>(40 * x + y));

    // A rectangle starting at x = -3: columns whose rounded position is
    // negative repeat column 0.
    auto shifted = Typed<Grey8>(image.CropAndScale(-3, 0, 6, 2, 6, 2, Kind::Nearest, nullptr));
    const int want[] = {0, 0, 0, 0, 40, 80};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ((*shifted)[1][i].value, want[i] + 1) << i;

    // Positions x + (w i) / width without a half-pixel shift: bilinear between columns.
    auto half = Typed<Grey8>(image.CropAndScale(0.5, 0, 3, 1, 3, 1, Kind::Bilinear, nullptr));
    EXPECT_EQ((*half)[0][0].value, 20);
    EXPECT_EQ((*half)[0][1].value, 60);
    EXPECT_EQ((*half)[0][2].value, 100);

    // Kinds reach their samplers: a bicubic overshoot clamps, Lanczos scales the sum.
    CqvImageT<Grey8> flat(8, 8, false);
    flat = Grey8(200);
    auto l3 = Typed<Grey8>(flat.CropAndScale(2.5, 2.5, 2, 2, 2, 2, Kind::Lanczos3, nullptr));
    EXPECT_EQ((*l3)[0][0].value, 198);
    auto l4 = Typed<Grey8>(flat.CropAndScale(2.5, 2.5, 2, 2, 2, 2, Kind::Lanczos4, nullptr));
    EXPECT_EQ((*l4)[1][1].value, 201);
}

} // namespace
