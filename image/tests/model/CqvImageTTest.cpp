// Storage, construction, copying and row order of the ten image types.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/core/CqvBadAlloc.h"
#include "image/model/CqvImageT.h"
#include "image/core/CqvMemoryManager.h"

namespace {

// Opens the storage fields to the tests.
template <class P> class Probe : public CqvImageT<P> {
public:
    using CqvImageT<P>::CqvImageT;
    using CqvImageT<P>::data;
    using CqvImageT<P>::rawBlock;
    using CqvImageT<P>::rows;
    using CqvImageT<P>::ownsData;
    using CqvImageT<P>::ownsRows;
    using CqvImageT<P>::operator=;
};

// What each type must report, written out from the type table; the line
// length and pixel bytes are those of a 3-pixel row.
struct Expect {
    // 0 for the pixel types that have no type number: double, unsigned int and unsigned long.
    int type;
    int channels;
    int bits;
    int headerBits; // 0: no bitmap header
    // Padding included: three 3-byte pixels are 9 bytes and take a line of 12.
    int line3;
};

// Declared without a body, so a pixel type added to the list below without its own row here fails
// to link.
template <class P> Expect ExpectFor();
template <> Expect ExpectFor<CqvGrayT<unsigned char>>() {
    return {1, 1, 8, 8, 4};
}
template <> Expect ExpectFor<CqvColor>() {
    return {2, 3, 8, 24, 12};
}
template <> Expect ExpectFor<CqvRGBA>() {
    return {4, 4, 8, 32, 12};
}
template <> Expect ExpectFor<CqvGrayT<unsigned short>>() {
    return {8, 1, 16, 0, 8};
}
// 3 * 6 = 18 bytes, rounded up to 20.
template <> Expect ExpectFor<CqvColor16>() {
    return {16, 3, 16, 0, 20};
}
template <> Expect ExpectFor<CqvRGBA16>() {
    return {32, 4, 16, 0, 24};
}
// Float rows are padded to a multiple of 16 bytes, so 12 becomes 16 where other types would stop
// at 12.
template <> Expect ExpectFor<CqvGrayT<float>>() {
    return {64, 1, 32, 0, 16};
}
template <> Expect ExpectFor<CqvGrayT<double>>() {
    return {0, 1, 64, 0, 24};
}
template <> Expect ExpectFor<CqvGrayT<unsigned int>>() {
    return {0, 1, 32, 32, 12};
}
// unsigned long is 64 bits here: its own type, kept out of 32-bit bitmap sections.
template <> Expect ExpectFor<CqvGrayT<unsigned long>>() {
    return {0, 1, 64, 0, 24};
}

// A pixel that is easy to tell from its neighbours. The factor 7 exceeds the channel count, so
// nearby seeds share no channel value: seed 5 gives 36, 37, 38 and seed 6 starts at 43. In 8-bit
// channels the cast wraps; seed 63 gives 442, stored as 186.
template <class P> P PixelOf(int seed) {
    P p;
    for (int c = 0; c < P::kNumChannel; ++c)
        p[c] = static_cast<typename P::ChannelType>(seed * 7 + c + 1);
    return p;
}

// A row adds 31 to the seed, more than the width of the images filled here, so no seed occurs
// twice in one image. With salt 1, pixel x = 2, y = 1 has seed 34.
template <class P> void Fill(CqvImageT<P>& image, int salt) {
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            image[y][x] = PixelOf<P>(salt + y * 31 + x);
}

// The salt must be the one given to Fill. ASSERT_TRUE leaves just this function, so the calling
// test runs on after a wrong pixel.
template <class P> void ExpectPixels(const CqvImageT<P>& image, int salt) {
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            ASSERT_TRUE(image[y][x] == PixelOf<P>(salt + y * 31 + x)) << "pixel " << x << "," << y;
}

// A region a memory manager carves from, 8-byte aligned.
struct Region {
    // The extra word covers the remainder of the division: 4096 bytes give 513 words. A Region
    // must be declared before the manager that uses it, so that it is destroyed after it.
    explicit Region(std::size_t bytes) : words(bytes / 8 + 1) {}
    void* Start() { return words.data(); }
    std::vector<std::uint64_t> words;
};

// An empty fixture; it exists to carry the pixel type into the typed tests.
template <class P> class ImageTypes : public ::testing::Test {};

using AllPixelTypes = ::testing::Types<CqvGrayT<unsigned char>, CqvColor, CqvRGBA, CqvGrayT<unsigned short>,
                                       CqvColor16, CqvRGBA16, CqvGrayT<float>, CqvGrayT<double>,
                                       CqvGrayT<unsigned int>, CqvGrayT<unsigned long>>;
TYPED_TEST_SUITE(ImageTypes, AllPixelTypes);

TYPED_TEST(ImageTypes, DefaultImageIsEmpty) {
    Probe<TypeParam> image;
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetBMI(), nullptr);
    EXPECT_EQ(image.GetData(), nullptr);
    EXPECT_EQ(image.GetHBMP(), nullptr);
    // An empty image counts just the object itself.
    EXPECT_EQ(image.GetSize(), static_cast<std::int64_t>(sizeof(CqvImageT<TypeParam>)));
}

TYPED_TEST(ImageTypes, QueriesHeaderLineLengthAndSize) {
    const Expect e = ExpectFor<TypeParam>();
    Probe<TypeParam> image(3, 2, true, nullptr);
    ASSERT_FALSE(image.IsNull());
    // The queries go through the base class, so they must give the answers of the real pixel type
    // there too.
    const CqvImage& base = image;
    EXPECT_EQ(base.GetType(), e.type);
    EXPECT_EQ(base.GetNumChannel(), e.channels);
    EXPECT_EQ(base.GetNumBitsPerChannel(), e.bits);
    EXPECT_EQ(base.GetLineLength(), e.line3);

    std::int64_t headerBytes = 0;
    if (e.headerBits) {
        const BITMAPINFOHEADER* h = image.GetBMI();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->biSize, 40u);
        EXPECT_EQ(h->biWidth, 3);
        EXPECT_EQ(h->biHeight, 2);
        EXPECT_EQ(h->biPlanes, 1);
        EXPECT_EQ(h->biBitCount, e.headerBits);
        // 0 is BI_RGB, uncompressed pixels.
        EXPECT_EQ(h->biCompression, 0u);
        EXPECT_EQ(h->biSizeImage, static_cast<std::uint32_t>(e.line3 * 2));
        // 8-bit pixels are indices into a table of 256 entries; the wider formats have none.
        EXPECT_EQ(h->biClrUsed, e.headerBits == 8 ? 256u : 0u);
        if (e.headerBits == 8) {
            // The colour table follows the header directly in memory, so one header further on is
            // entry 0.
            const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(h + 1);
            EXPECT_EQ(table[200].rgbBlue, 200);
            EXPECT_EQ(table[200].rgbRed, 200);
            EXPECT_EQ(table[200].rgbReserved, 0);
        }
        EXPECT_NE(image.GetHBMP(), nullptr);
        // The bitmap section holds the pixels, so the image must not count them as its own to
        // free.
        EXPECT_EQ(image.ownsData, 0);
        // 256 table entries of 4 bytes make the 1024.
        headerBytes = 40 + (e.headerBits == 8 ? 1024 : 0);
    } else {
        EXPECT_EQ(image.GetBMI(), nullptr);
        EXPECT_EQ(image.GetHBMP(), nullptr);
        EXPECT_NE(image.ownsData, 0);
    }
    // The object, the header with its table, and the padded lines: for 8-bit grey that is 40 +
    // 1024 + 8 bytes on top of the object.
    EXPECT_EQ(base.GetSize(),
              static_cast<std::int64_t>(sizeof(CqvImageT<TypeParam>)) + headerBytes + e.line3 * 2);
    EXPECT_EQ(image.GetBitmapBits(), image.GetData());
    // The padding bytes are part of this check.
    for (int i = 0; i < e.line3 * 2; ++i)
        ASSERT_EQ(image.GetData()[i], 0) << "byte " << i;
}

TYPED_TEST(ImageTypes, RowZeroIsTheTopRowAndTheLastLineOfTheBlock) {
    Probe<TypeParam> image(3, 4, true, nullptr);
    const int line = image.GetLineLength();
    EXPECT_EQ(reinterpret_cast<unsigned char*>(image[3]), image.GetData());
    // Rows are stored bottom-up: of four rows, the top one starts after three whole lines.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(image[0]), image.GetData() + 3 * line);
    image[0][2] = PixelOf<TypeParam>(5);
    TypeParam inBlock;
    // Reads the pixel from the raw block by address, without the row table, so a wrong row pointer
    // cannot hide itself. For 3-byte colour the offset is 3 * 12 + 2 * 3 = 42.
    std::memcpy(&inBlock, image.GetData() + 3 * line + 2 * sizeof(TypeParam), sizeof inBlock);
    EXPECT_TRUE(inBlock == PixelOf<TypeParam>(5));
    // Own storage: PrepareData and ReleaseData change nothing.
    TypeParam** rows = image.rows;
    image.PrepareData(nullptr);
    image.ReleaseData();
    EXPECT_EQ(image.rows, rows);
}

TYPED_TEST(ImageTypes, ZeroOrNegativeSizeGivesAnEmptyImage) {
    for (const auto& [w, h] : {std::pair{0, 2}, std::pair{3, 0}, std::pair{-1, 2}, std::pair{3, -1}}) {
        Probe<TypeParam> image(w, h, true, nullptr);
        EXPECT_TRUE(image.IsNull());
        EXPECT_EQ(image.GetData(), nullptr);
        // No row table may be left either.
        EXPECT_EQ(image.rows, nullptr);
    }
}

TYPED_TEST(ImageTypes, CopyAssignAndClone) {
    Probe<TypeParam> source(4, 3, false, nullptr);
    Fill(source, 1);

    CqvImageT<TypeParam> copy(source);
    EXPECT_EQ(copy.GetWidth(), 4);
    EXPECT_EQ(copy.GetHeight(), 3);
    // The copy has pixels of its own.
    EXPECT_NE(copy.GetData(), source.GetData());
    EXPECT_EQ(copy.GetBMI() != nullptr, source.GetBMI() != nullptr);
    ExpectPixels(copy, 1);

    // Assignment from a larger image keeps the target's memory manager.
    Region region(1 << 16);
    CqvMemoryManager manager;
    ASSERT_TRUE(manager.AttachPool(region.Start()));
    Probe<TypeParam> target(2, 2, true, &manager);
    target = source;
    EXPECT_EQ(target.GetWidth(), 4);
    EXPECT_EQ(target.GetHeight(), 3);
    EXPECT_EQ(target.GetMemManager(), &manager);
    ExpectPixels(target, 1);

    // Self-assignment must not give up the storage before it has been read.
    target = target;
    ExpectPixels(target, 1);

    std::unique_ptr<CqvClonable> clone(target.Clone());
    auto* cloned = dynamic_cast<CqvImageT<TypeParam>*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    // A clone does not take over the manager of its source; the copy below gets one because it is
    // passed in.
    EXPECT_EQ(cloned->GetMemManager(), nullptr);
    ExpectPixels(*cloned, 1);

    CqvImageT<TypeParam> fromManager(source, &manager);
    EXPECT_EQ(fromManager.GetMemManager(), &manager);
    ExpectPixels(fromManager, 1);

    // Assigning a single pixel fills the whole image and leaves its size at 4 x 3.
    target = PixelOf<TypeParam>(9);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_TRUE(target[y][x] == PixelOf<TypeParam>(9));
}

TYPED_TEST(ImageTypes, SubRectangle) {
    Probe<TypeParam> source(5, 3, false, nullptr);
    Fill(source, 2);
    // Left, top, width and height, counted from the top row. 2 + 3 = 5 and 1 + 2 = 3 end exactly
    // at the source's edges, which is still allowed.
    CqvImageT<TypeParam> part(source, 2, 1, 3, 2);
    ASSERT_EQ(part.GetWidth(), 3);
    ASSERT_EQ(part.GetHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            ASSERT_TRUE(part[y][x] == source[1 + y][2 + x]);

    // 3 + 3 = 6 is past the width of 5. A rectangle that does not fit is not clipped but gives an
    // empty image.
    CqvImageT<TypeParam> past(source, 3, 1, 3, 2);
    CqvImageT<TypeParam> negative(source, 0, 0, -1, 2);
    CqvImageT<TypeParam> above(source, 0, -1, 2, 2);
    for (const CqvImageT<TypeParam>* empty : {&past, &negative, &above}) {
        EXPECT_TRUE(empty->IsNull());
        EXPECT_EQ(empty->GetMemManager(), nullptr);
    }
}

TYPED_TEST(ImageTypes, ViewsOverCallerMemory) {
    using P = TypeParam;
    constexpr int kBufferW = 5, kBufferH = 4;
    // The size of a pixel is a multiple of its alignment, and so is 8, so every line starts
    // aligned.
    const int line = kBufferW * static_cast<int>(sizeof(P)) + 8; // padded, rows stay aligned
    // Exactly the caller's rows: a copy that read past them would be caught.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(line) * kBufferH);
    // Counts lines by address from the start of the buffer, whatever order a view reads them in.
    auto at = [&](int lineIndex, int x) { return buffer.data() + lineIndex * line + x * sizeof(P); };
    for (int l = 0; l < kBufferH; ++l)
        for (int x = 0; x < kBufferW; ++x) {
            const P p = PixelOf<P>(l * 10 + x);
            // Copied as bytes, since the buffer is an array of unsigned char.
            std::memcpy(at(l, x), &p, sizeof p);
        }

    // Bottom-up: the top rows of the picture are the last lines of the buffer.
    Probe<P> bottomUp(1, 0, 3, 2, kBufferH, line, buffer.data());
    ASSERT_EQ(bottomUp.GetWidth(), 3);
    EXPECT_EQ(bottomUp.GetData(), at(kBufferH - 1, 1));
    // The row table belongs to the view, the pixels stay the caller's.
    EXPECT_TRUE(bottomUp.ownsRows);
    EXPECT_EQ(bottomUp.ownsData, 0);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(bottomUp[r][c] == PixelOf<P>((kBufferH - 1 - r) * 10 + 1 + c));

    Probe<P> topDown(2, 2, 3, 2, line, buffer.data());
    EXPECT_EQ(topDown.GetData(), at(2, 2));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(topDown[r][c] == PixelOf<P>((2 + r) * 10 + 2 + c));

    // Copies of views go row by row and own their storage.
    CqvImageT<P> copy(bottomUp);
    CqvImageT<P> assigned;
    assigned = topDown;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            ASSERT_TRUE(copy[r][c] == bottomUp[r][c]);
            ASSERT_TRUE(assigned[r][c] == topDown[r][c]);
        }

    // Without a row table until PrepareData, which reads top-down.
    Region region(4096);
    CqvMemoryManager manager; // outlives the image that draws from it
    ASSERT_TRUE(manager.AttachPool(region.Start()));
    Probe<P> plain(kBufferW, kBufferH, line, buffer.data());
    EXPECT_EQ(plain.rows, nullptr);
    // The row table is drawn from the manager given here, which the image then reports as its own.
    plain.PrepareData(&manager);
    ASSERT_NE(plain.rows, nullptr);
    EXPECT_EQ(plain.GetMemManager(), &manager);
    // The table is on loan until ReleaseData, so it is not marked as owned.
    EXPECT_FALSE(plain.ownsRows);
    EXPECT_TRUE(plain[3][4] == PixelOf<P>(34));
    // The view is copied while its rows are prepared.
    CqvImageT<P> plainCopy(plain);
    EXPECT_TRUE(plainCopy[1][2] == PixelOf<P>(12));
    plain.ReleaseData();
    EXPECT_EQ(plain.rows, nullptr);
    // A table left prepared is freed with the image (the sanitizer build checks).
    plain.PrepareData(nullptr);
    EXPECT_NE(plain.rows, nullptr);
}

TYPED_TEST(ImageTypes, MemoryThatCannotBeHadGivesAnEmptyImage) {
    // A manager without a pool hands out nothing.
    CqvMemoryManager noPool;
    // No pool gives an empty image, unlike a pool that has reached its limit, which throws.
    Probe<TypeParam> starved(3, 2, true, &noPool);
    EXPECT_TRUE(starved.IsNull());
    EXPECT_EQ(starved.rows, nullptr);

    // Rows too long for the line length field, and blocks beyond what a
    // manager can hand out: no allocation is even tried.
    Probe<TypeParam> tooWide(INT_MAX, 1, false, &noPool);
    EXPECT_TRUE(tooWide.IsNull());
    Region region(4096);
    CqvMemoryManager manager;
    ASSERT_TRUE(manager.AttachPool(region.Start()));
    if (ExpectFor<TypeParam>().headerBits == 0) { // bitmap types would make the section first
        // 70000 * 70000 is 4.9 billion pixels, more than 32 bits can count.
        Probe<TypeParam> huge(70000, 70000, false, &manager);
        EXPECT_TRUE(huge.IsNull());
    }

    // A pool at its limit throws; the partly made image gives back what it had.
    CqvMemoryManager limited;
    ASSERT_TRUE(limited.AttachPool(region.Start(), 256));
    // 40 row pointers of 8 bytes are 320 bytes, over the limit of 256 even before any pixels. The
    // destructor of an object whose constructor throws does not run, so the constructor has to
    // return what it took.
    EXPECT_THROW(Probe<TypeParam>(40, 40, true, &limited), std::bad_alloc);
    try {
        Probe<TypeParam> image(40, 40, true, &limited);
        FAIL() << "no exception";
    } catch (const std::bad_alloc& e) {
        // The text is checked exactly, so the exception must keep this wording.
        EXPECT_STREQ(e.what(), "bad allocation");
    }
    // Small images still fit afterwards.
    Probe<TypeParam> small(1, 1, true, &limited);
    // This works only if the two failed images above left room in the pool.
    EXPECT_FALSE(small.IsNull());
}

TEST(ImageStorage, WorkedColourExample) {
    Probe<CqvColor> image(5, 2, true, nullptr);
    ASSERT_NE(image.GetBMI(), nullptr);
    EXPECT_EQ(image.GetBMI()->biBitCount, 24);
    // 5 * 3 = 15 bytes are padded to 16, and two lines make 32.
    EXPECT_EQ(image.GetBMI()->biSizeImage, 32u);
    EXPECT_EQ(image.GetLineLength(), 16);
    EXPECT_NE(image.GetHBMP(), nullptr);
    EXPECT_EQ(image.ownsData, 0);
    // The section and the image share one block of pixels.
    EXPECT_EQ(image.GetHBMP()->Bits(), image.GetData());
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(image.GetData()[i], 0);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(image[1]), image.GetData());
}

// Pixels asked for without clearing, for readers that write every pixel:
// the row padding that savers copy is still cleared, and images made the
// usual way still start cleared even over reused memory.
TEST(ImageStorage, UnclearedPixelsKeepClearedPadding) {
    // Each pass frees an image full of 0xAB just before asking for the same size again, so the
    // allocator is likely to hand back the dirty block. Repeating it makes that likelier.
    for (int round = 0; round < 3; ++round) {
        {
            CqvImageT<CqvColor> dirty(5, 7, true);
            std::memset(dirty.GetData(), 0xAB, static_cast<std::size_t>(dirty.GetLineLength()) * 7);
        }
        {
            CqvImageT<CqvColor> uncleared(5, 7, qvUnclearedPixels{});
            ASSERT_EQ(uncleared.GetWidth(), 5);
            ASSERT_EQ(uncleared.GetLineLength(), 16);
            for (int y = 0; y < 7; ++y)
                EXPECT_EQ(reinterpret_cast<unsigned char*>(uncleared[y])[15], 0) << y;
            // Dirties the padding as well, so the plain image that follows must clear the whole
            // block itself.
            std::memset(uncleared.GetData(), 0xCD, 16 * 7);
        }
        CqvImageT<CqvColor> plain(5, 7, false);
        for (int i = 0; i < 16 * 7; ++i)
            ASSERT_EQ(plain.GetData()[i], 0) << i;
    }
    CqvImageT<CqvGrayT<float>> floats(3, 2, qvUnclearedPixels{});
    // 12 bytes of pixels in a line of 16 leave bytes 12 to 15 as padding; byte 13 is one of them.
    ASSERT_EQ(floats.GetLineLength(), 16);
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(reinterpret_cast<unsigned char*>(floats[y])[13], 0);
}

TEST(ImageStorage, FloatRowsOnSixteenBytes) {
    Region region(4096);
    CqvMemoryManager manager;
    ASSERT_TRUE(manager.AttachPool(region.Start()));
    // With and without a manager. The cast gives both list entries the same type, which the
    // deduced list needs.
    for (CqvMemoryManager* m : {static_cast<CqvMemoryManager*>(nullptr), &manager}) {
        // 4, 12 and 20 bytes of pixels, for lines of at least 16, 16 and 32.
        for (int w : {1, 3, 5}) {
            Probe<CqvGrayT<float>> image(w, 3, true, m);
            EXPECT_EQ(image.GetLineLength() % 16, 0);
            EXPECT_GE(image.GetLineLength(), w * 4);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.GetData()) % 16, 0u);
            // The block may start off a 16-byte boundary, as the region is aligned to 8, so the
            // pixels begin up to 15 bytes into it. rawBlock keeps the address that was handed out.
            EXPECT_GE(image.GetData(), image.rawBlock);
            EXPECT_LT(image.GetData(), image.rawBlock + 16);
        }
    }
}

TEST(ImageStorage, BaseCopyAndAssignmentTakeSizeAndHeader) {
    CqvImageT<CqvGrayT<unsigned char>> grey(3, 2, true);
    CqvImageT<CqvGrayT<unsigned char>> copy(grey);
    ASSERT_NE(copy.GetBMI(), nullptr);
    // Each image has a header of its own with equal contents: 40 bytes and the 1024 of the grey
    // table.
    EXPECT_NE(copy.GetBMI(), grey.GetBMI());
    EXPECT_EQ(std::memcmp(copy.GetBMI(), grey.GetBMI(), 40 + 1024), 0);

    CqvImageT<CqvGrayT<unsigned short>> wide(5, 4, true);
    // The casts select the assignment of the base class, which accepts an image of another pixel
    // type. 16-bit grey has no bitmap header, so the target must lose the one it had.
    static_cast<CqvImage&>(copy) = static_cast<const CqvImage&>(wide);
    EXPECT_EQ(copy.GetWidth(), 5);
    EXPECT_EQ(copy.GetHeight(), 4);
    EXPECT_EQ(copy.GetBMI(), nullptr);
}

} // namespace
