/*
 * Improves a pose by alternating two steps: choosing the points that lie close enough to their
 * projections, and minimising the squared error over just those. RefinePose works on a local copy
 * whose rotation is first made orthonormal, and Minimise keeps it so by multiplying small
 * rotations onto it. Cost is the sole judge of a step, and a point behind the shot makes it
 * infinite, so such a step is rejected like one that raises the error. The caller's matrix is
 * written at the very end.
 */
#include "calibration/engine/PoseRefinement.h"

#include <Eigen/Dense>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Pose {
    Eigen::Matrix3d r;
    Eigen::Vector3d t;
};

// Squared camera-plane distance of one point; infinite behind the shot.
double SquaredError(const Pose& pose, const CqvVect2<double>& m, const CqvVect3<double>& w) {
    const Eigen::Vector3d c = pose.r * Eigen::Vector3d(w.x, w.y, w.z) + pose.t;
    // The negated test also sends a NaN depth to infinity, so neither case reaches the division.
    if (!(c.z() > 0.0))
        return std::numeric_limits<double>::infinity();
    const double dx = c.x() / c.z() - m.x, dy = c.y() / c.z() - m.y;
    return dx * dx + dy * dy;
}

double Cost(const Pose& pose, std::span<const CqvVect2<double>> image, std::span<const CqvVect3<double>> world,
            const std::vector<int>& used) {
    double sum = 0.0;
    for (int i : used)
        sum += SquaredError(pose, image[static_cast<std::size_t>(i)], world[static_cast<std::size_t>(i)]);
    return sum;
}

// Damped Gauss-Newton over the used points; the pose only moves to lower
// costs.
void Minimise(Pose& pose, std::span<const CqvVect2<double>> image, std::span<const CqvVect3<double>> world,
              const std::vector<int>& used) {
    // The points in used passed a finite error test under this same pose, so the starting cost is
    // normally finite.
    double cost = Cost(pose, image, world, used);
    double damping = 1e-3;
    for (int iteration = 0; iteration < 50 && std::isfinite(cost); ++iteration) {
        Eigen::Matrix<double, 6, 6> normal = Eigen::Matrix<double, 6, 6>::Zero();
        Eigen::Matrix<double, 6, 1> gradient = Eigen::Matrix<double, 6, 1>::Zero();
        for (int i : used) {
            const CqvVect3<double>& w = world[static_cast<std::size_t>(i)];
            const CqvVect2<double>& m = image[static_cast<std::size_t>(i)];
            const Eigen::Vector3d turned = pose.r * Eigen::Vector3d(w.x, w.y, w.z);
            const Eigen::Vector3d c = turned + pose.t;
            const double z = 1.0 / c.z();
            // d(u, v)/dc, then dc = w x turned + dt for a turn w.
            Eigen::Matrix<double, 2, 3> projection;
            projection << z, 0.0, -c.x() * z * z, 0.0, z, -c.y() * z * z;
            Eigen::Matrix3d cross;
            // The matrix of w -> w x turned, where w is the rotation step. The translation is not
            // part of the lever arm because the rotation is applied before t is added.
            cross << 0.0, turned.z(), -turned.y(), -turned.z(), 0.0, turned.x(), turned.y(), -turned.x(), 0.0;
            Eigen::Matrix<double, 2, 6> jacobian;
            jacobian.leftCols<3>() = projection * cross;
            jacobian.rightCols<3>() = projection;
            const Eigen::Vector2d residual(c.x() * z - m.x, c.y() * z - m.y);
            normal += jacobian.transpose() * jacobian;
            gradient += jacobian.transpose() * residual;
        }
        bool lowered = false;
        // Retries with the same normal equations, only the damping changes. If 1e-3 and 1e-2 are
        // rejected and 1e-1 is accepted, the next iteration starts at 1e-2. A cost that cannot
        // drop, such as 0, runs the damping up to 1e12 and ends the search.
        while (damping < 1e12) {
            Eigen::Matrix<double, 6, 6> damped = normal;
            // Scaling the diagonal, rather than adding a constant, damps each unknown in
            // proportion to its own curvature, so rotation and translation need no common unit.
            damped.diagonal() *= 1.0 + damping;
            const Eigen::Matrix<double, 6, 1> step = damped.ldlt().solve(-gradient);
            if (!step.allFinite())
                return;
            const Eigen::Vector3d w = step.head<3>();
            const double angle = w.norm();
            Pose next = pose;
            // A zero turn has no axis, and w / angle would divide by zero; next then keeps the old
            // rotation.
            if (angle > 0.0)
                next.r = Eigen::AngleAxisd(angle, w / angle).toRotationMatrix() * pose.r;
            next.t = pose.t + step.tail<3>();
            const double nextCost = Cost(next, image, world, used);
            // A NaN cost compares false here and counts as a rejection.
            if (nextCost < cost) {
                const double drop = cost - nextCost;
                pose = next;
                cost = nextCost;
                damping = std::max(damping / 10.0, 1e-9);
                lowered = true;
                // Settled: the cost no longer drops at the scale of rounding.
                if (drop <= 1e-14 * cost || step.norm() < 1e-12)
                    return;
                break;
            }
            damping *= 10.0;
        }
        if (!lowered)
            return;
    }
}

} // namespace

bool RefinePose(std::span<const CqvVect2<double>> imagePoints, std::span<const CqvVect3<double>> worldPoints,
                double limit, CqvMthMatrix& pose) {
    if (worldPoints.size() < imagePoints.size() || pose.IsEmpty() || pose.GetRows() != 3 ||
        pose.GetColumns() != 4)
        return false;
    Pose p;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            p.r(r, c) = pose.At(r, c);
        p.t(r) = pose.At(r, 3);
    }
    // Keeps NaN and infinity out of the decomposition below.
    if (!p.r.allFinite() || !p.t.allFinite())
        return false;
    // The nearest rotation to the start.
    const Eigen::JacobiSVD<Eigen::Matrix3d> svd(p.r, Eigen::ComputeFullU | Eigen::ComputeFullV);
    // Dropping the singular values removes scale and shear: 2R comes back as R. p.t is not
    // rescaled along with it.
    p.r = svd.matrixU() * svd.matrixV().transpose();
    // A mirrored start gives determinant -1, which no sequence of rotation steps could turn into a
    // rotation.
    if (p.r.determinant() < 0.0)
        return false;

    // Errors are compared squared: with limit 0.01, a point off by (0.003, 0.004) has 0.000025
    // against 0.0001 and counts.
    const double squaredLimit = limit * limit;
    std::vector<int> used;
    for (int round = 0; round < 10; ++round) {
        std::vector<int> within;
        for (std::size_t i = 0; i < imagePoints.size(); ++i) {
            const double e = SquaredError(p, imagePoints[i], worldPoints[i]);
            if (std::isfinite(e) && e <= squaredLimit)
                within.push_back(static_cast<int>(i));
        }
        // Six points give twelve residuals for the six unknowns.
        if (within.size() < 6)
            return false;
        // Indices are gathered in ascending order, so equal vectors mean equal sets. used starts
        // empty and within holds at least six, so the first round always minimises. Stopping here
        // leaves a pose already minimised over exactly these points.
        if (within == used)
            break;
        used = std::move(within);
        Minimise(p, imagePoints, worldPoints, used);
    }
    if (!p.r.allFinite() || !p.t.allFinite())
        return false;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            pose.At(r, c) = p.r(r, c);
        pose.At(r, 3) = p.t(r);
    }
    return true;
}
