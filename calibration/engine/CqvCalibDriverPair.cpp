// The initial pair: both shots resected against known points, or oriented
// relative to each other with the features they share triangulated; then
// refined, first with focal lengths and distortions held.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/graph/CqvNodeShot.h"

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
    BuildNodes();
    return InitialisePairFromObservations();
}

int CqvCalibDriver::ResectInitialShots() {
    const bool aligned = m_alignedToPoints;
    const bool axes = m_axesApplied;
    // With a frame taken as given, relations and known points are imposed now.
    m_alignedToPoints = true;
    m_axesApplied = true;
    ApplyFeatureConstraints();
    int code = ResectShot(m_initialPair[0]);
    if (code == 0)
        code = ResectShot(m_initialPair[1]);
    m_alignedToPoints = aligned;
    m_axesApplied = axes;
    return code;
}

int CqvCalibDriver::InitialisePairFromObservations() {
    const bool aligned = m_alignedToPoints;
    const bool axes = m_axesApplied;
    m_alignedToPoints = false;
    m_axesApplied = false;
    ResetFeatureNodes();
    std::set<int> features;
    CollectFeatureIds(features);
    if (m_itf)
        m_itf->RemoveExcludedPoints(features, 0, 0);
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
    return 2 * placed >= common;
}

int CqvCalibDriver::RefinePair() {
    const int a = m_initialPair[0];
    const int b = m_initialPair[1];
    const bool framed = m_alignedToPoints || m_axesApplied;
    if (!framed)
        LockShotParameters(a, 63, true, false);

    bool focalA = false, focalB = false, distortionA = false, distortionB = false;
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
        ApplyFeatureConstraints();
        if (MinimiseSubset(pair, features, false) == 2)
            return 2;
        LockShotParameters(a, 63, false, false);
        if (MinimiseSubset(pair, features, false) == 2)
            return 2;
    }

    LockShotParameters(a, 64, focalA, false);
    LockShotParameters(a, 1024, distortionA, false);
    LockShotParameters(b, 64, focalB, false);
    LockShotParameters(b, 1024, distortionB, false);
    return 0;
}
