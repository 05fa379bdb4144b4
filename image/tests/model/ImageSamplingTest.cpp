// Sub-pixel sampling, the kernels and the convolution windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "image/model/CqvImageT.h"
#include "image/model/qvKernels.h"

namespace {

using Grey8 = CqvGrayT<unsigned char>;
using GreyF = CqvGrayT<float>;
using Grey32 = CqvGrayT<unsigned int>;
using Kind = CqvImage::Tinterpolation;

// Opens the protected samplers to the tests.
template <class P> class Probe : public CqvImageT<P> {
public:
    using CqvImageT<P>::CqvImageT;
    using CqvImageT<P>::operator=;
    using CqvImageT<P>::GetSubPixelNearest;
    using CqvImageT<P>::GetSubPixelBilinear;
    using CqvImageT<P>::GetSubPixelConvol4x4;
    using CqvImageT<P>::GetSubPixelConvol6x6;
    using CqvImageT<P>::GetSubPixelConvol8x8;
    using CqvImageT<P>::GetSubPixelConvol10x10;
    using CqvImageT<P>::GetSubPixelConvolNxN;

    // Columns and rows hold n indices, of which the caller sets the first; the sampler fills in
    // the rest in place. Weights holds 2n values, the row weights first and then the column
    // weights. The two paths sum in different precision, so the tests run both through this one
    // call.
    P Convol(int n, int* columns, int* rows, const float* weights, bool any) const {
        if (any)
            return this->GetSubPixelConvolNxN(columns, rows, weights, n);
        switch (n) {
        case 4:
            return this->GetSubPixelConvol4x4(columns, rows, weights);
        case 6:
            return this->GetSubPixelConvol6x6(columns, rows, weights);
        case 8:
            return this->GetSubPixelConvol8x8(columns, rows, weights);
        // The sizes passed here are 4, 6, 8 and 10, so 10 lands here. Any other n would make the
        // sampler use arrays of the wrong length.
        default:
            return this->GetSubPixelConvol10x10(columns, rows, weights);
        }
    }
};

// ---- Kernels against their published formulas ----

// Keys (1981), cubic convolution with parameter a.
double Keys(double x, double a) {
    // With a = -1, a distance of 0.5 gives 0.125 - 0.5 + 1 = 0.625, and 1.5 gives -3.375 + 11.25 -
    // 12 + 4 = -0.125. These are the half-position weights checked in WeightTables.
    const double d = std::fabs(x);
    if (d <= 1)
        return (a + 2) * d * d * d - (a + 3) * d * d + 1;
    if (d < 2)
        return a * d * d * d - 5 * a * d * d + 8 * a * d - 4 * a;
    return 0;
}

// Mitchell and Netravali (1988), the B, C family.
double MitchellNetravali(double x, double B, double C) {
    // With B = C = 1/3 the value at 0 is (6 - 2/3) / 6 = 8/9 and at 1 it is 1/18, so this kernel
    // does not pass through the pixels: a whole position still mixes in its neighbours.
    const double d = std::fabs(x);
    if (d < 1)
        return ((12 - 9 * B - 6 * C) * d * d * d + (-18 + 12 * B + 6 * C) * d * d + (6 - 2 * B)) / 6;
    if (d < 2)
        return ((-B - 6 * C) * d * d * d + (6 * B + 30 * C) * d * d + (-12 * B - 48 * C) * d +
                (8 * B + 24 * C)) /
               6;
    return 0;
}

double Lanczos(double x, int a) {
    const double pi = std::numbers::pi;
    // The formula below divides by x squared, so the limit at 0 has to be returned first.
    if (x == 0)
        return 1;
    // The window ends at a; beyond it the product of sines would rise again instead of staying 0.
    if (std::fabs(x) >= a)
        return 0;
    return a * std::sin(pi * x) * std::sin(pi * x / a) / (pi * pi * x * x);
}

TEST(Kernels, MatchThePublishedFormulas) {
    // The step of 1/16 is exact in binary, so the cast to float loses nothing and the loop meets
    // whole positions and the kernel edges exactly. Going out to 5.5 also covers the zero part
    // past the widest kernel.
    for (double t = -5.5; t <= 5.5; t += 0.0625) {
        SCOPED_TRACE(t);
        // A tolerance of 1e-12 holds only if the kernel computes in double; single precision would
        // be off by around 1e-8.
        EXPECT_NEAR(qv::CubicKernel(static_cast<float>(t), -1.0f), Keys(t, -1), 1e-12);
        EXPECT_NEAR(qv::CubicKernel(static_cast<float>(t), -0.5f), Keys(t, -0.5), 1e-12);
        EXPECT_NEAR(qv::MitchellKernel(t), MitchellNetravali(t, 1.0 / 3, 1.0 / 3), 1e-6);
        for (int a = 3; a <= 5; ++a)
            EXPECT_NEAR(qv::LanczosKernel(static_cast<float>(t), a), Lanczos(t, a), 1e-6);
    }
    EXPECT_EQ(qv::Sinc(0.0f), 1.0);
    // Pi is rounded, so the sine at a whole multiple of it is tiny but need not be 0. That
    // remainder returns in the whole-position tests below.
    EXPECT_LT(std::fabs(qv::Sinc(2.0f)), 1e-7);
}

TEST(Kernels, WeightTables) {
    struct Case {
        int n;
        void (*fill)(float*, double, double);
        double (*reference)(double);
    };
    const Case cases[] = {
        {4, qv::BicubicWeights, [](double t) { return Keys(t, -1); }},
        {4, qv::MitchellWeights, [](double t) { return MitchellNetravali(t, 1.0 / 3, 1.0 / 3); }},
        {6, qv::Lanczos3Weights, [](double t) { return Lanczos(t, 3); }},
        {8, qv::Lanczos4Weights, [](double t) { return Lanczos(t, 4); }},
        {10, qv::Lanczos5Weights, [](double t) { return Lanczos(t, 5); }},
    };
    for (const Case& c : cases)
        for (double fx : {0.0, 0.25, 0.5, 0.9}) {
            // Room for the largest table, 10 row weights and 10 column weights.
            float w[20];
            const double h = c.n / 2;
            // The arguments are the kernel positions of the first tap, column before row, and each
            // later tap is 1 further on. For n = 6 and fx = 0.25 the columns run from -2.25 to
            // 2.75. The table is stored the other way round, with the rows in front.
            c.fill(w, -(h - 1) - fx, -(h - 1) - 0.5);
            for (int k = 0; k < c.n; ++k) {
                EXPECT_NEAR(w[c.n + k], c.reference(-(h - 1) - fx + k), 2e-6) << c.n << " column " << k;
                EXPECT_NEAR(w[k], c.reference(-(h - 1) - 0.5 + k), 2e-6) << c.n << " row " << k;
            }
        }

    float w[20];
    // Half positions put the taps at -1.5, -0.5, 0.5 and 1.5. The four weights sum to 1, which is
    // why bicubic keeps a uniform image.
    qv::BicubicWeights(w, -1.5, -1.5);
    EXPECT_FLOAT_EQ(w[4], -0.125f);
    EXPECT_FLOAT_EQ(w[5], 0.625f);
    EXPECT_FLOAT_EQ(w[6], 0.625f);
    EXPECT_FLOAT_EQ(w[7], -0.125f);
    // Columns sit at a half position and rows at a whole one, so a swap of the two halves of the
    // table would show.
    qv::MitchellWeights(w, -1.5, -1.0);
    EXPECT_NEAR(w[4], -0.0347, 1e-4);
    EXPECT_NEAR(w[5], 0.5347, 1e-4);
    EXPECT_NEAR(w[0], 1.0 / 18, 1e-6); // whole position: 1/18, 8/9, 1/18, 0
    EXPECT_NEAR(w[1], 8.0 / 9, 1e-6);

    // Lanczos weights are not normalised: the sums at half positions.
    auto sum = [](void (*fill)(float*, double, double), int n) {
        float v[20];
        // Only the column half is summed, so the row position of 0 has no effect on the result.
        fill(v, -(n / 2 - 1) - 0.5, 0);
        double s = 0;
        for (int k = 0; k < n; ++k)
            s += v[n + k];
        return s;
    };
    EXPECT_NEAR(sum(qv::Lanczos3Weights, 6), 0.9943, 1e-4);
    EXPECT_NEAR(sum(qv::Lanczos4Weights, 8), 1.0024, 1e-4);
    EXPECT_NEAR(sum(qv::Lanczos5Weights, 10), 0.9987, 1e-4);
}

// ---- Worked sample values over the sampling kinds ----

template <class P> Probe<P> Uniform(int w, int h, typename P::ChannelType v) {
    Probe<P> image(w, h, false);
    P p;
    for (int c = 0; c < P::kNumChannel; ++c)
        p[c] = v;
    // Assigning one pixel fills the whole image. The assignment is reachable because Probe
    // re-exports the base operators, which its own implicit ones would otherwise hide.
    image = p;
    return image;
}

// The kind is a plain int so that a table can also hold numbers that name no sampling kind; the
// cast happens at the call.
struct Sample {
    const char* what;
    int kind;
    double x, y;
    double want;
};

TEST(Sampling, WorkedValuesOfTheKinds) {
    // A lone 255 at (5, 5) on 0.
    Probe<Grey8> lone = Uniform<Grey8>(11, 11, 0);
    // Mitchell at the centre keeps 8/9 in each direction: 255 * 64 / 81 = 201.5, stored as 201.
    lone[5][5] = Grey8(255);
    // Columns 2..5 of a row: 0, 255, 255, 255.
    Probe<Grey8> step(8, 3, false);
    Probe<GreyF> stepF(8, 3, false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x) {
            // At x = 3.5 the bicubic taps read 0, 255, 255, 255 with weights -0.125, 0.625, 0.625,
            // -0.125. The sum is 255 * 1.125 = 286.875, which the 8-bit image has to clamp and the
            // float image keeps.
            step[y][x] = Grey8(x >= 3 ? 255 : 0);
            stepF[y][x] = GreyF(x >= 3 ? 255.0f : 0.0f);
        }
    // The Lanczos sums apply once per direction: 200 * 0.9943² = 197.7 gives 198, 200 * 1.0024² =
    // 201.0 gives 201, and 200 * 0.9987² = 199.5, just below the half, gives 199.
    const Probe<Grey8> u200 = Uniform<Grey8>(21, 21, 200);
    const Probe<Grey8> u100 = Uniform<Grey8>(8, 8, 100);

    struct Table {
        const CqvImageT<Grey8>* image;
        Sample s;
    };
    // For the negative half positions, the weights left without the tap at -1.5 are 0.625 + 0.625
    // - 0.125 = 1.125, so 100 becomes 112.5 and is stored as 113.
    const Table grey[] = {
        {&lone, {"Mitchell blurs a lone pixel at its centre", Kind::Mitchell, 5, 5, 201}},
        {&lone, {"bicubic is exact at a whole position", Kind::Bicubic, 5, 5, 255}},
        {&lone, {"Lanczos 3 is exact at a whole position", Kind::Lanczos3, 5, 5, 255}},
        {&lone, {"Lanczos 5 is exact at a whole position", Kind::Lanczos5, 5, 5, 255}},
        {&step, {"bicubic overshoot clamps", Kind::Bicubic, 3.5, 1, 255}},
        {&u200, {"bicubic keeps a uniform image", Kind::Bicubic, 10.5, 10.5, 200}},
        {&u200, {"Mitchell keeps a uniform image", Kind::Mitchell, 10.5, 10.5, 200}},
        {&u200, {"Lanczos 3 weight sums below 1", Kind::Lanczos3, 10.5, 10.5, 198}},
        {&u200, {"Lanczos 4 weight sums above 1", Kind::Lanczos4, 10.5, 10.5, 201}},
        {&u200, {"Lanczos 5 weight sums below 1", Kind::Lanczos5, 10.5, 10.5, 199}},
        {&u100, {"bicubic loses the tap at -1.5", Kind::Bicubic, -0.5, 3, 113}},
        {&u100, {"the same at -1.5", Kind::Bicubic, -1.5, 3, 113}},
        {&u100, {"the same at -3.5", Kind::Bicubic, -3.5, 3, 113}},
        {&u100, {"negative whole positions sum to 1", Kind::Bicubic, -2, 3, 100}},
        {&u100, {"far right reads the last column", Kind::Bicubic, 9, 3, 100}},
    };
    for (const Table& t : grey)
        EXPECT_EQ((*t.image)(t.s.x, t.s.y, static_cast<Kind>(t.s.kind)).value, t.s.want) << t.s.what;

    // The overshoot's sum before conversion, seen in a float image.
    EXPECT_FLOAT_EQ(stepF(3.5, 1.0, Kind::Bicubic).value, 286.875f);
}

TEST(Sampling, NearestAndItsStandIns) {
    Probe<Grey8> image(5, 2, false);
    // The tens digit tells the row and the units digit the column, so a wrong result shows which
    // pixel was read.
    for (int x = 0; x < 5; ++x) {
        image[0][x] = Grey8(static_cast<unsigned char>(10 + x));
        image[1][x] = Grey8(static_cast<unsigned char>(20 + x));
    }
    // Position 2.5, 0.5 rounds to column 3 of row 1, hence 23. A bilinear blend there would be
    // 17.5, so the numbers that name no kind are seen to fall back to nearest.
    const Sample cases[] = {
        {"halves go up", Kind::Nearest, 2.5, 0, 13},
        {"just below a half", Kind::Nearest, 2.4999, 0, 12},
        {"left of the image", Kind::Nearest, -0.7, 0, 10},
        {"last half column", Kind::Nearest, 4.5, 0, 14},
        {"far below", Kind::Nearest, 1, 99, 21},
        {"kind 0", 0, 2.5, 0.5, 23},
        {"kind 8", 8, 2.5, 0.5, 23},
        {"kind -1", -1, 2.5, 0.5, 23},
        {"NaN gives the first pixel", Kind::Nearest, std::nan(""), 0, 10},
    };
    for (const Sample& s : cases)
        EXPECT_EQ(image(s.x, s.y, static_cast<Kind>(s.kind)).value, s.want) << s.what;
    EXPECT_EQ(image(3, 1).value, 23);
}

TEST(Sampling, BilinearByPixelType) {
    Probe<Grey8> grey(2, 1, false);
    grey[0][0] = Grey8(100);
    grey[0][1] = Grey8(200);
    // The blend is 100 + (-0.5) * (200 - 100) = 50: left of the image the fraction stays negative
    // and is not clamped to 0.
    EXPECT_EQ(grey(-0.5, 0, Kind::Bilinear).value, 50); // extrapolated with the negative fraction
    EXPECT_EQ(grey(1.3, 0, Kind::Bilinear).value, 200); // right of the last column
    grey[0][0] = Grey8(0);
    grey[0][1] = Grey8(255);
    EXPECT_EQ(grey(-0.5, 0, Kind::Bilinear).value, 0); // -127.5 clamps
    // The blend is 127.5 and grey rounds it up; the 8-bit colour type below gives 127 for the same
    // blend, while the type with alpha gives 128.
    EXPECT_EQ(grey(0.5, 0, Kind::Bilinear).value, 128);

    Probe<GreyF> f(2, 1, false);
    f[0][0] = GreyF(0);
    f[0][1] = GreyF(255);
    // Float channels have no range to clamp to, so the extrapolated value comes out as it is.
    EXPECT_FLOAT_EQ(f(-0.5, 0, Kind::Bilinear).value, -127.5f);

    Probe<CqvColor> colour(2, 1, false);
    colour[0][0] = CqvColor(0, 0, 0);
    colour[0][1] = CqvColor(255, 255, 255);
    EXPECT_TRUE(colour(0.5, 0, Kind::Bilinear) == CqvColor(127)); // fixed-point sum rounded down
    EXPECT_TRUE(colour(-0.5, 0, Kind::Bilinear) == CqvColor(0));
    Probe<CqvRGBA> rgba(2, 1, false);
    rgba[0][0] = CqvRGBA(0, 0, 0, 0);
    rgba[0][1] = CqvRGBA(255, 255, 255, 255);
    EXPECT_TRUE(rgba(0.5, 0, Kind::Bilinear) == CqvRGBA(128, 128, 128, 128));

    Probe<Grey32> big = Uniform<Grey32>(2, 2, 4294967295u);
    // In single precision 4294967295 becomes 4294967296, one more than the channel holds, so the
    // conversion back must stop at the maximum.
    EXPECT_EQ(big(0.5, 0.5, Kind::Bilinear).value, 4294967295u);
    big = Grey32((1u << 24) + 1);
    // 16777217 has no single precision value and falls to its even neighbour 16777216.
    EXPECT_EQ(big(0.5, 0.5, Kind::Bilinear).value, 1u << 24); // blended in single precision
}

template <class P> class SamplingTypes : public ::testing::Test {};
using AllPixelTypes = ::testing::Types<CqvGrayT<unsigned char>, CqvColor, CqvRGBA, CqvGrayT<unsigned short>,
                                       CqvColor16, CqvRGBA16, CqvGrayT<float>, CqvGrayT<double>,
                                       CqvGrayT<unsigned int>, CqvGrayT<unsigned long>>;
TYPED_TEST_SUITE(SamplingTypes, AllPixelTypes);

template <class P> P PixelOf(int seed) {
    P p;
    // Values stay below 250 and so fit the narrowest channel. Since 37 and 250 share no factor,
    // the 30 seeds used for the image below give 30 different pixels.
    for (int c = 0; c < P::kNumChannel; ++c)
        p[c] = static_cast<typename P::ChannelType>((seed * 37 + c * 11) % 250);
    return p;
}

TYPED_TEST(SamplingTypes, WholePositionsAndOnePixelImages) {
    using P = TypeParam;
    Probe<P> image(6, 5, false);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            image[y][x] = PixelOf<P>(y * 6 + x);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            ASSERT_TRUE(image(x, y) == image[y][x]);
            // At whole positions these kinds weight the pixel 1 and its neighbours exactly 0, so
            // equality holds even for float and double. Mitchell is left out because it blurs
            // there.
            for (int kind : {Kind::Nearest, Kind::Bilinear, Kind::Bicubic})
                ASSERT_TRUE(image(double(x), double(y), Kind(kind)) == image[y][x]) << "kind " << kind;
            // The Lanczos weights of the neighbours are tiny rather than 0 at whole positions.
            // Rounding to an integer channel hides this; a float or double channel could differ in
            // its last digits.
            if constexpr (std::is_integral_v<typename P::ChannelType>) {
                for (int kind : {Kind::Lanczos3, Kind::Lanczos4, Kind::Lanczos5})
                    ASSERT_TRUE(image(double(x), double(y), Kind(kind)) == image[y][x]) << "kind " << kind;
            }
        }

    Probe<P> one(1, 1, false);
    one[0][0] = PixelOf<P>(3);
    // With a single pixel each neighbour is that pixel, so the result must equal it for fractions
    // inside, outside and on either side of the image.
    for (double x : {-5.0, -0.5, 0.0, 0.3, 0.5, 7.25})
        for (int kind = 0; kind <= 2; ++kind) {
            const P got = one(x, x / 2, Kind(kind));
            // A double blend of equal values may land an ulp away.
            for (int c = 0; c < P::kNumChannel; ++c)
                ASSERT_NEAR(double(got[c]), double(one[0][0][c]), 1e-12 * double(one[0][0][c]))
                    << "kind " << kind << " at " << x;
        }

    // An image without pixels gives a zero pixel, not a read through nothing.
    Probe<P> empty;
    EXPECT_TRUE(empty(0.5, 0.5, Kind::Lanczos5) == P{});
}

// ---- Convolution windows ----

TEST(Convolution, IndexCompletionAndClamping) {
    Probe<Grey8> image(5, 4, true);
    for (int n : {4, 6, 8, 10}) {
        for (bool any : {false, true}) {
            std::vector<int> columns(n), rows(n);
            std::vector<float> weights(2 * n, 0.0f);
            // For n = 6 the columns start as -2 to 3 and end as 0, 0, 0, 1, 2, 3; the rows all lie
            // below the image and become 3. The weights stay 0 because just the index arrays are
            // checked.
            columns[0] = -2;
            rows[0] = 7;
            image.Convol(n, columns.data(), rows.data(), weights.data(), any);
            for (int k = 0; k < n; ++k) {
                EXPECT_EQ(columns[k], std::clamp(-2 + k, 0, 4)) << n;
                EXPECT_EQ(rows[k], 3) << n;
            }
        }
    }
    // The image is narrower than the window, so both ends clamp to the same column.
    Probe<Grey8> narrow(1, 3, true);
    int columns[4] = {-1}, rows[4] = {1};
    float weights[8] = {};
    narrow.GetSubPixelConvol4x4(columns, rows, weights);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(columns[k], 0);
}

TEST(Convolution, OneHotWeightsPickEachTap) {
    // The first channel differs for every pixel and treats x and y differently, which exposes
    // swapped axes. The constant 65535 checks that the top of the range survives.
    Probe<CqvRGBA16> image(12, 12, false);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            image[y][x] =
                CqvRGBA16(static_cast<unsigned short>(x * 1000 + y), static_cast<unsigned short>(y * 7),
                          65535, static_cast<unsigned short>(x + y));
    for (int n : {4, 6, 8, 10})
        for (bool any : {false, true})
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    std::vector<int> columns(n), rows(n);
                    std::vector<float> weights(2 * n, 0.0f);
                    // Starting at column 1 and row 0, the largest window reaches column 10 and row
                    // 9, still inside the image, so no tap is clamped and each one maps to a pixel
                    // of its own.
                    columns[0] = 1;
                    rows[0] = 0;
                    weights[j] = 1;
                    weights[n + i] = 1;
                    const CqvRGBA16 got = image.Convol(n, columns.data(), rows.data(), weights.data(), any);
                    ASSERT_TRUE(got == image[j][1 + i]) << n << " " << i << "," << j;
                }
}

TEST(Convolution, ConversionOfTheSum) {
    // 100 weighted 1 next to 1 weighted 0.49999997: 100.49999997, which single
    // precision makes 100.5.
    Probe<Grey8> grey(2, 1, false);
    grey[0][0] = Grey8(100);
    grey[0][1] = Grey8(1);
    // The index arrays start out unset; the first element is enough, as the call writes the
    // others.
    int columns[10], rows[10];
    float weights[20] = {};
    weights[0] = 1;
    weights[4] = 1;
    weights[5] = 0.49999997f;
    columns[0] = 0, rows[0] = 0;
    EXPECT_EQ(grey.GetSubPixelConvol4x4(columns, rows, weights).value, 101);
    columns[0] = 0, rows[0] = 0;
    // The general version sums in double, so the same taps stay below the half and round down.
    EXPECT_EQ(grey.GetSubPixelConvolNxN(columns, rows, weights, 4).value, 100);

    // Sums of two taps, pixel a weighted 1 and pixel b weighted wb, through
    // each conversion.
    auto pair = [](auto image, double a, double b, float wb, bool any) {
        using C = typename decltype(image)::PixelType::ChannelType;
        // The image comes in by value, so each call changes its own copy.
        image[0][0] = static_cast<C>(a);
        image[0][1] = static_cast<C>(b);
        int c[4] = {0}, r[4] = {0};
        float w[8] = {1, 0, 0, 0, 1, wb, 0, 0};
        return any ? image.GetSubPixelConvolNxN(c, r, w, 4) : image.GetSubPixelConvol4x4(c, r, w);
    };
    struct Case {
        double a, b;
        float wb;
        double want;
    };
    // The sums are 254.5, 257.55, 255, 2.4999 and -0.9: a half rounds up, both ends clamp, and
    // nothing wraps round, where 257 would have become 1.
    const Case eight[] = {
        {254, 1, 0.5f, 255}, {255, 255, 0.01f, 255}, {255, 0, 1, 255}, {2, 1, 0.4999f, 2}, {0, 1, -0.9f, 0}};
    for (const Case& c : eight)
        for (bool any : {false, true})
            EXPECT_EQ(pair(Probe<Grey8>(2, 1, false), c.a, c.b, c.wb, any).value, c.want)
                << c.a << "+" << c.b;
    using Grey16 = CqvGrayT<unsigned short>;
    EXPECT_EQ(pair(Probe<Grey16>(2, 1, false), 65534, 1, 0.51f, false).value, 65535);
    // The sum of 65541.55 would wrap to 5 without the clamp.
    EXPECT_EQ(pair(Probe<Grey16>(2, 1, false), 65535, 1, 6.55f, true).value, 65535);

    // One tap weighted 1 (or w).
    auto single = [](auto image, double weight, bool any) {
        int c[4] = {0}, r[4] = {0};
        float w[8] = {1, 0, 0, 0, static_cast<float>(weight), 0, 0, 0};
        return any ? image.GetSubPixelConvolNxN(c, r, w, 4) : image.GetSubPixelConvol4x4(c, r, w);
    };
    Probe<Grey32> g32 = Uniform<Grey32>(1, 1, (1u << 24) + 1);
    // The fixed window sums in single precision and loses the lowest bit; the general one sums in
    // double and keeps it.
    EXPECT_EQ(single(g32, 1, false).value, 1u << 24);
    EXPECT_EQ(single(g32, 1, true).value, (1u << 24) + 1);
    g32 = Grey32(4294967295u);
    EXPECT_EQ(single(g32, 1, false).value, 4294967295u);
    EXPECT_EQ(single(g32, 1, true).value, 4294967295u);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // C++ leaves a cast of NaN to an integer undefined, so the conversion has to choose a value,
    // and that is 0. Float channels pass the NaN on.
    EXPECT_EQ(single(g32, nan, false).value, 0u);
    Probe<GreyF> f = Uniform<GreyF>(1, 1, 100);
    EXPECT_TRUE(std::isnan(single(f, nan, false).value));
    EXPECT_FLOAT_EQ(single(f, -0.01, false).value, -1.0f);
    Probe<CqvGrayT<double>> d = Uniform<CqvGrayT<double>>(1, 1, 100);
    // The weight is a float and -0.01 is not exact in it; times 100 the error is about 2e-8, too
    // much for a tighter tolerance.
    EXPECT_NEAR(single(d, -0.01, false).value, -1.0, 1e-7);

    // N of 0 reads and writes nothing.
    int c[2] = {-5, 9}, r[2] = {7, 8};
    // The starting indices lie outside the image, so any clamping would show as a change.
    EXPECT_EQ(grey.GetSubPixelConvolNxN(c, r, weights, 0).value, 0);
    EXPECT_EQ(c[0], -5);
    EXPECT_EQ(r[1], 8);

    // Alpha is convolved like any channel, not as a weight.
    Probe<CqvRGBA> rgba = Uniform<CqvRGBA>(3, 3, 0);
    // The centre gets 1 * 0.5 and the colour halves to 100, 50, 25. Were alpha a weight, its 0
    // would have turned the colour black.
    rgba[1][1] = CqvRGBA(200, 100, 50, 0);
    int rc[4] = {0}, rr[4] = {0};
    float half[8] = {0, 1, 0, 0, 0, 0.5f, 0, 0};
    const CqvRGBA got = rgba.GetSubPixelConvol4x4(rc, rr, half);
    EXPECT_TRUE(got == CqvRGBA(100, 50, 25, 0));
}

} // namespace
