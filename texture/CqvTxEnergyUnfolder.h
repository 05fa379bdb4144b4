// Unfolds a patch by minimising an energy over the points' (u, v): each
// triangle keeps its surface area, the u and v directions stay
// perpendicular on the surface, and a smoothing term holds every point
// near the weighted mean of its neighbours. The progress operations stay
// for a subclass to answer.
#pragma once

#include "foundation/CqvVect2.h"
#include "texture/CqvTxUnfolder.h"

#include <vector>

class CqvTxPoint2D;
class CqvTxUVPatch;

class CqvTxEnergyUnfolder : public CqvTxUnfolder {
public:
    // Sweeps of one Minimize at most.
    static constexpr int kMaxSweeps = 1000;

    explicit CqvTxEnergyUnfolder(CqvTxUVPatch* patch) : m_patch(patch) {}

    void Unfold() override;
    int Minimize() override;
    double GetEnergy() const;
    // One pass over all points; false when a coordinate diverged, the
    // points after it keeping their coordinates.
    bool Sweep();

    double GetSmoothingWeight() const { return m_smoothingWeight; }
    double GetAreaWeight() const { return m_areaWeight; }
    double GetShapeWeight() const { return m_shapeWeight; }
    double GetThreshold() const { return m_threshold; }
    // Sweeps run by the last Minimize.
    int GetSweepCount() const { return m_sweeps; }
    CqvTxUVPatch* GetPatch() const { return m_patch; }

private:
    // One face of a point as its sweep reads it: the next and the one after
    // (N and A), the face's area field and inverse square, and the rest
    // shape of the point's corner.
    struct Corner {
        int next, after;
        double area, inverseSquare, h, o, l;
    };
    // The sweeps run on a packed copy of the patch's coordinates and
    // neighbourhoods (the patch's lists are pointer walks); the coordinates
    // go back to the points before anyone else reads them.
    void Pack();
    void LoadCoordinates();
    void StoreCoordinates();
    bool SweepPacked();

    CqvTxUVPatch* m_patch;
    double m_smoothingWeight = 0.0;
    double m_areaWeight = 0.0;
    double m_shapeWeight = 0.0;
    const double m_smoothingSetting = 50.0;
    const double m_areaSetting = 100.0;
    const double m_shapeSetting = 100.0;
    double m_threshold = 0.5;
    int m_sweeps = 0;
    std::vector<double> m_u, m_v, m_weightSum;
    std::vector<int> m_neighbourStart, m_neighbour;
    std::vector<double> m_neighbourWeight;
    std::vector<int> m_cornerStart;
    std::vector<Corner> m_corners;
};

double GetSmoothingEnergy(const CqvTxUVPatch* patch);
double GetAreaEnergy(const CqvTxUVPatch* patch);
double GetShapeEnergy(const CqvTxUVPatch* patch);
// Weighted mean of the (u, v) of the point's neighbours; the point's own
// (u, v) when its edges weigh nothing.
CqvVect2<double> GetNeighbourAverage(const CqvTxPoint2D* point);
void UpdateWeightSums(CqvTxUVPatch* patch);
