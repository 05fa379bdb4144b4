#include "calibration/engine/ObservationResiduals.h"

#include "calibration/engine/CqvMapMapCumulateResidual.h"
#include "calibration/graph/nodes/CqvEExtMapMapAccessor.h"
#include "calibration/graph/nodes/CqvENodeCast.h"
#include "calibration/graph/residuals/CqvENodeResidualProj.h"
#include "calibration/graph/residuals/CqvENode_ext.h"
#include "calibration/graph/residuals/CqvENode_s.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "foundation/cameras/CameraGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using PointNode = CqvENode_s<CqvVect3<double>, CqvVect3<double>>;
using ObservationNode = CqvENode_ext<CqvEExtMapMapAccessor<CqvVect2<double>, int>>;

// The initialised shots of the set with their nodes, ascending id.
struct UsableShot {
    int id;
    CqvENode* node;
    CqvNodeShot* shot;
};
using UsableShots = std::vector<UsableShot>;
// The shot of a node, known by its exact type before any cast across the
// bases: looked at for every shot of every problem.
CqvNodeShot* ShotOf(CqvENode* node) {
    return CastExpecting<CqvNodeShot, CqvNodeShot>(node);
}

PointNode* PointOf(CqvENode* node) {
    return CastExpecting<PointNode, PointNode>(node);
}

UsableShots FindUsableShots(CqvENodeCompositeMap& shotComposite, const std::set<int>& shots) {
    UsableShots usable;
    for (int id : shots) {
        CqvENode* node = shotComposite.GetSon(id);
        auto* shot = ShotOf(node);
        if (shot && shot->IsInitialized())
            usable.push_back({id, node, shot});
    }
    return usable;
}

const UsableShot* FindUsable(const UsableShots& usable, int id) {
    const auto found = std::lower_bound(usable.begin(), usable.end(), id,
                                        [](const UsableShot& a, int b) { return a.id < b; });
    return found != usable.end() && found->id == id ? &*found : nullptr;
}

struct OrderedFeature {
    std::pair<std::size_t, int> key; // (number of observing shots, id)
    PointNode* point;
    CqvENode* node;
    const CqvObservationTable::Observers* observed; // null when none
};

// The initialised features of the set with their nodes, in the order of
// the residuals: fewest observing shots first, then ascending id.
std::vector<OrderedFeature> OrderedFeatures(const CqvObservationTable& table,
                                            CqvENodeCompositeMap& featureComposite,
                                            const std::set<int>& features) {
    std::vector<OrderedFeature> order;
    for (int id : features) {
        CqvENode* node = featureComposite.GetSon(id);
        auto* point = PointOf(node);
        if (!point || !point->IsInitialized())
            continue;
        const CqvObservationTable::Observers* observers = table.FindObservers(id);
        order.push_back({{observers ? observers->size() : 0, id}, point, node, observers});
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return order;
}

} // namespace

void ForEachObservation(const CqvObservationTable& table, CqvENodeCompositeMap& shotComposite,
                        CqvENodeCompositeMap& featureComposite, const std::set<int>& shots,
                        const std::set<int>& features, CqvMapMapFuncObject<int, int, CqvENode*>& function) {
    const CqvObservationTable::Index& byFeature = table.GetByFeature();
    const auto emit = [&](int feature, int shot, CqvENode* shotNode, CqvENode* pointNode,
                          const CqvVect2<double>& observed) {
        auto* measurement = new ObservationNode(&byFeature, feature, shot);
        measurement->PresetValue(observed);
        auto* residual = new CqvENodeResidualProj(shotNode, measurement, pointNode);
        residual->AddFather(residual);
        function.Apply(feature, shot, residual);
    };

    // A few shots among features seen by many (one shot refined against its
    // points): walking every observation of every feature would cost far
    // more than the residuals made, so walk the shots' own observations and
    // sort them into the same order instead.
    // The usable shots are looked at in ascending id only until their
    // observations settle that the features are walked (a feature refined
    // among many shots needs few of them); the others as the walk meets them.
    const CqvObservationTable::Index& byShot = table.GetByShot();
    const auto order = OrderedFeatures(table, featureComposite, features);
    std::size_t featureObservations = 0;
    for (const auto& entry : order)
        featureObservations += entry.key.first;
    UsableShots usableShots; // of the shots before `unseen`
    std::size_t shotObservations = 0;
    auto unseen = shots.begin();
    for (; unseen != shots.end() && 2 * shotObservations < featureObservations; ++unseen) {
        CqvENode* node = shotComposite.GetSon(*unseen);
        CqvNodeShot* shot = ShotOf(node);
        if (!shot || !shot->IsInitialized())
            continue;
        usableShots.push_back({*unseen, node, shot});
        const auto found = byShot.find(*unseen);
        if (found != byShot.end())
            shotObservations += found->second.size();
    }
    if (2 * shotObservations < featureObservations) {
        struct Entry {
            std::size_t observers;
            int feature, shot;
            CqvENode *shotNode, *pointNode;
            const CqvVect2<double>* observed;
        };
        std::vector<Entry> entries;
        entries.reserve(shotObservations);
        for (const UsableShot& usable : usableShots) {
            const int id = usable.id;
            const auto seen = byShot.find(id);
            if (seen == byShot.end())
                continue;
            for (const auto& [feature, point] : seen->second) {
                if (!features.count(feature))
                    continue;
                CqvENode* pointNode = featureComposite.GetSon(feature);
                auto* node = PointOf(pointNode);
                const CqvObservationTable::Observers* observers = table.FindObservers(feature);
                if (!node || !node->IsInitialized() || !observers)
                    continue;
                const auto observation = std::lower_bound(
                    observers->begin(), observers->end(), id,
                    [](const CqvObservationTable::Observer& o, int shot) { return o.shot < shot; });
                if (observation == observers->end() || observation->shot != id)
                    continue;
                entries.push_back({observers->size(), feature, id, usable.node, pointNode, &observation->point});
            }
        }
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.observers, a.feature, a.shot) < std::tie(b.observers, b.feature, b.shot);
        });
        for (const Entry& entry : entries)
            emit(entry.feature, entry.shot, entry.shotNode, entry.pointNode, *entry.observed);
        return;
    }

    // Shots from `unseen` on: usable or not (null), found once each.
    std::unordered_map<int, UsableShot> later;
    const auto usableShot = [&](int id) -> const UsableShot* {
        if (unseen == shots.end() || id < *unseen)
            return FindUsable(usableShots, id);
        auto [found, added] = later.try_emplace(id, UsableShot{id, nullptr, nullptr});
        if (added && shots.count(id)) {
            CqvENode* node = shotComposite.GetSon(id);
            CqvNodeShot* shot = ShotOf(node);
            if (shot && shot->IsInitialized())
                found->second = {id, node, shot};
        }
        return found->second.shot ? &found->second : nullptr;
    };
    for (const OrderedFeature& entry : order) {
        if (!entry.observed)
            continue;
        for (const CqvObservationTable::Observer& o : *entry.observed)
            if (const UsableShot* usable = usableShot(o.shot))
                emit(entry.key.second, o.shot, usable->node, entry.node, o.point);
    }
}

double MeanResidual(const CqvObservationTable& table, CqvENodeCompositeMap& shotComposite,
                    CqvENodeCompositeMap& featureComposite, const std::set<int>& shots,
                    const std::set<int>& features) {
    // The residual nodes' own formula in the same order, without building
    // a node per observation; the shots are looked at through the features'
    // observations, as the mean of one feature is asked for on large sets.
    const auto order = OrderedFeatures(table, featureComposite, features);

    // Many observations: the usable shots are found once, not at each.
    std::size_t observations = 0;
    for (const OrderedFeature& entry : order)
        observations += entry.key.first;
    const bool once = shots.size() < observations;
    const UsableShots usableShots = once ? FindUsableShots(shotComposite, shots) : UsableShots();

    int count = 0;
    double sum = 0.0;
    for (const OrderedFeature& entry : order) {
        if (!entry.observed)
            continue;
        PointNode* point = entry.point;
        for (const CqvObservationTable::Observer& o : *entry.observed) {
            const int id = o.shot;
            const CqvVect2<double>& observed = o.point;
            CqvNodeShot* camera = nullptr;
            if (once) {
                const UsableShot* usable = FindUsable(usableShots, id);
                camera = usable ? usable->shot : nullptr;
            } else if (shots.count(id)) {
                camera = ShotOf(shotComposite.GetSon(id));
                if (camera && !camera->IsInitialized())
                    camera = nullptr;
            }
            if (!camera)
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
