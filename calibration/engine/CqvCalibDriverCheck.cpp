// The last word of a run: its solution must reproject the markers it was
// computed from. Features far off their observations are released and the
// solution minimised again; a solution that still does not reproject is a
// failure, never a success.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/ObservationResiduals.h"
#include "calibration/graph/nodes/CqvEDataArrayInterface.h"
#include "calibration/graph/residuals/CqvENodeCamera.h"
#include "calibration/graph/residuals/CqvNodePanoramicShot.h"
#include "foundation/cameras/CameraGeometry.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvPoint2d.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

// The residual length of every observation, by feature and shot.
class ObservationLengths : public CqvMapMapFuncObject<int, int, CqvENode*> {
public:
    int Apply(const int& feature, const int& shot, CqvENode* const& node) override {
        if (!node)
            return 0;
        node->Evaluate();
        if (const auto* values = dynamic_cast<const CqvEDataArrayInterface*>(node)) {
            std::vector<double> data(static_cast<std::size_t>(values->GetDataSize()));
            values->CopyToArray(data.data(), 0);
            double squares = 0.0;
            for (double v : data)
                squares += v * v;
            lengths[feature].emplace_back(shot, std::sqrt(squares));
        }
        node->RemoveFather(node);
        return 0;
    }
    std::map<int, std::vector<std::pair<int, double>>> lengths;
};

// The chi-square quantile of the given degrees of freedom at the normal
// quantile z (Wilson and Hilferty's cube-root approximation); never zero.
double ChiSquareQuantile(double freedom, double z) {
    const double a = 2.0 / (9.0 * freedom);
    const double t = 1.0 - a + z * std::sqrt(a);
    return freedom * std::max(t * t * t, 1e-9);
}

// One standard deviation below the middle.
constexpr double kNoiseQuantileZ = -1.0;

// A marker placed by hand is about a pixel off where the focal length is
// 1500 pixels, and in proportion elsewhere: a noise of this share of the
// focal length, counted as so many spare residuals of its own. It matters
// only where the markers leave a few: three photographs of ten corners
// leave six with one focal length, from which the estimate alone came out
// from half to one and a half times the true noise, and the estimate at
// the upper end of what they allow refused results within two thirds of a
// degree.
constexpr double kPriorNoise = 1.0 / 1500.0;
constexpr double kPriorFreedom = 4.0;

constexpr double kPi = 3.14159265358979323846;

} // namespace

std::map<int, std::map<int, double>> CqvCalibDriver::ResidualLengths(const std::set<int>& shots,
                                                                     const std::set<int>& features) {
    std::map<int, std::map<int, double>> out;
    if (!m_observations)
        return out;
    ObservationLengths collect;
    ForEachObservation(*m_observations, *m_shots, *m_features, shots, features, collect);
    for (const auto& [feature, lengths] : collect.lengths)
        for (const auto& [shot, l] : lengths)
            out[feature][shot] = l;
    return out;
}

void CqvCalibDriver::LeaveOutObservation(int shot, int feature) {
    if (m_observations && m_observations->RemoveObservation(shot, feature))
        m_leftOut.emplace(shot, feature);
}

CqvCalibDriver::ReprojectionFigures CqvCalibDriver::MeasureReprojection(const std::set<int>& shots,
                                                                        const std::set<int>& features) {
    ReprojectionFigures figures;
    if (!m_observations)
        return figures;
    ObservationLengths collect;
    ForEachObservation(*m_observations, *m_shots, *m_features, shots, features, collect);
    double squares = 0.0;
    int count = 0;
    for (const auto& [feature, lengths] : collect.lengths) {
        double sum = 0.0;
        for (const auto& [shot, l] : lengths) {
            sum += l;
            squares += l * l;
            ++count;
        }
        const double mean = lengths.empty() ? 0.0 : sum / static_cast<double>(lengths.size());
        // NaN counts as bad: a comparison with it is false.
        if (!(mean <= kBadFeatureError))
            figures.bad.insert(feature);
    }
    figures.observations = count;
    figures.rms = count ? std::sqrt(squares / count) : 0.0;
    return figures;
}

int CqvCalibDriver::CheckReprojection() {
    std::set<int> shots;
    CollectInitializedShotIds(shots);
    std::set<int> features = InitialisedFeatures(3);
    const std::set<int> all = features;
    ReprojectionFigures figures = MeasureReprojection(shots, features);
    if (figures.observations == 0)
        return kNotReprojected;

    // Known points stay: their positions are the user's.
    std::map<int, CqvVect3<double>> known;
    if (m_itf)
        m_itf->GetKnownPoints(known, true);
    // A feature that lost more of its positions in the calibrated shots than
    // it kept was itself wrong, not they: bad.
    std::map<int, int> lost;
    for (const auto& [shot, id] : m_leftOut)
        if (shots.count(shot))
            ++lost[id];
    for (const auto& [id, count] : lost) {
        const auto seen = m_observations->GetByFeature().find(id);
        int kept = 0;
        if (seen != m_observations->GetByFeature().end())
            for (const auto& [shot, position] : seen->second)
                kept += shots.count(shot) ? 1 : 0;
        if (count > kept && features.count(id))
            figures.bad.insert(id);
    }
    // A release moves the solution, which may show a feature that was hidden
    // by the released ones: a few rounds.
    std::set<int> released;
    for (int round = 0; round < kCheckRounds; ++round) {
        if (figures.bad.empty() && figures.rms <= kBadFeatureError)
            return 0;
        // One marker alone off its point's other markers is left out, not
        // the point.
        std::set<int> release;
        bool mended = false;
        for (int id : figures.bad)
            if (!known.count(id)) {
                if (LeaveOutLoneView(id, shots))
                    mended = true;
                else
                    release.insert(id);
            }
        if (m_cancelled)
            return 2;
        released.insert(release.begin(), release.end());
        // Outliers are a few markers; when most of them are off, the
        // solution itself is wrong. So is a shot that would lose more than
        // half of its markers, or be left with too few to hold it.
        if ((release.empty() && !mended) || 2 * released.size() > all.size())
            return kNotReprojected;
        // The user is told which points were left out, and by how much
        // their markers disagree.
        for (const auto& [id, byShot] : ResidualLengths(shots, release)) {
            std::pair<int, double> worst(-1, -1.0);
            for (const auto& [shot, length] : byShot)
                if (!(length <= worst.second))
                    worst = {shot, length};
            m_releasedFeatures[id] = worst;
        }
        if (m_observations) {
            const auto& byShot = m_observations->GetByShot();
            for (int shot : shots) {
                const auto seen = byShot.find(shot);
                if (seen == byShot.end())
                    continue;
                int before = 0, after = 0;
                for (const auto& [id, position] : seen->second) {
                    if (!all.count(id))
                        continue;
                    ++before;
                    after += released.count(id) ? 0 : 1;
                }
                if (after < before && (2 * after < before || after < kShotMarkers))
                    return kNotReprojected;
            }
        }
        for (int id : release) {
            for (int i = 0; i < 3; ++i)
                ClearFeatureCoordinateInit(id, i);
            if (PointNode* node = GetFeatureNode(id))
                node->Evaluate();
            const auto record = m_featureRecords.find(id);
            if (record != m_featureRecords.end())
                record->second.evaluated = false;
            m_triangulatedFeatures.erase(id);
            features.erase(id);
        }
        if (MinimiseWithFallback(shots, features) == 2 || m_cancelled)
            return 2;
        FixDepthSign();
        figures = MeasureReprojection(shots, features);
        if (figures.observations == 0)
            return kNotReprojected;
    }
    return figures.bad.empty() && figures.rms <= kBadFeatureError ? 0 : kNotReprojected;
}

int CqvCalibDriver::CheckBaseline() {
    std::set<int> shots;
    CollectInitializedShotIds(shots);
    std::vector<CqvVect3<double>> centres;
    for (int shot : shots) {
        CqvDisto1Camera camera;
        if (GetShotCamera(shot, camera) == 0)
            centres.push_back(camera.GetInverseMatrix().GetColumn(3));
    }
    if (centres.size() < 2)
        return 0;
    CqvVect3<double> middle(0.0, 0.0, 0.0);
    for (const auto& c : centres)
        middle = middle + c;
    middle = middle * (1.0 / static_cast<double>(centres.size()));
    double spread = 0.0;
    for (const auto& a : centres)
        for (const auto& b : centres) {
            const CqvVect3<double> d = a - b;
            spread = std::max(spread, std::sqrt(d.Dot(d)));
        }
    std::vector<double> depths;
    for (int id : InitialisedFeatures(3))
        if (const PointNode* node = GetFeatureNode(id)) {
            const CqvVect3<double> d = *node->GetData() - middle;
            depths.push_back(std::sqrt(d.Dot(d)));
        }
    if (depths.empty())
        return 0;
    std::nth_element(depths.begin(), depths.begin() + static_cast<std::ptrdiff_t>(depths.size() / 2),
                     depths.end());
    const double depth = depths[depths.size() / 2];
    // NaN counts as no baseline: a comparison with it is false.
    return spread > kBaselineShare * depth ? 0 : kNoBaseline;
}

CqvCalibDriver::Precision CqvCalibDriver::JudgePrecision(double centre, double turn) {
    // A comparison with NaN is false.
    const bool judged = centre != kNotJudged;
    if (judged && !(centre <= kCentreUncertainty && turn <= kTurnUncertainty))
        return Precision::kUndetermined;
    if (judged && !(centre <= kPreciseCentres && turn <= kPreciseTurn))
        return Precision::kImprecise;
    return Precision::kPrecise;
}

double CqvCalibDriver::CentreUncertainty() {
    m_turnUncertainty = kNotJudged;
    if (!m_observations)
        return kNotJudged;
    // Known points give the solution its frame: not judged here.
    std::map<int, CqvVect3<double>> known;
    if (m_itf)
        m_itf->GetKnownPoints(known, false);
    if (!known.empty())
        return kNotJudged;
    std::set<int> shotIds;
    CollectInitializedShotIds(shotIds);

    // The unknowns of a shot, as columns of the reduced (camera) side: its
    // pose, and each intrinsic value the minimisation frees, one column per
    // graph leaf however many shots share it.
    constexpr int kCentre = 0, kTurn = 3, kFocal = 6, kAspect = 7, kPrincipal = 8, kDistortion = 10,
                  kPoint = 11;
    constexpr int kLocal = 14;
    struct Shot {
        CqvVect3<double> centre;
        Eigen::Matrix3d rotation;
        double f = 1.0, a = 1.0, k = 0.0;
        CqvPoint2d principal;
        std::array<int, kPoint> column{};
    };
    std::map<int, Shot> shots;
    std::map<const CqvENode*, int> shared;
    int columns = 0;
    for (int id : shotIds) {
        CqvNodeShot* node = GetShotNode(id);
        // Panoramic shots project otherwise: not judged here.
        if (dynamic_cast<CqvNodePanoramicShot*>(node))
            return kNotJudged;
        CqvDisto1Camera camera;
        if (!node || GetShotCamera(id, camera) != 0)
            continue;
        Shot shot;
        shot.centre = camera.GetInverseMatrix().GetColumn(3);
        const CqvMatrix33 r = CqvMatrix33::FromMatrix34(camera.GetProjectionMatrix());
        shot.rotation << r.a00, r.a01, r.a02, r.a10, r.a11, r.a12, r.a20, r.a21, r.a22;
        const CqvMatrix23& K = camera.GetIntrinsic();
        shot.f = K.a00;
        shot.a = K.a00 != 0.0 ? K.a11 / K.a00 : 1.0;
        shot.principal = CqvPoint2d(K.a02, K.a12);
        shot.k = camera.GetDistortion();
        for (int j = 0; j < kFocal; ++j)
            shot.column[static_cast<std::size_t>(j)] = columns++;
        auto intrinsic = [&](int son, int first, int count) {
            bool locked = true;
            const CqvENode* leaf = node->GetSon(son);
            const bool free = leaf && IsShotParameterLocked(id, son, locked) == 0 && !locked;
            for (int j = 0; j < count; ++j)
                shot.column[static_cast<std::size_t>(first + j)] = -1;
            if (!free)
                return;
            auto [it, added] = shared.emplace(leaf, columns);
            if (added)
                columns += count;
            for (int j = 0; j < count; ++j)
                shot.column[static_cast<std::size_t>(first + j)] = it->second + j;
        };
        intrinsic(CqvENodeCamera::kFocalLength, kFocal, 1);
        intrinsic(CqvENodeCamera::kAspectRatio, kAspect, 1);
        intrinsic(CqvENodeCamera::kPrincipalPoint, kPrincipal, 2);
        intrinsic(CqvENodeCamera::kDistortion, kDistortion, 1);
        shots.emplace(id, shot);
    }
    if (shots.size() < 2)
        return kNotJudged;

    // The scale of the scene: the largest distance between two centres.
    double size = 0.0, farthest = -1.0;
    int far = shots.begin()->first;
    for (const auto& [a, sa] : shots)
        for (const auto& [b, sb] : shots) {
            const CqvVect3<double> d = sa.centre - sb.centre;
            const double distance = std::sqrt(d.Dot(d));
            size = std::max(size, distance);
            if (a == shots.begin()->first && distance > farthest) {
                farthest = distance;
                far = b;
            }
        }
    if (!(size > 0.0) || !std::isfinite(size))
        return std::numeric_limits<double>::infinity();

    // The residual of one observation, pixels, as the minimisation measures
    // it, with the local steps x.
    auto residual = [](const Shot& shot, const CqvVect3<double>& point, const CqvPoint2d& pixel,
                       const double* x, double out[2]) {
        const Eigen::Vector3d w(x[kTurn], x[kTurn + 1], x[kTurn + 2]);
        const double angle = w.norm();
        Eigen::Matrix3d turn = Eigen::Matrix3d::Identity();
        if (angle > 0.0)
            turn = Eigen::AngleAxisd(angle, w / angle).toRotationMatrix();
        const Eigen::Matrix3d r = shot.rotation * turn.transpose();
        const CqvMatrix33 m(r(0, 0), r(0, 1), r(0, 2), r(1, 0), r(1, 1), r(1, 2), r(2, 0), r(2, 1), r(2, 2));
        const CqvVect3<double> d(point.x + x[kPoint] - shot.centre.x - x[kCentre],
                                 point.y + x[kPoint + 1] - shot.centre.y - x[kCentre + 1],
                                 point.z + x[kPoint + 2] - shot.centre.z - x[kCentre + 2]);
        const CqvPoint2d e = ReprojectionResidual(
            m, shot.f * (1.0 + x[kFocal]), shot.a * (1.0 + x[kAspect]), shot.k + x[kDistortion],
            CqvPoint2d(shot.principal.x + x[kPrincipal], shot.principal.y + x[kPrincipal + 1]), pixel, d);
        out[0] = e.x;
        out[1] = e.y;
    };
    double steps[kLocal];
    for (int j = 0; j < kLocal; ++j)
        steps[j] = 1e-7;
    for (int j : {kCentre, kCentre + 1, kCentre + 2, kPoint, kPoint + 1, kPoint + 2})
        steps[j] = 1e-7 * size;
    steps[kPrincipal] = steps[kPrincipal + 1] = 1e-4;

    // The normal equations with the 3x3 point blocks eliminated as each
    // point's observations are summed (S = U - W V^-1 W^T), and what the
    // gauge needs of the points: Y = N_c - W V^-1 N_p and N_p^T V^-1 N_p,
    // N the seven directions of a similarity on the positions.
    Eigen::MatrixXd reduced = Eigen::MatrixXd::Zero(columns, columns);
    Eigen::MatrixXd gaugeOfCameras = Eigen::MatrixXd::Zero(columns, 7);
    Eigen::Matrix<double, 7, 7> pointGauge = Eigen::Matrix<double, 7, 7>::Zero();
    Eigen::Matrix<double, 7, 7> gaugeNorm = Eigen::Matrix<double, 7, 7>::Zero();
    auto similarity = [](const CqvVect3<double>& p) {
        Eigen::Matrix<double, 3, 7> n;
        n << 1, 0, 0, 0, p.z, -p.y, p.x, 0, 1, 0, -p.z, 0, p.x, p.y, 0, 0, 1, p.y, -p.x, 0, p.z;
        return n;
    };
    for (const auto& [id, shot] : shots) {
        const Eigen::Matrix<double, 3, 7> n = similarity(shot.centre);
        gaugeOfCameras.block(shot.column[kCentre], 0, 3, 7) = n;
        gaugeNorm += n.transpose() * n;
    }
    double squares = 0.0;
    int rows = 0, points = 0;
    struct Part {
        Eigen::Matrix<double, 2, kLocal> j;
        const Shot* shot;
    };
    std::vector<Part> parts;
    std::vector<int> touched;
    for (int feature : InitialisedFeatures(3)) {
        const auto views = m_observations->GetByFeature().find(feature);
        const PointNode* node = GetFeatureNode(feature);
        if (views == m_observations->GetByFeature().end() || !node)
            continue;
        const CqvVect3<double> point = *node->GetData();
        parts.clear();
        for (const auto& [id, pixel] : views->second) {
            const auto found = shots.find(id);
            if (found == shots.end())
                continue;
            const Shot& shot = found->second;
            double x[kLocal] = {};
            double f[2];
            const CqvPoint2d observed(pixel.x, pixel.y);
            residual(shot, point, observed, x, f);
            Part part{Eigen::Matrix<double, 2, kLocal>::Zero(), &shot};
            for (int c = 0; c < kLocal; ++c) {
                if (c < kPoint && shot.column[static_cast<std::size_t>(c)] < 0)
                    continue;
                double plus[2], minus[2];
                x[c] = steps[c];
                residual(shot, point, observed, x, plus);
                x[c] = -steps[c];
                residual(shot, point, observed, x, minus);
                x[c] = 0.0;
                part.j(0, c) = (plus[0] - minus[0]) / (2.0 * steps[c]);
                part.j(1, c) = (plus[1] - minus[1]) / (2.0 * steps[c]);
            }
            parts.push_back(part);
            squares += f[0] * f[0] + f[1] * f[1];
        }
        // A point seen once adds as many unknowns as numbers.
        if (parts.size() < 2)
            continue;
        rows += 2 * static_cast<int>(parts.size());
        ++points;
        Eigen::Matrix3d v = Eigen::Matrix3d::Zero();
        touched.clear();
        for (const Part& part : parts) {
            const Eigen::Matrix<double, 2, 3> jp = part.j.rightCols<3>();
            v += jp.transpose() * jp;
            for (int a = 0; a < kPoint; ++a) {
                const int ca = part.shot->column[static_cast<std::size_t>(a)];
                if (ca < 0)
                    continue;
                if (std::find(touched.begin(), touched.end(), ca) == touched.end())
                    touched.push_back(ca);
                for (int b = 0; b < kPoint; ++b) {
                    const int cb = part.shot->column[static_cast<std::size_t>(b)];
                    if (cb >= 0)
                        reduced(ca, cb) += part.j.col(a).dot(part.j.col(b));
                }
            }
        }
        const Eigen::Index m = static_cast<Eigen::Index>(touched.size());
        Eigen::MatrixXd w = Eigen::MatrixXd::Zero(m, 3);
        for (const Part& part : parts)
            for (int a = 0; a < kPoint; ++a) {
                const int ca = part.shot->column[static_cast<std::size_t>(a)];
                if (ca < 0)
                    continue;
                const Eigen::Index row = std::find(touched.begin(), touched.end(), ca) - touched.begin();
                w.row(row) += part.j.col(a).transpose() * part.j.rightCols<3>();
            }
        // A point the views do not fix (its rays nearly one line) tells
        // nothing of the cameras: left out, which errs on the loose side.
        const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> pointSolver(v);
        const Eigen::Vector3d pv = pointSolver.eigenvalues();
        if (!(pv(0) > 1e-12 * pv(2)) || !std::isfinite(pv(2))) {
            // Undo its sums on the reduced side.
            for (const Part& part : parts)
                for (int a = 0; a < kPoint; ++a) {
                    const int ca = part.shot->column[static_cast<std::size_t>(a)];
                    if (ca < 0)
                        continue;
                    for (int b = 0; b < kPoint; ++b) {
                        const int cb = part.shot->column[static_cast<std::size_t>(b)];
                        if (cb >= 0)
                            reduced(ca, cb) -= part.j.col(a).dot(part.j.col(b));
                    }
                }
            rows -= 2 * static_cast<int>(parts.size());
            --points;
            continue;
        }
        const Eigen::Matrix3d vInverse = pointSolver.eigenvectors() * pv.cwiseInverse().asDiagonal() *
                                         pointSolver.eigenvectors().transpose();
        const Eigen::MatrixXd z = w * vInverse;
        const Eigen::MatrixXd zw = z * w.transpose();
        const Eigen::Matrix<double, 3, 7> n = similarity(point);
        const Eigen::MatrixXd zn = z * n;
        for (Eigen::Index a = 0; a < m; ++a) {
            for (Eigen::Index b = 0; b < m; ++b)
                reduced(touched[static_cast<std::size_t>(a)], touched[static_cast<std::size_t>(b)]) -=
                    zw(a, b);
            gaugeOfCameras.row(touched[static_cast<std::size_t>(a)]) -= zn.row(a);
        }
        pointGauge += n.transpose() * vInverse * n;
        gaugeNorm += n.transpose() * n;
    }
    // Seven directions (position, orientation, scale) are free.
    const int freedom = rows - columns - 3 * points + 7;
    if (freedom <= 0 || points < 3)
        return std::numeric_limits<double>::infinity();
    // The noise is estimated from the spare residuals; from few of them
    // the estimate itself is loose, and a lucky small one must not pass a
    // loose solution as a precise one: the variance at the upper end of one
    // standard deviation of what the residuals allow. A lucky large one is
    // drawn towards a hand-placed marker's noise; a small one keeps its
    // upper end, so that markers shown to be precise stay precise.
    double focals = 0.0;
    for (const auto& [id, shot] : shots)
        focals += std::fabs(shot.f);
    const double prior = kPriorNoise * focals / static_cast<double>(shots.size());
    const double variance =
        std::min(squares / ChiSquareQuantile(static_cast<double>(freedom), kNoiseQuantileZ),
                 (squares + kPriorFreedom * prior * prior) /
                     ChiSquareQuantile(static_cast<double>(freedom) + kPriorFreedom, kNoiseQuantileZ));

    // The gauge held: the first shot's pose and the far shot's centre
    // coordinate along the largest part of their baseline.
    std::vector<bool> held(static_cast<std::size_t>(columns), false);
    const Shot& first = shots.begin()->second;
    const Shot& second = shots.at(far);
    for (int j = 0; j < kFocal; ++j)
        held[static_cast<std::size_t>(first.column[static_cast<std::size_t>(j)])] = true;
    const CqvVect3<double> baseline = second.centre - first.centre;
    const int axis = std::fabs(baseline.x) >= std::max(std::fabs(baseline.y), std::fabs(baseline.z)) ? 0
                     : std::fabs(baseline.y) >= std::fabs(baseline.z)                                ? 1
                                                                                                     : 2;
    held[static_cast<std::size_t>(second.column[static_cast<std::size_t>(kCentre + axis)])] = true;
    std::vector<int> kept;
    for (int c = 0; c < columns; ++c)
        if (!held[static_cast<std::size_t>(c)])
            kept.push_back(c);
    const Eigen::Index free = static_cast<Eigen::Index>(kept.size());
    Eigen::MatrixXd system(free, free);
    for (Eigen::Index a = 0; a < free; ++a)
        for (Eigen::Index b = 0; b < free; ++b)
            system(a, b) = reduced(kept[static_cast<std::size_t>(a)], kept[static_cast<std::size_t>(b)]);
    if (!system.allFinite())
        return std::numeric_limits<double>::infinity();
    // Scaled to a unit diagonal, so that the test of a direction left open
    // does not depend on the units of the columns.
    Eigen::VectorXd scale(free);
    for (Eigen::Index a = 0; a < free; ++a) {
        if (!(system(a, a) > 0.0))
            return std::numeric_limits<double>::infinity();
        scale(a) = 1.0 / std::sqrt(system(a, a));
    }
    const Eigen::MatrixXd scaled = scale.asDiagonal() * system * scale.asDiagonal();
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(scaled);
    const Eigen::VectorXd values = solver.eigenvalues();
    // A direction the markers do not fix beyond the gauge: undetermined.
    if (!(values(0) > 1e-12 * values(free - 1)))
        return std::numeric_limits<double>::infinity();
    const Eigen::MatrixXd inverseScaled =
        solver.eigenvectors() * values.cwiseInverse().asDiagonal() * solver.eigenvectors().transpose();
    Eigen::MatrixXd covariance = Eigen::MatrixXd::Zero(columns, columns);
    for (Eigen::Index a = 0; a < free; ++a)
        for (Eigen::Index b = 0; b < free; ++b)
            covariance(kept[static_cast<std::size_t>(a)], kept[static_cast<std::size_t>(b)]) =
                inverseScaled(a, b) * scale(a) * scale(b);

    // The covariance of the centres after the similarity that best fits the
    // centres and the points onto their own: as a solution is compared with
    // the truth. P = I - N M N^T over positions, M = (N^T N)^-1.
    const Eigen::Matrix<double, 7, 7> m = gaugeNorm.inverse();
    const Eigen::MatrixXd a = gaugeOfCameras.transpose() * covariance;
    const Eigen::Matrix<double, 7, 7> b =
        gaugeOfCameras.transpose() * covariance * gaugeOfCameras + pointGauge;
    // The same for the turns: the similarity turns every camera by its own
    // rotation.
    Eigen::Matrix<double, 3, 7> turnGauge = Eigen::Matrix<double, 3, 7>::Zero();
    turnGauge.block<3, 3>(0, 3) = Eigen::Matrix3d::Identity();
    double worst = 0.0, worstTurn = 0.0;
    for (const auto& [id, shot] : shots) {
        for (const int c : {shot.column[kCentre], shot.column[kTurn]}) {
            const Eigen::Matrix<double, 3, 7> nc =
                (c == shot.column[kCentre] ? similarity(shot.centre) : turnGauge) * m;
            const Eigen::Matrix3d cross = nc * a.block(0, c, 7, 3);
            const Eigen::Matrix3d block =
                covariance.block(c, c, 3, 3) - cross - cross.transpose() + nc * b * nc.transpose();
            (c == shot.column[kCentre] ? worst : worstTurn) =
                std::max(c == shot.column[kCentre] ? worst : worstTurn, block.trace());
        }
    }
    if (!std::isfinite(worst) || !std::isfinite(worstTurn))
        return std::numeric_limits<double>::infinity();
    m_turnUncertainty = kWorstCentreFactor * std::sqrt(std::max(worstTurn, 0.0) * variance) * 180.0 / kPi;
    return kWorstCentreFactor * std::sqrt(std::max(worst, 0.0) * variance) / size;
}

int CqvCalibDriver::RepairFocalSigns() {
    std::set<int> shots;
    CollectInitializedShotIds(shots);
    // The shots of each free focal length leaf.
    std::map<CqvENode*, std::vector<int>> byFocal;
    std::set<CqvENode*> negative;
    for (int id : shots) {
        CqvNodeShot* node = GetShotNode(id);
        bool locked = true;
        if (!node || IsShotParameterLocked(id, CqvENodeCamera::kFocalLength, locked) != 0 || locked)
            continue;
        CqvENode* focal = node->GetSon(CqvENodeCamera::kFocalLength);
        byFocal[focal].push_back(id);
        CqvDisto1Camera camera;
        if (GetShotCamera(id, camera) == 0 && camera.GetIntrinsic().a00 < 0.0)
            negative.insert(focal);
    }
    std::set<CqvENode*> turned;
    for (CqvENode* focal : negative) {
        const std::vector<int>& group = byFocal[focal];
        double value = 0.0;
        if (GetShotParameter(group.front(), CqvENodeCamera::kFocalLength, &value) != 0)
            continue;
        value = -value;
        SetShotParameter(group.front(), CqvENodeCamera::kFocalLength, &value);
        // Half a turn about the viewing axis: x and y of the camera change
        // sign, and so does the focal length, so every projection stays.
        for (int id : group) {
            CqvNodeShot* node = GetShotNode(id);
            if (!turned.insert(node->GetSon(CqvENodeCamera::kRotation)).second)
                continue;
            const CqvMatrix33 r = node->GetRotation();
            node->SetRotation(CqvEMatrixRot3(CqvMatrix33(-r.a00, -r.a01, -r.a02, -r.a10, -r.a11, -r.a12,
                                                         r.a20, r.a21, r.a22)),
                              m_rotationKind, m_rotationRelative);
        }
    }
    if (!negative.empty())
        m_shots->Evaluate();
    return static_cast<int>(negative.size());
}

int CqvCalibDriver::CheckCameraSides() {
    m_wrongSideShots.clear();
    if (!m_observations)
        return 0;
    std::set<int> shots;
    CollectInitializedShotIds(shots);
    const std::set<int> features = InitialisedFeatures(3);
    const auto& byShot = m_observations->GetByShot();
    for (int id : shots) {
        CqvDisto1Camera camera;
        if (GetShotCamera(id, camera) != 0)
            continue;
        const CqvMatrix23& k = camera.GetIntrinsic();
        // NaN counts as wrong: a comparison with it is false.
        if (!(k.a00 > 0.0 && k.a11 > 0.0) || !std::isfinite(k.a00) || !std::isfinite(k.a11)) {
            m_wrongSideShots.insert(id);
            continue;
        }
        const CqvMatrix33 r = CqvMatrix33::FromMatrix34(camera.GetProjectionMatrix());
        const CqvVect3<double> centre = camera.GetInverseMatrix().GetColumn(3);
        const CqvVect3<double> axis(r.a20, r.a21, r.a22);
        const auto seen = byShot.find(id);
        if (seen == byShot.end())
            continue;
        int behind = 0;
        for (const auto& [feature, pixel] : seen->second) {
            const PointNode* node = features.count(feature) ? GetFeatureNode(feature) : nullptr;
            if (!node)
                continue;
            if (!((*node->GetData() - centre).Dot(axis) > 0.0))
                ++behind;
        }
        if (behind > kStrayBehind)
            m_wrongSideShots.insert(id);
    }
    return m_wrongSideShots.empty() ? 0 : kWrongSide;
}

void CqvCalibDriver::LeaveOutDisagreeingShots() {
    if (!m_observations)
        return;
    std::set<int> shots;
    CollectInitializedShotIds(shots);
    const std::set<int> features = InitialisedFeatures(3);
    std::map<int, int> lost;
    for (const auto& [shot, feature] : m_leftOut)
        ++lost[shot];
    for (const auto& [feature, why] : m_releasedFeatures)
        if (!features.count(feature)) {
            const auto seen = m_observations->GetByFeature().find(feature);
            if (seen != m_observations->GetByFeature().end())
                for (const auto& [shot, pixel] : seen->second)
                    ++lost[shot];
        }
    const auto& byShot = m_observations->GetByShot();
    for (int id : shots) {
        const auto seen = byShot.find(id);
        int kept = 0;
        if (seen != byShot.end())
            for (const auto& [feature, pixel] : seen->second)
                kept += features.count(feature) ? 1 : 0;
        // A mirrored photograph keeps about half of its markers, fitted by
        // a wrong pose: half lost is too many.
        if (lost[id] >= kept && lost[id] >= kFewestDisagreeing)
            m_disagreeingShots.insert(id);
    }
    // Never the whole solution: then it is wrong, not one photograph.
    if (m_disagreeingShots.size() * 2 >= shots.size()) {
        m_disagreeingShots.clear();
        return;
    }
    for (int id : m_disagreeingShots) {
        UninitializeShot(id, 63);
        m_uncalibratedShots.insert(id);
    }
    if (!m_disagreeingShots.empty())
        CollectInitializedShotIds(m_initializedShots);
}

bool CqvCalibDriver::LeaveOutLoneView(int feature, const std::set<int>& shots) {
    PointNode* node = GetFeatureNode(feature);
    if (!m_observations || !node || !node->IsInitialized())
        return false;
    const auto views = m_observations->GetByFeature().find(feature);
    if (views == m_observations->GetByFeature().end())
        return false;
    std::set<int> seen;
    for (const auto& [shot, pixel] : views->second)
        if (shots.count(shot))
            seen.insert(shot);
    if (seen.size() < 3)
        return false;
    const CqvVect3<double> start = *node->GetData();
    int lone = -1;
    double loneError = 0.0, bestAgreement = kBadFeatureError;
    CqvVect3<double> best = start;
    for (int candidate : seen) {
        std::set<int> others = seen;
        others.erase(candidate);
        SetFeaturePosition(feature, start, 7);
        m_quiet = true;
        const int code = RefineFeature(feature, others);
        m_quiet = false;
        if (code == 2)
            break;
        const std::map<int, double> lengths = ResidualLengths(seen, {feature})[feature];
        double agreement = 0.0;
        for (int shot : others) {
            const auto l = lengths.find(shot);
            agreement = std::max(agreement, l != lengths.end() ? l->second : kBadFeatureError);
        }
        const auto odd = lengths.find(candidate);
        const double error = odd != lengths.end() ? odd->second : 0.0;
        // NaN agrees with nothing: a comparison with it is false.
        if (agreement <= kBadFeatureError && agreement < bestAgreement && error > kBadFeatureError) {
            bestAgreement = agreement;
            lone = candidate;
            loneError = error;
            best = *node->GetData();
        }
    }
    SetFeaturePosition(feature, lone >= 0 ? best : start, 7);
    if (lone < 0)
        return false;
    LeaveOutObservation(lone, feature);
    m_leftOutErrors[{lone, feature}] = loneError;
    return true;
}
