// The image observations of a calibration problem, by shot and by feature;
// both views are filled together.
#pragma once

#include "foundation/geometry/CqvVect2.h"

#include <map>

class CqvObservationTable {
public:
    using Index = std::map<int, std::map<int, CqvVect2<double>>>;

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

private:
    Index m_byShot;
    Index m_byFeature;
};
