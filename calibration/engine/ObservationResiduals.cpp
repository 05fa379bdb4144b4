#include "calibration/engine/ObservationResiduals.h"

#include "calibration/engine/CqvMapMapCumulateResidual.h"
#include "calibration/graph/CqvEExtMapMapAccessor.h"
#include "calibration/graph/CqvENodeResidualProj.h"
#include "calibration/graph/CqvENode_ext.h"
#include "calibration/graph/CqvENode_s.h"
#include "calibration/graph/CqvNodeShot.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using PointNode = CqvENode_s<CqvVect3<double>, CqvVect3<double>>;
using ObservationNode = CqvENode_ext<CqvEExtMapMapAccessor<CqvVect2<double>, int>>;

} // namespace

void ForEachObservation(const CqvObservationTable& table, CqvENodeCompositeMap& shotComposite,
                        CqvENodeCompositeMap& featureComposite, const std::set<int>& shots,
                        const std::set<int>& features, CqvMapMapFuncObject<int, int, CqvENode*>& function) {
    std::set<int> usableShots;
    for (int id : shots) {
        auto* shot = dynamic_cast<CqvNodeShot*>(shotComposite.GetSon(id));
        if (shot && shot->IsInitialized())
            usableShots.insert(id);
    }
    const CqvObservationTable::Index& byFeature = table.GetByFeature();
    // (number of observing shots, id): fewest first, then ascending id.
    std::vector<std::pair<std::size_t, int>> order;
    for (int id : features) {
        auto* point = dynamic_cast<PointNode*>(featureComposite.GetSon(id));
        if (!point || !point->IsInitialized())
            continue;
        const auto found = byFeature.find(id);
        order.emplace_back(found == byFeature.end() ? 0 : found->second.size(), id);
    }
    std::sort(order.begin(), order.end());

    for (const auto& [count, feature] : order) {
        const auto found = byFeature.find(feature);
        if (found == byFeature.end())
            continue;
        for (const auto& [shot, point] : found->second) {
            if (!usableShots.count(shot))
                continue;
            auto* measurement = new ObservationNode(&byFeature, feature, shot);
            auto* residual = new CqvENodeResidualProj(shotComposite.GetSon(shot), measurement,
                                                      featureComposite.GetSon(feature));
            residual->AddFather(residual);
            function.Apply(feature, shot, residual);
        }
    }
}

double MeanResidual(const CqvObservationTable& table, CqvENodeCompositeMap& shotComposite,
                    CqvENodeCompositeMap& featureComposite, const std::set<int>& shots,
                    const std::set<int>& features) {
    int count = 0;
    double sum = 0.0;
    CqvMapMapCumulateResidual cumulate(&count, &sum);
    ForEachObservation(table, shotComposite, featureComposite, shots, features, cumulate);
    if (count < 1)
        return -1.0;
    return sum / count;
}
