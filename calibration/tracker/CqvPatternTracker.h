// Finds, in a search image, the point that corresponds to a point of a
// pattern image: the window around the pattern point is compared with every
// position of a search window around a predicted position, the best integer
// position is refined to a fraction of a pixel, and the found position comes
// back with a score. Colour images (CqvColor) or 8-bit grey images; both
// images of one call of the same kind.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "calibration/tracker/CqvPointTrack.h"
#include "calibration/tracker/PatternPrefilter.h"
#include "image/model/CqvImage.h"

class CqvPatternTracker {
public:
    using ByteImage = CqvImageT<CqvGrayT<unsigned char>>;

    CqvPatternTracker();
    CqvPatternTracker(int subPixelSteps, int patternTop, int patternBottom, int patternRight, int patternLeft,
                      int searchTop, int searchBottom, int searchRight, int searchLeft, bool prefilter,
                      double angleStep, int angleCount, double scaleStep, int scaleCount, int angleLevels,
                      int scaleLevels, double scoreThreshold);
    ~CqvPatternTracker();
    CqvPatternTracker(const CqvPatternTracker&) = delete;
    CqvPatternTracker& operator=(const CqvPatternTracker&) = delete;

    // position: the predicted position in, the found one out (untouched on
    // failure). score: the smallest dissimilarity, 0 for a perfect match.
    bool Track(const CqvImage& pattern, const CqvImage& search, const float point[2], float position[2],
               float* score);

    // A tracker made from the settings: the rotation and scale search when a
    // search flag is set (score: correlation), else Track (score: dissimilarity).
    static bool TrackPattern(const CqvImage& pattern, const CqvImage& search, const float point[2],
                             float position[2], bool searchRotation, double& angle, bool searchScale,
                             double& scale, int subPixelSteps, int patternTop, int patternBottom,
                             int patternRight, int patternLeft, int searchTop, int searchBottom,
                             int searchRight, int searchLeft, bool prefilter, double angleStep,
                             int angleCount, double scaleStep, int scaleCount, int angleLevels,
                             int scaleLevels, double scoreThreshold, float* score);

    // The pattern region warped by the angle and scale about the pattern point,
    // matched by translation and scored by correlation (1 a perfect match); a
    // first score below the threshold starts a coarse-to-fine grid search over
    // the flagged angle and scale. Cached regions hold for one pattern image
    // and point.
    bool TrackRotationScale(const CqvImage& pattern, const CqvImage& search, const float point[2],
                            float position[2], bool searchRotation, double& angle, bool searchScale,
                            double& scale, float* score);
    bool TrackRotationScale(const CqvImage& pattern, const CqvImage& search, const float point[2],
                            float position[2], bool searchRotation, double& angle, bool searchScale,
                            double& scale, int subPixelSteps, int patternTop, int patternBottom,
                            int patternRight, int patternLeft, int searchTop, int searchBottom,
                            int searchRight, int searchLeft, bool prefilter, float* score);
    bool MatchAtRotationScale(const CqvImage& pattern, CqvChannelImage* patternChannels, int width,
                              int height, const CqvImage& search, CqvChannelImage* searchChannels,
                              bool& searchReady, const float point[2], float position[2], double angle,
                              double scale, float& score);
    bool SearchRotationScaleGrid(const CqvImage& pattern, CqvChannelImage* patternChannels, int width,
                                 int height, const CqvImage& search, CqvChannelImage* searchChannels,
                                 bool& searchReady, const float point[2], float position[2],
                                 bool searchRotation, double& angle, bool searchScale, double& scale,
                                 double angleStep, double scaleStep, float& bestScore, bool& improved);
    bool RefineRotationScale(const CqvImage& pattern, CqvChannelImage* patternChannels, int width, int height,
                             const CqvImage& search, CqvChannelImage* searchChannels, bool& searchReady,
                             const float point[2], float position[2], bool searchRotation, double& angle,
                             bool searchScale, double& scale, float& bestScore);
    // (x0 + j, y0 + i) mapped by the 2x3 map, sampled bilinearly where it falls
    // strictly inside the source, black elsewhere. Null for an image that is
    // neither colour nor 8-bit grey.
    static std::unique_ptr<CqvImage> WarpPatternRegion(const CqvImage& source, double x0, double y0,
                                                       int width, int height, const double map[6]);
    void ClearPatternCache() { m_patternCache.clear(); }
    std::size_t GetPatternCacheSize() const { return m_patternCache.size(); }

    // Colour images give three channel images per array, grey images one.
    // An array whose ready flag is set already holds this very window.
    static bool MatchTranslation(const CqvImage& pattern, CqvChannelImage* patternChannels, bool patternReady,
                                 const CqvImage& search, CqvChannelImage* searchChannels, bool searchReady,
                                 const float point[2], float position[2], int subPixelSteps, int patternTop,
                                 int patternBottom, int patternRight, int patternLeft, int searchTop,
                                 int searchBottom, int searchRight, int searchLeft, bool prefilter,
                                 float* score);

    // The smallest dissimilarity over nx x ny search positions from the search
    // origin; offset receives the best position in search-image coordinates
    // (origin included), refined when a step count exceeds 1. With no
    // position to examine, the largest double and offset untouched.
    static double FindBestOffset(int channels, const CqvChannelImage* pattern, int patternX, int patternY,
                                 const CqvChannelImage* search, int searchX, int searchY, int nx, int ny,
                                 int width, int height, int stepsX, int stepsY, double offset[2]);
    static double FindBestOffsetBytes(int channels, const ByteImage* pattern, int patternX, int patternY,
                                      const ByteImage* search, int searchX, int searchY, int nx, int ny,
                                      int width, int height, int stepsX, int stepsY, double offset[2]);
    // Sum of squared differences of a width x height window; with step counts
    // above 1 the smallest of the bilinear two-way comparisons at the
    // fractions i / stepsX, j / stepsY, whose fraction goes to shift.
    static double OffsetDissimilarity(int channels, const CqvChannelImage* pattern, int patternX,
                                      int patternY, const CqvChannelImage* search, int searchX, int searchY,
                                      int width, int height, int stepsX, int stepsY, double shift[2]);
    static double OffsetDissimilarityBytes(int channels, const ByteImage* pattern, int patternX, int patternY,
                                           const ByteImage* search, int searchX, int searchY, int width,
                                           int height, int stepsX, int stepsY, double shift[2]);
    // Normalised correlation of two windows mapped to 0..1 (1 a perfect
    // match); -1 when a window leaves its image or an image kind is not
    // supported, 0 for windows of different sizes.
    static double CorrelationScore(const CqvImage& first, const float firstPoint[2], const CqvImage& second,
                                   const float secondPoint[2], int left, int top, int right, int bottom,
                                   const CqvPointTrack* track);

    int m_subPixelSteps = 8;
    int m_patternTop = 5;
    int m_patternBottom = 5;
    int m_patternRight = 5;
    int m_patternLeft = 5;
    int m_searchTop = 10;
    int m_searchBottom = 10;
    int m_searchRight = 10;
    int m_searchLeft = 10;
    bool m_prefilter = true;
    double m_angleStep = 0.017;
    int m_angleCount = 7;
    double m_scaleStep = 0.01;
    int m_scaleCount = 5;
    int m_angleLevels = 4;
    int m_scaleLevels = 4;
    // A first correlation below it starts the rotation and scale refinement.
    double m_scoreThreshold = 0.9;

private:
    // The region warped by (angle, scale), from the cache or made and cached.
    const CqvImage* WarpedRegion(const CqvImage& pattern, const float point[2], int width, int height,
                                 double angle, double scale);

    std::map<std::pair<double, double>, std::unique_ptr<CqvImage>> m_patternCache;

    static bool MatchTranslationColor(const CqvImageT<CqvColor>& pattern, CqvChannelImage* patternChannels,
                                      bool patternReady, const CqvImageT<CqvColor>& search,
                                      CqvChannelImage* searchChannels, bool searchReady, const float point[2],
                                      float position[2], int steps, const int extents[4],
                                      const int margins[4], bool prefilter, CqvPointTrack* track,
                                      float* score);
    static bool MatchTranslationGray(const ByteImage& pattern, CqvChannelImage* patternChannel,
                                     bool patternReady, const ByteImage& search,
                                     CqvChannelImage* searchChannel, bool searchReady, const float point[2],
                                     float position[2], int steps, const int extents[4], const int margins[4],
                                     bool prefilter, float* score);
    bool MatchTranslationColorTrack(const CqvImageT<CqvColor>& pattern, const CqvImageT<CqvColor>& search,
                                    const float point[2], float position[2], CqvPointTrack& track,
                                    float* score);
    bool MatchTranslationGrayDirect(const ByteImage& pattern, const ByteImage& search, const float point[2],
                                    float position[2], float* score);
};
