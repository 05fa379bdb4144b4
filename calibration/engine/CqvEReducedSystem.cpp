/*
 * Solves (J^T J + par D^2) x = b by eliminating the 3-D points block by block and factoring the
 * smaller matrix left over the reduced parameters, dense through LAPACK or sparse through Eigen.
 * Setup lays out the storage for one Jacobian structure, Load forms the undamped products from its
 * current values, Factor adds the damping and factors, and Solve uses the last successful factor.
 * One Load serves any number of Factor calls, because the loaded products are never overwritten by
 * them. The Jacobian is kept by pointer and must outlive the system.
 */
#include "calibration/engine/CqvEReducedSystem.h"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <lapacke.h>
#include <new>
#include <unordered_map>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Measured crossover (BM_ReducedFactor in bench/calibSparseBench.cpp): even at
// about 230 reduced parameters, the sparse factor ahead and smaller above.
int g_sparseThreshold = 200;

// A pivot this small against its diagonal is taken as zero: the coordinate
// has no direction of its own in the undamped system.
bool Vanishes(double pivot, double diagonal) {
    // Written as a negated "greater than" so that a NaN pivot counts as vanishing too. A diagonal
    // of 4e6 gives a limit of 4e-7; a zero diagonal falls back on 1e-20.
    return !(pivot > std::max(1e-20, 1e-13 * std::fabs(diagonal)));
}

// Columns c to kh of one row of the assembly's inner loop (below): two at a
// time where SSE2 is there, each value computed as the scalar form computes
// it, so that the sums are the same to the last bit.
inline void SubtractRowProducts(double* row, double z0, double z1, double z2, const double* w,
                                const double* w1, const double* w2, int c, int kh) {
#ifdef __SSE2__
    const __m128d a0 = _mm_set1_pd(z0), a1 = _mm_set1_pd(z1), a2 = _mm_set1_pd(z2);
    // Starts at the caller's c, so it can also finish a row whose first columns are done. From 0
    // with kh = 5 it takes columns 0-1 and 2-3 as pairs and leaves column 4 to the scalar loop.
    for (; c + 2 <= kh; c += 2) {
        const __m128d sum = _mm_add_pd(
            _mm_add_pd(_mm_mul_pd(a0, _mm_loadu_pd(w + c)), _mm_mul_pd(a1, _mm_loadu_pd(w1 + c))),
            _mm_mul_pd(a2, _mm_loadu_pd(w2 + c)));
        _mm_storeu_pd(row + c, _mm_sub_pd(_mm_loadu_pd(row + c), sum));
    }
#endif
    for (; c < kh; ++c)
        row[c] -= z0 * w[c] + z1 * w1[c] + z2 * w2[c];
}

// s (kg x kh, row after row) -= Z W^T for Z kg x 3 (row after row) and W
// given by coordinate (3 x kh): the inner loop of the assembly.
void SubtractProducts(double* s, const double* z, const double* w, int kg, int kh) {
    for (int r = 0; r < kg; ++r)
        SubtractRowProducts(s + r * kh, z[r * 3], z[r * 3 + 1], z[r * 3 + 2], w, w + kh, w + 2 * kh, 0, kh);
}

#if defined(__GNUC__) && defined(__x86_64__)
// Tells the rest of the file that the wide form was compiled in; whether the processor can run it
// is a separate question, asked at run time.
#define CQV_WIDE_PRODUCTS 1
// The same sums four columns at a time in 256-bit registers (AVX, without
// fused multiply-add): each value still the three products added in order and
// subtracted, so the same to the last bit.
__attribute__((target("avx"))) void SubtractProductsWide(double* s, const double* z, const double* w, int kg,
                                                         int kh) {
    // Compiled for AVX whatever the flags of the rest of the program, so it may be called only
    // after HasWideRegisters has answered true.
    const double* w1 = w + kh;
    const double* w2 = w1 + kh;
    for (int r = 0; r < kg; ++r) {
        const double z0 = z[r * 3], z1 = z[r * 3 + 1], z2 = z[r * 3 + 2];
        double* row = s + r * kh;
        int c = 0;
        const __m256d a0 = _mm256_set1_pd(z0), a1 = _mm256_set1_pd(z1), a2 = _mm256_set1_pd(z2);
        // With kh = 7 columns 0 to 3 go here, and the row helper takes 4-5 as a pair and 6 alone.
        for (; c + 4 <= kh; c += 4) {
            const __m256d sum = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(a0, _mm256_loadu_pd(w + c)),
                                                            _mm256_mul_pd(a1, _mm256_loadu_pd(w1 + c))),
                                              _mm256_mul_pd(a2, _mm256_loadu_pd(w2 + c)));
            _mm256_storeu_pd(row + c, _mm256_sub_pd(_mm256_loadu_pd(row + c), sum));
        }
        SubtractRowProducts(row, z0, z1, z2, w, w1, w2, c, kh);
    }
}

bool HasWideRegisters() {
    // The processor is asked once and the answer kept.
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}
#endif

// One switch for the whole process. It is read at each assembly of the unmasked matrix, so a
// change also reaches systems that already exist.
bool g_wideAllowed = true;

} // namespace

bool CqvEReducedSystem::WideProducts() {
#ifdef CQV_WIDE_PRODUCTS
    return g_wideAllowed && HasWideRegisters();
#else
    return false;
#endif
}

void CqvEReducedSystem::AllowWideProducts(bool allowed) {
    g_wideAllowed = allowed;
}

// The reduced matrix with its lower triangle only, and its factor under a fill-reducing ordering.
// The pattern is fixed by Setup; later calls change the values alone, which keeps the stored
// positions valid.
struct CqvEReducedSystem::Sparse {
    Eigen::SparseMatrix<double> matrix;
    Eigen::SimplicialLLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::AMDOrdering<int>> factor;
    std::vector<int> diagonalPosition; // value index of (i, i)
};

namespace {

// The large arrays of the last system of this thread, kept for the next one:
// every problem lays out arrays of about the same size, and memory fresh from
// the system costs a page fault per page. Up to a bound; a system made while
// another lives on the thread starts empty.
struct SpareArrays {
    std::vector<double> w, z, base, work, unmasked, dense;
    std::vector<std::size_t> wOffset, pairOffset;
    std::vector<unsigned char> pairStored;
    std::vector<long long> scatter;
    // Setup's own scratch.
    std::vector<std::size_t> table;
    std::vector<Eigen::Triplet<double>> pattern;
};
thread_local SpareArrays t_spare;
// 64 MiB per thread, counted over the arrays that ForEachSpareArray visits; the scratch of Setup
// is not part of the sum.
constexpr std::size_t kSpareBytes = 64u * 1024 * 1024;

template <class T> std::size_t Bytes(const std::vector<T>& v) {
    // Counts capacity rather than size, since capacity is the memory that would stay allocated.
    return v.capacity() * sizeof(T);
}

} // namespace

// The one place that pairs each member with its spare, so that taking and giving back cannot get
// out of step. An array added here must be sized anew by Setup or before use, because it may
// arrive with old capacity.
template <class Visit> void CqvEReducedSystem::ForEachSpareArray(Visit visit) {
    SpareArrays& spare = t_spare;
    visit(m_w, spare.w);
    visit(m_z, spare.z);
    visit(m_base, spare.base);
    visit(m_work, spare.work);
    visit(m_unmasked, spare.unmasked);
    visit(m_dense, spare.dense);
    visit(m_wOffset, spare.wOffset);
    visit(m_pairOffset, spare.pairOffset);
    visit(m_pairStored, spare.pairStored);
    visit(m_scatter, spare.scatter);
}

CqvEReducedSystem::CqvEReducedSystem() {
    // The swap leaves empty vectors in the spare, which is why a second system alive on the same
    // thread gets nothing.
    ForEachSpareArray([](auto& mine, auto& spare) { mine.swap(spare); });
}

CqvEReducedSystem::~CqvEReducedSystem() {
    std::size_t bytes = 0;
    ForEachSpareArray([&](auto& mine, auto&) { bytes += Bytes(mine); });
    // Above the bound nothing is handed over, and the arrays are freed with the object.
    if (bytes > kSpareBytes)
        return;
    ForEachSpareArray([](auto& mine, auto& spare) {
        // Clearing drops the contents but keeps the capacity. Whatever the spare held before ends
        // up in this object and is freed with it.
        mine.clear();
        spare.swap(mine);
    });
}

int CqvEReducedSystem::SparseThreshold() {
    return g_sparseThreshold;
}
void CqvEReducedSystem::SetSparseThreshold(int parameters) {
    // Read by Setup alone: a system that is already set up keeps the form it chose.
    g_sparseThreshold = parameters;
}

// Builds everything that depends on the structure and not on the values: the block storage for
// pairs of column sets, the offsets of W, and the map from block storage into the matrix. False
// means that memory ran out or the sparse analysis failed.
bool CqvEReducedSystem::Setup(const CqvEBlockJacobian& jacobian) {
    try {
        m_jacobian = &jacobian;
        m_nc = jacobian.ReducedCount();
        m_sparse = m_nc > g_sparseThreshold;
        const auto& sets = jacobian.ColumnSets();
        const auto& groups = jacobian.Groups();
        const auto& blocks = jacobian.Blocks();
        const std::size_t n = static_cast<std::size_t>(jacobian.ParameterCount());

        // Looked up once per pair of groups of every block, the order of the
        // offsets that of the calls: a table of every pair of sets while it
        // stays small, hashed beyond.
        const std::size_t setCount = sets.size();
        // At 1024 sets the table has 1024 * 1024 entries; kNone marks a pair not met yet, because
        // 0 is a valid offset.
        constexpr std::size_t kTabled = 1024, kNone = ~std::size_t{0};
        std::vector<std::size_t>& table = t_spare.table;
        table.assign(setCount <= kTabled ? setCount * setCount : 0, kNone);
        std::unordered_map<std::uint64_t, std::size_t> offsets;
        if (table.empty())
            offsets.reserve(sets.size() * 4);
        std::size_t total = 0;
        m_blockSets.clear();
        m_blockList.clear();
        // Answers the offset of the block for the ordered pair (a, b) and reserves it on first
        // sight; (b, a) is a block of its own. With sets of 2 and 3 columns, (0,0) gets offset 0
        // and 4 values, (1,1) offset 4 and 9 values, and (0,1) offset 13 and 6 values.
        const auto blockAt = [&](int a, int b) {
            if (!table.empty()) {
                std::size_t& slot =
                    table[static_cast<std::size_t>(a) * setCount + static_cast<std::size_t>(b)];
                if (slot != kNone)
                    return slot;
                slot = total;
            } else {
                const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
                                          static_cast<std::uint32_t>(b);
                // total is still the start of the new block here; it grows only after the block
                // has been recorded.
                const auto [found, added] = offsets.try_emplace(key, total);
                if (!added)
                    return found->second;
            }
            const int size = static_cast<int>(sets[static_cast<std::size_t>(a)].size() *
                                              sets[static_cast<std::size_t>(b)].size());
            m_blockList.emplace_back(total, size);
            m_blockSets.emplace_back(a, b);
            total += static_cast<std::size_t>(size);
            return total - static_cast<std::size_t>(size);
        };
        m_diagonalBlock.assign(sets.size(), 0);
        // Every set needs its own square block even if no point refers to it, since Load puts the
        // products of the reduced columns there.
        for (std::size_t s = 0; s < sets.size(); ++s)
            m_diagonalBlock[s] = blockAt(static_cast<int>(s), static_cast<int>(s));
        m_pairStart.assign(blocks.size() + 1, 0);
        m_pairOffset.clear();
        m_pairStored.clear();
        m_wOffset.assign(groups.size(), 0);
        std::size_t w = 0;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            // A block with k groups owns k * k consecutive entries, ordered by g and then h.
            // AssembleUnmasked walks the pairs in the same order without looking them up, so the
            // two loops must stay alike.
            m_pairStart[b] = m_pairOffset.size();
            for (int g : blocks[b].groups) {
                m_wOffset[static_cast<std::size_t>(g)] = w;
                // Three values per reduced column, also for a block of fewer than three
                // parameters; the unused ones stay 0.
                w += static_cast<std::size_t>(groups[static_cast<std::size_t>(g)].reducedCount) * 3;
                for (int h : blocks[b].groups)
                    m_pairOffset.push_back(blockAt(groups[static_cast<std::size_t>(g)].columnSet,
                                                   groups[static_cast<std::size_t>(h)].columnSet));
            }
        }
        m_pairStart[blocks.size()] = m_pairOffset.size();
        m_w.assign(w, 0.0);
        m_z.assign(w, 0.0);
        m_v.assign(blocks.size() * 9, 0.0);
        m_vinv.assign(blocks.size() * 9, 0.0);
        m_base.assign(total, 0.0);
        m_work.assign(total, 0.0);
        m_out.assign(n, 0);
        m_fixed.assign(n, 0);
        m_rhs.assign(static_cast<std::size_t>(m_nc), 0.0);
        m_matrixDiagonal.assign(static_cast<std::size_t>(m_nc), 0.0);
        // -1 marks a value above the diagonal, which is dropped when the blocks are scattered
        // because both factorisations read the lower triangle.
        m_scatter.assign(total, -1);

        const std::size_t nc = static_cast<std::size_t>(m_nc);
        if (!m_sparse) {
            m_sparseFactor.reset();
            m_dense.assign(nc * nc, 0.0);
            for (std::size_t k = 0; k < m_blockList.size(); ++k) {
                const auto& a = sets[static_cast<std::size_t>(m_blockSets[k].first)];
                const auto& b = sets[static_cast<std::size_t>(m_blockSets[k].second)];
                std::size_t at = m_blockList[k].first;
                for (int i : a)
                    for (int j : b) {
                        // Column-major position: with m_nc = 4, entry (3, 1) goes to 3 + 1 * 4 =
                        // 7. Several blocks may map to the same position, and their values are
                        // summed there.
                        if (i >= j)
                            m_scatter[at] = static_cast<long long>(i) + static_cast<long long>(j) * m_nc;
                        ++at;
                    }
            }
            return true;
        }

        m_dense.clear();
        m_dense.shrink_to_fit();
        m_sparseFactor = std::make_unique<Sparse>();
        std::vector<Eigen::Triplet<double>>& pattern = t_spare.pattern;
        pattern.clear();
        // The whole diagonal is put in the pattern, even for a parameter that no group touches,
        // because damping and masking write to it.
        for (int i = 0; i < m_nc; ++i)
            pattern.emplace_back(i, i, 0.0);
        for (std::size_t k = 0; k < m_blockList.size(); ++k) {
            const auto& a = sets[static_cast<std::size_t>(m_blockSets[k].first)];
            const auto& b = sets[static_cast<std::size_t>(m_blockSets[k].second)];
            for (int i : a)
                for (int j : b)
                    if (i > j)
                        pattern.emplace_back(i, j, 0.0);
        }
        Eigen::SparseMatrix<double>& s = m_sparseFactor->matrix;
        s.resize(m_nc, m_nc);
        s.setFromTriplets(pattern.begin(), pattern.end());
        s.makeCompressed();
        pattern.clear();
        const int* outer = s.outerIndexPtr();
        const int* inner = s.innerIndexPtr();
        // The binary search relies on the row indices being sorted within each column. It does not
        // check for a miss: each pair asked for was put in the pattern just above.
        const auto position = [&](int i, int j) {
            const int* first = inner + outer[j];
            const int* last = inner + outer[j + 1];
            const int* found = std::lower_bound(first, last, i);
            return static_cast<long long>(found - inner);
        };
        m_sparseFactor->diagonalPosition.resize(nc);
        for (int i = 0; i < m_nc; ++i)
            m_sparseFactor->diagonalPosition[static_cast<std::size_t>(i)] = static_cast<int>(position(i, i));
        for (std::size_t k = 0; k < m_blockList.size(); ++k) {
            const auto& a = sets[static_cast<std::size_t>(m_blockSets[k].first)];
            const auto& b = sets[static_cast<std::size_t>(m_blockSets[k].second)];
            std::size_t at = m_blockList[k].first;
            for (int i : a)
                for (int j : b) {
                    if (i >= j)
                        m_scatter[at] = position(i, j);
                    ++at;
                }
        }
        // The ordering and symbolic analysis are done once here; each later factorisation reuses
        // them.
        m_sparseFactor->factor.analyzePattern(s);
        return m_sparseFactor->factor.info() == Eigen::Success;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Forms three sets of products from the current values: J_c^T J_c per column set in m_base, J_p^T
// J_p per point in m_v and W = J_c^T J_p per group in m_w, where c are the reduced and p the point
// columns. The structure must be the one given to Setup. Damping and held coordinates play no part
// yet.
void CqvEReducedSystem::Load(const CqvEBlockJacobian& jacobian) {
    std::fill(m_base.begin(), m_base.end(), 0.0);
    std::fill(m_v.begin(), m_v.end(), 0.0);
    std::fill(m_w.begin(), m_w.end(), 0.0);
    const auto& groups = jacobian.Groups();
    for (std::size_t gi = 0; gi < groups.size(); ++gi) {
        const CqvEBlockJacobian::Group& g = groups[gi];
        const double* v = jacobian.Values(g);
        const int* columns = jacobian.Columns(g);
        const int k = g.reducedCount, cc = g.columnCount;
        // Groups with the same column set add into the same block, so the number of blocks follows
        // the distinct sets and not the groups.
        double* u = m_base.data() + m_diagonalBlock[static_cast<std::size_t>(g.columnSet)];
        for (int r = 0; r < g.rows; ++r) {
            const double* row = v + static_cast<std::size_t>(r) * cc;
            for (int a = 0; a < k; ++a) {
                const double ra = row[a];
                if (ra == 0.0)
                    continue;
                for (int b = 0; b < k; ++b)
                    u[a * k + b] += ra * row[b];
            }
        }
        if (g.block < 0)
            continue;
        double* vb = m_v.data() + static_cast<std::size_t>(g.block) * 9;
        double* w = m_w.data() + m_wOffset[gi];
        for (int r = 0; r < g.rows; ++r) {
            const double* row = v + static_cast<std::size_t>(r) * cc;
            // The point columns follow the reduced ones in a row, and their place in the 3 x 3
            // block comes from OffsetInBlock, not from their order in the group.
            for (int e = k; e < cc; ++e) {
                const int oe = jacobian.OffsetInBlock(columns[e]);
                for (int f = k; f < cc; ++f)
                    vb[oe * 3 + jacobian.OffsetInBlock(columns[f])] += row[e] * row[f];
                for (int a = 0; a < k; ++a)
                    w[a * 3 + oe] += row[a] * row[e];
            }
        }
    }
}

// Inverts the damped 3 x 3 matrix of each point and stores Z = W V^-1 for its groups. Held or
// left-out coordinates get zero rows and columns in the inverse, which by itself keeps them out of
// the elimination and gives them a zero step.
bool CqvEReducedSystem::InvertBlocks(double par, const double* diag, const unsigned char* fixed) {
    const auto& blocks = m_jacobian->Blocks();
    const auto& groups = m_jacobian->Groups();
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const CqvEBlockJacobian::Block& block = blocks[b];
        const double* v = m_v.data() + b * 9;
        double* inv = m_vinv.data() + b * 9;
        // Repeats after a coordinate has been left out. Each repeat has one active coordinate
        // fewer, so it ends after three at the latest; with none active the inverse is all zero.
        for (;;) {
            int active[3], count = 0;
            for (int k = 0; k < block.size; ++k) {
                const int p = block.parameter[k];
                if (!fixed[p] && !m_out[static_cast<std::size_t>(p)])
                    active[count++] = k;
            }
            // Cholesky of the active part, in coordinate order.
            double l[3][3] = {{0.0}};
            int bad = -1;
            for (int j = 0; j < count && bad < 0; ++j) {
                const int pj = block.parameter[active[j]];
                // The diagonal entry (k, k) of a 3 x 3 block stored row after row is at 3k + k =
                // 4k.
                const double mjj = v[active[j] * 4] + par * diag[pj] * diag[pj];
                double d = mjj;
                for (int k = 0; k < j; ++k)
                    d -= l[j][k] * l[j][k];
                // Undamped, a pivot that is tiny against its own diagonal counts as zero; damped,
                // any positive pivot will do. A failure with damping is reported so that the
                // caller can raise par instead of losing a coordinate.
                if (par == 0.0 ? Vanishes(d, mjj) : !(d > 0.0)) {
                    bad = j;
                    break;
                }
                l[j][j] = std::sqrt(d);
                for (int i = j + 1; i < count; ++i) {
                    double s = v[active[i] * 3 + active[j]];
                    for (int k = 0; k < j; ++k)
                        s -= l[i][k] * l[j][k];
                    l[i][j] = s / l[j][j];
                }
            }
            if (bad >= 0) {
                if (par != 0.0)
                    return false;
                m_out[static_cast<std::size_t>(block.parameter[active[bad]])] = 1;
                m_deficient = true;
                continue;
            }
            // inverse = L^-T L^-1 over the active coordinates, zero elsewhere.
            double li[3][3] = {{0.0}};
            for (int j = 0; j < count; ++j) {
                li[j][j] = 1.0 / l[j][j];
                for (int i = j + 1; i < count; ++i) {
                    double s = 0.0;
                    for (int k = j; k < i; ++k)
                        s -= l[i][k] * li[k][j];
                    li[i][j] = s / l[i][i];
                }
            }
            for (int k = 0; k < 9; ++k)
                inv[k] = 0.0;
            for (int a = 0; a < count; ++a)
                for (int c = 0; c < count; ++c) {
                    double s = 0.0;
                    for (int k = std::max(a, c); k < count; ++k)
                        s += li[k][a] * li[k][c];
                    // With only coordinate 1 active and a diagonal of 4, l is 2, its inverse 0.5,
                    // and inv[4] = 0.25 is the one nonzero entry.
                    inv[active[a] * 3 + active[c]] = s;
                }
            break;
        }
        for (int g : block.groups) {
            // Z has the same layout and offsets as W, so one offset per group serves both.
            const int k = groups[static_cast<std::size_t>(g)].reducedCount;
            const double* w = m_w.data() + m_wOffset[static_cast<std::size_t>(g)];
            double* z = m_z.data() + m_wOffset[static_cast<std::size_t>(g)];
            for (int r = 0; r < k; ++r)
                for (int c = 0; c < 3; ++c)
                    z[r * 3 + c] = w[r * 3] * inv[c] + w[r * 3 + 1] * inv[3 + c] + w[r * 3 + 2] * inv[6 + c];
        }
    }
    return true;
}

// Fills the reduced matrix for par and then masks it. A repeat may start from the kept copy
// because par and the point inverses are the same; the copy is needed since masking and the dense
// factorisation overwrite the matrix.
void CqvEReducedSystem::Assemble(double par, const double* diag, const unsigned char* fixed, bool again) {
    double* values = m_sparse ? m_sparseFactor->matrix.valuePtr() : m_dense.data();
    const std::size_t count =
        m_sparse ? static_cast<std::size_t>(m_sparseFactor->matrix.nonZeros()) : m_dense.size();
    const std::vector<int>& reduced = m_jacobian->ReducedParameters();
    const auto diagonal = [&](int i) -> double& {
        return m_sparse ? values[m_sparseFactor->diagonalPosition[static_cast<std::size_t>(i)]]
                        : values[static_cast<std::size_t>(i) * (m_nc + 1)];
    };
    if (again) {
        // Only the coordinates left out changed since the last assembly.
        std::copy(m_unmasked.begin(), m_unmasked.end(), values);
    } else {
        AssembleUnmasked(par, diag, values, count);
        // Taken after damping but before masking, which is the state that a repeat has to return
        // to.
        m_unmasked.assign(values, values + count);
    }
    MaskAndKeepDiagonal(fixed, values, reduced, diagonal);
}

template <class Diagonal>
void CqvEReducedSystem::MaskAndKeepDiagonal(const unsigned char* fixed, double* values,
                                            const std::vector<int>& reduced, Diagonal diagonal) {
    bool anyMasked = false;
    for (int i = 0; i < m_nc; ++i) {
        const int p = reduced[static_cast<std::size_t>(i)];
        // Written for reduced parameters only. Solve reads these marks to zero the right-hand
        // side.
        m_fixed[static_cast<std::size_t>(p)] = (fixed[p] || m_out[static_cast<std::size_t>(p)]) ? 1 : 0;
        anyMasked = anyMasked || m_fixed[static_cast<std::size_t>(p)];
    }
    // A coordinate held or left out: its row and column become the identity.
    if (anyMasked) {
        // Takes a reduced index, while m_fixed is indexed by parameter.
        const auto masked = [&](int i) {
            return m_fixed[static_cast<std::size_t>(reduced[static_cast<std::size_t>(i)])] != 0;
        };
        if (m_sparse) {
            Eigen::SparseMatrix<double>& s = m_sparseFactor->matrix;
            for (int j = 0; j < m_nc; ++j)
                for (int k = s.outerIndexPtr()[j]; k < s.outerIndexPtr()[j + 1]; ++k)
                    if (masked(j) || masked(s.innerIndexPtr()[k]))
                        values[k] = s.innerIndexPtr()[k] == j ? 1.0 : 0.0;
        } else {
            // Only i >= j is touched, because the upper triangle is not read.
            for (int j = 0; j < m_nc; ++j)
                for (int i = j; i < m_nc; ++i)
                    if (masked(i) || masked(j))
                        values[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * m_nc] =
                            i == j ? 1.0 : 0.0;
        }
    }
    // Kept because dpotrf replaces the diagonal by its factor, while FactorReduced needs the
    // original to judge the pivots. A masked coordinate has 1 here and a pivot of 1, so it is
    // never found vanishing.
    for (int i = 0; i < m_nc; ++i)
        m_matrixDiagonal[static_cast<std::size_t>(i)] = diagonal(i);
}

// Computes the reduced matrix as the sum of the J_c^T J_c blocks, minus Z W^T for each pair of
// groups on a point, plus par D^2 on the diagonal.
void CqvEReducedSystem::AssembleUnmasked(double par, const double* diag, double* values, std::size_t count) {
    const auto& blocks = m_jacobian->Blocks();
    const auto& groups = m_jacobian->Groups();
    // Setup empties the flags, so they are worked out at the first assembly after it and reused
    // from then on.
    if (m_pairStored.size() != m_pairOffset.size()) {
        // The set-up stores the values (i, j) with i >= j of a pair's block
        // (rows from the first set, columns from the second): the block holds
        // one when the first set's largest index reaches the second's
        // smallest. Looked at through the sets, not value by value.
        const auto& sets = m_jacobian->ColumnSets();
        std::vector<int> lowest(sets.size(), 0), highest(sets.size(), -1);
        for (std::size_t s = 0; s < sets.size(); ++s)
            if (!sets[s].empty()) {
                const auto [low, high] = std::minmax_element(sets[s].begin(), sets[s].end());
                lowest[s] = *low;
                highest[s] = *high;
            }
        m_pairStored.assign(m_pairOffset.size(), 0);
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            std::size_t pair = m_pairStart[b];
            for (int g : blocks[b].groups) {
                const auto sg = static_cast<std::size_t>(groups[static_cast<std::size_t>(g)].columnSet);
                for (int h : blocks[b].groups) {
                    const auto sh = static_cast<std::size_t>(groups[static_cast<std::size_t>(h)].columnSet);
                    // With a first set {0, 1} and a second {5, 6}, the largest row 1 is below the
                    // smallest column 5, so the whole block lies above the diagonal and is
                    // skipped. The reverse pair has 6 >= 0 and is computed.
                    m_pairStored[pair++] = !sets[sg].empty() && !sets[sh].empty() && highest[sg] >= lowest[sh];
                }
            }
        }
    }
    // The subtraction runs on a copy, as m_base is needed again for the next par.
    std::copy(m_base.begin(), m_base.end(), m_work.begin());
#ifdef CQV_WIDE_PRODUCTS
    const auto subtract = WideProducts() ? SubtractProductsWide : SubtractProducts;
#else
    const auto subtract = SubtractProducts;
#endif
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::vector<int>& members = blocks[b].groups;
        // W of each member by coordinate (three rows of its columns), so that
        // the innermost loop runs over contiguous values.
        m_wByCoordinate.clear();
        for (int h : members) {
            const int kh = groups[static_cast<std::size_t>(h)].reducedCount;
            const double* w = m_w.data() + m_wOffset[static_cast<std::size_t>(h)];
            for (int k = 0; k < 3; ++k)
                for (int c = 0; c < kh; ++c)
                    m_wByCoordinate.push_back(w[c * 3 + k]);
        }
        std::size_t pair = m_pairStart[b];
        for (int g : members) {
            const int kg = groups[static_cast<std::size_t>(g)].reducedCount;
            const double* z = m_z.data() + m_wOffset[static_cast<std::size_t>(g)];
            // Taken after the last push_back, which could have moved the storage.
            const double* wt = m_wByCoordinate.data();
            for (int h : members) {
                const int kh = groups[static_cast<std::size_t>(h)].reducedCount;
                const double* w0 = wt;
                // Moves on before the skip below, so that wt stays in step with h; pair is
                // advanced on both paths for the same reason.
                wt += 3 * kh;
                // The upper triangle is never stored: nothing to subtract.
                if (!m_pairStored[pair]) {
                    ++pair;
                    continue;
                }
                double* s = m_work.data() + m_pairOffset[pair++];
                subtract(s, z, w0, kg, kh);
            }
        }
    }

    std::fill(values, values + count, 0.0);
    // Values shared by several column sets meet here, hence the addition onto a matrix cleared
    // first.
    for (std::size_t k = 0; k < m_work.size(); ++k)
        if (m_scatter[k] >= 0)
            values[m_scatter[k]] += m_work[k];

    const std::vector<int>& reduced = m_jacobian->ReducedParameters();
    for (int i = 0; i < m_nc; ++i) {
        const int p = reduced[static_cast<std::size_t>(i)];
        double& d = m_sparse ? values[m_sparseFactor->diagonalPosition[static_cast<std::size_t>(i)]]
                             : values[static_cast<std::size_t>(i) * (m_nc + 1)];
        // Added once per parameter after the scatter; in the blocks it would be counted once for
        // every set containing that parameter.
        d += par * diag[p] * diag[p];
    }
}

// Makes one attempt at the factor. A false answer has two meanings that Factor tells apart by
// counting m_out: a coordinate was newly left out and a retry makes sense, or the factorisation
// failed for good.
bool CqvEReducedSystem::FactorReduced(double par) {
    const std::vector<int>& reduced = m_jacobian->ReducedParameters();
    // At par 0 a vanishing pivot leaves its coordinate out; the caller
    // assembles and factors again.
    {
        int bad = -1;
        // With no reduced parameters the point inverses are already the whole solution.
        if (m_nc == 0)
            return true;
        if (!m_sparse) {
            const lapack_int info = LAPACKE_dpotrf(LAPACK_COL_MAJOR, 'L', m_nc, m_dense.data(), m_nc);
            if (info < 0)
                return false;
            if (info > 0) {
                // dpotrf reports the failing leading minor counted from 1: info 3 means coordinate
                // 2.
                bad = static_cast<int>(info) - 1;
            } else if (par == 0.0) {
                // The factorisation can succeed on rounding noise alone. With an original diagonal
                // of 4 and l = 1e-7, the pivot 1e-14 is below the limit 4e-13, so the coordinate
                // is left out.
                for (int i = 0; i < m_nc && bad < 0; ++i) {
                    const double l = m_dense[static_cast<std::size_t>(i) * (m_nc + 1)];
                    if (Vanishes(l * l, m_matrixDiagonal[static_cast<std::size_t>(i)]))
                        bad = i;
                }
            }
        } else {
            auto& factor = m_sparseFactor->factor;
            factor.factorize(m_sparseFactor->matrix);
            if (factor.info() != Eigen::Success) {
                if (par != 0.0)
                    return false;
                // No pivot to blame: the first coordinate with an empty column goes.
                for (int i = 0; i < m_nc && bad < 0; ++i)
                    if (Vanishes(m_matrixDiagonal[static_cast<std::size_t>(i)], 1.0) &&
                        !m_fixed[static_cast<std::size_t>(reduced[static_cast<std::size_t>(i)])])
                        bad = i;
                // Nothing was marked, so Factor sees the same count and gives up instead of
                // repeating the same failure.
                if (bad < 0)
                    return false;
            } else if (par == 0.0) {
                const auto& l = factor.matrixL().nestedExpression();
                const auto& permutation = factor.permutationP().indices();
                for (int i = 0; i < m_nc && bad < 0; ++i) {
                    // The sparse factor is in permuted order: the pivot of coordinate i stands at
                    // permutation(i), while the kept diagonal is in the original order.
                    const int at = permutation(i);
                    const double d = l.coeff(at, at);
                    if (Vanishes(d * d, m_matrixDiagonal[static_cast<std::size_t>(i)]))
                        bad = i;
                }
            }
        }
        if (bad < 0)
            return true;
        if (par != 0.0)
            return false;
        m_out[static_cast<std::size_t>(reduced[static_cast<std::size_t>(bad)])] = 1;
        m_deficient = true;
        return false;
    }
}

// Factors for one par and leaves the state that Solve reads. At par 0 it drops dependent
// coordinates one at a time and reports them through the deficient flag; with damping the first
// failure answers false. The coordinates left out by an earlier call are forgotten at the start.
bool CqvEReducedSystem::Factor(double par, const double* diag, const unsigned char* fixed) {
    std::fill(m_out.begin(), m_out.end(), 0);
    m_deficient = false;
    // Comes first because the assembly uses Z, and it also settles which point coordinates are
    // left out; the retries below add reduced ones only.
    if (!InvertBlocks(par, diag, fixed))
        return false;
    // Each retry leaves out at least one more of the m_nc reduced coordinates, which bounds the
    // loop.
    for (int attempt = 0; attempt <= m_nc + 1; ++attempt) {
        const std::size_t before = static_cast<std::size_t>(std::count(m_out.begin(), m_out.end(), 1));
        Assemble(par, diag, fixed, attempt > 0);
        if (FactorReduced(par))
            return true;
        const std::size_t after = static_cast<std::size_t>(std::count(m_out.begin(), m_out.end(), 1));
        if (par != 0.0 || after == before)
            return false;
    }
    return false;
}

// Needs a Factor that answered true; b and x are indexed by parameter. For one reduced and one
// point parameter with U = 4, W = 2, V = 2 and b = (6, 2): Z is 1 and the reduced matrix 4 - 2 =
// 2, the right-hand side becomes 6 - 2 = 4, so x_reduced = 2 and x_point = (2 - 2 * 2) / 2 = -1.
void CqvEReducedSystem::Solve(const double* b, double* x) {
    const CqvEBlockJacobian& jacobian = *m_jacobian;
    const auto& blocks = jacobian.Blocks();
    const auto& groups = jacobian.Groups();
    const std::vector<int>& reduced = jacobian.ReducedParameters();
    for (int i = 0; i < m_nc; ++i) {
        const int p = reduced[static_cast<std::size_t>(i)];
        m_rhs[static_cast<std::size_t>(i)] = m_fixed[static_cast<std::size_t>(p)] ? 0.0 : b[p];
    }
    // Eliminate the points: r -= W V^-1 b_point.
    for (std::size_t bi = 0; bi < blocks.size(); ++bi) {
        const CqvEBlockJacobian::Block& block = blocks[bi];
        double bp[3] = {0.0, 0.0, 0.0};
        // Entries of held point coordinates may be nonzero here; their columns in Z are zero, so
        // they have no effect.
        for (int k = 0; k < block.size; ++k)
            bp[k] = b[block.parameter[k]];
        for (int g : block.groups) {
            const CqvEBlockJacobian::Group& group = groups[static_cast<std::size_t>(g)];
            const double* z = m_z.data() + m_wOffset[static_cast<std::size_t>(g)];
            const int* columns = jacobian.Columns(group);
            for (int r = 0; r < group.reducedCount; ++r)
                m_rhs[static_cast<std::size_t>(jacobian.ReducedIndex(columns[r]))] -=
                    z[r * 3] * bp[0] + z[r * 3 + 1] * bp[1] + z[r * 3 + 2] * bp[2];
        }
    }
    // The elimination may have added to held entries again. With an identity row and a zero
    // right-hand side their solution is exactly 0.
    for (int i = 0; i < m_nc; ++i)
        if (m_fixed[static_cast<std::size_t>(reduced[static_cast<std::size_t>(i)])])
            m_rhs[static_cast<std::size_t>(i)] = 0.0;
    if (m_nc > 0) {
        if (!m_sparse) {
            LAPACKE_dpotrs(LAPACK_COL_MAJOR, 'L', m_nc, 1, m_dense.data(), m_nc, m_rhs.data(), m_nc);
        } else {
            Eigen::Map<Eigen::VectorXd> rhs(m_rhs.data(), m_nc);
            // Solved into a vector of its own and then copied, so that the solver does not write
            // over the right-hand side it is reading.
            Eigen::VectorXd solution = m_sparseFactor->factor.solve(rhs);
            rhs = solution;
        }
    }
    for (int i = 0; i < m_nc; ++i)
        x[reduced[static_cast<std::size_t>(i)]] = m_rhs[static_cast<std::size_t>(i)];
    // Back-substitute the points: x_point = V^-1 (b_point - W^T x_reduced).
    for (std::size_t bi = 0; bi < blocks.size(); ++bi) {
        const CqvEBlockJacobian::Block& block = blocks[bi];
        double t[3] = {0.0, 0.0, 0.0};
        for (int k = 0; k < block.size; ++k)
            t[k] = b[block.parameter[k]];
        for (int g : block.groups) {
            const CqvEBlockJacobian::Group& group = groups[static_cast<std::size_t>(g)];
            const double* w = m_w.data() + m_wOffset[static_cast<std::size_t>(g)];
            const int* columns = jacobian.Columns(group);
            for (int r = 0; r < group.reducedCount; ++r) {
                // m_rhs holds the reduced solution from here on, no longer the right-hand side.
                const double xr = m_rhs[static_cast<std::size_t>(jacobian.ReducedIndex(columns[r]))];
                t[0] -= w[r * 3] * xr;
                t[1] -= w[r * 3 + 1] * xr;
                t[2] -= w[r * 3 + 2] * xr;
            }
        }
        // The zero rows of the inverse give held and left-out point coordinates a step of 0.
        const double* inv = m_vinv.data() + bi * 9;
        for (int k = 0; k < block.size; ++k)
            x[block.parameter[k]] = inv[k * 3] * t[0] + inv[k * 3 + 1] * t[1] + inv[k * 3 + 2] * t[2];
    }
}
