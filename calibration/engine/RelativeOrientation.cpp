/*
 * Recovers the turn and direction of a second camera relative to a first from paired viewing rays,
 * then polishes them. EstimateRelativeOrientation fits candidate matrices, picks one by epipolar
 * residual, splits it into two rotations and two opposite translations, and lets
 * TestOrientationCandidate vote pair by pair on the combination. RefineRelativeOrientation takes
 * such a motion as its start and lowers the Sampson distances by damped least squares in five
 * unknowns, with CountInFront as a last check. Both collect their results in locals and copy them
 * to r and t at the very end, so a false return leaves the caller's motion as it was.
 */
#include "calibration/engine/RelativeOrientation.h"

#include "calibration/engine/CqvMthMatrix.h"
#include "calibration/engine/CqvMthVector.h"
#include "calibration/engine/Triangulation.h"
#include "foundation/mth/projEToRT.h"
#include "foundation/mth/projFMinDists.h"
#include "foundation/mth/projFund.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

bool IsFinite(const CqvVect3<double>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The candidate matrices of the estimate, owned.
std::vector<CqvMthMatrix> FundamentalCandidates(const std::vector<mthVect>& a,
                                                const std::vector<mthVect>& b) {
    // The estimator hands back an array of matrices through this pointer. Each matrix is adopted
    // by a CqvMthMatrix, so the free below releases just the array that held them. A count of zero
    // or less skips the loop and gives an empty result, which the caller takes as failure.
    mthMat* solutions = nullptr;
    const int count =
        EstimateFundamentalMatrix(a.data(), b.data(), static_cast<int>(a.size()), nullptr, 0, &solutions);
    std::vector<CqvMthMatrix> result;
    for (int k = 0; k < count; ++k)
        result.push_back(CqvMthMatrix::Adopt(solutions[k]));
    std::free(solutions);
    return result;
}

} // namespace

bool IsNearZero(double value) {
    // The comparison is strict, so 1e-10 itself is not near zero. NaN is not either, which means
    // this test does not replace a finiteness check.
    return std::fabs(value) < 1e-10;
}

bool TestOrientationCandidate(const double r[9], const CqvVect3<double>& t, const CqvVect3<double>& first,
                              const CqvVect3<double>& second, double& sign) {
    // Both rays are divided by z below. That division loses the sign of z: (0, 0, -1) and (0, 0,
    // 1) give the same image point (0, 0). The dot products at the end bring the side back by
    // using the undivided rays.
    if (IsNearZero(first.z) || IsNearZero(second.z))
        return false;
    CqvMthMatrix p1 = CqvMthMatrix::Adopt(mthMatAlloc(3, 4, 1));
    CqvMthMatrix p2(3, 4);
    if (p1.IsEmpty() || p2.IsEmpty())
        return false;
    const double tv[3] = {t.x, t.y, t.z};
    // p1 becomes [I | 0] and p2 becomes [R | t]. For p1 just the three diagonal entries are
    // written, so its other nine depend on the allocation delivering zeros; p2 has all twelve
    // entries set here.
    for (int i = 0; i < 3; ++i) {
        p1.At(i, i) = 1.0;
        for (int c = 0; c < 3; ++c)
            p2.At(i, c) = r[3 * i + c];
        p2.At(i, 3) = tv[i];
    }
    CqvMthVector x;
    if (!TriangulateTwoViews(p1, p2, CqvVect2<double>(first.x / first.z, first.y / first.z),
                             CqvVect2<double>(second.x / second.z, second.y / second.z), x))
        return false;
    // A point at infinity has no side to be on.
    const double homogeneous[4] = {x[0], x[1], x[2], x[3]};
    if (IsPointAtInfinity(homogeneous))
        return false;
    const CqvVect3<double> point(x[0] / x[3], x[1] / x[3], x[2] / x[3]);
    if (!IsFinite(point))
        return false;
    // The same point moved into the second camera's frame, because the second ray is expressed
    // there and can be compared with nothing else.
    const CqvVect3<double> inSecond(r[0] * point.x + r[1] * point.y + r[2] * point.z + t.x,
                                    r[3] * point.x + r[4] * point.y + r[5] * point.z + t.y,
                                    r[6] * point.x + r[7] * point.y + r[8] * point.z + t.z);
    // sign is first written here, so a false return leaves it untouched. The side is judged along
    // the ray: a point (0, 0, 5) on the ray (0, 0, 1) gives 5 and keeps +1, a point (0, 0, -5)
    // gives -5 and turns it to -1. A product of exactly zero counts as in front.
    sign = 1.0;
    if (point.Dot(first) < 0.0)
        sign = -1.0;
    else if (inSecond.Dot(second) < 0.0)
        sign = -1.0;
    return true;
}

bool EstimateRelativeOrientation(std::span<const CqvVect3<double>> first,
                                 std::span<const CqvVect3<double>> second, double r[9], CqvVect3<double>& t,
                                 double* epipolarRms, bool refine) {
    const std::size_t n = std::min(first.size(), second.size());
    // Seven pairs are the least that fix a fundamental matrix, and with exactly seven there can be
    // up to three solutions, hence the choice between candidates further down.
    if (n <= 6)
        return false;
    std::vector<CqvMthVector> storage;
    // Two vectors are stored per pair, so this capacity rules out a reallocation that would move
    // elements whose Get() has already gone into a or b. storage also has to outlive both lists,
    // since they do not own what they refer to.
    storage.reserve(2 * n);
    std::vector<mthVect> a, b;
    for (std::size_t i = 0; i < n; ++i) {
        if (!IsFinite(first[i]) || !IsFinite(second[i]))
            return false;
        for (int side = 0; side < 2; ++side) {
            const CqvVect3<double>& ray = side == 0 ? first[i] : second[i];
            CqvMthVector v(3);
            if (v.IsEmpty())
                return false;
            v[0] = ray.x, v[1] = ray.y, v[2] = ray.z;
            storage.push_back(std::move(v));
            (side == 0 ? a : b).push_back(storage.back().Get());
        }
    }

    std::vector<CqvMthMatrix> candidates = FundamentalCandidates(a, b);
    if (candidates.empty())
        return false;
    // A failed refinement leaves the linear estimate as it was.
    for (CqvMthMatrix& f : candidates) {
        // values is a second header over the candidate's own elements, so the refinement changes
        // the matrix inside candidates although its result is not copied back.
        mthMat values = f.Get();
        if (refine)
            RefineFundamentalMatrix(a.data(), b.data(), static_cast<int>(n), nullptr, 0, &values, nullptr,
                                    nullptr);
    }
    std::size_t chosen = 0;
    if (candidates.size() >= 2) {
        // A NaN sum fails the comparison below, as does one of 1e20 or more. If that holds for
        // every candidate, found stays false and the estimate is given up instead of falling back
        // on index 0.
        double best = 1e20;
        bool found = false;
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            double sum = 0.0;
            for (std::size_t i = 0; i < n; ++i)
                sum += EpipolarResidual(candidates[k].Get(), a[i], b[i]);
            if (sum < best) {
                best = sum;
                chosen = k;
                found = true;
            }
        }
        if (!found)
            return false;
    }

    double fit = 0.0;
    if (epipolarRms) {
        for (std::size_t i = 0; i < n; ++i)
            fit += EpipolarResidual(candidates[chosen].Get(), a[i], b[i]);
        // Each residual covers both images, hence 2n terms: eight pairs with a sum of 0.0032 give
        // sqrt(0.0032 / 16) = 0.0141. The value waits in fit until the orientation is decided.
        fit = std::sqrt(fit / (2.0 * static_cast<double>(n)));
    }

    CqvMthMatrix r1(3, 3), r2(3, 3);
    CqvMthVector tv(3);
    if (r1.IsEmpty() || r2.IsEmpty() || tv.IsEmpty())
        return false;
    // These headers share their elements with r1, r2 and tv, which is how the split's output can
    // be read from the owners afterwards.
    mthMat r1m = r1.Get(), r2m = r2.Get();
    mthVect tvv = tv.Get();
    const mthMat e = candidates[chosen].Get();
    if (EssentialToRotationTranslation(&e, &r1m, &r2m, &tvv) != 0)
        return false;
    double rotations[2][9];
    r1.CopyMatrix3x3ToArray(rotations[0]);
    r2.CopyMatrix3x3ToArray(rotations[1]);
    const CqvVect3<double> t0(tv[0], tv[1], tv[2]);
    // The split leaves the sign of the translation open. Candidate c uses rotation c / 2 and
    // translation c % 2, so c = 3 means the second rotation with -t0; the vote and the final pick
    // rely on the same numbering.
    const std::array<CqvVect3<double>, 2> translations = {t0, t0 * -1.0};

    // Every pair that all four candidates can test votes; one bad match
    // cannot decide alone.
    std::array<int, 4> inFront = {0, 0, 0, 0};
    bool tested = false;
    for (std::size_t i = 0; i < n; ++i) {
        // A pair that fails under one candidate is dropped for all four. Counting it for some of
        // them would make the totals incomparable.
        std::array<double, 4> signs{};
        bool usable = true;
        for (int c = 0; c < 4 && usable; ++c)
            usable = TestOrientationCandidate(rotations[c / 2], translations[static_cast<std::size_t>(c % 2)],
                                              first[i], second[i], signs[static_cast<std::size_t>(c)]);
        if (!usable)
            continue;
        tested = true;
        for (std::size_t c = 0; c < 4; ++c)
            if (signs[c] > 0.0)
                ++inFront[c];
    }
    if (!tested)
        return false;
    // The largest count wins, the last of equal ones; none in front: the first.
    std::size_t decided = 0;
    // Traced with counts {5, 0, 5, 2}: index 0 is kept first, index 2 replaces it because 5 >= 5,
    // and index 3 loses with 2. The result is the second rotation with t0.
    for (std::size_t c = 0; c < 4; ++c)
        if (inFront[c] > 0 && inFront[c] >= inFront[decided])
            decided = c;

    const double* rot = rotations[decided / 2];
    const CqvVect3<double> trans = translations[decided % 2];
    for (int i = 0; i < 9; ++i)
        if (!std::isfinite(rot[i]))
            return false;
    if (!IsFinite(trans))
        return false;
    std::copy(rot, rot + 9, r);
    t = trans;
    if (epipolarRms)
        *epipolarRms = fit;
    return true;
}

namespace {

using Matrix3 = Eigen::Matrix3d;
using Vector3 = Eigen::Vector3d;

// Sampson distances of the pairs under E = [t]x R.
Eigen::VectorXd SampsonDistances(std::span<const CqvVect3<double>> first,
                                 std::span<const CqvVect3<double>> second, const Matrix3& r,
                                 const Vector3& t) {
    // The cross product with t as a matrix: tx * p equals t x p. With second = R * first + t, a
    // perfect pair then satisfies b . (E a) = 0.
    Matrix3 tx;
    tx << 0.0, -t.z(), t.y(), t.z(), 0.0, -t.x(), -t.y(), t.x(), 0.0;
    const Matrix3 e = tx * r;
    const std::size_t n = std::min(first.size(), second.size());
    Eigen::VectorXd d(static_cast<Eigen::Index>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 a(first[i].x / first[i].z, first[i].y / first[i].z, 1.0);
        const Vector3 b(second[i].x / second[i].z, second[i].y / second[i].z, 1.0);
        const Vector3 ea = e * a, eb = e.transpose() * b;
        const double norm = std::sqrt(ea.x() * ea.x() + ea.y() * ea.y() + eb.x() * eb.x() + eb.y() * eb.y());
        d(static_cast<Eigen::Index>(i)) = norm > 0.0 ? b.dot(ea) / norm : 0.0;
    }
    return d;
}

// The motion moved by the step: a rotation increment on the left and the
// translation turned within its tangent plane (basis u, v).
void Step(const Matrix3& r, const Vector3& t, const Vector3& u, const Vector3& v,
          const Eigen::Matrix<double, 5, 1>& x, Matrix3& rOut, Vector3& tOut) {
    // The first three unknowns are an axis scaled by its angle. A zero angle has no axis, so r is
    // passed through; this happens whenever only the translation is varied. Normalising keeps |t|
    // = 1, as its length cannot be observed.
    const Vector3 w(x(0), x(1), x(2));
    const double angle = w.norm();
    rOut = angle > 0.0 ? Matrix3(Eigen::AngleAxisd(angle, w / angle).toRotationMatrix() * r) : r;
    tOut = (t + x(3) * u + x(4) * v).normalized();
}

} // namespace

int CountInFront(std::span<const CqvVect3<double>> first, std::span<const CqvVect3<double>> second,
                 const double r[9], const CqvVect3<double>& t) {
    // Pairs that cannot be tested are skipped and count the same as pairs behind a camera.
    int count = 0;
    for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i) {
        double sign = 0.0;
        if (TestOrientationCandidate(r, t, first[i], second[i], sign) && sign > 0.0)
            ++count;
    }
    return count;
}

bool RefineRelativeOrientation(std::span<const CqvVect3<double>> first,
                               std::span<const CqvVect3<double>> second, double r[9], CqvVect3<double>& t,
                               double* sampsonRms) {
    const std::size_t n = std::min(first.size(), second.size());
    // Five unknowns, three for the rotation and two for the direction of t, need at least five
    // distances.
    if (n < 5)
        return false;
    // SampsonDistances divides by z without checking, so a single unusable ray ends the refinement
    // here.
    for (std::size_t i = 0; i < n; ++i)
        if (!IsFinite(first[i]) || !IsFinite(second[i]) || IsNearZero(first[i].z) || IsNearZero(second[i].z))
            return false;
    Matrix3 rot;
    rot << r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8];
    Vector3 tr(t.x, t.y, t.z);
    // The negated comparison also refuses NaN. A zero t has no direction to normalise; any other
    // length is accepted.
    if (!rot.allFinite() || !tr.allFinite() || !(tr.norm() > 0.0))
        return false;
    tr.normalize();
    Eigen::VectorXd residual = SampsonDistances(first, second, rot, tr);
    const double start = residual.squaredNorm();
    double cost = start;
    double lambda = 1e-3;
    for (int iteration = 0; iteration < 100; ++iteration) {
        // The tangent basis of t.
        const Vector3 helper = std::fabs(tr.x()) < 0.9 ? Vector3::UnitX() : Vector3::UnitY();
        const Vector3 u = tr.cross(helper).normalized(), v = tr.cross(u);
        Eigen::MatrixXd jacobian(residual.size(), 5);
        // Central differences: each unknown is moved by h both ways from the current motion, which
        // cancels the second order error of a one-sided difference.
        constexpr double h = 1e-7;
        for (int k = 0; k < 5; ++k) {
            Eigen::Matrix<double, 5, 1> x = Eigen::Matrix<double, 5, 1>::Zero();
            x(k) = h;
            Matrix3 rp, rm;
            Vector3 tp, tm;
            Step(rot, tr, u, v, x, rp, tp);
            Step(rot, tr, u, v, -x, rm, tm);
            jacobian.col(k) =
                (SampsonDistances(first, second, rp, tp) - SampsonDistances(first, second, rm, tm)) /
                (2.0 * h);
        }
        const Eigen::Matrix<double, 5, 5> normal = jacobian.transpose() * jacobian;
        const Eigen::Matrix<double, 5, 1> gradient = jacobian.transpose() * residual;
        bool improved = false;
        // A rejected step raises the damping tenfold and solves again with the same normal matrix,
        // as the motion has not changed. An accepted step lowers it tenfold for the next round.
        while (lambda < 1e10) {
            Eigen::Matrix<double, 5, 5> damped = normal;
            // The damping scales with each diagonal entry: 2 becomes 2.002 at lambda 1e-3. The
            // 1e-12 keeps the term positive for an unknown that does not affect any distance,
            // where the entry itself is zero.
            damped.diagonal() += lambda * (normal.diagonal().array() + 1e-12).matrix();
            const Eigen::Matrix<double, 5, 1> x = damped.ldlt().solve(-gradient);
            Matrix3 rn;
            Vector3 tn;
            Step(rot, tr, u, v, x, rn, tn);
            const Eigen::VectorXd next = SampsonDistances(first, second, rn, tn);
            const double c = next.squaredNorm();
            if (std::isfinite(c) && c < cost) {
                // Must be computed before cost is overwritten. A gain below one part in 1e12 is
                // still kept, but improved stays false and the outer loop ends.
                const bool small = cost - c < 1e-12 * cost;
                rot = rn;
                tr = tn;
                residual = next;
                cost = c;
                lambda = std::max(1e-12, lambda * 0.1);
                improved = !small;
                break;
            }
            lambda *= 10.0;
        }
        if (!improved)
            break;
    }
    // A start that cannot be lowered, such as one with zero cost, also answers false. The result
    // then means no improvement, not that the given motion is bad.
    if (!(cost < start) || !rot.allFinite() || !tr.allFinite())
        return false;
    double refined[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            refined[3 * i + j] = rot(i, j);
    const CqvVect3<double> direction(tr.x(), tr.y(), tr.z());
    // r and t still hold the caller's motion here, so the comparison has to come before the copy.
    if (CountInFront(first, second, refined, direction) < CountInFront(first, second, r, t))
        return false;
    std::copy(refined, refined + 9, r);
    t = direction;
    if (sampsonRms)
        *sampsonRms = std::sqrt(cost / static_cast<double>(n));
    return true;
}
