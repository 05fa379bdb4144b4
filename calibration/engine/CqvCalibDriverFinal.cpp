// The last pass over the features with every camera held: the features still
// without a position are triangulated, then each group of features tied by
// point relations is refined on its own.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/ObservationResiduals.h"

#include <algorithm>
#include <vector>

int CqvCalibDriver::FinalMinimisation(int filter) {
    std::set<int> shots;
    CollectInitializedShotIds(shots);
    std::set<int> features;
    CollectFeatureIds(features);
    if (m_itf)
        m_itf->RemoveExcludedPoints(features, filter, 0);
    m_progress.m_phase = 6;
    m_progress.m_hasRms = false;

    TriangulateFeatures(features, false);
    if (m_cancelled)
        return 2;
    ApplyFeatureConstraints();
    std::set<int> initialised;
    CollectInitializedFeatureIds(initialised);

    std::vector<std::set<int>> groups;
    if (m_itf) {
        std::map<int, CqvPtRelation_Itf*> relations;
        m_itf->GetPointRelations(relations);
        for (const auto& [id, relation] : relations) {
            std::vector<int> listed;
            if (relation)
                relation->GetPointIds(listed);
            groups.emplace_back(listed.begin(), listed.end());
        }
    }
    for (int id : initialised)
        groups.push_back({id});
    MergeOverlappingGroups(groups);

    auto meanResidual = [&](const std::set<int>& of) {
        return m_observations ? MeanResidual(*m_observations, *m_shots, *m_features, shots, of) : -1.0;
    };
    m_progress.m_hasRms = true;
    m_progress.m_rms = meanResidual(initialised);
    m_progress.m_hasCount = true;
    m_progress.m_remaining = static_cast<int>(initialised.size());
    if (!SendProgress())
        return 2;

    for (const std::set<int>& group : groups) {
        if (group.empty())
            continue;
        if (RefineFeatures(group, shots) == 2)
            return 2;
        m_progress.m_rms = meanResidual(group);
        const int size = static_cast<int>(group.size());
        m_progress.m_done += size;
        m_progress.m_remaining -= size;
        if (!SendProgress())
            return 2;
    }
    return 0;
}

void CqvCalibDriver::MergeOverlappingGroups(std::vector<std::set<int>>& groups) {
    auto shares = [](const std::set<int>& a, const std::set<int>& b) {
        auto i = a.begin();
        auto j = b.begin();
        while (i != a.end() && j != b.end()) {
            if (*i < *j)
                ++i;
            else if (*j < *i)
                ++j;
            else
                return true;
        }
        return false;
    };
    for (;;) {
        bool merged = false;
        for (std::size_t g = 0; g < groups.size(); ++g)
            for (std::size_t h = g + 1; h < groups.size(); ++h)
                if (!groups[g].empty() && shares(groups[g], groups[h])) {
                    groups[g].insert(groups[h].begin(), groups[h].end());
                    groups[h].clear();
                    merged = true;
                }
        groups.erase(
            std::remove_if(groups.begin(), groups.end(), [](const std::set<int>& g) { return g.empty(); }),
            groups.end());
        if (!merged)
            return;
    }
}
