#include "calibration/engine/ObservationResiduals.h"

#include "calibration/engine/CqvMapMapCumulateResidual.h"
#include "calibration/graph/CqvEExtMapMapAccessor.h"
#include "calibration/graph/CqvENodeResidualProj.h"
#include "calibration/graph/CqvENode_ext.h"
#include "calibration/graph/CqvENode_s.h"
#include "calibration/graph/CqvNodeShot.h"
#include "foundation/cameras/CameraGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using PointNode = CqvENode_s<CqvVect3<double>, CqvVect3<double>>;
using ObservationNode = CqvENode_ext<CqvEExtMapMapAccessor<CqvVect2<double>, int>>;

// The initialised shots of the set.
std::map<int, CqvNodeShot*> UsableShots(CqvENodeCompositeMap& shotComposite, const std::set<int>& shots) {
    std::map<int, CqvNodeShot*> usable;
    for (int id : shots) {
        auto* shot = dynamic_cast<CqvNodeShot*>(shotComposite.GetSon(id));
        if (shot && shot->IsInitialized())
            usable.emplace(id, shot);
    }
    return usable;
}

// The initialised features of the set with their nodes, in the order of
// the residuals: (number of observing shots, id), fewest first, then
// ascending id.
std::vector<std::pair<std::pair<std::size_t, int>, PointNode*>>
OrderedFeatures(const CqvObservationTable::Index& byFeature, CqvENodeCompositeMap& featureComposite,
                const std::set<int>& features) {
    std::vector<std::pair<std::pair<std::size_t, int>, PointNode*>> order;
    for (int id : features) {
        auto* point = dynamic_cast<PointNode*>(featureComposite.GetSon(id));
        if (!point || !point->IsInitialized())
            continue;
        const auto found = byFeature.find(id);
        order.push_back({{found == byFeature.end() ? 0 : found->second.size(), id}, point});
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return order;
}

} // namespace

void ForEachObservation(const CqvObservationTable& table, CqvENodeCompositeMap& shotComposite,
                        CqvENodeCompositeMap& featureComposite, const std::set<int>& shots,
                        const std::set<int>& features, CqvMapMapFuncObject<int, int, CqvENode*>& function) {
    const std::map<int, CqvNodeShot*> usableShots = UsableShots(shotComposite, shots);
    const CqvObservationTable::Index& byFeature = table.GetByFeature();
    const auto emit = [&](int feature, int shot) {
        auto* measurement = new ObservationNode(&byFeature, feature, shot);
        auto* residual = new CqvENodeResidualProj(shotComposite.GetSon(shot), measurement,
                                                  featureComposite.GetSon(feature));
        residual->AddFather(residual);
        function.Apply(feature, shot, residual);
    };

    // A few shots among features seen by many (one shot refined against its
    // points): walking every observation of every feature would cost far
    // more than the residuals made, so walk the shots' own observations and
    // sort them into the same order instead.
    const CqvObservationTable::Index& byShot = table.GetByShot();
    std::size_t shotObservations = 0;
    for (const auto& [id, shot] : usableShots) {
        const auto found = byShot.find(id);
        if (found != byShot.end())
            shotObservations += found->second.size();
    }
    const auto order = OrderedFeatures(byFeature, featureComposite, features);
    std::size_t featureObservations = 0;
    for (const auto& entry : order)
        featureObservations += entry.first.first;
    if (2 * shotObservations < featureObservations) {
        struct Entry {
            std::size_t observers;
            int feature, shot;
        };
        std::vector<Entry> entries;
        entries.reserve(shotObservations);
        for (const auto& [id, shot] : usableShots) {
            const auto seen = byShot.find(id);
            if (seen == byShot.end())
                continue;
            for (const auto& [feature, point] : seen->second) {
                if (!features.count(feature))
                    continue;
                auto* node = dynamic_cast<PointNode*>(featureComposite.GetSon(feature));
                const auto observers = byFeature.find(feature);
                if (!node || !node->IsInitialized() || observers == byFeature.end() ||
                    !observers->second.count(id))
                    continue;
                entries.push_back({observers->second.size(), feature, id});
            }
        }
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.observers, a.feature, a.shot) < std::tie(b.observers, b.feature, b.shot);
        });
        for (const Entry& entry : entries)
            emit(entry.feature, entry.shot);
        return;
    }

    for (const auto& [key, node] : order) {
        const int feature = key.second;
        const auto found = byFeature.find(feature);
        if (found == byFeature.end())
            continue;
        for (const auto& [shot, point] : found->second) {
            if (usableShots.count(shot))
                emit(feature, shot);
        }
    }
}

double MeanResidual(const CqvObservationTable& table, CqvENodeCompositeMap& shotComposite,
                    CqvENodeCompositeMap& featureComposite, const std::set<int>& shots,
                    const std::set<int>& features) {
    // The residual nodes' own formula in the same order, without building
    // a node per observation; the shots are looked at through the features'
    // observations, as the mean of one feature is asked for on large sets.
    const CqvObservationTable::Index& byFeature = table.GetByFeature();
    const auto order = OrderedFeatures(byFeature, featureComposite, features);

    int count = 0;
    double sum = 0.0;
    for (const auto& [key, point] : order) {
        const auto found = byFeature.find(key.second);
        if (found == byFeature.end())
            continue;
        for (const auto& [id, observed] : found->second) {
            if (!shots.count(id))
                continue;
            auto* camera = dynamic_cast<CqvNodeShot*>(shotComposite.GetSon(id));
            if (!camera || !camera->IsInitialized())
                continue;
            if (!(camera->GetFlags() & CqvENode::kValid))
                camera->Evaluate();
            if (!(point->GetFlags() & CqvENode::kValid))
                point->Evaluate();
            const CqvENodeCamera::Presented& c = camera->GetPresented();
            const CqvPoint2d e = ProjectWithJacobian(c.rotation, c.center, c.focal, c.aspect, c.distortion,
                                                     CqvPoint2d(c.principalPoint.x, c.principalPoint.y),
                                                     CqvPoint2d(observed.x, observed.y), *point->GetData());
            double squares = 0.0;
            squares += e.x * e.x;
            squares += e.y * e.y;
            ++count;
            sum += std::sqrt(squares);
        }
    }
    if (count < 1)
        return -1.0;
    return sum / count;
}
