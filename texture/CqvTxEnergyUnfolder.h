// Unfolds a patch by minimising an energy over the points' (u, v): each
// triangle keeps its surface area, the u and v directions stay
// perpendicular on the surface, and a smoothing term holds every point
// near the weighted mean of its neighbours. Minimize starts from a
// conformal map (or the patch's own layout when that is already better)
// and takes sparse Gauss-Newton steps that never turn a triangle over and
// stay within bounds of the conformal map's stretch and angle distortion;
// a result with flipped or crossing triangles gives way to the conformal
// map, then to the start. The progress operations stay for a subclass to
// answer.
#pragma once

#include "foundation/geometry/CqvVect2.h"
#include "texture/CqvTxEnergyUnfolderChart.h"
#include "texture/CqvTxUnfolder.h"

#include <vector>

class CqvTxPoint2D;
class CqvTxUVPatch;

class CqvTxEnergyUnfolder : public CqvTxUnfolder {
public:
    // Solver steps of one Minimize at most.
    static constexpr int kMaxIterations = 30;
    // How far the minimised chart may stretch beyond the conformal map
    // (Sander's L2 stretch): the area terms would otherwise trade any
    // amount of stretch for evenly sized triangles.
    static constexpr double kStretchAllowance = 1.05;
    // How far its angle distortion may grow beyond the conformal map's:
    // the area-weighted mean, and the 99th percentile. Shear at constant
    // area costs the L2 stretch little, yet halves the resolution one way.
    static constexpr double kAngleMeanAllowance = 1.02;
    static constexpr double kAngleHighAllowance = 1.1;
    // The largest L2 stretch a chart keeps whatever its conformal map's:
    // beyond it a conformal map gives part of the chart (a limb, say) a
    // small fraction of its share of the texels, and the area terms cannot
    // take it far from there. The partition splits a chart whose conformal
    // map stretches more.
    static constexpr double kStretchLimit = 1.5;
    // What Minimize answers when the layout it keeps flips, crosses itself,
    // stretches beyond kStretchAllowance times kStretchLimit or, as the
    // start, lies beyond the conformal map's bounds: no flat map it found
    // fits.
    static constexpr int kOutOfBounds = 2;
    // Steps that share one factorisation on a chart of at most
    // kSmallChart faces; on larger charts a factorisation costs many steps
    // and one serves them all.
    static constexpr int kRefactorEvery = 2;
    static constexpr int kSmallChart = 2000;

    explicit CqvTxEnergyUnfolder(CqvTxUVPatch* patch) : m_patch(patch) {}

    void Unfold() override;
    // 0 done, -1 cancelled, kOutOfBounds when the layout kept is no fit.
    int Minimize() override;
    double GetEnergy() const;
    // The conformal map alone, written to the points' (u, v); false, the
    // coordinates unchanged, when it cannot be solved. Unfold must have run.
    bool LayConformal();
    // False when the conformal map, laid as LayConformal does, turns a face
    // with an area over or crosses itself (no flat map keeps the chart's
    // angles then without overlapping itself), or stretches beyond
    // kStretchLimit. A map that cannot be solved gives nothing to judge
    // by: true.
    bool ConformalFits();
    // One pass over all points, each moved to the minimiser of its own
    // share; false when a coordinate diverged, the points after it keeping
    // their coordinates.
    bool Sweep();

    double GetSmoothingWeight() const { return m_smoothingWeight; }
    double GetAreaWeight() const { return m_areaWeight; }
    double GetShapeWeight() const { return m_shapeWeight; }
    double GetThreshold() const { return m_threshold; }
    // Solver steps taken by the last Minimize.
    int GetIterationCount() const { return m_iterations; }
    // Sparse factorisations made by the last Minimize.
    int GetFactorisationCount() const { return m_factorisations; }
    // What the last Minimize kept: the minimised energy, the conformal map
    // (the energy's result flipped or crossed), or the starting layout.
    enum class Result { None, Energy, Conformal, Start };
    Result GetResult() const { return m_result; }
    // Whether the last Minimize kept a clean layout within the bounds.
    bool IsWithinBounds() const { return m_withinBounds; }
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
    // The packed points and faces as the sparse solver reads them.
    void PackChart();
    // No flipped face and no crossing edges with the packed coordinates
    // written to the points; up asks all faces to turn counter-clockwise,
    // else one way suffices.
    bool CleanLayout(bool up);

    CqvTxUVPatch* m_patch;
    double m_smoothingWeight = 0.0;
    double m_areaWeight = 0.0;
    double m_shapeWeight = 0.0;
    const double m_smoothingSetting = 50.0;
    const double m_areaSetting = 100.0;
    const double m_shapeSetting = 100.0;
    double m_threshold = 0.5;
    int m_iterations = 0;
    int m_factorisations = 0;
    Result m_result = Result::None;
    bool m_withinBounds = false;
    CqvTxChart m_chart;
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
