/*
 * Minimises a sum of squares with damped Gauss-Newton steps kept inside a scaled trust region. The
 * two public drivers pack their arguments into a Problem and differ only in how the Jacobian is
 * obtained; iterate does the rest. For each Jacobian it calls qrfacGivens once, then lmparPivoted
 * for every trial step, which in turn calls qrsolvPivoted for each damping value it tries. The
 * upper triangle of the factor must survive these calls, since refused steps reuse it, while its
 * strict lower triangle is scratch. When a constraint callback cuts a step, HeldSet supplies a
 * smaller factor over the remaining coordinates.
 */
#include "foundation/mth/mthChangedLM.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

namespace {

constexpr double kTiny = 1e-10;  // elements and diagonals below this count as zero
constexpr double kDefer = 0.001; // remaining squared norm below which a column is deferred

// Element (i, k) of the triangular factor: row i of physical column ipvt[k].
inline double& at(double* r, int ldr, const int* ipvt, int i, int k) {
    // The cast comes before the multiplication, so the offset is formed in size_t and not in int.
    // With ldr = 5, ipvt[k] = 3 and i = 1 the index is 1 + 2 * 5 = 11.
    return r[i + static_cast<std::size_t>(ipvt[k] - 1) * ldr];
}

} // namespace

// Step i clears column ipvt[i] below row i with one rotation per element and applies each rotation
// to the later columns in the order and to r. Earlier columns are left out because their entries
// in both rows already count as zero. Eliminated elements are not overwritten, so what lies below
// the diagonal afterwards is leftover data that no caller may read as zeros. ipvt must hold a
// valid 1-based order on entry even when pivot is 0, and m must be at least n.
void qrfacGivens(int m, int n, double* a, int lda, int pivot, int* ipvt, int /*lipvt*/, double* rdiag,
                 double* acnorm, double* /*wa*/, double* r) {
    for (int j = 0; j < n; ++j) {
        acnorm[j] = enorm(m, a + static_cast<std::size_t>(j) * lda);
        if (pivot)
            rdiag[j] = acnorm[j] * acnorm[j];
    }
    for (int i = 0; i < n; ++i) {
        double* col = a + static_cast<std::size_t>(ipvt[i] - 1) * lda;
        for (int j = i + 1; j < m; ++j) {
            const double e = col[j];
            if (std::fabs(e) < kTiny)
                continue;
            const double d = col[i];
            if (std::fabs(d) >= kTiny) {
                double cs, sn;
                // Dividing by the larger of the two keeps |t| at most 1, so its square cannot
                // overflow. For d = 3 and e = 4, t = 0.75, sn = 0.8 and cs = 0.6, and the new
                // diagonal is 0.8 * 4 + 0.6 * 3 = 5.
                if (std::fabs(e) <= std::fabs(d)) {
                    const double t = e / d;
                    cs = 1.0 / std::sqrt(1.0 + t * t);
                    sn = t * cs;
                } else {
                    const double t = d / e;
                    sn = 1.0 / std::sqrt(1.0 + t * t);
                    cs = sn * t;
                }
                const double ri = r[i], rj = r[j];
                r[i] = cs * ri + sn * rj;
                r[j] = cs * rj - sn * ri;
                col[i] = sn * e + cs * d;
                for (int k = i + 1; k < n; ++k) {
                    double* ck = a + static_cast<std::size_t>(ipvt[k] - 1) * lda;
                    const double ai = ck[i], aj = ck[j];
                    ck[i] = cs * ai + sn * aj;
                    ck[j] = cs * aj - sn * ai;
                }
            } else {
                // A vanishing pivot: exchange the rows, with a sign change to keep a rotation.
                const double ri = r[i];
                r[i] = r[j];
                r[j] = -ri;
                col[i] = e;
                for (int k = i + 1; k < n; ++k) {
                    double* ck = a + static_cast<std::size_t>(ipvt[k] - 1) * lda;
                    const double ai = ck[i];
                    ck[i] = ck[j];
                    ck[j] = -ai;
                }
            }
        }
        if (!pivot)
            continue;
        // Rank tests in lmparPivoted and qrsolvPivoted compare the diagonal with exactly 0.0, so a
        // diagonal that counts as zero has to be stored as zero here.
        if (std::fabs(col[i]) < kTiny)
            col[i] = 0.0;
        rdiag[ipvt[i] - 1] = col[i] * col[i];
        for (int k = i + 1; k < n; ++k) {
            const int ck = ipvt[k] - 1;
            const double aik = a[i + static_cast<std::size_t>(ck) * lda];
            // Rotations keep a column's norm, so taking away the square of its row i element
            // leaves the squared norm of the rows below. A column of squared norm 25 with 3 in row
            // i has 16 left. Rounding can push the difference below zero, hence the clamp. rdiag
            // is indexed by physical column, so it needs no shuffling when the order changes.
            rdiag[ck] -= aik * aik;
            if (rdiag[ck] < kTiny)
                rdiag[ck] = 0.0;
        }
        // Nearly dependent columns go to the end; the last two are never deferred.
        for (int moves = 0; i + 1 < n && moves < n - 2 - i && rdiag[ipvt[i + 1] - 1] < kDefer; ++moves) {
            const int deferred = ipvt[i + 1];
            for (int k = i + 1; k < n - 1; ++k)
                ipvt[k] = ipvt[k + 1];
            ipvt[n - 1] = deferred;
        }
    }
}

// Solves the least-squares system made of R and the diagonal rows D below it, with qtb and zeros
// on the right. The result is a second triangular factor S: its diagonal is left in sdiag and its
// strict upper part, transposed, in the strict lower triangle of r. lmparPivoted reads both after
// the call. R's own upper triangle and diagonal are unchanged on return. diag and x are indexed by
// coordinate, sdiag and wa by position in the order.
void qrsolvPivoted(int n, double* r, int ldr, const int* ipvt, const double* diag, const double* qtb,
                   double* x, double* sdiag, double* wa) {
    auto R = [&](int i, int k) -> double& { return at(r, ldr, ipvt, i, k); };
    // Copy R's upper triangle into its strict lower triangle, keep R's diagonal in x.
    for (int j = 0; j < n; ++j) {
        for (int i = j; i < n; ++i)
            R(i, j) = R(j, i);
        x[j] = R(j, j);
        wa[j] = qtb[j];
    }
    // Eliminate the diagonal matrix D with Givens rotations.
    for (int j = 0; j < n; ++j) {
        const int l = ipvt[j] - 1;
        if (diag[l] != 0.0) {
            // From j onward sdiag holds the row of D being eliminated, which starts with a single
            // nonzero and fills in as it is rotated. Entries before j are finished diagonals of S
            // and must not be touched.
            for (int k = j; k < n; ++k)
                sdiag[k] = 0.0;
            sdiag[j] = diag[l];
            double qtbpj = 0.0;
            for (int k = j; k < n; ++k) {
                if (sdiag[k] == 0.0)
                    continue;
                double cs, sn;
                // The same choice of the larger divisor as in qrfacGivens; 0.5 / sqrt(0.25 + 0.25
                // * t * t) equals 1 / sqrt(1 + t * t). R(k, k) = 3 with sdiag[k] = 4 gives sn =
                // 0.8, cs = 0.6 and a new diagonal of 5.
                if (std::fabs(R(k, k)) < std::fabs(sdiag[k])) {
                    const double cotan = R(k, k) / sdiag[k];
                    sn = 0.5 / std::sqrt(0.25 + 0.25 * cotan * cotan);
                    cs = sn * cotan;
                } else {
                    const double tn = sdiag[k] / R(k, k);
                    cs = 0.5 / std::sqrt(0.25 + 0.25 * tn * tn);
                    sn = cs * tn;
                }
                R(k, k) = cs * R(k, k) + sn * sdiag[k];
                const double temp = cs * wa[k] + sn * qtbpj;
                qtbpj = -sn * wa[k] + cs * qtbpj;
                wa[k] = temp;
                // Row k of the triangle being rotated is read down column k, in the transposed
                // copy. This is what leaves the upper triangle of R intact for the next damping
                // value.
                for (int i = k + 1; i < n; ++i) {
                    const double t = cs * R(i, k) + sn * sdiag[i];
                    sdiag[i] = -sn * R(i, k) + cs * sdiag[i];
                    R(i, k) = t;
                }
            }
        }
        // The diagonal is shared by both factors, so S's value is moved to sdiag before R's is put
        // back from x. Reversing the two lines would lose S's diagonal.
        sdiag[j] = R(j, j);
        R(j, j) = x[j];
    }
    // Solve the triangular system; a singular one gets a least-squares solution.
    int nsing = n;
    for (int j = 0; j < n; ++j) {
        // nsing stops at the first zero diagonal, and the unknowns from there on are set to zero.
        // With n = 4 and sdiag[2] == 0, nsing is 2, so wa[2] and wa[3] become 0 and only the
        // leading 2 x 2 block is solved.
        if (sdiag[j] == 0.0 && nsing == n)
            nsing = j;
        if (nsing < n)
            wa[j] = 0.0;
    }
    for (int j = nsing - 1; j >= 0; --j) {
        double sum = 0.0;
        for (int i = j + 1; i < nsing; ++i)
            sum += R(i, j) * wa[i];
        wa[j] = (wa[j] - sum) / sdiag[j];
    }
    // Undoes the column order. x can be overwritten now because the diagonal of R it was keeping
    // has been restored in full.
    for (int j = 0; j < n; ++j)
        x[ipvt[j] - 1] = wa[j];
}

// Looks for a damping value par for which the scaled step length |D x| is within 10 percent of
// delta. On entry *par is the starting guess, usually the value from the previous step; on return
// it is 0 when the undamped step is short enough. The search is a Newton iteration kept between
// parl and paru. delta and the elements of diag must be positive, since both are divided by. x
// receives the solution of J x = f in the damped sense, so the caller has to negate it.
void lmparPivoted(int n, double* r, int ldr, const int* ipvt, const double* diag, const double* qtb,
                  double delta, double* par, double* x, double* sdiag, double* wa1, double* wa2) {
    auto R = [&](int i, int k) -> double& { return at(r, ldr, ipvt, i, k); };
    const double dwarf = dpmpar(2);
    // Gauss-Newton direction; a rank-deficient factor gets a least-squares solution.
    int nsing = n;
    for (int j = 0; j < n; ++j) {
        wa1[j] = qtb[j];
        if (R(j, j) == 0.0 && nsing == n)
            nsing = j;
        if (nsing < n)
            wa1[j] = 0.0;
    }
    for (int j = nsing - 1; j >= 0; --j) {
        // Back substitution by columns: once unknown j is known, its share is taken out of the
        // rows above. Entries from nsing on are zero and contribute nothing.
        wa1[j] /= R(j, j);
        const double temp = wa1[j];
        for (int i = 0; i < j; ++i)
            wa1[i] -= R(i, j) * temp;
    }
    for (int j = 0; j < n; ++j)
        x[ipvt[j] - 1] = wa1[j];

    int iter = 0;
    for (int j = 0; j < n; ++j)
        wa2[j] = diag[j] * x[j];
    double dxnorm = enorm(n, wa2);
    double fp = dxnorm - delta;
    // The undamped step may exceed the radius by a tenth: with delta = 2 a length up to 2.2 is
    // taken as it is.
    if (fp <= 0.1 * delta) {
        *par = 0.0;
        return;
    }
    // Lower bound from the Newton step, when the factor has full rank.
    double parl = 0.0;
    if (nsing >= n) {
        for (int j = 0; j < n; ++j) {
            const int l = ipvt[j] - 1;
            wa1[j] = diag[l] * (wa2[l] / dxnorm);
        }
        // Forward substitution with the transpose of R. The squared length of the result gives the
        // slope of the step length at par = 0, and one Newton step from there cannot pass the
        // wanted value, which makes it a lower bound. With a zero on the diagonal the division is
        // impossible and the bound stays 0.
        for (int j = 0; j < n; ++j) {
            double sum = 0.0;
            for (int i = 0; i < j; ++i)
                sum += R(i, j) * wa1[i];
            wa1[j] = (wa1[j] - sum) / R(j, j);
        }
        const double temp = enorm(n, wa1);
        parl = fp / delta / temp / temp;
    }
    // Upper bound.
    for (int j = 0; j < n; ++j) {
        double sum = 0.0;
        for (int i = 0; i <= j; ++i)
            sum += R(i, j) * qtb[i];
        // This is the gradient R^T qtb scaled by D; its norm over delta bounds the damping from
        // above.
        wa1[j] = sum / diag[ipvt[j] - 1];
    }
    const double gnorm = enorm(n, wa1);
    double paru = gnorm / delta;
    if (paru == 0.0)
        paru = dwarf / std::min(delta, 0.1);

    *par = std::max(*par, parl);
    *par = std::min(*par, paru);
    if (*par == 0.0)
        *par = gnorm / dxnorm;

    for (;;) {
        ++iter;
        if (*par == 0.0)
            *par = std::max(dwarf, 0.001 * paru);
        // The rows added to the system are sqrt(par) * D, because they enter the normal equations
        // squared. For par = 4 the elements of diag are doubled.
        const double sq = std::sqrt(*par);
        for (int j = 0; j < n; ++j)
            wa1[j] = sq * diag[j];
        qrsolvPivoted(n, r, ldr, ipvt, wa1, qtb, x, sdiag, wa2);
        for (int j = 0; j < n; ++j)
            wa2[j] = diag[j] * x[j];
        dxnorm = enorm(n, wa2);
        const double previous = fp;
        fp = dxnorm - delta;
        // Besides the 10 percent test, the search ends when no positive lower bound exists and the
        // step, already too short, is not getting longer. After ten rounds the current par and x
        // are used even if the length is still outside the tolerance.
        if (std::fabs(fp) <= 0.1 * delta || (parl == 0.0 && fp <= previous && previous < 0.0) || iter == 10)
            break;
        // Newton correction.
        for (int j = 0; j < n; ++j) {
            const int l = ipvt[j] - 1;
            wa1[j] = diag[l] * (wa2[l] / dxnorm);
        }
        // Forward substitution with S^T, taken from sdiag and the strict lower triangle that
        // qrsolvPivoted has just filled. It has to follow that call and precede the next one.
        for (int j = 0; j < n; ++j) {
            wa1[j] /= sdiag[j];
            const double temp = wa1[j];
            for (int i = j + 1; i < n; ++i)
                wa1[i] -= R(i, j) * temp;
        }
        const double temp = enorm(n, wa1);
        const double parc = fp / delta / temp / temp;
        // A step that is too long needs more damping, so the current par becomes a lower bound;
        // one that is too short makes it an upper bound.
        if (fp > 0.0)
            parl = std::max(parl, *par);
        if (fp < 0.0)
            paru = std::min(paru, *par);
        *par = std::max(parl, *par + parc);
    }
}

namespace {

// The part shared by both routines: one outer iteration after the new Jacobian,
// written once over a Jacobian source.
struct Problem {
    int m, n;
    double *x, *fvec, *fjac;
    int ldfjac;
    double ftol, xtol, gtol;
    int maxfev;
    double* diag;
    int mode;
    double factor;
    int nprint;
    int* nfev;
    int* ipvt;
    double *qtf, *wa1, *wa2, *wa3, *wa4;
    bool addedStop; // the extra RMS test of lmderGivens
    lmStepConstraint constrain;
};

bool badInput(const Problem& pb) {
    if (pb.n <= 0 || pb.m < pb.n || pb.ldfjac < pb.m || pb.ftol < 0.0 || pb.xtol < 0.0 || pb.gtol < 0.0 ||
        pb.maxfev <= 0 || pb.factor <= 0.0)
        return true;
    // In the other modes the contents of diag on entry do not matter, because iterate fills it
    // from the column norms.
    if (pb.mode == 2)
        for (int j = 0; j < pb.n; ++j)
            if (pb.diag[j] <= 0.0)
                return true;
    return false;
}

// Coordinates whose step the constraint cut on an accepted step are held where it
// left them (on a bound): later steps solve the damped system over the other
// coordinates only, until the gradient turns a held coordinate back inside. Clamped
// steps of the whole system stay coupled to the held coordinates and stall short of
// the constrained minimum.
struct HeldSet {
    int n = 0;
    bool tracking = false;
    std::unique_ptr<signed char[]> side; // 0 free, else the sign of the step part cut away
    std::unique_ptr<signed char[]> cut;  // that sign for the step just constrained
    std::unique_ptr<double[]> proposed;  // the step before the constraint saw it
    // The factor over the free coordinates, allocated at the first hold.
    std::unique_ptr<double[]> r, work;
    std::unique_ptr<int[]> ipvt, coord;
    int nfree = 0;

    // Allocation failure is not an error here: tracking stays false, any() answers false, and the
    // run goes on with steps that are merely constrained. side and cut start at zero, meaning
    // free.
    void start(int count) {
        n = count;
        side.reset(new (std::nothrow) signed char[n]());
        cut.reset(new (std::nothrow) signed char[n]());
        proposed.reset(new (std::nothrow) double[n]);
        tracking = side && cut && proposed;
    }
    bool any() const {
        if (tracking)
            for (int j = 0; j < n; ++j)
                if (side[j])
                    return true;
        return false;
    }
    void stop() {
        for (int j = 0; j < n; ++j)
            side[j] = 0;
        tracking = false;
    }
    // work is one block of 8 * n doubles cut into pieces of n. These six accessors cover the first
    // 6 * n; reduce passes the pieces at 6 * n and 7 * n to qrfacGivens.
    double* rhs() { return work.get(); }
    double* diag() { return work.get() + n; }
    double* step() { return work.get() + 2 * n; }
    double* sdiag() { return work.get() + 3 * n; }
    double* wa1() { return work.get() + 4 * n; }
    double* wa2() { return work.get() + 5 * n; }

    // Refactors the columns of the free coordinates of the n x n factor R (column k in
    // physical column ipvt[k] - 1 of r) together with qtb. False when it cannot allocate;
    // the hold is then given up.
    bool reduce(const double* full, int ldr, const int* order, const double* qtb) {
        // Sized for n coordinates, not for the number free now, so later calls can reuse the
        // arrays whatever the set has become.
        if (!r) {
            r.reset(new (std::nothrow) double[static_cast<std::size_t>(n) * n]);
            work.reset(new (std::nothrow) double[static_cast<std::size_t>(8) * n]);
            ipvt.reset(new (std::nothrow) int[n]);
            coord.reset(new (std::nothrow) int[n]);
            if (!r || !work || !ipvt || !coord) {
                r.reset();
                stop();
                return false;
            }
        }
        nfree = 0;
        for (int k = 0; k < n; ++k) {
            const int l = order[k] - 1;
            if (side[l])
                continue;
            double* col = r.get() + static_cast<std::size_t>(nfree) * n;
            const double* src = full + static_cast<std::size_t>(l) * ldr;
            // Rows below k in the source hold leftovers of the elimination, so zeros are written
            // instead. Leaving out a column makes the later ones reach below the new diagonal:
            // with the first of three columns held, the two that remain have 2 and 3 nonzero rows.
            // The second factorisation clears these and rotates rhs along.
            for (int i = 0; i < n; ++i)
                col[i] = i <= k ? src[i] : 0.0;
            coord[nfree] = l;
            ipvt[nfree] = nfree + 1;
            ++nfree;
        }
        for (int i = 0; i < n; ++i)
            rhs()[i] = qtb[i];
        // With no free coordinate there is nothing to factor. iterate then finds gnorm = 0 and
        // stops with info 4 before it would use this factor.
        if (nfree > 0)
            qrfacGivens(n, nfree, r.get(), n, 1, ipvt.get(), nfree, work.get() + 6 * n, work.get() + 7 * n,
                        nullptr, rhs());
        return true;
    }
};

// The Levenberg-Marquardt iteration over callbacks for residuals (at a point, into a
// buffer), the Jacobian (at x, into fjac) and printing. Each answers the callback flag.
template <class Residuals, class Jacobian, class Print>
int iterate(Problem& pb, Residuals residuals, Jacobian jacobian, Print print) {
    const int m = pb.m, n = pb.n, ld = pb.ldfjac;
    double* fjac = pb.fjac;
    const double epsmch = dpmpar(1);
    const double sqrtm = std::sqrt(static_cast<double>(m));
    int info = 0;
    int iflag = 0;
    *pb.nfev = 0;
    double fnorm = 0.0, xnorm = 0.0, delta = 0.0, par = 0.0;
    int iter = 1;
    auto R = [&](int i, int k) -> double& { return at(fjac, ld, pb.ipvt, i, k); };

    HeldSet held;

    if (badInput(pb))
        goto terminate;
    if (pb.constrain)
        held.start(n);
    iflag = residuals(pb.x, pb.fvec);
    *pb.nfev = 1;
    if (iflag < 0)
        goto terminate;
    fnorm = enorm(m, pb.fvec);

    for (;;) {
        iflag = jacobian();
        if (iflag < 0)
            goto terminate;
        // Printing comes before the factorisation, while fjac still holds the Jacobian itself.
        if (pb.nprint > 0 && (iter - 1) % pb.nprint == 0) {
            iflag = print();
            if (iflag < 0)
                goto terminate;
        }
        // Factor in place, the residual copy rotated along gives Q^T f.
        for (int j = 0; j < n; ++j)
            pb.ipvt[j] = j + 1;
        // fvec has to stay the residual at x, since a refused step falls back on it, so a copy is
        // rotated.
        for (int i = 0; i < m; ++i)
            pb.wa4[i] = pb.fvec[i];
        qrfacGivens(m, n, fjac, ld, 1, pb.ipvt, n, pb.wa1, pb.wa2, pb.wa3, pb.wa4);
        for (int j = 0; j < n; ++j)
            pb.qtf[j] = pb.wa4[j];

        if (iter == 1) {
            // A zero column gets scale 1, because lmparPivoted divides by diag. The column norms
            // in wa2 are indexed by coordinate, as diag is.
            if (pb.mode != 2)
                for (int j = 0; j < n; ++j)
                    pb.diag[j] = pb.wa2[j] != 0.0 ? pb.wa2[j] : 1.0;
            for (int j = 0; j < n; ++j)
                pb.wa3[j] = pb.diag[j] * pb.x[j];
            xnorm = enorm(n, pb.wa3);
            delta = pb.factor * xnorm;
            if (delta == 0.0)
                delta = pb.factor;
        }

        // A held coordinate whose gradient g = J^T f no longer pushes it out is freed.
        bool reduced = false;
        if (held.any()) {
            for (int j = 0; j < n; ++j) {
                const int l = pb.ipvt[j] - 1;
                if (!held.side[l])
                    continue;
                double g = 0.0;
                for (int i = 0; i <= j; ++i)
                    g += R(i, j) * pb.qtf[i];
                // The trial point is x - step, so side +1 means that a further decrease of x was
                // cut. A positive g also asks for a decrease: side = 1 with g = 2 keeps the hold,
                // g = -1 releases it.
                if (g * held.side[l] <= 0.0)
                    held.side[l] = 0;
            }
            reduced = held.any() && held.reduce(fjac, ld, pb.ipvt, pb.qtf);
        }

        // Over the free coordinates only while some are held.
        double gnorm = 0.0;
        if (fnorm != 0.0) {
            for (int j = 0; j < n; ++j) {
                const int l = pb.ipvt[j] - 1;
                if (reduced && held.side[l])
                    continue;
                if (pb.wa2[l] != 0.0) {
                    double sum = 0.0;
                    for (int i = 0; i <= j; ++i)
                        sum += R(i, j) * (pb.qtf[i] / fnorm);
                    // Each quotient is the cosine of the angle between the residual and one
                    // Jacobian column, so gtol does not depend on the scale of either.
                    gnorm = std::max(gnorm, std::fabs(sum / pb.wa2[l]));
                }
            }
        }
        if (gnorm <= pb.gtol)
            info = 4;
        if (info != 0)
            goto terminate;
        if (pb.mode != 2)
            for (int j = 0; j < n; ++j)
                pb.diag[j] = std::max(pb.diag[j], pb.wa2[j]);

        double ratio = 0.0;
        do {
            // A refused step leaves this at 1.0, which keeps the added RMS test from taking it for
            // convergence when xtol is at most 1.
            double decrease = 1.0;
            if (reduced) {
                for (int k = 0; k < held.nfree; ++k)
                    held.diag()[k] = pb.diag[held.coord[k]];
                lmparPivoted(held.nfree, held.r.get(), n, held.ipvt.get(), held.diag(), held.rhs(), delta, &par,
                             held.step(), held.sdiag(), held.wa1(), held.wa2());
                // Held coordinates get a zero step; the solution is in the order of the free ones
                // and is spread out through coord.
                for (int j = 0; j < n; ++j)
                    pb.wa1[j] = 0.0;
                for (int k = 0; k < held.nfree; ++k)
                    pb.wa1[held.coord[k]] = held.step()[k];
            } else {
                lmparPivoted(n, fjac, ld, pb.ipvt, pb.diag, pb.qtf, delta, &par, pb.wa1, pb.wa2, pb.wa3, pb.wa4);
            }
            if (pb.constrain) {
                if (held.tracking)
                    for (int j = 0; j < n; ++j)
                        held.proposed[j] = pb.wa1[j];
                pb.constrain(n, pb.x, pb.wa1);
                if (held.tracking)
                    for (int j = 0; j < n; ++j) {
                        const double removed = held.proposed[j] - pb.wa1[j];
                        held.cut[j] = static_cast<signed char>((removed > 0.0) - (removed < 0.0));
                    }
            }
            // From here wa1 is the actual move, wa2 the trial point and wa3 the scaled move. The
            // residuals of the trial go to wa4, so x and fvec are still valid if it is refused.
            for (int j = 0; j < n; ++j) {
                pb.wa1[j] = -pb.wa1[j];
                pb.wa2[j] = pb.x[j] + pb.wa1[j];
                pb.wa3[j] = pb.diag[j] * pb.wa1[j];
            }
            const double pnorm = enorm(n, pb.wa3);
            if (iter == 1)
                delta = std::min(delta, pnorm);
            iflag = residuals(pb.wa2, pb.wa4);
            ++*pb.nfev;
            if (iflag < 0)
                goto terminate;
            // A trial point where the residuals cannot be computed (a point on a
            // camera's plane) counts as infinitely worse: the step is refused.
            bool finite = true;
            for (int i = 0; i < m && finite; ++i)
                finite = std::isfinite(pb.wa4[i]);
            const double fnorm1 = finite ? enorm(m, pb.wa4) : std::numeric_limits<double>::infinity();

            double actred = -1.0;
            // Growth of the norm by ten times or more, infinity included, counts as -1 without
            // being squared. A drop from 10 to 8 gives 1 - 0.64 = 0.36.
            if (0.1 * fnorm1 < fnorm)
                actred = 1.0 - (fnorm1 / fnorm) * (fnorm1 / fnorm);
            // Builds R times the move in column order, whose norm equals that of J times the move.
            // The full factor is used even when the step came from the reduced one.
            for (int j = 0; j < n; ++j) {
                pb.wa3[j] = 0.0;
                const double temp = pb.wa1[pb.ipvt[j] - 1];
                for (int i = 0; i <= j; ++i)
                    pb.wa3[i] += R(i, j) * temp;
            }
            const double temp1 = enorm(n, pb.wa3) / fnorm;
            const double temp2 = std::sqrt(par) * pnorm / fnorm;
            const double prered = temp1 * temp1 + temp2 * temp2 / 0.5;
            const double dirder = -(temp1 * temp1 + temp2 * temp2);
            ratio = prered != 0.0 ? actred / prered : 0.0;

            if (ratio <= 0.25) {
                // When the residual grew, the shrink factor comes from a parabola through the
                // known values and is kept between 0.1 and 0.5. dirder = -0.5 with actred = -1
                // gives 0.25: the radius is at most a quarter of its old value and par is
                // multiplied by 4.
                double temp = actred >= 0.0 ? 0.5 : 0.5 * dirder / (dirder + 0.5 * actred);
                if (0.1 * fnorm1 >= fnorm || temp < 0.1)
                    temp = 0.1;
                delta = temp * std::min(delta, pnorm / 0.1);
                par /= temp;
            } else if (par == 0.0 || ratio >= 0.75) {
                delta = pnorm / 0.5;
                par *= 0.5;
            }
            if (ratio >= 1e-4) {
                // What was cut now sits where the constraint left it; a held coordinate
                // that moved after all is free again.
                if (held.tracking)
                    for (int j = 0; j < n; ++j) {
                        if (held.cut[j])
                            held.side[j] = held.cut[j];
                        else if (pb.wa1[j] != 0.0)
                            held.side[j] = 0;
                    }
                // wa2 is used twice: the trial point is moved to x first, then its place takes the
                // scaled x for xnorm.
                for (int j = 0; j < n; ++j) {
                    pb.x[j] = pb.wa2[j];
                    pb.wa2[j] = pb.diag[j] * pb.x[j];
                }
                for (int i = 0; i < m; ++i)
                    pb.fvec[i] = pb.wa4[i];
                xnorm = enorm(n, pb.wa2);
                decrease = (fnorm - fnorm1) / sqrtm;
                fnorm = fnorm1;
                ++iter;
            }
            // Small residuals that no longer improve: converged.
            if (pb.addedStop && fnorm1 / sqrtm < 1.0 && std::fabs(decrease) < pb.xtol)
                info = 2;

            if (std::fabs(actred) <= pb.ftol && prered <= pb.ftol && 0.5 * ratio <= 1.0)
                info = 1;
            if (delta <= pb.xtol * xnorm)
                info = 2;
            if (std::fabs(actred) <= pb.ftol && prered <= pb.ftol && 0.5 * ratio <= 1.0 && info == 2)
                info = 3;
            if (info != 0)
                goto terminate;
            // These limits are looked at only when no convergence test has fired, and a later one
            // replaces an earlier one.
            if (*pb.nfev >= pb.maxfev)
                info = 5;
            if (std::fabs(actred) <= epsmch && prered <= epsmch && 0.5 * ratio <= 1.0)
                info = 6;
            if (delta <= epsmch * xnorm)
                info = 7;
            if (gnorm <= epsmch)
                info = 8;
            if (info != 0)
                goto terminate;
        } while (ratio < 1e-4);
    }

terminate:
    if (iflag < 0)
        info = iflag;
    return info;
}

} // namespace

int lmderGivens(cminpack_funcder_mn fcn, void* p, int m, int n, double* x, double* fvec, double* fjac,
                int ldfjac, double ftol, double xtol, double gtol, int maxfev, double* diag, int mode,
                double factor, int nprint, int* nfev, int* njev, int* ipvt, double* qtf, double* wa1,
                double* wa2, double* wa3, double* wa4, lmStepConstraint constrain) {
    Problem pb{m,      n,      x,    fvec, fjac, ldfjac, ftol, xtol, gtol, maxfev, diag,     mode,
               factor, nprint, nfev, ipvt, qtf,  wa1,    wa2,  wa3,  wa4,  true,   constrain};
    *njev = 0;
    // fjac is passed along with flag 1 too. It holds the factor while trial points are evaluated,
    // so fcn must not write to it then.
    auto residuals = [&](const double* at, double* f) { return fcn(p, m, n, at, f, fjac, ldfjac, 1); };
    auto jacobian = [&]() {
        ++*njev;
        return fcn(p, m, n, x, fvec, fjac, ldfjac, 2);
    };
    auto print = [&]() { return fcn(p, m, n, x, fvec, fjac, ldfjac, 0); };
    return iterate(pb, residuals, jacobian, print);
}

int lmdifGivens(cminpack_func_mn fcn, void* p, int m, int n, double* x, double* fvec, double ftol,
                double xtol, double gtol, int maxfev, double epsfcn, double* diag, int mode, double factor,
                int nprint, int* nfev, double* fjac, int ldfjac, int* ipvt, double* qtf, double* wa1,
                double* wa2, double* wa3, double* wa4, lmStepConstraint constrain) {
    Problem pb{m,      n,      x,    fvec, fjac, ldfjac, ftol, xtol, gtol, maxfev, diag,     mode,
               factor, nprint, nfev, ipvt, qtf,  wa1,    wa2,  wa3,  wa4,  false,  constrain};
    auto residuals = [&](const double* at, double* f) { return fcn(p, m, n, at, f, 1); };
    auto jacobian = [&]() {
        // wa4 is free as scratch at this point, as an accepted residual has already been copied to
        // fvec. The differences cost one evaluation per coordinate, which is added to nfev and so
        // counts towards maxfev.
        const int flag = fdjac2(fcn, p, m, n, x, fvec, fjac, ldfjac, epsfcn, wa4);
        *nfev += n;
        return flag;
    };
    auto print = [&]() { return fcn(p, m, n, x, fvec, 0); };
    return iterate(pb, residuals, jacobian, print);
}
