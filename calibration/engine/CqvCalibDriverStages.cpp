// First camera values of shots: relative orientation of the initial pair,
// resection from features with positions, and interpolation along image
// sequences.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/HomographyOrientation.h"
#include "calibration/engine/PoseOrthoScaled.h"
#include "calibration/engine/PoseRefinement.h"
#include "calibration/engine/ProjectionMatrixEstimation.h"
#include "calibration/engine/RelativeOrientation.h"
#include "calibration/engine/RobustPose.h"
#include "calibration/engine/RobustSampling.h"
#include "calibration/engine/ShotSplines.h"
#include "calibration/engine/SimilarityTransform.h"
#include "calibration/graph/residuals/CqvNodePanoramicShot.h"
#include "calibration/graph/residuals/ShotNodeFunctions.h"
#include "foundation/cameras/CameraGeometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;
using Point2Node = CqvENode_s<V2, V2>;

// A homography whose transfer error is at most this many times the
// essential matrix's epipolar distance explains the pair as well: the
// markers lie on one plane. (The transfer error counts both image
// directions, the epipolar distance one, so noise alone gives about 1.4.)
constexpr double kPlanarFit = 3.0;

// The mean reprojection error, pixels, up to which a pose whose depth
// corrections did not settle is still a start for the shot's refinement.
constexpr double kUnsettledPoseLimit = 20.0;
// Markers whose third principal spread is below this share of the first lie
// on one plane, as far as a projection matrix is concerned.
constexpr double kThickSpread = 0.05;

struct ShotSons {
    CqvENodeGeneral3Rotation* rotation = nullptr;
    CqvCalibEngine::PointNode* centre = nullptr;
    Point2Node* principal = nullptr;
    CqvENodeLeaf<double>* aspect = nullptr;
    CqvENodeLeaf<double>* focal = nullptr;
    CqvENodeLeaf<double>* distortion = nullptr;

    bool Get(CqvENode* shot) {
        return GetShotParameterNodes(shot, rotation, centre, principal, aspect, focal, distortion) &&
               rotation && centre && principal && aspect && focal && distortion;
    }
    bool IntrinsicsInitialised() const {
        return principal->IsInitialized() && aspect->IsInitialized() && focal->IsInitialized() &&
               distortion->IsInitialized();
    }
};

// [a11/d, -a01/d, ...]: the inverse of the affine map of a 2x3 matrix.
CqvMatrix23 InvertAffine2x3(const CqvMatrix23& a) {
    const double d = a.a00 * a.a11 - a.a01 * a.a10;
    CqvMatrix23 m;
    m.a00 = a.a11 / d;
    m.a01 = -a.a01 / d;
    m.a02 = -(a.a11 / d) * a.a02 + (a.a01 / d) * a.a12;
    m.a10 = -a.a10 / d;
    m.a11 = a.a00 / d;
    m.a12 = (a.a10 / d) * a.a02 - (a.a00 / d) * a.a12;
    return m;
}

CqvPoint2d ApplyAffine2x3(const CqvMatrix23& m, const V2& p) {
    return CqvPoint2d(m.a00 * p.x + m.a01 * p.y + m.a02, m.a10 * p.x + m.a11 * p.y + m.a12);
}

bool IsFiniteMatrix(const CqvMthMatrix& m) {
    if (m.IsEmpty())
        return false;
    for (int r = 0; r < m.GetRows(); ++r)
        for (int c = 0; c < m.GetColumns(); ++c)
            if (!std::isfinite(m.At(r, c)))
                return false;
    return true;
}

CqvEMatrixRot3 RotationBlock(const CqvMthMatrix& rigid, bool transposed) {
    const CqvMatrix33 r(rigid.At(0, 0), rigid.At(0, 1), rigid.At(0, 2), rigid.At(1, 0), rigid.At(1, 1),
                        rigid.At(1, 2), rigid.At(2, 0), rigid.At(2, 1), rigid.At(2, 2));
    return CqvEMatrixRot3(transposed ? Transpose3x3(r) : r);
}

// Mean distance, in camera-plane units, between the points' images under the
// pose and their observations; infinite when a point lies behind it.
double PoseReprojectionError(const CqvMthMatrix& pose, const std::vector<V2>& image,
                             const std::vector<V3>& world) {
    double sum = 0.0;
    for (std::size_t i = 0; i < image.size() && i < world.size(); ++i) {
        double c[3];
        for (int r = 0; r < 3; ++r)
            c[r] = pose.At(r, 0) * world[i].x + pose.At(r, 1) * world[i].y + pose.At(r, 2) * world[i].z +
                   pose.At(r, 3);
        if (!(c[2] > 0.0))
            return std::numeric_limits<double>::infinity();
        sum += std::hypot(c[0] / c[2] - image[i].x, c[1] / c[2] - image[i].y);
    }
    return image.empty() ? std::numeric_limits<double>::infinity() : sum / static_cast<double>(image.size());
}

// The pixel distance of each point's image under the pose from its
// observation (camera-plane points times the focal length in pixels);
// infinite behind the camera.
std::vector<double> PoseReprojectionErrors(const CqvMthMatrix& pose, const std::vector<V2>& image,
                                           const std::vector<V3>& world, double pixels) {
    std::vector<double> errors;
    for (std::size_t i = 0; i < image.size() && i < world.size(); ++i) {
        double c[3];
        for (int r = 0; r < 3; ++r)
            c[r] = pose.At(r, 0) * world[i].x + pose.At(r, 1) * world[i].y + pose.At(r, 2) * world[i].z +
                   pose.At(r, 3);
        errors.push_back(c[2] > 0.0 ? std::hypot(c[0] / c[2] - image[i].x, c[1] / c[2] - image[i].y) * pixels
                                    : std::numeric_limits<double>::infinity());
    }
    return errors;
}

// The same for a projection matrix and pixel observations (x, y, 1).
std::vector<double> ProjectionErrors(const CqvMthMatrix& p, const std::vector<V3>& image,
                                     const std::vector<V3>& world) {
    std::vector<double> errors;
    for (std::size_t i = 0; i < image.size() && i < world.size(); ++i) {
        double c[3];
        for (int r = 0; r < 3; ++r)
            c[r] = p.At(r, 0) * world[i].x + p.At(r, 1) * world[i].y + p.At(r, 2) * world[i].z + p.At(r, 3);
        const double e = std::hypot(c[0] / c[2] - image[i].x, c[1] / c[2] - image[i].y);
        errors.push_back(std::isfinite(e) ? e : std::numeric_limits<double>::infinity());
    }
    return errors;
}

// The distance of each pair of rays from the epipolar line of its partner
// under the motion (R, t), in pixels, the larger of the two images'.
std::vector<double> EpipolarDistances(const double r[9], const V3& t, const std::vector<V3>& a,
                                      const std::vector<V3>& b, double pixelsA, double pixelsB) {
    const double tx[9] = {0.0, -t.z, t.y, t.z, 0.0, -t.x, -t.y, t.x, 0.0};
    double e[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            e[3 * i + j] = tx[3 * i] * r[j] + tx[3 * i + 1] * r[3 + j] + tx[3 * i + 2] * r[6 + j];
    std::vector<double> distances;
    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
        const V3 p = a[k] * (1.0 / a[k].z), q = b[k] * (1.0 / b[k].z);
        const V3 inB(e[0] * p.x + e[1] * p.y + e[2] * p.z, e[3] * p.x + e[4] * p.y + e[5] * p.z,
                     e[6] * p.x + e[7] * p.y + e[8] * p.z);
        const V3 inA(e[0] * q.x + e[3] * q.y + e[6] * q.z, e[1] * q.x + e[4] * q.y + e[7] * q.z,
                     e[2] * q.x + e[5] * q.y + e[8] * q.z);
        const double dB = std::fabs(q.Dot(inB)) / std::hypot(inB.x, inB.y) * pixelsB;
        const double dA = std::fabs(p.Dot(inA)) / std::hypot(inA.x, inA.y) * pixelsA;
        const double d = std::max(dA, dB);
        distances.push_back(std::isfinite(d) ? d : std::numeric_limits<double>::infinity());
    }
    return distances;
}

// The best consensus so far: most positions within the outlier distance,
// then the smallest sum of their distances.
struct Consensus {
    double limit = CqvCalibDriver::kOutlierDistance;
    std::vector<int> inliers;
    double sum = std::numeric_limits<double>::infinity();

    // Whether the errors of a hypothesis make a better consensus; it is
    // taken when they do.
    bool Offer(const std::vector<double>& errors) {
        std::vector<int> in;
        double total = 0.0;
        for (std::size_t i = 0; i < errors.size(); ++i)
            if (errors[i] <= limit) {
                in.push_back(static_cast<int>(i));
                total += errors[i];
            }
        if (in.size() < inliers.size() || (in.size() == inliers.size() && !(total < sum)))
            return false;
        inliers = std::move(in);
        sum = total;
        return true;
    }
};

bool AllWithin(const std::vector<double>& errors, double limit) {
    return std::all_of(errors.begin(), errors.end(), [limit](double e) { return e <= limit; });
}

template <class T> std::vector<T> Pick(const std::vector<T>& items, const std::vector<int>& indices) {
    std::vector<T> picked;
    for (int i : indices)
        picked.push_back(items[static_cast<std::size_t>(i)]);
    return picked;
}

// Fewer positions than this are not checked for outliers: too few to tell
// the outliers from the rest.
constexpr std::size_t kConsensusMarkers = 8;
// The fewest markers a pose is sought among when they do not all agree at
// once.
constexpr std::size_t kMinimumPoseMarkers = 6;

bool IsLockedLeaf(CqvENode* node) {
    auto* editable = dynamic_cast<CqvEEditable*>(node);
    return editable && editable->IsLocked();
}

} // namespace

int CqvCalibDriver::ResectShots(const std::set<int>& shots) {
    int result = 0;
    for (int shot : shots) {
        CqvNodeShot* node = GetShotNode(shot);
        if (!node || node->IsInitialized())
            continue;
        if (const int code = ResectShot(shot))
            result = code;
    }
    return result;
}

int CqvCalibDriver::ResectShot(int shot) {
    // Only the placed features the shot observes take part: found through
    // its own observations rather than by walking every feature.
    std::set<int> features;
    if (m_observations) {
        const auto observed = m_observations->GetByShot().find(shot);
        if (observed != m_observations->GetByShot().end())
            for (const auto& [id, m] : observed->second)
                if (PointNode* feature = GetFeatureNode(id); feature && feature->IsInitialized())
                    features.insert(features.end(), id);
    }
    return ResectShotFromFeatures(shot, features);
}

int CqvCalibDriver::ResectShotFromFeatures(int shot, const std::set<int>& features) {
    CqvNodeShot* node = GetShotNode(shot);
    ShotSons sons;
    if (!node || !sons.Get(node))
        return 1;
    const bool panoramic = dynamic_cast<CqvNodePanoramicShot*>(node) != nullptr;
    const CqvScanDevice_Itf* device = node->GetScanDevice();
    const V2 origin = device ? device->GetOrigin() : V2(0.0, 0.0);
    const V2 scale = node->GetPixelScale();
    const double sx = scale.x, sy = scale.y;
    sons.principal->Evaluate();

    if (!m_observations)
        return 4;
    const auto observed = m_observations->GetByShot().find(shot);
    if (observed == m_observations->GetByShot().end())
        return 4;
    std::vector<V3> image;
    std::vector<V3> world;
    std::vector<int> ids;
    for (int id : features) {
        const auto point = observed->second.find(id);
        PointNode* feature = GetFeatureNode(id);
        if (point == observed->second.end() || !feature || !feature->IsInitialized())
            continue;
        const V2& m = point->second;
        image.push_back(panoramic ? CameraFromDirection(m.x, m.y) : V3(m.x, m.y, 1.0));
        feature->Evaluate();
        world.push_back(*feature->GetData());
        ids.push_back(id);
    }
    // Observations that no consensus pose reprojects: left out once the
    // shot has its pose.
    std::vector<int> outliers;
    auto leaveOut = [&](const std::vector<int>& inliers) {
        std::set<int> in(inliers.begin(), inliers.end());
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (!in.count(static_cast<int>(i)))
                outliers.push_back(ids[i]);
    };

    // With the intrinsic values known or estimated: the pose alone. When
    // that finds no pose and the focal length is free, the start value may be
    // far off (no EXIF): the projection matrix gives the shot its own.
    auto calibratedPath = [&]() -> int {
        const V2 pp = *sons.principal->GetData();
        const double f = *sons.focal->GetData();
        const double r = *sons.aspect->GetData();
        const double k = *sons.distortion->GetData();
        std::vector<V2> normalised;
        for (const V3& m : image) {
            const double x = (m.x - sx * (pp.x - origin.x)) / (f * sx);
            const double y = (m.y - sy * (pp.y - origin.y)) / (f * sy * r);
            // Undistorted as the residual model does it: offset times 1 + k r^2.
            const double s = 1.0 + k * (x * x + y * y);
            normalised.emplace_back(x * s, y * s);
        }
        auto estimate = [&](const std::vector<V2>& points, const std::vector<V3>& positions,
                            CqvMthMatrix& pose) {
            // Markers on one line leave the shot free to turn about it.
            if (SpatialSpreadRatio(positions) < kCollinearSpread)
                return false;
            // Markers on one plane: the plane's own pose (scaled orthography
            // settles on either of two mirror poses there, or on none).
            if (PoseFromPlane(points, positions, pose))
                return true;
            bool converged = false;
            if (!EstimatePoseOrthoScaled(points, positions, pose, &converged) || !IsFiniteMatrix(pose))
                return false;
            // Unsettled depth corrections: the pose must at least reproject
            // the markers near their images.
            return converged ||
                   PoseReprojectionError(pose, points, positions) * f * sx <= kUnsettledPoseLimit;
        };
        CqvMthMatrix pose;
        bool estimated = estimate(normalised, world, pose);
        const double pixels = f * sx;
        if (normalised.size() >= kMinimumPoseMarkers &&
            (!estimated ||
             !AllWithin(PoseReprojectionErrors(pose, normalised, world, pixels), m_outlierDistance))) {
            // Unsettled, or some positions far off: the pose that most of
            // them agree on, from linear poses of samples (scaled
            // orthography alone need not settle on a sample of six).
            if (SpatialSpreadRatio(world) < kCollinearSpread)
                return 4;
            std::vector<int> inliers;
            CqvMthMatrix robust;
            if (!EstimatePoseRobust(normalised, world, m_outlierDistance / pixels,
                                    20261217u + static_cast<unsigned>(shot), robust, inliers))
                return 4;
            // Among fewer markers a wrong position cannot be told from the
            // others: they must all agree.
            if (normalised.size() < kConsensusMarkers && inliers.size() < normalised.size())
                return 4;
            pose = robust;
            estimated = true;
            leaveOut(inliers);
        }
        if (!estimated)
            return 4;
        CqvMthMatrix intrinsic, rigid;
        DecomposeProjectionMatrix(pose, intrinsic, rigid);
        double centre[3] = {NAN, NAN, NAN};
        CameraCenterFromProjection(centre, pose);
        if (!IsFiniteMatrix(rigid) || rigid.GetRows() < 3 || rigid.GetColumns() < 3 ||
            !std::isfinite(centre[0]) || !std::isfinite(centre[1]) || !std::isfinite(centre[2]))
            return 4;
        if (!sons.centre->IsInitialized())
            SetSonLeafValues(sons.centre, centre, 3);
        if (!sons.rotation->IsInitialized())
            sons.rotation->SetRotation(RotationBlock(rigid, m_cameraMode != 0), m_rotationKind,
                                       m_rotationRelative);
        SettleResectionOutliers(shot, outliers);
        node->Evaluate();
        return 0;
    };
    if (!panoramic && sons.IntrinsicsInitialised()) {
        const int code = calibratedPath();
        // The projection matrix needs six markers off one plane.
        if (code == 0 || IsLockedLeaf(sons.focal) || image.size() < 6 ||
            SpatialSpreadRatio(world) < kCollinearSpread || SpatialThicknessRatio(world) < kThickSpread)
            return code;
        outliers.clear();
    }

    CqvMthMatrix p;
    bool estimated = EstimateProjectionMatrix(image, world, p) && IsFiniteMatrix(p);
    if (!panoramic && image.size() >= kConsensusMarkers &&
        (!estimated || !AllWithin(ProjectionErrors(p, image, world), m_outlierDistance))) {
        RobustSampler sampler(static_cast<int>(image.size()), 6, 20261217u + static_cast<unsigned>(shot));
        Consensus best;
        best.limit = m_outlierDistance;
        for (int drawn = 0; sampler.More(drawn, static_cast<int>(best.inliers.size())); ++drawn) {
            const std::vector<int> sample = sampler.Draw();
            CqvMthMatrix trial;
            if (EstimateProjectionMatrix(Pick(image, sample), Pick(world, sample), trial) &&
                IsFiniteMatrix(trial))
                best.Offer(ProjectionErrors(trial, image, world));
        }
        CqvMthMatrix refined;
        if (best.inliers.size() < kConsensusMarkers || 2 * best.inliers.size() < image.size() ||
            !EstimateProjectionMatrix(Pick(image, best.inliers), Pick(world, best.inliers), refined) ||
            !IsFiniteMatrix(refined))
            return 4;
        p = refined;
        estimated = true;
        leaveOut(best.inliers);
    }
    if (!estimated)
        return 4;
    CqvMthMatrix k, rigid;
    DecomposeProjectionMatrix(p, k, rigid);
    double centre[3] = {NAN, NAN, NAN};
    CameraCenterFromProjection(centre, p);
    if (!IsFiniteMatrix(k) || !IsFiniteMatrix(rigid) || k.GetRows() < 3 || rigid.GetRows() < 3 ||
        !std::isfinite(centre[0]) || !std::isfinite(centre[1]) || !std::isfinite(centre[2]) ||
        k.At(0, 0) == 0.0)
        return 4;
    SetSonLeafValues(sons.centre, centre, 3);
    if (!IsLockedLeaf(sons.rotation->GetSon(0)) && !IsLockedLeaf(sons.rotation->GetSon(1)) &&
        !IsLockedLeaf(sons.rotation->GetSon(2)))
        sons.rotation->SetRotation(RotationBlock(rigid, m_cameraMode != 0), m_rotationKind,
                                   m_rotationRelative);
    // A known (locked) principal point keeps its value, as focal and aspect do.
    for (int i = 0; i < 2; ++i) {
        CqvENodeLeaf<double>* leaf = sons.principal->GetComponentLeaf(i);
        if (leaf && !leaf->IsLocked())
            leaf->SetData(i == 0 ? k.At(0, 2) / sx + origin.x : k.At(1, 2) / sy + origin.y);
    }
    if (!sons.aspect->IsLocked())
        sons.aspect->SetData((k.At(1, 1) / k.At(0, 0)) * (sx / sy));
    if (!sons.focal->IsLocked())
        sons.focal->SetData(k.At(0, 0) / sx);
    SettleResectionOutliers(shot, outliers);
    node->Evaluate();
    return 0;
}

void CqvCalibDriver::SettleResectionOutliers(int shot, const std::vector<int>& outliers) {
    if (outliers.empty() || !m_observations)
        return;
    std::map<int, CqvVect3<double>> known;
    if (m_itf)
        m_itf->GetKnownPoints(known, true);
    for (int id : outliers) {
        int views = 0;
        const auto seen = m_observations->GetByFeature().find(id);
        if (seen != m_observations->GetByFeature().end())
            for (const auto& [other, position] : seen->second) {
                CqvNodeShot* node = other == shot ? nullptr : GetShotNode(other);
                views += node && node->IsInitialized() ? 1 : 0;
            }
        // A feature placed from two views only may itself be wrong (one bad
        // view along the other's epipolar line, or no parallax): it loses
        // its position and is placed again once more views see it.
        if (views <= 2 && !known.count(id)) {
            for (int i = 0; i < 3; ++i)
                ClearFeatureCoordinateInit(id, i);
            if (PointNode* feature = GetFeatureNode(id))
                feature->Evaluate();
            const auto record = m_featureRecords.find(id);
            if (record != m_featureRecords.end())
                record->second.evaluated = false;
            m_triangulatedFeatures.erase(id);
        } else {
            LeaveOutObservation(shot, id);
        }
    }
}

bool CqvCalibDriver::IsUninitialisedShot(CqvENode* node) {
    return node && !node->IsInitialized();
}

int CqvCalibDriver::InterpolateSequenceShots(const std::set<int>& targets, const std::set<int>& keys) {
    if (keys.empty())
        return 1;
    m_shots->Evaluate();
    bool any =
        SplineShotParameter(m_shots, CqvENodeCamera::kOpticalCenter, keys, targets, IsUninitialisedShot);
    any = SplineShotRotations(m_shots, keys, targets, IsUninitialisedShot) || any;
    for (int son : {CqvENodeCamera::kPrincipalPoint, CqvENodeCamera::kAspectRatio,
                    CqvENodeCamera::kFocalLength, CqvENodeCamera::kDistortion})
        any = SplineShotParameter(m_shots, son, keys, targets, IsUninitialisedShot) || any;
    return any ? 0 : 1;
}

int CqvCalibDriver::OrientPair(int first, int second, std::set<int> features, bool rotationOnly) {
    CqvNodeShot* a = GetShotNode(first);
    CqvNodeShot* b = GetShotNode(second);
    ShotSons sa, sb;
    if (!a || !b || !sa.Get(a) || !sb.Get(b))
        return 1;
    if (!sa.IntrinsicsInitialised() || !sb.IntrinsicsInitialised())
        return 3;
    if (!m_observations)
        return 4;
    const auto& byShot = m_observations->GetByShot();
    const auto oa = byShot.find(first);
    const auto ob = byShot.find(second);
    if (oa == byShot.end() || ob == byShot.end())
        return 4;
    a->Evaluate();
    b->Evaluate();
    CqvDisto1Camera ca, cb;
    Disto1CameraFromNode(*a, ca);
    Disto1CameraFromNode(*b, cb);
    const bool panoramicA = dynamic_cast<CqvNodePanoramicShot*>(a) != nullptr;
    const bool panoramicB = dynamic_cast<CqvNodePanoramicShot*>(b) != nullptr;
    const CqvMatrix23 inverseA = InvertAffine2x3(ca.GetIntrinsic());
    const CqvMatrix23 inverseB = InvertAffine2x3(cb.GetIntrinsic());
    auto ray = [](const CqvDisto1Camera& camera, const CqvMatrix23& inverse, bool panoramic, const V2& m) {
        if (panoramic)
            return CameraFromDirection(m.x, m.y);
        const CqvPoint2d u = camera.Undistort(ApplyAffine2x3(inverse, m));
        return V3(u.x, u.y, 1.0);
    };
    std::vector<V3> raysA, raysB;
    for (const auto& [id, m] : oa->second) {
        const auto other = ob->second.find(id);
        if (!features.count(id) || other == ob->second.end())
            continue;
        raysA.push_back(ray(ca, inverseA, panoramicA, m));
        raysB.push_back(ray(cb, inverseB, panoramicB, other->second));
    }
    if (raysA.empty())
        return 4;

    double r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    V3 t(0.0, 0.0, 0.0);
    if (rotationOnly) {
        std::vector<V3> unitA, unitB;
        for (std::size_t i = 0; i < raysA.size(); ++i) {
            const double la = std::sqrt(raysA[i].Dot(raysA[i]));
            const double lb = std::sqrt(raysB[i].Dot(raysB[i]));
            unitA.push_back(raysA[i] * (1.0 / la));
            unitB.push_back(raysB[i] * (1.0 / lb));
        }
        if (!RotationFromDirectionPairs(unitA, unitB, r))
            return 4;
    } else {
        const double pixelsA = std::fabs(ca.GetIntrinsic().a00), pixelsB = std::fabs(cb.GetIntrinsic().a00);
        auto orient = [&](const std::vector<V3>& inA, const std::vector<V3>& inB, double rOut[9], V3& tOut) {
            // Markers on one line leave the pair free to turn about it.
            if ((!panoramicA && PlanarSpreadRatio(inA) < kCollinearSpread) ||
                (!panoramicB && PlanarSpreadRatio(inB) < kCollinearSpread))
                return false;
            double epipolar = std::numeric_limits<double>::infinity();
            const bool essential = EstimateRelativeOrientation(inA, inB, rOut, tOut, &epipolar);
            // Markers on one plane do not fix the essential matrix: when a
            // homography explains them as well, the pair is oriented from
            // it. Without an essential matrix to compare with, the
            // homography must explain more markers than it needs, within the
            // bad-feature limit.
            double h[9];
            bool planar = false;
            if (!panoramicA && !panoramicB && EstimateHomography(inA, inB, h)) {
                const double transfer = HomographyTransferRms(h, inA, inB);
                planar = essential
                             ? transfer <= kPlanarFit * epipolar + 1e-6
                             : inA.size() >= 8 && transfer * std::max(pixelsA, pixelsB) <= kBadFeatureError;
            }
            // How well a motion explains the pairs: most of them within the
            // outlier distance of their epipolar lines, then the smallest
            // sum of those distances.
            auto consensusOf = [&](const double rc[9], const V3& tc) {
                Consensus c;
                c.limit = m_outlierDistance;
                c.Offer(EpipolarDistances(rc, tc, inA, inB, pixelsA, pixelsB));
                return c;
            };
            auto better = [](const Consensus& x, const Consensus& y) {
                return x.inliers.size() > y.inliers.size() ||
                       (x.inliers.size() == y.inliers.size() && x.sum < y.sum);
            };
            double rh[9];
            V3 th;
            const bool fromPlane = !panoramicA && !panoramicB && OrientationFromHomography(inA, inB, rh, th);
            if (planar && fromPlane) {
                // On one plane the homography's motion holds, unless the
                // essential matrix explains more of the pairs.
                if (essential) {
                    double re[9];
                    std::copy(rOut, rOut + 9, re);
                    V3 te = tOut;
                    RefineRelativeOrientation(inA, inB, re, te);
                    if (consensusOf(re, te).inliers.size() > consensusOf(rh, th).inliers.size()) {
                        std::copy(re, re + 9, rOut);
                        tOut = te;
                        return true;
                    }
                }
                std::copy(rh, rh + 9, rOut);
                tOut = th;
                return true;
            }
            // Off one plane the motion is fixed by every pair: refined on
            // all of them (the linear estimate suffers where most markers
            // lie on a wall). Refinement from the split of the refined
            // essential matrix, from that of the linear one, and from the
            // homography's motion may end in different minima of so few
            // pairs: the one that explains the pairs best is kept.
            if (essential) {
                RefineRelativeOrientation(inA, inB, rOut, tOut);
                Consensus best = consensusOf(rOut, tOut);
                double rc[9];
                V3 tc;
                for (int start = 0; start < 2; ++start) {
                    if (start == 0 && !EstimateRelativeOrientation(inA, inB, rc, tc, nullptr, false))
                        continue;
                    if (start == 1) {
                        if (!fromPlane)
                            continue;
                        std::copy(rh, rh + 9, rc);
                        tc = th;
                    }
                    RefineRelativeOrientation(inA, inB, rc, tc);
                    const Consensus c = consensusOf(rc, tc);
                    if (better(c, best) && CountInFront(inA, inB, rc, tc) >= CountInFront(inA, inB, rOut, tOut)) {
                        best = c;
                        std::copy(rc, rc + 9, rOut);
                        tOut = tc;
                    }
                }
                return true;
            }
            // Too few pairs for the linear estimate: the motions of the
            // homographies of four of them, refined on all, the best.
            if (panoramicA || panoramicB || inA.size() < static_cast<std::size_t>(kFewestPoseMarkers) ||
                inA.size() > 8)
                return false;
            double best = std::numeric_limits<double>::infinity();
            const int n = static_cast<int>(inA.size());
            for (int mask = 0; mask < (1 << n); ++mask) {
                if (std::popcount(static_cast<unsigned>(mask)) != 4)
                    continue;
                std::vector<V3> fourA, fourB;
                for (int i = 0; i < n; ++i)
                    if (mask & (1 << i)) {
                        fourA.push_back(inA[static_cast<std::size_t>(i)]);
                        fourB.push_back(inB[static_cast<std::size_t>(i)]);
                    }
                double rs[9];
                V3 ts;
                double rms = 0.0;
                if (!OrientationFromHomography(fourA, fourB, rs, ts) ||
                    !RefineRelativeOrientation(inA, inB, rs, ts, &rms) ||
                    CountInFront(inA, inB, rs, ts) < n || !(rms < best))
                    continue;
                best = rms;
                std::copy(rs, rs + 9, rOut);
                tOut = ts;
            }
            return best * std::max(pixelsA, pixelsB) <= kBadFeatureError;
        };
        bool oriented = orient(raysA, raysB, r, t);
        if (!panoramicA && !panoramicB && raysA.size() >= kConsensusMarkers &&
            (!oriented ||
             !AllWithin(EpipolarDistances(r, t, raysA, raysB, pixelsA, pixelsB), m_outlierDistance))) {
            // Gross outliers among the common markers: the motion that most
            // of them agree on, from samples of eight (essential matrix) and
            // of four (homography, for markers on a plane).
            Consensus best;
            best.limit = m_outlierDistance;
            const int n = static_cast<int>(raysA.size());
            for (const int size : {8, 4}) {
                RobustSampler sampler(n, size, 20261217u + static_cast<unsigned>(first * 7919 + second));
                for (int drawn = 0; sampler.More(drawn, static_cast<int>(best.inliers.size())); ++drawn) {
                    const std::vector<int> sample = sampler.Draw();
                    double rs[9];
                    V3 ts;
                    const bool trial =
                        size == 8
                            ? EstimateRelativeOrientation(Pick(raysA, sample), Pick(raysB, sample), rs, ts,
                                                          nullptr, false)
                            : OrientationFromHomography(Pick(raysA, sample), Pick(raysB, sample), rs, ts);
                    if (trial)
                        best.Offer(EpipolarDistances(rs, ts, raysA, raysB, pixelsA, pixelsB));
                }
            }
            // The markers outside the consensus are not triangulated from
            // this pair alone (their two views disagree).
            oriented = best.inliers.size() >= kConsensusMarkers && 2 * best.inliers.size() >= raysA.size() &&
                       orient(Pick(raysA, best.inliers), Pick(raysB, best.inliers), r, t);
        }
        if (!oriented)
            return 4;
    }
    for (double v : r)
        if (!std::isfinite(v))
            return 4;
    if (!std::isfinite(t.x) || !std::isfinite(t.y) || !std::isfinite(t.z))
        return 4;

    const CqvMatrix33 rotation(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
    const double zero[3] = {0.0, 0.0, 0.0};
    const V3 centre = Transpose3x3(rotation).Transform(t) * -1.0;
    const double centreB[3] = {centre.x, centre.y, centre.z};
    sa.rotation->SetRotation(CqvEMatrixRot3(), m_rotationKind, m_rotationRelative);
    SetSonLeafValues(sa.centre, zero, 3);
    sb.rotation->SetRotation(CqvEMatrixRot3(m_cameraMode ? Transpose3x3(rotation) : rotation), m_rotationKind,
                             m_rotationRelative);
    SetSonLeafValues(sb.centre, centreB, 3);
    a->Evaluate();
    b->Evaluate();
    return 0;
}

void CqvCalibDriver::SetSonLeafValues(CqvENodeCompositeVector* node, const double* values, int count) {
    if (!node)
        return;
    for (int i = 0; i < count; ++i)
        if (auto* leaf = dynamic_cast<CqvENodeLeaf<double>*>(node->GetSon(i)))
            leaf->SetData(values[i]);
}
