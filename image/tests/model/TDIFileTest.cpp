// TDI (Maya IFF) files: reference files of OpenImageIO's oiiotool (data/ref13,
// written by data/make-fixtures-13.sh; tiles raw and run-length encoded; the
// 16-bit files are compared with their source, as oiiotool misreads them),
// round trips, the chunks the saver writes, hand-built files of several
// tiles and foreign chunks, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "image/files/CqvImageLoader.h"
#include "image/files/CqvTDISaver.h"
#include "image/model/qvByteOrder.h"
#include "image/tests/ReferenceDumpUtil.h"

namespace {

using imgtest::Bytes;

const auto& Ref = imgtest::Ref13;

struct RefCase {
    const char* file;
    int type;
};

const RefCase kRefCases[] = {{"rgb-rle.iff", 2},
                             {"rgb-raw.iff", 2},
                             {"rgb16-rle.iff", 16},
                             {"rgba-rle.iff", 4},
                             {"rgba16-raw.iff", 32}};

TEST(TDIFile, ReferenceFilesDecodeAsOpenImageIOReports) {
    CqvImageLoader loader;
    for (const RefCase& c : kRefCases) {
        std::unique_ptr<CqvImage> image(loader.Load(Ref(c.file).c_str()));
        ASSERT_NE(image, nullptr) << c.file;
        EXPECT_EQ(image->GetType(), c.type) << c.file;
        const std::string alpha = image->GetNumChannel() == 4 ? Ref(std::string(c.file) + ".alpha.txt") : "";
        EXPECT_EQ(imgtest::DumpDifference(*image, Ref(std::string(c.file) + ".txt"), 1, alpha), 0) << c.file;
        std::unique_ptr<CqvImage> tile(loader.LoadTile(Ref(c.file).c_str(), 60, 3, 12, 63));
        std::unique_ptr<CqvImage> crop(qvCropImage(*image, 60, 3, 12, 63));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(imgtest::MaxDifference(*tile, *crop), 0) << c.file;
    }
}

TEST(TDIFile, RoundTripOverEveryPixelType) {
    imgtest::TempDir dir;
    CqvImageLoader loader;
    for (int type : {1, 2, 4, 8, 16, 32}) {
        // An odd width makes the tile chunk's size odd for the 8-bit types.
        std::unique_ptr<CqvImage> image(imgtest::NewPatternImage(type, 7, 5, 11));
        CqvTDISaver saver;
        const std::string path = dir.File("trip.iff");
        ASSERT_TRUE(saver.Save(*image, path.c_str())) << type;
        std::unique_ptr<CqvImage> back(loader.Load(path.c_str()));
        ASSERT_NE(back, nullptr) << type;
        EXPECT_EQ(imgtest::MaxDifference(*back, *image), 0) << type;
    }
    CqvTDISaver saver;
    std::unique_ptr<CqvImage> floats(imgtest::NewPatternImage(64, 3, 3));
    EXPECT_FALSE(saver.Save(*floats, dir.File("float.iff").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.File("float.iff")));
    std::unique_ptr<CqvImage> grey(imgtest::NewPatternImage(1, 3, 3));
    EXPECT_FALSE(saver.Save(*grey, dir.File("missing/x.iff").c_str()));
}

TEST(TDIFile, ChunksTheSaverWrites) {
    imgtest::TempDir dir;
    std::unique_ptr<CqvImage> image(imgtest::NewPatternImage(2, 3, 1));
    CqvTDISaver saver;
    ASSERT_TRUE(saver.Save(*image, dir.File("c.iff").c_str()));
    const Bytes b = imgtest::ReadBytes(dir.File("c.iff"));
    auto id = [&](std::size_t at) { return std::string(reinterpret_cast<const char*>(&b[at]), 4); };
    // FOR4 CIMG { FVER(4) TBHD(32) FOR4 TBMP { RGBA(8 + 9, padded to 20) } }
    ASSERT_EQ(b.size(), 12u + 12 + 40 + 12 + 28);
    EXPECT_EQ(id(0), "FOR4");
    EXPECT_EQ(qvGetBE32(&b[4]), b.size() - 8);
    EXPECT_EQ(id(8), "CIMG");
    EXPECT_EQ(id(12), "FVER");
    EXPECT_EQ(qvGetBE32(&b[16]), 4u);
    EXPECT_EQ(qvGetBE16(&b[20]), 1);
    EXPECT_EQ(id(24), "TBHD");
    EXPECT_EQ(qvGetBE32(&b[28]), 32u);
    EXPECT_EQ(qvGetBE32(&b[32]), 3u);
    EXPECT_EQ(qvGetBE32(&b[36]), 1u);
    EXPECT_EQ(qvGetBE32(&b[44]), 1u); // flags: colour
    EXPECT_EQ(qvGetBE16(&b[48]), 0);  // 8 bits
    EXPECT_EQ(qvGetBE16(&b[50]), 1);  // one tile
    EXPECT_EQ(id(64), "FOR4");
    EXPECT_EQ(qvGetBE32(&b[68]), 4u + 28);
    EXPECT_EQ(id(72), "TBMP");
    EXPECT_EQ(id(76), "RGBA");
    EXPECT_EQ(qvGetBE32(&b[80]), 8u + 9);               // the padding is not counted
    EXPECT_EQ(qvGetBE16(&b[88]), 2);                    // x2
    EXPECT_EQ(b[92], imgtest::Sample(*image, 0, 0, 0)); // blue first
    EXPECT_EQ(b[101], 0);
    EXPECT_EQ(b[103], 0);
}

void Put32(Bytes& b, std::uint32_t v) {
    b.resize(b.size() + 4);
    qvPutBE32(&b[b.size() - 4], v);
}
void Put16(Bytes& b, std::uint32_t v) {
    b.resize(b.size() + 2);
    qvPutBE16(&b[b.size() - 2], v);
}

// A chunk with its id, size and data, padded to a multiple of 4.
Bytes Chunk(const char* id, const Bytes& data, const char* type = nullptr) {
    Bytes b(id, id + 4);
    Put32(b, static_cast<std::uint32_t>(data.size() + (type ? 4 : 0)));
    if (type)
        b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    while (b.size() % 4)
        b.push_back(0);
    return b;
}

Bytes Header(int width, int height, int flags, int bytes, int tiles, int compression = 0) {
    Bytes d;
    Put32(d, static_cast<std::uint32_t>(width));
    Put32(d, static_cast<std::uint32_t>(height));
    Put16(d, 1);
    Put16(d, 1);
    Put32(d, static_cast<std::uint32_t>(flags));
    Put16(d, static_cast<std::uint32_t>(bytes));
    Put16(d, static_cast<std::uint32_t>(tiles));
    Put32(d, static_cast<std::uint32_t>(compression));
    Put32(d, 0);
    Put32(d, 0);
    return Chunk("TBHD", d);
}

Bytes Tile(int x1, int y1, int x2, int y2, const Bytes& pixels) {
    Bytes d;
    for (int v : {x1, y1, x2, y2})
        Put16(d, static_cast<std::uint32_t>(v));
    d.insert(d.end(), pixels.begin(), pixels.end());
    return Chunk("RGBA", d);
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}

Bytes File(const Bytes& beforeHeader, const Bytes& header, const Bytes& tiles) {
    return Chunk("FOR4",
                 Join({Chunk("FVER", {0, 1, 0, 1}), beforeHeader, header, Chunk("FOR4", tiles, "TBMP")}),
                 "CIMG");
}

TEST(TDIFile, TilesRawAndRunLengthWithForeignChunks) {
    imgtest::TempDir dir;
    // A 5 x 2 grey image: the left tile raw (bottom row first), the right one
    // run-length (a run of four 7s, then a literal 8 9; smaller than raw data,
    // which is how the loader tells them apart), with a foreign chunk of odd
    // size between the tiles and another before the header.
    const Bytes tiles = Join(
        {Tile(0, 0, 1, 1, {1, 2, 3, 4}), Chunk("ABCD", {5, 5, 5}), Tile(2, 0, 4, 1, {0x83, 7, 0x01, 8, 9})});
    auto image = imgtest::LoadBytes(dir, "t.iff", File(Chunk("XTRA", {1}), Header(5, 2, 0, 0, 2), tiles));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetType(), 1);
    const int expected[2][5] = {{3, 4, 7, 8, 9}, {1, 2, 7, 7, 7}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(imgtest::Sample(*image, x, y, 0), expected[y][x]) << x << "," << y;

    // 16-bit RGBA, run-length: the high-byte planes (alpha, blue, green, red)
    // and then the low-byte planes, each one run over the tile's 4 pixels.
    Bytes planes;
    for (int v : {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88})
        planes.insert(planes.end(), {0x83, static_cast<unsigned char>(v)});
    auto wide = imgtest::LoadBytes(dir, "w.iff", File({}, Header(2, 2, 3, 1, 1), Tile(0, 0, 1, 1, planes)));
    ASSERT_NE(wide, nullptr);
    ASSERT_EQ(wide->GetType(), 32);
    EXPECT_EQ(imgtest::Sample(*wide, 0, 0, 3), 0x1155); // alpha
    EXPECT_EQ(imgtest::Sample(*wide, 0, 0, 0), 0x2266); // blue
    EXPECT_EQ(imgtest::Sample(*wide, 0, 0, 2), 0x4488); // red

    // A tile that leaves pixels uncovered: they are black, not undefined.
    auto part = imgtest::LoadBytes(dir, "p.iff", File({}, Header(2, 1, 0, 0, 1), Tile(1, 0, 1, 0, {200})));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(imgtest::Sample(*part, 0, 0, 0), 0);
    EXPECT_EQ(imgtest::Sample(*part, 1, 0, 0), 200);
}

TEST(TDIFile, DamagedAndRefusedFilesFail) {
    imgtest::TempDir dir;
    const Bytes header = Header(2, 2, 0, 0, 1);
    const Bytes tile = Tile(0, 0, 1, 1, {1, 2, 3, 4});
    ASSERT_NE(imgtest::LoadBytes(dir, "ok.iff", File({}, header, tile)), nullptr);
    Bytes noHeader = File({}, {}, tile);
    Bytes cut = File({}, header, tile);
    cut.resize(cut.size() - 2);
    const struct {
        const char* name;
        Bytes bytes;
    } kCases[] = {
        {"first chunk not CIMG", Chunk("FOR4", Join({header, Chunk("FOR4", tile, "TBMP")}), "ILBM")},
        {"compression 2", File({}, Header(2, 2, 0, 0, 1, 2), tile)},
        {"3 bytes a channel", File({}, Header(2, 2, 0, 2, 1), tile)},
        {"no header chunk", noHeader},
        {"no tile group", Chunk("FOR4", Join({header}), "CIMG")},
        {"fewer tiles than announced", File({}, Header(2, 2, 0, 0, 2), tile)},
        {"tile past the right edge", File({}, header, Tile(1, 0, 2, 1, {1, 2, 3, 4}))},
        {"tile past the top", File({}, header, Tile(0, 1, 1, 2, {1, 2, 3, 4}))},
        {"tile with x2 below x1", File({}, header, Tile(1, 0, 0, 1, {1, 2, 3, 4}))},
        {"run-length data ends in a plane", File({}, header, Tile(0, 0, 1, 1, {0x81, 7}))},
        {"raw tile cut short", cut},
        {"header chunk too small", File({}, Chunk("TBHD", {0, 0, 0, 2}), tile)},
        {"chunk size past the file",
         Join({Chunk("FOR4", {}, "CIMG"), Bytes{'X', 'X', 'X', 'X', 0xFF, 0xFF, 0xFF, 0xF0}})},
        {"no pixels", File({}, Header(0, 2, 0, 0, 0), {})},
        {"more pixels than the file holds",
         File({}, Header(1000, 1000, 0, 0, 1), Tile(0, 0, 1, 1, {0x83, 7}))},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(imgtest::LoadBytes(dir, "bad.iff", c.bytes), nullptr) << c.name;
    for (const RefCase& c : kRefCases) {
        const Bytes bytes = imgtest::ReadBytes(Ref(c.file));
        for (std::size_t keep = 0; keep + 3 < bytes.size(); keep += 1 + keep / 4) {
            const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
            EXPECT_EQ(imgtest::LoadBytes(dir, "cut.iff", part), nullptr) << c.file << " cut to " << keep;
        }
    }
}

} // namespace
