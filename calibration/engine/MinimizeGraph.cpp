/*
 * Turns sets of shot and feature ids into one least-squares problem, runs it and takes it apart
 * again. BuildMinimizationProblem lists the residuals, then the parameter leaves, sets the focal
 * bounds and fills the column tables last, because they store positions in the finished parameter
 * list. MinimizeGraph wraps build, run and release around a minimiser that lives only for the
 * call. The column tables are reached through the class and the engine holds a single minimiser
 * pointer, so one problem must be finished before the next is built.
 */
#include "calibration/engine/MinimizeGraph.h"

#include "calibration/engine/CqvCalibEngine.h"
#include "calibration/engine/CqvMapMapPushBack.h"
#include "calibration/engine/ObservationResiduals.h"
#include "calibration/facade/CqvCalibDriver_Itf.h"
#include "calibration/facade/CqvPtRelation_Itf.h"
#include "calibration/graph/visitors/CqvEEditableParamCollector.h"
#include "calibration/graph/visitors/CqvEMiniParamCollector.h"
#include "calibration/graph/residuals/CqvEMinimizer.h"
#include "calibration/graph/residuals/CqvENodeResidualAngular.h"
#include "calibration/graph/residuals/CqvENodeResidualMotionControl.h"
#include "calibration/graph/residuals/CqvNodeShot.h"

#include <algorithm>
#include <list>
#include <map>
#include <utility>
#include <vector>

namespace {

// The smallest focal length a minimisation may reach, in units of the film
// back width: a field of view of about 176 degrees.
constexpr double kSmallestFocal = 0.01;

// Numbers the leaves under node from firstColumn on, in the collector's order, and maps each
// number to the leaf's position in the parameter list, or to -1 when the leaf is no parameter.
// Leaves A, B, C from column 0, with A at position 4, C at 5 and B held, give 0 to 4, 1 to -1 and
// 2 to 5.
void FillColumns(CqvEMinimizer::ColumnTable& table, CqvENode* node, int firstColumn,
                 const std::map<const CqvENode*, int>& indices) {
    std::list<CqvENode*> leaves;
    CqvEEditableParamCollector collector(leaves);
    collector.Traverse(node);
    std::map<int, int>& columns = table[node];
    int column = firstColumn;
    for (CqvENode* leaf : leaves) {
        const auto found = indices.find(leaf);
        columns[column++] = found == indices.end() ? -1 : found->second;
    }
}

} // namespace

void BuildMinimizationProblem(CqvEMinimizer& minimizer, CqvCalibEngine& engine, CqvCalibDriver_Itf* driver,
                              const std::set<int>& residualShots, const std::set<int>& residualFeatures,
                              const std::set<int>& freeShots, const std::set<int>& freeFeatures,
                              const std::set<int>* heldFeatureShots) {
    // FillColumns replaces entries only for the nodes of this problem, so those of an earlier one
    // would stay behind without this.
    CqvEMinimizer::ShotColumnTable().clear();
    CqvEMinimizer::PointColumnTable().clear();

    // Residuals of the observations, fewest-observed features first.
    CqvObservationTable empty;
    const CqvObservationTable& table = engine.m_observations ? *engine.m_observations : empty;
    CqvMapMapPushBack push(minimizer.m_residuals);
    if (!heldFeatureShots) {
        ForEachObservation(table, *engine.m_shots, *engine.m_features, residualShots, residualFeatures, push);
    } else {
        // A held feature seen by a held shot gives a row without a
        // parameter: only the free features are seen by every shot.
        std::set<int> free, held;
        // With residual features {1, 2, 3} and only 2 free, feature 2 is taken from residualShots,
        // and 1 and 3 from heldFeatureShots.
        for (int id : residualFeatures)
            (freeFeatures.count(id) ? free : held).insert(id);
        ForEachObservation(table, *engine.m_shots, *engine.m_features, residualShots, free, push);
        ForEachObservation(table, *engine.m_shots, *engine.m_features, *heldFeatureShots, held, push);
    }

    // Free usable features in the same order: their private leaves first.
    std::vector<std::pair<std::size_t, int>> order;
    for (int id : residualFeatures) {
        auto* point = dynamic_cast<CqvCalibEngine::PointNode*>(engine.m_features->GetSon(id));
        if (!point || !point->IsInitialized() || !freeFeatures.count(id))
            continue;
        const CqvObservationTable::Observers* observers = table.FindObservers(id);
        order.emplace_back(observers ? observers->size() : 0, id);
    }
    // Sorted by number of observing shots, then by id: features 3, 7 and 9 seen by 5, 2 and 2
    // shots come out as 7, 9, 3. The count takes in every observer in the table, not just the
    // residual shots.
    std::sort(order.begin(), order.end());

    if (driver) {
        std::map<int, CqvPtRelation_Itf*> relations;
        driver->GetPointRelations(relations);
        for (const auto& [id, relation] : relations) {
            if (!relation || relation->GetType() != 4)
                continue;
            std::vector<int> ids;
            relation->GetPointIds(ids);
            auto* node = new CqvENodeResidualAngular<CqvENode*>(engine.m_features,
                                                                std::list<int>(ids.begin(), ids.end()));
            // The node becomes its own father. ReleaseMinimizationProblem removes that
            // self-reference from every residual in the list, so a residual added here must have
            // one.
            node->AddFather(node);
            minimizer.m_residuals.push_back(node);
        }
    }

    if (engine.m_constrainedCameras) {
        std::list<int> bounded;
        for (auto& [id, options] : engine.m_lockTable.shots)
            if (freeShots.count(id) && options.HasBoundedParameter() && engine.m_lockTableShots.count(id))
                bounded.push_back(id);
        if (!bounded.empty()) {
            auto* node = new CqvENodeResidualMotionControl<CqvENode*>(engine.m_shots, &engine, bounded);
            node->AddFather(node);
            minimizer.m_residuals.push_back(node);
        }
    }

    // Both collectors append to the same list, so the order of the four loops below is the order
    // of the parameters: private then shared leaves of the features, then the same for the shots.
    CqvEMiniParamCollector privateLeaves(minimizer.m_parameters, false);
    CqvEMiniParamCollector sharedLeaves(minimizer.m_parameters, true);
    for (const auto& entry : order)
        privateLeaves.Traverse(engine.m_features->GetSon(entry.second));
    for (int id : freeFeatures)
        if (CqvENode* node = engine.m_features->GetSon(id))
            sharedLeaves.Traverse(node);
    for (int id : freeShots)
        if (CqvENode* node = engine.m_shots->GetSon(id))
            privateLeaves.Traverse(node);
    for (int id : freeShots)
        if (CqvENode* node = engine.m_shots->GetSon(id))
            sharedLeaves.Traverse(node);

    // A focal length never crosses zero: past it lies the mirror of the
    // solution (every camera turned half round about its axis), which fits
    // the markers as well and is no camera.
    for (int id : freeShots)
        if (auto* shot = dynamic_cast<CqvNodeShot*>(engine.m_shots->GetSon(id)))
            if (CqvENode* focal = shot->GetSon(CqvENodeCamera::kFocalLength))
                minimizer.SetLowerBound(focal, kSmallestFocal);

    std::map<const CqvENode*, int> indices;
    int index = 0;
    for (CqvENode* leaf : minimizer.m_parameters)
        indices[leaf] = index++;
    for (int id : freeShots)
        if (CqvENode* node = engine.m_shots->GetSon(id))
            FillColumns(CqvEMinimizer::ShotColumnTable(), node, 0, indices);
    // Point leaves are numbered from 11, above columns 0 to 10, so the numbers of a shot and a
    // point stay apart as long as a shot has at most 11 leaves.
    for (int id : freeFeatures)
        if (CqvENode* node = engine.m_features->GetSon(id))
            FillColumns(CqvEMinimizer::PointColumnTable(), node, 11, indices);
}

void ReleaseMinimizationProblem(CqvEMinimizer& minimizer) {
    std::vector<CqvENode*> residuals;
    // The list is emptied before the self-references go, so the minimiser does not list a node
    // that has already been let go.
    residuals.swap(minimizer.m_residuals);
    minimizer.m_parameters.clear();
    for (CqvENode* node : residuals)
        node->RemoveFather(node);
}

int MinimizeGraph(CqvCalibEngine& engine, CqvCalibDriver_Itf* driver, const std::set<int>& residualShots,
                  const std::set<int>& residualFeatures, const std::set<int>& freeShots,
                  const std::set<int>& freeFeatures, double tolerance, bool weighted,
                  const std::set<int>* heldFeatureShots) {
    CqvEMinimizer minimizer(tolerance, &engine, &engine);
    minimizer.SetWeighted(weighted);
    minimizer.SetTraceInterval(1);
    // The engine points at a local object from here on; the pointer is set back to null below,
    // before that object goes out of scope.
    engine.m_minimizer = &minimizer;
    BuildMinimizationProblem(minimizer, engine, driver, residualShots, residualFeatures, freeShots,
                             freeFeatures, heldFeatureShots);
    const int result = minimizer.Run();
    ReleaseMinimizationProblem(minimizer);
    engine.m_minimizer = nullptr;
    return result;
}
