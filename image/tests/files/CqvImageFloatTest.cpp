// The float image's two stored forms: round trips through C streams, the file
// and the archive; forms written here by hand with zlib's compress2 (the byte
// layout: little-endian 32-bit header fields, then the zlib streams); and
// truncated, corrupted and lying files, which must fail and change nothing.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "image/files/CqvImageFloat.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Exercises two stored forms of a float image, one holding the raw pixel lines in a single zlib
// stream, the other an integer and a fraction byte per pixel in two streams. The helpers move
// bytes between vectors and temporary C streams, so a test can inspect what was written, build a
// file by hand or damage a good one. The reading tests share one rule: a successful read replaces
// the whole image, and a failed one leaves it equal to a copy taken before.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Leaves the stream at its start, ready to read. An empty vector may have a null data pointer, so
// nothing is written for it.
File StreamOf(const Bytes& bytes) {
    File f(std::tmpfile());
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f.get());
    std::rewind(f.get());
    return f;
}

// Reads the stream from start to end and leaves it there, so callers that read it again must
// rewind first. The int keeps a 0xFF byte distinct from EOF.
Bytes BytesOf(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    Bytes out;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out.push_back(static_cast<unsigned char>(c));
    return out;
}

// Lowest byte first: 32 becomes 20 00 00 00 in hex. Negative values go through the unsigned type,
// so -1 becomes four FF bytes.
void PutInt(Bytes& out, std::int32_t v) {
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * k)));
}

// Needs four bytes from at onwards. The top byte is made unsigned before the shift because 0x80 or
// more moved up by 24 does not fit in an int.
std::int32_t IntAt(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                     static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The buffer starts at zlib's worst-case size and is cut to the length compress2 reports, since
// the callers store that size in the header.
Bytes Compress(const Bytes& raw) {
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(length);
    EXPECT_EQ(compress2(out.data(), &length, raw.data(), static_cast<uLong>(raw.size()), 6), Z_OK);
    out.resize(length);
    return out;
}

// Pixels run row by row in steps of 0.25 from -20, so each differs from the others and a swapped
// row or column shows. Quarters are exact both in a float and in hundredths.
CqvImageFloat Sample(int w, int h) {
    CqvImageFloat image(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image[y][x] = CqvGrayT<float>(static_cast<float>((y * w + x) * 0.25 - 20));
    return image;
}

bool SameBits(const CqvImageFloat& a, const CqvImageFloat& b) {
    return a.Equals(b);
}

// Level 6 matters: the archive test expects exactly these bytes.
Bytes RawForm(const CqvImageFloat& image) {
    File f(std::tmpfile());
    EXPECT_TRUE(image.WriteCompressed(f.get(), 6));
    return BytesOf(f.get());
}

Bytes LayerForm(const CqvImageFloat& image) {
    File f(std::tmpfile());
    EXPECT_TRUE(image.WriteByteLayers(f.get(), 6));
    return BytesOf(f.get());
}

TEST(FloatImageRawForm, RoundTripAndHeader) {
    CqvImageFloat image = Sample(3, 2);
    image[0][1] = CqvGrayT<float>(-0.0f);
    // NaN is unequal to itself and -0 equals 0 under ==, so the comparison after the round trip
    // has to work on the bits.
    image[1][2] = CqvGrayT<float>(std::numeric_limits<float>::quiet_NaN());
    const Bytes bytes = RawForm(image);
    EXPECT_EQ(IntAt(bytes, 0), 3);
    EXPECT_EQ(IntAt(bytes, 4), 2);
    EXPECT_EQ(IntAt(bytes, 8), 32); // two lines of 16 bytes
    // The header is four fields, 16 bytes, and the last one counts everything after it.
    EXPECT_EQ(IntAt(bytes, 12), static_cast<std::int32_t>(bytes.size() - 16));

    CqvImageFloat back(1, 1, true);
    File f = StreamOf(bytes);
    ASSERT_TRUE(back.ReadCompressed(f.get()));
    EXPECT_TRUE(SameBits(back, image)); // bit for bit, -0 and NaN included
    EXPECT_EQ(back.GetMemManager(), nullptr);

    // Padding goes out as zeros: equal pixels give equal files whatever the
    // padding held.
    CqvImageFloat other(3, 2, false);
    // Three floats take 12 of a line's 16 bytes. The fill puts a pattern in the 4 spare ones,
    // which must not reach the file.
    std::memset(other.GetData(), 0x5A, 32);
    other = CqvGrayT<float>(0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            other[y][x] = image[y][x];
    EXPECT_EQ(RawForm(other), bytes);

    // An image over caller memory writes the same form.
    std::vector<float> pixels(8 * 2, 0.0f);
    // The caller's lines are 32 bytes apart, the file's 16, so writing has to repack them to get
    // the same 32 raw bytes. The vector must outlive the view.
    CqvImageFloat view(3, 2, 32, reinterpret_cast<unsigned char*>(pixels.data()));
    view.PrepareData(nullptr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            view[y][x] = image[y][x];
    EXPECT_EQ(RawForm(view), bytes);

    // An empty image round trips too.
    CqvImageFloat empty;
    const Bytes none = RawForm(empty);
    CqvImageFloat filled = Sample(2, 2);
    File g = StreamOf(none);
    ASSERT_TRUE(filled.ReadCompressed(g.get()));
    // Reading an empty form succeeds and discards the pixels the image had.
    EXPECT_TRUE(filled.IsNull());
}

TEST(FloatImageRawForm, HandWrittenFormReads) {
    // 2 x 2 pixels, lines of 16 bytes, the bottom row first in the buffer.
    const float top[2] = {1.5f, -2.0f}, bottom[2] = {100.25f, 7.0f};
    Bytes raw(32, 0);
    std::memcpy(raw.data(), bottom, 8);
    std::memcpy(raw.data() + 16, top, 8);
    const Bytes stream = Compress(raw);
    Bytes file;
    for (std::int32_t v : {2, 2, 32, static_cast<std::int32_t>(stream.size())})
        PutInt(file, v);
    file.insert(file.end(), stream.begin(), stream.end());

    CqvImageFloat image;
    File f = StreamOf(file);
    ASSERT_TRUE(image.ReadCompressed(f.get()));
    ASSERT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image[0][0].value, 1.5f);
    EXPECT_EQ(image[0][1].value, -2.0f);
    EXPECT_EQ(image[1][0].value, 100.25f);
    EXPECT_EQ(image[1][1].value, 7.0f);
}

TEST(FloatImageLayerForm, EncodingAndRoundTrip) {
    CqvImageFloat image(3, 1, false);
    image[0][0] = CqvGrayT<float>(1.23f);
    image[0][1] = CqvGrayT<float>(-1.23f);
    image[0][2] = CqvGrayT<float>(0.29f);
    unsigned char integer[3], fraction[3];
    // The integer byte holds the magnitude without its sign, the other byte the hundredths plus
    // 128 for a negative value: -1.23 gives 1 and 23 + 128 = 151.
    image.SplitByteLayers(integer, fraction);
    EXPECT_EQ(integer[0], 1);
    EXPECT_EQ(fraction[0], 23);
    EXPECT_EQ(integer[1], 1);
    EXPECT_EQ(fraction[1], 151);
    EXPECT_EQ(fraction[2], 28); // 0.29 is 0.28999999 in single precision; hundredths are truncated

    File f(std::tmpfile());
    ASSERT_TRUE(image.WriteByteLayers(f.get(), 9));
    const Bytes bytes = BytesOf(f.get());
    EXPECT_EQ(IntAt(bytes, 8), 3);
    // Five header fields take 20 bytes, and the last two are the lengths of the two streams.
    EXPECT_EQ(static_cast<std::size_t>(20 + IntAt(bytes, 12) + IntAt(bytes, 16)), bytes.size());
    CqvImageFloat back;
    std::rewind(f.get());
    ASSERT_TRUE(back.ReadByteLayers(f.get()));
    EXPECT_EQ(back[0][0].value, 1.23f);
    EXPECT_EQ(back[0][1].value, -1.23f);
    // The form loses what lies below a hundredth, so 0.29 returns as the 28 hundredths that were
    // stored.
    EXPECT_EQ(back[0][2].value, 0.28f);

    // Quarters within +-255 come back to single precision.
    const CqvImageFloat sample = Sample(7, 5);
    File g = StreamOf(LayerForm(sample));
    ASSERT_TRUE(back.ReadByteLayers(g.get()));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_NEAR(back[y][x].value, sample[y][x].value, 1e-5) << x << "," << y;
}

TEST(FloatImageLayerForm, HandWrittenFormReads) {
    // Two rows of two: 3.5, -4.07 over 255.99, 0.
    const Bytes integer = {3, 4, 255, 0};
    const Bytes fraction = {50, 128 + 7, 99, 0};
    const Bytes a = Compress(integer), b = Compress(fraction);
    Bytes file;
    for (std::int32_t v : {2, 2, 4, static_cast<std::int32_t>(a.size()), static_cast<std::int32_t>(b.size())})
        PutInt(file, v);
    file.insert(file.end(), a.begin(), a.end());
    file.insert(file.end(), b.begin(), b.end());
    CqvImageFloat image;
    File f = StreamOf(file);
    ASSERT_TRUE(image.ReadByteLayers(f.get()));
    EXPECT_FLOAT_EQ(image[0][0].value, 3.5f);
    EXPECT_FLOAT_EQ(image[0][1].value, -4.07f);
    EXPECT_FLOAT_EQ(image[1][0].value, 255.99f);
    EXPECT_EQ(image[1][1].value, 0.0f);
}

// Every cut of a good file, and bytes that lie, fail without touching the image.
TEST(FloatImageForms, TruncatedAndCorruptedFilesFailCleanly) {
    const CqvImageFloat source = Sample(9, 4);
    const Bytes forms[2] = {RawForm(source), LayerForm(source)};
    for (int form = 0; form < 2; ++form) {
        auto read = [form](CqvImageFloat& image, const Bytes& bytes) {
            File f = StreamOf(bytes);
            return form == 0 ? image.ReadCompressed(f.get()) : image.ReadByteLayers(f.get());
        };
        const Bytes& good = forms[form];
        CqvImageFloat image = Sample(2, 3);
        const CqvImageFloat before(image);
        // Cut 0 is an empty file and the last cut lacks one byte. In the layer form, late cuts
        // leave the first stream whole, so nothing may reach the image until the second has been
        // unpacked too.
        for (std::size_t cut = 0; cut < good.size(); ++cut) {
            ASSERT_FALSE(read(image, Bytes(good.begin(), good.begin() + cut)))
                << "form " << form << " cut " << cut;
            ASSERT_TRUE(image.Equals(before));
        }

        // A flipped byte in a stream's zlib header or in its check value.
        const std::size_t streamStart = form == 0 ? 16 : 20;
        // zlib wants its first two bytes, as one 16-bit number, to be a multiple of 31; the flip
        // shifts that number by 16384 or 64, neither of which is. The last four bytes are the
        // checksum of the unpacked data.
        for (std::size_t at : {streamStart, streamStart + 1, good.size() - 4, good.size() - 3,
                               good.size() - 2, good.size() - 1}) {
            Bytes bad = good;
            bad[at] ^= 0x40;
            EXPECT_FALSE(read(image, bad)) << "form " << form << " byte " << at;
            EXPECT_TRUE(image.Equals(before));
        }

        // Header fields that lie: sizes that disagree, negative or huge.
        struct Lie {
            std::size_t at;
            std::int32_t value;
        };
        // Offsets 0, 4, 8 and 12 are width, height, raw size and first stream length. Width 13 is
        // chosen with the padding in mind: 9 floats fill a 48-byte line, as 10 to 12 would, while
        // 13 need 64. A width of 0x40000000 times 4 bytes is 2^32, which wraps to 0 in 32 bits.
        const Lie lies[] = {{0, 13},     {0, -9},  {4, 5},  {4, -1},          {8, 4},         {0, 100000},
                            {4, 100000}, {12, -1}, {12, 0}, {12, 0x7FFFFFFF}, {0, 0x40000000}};
        for (const Lie& lie : lies) {
            Bytes bad = good;
            for (int k = 0; k < 4; ++k)
                bad[lie.at + k] =
                    static_cast<unsigned char>(static_cast<std::uint32_t>(lie.value) >> (8 * k));
            EXPECT_FALSE(read(image, bad)) << "form " << form << " field " << lie.at << " = " << lie.value;
            EXPECT_TRUE(image.Equals(before));
        }
        // The whole lie at once: a huge image claimed by a few bytes.
        Bytes huge;
        // These headers agree with themselves: 10000 x 10000 x 4 is 400,000,000 and 46000 x 46000
        // is 2,116,000,000, just below 2^31. The sizes pass every cross-check, so the refusal has
        // to come from the stream.
        if (form == 0)
            for (std::int32_t v : {10000, 10000, 400000000, 10})
                PutInt(huge, v);
        else
            for (std::int32_t v : {46000, 46000, 2116000000, 10, 10})
                PutInt(huge, v);
        huge.resize(huge.size() + 20, 0);
        EXPECT_FALSE(read(image, huge));
        EXPECT_TRUE(image.Equals(before));
    }
}

TEST(FloatImageForms, FileAndArchive) {
    const CqvImageFloat source = Sample(5, 3);

    File f(std::tmpfile());
    CqvFile file(f.get());
    ASSERT_TRUE(source.WriteByteLayers(file, -1));
    // The CqvFile works on this same C stream, so rewinding it moves the position the next read
    // starts from.
    std::rewind(f.get());
    CqvImageFloat back;
    ASSERT_TRUE(back.ReadByteLayers(file));
    EXPECT_NEAR(back[2][4].value, source[2][4].value, 1e-5);

    File g(std::tmpfile());
    CqvFile archiveFile(g.get());
    CqvArchive out(archiveFile, CqvArchive::store);
    CqvImageFloat toStore(source);
    toStore.Serialize(out);
    // The archive is still open here, so Serialize must have passed all its bytes to the stream by
    // the time it returns.
    const Bytes stored = BytesOf(g.get());
    EXPECT_EQ(stored, RawForm(source)); // the raw form, at zlib's default level 6
    EXPECT_EQ(IntAt(stored, 8), 32 * 3);
    std::rewind(g.get());
    CqvArchive in(archiveFile, CqvArchive::load);
    CqvImageFloat loaded(2, 2, true);
    loaded.Serialize(in);
    EXPECT_TRUE(loaded.Equals(source));

    // A broken archive raises and leaves the image alone.
    File h = StreamOf(Bytes(stored.begin(), stored.begin() + 30));
    CqvFile shortFile(h.get());
    CqvArchive shortIn(shortFile, CqvArchive::load);
    CqvImageFloat kept = Sample(2, 2);
    const CqvImageFloat before(kept);
    EXPECT_THROW(kept.Serialize(shortIn), CqvArchiveException);
    EXPECT_TRUE(kept.Equals(before));

    // A file that cannot be written raises from the file form; C streams answer false.
    File readOnly(std::fopen("/dev/null", "rb"));
    ASSERT_NE(readOnly, nullptr);
    CqvFile cannotWrite(readOnly.get());
    EXPECT_THROW(source.WriteByteLayers(cannotWrite, 6), CqvFileException);
    EXPECT_FALSE(source.WriteByteLayers(readOnly.get(), 6));
    EXPECT_FALSE(source.WriteCompressed(readOnly.get(), 6));
    EXPECT_FALSE(source.WriteCompressed(nullptr, 6));
    CqvImageFloat none;
    EXPECT_FALSE(none.ReadCompressed(nullptr));
}

TEST(FloatImageForms, DecompressPixelsChecksItsSizes) {
    const CqvImageFloat source = Sample(3, 2);
    int rawSize = 0, compressedSize = 0;
    // The caller owns the returned array and releases it with delete[].
    std::unique_ptr<unsigned char[]> bytes(source.CompressPixels(rawSize, compressedSize, 6));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(rawSize, 32);
    CqvImageFloat image = Sample(1, 1);
    const CqvImageFloat before(image);
    EXPECT_FALSE(image.DecompressPixels(bytes.get(), 64, compressedSize, 3, 2)); // raw size of another image
    // 3 x 4 pixels do need 4 x 16 = 64 bytes, so the sizes agree and the mismatch shows when the
    // stream unpacks to 32.
    EXPECT_FALSE(
        image.DecompressPixels(bytes.get(), 64, compressedSize, 3, 4)); // stream shorter than claimed
    EXPECT_FALSE(image.DecompressPixels(bytes.get(), 32, compressedSize, -3, 2));
    EXPECT_TRUE(image.Equals(before));
    ASSERT_TRUE(image.DecompressPixels(bytes.get(), 32, compressedSize, 3, 2));
    EXPECT_TRUE(image.Equals(source));
}

} // namespace
