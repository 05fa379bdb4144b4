// The solutions of runs from different starts, compared: by what they fit
// of the markers, and by how far apart they put the cameras.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/SimilarityTransform.h"
#include "calibration/graph/nodes/CqvENodeLeaf.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "calibration/graph/residuals/ShotNodeFunctions.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvVect3.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Fits whose mean squared residuals differ by less than this squared, in
// pixels, are told apart by hand-placed markers no better than by noise.
constexpr double kAlikePixels = 0.5;

double Length(const CqvVect3<double>& v) {
    return std::sqrt(v.Dot(v));
}

// The angle, degrees, of the turn between two rotations.
double TurnBetween(const CqvMatrix33& a, const CqvMatrix33& b) {
    const CqvMatrix33 d = Transpose3x3(a) * b;
    // atan2 of sine and cosine keeps small angles exact, where acos would not.
    const double sx = (d.a21 - d.a12) / 2.0, sy = (d.a02 - d.a20) / 2.0, sz = (d.a10 - d.a01) / 2.0;
    return std::atan2(std::sqrt(sx * sx + sy * sy + sz * sz), (d.a00 + d.a11 + d.a22 - 1.0) / 2.0) * 180.0 /
           3.14159265358979323846;
}

// 1 for a free value (initialised, not locked) not counted before.
int FreeValue(const CqvENodeLeaf<double>* leaf, std::set<const CqvENodeLeaf<double>*>& seen) {
    return leaf && !leaf->IsLocked() && leaf->IsInitialized() && seen.insert(leaf).second ? 1 : 0;
}

} // namespace

std::size_t CqvCalibDriver::CountObservations() const {
    std::size_t count = 0;
    if (m_observations)
        for (const auto& [shot, seen] : m_observations->GetByShot())
            count += seen.size();
    return count;
}

int CqvCalibDriver::PolishSolution() {
    std::set<int> shots;
    CollectInitializedShotIds(shots);
    const std::set<int> features = InitialisedFeatures(3);
    if (shots.size() < 2 || features.empty())
        return 0;
    // The step test of a minimisation stops it where a valley of the focal
    // lengths and depths is long and flat; each new one starts with a wider
    // step and goes on down it. Free, the similarity the solution may take
    // leaves a singular system that only damping solves, and the damping
    // shortens every step along the valley as well: a large problem is
    // minimised again with its gauge held, where the steps are Gauss-Newton
    // ones and reach the floor. Not without a baseline: held there, the
    // second shot's centre would keep one that the markers do not have. A
    // small problem keeps it free: its runs from other starts already
    // settle where it ends.
    const bool holdGauge = CountObservations() > kProbedMarkers;
    // Nor where the markers leave the cameras far less determined than a
    // result needs: they do not hold the depths there (a tripod pan whose
    // centres came apart), and minimised on, the solution runs a long way,
    // slowly, to one that fits only their noise.
    if (holdGauge) {
        const double figure = CentreUncertainty();
        if (figure != kNotJudged && !(figure <= kPolishedUncertainty))
            return 0;
    }
    const double tolerance = m_tolerance;
    m_tolerance = std::min(m_tolerance, kPolishTolerance);
    int code = 0;
    double before = MeasureReprojection(shots, features).rms;
    for (int round = 0; round < kPolishRounds; ++round) {
        code = MinimiseWithFallback(shots, features);
        if (code != 2 && !m_cancelled && holdGauge && CheckBaseline() == 0) {
            const int scale = HoldGauge(shots, features, true);
            code = MinimiseWithFallback(shots, features);
            ReleaseGauge(scale);
        }
        if (code == 2 || m_cancelled)
            break;
        const double after = MeasureReprojection(shots, features).rms;
        // NaN counts as no gain: a comparison with it is false.
        if (!(after < (1.0 - kPolishGain) * before))
            break;
        before = after;
    }
    m_tolerance = tolerance;
    return code == 2 || m_cancelled ? 2 : 0;
}

CqvCalibDriver::RunSolution CqvCalibDriver::CurrentSolution() {
    RunSolution out;
    std::set<int> shots;
    CollectInitializedShotIds(shots);
    const std::set<int> features = InitialisedFeatures(3);
    const ReprojectionFigures figures = MeasureReprojection(shots, features);
    out.reached = true;
    out.observations = figures.observations;
    out.cost = figures.rms * figures.rms * figures.observations;
    // Six numbers a pose, three a point, each free focal length, aspect and
    // distortion once, less the seven of the frame.
    int unknowns = -7;
    std::set<const CqvENodeLeaf<double>*> seen;
    for (int shot : shots) {
        CqvDisto1Camera camera;
        if (GetShotCamera(shot, camera) == 0) {
            out.centres[shot] = camera.GetInverseMatrix().GetColumn(3);
            out.rotations[shot] = CqvMatrix33::FromMatrix34(camera.GetProjectionMatrix());
        }
        unknowns += 6;
        CqvENodeGeneral3Rotation* rotation = nullptr;
        CqvENode_s<CqvVect3<double>, CqvVect3<double>>* centre = nullptr;
        CqvENode_s<CqvVect2<double>, CqvVect2<double>>* principal = nullptr;
        CqvENodeLeaf<double>*aspect = nullptr, *focal = nullptr, *distortion = nullptr;
        if (GetShotParameterNodes(GetShotNode(shot), rotation, centre, principal, aspect, focal, distortion))
            unknowns += FreeValue(aspect, seen) + FreeValue(focal, seen) + FreeValue(distortion, seen);
    }
    for (int id : features)
        if (const PointNode* node = GetFeatureNode(id)) {
            out.points[id] = *node->GetData();
            unknowns += 3;
        }
    out.unknowns = unknowns;
    out.redundancy = 2 * out.observations - unknowns;
    return out;
}

CqvCalibDriver::Spread CqvCalibDriver::SolutionSpread(const RunSolution& a, const RunSolution& b) {
    std::vector<CqvVect3<double>> from, onto;
    std::vector<int> shots;
    for (const auto& [shot, centre] : b.centres)
        if (const auto other = a.centres.find(shot); other != a.centres.end()) {
            from.push_back(centre);
            onto.push_back(other->second);
            shots.push_back(shot);
        }
    const std::size_t cameras = from.size();
    for (const auto& [id, point] : b.points)
        if (const auto other = a.points.find(id); other != a.points.end()) {
            from.push_back(point);
            onto.push_back(other->second);
        }
    double size = 0.0;
    for (std::size_t i = 0; i < cameras; ++i)
        for (std::size_t j = i + 1; j < cameras; ++j)
            size = std::max(size, Length(onto[i] - onto[j]));
    double t[16];
    Spread spread;
    if (cameras < 2 || from.size() < 3 || !(size > 0.0) || !EstimateSimilarityTransform(from, onto, t))
        return spread;
    const CqvMatrix33 sr(t[0], t[1], t[2], t[4], t[5], t[6], t[8], t[9], t[10]);
    const double scale = std::cbrt(Determinant3x3(sr));
    // A mirror is no similarity of a solution: nothing to measure by.
    if (!(scale > 0.0))
        return spread;
    const CqvMatrix33 turn(sr.a00 / scale, sr.a01 / scale, sr.a02 / scale, sr.a10 / scale, sr.a11 / scale,
                           sr.a12 / scale, sr.a20 / scale, sr.a21 / scale, sr.a22 / scale);
    for (std::size_t i = 0; i < cameras; ++i) {
        const CqvVect3<double>& c = from[i];
        const CqvVect3<double> mapped(t[0] * c.x + t[1] * c.y + t[2] * c.z + t[3],
                                      t[4] * c.x + t[5] * c.y + t[6] * c.z + t[7],
                                      t[8] * c.x + t[9] * c.y + t[10] * c.z + t[11]);
        spread.centre = std::max(spread.centre, Length(mapped - onto[i]) / size);
        const auto ra = a.rotations.find(shots[i]), rb = b.rotations.find(shots[i]);
        if (ra != a.rotations.end() && rb != b.rotations.end())
            spread.turn = std::max(spread.turn, TurnBetween(rb->second * Transpose3x3(turn), ra->second));
    }
    // NaN counts as no figure: the run's own one judges it.
    if (!std::isfinite(spread.centre) || !std::isfinite(spread.turn))
        return Spread();
    return spread;
}

bool CqvCalibDriver::AlikeCost(const RunSolution& run, const RunSolution& best) {
    // A run that had to leave markers out to fit the others is no rival:
    // what it left out tells against it.
    if (!run.reached || !best.reached || run.observations != best.observations || best.observations == 0)
        return false;
    return run.cost <= 2.0 * best.cost + kAlikePixels * kAlikePixels * best.observations;
}
