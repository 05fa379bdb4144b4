// First camera values of shots: relative orientation of the initial pair,
// resection from features with positions, and interpolation along image
// sequences.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/HomographyOrientation.h"
#include "calibration/engine/PoseOrthoScaled.h"
#include "calibration/engine/ProjectionMatrixEstimation.h"
#include "calibration/engine/RelativeOrientation.h"
#include "calibration/engine/ShotSplines.h"
#include "calibration/engine/SimilarityTransform.h"
#include "calibration/graph/CqvNodePanoramicShot.h"
#include "calibration/graph/ShotNodeFunctions.h"
#include "foundation/CameraGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
    std::set<int> features;
    CollectInitializedFeatureIds(features);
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
    for (int id : features) {
        const auto point = observed->second.find(id);
        PointNode* feature = GetFeatureNode(id);
        if (point == observed->second.end() || !feature || !feature->IsInitialized())
            continue;
        const V2& m = point->second;
        image.push_back(panoramic ? CameraFromDirection(m.x, m.y) : V3(m.x, m.y, 1.0));
        feature->Evaluate();
        world.push_back(*feature->GetData());
    }

    if (!panoramic && sons.IntrinsicsInitialised()) {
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
        // Markers on one line leave the shot free to turn about it.
        if (SpatialSpreadRatio(world) < kCollinearSpread)
            return 4;
        // Markers on one plane: the plane's own pose (scaled orthography
        // settles on either of two mirror poses there, or on none).
        CqvMthMatrix pose;
        if (!PoseFromPlane(normalised, world, pose)) {
            bool converged = false;
            if (!EstimatePoseOrthoScaled(normalised, world, pose, &converged) || !IsFiniteMatrix(pose))
                return 4;
            // Unsettled depth corrections: the pose must at least reproject
            // the markers near their images.
            if (!converged &&
                !(PoseReprojectionError(pose, normalised, world) * f * sx <= kUnsettledPoseLimit))
                return 4;
        }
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
        node->Evaluate();
        return 0;
    }

    CqvMthMatrix p;
    if (!EstimateProjectionMatrix(image, world, p) || !IsFiniteMatrix(p))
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
    node->Evaluate();
    return 0;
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
        // Markers on one line leave the pair free to turn about it.
        if ((!panoramicA && PlanarSpreadRatio(raysA) < kCollinearSpread) ||
            (!panoramicB && PlanarSpreadRatio(raysB) < kCollinearSpread))
            return 4;
        double epipolar = std::numeric_limits<double>::infinity();
        const bool essential = EstimateRelativeOrientation(raysA, raysB, r, t, &epipolar);
        // Markers on one plane do not fix the essential matrix: when a
        // homography explains them as well, the pair is oriented from it.
        // Without an essential matrix to compare with, the homography must
        // explain more markers than it needs, within the bad-feature limit.
        double h[9];
        bool planar = false;
        if (!panoramicA && !panoramicB && EstimateHomography(raysA, raysB, h)) {
            const double transfer = HomographyTransferRms(h, raysA, raysB);
            const double pixels =
                std::max(std::fabs(ca.GetIntrinsic().a00), std::fabs(cb.GetIntrinsic().a00));
            planar = essential ? transfer <= kPlanarFit * epipolar + 1e-6
                               : raysA.size() >= 8 && transfer * pixels <= kBadFeatureError;
        }
        if (planar) {
            double rh[9];
            V3 th;
            if (OrientationFromHomography(raysA, raysB, rh, th)) {
                std::copy(rh, rh + 9, r);
                t = th;
            } else if (!essential) {
                return 4;
            }
        } else if (!essential) {
            return 4;
        }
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
