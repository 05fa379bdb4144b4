/*
 * Holds each observation in three views: two nested maps and, per feature, an array sorted by
 * shot. Adding and removing update all three together, and the binary search in FindShot relies on
 * the array order that AddObservation keeps.
 */
#include "calibration/graph/residuals/CqvObservationTable.h"

#include <algorithm>

namespace {

CqvObservationTable::Observers::iterator FindShot(CqvObservationTable::Observers& observers, int shot) {
    return std::lower_bound(observers.begin(), observers.end(), shot,
                            [](const CqvObservationTable::Observer& o, int s) { return o.shot < s; });
}

} // namespace

void CqvObservationTable::AddObservation(int shot, int feature, const CqvVect2<double>& point) {
    m_byShot[shot][feature] = point;
    m_byFeature[feature][shot] = point;
    CqvObservationTable::Observers& observers = m_observers[feature];
    // Shots that arrive in ascending order are appended without a search.
    if (observers.empty() || observers.back().shot < shot) {
        observers.push_back({shot, point});
        return;
    }
    // With shots 1 and 4 stored, shot 3 finds the entry of 4 and goes in before it; shot 4 only
    // has its point replaced.
    const auto at = FindShot(observers, shot);
    if (at != observers.end() && at->shot == shot)
        at->point = point;
    else
        observers.insert(at, {shot, point});
}

bool CqvObservationTable::RemoveFeatureObservations(int feature) {
    const auto found = m_byFeature.find(feature);
    if (found == m_byFeature.end())
        return true;
    // The by-feature entry names the shots to visit, so it is erased only after this loop.
    for (const auto& [shot, point] : found->second) {
        const auto byShot = m_byShot.find(shot);
        if (byShot != m_byShot.end())
            byShot->second.erase(feature);
    }
    m_byFeature.erase(found);
    m_observers.erase(feature);
    return true;
}

bool CqvObservationTable::RemoveObservation(int shot, int feature) {
    const auto byShot = m_byShot.find(shot);
    const auto byFeature = m_byFeature.find(feature);
    // The last operand does the by-shot removal itself, and its count tells whether the
    // observation existed.
    if (byShot == m_byShot.end() || byFeature == m_byFeature.end() || !byShot->second.erase(feature))
        return false;
    byFeature->second.erase(shot);
    const auto observers = m_observers.find(feature);
    if (observers != m_observers.end()) {
        const auto at = FindShot(observers->second, shot);
        if (at != observers->second.end() && at->shot == shot)
            observers->second.erase(at);
    }
    return true;
}
