/*
 * Finds where a small window of one image lies in another by the smallest sum of squared
 * differences, and rates a match by normalised correlation. Track and MatchTranslation pick the
 * grey or colour path by the images' real types. That path clips the windows with MakeWindow,
 * prepares filtered or copied channels where needed, searches whole pixels and then fractions in
 * BestOffset, and turns the offset into a position in Finish. A match that fails returns false
 * before position or score is written. The score of a match is a dissimilarity, 0 at best, whereas
 * CorrelationScore grows with likeness.
 */
#include "calibration/tracker/CqvPatternTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "image/model/CqvRGBA.h"

namespace {

// Stands for no result: BestOffset returns it when there is no position to examine, and Finish
// turns it into failure.
constexpr double kLargest = std::numeric_limits<double>::max();
// Keeps the truncation of a coordinate to int defined.
constexpr float kCoordinateLimit = 1.0e8f;

// The pattern window, the clamped search window and the number of integer positions.
struct Window {
    int left, top, pw, ph; // pattern window in the pattern image
    int xl, xr, yt, yb;    // search window in the search image, both ends included
    int nx, ny;            // integer positions examined
    // One less than pw and ph, because interpolation also reads the neighbour to the right and
    // below. With extents of 7 on either side, 15 pixels are held and 14 compared.
    int n, m;              // compared width and height
};

// A NaN fails both comparisons and is refused too.
bool ValidCoordinate(float v) {
    return v > -kCoordinateLimit && v < kCoordinateLimit;
}

// Brings v into border .. size - border - 2; for size 100 and border 8 that is 8 to 90. The upper
// limit is applied last, so on an image too small for both borders the result drops below border
// (size 16 gives 6), which MakeWindow tests for.
long long Clamp(long long v, int size, int border) {
    if (v < border)
        v = border;
    if (v >= size - border - 1)
        v = size - border - 2;
    return v;
}

// Works out both windows in whole pixels, or returns false with w untouched. The pattern window
// has to fit entirely, border included, while the search window is clipped to the image. ext and
// mar are both ordered top, bottom, right, left.
bool MakeWindow(const CqvImage& pattern, const CqvImage& search, const float point[2],
                const float position[2], const int ext[4], const int mar[4], bool prefilter, Window& w) {
    if (!ValidCoordinate(point[0]) || !ValidCoordinate(point[1]) || !ValidCoordinate(position[0]) ||
        !ValidCoordinate(position[1]))
        return false;
    for (int i = 0; i < 4; ++i)
        if (ext[i] < 0 || mar[i] < 0 || ext[i] > 100000 || mar[i] > 100000)
            return false;
    const long long T = ext[0], B = ext[1], R = ext[2], L = ext[3];
    const int D = prefilter ? 8 : 0;
    // The casts drop the fraction, so 40.9 starts from 40; Finish brings it back by working from
    // the unrounded point.
    const long long ix = static_cast<long long>(point[0]), iy = static_cast<long long>(point[1]);
    const long long jx = static_cast<long long>(position[0]), jy = static_cast<long long>(position[1]);
    // The extra 1 leaves room for the interpolation neighbour. For a width of 80, extents of 10
    // and the border of 8, ix may run from 18 to 60.
    if (ix - L - D < 0 || ix + R + D + 1 >= pattern.GetWidth() || iy - T - D < 0 ||
        iy + B + D + 1 >= pattern.GetHeight())
        return false;
    // With jx = 42, extents and margins of 10 and no clipping, the window runs from 22 to 62. That
    // gives nx = 40 - 20 = 20 left edges, 22 to 41, around the unmoved one at 32.
    const long long xl = Clamp(jx - L - mar[3], search.GetWidth(), D);
    const long long xr = Clamp(jx + R + mar[2], search.GetWidth(), D);
    const long long yt = Clamp(jy - T - mar[0], search.GetHeight(), D);
    const long long yb = Clamp(jy + B + mar[1], search.GetHeight(), D);
    // A window exactly as wide or high as the pattern has no position to examine.
    if (xr - xl <= L + R || yb - yt <= T + B || xl < D || yt < D)
        return false;
    w = {static_cast<int>(ix - L),
         static_cast<int>(iy - T),
         static_cast<int>(L + R + 1),
         static_cast<int>(T + B + 1),
         static_cast<int>(xl),
         static_cast<int>(xr),
         static_cast<int>(yt),
         static_cast<int>(yb),
         static_cast<int>((xr - xl) - (L + R)),
         static_cast<int>((yb - yt) - (T + B)),
         static_cast<int>(L + R),
         static_cast<int>(T + B)};
    return true;
}

// Sum of squared differences over n x m pixels of the given channels. With fewer than 2 steps in
// both directions it compares whole pixels and sets shift to 0; otherwise it tries the fractions i
// / nsx and j / nsy and returns the smallest sum, with its fraction in shift. It checks no bounds:
// the fractional branch needs one more row and column in both images.
template <class T>
double Dissimilarity(int channels, const CqvImageT<CqvGrayT<T>>* P, int x0, int y0,
                     const CqvImageT<CqvGrayT<T>>* S, int sx, int sy, int n, int m, int nsx, int nsy,
                     double shift[2]) {
    if (nsx < 2 && nsy < 2) {
        if constexpr (std::is_same_v<T, unsigned char>) {
            // Exact in integers, and the compiler vectorises it.
            std::int64_t total = 0;
            for (int k = 0; k < channels; ++k)
                for (int r = 0; r < m; ++r) {
                    const unsigned char* s = &S[k][sy + r][sx].value;
                    const unsigned char* p = &P[k][y0 + r][x0].value;
                    std::int64_t row = 0;
                    for (int c = 0; c < n; ++c) {
                        const std::int32_t d = static_cast<std::int32_t>(s[c]) - p[c];
                        // A squared difference is at most 255 * 255 = 65025 and fits 32 bits; the
                        // sums are 64 bits wide so that large windows do not overflow.
                        row += d * d;
                    }
                    total += row;
                }
            shift[0] = shift[1] = 0;
            return static_cast<double>(total);
        }
        double sum = 0;
        for (int k = 0; k < channels; ++k)
            for (int r = 0; r < m; ++r) {
                const CqvGrayT<T>* s = S[k][sy + r] + sx;
                const CqvGrayT<T>* p = P[k][y0 + r] + x0;
                for (int c = 0; c < n; ++c) {
                    const double d = static_cast<double>(s[c].value) - static_cast<double>(p[c].value);
                    sum += d * d;
                }
            }
        shift[0] = shift[1] = 0;
        return sum;
    }
    // A residual at fraction (u, v) is e + u a + v b + u v g. Its square is a polynomial in u and
    // v whose coefficients are these nine sums, so the pixels are visited once, however many
    // fractions are tried.
    double Se = 0, Sae = 0, Sbe = 0, Sx = 0, Saa = 0, Sbb = 0, Sga = 0, Sgb = 0, Sgg = 0;
    const auto add = [&](double e, double a, double b, double g) {
        Se += e * e;
        Sae += a * e;
        Sbe += b * e;
        Sx += g * e + a * b;
        Saa += a * a;
        Sbb += b * b;
        Sga += g * a;
        Sgb += g * b;
        Sgg += g * g;
    };
    for (int k = 0; k < channels; ++k)
        for (int r = 0; r < m; ++r) {
            const CqvGrayT<T>* s0 = S[k][sy + r] + sx;
            const CqvGrayT<T>* s1 = S[k][sy + r + 1] + sx;
            const CqvGrayT<T>* p0 = P[k][y0 + r] + x0;
            const CqvGrayT<T>* p1 = P[k][y0 + r + 1] + x0;
            for (int c = 0; c < n; ++c) {
                const double s00 = s0[c].value, s01 = s0[c + 1].value, s10 = s1[c].value,
                             s11 = s1[c + 1].value;
                const double p00 = p0[c].value, p01 = p0[c + 1].value, p10 = p1[c].value,
                             p11 = p1[c + 1].value;
                // The first term holds a pattern pixel against the search image interpolated to
                // the right and down, the second a search pixel against the pattern interpolated
                // to the left and up, so both images are treated alike. With s00 = 10, s01 = 20
                // and p00 = 15, e = 5 and a = -10, which cancel at u = 0.5.
                add(p00 - s00, s00 - s01, s00 - s10, s10 + s01 - s00 - s11);
                add(s11 - p11, p11 - p10, p11 - p01, p10 + p01 - p11 - p00);
            }
        }
    double best = kLargest;
    // A direction with fewer than two steps is tried at 0 alone. With 8 steps the fractions are 0
    // to 7/8, as 1 would be the next whole pixel.
    const int sxn = std::max(nsx, 1), syn = std::max(nsy, 1);
    for (int j = 0; j < syn; ++j) {
        const double v = static_cast<double>(j) / syn;
        for (int i = 0; i < sxn; ++i) {
            const double u = static_cast<double>(i) / sxn;
            const double e = Se + 2 * u * Sae + 2 * v * Sbe + u * u * Saa + v * v * Sbb + 2 * u * v * Sx +
                             2 * u * u * v * Sga + 2 * u * v * v * Sgb + u * u * v * v * Sgg;
            // The strict comparison keeps the first of equal results, so a flat area yields
            // fraction 0.
            if (e < best) {
                best = e;
                shift[0] = u;
                shift[1] = v;
            }
        }
    }
    return best;
}

// Finds the offset in S at which the pattern fits best, first over nx x ny whole positions
// starting at (sx, sy), then over fractions near the winner. offset is in the coordinates of S and
// is not written when there is no position.
template <class T>
double BestOffset(int channels, const CqvImageT<CqvGrayT<T>>* P, int px, int py,
                  const CqvImageT<CqvGrayT<T>>* S, int sx, int sy, int nx, int ny, int n, int m, int nsx,
                  int nsy, double offset[2]) {
    if (nx <= 0 || ny <= 0)
        return kLargest;
    double best = kLargest, shift[2];
    int bx = 0, by = 0;
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            const double e = Dissimilarity(channels, P, px, py, S, sx + x, sy + y, n, m, 1, 1, shift);
            if (e < best) {
                best = e;
                bx = sx + x;
                by = sy + y;
            }
        }
    if (nsx <= 1 && nsy <= 1) {
        offset[0] = bx;
        offset[1] = by;
        return best;
    }
    // Around the best integer position; the integer pass stops one short of the
    // window's last position, which keeps the interpolation neighbours inside.
    const int W = S[0].GetWidth(), H = S[0].GetHeight();
    const int x0 = bx, y0 = by;
    // Starts afresh and is not compared with best: the fractional sum adds two residuals per pixel
    // where the whole-pixel sum adds one, so the two are on different scales.
    double refined = kLargest;
    // Goes from two positions before the winner to one after it, 4 x 4 at most. In a cut-out 41
    // wide with n = 20 and nx = 20, the last possible winner is 19, so x reaches 20 and reads up
    // to column 40, the last one.
    for (int y = std::max(0, y0 - 2); y < std::min(y0 + 2, H); ++y)
        for (int x = std::max(0, x0 - 2); x < std::min(x0 + 2, W); ++x) {
            const double e = Dissimilarity(channels, P, px, py, S, x, y, n, m, nsx, nsy, shift);
            if (e < refined) {
                refined = e;
                offset[0] = x + shift[0];
                offset[1] = y + shift[1];
            }
        }
    return refined;
}

// The window's pixels channel after channel: grey one channel, colour and
// RGBA three (red, green, blue). False when it leaves the image or the kind is another.
bool ExtractRegionChannels(const CqvImage& image, const float point[2], int L, int T, int R, int B,
                           std::vector<unsigned char>& values, int& channels) {
    if (!ValidCoordinate(point[0]) || !ValidCoordinate(point[1]) || L < 0 || T < 0 || R < 0 || B < 0)
        return false;
    // Rounds to the nearest pixel, so 40.5 becomes 41, while MakeWindow cuts the fraction off.
    const long long cx = static_cast<long long>(point[0] + 0.5), cy = static_cast<long long>(point[1] + 0.5);
    if (cx - L < 0 || cy - T < 0 || cx + R + 1 > image.GetWidth() || cy + B + 1 > image.GetHeight())
        return false;
    const int x0 = static_cast<int>(cx - L), y0 = static_cast<int>(cy - T), w = L + R + 1, h = T + B + 1;
    values.clear();
    if (const auto* grey = dynamic_cast<const CqvImageT<CqvGrayT<unsigned char>>*>(&image)) {
        channels = 1;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                values.push_back((*grey)[y0 + r][x0 + c].value);
        return true;
    }
    // Colours are stored one plane after the other, so CorrelationScore can take channel k as one
    // run of values. Alpha is left out, which lets a colour and an RGBA window be compared.
    const auto copy = [&](const auto& img) {
        channels = 3;
        for (int k = 0; k < 3; ++k)
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c) {
                    const auto& p = img[y0 + r][x0 + c];
                    values.push_back(k == 0 ? p.red : k == 1 ? p.green : p.blue);
                }
    };
    if (const auto* colour = dynamic_cast<const CqvImageT<CqvColor>*>(&image)) {
        copy(*colour);
        return true;
    }
    if (const auto* rgba = dynamic_cast<const CqvImageT<CqvRGBA>*>(&image)) {
        copy(*rgba);
        return true;
    }
    return false;
}

// Values normalised to zero mean and unit length (single precision, as the score is defined).
void Normalise(const unsigned char* x, int n, std::vector<float>& out) {
    float sum = 0, squares = 0;
    for (int i = 0; i < n; ++i) {
        sum += x[i];
        squares += static_cast<float>(x[i]) * x[i];
    }
    const float mean = sum / n;
    float variance = squares / n - mean * mean;
    // A flat window has no variance, and rounding in the subtraction can even leave a small
    // negative number; the floor keeps the root and the division below defined.
    if (variance < 1e-10f)
        variance = 1e-10f;
    // The values 1, 2, 3 have mean 2 and variance 14/3 - 4 = 0.667; scale is then the root of 2,
    // and the result is -0.707, 0, 0.707, whose squares add up to 1.
    const float scale = std::sqrt(variance * n);
    out.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out[i] = (x[i] - mean) / scale;
}

// Reallocates just the channels whose size differs, so arrays handed in again are reused. These
// keep their old pixel values until the caller fills them.
void MakeChannels(CqvChannelImage* channels, int count, int w, int h) {
    for (int i = 0; i < count; ++i)
        if (channels[i].GetWidth() != w || channels[i].GetHeight() != h)
            channels[i] = CqvChannelImage(w, h, false);
}

bool Finish(const Window& w, const float point[2], float position[2], double ox, double oy, double e,
            bool direct, float* score) {
    if (e == kLargest)
        return false;
    const double sx = direct ? ox : w.xl + ox, sy = direct ? oy : w.yt + oy;
    position[0] = static_cast<float>(point[0] + sx - w.left);
    position[1] = static_cast<float>(point[1] + sy - w.top);
    if (score)
        *score = static_cast<float>(e);
    return true;
}

} // namespace

CqvPatternTracker::CqvPatternTracker() = default;

// Stores the values unchecked; extents or margins below 0 or above 100000 make MakeWindow refuse
// the match later.
CqvPatternTracker::CqvPatternTracker(int subPixelSteps, int patternTop, int patternBottom, int patternRight,
                                     int patternLeft, int searchTop, int searchBottom, int searchRight,
                                     int searchLeft, bool prefilter, double angleStep, int angleCount,
                                     double scaleStep, int scaleCount, int angleLevels, int scaleLevels,
                                     double scoreThreshold)
    : m_subPixelSteps(subPixelSteps), m_patternTop(patternTop), m_patternBottom(patternBottom),
      m_patternRight(patternRight), m_patternLeft(patternLeft), m_searchTop(searchTop),
      m_searchBottom(searchBottom), m_searchRight(searchRight), m_searchLeft(searchLeft),
      m_prefilter(prefilter), m_angleStep(angleStep), m_angleCount(angleCount), m_scaleStep(scaleStep),
      m_scaleCount(scaleCount), m_angleLevels(angleLevels), m_scaleLevels(scaleLevels),
      m_scoreThreshold(scoreThreshold) {}

CqvPatternTracker::~CqvPatternTracker() = default;

double CqvPatternTracker::OffsetDissimilarity(int channels, const CqvChannelImage* pattern, int patternX,
                                              int patternY, const CqvChannelImage* search, int searchX,
                                              int searchY, int width, int height, int stepsX, int stepsY,
                                              double shift[2]) {
    return Dissimilarity(channels, pattern, patternX, patternY, search, searchX, searchY, width, height,
                         stepsX, stepsY, shift);
}

double CqvPatternTracker::OffsetDissimilarityBytes(int channels, const ByteImage* pattern, int patternX,
                                                   int patternY, const ByteImage* search, int searchX,
                                                   int searchY, int width, int height, int stepsX, int stepsY,
                                                   double shift[2]) {
    return Dissimilarity(channels, pattern, patternX, patternY, search, searchX, searchY, width, height,
                         stepsX, stepsY, shift);
}

// With 2 or more steps, search has to hold nx + width + 1 columns and ny + height + 1 rows from
// (searchX, searchY), since the refinement goes one position further and reads one neighbour.
double CqvPatternTracker::FindBestOffset(int channels, const CqvChannelImage* pattern, int patternX,
                                         int patternY, const CqvChannelImage* search, int searchX,
                                         int searchY, int nx, int ny, int width, int height, int stepsX,
                                         int stepsY, double offset[2]) {
    return BestOffset(channels, pattern, patternX, patternY, search, searchX, searchY, nx, ny, width, height,
                      stepsX, stepsY, offset);
}

double CqvPatternTracker::FindBestOffsetBytes(int channels, const ByteImage* pattern, int patternX,
                                              int patternY, const ByteImage* search, int searchX, int searchY,
                                              int nx, int ny, int width, int height, int stepsX, int stepsY,
                                              double offset[2]) {
    return BestOffset(channels, pattern, patternX, patternY, search, searchX, searchY, nx, ny, width, height,
                      stepsX, stepsY, offset);
}

// With a track, both sets of channels are rebuilt and the ready flags are ignored. Without one, a
// set marked ready is used as it stands, so one prepared pattern can serve several searches,
// provided point, extents and prefilter stay the same. Both arrays must have three elements.
bool CqvPatternTracker::MatchTranslationColor(const CqvImageT<CqvColor>& pattern,
                                              CqvChannelImage* patternChannels, bool patternReady,
                                              const CqvImageT<CqvColor>& search,
                                              CqvChannelImage* searchChannels, bool searchReady,
                                              const float point[2], float position[2], int steps,
                                              const int extents[4], const int margins[4], bool prefilter,
                                              CqvPointTrack* track, float* score) {
    Window w;
    if (!MakeWindow(pattern, search, point, position, extents, margins, prefilter, w))
        return false;
    const int sw = w.xr - w.xl + 1, sh = w.yb - w.yt + 1;
    if (track) {
        MakeChannels(patternChannels, 3, w.pw, w.ph);
        MakeChannels(searchChannels, 3, sw, sh);
        const bool filled = prefilter
                                ? PrefilterColorChannels(pattern, w.left, w.top, patternChannels, w.pw, w.ph,
                                                         search, w.xl, w.yt, searchChannels, sw, sh, *track)
                                : CopyColorChannels(pattern, w.left, w.top, patternChannels, w.pw, w.ph) &&
                                      CopyColorChannels(search, w.xl, w.yt, searchChannels, sw, sh);
        if (!filled)
            return false;
    } else {
        if (!patternReady) {
            MakeChannels(patternChannels, 3, w.pw, w.ph);
            if (!(prefilter ? LaplacianOfGaussianChannels(pattern, w.left, w.top, patternChannels, w.pw, w.ph,
                                                          1, 1, 1)
                            : CopyColorChannels(pattern, w.left, w.top, patternChannels, w.pw, w.ph)))
                return false;
        }
        // A search set marked ready has to come from this same clipped window; the check further
        // down compares sizes, not places.
        if (!searchReady) {
            MakeChannels(searchChannels, 3, sw, sh);
            if (!(prefilter ? LaplacianOfGaussianChannels(search, w.xl, w.yt, searchChannels, sw, sh, 1, 1, 1)
                            : CopyColorChannels(search, w.xl, w.yt, searchChannels, sw, sh)))
                return false;
        }
        // Arrays said to be ready must at least hold windows of this size.
        for (int i = 0; i < 3; ++i)
            if (patternChannels[i].GetWidth() != w.pw || patternChannels[i].GetHeight() != w.ph ||
                searchChannels[i].GetWidth() != sw || searchChannels[i].GetHeight() != sh)
                return false;
    }
    double offset[2] = {0, 0};
    // The channels begin at the windows' corners, so both origins are 0; Finish adds xl and yt
    // because direct is false.
    const double e = FindBestOffset(3, patternChannels, 0, 0, searchChannels, 0, 0, w.nx, w.ny, w.n, w.m,
                                    steps, steps, offset);
    return Finish(w, point, position, offset[0], offset[1], e, false, score);
}

// Without the prefilter the search runs in the two images themselves and neither channel is
// touched, so the ready flags have no effect and the offset goes to Finish as direct. With it,
// filtered cut-outs are made or reused as in the colour path.
bool CqvPatternTracker::MatchTranslationGray(const ByteImage& pattern, CqvChannelImage* patternChannel,
                                             bool patternReady, const ByteImage& search,
                                             CqvChannelImage* searchChannel, bool searchReady,
                                             const float point[2], float position[2], int steps,
                                             const int extents[4], const int margins[4], bool prefilter,
                                             float* score) {
    Window w;
    if (!MakeWindow(pattern, search, point, position, extents, margins, prefilter, w))
        return false;
    double offset[2] = {0, 0};
    if (!prefilter) {
        const double e = FindBestOffsetBytes(1, &pattern, w.left, w.top, &search, w.xl, w.yt, w.nx, w.ny, w.n,
                                             w.m, steps, steps, offset);
        return Finish(w, point, position, offset[0], offset[1], e, true, score);
    }
    const int sw = w.xr - w.xl + 1, sh = w.yb - w.yt + 1;
    if (!patternReady) {
        MakeChannels(patternChannel, 1, w.pw, w.ph);
        if (!LaplacianOfGaussianGray(pattern, w.left, w.top, *patternChannel, w.pw, w.ph))
            return false;
    }
    if (!searchReady) {
        MakeChannels(searchChannel, 1, sw, sh);
        if (!LaplacianOfGaussianGray(search, w.xl, w.yt, *searchChannel, sw, sh))
            return false;
    }
    if (patternChannel->GetWidth() != w.pw || patternChannel->GetHeight() != w.ph ||
        searchChannel->GetWidth() != sw || searchChannel->GetHeight() != sh)
        return false;
    const double e = FindBestOffset(1, patternChannel, 0, 0, searchChannel, 0, 0, w.nx, w.ny, w.n, w.m, steps,
                                    steps, offset);
    return Finish(w, point, position, offset[0], offset[1], e, false, score);
}

// Sends two colour or two grey images to their routine and returns false for another pairing. The
// channel arrays have to hold three elements for colour and one for grey, and a caller who wants
// to pass them as ready later has to keep them.
bool CqvPatternTracker::MatchTranslation(const CqvImage& pattern, CqvChannelImage* patternChannels,
                                         bool patternReady, const CqvImage& search,
                                         CqvChannelImage* searchChannels, bool searchReady,
                                         const float point[2], float position[2], int subPixelSteps,
                                         int patternTop, int patternBottom, int patternRight, int patternLeft,
                                         int searchTop, int searchBottom, int searchRight, int searchLeft,
                                         bool prefilter, float* score) {
    const int extents[4] = {patternTop, patternBottom, patternRight, patternLeft};
    const int margins[4] = {searchTop, searchBottom, searchRight, searchLeft};
    const auto* pc = dynamic_cast<const CqvImageT<CqvColor>*>(&pattern);
    const auto* sc = dynamic_cast<const CqvImageT<CqvColor>*>(&search);
    if (pc && sc)
        return MatchTranslationColor(*pc, patternChannels, patternReady, *sc, searchChannels, searchReady,
                                     point, position, subPixelSteps, extents, margins, prefilter, nullptr,
                                     score);
    const auto* pg = dynamic_cast<const ByteImage*>(&pattern);
    const auto* sg = dynamic_cast<const ByteImage*>(&search);
    if (pg && sg)
        return MatchTranslationGray(*pg, patternChannels, patternReady, *sg, searchChannels, searchReady,
                                    point, position, subPixelSteps, extents, margins, prefilter, score);
    return false;
}

// Uses the tracker's own settings and channels that live for this call, so nothing prepared is
// carried over to the next.
bool CqvPatternTracker::MatchTranslationColorTrack(const CqvImageT<CqvColor>& pattern,
                                                   const CqvImageT<CqvColor>& search, const float point[2],
                                                   float position[2], CqvPointTrack& track, float* score) {
    const int extents[4] = {m_patternTop, m_patternBottom, m_patternRight, m_patternLeft};
    const int margins[4] = {m_searchTop, m_searchBottom, m_searchRight, m_searchLeft};
    CqvChannelImage patternChannels[3], searchChannels[3];
    return MatchTranslationColor(pattern, patternChannels, false, search, searchChannels, false, point,
                                 position, m_subPixelSteps, extents, margins, m_prefilter, &track, score);
}

bool CqvPatternTracker::MatchTranslationGrayDirect(const ByteImage& pattern, const ByteImage& search,
                                                   const float point[2], float position[2], float* score) {
    const int extents[4] = {m_patternTop, m_patternBottom, m_patternRight, m_patternLeft};
    const int margins[4] = {m_searchTop, m_searchBottom, m_searchRight, m_searchLeft};
    CqvChannelImage patternChannel, searchChannel;
    return MatchTranslationGray(pattern, &patternChannel, false, search, &searchChannel, false, point,
                                position, m_subPixelSteps, extents, margins, m_prefilter, score);
}

bool CqvPatternTracker::Track(const CqvImage& pattern, const CqvImage& search, const float point[2],
                              float position[2], float* score) {
    const auto* pc = dynamic_cast<const CqvImageT<CqvColor>*>(&pattern);
    const auto* sc = dynamic_cast<const CqvImageT<CqvColor>*>(&search);
    if (pc && sc) {
        // Made anew for this call, so no settings from a caller's track enter the colour filter.
        CqvPointTrack track;
        return MatchTranslationColorTrack(*pc, *sc, point, position, track, score);
    }
    const auto* pg = dynamic_cast<const ByteImage*>(&pattern);
    const auto* sg = dynamic_cast<const ByteImage*>(&search);
    if (pg && sg)
        return MatchTranslationGrayDirect(*pg, *sg, point, position, score);
    return false;
}

// Compares two windows channel by channel and returns a weighted mean, from 0 for opposite to 1
// for equal shading; a change of brightness or contrast has little effect. -1 means that a window
// leaves its image or an image kind is not handled.
double CqvPatternTracker::CorrelationScore(const CqvImage& first, const float firstPoint[2],
                                           const CqvImage& second, const float secondPoint[2], int left,
                                           int top, int right, int bottom, const CqvPointTrack* track) {
    std::vector<unsigned char> a, b;
    int channelsA = 0, channels = 0;
    if (!ExtractRegionChannels(first, firstPoint, left, top, right, bottom, a, channelsA) ||
        !ExtractRegionChannels(second, secondPoint, left, top, right, bottom, b, channels))
        return -1.0;
    // Both windows have the same size in pixels, so different lengths mean different channel
    // counts, such as grey against colour.
    if (a.size() != b.size() || a.empty())
        return 0.0;
    double weights[3] = {1.0, 1.0, 1.0};
    // Modes 2 and 3 take the track's weights; otherwise the channels count equally. A grey pair
    // uses the first weight alone, which cancels out in the division unless it is 0.
    if (track && (track->m_colorMode == 2 || track->m_colorMode == 3))
        for (int i = 0; i < 3; ++i)
            weights[i] = track->m_colorWeights[i];
    const int n = static_cast<int>(a.size()) / channels;
    std::vector<float> na, nb;
    double score = 0, weightSum = 0;
    for (int k = 0; k < channels; ++k) {
        Normalise(a.data() + static_cast<std::size_t>(k) * n, n, na);
        Normalise(b.data() + static_cast<std::size_t>(k) * n, n, nb);
        double rho = 0;
        for (int i = 0; i < n; ++i)
            rho += static_cast<double>(na[i]) * nb[i];
        // Maps the correlation from -1 .. 1 to 0 .. 1: rho = -1 gives 0, 0 gives 0.5 and 1 gives
        // 1.
        score += weights[k] * (1 - (1 - rho) * 0.5);
        weightSum += weights[k];
    }
    // Weights that add up to 0 would mean a division by zero, so the result is 0 then.
    return weightSum == 0 ? 0.0 : score / weightSum;
}
