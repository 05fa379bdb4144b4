/*
 * Solves polynomials up to degree four in closed form and returns the roots with multiplicities in
 * a heap record. Each solver collects Root entries in a vector, which makeRecord copies into the
 * record the caller releases with polyRootsFree. A zero leading coefficient passes the work to the
 * next lower degree. The quartic is reduced to quadratics, by way of a cubic where needed, and is
 * the one solver that merges near-equal roots and filters real ones at the end.
 */
#include "foundation/mth/mthPolyRoots.h"

#include <cerrno>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using cplx = std::complex<double>;

struct Root {
    cplx value;
    int multiplicity;
};

// An empty list still gives a record, with count 0, so null means only that memory ran out.
polyRoots* makeRecord(const std::vector<Root>& roots) {
    polyRoots* r = polyRootsAlloc(static_cast<int>(roots.size()));
    if (!r)
        return nullptr;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        r->roots[2 * i] = roots[i].value.real();
        r->roots[2 * i + 1] = roots[i].value.imag();
        r->multiplicities[i] = roots[i].multiplicity;
    }
    return r;
}

void quadratic(double a, double b, double c, bool realOnly, std::vector<Root>& out) {
    if (a == 0.0) {
        // A constant has no root to report (dividing by b = 0 would give an infinite "root").
        if (b != 0.0)
            out.push_back({cplx(-c / b, 0.0), 1});
        return;
    }
    const double beta = -b / (2.0 * a);
    // This is the usual discriminant divided by 4a^2, so its sign picks the case. For x^2 - 3x +
    // 2, beta is 1.5 and delta 0.25, giving 2 and 1.
    const double delta = beta * beta - c / a;
    if (delta > 0.0) {
        const double sq = std::sqrt(delta);
        out.push_back({cplx(beta + sq, 0.0), 1});
        out.push_back({cplx(beta - sq, 0.0), 1});
    } else if (delta == 0.0) {
        out.push_back({cplx(beta, 0.0), 2});
    } else if (!realOnly) {
        const double sq = std::sqrt(-delta);
        out.push_back({cplx(beta, sq), 1});
        out.push_back({cplx(beta, -sq), 1});
    }
}

void cubic(double a, double b, double c, double d, bool realOnly, std::vector<Root>& out) {
    if (a == 0.0) {
        quadratic(b, c, d, realOnly, out);
        return;
    }
    // Dividing by a and substituting x = t - bb/3 removes the square term; each root below
    // therefore subtracts s.
    const double bb = b / a, cc = c / a, dd = d / a;
    const double q = (3.0 * cc - bb * bb) / 9.0;
    const double r = (9.0 * bb * cc - 27.0 * dd - 2.0 * bb * bb * bb) / 54.0;
    const double delta = q * q * q + r * r;
    const double s = bb / 3.0;
    if (delta > 0.0) {
        const double sq = std::sqrt(delta);
        // One real root and a conjugate pair. cbrt accepts the negative arguments that occur here,
        // where pow with a fractional exponent would give NaN.
        const double bigS = std::cbrt(r + sq), bigT = std::cbrt(r - sq);
        out.push_back({cplx(bigS + bigT - s, 0.0), 1});
        if (!realOnly) {
            const double re = -(bigS + bigT) / 2.0 - s;
            const double im = std::sqrt(3.0) / 2.0 * (bigS - bigT);
            out.push_back({cplx(re, -im), 1});
            out.push_back({cplx(re, im), 1});
        }
    } else if (delta < 0.0) {
        // Three distinct real roots, found by trigonometry without complex numbers. Since delta =
        // q^3 + r^2, rho is sqrt(-q^3). For x^3 - 6x^2 + 11x - 6, r = 0 and theta = pi/6, so u =
        // 1, w = 0.5 and s = -2 give 3, 2 and 1.
        const double rho = std::sqrt(r * r - delta);
        const double theta = std::atan2(std::sqrt(-delta), r) / 3.0;
        const double root3 = std::cbrt(rho);
        const double u = 2.0 * root3 * std::cos(theta);
        const double w = std::sqrt(3.0) * root3 * std::sin(theta);
        out.push_back({cplx(u - s, 0.0), 1});
        out.push_back({cplx(w - u / 2.0 - s, 0.0), 1});
        out.push_back({cplx(-u / 2.0 - s - w, 0.0), 1});
    } else if (r == 0.0) {
        // With delta and r both zero q is zero too, which leaves a triple root.
        out.push_back({cplx(-s, 0.0), 3});
    } else {
        // A simple and a double root: x^3 - 3x + 2 has r = -1 and s = 0, giving -2 once and 1
        // twice.
        const double cr = std::cbrt(r);
        out.push_back({cplx(2.0 * cr - s, 0.0), 1});
        out.push_back({cplx(-cr - s, 0.0), 2});
    }
}

// Roots of y^2 + b y + c with complex coefficients.
void complexQuadratic(cplx b, cplx c, std::vector<Root>& out) {
    // Equal roots come out as two entries here; mergeRepeated joins them later.
    const cplx sq = std::sqrt(b * b - 4.0 * c);
    out.push_back({(-b + sq) / 2.0, 1});
    out.push_back({(-b - sq) / 2.0, 1});
}

// The exact test works because real roots are built with a zero imaginary part and the shift by
// sigma is real.
bool isReal(const cplx& z) { return z.imag() == 0.0; }

// Roots met twice by the factorisation of a quartic become one root of the summed
// multiplicity.
void mergeRepeated(std::vector<Root>& roots) {
    std::vector<Root> merged;
    for (const Root& root : roots) {
        bool found = false;
        for (Root& m : merged) {
            // The tolerance is 1e-7 absolute up to modulus 1 and relative above it, so at modulus
            // 1000 roots within 1e-4 are joined.
            const double scale = std::max(1.0, std::abs(m.value));
            if (std::abs(m.value - root.value) <= 1e-7 * scale) {
                // The weighted mean makes a split conjugate pair one real root again.
                const int total = m.multiplicity + root.multiplicity;
                m.value = (m.value * static_cast<double>(m.multiplicity) +
                           root.value * static_cast<double>(root.multiplicity)) /
                          static_cast<double>(total);
                m.multiplicity = total;
                found = true;
                break;
            }
        }
        if (!found)
            merged.push_back(root);
    }
    roots.swap(merged);
}

} // namespace

void* polyCheckedAlloc(std::size_t size) {
    // Cleared first so that an older errno value can't choose the message.
    errno = 0;
    void* p = std::malloc(size);
    if (!p) {
        if (errno == EINVAL)
            std::perror("Invalid");
        else if (errno == ENOMEM)
            std::perror("Core");
        else
            std::perror("Unknown");
    }
    return p;
}

polyRoots* polyRootsAlloc(int n) {
    polyRoots* r = static_cast<polyRoots*>(polyCheckedAlloc(sizeof(polyRoots)));
    if (!r)
        return nullptr;
    r->count = n > 0 ? n : 0;
    r->roots = nullptr;
    r->multiplicities = nullptr;
    // A count of zero leaves both arrays null, and polyRootsFree relies on that pairing.
    if (r->count == 0)
        return r;
    r->roots = static_cast<double*>(polyCheckedAlloc(2 * static_cast<std::size_t>(n) * sizeof(double)));
    r->multiplicities = static_cast<int*>(polyCheckedAlloc(static_cast<std::size_t>(n) * sizeof(int)));
    if (!r->roots || !r->multiplicities) {
        std::free(r->roots);
        std::free(r->multiplicities);
        std::free(r);
        return nullptr;
    }
    return r;
}

void polyRootsFree(polyRoots* r) {
    if (!r)
        return;
    // count decides whether the arrays are released, so it must stay as polyRootsAlloc set it.
    if (r->count != 0) {
        std::free(r->roots);
        std::free(r->multiplicities);
    }
    std::free(r);
}

void polyRootsPrint(const polyRoots* r) {
    if (!r)
        return;
    for (int i = 0; i < r->count; ++i)
        std::printf("x = %f + i* %f multiplicite = %d\n", r->roots[2 * i], r->roots[2 * i + 1], r->multiplicities[i]);
}

polyRoots* polySolveQuadratic(double a, double b, double c, int realOnly) {
    std::vector<Root> roots;
    quadratic(a, b, c, realOnly != 0, roots);
    return makeRecord(roots);
}

polyRoots* polySolveCubic(double a, double b, double c, double d, int realOnly) {
    std::vector<Root> roots;
    cubic(a, b, c, d, realOnly != 0, roots);
    return makeRecord(roots);
}

polyRoots* polySolveQuartic(double a, double b, double c, double d, double e, int realOnly) {
    if (a == 0.0)
        return polySolveCubic(b, c, d, e, realOnly);
    const bool real = realOnly != 0;
    const double cc = c / a, dd = d / a, ee = e / a;
    // The shift x = y - sigma removes the cubic term and leaves y^4 + p y^2 + q y + r. For roots
    // 1, 2, 3, 4 sigma is -2.5, p = -2.5, q = 0 and r = 0.5625.
    const double sigma = b / (4.0 * a);
    const double s2 = sigma * sigma;
    const double p = cc - 6.0 * s2;
    const double q = dd - 2.0 * cc * sigma + 8.0 * s2 * sigma;
    const double r = ee - dd * sigma + cc * s2 - 3.0 * s2 * s2;

    std::vector<Root> ys;
    if (q == 0.0) {
        // Biquadratic: y^2 = z for each root z of z^2 + p z + r.
        std::vector<Root> zs;
        quadratic(1.0, p, r, false, zs);
        for (const Root& z : zs) {
            // Here w and -w coincide, so one entry takes twice the multiplicity; y^4 = 0 ends with
            // multiplicity 4.
            if (z.value == cplx(0.0, 0.0)) {
                ys.push_back({cplx(0.0, 0.0), 2 * z.multiplicity});
                continue;
            }
            const cplx w = std::sqrt(z.value);
            ys.push_back({w, z.multiplicity});
            ys.push_back({-w, z.multiplicity});
        }
    } else {
        // A real root z of the resolvent; q != 0 puts one below 0, and the smallest is taken.
        std::vector<Root> zs;
        // The resolvent's roots have the product -q^2, hence a negative real one. A cubic with
        // leading coefficient 1 yields at least one real root, so zs[0] exists.
        cubic(1.0, -2.0 * p, p * p - 4.0 * r, q * q, true, zs);
        double z = zs[0].value.real();
        for (const Root& root : zs)
            z = std::min(z, root.value.real());
        // Splits the quartic into y^2 + s y + (mu + kappa s) and y^2 - s y + (mu - kappa s) with
        // s^2 = -z. For y^4 + 2y^2 + y + 2, z = -1, mu = 1.5 and kappa = -0.5, so the constants
        // are 1 and 2.
        const double mu = (p - z) / 2.0;
        const double kappa = q / (2.0 * z);
        if (z < 0.0) {
            const double s = std::sqrt(-z);
            quadratic(1.0, s, mu + kappa * s, false, ys);
            quadratic(1.0, -s, mu - kappa * s, false, ys);
        } else {
            const cplx s = std::sqrt(cplx(-z, 0.0));
            complexQuadratic(s, mu + kappa * s, ys);
            complexQuadratic(-s, mu - kappa * s, ys);
        }
    }
    std::vector<Root> xs;
    for (const Root& y : ys)
        xs.push_back({y.value - sigma, y.multiplicity});
    // Merging has to come before the real filter: a pair 2 + 1e-9i and 2 - 1e-9i averages to a
    // real double root, whereas filtering first would drop both.
    mergeRepeated(xs);
    if (real) {
        std::vector<Root> realRoots;
        for (const Root& x : xs)
            if (isReal(x.value))
                realRoots.push_back(x);
        xs.swap(realRoots);
    }
    return makeRecord(xs);
}
