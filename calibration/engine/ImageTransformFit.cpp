/*
 * Matches the features of two shots by id, fits one transform of the asked kind to the matched
 * pairs and sums the squared misfit in x and y. FitImageTransform builds the pairs, hands them to
 * one fit and puts the first points through the resulting matrix. Translation is a plain mean; the
 * other kinds share SolveRows and differ in how they lay its unknowns into the 3x3 matrix.
 */
#include "calibration/engine/ImageTransformFit.h"

#include "calibration/engine/CqvMthMatrix.h"
#include "calibration/engine/CqvMthVector.h"
#include "foundation/mth/mthSolve.h"

#include <cmath>
#include <vector>

namespace {

// Rows pair after pair, the x row before the y row; kind 1 to 3.
bool SolveRows(std::span<const ImagePointPair> pairs, unsigned kind, CqvMthVector& h) {
    // Each pair gives two equations, so 4, 6 or 8 unknowns need at least 2, 3 or 4 pairs. Three
    // pairs for kind 3 make 6 rows, which is not above 7, and are refused.
    const int unknowns = kind == 1 ? 4 : kind == 2 ? 6 : 8;
    const int rows = 2 * static_cast<int>(pairs.size());
    if (rows <= unknowns - 1)
        return false;
    CqvMthMatrix a(rows, unknowns);
    CqvMthVector b(rows);
    CqvMthVector x(unknowns);
    if (a.IsEmpty() || b.IsEmpty() || x.IsEmpty())
        return false;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < unknowns; ++c)
            a.At(r, c) = 0.0;
    int r = 0;
    for (const auto& [p, q] : pairs) {
        if (kind == 1) {
            a.At(r, 0) = p.x, a.At(r, 1) = -p.y, a.At(r, 2) = 1.0;
            a.At(r + 1, 0) = p.y, a.At(r + 1, 1) = p.x, a.At(r + 1, 3) = 1.0;
        } else {
            a.At(r, 0) = p.x, a.At(r, 1) = p.y, a.At(r, 2) = 1.0;
            a.At(r + 1, 3) = p.x, a.At(r + 1, 4) = p.y, a.At(r + 1, 5) = 1.0;
            if (kind == 3) {
                // From q.x = (h0 p.x + h1 p.y + h2) / (h6 p.x + h7 p.y + 1), multiplied out to
                // stay linear. The solve therefore weighs each misfit by that denominator; the
                // image distance itself is measured afterwards in FitImageTransform.
                a.At(r, 6) = -p.x * q.x, a.At(r, 7) = -p.y * q.x;
                a.At(r + 1, 6) = -p.x * q.y, a.At(r + 1, 7) = -p.y * q.y;
            }
        }
        b[r] = q.x;
        b[r + 1] = q.y;
        r += 2;
    }
    mthVect solution = x.Get();
    if (mthSolveAxEqualsB(a.Get(), &solution, b.Get()) < 0.0)
        return false;
    // h is assigned only after this check, so a failed solve leaves the caller's vector as it was.
    for (int i = 0; i < unknowns; ++i)
        if (!std::isfinite(x[i]))
            return false;
    h = x;
    return true;
}

bool FitTranslation(std::span<const ImagePointPair> pairs, CqvMatrix33& h) {
    if (pairs.empty())
        return false;
    double tx = 0.0, ty = 0.0;
    for (const auto& [p, q] : pairs) {
        tx += q.x - p.x;
        ty += q.y - p.y;
    }
    const double n = static_cast<double>(pairs.size());
    h = CqvMatrix33(1.0, 0.0, tx / n, 0.0, 1.0, ty / n, 0.0, 0.0, 1.0);
    return std::isfinite(h.a02) && std::isfinite(h.a12);
}

bool FitSimilarity(std::span<const ImagePointPair> pairs, CqvMatrix33& h) {
    CqvMthVector x;
    if (!SolveRows(pairs, 1, x))
        return false;
    // The unknowns a, b, c, d stand in q.x = a p.x - b p.y + c and q.y = b p.x + a p.y + d, so the
    // 2x2 part is a rotation times one scale.
    h = CqvMatrix33(x[0], -x[1], x[2], x[1], x[0], x[3], 0.0, 0.0, 1.0);
    return true;
}

} // namespace

bool FitAffine2D(std::span<const ImagePointPair> pairs, CqvMatrix33& h) {
    CqvMthVector x;
    if (!SolveRows(pairs, 2, x))
        return false;
    h = CqvMatrix33(x[0], x[1], x[2], x[3], x[4], x[5], 0.0, 0.0, 1.0);
    return true;
}

bool FitProjective2D(std::span<const ImagePointPair> pairs, CqvMatrix33& h) {
    CqvMthVector x;
    if (!SolveRows(pairs, 3, x))
        return false;
    h = CqvMatrix33(x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], 1.0);
    return true;
}

ImageTransformResidual FitImageTransform(const std::map<int, CqvVect2<double>>& a,
                                         const std::map<int, CqvVect2<double>>& b, unsigned kind) {
    std::vector<ImagePointPair> pairs;
    pairs.reserve(std::min(a.size(), b.size()));
    auto ia = a.begin();
    auto ib = b.begin();
    // Both maps run in ascending id, so one joint walk finds the common ids: {1, 3, 5} and {3, 4,
    // 5} give the pairs of 3 and 5.
    while (ia != a.end() && ib != b.end()) {
        if (ia->first < ib->first) {
            ++ia;
        } else if (ib->first < ia->first) {
            ++ib;
        } else {
            pairs.emplace_back(ia->second, ib->second);
            ++ia;
            ++ib;
        }
    }

    ImageTransformResidual result;
    CqvMatrix33 h;
    bool fitted = false;
    switch (kind) {
    case 0:
        fitted = FitTranslation(pairs, h);
        break;
    case 1:
        fitted = FitSimilarity(pairs, h);
        break;
    case 2:
        fitted = FitAffine2D(pairs, h);
        break;
    case 3:
        fitted = FitProjective2D(pairs, h);
        break;
    default:
        break;
    }
    if (!fitted)
        return result;

    for (const auto& [p, q] : pairs) {
        const CqvVect3<double> w = h.Transform(CqvVect3<double>(p.x, p.y, 1.0));
        // A point sent this close to infinity has no usable image position, so it adds nothing to
        // the sums.
        if (std::fabs(w.z) <= 1e-10)
            continue;
        const double dx = w.x / w.z - q.x;
        const double dy = w.y / w.z - q.y;
        result.sx += dx * dx;
        result.sy += dy * dy;
    }
    result.fitted = true;
    return result;
}

void Add2D(CqvVect2<double>& a, const CqvVect2<double>& b) {
    a.x += b.x;
    a.y += b.y;
}

void Subtract2D(CqvVect2<double>& a, const CqvVect2<double>& b) {
    a.x -= b.x;
    a.y -= b.y;
}
