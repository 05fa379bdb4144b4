// Adding the shots after the initial pair, nearest first: each is
// interpolated along its sequence or resected, refined alone, then the
// solution is minimised and new features are triangulated.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/KeyFrameDistanceLess.h"
#include "calibration/engine/MinimizeGraph.h"
#include "calibration/engine/ObservationResiduals.h"
#include "calibration/graph/nodes/CqvEDataArrayInterface.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "calibration/graph/residuals/ShotNodeFunctions.h"
#include "calibration/graph/visitors/CqvEEditableParamCollector.h"
#include "image/core/CqvCacheManager.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <utility>
#include <vector>

namespace {

// The intrinsic bits with the son that holds them.
constexpr struct {
    int bits;
    int son;
} kIntrinsicSons[] = {{64, CqvENodeCamera::kFocalLength},
                      {128, CqvENodeCamera::kAspectRatio},
                      {256 | 512, CqvENodeCamera::kPrincipalPoint},
                      {1024, CqvENodeCamera::kDistortion}};

// A distortion of each photograph is estimated while the shots are added
// only where the markers leave at least this many spare numbers for each
// distortion value: with fewer, the distortions take up the noise and run
// off (far beyond any lens), and the shots placed next from the cameras
// they bend are wrong.
constexpr int kSparePerDistortion = 6;

// 1 for a free value (initialised, not locked) not counted before.
int FreeLeaf(const CqvENodeLeaf<double>* leaf, std::set<const CqvENodeLeaf<double>*>& seen) {
    return leaf && !leaf->IsLocked() && leaf->IsInitialized() && seen.insert(leaf).second ? 1 : 0;
}

// The values of the free parameters under the nodes, to come back to.
std::vector<std::pair<CqvEDataArrayInterface*, std::vector<double>>>
SavedValues(const std::vector<CqvENode*>& nodes) {
    std::list<CqvENode*> found;
    CqvEEditableParamCollector collect(found);
    for (CqvENode* node : nodes)
        if (node)
            collect.Traverse(node);
    std::vector<std::pair<CqvEDataArrayInterface*, std::vector<double>>> values;
    std::set<CqvENode*> seen;
    for (CqvENode* node : found)
        if (auto* data = dynamic_cast<CqvEDataArrayInterface*>(node); data && seen.insert(node).second) {
            std::vector<double> copy(static_cast<std::size_t>(data->GetDataSize()));
            data->CopyToArray(copy.data(), 0);
            values.emplace_back(data, std::move(copy));
        }
    return values;
}

// Every parameter of the shot loses its value, except the known (locked)
// intrinsic values: nothing would estimate them again.
void ClearShot(CqvCalibDriver& driver, int shot) {
    int mask = 2047;
    for (const auto& entry : kIntrinsicSons) {
        bool locked = false;
        if (driver.IsShotParameterLocked(shot, entry.son, locked) == 0 && locked)
            mask &= ~entry.bits;
    }
    driver.UninitializeShot(shot, mask);
}

// Up to this many shots every addition minimises the whole set; beyond, the
// whole set only when it has grown by kWholeGrowth since the last time:
// less often, the shots added in between drift apart on larger rings.
constexpr std::size_t kAlwaysWhole = 16;
constexpr double kWholeGrowth = 0.1;
// Once this many shots were minimised whole, the local minimisations keep
// the shots added in between together for longer (kLargeWholeGrowth): the
// whole minimisations, each costing as much as the set, would otherwise
// cost more than adding the shots.
constexpr std::size_t kLargeWhole = 100;
constexpr double kLargeWholeGrowth = 0.3;
// Calibrated shots sharing the most features with the added ones that are
// freed with them.
constexpr std::size_t kLocalNeighbours = 4;
// Beyond kAlwaysWhole, a pass adds up to one shot for this many calibrated:
// more at once let long open arcs bend. From kLargePass shots, one for
// kLargePassShare: what every pass walks grows with the set, and arcs and
// rings of 400 shots bend and drift no more for it.
constexpr std::size_t kShotsPerPassShare = 20;
constexpr std::size_t kLargePass = 200;
constexpr std::size_t kLargePassShare = 15;
// Fewer placed markers than this: a wrong pose cannot be told among them.
constexpr std::size_t kDeferredResection = 8;

} // namespace

std::set<int> CqvCalibDriver::InitialisedFeatures(int filter) const {
    std::set<int> features;
    CollectInitializedFeatureIds(features);
    if (m_itf)
        m_itf->RemoveExcludedPoints(features, filter, 0);
    return features;
}

int CqvCalibDriver::CalibrateRemainingShots(bool, bool) {
    // The sequences stay as they are while shots are added.
    const SequenceTable sequences = ReadSequenceTable();
    struct Held {
        const SequenceTable*& table;
        ~Held() { table = nullptr; }
    } held{m_sequenceTable};
    m_sequenceTable = &sequences;

    std::set<int> all, calibrated;
    PrepareRemainingShots(all, calibrated);
    std::set<int> todo;
    std::set_difference(all.begin(), all.end(), calibrated.begin(), calibrated.end(),
                        std::inserter(todo, todo.end()));
    m_uncalibratedShots.clear();

    std::set<int> together = calibrated;
    together.insert(todo.begin(), todo.end());
    LockShotParameters(m_initialPair[0], 63, together.size() <= 2, false);

    for (;;) {
        ApplyFeatureConstraints();
        // Larger sets take a few shots a pass: what a pass costs besides
        // the shots (triangulation, minimisation) then grows no faster than
        // the set.
        const std::size_t share = calibrated.size() >= kLargePass ? kLargePassShare : kShotsPerPassShare;
        const int perPass =
            calibrated.size() <= kAlwaysWhole ? 1 : std::max(1, static_cast<int>(calibrated.size() / share));
        const int code = CalibrateShotSet(calibrated, todo, perPass, 0, -1, -1);
        if (code != 8 && code != 9)
            return code;
        ApplyFeatureConstraints();
        if (code == 9)
            break;
    }
    // A pass that adds nothing ends the stage; what is left stays without a
    // camera and the run goes on with the others.
    m_uncalibratedShots.insert(todo.begin(), todo.end());
    ApplyFeatureConstraints();
    if (!todo.empty() && m_abortOnUncalibrated)
        return 10;
    // Two photographs alone hardly fix a focal length that is estimated: a
    // pair that none of the other shots could join is not trusted.
    bool focalKnown = false;
    IsShotParameterLocked(m_initialPair[1], CqvENodeCamera::kFocalLength, focalKnown);
    if (!todo.empty() && calibrated.size() <= 2 && !focalKnown && !m_alignedToPoints)
        return 10;
    return 0;
}

void CqvCalibDriver::PrepareRemainingShots(std::set<int>& all, std::set<int>& calibrated) {
    m_progress.m_phase = 4;
    m_progress.m_hasRms = true;
    m_wholeMinimisedShots = 2;
    m_heldDistortion = false;
    all.clear();
    for (int shot : m_shotsToCalibrate)
        if (IsShotSelected(shot))
            all.insert(shot);
    all.insert(m_initialPair[0]);
    all.insert(m_initialPair[1]);
    // The pair's focal lengths are still their start values.
    m_startFocals.clear();
    for (int shot : all) {
        double f = 0.0;
        if (GetShotParameter(shot, CqvENodeCamera::kFocalLength, &f) == 0)
            m_startFocals[shot] = f;
    }
    calibrated = {m_initialPair[0], m_initialPair[1]};
    m_progress.m_hasCount = true;
    m_progress.m_done = static_cast<int>(calibrated.size());
    m_progress.m_remaining = static_cast<int>(all.size() - calibrated.size());
}

int CqvCalibDriver::CalibrateShotSet(std::set<int>& calibrated, std::set<int>& todo, int perPass, int, int,
                                     int) {
    int k = 0;
    for (int pass = 0; pass < 2; ++pass) {
        std::set<int> features = InitialisedFeatures(0);
        std::vector<int> order(todo.begin(), todo.end());
        std::sort(order.begin(), order.end(), KeyFrameDistanceLess(m_initialPair[0], m_initialPair[1]));

        std::set<int> added;
        for (int shot : order) {
            if (k == perPass)
                break;
            const int code = CalibrateShot(shot);
            if (code == 2 || m_cancelled)
                return 2;
            if (code != 0) {
                // Stays to do: later passes may see more features placed.
                ClearShot(*this, shot);
                continue;
            }
            ++k;
            todo.erase(shot);
            calibrated.insert(shot);
            added.insert(shot);
            ++m_progress.m_done;
            --m_progress.m_remaining;
            // On larger sets the mean over all of them is shown after each
            // whole minimisation only: measured after every shot it would
            // cost more than adding the shots.
            if (m_observations && calibrated.size() <= kAlwaysWhole)
                m_progress.m_rms = MeanResidual(*m_observations, *m_shots, *m_features, calibrated, features);
            if (!SendProgress())
                return 2;
        }

        if ((!added.empty() && calibrated.size() > 2) || (calibrated.size() == 2 && todo.empty())) {
            if (MinimiseAfterAdding(calibrated, added, features) == 2)
                return 2;
        }
        if (m_observations &&
            (calibrated.size() <= kAlwaysWhole || m_wholeMinimisedShots == calibrated.size()))
            m_progress.m_rms = MeanResidual(*m_observations, *m_shots, *m_features, calibrated, features);
        if (!SendProgress())
            return 2;

        // The features of the filter without a position: only those are
        // triangulated, and most features have one.
        std::set<int> candidates;
        for (const auto& [id, node] : m_features->GetSons())
            if (auto* point = dynamic_cast<PointNode*>(node); point && !point->IsInitialized())
                candidates.insert(candidates.end(), id);
        if (m_itf)
            m_itf->RemoveExcludedPoints(candidates, 0, 0);
        std::set<int> rejected;
        const int triangulated = TriangulateFeatures(candidates, false, &rejected);
        if (m_cancelled)
            return 2;
        if (triangulated == 0 && rejected.empty()) {
            features = InitialisedFeatures(0);
            // A neighbourhood just minimised over the same features would
            // only be minimised again.
            const bool settled = calibrated.size() > kAlwaysWhole &&
                                 m_wholeMinimisedShots != calibrated.size() && !added.empty();
            if (!settled && MinimiseAfterAdding(calibrated, added, features) == 2)
                return 2;
        }

        if (pass == 0 && !rejected.empty()) {
            // The shots of this pass brought outliers: undo them, with the
            // features placed from them, and try once more.
            for (int id : rejected)
                for (int i = 0; i < 3; ++i)
                    ClearFeatureCoordinateInit(id, i);
            m_features->Evaluate();
            for (int shot : added) {
                ClearShot(*this, shot);
                calibrated.erase(shot);
                todo.insert(shot);
                --k;
                --m_progress.m_done;
                ++m_progress.m_remaining;
            }
            continue;
        }

        if (!SendProgress())
            return 2;
        if (!todo.empty())
            return k != 0 ? 8 : 9;
        CqvCacheManager::GetLibraryCache().PurgeAll();
        const int scale = HoldGauge(calibrated, features);
        const std::vector<int> held = HoldFewDistortions(calibrated, features);
        MinimiseSubset(calibrated, features, false);
        ReleaseDistortions(held);
        ReleaseGauge(scale);
        return m_cancelled ? 2 : 9;
    }
    return k != 0 ? 8 : 9;
}

bool CqvCalibDriver::DefersResection(int shot, const std::set<int>& features) {
    // On larger sets a shot that sees many more markers than are placed
    // waits for a later pass: placed from the fewest, it may stay wrong
    // while its other positions are left out one by one as it goes on.
    std::size_t calibrated = 0;
    for (const auto& [id, node] : m_shots->GetSons())
        if (auto* other = dynamic_cast<CqvNodeShot*>(node); other && other->IsInitialized())
            if (++calibrated > kAlwaysWhole)
                break;
    const auto seen = m_observations->GetByShot().find(shot);
    if (calibrated <= kAlwaysWhole || seen == m_observations->GetByShot().end())
        return false;
    std::size_t placed = 0;
    for (const auto& [id, position] : seen->second)
        placed += features.count(id);
    return placed < kDeferredResection && seen->second.size() >= 2 * kDeferredResection;
}

std::set<int> CqvCalibDriver::InitialisedFeaturesSeenBy(int shot, int filter) const {
    std::set<int> features;
    const auto seen = m_observations->GetByShot().find(shot);
    if (seen != m_observations->GetByShot().end())
        for (const auto& [id, position] : seen->second)
            if (PointNode* point = GetFeatureNode(id); point && point->IsInitialized())
                features.insert(features.end(), id);
    if (m_itf)
        m_itf->RemoveExcludedPoints(features, filter, 0);
    return features;
}

int CqvCalibDriver::CalibrateShot(int shot) {
    // With observations, only the features the shot sees count below: the
    // others are not gathered for each shot added.
    const std::set<int> features = m_observations ? InitialisedFeaturesSeenBy(shot, 0) : InitialisedFeatures(0);
    CqvNodeShot* node = GetShotNode(shot);
    if (!node)
        return 1;
    node->Evaluate();
    const bool placedNow = !node->IsInitialized();
    if (placedNow) {
        int sequence = -1, first = 0, last = -1;
        FindSequenceOfShot(shot, sequence, first, last);
        std::set<int> keys;
        const auto& sons = m_shots->GetSons();
        for (auto it = sons.lower_bound(first); it != sons.end() && it->first <= last; ++it)
            if (it->first != shot && it->second && it->second->IsInitialized())
                keys.insert(it->first);
        if (keys.empty() && m_observations && DefersResection(shot, features))
            return 4;
        double before = 0.0;
        const bool own = keys.empty() && OwnFreeFocal(shot) &&
                         GetShotParameter(shot, CqvENodeCamera::kFocalLength, &before) == 0;
        if (own)
            StartFromPlacedFocals(shot);
        GetShotParameter(shot, CqvENodeCamera::kFocalLength, &before);
        // Intrinsic values shared with placed shots keep theirs: the
        // projection matrix of the shot's few markers would set its own
        // focal length, and every placed camera would go off with it. Its
        // centre and turn do not depend on them.
        std::vector<CqvENode*> shared;
        for (const int son :
             {CqvENodeCamera::kFocalLength, CqvENodeCamera::kAspectRatio, CqvENodeCamera::kPrincipalPoint})
            if (CqvENode* value = node->GetSon(son))
                for (const auto& [id, other] : m_shots->GetSons())
                    if (auto* placed = dynamic_cast<CqvNodeShot*>(other);
                        id != shot && placed && placed->IsInitialized() && placed->GetSon(son) == value) {
                        shared.push_back(value);
                        break;
                    }
        const auto sharedValues = SavedValues(shared);
        int code = keys.empty() ? ResectShots({shot}) : InterpolateSequenceShots({shot}, keys);
        for (const auto& [data, values] : sharedValues)
            data->SetFromArray(values.data(), 0);
        if (!sharedValues.empty())
            m_shots->Evaluate();
        if (code == 0 && own && !ProjectionResectionHolds(shot, features, before))
            code = 4;
        if (code != 0)
            return code;
    }
    std::set<int> failed;
    // A shot just placed is refined in its pose alone: from the few markers
    // that place it, a focal length of its own runs off along the valley
    // where a longer focal length and a farther camera fit them alike. Its
    // intrinsic values move with the whole set.
    return RefineShotsOneByOne({shot}, features, placedNow ? 63 : 2047, failed, false, false);
}

bool CqvCalibDriver::ProjectionResectionHolds(int shot, const std::set<int>& features, double start) {
    // The pose from the start focal length keeps it; only the projection
    // matrix gives the shot a focal length of its own. From the fewest
    // markers that matrix fits them whatever the camera, and where even
    // they are far off its pose is no start a minimisation can mend.
    double f = start;
    if (!m_observations || GetShotParameter(shot, CqvENodeCamera::kFocalLength, &f) != 0 || f == start)
        return true;
    const double mean = MeanResidual(*m_observations, *m_shots, *m_features, {shot}, features);
    // NaN counts as far off: a comparison with it is false.
    if (mean <= m_outlierDistance)
        return true;
    ClearShot(*this, shot);
    SetShotParameter(shot, CqvENodeCamera::kFocalLength, &start);
    return false;
}

void CqvCalibDriver::StartFromPlacedFocals(int shot) {
    // A focal length of the shot's own starts where the start focal
    // lengths of the placed shots went, in proportion: from the start
    // value, far off, the few markers of a resection give a pose hundreds
    // of pixels off (the projection matrix then gives even a negative focal
    // length), which no minimisation brings back.
    const auto own = m_startFocals.find(shot);
    double current = 0.0;
    if (own == m_startFocals.end() || !OwnFreeFocal(shot) ||
        GetShotParameter(shot, CqvENodeCamera::kFocalLength, &current) != 0 || current != own->second)
        return;
    std::vector<double> ratios;
    for (const auto& [id, start] : m_startFocals) {
        CqvNodeShot* other = id == shot ? nullptr : GetShotNode(id);
        double f = 0.0;
        if (other && other->IsInitialized() && start > 0.0 && OwnFreeFocal(id) &&
            GetShotParameter(id, CqvENodeCamera::kFocalLength, &f) == 0 && f > 0.0 && std::isfinite(f))
            ratios.push_back(f / start);
    }
    if (ratios.empty())
        return;
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2),
                     ratios.end());
    const double moved = current * ratios[ratios.size() / 2];
    if (moved > 0.0 && std::isfinite(moved))
        SetShotParameter(shot, CqvENodeCamera::kFocalLength, &moved);
}

bool CqvCalibDriver::OwnFreeFocal(int shot) {
    bool locked = true;
    CqvNodeShot* node = GetShotNode(shot);
    if (!node || IsShotParameterLocked(shot, CqvENodeCamera::kFocalLength, locked) != 0 || locked)
        return false;
    const CqvENode* own = node->GetSon(CqvENodeCamera::kFocalLength);
    for (const auto& [id, son] : m_shots->GetSons())
        if (auto* other = dynamic_cast<CqvNodeShot*>(son);
            id != shot && other && other->GetSon(CqvENodeCamera::kFocalLength) == own)
            return false;
    return true;
}

int CqvCalibDriver::HoldGauge(const std::set<int>& shots, const std::set<int>& features, bool anySize) {
    const int first = m_initialPair[0], second = m_initialPair[1];
    if ((!anySize && shots.size() <= kAlwaysWhole) || m_constrainedCameras || !shots.count(first) ||
        !shots.count(second))
        return 0;
    CqvNodeShot* a = GetShotNode(first);
    CqvNodeShot* b = GetShotNode(second);
    if (!a || !b || !a->IsInitialized() || !b->IsInitialized())
        return 0;
    const auto locked = [this](CqvNodeShot* shot, int bits) {
        for (int bit = 1; bit <= 32; bit <<= 1)
            if (bits & bit)
                for (CqvENode* node : NodesOfBit(shot, bit))
                    if (node->GetFlags() & CqvENode::kLocked)
                        return true;
        return false;
    };
    // Anything held already (known points, a held shot) fixes the solution
    // its own way.
    if (locked(a, 63) || locked(b, 7))
        return 0;
    for (int id : features)
        if (PointNode* point = GetFeatureNode(id))
            for (int i = 0; i < 3; ++i)
                if (CqvENode* leaf = point->GetSon(i); leaf && (leaf->GetFlags() & CqvENode::kLocked))
                    return 0;
    double from[3], to[3];
    if (GetShotParameter(first, CqvENodeCamera::kOpticalCenter, from) ||
        GetShotParameter(second, CqvENodeCamera::kOpticalCenter, to))
        return 0;
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(to[i] - from[i]) > std::fabs(to[axis] - from[axis]))
            axis = i;
    if (!(std::fabs(to[axis] - from[axis]) > 0.0))
        return 0;
    const int scale = 1 << axis;
    LockShotParameters(first, 63, true, false);
    LockShotParameters(second, scale, true, false);
    return scale;
}

void CqvCalibDriver::ReleaseGauge(int scale) {
    if (!scale)
        return;
    LockShotParameters(m_initialPair[0], 63, false, false);
    LockShotParameters(m_initialPair[1], scale, false, false);
}

int CqvCalibDriver::MinimiseWhole(const std::set<int>& shots, const std::set<int>& features) {
    const int scale = HoldGauge(shots, features);
    const int code = MinimiseWithFallback(shots, features);
    ReleaseGauge(scale);
    return code;
}

int CqvCalibDriver::MinimiseWithFallback(const std::set<int>& shots, const std::set<int>& features) {
    const int code = MinimiseSubset(shots, features, false);
    if (code == 0 || code == 2 || shots.empty())
        return code;
    // Held at one shot, the solution cannot drift as a whole.
    const int first = *shots.begin();
    bool position = false, rotation = false;
    IsShotParameterLocked(first, CqvENodeCamera::kOpticalCenter, position);
    IsShotParameterLocked(first, CqvENodeCamera::kRotation, rotation);
    LockShotParameters(first, 63, true, false);
    const int second = MinimiseSubset(shots, features, false);
    LockShotParameters(first, 7, position, false);
    LockShotParameters(first, 56, rotation, false);
    return second;
}

std::vector<int> CqvCalibDriver::HoldFewDistortions(const std::set<int>& shots,
                                                    const std::set<int>& features) {
    std::vector<int> held;
    if (!m_observations)
        return held;
    // Numbers of the markers less the unknowns beyond the similarity.
    int spare = 7;
    const auto& byShot = m_observations->GetByShot();
    std::set<const CqvENodeLeaf<double>*> seen, distortions;
    std::vector<int> free;
    for (int shot : shots) {
        if (const auto observed = byShot.find(shot); observed != byShot.end())
            for (const auto& [id, position] : observed->second)
                spare += features.count(id) ? 2 : 0;
        spare -= 6;
        CqvENodeGeneral3Rotation* rotation = nullptr;
        CqvENode_s<CqvVect3<double>, CqvVect3<double>>* centre = nullptr;
        CqvENode_s<CqvVect2<double>, CqvVect2<double>>* principal = nullptr;
        CqvENodeLeaf<double>*aspect = nullptr, *focal = nullptr, *distortion = nullptr;
        if (!GetShotParameterNodes(GetShotNode(shot), rotation, centre, principal, aspect, focal, distortion))
            continue;
        spare -= FreeLeaf(aspect, seen) + FreeLeaf(focal, seen);
        bool locked = true;
        if (principal && !seen.count(nullptr) &&
            IsShotParameterLocked(shot, CqvENodeCamera::kPrincipalPoint, locked) == 0 && !locked)
            spare -= 2;
        if (FreeLeaf(distortion, seen)) {
            distortions.insert(distortion);
            --spare;
        }
        if (distortion && distortions.count(distortion))
            free.push_back(shot);
    }
    spare -= 3 * static_cast<int>(features.size());
    if (distortions.empty() || spare >= kSparePerDistortion * static_cast<int>(distortions.size()))
        return held;
    for (int shot : free)
        LockShotParameters(shot, 1024, true, false);
    m_heldDistortion = true;
    return free;
}

void CqvCalibDriver::ReleaseDistortions(const std::vector<int>& shots) {
    for (int shot : shots)
        LockShotParameters(shot, 1024, false, false);
}

int CqvCalibDriver::MinimiseAfterAdding(const std::set<int>& calibrated, const std::set<int>& added,
                                        const std::set<int>& features) {
    const std::vector<int> held = HoldFewDistortions(calibrated, features);
    const int code = MinimiseAdded(calibrated, added, features);
    ReleaseDistortions(held);
    return code;
}

int CqvCalibDriver::MinimiseAdded(const std::set<int>& calibrated, const std::set<int>& added,
                                  const std::set<int>& features) {
    const double growth = m_wholeMinimisedShots >= kLargeWhole ? kLargeWholeGrowth : kWholeGrowth;
    const bool whole =
        calibrated.size() <= kAlwaysWhole || added.empty() || !m_observations ||
        static_cast<double>(calibrated.size()) >= (1.0 + growth) * static_cast<double>(m_wholeMinimisedShots);
    if (whole) {
        const int code = MinimiseWhole(calibrated, features);
        if (code == 0)
            m_wholeMinimisedShots = calibrated.size();
        return code;
    }
    const auto& byShot = m_observations->GetByShot();
    const auto& byFeature = m_observations->GetByFeature();
    std::set<int> freeFeatures;
    for (int shot : added)
        if (const auto seen = byShot.find(shot); seen != byShot.end())
            for (const auto& [id, position] : seen->second)
                if (features.count(id))
                    freeFeatures.insert(id);
    // Neighbours: the calibrated shots seeing most of those features.
    std::map<int, int> shared;
    for (int id : freeFeatures)
        for (const auto& [shot, position] : byFeature.at(id))
            if (calibrated.count(shot) && !added.count(shot))
                ++shared[shot];
    std::vector<std::pair<int, int>> ranked;
    for (const auto& [shot, count] : shared)
        ranked.emplace_back(-count, shot);
    std::sort(ranked.begin(), ranked.end());
    std::set<int> freeShots = added;
    for (std::size_t i = 0; i < ranked.size() && i < kLocalNeighbours; ++i)
        freeShots.insert(ranked[i].second);
    // The features the freed shots see hold them; only the added shots'
    // features move.
    std::set<int> residualFeatures = freeFeatures;
    for (int shot : freeShots)
        if (const auto seen = byShot.find(shot); seen != byShot.end())
            for (const auto& [id, position] : seen->second)
                if (features.count(id))
                    residualFeatures.insert(id);
    switch (MinimizeGraph(*this, m_itf, calibrated, residualFeatures, freeShots, freeFeatures, m_tolerance,
                          false, &freeShots)) {
    case 0:
        return 0;
    case 1:
        return 2;
    default:
        // What the neighbourhood cannot settle, the whole set may.
        break;
    }
    const int code = MinimiseWhole(calibrated, features);
    if (code == 0)
        m_wholeMinimisedShots = calibrated.size();
    return code;
}

CqvCalibDriver::SequenceTable CqvCalibDriver::ReadSequenceTable() const {
    SequenceTable table;
    table.lowest = GetFirstShot();
    if (!m_itf)
        return table;
    table.highest = GetLastShot();
    std::vector<int> ids;
    m_itf->GetSequenceIds(ids);
    for (int id : ids)
        table.ranges.push_back({id, m_itf->GetFirstShotIndex(id), m_itf->GetLastShotIndex(id)});
    return table;
}

void CqvCalibDriver::FindSequenceOfShot(int shot, int& sequence, int& first, int& last) const {
    // Asked for each shot added: the interface's answers are read once a
    // stage where they can be (one sequence per photograph makes each
    // reading cost as much as the sequences).
    const SequenceTable read = m_sequenceTable ? SequenceTable() : ReadSequenceTable();
    const SequenceTable& table = m_sequenceTable ? *m_sequenceTable : read;
    sequence = -1;
    first = table.lowest;
    last = table.lowest - 1;
    if (!m_itf || table.ranges.empty() || shot < table.lowest || shot > table.highest)
        return;
    for (const SequenceTable::Range& range : table.ranges)
        if (range.first <= shot && shot <= range.last) {
            sequence = range.id;
            first = range.first;
            last = range.last;
            return;
        }
}

int CqvCalibDriver::RefineShotRange(int first, int last, int mask) {
    std::set<int> shots;
    for (const auto& [id, node] : m_shots->GetSons())
        if (id >= first && id <= last)
            shots.insert(id);
    std::set<int> failed;
    return RefineShotsOneByOne(shots, InitialisedFeatures(0), mask, failed, true, false);
}

int CqvCalibDriver::RefineSequences(const std::set<int>& shots) {
    m_progress.m_phase = 5;
    if (!m_itf)
        return 0;
    std::vector<int> ids;
    m_itf->GetSequenceIds(ids);
    for (int id : ids) {
        const int from = m_itf->GetFirstShotIndex(id);
        const int to = m_itf->GetLastShotIndex(id);
        const auto inside = shots.lower_bound(from);
        if (inside == shots.end() || *inside > to)
            continue;
        if (const int code = RefineShotRange(from, to, 2047))
            return code;
    }
    return 0;
}
