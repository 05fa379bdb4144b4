// A reference bundle adjustment for the calibration table: the same
// unknowns the engine has (every pose and point; the focal length and k1
// shared or one per photograph; principal point and aspect known), the same
// markers, started at the truth and minimised by Levenberg-Marquardt with
// the points eliminated (Schur complement). Where even this lands off the
// truth the markers do not determine the cameras, and no calibration can be
// asked to be right there.
#pragma once

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

#include <Eigen/Dense>

#include <cmath>
#include <vector>

namespace calibration_reference {

struct Observation {
    int shot = 0;  // 0 .. shots-1
    int point = 0; // 0 .. points-1
    CqvVect2<double> pixel;
};

struct Problem {
    int width = 0, height = 0;
    bool sharedFocal = true;
    // The start, world to camera rotations (rows: the camera axes).
    std::vector<CqvVect3<double>> centres;
    std::vector<CqvMatrix33> rotations;
    std::vector<double> focals; // one a shot
    std::vector<double> k1s;    // one a shot
    std::vector<CqvVect3<double>> points;
    std::vector<Observation> observations;
};

namespace detail {

using Mat3 = Eigen::Matrix3d;
using Vec3 = Eigen::Vector3d;

inline Mat3 ToEigen(const CqvMatrix33& m) {
    Mat3 r;
    r << m.a00, m.a01, m.a02, m.a10, m.a11, m.a12, m.a20, m.a21, m.a22;
    return r;
}
inline CqvMatrix33 FromEigen(const Mat3& r) {
    return CqvMatrix33(r(0, 0), r(0, 1), r(0, 2), r(1, 0), r(1, 1), r(1, 2), r(2, 0), r(2, 1), r(2, 2));
}
inline Mat3 Exp(const Vec3& w) {
    const double a = w.norm();
    if (a < 1e-15)
        return Mat3::Identity();
    return Eigen::AngleAxisd(a, w / a).toRotationMatrix();
}

// Pixel of X through (w, C, f, k1) about the base rotation R0: the local
// parameters are p = (w0 w1 w2 C0 C1 C2 f k1 X0 X1 X2).
inline Eigen::Vector2d Project(const Mat3& r0, const Eigen::Matrix<double, 11, 1>& p, int width, int height) {
    const Vec3 q = Exp(p.segment<3>(0)) * r0 * (p.segment<3>(8) - p.segment<3>(3));
    const double x = q.x() / q.z(), y = q.y() / q.z();
    const double d = 1.0 + p(7) * (x * x + y * y);
    return Eigen::Vector2d(p(6) * d * x + 0.5 * width, p(6) * d * y + 0.5 * height);
}

} // namespace detail

// Minimises the problem in place; answers the final RMS in pixels.
inline double Adjust(Problem& problem, int iterations = 40) {
    using namespace detail;
    const int shots = static_cast<int>(problem.centres.size());
    const int points = static_cast<int>(problem.points.size());
    // Camera columns: 6 pose a shot, then the focal lengths, then k1.
    const int intrinsics = problem.sharedFocal ? 1 : shots;
    const int nc = 6 * shots + 2 * intrinsics;
    auto focalColumn = [&](int shot) { return 6 * shots + (problem.sharedFocal ? 0 : shot); };
    auto k1Column = [&](int shot) { return 6 * shots + intrinsics + (problem.sharedFocal ? 0 : shot); };

    auto cost = [&](const Problem& p) {
        double sum = 0.0;
        for (const Observation& o : p.observations) {
            Eigen::Matrix<double, 11, 1> v;
            v << 0, 0, 0, p.centres[o.shot].x, p.centres[o.shot].y, p.centres[o.shot].z, p.focals[o.shot],
                p.k1s[o.shot], p.points[o.point].x, p.points[o.point].y, p.points[o.point].z;
            const Eigen::Vector2d e =
                Project(ToEigen(p.rotations[o.shot]), v, p.width, p.height) - Eigen::Vector2d(o.pixel.x, o.pixel.y);
            sum += e.squaredNorm();
        }
        return std::isfinite(sum) ? sum : 1e300;
    };

    double lambda = 1e-3;
    double current = cost(problem);
    for (int it = 0; it < iterations; ++it) {
        Eigen::MatrixXd u = Eigen::MatrixXd::Zero(nc, nc);
        Eigen::VectorXd gc = Eigen::VectorXd::Zero(nc);
        std::vector<Mat3> v(static_cast<std::size_t>(points), Mat3::Zero());
        std::vector<Vec3> gp(static_cast<std::size_t>(points), Vec3::Zero());
        std::vector<Eigen::MatrixXd> w(static_cast<std::size_t>(points), Eigen::MatrixXd::Zero(nc, 3));
        for (const Observation& o : problem.observations) {
            const Mat3 r0 = ToEigen(problem.rotations[o.shot]);
            Eigen::Matrix<double, 11, 1> p;
            const CqvVect3<double>& c = problem.centres[o.shot];
            const CqvVect3<double>& x = problem.points[o.point];
            p << 0, 0, 0, c.x, c.y, c.z, problem.focals[o.shot], problem.k1s[o.shot], x.x, x.y, x.z;
            const Eigen::Vector2d e =
                Project(r0, p, problem.width, problem.height) - Eigen::Vector2d(o.pixel.x, o.pixel.y);
            Eigen::Matrix<double, 2, 11> j;
            for (int k = 0; k < 11; ++k) {
                const double h = k == 6 ? 1e-4 * std::fabs(p(6)) + 1e-6 : (k == 7 ? 1e-6 : 1e-6 * (1.0 + std::fabs(p(k))));
                Eigen::Matrix<double, 11, 1> a = p, b = p;
                a(k) += h;
                b(k) -= h;
                j.col(k) = (Project(r0, a, problem.width, problem.height) - Project(r0, b, problem.width, problem.height)) /
                           (2.0 * h);
            }
            // The camera block in the global columns.
            Eigen::MatrixXd jc = Eigen::MatrixXd::Zero(2, nc);
            jc.middleCols(6 * o.shot, 6) = j.leftCols(6);
            jc.col(focalColumn(o.shot)) += j.col(6);
            jc.col(k1Column(o.shot)) += j.col(7);
            const Eigen::Matrix<double, 2, 3> jp = j.rightCols(3);
            u.noalias() += jc.transpose() * jc;
            gc.noalias() += jc.transpose() * e;
            const std::size_t q = static_cast<std::size_t>(o.point);
            v[q].noalias() += jp.transpose() * jp;
            gp[q].noalias() += jp.transpose() * e;
            w[q].noalias() += jc.transpose() * jp;
        }
        bool improved = false;
        for (int attempt = 0; attempt < 10 && !improved; ++attempt) {
            Eigen::MatrixXd s = u;
            for (int k = 0; k < nc; ++k)
                s(k, k) += lambda * (u(k, k) + 1e-9);
            Eigen::VectorXd b = -gc;
            std::vector<Mat3> vInverse(static_cast<std::size_t>(points));
            for (std::size_t q = 0; q < v.size(); ++q) {
                Mat3 d = v[q];
                for (int k = 0; k < 3; ++k)
                    d(k, k) += lambda * (v[q](k, k) + 1e-9);
                vInverse[q] = d.inverse();
                s.noalias() -= w[q] * vInverse[q] * w[q].transpose();
                b.noalias() += w[q] * vInverse[q] * gp[q];
            }
            const Eigen::VectorXd dc = s.ldlt().solve(b);
            Problem next = problem;
            for (int k = 0; k < shots; ++k) {
                next.rotations[k] = FromEigen(Exp(dc.segment<3>(6 * k)) * ToEigen(problem.rotations[k]));
                next.centres[k] = CqvVect3<double>(problem.centres[k].x + dc(6 * k + 3),
                                                   problem.centres[k].y + dc(6 * k + 4),
                                                   problem.centres[k].z + dc(6 * k + 5));
                next.focals[k] = problem.focals[k] + dc(focalColumn(k));
                next.k1s[k] = problem.k1s[k] + dc(k1Column(k));
            }
            for (std::size_t q = 0; q < v.size(); ++q) {
                const Vec3 dp = vInverse[q] * (-gp[q] - w[q].transpose() * dc);
                next.points[q] = CqvVect3<double>(problem.points[q].x + dp.x(), problem.points[q].y + dp.y(),
                                                  problem.points[q].z + dp.z());
            }
            const double trial = dc.allFinite() ? cost(next) : 1e300;
            if (trial < current) {
                const double gain = (current - trial) / current;
                problem = std::move(next);
                current = trial;
                lambda = std::max(1e-9, lambda * 0.3);
                improved = true;
                if (gain < 1e-10)
                    it = iterations;
            } else {
                lambda *= 10.0;
            }
        }
        if (!improved)
            break;
    }
    return problem.observations.empty() ? 0.0 : std::sqrt(current / problem.observations.size());
}

} // namespace calibration_reference
