/*
 * Turns image regions into float channels by running one-dimensional recursive filters along rows
 * and columns. The public functions check region and channel sizes, then hand LaplacianOfGaussian
 * a small function that yields one value per pixel: a grey level, one scaled colour channel or a
 * weighted colour sum. That template filters, transposes and filters again, twice, with
 * coefficients from DericheFilter. PrefilterColorChannels chooses between separate channels and a
 * weighted sum from the track's colour mode, and treats pattern and search region alike.
 * CopyColorChannels bypasses the filters.
 */
#include "calibration/tracker/PatternPrefilter.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "calibration/engine/CqvMthMatrix.h"
#include "foundation/mth/mthSVD.h"

namespace {

// Four times the sigma below. The slowest decay in the order 2 filter is exp(-1.24 / 2) per pixel,
// which leaves about 0.007 after 8 pixels.
constexpr int kMargin = 8;
constexpr double kSigma = 2.0;

// b0, b1, w0, w1, c0, c1, a0, a1 for the derivative orders 0 to 4.
constexpr double kDeriche[5][8] = {
    {1.783, 1.723, 0.6318, 1.997, -0.6803, -0.2598, 1.68, 3.735},
    {1.527, 1.516, 0.6719, 2.072, 0.6494, 0.9557, -0.6472, -4.531},
    {1.24, 1.314, 0.748, 2.166, 0.3225, -1.738, -1.331, 3.661},
    {1.12, 0.9279, 2.293, 0.9319, 2.47, -0.4898, -2.436, 1.047},
    {0.9527, 1.134, 1.583, -2.84, -0.2754, -3.215, 3.279, -4.316},
};

// The sums are formed in long long so that a large left or top cannot overflow int. In an image
// 100 wide, a region 20 wide fits for left from 8 to 72.
template <class Image> bool RegionFits(const Image& image, int left, int top, int w, int h) {
    return w > 0 && h > 0 && left - kMargin >= 0 && top - kMargin >= 0 &&
           static_cast<long long>(left) + w + kMargin <= image.GetWidth() &&
           static_cast<long long>(top) + h + kMargin <= image.GetHeight();
}

bool ChannelFits(const CqvChannelImage& channel, int w, int h) {
    return channel.GetWidth() == w && channel.GetHeight() == h && w > 0 && h > 0;
}

// The two buffers must be different, since values are written before all of them have been read.
// The casts make the index products std::size_t.
void Transpose(const std::vector<double>& in, std::vector<double>& out, int rows, int cols) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            out[static_cast<std::size_t>(c) * rows + r] = in[static_cast<std::size_t>(r) * cols + c];
}

// The region's LoG: the second derivative along the rows smoothed along the
// columns, plus the other way round. Each pass runs over the whole buffer as
// one sequence; the margins absorb what carries over from one line to the next.
template <class Source>
void LaplacianOfGaussian(Source f, int left, int top, int w, int h, CqvChannelImage& out) {
    // Computed on the first call and kept, once for each Source type the template is used with.
    static const CqvRecursiveFilter g0 = DericheFilter(kSigma, 0);
    static const CqvRecursiveFilter g2 = DericheFilter(kSigma, 2);
    const int cols = w + 2 * kMargin;
    const int rows = h + 2 * kMargin;
    const std::size_t size = static_cast<std::size_t>(rows) * cols;
    std::vector<double> source(size), a(size), b(size);
    // f is called with image coordinates that reach 8 pixels beyond the region on each side, so
    // RegionFits must have passed before.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            source[static_cast<std::size_t>(r) * cols + c] = f(left - kMargin + c, top - kMargin + r);

    // Both passes start from source, which is never overwritten; a and b are only work buffers.
    for (int pass = 0; pass < 2; ++pass) {
        RecursiveFilterSequence(source.data(), source.data() + size, a.data(), pass == 0 ? g2 : g0);
        // Makes each column contiguous, so the same sequence filter can run down the columns.
        Transpose(a, b, rows, cols);
        RecursiveFilterSequence(b.data(), b.data() + size, a.data(), pass == 0 ? g0 : g2);
        // a is transposed: column after column.
        for (int r = 0; r < h; ++r) {
            CqvGrayT<float>* line = out[r];
            for (int c = 0; c < w; ++c) {
                // For w 20 and h 10 the buffer has 36 columns and 26 rows, and the region's first
                // pixel sits at 8 * 26 + 8 = 216.
                const float v =
                    static_cast<float>(a[static_cast<std::size_t>(c + kMargin) * rows + r + kMargin]);
                // The first pass overwrites the channel's old content, the second adds to it.
                line[c].value = pass == 0 ? v : line[c].value + v;
            }
        }
    }
}

} // namespace

// Builds the filter from two damped oscillations, with decays b0 and b1 and frequencies w0 and w1,
// all divided by sigma. The caller's arrays must each hold four values, and sigma must be
// positive.
void DericheCoefficients(double sigma, int order, double n[4], double m[4], double d[4]) {
    const double* t = kDeriche[order < 0 ? 0 : order > 4 ? 4 : order];
    // Scales the unit-sigma table to the wanted width. For sigma 2 and order 0 this is about
    // 0.1995, and n[0] becomes 0.9997 times that, close to the Gaussian's peak.
    const double norm = 1.0 / (std::sqrt(2.0 * std::numbers::pi) * std::pow(sigma, order + 1));
    const double A0 = t[6] * norm, A1 = t[7] * norm, C0 = t[4] * norm, C1 = t[5] * norm;
    const double e0 = std::exp(-t[0] / sigma), e1 = std::exp(-t[1] / sigma);
    const double s0 = std::sin(t[2] / sigma), s1 = std::sin(t[3] / sigma);
    const double k0 = std::cos(t[2] / sigma), k1 = std::cos(t[3] / sigma);
    n[0] = A0 + C0;
    n[1] = e1 * (C1 * s1 - (C0 + 2 * A0) * k1) + e0 * (A1 * s0 - (2 * C0 + A0) * k0);
    n[2] = 2 * e0 * e1 * ((A0 + C0) * k1 * k0 - k1 * A1 * s0 - k0 * C1 * s1) + C0 * e0 * e0 + A0 * e1 * e1;
    n[3] = e1 * e0 * e0 * (C1 * s1 - C0 * k1) + e0 * e1 * e1 * (A1 * s0 - A0 * k0);
    // The denominator is the product of two second-order terms, one for each oscillation; both
    // filter directions share it.
    d[0] = -2 * e1 * k1 - 2 * e0 * k0;
    d[1] = 4 * k1 * k0 * e0 * e1 + e1 * e1 + e0 * e0;
    d[2] = -2 * k0 * e0 * e1 * e1 - 2 * k1 * e1 * e0 * e0;
    d[3] = e0 * e0 * e1 * e1;
    // Even derivatives of a Gaussian are symmetric and odd ones antisymmetric, so the anticausal
    // half mirrors the causal one with this sign.
    const double sign = (order % 2 == 0) ? 1.0 : -1.0;
    // Subtracting d times n[0] takes the centre sample out of the anticausal half; otherwise it
    // would count twice when the halves are added.
    m[0] = sign * (n[1] - d[0] * n[0]);
    m[1] = sign * (n[2] - d[1] * n[0]);
    m[2] = sign * (n[3] - d[2] * n[0]);
    m[3] = sign * (-d[3] * n[0]);
}

CqvRecursiveFilter DericheFilter(double sigma, int order) {
    CqvRecursiveFilter filter;
    DericheCoefficients(sigma, order, filter.n, filter.m, filter.d);
    return filter;
}

// out needs room for end - first values and must not overlap the input, because the backward pass
// reads the input again after out has been written. An empty sequence writes nothing.
void RecursiveFilterSequence(const double* first, const double* end, double* out,
                             const CqvRecursiveFilter& f) {
    const std::ptrdiff_t len = end - first;
    if (len <= 0)
        return;
    // The backward recursion needs its own earlier results, not the sum with the causal part,
    // hence a separate buffer.
    std::vector<double> anti(static_cast<std::size_t>(len));
    const auto x = [&](std::ptrdiff_t k) { return k >= 0 && k < len ? first[k] : 0.0; };
    // Causal part straight into the output.
    for (std::ptrdiff_t k = 0; k < len; ++k) {
        double y = f.n[0] * x(k) + f.n[1] * x(k - 1) + f.n[2] * x(k - 2) + f.n[3] * x(k - 3);
        for (int i = 1; i <= 4; ++i)
            if (k - i >= 0)
                y -= f.d[i - 1] * out[k - i];
        out[k] = y;
    }
    // Runs from the end because each value depends on the four after it. The last one is 0, as no
    // input follows it.
    for (std::ptrdiff_t k = len - 1; k >= 0; --k) {
        double y = f.m[0] * x(k + 1) + f.m[1] * x(k + 2) + f.m[2] * x(k + 3) + f.m[3] * x(k + 4);
        for (int i = 1; i <= 4; ++i)
            if (k + i < len)
                y -= f.d[i - 1] * anti[static_cast<std::size_t>(k + i)];
        anti[static_cast<std::size_t>(k)] = y;
    }
    for (std::ptrdiff_t k = 0; k < len; ++k)
        out[k] += anti[static_cast<std::size_t>(k)];
}

bool LaplacianOfGaussianGray(const CqvImageT<CqvGrayT<unsigned char>>& image, int left, int top,
                             CqvChannelImage& channel, int w, int h) {
    if (!RegionFits(image, left, top, w, h) || !ChannelFits(channel, w, h))
        return false;
    LaplacianOfGaussian([&](int x, int y) { return static_cast<double>(image[y][x].value); }, left, top, w, h,
                        channel);
    return true;
}

bool LaplacianOfGaussianChannels(const CqvImageT<CqvColor>& image, int left, int top,
                                 CqvChannelImage channels[3], int w, int h, double red, double green,
                                 double blue) {
    if (!RegionFits(image, left, top, w, h))
        return false;
    // All three sizes are checked before the first channel is written, so a mismatch in the last
    // one leaves the others unchanged.
    for (int i = 0; i < 3; ++i)
        if (!ChannelFits(channels[i], w, h))
            return false;
    // The filter is linear, so scaling the input by the weight scales the result by the same
    // factor.
    LaplacianOfGaussian([&](int x, int y) { return red * image[y][x].red; }, left, top, w, h, channels[0]);
    LaplacianOfGaussian([&](int x, int y) { return green * image[y][x].green; }, left, top, w, h,
                        channels[1]);
    LaplacianOfGaussian([&](int x, int y) { return blue * image[y][x].blue; }, left, top, w, h, channels[2]);
    return true;
}

bool LaplacianOfGaussianWeighted(const CqvImageT<CqvColor>& image, int left, int top,
                                 CqvChannelImage channels[3], int w, int h, double red, double green,
                                 double blue) {
    if (!RegionFits(image, left, top, w, h))
        return false;
    for (int i = 0; i < 3; ++i)
        if (!ChannelFits(channels[i], w, h))
            return false;
    LaplacianOfGaussian(
        [&](int x, int y) {
            const CqvColor& p = image[y][x];
            return red * p.red + green * p.green + blue * p.blue;
        },
        left, top, w, h, channels[0]);
    // The copies let a caller that reads three channels work the same way as after
    // LaplacianOfGaussianChannels.
    for (int i = 1; i < 3; ++i)
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                channels[i][r][c] = channels[0][r][c];
    return true;
}

bool PrefilterColorChannels(const CqvImageT<CqvColor>& pattern, int patternLeft, int patternTop,
                            CqvChannelImage patternChannels[3], int patternW, int patternH,
                            const CqvImageT<CqvColor>& search, int searchLeft, int searchTop,
                            CqvChannelImage searchChannels[3], int searchW, int searchH,
                            CqvPointTrack& track) {
    // Both regions are tested before mode 3 reads the pattern's margin and changes the track's
    // weights.
    if (!RegionFits(pattern, patternLeft, patternTop, patternW, patternH) ||
        !RegionFits(search, searchLeft, searchTop, searchW, searchH))
        return false;
    bool weighted = false;
    if (track.m_colorMode == 3) {
        // The principal colour direction of the pattern's surroundings.
        double s[3][3] = {};
        // Sums the products of each pair of colour components over the pattern and its margin,
        // without subtracting a mean.
        for (int y = patternTop - kMargin; y < patternTop + patternH + kMargin; ++y)
            for (int x = patternLeft - kMargin; x < patternLeft + patternW + kMargin; ++x) {
                const CqvColor& p = pattern[y][x];
                // The division scales all sums alike and does not change the direction found from
                // them.
                const double v[3] = {p.red / 256.0, p.green / 256.0, p.blue / 256.0};
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        s[i][j] += v[i] * v[j];
            }
        CqvMthMatrix a(3, 3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                a.At(i, j) = s[i][j];
        mthVect values = MTH_VECT_NIL;
        mthMat u = MTH_MAT_NIL;
        if (a.IsEmpty() || mthSVD(MTH_SVD_ALL, MTH_SVD_NONE, a.Get(), &values, &u, nullptr) != 0)
            return false;
        const CqvMthVector singular = CqvMthVector::Adopt(values);
        const CqvMthMatrix left = CqvMthMatrix::Adopt(u);
        // A singular vector's sign is arbitrary, so the absolute values are taken. For a purely
        // grey pattern the main direction has equal parts, about 0.577 each.
        for (int i = 0; i < 3; ++i)
            track.m_colorWeights[i] = std::fabs(left.At(i, 0));
        weighted = true;
    } else if (track.m_colorMode == 2) {
        // Weights of exactly 1 in mode 2 keep the channels separate, as do modes other than 2 and
        // 3.
        weighted = track.m_colorWeights[0] != 1.0 || track.m_colorWeights[1] != 1.0 ||
                   track.m_colorWeights[2] != 1.0;
    }
    const double* wt = track.m_colorWeights;
    // Both regions get the same weights, so their filtered values stay comparable. The search
    // region is filtered only if the pattern succeeded.
    if (weighted)
        return LaplacianOfGaussianWeighted(pattern, patternLeft, patternTop, patternChannels, patternW,
                                           patternH, wt[0], wt[1], wt[2]) &&
               LaplacianOfGaussianWeighted(search, searchLeft, searchTop, searchChannels, searchW, searchH,
                                           wt[0], wt[1], wt[2]);
    return LaplacianOfGaussianChannels(pattern, patternLeft, patternTop, patternChannels, patternW, patternH,
                                       1, 1, 1) &&
           LaplacianOfGaussianChannels(search, searchLeft, searchTop, searchChannels, searchW, searchH, 1, 1,
                                       1);
}

bool CopyColorChannels(const CqvImageT<CqvColor>& image, int left, int top, CqvChannelImage channels[3],
                       int w, int h) {
    if (w <= 0 || h <= 0 || left < 0 || top < 0 || static_cast<long long>(left) + w > image.GetWidth() ||
        static_cast<long long>(top) + h > image.GetHeight())
        return false;
    for (int i = 0; i < 3; ++i)
        if (!ChannelFits(channels[i], w, h))
            return false;
    // Channel pixel (r, c) comes from image row top + r and column left + c, with no scaling.
    for (int r = 0; r < h; ++r) {
        const CqvColor* line = image[top + r];
        for (int c = 0; c < w; ++c) {
            channels[0][r][c].value = line[left + c].red;
            channels[1][r][c].value = line[left + c].green;
            channels[2][r][c].value = line[left + c].blue;
        }
    }
    return true;
}
