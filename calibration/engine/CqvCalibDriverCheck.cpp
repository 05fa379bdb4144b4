// The last word of a run: its solution must reproject the markers it was
// computed from. Features far off their observations are released and the
// solution minimised again; a solution that still does not reproject is a
// failure, never a success.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/ObservationResiduals.h"
#include "calibration/graph/CqvEDataArrayInterface.h"

#include <cmath>
#include <vector>

namespace {

// The residual length of every observation, by feature.
class ResidualLengths : public CqvMapMapFuncObject<int, int, CqvENode*> {
public:
    int Apply(const int& feature, const int&, CqvENode* const& node) override {
        if (!node)
            return 0;
        node->Evaluate();
        if (const auto* values = dynamic_cast<const CqvEDataArrayInterface*>(node)) {
            std::vector<double> data(static_cast<std::size_t>(values->GetDataSize()));
            values->CopyToArray(data.data(), 0);
            double squares = 0.0;
            for (double v : data)
                squares += v * v;
            lengths[feature].push_back(std::sqrt(squares));
        }
        node->RemoveFather(node);
        return 0;
    }
    std::map<int, std::vector<double>> lengths;
};

} // namespace

CqvCalibDriver::ReprojectionFigures CqvCalibDriver::MeasureReprojection(const std::set<int>& shots,
                                                                        const std::set<int>& features) {
    ReprojectionFigures figures;
    if (!m_observations)
        return figures;
    ResidualLengths collect;
    ForEachObservation(*m_observations, *m_shots, *m_features, shots, features, collect);
    double squares = 0.0;
    int count = 0;
    for (const auto& [feature, lengths] : collect.lengths) {
        double sum = 0.0;
        for (double l : lengths) {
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
    ReprojectionFigures figures = MeasureReprojection(shots, features);
    if (figures.observations == 0)
        return kNotReprojected;
    if (figures.bad.empty() && figures.rms <= kBadFeatureError)
        return 0;

    // Known points stay: their positions are the user's.
    std::map<int, CqvVect3<double>> known;
    if (m_itf)
        m_itf->GetKnownPoints(known, true);
    std::set<int> release;
    for (int id : figures.bad)
        if (!known.count(id))
            release.insert(id);
    // Outliers are a few markers; when most of them are off, the solution
    // itself is wrong. So is a shot that would lose more than half of its
    // markers, or be left with too few to hold it.
    if (release.empty() || 2 * release.size() > features.size())
        return kNotReprojected;
    if (m_observations) {
        const auto& byShot = m_observations->GetByShot();
        for (int shot : shots) {
            const auto seen = byShot.find(shot);
            if (seen == byShot.end())
                continue;
            int before = 0, after = 0;
            for (const auto& [id, position] : seen->second) {
                if (!features.count(id))
                    continue;
                ++before;
                after += release.count(id) ? 0 : 1;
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
    if (figures.observations == 0 || !figures.bad.empty() || !(figures.rms <= kBadFeatureError))
        return kNotReprojected;
    return 0;
}
