#include "calibration/engine/ObservationResiduals.h"

#include "calibration/engine/CqvMapMapCumulateResidual.h"
#include "calibration/graph/CqvEExtMapMapAccessor.h"
#include "calibration/graph/CqvENodeResidualProj.h"
#include "calibration/graph/CqvENode_ext.h"
#include "calibration/graph/CqvENode_s.h"
#include "calibration/graph/CqvNodeShot.h"
#include "foundation/CameraGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>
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
    // The residual nodes' own formula in the same order, without building
    // a node per observation.
    std::map<int, CqvNodeShot*> usableShots;
    for (int id : shots) {
        auto* shot = dynamic_cast<CqvNodeShot*>(shotComposite.GetSon(id));
        if (shot && shot->IsInitialized())
            usableShots.emplace(id, shot);
    }
    const CqvObservationTable::Index& byFeature = table.GetByFeature();
    std::vector<std::pair<std::size_t, int>> order;
    std::map<int, PointNode*> points;
    for (int id : features) {
        auto* point = dynamic_cast<PointNode*>(featureComposite.GetSon(id));
        if (!point || !point->IsInitialized())
            continue;
        const auto found = byFeature.find(id);
        order.emplace_back(found == byFeature.end() ? 0 : found->second.size(), id);
        points.emplace(id, point);
    }
    std::sort(order.begin(), order.end());

    int count = 0;
    double sum = 0.0;
    for (const auto& [observers, feature] : order) {
        const auto found = byFeature.find(feature);
        if (found == byFeature.end())
            continue;
        PointNode* point = points.at(feature);
        for (const auto& [id, observed] : found->second) {
            const auto shot = usableShots.find(id);
            if (shot == usableShots.end())
                continue;
            CqvNodeShot* camera = shot->second;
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
