/*
 * Recovers camera motion from views of a plane. EstimateHomography fits a 3x3 matrix to paired
 * rays, DecomposeHomography splits it into candidate rotations, translations and plane normals,
 * and OrientationFromHomography keeps the candidate that puts the most pairs in front of both
 * cameras. PoseFromPlane uses the same fit between known plane points and their image to get a
 * full pose. The spread ratios measure how far points are from lying on a line or in a plane.
 * Homographies travel as nine doubles, row after row.
 */
#include "calibration/engine/HomographyOrientation.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace {

using V3 = CqvVect3<double>;
using Matrix3 = Eigen::Matrix3d;
using Vector3 = Eigen::Vector3d;

// Projected onto z = 1; false for a ray with no usable third component.
bool OnPlane(const V3& ray, Eigen::Vector2d& p) {
    // Written as a negated comparison so that a NaN z is refused too.
    if (!(std::fabs(ray.z) > 1e-10) || !std::isfinite(ray.x) || !std::isfinite(ray.y) ||
        !std::isfinite(ray.z))
        return false;
    p = Eigen::Vector2d(ray.x / ray.z, ray.y / ray.z);
    return true;
}

// Centroid to the origin, mean distance sqrt(2).
Matrix3 Normaliser(const std::vector<Eigen::Vector2d>& points) {
    Eigen::Vector2d mean = Eigen::Vector2d::Zero();
    for (const auto& p : points)
        mean += p;
    mean /= static_cast<double>(points.size());
    double distance = 0.0;
    for (const auto& p : points)
        distance += (p - mean).norm();
    distance /= static_cast<double>(points.size());
    // Coinciding points have distance 0 and keep scale 1. For (0, 0) and (2, 0) the mean is (1,
    // 0), the mean distance 1 and s is sqrt(2).
    const double s = distance > 0.0 ? std::sqrt(2.0) / distance : 1.0;
    Matrix3 t;
    t << s, 0.0, -s * mean.x(), 0.0, s, -s * mean.y(), 0.0, 0.0, 1.0;
    return t;
}

Matrix3 FromRowMajor(const double h[9]) {
    Matrix3 m;
    m << h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8];
    return m;
}

Vector3 Eig(const V3& v) {
    return Vector3(v.x, v.y, v.z);
}

V3 Cqv(const Vector3& v) {
    return V3(v.x(), v.y(), v.z());
}

double SquaredDistance(const Matrix3& h, const Vector3& from, const Vector3& to) {
    const Vector3 mapped = h * from;
    // A point mapped to infinity has no finite image; an infinite distance then makes the whole
    // rms infinite.
    if (!(std::fabs(mapped.z()) > 0.0))
        return std::numeric_limits<double>::infinity();
    return (mapped.head<2>() / mapped.z() - to.head<2>() / to.z()).squaredNorm();
}

// Depths of the midpoint triangulation of one pair under the motion.
bool InFront(const Matrix3& r, const Vector3& t, const Vector3& a, const Vector3& b) {
    // l1 (R a) - l2 b = -t, least squares in (l1, l2).
    Eigen::Matrix<double, 3, 2> m;
    m.col(0) = r * a;
    m.col(1) = -b;
    const Eigen::Vector2d l = m.colPivHouseholderQr().solve(-t);
    // With R = I, t = (1, 0, 0), a = (0, 0, 1) and b = (1, 0, 1) both depths come out as 1. A zero
    // or NaN depth counts as not in front.
    return l.x() > 0.0 && l.y() > 0.0;
}

} // namespace

// Ratio of the smaller to the larger spread of the projected points: 0 on a line, 1 when equal in
// all directions. Points (2, 0), (-2, 0), (0, 1), (0, -1) have scatter diag(8, 2) and give sqrt(2
// / 8) = 0.5. Unusable rays are left out rather than failing the call.
double PlanarSpreadRatio(std::span<const V3> points) {
    std::vector<Eigen::Vector2d> p;
    for (const V3& ray : points) {
        Eigen::Vector2d q;
        if (OnPlane(ray, q))
            p.push_back(q);
    }
    if (p.size() < 3)
        return 0.0;
    Eigen::Vector2d mean = Eigen::Vector2d::Zero();
    for (const auto& q : p)
        mean += q;
    mean /= static_cast<double>(p.size());
    Eigen::Matrix2d scatter = Eigen::Matrix2d::Zero();
    for (const auto& q : p)
        scatter += (q - mean) * (q - mean).transpose();
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix2d> solver(scatter);
    const double largest = solver.eigenvalues()(1);
    if (!(largest > 0.0))
        return 0.0;
    // Rounding can push the smallest eigenvalue slightly below zero, which the square root would
    // turn into NaN.
    return std::sqrt(std::max(0.0, solver.eigenvalues()(0)) / largest);
}

namespace {

// The eigenvalues of the points' scatter, ascending; false for fewer than
// minimum points or a scatter that is not finite or empty.
bool ScatterEigenvalues(std::span<const V3> points, std::size_t minimum, Vector3& values) {
    if (points.size() < minimum)
        return false;
    Vector3 mean = Vector3::Zero();
    for (const V3& p : points)
        mean += Eig(p);
    mean /= static_cast<double>(points.size());
    Matrix3 scatter = Matrix3::Zero();
    for (const V3& p : points)
        scatter += (Eig(p) - mean) * (Eig(p) - mean).transpose();
    if (!scatter.allFinite())
        return false;
    const Eigen::SelfAdjointEigenSolver<Matrix3> solver(scatter);
    values = solver.eigenvalues();
    return values(2) > 0.0;
}

} // namespace

// Middle over largest spread, so near 0 for points along a line.
double SpatialSpreadRatio(std::span<const V3> points) {
    Vector3 values;
    if (!ScatterEigenvalues(points, 3, values))
        return 0.0;
    return std::sqrt(std::max(0.0, values(1)) / values(2));
}

// Smallest over largest spread, so near 0 for points in a plane. Four points are needed because
// three are always coplanar.
double SpatialThicknessRatio(std::span<const V3> points) {
    Vector3 values;
    if (!ScatterEigenvalues(points, 4, values))
        return 0.0;
    return std::sqrt(std::max(0.0, values(0)) / values(2));
}

// Pairs go by index and the surplus of the longer list is ignored. One unusable ray fails the
// whole fit, and h is written only on success.
bool EstimateHomography(std::span<const V3> first, std::span<const V3> second, double h[9]) {
    const std::size_t n = std::min(first.size(), second.size());
    if (n < 4)
        return false;
    std::vector<Eigen::Vector2d> a(n), b(n);
    for (std::size_t i = 0; i < n; ++i)
        if (!OnPlane(first[i], a[i]) || !OnPlane(second[i], b[i]))
            return false;
    const Matrix3 ta = Normaliser(a), tb = Normaliser(b);
    Eigen::MatrixXd m(2 * n, 9);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = ta * Vector3(a[i].x(), a[i].y(), 1.0);
        const Vector3 q = tb * Vector3(b[i].x(), b[i].y(), 1.0);
        const auto row = static_cast<Eigen::Index>(2 * i);
        // Two independent rows of q x (H p) = 0, linear in the nine entries of H; the third would
        // add nothing.
        m.row(row) << 0.0, 0.0, 0.0, -p.transpose(), q.y() * p.transpose();
        m.row(row + 1) << p.transpose(), 0.0, 0.0, 0.0, -q.x() * p.transpose();
    }
    if (!m.allFinite())
        return false;
    // The full V is required: four pairs give only 8 rows, and a thin V would lack column 8, the
    // direction that minimises the residual.
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(m, Eigen::ComputeFullV);
    const Eigen::VectorXd v = svd.matrixV().col(8);
    Matrix3 hn;
    hn << v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8);
    // Undoes the normalisation: tb b = hn ta a, hence b = tb^-1 hn ta a up to scale.
    Matrix3 full = tb.inverse() * hn * ta;
    const double norm = full.norm();
    if (!(norm > 0.0) || !full.allFinite())
        return false;
    full /= norm;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            h[3 * r + c] = full(r, c);
    return true;
}

// Symmetric error in the z = 1 plane: each pair is measured in both directions, hence the division
// by 2n. A singular h cannot be inverted and answers infinity.
double HomographyTransferRms(const double h[9], std::span<const V3> first, std::span<const V3> second) {
    const std::size_t n = std::min(first.size(), second.size());
    const Matrix3 forward = FromRowMajor(h);
    const Eigen::FullPivLU<Matrix3> lu(forward);
    if (n == 0 || !lu.isInvertible())
        return std::numeric_limits<double>::infinity();
    const Matrix3 backward = lu.inverse();
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 a = Eig(first[i]), b = Eig(second[i]);
        sum += SquaredDistance(forward, a, b) + SquaredDistance(backward, b, a);
    }
    return std::sqrt(sum / (2.0 * static_cast<double>(n)));
}

// Answers no motions or four, each with h scaled to r + t n^T for a plane n . X = 1, so t is in
// units of the plane's distance. The sign of h matters and must be settled by the caller.
std::vector<HomographyMotion> DecomposeHomography(const double h[9]) {
    std::vector<HomographyMotion> motions;
    Matrix3 hm = FromRowMajor(h);
    if (!hm.allFinite())
        return motions;
    const Eigen::JacobiSVD<Matrix3> scale(hm);
    // A matrix of the form R + t n^T has middle singular value 1, which fixes the scale.
    const double middle = scale.singularValues()(1);
    if (!(middle > 0.0))
        return motions;
    hm /= middle;
    // H^T H = V diag(s1, 1, s3) V^T, s1 >= 1 >= s3.
    const Eigen::SelfAdjointEigenSolver<Matrix3> solver(hm.transpose() * hm);
    const double s1 = solver.eigenvalues()(2), s3 = solver.eigenvalues()(0);
    Vector3 v1 = solver.eigenvectors().col(2), v2 = solver.eigenvectors().col(1),
            v3 = solver.eigenvectors().col(0);
    // Equal singular values mean a pure rotation: there is no translation or plane to find, and c
    // below would be zero.
    if (!(s1 - s3 > 1e-12))
        return motions;
    if (v1.cross(v2).dot(v3) < 0.0)
        v3 = -v3;
    const double a = std::sqrt(std::max(0.0, 1.0 - s3)), b = std::sqrt(std::max(0.0, s1 - 1.0));
    const double c = std::sqrt(s1 - s3);
    // Unit vectors whose length hm preserves. With s1 = 4 and s3 = 0.25, a^2 = 0.75, b^2 = 3 and
    // c^2 = 3.75, so |hm u|^2 = (0.75 * 4 + 3 * 0.25) / 3.75 = 1. The plane of v2 and u is
    // therefore only rotated.
    const Vector3 us[2] = {(a * v1 + b * v3) / c, (a * v1 - b * v3) / c};
    for (const Vector3& u : us) {
        Matrix3 uu, ww;
        uu.col(0) = v2;
        uu.col(1) = u;
        uu.col(2) = v2.cross(u);
        ww.col(0) = hm * v2;
        ww.col(1) = hm * u;
        ww.col(2) = (hm * v2).cross(hm * u);
        // r carries the frame uu onto ww; uu is orthonormal, so its transpose is its inverse.
        const Matrix3 r = ww * uu.transpose();
        const Vector3 normal = v2.cross(u);
        const Vector3 t = (hm - r) * normal;
        // Negating both t and n leaves t n^T unchanged, so the matrix alone cannot choose between
        // them.
        for (double sign : {1.0, -1.0}) {
            HomographyMotion m;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    m.r[3 * i + j] = r(i, j);
            m.t = Cqv(sign * t);
            m.n = Cqv(sign * normal);
            motions.push_back(m);
        }
    }
    return motions;
}

bool OrientationFromHomography(std::span<const V3> first, std::span<const V3> second, double r[9], V3& t) {
    const std::size_t n = std::min(first.size(), second.size());
    double h[9];
    if (!EstimateHomography(first, second, h))
        return false;
    // The sign that maps the first rays onto the second ones, not their
    // opposites.
    const Matrix3 hm = FromRowMajor(h);
    double agree = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        agree += (hm * Eig(first[i])).dot(Eig(second[i])) > 0.0 ? 1.0 : -1.0;
    // h and -h map points alike but decompose differently, so the majority of pairs decides; a tie
    // keeps the sign.
    if (agree < 0.0)
        for (double& v : h)
            v = -v;
    const std::vector<HomographyMotion> motions = DecomposeHomography(h);
    int best = -1;
    std::size_t bestCount = 0;
    for (std::size_t k = 0; k < motions.size(); ++k) {
        const HomographyMotion& m = motions[k];
        const Matrix3 rm = FromRowMajor(m.r);
        const Vector3 tm = Eig(m.t), nm = Eig(m.n);
        // Seen from the front by both cameras: the plane's normal towards the
        // first camera's rays, the second camera on the same side of it.
        const Vector3 centre = -rm.transpose() * tm;
        // The first camera sits at the origin, where n . X = 0 is below the plane's 1; the second
        // centre must also stay below 1.
        if (!(1.0 - nm.dot(centre) > 0.0))
            continue;
        std::size_t count = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Vector3 a = Eig(first[i]), b = Eig(second[i]);
            if (nm.dot(a) > 0.0 && (rm * nm).dot(b) > 0.0 && InFront(rm, tm, a, b))
                ++count;
        }
        // Strictly greater, so a motion with no pair in front is never chosen and a tie keeps the
        // earlier one.
        if (count > bestCount) {
            bestCount = count;
            best = static_cast<int>(k);
        }
    }
    if (best < 0)
        return false;
    const HomographyMotion& chosen = motions[static_cast<std::size_t>(best)];
    // Only the direction of t is handed out, at unit length, since the plane's distance is
    // unknown.
    const double length = std::sqrt(chosen.t.Dot(chosen.t));
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    for (double v : chosen.r)
        if (!std::isfinite(v))
            return false;
    std::copy(chosen.r, chosen.r + 9, r);
    t = chosen.t * (1.0 / length);
    return true;
}

// Fills out with the 3x4 matrix [R | t] taking world points to camera coordinates. The image
// points are used as rays (x, y, 1), so they must already be free of the camera's intrinsics.
bool PoseFromPlane(std::span<const CqvVect2<double>> image, std::span<const V3> world, CqvMthMatrix& out) {
    const std::size_t n = std::min(image.size(), world.size());
    if (n < 4)
        return false;
    Vector3 centre = Vector3::Zero();
    for (std::size_t i = 0; i < n; ++i)
        centre += Eig(world[i]);
    centre /= static_cast<double>(n);
    Matrix3 scatter = Matrix3::Zero();
    for (std::size_t i = 0; i < n; ++i)
        scatter += (Eig(world[i]) - centre) * (Eig(world[i]) - centre).transpose();
    if (!scatter.allFinite())
        return false;
    const Eigen::SelfAdjointEigenSolver<Matrix3> solver(scatter);
    const Eigen::Vector3d spread = solver.eigenvalues().cwiseMax(0.0).cwiseSqrt();
    // Thickness may reach 5 percent of the largest spread: with a largest spread of 10, 0.4 passes
    // and 0.6 fails. Nearly collinear points are refused because they leave the plane's tilt
    // undetermined.
    if (!(spread(2) > 0.0) || spread(0) > 0.05 * spread(2) || spread(1) < kCollinearSpread * spread(2))
        return false;
    // Plane frame: rows e1, e2 in the plane, e3 = e1 x e2 its normal.
    Matrix3 basis;
    basis.row(0) = solver.eigenvectors().col(2).transpose();
    basis.row(1) = solver.eigenvectors().col(1).transpose();
    // Taking the normal as a cross product makes basis a proper rotation, whatever signs the
    // eigenvectors have.
    basis.row(2) = basis.row(0).cross(basis.row(1));
    std::vector<V3> onPlane, seen;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 q = basis * (Eig(world[i]) - centre);
        onPlane.emplace_back(q.x(), q.y(), 1.0);
        seen.emplace_back(image[i].x, image[i].y, 1.0);
    }
    double h[9];
    if (!EstimateHomography(onPlane, seen, h))
        return false;
    const Matrix3 g = FromRowMajor(h);
    // The first two columns should be unit rotation axes, so their mean length sets the scale:
    // lengths 0.4 and 0.6 give lambda 2.
    double lambda = 2.0 / (g.col(0).norm() + g.col(1).norm());
    // The plane's centre lies in front of the camera.
    if (g(2, 2) * lambda < 0.0)
        lambda = -lambda;
    Matrix3 m;
    m.col(0) = lambda * g.col(0);
    m.col(1) = lambda * g.col(1);
    m.col(2) = m.col(0).cross(m.col(1));
    const Eigen::JacobiSVD<Matrix3> svd(m, Eigen::ComputeFullU | Eigen::ComputeFullV);
    // Noise leaves the columns not quite orthonormal; dropping the singular values gives the
    // nearest orthogonal matrix.
    Matrix3 rp = svd.matrixU() * svd.matrixV().transpose();
    if (rp.determinant() < 0.0)
        return false;
    const Vector3 tp = lambda * g.col(2);
    const Matrix3 r = rp * basis;
    // Moves the origin from the plane's centre back to the world's: rp basis (X - centre) + tp = r
    // X + t.
    const Vector3 t = tp - r * centre;
    if (!r.allFinite() || !t.allFinite())
        return false;
    // A single point at or behind the camera rejects the pose, before out is touched.
    for (std::size_t i = 0; i < n; ++i)
        if (!((r * Eig(world[i]) + t).z() > 0.0))
            return false;
    if (out.IsEmpty() || out.GetRows() != 3 || out.GetColumns() != 4) {
        out = CqvMthMatrix(3, 4);
        if (out.IsEmpty())
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out.At(i, j) = r(i, j);
        out.At(i, 3) = t(i);
    }
    return true;
}
