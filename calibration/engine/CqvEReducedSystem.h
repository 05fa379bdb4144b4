// The damped normal equations (J^T J + par D^2) p = b of a block Jacobian,
// solved by eliminating the 3-D point blocks (their small blocks inverted
// directly) and factoring the reduced system of the other parameters by
// Cholesky: LAPACK's dense factor for small systems, Eigen's sparse one
// above SparseThreshold() reduced parameters.
//
// No m x n or n x n array is formed: storage grows with the blocks that
// observations of a shared point couple.
#pragma once

#include "calibration/engine/CqvEBlockJacobian.h"

#include <cstddef>
#include <memory>
#include <vector>

class CqvEReducedSystem {
public:
    CqvEReducedSystem();
    ~CqvEReducedSystem();
    CqvEReducedSystem(const CqvEReducedSystem&) = delete;
    CqvEReducedSystem& operator=(const CqvEReducedSystem&) = delete;

    // Reduced systems above this many parameters are factored sparse.
    static int SparseThreshold();
    static void SetSparseThreshold(int parameters);
    // Whether the assembly's inner products run four columns at a time
    // (processors with AVX); the same values either way. Allowed by default;
    // tests compare both.
    static bool WideProducts();
    static void AllowWideProducts(bool allowed);

    // Lays out the couplings of the structure (once per problem); false when
    // memory runs out.
    bool Setup(const CqvEBlockJacobian& jacobian);
    bool IsSparse() const { return m_sparse; }
    // Takes J^T J from the Jacobian's current values.
    void Load(const CqvEBlockJacobian& jacobian);
    // Factors J^T J + par D^2 over the coordinates not fixed (fixed ones get
    // a zero step). At par 0 a coordinate whose pivot vanishes is left out
    // as well, and Deficient() says so. False when the factor fails.
    bool Factor(double par, const double* diag, const unsigned char* fixed);
    bool Deficient() const { return m_deficient; }
    // x = the solution for the right side b (n values each).
    void Solve(const double* b, double* x);

private:
    bool InvertBlocks(double par, const double* diag, const unsigned char* fixed);
    // again: the same par and diag as the last assembly, more coordinates
    // left out; the sums are not formed again.
    void Assemble(double par, const double* diag, const unsigned char* fixed, bool again);
    void AssembleUnmasked(double par, const double* diag, double* values, std::size_t count);
    template <class Diagonal>
    void MaskAndKeepDiagonal(const unsigned char* fixed, double* values, const std::vector<int>& reduced,
                             Diagonal diagonal);
    bool FactorReduced(double par);
    // visit(array, the thread's spare of it) for each array kept between
    // systems.
    template <class Visit> void ForEachSpareArray(Visit visit);

    const CqvEBlockJacobian* m_jacobian = nullptr;
    bool m_sparse = false;
    bool m_deficient = false;
    int m_nc = 0;
    // Per point block: J^T J of its columns (3 x 3) and its damped inverse.
    std::vector<double> m_v, m_vinv;
    // Per group of a block: W = J_c^T J_p (reduced x 3) and Z = W V^-1.
    std::vector<std::size_t> m_wOffset;
    std::vector<double> m_w, m_z;
    std::vector<double> m_wByCoordinate; // scratch of the assembly: one block's W by coordinate
    // Reduced-side blocks by ordered pair of column sets, full, row after row.
    std::vector<double> m_base, m_work;
    std::vector<std::size_t> m_diagonalBlock; // per column set
    std::vector<std::size_t> m_pairOffset;    // per block: ordered pairs of its groups
    std::vector<std::size_t> m_pairStart;     // per block
    // Per pair: whether any of its values is stored (the upper triangle is
    // not); made at the first assembly after a setup.
    std::vector<unsigned char> m_pairStored;
    std::vector<std::pair<std::size_t, int>> m_blockList; // (offset, rows*cols) in m_work, with its sets
    std::vector<std::pair<int, int>> m_blockSets;
    std::vector<long long> m_scatter; // per stored value: target index, or -1
    // Coordinates left out at par 0 (n).
    std::vector<unsigned char> m_out;
    std::vector<unsigned char> m_fixed;
    std::vector<double> m_matrixDiagonal; // before factoring
    std::vector<double> m_unmasked;       // the last assembly before its coordinates were masked
    std::vector<double> m_dense;          // nc x nc, column order, lower triangle used
    std::vector<double> m_rhs;
    struct Sparse;
    std::unique_ptr<Sparse> m_sparseFactor;
};
