/*
 * Keeps the by-shot and by-feature maps in step: a point written to or erased from one is written
 * to or erased from the other.
 */
#include "calibration/graph/CqvObservationTable.h"

void CqvObservationTable::AddObservation(int shot, int feature, const CqvVect2<double>& point) {
    m_byShot[shot][feature] = point;
    m_byFeature[feature][shot] = point;
}

bool CqvObservationTable::RemoveFeatureObservations(int feature) {
    const auto found = m_byFeature.find(feature);
    if (found == m_byFeature.end())
        return true;
    // The feature's own entry names the shots to clean, which saves a scan of every shot.
    for (const auto& [shot, point] : found->second) {
        const auto byShot = m_byShot.find(shot);
        if (byShot != m_byShot.end())
            byShot->second.erase(feature);
    }
    m_byFeature.erase(found);
    return true;
}

bool CqvObservationTable::RemoveObservation(int shot, int feature) {
    const auto byShot = m_byShot.find(shot);
    const auto byFeature = m_byFeature.find(feature);
    // The erase stands last, so it runs only when both outer entries exist.
    if (byShot == m_byShot.end() || byFeature == m_byFeature.end() || !byShot->second.erase(feature))
        return false;
    byFeature->second.erase(shot);
    return true;
}
