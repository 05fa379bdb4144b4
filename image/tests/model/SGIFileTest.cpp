// SGI image files: reference files of other programs, round trips, the
// orders run-length rows may be stored in, rectangles, and damaged files.
// The files in data/ref13 come from data/make-fixtures-13.sh (ImageMagick 6
// and netpbm's pnmtosgi, each file decoded by the other program).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "image/files/CqvImageLoader.h"
#include "image/files/CqvSGISaver.h"
#include "image/model/qvByteOrder.h"
#include "image/tests/ReferenceDumpUtil.h"

namespace {

using imgtest::Bytes;

const auto& Ref = imgtest::Ref13;

struct RefCase {
    const char* file;
    int type;
    bool alpha;
};

const RefCase kRefCases[] = {
    {"rgb-verbatim.sgi", 2, false}, {"rgb-rle.sgi", 2, false},  {"rgb16.sgi", 16, false},
    {"grey16.sgi", 8, false},       {"grey-rle.sgi", 1, false}, {"grey-verbatim.sgi", 1, false},
    {"rgba-rle.sgi", 4, true},
};

TEST(SGIFile, ReferenceFilesDecodeAsTheOtherProgramReports) {
    CqvImageLoader loader;
    for (const RefCase& c : kRefCases) {
        std::unique_ptr<CqvImage> image(loader.Load(Ref(c.file).c_str()));
        ASSERT_NE(image, nullptr) << c.file;
        EXPECT_EQ(image->GetType(), c.type) << c.file;
        const std::string alpha = c.alpha ? Ref(std::string(c.file) + ".alpha.txt") : std::string();
        EXPECT_EQ(imgtest::DumpDifference(*image, Ref(std::string(c.file) + ".txt"), 1, alpha), 0) << c.file;
    }
}

TEST(SGIFile, TileEqualsCropOfTheWholeImage) {
    CqvImageLoader loader;
    for (const RefCase& c : kRefCases) {
        std::unique_ptr<CqvImage> whole(loader.Load(Ref(c.file).c_str()));
        ASSERT_NE(whole, nullptr) << c.file;
        const int w = whole->GetWidth(), h = whole->GetHeight();
        imgtest::ExpectTilesMatchCrops(loader, Ref(c.file), *whole,
                                       {{0, 0, w, h}, {1, 1, 3, 2}, {w - 2, h - 3, 2, 3}, {0, h - 1, w, 1}});
    }
}

TEST(SGIFile, RoundTripOverEveryPixelType) {
    imgtest::TempDir dir;
    CqvImageLoader loader;
    for (int type : {1, 2, 4, 8, 16, 32}) {
        std::unique_ptr<CqvImage> image(imgtest::NewPatternImage(type, 13, 6, 5));
        CqvSGISaver saver;
        const std::string path = dir.File("trip.sgi");
        ASSERT_TRUE(saver.Save(*image, path.c_str())) << type;
        std::unique_ptr<CqvImage> back(loader.Load(path.c_str()));
        ASSERT_NE(back, nullptr) << type;
        EXPECT_EQ(imgtest::MaxDifference(*back, *image), 0) << type;
        const Bytes b = imgtest::ReadBytes(path);
        const int bytes = image->GetNumBitsPerChannel() / 8;
        ASSERT_EQ(b.size(), 512u + 13 * 6 * image->GetNumChannel() * bytes);
        EXPECT_EQ(b[3], bytes);
        EXPECT_EQ(qvGetBE16(&b[4]), image->GetNumChannel() == 1 ? 2 : 3);
        EXPECT_EQ(qvGetBE32(&b[16]), bytes == 1 ? 255u : 65535u);
    }
    std::unique_ptr<CqvImage> floats(imgtest::NewPatternImage(64, 3, 3));
    CqvSGISaver saver;
    EXPECT_FALSE(saver.Save(*floats, dir.File("float.sgi").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.File("float.sgi")));
    std::unique_ptr<CqvImage> grey(imgtest::NewPatternImage(1, 3, 3));
    EXPECT_FALSE(saver.Save(*grey, dir.File("missing/x.sgi").c_str()));
}

// A run-length file of z channels; rows[c][r] is the encoded row of channel
// c, file row r. Rows are stored channel by channel, or interleaved row by
// row; with share, every row of the table points at the first stored row.
Bytes SgiRle(int w, int h, const std::vector<std::vector<Bytes>>& rows, bool interleaved, bool share = false,
             int bytesPerChannel = 1, int dimension = 3) {
    const int z = static_cast<int>(rows.size());
    Bytes b(512 + 8 * static_cast<std::size_t>(h) * z, 0);
    qvPutBE16(&b[0], 474);
    b[2] = 1;
    b[3] = static_cast<unsigned char>(bytesPerChannel);
    qvPutBE16(&b[4], static_cast<std::uint32_t>(dimension));
    qvPutBE16(&b[6], static_cast<std::uint32_t>(w));
    qvPutBE16(&b[8], static_cast<std::uint32_t>(h));
    qvPutBE16(&b[10], static_cast<std::uint32_t>(z));
    auto put = [&](int c, int r) {
        const std::size_t at = share ? 512 + 8 * static_cast<std::size_t>(h) * z : b.size();
        if (!share || (c == 0 && r == 0))
            b.insert(b.end(), rows[c][r].begin(), rows[c][r].end());
        qvPutBE32(&b[512 + 4 * (c * h + r)], static_cast<std::uint32_t>(at));
        qvPutBE32(&b[512 + 4 * (h * z + c * h + r)], static_cast<std::uint32_t>(rows[c][r].size()));
    };
    if (interleaved) {
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < z; ++c)
                put(c, r);
    } else {
        for (int c = 0; c < z; ++c)
            for (int r = 0; r < h; ++r)
                put(c, r);
    }
    return b;
}

// Literal packets for a row of samples, then the end byte.
Bytes Literal(const Bytes& samples) {
    Bytes out{static_cast<unsigned char>(0x80 | samples.size())};
    out.insert(out.end(), samples.begin(), samples.end());
    out.push_back(0);
    return out;
}

TEST(SGIFile, RunLengthRowsInAnyStoredOrder) {
    imgtest::TempDir dir;
    // Channel c of file row r holds 10 x c + r + x at column x.
    std::vector<std::vector<Bytes>> rows(3, std::vector<Bytes>(2));
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            rows[c][r] =
                Literal({static_cast<unsigned char>(10 * c + r), static_cast<unsigned char>(10 * c + r + 1),
                         static_cast<unsigned char>(10 * c + r + 2)});
    for (bool interleaved : {false, true}) {
        auto image = imgtest::LoadBytes(dir, "o.sgi", SgiRle(3, 2, rows, interleaved));
        ASSERT_NE(image, nullptr) << interleaved;
        ASSERT_EQ(image->GetType(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                for (int c = 0; c < 3; ++c) // image row y is file row 1 - y; blue first in memory
                    EXPECT_EQ(imgtest::Sample(*image, x, y, 2 - c), 10 * c + (1 - y) + x) << interleaved;
    }
    // Every table entry pointing at one shared encoded row.
    auto shared = imgtest::LoadBytes(dir, "s.sgi", SgiRle(3, 2, rows, false, true));
    ASSERT_NE(shared, nullptr);
    for (int y = 0; y < 2; ++y)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(imgtest::Sample(*shared, 2, y, c), 2);
}

TEST(SGIFile, LongestRunAndLiteralAndTheEndByte) {
    imgtest::TempDir dir;
    Bytes row{0x7F, 9, 0xFF};
    for (int i = 0; i < 127; ++i)
        row.push_back(static_cast<unsigned char>(i));
    row.push_back(0);
    row.push_back(0x05); // after the end byte: not read
    auto image = imgtest::LoadBytes(dir, "l.sgi", SgiRle(254, 1, {{row}}, false, false, 1, 2));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetType(), 1);
    EXPECT_EQ(imgtest::Sample(*image, 0, 0, 0), 9);
    EXPECT_EQ(imgtest::Sample(*image, 126, 0, 0), 9);
    EXPECT_EQ(imgtest::Sample(*image, 127, 0, 0), 0);
    EXPECT_EQ(imgtest::Sample(*image, 253, 0, 0), 126);
}

TEST(SGIFile, DamagedAndUnsupportedFilesFail) {
    imgtest::TempDir dir;
    const Bytes good = Literal({1, 2, 3});
    Bytes longRow = good;
    longRow.resize(2 * 3 + 11, 0); // longer than the encoded-row buffer
    const struct {
        const char* name;
        Bytes bytes;
    } kCases[] = {
        {"16-bit run-length", SgiRle(3, 1, {{good}}, false, false, 2, 2)},
        {"dimension 1", SgiRle(3, 1, {{good}}, false, false, 1, 1)},
        {"two channels", SgiRle(3, 1, {{good}, {good}}, false)},
        {"row longer than the buffer", SgiRle(3, 1, {{longRow}}, false, false, 1, 2)},
        {"run past the width", SgiRle(3, 1, {{{0x04, 7, 0}}}, false, false, 1, 2)},
        {"literal past the width", SgiRle(3, 1, {{{0x84, 1, 2, 3, 4, 0}}}, false, false, 1, 2)},
        {"row short of the width", SgiRle(3, 1, {{{0x02, 7, 0}}}, false, false, 1, 2)},
        {"literal past the row's bytes", SgiRle(3, 1, {{{0x83, 1}}}, false, false, 1, 2)},
        {"no samples", SgiRle(0, 1, {{{0}}}, false, false, 1, 2)},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(imgtest::LoadBytes(dir, "bad.sgi", c.bytes), nullptr) << c.name;
    }
    // A row that starts past the end of the file.
    Bytes away = SgiRle(3, 1, {{good}}, false, false, 1, 2);
    qvPutBE32(&away[512], 100000);
    EXPECT_EQ(imgtest::LoadBytes(dir, "away.sgi", away), nullptr);
    // Every cut of the reference files fails.
    for (const RefCase& c : kRefCases) {
        const Bytes bytes = imgtest::ReadBytes(Ref(c.file));
        for (std::size_t keep = 0; keep < bytes.size(); keep += 1 + keep / 8) {
            const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
            EXPECT_EQ(imgtest::LoadBytes(dir, "cut.sgi", cut), nullptr) << c.file << " cut to " << keep;
        }
    }
}

} // namespace
