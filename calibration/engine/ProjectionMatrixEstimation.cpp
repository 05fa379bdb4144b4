/*
 * Estimates a 3x4 projection matrix from point pairs, takes such a matrix apart into intrinsic
 * values and a pose, and builds one from a camera node. The estimate normalises both point sets,
 * sums one 12x12 normal matrix, takes its null vector as the matrix entries row by row, and then
 * undoes the normalisation. Decomposition goes through the pose first, because the intrinsic
 * matrix is what remains of the left 3x3 block once the rotation is taken out. Output matrices of
 * the right size are reused, others are replaced.
 */
#include "calibration/engine/ProjectionMatrixEstimation.h"

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/mth/mthSolve.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

bool IsFinite(const CqvVect3<double>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

double Length(const CqvVect3<double>& v) {
    return std::sqrt(v.Dot(v));
}

bool IsMatrix(const CqvMthMatrix& m, int rows, int columns) {
    return !m.IsEmpty() && m.GetRows() == rows && m.GetColumns() == columns;
}

// Smallest eigenvalue of the scatter of points about their centroid,
// relative to the trace: 0 for coplanar points.
double Flatness(const std::vector<CqvVect3<double>>& points) {
    CqvMthMatrix s(3, 3);
    if (s.IsEmpty())
        return 0.0;
    double a[3][3] = {};
    for (const auto& x : points) {
        const double v[3] = {x.x, x.y, x.z};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                a[r][c] += v[r] * v[c];
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            s.At(r, c) = a[r][c];
    CqvMthVector e(3);
    if (e.IsEmpty())
        return 0.0;
    mthVect ev = e.Get();
    if (mthSolveAxEqualsZero(s.Get(), &ev, 1) < 0.0)
        return 0.0;
    double smallest = 0.0;
    // The quotient e^T a e is formed from the array a rather than from s, so it does not rely on
    // what the solver leaves in s.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            smallest += e[r] * a[r][c] * e[c];
    const double trace = a[0][0] + a[1][1] + a[2][2];
    return trace > 0.0 ? smallest / trace : 0.0;
}

} // namespace

// Adds to n without clearing it, so n must hold zeros before the first pair. Entry (r, c) of P is
// unknown 4 * r + c, the order in which the solution is read back.
void AccumulateResectionNormals(const CqvVect3<double>& m, const CqvVect3<double>& x, CqvMthMatrix& n) {
    const double mv[3] = {m.x, m.y, m.z};
    const double xh[4] = {x.x, x.y, x.z, 1.0};
    const double norm2 = m.Dot(m);
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s) {
            // This is the square of the cross product matrix of m. For m = (0, 0, 1) it is diag(1,
            // 1, 0): the first two rows of P must vanish on the point, while the third, the depth,
            // stays free.
            const double b = (r == s ? norm2 : 0.0) - mv[r] * mv[s];
            for (int c = 0; c < 4; ++c)
                for (int d = 0; d < 4; ++d)
                    n.At(4 * r + c, 4 * s + d) += b * xh[c] * xh[d];
        }
}

// Surplus values are ignored. For a 3x4 matrix values[5] lands at (1, 1).
void FillMatrixByRows(CqvMthMatrix& m, const CqvMthVector& values) {
    if (m.IsEmpty() || values.GetLength() < m.GetRows() * m.GetColumns())
        return;
    int i = 0;
    for (int j = 0; j < m.GetRows(); ++j)
        for (int k = 0; k < m.GetColumns(); ++k)
            m.At(j, k) = values[i++];
}

bool EstimateProjectionMatrix(std::span<const CqvVect3<double>> imagePoints,
                              std::span<const CqvVect3<double>> worldPoints, CqvMthMatrix& p) {
    const std::size_t count = imagePoints.size();
    // P has eleven unknowns up to scale and each pair gives two independent equations, so five
    // pairs, with ten, fall short.
    if (count < 6 || worldPoints.size() < count)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!IsFinite(imagePoints[i]) || !IsFinite(worldPoints[i]))
            return false;

    // Image points (x, y, 1) move to their centroid at a mean distance of
    // sqrt(2); rays only get unit length. Without this the normal matrix of
    // pixel coordinates is too badly conditioned for the solve.
    bool planar = true;
    // The comparison is exact, and a single z other than 1 makes the whole set count as rays.
    for (std::size_t i = 0; i < count; ++i)
        planar = planar && imagePoints[i].z == 1.0;
    double imageScale = 1.0, cu = 0.0, cv = 0.0;
    std::vector<CqvVect3<double>> m(count);
    if (planar) {
        for (const auto& q : imagePoints)
            cu += q.x, cv += q.y;
        cu /= static_cast<double>(count);
        cv /= static_cast<double>(count);
        double mean = 0.0;
        for (const auto& q : imagePoints)
            mean += std::hypot(q.x - cu, q.y - cv);
        mean /= static_cast<double>(count);
        if (!(mean > 0.0))
            return false;
        // With a mean distance of 200 pixels the scale is about 0.00707, and a point 200 pixels
        // right of the centroid moves to x = 1.414.
        imageScale = std::sqrt(2.0) / mean;
        for (std::size_t i = 0; i < count; ++i)
            m[i] = CqvVect3<double>(imageScale * (imagePoints[i].x - cu),
                                    imageScale * (imagePoints[i].y - cv), 1.0);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const double length = Length(imagePoints[i]);
            if (!(length > 0.0))
                return false;
            // The weight of a pair grows with the squared length of m, so a ray of length 2 would
            // count four times as much as one of length 1.
            m[i] = imagePoints[i].Divide(length);
        }
    }

    CqvVect3<double> cw;
    for (std::size_t i = 0; i < count; ++i)
        cw += worldPoints[i];
    cw *= 1.0 / static_cast<double>(count);
    double meanWorld = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        meanWorld += Length(worldPoints[i] - cw);
    meanWorld /= static_cast<double>(count);
    if (!(meanWorld > 0.0))
        return false;
    const double worldScale = std::sqrt(3.0) / meanWorld;
    std::vector<CqvVect3<double>> x(count);
    for (std::size_t i = 0; i < count; ++i)
        x[i] = (worldPoints[i] - cw) * worldScale;
    // Coplanar world points leave a family of matrices that fit equally well.
    if (Flatness(x) < 1e-10)
        return false;

    CqvMthMatrix normals = CqvMthMatrix::Adopt(mthMatAlloc(12, 12, 1));
    CqvMthVector solution(12);
    if (normals.IsEmpty() || solution.IsEmpty())
        return false;
    for (std::size_t i = 0; i < count; ++i)
        AccumulateResectionNormals(m[i], x[i], normals);
    mthVect sv = solution.Get();
    if (mthSolveAxEqualsZero(normals.Get(), &sv, 1) < 0.0)
        return false;

    // P = T^-1 Pn U with T the image and U the world normalisation.
    double pn[3][4];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            pn[r][c] = solution[4 * r + c];
    const double cwv[3] = {cw.x, cw.y, cw.z};
    double pu[3][4];
    for (int r = 0; r < 3; ++r) {
        double shift = 0.0;
        // The normalised coordinate is worldScale * (X - cw), so the scale goes into the left
        // block and the centroid into the last column. With scale 0.5 and cw.x = 10, X.x = 12
        // contributes 6 - 5 = 1 times the entry of pn.
        for (int c = 0; c < 3; ++c) {
            pu[r][c] = pn[r][c] * worldScale;
            shift += pu[r][c] * cwv[c];
        }
        pu[r][3] = pn[r][3] - shift;
    }
    double full[3][4];
    for (int c = 0; c < 4; ++c) {
        // Undoes u' = imageScale * (u - cu), where the homogeneous third row carries the shift.
        // Rays had only their lengths changed, which does not affect the direction equations, so
        // there is nothing to undo.
        if (planar) {
            full[0][c] = pu[0][c] / imageScale + cu * pu[2][c];
            full[1][c] = pu[1][c] / imageScale + cv * pu[2][c];
        } else {
            full[0][c] = pu[0][c];
            full[1][c] = pu[1][c];
        }
        full[2][c] = pu[2][c];
    }
    double norm = 0.0;
    for (const auto& row : full)
        for (double v : row)
            norm += v * v;
    norm = std::sqrt(norm);
    if (!(norm > 0.0) || !std::isfinite(norm))
        return false;

    // Sign: the first world point projects along its image ray.
    const CqvVect3<double>& x0 = worldPoints[0];
    const CqvVect3<double>& m0 = imagePoints[0];
    const double xh[4] = {x0.x, x0.y, x0.z, 1.0};
    double projected[3] = {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            projected[r] += full[r][c] * xh[c];
    // A null vector is determined only up to sign, and the first pair alone settles it. The sign
    // matters later, because PoseFromProjectionMatrix takes the viewing direction from the third
    // row.
    const double sign = projected[0] * m0.x + projected[1] * m0.y + projected[2] * m0.z < 0.0 ? -1.0 : 1.0;
    for (auto& row : full)
        for (double& v : row)
            v *= sign / norm;

    const CqvMatrix33 left(full[0][0], full[0][1], full[0][2], full[1][0], full[1][1], full[1][2], full[2][0],
                           full[2][1], full[2][2]);
    const double det = Determinant3x3(left);
    // The entries have unit norm by now, so this threshold does not depend on the scale the solver
    // returned. The negated form rejects NaN as well.
    if (!(std::fabs(det) >= 1e-20))
        return false;
    for (const auto& row : full)
        for (double v : row)
            if (!std::isfinite(v))
                return false;

    if (!IsMatrix(p, 3, 4)) {
        p = CqvMthMatrix(3, 4);
        if (p.IsEmpty())
            return false;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            p.At(r, c) = full[r][c];
    return true;
}

// The result is read from the centre array even when the inverse is empty, so the caller must
// initialise it. PoseFromProjectionMatrix passes zeros and gets the origin in that case.
CqvVect3<double> CameraCenterFromProjection(double centre[3], const CqvMthMatrix& p) {
    const CqvMthMatrix inverse = p.SubMatrix(0, 2, 0, 2).Inverse();
    if (!inverse.IsEmpty()) {
        const CqvMthVector c = (inverse * p.Column(3)).Negated();
        if (c.GetLength() == 3)
            for (int i = 0; i < 3; ++i)
                centre[i] = c[i];
    }
    return CqvVect3<double>(centre[0], centre[1], centre[2]);
}

// A positive scale of p cancels out, but its sign does not: negating p reverses the y and z axes,
// while x and the centre stay the same.
void PoseFromProjectionMatrix(const CqvMthMatrix& p, CqvMthMatrix& pose) {
    if (!IsMatrix(p, 3, 4))
        return;
    const CqvVect3<double> m2(p.At(1, 0), p.At(1, 1), p.At(1, 2));
    const CqvVect3<double> m3(p.At(2, 0), p.At(2, 1), p.At(2, 2));
    const CqvVect3<double> z = m3.Divide(Length(m3));
    // The double cross product leaves the part of m2 perpendicular to m3, times |m3|^2. For m2 =
    // (0, 1000, 500) and m3 = (0, 0, 1) it gives (0, 1000, 0), dropping the principal point's
    // share of 500.
    const CqvVect3<double> yRaw = m3.Cross(m2.Cross(m3));
    const CqvVect3<double> y = yRaw.Divide(Length(yRaw));
    const CqvVect3<double> x = y.Cross(z);
    double c[3] = {0.0, 0.0, 0.0};
    const CqvVect3<double> centre = CameraCenterFromProjection(c, p);
    if (!IsMatrix(pose, 4, 4)) {
        pose = CqvMthMatrix(4, 4);
        if (pose.IsEmpty())
            return;
    }
    const CqvVect3<double> axes[3] = {x, y, z};
    for (int r = 0; r < 3; ++r) {
        pose.At(r, 0) = axes[r].x;
        pose.At(r, 1) = axes[r].y;
        pose.At(r, 2) = axes[r].z;
        pose.At(r, 3) = -axes[r].Dot(centre);
    }
    pose.At(3, 0) = pose.At(3, 1) = pose.At(3, 2) = 0.0;
    pose.At(3, 3) = 1.0;
}

void DecomposeProjectionMatrix(const CqvMthMatrix& p, CqvMthMatrix& k, CqvMthMatrix& pose) {
    if (!IsMatrix(p, 3, 4))
        return;
    PoseFromProjectionMatrix(p, pose);
    // Stops when no 4x4 pose could be allocated, as the product below reads its rows.
    if (!IsMatrix(pose, 4, 4))
        return;
    // K' = M R^T, of which the upper triangle is K up to scale.
    double kp[3][3] = {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int j = 0; j < 3; ++j)
                kp[r][c] += p.At(r, j) * pose.At(c, j);
    if (!IsMatrix(k, 3, 3)) {
        k = CqvMthMatrix(3, 3);
        if (k.IsEmpty())
            return;
    }
    // The entries below the diagonal vanish by construction, since the third row of p is parallel
    // to z and the second lies in the plane of y and z; writing 0 removes rounding. kp[2][2] is
    // the length of the third row: at 0.001, an entry of 1.2 becomes 1200. The axes are always
    // right-handed, so a mirrored left block shows up as a negative k(0, 0).
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            k.At(r, c) = c >= r ? kp[r][c] / kp[2][2] : 0.0;
}

void Disto1CameraFromNode(const CqvEDisto1CameraInterface& node, CqvDisto1Camera& camera) {
    const CqvVect3<double> centre = node.GetOpticalCenter();
    const CqvMatrix33 rotation = node.GetRotation();
    const double distortion = node.GetDistortion();
    const double aspect = node.GetAspectRatio();
    const double focal = node.GetFocalLength();
    const CqvVect2<double> principal = node.GetPrincipalPoint();
    camera = CqvDisto1Camera(centre, rotation, focal, aspect, principal.x, principal.y, distortion);
}

// Distortion is read into the camera but does not enter the product, since a linear map cannot
// express it; points projected with out are undistorted positions.
CqvMthMatrix& ProjectionMatrixFromNode(CqvMthMatrix& out, const CqvEDisto1CameraInterface& node) {
    CqvDisto1Camera camera;
    Disto1CameraFromNode(node, camera);
    const CqvMatrix23 a = camera.GetIntrinsic();
    // The intrinsic map has two rows; the added (0, 0, 1) carries the third row of the pose over
    // unchanged, so the third projected component is the depth.
    const double k[3][3] = {{a.a00, a.a01, a.a02}, {a.a10, a.a11, a.a12}, {0.0, 0.0, 1.0}};
    const CqvMatrix34& pose = camera.GetProjectionMatrix();
    const auto rows = std::array{pose.GetRow(0), pose.GetRow(1), pose.GetRow(2)};
    if (!IsMatrix(out, 3, 4)) {
        out = CqvMthMatrix(3, 4);
        // On failed allocation the caller receives an empty matrix and has to test for it.
        if (out.IsEmpty())
            return out;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            out.At(r, c) = k[r][0] * rows[0][c] + k[r][1] * rows[1][c] + k[r][2] * rows[2][c];
    return out;
}
