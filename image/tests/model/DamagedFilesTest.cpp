// Truncated, corrupted and oversized files fail cleanly in every loader.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <zlib.h>

#include "image/files/CqvImageLoader.h"
#include "image/files/CqvTIFFSaver.h"
#include "image/tests/ImageFileTestUtil.h"

namespace {

// Files whose format fails a short read (a cut JPEG is still decoded, its
// missing part filled by the library), with the length below which every cut
// must fail: a TIFF directory ends with the offset of the next one, which the
// library does without, and the colour map that ends palette.tif is only
// needed to show colours (without it the library reads the indices as grey).
struct Strict {
    const char* file;
    std::int64_t certain; // 0: the whole file; below 0: counted from the end
};
const Strict kStrictFiles[] = {
    {"rgb24.bmp", 0}, {"pal8.bmp", 0},      {"pal4.bmp", 0},    {"mono1.bmp", 0},    {"v4.bmp", 0},
    {"grey8.pgm", 0}, {"rgb16.ppm", 0},     {"rgb10.ppm", 0}, {"palette.png", 0}, {"rgb16.png", 0},    {"interlaced.png", 0},
    {"lzw.tif", -4},  {"packbits.tif", -4}, {"planes.tif", -4}, {"palette.tif", 44}, {"float.tif", -4}};
const char* kAllFiles[] = {"rgb24.bmp",       "pal8.bmp",     "pal4.bmp",   "mono1.bmp",      "v4.bmp",
                           "grey8.pgm",       "rgb16.ppm",    "grey12.pgm", "rgb.jpg",        "grey.jpg",
                           "progressive.jpg", "palette.png",  "rgb16.png",  "interlaced.png", "greyalpha.png",
                           "lzw.tif",         "packbits.tif", "planes.tif", "palette.tif",    "float.tif",
                           "miniswhite.tif"};

TEST(DamagedFiles, TruncatedFilesFail) {
    imgtest::TempDir dir;
    CqvImageLoader loader;
    for (const Strict& strict : kStrictFiles) {
        const char* file = strict.file;
        const auto bytes = imgtest::ReadBytes(imgtest::DataPath(std::string("ref/") + file));
        ASSERT_GT(bytes.size(), 20u) << file;
        for (std::size_t keep : {std::size_t{2}, std::size_t{10}, std::size_t{30}, bytes.size() / 2,
                                 bytes.size() - 4, bytes.size() - 1}) {
            const std::string path = dir.File(std::string("cut-") + file);
            imgtest::WriteBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.begin() + keep));
            std::unique_ptr<CqvImage> image(loader.Load(path.c_str()));
            std::unique_ptr<CqvImage> tile(loader.LoadTile(path.c_str(), 0, 0, 2, 2));
            const std::int64_t size = static_cast<std::int64_t>(bytes.size());
            const std::int64_t certain = strict.certain > 0 ? strict.certain : size + strict.certain;
            if (static_cast<std::int64_t>(keep) < (strict.certain == 0 ? size : certain)) {
                EXPECT_EQ(image, nullptr) << file << " cut to " << keep;
                EXPECT_EQ(tile, nullptr) << file << " cut to " << keep;
            }
        }
    }
}

TEST(DamagedFiles, CorruptedBytesNeverCrash) {
    // Every loader sees every byte position changed in turn (the sanitizer
    // build checks that no read or write strays); results may be images.
    imgtest::TempDir dir;
    CqvImageLoader loader;
    for (const char* file : kAllFiles) {
        const auto bytes = imgtest::ReadBytes(imgtest::DataPath(std::string("ref/") + file));
        const std::string path = dir.File(std::string("bad-") + file);
        const std::size_t step = bytes.size() > 30 ? bytes.size() / 30 : 1;
        for (std::size_t at = 0; at < bytes.size(); at += step) {
            for (unsigned char value : {0x00, 0xFF}) {
                auto changed = bytes;
                changed[at] = value;
                imgtest::WriteBytes(path, changed);
                std::unique_ptr<CqvImage> image(loader.Load(path.c_str()));
                if (image) {
                    EXPECT_GT(image->GetWidth(), 0);
                    EXPECT_LE(static_cast<std::int64_t>(image->GetWidth()) * image->GetHeight(),
                              kqvMaxImagePixels);
                }
                std::unique_ptr<CqvImage> tile(loader.LoadTile(path.c_str(), 1, 1, 3, 3));
                if (tile) {
                    EXPECT_EQ(tile->GetWidth(), 3);
                }
            }
        }
    }
}

void PutLE32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutBE32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

TEST(DamagedFiles, OversizedHeadersAreRefused) {
    imgtest::TempDir dir;
    CqvImageLoader loader;
    auto expectRefused = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string path = dir.File(name);
        imgtest::WriteBytes(path, bytes);
        std::unique_ptr<CqvImage> image(loader.Load(path.c_str()));
        EXPECT_EQ(image, nullptr) << name;
        std::unique_ptr<CqvImage> tile(loader.LoadTile(path.c_str(), 0, 0, 1, 1));
        EXPECT_EQ(tile, nullptr) << name;
    };

    // BMP: a width of 2^31 - 1, and a size the file cannot hold.
    auto bmp = imgtest::ReadBytes(imgtest::DataPath("ref/rgb24.bmp"));
    auto big = bmp;
    PutLE32(big, 18, 0x7FFFFFFF);
    expectRefused("wide.bmp", big);
    big = bmp;
    PutLE32(big, 18, 20000);
    PutLE32(big, 22, 20000);
    expectRefused("large.bmp", big);
    big = bmp;
    PutLE32(big, 10, 0xFFFFFFF0); // pixel offset past the end
    expectRefused("offset.bmp", big);
    big = bmp;
    PutLE32(big, 14, 0xFFFFFFF0); // header size past the end
    PutLE32(big, 46, 0);
    expectRefused("header.bmp", big);

    // PNM: sizes beyond the limit and beyond the file, numbers that overflow.
    for (const char* header : {"P6\n100000 100000\n255\n", "P5\n2000 2000\n255\n", "P5\n99999999999 1\n255\n",
                               "P5\n3 2\n70000\n", "P5\n3 2\n0\n", "P6\n0 5\n255\n", "P5 # no end"}) {
        std::string text = std::string(header) + "abcdef";
        expectRefused("big.pgm", std::vector<unsigned char>(text.begin(), text.end()));
    }

    // JPEG: a frame of 60000 x 60000 pixels (above the limit).
    auto jpg = imgtest::ReadBytes(imgtest::DataPath("ref/rgb.jpg"));
    for (std::size_t i = 0; i + 9 < jpg.size(); ++i)
        if (jpg[i] == 0xFF && (jpg[i + 1] == 0xC0 || jpg[i + 1] == 0xC2)) {
            jpg[i + 5] = 0xEA, jpg[i + 6] = 0x60, jpg[i + 7] = 0xEA, jpg[i + 8] = 0x60;
            break;
        }
    expectRefused("big.jpg", jpg);

    // PNG: a header of 30000 x 30000 with its checksum made good.
    auto png = imgtest::ReadBytes(imgtest::DataPath("ref/interlaced.png"));
    PutBE32(png, 16, 30000);
    PutBE32(png, 20, 30000);
    PutBE32(png, 29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));
    expectRefused("big.png", png);

    // TIFF: a directory for 20000 x 20000 pixels with almost no data.
    const std::string tifPath = dir.File("big.tif");
    {
        CqvTIFFSaver saver;
        ASSERT_TRUE(saver.Open(2, 20000, 20000, tifPath.c_str()));
        ASSERT_TRUE(saver.Close());
    }
    expectRefused("big.tif", imgtest::ReadBytes(tifPath));
}

} // namespace
