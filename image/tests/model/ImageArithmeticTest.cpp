// Pixel-wise arithmetic and the comparisons of images.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "image/model/CqvImageT.h"
#include "image/core/CqvMemoryManager.h"

namespace {

using Grey8 = CqvGrayT<unsigned char>;
using GreyF = CqvGrayT<float>;

// Opens the pixel block to the padding checks.
template <class P> class Probe : public CqvImageT<P> {
public:
    using CqvImageT<P>::CqvImageT;
    using CqvImageT<P>::operator=;
    using CqvImageT<P>::data;
};

// Filled returns an image of its own for each call, so a test can change one operand in place
// without touching another built from the same value.
template <class P> CqvImageT<P> Filled(int w, int h, P value) {
    CqvImageT<P> image(w, h, false);
    image = value;
    return image;
}

// Each row of the table runs three forms of one operator: image with image, image with a single
// value, and the compound assignment. Results are narrowed to a byte: 200 + 100 = 300 gives 300 -
// 256 = 44, 10 - 20 = -10 gives 246, 16 * 20 = 320 gives 64, and 7 / 2 gives 3.
TEST(Arithmetic, ChannelRulesWithImagesAndValues) {
    struct Case {
        char op;
        double a, b, want;
    };
    // Integer channels wrap; division truncates.
    const Case grey8[] = {{'+', 200, 100, 44}, {'-', 10, 20, 246}, {'*', 16, 20, 64}, {'/', 7, 2, 3}};
    for (const Case& c : grey8) {
        CqvImageT<Grey8> a = Filled<Grey8>(3, 2, Grey8(static_cast<unsigned char>(c.a)));
        const CqvImageT<Grey8> b = Filled<Grey8>(3, 2, Grey8(static_cast<unsigned char>(c.b)));
        const Grey8 v(static_cast<unsigned char>(c.b));
        const CqvImageT<Grey8> byImage = c.op == '+'   ? a + b
                                         : c.op == '-' ? a - b
                                         : c.op == '*' ? a * b
                                                       : a / b;
        const CqvImageT<Grey8> byValue = c.op == '+'   ? a + v
                                         : c.op == '-' ? a - v
                                         : c.op == '*' ? a * v
                                                       : a / v;
        EXPECT_EQ(byImage[1][2].value, c.want) << c.op;
        EXPECT_EQ(byValue[0][0].value, c.want) << c.op;
        EXPECT_EQ(a[0][0].value, c.a); // the left operand is unchanged
        (c.op == '+' ? a += b : c.op == '-' ? a -= b : c.op == '*' ? a *= b : a /= b);
        // The compound form has to come last, because it overwrites a, which the check above still
        // needs with its first value.
        EXPECT_EQ(a[1][1].value, c.want) << c.op;
    }

    CqvImageT<CqvGrayT<unsigned short>> s = Filled<CqvGrayT<unsigned short>>(2, 2, 65535);
    s += CqvGrayT<unsigned short>(1);
    EXPECT_EQ(s[0][0].value, 0);
    s = CqvGrayT<unsigned short>(300);
    s *= s;
    // 300 * 300 = 90000, and 90000 - 65536 = 24464. Both operands are the same image here.
    EXPECT_EQ(s[1][1].value, 24464);

    CqvImageT<CqvGrayT<unsigned int>> u = Filled<CqvGrayT<unsigned int>>(2, 2, 3u);
    // 3 - 5 = -2 wraps to 2^32 - 2.
    EXPECT_EQ((u - CqvGrayT<unsigned int>(5u))[0][1].value, 4294967294u);

    CqvImageT<CqvRGBA> rgba = Filled<CqvRGBA>(2, 2, CqvRGBA(1, 2, 3, 200));
    rgba += CqvRGBA(10, 20, 30, 100);
    EXPECT_TRUE(rgba[1][0] == CqvRGBA(11, 22, 33, 44)); // alpha wraps like any channel

    // Division by zero: IEEE results for float, the maximum for integers; the
    // other pixels are computed as usual.
    CqvImageT<GreyF> f = Filled<GreyF>(3, 1, GreyF(1));
    // The three pixels become 1 / 0, 0 / 0 and 1 / 4, which gives infinity, NaN and 0.25. NaN is
    // unequal to itself, so it needs isnan instead of EXPECT_EQ.
    f[0][1] = GreyF(0);
    CqvImageT<GreyF> divisor = Filled<GreyF>(3, 1, GreyF(0));
    divisor[0][2] = GreyF(4);
    f /= divisor;
    EXPECT_EQ(f[0][0].value, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(f[0][1].value));
    EXPECT_EQ(f[0][2].value, 0.25f);
    CqvImageT<CqvColor> c = Filled<CqvColor>(2, 1, CqvColor(10, 20, 30));
    c /= CqvColor(0, 2, 3);
    // Only the red channel has a zero divisor and takes 255; 20 / 2 and 30 / 3 are both 10.
    EXPECT_TRUE(c[0][1] == CqvColor(255, 10, 10));

    // a += a doubles, a -= a clears.
    CqvImageT<Grey8> self = Filled<Grey8>(2, 2, Grey8(21));
    self += self;
    EXPECT_EQ(self[1][1].value, 42);
    self -= self;
    EXPECT_EQ(self[0][1].value, 0);
}

TEST(Arithmetic, PaddingIsLeftAlone) {
    // The widths are chosen so that rows end in padding: 3 grey bytes fill 4, 5 colours take 15 of
    // 16 bytes, and 3 floats take 12 of 16. Two rows therefore make blocks of 8, 32 and 32 bytes,
    // the lengths filled below.
    Probe<Grey8> grey(3, 2, false);
    Probe<CqvColor> colour(5, 2, false);
    Probe<GreyF> f(3, 2, false);
    std::memset(grey.data, 0xAB, 8);
    std::memset(colour.data, 0xAB, 32);
    std::memset(f.data, 0, 32);
    grey += Grey8(1);
    colour += CqvColor(1);
    f += GreyF(1);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(grey.data[row * 4 + 3], 0xAB);
        EXPECT_EQ(colour.data[row * 16 + 15], 0xAB);
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(grey.data[row * 4 + x], 0xAC);
            float v;
            std::memcpy(&v, f.data + row * 16 + x * 4, 4);
            EXPECT_EQ(v, 1.0f);
        }
        // The padding was zeroed, so an addition running over the whole block would leave 1.0
        // here.
        float pad;
        std::memcpy(&pad, f.data + row * 16 + 12, 4);
        EXPECT_EQ(pad, 0.0f);
    }
}

TEST(Arithmetic, SizesAndMemoryOfResults) {
    CqvImageT<Grey8> a = Filled<Grey8>(4, 3, Grey8(5));
    const CqvImageT<Grey8> other = Filled<Grey8>(3, 4, Grey8(9));
    // Operands of different sizes leave the left image as it was, and the operator still returns a
    // reference to it; a + other gives a plain copy of a.
    EXPECT_EQ(&(a += other), &a);
    EXPECT_EQ(a[0][0].value, 5);
    EXPECT_TRUE((a + other).Equals(a));

    std::vector<std::uint64_t> region(1 << 12);
    // Declared after the region and before the pooled image, so that destruction in reverse order
    // ends the image first and the region last.
    CqvMemoryManager manager;
    ASSERT_TRUE(manager.AttachPool(region.data()));
    CqvImageT<GreyF> pooled(3, 3, true, &manager);
    const CqvImageT<GreyF> sum = pooled + GreyF(1);
    // The result does not take over the manager of its operand.
    EXPECT_EQ(sum.GetMemManager(), nullptr);
    EXPECT_EQ(pooled.GetMemManager(), &manager);
    EXPECT_EQ(sum[2][2].value, 1.0f);
}

TEST(Comparison, SizeTestsAndContent) {
    CqvImageT<Grey8> a = Filled<Grey8>(4, 3, Grey8(1));
    CqvImageT<Grey8> b = Filled<Grey8>(4, 3, Grey8(2));
    const CqvImageT<Grey8> c = Filled<Grey8>(3, 4, Grey8(1));
    // The operators == and != compare width and height only, so images holding 1 and 2 are equal
    // here. Equals compares the pixels too. The 3 x 4 image has the same 12 pixels in number but
    // still differs.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a.Equals(b));
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(a != c);
    EXPECT_FALSE(a.Equals(c));
    b = Grey8(1);
    EXPECT_TRUE(a.Equals(b));
    b[2][3] = Grey8(0);
    EXPECT_FALSE(a.Equals(b));

    // Float: bit patterns, padding ignored.
    Probe<GreyF> f(3, 2, false);
    Probe<GreyF> g(3, 2, false);
    // Different fill patterns stay behind in the 4 padding bytes of each row, so Equals must skip
    // them to succeed.
    std::memset(f.data, 0x11, 32);
    std::memset(g.data, 0x22, 32);
    f = GreyF(1.5f);
    g = GreyF(1.5f);
    EXPECT_TRUE(f.Equals(g));
    g[0][0] = GreyF(-0.0f);
    f[0][0] = GreyF(0.0f);
    // 0.0 and -0.0 compare equal as floats but differ in the sign bit; identical NaN patterns
    // below are the opposite case.
    EXPECT_FALSE(f.Equals(g));
    f[0][0] = g[0][0] = GreyF(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(f.Equals(g));

    // Unpadded own blocks (one run) against a view of the same pixels (rows).
    CqvImageT<CqvRGBA> own = Filled<CqvRGBA>(2, 2, CqvRGBA(1, 2, 3, 4));
    std::vector<CqvRGBA> buffer(6, CqvRGBA(1, 2, 3, 4));
    // The view shows two of the three pixels in each buffer row, with 12 bytes from row to row. It
    // reads the buffer directly: buffer[4] is row 1, column 1 of the view, so changing it makes
    // the images differ.
    CqvImageT<CqvRGBA> view(0, 0, 2, 2, 3 * 4, reinterpret_cast<unsigned char*>(buffer.data()));
    EXPECT_TRUE(own.Equals(view));
    buffer[4] = CqvRGBA(9, 9, 9, 9);
    EXPECT_FALSE(own.Equals(view));
    EXPECT_TRUE(CqvImageT<CqvRGBA>().Equals(CqvImageT<CqvRGBA>()));
}

} // namespace
