/*
 * Finds where a point picked in one shot appears in the other shots. TransferMarkers gathers the
 * known locators' markers and positions, and MatchInOtherShots asks FindCandidates for ranked
 * candidates in each other shot, then searches back from the best ones. The first that leads back
 * to the picked point is triangulated, and its projections select matches in the remaining shots.
 * FindCandidates samples a template from the source, lays windows along the epipolar segment and
 * scores them through CorrelateCandidates. Lower scores are better, and candidate lists stay
 * sorted by score, which merging and ranking rely on.
 */
#include "shots/CqvMarkerTransfer.h"

#include "calibration/engine/Triangulation.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvLocator.h"
#include "foundation/mth/mthSolve.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvImageT.h"
#include "shots/CqvBandSums.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace {

using Grey8 = CqvGrayT<unsigned char>;
using GreyImage = CqvImageT<Grey8>;
using ColorImage = CqvImageT<CqvColor>;

// An image's type is compared with these codes before it is cast down to GreyImage or ColorImage;
// the casts themselves check nothing.
constexpr int kGreyType = Grey8::kTypeCode;
constexpr int kColorType = CqvColor::kTypeCode;

inline double GreyOf(const Grey8& p) {
    return static_cast<double>(p.value);
}
// The weights add up to 1, so a neutral pixel keeps its level and both pixel types score on one
// scale. Pure red at 255 gives 76.245.
inline double GreyOf(const CqvColor& p) {
    return 0.299 * p.red + 0.587 * p.green + 0.114 * p.blue;
}

// Truncation toward zero of a template sample's coordinate. A whole number
// off by rounding noise (the similarity of two shots is often the identity up
// to its last bits) counts as that number, not as the pixel before it.
inline double TruncSample(double v) {
    // 99.9999999999 lies within 1e-7 of 100 and gives 100, where plain truncation would give 99;
    // 99.7 still gives 99. The tolerance grows with the coordinate, as its rounding error does.
    const double whole = std::round(v);
    return std::fabs(v - whole) < 1e-9 * std::max(1.0, std::fabs(v)) ? whole : std::trunc(v);
}

// Zero-mean, unit-norm values of a width x height block, statistics in
// single precision, with the mean, the factor and the values' sum.
struct NormalisedBlock {
    std::vector<double> values;
    float mean = 0.0f;
    float factor = 0.0f;
    // Zero but for rounding. ScoreOf takes its share out again, since the window values it is
    // correlated with have not had their mean removed.
    double sum = 0.0;
};

// The block must lie inside the image and hold at least one pixel; CorrelateCandidates checks
// both, nothing here does.
template <class Image> NormalisedBlock Normalise(const Image& image, int x0, int y0, int width, int height) {
    NormalisedBlock block;
    const int n = width * height;
    block.values.resize(static_cast<std::size_t>(n));
    float sum = 0.0f;
    float squares = 0.0f;
    int k = 0;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const double v = GreyOf(image(x0 + i, y0 + j));
            block.values[static_cast<std::size_t>(k++)] = v;
            sum += static_cast<float>(v);
            squares += static_cast<float>(v * v);
        }
    block.mean = sum / static_cast<float>(n);
    float variance = squares / static_cast<float>(n) - block.mean * block.mean;
    // A flat block has no variance, and rounding can even make it negative. The floor keeps the
    // square root and the division finite.
    if (variance < 1e-10f)
        variance = 1e-10f;
    // Makes the squares of the values add up to 1. For the two values 10 and 20 the mean is 15,
    // the variance 25 and the factor 1 / sqrt(50), giving -0.707 and 0.707.
    block.factor = 1.0f / std::sqrt(static_cast<float>(n) * variance);
    for (double& v : block.values) {
        v = (v - block.mean) * block.factor;
        block.sum += v;
    }
    return block;
}

// The window's score from its grey sum, sum of squares and correlation with
// the normalised template (sum over k of t'k v), as single-precision
// statistics.
inline float ScoreOf(float sum, float squares, double dot, double templateSum, int n) {
    const float mean = sum / static_cast<float>(n);
    float variance = squares / static_cast<float>(n) - mean * mean;
    if (variance < 1e-10f)
        variance = 1e-10f;
    const float factor = 1.0f / std::sqrt(static_cast<float>(n) * variance);
    // The correlation, 1 for a window that is a brighter or more contrasted copy of the template
    // and -1 for its negative. The next step turns it into a score from 0 for a perfect match
    // through 0.5 for no relation to 1, up to rounding.
    const double c = (dot - mean * templateSum) * factor;
    return static_cast<float>((1.0 - c) / 2.0);
}

// Stable: the same order as inserting one by one after equal scores. The
// scores are ranked as whole numbers that keep the order of the floats, the
// position in the list breaking ties: a stable sort of those numbers, byte by
// byte from the lowest.
void MergeRanked(CqvCandidateList& scored, CqvCandidateList& out) {
    std::vector<std::uint64_t> keys(scored.size());
    for (std::size_t i = 0; i < scored.size(); ++i) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &scored[i].score, sizeof bits);
        // Float bits compare as unsigned numbers only among positives. Setting the top bit lifts
        // positives above negatives, and inverting negatives reverses their order: -1 becomes
        // 0x407FFFFF, 0 becomes 0x80000000 and 1 becomes 0xBF800000.
        bits = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
        keys[i] = static_cast<std::uint64_t>(bits) << 32 | i;
    }
    // The counts of each byte in one pass, alternate keys counted apart so
    // that runs of one byte value do not wait on each other.
    const std::size_t n = keys.size();
    // For each of the four score bytes there are two tables of 256, one per half. The totals do
    // not depend on the order of the keys, so one count serves all the passes.
    std::vector<std::uint32_t> counts(4 * 2 * 256, 0);
    const auto count = [&](std::uint64_t key, std::size_t half) {
        std::uint32_t* at = counts.data() + half * 256;
        ++at[(key >> 32) & 0xFF];
        ++at[512 + ((key >> 40) & 0xFF)];
        ++at[1024 + ((key >> 48) & 0xFF)];
        ++at[1536 + ((key >> 56) & 0xFF)];
    };
    std::size_t i = 0;
    for (; i + 1 < n; i += 2) {
        count(keys[i], 0);
        count(keys[i + 1], 1);
    }
    if (i < n)
        count(keys[i], 0);
    // Each pass places the first half of the keys from the front of their
    // byte's range and the second half from its back, two independent runs.
    std::vector<std::uint64_t> sorted(n);
    std::uint32_t ends[256];
    // Only the upper four bytes are sorted. The keys start in list order and each pass is stable,
    // so the index in the lower half needs no pass of its own.
    for (std::size_t b = 0; b < 4 && n > 0; ++b) {
        std::uint32_t* starts = counts.data() + b * 2 * 256;
        const std::size_t shift = 32 + 8 * b;
        const std::size_t first = (keys[0] >> shift) & 0xFF;
        if (starts[first] + starts[256 + first] == n)
            continue; // one byte value: the order stands
        std::uint32_t total = 0;
        for (std::size_t v = 0; v < 256; ++v) {
            // Turns counts into ranges: starts holds a byte value's first free place and ends the
            // place after its last. Counts of 2, 0 and 3 give the ranges 0-2, 2-2 and 2-5.
            const std::uint32_t here = starts[v] + starts[256 + v];
            starts[v] = total;
            total += here;
            ends[v] = total;
        }
        const std::size_t half = n / 2;
        for (std::size_t k = 0; k < half; ++k) {
            const std::uint64_t front = keys[k];
            // Keys from the back are met last to first and fill their range downwards, so equal
            // bytes keep their order. The two runs never meet, because the range holds exactly the
            // keys counted for it.
            const std::uint64_t back = keys[n - 1 - k];
            sorted[starts[(front >> shift) & 0xFF]++] = front;
            sorted[--ends[(back >> shift) & 0xFF]] = back;
        }
        // With an odd count the middle key belongs to neither run. It goes into the one place
        // still free, between the front keys and the back keys of its range.
        if (n % 2 != 0)
            sorted[starts[(keys[half] >> shift) & 0xFF]] = keys[half];
        keys.swap(sorted);
    }
    CqvCandidateList ranked;
    ranked.reserve(scored.size());
    // The lower 32 bits lead back to the candidate's place in the scored list.
    for (std::uint64_t key : keys)
        ranked.push_back(scored[static_cast<std::size_t>(key & 0xFFFFFFFFu)]);
    const auto better = [](const CqvTransferCandidate& a, const CqvTransferCandidate& b) {
        return a.score < b.score;
    };
    if (out.empty()) {
        out.swap(ranked);
        return;
    }
    CqvCandidateList merged;
    merged.reserve(out.size() + ranked.size());
    // Needs out to be sorted already. On equal scores std::merge takes from out first, so
    // candidates of earlier calls stay ahead of new ones.
    std::merge(out.begin(), out.end(), ranked.begin(), ranked.end(), std::back_inserter(merged), better);
    out.swap(merged);
}

// Any template: grey values as doubles.
template <class Template, class Destination>
void CorrelateNormalized(const CqvWindowSet& positions, const Template& templ, int offsetX, int offsetY,
                         const Destination& destination, int width, int height, CqvCandidateList& out) {
    const NormalisedBlock block = Normalise(templ, offsetX, offsetY, width, height);
    const std::vector<double>& t = block.values;
    const double templateSum = block.sum;
    const int n = width * height;
    CqvCandidateList scored;
    for (const auto& [x, y] : positions) {
        // Positions that do not fit are dropped without a score, so the output can be shorter than
        // the input. The climb in FindCandidates recognises the image border by this.
        if (!WindowFitsImage(destination, x, y, width, height))
            continue;
        // sum (v - mean) t = sum v t - mean sum t: one pass gives the
        // window's statistics and the correlation.
        float sum = 0.0f;
        float squares = 0.0f;
        double dot = 0.0;
        const double* tk = t.data();
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                const double v = GreyOf(destination(x + i, y + j));
                sum += static_cast<float>(v);
                squares += static_cast<float>(v * v);
                dot += *tk++ * v;
            }
        scored.push_back({ScoreOf(sum, squares, dot, templateSum, n), x, y});
    }
    MergeRanked(scored, out);
}

inline void SumWindows(const GreyImage& destination, const std::vector<std::pair<int, int>>& windows,
                       const unsigned char* templ, int width, int height, std::vector<CqvWindowSums>& out) {
    SumGreyWindows(destination, windows, templ, width, height, out);
}
inline void SumWindows(const ColorImage& destination, const std::vector<std::pair<int, int>>& windows,
                       const unsigned char* templ, int width, int height, std::vector<CqvWindowSums>& out) {
    SumColourWindows(destination, windows, templ, width, height, out);
}

// An 8-bit grey template, as the transfer builds it: whole-number sums over
// the destination's pixels (kScale times their grey value) give the same
// statistics up to rounding. sum t'k v = factor (sum Tk v - mean sum v).
template <int kScale, class Destination>
void CorrelateGreyTemplate(const CqvWindowSet& positions, const GreyImage& templ, int offsetX, int offsetY,
                           const Destination& destination, int width, int height, CqvCandidateList& out) {
    std::vector<std::pair<int, int>> windows;
    windows.reserve(positions.size());
    // WindowFitsImage's test, the sizes subtracted once.
    const int maxX = destination.GetWidth() - width;
    const int maxY = destination.GetHeight() - height;
    for (const auto& [x, y] : positions)
        if (x >= 0 && y >= 0 && x < maxX && y < maxY)
            windows.emplace_back(x, y);
    if (windows.empty())
        return;
    const NormalisedBlock block = Normalise(templ, offsetX, offsetY, width, height);
    // The raw template bytes, row by row and without gaps, for the whole-number sums. The mean and
    // factor from Normalise are applied to those sums afterwards.
    std::vector<unsigned char> t(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            t[static_cast<std::size_t>(j * width + i)] = templ(offsetX + i, offsetY + j).value;
    std::vector<CqvWindowSums> all;
    SumWindows(destination, windows, t.data(), width, height, all);

    const int n = width * height;
    const double scale = 1.0 / kScale;
    CqvCandidateList scored;
    scored.reserve(windows.size());
    std::size_t k = 0;
#if defined(__SSE2__)
    // Four grey windows at a time: the same operations on the same values as
    // one by one below, so the same scores to the last bit. The sums of a
    // window of at most kBandSumsMaxPixels fit 32 bits.
    if constexpr (kScale == 1) {
        const __m128 count = _mm_set1_ps(static_cast<float>(n));
        const __m128 floor = _mm_set1_ps(1e-10f);
        const __m128d templateFactor = _mm_set1_pd(block.factor);
        const __m128d templateMean = _mm_set1_pd(block.mean);
        const __m128d templateSum = _mm_set1_pd(block.sum);
        const __m128d one = _mm_set1_pd(1.0);
        const __m128d half = _mm_set1_pd(0.5);
        alignas(16) std::int32_t sum[4], squares[4], dot[4];
        alignas(16) float score[4];
        for (; k + 4 <= windows.size(); k += 4) {
            for (std::size_t i = 0; i < 4; ++i) {
                // At 32768 pixels the largest sum of squares is 32768 * 65025 = 2130739200, just
                // below the signed limit of 2147483647. The products with the template have the
                // same bound.
                sum[i] = static_cast<std::int32_t>(all[k + i].sum);
                squares[i] = static_cast<std::int32_t>(all[k + i].squares);
                dot[i] = static_cast<std::int32_t>(all[k + i].dot);
            }
            const __m128i sums = _mm_load_si128(reinterpret_cast<const __m128i*>(sum));
            const __m128i dots = _mm_load_si128(reinterpret_cast<const __m128i*>(dot));
            const __m128 mean = _mm_div_ps(_mm_cvtepi32_ps(sums), count);
            const __m128 variance = _mm_max_ps(
                _mm_sub_ps(_mm_div_ps(_mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(squares))),
                                      count),
                           _mm_mul_ps(mean, mean)),
                floor);
            const __m128 factor = _mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(_mm_mul_ps(count, variance)));
            __m128 halves[2];
            // Doubles fit two to a register, so the four windows are finished in pairs: h = 0
            // takes the lower two lanes, h = 1 the upper two moved down.
            for (int h = 0; h < 2; ++h) {
                const int lanes = 8 * h; // bytes to shift the upper pair down
                const __m128i s = lanes ? _mm_srli_si128(sums, 8) : sums;
                const __m128i d = lanes ? _mm_srli_si128(dots, 8) : dots;
                const __m128 m = h ? _mm_movehl_ps(mean, mean) : mean;
                const __m128 f = h ? _mm_movehl_ps(factor, factor) : factor;
                const __m128d windowDot = _mm_mul_pd(
                    templateFactor, _mm_sub_pd(_mm_cvtepi32_pd(d), _mm_mul_pd(templateMean, _mm_cvtepi32_pd(s))));
                const __m128d c = _mm_mul_pd(_mm_sub_pd(windowDot, _mm_mul_pd(_mm_cvtps_pd(m), templateSum)),
                                             _mm_cvtps_pd(f));
                // Multiplying by 0.5 gives exactly what ScoreOf's division by 2 gives, so this
                // does not part the two paths.
                halves[h] = _mm_cvtpd_ps(_mm_mul_pd(_mm_sub_pd(one, c), half));
            }
            _mm_store_ps(score, _mm_movelh_ps(halves[0], halves[1]));
            for (std::size_t i = 0; i < 4; ++i)
                scored.push_back({score[i], windows[k + i].first, windows[k + i].second});
        }
    }
#endif
    // Takes the windows left over from the groups of four, or all of them for a colour destination
    // or without SSE2. k carries on from the loop above: 10 grey windows leave k at 8 and two to
    // do here.
    for (; k < windows.size(); ++k) {
        const CqvWindowSums& sums = all[k];
        // The sum and the dot product carry kScale once, the squares twice. Dividing the squares
        // only once would inflate the variance and spoil the score.
        const double sum = static_cast<double>(sums.sum) * scale;
        const double dot = block.factor * (static_cast<double>(sums.dot) * scale - block.mean * sum);
        scored.push_back({ScoreOf(static_cast<float>(sum),
                                  static_cast<float>(static_cast<double>(sums.squares) * scale * scale), dot,
                                  block.sum, n),
                          windows[k].first, windows[k].second});
    }
    MergeRanked(scored, out);
}

template <class Template>
void CorrelateInto(const CqvWindowSet& positions, const Template& templ, int offsetX, int offsetY,
                   const CqvImage& destination, int width, int height, CqvCandidateList& out) {
    // Byte windows' 32-bit sums stay exact up to 32768 pixels (255 squared
    // each); larger windows, which no search uses, take the general path.
    if constexpr (std::is_same_v<Template, GreyImage>) {
        // Dividing the limit rather than multiplying the sizes keeps the test itself from
        // overflowing. The height is above zero, as CorrelateCandidates has checked.
        if (width <= kBandSumsMaxPixels / height) {
            if (destination.GetType() == kGreyType)
                CorrelateGreyTemplate<1>(positions, templ, offsetX, offsetY,
                                         static_cast<const GreyImage&>(destination), width, height, out);
            else if (destination.GetType() == kColorType)
                CorrelateGreyTemplate<kBandColourScale>(positions, templ, offsetX, offsetY,
                                                        static_cast<const ColorImage&>(destination), width,
                                                        height, out);
            // A grey template of this size is done here whatever the destination; for a
            // destination that is neither grey nor colour, out stays as it was.
            return;
        }
    }
    if (destination.GetType() == kGreyType)
        CorrelateNormalized(positions, templ, offsetX, offsetY, static_cast<const GreyImage&>(destination),
                            width, height, out);
    else if (destination.GetType() == kColorType)
        CorrelateNormalized(positions, templ, offsetX, offsetY, static_cast<const ColorImage&>(destination),
                            width, height, out);
}

// The point's offset from the camera centre, measured along the third column of the back
// projection matrix. Callers take a value above zero as in front of the camera.
double Depth(const CqvDisto1Camera& camera, const CqvVect3<double>& point) {
    const CqvMatrix33 back = camera.GetBackProjectionMatrix();
    const CqvVect3<double> axis(back.a02, back.a12, back.a22);
    const CqvVect3<double> d = point - camera.GetCenter();
    return d.x * axis.x + d.y * axis.y + d.z * axis.z;
}

CqvVect2<double> Project(const CqvDisto1Camera& camera, const CqvVect3<double>& point) {
    // The camera projects directions, so its centre is subtracted first. Nothing is tested here:
    // callers check the depth or the result where it matters.
    const CqvPoint2d p = camera.ProjectDirection(point - camera.GetCenter());
    return CqvVect2<double>(p.x, p.y);
}

// Noise of a few grey levels lowers a true match's correlation on a smooth
// surface as much as a poor match's: under the threshold, or level with the
// rest of its band. Both sides are compared after a 3 x 3 binomial
// smoothing, which keeps such a surface as it is and leaves a seventh of the
// noise's variance.
template <class Image> unsigned char SmoothedGrey(const Image& image, int x, int y) {
    static constexpr double kWeights[3] = {1.0, 2.0, 1.0};
    const int w = image.GetWidth(), h = image.GetHeight();
    double sum = 0.0;
    for (int j = -1; j <= 1; ++j) {
        // Outside the image the nearest border pixel is repeated, so the weights add up to 16 at
        // the edges too and borders do not darken.
        const int yy = std::clamp(y + j, 0, h - 1);
        for (int i = -1; i <= 1; ++i)
            sum += kWeights[i + 1] * kWeights[j + 1] * GreyOf(image(std::clamp(x + i, 0, w - 1), yy));
    }
    // Rounds to nearest. On a surface of 100 with a centre pixel of 116, the weighted sum is 1600
    // + 4 * 16 = 1664, which gives 104.
    return static_cast<unsigned char>(std::min(255.0, std::floor(sum / 16.0 + 0.5)));
}

// Returns false, with out untouched, for a pixel outside the image or a pixel type other than grey
// and colour.
bool ReadSmoothedGrey(const CqvImage& image, int x, int y, unsigned char& out) {
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return false;
    if (image.GetType() == kGreyType)
        out = SmoothedGrey(static_cast<const GreyImage&>(image), x, y);
    else if (image.GetType() == kColorType)
        out = SmoothedGrey(static_cast<const ColorImage&>(image), x, y);
    else
        return false;
    return true;
}

// The smoothed grey values of the image where windows (top-left corners,
// width x height) widened by margin on every side reach, 0 elsewhere: only
// the band's neighbourhood is smoothed. Empty for other pixel types.
template <class Image>
void SmoothInto(const Image& image, const std::vector<std::pair<int, int>>& spans, GreyImage& out) {
    // Spans hold a first and a last column, both included. A row that no window reaches has its
    // first column after its last and is passed over.
    for (int y = 0; y < static_cast<int>(spans.size()); ++y)
        for (int x = spans[static_cast<std::size_t>(y)].first; x <= spans[static_cast<std::size_t>(y)].second;
             ++x)
            out[y][x].value = SmoothedGrey(image, x, y);
}

GreyImage SmoothedNear(const CqvImage& image, const CqvWindowSet& windows, int width, int height,
                       int margin) {
    const int w = image.GetWidth(), h = image.GetHeight();
    // The empty image tells FindCandidates that the type is not supported: its width differs from
    // the destination's.
    if (image.GetType() != kGreyType && image.GetType() != kColorType)
        return GreyImage();
    GreyImage out(w, h, true);
    // {w, -1} is the empty span, which any window replaces through min and max. Each row keeps a
    // single span, so the gap between two windows in a row is smoothed as well.
    std::vector<std::pair<int, int>> spans(static_cast<std::size_t>(h), {w, -1});
    for (const auto& [x, y] : windows)
        for (int r = std::max(0, y - margin); r <= std::min(h - 1, y + height + margin); ++r) {
            auto& span = spans[static_cast<std::size_t>(r)];
            span.first = std::min(span.first, std::max(0, x - margin));
            span.second = std::max(span.second, std::min(w - 1, x + width + margin));
        }
    if (image.GetType() == kGreyType)
        SmoothInto(static_cast<const GreyImage&>(image), spans, out);
    else
        SmoothInto(static_cast<const ColorImage&>(image), spans, out);
    return out;
}

} // namespace

// The list must already be sorted by score. upper_bound finds the place after all equal scores, so
// of two equal candidates the one inserted first stays first.
void InsertRankedCandidate(CqvCandidateList& list, const CqvTransferCandidate& candidate) {
    const auto at = std::upper_bound(
        list.begin(), list.end(), candidate,
        [](const CqvTransferCandidate& a, const CqvTransferCandidate& b) { return a.score < b.score; });
    list.insert(at, candidate);
}

// The comparison is strict on the right and bottom: in an image 100 wide, a window of 15 fits up
// to x = 84, and it then ends at column 98.
bool WindowFitsImage(const CqvImage& image, int x, int y, int width, int height) {
    return x >= 0 && y >= 0 && x + width < image.GetWidth() && y + height < image.GetHeight();
}

bool ReadGreyPixel(const CqvImage& image, int x, int y, unsigned char& out) {
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return false;
    if (image.GetType() == kGreyType) {
        out = static_cast<const GreyImage&>(image)(x, y).value;
        return true;
    }
    if (image.GetType() == kColorType) {
        const double v = GreyOf(static_cast<const ColorImage&>(image)(x, y));
        // The fraction is cut off, not rounded: 76.245 and 76.9 both give 76. The cap keeps the
        // conversion to a byte in range.
        out = static_cast<unsigned char>(std::min(v, 255.0));
        return true;
    }
    return false;
}

// Scores each fitting position, given as a window's top-left corner, against the width x height
// block of the template at the offset. The results are merged into out, which must be empty or
// sorted by score; what it held is kept.
void CorrelateCandidates(const CqvWindowSet& positions, const CqvImage& templateImage, int offsetX,
                         int offsetY, const CqvImage& destination, int width, int height,
                         CqvCandidateList& out) {
    // Unlike the destination windows, the block may touch the template's right and bottom edges.
    // FindCandidates needs this, as its second pass uses the whole template.
    if (width <= 0 || height <= 0 || offsetX < 0 || offsetY < 0 ||
        offsetX + width > templateImage.GetWidth() || offsetY + height > templateImage.GetHeight())
        return;
    if (templateImage.GetType() == kGreyType)
        CorrelateInto(positions, static_cast<const GreyImage&>(templateImage), offsetX, offsetY, destination,
                      width, height, out);
    else if (templateImage.GetType() == kColorType)
        CorrelateInto(positions, static_cast<const ColorImage&>(templateImage), offsetX, offsetY, destination,
                      width, height, out);
}

// Looks only at the first count entries and returns the best score within the radius, not the
// nearest entry. distance2 is a squared distance and is itself excluded. Without a hit, out is
// left alone.
bool CqvMarkerTransfer::FindBestCandidateNear(double x, double y, const CqvCandidateList& list, int count,
                                              double distance2, CqvTransferCandidate& out) {
    bool found = false;
    const int n = std::min(count, static_cast<int>(list.size()));
    for (int i = 0; i < n; ++i) {
        const CqvTransferCandidate& c = list[static_cast<std::size_t>(i)];
        const double dx = c.x - x;
        const double dy = c.y - y;
        if (dx * dx + dy * dy < distance2 && (!found || c.score < out.score)) {
            out = c;
            found = true;
        }
    }
    return found;
}

// Adds up to wanted candidates to out, as window centres in the destination. If the shots share no
// locators, no depth is known or the template leaves the source, it returns early and adds
// nothing. A candidate counts as a match only if its score passes the threshold and clearPeak is
// set, which the callers test.
void CqvMarkerTransfer::FindCandidates(int source, int destination, const ReferenceMarkers& markers,
                                       const CqvImage& sourceImage, const CqvImage& destinationImage,
                                       const CqvDisto1Camera& sourceCamera,
                                       const CqvDisto1Camera& destinationCamera,
                                       const CqvVect2<double>& position, CqvCandidateList& out, int wanted,
                                       const ReferencePositions& positions) {
    const auto s = markers.find(source);
    const auto d = markers.find(destination);
    if (s == markers.end() || d == markers.end())
        return;
    const int size = 2 * kTemplateHalf + 1;
    if (sourceImage.GetWidth() < size || sourceImage.GetHeight() < size)
        return;

    // Locators seen in both shots.
    struct Pair {
        int locator;
        CqvVect2<double> from;
        CqvVect2<double> to;
    };
    std::vector<Pair> all;
    std::vector<Pair> near;
    for (const auto& [locator, from] : s->second) {
        const auto to = d->second.find(locator);
        if (to == d->second.end())
            continue;
        all.push_back({locator, from, to->second});
        const double dx = from.x - position.x;
        const double dy = from.y - position.y;
        // Only distance in the source shot counts here; the marker may lie anywhere in the
        // destination.
        if (dx * dx + dy * dy < kNearDistance2)
            near.push_back(all.back());
    }
    if (all.empty())
        return;

    // Depth range of the points in front of the source camera.
    double dmin = std::numeric_limits<double>::max();
    double dmax = 0.0;
    bool any = false;
    // Markers near the point bound its depth more tightly than the whole scene does, but a few
    // could miss the true depth. They are used alone only when there are more than
    // kNearPairsWanted.
    for (const Pair& pair : near.size() > kNearPairsWanted ? near : all) {
        const auto p = positions.find(pair.locator);
        const double depth = Depth(sourceCamera, p != positions.end() ? p->second : CqvVect3<double>());
        // Written as a negation so that a depth that is not a number is skipped too.
        if (!(depth > 0.0))
            continue;
        dmin = std::min(dmin, depth);
        dmax = std::max(dmax, depth);
        any = true;
    }
    if (!any)
        return;

    // Similarity from the destination's markers to the source's.
    double a = 1.0;
    double b = 0.0;
    if (near.size() >= 2) {
        const int rows = 2 * static_cast<int>(near.size());
        std::vector<double> m(static_cast<std::size_t>(rows) * 4);
        std::vector<double> rhs(static_cast<std::size_t>(rows));
        for (std::size_t i = 0; i < near.size(); ++i) {
            const Pair& p = near[i];
            // Each pair gives two equations in a, b and a shift: from.x = a to.x - b to.y + tx and
            // from.y = a to.y + b to.x + ty. Two pairs fix the four unknowns, more are fitted
            // together.
            const double r0[4] = {p.to.x, -p.to.y, 1.0, 0.0};
            const double r1[4] = {p.to.y, p.to.x, 0.0, 1.0};
            std::copy(r0, r0 + 4, m.begin() + static_cast<std::ptrdiff_t>(8 * i));
            std::copy(r1, r1 + 4, m.begin() + static_cast<std::ptrdiff_t>(8 * i + 4));
            rhs[2 * i] = p.from.x;
            rhs[2 * i + 1] = p.from.y;
        }
        mthMat matrix = mthMatFromCArray(m.data(), rows, 4);
        mthVect right = mthVectorAlloc(rows, 0);
        std::copy(rhs.begin(), rhs.end(), right.values);
        mthVect x = mthVectorAlloc(4, 1);
        // A negative result means the solver failed. The shift is solved for but not read, because
        // the template is laid out around the picked point.
        if (mthSolveAxEqualsB(matrix, &x, right) >= 0.0 && std::isfinite(x.values[0]) &&
            std::isfinite(x.values[1])) {
            a = x.values[0];
            b = x.values[1];
        }
        // These buffers are released by hand, so no return may be placed between their allocation
        // and this point.
        mthVectorFree(&x);
        mthVectorFree(&right);
        mthMatFree(&matrix);
    }

    // Template; a sample outside the source gives no candidates.
    GreyImage templ(size, size, true);
    // The template is centred on a whole pixel, up to a pixel from the position asked for. The
    // epipolar line for the peaks is later drawn through this centre for the same reason.
    const double cx = std::trunc(position.x);
    const double cy = std::trunc(position.y);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            const double u = i - kTemplateHalf;
            const double v = j - kTemplateHalf;
            // Offsets u and v count destination pixels, and a and b turn them into source pixels.
            // If the destination shows the scene twice as large, a is 0.5, and u = 4 with v = 0
            // reads the source 2 pixels right of the centre.
            const double sx = TruncSample(cx + a * u - b * v);
            const double sy = TruncSample(cy + b * u + a * v);
            // Must come before the conversion to int, which is undefined for values out of range.
            // The negation catches values that are not numbers as well.
            if (!(std::fabs(sx) < 1e9 && std::fabs(sy) < 1e9))
                return;
            unsigned char grey = 0;
            if (!ReadSmoothedGrey(sourceImage, static_cast<int>(sx), static_cast<int>(sy), grey))
                return;
            templ[j][i].value = grey;
        }

    // Epipolar segment.
    const CqvVect3<double> centre = sourceCamera.GetCenter();
    const CqvVect3<double> ray = sourceCamera.GetRayDirection(CqvPoint2d(position.x, position.y));
    const CqvVect3<double> pNear = centre + ray * dmin;
    const CqvVect3<double> pFar = centre + ray * dmax;
    const CqvVect2<double> eNear = Project(destinationCamera, pNear);
    const CqvVect2<double> eFar = Project(destinationCamera, pFar);
    const double length = std::hypot(eFar.x - eNear.x, eFar.y - eNear.y);
    // Also bounds the number of steps below, so that its conversion to int cannot overflow.
    if (!std::isfinite(length) || length > 1e6)
        return;
    // The added 1 keeps the division below defined when both ends project to one pixel: a length
    // of 0 gives one step.
    const int steps = static_cast<int>(std::trunc(kStepsPerPixel * length)) + 1;
    const CqvVect3<double> step = (pFar - pNear) * (1.0 / steps);

    CqvWindowSet windows;
    const int search = 2 * kSearchHalf + 1;
    // Negative k and k above steps go past both ends of the depth range, for a point somewhat
    // nearer or farther than the markers around it.
    for (int k = -kMarginSteps; k <= steps + kMarginSteps; ++k) {
        const CqvVect3<double> p = pNear + step * static_cast<double>(k);
        // The margin steps towards the camera can pass behind it, where a projection would land on
        // an unrelated place.
        if (!(Depth(sourceCamera, p) > 0.0) || !(Depth(destinationCamera, p) > 0.0))
            continue;
        const CqvVect2<double> q = Project(destinationCamera, p);
        if (!(std::fabs(q.x) < 1e9 && std::fabs(q.y) < 1e9))
            continue;
        const double wx = q.x - kSearchHalf;
        const double wy = q.y - kSearchHalf;
        // Half a pixel either way picks up the neighbouring window when the projection falls
        // between two. With wx = 40.3 the columns are 39, 40 and 40, with wx = 40.7 they are 40,
        // 40 and 41, so a step adds at most four windows.
        for (double ox : {-0.5, 0.0, 0.5})
            for (double oy : {-0.5, 0.0, 0.5}) {
                const int x = static_cast<int>(std::trunc(wx + ox));
                const int y = static_cast<int>(std::trunc(wy + oy));
                if (WindowFitsImage(destinationImage, x, y, search, search))
                    windows.emplace(x, y);
            }
    }

    // The second pass's windows and the peaks' climbs reach this far
    // beyond the first pass's.
    const GreyImage smoothed =
        SmoothedNear(destinationImage, windows, search, search, kTemplateHalf - kSearchHalf + kPeakSteps + 2);
    // The widths differ when SmoothedNear met a pixel type it does not handle.
    if (smoothed.GetWidth() != destinationImage.GetWidth())
        return;
    // The first pass compares only the middle of the template, the block of 2 * kSearchHalf + 1
    // pixels that the offset selects. This cheaper test decides which windows are worth the full
    // size.
    CqvCandidateList first;
    CorrelateCandidates(windows, templ, kTemplateHalf - kSearchHalf, kTemplateHalf - kSearchHalf, smoothed,
                        search, search, first);
    CqvWindowSet second;
    for (const CqvTransferCandidate& c : first) {
        if (!(c.score < kFirstPassAcceptance))
            continue;
        // Moves the corner so that the larger window has the same centre. With halves of 10 and 5,
        // corner (105, 80) becomes (100, 75), and both windows centre on (110, 85).
        const int x = c.x - (kTemplateHalf - kSearchHalf);
        const int y = c.y - (kTemplateHalf - kSearchHalf);
        if (WindowFitsImage(smoothed, x, y, size, size))
            second.emplace(x, y);
    }
    CqvCandidateList found;
    CorrelateCandidates(second, templ, 0, 0, smoothed, size, size, found);
    // A match must stand out from every window of the band beyond its own
    // peak: on a coarse texture or another scene the band holds look-alikes,
    // and the best of several similar ones is no more the point than the rest.
    const std::size_t kept = std::min(found.size(), static_cast<std::size_t>(std::max(wanted, 0)));
    for (std::size_t i = 0; i < kept; ++i) {
        CqvTransferCandidate& c = found[i];
        for (const CqvTransferCandidate& o : found) {
            if (std::hypot(o.x - c.x, o.y - c.y) <= kUniqueDistance)
                continue;
            // Lower is better, so the candidate must beat its rival by a factor. Were the ratio
            // 0.5, a score of 0.04 would stand out against 0.10, and 0.06 would not.
            c.clearPeak = c.score <= kUniqueRatio * o.score;
            break; // found is ranked: the first beyond is the best beyond
        }
    }
    found.resize(kept);
    // The template shows the surroundings of its centre pixel, so a true
    // match's peak lies on that pixel's epipolar line.
    const CqvVect3<double> centreRay = sourceCamera.GetRayDirection(CqvPoint2d(cx, cy));
    const CqvVect2<double> lineA = Project(destinationCamera, centre + centreRay * dmin);
    const CqvVect2<double> lineB = Project(destinationCamera, centre + centreRay * dmax);
    const double lineLength = std::hypot(lineB.x - lineA.x, lineB.y - lineA.y);
    const auto offBand = [&](double x, double y) {
        // When both ends of the depth range project to one place there is no line to measure from,
        // and dividing by its length would fail; the distance to that place is used instead.
        // Otherwise the cross product over the length is the distance to the line, extended past
        // both ends.
        if (!(lineLength > 1e-9))
            return std::hypot(x - lineA.x, y - lineA.y);
        return std::fabs((lineB.x - lineA.x) * (y - lineA.y) - (lineB.y - lineA.y) * (x - lineA.x)) / lineLength;
    };
    // Each candidate climbs to the best of its neighbouring windows until
    // none is better; the windows each round needs are scored together.
    std::map<std::pair<int, int>, float> scores;
    for (const CqvTransferCandidate& c : found)
        scores.emplace(std::make_pair(c.x, c.y), c.score);
    // Points into found, so found must not be resized or reordered while climbs are open.
    struct Climb {
        CqvTransferCandidate* candidate;
        int x, y;
    };
    std::vector<Climb> climbing;
    // Candidates that already fail do not climb. Clearing the flag also for a poor score leaves it
    // set only on candidates that passed every test.
    for (CqvTransferCandidate& c : found) {
        if (c.score <= kMatchThreshold && c.clearPeak)
            climbing.push_back({&c, c.x, c.y});
        else
            c.clearPeak = false;
    }
    const auto score = [&](int x, int y) {
        // CorrelateCandidates leaves out windows that do not fit, so they have no entry even after
        // their round. The result that is not a number marks them.
        const auto it = scores.find({x, y});
        return it == scores.end() ? std::numeric_limits<float>::quiet_NaN() : it->second;
    };
    // A climb may move kPeakSteps times; the last round only checks that it has arrived. With the
    // ring of neighbours it reaches kPeakSteps + 1 pixels, inside the margin given to
    // SmoothedNear. A longer climb without a wider margin would compare unsmoothed zeros.
    for (int step = 0; step <= kPeakSteps && !climbing.empty(); ++step) {
        CqvWindowSet missing;
        for (const Climb& c : climbing)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (scores.count({c.x + dx, c.y + dy}) == 0)
                        missing.emplace(c.x + dx, c.y + dy);
        CqvCandidateList scored;
        CorrelateCandidates(missing, templ, 0, 0, smoothed, size, size, scored);
        for (const CqvTransferCandidate& w : scored)
            scores.emplace(std::make_pair(w.x, w.y), w.score);
        std::vector<Climb> next;
        for (Climb c : climbing) {
            float grid[3][3];
            bool inside = true;
            int bx = c.x, by = c.y;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const float v = score(c.x + dx, c.y + dy);
                    inside = inside && !std::isnan(v);
                    grid[dy + 1][dx + 1] = v;
                    // Strictly lower only, so equal neighbours cause no move and no climb can go
                    // round in a circle. Comparisons with a missing score are false, so such a
                    // window is never chosen.
                    if (v < score(bx, by))
                        bx = c.x + dx, by = c.y + dy;
                }
            if (!inside) { // the peak's surroundings leave the image
                c.candidate->clearPeak = false;
                continue;
            }
            if (bx != c.x || by != c.y) {
                // Still moving in the last round means that the peak is too far from the candidate
                // to be its own.
                if (step == kPeakSteps)
                    c.candidate->clearPeak = false;
                else
                    next.push_back({c.candidate, bx, by});
                continue;
            }
            // The peak to a fraction of a pixel: a parabola through the
            // scores across it in each direction.
            const auto vertex = [](double before, double middle, double after) {
                const double curve = before - 2.0 * middle + after;
                // Scores of 0.10, 0.04 and 0.06 give a curve of 0.08 and an offset of 0.04 / 0.16
                // = 0.25, towards the lower side. Three equal scores have no curve and give 0.
                return curve > 0.0 ? std::clamp((before - after) / (2.0 * curve), -0.5, 0.5) : 0.0;
            };
            // The grid is indexed row first, so its middle row gives the horizontal offset and its
            // middle column the vertical one. Adding kTemplateHalf turns the corner into the
            // centre that offBand expects.
            const double px = c.x + kTemplateHalf + vertex(grid[1][0], grid[1][1], grid[1][2]);
            const double py = c.y + kTemplateHalf + vertex(grid[0][1], grid[1][1], grid[2][1]);
            // The peak reached by the climb only decides the flag; the candidate keeps the
            // position and score of the second pass.
            c.candidate->clearPeak = offBand(px, py) <= kPeakOffBand;
        }
        climbing.swap(next);
    }
    // Until here x and y are corners, as the score map and the climbs need. Callers get the
    // window's centre, which they compare with picked and projected positions.
    for (CqvTransferCandidate& c : found) {
        c.x += kTemplateHalf;
        c.y += kTemplateHalf;
        out.push_back(c);
    }
}

// Fills out with at most one position per shot and never one for currentShot. Without a candidate
// confirmed by the search back, out is not touched.
void CqvMarkerTransfer::MatchInOtherShots(int currentShot, const CqvVect2<double>& position,
                                          const ShotMap& shots, MatchMap& out,
                                          const ReferenceMarkers& markers,
                                          const ReferencePositions& positions) {
    const auto current = shots.find(currentShot);
    if (current == shots.end() || current->second.image == nullptr)
        return;
    const CqvTransferShot& s0 = current->second;

    // Keeps each shot's candidates, also the weak ones, so that the remaining shots can be settled
    // later without a new search.
    std::map<int, CqvCandidateList> lists;
    struct Ranked {
        float score;
        int shot;
        CqvTransferCandidate candidate;
    };
    std::vector<Ranked> ranked;
    for (const auto& [index, shot] : shots) {
        if (index == currentShot || shot.image == nullptr)
            continue;
        CqvCandidateList& list = lists[index];
        FindCandidates(currentShot, index, markers, *s0.image, *shot.image, s0.camera, shot.camera, position,
                       list, kCandidates, positions);
        for (std::size_t i = 0; i < list.size() && i < static_cast<std::size_t>(kCandidates); ++i)
            if (list[i].score <= kMatchThreshold && list[i].clearPeak) // else not the point
                ranked.push_back({list[i].score, index, list[i]});
    }
    // The best match of any shot is tried first, as each check costs a full search. Equal scores
    // keep the order in which the shots were visited.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked& a, const Ranked& b) { return a.score < b.score; });

    for (const Ranked& r : ranked) {
        const CqvTransferShot& dk = shots.at(r.shot);
        CqvCandidateList back;
        // The same search with the roles exchanged: the candidate is now the picked point and the
        // current shot is searched. A look-alike usually leads back to somewhere else.
        FindCandidates(r.shot, currentShot, markers, *dk.image, *s0.image, dk.camera, s0.camera,
                       CqvVect2<double>(r.candidate.x, r.candidate.y), back, kCandidates, positions);
        CqvTransferCandidate confirmed;
        // The best candidate near the picked point must itself pass. If it fails, a weaker one
        // beside it is not tried, and the next ranked match is.
        if (!FindBestCandidateNear(position.x, position.y, back, kCandidates, kBackCheckDistance2,
                                   confirmed) ||
            !(confirmed.score <= kMatchThreshold) || !confirmed.clearPeak)
            continue;
        // Stored before the triangulation, so this match stands even if no point can be computed
        // and the other shots get none.
        out[r.shot] = CqvVect2<int>(r.candidate.x, r.candidate.y);

        const CqvDisto1Camera cameras[2] = {s0.camera, dk.camera};
        // The keys are places in the cameras array: 0 for the current shot, 1 for the confirmed
        // one.
        std::map<int, CqvVect2<double>> observations;
        observations.emplace(0, position);
        observations.emplace(1, CqvVect2<double>(r.candidate.x, r.candidate.y));
        CqvVect3<double> point;
        if (!TriangulatePointFromCameras(cameras, observations, point))
            return;
        // These shots are not searched back. Their candidate is accepted because it lies where the
        // triangulated point projects, which ties it to the confirmed pair.
        for (const auto& [index, list] : lists) {
            if (index == r.shot)
                continue;
            const CqvTransferShot& dj = shots.at(index);
            // A point behind this camera cannot be seen in the shot, though its projection might
            // still fall near a candidate.
            if (!(Depth(dj.camera, point) > 0.0))
                continue;
            const CqvVect2<double> q = Project(dj.camera, point);
            CqvTransferCandidate near;
            if (FindBestCandidateNear(q.x, q.y, list, kCandidates, kBackCheckDistance2, near) &&
                near.score <= kMatchThreshold && near.clearPeak)
                out[index] = CqvVect2<int>(near.x, near.y);
        }
        // One confirmed match settles all shots, so the lower ranked ones are not examined.
        return;
    }
}

// Rebuilds the reference tables from the database on each call, so changes to locators count at
// once. Without a database, out is left as it was.
void CqvMarkerTransfer::TransferMarkers(int currentShot, double x, double y, const ShotMap& shots,
                                        MatchMap& out) {
    if (m_database == nullptr)
        return;
    ReferenceMarkers markers;
    ReferencePositions positions;
    CqvMarkerDatabase& store = m_database->GetMarkerDatabase();
    CqvMapIterator<CqvLocator*> it = m_database->GetLocatorIterator();
    for (it.First(); !it.IsDone(); it.Next()) {
        const CqvLocator* locator = it.GetCurrent();
        // A locator without a position gives no depth, so its markers are left out too.
        if (!locator->m_hasPosition)
            continue;
        // Entered together with the locator's markers, so that each locator FindCandidates pairs
        // up has its position in this table.
        positions[locator->GetId()] = CqvVect3<double>(locator->m_x, locator->m_y, locator->m_z);
        for (auto r = store.SliceAlongDim2(4, 0, 0, locator->GetId()); r.IsMatching(); r.Next())
            markers[r.GetKey(2) & 0xFFFFFF][locator->GetId()] =
                CqvVect2<double>(r.GetItem()->x, r.GetItem()->y);
    }
    MatchInOtherShots(currentShot, CqvVect2<double>(x, y), shots, out, markers, positions);
}
