// Key shots of a run of shots: every image is cut into a grid of cells, and a
// segment of shots ends where the picture has changed enough, too few
// features survive or an image sequence ends. Both ends of every segment
// become key shots.
#pragma once

#include "foundation/geometry/CqvVect2.h"

#include <map>
#include <set>
#include <vector>

class CqvCalibDriver_Itf;

class CqvKeyShotSelector {
public:
    using Observations = std::map<int, std::map<int, CqvVect2<double>>>;
    using Grid = std::map<int, std::map<int, std::set<int>>>;

    // Positions outside the image (or not finite) go to cell -1, which no
    // grid position of the image uses.
    void BuildCellGrid(int n, int first, int last);
    void UpdateCellCounts(int s0, int i, int c, bool atStart, int& remaining, int& alive, int& changes);
    // sqrt of the summed squared residuals of the affine fit from A's points
    // to B's, stored at residuals[index]; -1 when no fit can be made.
    double AffineResidual(int index, int a, int b);
    // The number of key shots; 0 without a start shot, -1 when cancelled.
    int SelectKeyShots(int minimumCount, float threshold, CqvCalibDriver_Itf* itf);

    std::vector<double> m_residuals;
    std::set<int> m_keyShots;
    // Not owned.
    const Observations* m_observations = nullptr;
    Grid m_grid;
    int m_firstShot = 0;
    int m_lastShot = 0;
    int m_width = 0;
    int m_height = 0;

private:
    const std::map<int, CqvVect2<double>>& ObservationsOf(int shot) const;
    const std::set<int>& Cell(int shot, int cell) const;
};
