// Crop, insert, quarter turns, transforms, the in-place flip and the graphics
// world descriptor, for every pixel type.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "image/model/CqvImageT.h"

namespace {

// Channel c holds seed * 3 + c + 1, so seed 2 gives 7, 8, 9 in a three-channel pixel. The cast
// wraps in byte channels: seed 500 starts at 1501, stored as 221.
template <class P> P PixelOf(int seed) {
    P p;
    for (int c = 0; c < P::kNumChannel; ++c)
        p[c] = static_cast<typename P::ChannelType>(seed * 3 + c + 1);
    return p;
}

// Pixel (x, y) carries seed 10 y + x, so every pixel is told apart.
template <class P> void Fill(CqvImageT<P>& image, int salt = 0) {
    // The seeds are distinct only up to a width of 10: at x = 10, y = 0 the seed would equal that
    // of (0, 1).
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            image[y][x] = PixelOf<P>(salt + 10 * y + x);
}

// Rows are compared one at a time because two images may space their rows differently; bytes
// between rows are not looked at. The size check comes first so that memcmp stays within both
// images.
template <class P> bool SamePixels(const CqvImageT<P>& a, const CqvImageT<P>& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (int y = 0; y < a.GetHeight(); ++y)
        if (std::memcmp(a[y], b[y], sizeof(P) * a.GetWidth()) != 0)
            return false;
    return true;
}

// Takes ownership of the image. An image of another pixel type is reported, deleted and returned
// as null; EXPECT is used because GoogleTest's ASSERT macros cannot return from a function with a
// result.
template <class P> std::unique_ptr<CqvImageT<P>> Typed(CqvImage* image) {
    auto* typed = dynamic_cast<CqvImageT<P>*>(image);
    EXPECT_NE(typed, nullptr);
    if (!typed)
        delete image;
    return std::unique_ptr<CqvImageT<P>>(typed);
}

template <class P> class Geometry : public ::testing::Test {};
using AllPixelTypes = ::testing::Types<CqvGrayT<unsigned char>, CqvColor, CqvRGBA, CqvGrayT<unsigned short>,
                                       CqvColor16, CqvRGBA16, CqvGrayT<float>, CqvGrayT<double>,
                                       CqvGrayT<unsigned int>, CqvGrayT<unsigned long>>;
TYPED_TEST_SUITE(Geometry, AllPixelTypes);

TYPED_TEST(Geometry, CropThenInsertRestores) {
    using P = TypeParam;
    CqvImageT<P> image(7, 5, false);
    Fill(image);
    // Keeps the filled pixels for the later comparisons, since image itself is overwritten before
    // the insert.
    const CqvImageT<P> original(image);

    auto part = Typed<P>(image.Crop(2, 1, 4, 3, nullptr));
    ASSERT_EQ(part->GetWidth(), 4);
    ASSERT_EQ(part->GetHeight(), 3);
    // Crop pixel (x, y) is source pixel (x + 2, y + 1): the crop's last pixel (3, 2) comes from
    // (5, 3), seed 35.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_TRUE((*part)[y][x] == image[1 + y][2 + x]);

    // Assigning a pixel fills the whole image. Seed 99 starts at 298, or 42 in a byte, which no
    // filled pixel starts with, so background and inserted pixels cannot be confused.
    image = PixelOf<P>(99);
    image.Insert(*part, 2, 1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
            ASSERT_TRUE(image[y][x] == (inside ? original[y][x] : PixelOf<P>(99))) << x << "," << y;
        }

    // The whole image is a copy; rectangles not wholly inside are empty, not null.
    auto whole = Typed<P>(original.Crop(0, 0, 7, 5, nullptr));
    EXPECT_TRUE(SamePixels(*whole, original));
    // In turn: zero width at the right edge, a negative column, 8 columns out of 7, and rows 4 to
    // 5 out of 5. Crop refuses such rectangles whole, where Insert clips.
    for (auto [x, y, w, h] :
         {std::array{7, 0, 0, 5}, std::array{-1, 0, 2, 2}, std::array{0, 0, 8, 1}, std::array{0, 4, 1, 2}}) {
        auto empty = Typed<P>(original.Crop(x, y, w, h, nullptr));
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->IsNull());
    }
}

TYPED_TEST(Geometry, InsertClipsToTheImage) {
    using P = TypeParam;
    CqvImageT<P> small(2, 2, false);
    Fill(small, 500);
    CqvImageT<P> image(5, 4, false);
    image = PixelOf<P>(0);

    // An exact fit, 3 + 2 = 5 columns and 2 + 2 = 4 rows, so nothing is cut off yet.
    image.Insert(small, 3, 2); // the last two columns of the last two rows
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool hit = x >= 3 && y >= 2;
            ASSERT_TRUE(image[y][x] == (hit ? small[y - 2][x - 3] : PixelOf<P>(0)));
        }

    image = PixelOf<P>(0);
    // The neighbours checked below must keep seed 0, which shows that the clipped copy is one
    // pixel wide and one high.
    image.Insert(small, -1, -1); // only the source's (1, 1) lands, on (0, 0)
    EXPECT_TRUE(image[0][0] == small[1][1]);
    EXPECT_TRUE(image[0][1] == PixelOf<P>(0));
    EXPECT_TRUE(image[1][0] == PixelOf<P>(0));

    image.Insert(small, 5, 0); // wholly outside
    // Both offsets fit in an int but their distance, 4000000000, does not fit in 32 bits; clipping
    // must not wrap round into the image.
    image.Insert(small, -2000000000, 2000000000);
    // Source and target overlap here. Pixel (0, 0) lies outside the target, which starts at (1,
    // 1), so it must keep its value whatever the insert does with the rest.
    image.Insert(image, 1, 1); // itself
    EXPECT_TRUE(image[0][0] == small[1][1]);
}

TYPED_TEST(Geometry, QuarterTurnsAndFlipsComeBack) {
    using P = TypeParam;
    CqvImageT<P> image(3, 2, false);
    Fill(image);

    auto left = Typed<P>(image.TurnLeft());
    ASSERT_EQ(left->GetWidth(), 2);
    ASSERT_EQ(left->GetHeight(), 3);
    EXPECT_TRUE((*left)[0][0] == image[0][2]); // the top-right pixel goes to the top left
    auto right = Typed<P>(image.TurnRight());
    EXPECT_TRUE((*right)[0][1] == image[0][0]); // the top-left pixel goes to the top right
    EXPECT_EQ(right->GetMemManager(), nullptr);

    std::unique_ptr<CqvImageT<P>> turned(new CqvImageT<P>(image));
    // Each turn is built from the old image before the assignment frees it. The size alternates
    // between 3 x 2 and 2 x 3, so both shapes are turned.
    for (int i = 0; i < 4; ++i)
        turned = Typed<P>(turned->TurnRight());
    EXPECT_TRUE(SamePixels(*turned, image));
    for (int i = 0; i < 4; ++i)
        turned = Typed<P>(turned->TurnLeft());
    EXPECT_TRUE(SamePixels(*turned, image));

    for (int kind = 0; kind < 8; ++kind) {
        auto once = Typed<P>(image.Transform(static_cast<CqvImage::EqvImageTransform>(kind)));
        // Kinds 0 to 3 exchange the axes, so the 3 x 2 image becomes 2 wide; the others keep its
        // size.
        ASSERT_EQ(once->GetWidth(), kind <= 3 ? 2 : 3) << kind;
        // Every mirror undoes itself; the turns undo each other.
        const int inverse[] = {2, 1, 0, 3, 4, 5, 6, 7};
        auto back = Typed<P>(once->Transform(static_cast<CqvImage::EqvImageTransform>(inverse[kind])));
        EXPECT_TRUE(SamePixels(*back, image)) << "kind " << kind;
    }

    // FlipVertical changes the image it is called on, so it works on a copy and image stays as the
    // reference.
    CqvImageT<P> flipped(image);
    flipped.FlipVertical();
    EXPECT_TRUE(flipped[0][1] == image[1][1]);
    flipped.FlipVertical();
    EXPECT_TRUE(SamePixels(flipped, image));
}

TYPED_TEST(Geometry, TransformTable) {
    using P = TypeParam;
    // Unequal sides make an exchange of width and height show up.
    const int W = 4, H = 3;
    CqvImageT<P> image(W, H, false);
    Fill(image);
    // Target position of source pixel (x, y), by kind.
    auto target = [&](int kind, int x, int y) -> std::pair<int, int> {
        // Kinds 0 and 2 are the right and left turns, 1 and 3 the mirrors across the two
        // diagonals. With W = 4 and H = 3, kind 0 sends (3, 0) to (2, 3), the bottom right of a 3
        // x 4 result.
        switch (kind) {
        case 0:
            return {H - 1 - y, x};
        case 1:
            return {y, x};
        case 2:
            return {y, W - 1 - x};
        case 3:
            return {H - 1 - y, W - 1 - x};
        case 5:
            return {W - 1 - x, y};
        case 6:
            return {x, H - 1 - y};
        // Kinds 4 and 7 both end here and are the same half turn: (0, 0) goes to (3, 2).
        default:
            return {W - 1 - x, H - 1 - y};
        }
    };
    for (int kind = 0; kind < 8; ++kind) {
        auto t = Typed<P>(image.Transform(static_cast<CqvImage::EqvImageTransform>(kind)));
        // The mapping is one to one, so checking the 12 source pixels covers all 12 target pixels.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const auto [tx, ty] = target(kind, x, y);
                ASSERT_TRUE((*t)[ty][tx] == image[y][x]) << "kind " << kind << " at " << x << "," << y;
            }
    }
    // A kind outside 0 to 7 gives null, unlike a valid kind on an empty image, which gives an
    // empty image.
    EXPECT_EQ(image.Transform(static_cast<CqvImage::EqvImageTransform>(8)), nullptr);
    EXPECT_EQ(image.Transform(static_cast<CqvImage::EqvImageTransform>(-1)), nullptr);

    // Turns of an empty image are empty.
    CqvImageT<P> empty;
    auto emptyTurn = Typed<P>(empty.TurnLeft());
    EXPECT_TRUE(emptyTurn->IsNull());
    auto emptyMirror = Typed<P>(empty.Transform(CqvImage::TransformFlipVertical));
    EXPECT_TRUE(emptyMirror->IsNull());
}

TYPED_TEST(Geometry, ViewsStayInsideTheirRectangle) {
    using P = TypeParam;
    // A 6 x 4 buffer; the view is the 2 x 3 rectangle at column 2, row 0.
    const int line = 6 * static_cast<int>(sizeof(P));
    std::vector<P> buffer(6 * 4);
    for (int i = 0; i < 24; ++i)
        buffer[i] = PixelOf<P>(i);
    const std::vector<P> before = buffer;
    // The view works directly on the buffer. The pointer is the buffer's start, not the view's
    // first pixel; column and row are applied to it, so view[0][0] is buffer[2].
    CqvImageT<P> view(2, 0, 2, 3, line, reinterpret_cast<unsigned char*>(buffer.data()));

    view.FlipVertical();
    for (int i = 0; i < 24; ++i) {
        const int x = i % 6, y = i / 6;
        // Columns 0, 1, 4 and 5 and the whole of row 3 are guards that the flip must leave alone.
        // Inside, buffer[14] at (2, 2) must now hold before[2].
        if (x < 2 || x >= 4 || y >= 3)
            ASSERT_TRUE(buffer[i] == before[i]) << "outside the view at " << x << "," << y;
        else
            ASSERT_TRUE(buffer[i] == before[(2 - y) * 6 + x]);
    }

    // The top-bottom mirror of a view copies the view's pixels only.
    auto mirrored = Typed<P>(view.Transform(CqvImage::TransformFlipVertical));
    ASSERT_EQ(mirrored->GetWidth(), 2);
    // The view was already flipped in place, so mirroring it again gives the original row order,
    // and the results are compared with before.
    EXPECT_TRUE((*mirrored)[0][1] == before[0 * 6 + 3]);
    EXPECT_TRUE((*mirrored)[2][0] == before[2 * 6 + 2]);

    // Crop and turns of a view read through its rows.
    auto crop = Typed<P>(view.Crop(1, 1, 1, 2, nullptr));
    EXPECT_TRUE((*crop)[1][0] == view[2][1]);
    auto turned = Typed<P>(view.TurnRight());
    // The turned view is 3 wide, so its top-left pixel lands in column 2.
    EXPECT_TRUE((*turned)[0][2] == view[0][0]);
}

TEST(GeometryFlip, OddHeightKeepsTheMiddleRow) {
    CqvImageT<CqvGrayT<unsigned char>> image(2, 3, false);
    Fill(image);
    image.FlipVertical();
    // The expected seeds name the source pixel: 20 is row 2, 10 the middle row and 1 is column 1
    // of row 0.
    EXPECT_EQ(image[0][0].value, PixelOf<CqvGrayT<unsigned char>>(20).value);
    EXPECT_EQ(image[1][0].value, PixelOf<CqvGrayT<unsigned char>>(10).value);
    EXPECT_EQ(image[2][1].value, PixelOf<CqvGrayT<unsigned char>>(1).value);
    CqvImageT<CqvGrayT<unsigned char>> one(3, 1, false);
    Fill(one);
    one.FlipVertical();
    EXPECT_EQ(one[0][2].value, PixelOf<CqvGrayT<unsigned char>>(2).value);
}

TEST(GeometryWorld, DescribesTheImagesOwnPixels) {
    CqvImageT<CqvColor> colour(5, 3, true);
    std::unique_ptr<CGrafPort> world(colour.GetGWorld());
    ASSERT_NE(world, nullptr);
    // The descriptor points at the image's own buffer, so it is usable only while the image lives.
    // The descriptor itself belongs to the caller, hence the unique_ptr.
    EXPECT_EQ(world->baseAddr, colour.GetData());
    EXPECT_EQ(world->rowBytes, colour.GetLineLength());
    EXPECT_EQ(world->pixelFormat, 24u);
    EXPECT_EQ(world->top, 0);
    EXPECT_EQ(world->bottom, 3);
    EXPECT_EQ(world->right, 5);

    CqvImageT<CqvRGBA> rgba(2, 2, true);
    world.reset(rgba.GetGWorld());
    EXPECT_EQ(world->pixelFormat, 0x42475241u);
    CqvImageT<CqvGrayT<unsigned char>> grey(2, 2, true);
    world.reset(grey.GetGWorld());
    EXPECT_EQ(world->pixelFormat, 8u);
    CqvImageT<CqvGrayT<unsigned short>> grey16(2, 2, true);
    world.reset(grey16.GetGWorld());
    // 16-bit grey still gets a descriptor, but with pixel format 0.
    EXPECT_EQ(world->pixelFormat, 0u);

    // No pixels, or bounds beyond 16-bit coordinates: nothing to describe.
    CqvImageT<CqvColor> empty;
    EXPECT_EQ(empty.GetGWorld(), nullptr);
    // 40000 is more than 32767, the largest signed 16-bit coordinate.
    CqvImageT<CqvGrayT<unsigned char>> wide(40000, 1, false);
    EXPECT_EQ(wide.GetGWorld(), nullptr);
}

} // namespace
