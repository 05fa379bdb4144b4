// The rotation and scale search of the pattern tracker.
#include <algorithm>
#include <cmath>

#include "calibration/tracker/CqvPatternTracker.h"

namespace {

// Border of the warped region around the pattern window.
constexpr int kRegionBorder = 9;
// Checked only at the start of TrackRotationScale, so it is no hard maximum: with the default
// settings one call can add up to 581 regions, one for the first match and 116 for each of five
// grids.
constexpr std::size_t kCacheLimit = 500;

// NaN fails these comparisons as well as infinities do, so the truncation to whole pixels further
// on works on finite values of moderate size.
bool ValidPoint(const float p[2]) {
    return p[0] > -1.0e8f && p[0] < 1.0e8f && p[1] > -1.0e8f && p[1] < 1.0e8f;
}

// Works backwards: each output pixel is mapped to a source position and sampled there, so the
// output has no holes whatever the scale.
template <class P>
std::unique_ptr<CqvImage> Warp(const CqvImageT<P>& source, double x0, double y0, int W, int H,
                               const double* M) {
    auto out = std::make_unique<CqvImageT<P>>(W, H, true);
    const int width = source.GetWidth(), height = source.GetHeight();
    for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j) {
            const double x = x0 + j, y = y0 + i;
            const double sx = M[0] * x + M[1] * y + M[2];
            const double sy = M[3] * x + M[4] * y + M[5];
            // The bounds are strict, so a pixel that maps exactly to source column 0 or row 0 is
            // not sampled and stays black, even under the identity map.
            if (sx > 0 && sx < width && sy > 0 && sy < height)
                (*out)[i][j] = source(sx, sy, CqvImage::Bilinear);
        }
    return out;
}

} // namespace

// The concrete pixel type is found at run time, and the result has the same type as the source, as
// the matching and scoring that follow need two images of one kind. An empty size gives null too.
std::unique_ptr<CqvImage> CqvPatternTracker::WarpPatternRegion(const CqvImage& source, double x0, double y0,
                                                               int width, int height, const double map[6]) {
    if (width <= 0 || height <= 0)
        return nullptr;
    if (const auto* colour = dynamic_cast<const CqvImageT<CqvColor>*>(&source))
        return Warp(*colour, x0, y0, width, height, map);
    if (const auto* grey = dynamic_cast<const ByteImage*>(&source))
        return Warp(*grey, x0, y0, width, height, map);
    return nullptr;
}

const CqvImage* CqvPatternTracker::WarpedRegion(const CqvImage& pattern, const float point[2], int width,
                                                int height, double angle, double scale) {
    // The key is the exact pair of doubles and holds neither image, point nor window extents, so
    // entries may be reused only while all of these stay the same. Angles that differ in the last
    // bit get separate entries.
    const auto key = std::make_pair(angle, scale);
    if (auto it = m_patternCache.find(key); it != m_patternCache.end())
        return it->second.get();
    const double px = point[0], py = point[1];
    const double ix = std::trunc(px), iy = std::trunc(py);
    // The map leads from region to source coordinates and leaves the pattern point fixed. With
    // angle 0, scale 2 and px = 10, map[2] is -10 and x = 11 reads source column 12: a scale above
    // 1 covers more of the source and shrinks its content. The angle is in radians.
    const double c = scale * std::cos(angle), s = scale * std::sin(angle);
    const double map[6] = {c, -s, (1 - c) * px + s * py, s, c, (1 - c) * py - s * px};
    // The region starts at a whole pixel, so the fraction of the pattern point survives in it. For
    // px = 100.25 and a left extent of 5 the origin is 100 - 5 - 9 = 86.
    std::unique_ptr<CqvImage> region = WarpPatternRegion(
        pattern, ix - m_patternLeft - kRegionBorder, iy - m_patternTop - kRegionBorder, width, height, map);
    if (!region)
        return nullptr;
    // The cache owns the region. Map nodes do not move on insertion, so the returned pointer stays
    // valid until the cache is cleared.
    return m_patternCache.emplace(key, std::move(region)).first->second.get();
}

// Scores one candidate angle and scale. On entry position is the centre of the small search
// window, on success the match found there, however poor its score, so the caller must restore it
// before the next candidate.
bool CqvPatternTracker::MatchAtRotationScale(const CqvImage& pattern, CqvChannelImage* patternChannels,
                                             int width, int height, const CqvImage& search,
                                             CqvChannelImage* searchChannels, bool& searchReady,
                                             const float point[2], float position[2], double angle,
                                             double scale, float& score) {
    const CqvImage* region = WarpedRegion(pattern, point, width, height, angle, scale);
    if (!region)
        return false;
    // The pattern point in region coordinates, the counterpart of the origin used in WarpedRegion:
    // 100.25 with a left extent of 5 becomes 0.25 + 5 + 9 = 14.25.
    const float inside[2] = {point[0] - std::trunc(point[0]) + m_patternLeft + kRegionBorder,
                             point[1] - std::trunc(point[1]) + m_patternTop + kRegionBorder};
    // Every evaluation of one refinement searches the same small window.
    if (!MatchTranslation(*region, patternChannels, false, search, searchChannels, searchReady, inside,
                          position, m_subPixelSteps, m_patternTop, m_patternBottom, m_patternRight,
                          m_patternLeft, 2, 2, 2, 2, m_prefilter, nullptr))
        return false;
    // From here on the search channel images are reused. That holds only while position is the
    // same at every entry, which the grid and the refinement ensure by resetting it.
    searchReady = true;
    // The extents go in as left, top, right, bottom here, unlike the order MatchTranslation takes.
    // A window that leaves its image scores -1 and still counts as a success; it just cannot beat
    // an earlier score.
    score = static_cast<float>(CorrelationScore(*region, inside, search, position, m_patternLeft,
                                                m_patternTop, m_patternRight, m_patternBottom, nullptr));
    return true;
}

// Tries every combination around the given angle and scale and keeps the one with the highest
// score above bestScore; on a tie the earlier one stays. If one candidate fails, the whole grid
// fails with position, angle and scale as they were, though bestScore may already have risen.
bool CqvPatternTracker::SearchRotationScaleGrid(const CqvImage& pattern, CqvChannelImage* patternChannels,
                                                int width, int height, const CqvImage& search,
                                                CqvChannelImage* searchChannels, bool& searchReady,
                                                const float point[2], float position[2], bool searchRotation,
                                                double& angle, bool searchScale, double& scale,
                                                double angleStep, double scaleStep, float& bestScore,
                                                bool& improved) {
    const float q0[2] = {position[0], position[1]};
    float bestPosition[2] = {q0[0], q0[1]};
    // The winners are held aside because angle and scale are the centre of the grid and must not
    // move while the loops run.
    double bestAngle = angle, bestScale = scale;
    improved = false;
    // Unsearched directions stay at the given angle or scale; only the centre,
    // already scored, is skipped.
    const int ni = searchRotation ? m_angleCount - 1 : 0;
    // A count of n gives n - 1 steps to each side: the defaults 7 and 5 make 13 angles by 9
    // scales, 116 candidates without the centre. A count of 1 leaves the direction at its centre;
    // a count of 0 for a searched direction makes the loops run not at all.
    const int nj = searchScale ? m_scaleCount - 1 : 0;
    for (int i = -ni; i <= ni; ++i)
        for (int j = -nj; j <= nj; ++j) {
            if (i == 0 && j == 0)
                continue;
            float score = 0;
            const bool ok = MatchAtRotationScale(pattern, patternChannels, width, height, search,
                                                 searchChannels, searchReady, point, position,
                                                 angle + i * angleStep, scale + j * scaleStep, score);
            // The match is saved and the start position restored before the result is checked, so
            // the next candidate searches the same window and a failure leaves no trace in
            // position.
            const float found[2] = {position[0], position[1]};
            position[0] = q0[0];
            position[1] = q0[1];
            if (!ok)
                return false;
            if (score > bestScore) {
                bestScore = score;
                bestPosition[0] = found[0];
                bestPosition[1] = found[1];
                bestAngle = angle + i * angleStep;
                bestScale = scale + j * scaleStep;
                improved = true;
            }
        }
    position[0] = bestPosition[0];
    position[1] = bestPosition[1];
    if (searchRotation)
        angle = bestAngle;
    if (searchScale)
        scale = bestScale;
    return true;
}

// Runs levels + 1 grids, each centred on the best angle and scale so far, with smaller steps from
// level to level. Angle and scale carry over between levels; position does not.
bool CqvPatternTracker::RefineRotationScale(const CqvImage& pattern, CqvChannelImage* patternChannels,
                                            int width, int height, const CqvImage& search,
                                            CqvChannelImage* searchChannels, bool& searchReady,
                                            const float point[2], float position[2], bool searchRotation,
                                            double& angle, bool searchScale, double& scale,
                                            float& bestScore) {
    const int levels = std::max(m_angleLevels, m_scaleLevels);
    if (levels < 0)
        return true;
    const float q0[2] = {position[0], position[1]};
    // Kept apart from position, since a level without improvement ends at the start position and
    // would otherwise lose the match of an earlier level.
    float bestPosition[2] = {q0[0], q0[1]};
    double angleStep = m_angleStep, scaleStep = m_scaleStep;
    for (int level = 0; level <= levels; ++level) {
        bool improved = false;
        if (!SearchRotationScaleGrid(pattern, patternChannels, width, height, search, searchChannels,
                                     searchReady, point, position, searchRotation, angle, searchScale, scale,
                                     angleStep, scaleStep, bestScore, improved))
            return false;
        if (improved) {
            bestPosition[0] = position[0];
            bestPosition[1] = position[1];
        }
        // Every level starts from the first match again, which keeps the prepared search channel
        // images valid; only the last one hands out the best position.
        if (level < levels) {
            position[0] = q0[0];
            position[1] = q0[1];
            // Dividing by the count fits the finer grid between the coarse neighbours: 0.017 / 7
            // is about 0.0024, and six such steps reach 0.0146. The direction with fewer levels
            // keeps its last step while the other goes on shrinking.
            if (level <= m_angleLevels && m_angleCount > 0)
                angleStep /= m_angleCount;
            if (level <= m_scaleLevels && m_scaleCount > 0)
                scaleStep /= m_scaleCount;
        } else {
            position[0] = bestPosition[0];
            position[1] = bestPosition[1];
        }
    }
    return true;
}

// Angle and scale are the starting guess and change only if the refinement finds a better score.
// If the refinement fails, position already holds the first match, and angle and scale may hold
// the result of a completed level.
bool CqvPatternTracker::TrackRotationScale(const CqvImage& pattern, const CqvImage& search,
                                           const float point[2], float position[2], bool searchRotation,
                                           double& angle, bool searchScale, double& scale, float* score) {
    // The cache may be cleared only here, before a region pointer is taken; later in the call it
    // would leave region dangling.
    if (m_patternCache.size() > kCacheLimit)
        ClearPatternCache();
    if (!ValidPoint(point) || m_patternLeft < 0 || m_patternRight < 0 || m_patternTop < 0 ||
        m_patternBottom < 0 || m_patternLeft + m_patternRight > 100000 ||
        m_patternTop + m_patternBottom > 100000)
        return false;
    // With extents of 5 on both sides this is 5 + 5 + 18 + 1 = 29 pixels, the last one for the
    // point's own column.
    const int width = m_patternLeft + m_patternRight + 2 * kRegionBorder + 1;
    const int height = m_patternTop + m_patternBottom + 2 * kRegionBorder + 1;
    const CqvImage* region = WarpedRegion(pattern, point, width, height, angle, scale);
    if (!region)
        return false;
    const float inside[2] = {point[0] - std::trunc(point[0]) + m_patternLeft + kRegionBorder,
                             point[1] - std::trunc(point[1]) + m_patternTop + kRegionBorder};
    CqvChannelImage patternChannels[3], searchChannels[3];
    // Matching on a copy keeps the caller's position unchanged when the first match fails.
    float found[2] = {position[0], position[1]};
    if (!MatchTranslation(*region, patternChannels, false, search, searchChannels, false, inside, found,
                          m_subPixelSteps, m_patternTop, m_patternBottom, m_patternRight, m_patternLeft,
                          m_searchTop, m_searchBottom, m_searchRight, m_searchLeft, m_prefilter, nullptr))
        return false;
    position[0] = found[0];
    position[1] = found[1];
    float best = static_cast<float>(CorrelationScore(*region, inside, search, position, m_patternLeft,
                                                     m_patternTop, m_patternRight, m_patternBottom, nullptr));
    bool result = true;
    // A good first score skips the costly grids. A score of -1, from a window that leaves its
    // image, is also below the default threshold and starts them.
    if (best < m_scoreThreshold && (searchRotation || searchScale)) {
        // The first match's search channel images belong to another window.
        bool searchReady = false;
        result =
            RefineRotationScale(pattern, patternChannels, width, height, search, searchChannels, searchReady,
                                point, position, searchRotation, angle, searchScale, scale, best);
    }
    // Written even when the refinement failed, but not after the earlier returns.
    if (score)
        *score = best;
    return result;
}

// The settings passed here stay in the tracker for later calls. The angle and scale steps, counts
// and levels and the threshold are not among them and keep their present values.
bool CqvPatternTracker::TrackRotationScale(const CqvImage& pattern, const CqvImage& search,
                                           const float point[2], float position[2], bool searchRotation,
                                           double& angle, bool searchScale, double& scale, int subPixelSteps,
                                           int patternTop, int patternBottom, int patternRight,
                                           int patternLeft, int searchTop, int searchBottom, int searchRight,
                                           int searchLeft, bool prefilter, float* score) {
    m_subPixelSteps = subPixelSteps;
    m_patternTop = patternTop;
    m_patternBottom = patternBottom;
    m_patternRight = patternRight;
    m_patternLeft = patternLeft;
    m_searchTop = searchTop;
    m_searchBottom = searchBottom;
    m_searchRight = searchRight;
    m_searchLeft = searchLeft;
    m_prefilter = prefilter;
    return TrackRotationScale(pattern, search, point, position, searchRotation, angle, searchScale, scale,
                              score);
}

bool CqvPatternTracker::TrackPattern(const CqvImage& pattern, const CqvImage& search, const float point[2],
                                     float position[2], bool searchRotation, double& angle, bool searchScale,
                                     double& scale, int subPixelSteps, int patternTop, int patternBottom,
                                     int patternRight, int patternLeft, int searchTop, int searchBottom,
                                     int searchRight, int searchLeft, bool prefilter, double angleStep,
                                     int angleCount, double scaleStep, int scaleCount, int angleLevels,
                                     int scaleLevels, double scoreThreshold, float* score) {
    // The tracker lives for this call only, so its cache starts empty and no warped region can
    // come from another pattern or point.
    CqvPatternTracker tracker(subPixelSteps, patternTop, patternBottom, patternRight, patternLeft, searchTop,
                              searchBottom, searchRight, searchLeft, prefilter, angleStep, angleCount,
                              scaleStep, scaleCount, angleLevels, scaleLevels, scoreThreshold);
    if (searchRotation || searchScale)
        return tracker.TrackRotationScale(pattern, search, point, position, searchRotation, angle,
                                          searchScale, scale, score);
    // Angle and scale are neither read nor changed on this path, so a starting angle has no effect
    // unless a search flag is set.
    return tracker.Track(pattern, search, point, position, score);
}
