// The image observations of a calibration problem, by shot and by feature;
// both views are filled together.
#pragma once

#include "foundation/geometry/CqvVect2.h"

#include <map>
#include <unordered_map>
#include <vector>

class CqvObservationTable {
public:
    using Index = std::map<int, std::map<int, CqvVect2<double>>>;
    struct Observer {
        int shot;
        CqvVect2<double> point;
    };
    // A feature's observations in ascending shot order.
    using Observers = std::vector<Observer>;

    // Overwrites an earlier observation of the feature in the shot.
    void AddObservation(int shot, int feature, const CqvVect2<double>& point);
    // Removes every observation of the feature; the shots keep their
    // (possibly empty) entries. Always true.
    bool RemoveFeatureObservations(int feature);
    // Removes one observation; false when there was none. Entries left
    // empty stay.
    bool RemoveObservation(int shot, int feature);

    // shot -> feature -> image point.
    const Index& GetByShot() const { return m_byShot; }
    // feature -> shot -> image point.
    const Index& GetByFeature() const { return m_byFeature; }
    // The by-feature view of one feature in one array, for the walks made at
    // every minimisation; null when the by-feature view has no entry for it.
    const Observers* FindObservers(int feature) const {
        const auto found = m_observers.find(feature);
        return found == m_observers.end() ? nullptr : &found->second;
    }

private:
    Index m_byShot;
    Index m_byFeature;
    std::unordered_map<int, Observers> m_observers;
};
