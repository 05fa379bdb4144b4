/*
 * Finds a camera pose from markers of which some may be misplaced. EstimatePoseRobust asks a
 * RobustSampler for index sets, turns each into a pose through Hypothesis and scores that pose
 * over all the points with Errors. The best score so far feeds back into the sampler, which
 * decides when to stop. The winner is refined over the full set and scored once more before pose
 * and inliers are written.
 */
#include "calibration/engine/RobustPose.h"

#include "calibration/engine/HomographyOrientation.h"
#include "calibration/engine/PoseOrthoScaled.h"
#include "calibration/engine/PoseRefinement.h"
#include "calibration/engine/ProjectionMatrixEstimation.h"
#include "calibration/engine/RobustSampling.h"

#include <Eigen/Dense>

#include <cmath>
#include <limits>

namespace {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;

// Each point gives two equations, so six give twelve, enough for the eleven degrees of freedom of
// a projection matrix.
constexpr int kSample = 6;
// A sample's own markers always count while its pose is minimised over them.
constexpr double kSampleLimit = 1e6;
// Markers whose third principal spread is below this share of the first: the
// projection matrix of the sample is not determined.
constexpr double kThinSample = 0.05;

// Camera-plane distance of each point's image from its observation; infinite
// behind the shot.
std::vector<double> Errors(const CqvMthMatrix& pose, std::span<const V2> image, std::span<const V3> world) {
    // Starting from infinity makes a point behind the camera, or one with a non-finite image, fail
    // any finite limit without a separate flag.
    std::vector<double> errors(image.size(), std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < image.size(); ++i) {
        double c[3];
        for (int r = 0; r < 3; ++r)
            c[r] = pose.At(r, 0) * world[i].x + pose.At(r, 1) * world[i].y + pose.At(r, 2) * world[i].z +
                   pose.At(r, 3);
        // Example: c = (0.2, 0, 2) projects to (0.1, 0); observed at (0.1, 0.003), the error is
        // 0.003.
        if (c[2] > 0.0) {
            const double e = std::hypot(c[0] / c[2] - image[i].x, c[1] / c[2] - image[i].y);
            if (std::isfinite(e))
                errors[i] = e;
        }
    }
    return errors;
}

// [R | t] from a projection matrix of camera-plane points: the left block is
// a scaled rotation up to noise.
bool PoseFromLinear(const CqvMthMatrix& p, CqvMthMatrix& pose) {
    Eigen::Matrix3d m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m(r, c) = p.At(r, c);
    // A negative determinant would make the nearest orthogonal matrix a reflection, and zero
    // leaves no scale to divide by. NaN fails the comparison too. Hypothesis then falls back on
    // scaled orthography.
    if (!m.allFinite() || !(m.determinant() > 0.0))
        return false;
    // The geometric mean of its singular values.
    const double scale = std::cbrt(m.determinant());
    const Eigen::JacobiSVD<Eigen::Matrix3d> svd(m, Eigen::ComputeFullU | Eigen::ComputeFullV);
    // Dropping the singular values leaves the rotation closest to m in the least squares sense.
    const Eigen::Matrix3d rotation = svd.matrixU() * svd.matrixV().transpose();
    if (!(rotation.determinant() > 0.0))
        return false;
    pose = CqvMthMatrix(3, 4);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            pose.At(r, c) = rotation(r, c);
        // The translation carries the same scale as the left block. If that block is twice a
        // rotation, its determinant is 8, scale is 2, and a third component of 10 becomes 5.
        pose.At(r, 3) = p.At(r, 3) / scale;
    }
    return true;
}

bool Hypothesis(std::span<const V2> image, std::span<const V3> world, CqvMthMatrix& pose) {
    // Points close to one line leave the turn about that line open, so no pose is attempted.
    if (SpatialSpreadRatio(world) < kCollinearSpread)
        return false;
    bool formed = false;
    if (SpatialThicknessRatio(world) < kThinSample) {
        formed = PoseFromPlane(image, world, pose);
    } else {
        std::vector<V3> rays;
        for (const V2& m : image)
            rays.emplace_back(m.x, m.y, 1.0);
        CqvMthMatrix p;
        formed = EstimateProjectionMatrix(rays, world, p) && PoseFromLinear(p, pose);
    }
    // Reached by both branches: a plane pose or a projection matrix that did not form gets this
    // second chance.
    if (!formed && !EstimatePoseOrthoScaled(image, world, pose))
        return false;
    // Minimised over the sample: the linear pose fits an algebraic error.
    return RefinePose(image, world, kSampleLimit, pose);
}

template <class T> std::vector<T> Pick(std::span<const T> items, const std::vector<int>& indices) {
    std::vector<T> picked;
    picked.reserve(indices.size());
    for (int i : indices)
        picked.push_back(items[static_cast<std::size_t>(i)]);
    return picked;
}

} // namespace

bool EstimatePoseRobust(std::span<const V2> image, std::span<const V3> world, double limit,
                        std::uint32_t seed, CqvMthMatrix& pose, std::vector<int>& inliers) {
    const int n = static_cast<int>(image.size());
    // Spare world points are allowed and cut off below, so that both spans have the same length
    // for Errors and Pick.
    if (n < kSample || world.size() < image.size())
        return false;
    world = world.first(image.size());
    RobustSampler sampler(n, kSample, seed);
    std::size_t bestCount = 0;
    double bestSum = std::numeric_limits<double>::infinity();
    CqvMthMatrix best;
    // A sample without a pose still counts as drawn, since continue runs the increment. This
    // bounds the loop even when no sample ever forms.
    for (int drawn = 0; sampler.More(drawn, static_cast<int>(bestCount)); ++drawn) {
        const std::vector<int> sample = sampler.Draw();
        // The same indices are applied to both spans, which keeps image and world points paired.
        const std::vector<V2> sampleImage = Pick(image, sample);
        const std::vector<V3> sampleWorld = Pick(world, sample);
        CqvMthMatrix trial;
        if (!Hypothesis(sampleImage, sampleWorld, trial))
            continue;
        std::size_t count = 0;
        double sum = 0.0;
        for (double e : Errors(trial, image, world))
            if (e <= limit) {
                ++count;
                sum += e;
            }
        if (count > bestCount || (count == bestCount && sum < bestSum)) {
            bestCount = count;
            bestSum = sum;
            best = trial;
        }
        // Every point agrees: no sample does better.
        if (count == image.size())
            break;
    }
    // The count is tested first, so RefinePose does not run on a best that was never assigned.
    if (bestCount < static_cast<std::size_t>(kSample) || !RefinePose(image, world, limit, best))
        return false;
    std::vector<int> agree;
    // Refinement moves the pose, so the agreeing points are determined afresh and may differ from
    // those counted in the loop.
    const std::vector<double> errors = Errors(best, image, world);
    for (int i = 0; i < n; ++i)
        if (errors[static_cast<std::size_t>(i)] <= limit)
            agree.push_back(i);
    // Of 12 points 6 suffice; of 13 they do not, because 12 < 13, and 7 are needed.
    if (agree.size() < static_cast<std::size_t>(kSample) || 2 * agree.size() < image.size())
        return false;
    pose = best;
    inliers = std::move(agree);
    return true;
}
