// The sparse solves behind the energy unfolder, on a packed copy of a
// patch: a least-squares conformal map as the start, then damped
// Gauss-Newton steps on the unfolder's energy that never turn a triangle
// over. One sparsity pattern (the points sharing a face, u and v coupled)
// and one symbolic factorisation serve every solve of a patch.
#pragma once

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include "texture/CqvTxEnergyUnfolderChart.h"

#include <cmath>
#include <vector>

class CqvTxEnergySolver {
public:
    // How far a layout is from the surface: Sander's L2 stretch, and the
    // angle distortion of the faces (the larger singular value of a face's
    // map over the smaller) as its mean and its 99th percentile, both
    // weighted by surface area. Infinite where a face has no texture area
    // or turns over.
    struct Distortion {
        double stretch = INFINITY, angleMean = INFINITY, angleHigh = INFINITY;
    };

    explicit CqvTxEnergySolver(const CqvTxChart& chart);

    // Conformal coordinates, each connected part pinned at its two border
    // points farthest apart and the parts placed side by side, scaled to
    // the surface's area; false when the factorisation failed.
    bool ConformalMap(std::vector<double>& u, std::vector<double>& v);

    void SetWeights(double smoothing, double area, double shape) {
        m_ws = smoothing;
        m_wa = area;
        m_wh = shape;
        m_knownU.clear();
        m_knownV.clear();
    }
    // The energy as the sweeps see it (signed areas).
    double Energy(const std::vector<double>& u, const std::vector<double>& v) const;
    // One damped Gauss-Newton step with a line search that keeps every
    // triangle that faced up facing up; the energy before and after. False
    // when no step lowers the energy. Without refactor the last
    // factorisation stands in for the new matrix, corrected by the
    // gradients' changes over the last few steps (limited-memory BFGS).
    // With bounds, a step must also keep the layout within them; Bounded
    // tells whether they stopped the last step.
    bool Step(std::vector<double>& u, std::vector<double>& v, double& before, double& after, bool refactor,
              const Distortion* bounds = nullptr);
    bool Bounded() const { return m_bounded; }

    // Numeric factorisations so far (the conformal map's among them).
    int FactorisationCount() const { return m_factorisations; }

    // Turns the layout to the angle of least shape energy (the other terms
    // do not see a turn); the shape term alone moves the layout that way
    // only by small steps.
    void AlignRotation(std::vector<double>& u, std::vector<double>& v) const;
    // The smallest texture share of a face over its surface share.
    static double SmallestShare(const CqvTxChart& chart, const std::vector<double>& u,
                                const std::vector<double>& v);
    // Sander's L2 stretch of the layout, its area scaled to the surface's;
    // infinite when a face has no texture area.
    static double Stretch(const CqvTxChart& chart, const std::vector<double>& u,
                          const std::vector<double>& v);
    static Distortion Measure(const CqvTxChart& chart, const std::vector<double>& u,
                              const std::vector<double>& v);
    // The layout's stretch and mean at most the bounds', and at most 1 % of
    // the surface with an angle distortion above the bound's percentile.
    static bool Within(const CqvTxChart& chart, const std::vector<double>& u, const std::vector<double>& v,
                       const Distortion& bounds);
    // Faces with a signed texture area of at most 0 (or not a number); with
    // measured, only those that have an area on the surface.
    static int CountFlipped(const CqvTxChart& chart, const std::vector<double>& u,
                            const std::vector<double>& v, bool measured = false);

private:
    using Matrix = Eigen::SparseMatrix<double>;
    // Steps remembered since the last factorisation.
    static constexpr int kMemory = 8;
    struct Pair {
        Eigen::VectorXd s, y; // change of the point and of the gradient
        double rho;           // 1 / s.y
    };
    // Half the gradient at (u, v) and, with matrix, the Gauss-Newton half
    // Hessian (smoothing by a Laplacian) in m_matrix, lightly damped.
    void Linearise(const std::vector<double>& u, const std::vector<double>& v, Eigen::VectorXd& g,
                   bool matrix);
    // The turn AlignRotation makes; 0 for none.
    double RotationAngle(const std::vector<double>& u, const std::vector<double>& v) const;
    static void Turn(std::vector<double>& u, std::vector<double>& v, double t);
    // x holds all u, then all v.
    static void Turn(Eigen::VectorXd& x, double t);
    void BuildPattern();
    // Slot of entry (row, col) of the lower triangle, row >= col.
    int Slot(int row, int col) const;
    void AddFaceBlock(int f, const double* gu, const double* gv, double scale);
    bool Factor();
    void FindComponents();
    // Point i's (u, v) less the weighted mean of its neighbours; 0 where its
    // edges weigh nothing.
    void Residual(int i, const std::vector<double>& u, const std::vector<double>& v, double& du,
                  double& dv) const;
    // Each point's (u, v) less the weighted mean of its neighbours; 0 where
    // its edges weigh nothing.
    void SmoothingResiduals(const std::vector<double>& u, const std::vector<double>& v,
                            std::vector<double>& du, std::vector<double>& dv) const;

    const CqvTxChart& m_chart;
    Matrix m_matrix;
    std::vector<int> m_faceSlots; // 21 slots of the lower triangle per face
    std::vector<int> m_diagonal;  // slot of each unknown's diagonal
    Eigen::SimplicialLDLT<Matrix> m_solver;
    bool m_analysed = false;
    int m_factorisations = 0;
    bool m_stepFactored = false; // m_solver holds a step's matrix
    bool m_bounded = false;
    std::vector<Pair> m_history;
    Eigen::VectorXd m_lastX, m_lastG;       // where the last step started
    std::vector<double> m_knownU, m_knownV; // where the last step ended
    double m_knownEnergy = 0.0;
    std::vector<int> m_component;
    int m_componentCount = 0;
    double m_ws = 0.0, m_wa = 0.0, m_wh = 0.0;
};
