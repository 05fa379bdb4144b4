// Channel arithmetic and real-to-channel rules of the pixel types.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "image/model/CqvColor.h"
#include "image/model/CqvColor16.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvRGBA.h"
#include "image/model/CqvRGBA16.h"

namespace {

// Pins exact results for the pixel operators, for real values turned into channels and for
// conversions between pixel types. Operators on integer channels wrap, while GetClosestValue
// clamps to the channel's range, and the cases keep those two rules apart. The tests share no
// state: each builds its pixels from literals.
template <class T> using G = CqvGrayT<T>;

TEST(PixelArithmetic, IntegerChannelsWrap) {
    // Results are taken modulo 2 to the channel's width: 200 + 100 = 300 leaves 44, 10 - 20 = -10
    // leaves 246, and 16 * 20 = 320 leaves 64.
    EXPECT_EQ((G<unsigned char>(200) + G<unsigned char>(100)).value, 44);
    EXPECT_EQ((G<unsigned char>(10) - G<unsigned char>(20)).value, 246);
    EXPECT_EQ((G<unsigned char>(16) * G<unsigned char>(20)).value, 64);
    EXPECT_EQ((G<unsigned char>(7) / G<unsigned char>(2)).value, 3);
    EXPECT_EQ((G<unsigned short>(65535) + G<unsigned short>(1)).value, 0);
    // 65535 * 65535 would overflow int if the channels were promoted to it.
    EXPECT_EQ((G<unsigned short>(300) * G<unsigned short>(300)).value, 24464);
    // 65535 is -1 modulo 65536, so its square is 1.
    EXPECT_EQ((G<unsigned short>(65535) * G<unsigned short>(65535)).value, 1);
    EXPECT_EQ((G<unsigned int>(3) - G<unsigned int>(5)).value, 4294967294u);
    // The width of unsigned long depends on the platform, so -2 is written as its maximum less
    // one.
    EXPECT_EQ((G<unsigned long>(3) - G<unsigned long>(5)).value,
              std::numeric_limits<unsigned long>::max() - 1);
}

// An integer channel divided by zero gives its maximum, even for 0 / 0, where the plain C++
// division would be undefined. Floating-point channels keep the usual infinity and NaN.
TEST(PixelArithmetic, DivisionByZeroGoesOn) {
    EXPECT_EQ((G<unsigned char>(7) / G<unsigned char>(0)).value, 255);
    EXPECT_EQ((G<unsigned int>(0) / G<unsigned int>(0)).value, 4294967295u);
    EXPECT_TRUE(std::isinf((G<float>(1.0f) / G<float>(0.0f)).value));
    EXPECT_TRUE(std::isnan((G<float>(0.0f) / G<float>(0.0f)).value));
    // One zero channel does not stop the others.
    const CqvColor q = CqvColor(10, 20, 30) / CqvColor(0, 2, 3);
    EXPECT_EQ(q.red, 255);
    EXPECT_EQ(q.green, 10);
    EXPECT_EQ(q.blue, 10);
}

TEST(PixelArithmetic, EveryChannelAlphaIncluded) {
    CqvRGBA a(1, 2, 3, 200);
    a += CqvRGBA(10, 20, 30, 100);
    EXPECT_EQ(a, CqvRGBA(11, 22, 33, 44));
    CqvRGBA16 b(0, 0, 0, 65535);
    b += CqvRGBA16(1, 2, 3, 2);
    EXPECT_EQ(b, CqvRGBA16(1, 2, 3, 1));
    CqvColor16 c(5, 6, 7);
    // Only red goes below zero and wraps; no borrow reaches green or blue.
    c -= CqvColor16(6, 6, 6);
    EXPECT_EQ(c, CqvColor16(65535, 0, 1));
    EXPECT_NE(c, CqvColor16(65535, 0, 2));
}

struct ClosestCase {
    double v;
    unsigned expect8;
    unsigned expect16;
};

// A half goes up, so 127.5 gives 128, and NaN gives 0. Clamping has to come before the cast, since
// casting an out-of-range double to an integer is undefined.
TEST(PixelArithmetic, ClosestValueRoundsHalfUpAndClamps) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const ClosestCase cases[] = {
        {255.4, 255, 255},  {255.6, 255, 256},   {-0.2, 0, 0},          {0.5, 1, 1},
        {127.49, 127, 127}, {127.5, 128, 128},   {nan, 0, 0},           {inf, 255, 65535},
        {-inf, 0, 0},       {1e300, 255, 65535}, {65535.4, 255, 65535}, {65535.5, 255, 65535},
    };
    for (const ClosestCase& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(CqvColor::GetClosestValue(c.v), c.expect8);
        EXPECT_EQ(G<unsigned char>::GetClosestValue(c.v), c.expect8);
        EXPECT_EQ(CqvRGBA16::GetClosestValue(c.v), c.expect16);
    }
    // Rounding would give 4294967296, one more than the channel holds, so this checks the clamp;
    // the next line reaches the maximum by rounding alone.
    EXPECT_EQ(G<unsigned int>::GetClosestValue(4294967295.6), 4294967295u);
    EXPECT_EQ(G<unsigned int>::GetClosestValue(4294967294.5), 4294967295u);
    EXPECT_EQ(G<unsigned int>::GetClosestValue(1e20), 4294967295u);
    EXPECT_EQ(G<unsigned long>::GetClosestValue(1e30), std::numeric_limits<unsigned long>::max());
    EXPECT_EQ(G<unsigned long>::GetClosestValue(nan), 0u);
    // Floating-point channels keep sign, fraction and size: nothing is rounded or clamped.
    EXPECT_EQ(G<float>::GetClosestValue(-1.25), -1.25f);
    EXPECT_EQ(G<double>::GetClosestValue(1e300), 1e300);
}

// The product loses its fraction, then wraps: 99 * 0.999 = 98.901 gives 98, 100 * 3 = 300 gives
// 44, and 10 * -1.5 = -15 gives 241.
TEST(PixelArithmetic, ColourTimesRealTruncatesAndWraps) {
    const struct {
        unsigned char c;
        double f;
        unsigned char expect;
    } cases[] = {
        {100, 1.5, 150},
        {100, 3.0, 44},
        {10, -1.5, 241},
        {200, 2.0, 144},
        {99, 0.999, 98},
        // Out of every integer range, and NaN: defined results, not undefined behaviour.
        {100, std::numeric_limits<double>::quiet_NaN(), 0},
        {100, 1e300, 255},
        {100, -1e300, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f);
        const CqvColor in(c.c, c.c, c.c);
        EXPECT_EQ(in * c.f, CqvColor(c.expect));
        CqvColor inPlace = in;
        inPlace *= c.f;
        EXPECT_EQ(inPlace, CqvColor(c.expect));
    }
}

TEST(PixelColor, LayoutIndexAndConversions) {
    const CqvColor c(10, 20, 30);
    unsigned char bytes[3];
    // Code that copies raw pixels relies on this layout: blue, green, red.
    std::memcpy(bytes, &c, 3);
    EXPECT_EQ(bytes[0], 30);
    EXPECT_EQ(bytes[1], 20);
    EXPECT_EQ(bytes[2], 10);
    EXPECT_EQ(c[0], 30);
    EXPECT_EQ(c[2], 10);
    // The index runs the other way from memory, with red in the low byte.
    EXPECT_EQ(c.indexRGB(), 10 + 20 * 256 + 30 * 65536);

    CqvColor back(0);
    back.SetIndexRGB(c.indexRGB());
    EXPECT_EQ(back, c);
    // Bits above the low 24 must be ignored.
    back.SetIndexRGB(0x7F000000L | c.indexRGB());
    EXPECT_EQ(back, c);

    // Narrowing keeps the high byte without rounding, so 0x00FF below becomes 0, not 1.
    EXPECT_EQ(CqvColor(G<unsigned short>(0x1234)), CqvColor(0x12));
    EXPECT_EQ(CqvColor(G<unsigned char>(77)), CqvColor(77));
    // Red first in the constructor: blue 0xFFFF, green 0x00FF, red 0x0100.
    const CqvColor narrow(CqvRGBA16(0x0100, 0x00FF, 0xFFFF, 0x8000));
    EXPECT_EQ(narrow.blue, 0xFF);
    EXPECT_EQ(narrow.green, 0x00);
    EXPECT_EQ(narrow.red, 0x01);
    EXPECT_EQ(CqvColor(CqvColor16(0xAB00, 0xCDFF, 0x0101)), CqvColor(0xAB, 0xCD, 0x01));
    EXPECT_EQ(CqvColor(CqvRGBA(1, 2, 3, 4)), CqvColor(1, 2, 3));

    EXPECT_EQ(CqvColor::GetNumChannel(), 3);
    EXPECT_EQ(CqvColor::GetMaxValue(), 255);
    EXPECT_EQ(CqvRGBA16::GetMaxValue(), 65535);
}

} // namespace
