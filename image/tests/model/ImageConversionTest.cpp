// Pixel-type conversion, the conversion modes, de-interlacing and the channel
// swap. Expected values are computed here from the written rules (luma weights
// 9798, 19235, 3736 over 32768; 8 to 16 bits times 257; 16 to 8 bits the high
// byte), not with the library's own helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "image/files/CqvImageFloat.h"
#include "image/model/CqvImageT.h"
#include "image/model/qvConvert.h"

namespace {

using Grey8 = CqvGrayT<unsigned char>;
using Grey16 = CqvGrayT<unsigned short>;
using GreyF = CqvGrayT<float>;

// A source pixel described by meaning: grey value or red, green, blue, alpha.
struct Meaning {
    bool grey = false;
    bool isFloat = false;
    bool hasAlpha = false;
    int bits = 8;
    // A grey pixel uses v and a colour pixel uses r, g and b; a counts only when hasAlpha is set.
    // Everything is a double, which holds the 8-bit and 16-bit channels and the luma sums exactly.
    double v = 0, r = 0, g = 0, b = 0, a = 0;
};

// Colour channels lie in memory as blue, green, red, alpha, so index 0 is blue. Only type code 64
// sets isFloat; double pixels have code 0 and stay unmarked, which does no harm because CheckPair
// asks for no rule when the source has code 0.
template <class P> Meaning MeaningOf(const P& p) {
    Meaning m;
    m.bits = P::kBitsPerChannel;
    if constexpr (P::kNumChannel == 1) {
        m.grey = true;
        m.isFloat = P::kTypeCode == 64;
        m.v = static_cast<double>(p.value);
    } else {
        m.b = p[0], m.g = p[1], m.r = p[2];
        if constexpr (P::kNumChannel == 4) {
            m.hasAlpha = true;
            m.a = p[3];
        }
    }
    return m;
}

// The factor 257 maps the full byte range onto the full 16-bit range: 255 * 257 = 65535. Any other
// depth passes through unchanged.
double To16(double v, int bits) {
    return bits == 8 ? v * 257 : v;
}
// Takes the high byte without rounding: 0x1234 is 4660, 4660 / 256 is 18.2, and the floor is 18,
// or 0x12.
double To8(double v, int bits) {
    return bits == 16 ? std::floor(v / 256) : v;
}
double LumaOf16(const Meaning& m) {
    const double sum =
        9798 * To16(m.r, m.bits) + 19235 * To16(m.g, m.bits) + 3736 * To16(m.b, m.bits) + 16384;
    // The 16384 added above is half the divisor and rounds to nearest. The weights add up to
    // 32769, one more than the divisor, so 16-bit white comes to 65537 before the limit is
    // applied; the min brings it back to 65535.
    return std::min(65535.0, std::floor(sum / 32768));
}

// Expected channels of the target in memory order, or nothing when the pair
// has no rule.
std::optional<std::vector<double>> Expected(int target, const Meaning& m) {
    const bool colourSource = !m.grey;
    // The target is given by its type code: 1 and 8 are grey of 8 and 16 bits, 2 and 16 colour, 4
    // and 32 colour with alpha, and 64 is float grey.
    switch (target) {
    case 1:
        // Rounds halves up and then clamps, so 254.5 gives 255, 254.49 gives 254, -3 gives 0 and
        // 300 gives 255.
        if (m.isFloat)
            return std::vector<double>{std::clamp(std::floor(m.v + 0.5), 0.0, 255.0)};
        if (m.grey)
            return std::vector<double>{To8(m.v, m.bits)};
        // Byte colours are weighted directly as bytes, not by way of 16 bits, and the results can
        // differ: blue 5 alone gives (18680 + 16384) / 32768 = 1 here, while the 16-bit way gives
        // luma 147, whose high byte is 0.
        if (m.bits == 8)
            return std::vector<double>{std::floor((9798 * m.r + 19235 * m.g + 3736 * m.b + 16384) / 32768)};
        return std::vector<double>{std::floor(LumaOf16(m) / 256)};
    case 8:
        if (m.isFloat)
            return std::nullopt;
        if (m.grey)
            return std::vector<double>{To16(m.v, m.bits)};
        return std::vector<double>{LumaOf16(m)};
    case 64:
        // 16-bit grey has no rule into float and falls through to nullopt, as do 16-bit colour and
        // colour with alpha.
        if (m.grey && (m.isFloat || m.bits == 8))
            return std::vector<double>{m.v};
        // The products and their sum are formed in double, with weights already rounded to float,
        // and the sum is rounded to float once at the end. The check is for exact equality, so
        // this order matters.
        if (colourSource && m.bits == 8 && !m.hasAlpha)
            return std::vector<double>{static_cast<float>(0.299f * m.r + 0.587f * m.g + 0.114f * m.b)};
        return std::nullopt;
    case 2:
    case 4:
    case 16:
    case 32: {
        if (m.isFloat)
            return std::nullopt;
        // Codes 2 and 4 have byte channels, 16 and 32 have 16-bit channels; fit then converts from
        // whichever depth the source has.
        const int bits = target <= 4 ? 8 : 16;
        auto fit = [&](double v) { return bits == 8 ? To8(v, m.bits) : To16(v, m.bits); };
        std::vector<double> out;
        if (m.grey)
            out = {fit(m.v), fit(m.v), fit(m.v)};
        else
            out = {fit(m.b), fit(m.g), fit(m.r)};
        // A source without alpha gives alpha 0, not the maximum.
        if (target == 4 || target == 32)
            out.push_back(m.hasAlpha ? fit(m.a) : 0.0);
        return out;
    }
    // CheckPair passes -1 for a source of type code 0 and ends up here, so such a source has no
    // rule for any target.
    default:
        return std::nullopt;
    }
}

// A gradient over each channel's whole range, extremes included; float
// pixels run past both ends of the 8-bit range and hit the half-way cases.
template <class P> void FillGradient(CqvImageT<P>& image) {
    using C = typename P::ChannelType;
    // The last branch divides by n - 1, so the image must have more than one pixel.
    const int n = image.GetWidth() * image.GetHeight();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int i = y * image.GetWidth() + x;
            P p;
            for (int c = 0; c < P::kNumChannel; ++c) {
                if constexpr (std::is_floating_point_v<C>) {
                    // The first six pixels are the special cases: two on either side of a rounding
                    // limit, values below 0 and far above 255, and the half at 0.5. Later pixels
                    // follow a ramp, such as 6 * 7.31 - 5 = 38.86.
                    static const double kSpecial[] = {254.5, 254.49, -3.0, 300.0, 0.5, 1e30};
                    p[c] = static_cast<C>(i < 6 ? kSpecial[i] : (i * 7.31) - 5);
                } else if constexpr (sizeof(C) > 2) {
                    p[c] = static_cast<C>(i * 1000 + c);
                } else {
                    const double top = static_cast<double>(std::numeric_limits<C>::max());
                    // k stays within 0 to n - 1, so the scaled value cannot exceed the channel's
                    // maximum. The shift by c * 3 gives the channels of a pixel different values,
                    // which shows up channels taken in the wrong order. In a 7 x 5 byte image,
                    // pixel 1, channel 1 has k = 8 and the value 255 * 8 / 34 = 60.
                    const int k = (i * 5 + c * 3) % n;
                    p[c] = static_cast<C>(std::floor(top * k / (n - 1)));
                }
            }
            image[y][x] = p;
        }
}

// The target type comes first, because CheckSource fixes the source and expands over the targets.
// A failed ASSERT leaves only this function, so the remaining pairs still run.
template <class T, class S> void CheckPair() {
    CqvImageT<S> source(7, 5, false);
    FillGradient(source);
    // The reference to the base class makes the next line use the converting constructor even when
    // S and T are the same type; passing source itself would pick the copy constructor.
    const CqvImage& base = source;
    CqvImageT<T> target(base);
    SCOPED_TRACE(::testing::Message() << "source type " << S::kTypeCode << "/" << sizeof(S) << " target type "
                                      << T::kTypeCode << "/" << sizeof(T));
    // A target of type code 0 gives a null image, which has no size or pixels to check, so the
    // function must return before the checks below.
    if (T::kTypeCode == 0) {
        EXPECT_TRUE(target.IsNull());
        return;
    }
    ASSERT_EQ(target.GetWidth(), 7);
    ASSERT_EQ(target.GetHeight(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            // Expected values come from the source pixel alone, so each target pixel is checked
            // independently of its neighbours.
            const auto want = Expected(S::kTypeCode ? T::kTypeCode : -1, MeaningOf(source[y][x]));
            const T got = target[y][x];
            for (int c = 0; c < T::kNumChannel; ++c) {
                const double g = static_cast<double>(got[c]);
                if (!want) // no rule: the pixels are cleared, never left unset
                    ASSERT_EQ(g, 0.0) << x << "," << y << " channel " << c;
                else
                    ASSERT_EQ(g, (*want)[c]) << x << "," << y << " channel " << c;
            }
        }
}

// One source type against each target in the list. The fold over the comma operator runs the pairs
// from left to right.
template <class S, class... T> void CheckSource() {
    (CheckPair<T, S>(), ...);
}

template <class... S> void CheckAll() {
    (CheckSource<S, Grey8, CqvColor, CqvRGBA, Grey16, CqvColor16, CqvRGBA16, GreyF, CqvGrayT<double>,
                 CqvGrayT<unsigned int>, CqvGrayT<unsigned long>>(),
     ...);
}

TEST(Conversion, EverySourceToEveryTargetOnAGradient) {
    // Ten sources against the ten targets in CheckAll make 100 pairs, including each type into
    // itself.
    CheckAll<Grey8, CqvColor, CqvRGBA, Grey16, CqvColor16, CqvRGBA16, GreyF, CqvGrayT<double>,
             CqvGrayT<unsigned int>, CqvGrayT<unsigned long>>();
}

TEST(Conversion, WorkedValues) {
    CqvImageT<CqvColor> white(1, 1, false);
    white[0][0] = CqvColor(255);
    // White must stay at the maximum in both depths even though the luma weights add up to
    // slightly more than one.
    EXPECT_EQ(CqvImageT<Grey8>(white)[0][0].value, 255);
    EXPECT_EQ(CqvImageT<Grey16>(white)[0][0].value, 65535);
    EXPECT_FLOAT_EQ(CqvImageT<GreyF>(white)[0][0].value, 255.0f);

    CqvImageT<CqvColor16> white16(1, 1, false);
    white16[0][0] = CqvColor16(65535);
    EXPECT_EQ(CqvImageT<Grey16>(white16)[0][0].value, 65535);
    EXPECT_EQ(CqvImageT<Grey8>(white16)[0][0].value, 255);
    white16[0][0] = CqvColor16(0);
    EXPECT_EQ(CqvImageT<Grey8>(white16)[0][0].value, 0);

    CqvImageT<Grey8> one(1, 1, false);
    one[0][0] = Grey8(1);
    const CqvColor16 c16 = CqvImageT<CqvColor16>(one)[0][0];
    EXPECT_EQ(c16.red, 257);
    EXPECT_EQ(c16.blue, 257);
    const CqvRGBA16 c = CqvImageT<CqvRGBA16>(one)[0][0];
    EXPECT_EQ(c.green, 257);
    // Grey has no alpha to pass on, so the new channel is 0 while the colours are 1 * 257.
    EXPECT_EQ(c.alpha, 0);

    CqvImageT<GreyF> f(2, 1, false);
    f[0][0] = GreyF(254.5f);
    f[0][1] = GreyF(254.49f);
    // 254.5 + 0.5 reaches 255, while 254.49 + 0.5 = 254.99 is cut to 254.
    const CqvImageT<Grey8> rounded(f);
    EXPECT_EQ(rounded[0][0].value, 255);
    EXPECT_EQ(rounded[0][1].value, 254);

    // A float image has no rule into colour: right size, pixels cleared.
    CqvImageT<CqvColor> colour(f);
    EXPECT_EQ(colour.GetWidth(), 2);
    EXPECT_TRUE(colour[0][1] == CqvColor(0));
    // The float image class converts like its base.
    CqvImageFloat fl(2, 1, false);
    fl = GreyF(10.4f);
    // 10.4 + 0.5 = 10.9, cut to 10.
    EXPECT_EQ(CqvImageT<Grey8>(fl)[0][1].value, 10);
}

TEST(Conversion, ViewsConvertThroughTheirRows) {
    // A view of caller memory converts through its rows.
    std::vector<unsigned char> buffer(3 * 8, 0);
    // Each byte is ten times its index, the last one 230, so a value read back shows which byte it
    // came from.
    for (int i = 0; i < 24; ++i)
        buffer[i] = static_cast<unsigned char>(i * 10);
    CqvImageT<Grey8> view(1, 1, 2, 2, 8, buffer.data()); // top-down, rows 1 and 2 from column 1
    const CqvImageT<Grey16> wide(view);
    // Row 1, column 1 of the buffer is index 1 * 8 + 1 = 9, value 90. The view's pixel [1][1] is
    // index 2 * 8 + 2 = 18, value 180.
    EXPECT_EQ(wide[0][0].value, 90 * 257);
    EXPECT_EQ(wide[1][1].value, 180 * 257);
    // Same type: one block copy of an own image, row copies of a view.
    const CqvImageT<Grey8> same(static_cast<const CqvImage&>(view));
    EXPECT_EQ(same[1][0].value, 170);
}

// Mode table: each mode against each type's code, written out by hand.
TEST(Conversion, ConvertImageModes) {
    // Returns a raw pointer because ConvertImage may delete the image and put another in its
    // place.
    auto make = [](int type) -> CqvImage* {
        switch (type) {
        case 1:
            return new CqvImageT<Grey8>(2, 2, true);
        case 2:
            return new CqvImageT<CqvColor>(2, 2, true);
        case 4:
            return new CqvImageT<CqvRGBA>(2, 2, true);
        case 8:
            return new CqvImageT<Grey16>(2, 2, true);
        case 16:
            return new CqvImageT<CqvColor16>(2, 2, true);
        case 32:
            return new CqvImageT<CqvRGBA16>(2, 2, true);
        default:
            return new CqvImageFloat(2, 2, true);
        }
    };
    const int types[] = {1, 2, 4, 8, 16, 32, 64};
    struct Row {
        unsigned mode;
        int result[7]; // for 1, 2, 4, 8, 16, 32, 64; 0 means the conversion fails
    };
    // Modes are sums of type codes, and a result equal to the source's code means the image is
    // kept. Mode 3 reduces everything to grey or colour bytes, while mode 7 also keeps alpha. Mode
    // 9 makes colour grey but retains the depth, and leaves float as it is. Modes 5 and 0 change
    // nothing. Float fails in the modes that call for colour only or for 16-bit grey only.
    const Row table[] = {
        {1, {1, 1, 1, 1, 1, 1, 1}},     {2, {2, 2, 2, 2, 2, 2, 0}},        {3, {1, 2, 2, 1, 2, 2, 1}},
        {4, {4, 4, 4, 4, 4, 4, 0}},     {7, {1, 2, 4, 1, 2, 4, 1}},        {8, {8, 8, 8, 8, 8, 8, 0}},
        {9, {1, 1, 1, 8, 8, 8, 64}},    {16, {16, 16, 16, 16, 16, 16, 0}}, {18, {2, 2, 2, 16, 16, 16, 0}},
        {27, {1, 2, 2, 8, 16, 16, 64}}, {32, {32, 32, 32, 32, 32, 32, 0}}, {36, {4, 4, 4, 32, 32, 32, 0}},
        {5, {1, 2, 4, 8, 16, 32, 64}},  {0, {1, 2, 4, 8, 16, 32, 64}},
    };
    for (const Row& row : table)
        for (int t = 0; t < 7; ++t) {
            std::unique_ptr<CqvImage> owner(make(types[t]));
            CqvImage* image = owner.get();
            const bool ok = ConvertImage(&image, row.mode);
            SCOPED_TRACE(::testing::Message() << "mode " << row.mode << " type " << types[t]);
            if (row.result[t] == 0) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(image, owner.get()); // kept, not deleted
                continue;
            }
            EXPECT_TRUE(ok);
            // A different pointer means the first image is already gone. The owner must give it up
            // before reset, or reset would delete it a second time.
            if (image != owner.get()) {
                (void)owner.release(); // ConvertImage deleted it
                owner.reset(image);
            }
            EXPECT_EQ(image->GetType(), row.result[t]);
            EXPECT_EQ(image->GetWidth(), 2);
            EXPECT_EQ(image->GetHeight(), 2);
        }

    // Both a null argument and a pointer to a null image are refused.
    EXPECT_FALSE(ConvertImage(nullptr, 3));
    CqvImage* none = nullptr;
    EXPECT_FALSE(ConvertImage(&none, 3));

    // Mode 3 drops alpha, and takes the high bytes of 16-bit grey.
    CqvImageT<CqvRGBA>* rgba = new CqvImageT<CqvRGBA>(1, 1, false);
    (*rgba)[0][0] = CqvRGBA(10, 20, 30, 40);
    // ConvertImage takes the address of a base pointer, so the typed pointer cannot be passed.
    // After the call rgba no longer points to a live image; only image may be used, and result
    // takes ownership of it.
    CqvImage* image = rgba;
    ASSERT_TRUE(ConvertImage(&image, 3));
    std::unique_ptr<CqvImage> result(image);
    auto* colour = dynamic_cast<CqvImageT<CqvColor>*>(image);
    ASSERT_NE(colour, nullptr);
    EXPECT_TRUE((*colour)[0][0] == CqvColor(10, 20, 30));

    auto* grey16 = new CqvImageT<Grey16>(1, 1, false);
    (*grey16)[0][0] = Grey16(0x1234);
    image = grey16;
    ASSERT_TRUE(ConvertImage(&image, 3));
    // Until this reset, result still owns the colour image from the step before; reset deletes
    // that one and takes the new grey image.
    result.reset(image);
    auto* grey = dynamic_cast<CqvImageT<Grey8>*>(image);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ((*grey)[0][0].value, 0x12);

    // The code-0 types convert to nothing, and mode 9 keeps them.
    auto* dbl = new CqvImageT<CqvGrayT<double>>(1, 1, true);
    image = dbl;
    EXPECT_FALSE(ConvertImage(&image, 3));
    EXPECT_EQ(image, dbl);
    EXPECT_TRUE(ConvertImage(&image, 9));
    EXPECT_EQ(image, dbl);
    // Neither the failed nor the successful call replaced the image, so it still belongs to the
    // test.
    delete dbl;
}

template <class P> std::vector<std::vector<double>> ChannelRows(const CqvImageT<P>& image, int channel) {
    std::vector<std::vector<double>> out(image.GetHeight());
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            out[y].push_back(static_cast<double>(image[y][x][channel]));
    return out;
}

TEST(DeInterlace, WorkedSixRowExample) {
    CqvImageT<Grey8> image(3, 6, false);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 3; ++x)
            image[y][x] = Grey8(static_cast<unsigned char>(10 * y));
    // With the first flag set the even rows are kept and the odd ones rebuilt: row 1 is (0 + 20) /
    // 2 = 10, row 3 is (20 + 40) / 2 = 30, and row 5 has no row below and copies the 40 of row 4.
    CqvImage::DeInterlace(image, true, true);
    const int want[] = {0, 10, 20, 30, 40, 40};
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(image[y][2].value, want[y]) << "row " << y;

    CqvImageT<Grey8> fiveRows(2, 5, false);
    for (int y = 0; y < 5; ++y)
        fiveRows[y][0] = fiveRows[y][1] = Grey8(static_cast<unsigned char>(y * 7));
    // Five rows come back unchanged. Rebuilding the even rows would have given row 0 the 7 of row
    // 1.
    CqvImage::DeInterlace(fiveRows, false, false);
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(fiveRows[y][1].value, y * 7);
}

// Ten rows holding 2 r^2: the odd field is kept, the even field rebuilt by
// the four-tap filter (3 (r-3 + r+3) + 22 (r-1 + r+1)) / 50, or by the
// two-line average; rows 2 and 8 always average, row 0 copies row 1.
TEST(DeInterlace, FourTapAndTwoLineAverageOnEveryChannel) {
    // Row 4 shows the difference: its kept neighbours hold 2, 18, 50 and 98, so four taps give (3
    // * 100 + 22 * 68) / 50 = 35.92, cut to 35, and two lines give (18 + 50) / 2 = 34. Rows 2 and
    // 8 lack a kept row three lines away on one side.
    const double fourTap[] = {2, 2, 10, 18, 35, 50, 75, 98, 130, 162};
    const double twoLine[] = {2, 2, 10, 18, 34, 50, 74, 98, 130, 162};
    for (bool average : {false, true}) {
        CqvImageT<CqvRGBA16> image(2, 10, false);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 2; ++x) {
                const auto v = static_cast<unsigned short>(2 * y * y);
                image[y][x] = CqvRGBA16(v, static_cast<unsigned short>(v * 100), v, v);
            }
        CqvImage::DeInterlace(image, false, average);
        const double* want = average ? twoLine : fourTap;
        for (int y = 0; y < 10; ++y) {
            EXPECT_EQ(image[y][1].alpha, want[y]) << "row " << y;
            EXPECT_EQ(image[y][0].red, want[y]) << "row " << y;
        }
        // Green holds 100 times the values: computed alone, no shared rounding.
        EXPECT_EQ(image[4][0].green, average ? 3400 : 3592);
    }

    // Keeping the even field of an odd height: the last row is rebuilt by copy.
    CqvImageT<Grey8> odd(1, 7, false);
    for (int y = 0; y < 7; ++y)
        odd[y][0] = Grey8(static_cast<unsigned char>(2 * y * y));
    CqvImage::DeInterlace(odd, true, false);
    // Rows 1 and 5 average their neighbours, row 3 takes the four taps.
    EXPECT_EQ(odd[1][0].value, (0 + 8) / 2);
    // Integer division cuts 1096 / 50 = 21.92 to 21, just as the filter does.
    EXPECT_EQ(odd[3][0].value, (3 * (0 + 72) + 22 * (8 + 32)) / 50);
    EXPECT_EQ(odd[5][0].value, (32 + 72) / 2);
    // Row 6 is in the kept field, and 72 is its own value, 2 * 6 * 6.
    EXPECT_EQ(odd[6][0].value, 72);

    // Float and the code-0 types are left alone.
    CqvImageT<GreyF> f(1, 8, false);
    for (int y = 0; y < 8; ++y)
        f[y][0] = GreyF(static_cast<float>(y * y));
    CqvImage::DeInterlace(f, true, true);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(f[y][0].value, static_cast<float>(y * y));
}

TEST(ChannelSwap, SwapsRedAndBlueAndTwiceRestores) {
    CqvImageT<CqvRGBA> rgba(3, 2, false);
    CqvImageT<CqvColor16> c16(3, 2, false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            rgba[y][x] = CqvRGBA(static_cast<unsigned char>(x), static_cast<unsigned char>(y), 200, 7);
            c16[y][x] = CqvColor16(static_cast<unsigned short>(x * 1000), 5, 60000);
        }
    ASSERT_TRUE(CqvImage::RGBtoBGR(rgba));
    ASSERT_TRUE(CqvImage::RGBtoBGR(c16));
    // The constructor takes red first, so this pixel began with red 2 and blue 200. Green and
    // alpha stay in place.
    EXPECT_EQ(rgba[1][2].red, 200);
    EXPECT_EQ(rgba[1][2].blue, 2);
    EXPECT_EQ(rgba[1][2].alpha, 7);
    EXPECT_EQ(c16[0][1].blue, 1000);
    EXPECT_EQ(c16[0][1].red, 60000);
    ASSERT_TRUE(CqvImage::RGBtoBGR(rgba));
    EXPECT_TRUE(rgba[1][2] == CqvRGBA(2, 1, 200, 7));

    CqvImageT<Grey8> grey(2, 2, true);
    // Byte grey has nothing to swap and still reports success, whereas float and double grey
    // report failure.
    EXPECT_TRUE(CqvImage::RGBtoBGR(grey));
    CqvImageFloat f(2, 2, true);
    EXPECT_FALSE(CqvImage::RGBtoBGR(f));
    CqvImageT<CqvGrayT<double>> d(2, 2, true);
    EXPECT_FALSE(CqvImage::RGBtoBGR(d));
}

// Luma of three float channel images, against the weights summed in double;
// values outside 0..255 and fractions pass through unrounded.
TEST(FloatLuma, ThreeChannelImagesGiveWeightedSum) {
    const float kSamples[][3] = {{255, 255, 255},     {1, 0, 0},           {0, 1, 0}, {0, 0, 1},
                                 {12.5f, 200.25f, 3}, {-40, 1000, 0.001f}, {0, 0, 0}, {77, 77, 77}};
    // kW * kH must equal the number of sample rows, since i picks both the sample and the pixel.
    constexpr int kW = 4, kH = 2;
    CqvImageFloat red(kW, kH, true), green(kW, kH, true), blue(kW, kH, true), luma(kW, kH, true);
    for (int i = 0; i < kW * kH; ++i) {
        red[i / kW][i % kW].value = kSamples[i][0];
        green[i / kW][i % kW].value = kSamples[i][1];
        blue[i / kW][i % kW].value = kSamples[i][2];
    }
    ASSERT_TRUE(CqvImage::RGBtoLuma(luma, red, green, blue));
    for (int i = 0; i < kW * kH; ++i) {
        const double expected = 0.299 * kSamples[i][0] + 0.587 * kSamples[i][1] + 0.114 * kSamples[i][2];
        // The tolerance grows with the result but never falls below 1e-6: the sample -40, 1000,
        // 0.001 gives about 575.04 and so allows about 0.000575, while black still has a usable
        // margin.
        EXPECT_NEAR(luma[i / kW][i % kW].value, expected, 1e-6 * std::max(1.0, std::abs(expected))) << i;
    }
    EXPECT_NEAR(luma[0][0].value, 255.0f, 1e-4f); // white stays white
    EXPECT_FLOAT_EQ(luma[1][3].value, 77.0f);

    // Other sizes or types write nothing.
    CqvImageFloat wide(kW + 1, kH, true);
    CqvImageT<Grey8> bytes(kW, kH, true);
    // The marker -1 is set before the refused calls, so that a write by either call that has luma
    // as its target would show in the loop at the end.
    luma = GreyF(-1.0f);
    EXPECT_FALSE(CqvImage::RGBtoLuma(luma, wide, green, blue));
    EXPECT_FALSE(CqvImage::RGBtoLuma(luma, red, green, bytes));
    // Here and in the next call the target is the unsuitable image: first of the wrong type, then
    // one column too wide.
    EXPECT_FALSE(CqvImage::RGBtoLuma(bytes, red, green, blue));
    EXPECT_FALSE(CqvImage::RGBtoLuma(wide, red, green, blue));
    for (int i = 0; i < kW * kH; ++i)
        EXPECT_EQ(luma[i / kW][i % kW].value, -1.0f) << i;
}

} // namespace
