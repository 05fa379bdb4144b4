// Saving then loading gives the pixels back, for every saver option and pixel
// type each format holds; LoadTile equals the crop of Load at edges and corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "image/files/CqvBMPSaver.h"
#include "image/files/CqvImageLoader.h"
#include "image/files/CqvJPGSaver.h"
#include "image/files/CqvPNGSaver.h"
#include "image/files/CqvPNMSaver.h"
#include "image/files/CqvTIFFSaver.h"
#include "image/tests/ImageFileTestUtil.h"

namespace {

// One saver set-up with the image it is fed and the result expected back.
struct TripCase {
    std::string name;
    std::string ext;
    int type;
    // A factory rather than a saver: each test calls it for a new object and owns the result.
    std::function<CqvImageSaver*()> saver;
    int storedType = 0;   // the type the format holds it as; 0: type itself
    // Largest channel difference allowed. A value above 0 also makes the test use the smooth fill.
    double tolerance = 0; // JPEG loses a little
};

// Builds 75 cases: 24 PNG, 21 TIFF, 6 BMP, 6 PNM and 18 JPEG. The options are part of the name, as
// in png_t4_l9_i, which keeps the names distinct.
std::vector<TripCase> Cases() {
    std::vector<TripCase> cases;
    for (int type : {1, 2, 4, 8, 16, 32}) {
        for (int level : {0, 9})
            for (bool interlaced : {false, true})
                cases.push_back(
                    {"png_t" + std::to_string(type) + "_l" + std::to_string(level) + (interlaced ? "_i" : ""),
                     "png", type, [=] {
                         // The lambda captures by value because it runs long after the loop
                         // variables are gone.
                         auto* s = new CqvPNGSaver;
                         s->m_compressionLevel = level;
                         s->m_interlaced = interlaced;
                         return s;
                     }});
    }
    // Type 64 is tried with TIFF only.
    for (int type : {1, 2, 4, 8, 16, 32, 64})
        for (int compression : {0, 1, 2})
            cases.push_back(
                {"tif_t" + std::to_string(type) + "_c" + std::to_string(compression), "tif", type, [=] {
                     auto* s = new CqvTIFFSaver;
                     s->m_compression = compression;
                     return s;
                 }});
    // BMP and PNM hold 8-bit types; the others go through the image conversion.
    // An 8-bit grey bitmap reads back as colours through its grey palette.
    const int bmpStored[][2] = {{1, 2}, {2, 2}, {4, 4}, {8, 2}, {16, 2}, {32, 4}};
    const int pnmStored[][2] = {{1, 1}, {2, 2}, {4, 2}, {8, 1}, {16, 2}, {32, 2}};
    for (const auto& t : bmpStored)
        cases.push_back({"bmp_t" + std::to_string(t[0]), "bmp", t[0], [] { return new CqvBMPSaver; }, t[1]});
    for (const auto& t : pnmStored)
        cases.push_back({"pnm_t" + std::to_string(t[0]), "ppm", t[0], [] { return new CqvPNMSaver; }, t[1]});
    // JPEG shares the PNM pairs. Option 0 is plain, 1 progressive, 2 optimized with smoothing; all
    // accept a difference of up to 10.
    for (const auto& t : pnmStored)
        for (int option = 0; option < 3; ++option)
            cases.push_back({"jpg_t" + std::to_string(t[0]) + "_o" + std::to_string(option), "jpg", t[0],
                             [=] {
                                 auto* s = new CqvJPGSaver;
                                 s->m_quality = 95;
                                 s->m_progressive = option == 1;
                                 s->m_optimize = option == 2;
                                 s->m_smoothing = option == 2 ? 10 : 0;
                                 return s;
                             },
                             t[1], 10});
    return cases;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TripCase. Failures then print the case name instead of raw bytes.
void PrintTo(const TripCase& c, std::ostream* os) {
    *os << c.name;
}

class RoundTrip : public ::testing::TestWithParam<TripCase> {};

TEST_P(RoundTrip, SaveThenLoadKeepsPixelsAndTilesMatchTheCrop) {
    const TripCase& c = GetParam();
    imgtest::TempDir dir;
    const std::string path = dir.File("image." + c.ext);
    // Odd sizes exercise the row padding.
    std::unique_ptr<CqvImage> source(qvNewImageOfType(c.type, 37, 23));
    ASSERT_NE(source, nullptr);
    // JPEG loses most at sharp changes, so lossy cases get smooth content that can stay within the
    // tolerance; exact formats get the harder pattern.
    if (c.tolerance > 0)
        imgtest::FillSmooth(*source);
    else
        imgtest::FillPattern(*source, static_cast<unsigned>(c.type));
    std::unique_ptr<CqvImageSaver> saver(c.saver());
    ASSERT_TRUE(saver->Save(*source, path.c_str()));

    CqvImageLoader loader;
    std::unique_ptr<CqvImage> loaded(loader.Load(path.c_str()));
    ASSERT_NE(loaded, nullptr);
    std::unique_ptr<CqvImage> expected;
    // Stays null when the format holds the source type itself, as for {4, 4}; the source is then
    // the reference.
    if (c.storedType != 0 && c.storedType != c.type)
        expected.reset(qvConvertedCopy(*source, c.storedType));
    const CqvImage& want = expected ? *expected : *source;
    const double difference = imgtest::MaxDifference(want, *loaded);
    // Both bounds are needed: a negative result would pass the tolerance check alone.
    EXPECT_GE(difference, 0);
    EXPECT_LE(difference, c.tolerance);

    // The whole image, its four corners, the last pixel, one full row and the last column. The
    // corner tiles end exactly at the edges: 32 + 5 = 37 and 19 + 4 = 23.
    const int rects[][4] = {{0, 0, 37, 23}, {0, 0, 5, 4},   {32, 0, 5, 4},  {0, 19, 5, 4},
                            {32, 19, 5, 4}, {36, 22, 1, 1}, {0, 10, 37, 1}, {36, 0, 1, 23}};
    for (const auto& r : rects) {
        std::unique_ptr<CqvImage> tile(loader.LoadTile(path.c_str(), r[0], r[1], r[2], r[3]));
        // The crop is taken from the loaded image, not the source, so JPEG losses are the same on
        // both sides and even lossy tiles must match exactly.
        std::unique_ptr<CqvImage> crop(qvCropImage(*loaded, r[0], r[1], r[2], r[3]));
        ASSERT_NE(tile, nullptr) << r[0] << "," << r[1];
        ASSERT_NE(crop, nullptr);
        EXPECT_EQ(imgtest::MaxDifference(*tile, *crop), 0)
            << r[0] << "," << r[1] << " " << r[2] << "x" << r[3];
    }
    // One pixel past the right or bottom edge, and negative corners, give null.
    for (const auto& r : {std::array<int, 4>{33, 0, 5, 4}, std::array<int, 4>{0, 20, 5, 4},
                          std::array<int, 4>{-1, 0, 5, 4}, std::array<int, 4>{0, -1, 5, 4}}) {
        // 33 + 5 = 38 and 20 + 4 = 24 overrun 37 x 23 by one; such tiles are refused, not clipped.
        std::unique_ptr<CqvImage> tile(loader.LoadTile(path.c_str(), r[0], r[1], r[2], r[3]));
        EXPECT_EQ(tile, nullptr);
    }
}

// GoogleTest wants these names unique and made of letters, digits and underscores, which limits
// what Cases may put in them.
INSTANTIATE_TEST_SUITE_P(Savers, RoundTrip, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TripCase>& info) { return info.param.name; });

// Tiles of the reference files written by other programs, where the loaders
// read rectangles themselves (PNM, JPEG, TIFF) or crop (BMP, PNG).
TEST(LoadTile, EqualsCropOfLoadForReferenceFiles) {
    const char* files[] = {"rgb24.bmp", "pal4.bmp",        "rgb16.ppm",   "grey8.pgm",  "rgb.jpg",
                           "grey.jpg",  "progressive.jpg", "palette.png", "planes.tif", "palette.tif",
                           "lzw.tif",   "miniswhite.tif",  "float.tif"};
    CqvImageLoader loader;
    for (const char* file : files) {
        const std::string path = imgtest::DataPath(std::string("ref/") + file);
        std::unique_ptr<CqvImage> whole(loader.Load(path.c_str()));
        ASSERT_NE(whole, nullptr) << file;
        const int w = whole->GetWidth(), h = whole->GetHeight();
        // Rectangles follow each file's size and need at least 3 x 3 pixels to stay inside. For 8
        // x 6 the fifth is {5, 4, 3, 2}, ending at the bottom-right corner; the last leaves out a
        // one-pixel border.
        const int rects[][4] = {{0, 0, w, h},     {0, 0, 2, 2},         {w - 2, 0, 2, 2},
                                {0, h - 2, 2, 2}, {w - 3, h - 2, 3, 2}, {1, 1, w - 2, h - 2}};
        for (const auto& r : rects) {
            std::unique_ptr<CqvImage> tile(loader.LoadTile(path.c_str(), r[0], r[1], r[2], r[3]));
            std::unique_ptr<CqvImage> crop(qvCropImage(*whole, r[0], r[1], r[2], r[3]));
            ASSERT_NE(tile, nullptr) << file;
            EXPECT_EQ(imgtest::MaxDifference(*tile, *crop), 0) << file << " at " << r[0] << "," << r[1];
        }
        // Starts in the last column but is 2 wide, so it ends one pixel past the edge and must
        // give null.
        std::unique_ptr<CqvImage> outside(loader.LoadTile(path.c_str(), w - 1, 0, 2, 1));
        EXPECT_EQ(outside, nullptr) << file;
    }
}

// Colour TIFF rows take their blue-first order in groups of pixels: widths
// on either side of every group size, and tiles starting inside a group.
TEST(RoundTripTiff, ColourRowsOfEveryGroupWidthKeepTheirPixels) {
    imgtest::TempDir dir;
    CqvImageLoader loader;
    // The widths surround 8, 16, 24, 32 and 48 by one on each side, with 1, 5 and 65 besides, so
    // that rows end with different numbers of left-over pixels.
    for (int width : {1, 5, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 47, 48, 49, 65}) {
        std::unique_ptr<CqvImage> source(qvNewImageOfType(2, width, 3));
        ASSERT_NE(source, nullptr);
        imgtest::FillPattern(*source, static_cast<unsigned>(width));
        const std::string path = dir.File("w" + std::to_string(width) + ".tif");
        ASSERT_TRUE(CqvTIFFSaver().Save(*source, path.c_str()));
        std::unique_ptr<CqvImage> loaded(loader.Load(path.c_str()));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(imgtest::MaxDifference(*source, *loaded), 0) << width;
        // Tiles start at columns 1 to 3 and run to the right edge: width 5 gives tiles 4, 3 and 2
        // wide, width 1 gives none. They take the last two of the three rows, so the row offset is
        // tested too.
        for (int x = 1; x < std::min(width, 4); ++x) {
            std::unique_ptr<CqvImage> tile(loader.LoadTile(path.c_str(), x, 1, width - x, 2));
            // Cropping the source is enough here, because this format must return the pixels
            // exactly.
            std::unique_ptr<CqvImage> crop(qvCropImage(*source, x, 1, width - x, 2));
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(imgtest::MaxDifference(*crop, *tile), 0) << width << " from " << x;
        }
    }
}

} // namespace
