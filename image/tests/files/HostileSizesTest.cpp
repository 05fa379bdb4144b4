// Files whose headers claim far more than they hold: the loaders refuse them
// before taking memory for the claim, whatever the claim's size. Memory is
// measured as the growth of the peak address space of a child process that
// does nothing but the load.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "image/files/CqvImageLoader.h"
#include "image/tests/ReferenceDumpUtil.h"

namespace {

using imgtest::Bytes;

std::int64_t StatusKiB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(std::string(key).size()));
    return -1;
}

struct Outcome {
    bool loaded = false;
    std::int64_t growthMiB = -1; // growth of the peak address space
};

// Runs the load in a child, whose peak starts at its size when it is forked.
Outcome LoadInChild(const std::string& path) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const std::int64_t before = StatusKiB("VmSize:");
        CqvImageLoader loader;
        std::unique_ptr<CqvImage> image(loader.Load(path.c_str()));
        const std::int64_t peak = StatusKiB("VmPeak:");
        const std::int64_t report[2] = {image != nullptr, (peak - before) / 1024};
        const ssize_t written = write(pipeEnds[1], report, sizeof report);
        _exit(written == sizeof report ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::int64_t report[2] = {0, -1};
    const ssize_t got = read(pipeEnds[0], report, sizeof report);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != sizeof report || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {report[0] != 0, report[1]};
}

void PutBE32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<unsigned char>(v >> s));
}

void PutChunk(Bytes& b, const char* type, const Bytes& data) {
    PutBE32(b, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    PutBE32(b, static_cast<std::uint32_t>(crc32(0, &b[start], static_cast<uInt>(b.size() - start))));
}

// A 1 x 1 grey PNG header, then a text chunk that claims `claimed` bytes and
// holds a few.
Bytes PngWithTextClaim(std::uint32_t claimed) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    PutBE32(ihdr, 1);
    PutBE32(ihdr, 1);
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
    PutChunk(b, "IHDR", ihdr);
    PutBE32(b, claimed);
    b.insert(b.end(), {'t', 'E', 'X', 't'});
    b.insert(b.end(), 120, 'a');
    return b;
}

// A whole 1 x 1 grey PNG with a compressed text chunk that unpacks to
// `unpacked` bytes.
Bytes PngWithPackedText(std::size_t unpacked) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    PutBE32(ihdr, 1);
    PutBE32(ihdr, 1);
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
    PutChunk(b, "IHDR", ihdr);
    const std::vector<unsigned char> text(unpacked, 'z');
    Bytes ztxt = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    uLongf packedSize = compressBound(static_cast<uLong>(text.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, text.data(), static_cast<uLong>(text.size()), 9);
    ztxt.insert(ztxt.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
    PutChunk(b, "zTXt", ztxt);
    const unsigned char row[2] = {0, 77}; // filter byte, one grey sample
    uLongf idatSize = compressBound(2);
    Bytes idat(idatSize);
    compress2(idat.data(), &idatSize, row, 2, 9);
    idat.resize(idatSize);
    PutChunk(b, "IDAT", idat);
    PutChunk(b, "IEND", {});
    return b;
}

TEST(HostileSizes, PngChunkClaimsBeyondTheFileTakeNoMemory) {
    imgtest::TempDir dir;
    for (std::uint32_t claimed : {1000000u, 100000000u, 1900000000u}) {
        const Bytes bytes = PngWithTextClaim(claimed);
        ASSERT_LT(bytes.size(), 200u);
        const std::string path = dir.File("text.png");
        imgtest::WriteBytes(path, bytes);
        const Outcome o = LoadInChild(path);
        ASSERT_GE(o.growthMiB, 0) << claimed;
        EXPECT_FALSE(o.loaded) << claimed;
        EXPECT_LT(o.growthMiB, 32) << claimed;
    }
    // Text that unpacks far beyond the file is dropped; the pixels still load.
    for (std::size_t unpacked : {std::size_t{1} << 20, std::size_t{64} << 20}) {
        const std::string path = dir.File("packed.png");
        imgtest::WriteBytes(path, PngWithPackedText(unpacked));
        const Outcome o = LoadInChild(path);
        EXPECT_TRUE(o.loaded) << unpacked;
        EXPECT_LT(o.growthMiB, 32) << unpacked;
        CqvImageLoader loader;
        std::unique_ptr<CqvImage> image(loader.Load(path.c_str()));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(imgtest::Sample(*image, 0, 0, 0), 77);
    }
}

// The reference progressive JPEG with its frame header claiming 2049 x height:
// the scans describe a few blocks, the header a huge image.
Bytes JpegClaiming(int height) {
    Bytes b = imgtest::ReadBytes(imgtest::DataPath("ref/progressive.jpg"));
    for (std::size_t i = 0; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC2) {
            b[i + 5] = static_cast<unsigned char>(height >> 8);
            b[i + 6] = static_cast<unsigned char>(height);
            b[i + 7] = 2049 >> 8;
            b[i + 8] = 2049 & 0xFF;
            return b;
        }
    return {};
}

TEST(HostileSizes, JpegHeadersBeyondTheDataAreRefused) {
    imgtest::TempDir dir;
    // 2049 x 300 is within what the file's bytes can describe; the rest are not.
    const struct {
        int height;
        bool loads;
    } kCases[] = {{300, true}, {5000, false}, {20000, false}, {65298, false}};
    for (const auto& c : kCases) {
        const Bytes bytes = JpegClaiming(c.height);
        ASSERT_FALSE(bytes.empty());
        ASSERT_LT(bytes.size(), 1000u);
        const std::string path = dir.File("claim.jpg");
        imgtest::WriteBytes(path, bytes);
        const Outcome o = LoadInChild(path);
        ASSERT_GE(o.growthMiB, 0) << c.height;
        EXPECT_EQ(o.loaded, c.loads) << c.height;
        EXPECT_LT(o.growthMiB, 32) << c.height;
    }
}

// An uncompressed TIFF whose header claims more rows than the file holds.
Bytes TiffClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto put16 = [&](std::uint32_t v) {
        b.insert(b.end(), {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)});
    };
    auto put32 = [&](std::uint32_t v) {
        for (int s = 0; s < 32; s += 8)
            b.push_back(static_cast<unsigned char>(v >> s));
    };
    const std::uint32_t dataStart = 8 + 2 + 9 * 12 + 4;
    const std::uint32_t entries[][3] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},
                                        {259, 3, 1},     {262, 3, 1},      {273, 4, dataStart},
                                        {277, 3, 1},     {278, 4, height}, {279, 4, width * height}};
    put16(9);
    for (const auto& e : entries) {
        put16(e[0]);
        put16(e[1]);
        put32(1);
        if (e[1] == 3) {
            put16(e[2]);
            put16(0);
        } else {
            put32(e[2]);
        }
    }
    put32(0);
    b.insert(b.end(), 64, 0x80);
    return b;
}

TEST(HostileSizes, TiffHeadersBeyondTheDataAreRefused) {
    imgtest::TempDir dir;
    const struct {
        std::uint32_t width, height;
        bool loads;
    } kCases[] = {{8, 8, true}, {4000, 4000, false}, {16000, 16000, false}};
    for (const auto& c : kCases) {
        const std::string path = dir.File("claim.tif");
        imgtest::WriteBytes(path, TiffClaiming(c.width, c.height));
        const Outcome o = LoadInChild(path);
        ASSERT_GE(o.growthMiB, 0) << c.width;
        EXPECT_EQ(o.loaded, c.loads) << c.width;
        EXPECT_LT(o.growthMiB, 32) << c.width;
    }
}

// The flattest real picture: one grey level over 12 megapixels, coded as
// tightly as the library can (progressive, optimised tables). It still loads.
TEST(HostileSizes, FlatLargePhotographStillLoads) {
    constexpr int kW = 4000, kH = 3000;
    imgtest::TempDir dir;
    const std::string path = dir.File("flat.jpg");
    {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        jpeg_compress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, out);
        info.image_width = kW;
        info.image_height = kH;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        info.optimize_coding = TRUE;
        jpeg_simple_progression(&info);
        jpeg_start_compress(&info, TRUE);
        std::vector<unsigned char> row(kW * 3, 128);
        while (info.next_scanline < info.image_height) {
            JSAMPROW r = row.data();
            jpeg_write_scanlines(&info, &r, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fclose(out);
    }
    CqvImageLoader loader;
    std::unique_ptr<CqvImage> image(loader.Load(path.c_str()));
    ASSERT_NE(image, nullptr) << imgtest::ReadBytes(path).size() << " bytes";
    EXPECT_EQ(image->GetWidth(), kW);
    EXPECT_EQ(imgtest::Sample(*image, kW - 1, kH - 1, 1), 128);
}

} // namespace
