// The last word of a run: its solution must reproject the markers it was
// computed from. Features far off their observations are released and the
// solution minimised again; a solution that still does not reproject is a
// failure, never a success.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/ObservationResiduals.h"
#include "calibration/graph/CqvEDataArrayInterface.h"
#include "calibration/graph/CqvENodeCamera.h"
#include "calibration/graph/CqvNodePanoramicShot.h"
#include "foundation/geometry/CqvMatrix33.h"

#include <Eigen/Dense>

#include <algorithm>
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
double ChiSquareLowerQuantile(double freedom, double z) {
    const double a = 2.0 / (9.0 * freedom);
    const double t = 1.0 - a + z * std::sqrt(a);
    return freedom * std::max(t * t * t, 1e-9);
}

// The normal quantile of one-sided 99 %.
constexpr double kNoiseConfidenceZ = -2.326;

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
        std::set<int> release;
        for (int id : figures.bad)
            if (!known.count(id))
                release.insert(id);
        released.insert(release.begin(), release.end());
        // Outliers are a few markers; when most of them are off, the
        // solution itself is wrong. So is a shot that would lose more than
        // half of its markers, or be left with too few to hold it.
        if (release.empty() || 2 * released.size() > all.size())
            return kNotReprojected;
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

double CqvCalibDriver::CentreUncertainty() {
    if (!m_observations)
        return 0.0;
    std::set<int> shotIds;
    CollectInitializedShotIds(shotIds);
    struct Shot {
        CqvVect3<double> centre;
        CqvMatrix33 rotation;
        CqvMatrix23 intrinsic;
        double k = 0.0;
        bool focalFree = false, distortionFree = false;
    };
    // Known points give the solution its frame: not judged here.
    std::map<int, CqvVect3<double>> known;
    if (m_itf)
        m_itf->GetKnownPoints(known, false);
    if (!known.empty())
        return 0.0;
    std::map<int, Shot> shots;
    for (int id : shotIds) {
        // Panoramic shots project otherwise: not judged here.
        if (dynamic_cast<CqvNodePanoramicShot*>(GetShotNode(id)))
            return 0.0;
        CqvDisto1Camera camera;
        if (GetShotCamera(id, camera) != 0)
            continue;
        Shot shot;
        shot.centre = camera.GetInverseMatrix().GetColumn(3);
        shot.rotation = CqvMatrix33::FromMatrix34(camera.GetProjectionMatrix());
        shot.intrinsic = camera.GetIntrinsic();
        shot.k = camera.GetDistortion();
        bool locked = true;
        shot.focalFree = IsShotParameterLocked(id, CqvENodeCamera::kFocalLength, locked) == 0 && !locked;
        locked = true;
        shot.distortionFree = IsShotParameterLocked(id, CqvENodeCamera::kDistortion, locked) == 0 && !locked;
        shots.emplace(id, shot);
    }
    if (shots.size() < 2)
        return 0.0;
    // Observations of placed features in at least two of these shots.
    struct Seen {
        int shot, feature;
        CqvVect2<double> pixel;
    };
    std::vector<Seen> seen;
    std::map<int, CqvVect3<double>> points;
    for (int id : InitialisedFeatures(3)) {
        const auto views = m_observations->GetByFeature().find(id);
        const PointNode* node = GetFeatureNode(id);
        if (views == m_observations->GetByFeature().end() || !node)
            continue;
        std::vector<Seen> mine;
        for (const auto& [shot, pixel] : views->second)
            if (shots.count(shot))
                mine.push_back({shot, id, pixel});
        if (mine.size() < 2)
            continue;
        seen.insert(seen.end(), mine.begin(), mine.end());
        points[id] = *node->GetData();
    }
    // Parameters: per shot 3 centre and 3 rotation increments, one shared
    // focal scale and one shared k1 step when free, 3 per point.
    std::map<int, int> shotColumn, pointColumn;
    int columns = 0;
    bool focal = false, distortion = false;
    for (const auto& [id, shot] : shots) {
        shotColumn[id] = columns;
        columns += 6;
        focal = focal || shot.focalFree;
        distortion = distortion || shot.distortionFree;
    }
    const int focalColumn = focal ? columns++ : -1;
    const int distortionColumn = distortion ? columns++ : -1;
    for (const auto& [id, p] : points) {
        pointColumn[id] = columns;
        columns += 3;
    }
    const int rows = 2 * static_cast<int>(seen.size());
    // Large problems are over-determined many times over, and their dense
    // decomposition would take long: not judged.
    if (columns > kUncertaintyParameters)
        return 0.0;
    // Seven directions (position, orientation, scale) are free.
    if (rows - columns + 7 <= 0)
        return std::numeric_limits<double>::infinity();

    // The residual of one observation, pixels, with parameter steps x.
    auto residual = [&](const Seen& o, const Eigen::VectorXd& x, double out[2]) {
        const Shot& shot = shots.at(o.shot);
        const int c = shotColumn.at(o.shot), q = pointColumn.at(o.feature);
        const Eigen::Vector3d w(x(c + 3), x(c + 4), x(c + 5));
        const double angle = w.norm();
        Eigen::Matrix3d turn = Eigen::Matrix3d::Identity();
        if (angle > 0.0)
            turn = Eigen::AngleAxisd(angle, w / angle).toRotationMatrix();
        const CqvMatrix33& r = shot.rotation;
        Eigen::Matrix3d rotation;
        rotation << r.a00, r.a01, r.a02, r.a10, r.a11, r.a12, r.a20, r.a21, r.a22;
        rotation = rotation * turn.transpose();
        const CqvVect3<double>& p = points.at(o.feature);
        const Eigen::Vector3d d(p.x + x(q) - shot.centre.x - x(c), p.y + x(q + 1) - shot.centre.y - x(c + 1),
                                p.z + x(q + 2) - shot.centre.z - x(c + 2));
        const Eigen::Vector3d inCamera = rotation * d;
        const double scale = shot.focalFree && focalColumn >= 0 ? 1.0 + x(focalColumn) : 1.0;
        const double k = shot.k + (shot.distortionFree && distortionColumn >= 0 ? x(distortionColumn) : 0.0);
        const CqvMatrix23& K = shot.intrinsic;
        const double dx = (o.pixel.x - K.a02) / (K.a00 * scale), dy = (o.pixel.y - K.a12) / (K.a11 * scale);
        const double s = 1.0 + k * (dx * dx + dy * dy);
        // Pixels of the scaled focal length, as the minimisation measures
        // them: otherwise the focal column takes the residual itself.
        out[0] = K.a00 * scale * (dx * s - inCamera.x() / inCamera.z());
        out[1] = K.a00 * scale * (dy * s - inCamera.y() / inCamera.z());
    };
    Eigen::MatrixXd jacobian = Eigen::MatrixXd::Zero(rows, columns);
    Eigen::VectorXd f(rows);
    const Eigen::VectorXd zero = Eigen::VectorXd::Zero(columns);
    for (int i = 0; i < static_cast<int>(seen.size()); ++i)
        residual(seen[static_cast<std::size_t>(i)], zero, &f(2 * i));
    // Each observation depends on its shot's, the shared and its point's
    // parameters only.
    Eigen::VectorXd step = zero;
    for (int i = 0; i < static_cast<int>(seen.size()); ++i) {
        const Seen& o = seen[static_cast<std::size_t>(i)];
        std::vector<int> own;
        for (int k = 0; k < 6; ++k)
            own.push_back(shotColumn.at(o.shot) + k);
        for (int k = 0; k < 3; ++k)
            own.push_back(pointColumn.at(o.feature) + k);
        if (focalColumn >= 0)
            own.push_back(focalColumn);
        if (distortionColumn >= 0)
            own.push_back(distortionColumn);
        for (int j : own) {
            const double h = 1e-6;
            step(j) = h;
            double plus[2], minus[2];
            residual(o, step, plus);
            step(j) = -h;
            residual(o, step, minus);
            step(j) = 0.0;
            jacobian(2 * i, j) = (plus[0] - minus[0]) / (2.0 * h);
            jacobian(2 * i + 1, j) = (plus[1] - minus[1]) / (2.0 * h);
        }
    }
    if (!jacobian.allFinite() || !f.allFinite())
        return std::numeric_limits<double>::infinity();
    // The noise is not known, only estimated from few spare residuals when
    // the markers are few: its variance is taken at the upper end of what
    // the residuals allow (99 %, one-sided), so that a lucky small residual
    // does not pass a loose solution as a precise one.
    const double freedom = static_cast<double>(rows - columns + 7);
    const double variance = f.squaredNorm() / ChiSquareLowerQuantile(freedom, kNoiseConfidenceZ);
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(jacobian.transpose() * jacobian);
    const Eigen::VectorXd values = solver.eigenvalues();
    const Eigen::MatrixXd vectors = solver.eigenvectors();
    Eigen::MatrixXd covariance = Eigen::MatrixXd::Zero(columns, columns);
    const double largest = values(columns - 1);
    for (int j = 7; j < columns; ++j) {
        // A direction the markers do not fix beyond the gauge: undetermined.
        if (!(values(j) > 1e-12 * largest))
            return std::numeric_limits<double>::infinity();
        covariance += vectors.col(j) * vectors.col(j).transpose() / values(j);
    }
    covariance *= variance;
    double size = 0.0;
    for (const auto& [a, sa] : shots)
        for (const auto& [b, sb] : shots) {
            const CqvVect3<double> d = sa.centre - sb.centre;
            size = std::max(size, std::sqrt(d.Dot(d)));
        }
    if (!(size > 0.0))
        return std::numeric_limits<double>::infinity();
    double worst = 0.0;
    for (const auto& [id, c] : shotColumn)
        worst = std::max(worst,
                         std::sqrt(covariance(c, c) + covariance(c + 1, c + 1) + covariance(c + 2, c + 2)));
    return worst / size;
}
