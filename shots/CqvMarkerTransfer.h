// Finds a new marker of one calibrated shot in the other shots by image
// correlation. The search in a shot runs along the epipolar segment between
// the depths of the reconstructed locators near the marker, with a template
// turned and scaled by the similarity of those locators' markers; a match is
// kept only when searching back from it lands on the new marker again. The
// best match fixes a 3-D point whose projections pick the matches in the
// remaining shots. Matches scoring worse than a true match can, no better
// than look-alikes elsewhere on their band, or peaking beside the band are
// refused: a point the other shots do not show is not found. Both images are
// compared smoothed, so that noise does not lower the score of a true match.
#pragma once

#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

class CqvDatabase;
class CqvImage;

// A score (lower is better) at a window's top-left corner, or, once moved,
// at the matched point. clearPeak: the match scores within the threshold,
// stands out from the rest of its band, and the peak it climbs to, window by
// neighbouring window, lies on the band (when the band passes beside the
// point, its best windows are the flanks of a peak off it).
struct CqvTransferCandidate {
    float score = 0.0f;
    int x = 0;
    int y = 0;
    bool clearPeak = true;
};
using CqvCandidateList = std::vector<CqvTransferCandidate>;
using CqvWindowSet = std::set<std::pair<int, int>>;

// What the transfer needs of a shot: its image and its calibrated camera.
struct CqvTransferShot {
    const CqvImage* image = nullptr;
    CqvDisto1Camera camera;
};

// Ascending by score, an equal score after those already in. Lists keep
// every entry in order, so the first n are the n best for any n.
void InsertRankedCandidate(CqvCandidateList& list, const CqvTransferCandidate& candidate);
// x, y >= 0, x + width < image width, y + height < image height.
bool WindowFitsImage(const CqvImage& image, int x, int y, int width, int height);
// False outside the image or for pixel types other than 8-bit grey and colour.
bool ReadGreyPixel(const CqvImage& image, int x, int y, unsigned char& out);
// Scores the width x height part of the template at (offsetX, offsetY)
// against the destination window at each position; nothing for pixel types
// other than 8-bit grey and colour.
void CorrelateCandidates(const CqvWindowSet& positions, const CqvImage& templateImage, int offsetX,
                         int offsetY, const CqvImage& destination, int width, int height,
                         CqvCandidateList& out);

class CqvMarkerTransfer {
public:
    using ShotMap = std::map<int, CqvTransferShot>;
    using MatchMap = std::map<int, CqvVect2<int>>;
    // Shot index -> locator id -> marker position.
    using ReferenceMarkers = std::map<int, std::map<int, CqvVect2<double>>>;
    // Locator id -> 3-D position.
    using ReferencePositions = std::map<int, CqvVect3<double>>;

    static constexpr int kTemplateHalf = 8;
    static constexpr int kSearchHalf = 4;
    static constexpr int kCandidates = 10;
    static constexpr int kMarginSteps = 16;
    static constexpr int kStepsPerPixel = 4;
    static constexpr double kNearDistance2 = 10000.0;
    static constexpr std::size_t kNearPairsWanted = 3;
    static constexpr float kFirstPassAcceptance = 1.0f;
    static constexpr double kBackCheckDistance2 = 4.0;
    // The worst score a match may have. True matches score about 0.004 to
    // 0.02 (a correlation above 0.96) once both sides are smoothed, 0.05 on
    // a smooth surface under a few grey levels of noise; the best window of
    // a band that misses the point about 0.3. The limit, a correlation of
    // 0.84, leaves room for the perspective between two shots and the noise
    // without taking what is not there.
    static constexpr float kMatchThreshold = 0.08f;
    // How far a match's peak may lie across the band, and how many windows
    // it may climb to reach it. True matches' peaks lie within a pixel of
    // it (the perspective between the shots, the calibration's residuals).
    static constexpr double kPeakOffBand = 1.5;
    static constexpr int kPeakSteps = 4;
    // A match scores at most this share of the best window farther than
    // kUniqueDistance pixels (beyond the flanks of its own peak). True
    // matches score a fifth of the rest of their band or less, look-alikes
    // on coarse textures a half to nine tenths of each other, and on smooth
    // ones, compared smoothed, down to a third.
    static constexpr float kUniqueRatio = 0.3f;
    static constexpr double kUniqueDistance = kTemplateHalf;

    explicit CqvMarkerTransfer(CqvDatabase* database) : m_database(database) {}

    // Gathers the reference locators and markers of the database, then
    // matches. The output is only added to.
    void TransferMarkers(int currentShot, double x, double y, const ShotMap& shots, MatchMap& out);
    void MatchInOtherShots(int currentShot, const CqvVect2<double>& position, const ShotMap& shots,
                           MatchMap& out, const ReferenceMarkers& markers,
                           const ReferencePositions& positions);
    void FindCandidates(int source, int destination, const ReferenceMarkers& markers,
                        const CqvImage& sourceImage, const CqvImage& destinationImage,
                        const CqvDisto1Camera& sourceCamera, const CqvDisto1Camera& destinationCamera,
                        const CqvVect2<double>& position, CqvCandidateList& out, int wanted,
                        const ReferencePositions& positions);
    // True when one of the first count entries lies strictly closer than the
    // distance; out is the lowest-scored of those (the earliest on ties).
    static bool FindBestCandidateNear(double x, double y, const CqvCandidateList& list, int count,
                                      double distance2, CqvTransferCandidate& out);

private:
    CqvDatabase* m_database;
};
