/*
 * Covers a mask that keeps contours by frame and id and draws one frame's contours into a grey
 * image on request. Each test builds its outlines, registers them with AddContour, which takes the
 * contour, its id and the frame, and then reads pixels back. The mask stores the caller's pointer,
 * so an outline has to outlive the mask's use of it. The image goes the other way: GetMaskImage
 * hands it to the caller, who frees it.
 */
#include "database/contours/CqvMaskContour.h"
#include "database/contours/CqvPolygon2D.h"
#include "database/contours/CqvPolygon3D.h"
#include "image/model/CqvImageT.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Gray8 = CqvImageT<CqvGrayT<unsigned char>>;
using Gray16 = CqvImageT<CqvGrayT<unsigned short>>;

// The caller keeps the returned polygon alive, because the mask is only given its raw pointer.
std::unique_ptr<CqvPolygon2D> Outline(std::initializer_list<std::pair<double, double>> nodes, int fillMode) {
    auto p = std::make_unique<CqvPolygon2D>();
    for (const auto& [x, y] : nodes)
        p->AppendNode(x, y);
    p->SetFillMode(fillMode);
    return p;
}

// Takes over the image from GetMaskImage and checks its pixel type by dynamic_cast. The result is
// empty on a mismatch, so callers assert it before reading pixels.
template <class Image> std::unique_ptr<Image> MaskImage(CqvMask& mask, int frame) {
    CqvImage* image = mask.GetMaskImage(frame);
    auto* typed = dynamic_cast<Image*>(image);
    EXPECT_NE(typed, nullptr);
    // EXPECT_NE records the failure and goes on, so an image of another type must be freed here,
    // as the returned pointer will not hold it. Deleting a null image does nothing.
    if (!typed)
        delete image;
    return std::unique_ptr<Image>(typed);
}

TEST(MaskContour, FillModeTwoPaintsOutsideTheSquare) {
    CqvMaskContour mask(100, 100, 8);
    auto square = Outline({{20, 20}, {60, 20}, {60, 60}, {20, 60}}, 2);
    mask.AddContour(square.get(), 7, 0);
    auto image = MaskImage<Gray8>(mask, 0);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->GetWidth(), 100);
    ASSERT_EQ(image->GetHeight(), 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // The square is half open: edges at 20 and 60 cover pixels 20 to 59. Mode 2 paints the
            // rest, so pixel 19 and pixel 60 are 255.
            const bool inside = x >= 20 && x < 60 && y >= 20 && y < 60;
            ASSERT_EQ(image->operator[](y)[x].value, inside ? 0 : 255) << x << "," << y;
        }
    EXPECT_EQ(square->GetFillValue(), 1); // the outline is not changed
    EXPECT_EQ(square->GetNodeCount(), 4);
}

TEST(MaskContour, OutsideIsTheComplementOfInsideWhicheverBoxEdgeAnchorsTheDetour) {
    // The first triangle meets its box first on the top edge, the second on the right.
    const std::initializer_list<std::pair<double, double>> shapes[] = {
        {{70.3, 30.6}, {80.9, 70.2}, {40.5, 70.8}},
        {{80.9, 70.2}, {40.5, 70.8}, {70.3, 30.6}},
        {{10.0, 90.5}, {35.2, 95.0}, {20.0, 99.9}, {0.0, 97.0}},
    };
    for (const auto& nodes : shapes) {
        // Same nodes, id and frame in both masks; only the fill mode differs, 0 for the inside and
        // 2 for the outside.
        CqvMaskContour inside(100, 100, 8), outside(100, 100, 8);
        auto in = Outline(nodes, 0);
        auto out = Outline(nodes, 2);
        inside.AddContour(in.get(), 1, 3);
        outside.AddContour(out.get(), 1, 3);
        auto a = MaskImage<Gray8>(inside, 3);
        auto b = MaskImage<Gray8>(outside, 3);
        ASSERT_TRUE(a && b);
        int painted = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                // The two values must add up to 255, so a pixel on the outline belongs to exactly
                // one of the masks, with no gap and no overlap.
                ASSERT_EQ((*a)[y][x].value, 255 - (*b)[y][x].value) << x << "," << y;
                painted += (*a)[y][x].value != 0;
            }
        // Without this, an empty inside and a fully painted outside would also pass as
        // complements.
        EXPECT_GT(painted, 20);
    }
}

// The depth picks both the pixel type and the full value: 16 bits give 65535, 8 bits give 255, and
// the other depths tried give no image at all.
TEST(MaskContour, DepthDecidesTheImageAndItsFillValue) {
    auto square = Outline({{2, 2}, {6, 2}, {6, 6}, {2, 6}}, 0);

    CqvMaskContour sixteen(10, 10, 16);
    sixteen.AddContour(square.get(), 1, 0);
    auto deep = MaskImage<Gray16>(sixteen, 0);
    ASSERT_TRUE(deep);
    EXPECT_EQ((*deep)[3][3].value, 65535);
    EXPECT_EQ((*deep)[1][1].value, 0);
    // Fill mode 0 leaves the mask's value as the contour's.
    EXPECT_EQ(square->GetFillValue(), 65535);

    CqvMaskContour eight(10, 10, 8);
    eight.AddContour(square.get(), 1, 0);
    auto shallow = MaskImage<Gray8>(eight, 0);
    ASSERT_TRUE(shallow);
    EXPECT_EQ((*shallow)[3][3].value, 255);
    // The same outline was left at 65535 by the first mask; drawing it in the 8-bit mask
    // overwrites that with 255.
    EXPECT_EQ(square->GetFillValue(), 255);

    for (int bits : {0, 1, 12, 32}) {
        CqvMaskContour other(10, 10, bits);
        other.AddContour(square.get(), 1, 0);
        EXPECT_EQ(other.GetMaskImage(0), nullptr) << bits;
    }
}

// Contours that are not drawn still leave a valid image, all zero, rather than a null one.
TEST(MaskContour, OnlyFillModesZeroAndTwoDraw) {
    CqvMaskContour mask(10, 10, 8);
    auto ignored = Outline({{2, 2}, {6, 2}, {6, 6}, {2, 6}}, 1);
    CqvPolygon3D spatial; // not a 2-D contour: skipped
    spatial.AppendNode(0, 0, 1);
    mask.AddContour(ignored.get(), 1, 0);
    mask.AddContour(&spatial, 2, 0);
    auto image = MaskImage<Gray8>(mask, 0);
    ASSERT_TRUE(image);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ((*image)[y][x].value, 0);
}

TEST(MaskContour, FrameTables) {
    CqvMaskContour mask(20, 10, 8);
    EXPECT_EQ(mask.GetKind(), 0);
    // A frame without contours yields an empty table, and below an all-zero image of the mask's
    // full size.
    EXPECT_TRUE(mask.FindFrameContours(4).empty());
    auto empty = MaskImage<Gray8>(mask, 4);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetWidth(), 20);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ((*empty)[y][x].value, 0);

    auto a = Outline({{1, 1}, {5, 1}, {5, 5}}, 0);
    auto b = Outline({{1, 1}, {5, 1}, {5, 5}}, 0);
    mask.AddContour(a.get(), 3, 1);
    mask.AddContour(b.get(), 3, 1); // replaces a
    // The table is keyed by id, so the second contour with id 3 takes the place of the first and
    // the size stays 1.
    ASSERT_EQ(mask.FindFrameContours(1).size(), 1u);
    EXPECT_EQ(mask.FindFrameContours(1).at(3), b.get());
    EXPECT_FALSE(mask.IsEmpty(1));

    mask.RemoveContour(9, 2); // unknown id: the frame gets an empty entry
    EXPECT_TRUE(mask.IsEmpty(2));
    EXPECT_EQ(mask.GetFrameContours(2).size(), 0u);
    // Removing the last contour makes the frame empty again, which IsEmpty reports just as for
    // frame 8, which was not used before.
    mask.RemoveContour(3, 1);
    EXPECT_TRUE(mask.IsEmpty(1));
    EXPECT_TRUE(mask.IsEmpty(8));
    EXPECT_EQ(b->GetNodeCount(), 3); // the contour itself lives on
}

} // namespace
