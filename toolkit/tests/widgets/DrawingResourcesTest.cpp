#include "toolkit/widgets/CgdIcon.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/drawing/CqvBitmapData.h"
#include "toolkit/drawing/CqvBitmapInfo.h"
#include "toolkit/drawing/CqvBitmapList.h"
#include "toolkit/drawing/CqvBrush.h"
#include "toolkit/drawing/CqvFont.h"
#include "toolkit/drawing/CqvPen.h"
#include "toolkit/drawing/CqvRegion.h"

#include "image/model/CqvImageT.h"
#include "platform/win/CpfResourceTable.h"

#include <gtest/gtest.h>

#include <QRegion>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace {

// A resource picture of one colour per column band of width 16.
void AddStrip(int id, int width, int height, std::vector<std::array<std::uint8_t, 3>> bandColours) {
    CpfResourceBitmap b;
    b.width = width;
    b.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto& c = bandColours[static_cast<std::size_t>(x / 16) % bandColours.size()];
            b.bgr.insert(b.bgr.end(), {c[2], c[1], c[0]}); // stored blue, green, red
        }
    ASSERT_TRUE(CpfResourceTable::AddBitmap(id, std::move(b)));
}

CqvColor ImagePixel(const CqvBitmap& bitmap, int x, int y) {
    const auto* image = dynamic_cast<const CqvImageT<CqvColor>*>(bitmap.GetData()->image);
    return image ? (*image)[y][x] : CqvColor(1, 2, 3);
}

} // namespace

TEST(DrawingResourcesTest, FontsPensAndBrushes) {
    const CqvFont def;
    EXPECT_TRUE(def.GetFace().IsEmpty());
    EXPECT_EQ(def.GetSize(), 8);
    EXPECT_EQ(def.GetStyle(), 0);
    CqvFont f("Arial", 9, 3);
    f.SetItalic(false);
    EXPECT_TRUE(f.IsBold());
    EXPECT_FALSE(f.IsItalic());
    f.SetUnderline(true);
    EXPECT_EQ(f.GetStyle(), 5);

    struct Kind {
        int kind;
        const char* face;
        int size, style;
    };
    const Kind kinds[] = {
        {0, "Tahoma", 8, 0},      {4, "Tahoma", 8, 0},      {1, "Tahoma", 8, 1}, {2, "Small Fonts", 7, 0},
        {5, "Small Fonts", 7, 0}, {3, "Small Fonts", 7, 1}, {6, "Arial", 10, 0}, {-1, "", 8, 0}};
    for (const Kind& k : kinds) {
        const CqvFont font(k.kind);
        EXPECT_EQ(font.GetFace(), k.face) << k.kind;
        EXPECT_EQ(font.GetSize(), k.size) << k.kind;
        EXPECT_EQ(font.GetStyle(), k.style) << k.kind;
    }
    EXPECT_EQ(CqvFont(3), CqvFont("Small Fonts", 7, 1));

    const CqvPen red(2, 0xFF0000u);
    EXPECT_EQ(red.GetWidth(), 2);
    EXPECT_EQ(red.GetStyle(), 0);
    EXPECT_EQ(red.GetColor().red, 255);
    EXPECT_EQ(red.GetColor().green, 0);
    EXPECT_EQ(red.GetColor().blue, 0);
    EXPECT_NE(red, CqvPen(1, 2, 0xFF0000u));
    const CqvBrush brush(0x010203u, 3, 128);
    EXPECT_EQ(brush.GetColor().red, 1);
    EXPECT_EQ(brush.GetColor().blue, 3);
    EXPECT_EQ(brush, CqvBrush(0x010203u, 3, 128));
    EXPECT_NE(brush, CqvBrush(0x010203u, 3, 127));
}

TEST(DrawingResourcesTest, RegionFlagsAndCopyOnWrite) {
    const CqvRegion unbounded(true), none(false);
    EXPECT_TRUE(unbounded.IsUnbounded());
    EXPECT_TRUE(unbounded.IsEmptyOrUnbounded());
    EXPECT_FALSE(none.IsUnbounded());
    EXPECT_TRUE(none.IsEmptyOrUnbounded());

    const CqvRegion a(CqvRect(0, 0, 10, 10), 0);
    CqvRegion b = a;
    EXPECT_EQ(a.GetData(), b.GetData());
    b.Offset(5, 0);
    EXPECT_NE(a.GetData(), b.GetData());
    EXPECT_TRUE(a.Contains(CqvPoint(0, 0)));
    EXPECT_FALSE(b.Contains(CqvPoint(0, 0)));
    EXPECT_TRUE(b.Contains(CqvPoint(14, 9)));
    EXPECT_FALSE(b.Contains(CqvPoint(15, 9))); // right and bottom are outside
    EXPECT_EQ(a.GetBoundingBox().right, 10);
    EXPECT_EQ(b.GetBoundingBox().left, 5);
    EXPECT_EQ(a, CqvRegion(CqvRect(0, 0, 10, 10), 0)); // same shape, other data

    // Set operations never carry the flag; a flagged operand is its empty shape.
    const CqvRegion u = unbounded.Union(a);
    EXPECT_FALSE(u.IsUnbounded());
    EXPECT_EQ(u, a);
    EXPECT_TRUE(unbounded.Intersect(a).IsEmptyOrUnbounded());

    const CqvRegion ellipse(CqvRect(0, 0, 20, 10), 1);
    EXPECT_TRUE(ellipse.Contains(CqvPoint(10, 5)));
    EXPECT_FALSE(ellipse.Contains(CqvPoint(0, 0)));
}

TEST(DrawingResourcesTest, SetOperationsAgainstPixelTruth) {
    std::mt19937 rng(5);
    auto polygon = [&] {
        std::vector<CqvPoint> p;
        for (int i = 0; i < 5; ++i)
            p.emplace_back(int(rng() % 30), int(rng() % 30));
        return p;
    };
    for (int trial = 0; trial < 10; ++trial) {
        const std::vector<CqvPoint> pa = polygon(), pb = polygon();
        const CqvRegion a(pa.data(), 5, trial % 2 == 0), b(pb.data(), 5, false);
        const CqvRegion ops[4] = {a.Union(b), a.Intersect(b), a.Subtract(b), a.Xor(b)};
        for (int y = -1; y < 31; ++y)
            for (int x = -1; x < 31; ++x) {
                const bool ia = a.Contains(CqvPoint(x, y)), ib = b.Contains(CqvPoint(x, y));
                const bool expected[4] = {ia || ib, ia && ib, ia && !ib, ia != ib};
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(ops[k].Contains(CqvPoint(x, y)), expected[k]) << k << " at " << x << "," << y;
            }
    }
}

TEST(DrawingResourcesTest, BitmapsFromResourcesAndFiles) {
    AddStrip(9101, 96, 16,
             {{0, 0, 0}, {128, 128, 128}, {192, 192, 192}, {255, 255, 255}, {10, 20, 30}, {1, 1, 1}});
    const CqvBitmapList list(9101, 16);
    EXPECT_EQ(list.GetTotalWidth(), 96);
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_EQ(list.GetImageX(2), 32);
    const CqvBitmap& asBitmap = list;
    EXPECT_EQ(asBitmap.GetWidth(), 16); // the strip's own width, through the base
    EXPECT_EQ(list.GetHeight(), 16);
    EXPECT_EQ(CqvBitmapList(CqvBitmap(9101, false)).GetWidth(), 96);

    // Colour mapping onto the button colours: text, shadow, face, highlight.
    CqvBitmap mapped(9101, true);
    mapped.MakeImage();
    const int faces[][3] = {{0, 0, 0}, {128, 128, 128}, {212, 208, 200}, {255, 255, 255}, {10, 20, 30}};
    for (int band = 0; band < 5; ++band) {
        const CqvColor c = ImagePixel(mapped, band * 16 + 3, 4);
        EXPECT_EQ(c.red, faces[band][0]) << band;
        EXPECT_EQ(c.green, faces[band][1]) << band;
        EXPECT_EQ(c.blue, faces[band][2]) << band;
    }
    CqvBitmap unmapped(9101, false);
    unmapped.MakeImage();
    EXPECT_EQ(ImagePixel(unmapped, 2 * 16, 0).red, 192);

    const CqvBitmap missing(987654, true);
    EXPECT_EQ(missing.GetWidth(), -1);
    EXPECT_EQ(missing.GetHeight(), -1);

    // A file: a 4 x 2 portable pixmap.
    const auto path = std::filesystem::temp_directory_path() / "tf-draw-bitmap.ppm";
    {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n4 2\n255\n";
        for (int i = 0; i < 8; ++i)
            out.put(char(10 * i)).put(char(1)).put(char(2));
    }
    const CqvBitmap fromFile(CqvString(path.string().c_str()));
    EXPECT_EQ(fromFile.GetWidth(), 4);
    EXPECT_EQ(fromFile.GetHeight(), 2);
    EXPECT_EQ(fromFile.GetData()->handle, nullptr);
    CqvBitmapInfo info(-1, CqvString(path.string().c_str()), CqvColor(0, 0, 0), 2, 0);
    std::unique_ptr<CqvBitmap> strip(info.CreateBitmap());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetWidth(), 2);
    EXPECT_EQ(info.imageWidth, 2);
    std::filesystem::remove(path);
    EXPECT_EQ(CqvBitmap(CqvString("/nonexistent/tf-none.png")).GetWidth(), -1);
    CpfResourceTable::RemoveBitmap(9101);
}

TEST(DrawingResourcesTest, ComposeWithMaskAndCacheKeys) {
    AddStrip(9102, 2, 1, {{200, 200, 200}});
    AddStrip(9103, 2, 1, {{255, 255, 255}});
    CqvBitmap image(9102, false), whiteMask(9103, false);
    image.MakeImage();
    whiteMask.MakeImage();
    image.ComposeWithMask(whiteMask, CqvColor(0, 0, 0));
    EXPECT_EQ(ImagePixel(image, 0, 0).red, 199);

    AddStrip(9104, 2, 1, {{0, 0, 0}});
    CqvBitmapInfo info(9102, -1, -1, 9104);
    info.SetColorId(22); // pale yellow
    info.SetBitmapColorId(12);
    std::unique_ptr<CqvBitmap> composed(info.CreateBitmap());
    ASSERT_NE(composed, nullptr);
    const CqvColor c = ImagePixel(*composed, 1, 0);
    EXPECT_EQ(c.red, 255);
    EXPECT_EQ(c.green, 255);
    EXPECT_EQ(c.blue, 126);
    EXPECT_EQ(composed->GetData()->colorId, 12);

    // Without images (a missing mask) nothing changes.
    CqvBitmap untouched(9102, false);
    untouched.MakeImage();
    untouched.ComposeWithMask(CqvBitmap(987654, false), CqvColor(0, 0, 0));
    EXPECT_EQ(ImagePixel(untouched, 0, 0).red, 200);

    CqvBitmapInfo keyed(7, CqvColor(1, 2, 3), -1, -1);
    EXPECT_EQ(keyed.GetCacheKey(), std::make_pair(7, 0x030201));
    keyed.SetColorId(12);
    EXPECT_EQ(keyed.GetCacheKey(), std::make_pair(7, 12 + 0x1000000));
    CqvColor face;
    ClfLookAndFeelHandler::GetSysColor(12, face);
    EXPECT_EQ(keyed.GetColor().red, face.red);

    CqvBitmapInfo copy = keyed;
    EXPECT_EQ(copy, keyed);
    copy.altName = CqvString("other");
    EXPECT_NE(copy, keyed);
    for (int id : {9102, 9103, 9104})
        CpfResourceTable::RemoveBitmap(id);
}

TEST(DrawingResourcesTest, IconsPairTwoPicturesAndSortStably) {
    const CgdIcon masked(1, 2, 3);
    EXPECT_EQ(masked.expanded.resourceId, 1);
    EXPECT_EQ(masked.normal.resourceId, 2);
    EXPECT_EQ(masked.normal.maskResourceId, 3);
    EXPECT_EQ(masked.expanded.colorId, 0);
    const CgdIcon strip(5, 0, 1, 16, CqvColor(255, 0, 255));
    EXPECT_EQ(strip.expanded.index, 0);
    EXPECT_EQ(strip.normal.index, 1);
    EXPECT_EQ(strip.normal.transparent, 1);
    EXPECT_EQ(strip.normal.imageWidth, 16);
    EXPECT_EQ(CgdIcon(1, 2), CgdIcon(CqvBitmapInfo(1, -1), CqvBitmapInfo(2, -1)));

    // No icon orders before another, so sorting keeps the order.
    std::vector<std::pair<CgdIcon, int>> rows;
    for (int i = 0; i < 40; ++i)
        rows.emplace_back(CgdIcon(i % 3, i % 5), i);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].second, i);
}
