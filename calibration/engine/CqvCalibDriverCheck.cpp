// The last word of a run: its solution must reproject the markers it was
// computed from. Features far off their observations are released and the
// solution minimised again; a solution that still does not reproject is a
// failure, never a success.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/ObservationResiduals.h"
#include "calibration/graph/CqvEDataArrayInterface.h"

#include <algorithm>
#include <cmath>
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
