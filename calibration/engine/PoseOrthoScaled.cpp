/*
 * Finds a rotation and translation by solving a linear system that at first ignores perspective,
 * then feeding the estimated depths back into it. The pseudo-inverse of the world offsets from the
 * first point is computed once, since it does not depend on depth, and every pass multiplies it by
 * image coordinates rescaled with the corrections of the pass before. After the loop the axes are
 * made orthonormal, and out is filled only once the whole pose has proved finite.
 */
#include "calibration/engine/PoseOrthoScaled.h"

#include "calibration/engine/CqvMthVector.h"
#include "foundation/mth/mthPseudoInverse.h"

#include <cmath>
#include <vector>

namespace {

double Length(const CqvVect3<double>& v) {
    return std::sqrt(v.Dot(v));
}

} // namespace

bool EstimatePoseOrthoScaled(std::span<const CqvVect2<double>> imagePoints,
                             std::span<const CqvVect3<double>> worldPoints, CqvMthMatrix& out,
                             bool* converged) {
    const int n = static_cast<int>(imagePoints.size());
    if (n < 4 || worldPoints.size() < imagePoints.size())
        return false;
    const CqvVect3<double> m0 = worldPoints[0];
    const double x0 = imagePoints[0].x, y0 = imagePoints[0].y;

    CqvMthMatrix a(n - 1, 3);
    if (a.IsEmpty())
        return false;
    std::vector<CqvVect3<double>> arms(static_cast<std::size_t>(n - 1));
    for (int i = 1; i < n; ++i) {
        arms[i - 1] = worldPoints[i] - m0;
        a.At(i - 1, 0) = arms[i - 1].x;
        a.At(i - 1, 1) = arms[i - 1].y;
        a.At(i - 1, 2) = arms[i - 1].z;
    }
    mthMat bRaw = MTH_MAT_NIL;
    const int rank = mthPseudoInverse(a.Get(), &bRaw, nullptr, nullptr, nullptr);
    const CqvMthMatrix b = CqvMthMatrix::Adopt(bRaw);
    // Offsets along one line have rank 1 and cannot fix two image axes.
    if (rank < 2 || b.IsEmpty())
        return false;

    std::vector<double> e(static_cast<std::size_t>(n - 1), 0.0), next(e.size());
    CqvVect3<double> i, j, k;
    double s = 0.0;
    bool settled = false;
    for (int iteration = 0; iteration < 10; ++iteration) {
        CqvVect3<double> bigI, bigJ;
        double* const bi[3] = {&bigI.x, &bigI.y, &bigI.z};
        double* const bj[3] = {&bigJ.x, &bigJ.y, &bigJ.z};
        for (int r = 0; r < 3; ++r)
            for (int c = 1; c < n; ++c) {
                // Turns a perspective coordinate into the scaled orthographic one. With the
                // reference point at depth 10 and this point 2 deeper, e is 0.2, so x = 0.5
                // becomes 0.6, which is its offset 6 over the reference depth 10.
                const double factor = 1.0 + e[c - 1];
                *bi[r] += b.At(r, c - 1) * (factor * imagePoints[c].x - x0);
                *bj[r] += b.At(r, c - 1) * (factor * imagePoints[c].y - y0);
            }
        const double li = Length(bigI), lj = Length(bigJ);
        // Written as a negation so that NaN fails too. A zero length would make the divisions
        // below meaningless.
        if (!(li > 0.0) || !(lj > 0.0))
            return false;
        s = (li + lj) / 2.0;
        i = bigI.Divide(li);
        j = bigJ.Divide(lj);
        k = i.Cross(j);
        double change = 0.0;
        for (int c = 1; c < n; ++c) {
            next[c - 1] = s * k.Dot(arms[c - 1]);
            change += (next[c - 1] - e[c - 1]) * (next[c - 1] - e[c - 1]);
        }
        e.swap(next);
        // Slow convergence still gives the pose; corrections that keep
        // moving at this scale do not.
        settled = std::sqrt(change) < 1e-6;
        // A change below 1e-6 only marks the result as settled; the passes go on to this tighter
        // bound or to the tenth.
        if (std::sqrt(change) < 1e-10)
            break;
    }

    const double lk = Length(k);
    if (!(lk > 0.0) || !(s > 0.0))
        return false;
    // i and j were solved separately and need not be perpendicular. i keeps its direction, k is
    // already perpendicular to it, and j is rebuilt from both.
    i = i.Divide(Length(i));
    k = k.Divide(lk);
    j = k.Cross(i);
    const CqvVect3<double> rows[3] = {i, j, k};
    // The reference point in the camera frame, then the centre.
    const CqvVect3<double> t0(x0 / s, y0 / s, 1.0 / s);
    // 1 / s is the depth of the reference point: s = 0.1 and x0 = 0.2 put it at x = 2, z = 10.
    // Turning that vector back into world axes and subtracting it from m0 gives the centre.
    const CqvVect3<double> centre = m0 - (i * t0.x + j * t0.y + k * t0.z);
    double pose[3][4];
    for (int r = 0; r < 3; ++r) {
        pose[r][0] = rows[r].x;
        pose[r][1] = rows[r].y;
        pose[r][2] = rows[r].z;
        pose[r][3] = -rows[r].Dot(centre);
        for (double v : pose[r])
            if (!std::isfinite(v))
                return false;
    }
    if (out.IsEmpty() || out.GetRows() != 3 || out.GetColumns() != 4) {
        out = CqvMthMatrix(3, 4);
        if (out.IsEmpty())
            return false;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            out.At(r, c) = pose[r][c];
    if (converged)
        *converged = settled;
    return true;
}
