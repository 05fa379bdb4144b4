// The choice of the initial pair and the calibration run from the problem
// read through the interface to the solution written back.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/HomographyOrientation.h"
#include "calibration/engine/ImageTransformFit.h"
#include "calibration/engine/ObservationResiduals.h"
#include "calibration/facade/CqvCameraInfo_Itf.h"
#include "calibration/facade/CqvCoordSystem_Itf.h"
#include "calibration/facade/CqvKeyShotSelector.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "image/core/CqvCacheManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <list>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kPairTrials = 4;

struct PairCandidate {
    double d;
    int a, b;
    // Enough common markers, not on one line, to fix the relative pose.
    bool usable;
};

// Whether the common markers of two shots can fix their relative pose:
// enough of them, and not on one line in either image. Six fix it with the
// intrinsic values known; with the focal length free as well, only other
// shots can tell whether they did, so alone the pair needs seven.
bool CanFixRelativePose(const std::map<int, CqvVect2<double>>& a, const std::map<int, CqvVect2<double>>& b,
                        bool others) {
    const int kPoseMarkers =
        others ? CqvCalibDriver::kFewestPoseMarkers : CqvCalibDriver::kFewestPoseMarkers + 1;
    std::vector<CqvVect3<double>> inA, inB;
    for (const auto& [id, p] : a) {
        const auto other = b.find(id);
        if (other == b.end())
            continue;
        inA.emplace_back(p.x, p.y, 1.0);
        inB.emplace_back(other->second.x, other->second.y, 1.0);
    }
    return static_cast<int>(inA.size()) >= kPoseMarkers && PlanarSpreadRatio(inA) >= kCollinearSpread &&
           PlanarSpreadRatio(inB) >= kCollinearSpread;
}

// The user's coordinate system as a run found it: a run that calibrates
// writes its default frame there, which would frame the next run.
class FrameRecord {
public:
    explicit FrameRecord(CqvCoordSystem_Itf* system) : m_system(system) {
        if (!m_system)
            return;
        m_origin = m_system->GetOrigin();
        m_system->GetScalePoints(m_scalePoints[0], m_scalePoints[1]);
        m_distance = m_system->GetScaleDistance();
        CqvCoordAxis_Itf* axes[2] = {m_system->GetFirstAxis(), m_system->GetSecondAxis()};
        for (int i = 0; i < 2; ++i)
            if (axes[i]) {
                m_axes[i].present = true;
                m_axes[i].kind = axes[i]->GetKind();
                m_axes[i].axis = axes[i]->GetAxis();
                axes[i]->GetPointIds(m_axes[i].ids);
            }
    }
    void Restore() const {
        if (!m_system)
            return;
        m_system->SetOrigin(m_origin);
        m_system->SetScalePoints(m_scalePoints[0], m_scalePoints[1]);
        m_system->SetScaleDistance(m_distance);
        CqvCoordAxis_Itf* axes[2] = {m_system->GetFirstAxis(), m_system->GetSecondAxis()};
        for (int i = 0; i < 2; ++i)
            if (axes[i] && m_axes[i].present) {
                axes[i]->SetKind(m_axes[i].kind);
                axes[i]->SetAxis(m_axes[i].axis);
                axes[i]->SetPointIds(m_axes[i].ids);
            }
    }

private:
    struct Axis {
        bool present = false;
        int kind = 0, axis = 0;
        std::vector<int> ids;
    };
    CqvCoordSystem_Itf* m_system;
    int m_origin = -1;
    int m_scalePoints[2] = {-1, -1};
    double m_distance = 0.0;
    Axis m_axes[2];
};

} // namespace

bool CqvCalibDriver::SelectInitialPair(std::set<int>& shots, int& first, int& second) {
    first = 0;
    second = 0;
    if (!m_itf)
        return false;
    CqvCalibDriver_Itf::ObservationsByShot observations;
    m_itf->GetObservationsByShot(observations, 0, true, 0);
    for (auto it = observations.begin(); it != observations.end();)
        it = it->second.empty() ? observations.erase(it) : std::next(it);
    if (observations.size() < 2)
        return false;

    std::vector<int> sequences;
    m_itf->GetSequenceIds(sequences);
    m_progress.m_phase = 1;
    int width = 0, height = 0;
    if (!sequences.empty())
        m_itf->GetSequenceImageSize(sequences.front(), width, height);

    CqvKeyShotSelector selector;
    selector.m_observations = &observations;
    selector.m_firstShot = observations.begin()->first;
    selector.m_lastShot = observations.rbegin()->first;
    selector.m_width = width;
    selector.m_height = height;
    const int keys = selector.SelectKeyShots(4, 4.0f, m_itf);
    if (keys < 0) {
        first = second = -1;
        return false;
    }
    if (keys == 0)
        return false;
    shots.insert(selector.m_keyShots.begin(), selector.m_keyShots.end());

    // The sequence of a shot: the last one in the interface's order that
    // starts at or before it. The starts are read once: asked for every
    // candidate pair, each reading costs as much as the sequences.
    std::vector<int> starts;
    starts.reserve(sequences.size());
    for (int id : sequences)
        starts.push_back(m_itf->GetFirstShotIndex(id));
    auto sequenceOf = [&](int shot) {
        int found = -1;
        for (std::size_t k = 0; k < sequences.size(); ++k)
            if (starts[k] <= shot)
                found = sequences[k];
        return found;
    };
    auto focalEntry = [&](int sequence, int& info, int& state, int& flag) {
        info = sequence < 0 ? -1 : m_itf->GetSequenceCameraInfo(sequence);
        CqvCameraInfo_Itf* camera = info < 0 ? nullptr : m_itf->GetCameraInfo(info);
        if (!camera)
            return false;
        double value = 0.0;
        camera->GetFocalLength(state, flag, value);
        return true;
    };

    bool found = false;
    double bestScore = -std::numeric_limits<double>::infinity();
    // A pair that cannot fix its relative pose is chosen only when no other
    // pair can (known points may still place it).
    bool foundUsable = false;
    double bestUsableScore = -std::numeric_limits<double>::infinity();
    int usableFirst = 0, usableSecond = 0;
    std::list<PairCandidate> candidates;
    const std::vector<int> order(shots.begin(), shots.end());
    static const std::map<int, CqvVect2<double>> kNone;
    auto pointsOf = [&](int shot) -> const std::map<int, CqvVect2<double>>& {
        const auto it = observations.find(shot);
        return it == observations.end() ? kNone : it->second;
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t j = i + 1; j < order.size() && j <= i + 2; ++j) {
            const int a = order[i], b = order[j];
            const auto& pa = pointsOf(a);
            const auto& pb = pointsOf(b);
            int common = 0;
            for (const auto& [id, p] : pa)
                common += static_cast<int>(pb.count(id));
            if (common < 4)
                continue;
            double penalty = 0.0;
            int infoA = -1, infoB = -1, stateB = 0, flagB = 0;
            for (int k = 0; k < 2; ++k) {
                int info = -1, state = 0, flag = 0;
                if (!focalEntry(sequenceOf(k == 0 ? a : b), info, state, flag))
                    continue;
                if (state == 1)
                    penalty += 1.0;
                else if (state == 2)
                    penalty += 1001.0;
                (k == 0 ? infoA : infoB) = info;
                if (k == 1) {
                    stateB = state;
                    flagB = flag;
                }
            }
            if (infoA >= 0 && infoA == infoB && stateB == 1 && flagB == 0)
                penalty -= 1.0;
            const ImageTransformResidual fit = FitImageTransform(pa, pb, 2);
            int w = 0, h = 0;
            m_itf->GetSequenceImageSize(sequenceOf(b), w, h);
            // No fit or no image size: nothing to judge the pair by.
            if (!fit.fitted || w <= 0 || h <= 0)
                continue;
            const double d =
                std::sqrt(fit.sx / (static_cast<double>(w) * w) + fit.sy / (static_cast<double>(h) * h));
            const double score =
                (2000.0 - penalty + d) * 1000.0 + std::min(common, 40) * 10.0 + (common >= 7 ? 500.0 : 0.0);
            const bool usable = CanFixRelativePose(pa, pb, observations.size() > 2);
            candidates.push_back({d, a, b, usable});
            if (score > bestScore) {
                bestScore = score;
                found = true;
                first = a;
                second = b;
            }
            if (usable && score > bestUsableScore) {
                bestUsableScore = score;
                foundUsable = true;
                usableFirst = a;
                usableSecond = b;
            }
        }
    }

    if (foundUsable) {
        first = usableFirst;
        second = usableSecond;
    }

    m_progress.m_phase = 2;
    candidates.sort([](const PairCandidate& x, const PairCandidate& y) { return x.d > y.d; });
    double threshold = 0.0;
    if (!m_skipSequenceStage && !candidates.empty()) {
        const double dmax = candidates.front().d;
        threshold = std::max(dmax - 0.02, dmax * 2.0 / 3.0);
    }
    // Only the few usable pairs of most parallax get a trial calibration.
    std::vector<PairCandidate> trials;
    int usableTrials = 0;
    for (const PairCandidate& c : candidates)
        if (c.d > threshold && (!c.usable || usableTrials++ < kPairTrials))
            trials.push_back(c);
    m_progress.m_hasCount = true;
    m_progress.m_remaining = static_cast<int>(trials.size()) - 1;
    m_progress.m_done = 0;

    RebuildObservationTable();
    m_tolerance = m_defaultTolerance;
    double bestResidual = std::numeric_limits<double>::max();
    bool bestRich = false;
    int bestA = -1, bestB = -1;
    for (const PairCandidate& c : trials) {
        // Degenerate trials fit their few markers best of all.
        if (!c.usable) {
            ++m_progress.m_done;
            --m_progress.m_remaining;
            continue;
        }
        m_featureRecords.clear();
        m_triangulatedFeatures.clear();
        BuildNodes();
        ResetFeatureNodes();
        std::set<int> features;
        CollectFeatureIds(features);
        m_itf->RemoveExcludedPoints(features, 0, 0);

        const std::set<int> pair{c.a, c.b};
        int code = OrientPair(c.a, c.b, features, false);
        if (code == 0)
            code = TriangulateFeatures(features, false);
        if (code == 0 && !PlacesMostCommonFeatures(c.a, c.b, features))
            code = 4;
        std::set<int> placed;
        if (code == 0) {
            LockShotParameters(c.a, 64 | 1024, true, false);
            LockShotParameters(c.b, 64 | 1024, true, false);
            CollectInitializedFeatureIds(placed);
            for (int f : placed)
                if ((code = RefineFeature(f, pair)) == 2)
                    break;
            code = code == 2 ? 2 : 0;
        }
        std::set<int> failed;
        if (code == 0)
            code = RefineShots({c.a}, placed, failed, false, false);
        if (code == 0) {
            LockShotParameters(c.a, 63, true, false);
            code = RefineShots({c.b}, placed, failed, false, false);
        }
        if (code == 0)
            code = MinimiseSubset(pair, placed, false);
        if (code == 2 || m_cancelled) {
            first = second = -1;
            m_progress.m_hasCount = false;
            m_progress.m_phase = 0;
            m_itf->ReportProgress(&m_progress);
            return false;
        }
        if (code == 0) {
            // A pair with few common markers fits them better than the noise
            // allows (each point takes three of its four numbers), and the
            // fewest leave one number over to tell a right pose from a wrong
            // one: such pairs start only when no pair with more succeeds.
            const double mean = MeanResidual(*m_observations, *m_shots, *m_features, pair, placed);
            const bool rich = static_cast<int>(placed.size()) > kFewestPoseMarkers;
            if (mean >= 0.0 && (rich > bestRich || (rich == bestRich && mean < bestResidual))) {
                bestResidual = mean;
                bestRich = rich;
                bestA = c.a;
                bestB = c.b;
            }
        }
        ++m_progress.m_done;
        --m_progress.m_remaining;
    }
    if (bestA >= 0) {
        first = bestA;
        second = bestB;
    }
    m_progress.m_phase = 0;
    m_itf->ReportProgress(&m_progress);
    return found;
}

void CqvCalibDriver::ApplyReferenceShotFrame() {
    if (m_initializedShots.empty())
        return;
    CqvDisto1Camera camera;
    if (GetShotCamera(*m_initializedShots.begin(), camera) != 0)
        return;
    const CqvVect3<double> centre = camera.GetInverseMatrix().GetColumn(3);
    const CqvMatrix33 r = CqvMatrix33::FromMatrix34(camera.GetProjectionMatrix());
    const CqvVect3<double> xAxis(r.a00, r.a01, r.a02);
    const CqvVect3<double> yAxis(r.a10, r.a11, r.a12);
    CqvMthMatrix matrix;
    if (FrameChange(centre, centre + xAxis, 0, centre + yAxis, 1, matrix) == 0)
        ApplyTransform(matrix);
}

bool CqvCalibDriver::IsStartFailure(int code) {
    return code == 4 || code == 10 || code == kNotReprojected || code == kWrongSide;
}

bool CqvCalibDriver::HasEstimatedFocal(bool ownEach) const {
    if (!m_itf)
        return false;
    std::map<int, CqvCameraInfo_Itf*> infos;
    m_itf->GetCameraInfos(infos);
    for (const auto& [id, info] : infos) {
        int state = 2, flag = 0;
        double value = 0.0;
        if (info)
            info->GetFocalLength(state, flag, value);
        if (state == 1 && (!ownEach || flag == 1))
            return true;
    }
    return false;
}

int CqvCalibDriver::RunCalibration(const CqvLockTable& options) {
    struct Restore {
        CqvCalibDriver& driver;
        ~Restore() {
            driver.m_startFocalScale = 1.0;
            driver.m_searchFocal = true;
            driver.m_solutionSpread = Spread();
            driver.m_tieFocals = false;
        }
    } restore{*this};
    m_startFocalScale = 1.0;
    m_searchFocal = true;
    m_solutionSpread = Spread();
    // A run from a start, and what it answered.
    struct Tried {
        double scale;
        int code;
        std::size_t left;
        RunSolution solution;
        bool weak;
        bool tie;
    };
    // Every run starts from the frame the first one found.
    const FrameRecord frame(m_itf ? m_itf->GetCoordSystem() : nullptr);
    auto runFrom = [&](double scale, bool tie) {
        frame.Restore();
        m_startFocalScale = scale;
        m_tieFocals = tie;
        // Other starts are taken as they are: the pair's search would only
        // lead them back to where the first run went.
        m_searchFocal = scale == 1.0;
        const int code = RunFromStart(options);
        return Tried{scale, code, m_uncalibratedShots.size(), m_runSolution, m_weakMarkers, tie};
    };
    // When no start found a solution that reprojects its markers, and these
    // hardly outnumber the unknowns, the failure is no sign of a marker on
    // the wrong corner: so few markers hold the cameras loosely, and a start
    // far off stops in a minimum that fits only some of them. The markers
    // do not determine the cameras.
    auto answer = [](const Tried& t) {
        return t.code == kNotReprojected && t.weak ? kNotDetermined : t.code;
    };
    // Runs compare by their answer (a calibration, another reason, a start
    // failure), then by the shots they left out, then by the markers they
    // kept and what these cost.
    auto rank = [](const Tried& t) {
        return std::make_tuple(t.code == 0 ? 0 : IsStartFailure(t.code) ? 2 : 1, t.left,
                               -t.solution.observations, t.solution.cost);
    };
    // Focal lengths one each start as one: markers too few to fix one each
    // while the shots are added lead them astray, and the settling frees
    // them where the markers tell them apart. Where shots of different
    // zooms cannot be added with one, they are added with their own.
    const bool ownFocals = HasEstimatedFocal(true);
    Tried first = runFrom(1.0, ownFocals);
    if (first.code == 2)
        return 2;
    if (ownFocals && (IsStartFailure(first.code) ||
                      ((first.code == 0 || first.code == kNotDetermined) && first.left > 0))) {
        const Tried own = runFrom(1.0, false);
        if (own.code == 2)
            return 2;
        const bool better = rank(own) < rank(first);
        if (better)
            first = own;
        else
            first = runFrom(1.0, true);
        if (first.code == 2)
            return 2;
    }
    if (!HasEstimatedFocal())
        return first.code;
    // A small problem whose markers barely outnumber its unknowns is run
    // from other starts even after a run that placed every shot: that run
    // may have stopped in a minimum that is not the lowest, or in one of
    // several that fit the markers alike (a wrong one is judged not
    // determined as well). Its runs are quick, and a few that reached the
    // judgement tell.
    const bool small = CountObservations() <= kProbedMarkers;
    const bool placedAll = (first.code == 0 || first.code == kNotDetermined) && first.left == 0;
    const bool weak = first.solution.redundancy < kProbedRedundancy * first.solution.unknowns;
    // A run that failed from its start, or that left shots out (judged not
    // determined with the others, maybe only for want of them): other
    // starts may do better.
    const bool leftShots = (first.code == 0 || first.code == kNotDetermined) && first.left > 0;
    if (!(placedAll && small && weak) && !(IsStartFailure(first.code) || leftShots))
        return first.code;
    auto SameMinimum = [](const Tried& t, const Tried& u) {
        return t.solution.reached && u.solution.reached && t.code == u.code && t.left == u.left &&
               t.solution.observations == u.solution.observations &&
               std::fabs(t.solution.cost - u.solution.cost) <= kSameCost * (1.0 + u.solution.cost);
    };
    std::vector<Tried> tried{first};
    std::size_t best = 0;
    int reached = first.solution.reached ? 1 : 0;
    for (double scale : kStartRetries) {
        tried.push_back(runFrom(scale, first.tie));
        const Tried& t = tried.back();
        if (t.code == 2)
            return 2;
        // A run that lands where the best did confirms it, and is the one
        // whose solution is at hand.
        const bool confirms = SameMinimum(t, tried[best]);
        if (confirms || rank(t) < rank(tried[best]))
            best = tried.size() - 1;
        reached += t.solution.reached ? 1 : 0;
        if (t.code == 0 && t.left == 0 && (!small || confirms || reached >= kProbedRuns))
            break;
    }
    // Solutions that fit the kept one's markers alike but put the cameras
    // elsewhere: the markers do not tell which is right.
    const Tried& kept = tried[best];
    Spread spread;
    if (kept.code == 0 || kept.code == kNotDetermined)
        for (const Tried& t : tried)
            if (&t != &kept && t.left == kept.left && AlikeCost(t.solution, kept.solution)) {
                const Spread apart = SolutionSpread(kept.solution, t.solution);
                spread.centre = std::max(spread.centre, apart.centre);
                spread.turn = std::max(spread.turn, apart.turn);
            }
    // The best run is the one the caller hears about (its shots not placed,
    // its positions left out): run again unless it came last and nothing
    // bounds its figure.
    if (best + 1 == tried.size() && spread.centre == 0.0 && spread.turn == 0.0)
        return answer(kept);
    m_solutionSpread = spread;
    return answer(runFrom(kept.scale, kept.tie));
}

int CqvCalibDriver::RunFromStart(const CqvLockTable& options) {
    CqvCacheManager::GetLibraryCache().PurgeAll();

    // Nothing of an earlier run or of the pair trials carries over.
    m_uncalibratedShots.clear();
    m_runSolution = RunSolution();
    m_weakMarkers = false;
    m_centreUncertainty = kNotJudged;
    m_turnUncertainty = kNotJudged;
    m_wrongSideShots.clear();
    m_disagreeingShots.clear();
    m_releasedFeatures.clear();
    m_leftOutErrors.clear();
    m_featureRecords.clear();
    m_triangulatedFeatures.clear();
    m_alignedToPoints = false;
    m_axesApplied = false;
    m_progress = CqvCalibProgress();

    m_runArgument = 0;
    if (m_itf) {
        m_itf->GetInitialShotPair(m_initialPair[0], m_initialPair[1]);
        m_itf->GetKeyShots(m_shotsToCalibrate);
    }
    RebuildObservationTable();

    m_tolerance = m_defaultTolerance;
    m_cancelled = false;
    m_progress.m_hasRms = false;
    m_progress.m_hasCount = false;
    m_progress.m_phase = 1;
    if (!SendProgress())
        return 2;
    m_lockTable = options;

    BuildNodes();
    if (!SendProgress())
        return 2;

    std::map<int, CqvVect3<double>> known;
    if (m_itf)
        m_itf->GetKnownPoints(known, true);
    AddKnownPoints(known, true, true);
    if (m_cancelled)
        return 2;

    if (const int code = InitialisePair())
        return code;
    if (m_cancelled)
        return 2;
    if (const int code = RefinePair())
        return code;
    if (m_cancelled)
        return 2;
    FixDepthSign();

    if (const int code = CalibrateRemainingShots(false, false))
        return code;
    if (m_cancelled)
        return 2;
    FixDepthSign();

    if (!m_skipSequenceStage) {
        std::set<int> shots;
        CollectInitializedShotIds(shots);
        if (const int code = RefineSequences(shots))
            return code;
        if (m_cancelled)
            return 2;
    }

    if (SettleDistortion() == 2 || m_cancelled)
        return 2;
    if (SettleFocals() == 2 || m_cancelled)
        return 2;
    if (const int code = FinalMinimisation(3))
        return code;
    // A free focal length and the depths leave a long flat valley however
    // many the markers: the step test stops partway down it. Shots taken
    // from one place leave the depths no floor to reach.
    const bool polish =
        CountObservations() <= kProbedMarkers || (HasEstimatedFocal() && CheckBaseline() == 0);
    if (m_cancelled || (polish && PolishSolution() == 2))
        return 2;
    FixDepthSign();
    RepairFocalSigns();
    // The photograph's check refuses a lens that folds its image, however
    // well it fits: such a one is held at 0 before the markers are judged,
    // and again where the releases of the check moved the solution.
    for (int pass = 0; pass < 2; ++pass) {
        std::set<int> shots;
        CollectInitializedShotIds(shots);
        const int held = HoldFoldingDistortions(shots, InitialisedFeatures(3));
        if (held == 2 || m_cancelled)
            return 2;
        if (pass > 0 && held == 0)
            break;
        FixDepthSign();
        if (pass == 0) {
            const RunSolution checked = CurrentSolution();
            m_weakMarkers = checked.redundancy < kProbedRedundancy * checked.unknowns;
        }
        if (const int code = CheckReprojection())
            return code;
        if (m_cancelled)
            return 2;
    }
    // A photograph that disagrees with the rest goes before the rest is
    // judged by it.
    RepairFocalSigns();
    LeaveOutDisagreeingShots();
    if (const int code = CheckCameraSides())
        return code;
    if (const int code = CheckBaseline())
        return code;
    m_runSolution = CurrentSolution();
    // NaN counts as undetermined: a comparison with it is false. Rival
    // solutions as good as this one bound the figure from below.
    m_centreUncertainty = CentreUncertainty();
    if (m_centreUncertainty != kNotJudged) {
        // Hardly more numbers in the markers than unknowns: they fit
        // whatever the cameras, and tell nothing of their own noise.
        if (m_runSolution.redundancy < kFewestSpareNumbers)
            m_centreUncertainty = std::numeric_limits<double>::infinity();
        m_centreUncertainty = std::max(m_centreUncertainty, m_solutionSpread.centre);
        m_turnUncertainty = std::max(m_turnUncertainty, m_solutionSpread.turn);
    }
    if (const int code = CheckOnePlace())
        return code;
    if (JudgePrecision(m_centreUncertainty, m_turnUncertainty) == Precision::kUndetermined)
        return kNotDetermined;

    ApplyReferenceFrame(m_progress.m_alignmentStatus, m_progress.m_coordSystemStatus,
                        m_progress.m_coordSystemApplied);
    if (!m_alignedToPoints) {
        ApplyReferenceShotFrame();
        ApplyDefaultFrame(10.0, false);
    }
    if (!SendProgress())
        return 2;

    m_progress.m_hasRms = false;
    std::set<int> released;
    EvaluateFeatures(released, true);
    m_progress.m_phase = 0;
    m_progress.m_hasCount = false;

    // The user should know which positions the solution does not rest on.
    for (const auto& [shot, point] : m_leftOut)
        std::fprintf(stderr,
                     "Calibration: the position of point %d in shot %d does not agree with the other "
                     "positions of the point or shot; it is left out.\n",
                     point, shot);

    ClearAndWriteCameras();
    ClearAndWritePoints();
    m_currentSequence = -1;
    return 0;
}
