// Saver settings, refused images, format details the loaders rely on, and
// TIFF band writing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "image/files/CqvBMPSaver.h"
#include "image/files/CqvImageFloat.h"
#include "image/files/CqvImageLoader.h"
#include "image/files/CqvJPGSaver.h"
#include "image/files/CqvPNGSaver.h"
#include "image/files/CqvPNMSaver.h"
#include "image/files/CqvTIFFSaver.h"
#include "image/tests/ImageFileTestUtil.h"

namespace {

TEST(ImageSavers, CloneKeepsTheSettings) {
    CqvJPGSaver jpg;
    jpg.m_quality = 40, jpg.m_progressive = true, jpg.m_optimize = true, jpg.m_smoothing = 7;
    // Clone hands an object to the caller, who owns it. The cast shows that the copy has the same
    // saver type before its settings are read.
    std::unique_ptr<CqvJPGSaver> j(dynamic_cast<CqvJPGSaver*>(jpg.Clone()));
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->m_quality, 40);
    EXPECT_TRUE(j->m_progressive && j->m_optimize);
    EXPECT_EQ(j->m_smoothing, 7);
    CqvPNGSaver png;
    png.m_compressionLevel = 2, png.m_interlaced = true;
    std::unique_ptr<CqvPNGSaver> p(dynamic_cast<CqvPNGSaver*>(png.Clone()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_compressionLevel, 2);
    EXPECT_TRUE(p->m_interlaced);
    CqvTIFFSaver tif;
    tif.m_compression = 2;
    std::unique_ptr<CqvTIFFSaver> t(dynamic_cast<CqvTIFFSaver*>(tif.Clone()));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_compression, 2);
}

TEST(ImageSavers, MissingFolderAndUnheldTypesGiveFalse) {
    imgtest::TempDir dir;
    CqvImageT<CqvColor> colour(4, 3, true);
    CqvImageFloat flt(4, 3, true);
    CqvImageT<CqvGrayT<double>> dbl(4, 3, true);
    CqvBMPSaver bmp;
    CqvPNMSaver pnm;
    CqvJPGSaver jpg;
    CqvPNGSaver png;
    CqvTIFFSaver tif;
    CqvImageSaver* savers[] = {&bmp, &pnm, &jpg, &png, &tif};
    // Each saver is refused twice before it succeeds, so a failed Save must leave it usable. The
    // names carry no extension: the saver object decides the format.
    for (CqvImageSaver* saver : savers) {
        EXPECT_FALSE(saver->Save(colour, dir.File("no/such/folder/x").c_str()));
        EXPECT_FALSE(saver->Save(dbl, dir.File("double").c_str()));
        EXPECT_TRUE(saver->Save(colour, dir.File("colour").c_str()));
    }
    // Only TIFF holds float grey.
    for (CqvImageSaver* saver : {static_cast<CqvImageSaver*>(&bmp), static_cast<CqvImageSaver*>(&pnm),
                                 static_cast<CqvImageSaver*>(&jpg), static_cast<CqvImageSaver*>(&png)})
        EXPECT_FALSE(saver->Save(flt, dir.File("float").c_str()));
    EXPECT_TRUE(tif.Save(flt, dir.File("float.tif").c_str()));
}

TEST(ImageSavers, PngCompressionLevelIsClamped) {
    imgtest::TempDir dir;
    CqvImageT<CqvGrayT<unsigned char>> grey(3, 3, true);
    CqvPNGSaver png;
    // Save writes the clamped level back into the setting, so the member is checked after the
    // call, once for each end of the range 0 to 9.
    png.m_compressionLevel = 12;
    EXPECT_TRUE(png.Save(grey, dir.File("a.png").c_str()));
    EXPECT_EQ(png.m_compressionLevel, 9);
    png.m_compressionLevel = -3;
    EXPECT_TRUE(png.Save(grey, dir.File("b.png").c_str()));
    EXPECT_EQ(png.m_compressionLevel, 0);
}

// Higher settings never give larger files, the lowest stores the rows, and
// every setting reads back to the same pixels.
TEST(ImageSavers, PngLevelsTradeSizeForTime) {
    imgtest::TempDir dir;
    CqvImageT<CqvColor> image(300, 200, false);
    imgtest::FillSmooth(image);
    CqvImageLoader loader;
    // Level 0 is compared with the raw pixel bytes instead, so this is first read at level 1,
    // after level 0 has set it.
    std::uintmax_t previous = 0;
    for (int level = 0; level <= 9; ++level) {
        CqvPNGSaver png;
        png.m_compressionLevel = level;
        const std::string path = dir.File("l" + std::to_string(level) + ".png");
        ASSERT_TRUE(png.Save(image, path.c_str()));
        const std::uintmax_t size = std::filesystem::file_size(path);
        // The pixels take 300 * 200 * 3 = 180000 bytes, and stored rows add the PNG framing on
        // top. Later levels may tie with the one before, hence less or equal.
        if (level == 0)
            EXPECT_GT(size, 300u * 200 * 3);
        else
            EXPECT_LE(size, previous) << level;
        previous = size;
        std::unique_ptr<CqvImage> back(loader.Load(path.c_str()));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(imgtest::MaxDifference(image, *back), 0) << level;
    }
}

TEST(ImageSavers, BmpAndPnmLayouts) {
    imgtest::TempDir dir;
    CqvImageT<CqvGrayT<unsigned char>> grey(5, 2, true);
    ASSERT_TRUE(CqvBMPSaver().Save(grey, dir.File("g.bmp").c_str()));
    const auto bmp = imgtest::ReadBytes(dir.File("g.bmp"));
    // The pixels begin after 14 bytes of file header, 40 of bitmap header and 256 * 4 of palette,
    // 1078 together. A row of 5 pixels grows to 8 bytes, and there are two rows.
    ASSERT_EQ(bmp.size(), 1078u + 8 * 2); // rows padded to 8 bytes after a 256-entry palette
    // The offset of the pixels is stored low byte first.
    EXPECT_EQ(bmp[10] | bmp[11] << 8, 1078);
    EXPECT_EQ(bmp[34], 16); // image size 8 x height
    ASSERT_TRUE(CqvPNMSaver().Save(grey, dir.File("g.pgm").c_str()));
    // PNM rows have no padding, so 5 x 2 pixels are just 10 bytes after the text.
    EXPECT_EQ(imgtest::ReadBytes(dir.File("g.pgm")).size(), std::string("P5\n5 2\n255\n").size() + 10);
    CqvImageT<CqvRGBA> rgba(2, 1, true);
    ASSERT_TRUE(CqvPNMSaver().Save(rgba, dir.File("c.ppm").c_str()));
    const auto ppm = imgtest::ReadBytes(dir.File("c.ppm"));
    EXPECT_EQ(std::string(ppm.begin(), ppm.begin() + 2), "P6");
    // Two pixels take 6 bytes: the format holds three channels and alpha is dropped.
    EXPECT_EQ(ppm.size(), std::string("P6\n2 1\n255\n").size() + 6);
}

TEST(TiffBands, BandsGiveTheSameFileAsSave) {
    imgtest::TempDir dir;
    for (int compression : {0, 1}) {
        CqvImageT<CqvColor16> whole(9, 15, false);
        imgtest::FillPattern(whole, 3);
        CqvTIFFSaver saver;
        // The same saver and setting serve both files, because the comparison below is byte for
        // byte.
        saver.m_compression = compression;
        ASSERT_TRUE(saver.Save(whole, dir.File("whole.tif").c_str()));
        ASSERT_TRUE(saver.Open(16, 9, 15, dir.File("bands.tif").c_str()));
        EXPECT_FALSE(saver.Open(16, 9, 15, dir.File("again.tif").c_str())); // one file at a time
        // The bands hold rows 0 to 9 and 10 to 14, in order and without overlap, which adds up to
        // the 15 rows announced to Open. The refused second Open must not have disturbed the file
        // in progress.
        std::unique_ptr<CqvImage> top(qvCropImage(whole, 0, 0, 9, 10));
        std::unique_ptr<CqvImage> bottom(qvCropImage(whole, 0, 10, 9, 5));
        EXPECT_TRUE(saver.WriteBand(*top));
        EXPECT_TRUE(saver.WriteBand(*bottom));
        EXPECT_TRUE(saver.Close());
        EXPECT_EQ(imgtest::ReadBytes(dir.File("whole.tif")), imgtest::ReadBytes(dir.File("bands.tif")));
    }
}

TEST(TiffBands, RefusesOtherTypesWidthsAndRowsPastTheEnd) {
    imgtest::TempDir dir;
    CqvTIFFSaver saver;
    CqvImageT<CqvColor> band(8, 4, true);
    EXPECT_FALSE(saver.WriteBand(band)); // nothing open
    // The arguments are the pixel type, width and full height. Every band must match the first
    // two, and the rows of all bands together may not exceed the third.
    ASSERT_TRUE(saver.Open(2, 8, 10, dir.File("b.tif").c_str()));
    // A clone made while the file is open has no file of its own.
    std::unique_ptr<CqvTIFFSaver> clone(dynamic_cast<CqvTIFFSaver*>(saver.Clone()));
    EXPECT_FALSE(clone->WriteBand(band));
    CqvImageT<CqvRGBA> otherType(8, 4, true);
    CqvImageT<CqvColor> otherWidth(7, 4, true);
    EXPECT_FALSE(saver.WriteBand(otherType));
    EXPECT_FALSE(saver.WriteBand(otherWidth));
    // The two refused bands used up no rows, so 4 + 4 of the 10 rows still fit.
    EXPECT_TRUE(saver.WriteBand(band));
    EXPECT_TRUE(saver.WriteBand(band));
    EXPECT_FALSE(saver.WriteBand(band)); // 12 rows into 10
    // Close succeeds although only 8 of the 10 rows were accepted.
    EXPECT_TRUE(saver.Close());
    clone.reset();
    // Closing ends the band writing, so a matching band is refused again, as it was before Open.
    EXPECT_FALSE(saver.WriteBand(band));
}

} // namespace
