// The initial pair: both shots resected against known points, or oriented
// relative to each other with the features they share triangulated; then
// refined, first with focal lengths and distortions held.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/ProjectionMatrixEstimation.h"
#include "calibration/engine/StartFocal.h"
#include "calibration/graph/residuals/CqvNodePanoramicShot.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "calibration/graph/residuals/ShotNodeFunctions.h"

#include <cmath>
#include <map>
#include <vector>

namespace {

// The focal length searched for a start lies between these multiples of
// the image width (fields of view of about 127 and 7 degrees).
constexpr double kWidestFocal = 0.25;
constexpr double kLongestFocal = 8.0;
// The start's cost must exceed the best's this many times, and by this many
// squared pixels, for the start to move.
constexpr double kFocalRefusal = 2.0;
// Keeps tiny costs from triggering a move. With a best cost of 0.01 the start must exceed 0.07, so
// 0.04 stays although it is four times as large; with a best cost of 1 the limit is 2.05.
constexpr double kFocalNoise = 0.05;

// The focal length and distortion leaves of a shot; null where it has none.
struct IntrinsicLeaves {
    // Pointers into the shot's node, not owned here. Shots that share a parameter yield the same
    // pointer, which SearchPairFocal relies on to recognise a leaf it has already changed.
    CqvENodeLeaf<double>* focal = nullptr;
    CqvENodeLeaf<double>* distortion = nullptr;
    // Estimated in this run: a value to start from and no lock.
    static bool Free(const CqvENodeLeaf<double>* leaf) {
        return leaf && !leaf->IsLocked() && leaf->IsInitialized();
    }
};

// Gives two null leaves when the node is null or its parameters cannot be had, so callers can pass
// the result of GetShotNode straight in and let Free reject it.
IntrinsicLeaves LeavesOf(CqvNodeShot* node) {
    CqvENodeGeneral3Rotation* rotation = nullptr;
    CqvENode_s<CqvVect3<double>, CqvVect3<double>>* centre = nullptr;
    CqvENode_s<CqvVect2<double>, CqvVect2<double>>* principal = nullptr;
    CqvENodeLeaf<double>*aspect = nullptr, *focal = nullptr, *distortion = nullptr;
    if (!node || !GetShotParameterNodes(node, rotation, centre, principal, aspect, focal, distortion))
        return {};
    return {focal, distortion};
}

} // namespace

// Tries the known points first and falls back on the observations alone. Code 2 means that
// SendProgress asked to stop, 5 that both ids name the same shot, 6 that one of them is not
// selected.
int CqvCalibDriver::InitialisePair() {
    m_progress.m_hasRms = false;
    m_progress.m_hasCount = false;
    m_progress.m_phase = 3;
    if (!SendProgress())
        return 2;
    const int a = m_initialPair[0];
    const int b = m_initialPair[1];
    if (a == b)
        return 5;
    if (!IsShotSelected(a) || !IsShotSelected(b))
        return 6;
    if (ResectInitialShots() == 0)
        return 0;
    // A failed resection may have left the first shot placed, so all shot nodes are made anew
    // before the pair is oriented from observations.
    BuildNodes();
    return InitialisePairFromObservations();
}

int CqvCalibDriver::ResectInitialShots() {
    const bool aligned = m_alignedToPoints;
    const bool axes = m_axesApplied;
    // With a frame taken as given, relations and known points are imposed now.
    m_alignedToPoints = true;
    // Without this flag ApplyFeatureConstraints could return 13 before imposing anything, and
    // without the other one relations with a non-zero value would be passed over.
    m_axesApplied = true;
    ApplyFeatureConstraints();
    int code = ResectShot(m_initialPair[0]);
    if (code == 0)
        code = ResectShot(m_initialPair[1]);
    // Put back whatever the outcome, because the assumed frame served this attempt only. The
    // imposed coordinates and locks are not undone here.
    m_alignedToPoints = aligned;
    m_axesApplied = axes;
    return code;
}

int CqvCalibDriver::InitialisePairFromObservations() {
    const bool aligned = m_alignedToPoints;
    const bool axes = m_axesApplied;
    // The pair is about to be oriented relative to itself, so an earlier frame no longer describes
    // it. The old flags return only on failure; after a success RefinePair has to find them
    // cleared to know that it must hold the first shot.
    m_alignedToPoints = false;
    m_axesApplied = false;
    ResetFeatureNodes();
    std::set<int> features;
    CollectFeatureIds(features);
    if (m_itf)
        m_itf->RemoveExcludedPoints(features, 0, 0);
    // Has to come before OrientPair, which works with the focal lengths this may change.
    SearchPairFocal(m_initialPair[0], m_initialPair[1], features);
    int code = PairIsChecked(m_initialPair[0], m_initialPair[1], features) ? 0 : 4;
    if (code == 0)
        code = OrientPair(m_initialPair[0], m_initialPair[1], features, false);
    if (code == 0)
        code = TriangulateFeatures(features, false);
    if (code == 0 && !PlacesMostCommonFeatures(m_initialPair[0], m_initialPair[1], features))
        code = 4;
    if (code != 0) {
        m_alignedToPoints = aligned;
        m_axesApplied = axes;
    }
    return code;
}

// Looks for a better start for the focal length, and perhaps the distortion, before the pair is
// oriented. It gives up without changing anything unless both shots are flat and have focal
// lengths that are unlocked and initialised.
void CqvCalibDriver::SearchPairFocal(int a, int b, const std::set<int>& features) {
    if (!m_observations || !m_itf || !m_searchFocal)
        return;
    CqvNodeShot* nodeA = GetShotNode(a);
    CqvNodeShot* nodeB = GetShotNode(b);
    const IntrinsicLeaves leavesA = LeavesOf(nodeA), leavesB = LeavesOf(nodeB);
    if (!IntrinsicLeaves::Free(leavesA.focal) || !IntrinsicLeaves::Free(leavesB.focal) ||
        dynamic_cast<CqvNodePanoramicShot*>(nodeA) || dynamic_cast<CqvNodePanoramicShot*>(nodeB))
        return;
    const bool distortionFree =
        IntrinsicLeaves::Free(leavesA.distortion) && IntrinsicLeaves::Free(leavesB.distortion);
    // Read from the first shot alone; zero stands in where it has no initialised distortion.
    const double startDistortion =
        leavesA.distortion && leavesA.distortion->IsInitialized() ? *leavesA.distortion->GetData() : 0.0;
    // Every flat shot with its markers, in the start's units.
    auto viewOf = [&](int shot, FocalSearchView& view) {
        CqvNodeShot* node = GetShotNode(shot);
        if (!node || dynamic_cast<CqvNodePanoramicShot*>(node))
            return false;
        const auto observed = m_observations->GetByShot().find(shot);
        if (observed == m_observations->GetByShot().end())
            return false;
        node->Evaluate();
        CqvDisto1Camera camera;
        Disto1CameraFromNode(*node, camera);
        const CqvMatrix23 k = camera.GetIntrinsic();
        // Determinant of the left 2x2 part of the intrinsic matrix, needed to invert it. A zero or
        // non-finite value would make every converted point useless, so the view is refused.
        const double d = k.a00 * k.a11 - k.a01 * k.a10;
        if (!(std::fabs(d) > 0.0) || !std::isfinite(d))
            return false;
        for (const auto& [id, m] : observed->second) {
            if (!features.count(id))
                continue;
            const double u = m.x - k.a02, v = m.y - k.a12;
            // Takes pixels back to camera units. With a00 = a11 = 1000, no skew and a02 = 500, a
            // marker at x = 700 has u = 200 and becomes 1000 * 200 / 1000000 = 0.2.
            view.points.emplace(id, CqvVect2<double>((k.a11 * u - k.a01 * v) / d, (k.a00 * v - k.a10 * u) / d));
        }
        view.pixels = std::fabs(k.a00);
        return !view.points.empty();
    };
    FocalSearchView va, vb;
    if (!viewOf(a, va) || !viewOf(b, vb))
        return;
    // The other selected shots take part in the search as well. One without a usable view is
    // merely left out, whereas a missing view of a or b ended the search above.
    std::vector<FocalSearchView> others;
    for (int shot : m_shotsToCalibrate) {
        if (shot == a || shot == b || !IsShotSelected(shot))
            continue;
        FocalSearchView view;
        if (viewOf(shot, view))
            others.push_back(std::move(view));
    }
    const CqvScanDevice_Itf* device = nodeA->GetScanDevice();
    const double width = device ? device->GetImageWidth() : 0.0;
    if (!(width > 0.0) || !(va.pixels > 0.0))
        return;
    // The limits are passed as multiples of the current focal length. With an image width of 2000
    // and a start of 1000 pixels, 0.25 and 8 widths become factors 0.5 and 16.
    const FocalSearchResult found =
        SearchStartFocal(va, vb, others, kWidestFocal * width / va.pixels, kLongestFocal * width / va.pixels,
                         m_outlierDistance, startDistortion, distortionFree);
    // Only a start the markers clearly refuse is moved: where the pair and
    // its neighbours fit every focal length alike, the search's best is
    // noise. The same for the distortion.
    if (!found.found)
        return;
    // Freeing the distortion has to pay for itself: a cost of 0.8 against 0.3 with distortion
    // passes, as 0.8 exceeds 0.65, and then the scale found together with that distortion must be
    // used. Otherwise the start's cost is held against 0.8, and a start at 1.5 stays because the
    // limit is 1.65.
    const bool moveDistortion =
        distortionFree && found.cost > kFocalRefusal * found.distortedCost + kFocalNoise;
    double scale = 1.0;
    if (moveDistortion)
        scale = found.distortedScale;
    else if (found.startCost > kFocalRefusal * found.cost + kFocalNoise)
        scale = found.scale;
    else
        return;
    // Every free focal length (and distortion) of the pair's cameras starts
    // there.
    std::map<int, CqvCameraInfo_Itf*> infos;
    m_itf->GetCameraInfos(infos);
    // Shots with a shared lens lead to the same leaf, which must be multiplied once only: three
    // shots and a scale of 1.5 would otherwise give 3.375. Focal and distortion leaves are
    // distinct objects, so one set serves both.
    std::set<CqvENodeLeaf<double>*> scaled;
    for (const auto& [id, info] : infos) {
        std::set<int> shots;
        m_itf->CollectShotsOfCameraInfo(id, shots);
        // A camera information with either shot of the pair has all its shots adjusted, so those
        // added later begin from the same start.
        if (!shots.count(a) && !shots.count(b))
            continue;
        for (int shot : shots) {
            const IntrinsicLeaves leaves = LeavesOf(GetShotNode(shot));
            if (IntrinsicLeaves::Free(leaves.focal) && scaled.insert(leaves.focal).second)
                leaves.focal->SetData(*leaves.focal->GetData() * scale);
            if (moveDistortion && IntrinsicLeaves::Free(leaves.distortion) && scaled.insert(leaves.distortion).second)
                leaves.distortion->SetData(found.distortion);
        }
    }
}

// Asks whether anything can confirm the pair's orientation: more common features than
// kFewestPoseMarkers, or at least one further selected shot. Exactly kFewestPoseMarkers common
// features do not suffice on their own.
bool CqvCalibDriver::PairIsChecked(int a, int b, const std::set<int>& features) const {
    if (!m_observations)
        return false;
    int common = 0;
    for (int id : features) {
        const auto seen = m_observations->GetByFeature().find(id);
        common +=
            seen != m_observations->GetByFeature().end() && seen->second.count(a) && seen->second.count(b);
    }
    if (common > kFewestPoseMarkers)
        return true;
    for (int shot : m_shotsToCalibrate)
        if (shot != a && shot != b && IsShotSelected(shot))
            return true;
    return false;
}

bool CqvCalibDriver::PlacesMostCommonFeatures(int a, int b, const std::set<int>& features) const {
    if (!m_observations)
        return false;
    int common = 0, placed = 0;
    for (int id : features) {
        const auto seen = m_observations->GetByFeature().find(id);
        if (seen == m_observations->GetByFeature().end() || !seen->second.count(a) || !seen->second.count(b))
            continue;
        ++common;
        const PointNode* node = GetFeatureNode(id);
        placed += node && node->IsInitialized() ? 1 : 0;
    }
    // Half is enough: 2 of 4 pass, while 5 common features need 3. With none in common the test
    // passes too.
    return 2 * placed >= common;
}

// Refines in widening steps: each feature, each shot by itself, then both shots with the features.
// Only code 2 breaks off; other codes and the set of failed shots are not acted upon.
int CqvCalibDriver::RefinePair() {
    const int a = m_initialPair[0];
    const int b = m_initialPair[1];
    const bool framed = m_alignedToPoints || m_axesApplied;
    // Without a frame nothing ties the solution down, so the first shot is held by the six
    // parameter bits below the focal length's 64.
    if (!framed)
        LockShotParameters(a, 63, true, false);

    bool focalA = false, focalB = false, distortionA = false, distortionB = false;
    // All four lock states are read before any lock is set. If the two shots share a leaf, locking
    // it through a first would make b report a lock that was not there.
    IsShotParameterLocked(a, CqvENodeCamera::kFocalLength, focalA);
    IsShotParameterLocked(a, CqvENodeCamera::kDistortion, distortionA);
    IsShotParameterLocked(b, CqvENodeCamera::kFocalLength, focalB);
    IsShotParameterLocked(b, CqvENodeCamera::kDistortion, distortionB);
    LockShotParameters(a, 64 | 1024, true, false);
    LockShotParameters(b, 64 | 1024, true, false);

    const std::set<int> features = InitialisedFeatures(0);
    m_progress.m_hasRms = true;
    const std::set<int> pair{a, b};
    for (int feature : features)
        if (RefineFeature(feature, pair) == 2)
            return 2;

    std::set<int> failed;
    if (RefineShots({a}, features, failed, false, false) == 2 ||
        RefineShots({b}, features, failed, false, false) == 2 || MinimiseSubset(pair, features, false) == 2)
        return 2;
    if (!framed) {
        // Relations and known points may move the features, so the pair is minimised once with the
        // first shot still held and again after its release.
        ApplyFeatureConstraints();
        if (MinimiseSubset(pair, features, false) == 2)
            return 2;
        LockShotParameters(a, 63, false, false);
        if (MinimiseSubset(pair, features, false) == 2)
            return 2;
    }

    // Restores the locks as they were found, so a known focal length stays locked. The pair is not
    // minimised again here with the freed focal lengths and distortions.
    LockShotParameters(a, 64, focalA, false);
    LockShotParameters(a, 1024, distortionA, false);
    LockShotParameters(b, 64, focalB, false);
    LockShotParameters(b, 1024, distortionB, false);
    return 0;
}
