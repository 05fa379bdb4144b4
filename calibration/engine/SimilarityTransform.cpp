/*
 * Fits rotation, uniform scale and translation between two paired point sets in closed form.
 * EstimateSimilarityTransform centres both sets, passes the unit directions from the centroids to
 * RotationFromDirectionPairs, and then derives scale and translation from that rotation. Outputs
 * are written after the last check.
 */
#include "calibration/engine/SimilarityTransform.h"

#include "calibration/engine/CqvMthMatrix.h"
#include "calibration/engine/CqvMthVector.h"
#include "foundation/geometry/CqvQuaternion.h"
#include "foundation/mth/mthSolve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool IsFinite(const CqvVect3<double>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

bool RotationFromDirectionPairs(std::span<const CqvVect3<double>> source,
                                std::span<const CqvVect3<double>> target, double r[9]) {
    const std::size_t k = source.size();
    if (k < 2 || target.size() < k)
        return false;
    double n[4][4] = {};
    bool parallel = true;
    for (std::size_t i = 0; i < k; ++i) {
        const CqvVect3<double>& a = source[i];
        const CqvVect3<double>& b = target[i];
        if (!IsFinite(a) || !IsFinite(b))
            return false;
        // One direction leaves the turn about itself open, so at least one source direction must
        // differ from the first. Opposite directions count as parallel; for unit vectors the limit
        // is a sine of 1e-10.
        const CqvVect3<double> across = source[0].Cross(a);
        if (across.Dot(across) > 1e-20)
            parallel = false;
        const CqvVect3<double> d = b - a;
        const CqvVect3<double> s = a + b;
        // The sums form a symmetric matrix whose quadratic form in q, scalar part first, is the
        // squared misfit of the rotation. For (1, 0, 0) turned to (0, 1, 0) it contains 2(q0 -
        // q3)^2, zero at q0 = q3: 90 degrees about z.
        n[0][0] += d.x * d.x + d.y * d.y + d.z * d.z;
        n[0][1] += d.y * s.z - d.z * s.y;
        n[0][2] += d.z * s.x - d.x * s.z;
        n[0][3] += d.x * s.y - d.y * s.x;
        n[1][1] += s.y * s.y + s.z * s.z + d.x * d.x;
        n[1][2] += d.x * d.y - s.x * s.y;
        n[1][3] += d.x * d.z - s.x * s.z;
        n[2][2] += s.x * s.x + s.z * s.z + d.y * d.y;
        n[2][3] += d.y * d.z - s.y * s.z;
        n[3][3] += s.x * s.x + s.y * s.y + d.z * d.z;
    }
    if (parallel)
        return false;
    CqvMthMatrix normal(4, 4);
    CqvMthVector q(4);
    if (normal.IsEmpty() || q.IsEmpty())
        return false;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            normal.At(i, j) = j >= i ? n[i][j] : n[j][i];
    mthVect qv = q.Get();
    if (mthSolveAxEqualsZero(normal.Get(), &qv, 1) < 0.0)
        return false;
    // The solution has its scalar part first, the quaternion constructor takes it last.
    const CqvMatrix33 m = CqvQuaternion(q[1], q[2], q[3], q[0]).GetRotationMatrix();
    const double values[9] = {m.a00, m.a01, m.a02, m.a10, m.a11, m.a12, m.a20, m.a21, m.a22};
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    std::copy(values, values + 9, r);
    return true;
}

bool EstimateSimilarityTransform(std::span<const CqvVect3<double>> source,
                                 std::span<const CqvVect3<double>> target, double t[16]) {
    const std::size_t n = source.size();
    if (n == 0 || target.size() < n)
        return false;
    CqvVect3<double> cp, cq;
    for (std::size_t i = 0; i < n; ++i) {
        if (!IsFinite(source[i]) || !IsFinite(target[i]))
            return false;
        cp += source[i];
        cq += target[i];
    }
    cp *= 1.0 / static_cast<double>(n);
    cq *= 1.0 / static_cast<double>(n);

    std::vector<CqvVect3<double>> a, b;
    double sp = 0.0, sq = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const CqvVect3<double> u = source[i] - cp;
        const CqvVect3<double> v = target[i] - cq;
        const double lu = u.Dot(u), lv = v.Dot(v);
        // A point on its centroid has no direction. The pair is dropped from both sums, so sp and
        // sq cover the same pairs.
        if (lu == 0.0 || lv == 0.0)
            continue;
        a.push_back(u.Divide(std::sqrt(lu)));
        b.push_back(v.Divide(std::sqrt(lv)));
        sp += lu;
        sq += lv;
    }
    double r[9];
    // Two points give opposite directions and fail here, as do points on one line. Success also
    // implies that sp is above zero for the division below.
    if (!RotationFromDirectionPairs(a, b, r))
        return false;
    const double s = std::sqrt(sq / sp);
    const double c[3] = {cp.x, cp.y, cp.z};
    const double d[3] = {cq.x, cq.y, cq.z};
    double result[16] = {};
    for (int row = 0; row < 3; ++row) {
        double rc = 0.0;
        for (int col = 0; col < 3; ++col) {
            result[4 * row + col] = s * r[3 * row + col];
            rc += r[3 * row + col] * c[col];
        }
        // Chosen so that the source centroid lands on the target centroid: with s = 2, no rotation
        // and centroids at x = 1 and x = 5 the entry is 5 - 2 = 3, and 2 * 1 + 3 = 5.
        result[4 * row + 3] = d[row] - s * rc;
    }
    result[15] = 1.0;
    for (double v : result)
        if (!std::isfinite(v))
            return false;
    std::copy(result, result + 16, t);
    return true;
}
