// Features of the incremental calibration: first positions by linear
// triangulation from the calibrated shots, errors kept per feature, and the
// release of features whose error stands far above the others'.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/ObservationResiduals.h"
#include "calibration/engine/ProjectionMatrixEstimation.h"
#include "calibration/engine/Triangulation.h"
#include "calibration/graph/residuals/CqvNodePanoramicShot.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "foundation/cameras/CameraGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

namespace {

// An observation as the ray it stands for in the camera frame.
CqvVect3<double> ObservationRay(const CqvNodeShot* shot, const CqvVect2<double>& m) {
    // A panoramic shot's two values give a direction. For other shots the measured image point is
    // passed on unchanged with 1 as third component, whereas the fallback in TriangulateFeature
    // goes through the camera's ImageToCamera.
    if (dynamic_cast<const CqvNodePanoramicShot*>(shot))
        return CameraFromDirection(m.x, m.y);
    return CqvVect3<double>(m.x, m.y, 1.0);
}

// Which of the features at least one of the shots observes, as flags by
// feature id, found through the shots' own observations; none when walking
// each feature's observers costs less (most observations are the shots').
std::optional<std::vector<char>> SeenByShots(const CqvObservationTable& table, const std::set<int>& shots,
                                             const std::set<int>& features) {
    // The ids index an array, so a negative one rules the flags out; the set is sorted, so
    // checking the first id is enough.
    if (features.empty() || *features.begin() < 0)
        return std::nullopt;
    // The largest id sets the array's length. With 1000 features, ids up to 4 * 1000 + 4096 = 8096
    // are accepted and 8097 returns nullopt.
    const auto last = static_cast<std::size_t>(*features.rbegin());
    // Sparse ids would ask for more flags than there are features.
    if (last > 4 * features.size() + 4096)
        return std::nullopt;
    const CqvObservationTable::Index& byShot = table.GetByShot();
    std::size_t all = 0, seen = 0;
    for (const auto& [shot, observed] : byShot)
        all += observed.size();
    for (int shot : shots)
        if (const auto found = byShot.find(shot); found != byShot.end())
            seen += found->second.size();
    // With 100 observations in the table, 49 belonging to the shots still gives flags and 50 does
    // not. An empty table also ends here, since 0 >= 0.
    if (2 * seen >= all)
        return std::nullopt;
    // One more than the largest id, so that flags[last] exists. Ids that are not in the features
    // may be flagged too, which does no harm as the caller looks up only ids from that set.
    std::vector<char> flags(last + 1, 0);
    for (int shot : shots)
        if (const auto found = byShot.find(shot); found != byShot.end())
            for (const auto& [feature, point] : found->second)
                if (feature >= 0 && static_cast<std::size_t>(feature) <= last)
                    flags[static_cast<std::size_t>(feature)] = 1;
    return flags;
}

} // namespace

// Returns 0 once the feature has a position, 1 otherwise. The linear solution over the initialised
// shots is written to the feature, refined against those shots, and then left to
// ConfirmFeatureViews to accept, repair or clear.
int CqvCalibDriver::TriangulateFeature(int feature) {
    PointNode* node = GetFeatureNode(feature);
    if (!node || !m_observations)
        return 1;
    const auto observed = m_observations->GetByFeature().find(feature);
    if (observed == m_observations->GetByFeature().end())
        return 1;

    // The matrices, points and viewShots share one numbering, 0 upwards in the order the shots are
    // accepted. ConfirmFeatureViews names views by this index and gets back to the shot through
    // viewShots, so the containers must grow together.
    std::deque<CqvMthMatrix> matrices;
    std::map<int, CqvVect3<double>> points;
    std::vector<int> indices;
    std::set<int> used;
    // The shot of each view, by index.
    std::vector<int> viewShots;
    for (const auto& [shot, m] : observed->second) {
        CqvNodeShot* shotNode = GetShotNode(shot);
        if (!shotNode || !shotNode->IsInitialized())
            continue;
        shotNode->Evaluate();
        CqvMthMatrix p;
        ProjectionMatrixFromNode(p, *shotNode);
        // Taken before the push, so it is the place the matrix is about to get.
        const int index = static_cast<int>(matrices.size());
        matrices.push_back(p);
        points[index] = ObservationRay(shotNode, m);
        indices.push_back(index);
        used.insert(shot);
        viewShots.push_back(shot);
    }

    FixedCoordinateFlags fixed{false, false, false};
    FixedCoordinateValues values{0.0, 0.0, 0.0};
    // A coordinate that can already be read is held at its value in the solve, leaving only the
    // others as unknowns.
    for (int i = 0; i < 3; ++i) {
        double value = 0.0;
        if (GetFeatureCoordinate(feature, i, value) == 0) {
            fixed[static_cast<std::size_t>(i)] = true;
            values[static_cast<std::size_t>(i)] = value;
        }
    }
    CqvMthVector solution;
    if (indices.empty() ||
        !TriangulateWithFixedCoordinates(matrices, points, indices, solution, fixed, values))
        return 1;
    CqvVect3<double> position(solution[0], solution[1], solution[2]);

    if (position.x == 0.0 && position.y == 0.0 && position.z == 0.0) {
        // No point to give: one unit along the first calibrated observer's
        // viewing ray.
        const int shot = *used.begin();
        // The set holds at least this shot, because an empty list of views has already returned;
        // being sorted, it gives the lowest shot id.
        CqvNodeShot* shotNode = GetShotNode(shot);
        if (!shotNode || !shotNode->IsInitialized())
            return 1;
        CqvDisto1Camera camera;
        Disto1CameraFromNode(*shotNode, camera);
        const CqvVect2<double>& m = observed->second.at(shot);
        const CqvVect3<double> ray = dynamic_cast<CqvNodePanoramicShot*>(shotNode)
                                         ? CameraFromDirection(m.x, m.y)
                                         : camera.ImageToCamera(CqvPoint2d(m.x, m.y));
        // The inverse takes camera coordinates to world ones: its 3x3 part turns the ray, and its
        // last column is the camera centre the unit step starts from.
        const CqvMatrix34 inverse = camera.GetInverseMatrix();
        CqvVect3<double> direction = CqvMatrix33::FromMatrix34(inverse).Transform(ray);
        const double length = std::sqrt(direction.Dot(direction));
        // The negated comparison also refuses a NaN length, which would pass a plain test for
        // length <= 0.
        if (!(length > 0.0) || !std::isfinite(length))
            return 1;
        position = inverse.GetColumn(3) + direction * (1.0 / length);
    }

    if (SetFeatureCoordinate(feature, 0, position.x) || SetFeatureCoordinate(feature, 1, position.y) ||
        SetFeatureCoordinate(feature, 2, position.z))
        return 1;
    // The refinement's result is not read here: when no coordinate was known beforehand, the
    // residuals measured by ConfirmFeatureViews decide.
    m_quiet = true;
    RefineFeature(feature, used);
    m_quiet = false;
    // Known coordinates are the user's; their views are taken as given.
    if (fixed[0] || fixed[1] || fixed[2])
        return 0;
    // Reached only when no coordinate was known, because the check solves with all three free and
    // may clear all three.
    return ConfirmFeatureViews(feature, matrices, points, viewShots) ? 0 : 1;
}

// Returns true with the feature placed so that each view kept lies within m_outlierDistance, or
// false with its coordinates cleared. If the refined position fails, positions from pairs of views
// are tried, the largest group of agreeing views is solved again, and the views outside it are
// left out.
bool CqvCalibDriver::ConfirmFeatureViews(int feature, const std::deque<CqvMthMatrix>& matrices,
                                         const std::map<int, CqvVect3<double>>& points,
                                         const std::vector<int>& viewShots) {
    const std::set<int> shots(viewShots.begin(), viewShots.end());
    const std::set<int> one{feature};
    // The largest residual over the views. A view without a residual makes it infinite, so an
    // unmeasured view cannot pass as a good one.
    auto worst = [&]() {
        double w = 0.0;
        const auto lengths = ResidualLengths(shots, one);
        const auto found = lengths.find(feature);
        if (found == lengths.end() || found->second.size() != shots.size())
            return std::numeric_limits<double>::infinity();
        // NaN is turned into infinity first, since std::max(w, NaN) would return w and hide it.
        for (const auto& [shot, l] : found->second)
            w = std::max(w, std::isfinite(l) ? l : std::numeric_limits<double>::infinity());
        return w;
    };
    if (worst() <= m_outlierDistance)
        return true;

    // Returns false so that each failing path can undo the position and leave in one statement.
    auto clear = [&]() {
        for (int i = 0; i < 3; ++i)
            ClearFeatureCoordinateInit(feature, i);
        if (PointNode* node = GetFeatureNode(feature))
            node->Evaluate();
        return false;
    };
    // Writes its solution into the feature itself, because ResidualLengths measures at the
    // feature's current position. Each trial therefore overwrites the one before.
    auto place = [&](const std::vector<int>& views) {
        CqvMthVector solution;
        const FixedCoordinateFlags free{false, false, false};
        const FixedCoordinateValues none{0.0, 0.0, 0.0};
        return TriangulateWithFixedCoordinates(matrices, points, views, solution, free, none) &&
               SetFeatureCoordinate(feature, 0, solution[0]) == 0 &&
               SetFeatureCoordinate(feature, 1, solution[1]) == 0 &&
               SetFeatureCoordinate(feature, 2, solution[2]) == 0;
    };
    // Two views that disagree: which one is wrong cannot be told; the
    // feature waits for more views.
    const int n = static_cast<int>(viewShots.size());
    if (n < 3)
        return clear();
    // Of the points that two views give, the one most other views agree
    // with.
    std::vector<int> bestViews;
    double bestSum = std::numeric_limits<double>::infinity();
    // Each pair is tried once, n(n - 1)/2 in all: 5 views give 10 trial positions, each measured
    // against the 5 views.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            if (!place({i, j}))
                continue;
            const auto lengths = ResidualLengths(shots, one);
            const auto found = lengths.find(feature);
            if (found == lengths.end())
                continue;
            std::vector<int> agree;
            double sum = 0.0;
            for (int k = 0; k < n; ++k) {
                const auto l = found->second.find(viewShots[static_cast<std::size_t>(k)]);
                // The pair's own two views must pass this test as well; a NaN residual fails it.
                if (l != found->second.end() && l->second <= m_outlierDistance) {
                    agree.push_back(k);
                    sum += l->second;
                }
            }
            // The number of agreeing views comes first; the sum of their residuals only separates
            // groups of equal size.
            if (agree.size() > bestViews.size() || (agree.size() == bestViews.size() && sum < bestSum)) {
                bestViews = agree;
                bestSum = sum;
            }
        }
    // A view that stands out needs at least two others that agree, and the
    // agreeing views must be most of them.
    if (bestViews.size() < 3 || 2 * bestViews.size() <= static_cast<std::size_t>(n) || !place(bestViews))
        return clear();
    // Three agreeing views of 5 get here (6 > 5), three of 6 do not (6 <= 6). The test ended with
    // place(bestViews), so the feature now stands at the solution from the whole group, not at the
    // last pair tried.
    std::set<int> kept;
    for (int k : bestViews)
        kept.insert(viewShots[static_cast<std::size_t>(k)]);
    m_quiet = true;
    RefineFeature(feature, kept);
    m_quiet = false;
    // The refinement has moved the point, so the agreement found before it is measured again on
    // the kept views.
    const auto lengths = ResidualLengths(kept, one);
    const auto found = lengths.find(feature);
    if (found == lengths.end() || found->second.size() != kept.size())
        return clear();
    for (const auto& [shot, l] : found->second)
        if (!(l <= m_outlierDistance))
            return clear();
    // Observations are left out only now that the position is confirmed; the paths that clear the
    // feature keep them all for a later attempt.
    for (int shot : viewShots)
        if (!kept.count(shot))
            LeaveOutObservation(shot, feature);
    return true;
}

// Returns 0 if at least one feature was placed, else 1, even if some are released again
// afterwards. Places what the calibrated shots can see, releases those whose error stands out
// among this call's placements, then has EvaluateFeatures measure the triangulated features.
int CqvCalibDriver::TriangulateFeatures(const std::set<int>& features, bool countProgress,
                                        std::set<int>* triangulated) {
    int code = 1;
    // Refreshed first because the seen flags, the residuals and the non-final EvaluateFeatures
    // below all read this member.
    m_initializedShots.clear();
    CollectInitializedShotIds(m_initializedShots);

    // Placing a feature changes only its own observations, so which
    // features the calibrated shots see can be found once.
    const std::optional<std::vector<char>> seen =
        m_observations ? SeenByShots(*m_observations, m_initializedShots, features) : std::nullopt;
    std::map<int, double> errors;
    for (int id : features) {
        PointNode* node = GetFeatureNode(id);
        // Most features without a position are seen by no calibrated shot
        // yet while shots are added: no view to place them from.
        if (!node || node->IsInitialized())
            continue;
        // The flags were sized from this same set of features, so the id is in range. Without
        // flags the feature's own observers are searched.
        if (seen ? !(*seen)[static_cast<std::size_t>(id)] : !FindFirstCalibratedShot(id, m_initializedShots))
            continue;
        if (TriangulateFeature(id) != 0)
            continue;
        code = 0;
        const double error =
            m_observations ? MeanResidual(*m_observations, *m_shots, *m_features, m_initializedShots, {id})
                           : -1.0;
        errors[id] = error;
        // The record starts as not evaluated. EvaluateFeatures sets the flag when it measures the
        // feature, and FinishFeatureRecords releases those still without it.
        CqvFeatureRecord& record = m_featureRecords[id];
        record.error = error;
        record.featureSet = {id};
        record.evaluated = false;
        m_triangulatedFeatures.insert(id);
    }
    if (errors.empty())
        return code;

    // When the typical error is itself large, nothing stands out and the
    // records are not refreshed.
    if (ReferenceError(errors) >= 4.0)
        return code;
    std::set<int> created;
    for (const auto& [id, error] : errors)
        created.insert(id);
    std::set<int> released;
    // Released this way, a feature loses its position but keeps its node and record, so a later
    // call can place it again.
    for (int id : FeaturesToRelease(errors))
        if (ReleaseFeature(id, false, false)) {
            released.insert(id);
            created.erase(id);
        }

    std::set<int> evaluatedOut;
    EvaluateFeatures(evaluatedOut, false);
    if (countProgress) {
        // StartFeatureCount empties the set it is given, so it gets a copy and created stays whole
        // for the caller.
        std::set<int> counted = created;
        counted.insert(released.begin(), released.end());
        StartFeatureCount(counted);
    }
    // The caller's set is written only when the evaluation released something; otherwise it keeps
    // what it held.
    if (!evaluatedOut.empty() && triangulated)
        *triangulated = created;
    return code;
}

// The middle error, or the upper of the two middle ones: 0.5, 0.8, 1.2 and 9.0 give 1.2. Two
// errors or fewer have no useful middle, so 3.0 stands in.
double CqvCalibDriver::ReferenceError(const std::map<int, double>& errors) {
    if (errors.size() <= 2)
        return 3.0;
    std::vector<double> sorted;
    for (const auto& [id, error] : errors)
        sorted.push_back(error);
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
}

std::set<int> CqvCalibDriver::FeaturesToRelease(const std::map<int, double>& errors) {
    std::set<int> ids;
    const double reference = ReferenceError(errors);
    if (reference >= 4.0)
        return ids;
    // A reference of 1.2 gives max(2.4, 3.0) = 3.0, so an error of 9.0 is released; a reference of
    // 2.5 gives 5.0. With one or two errors the reference of 3.0 puts the limit at 6.0.
    const double threshold = std::max(2.0 * reference, 3.0);
    for (const auto& [id, error] : errors)
        if (error >= threshold)
            ids.insert(id);
    return ids;
}

// Compares each initialised camera with the values kept from the previous call and returns the
// features that the changed shots observe. It also replaces the kept values, so a change is
// reported once. The caller must have checked m_observations.
std::set<int> CqvCalibDriver::FeaturesOfChangedCameras() {
    std::map<int, EvaluatedCamera> cameras;
    std::set<int> changed;
    for (int shot : m_initializedShots) {
        CqvNodeShot* node = GetShotNode(shot);
        if (!node)
            continue;
        node->Evaluate();
        const CqvENodeCamera::Presented& c = node->GetPresented();
        // Zeroed first, so that memcmp over the whole array meets no unset element. Places 0 to 8
        // take the rotation, 9 to 16 the other eight values.
        EvaluatedCamera values{};
        for (int i = 0; i < 9; ++i)
            values[static_cast<std::size_t>(i)] = c.rotation[i];
        const double rest[] = {c.center.x,         c.center.y, c.center.z, c.principalPoint.x,
                               c.principalPoint.y, c.aspect,   c.focal,    c.distortion};
        std::copy(std::begin(rest), std::end(rest), values.begin() + 9);
        const auto before = m_evaluatedCameras.find(shot);
        // Bit for bit: any move at all counts.
        if (before == m_evaluatedCameras.end() ||
            std::memcmp(before->second.data(), values.data(), sizeof values) != 0)
            changed.insert(shot);
        cameras.emplace(shot, values);
    }
    // A shot that is no longer among the calibrated ones changes its features' mean residual too.
    for (const auto& [shot, values] : m_evaluatedCameras)
        if (!cameras.count(shot))
            changed.insert(shot);
    m_evaluatedCameras.swap(cameras);

    std::set<int> features;
    const auto& byShot = m_observations->GetByShot();
    for (int shot : changed)
        if (const auto seen = byShot.find(shot); seen != byShot.end())
            for (const auto& [id, position] : seen->second)
                features.insert(id);
    return features;
}

// Measures the triangulated features again and removes the bad ones, adding their ids to released.
// The non-final pass skips features for which nothing changed and judges growth of the error; the
// final pass measures all of them and judges the error alone.
void CqvCalibDriver::EvaluateFeatures(std::set<int>& released, bool final) {
    // While shots are added, most features keep their position and their
    // observing cameras from one pass to the next: their error is measured
    // again only when one of these, or their observations, changed.
    const bool known = !final && m_observations && m_evaluationsKnown;
    // Called even when nothing is known yet, so the next pass has cameras to compare with. The
    // flag known must be read before m_evaluationsKnown is overwritten below.
    const std::set<int> stale = m_observations && !final ? FeaturesOfChangedCameras() : std::set<int>();
    m_evaluationsKnown = !final && m_observations;
    if (!m_evaluationsKnown) {
        m_evaluatedCameras.clear();
        m_evaluatedObservations.clear();
    }
    // Dereferences m_observations, so it may be called only where known or m_evaluationsKnown
    // holds, as both imply the table exists.
    const auto observationCount = [this](int id) -> std::size_t {
        const auto observed = m_observations->GetByFeature().find(id);
        return observed == m_observations->GetByFeature().end() ? 0 : observed->second.size();
    };
    // Releasing erases from the set being walked.
    const std::set<int> ids = m_triangulatedFeatures;
    for (int id : ids) {
        PointNode* node = GetFeatureNode(id);
        if (known && node && !stale.count(id)) {
            const auto record = m_featureRecords.find(id);
            const auto count = m_evaluatedObservations.find(id);
            // Skipping needs a measured record, the same number of observations and, below,
            // exactly the same position; if one of these fails, the feature is measured again.
            if (record != m_featureRecords.end() && record->second.evaluated && node->IsInitialized() &&
                count != m_evaluatedObservations.end() && count->second == observationCount(id)) {
                node->Evaluate();
                const CqvVect3<double>& p = *node->GetData();
                const CqvVect3<double>& q = record->second.position;
                if (p.x == q.x && p.y == q.y && p.z == q.z)
                    continue;
            }
        }
        if (m_evaluationsKnown)
            m_evaluatedObservations[id] = observationCount(id);
        // While features are triangulated the calibrated shots are known.
        CqvNodeShot* reference = !node || !node->IsInitialized() ? nullptr
                                 : final                         ? FindFirstCalibratedShot(id)
                                         : FindFirstCalibratedShot(id, m_initializedShots);
        const bool processed = reference != nullptr;
        bool bad = false;
        double previous = 0.0, error = 0.0;
        if (processed) {
            CqvFeatureRecord& record = m_featureRecords[id];
            // Read before the new error replaces it, as the release rule compares the two.
            previous = record.error;
            record.evaluated = true;
            node->Evaluate();
            record.position = *node->GetData();
            reference->Evaluate();
            // Kept with the position for the final FinishFeatureRecords, which moves the point
            // along the ray from this camera.
            reference->GetDisto1Camera(record.referenceCamera);
            error = m_observations ? MeanResidual(*m_observations, *m_shots, *m_features, m_initializedShots,
                                                  record.featureSet)
                                   : -1.0;
            record.error = error;
            bad = error > 3.0;
        }
        // In the non-final pass an error must exceed 3 and twice its previous value: 3.5 after 1.0
        // is released, 3.5 after 2.0 is kept. In the final pass exceeding 3 is enough, and so is
        // having no position or no calibrated observer.
        const bool release = final ? (!processed || bad) : (processed && bad && error > 2.0 * previous);
        if (release && ReleaseFeature(id, true, false))
            released.insert(id);
    }
    FinishFeatureRecords(final);
}

// Works in three ways: remove drops the node and record, discard also notifies m_itf and deletes
// the observations, and with neither flag only the position is cleared. Both flags together are
// refused, as is a point that m_itf says cannot be removed; false means nothing was changed.
bool CqvCalibDriver::ReleaseFeature(int feature, bool remove, bool discard) {
    if (!m_itf || !m_itf->CanRemovePoint(feature))
        return false;
    if (remove && discard)
        return false;
    if (remove) {
        m_features->RemoveSon(feature);
        m_featureRecords.erase(feature);
    } else if (discard) {
        m_itf->OnPointRemoved(feature);
        m_features->RemoveSon(feature);
        if (m_observations)
            m_observations->RemoveFeatureObservations(feature);
        m_featureRecords.erase(feature);
    } else {
        for (int i = 0; i < 3; ++i)
            ClearFeatureCoordinateInit(feature, i);
        if (PointNode* node = GetFeatureNode(feature))
            node->Evaluate();
        // The kept record no longer describes a measured position, so EvaluateFeatures must not
        // skip the feature on its strength.
        const auto record = m_featureRecords.find(feature);
        if (record != m_featureRecords.end())
            record->second.evaluated = false;
    }
    m_triangulatedFeatures.erase(feature);
    return true;
}

CqvNodeShot* CqvCalibDriver::FindFirstCalibratedShot(int feature) const {
    return FindFirstObserver(feature, nullptr);
}

CqvNodeShot* CqvCalibDriver::FindFirstCalibratedShot(int feature, const std::set<int>& calibrated) const {
    return FindFirstObserver(feature, &calibrated);
}

// With a set, membership alone decides and the node's own state is not tested; without one, the
// first observer whose node is initialised is returned.
CqvNodeShot* CqvCalibDriver::FindFirstObserver(int feature, const std::set<int>* calibrated) const {
    if (!m_observations)
        return nullptr;
    const auto observed = m_observations->GetByFeature().find(feature);
    if (observed == m_observations->GetByFeature().end())
        return nullptr;
    for (const auto& [shot, m] : observed->second) {
        if (calibrated) {
            if (calibrated->count(shot))
                return GetShotNode(shot);
        } else if (CqvNodeShot* node = GetShotNode(shot); node && node->IsInitialized()) {
            return node;
        }
    }
    return nullptr;
}

// The final call moves points only when a single selected constraint covers the whole range of
// shots. The other call releases the features whose record was never evaluated, reporting progress
// in phase 6, which FinalMinimisation sets.
void CqvCalibDriver::FinishFeatureRecords(bool final) {
    if (final) {
        if (!m_itf)
            return;
        std::set<int> ids;
        m_itf->SelectCameraConstraints(true, 4, false, 0, false, nullptr, ids);
        if (ids.size() != 1)
            return;
        CqvCameraConstraint_Itf* constraint = m_itf->GetCameraConstraint(*ids.begin());
        if (!constraint)
            return;
        std::set<int> shots;
        constraint->GetShots(shots);
        // Shots 0 to 9 need a constraint on 10 shots. The subtraction is done in long long so that
        // distant ids cannot overflow int.
        if (static_cast<long long>(shots.size()) !=
            static_cast<long long>(GetLastShot()) - GetFirstShot() + 1)
            return;
        for (int id : m_triangulatedFeatures) {
            // Only an evaluated record has had its position and reference camera filled in.
            const auto record = m_featureRecords.find(id);
            if (record == m_featureRecords.end() || !record->second.evaluated)
                continue;
            const CqvMatrix34 inverse = record->second.referenceCamera.GetInverseMatrix();
            const CqvVect3<double> centre = inverse.GetColumn(3);
            CqvVect3<double> d = record->second.position - centre;
            const CqvMatrix33 back = CqvMatrix33::FromMatrix34(inverse);
            // The third column is the camera's viewing axis in world coordinates; a point behind
            // the camera is mirrored through the centre to lie in front.
            if (d.Dot(CqvVect3<double>(back.a02, back.a12, back.a22)) < 0.0)
                d = d * -1.0;
            const double length = std::sqrt(d.Dot(d));
            if (!(length > 0.0))
                continue;
            // Sets the point 4 units from the centre on the same line: at a distance of 10, d is
            // scaled by 0.4.
            const CqvVect3<double> p = centre + d * (4.0 / length);
            SetFeatureCoordinate(id, 0, p.x);
            SetFeatureCoordinate(id, 1, p.y);
            SetFeatureCoordinate(id, 2, p.z);
            if (PointNode* node = GetFeatureNode(id))
                node->Evaluate();
        }
        return;
    }

    const bool counting = m_progress.m_phase == 6;
    if (counting) {
        m_progress.m_done = 0;
        m_progress.m_remaining = static_cast<int>(m_featureRecords.size());
    }
    // The ids are copied and each record looked up again, so no iterator into the map is held
    // across SendProgress and ReleaseFeature.
    std::vector<int> ids;
    for (const auto& [id, record] : m_featureRecords)
        ids.push_back(id);
    for (int id : ids) {
        if (counting) {
            ++m_progress.m_done;
            --m_progress.m_remaining;
            // A refused progress report ends the pass, leaving the remaining records as they are.
            if (!SendProgress())
                return;
        }
        const auto record = m_featureRecords.find(id);
        if (record != m_featureRecords.end() && !record->second.evaluated)
            ReleaseFeature(id, false, false);
    }
}

// The counters restart only in phase 6, but the caller's set is emptied in every phase.
void CqvCalibDriver::StartFeatureCount(std::set<int>& features) {
    if (m_progress.m_phase == 6) {
        m_progress.m_done = 0;
        m_progress.m_remaining = static_cast<int>(features.size());
    }
    features.clear();
}
