/*
 * Lays a triangulated chart out in texture space by sparse linear solves and measures how far the
 * result is distorted. ConformalMap produces a starting layout from the rest shapes alone; Step
 * then lowers a weighted sum of smoothing, area and shape terms, one damped solve and line search
 * per call. Both fill the same matrix, whose pattern is fixed at construction with the u of n
 * points first and their v after, so ConformalMap drops whatever Step had factorised. The static
 * figures need only a chart and a layout, and Step can hold its result to a Distortion of the kind
 * Measure returns.
 */
#include "texture/CqvTxEnergyUnfolderSolver.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// NaN fails the comparison and so counts as unmeasurable, while an infinity passes. The threshold
// is absolute: a length of 1e-11 is treated as zero whatever the size of the chart.
bool Measurable(double x) {
    return std::fabs(x) > 1e-10;
}

// Twice the signed texture area of face f.
double SignedArea(const CqvTxChart& c, const std::vector<double>& u, const std::vector<double>& v, int f) {
    // The cross product of the two sides leaving corner 0, positive when the corners run
    // counter-clockwise in (u, v). Corners (0, 0), (2, 0) and (0, 3) give 2 * 3 - 0 * 0 = 6.
    const int* p = &c.corners[static_cast<std::size_t>(3 * f)];
    return (u[p[1]] - u[p[0]]) * (v[p[2]] - v[p[0]]) - (u[p[2]] - u[p[0]]) * (v[p[1]] - v[p[0]]);
}

// The columns c1 = (c[0], c[1]) and c2 = (c[2], c[3]) of the map from face
// f's rest frame to texture space.
void Columns(const CqvTxChart& chart, const std::vector<double>& u, const std::vector<double>& v, int f,
             double* c) {
    const int* p = &chart.corners[static_cast<std::size_t>(3 * f)];
    const double h = chart.h[static_cast<std::size_t>(f)], o = chart.o[static_cast<std::size_t>(f)],
                 l = chart.l[static_cast<std::size_t>(f)];
    const double u1 = u[p[1]] - u[p[0]], v1 = v[p[1]] - v[p[0]];
    const double u2 = u[p[2]] - u[p[0]], v2 = v[p[2]] - v[p[0]];
    // The rest frame puts corner 1 at (h, 0) and corner 2 at (o, l), so c1 comes from corner 1
    // alone and c2 from what corner 2 has left after o * c1. With h = 2, o = 1, l = 3, u1 = 4 and
    // u2 = 5, the u parts are 2 and (5 - 2) / 3 = 1. h and l are divisors, so callers test them
    // first.
    c[0] = u1 / h;
    c[1] = v1 / h;
    c[2] = (u2 - u1 * o / h) / l;
    c[3] = (v2 - v1 * o / h) / l;
}

// The off-diagonal entry of J Jt of face f and its derivatives by the
// corners' u (gu) and v (gv).
double Shape(const CqvTxChart& c, const std::vector<double>& u, const std::vector<double>& v, int f,
             double* gu, double* gv) {
    const double h = c.h[static_cast<std::size_t>(f)], o = c.o[static_cast<std::size_t>(f)],
                 l = c.l[static_cast<std::size_t>(f)];
    double col[4];
    Columns(c, u, v, f, col);
    const double c1u = col[0], c1v = col[1], c2u = col[2], c2v = col[3];
    // A null gu asks for the value alone, as Energy does. Otherwise gu and gv must both have room
    // for three entries.
    if (gu) {
        // d c1 / d corner: (-1/h, 1/h, 0); d c2 / d corner: (o/(hl) - 1/l, -o/(hl), 1/l).
        const double a1[3] = {-1.0 / h, 1.0 / h, 0.0};
        const double a2[3] = {o / (h * l) - 1.0 / l, -o / (h * l), 1.0 / l};
        for (int k = 0; k < 3; ++k) {
            // Product rule: moving a corner's u changes only the u parts of the columns and leaves
            // their v parts as factors, and the reverse holds for gv.
            gu[k] = c1v * a1[k] + c2v * a2[k];
            gv[k] = c1u * a1[k] + c2u * a2[k];
        }
    }
    return c1u * c1v + c2u * c2v;
}

// The larger singular value over the smaller of face f's map from its rest
// frame to texture space; infinite when it turns over or has no area.
double AngleRatio(const CqvTxChart& chart, const std::vector<double>& u, const std::vector<double>& v,
                  int f) {
    double c[4];
    Columns(chart, u, v, f, c);
    const double s = c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3];
    const double det = c[0] * c[3] - c[2] * c[1];
    // Written as a negated comparison so that a NaN determinant also ends up infinite instead of
    // passing on.
    if (!(det > 0.0) || !std::isfinite(s))
        return INFINITY;
    // s is the sum of the squared singular values and det their product, so the larger square over
    // the product is the ratio. Singular values 2 and 1 give s = 5, det = 2 and (5 + 3) / 4 = 2.
    // The clamp at zero covers rounding when the two are equal and the root's argument falls just
    // below zero.
    return (s + std::sqrt(std::max(0.0, s * s - 4.0 * det * det))) / (2.0 * det);
}

// Faces that the angle figures weigh: those with a rest frame.
bool Framed(const CqvTxChart& c, int f) {
    // o may rightly be zero, when corner 2 stands above corner 0, so it is tested only for being
    // finite.
    return Measurable(c.h[static_cast<std::size_t>(f)]) && Measurable(c.l[static_cast<std::size_t>(f)]) &&
           std::isfinite(c.o[static_cast<std::size_t>(f)]);
}

// Share of the surface above which the high angle figure lies.
constexpr double kHighShare = 0.01;

} // namespace

// Both tables depend on the chart's connectivity and not on any layout, so they are built once and
// serve every later solve.
CqvTxEnergySolver::CqvTxEnergySolver(const CqvTxChart& chart) : m_chart(chart) {
    BuildPattern();
    FindComponents();
}

void CqvTxEnergySolver::BuildPattern() {
    const int n = m_chart.pointCount;
    const int nf = m_chart.FaceCount();
    std::vector<Eigen::Triplet<double>> entries;
    // A face touches six unknowns, and the lower triangle of a symmetric 6 by 6 block holds 6 * 7
    // / 2 = 21 entries.
    entries.reserve(static_cast<std::size_t>(nf) * 21 + static_cast<std::size_t>(2 * n));
    // Maps a face to its six unknowns: the u of corners 0 to 2, then their v, found n places
    // further on.
    const auto unknowns = [&](int f, int* x) {
        for (int k = 0; k < 3; ++k) {
            x[k] = m_chart.corners[static_cast<std::size_t>(3 * f + k)];
            x[k + 3] = x[k] + n;
        }
    };
    for (int f = 0; f < nf; ++f) {
        int x[6];
        unknowns(f, x);
        // Only the lower triangle is stored, so the larger index becomes the row. The zero values
        // merely reserve places, and entries that neighbouring faces share merge into one.
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b <= a; ++b)
                entries.emplace_back(std::max(x[a], x[b]), std::min(x[a], x[b]), 0.0);
    }
    // A point that no face uses still needs its diagonal entries, which the damping and the pins
    // write to.
    for (int i = 0; i < 2 * n; ++i)
        entries.emplace_back(i, i, 0.0);
    m_matrix.resize(2 * n, 2 * n);
    m_matrix.setFromTriplets(entries.begin(), entries.end());
    m_matrix.makeCompressed();

    // Looking each place up once here spares AddFaceBlock a search per entry. The two loops must
    // run over a and b in the same order as the ones there, since only the running count s links
    // them.
    m_faceSlots.resize(static_cast<std::size_t>(nf) * 21);
    for (int f = 0; f < nf; ++f) {
        int x[6];
        unknowns(f, x);
        int s = 0;
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b <= a; ++b)
                m_faceSlots[static_cast<std::size_t>(21 * f + s++)] =
                    Slot(std::max(x[a], x[b]), std::min(x[a], x[b]));
    }
    m_diagonal.resize(static_cast<std::size_t>(2 * n));
    for (int i = 0; i < 2 * n; ++i)
        m_diagonal[static_cast<std::size_t>(i)] = Slot(i, i);
}

// Binary search for a stored entry's position in the value array; it relies on the row indices
// being sorted within each column. The entry must exist and row must not be less than col, because
// an absent entry yields the position of another one.
int CqvTxEnergySolver::Slot(int row, int col) const {
    const int* outer = m_matrix.outerIndexPtr();
    const int* inner = m_matrix.innerIndexPtr();
    const int* at = std::lower_bound(inner + outer[col], inner + outer[col + 1], row);
    return static_cast<int>(at - inner);
}

// Adds scale * g * gT, the part of a least-squares matrix that one residual with gradient g
// contributes. gu and gv follow the face's corner order, and the block goes into the slots
// recorded by BuildPattern, so the matrix keeps its pattern.
void CqvTxEnergySolver::AddFaceBlock(int f, const double* gu, const double* gv, double scale) {
    const double g[6] = {gu[0], gu[1], gu[2], gv[0], gv[1], gv[2]};
    const int* p = &m_chart.corners[static_cast<std::size_t>(3 * f)];
    const int x[6] = {
        p[0], p[1], p[2], p[0] + m_chart.pointCount, p[1] + m_chart.pointCount, p[2] + m_chart.pointCount};
    double* values = m_matrix.valuePtr();
    const int* slot = &m_faceSlots[static_cast<std::size_t>(21 * f)];
    int s = 0;
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b <= a; ++b) {
            // A face with one point at two corners meets the diagonal twice
            // from the two halves of the block.
            const double twice = a != b && x[a] == x[b] ? 2.0 : 1.0;
            values[slot[s++]] += twice * scale * g[a] * g[b];
        }
}

// Union-find over the faces' corners: points joined through faces share a part, and a point in no
// face forms a part of its own. ConformalMap needs the parts because each one floats freely until
// it is pinned.
void CqvTxEnergySolver::FindComponents() {
    const int n = m_chart.pointCount;
    std::vector<int> parent(static_cast<std::size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&parent](int i) {
        // Each pass hooks a point onto its grandparent, which shortens the chains for later
        // searches without a second walk.
        while (parent[static_cast<std::size_t>(i)] != i) {
            parent[static_cast<std::size_t>(i)] =
                parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
            i = parent[static_cast<std::size_t>(i)];
        }
        return i;
    };
    const int nf = m_chart.FaceCount();
    for (int f = 0; f < nf; ++f)
        for (int k = 1; k < 3; ++k) {
            const int a = root(m_chart.corners[static_cast<std::size_t>(3 * f)]);
            const int b = root(m_chart.corners[static_cast<std::size_t>(3 * f + k)]);
            // The smaller root wins, so the root of a part is its lowest point index whatever the
            // order of the faces.
            if (a != b)
                parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
        }
    m_component.assign(static_cast<std::size_t>(n), -1);
    std::vector<int> label(static_cast<std::size_t>(n), -1);
    m_componentCount = 0;
    // Numbers the parts from 0 without gaps, in the order of their lowest points, so that they can
    // index the per-part arrays.
    for (int i = 0; i < n; ++i) {
        const int r = root(i);
        if (label[static_cast<std::size_t>(r)] < 0)
            label[static_cast<std::size_t>(r)] = m_componentCount++;
        m_component[static_cast<std::size_t>(i)] = label[static_cast<std::size_t>(r)];
    }
}

// The symbolic analysis depends on the pattern alone and is done once; the numeric factorisation
// is repeated for the values now in the matrix. The solver holds one factor at a time, so each
// call replaces the previous one.
bool CqvTxEnergySolver::Factor() {
    if (!m_analysed) {
        m_solver.analyzePattern(m_matrix);
        m_analysed = true;
    }
    m_solver.factorize(m_matrix);
    ++m_factorisations;
    return m_solver.info() == Eigen::Success;
}

// Least-squares conformal map, solved for u and v together. It returns false for an empty chart, a
// failed solve or a layout without positive net area; in the last case u and v have already been
// overwritten.
bool CqvTxEnergySolver::ConformalMap(std::vector<double>& u, std::vector<double>& v) {
    const int n = m_chart.pointCount;
    const int nf = m_chart.FaceCount();
    if (n == 0)
        return false;
    std::fill(m_matrix.valuePtr(), m_matrix.valuePtr() + m_matrix.nonZeros(), 0.0);
    for (int f = 0; f < nf; ++f) {
        const double h = m_chart.h[static_cast<std::size_t>(f)], o = m_chart.o[static_cast<std::size_t>(f)],
                     l = m_chart.l[static_cast<std::size_t>(f)];
        if (!Measurable(h) || !Measurable(l) || !std::isfinite(o))
            continue;
        // The face's own frame: corners at 0, h and o + il; the sides
        // opposite each corner, W_k = Z_(k+2) - Z_(k+1), give the residual
        // sum W_k U_k, zero for a map that keeps the face's angles.
        const double a[3] = {o - h, -o, h};
        const double b[3] = {l, -l, 0.0};
        // h * l is twice the face's area, so dividing by it leaves a block that depends on the
        // face's shape and not on its size.
        const double scale = 1.0 / (h * l);
        // Real and imaginary parts of the complex sum, with W = a + ib and U = u + iv. For h = 1,
        // o = 0, l = 1 the W are -1 + i, -i and 1; the undistorted corners 0, 1 and i give -i + i
        // = 0.
        const double re_u[3] = {a[0], a[1], a[2]}, re_v[3] = {-b[0], -b[1], -b[2]};
        const double im_u[3] = {b[0], b[1], b[2]}, im_v[3] = {a[0], a[1], a[2]};
        AddFaceBlock(f, re_u, re_v, scale);
        AddFaceBlock(f, im_u, im_v, scale);
    }
    // The average diagonal sets the scale for the hold and the pins, so both keep their strength
    // relative to the matrix. It falls back to 1 when no face contributed or the sum overflowed.
    double* values = m_matrix.valuePtr();
    double mean = 0.0;
    for (int i = 0; i < 2 * n; ++i)
        mean += values[m_diagonal[static_cast<std::size_t>(i)]];
    mean = mean > 0.0 && std::isfinite(mean) ? mean / (2 * n) : 1.0;

    // A point of faces without area is held by its neighbours alone.
    const double hold = 1e-9 * mean;
    for (int i = 0; i < n; ++i)
        for (int k = m_chart.neighbourStart[static_cast<std::size_t>(i)];
             k < m_chart.neighbourStart[static_cast<std::size_t>(i) + 1]; ++k) {
            const int j = m_chart.neighbour[static_cast<std::size_t>(k)];
            for (int c = 0; c < 2; ++c) {
                // Each edge is met from both of its ends, so each end raises its own diagonal,
                // while the off-diagonal entry is written once, from the higher index. Slot finds
                // it because the ends of an edge lie in a common face.
                values[m_diagonal[static_cast<std::size_t>(i + c * n)]] += hold;
                if (j < i)
                    values[Slot(i + c * n, j + c * n)] -= hold;
            }
        }

    // Two pins a part: the border points farthest apart in space.
    Eigen::VectorXd rhs = Eigen::VectorXd::Zero(2 * n);
    // A pin is a stiff spring on the diagonal, not a removed unknown, which keeps the pattern and
    // its analysis valid for the steps as well.
    const double pin = 1e8 * mean;
    const auto distance = [this](int a, int b) {
        const double dx = m_chart.wx[static_cast<std::size_t>(a)] - m_chart.wx[static_cast<std::size_t>(b)];
        const double dy = m_chart.wy[static_cast<std::size_t>(a)] - m_chart.wy[static_cast<std::size_t>(b)];
        const double dz = m_chart.wz[static_cast<std::size_t>(a)] - m_chart.wz[static_cast<std::size_t>(b)];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    std::vector<std::vector<int>> candidates(static_cast<std::size_t>(m_componentCount));
    for (int i = 0; i < n; ++i)
        if (m_chart.border[static_cast<std::size_t>(i)])
            candidates[static_cast<std::size_t>(m_component[static_cast<std::size_t>(i)])].push_back(i);
    std::vector<std::vector<int>> members(static_cast<std::size_t>(m_componentCount));
    for (int i = 0; i < n; ++i)
        members[static_cast<std::size_t>(m_component[static_cast<std::size_t>(i)])].push_back(i);
    for (int c = 0; c < m_componentCount; ++c) {
        // A part with fewer than two border points, such as a closed surface, draws its pins from
        // all its points.
        const std::vector<int>& pool = candidates[static_cast<std::size_t>(c)].size() >= 2
                                           ? candidates[static_cast<std::size_t>(c)]
                                           : members[static_cast<std::size_t>(c)];
        const auto farthest = [&](int from) {
            int best = pool.front();
            double d = -1.0;
            for (int i : pool) {
                const double di = distance(from, i);
                if (di > d) {
                    d = di;
                    best = i;
                }
            }
            return best;
        };
        // Two sweeps give a widely separated pair in linear time, without comparing all pairs.
        // Ties go to the first point in the pool.
        const int a = farthest(pool.front());
        const int b = farthest(a);
        values[m_diagonal[static_cast<std::size_t>(a)]] += pin;
        values[m_diagonal[static_cast<std::size_t>(a + n)]] += pin;
        // Point a is drawn to the origin and b to (distance, 0), which fixes the part's position,
        // turn and size. Dividing the stiffness out of pin * distance leaves the distance itself
        // as b's target. A part of one point, or of coinciding ones, gets a single pin.
        if (b != a) {
            values[m_diagonal[static_cast<std::size_t>(b)]] += pin;
            values[m_diagonal[static_cast<std::size_t>(b + n)]] += pin;
            rhs[b] = pin * std::max(distance(a, b), 1e-10);
        }
    }
    // The steps factorise their own matrix.
    m_stepFactored = false;
    // The remembered steps and the last position belong to the layout being replaced, so the next
    // Step must not form a difference with them.
    m_history.clear();
    m_lastX.resize(0);
    if (!Factor())
        return false;
    const Eigen::VectorXd x = m_solver.solve(rhs);
    if (m_solver.info() != Eigen::Success || !x.allFinite())
        return false;

    // The parts side by side, each from the right edge of the last.
    std::vector<double> lo(static_cast<std::size_t>(2 * m_componentCount), INFINITY),
        hi(static_cast<std::size_t>(2 * m_componentCount), -INFINITY);
    // Bounding box of each part: index 2c holds its u range and 2c + 1 its v range.
    for (int i = 0; i < n; ++i) {
        const std::size_t c = static_cast<std::size_t>(m_component[static_cast<std::size_t>(i)]);
        lo[2 * c] = std::min(lo[2 * c], x[i]);
        hi[2 * c] = std::max(hi[2 * c], x[i]);
        lo[2 * c + 1] = std::min(lo[2 * c + 1], x[i + n]);
        hi[2 * c + 1] = std::max(hi[2 * c + 1], x[i + n]);
    }
    double widest = 0.0;
    for (int c = 0; c < m_componentCount; ++c)
        widest =
            std::max({widest, hi[2 * static_cast<std::size_t>(c)] - lo[2 * static_cast<std::size_t>(c)],
                      hi[2 * static_cast<std::size_t>(c) + 1] - lo[2 * static_cast<std::size_t>(c) + 1]});
    // The gap is 2% of the largest extent of any part. With parts 10 and 4 wide and none taller
    // than 10, the second starts at u = 10 + 0.2 = 10.2.
    std::vector<double> shift(static_cast<std::size_t>(m_componentCount), 0.0);
    double at = 0.0;
    for (int c = 0; c < m_componentCount; ++c) {
        shift[static_cast<std::size_t>(c)] = at - lo[2 * static_cast<std::size_t>(c)];
        at += hi[2 * static_cast<std::size_t>(c)] - lo[2 * static_cast<std::size_t>(c)] + 0.02 * widest;
    }
    u.resize(static_cast<std::size_t>(n));
    v.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int c = m_component[static_cast<std::size_t>(i)];
        u[static_cast<std::size_t>(i)] = x[i] + shift[static_cast<std::size_t>(c)];
        v[static_cast<std::size_t>(i)] = x[i + n] - lo[2 * static_cast<std::size_t>(c) + 1];
    }

    // The energy's area part asks for the surface's area.
    double surface = 0.0, texture = 0.0;
    for (int f = 0; f < nf; ++f) {
        surface += std::fabs(m_chart.area[static_cast<std::size_t>(f)]);
        texture += SignedArea(m_chart, u, v, f);
    }
    // The texture sum is signed, so faces that turned over count against the others; without a
    // positive total there is no real scale factor.
    if (!(texture > 0.0) || !(surface > 0.0))
        return false;
    // Areas grow with the square of the factor: a surface sum of 8 over a texture sum of 2 gives k
    // = 2. Both sums hold twice the areas, which cancels.
    const double k = std::sqrt(surface / texture);
    for (int i = 0; i < n; ++i) {
        u[static_cast<std::size_t>(i)] *= k;
        v[static_cast<std::size_t>(i)] *= k;
    }
    return std::isfinite(k);
}

// Offset of point i from the weighted mean of its neighbours. Neighbours at u = 0 and 4 with
// weights 1 and 3 have their mean at 3, so a point at 5 gets du = 2. A zero weight sum gives a
// zero offset instead of a division by zero.
void CqvTxEnergySolver::Residual(int i, const std::vector<double>& u, const std::vector<double>& v,
                                 double& du, double& dv) const {
    du = dv = 0.0;
    const double ws = m_chart.weightSum[static_cast<std::size_t>(i)];
    if (ws == 0.0)
        return;
    double su = 0.0, sv = 0.0;
    for (int k = m_chart.neighbourStart[static_cast<std::size_t>(i)];
         k < m_chart.neighbourStart[static_cast<std::size_t>(i) + 1]; ++k) {
        const std::size_t j = static_cast<std::size_t>(m_chart.neighbour[static_cast<std::size_t>(k)]);
        su += m_chart.neighbourWeight[static_cast<std::size_t>(k)] * u[j];
        sv += m_chart.neighbourWeight[static_cast<std::size_t>(k)] * v[j];
    }
    du = u[static_cast<std::size_t>(i)] - su / ws;
    dv = v[static_cast<std::size_t>(i)] - sv / ws;
}

void CqvTxEnergySolver::SmoothingResiduals(const std::vector<double>& u, const std::vector<double>& v,
                                           std::vector<double>& du, std::vector<double>& dv) const {
    const int n = m_chart.pointCount;
    du.resize(static_cast<std::size_t>(n));
    dv.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        Residual(i, u, v, du[static_cast<std::size_t>(i)], dv[static_cast<std::size_t>(i)]);
}

// The value the line search compares. Its terms and its tests for skipping a face have to match
// those in Linearise, or the step would descend on a different function.
double CqvTxEnergySolver::Energy(const std::vector<double>& u, const std::vector<double>& v) const {
    const int n = m_chart.pointCount;
    const int nf = m_chart.FaceCount();
    double smoothing = 0.0, area = 0.0, shape = 0.0;
    for (int i = 0; i < n; ++i) {
        double du, dv;
        Residual(i, u, v, du, dv);
        smoothing += du * du + dv * dv;
    }
    for (int f = 0; f < nf; ++f) {
        const double a = m_chart.area[static_cast<std::size_t>(f)];
        if (Measurable(a)) {
            // The error is relative, so small faces count as much as large ones. For a positive a,
            // a face at twice its area and a collapsed one both cost 1, and one turned over at
            // full size costs 4.
            const double r = (SignedArea(m_chart, u, v, f) - a) / a;
            area += r * r;
        }
        if (Measurable(m_chart.h[static_cast<std::size_t>(f)]) &&
            Measurable(m_chart.l[static_cast<std::size_t>(f)])) {
            const double m = Shape(m_chart, u, v, f, nullptr, nullptr);
            shape += m * m;
        }
    }
    return m_ws * smoothing + m_wa * area + m_wh * shape;
}

// Builds g and, if matrix is set, the Gauss-Newton matrix at this layout. Both leave out the
// factor 2 from differentiating the squares, which cancels in the solve. With matrix false the
// stored values stay untouched.
void CqvTxEnergySolver::Linearise(const std::vector<double>& u, const std::vector<double>& v,
                                  Eigen::VectorXd& g, bool matrix) {
    const int n = m_chart.pointCount;
    const int nf = m_chart.FaceCount();
    if (matrix)
        std::fill(m_matrix.valuePtr(), m_matrix.valuePtr() + m_matrix.nonZeros(), 0.0);
    double* values = m_matrix.valuePtr();
    g = Eigen::VectorXd::Zero(2 * n);
    const double sa = std::sqrt(m_wa), sh = std::sqrt(m_wh);
    for (int f = 0; f < nf; ++f) {
        const int* p = &m_chart.corners[static_cast<std::size_t>(3 * f)];
        const double a = m_chart.area[static_cast<std::size_t>(f)];
        if (Measurable(a) && m_wa > 0.0) {
            // The root of the weight goes into both the residual and its derivatives, so their
            // products carry the full weight once.
            const double r = sa * (SignedArea(m_chart, u, v, f) - a) / a;
            const double gu[3] = {sa * (v[p[1]] - v[p[2]]) / a, sa * (v[p[2]] - v[p[0]]) / a,
                                  sa * (v[p[0]] - v[p[1]]) / a};
            const double gv[3] = {sa * (u[p[2]] - u[p[1]]) / a, sa * (u[p[0]] - u[p[2]]) / a,
                                  sa * (u[p[1]] - u[p[0]]) / a};
            if (matrix)
                AddFaceBlock(f, gu, gv, 1.0);
            for (int k = 0; k < 3; ++k) {
                g[p[k]] += gu[k] * r;
                g[p[k] + n] += gv[k] * r;
            }
        }
        if (Measurable(m_chart.h[static_cast<std::size_t>(f)]) &&
            Measurable(m_chart.l[static_cast<std::size_t>(f)]) && m_wh > 0.0) {
            double gu[3], gv[3];
            // Shape fills gu and gv without the weight, so they are scaled afterwards to match r.
            const double r = sh * Shape(m_chart, u, v, f, gu, gv);
            for (int k = 0; k < 3; ++k) {
                gu[k] *= sh;
                gv[k] *= sh;
            }
            if (matrix)
                AddFaceBlock(f, gu, gv, 1.0);
            for (int k = 0; k < 3; ++k) {
                g[p[k]] += gu[k] * r;
                g[p[k] + n] += gv[k] * r;
            }
        }
    }
    if (m_ws > 0.0) {
        // Gradient exact; the matrix takes a weighted Laplacian in place of
        // the smoothing term's two-ring Hessian, which keeps the pattern.
        std::vector<double> du, dv;
        SmoothingResiduals(u, v, du, dv);
        for (int i = 0; i < n; ++i) {
            g[i] += m_ws * du[static_cast<std::size_t>(i)];
            g[i + n] += m_ws * dv[static_cast<std::size_t>(i)];
            const double wi = m_chart.weightSum[static_cast<std::size_t>(i)];
            // The loop over i's neighbours also stands for the points whose residuals contain i,
            // so the neighbour lists and their weights must be symmetric.
            for (int k = m_chart.neighbourStart[static_cast<std::size_t>(i)];
                 k < m_chart.neighbourStart[static_cast<std::size_t>(i) + 1]; ++k) {
                const int j = m_chart.neighbour[static_cast<std::size_t>(k)];
                const double w = m_chart.neighbourWeight[static_cast<std::size_t>(k)];
                const double wj = m_chart.weightSum[static_cast<std::size_t>(j)];
                // Point j's residual holds point i with weight w / W_j.
                if (wj != 0.0) {
                    g[i] -= m_ws * w / wj * du[static_cast<std::size_t>(j)];
                    g[i + n] -= m_ws * w / wj * dv[static_cast<std::size_t>(j)];
                }
                if (!matrix)
                    continue;
                // The mean of the two ends' normalised weights, the same seen from either end, so
                // the matrix stays symmetric although it is written from one side.
                const double c = 0.5 * m_ws * ((wi != 0.0 ? w / wi : 0.0) + (wj != 0.0 ? w / wj : 0.0));
                for (int s = 0; s < 2; ++s) {
                    values[m_diagonal[static_cast<std::size_t>(i + s * n)]] += c;
                    if (j < i)
                        values[Slot(i + s * n, j + s * n)] -= c;
                }
            }
        }
    }
    if (!matrix)
        return;
    // A light damping takes out the free translation and any point no term
    // holds.
    double mean = 0.0;
    for (int i = 0; i < 2 * n; ++i)
        mean += values[m_diagonal[static_cast<std::size_t>(i)]];
    // The relative part of the damping alone would leave an all-zero row at zero and the
    // factorisation singular; the part taken from the mean prevents that.
    mean = mean > 0.0 && std::isfinite(mean) ? mean / (2 * n) : 1.0;
    for (int i = 0; i < 2 * n; ++i) {
        double& d = values[m_diagonal[static_cast<std::size_t>(i)]];
        d += 1e-6 * d + 1e-9 * mean;
    }
}

// Takes one descent step from (u, v) and reports the energy on entry and on return. It first tries
// a pure rotation, then a quasi-Newton direction with a halving line search. True means a layout
// of lower energy was stored. A failed solve returns false, yet u and v may by then hold the
// turned layout, with its energy in after.
bool CqvTxEnergySolver::Step(std::vector<double>& u, std::vector<double>& v, double& before, double& after,
                             bool refactor, const Distortion* bounds) {
    const int n = m_chart.pointCount;
    const int nf = m_chart.FaceCount();
    m_bounded = false;
    // Most steps start where the last one ended.
    before = after = u == m_knownU && v == m_knownV ? m_knownEnergy : Energy(u, v);
    if (n == 0 || !std::isfinite(before))
        return false;
    // Without a refactor request the factor of an earlier layout is reused and corrected by the
    // remembered steps, which is much cheaper than factorising again.
    const bool assemble = refactor || !m_stepFactored;
    const auto packed = [n](const std::vector<double>& a, const std::vector<double>& b) {
        Eigen::VectorXd x(2 * n);
        for (int i = 0; i < n; ++i) {
            x[i] = a[static_cast<std::size_t>(i)];
            x[i + n] = b[static_cast<std::size_t>(i)];
        }
        return x;
    };
    Eigen::VectorXd g;
    if (assemble) {
        // A new matrix starts a new memory.
        m_history.clear();
    } else {
        // The change of the gradient along the last step tells the stale
        // matrix what it misses.
        Linearise(u, v, g, false);
        if (!g.allFinite())
            return false;
        // m_lastX is empty after ConformalMap and before the first step, and then there is no
        // difference to form.
        if (m_lastX.size() == 2 * n) {
            Pair pair{packed(u, v) - m_lastX, g - m_lastG, 0.0};
            const double sy = pair.s.dot(pair.y);
            // Only a pair with clearly positive curvature is kept, since that keeps the corrected
            // matrix positive definite and the direction downhill. The test also rejects a zero
            // move, left behind when the previous search found no step.
            if (kMemory > 0 && sy > 1e-12 * pair.s.norm() * pair.y.norm()) {
                pair.rho = 1.0 / sy;
                // The oldest pair makes room, so the list runs from oldest to newest, an order the
                // recursion below depends on.
                if (static_cast<int>(m_history.size()) == kMemory)
                    m_history.erase(m_history.begin());
                m_history.push_back(std::move(pair));
            }
        }
    }
    {
        std::vector<double> tu = u, tv = v;
        // The smoothing and area terms do not change under rotation, so the best turn for the
        // shape term can be computed directly. Angles and stretch do not change either, so the
        // turn is not checked against the bounds.
        const double t = RotationAngle(u, v);
        bool turnedAtAll = false;
        if (t != 0.0) {
            Turn(tu, tv, t);
            const double turned = Energy(tu, tv);
            // The turn is kept only if the energy really drops; otherwise the layout stays as it
            // was.
            if (turned < after) {
                u.swap(tu);
                v.swap(tv);
                after = turned;
                turnedAtAll = true;
            }
        }
        if (turnedAtAll)
            // The remembered steps turn with the layout.
            for (Pair& pair : m_history) {
                Turn(pair.s, t);
                Turn(pair.y, t);
            }
        // After a turn the gradient computed earlier belongs to the old orientation and has to be
        // renewed. An assembling call has no gradient yet and fills the matrix here as well.
        if (turnedAtAll || assemble)
            Linearise(u, v, g, assemble);
    }
    const double start = after;
    if (!g.allFinite())
        return false;
    // Factor runs only once the matrix has been filled. A failure leaves m_stepFactored false, so
    // the next call assembles again.
    if (assemble && !(m_stepFactored = Factor()))
        return false;
    // Two-loop recursion over the remembered steps, the factorised matrix
    // as the first guess of the Hessian.
    Eigen::VectorXd q = -g;
    std::vector<double> alphas(m_history.size());
    // Newest pair first on the way down; the second loop goes back from the oldest. With no pairs,
    // as after assembling, the step is the plain solve.
    for (std::size_t k = m_history.size(); k-- > 0;) {
        alphas[k] = m_history[k].rho * m_history[k].s.dot(q);
        q -= alphas[k] * m_history[k].y;
    }
    Eigen::VectorXd step = m_solver.solve(q);
    if (m_solver.info() != Eigen::Success || !step.allFinite())
        return false;
    for (std::size_t k = 0; k < m_history.size(); ++k) {
        const double b = m_history[k].rho * m_history[k].y.dot(step);
        step += (alphas[k] - b) * m_history[k].s;
    }
    if (!step.allFinite())
        return false;
    // Stored after the turn and before the move, so that the next call's difference covers exactly
    // the move made here.
    m_lastX = packed(u, v);
    m_lastG = g;

    // Records which faces face up now. The search keeps these up, while faces already turned over
    // are left free to unfold.
    std::vector<char> up(static_cast<std::size_t>(nf));
    for (int f = 0; f < nf; ++f)
        up[static_cast<std::size_t>(f)] = SignedArea(m_chart, u, v, f) > 0.0;
    std::vector<double> tu(static_cast<std::size_t>(n)), tv(static_cast<std::size_t>(n));
    double alpha = 1.0;
    // Shorter steps that still lower the energy yet leave the bounds are
    // tried a few times; the descent points out of them, and each try costs
    // a pass over the faces.
    constexpr int kBoundedTries = 8;
    int outside = 0;
    // Starts from the full step and halves it, so the last of the 30 tries uses 2^-29 of it.
    for (int tries = 0; tries < 30; ++tries, alpha *= 0.5) {
        for (int i = 0; i < n; ++i) {
            tu[static_cast<std::size_t>(i)] = u[static_cast<std::size_t>(i)] + alpha * step[i];
            tv[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i)] + alpha * step[i + n];
        }
        bool turned = false;
        // Tested before the energy because the energy stays finite when a face turns over and
        // could even accept it. The negated comparison also rejects NaN.
        for (int f = 0; f < nf && !turned; ++f)
            turned = up[static_cast<std::size_t>(f)] && !(SignedArea(m_chart, tu, tv, f) > 0.0);
        if (turned)
            continue;
        const double e = Energy(tu, tv);
        // Only steps that lower the energy are measured against the bounds. The eighth such step
        // outside them ends the search and sets m_bounded, which tells this ending apart from
        // finding no descent.
        if (e < start && bounds && !Within(m_chart, tu, tv, *bounds)) {
            if (++outside == kBoundedTries) {
                m_bounded = true;
                break;
            }
            continue;
        }
        if (e < start) {
            u.swap(tu);
            v.swap(tv);
            after = e;
            // Remembered so that the next call can skip its first energy pass; the comparison
            // there is exact, so any edited coordinate brings the pass back.
            m_knownU = u;
            m_knownV = v;
            m_knownEnergy = e;
            return true;
        }
    }
    // No step was accepted, but the turn alone may have lowered the energy, and that still counts
    // as progress.
    return after < before;
}

// Rotates the layout about the origin by t radians, counter-clockwise in (u, v): a quarter turn
// takes (1, 0) to (0, 1).
void CqvTxEnergySolver::Turn(std::vector<double>& u, std::vector<double>& v, double t) {
    const double cs = std::cos(t), sn = std::sin(t);
    for (std::size_t i = 0; i < u.size(); ++i) {
        const double a = u[i], b = v[i];
        u[i] = a * cs - b * sn;
        v[i] = a * sn + b * cs;
    }
}

// The same rotation for a packed vector, with the u parts in the first half and the v parts in the
// second.
void CqvTxEnergySolver::Turn(Eigen::VectorXd& x, double t) {
    const Eigen::Index n = x.size() / 2;
    const double cs = std::cos(t), sn = std::sin(t);
    for (Eigen::Index i = 0; i < n; ++i) {
        const double a = x[i], b = x[i + n];
        x[i] = a * cs - b * sn;
        x[i + n] = a * sn + b * cs;
    }
}

// Applies the best turn for the shape term directly, without the energy comparison that Step
// makes.
void CqvTxEnergySolver::AlignRotation(std::vector<double>& u, std::vector<double>& v) const {
    const double t = RotationAngle(u, v);
    if (t != 0.0)
        Turn(u, v, t);
}

// Finds in closed form the turn that minimises the summed squares of the shape entries. It returns
// 0 when no turn is better than another, as for a layout that keeps every angle.
double CqvTxEnergySolver::RotationAngle(const std::vector<double>& u, const std::vector<double>& v) const {
    // Turned by t, a face's off-diagonal entry of J Jt becomes
    // p sin 2t + m cos 2t with p = (A - B) / 2: the sum of squares is a
    // quadratic form in (sin 2t, cos 2t), least along its smaller axis.
    const int nf = m_chart.FaceCount();
    double spp = 0.0, spm = 0.0, smm = 0.0;
    for (int f = 0; f < nf; ++f) {
        if (!Measurable(m_chart.h[static_cast<std::size_t>(f)]) ||
            !Measurable(m_chart.l[static_cast<std::size_t>(f)]))
            continue;
        double col[4];
        Columns(m_chart, u, v, f, col);
        const double c1u = col[0], c1v = col[1], c2u = col[2], c2v = col[3];
        const double m = c1u * c1v + c2u * c2v;
        // Half the difference of the diagonal entries of J Jt, the p of the formula above.
        const double q = 0.5 * (c1u * c1u + c2u * c2u - c1v * c1v - c2v * c2v);
        spp += q * q;
        spm += q * m;
        smm += m * m;
    }
    // Smaller eigenvector of [[spp, spm], [spm, smm]].
    const double half = 0.5 * (spp - smm);
    const double lambda = 0.5 * (spp + smm) - std::sqrt(half * half + spm * spm);
    double s = spm, c = lambda - spp;
    // Both components vanish when the off-diagonal sum is zero and spp is the smaller eigenvalue,
    // so the other row of the matrix supplies the vector. A single face with q = 0 and m = 1 lands
    // here with (-1, 0), which gives t = -pi/4 and brings its entry to zero.
    if (std::fabs(s) + std::fabs(c) < 1e-300) {
        s = lambda - smm;
        c = spm;
    }
    // Still zero means equal eigenvalues, where every direction serves as well as any other.
    if (!(std::fabs(s) + std::fabs(c) > 0.0) || !std::isfinite(s) || !std::isfinite(c))
        return 0.0;
    // A quarter turn only changes the sign of every entry: the smallest of
    // the equal turns keeps the layout where it was.
    double t = 0.5 * std::atan2(s, c);
    if (t > 0.25 * std::numbers::pi)
        t -= 0.5 * std::numbers::pi;
    else if (t < -0.25 * std::numbers::pi)
        t += 0.5 * std::numbers::pi;
    // The axis is (sin 2t, cos 2t): the turn that makes the entries so.
    return std::fabs(t) > 1e-12 ? t : 0.0;
}

// The smallest ratio of a face's share of the texture to its share of the surface. A face with 10%
// of the surface but 2% of the texture gives 0.2; an even layout gives 1 at any scale. Faces that
// turned over count by their size, and a chart or layout without area gives 0.
double CqvTxEnergySolver::SmallestShare(const CqvTxChart& chart, const std::vector<double>& u,
                                        const std::vector<double>& v) {
    double texture = 0.0, surface = 0.0;
    for (int f = 0; f < chart.FaceCount(); ++f) {
        texture += std::fabs(SignedArea(chart, u, v, f));
        surface += std::fabs(chart.area[static_cast<std::size_t>(f)]);
    }
    if (!(texture > 0.0) || !(surface > 0.0))
        return 0.0;
    double least = INFINITY;
    for (int f = 0; f < chart.FaceCount(); ++f) {
        const double a = std::fabs(chart.area[static_cast<std::size_t>(f)]);
        if (Measurable(a))
            least = std::min(least, (std::fabs(SignedArea(chart, u, v, f)) / texture) / (a / surface));
    }
    return std::isfinite(least) ? least : 0.0;
}

// Root mean square stretch of the map from texture to surface, weighted by surface area. It is 1
// for a layout that keeps the shape and grows as surface detail is squeezed into less texture.
double CqvTxEnergySolver::Stretch(const CqvTxChart& c, const std::vector<double>& u,
                                  const std::vector<double>& v) {
    double sum = 0.0, surface = 0.0, texture = 0.0;
    for (int f = 0; f < c.FaceCount(); ++f) {
        const int* p = &c.corners[static_cast<std::size_t>(3 * f)];
        const double d = SignedArea(c, u, v, f);
        const double a = std::fabs(c.area[static_cast<std::size_t>(f)]);
        if (!Measurable(a))
            continue;
        // A face with surface but no texture area would need infinite derivatives, so it makes the
        // whole figure infinite.
        if (!(std::fabs(d) > 0.0))
            return INFINITY;
        // The surface's derivatives along u and v over the face.
        double su[3], sv[3];
        const double* w[3] = {c.wx.data(), c.wy.data(), c.wz.data()};
        for (int k = 0; k < 3; ++k) {
            su[k] = (w[k][p[0]] * (v[p[1]] - v[p[2]]) + w[k][p[1]] * (v[p[2]] - v[p[0]]) +
                     w[k][p[2]] * (v[p[0]] - v[p[1]])) /
                    d;
            sv[k] = (w[k][p[0]] * (u[p[2]] - u[p[1]]) + w[k][p[1]] * (u[p[0]] - u[p[2]]) +
                     w[k][p[2]] * (u[p[1]] - u[p[0]])) /
                    d;
        }
        sum +=
            0.5 *
            (su[0] * su[0] + su[1] * su[1] + su[2] * su[2] + sv[0] * sv[0] + sv[1] * sv[1] + sv[2] * sv[2]) *
            a;
        surface += a;
        texture += std::fabs(d);
    }
    // The area ratio takes out the overall scale. Doubling all texture lengths halves the
    // derivatives, which divides the mean square by 4, while the texture area grows by 4. The
    // areas are doubled in both sums, which cancels.
    return surface > 0.0 ? std::sqrt(sum / surface * (texture / surface)) : 0.0;
}

// Gathers the stretch, the area-weighted mean of the angle ratios and a high percentile of them.
// One face that is turned over and has surface area makes the mean infinite, while the percentile
// can stay finite.
CqvTxEnergySolver::Distortion CqvTxEnergySolver::Measure(const CqvTxChart& chart,
                                                         const std::vector<double>& u,
                                                         const std::vector<double>& v) {
    Distortion d;
    d.stretch = Stretch(chart, u, v);
    std::vector<std::pair<double, double>> ratios;
    ratios.reserve(static_cast<std::size_t>(chart.FaceCount()));
    double weight = 0.0, sum = 0.0;
    for (int f = 0; f < chart.FaceCount(); ++f) {
        if (!Framed(chart, f))
            continue;
        const double a = std::fabs(chart.area[static_cast<std::size_t>(f)]);
        const double r = AngleRatio(chart, u, v, f);
        ratios.emplace_back(r, a);
        weight += a;
        sum += a * r;
    }
    if (!(weight > 0.0)) {
        // No face to judge by: nothing is distorted.
        d.angleMean = d.angleHigh = 1.0;
        return d;
    }
    d.angleMean = sum / weight;
    // Sorting by ratio lets the running area find the value that at most 1% of the surface
    // exceeds. With 150 equal faces the limit is 148.5 faces, so the 149th ratio is taken and one
    // face lies above it.
    std::sort(ratios.begin(), ratios.end());
    double below = 0.0;
    for (const auto& [r, a] : ratios) {
        below += a;
        d.angleHigh = r;
        if (below >= (1.0 - kHighShare) * weight)
            break;
    }
    return d;
}

// Answers whether the layout's Measure figures stay within the bounds without sorting, as Step
// asks this on every promising try. It must weigh the same faces and use the same share as Measure
// for the two to agree.
bool CqvTxEnergySolver::Within(const CqvTxChart& chart, const std::vector<double>& u,
                               const std::vector<double>& v, const Distortion& bounds) {
    double weight = 0.0, sum = 0.0, above = 0.0;
    for (int f = 0; f < chart.FaceCount(); ++f) {
        if (!Framed(chart, f))
            continue;
        const double a = std::fabs(chart.area[static_cast<std::size_t>(f)]);
        const double r = AngleRatio(chart, u, v, f);
        weight += a;
        sum += a * r;
        // Adding up the area above the bound replaces the percentile: the high ratio keeps to the
        // bound when no more than 1% of the weight exceeds it.
        if (!(r <= bounds.angleHigh))
            above += a;
    }
    // The mean is compared as a product to avoid a division. Without any weighed face the angles
    // pass and the stretch alone decides.
    if (weight > 0.0 && !(sum <= bounds.angleMean * weight && above <= kHighShare * weight))
        return false;
    return Stretch(chart, u, v) <= bounds.stretch;
}

// Counts faces without positive texture area, so collapsed ones and those with NaN coordinates are
// included. With measured set, faces that have no surface area of their own are left out, since
// their orientation means nothing.
int CqvTxEnergySolver::CountFlipped(const CqvTxChart& chart, const std::vector<double>& u,
                                    const std::vector<double>& v, bool measured) {
    int count = 0;
    for (int f = 0; f < chart.FaceCount(); ++f)
        if ((!measured || Measurable(chart.area[static_cast<std::size_t>(f)])) &&
            !(SignedArea(chart, u, v, f) > 0.0))
            ++count;
    return count;
}
