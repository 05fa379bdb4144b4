// The whole-solution transforms of the engine: frame changes, scale and the
// depth mirror, all applied through ApplyTransform.
#include "calibration/engine/CqvCalibEngine.h"
#include "calibration/engine/CqvCalibEnginePointAccessor.h"
#include "calibration/facade/CqvCoordAxis_Itf.h"
#include "calibration/graph/residuals/CqvNodePanoramicShot.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "foundation/cameras/CameraGeometry.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using V3 = CqvVect3<double>;

// Shared lower limit for three different quantities: the sine of the angle between two axis
// directions, a distance between features, and the absolute value of a homogeneous fourth
// coordinate.
constexpr double kTiny = 1e-10;

bool IsFinite(const V3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Unit vector of v; false for a zero or non-finite vector.
bool Unit(const V3& v, V3& out) {
    const double length = std::sqrt(v.Dot(v));
    // Written as a negated comparison so that a NaN length is rejected along with zero.
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    out = v * (1.0 / length);
    return true;
}

V3 WorldAxis(int code) {
    if (code == 0)
        return V3(1.0, 0.0, 0.0);
    if (code == 1)
        return V3(0.0, 1.0, 0.0);
    return V3(0.0, 0.0, 1.0);
}

// Columns c0, c1, c2 and the translation t; last row (0, 0, 0, 1).
CqvMthMatrix Frame4(const V3& c0, const V3& c1, const V3& c2, const V3& t) {
    CqvMthMatrix m(4, 4);
    const V3 columns[4] = {c0, c1, c2, t};
    for (int c = 0; c < 4; ++c) {
        m.At(0, c) = columns[c].x;
        m.At(1, c) = columns[c].y;
        m.At(2, c) = columns[c].z;
        m.At(3, c) = c == 3 ? 1.0 : 0.0;
    }
    return m;
}

// The direction of an axis definition relative to the origin point.
int AxisDirection(CqvCalibBasicPointAccessor& points, const V3& origin, int originId,
                  const CqvCoordAxis_Itf& axis, V3& direction) {
    std::vector<int> ids;
    axis.GetPointIds(ids);
    const int kind = axis.GetKind();
    // An axis of kind 0 uses one point, kind 1 two and kind 2 three. Any other kind maps to 0 and
    // is refused; ids beyond the needed count are ignored.
    const std::size_t needed = kind == 0 ? 1 : kind == 1 ? 2 : kind == 2 ? 3 : 0;
    if (needed == 0)
        return 14;
    if (ids.size() < needed)
        return 15;
    V3 p[3];
    for (std::size_t i = 0; i < needed; ++i) {
        double xyz[3];
        if (points.GetPoint(ids[i], xyz) != 0)
            return 15;
        p[i] = V3(xyz[0], xyz[1], xyz[2]);
    }
    // Kind 0 points from the origin to the point, kind 1 from the first point to the second, and
    // kind 2 along the normal of the plane through three points: (0,0,0), (1,0,0), (0,1,0) give
    // (0,0,1). Swapping the last two points flips that normal. The result is not normalised, and
    // distinct ids at the same position give a zero vector, which FrameChange then refuses.
    switch (kind) {
    case 0:
        if (ids[0] == originId)
            return 14;
        direction = p[0] - origin;
        return 0;
    case 1:
        if (ids[0] == ids[1])
            return 14;
        direction = p[1] - p[0];
        return 0;
    default:
        if (ids[0] == ids[1] || ids[0] == ids[2] || ids[1] == ids[2])
            return 14;
        direction = (p[1] - p[0]).Cross(p[2] - p[0]);
        return 0;
    }
}

} // namespace

// Builds two right-handed frames, one from the points and one from the world axes, and chains the
// inverse of the first with the second. With o (1,0,0), a (1,2,0), b (0,0,0) and codes 0 and 1, a
// lands on (2,0,0) and b on (0,1,0). The output matrix is written only on success.
int CqvCalibEngine::FrameChange(const V3& o, const V3& a, int codeA, const V3& b, int codeB,
                                CqvMthMatrix& matrix) {
    // Every code beyond 1 is Z: two such codes name the same axis.
    const int axisA = codeA == 0 || codeA == 1 ? codeA : 2;
    const int axisB = codeB == 0 || codeB == 1 ? codeB : 2;
    if (axisA == axisB)
        return 14;
    const V3 u = WorldAxis(axisA);
    const V3 v = WorldAxis(axisB);
    // The third column is u x v, not a fixed world axis, so the frame stays right-handed for
    // either order of the codes; Y then X gives -Z. A left-handed frame here would turn the motion
    // into a reflection.
    const CqvMthMatrix t = Frame4(u, v, u.Cross(v), V3(0.0, 0.0, 0.0));

    V3 a1, b1, a2, a3;
    // a3 is the normal of the plane of both directions, and a2 = a3 x a1 is the part of b1
    // perpendicular to a1. The first direction is therefore met exactly, while the second only
    // fixes the half-plane and need not be perpendicular to the first.
    if (!IsFinite(o) || !Unit(a - o, a1) || !Unit(b - o, b1) || !Unit(a1.Cross(b1), a3) ||
        !Unit(a3.Cross(a1), a2))
        return 14;
    // Directions that are parallel within rounding leave no plane.
    if (std::sqrt(a1.Cross(b1).Dot(a1.Cross(b1))) < kTiny)
        return 14;
    // This matrix carries frame coordinates to the present world, so its inverse takes o to zero
    // and a1, a2, a3 to the unit vectors, which t then sends to the chosen world axes.
    const CqvMthMatrix s = Frame4(a1, a2, a3, o);
    const CqvMthMatrix inverse = s.Inverse();
    if (inverse.IsEmpty())
        return 14;
    CqvMthMatrix result = t * inverse;
    if (result.IsEmpty())
        return 14;
    matrix = std::move(result);
    return 0;
}

int CqvCalibEngine::AxesToMatrix(int origin, const CqvCoordAxis_Itf* first, const CqvCoordAxis_Itf* second,
                                 CqvMthMatrix& matrix) {
    if (!first || !second)
        return 14;
    CqvCalibEnginePointAccessor points(this);
    double xyz[3];
    // The origin is read first: the directions of one-point axes need it.
    const int originCode = points.GetPoint(origin, xyz);
    const V3 o(xyz[0], xyz[1], xyz[2]);
    V3 d1, d2;
    if (originCode == 0) {
        if (const int code = AxisDirection(points, o, origin, *first, d1))
            return code;
        if (const int code = AxisDirection(points, o, origin, *second, d2))
            return code;
    } else {
        return 15;
    }
    // FrameChange expects points and subtracts o again, so the directions are passed as offsets
    // from o.
    return FrameChange(o, o + d1, first->GetAxis(), o + d2, second->GetAxis(), matrix);
}

int CqvCalibEngine::ApplyCoordinateSystem(int origin, const CqvCoordAxis_Itf* first,
                                          const CqvCoordAxis_Itf* second) {
    CqvMthMatrix matrix;
    if (const int code = AxesToMatrix(origin, first, second, matrix))
        return code;
    return ApplyTransform(matrix);
}

// Here the origin is a position and not a feature id, so no feature has to be read; the two
// directions may have any non-zero length.
int CqvCalibEngine::TransformByAxisDirections(const V3& origin, const V3& first, int firstAxis,
                                              const V3& second, int secondAxis) {
    CqvMthMatrix matrix;
    if (const int code = FrameChange(origin, origin + first, firstAxis, origin + second, secondAxis, matrix))
        return code;
    return ApplyTransform(matrix);
}

// Only computes the factor and moves nothing: features 2 units apart with a wanted distance of 5
// give 2.5. The scale argument is left untouched on failure.
int CqvCalibEngine::ScaleFromDistance(int first, int second, double distance, double& scale) {
    // A negative distance would mirror the solution through the origin.
    if (first == second || !(distance >= kTiny) || !std::isfinite(distance))
        return 1;
    double p[3], q[3];
    if (GetFeaturePoint(first, p) != 0 || GetFeaturePoint(second, q) != 0)
        return 1;
    const double length = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                    (p[2] - q[2]) * (p[2] - q[2]));
    if (!(length >= kTiny))
        return 1;
    scale = distance / length;
    return 0;
}

int CqvCalibEngine::ApplyScaleFromDistance(int first, int second, double distance, double& scale) {
    double s = 0.0;
    if (const int code = ScaleFromDistance(first, second, distance, s))
        return code;
    scale = s;
    return ApplyScale(s);
}

int CqvCalibEngine::ApplyScale(double scale) {
    return ApplyTransform(CqvMthMatrix::MakeScaleMatrix4(scale));
}

// The matrix sends (x, y, z, 1) to (-x, -y, z, -1), and the division by the fourth coordinate
// gives (x, y, -z). The reflection is carried by that -1, so the 3x3 block diag(-1, -1, 1) keeps
// determinant +1 and the camera rotations stay proper. Writing the mirror as diag(1, 1, -1, 1)
// would move the points alike but hand ApplyTransform a block that is no rotation.
void CqvCalibEngine::MirrorDepth() {
    CqvMthMatrix m(4, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.At(r, c) = 0.0;
    m.At(0, 0) = -1.0;
    m.At(1, 1) = -1.0;
    m.At(2, 2) = 1.0;
    m.At(3, 3) = -1.0;
    ApplyTransform(m);
}

int CqvCalibEngine::TransformPoint(const CqvMthMatrix& matrix, const V3& point, V3& out) {
    if (matrix.GetRows() != 4 || matrix.GetColumns() != 4)
        return 14;
    const double p[4] = {point.x, point.y, point.z, 1.0};
    double q[4];
    for (int r = 0; r < 4; ++r) {
        q[r] = 0.0;
        for (int c = 0; c < 4; ++c)
            q[r] += matrix.At(r, c) * p[c];
    }
    // A fourth coordinate near zero means a point at infinity. Its sign is free, as MirrorDepth
    // relies on -1.
    if (!(std::fabs(q[3]) >= kTiny))
        return 14;
    const V3 result(q[0] / q[3], q[1] / q[3], q[2] / q[3]);
    if (!IsFinite(result))
        return 14;
    out = result;
    return 0;
}

// Works in two phases: new positions, centres and rotations are computed into local lists, where
// any failure returns, and only then written. Keep each new check in the first phase, or a failure
// could leave features moved and cameras not.
int CqvCalibEngine::ApplyTransform(const CqvMthMatrix& matrix) {
    if (matrix.GetRows() != 4 || matrix.GetColumns() != 4)
        return 14;
    // Everything is formed first, so that a failure moves nothing.
    m_features->Evaluate();
    std::map<int, V3> positions;
    CollectFeaturePositions(positions);
    std::vector<std::pair<int, V3>> newPositions;
    for (const auto& [id, position] : positions) {
        V3 moved;
        if (const int code = TransformPoint(matrix, position, moved))
            return code;
        newPositions.emplace_back(id, moved);
    }

    m_shots->Evaluate();
    double squares = 0.0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            squares += matrix.At(r, c) * matrix.At(r, c);
    // A rotation times s has squared entries summing to 3 s^2, so this recovers s: a uniform scale
    // of 2 gives 12, and sqrt(12) / sqrt(3) = 2. The block is assumed to be of that form; shear or
    // unequal axis scales are not detected.
    const double scale = std::sqrt(squares) / std::sqrt(3.0);
    if (!(scale > 0.0) || !std::isfinite(scale))
        return 14;
    // A = block / scale; the rotation R becomes R A^T.
    auto a = [&](int r, int c) { return matrix.At(r, c) / scale; };
    // The entries are passed column by column, which yields the transpose. With X' = s A X + t for
    // points and centres alike, R A^T (X' - C') equals s R (X - C), so each viewing direction is
    // kept and depths only scale by s.
    const CqvMatrix33 at(a(0, 0), a(1, 0), a(2, 0), a(0, 1), a(1, 1), a(2, 1), a(0, 2), a(1, 2), a(2, 2));

    struct CentreMove {
        int id;
        V3 centre;
    };
    struct RotationMove {
        CqvNodeShot* shot;
        CqvMatrix33 rotation;
    };
    std::vector<CentreMove> centres;
    std::vector<RotationMove> rotations;
    // Shots may share a centre or rotation son. Each such node is queued once, through the first
    // initialised shot that holds it, and the write through that shot serves the others too.
    std::set<const CqvENode*> movedCentres, movedRotations;
    for (const auto& [id, node] : m_shots->GetSons()) {
        auto* shot = dynamic_cast<CqvNodeShot*>(node);
        if (!shot || !shot->IsInitialized())
            continue;
        CqvENode* centreNode = shot->GetSon(CqvENodeCamera::kOpticalCenter);
        if (centreNode && movedCentres.insert(centreNode).second) {
            const auto* holder = dynamic_cast<const CqvEDataHolder<V3>*>(centreNode);
            if (!holder)
                return 14;
            V3 moved;
            if (const int code = TransformPoint(matrix, *holder->GetData(), moved))
                return code;
            centres.push_back({id, moved});
        }
        CqvENode* rotationNode = shot->GetSon(CqvENodeCamera::kRotation);
        // The product is taken now, while the shot still has its old rotation.
        if (rotationNode && movedRotations.insert(rotationNode).second)
            rotations.push_back({shot, shot->GetRotation() * at});
    }

    for (const auto& [id, moved] : newPositions) {
        SetFeatureCoordinate(id, 0, moved.x);
        SetFeatureCoordinate(id, 1, moved.y);
        SetFeatureCoordinate(id, 2, moved.z);
    }
    m_features->Evaluate();
    for (const CentreMove& move : centres) {
        const double values[3] = {move.centre.x, move.centre.y, move.centre.z};
        SetShotParameter(move.id, CqvENodeCamera::kOpticalCenter, values);
    }
    for (const RotationMove& move : rotations)
        move.shot->SetRotation(CqvEMatrixRot3(move.rotation), m_rotationKind, m_rotationRelative);
    m_shots->Evaluate();
    return 0;
}

// Votes over every observation whose shot has a camera and whose feature has a position; the
// others are skipped. With 60 points behind and 40 in front the solution is mirrored; a tie leaves
// it as it is.
void CqvCalibEngine::FixDepthSign() {
    if (m_constrainedCameras || !m_observations)
        return;
    std::map<int, V3> positions;
    CollectFeaturePositions(positions);
    std::map<int, CqvDisto1Camera> cameras;
    CollectShotCameras(cameras);
    int front = 0;
    int behind = 0;
    for (const auto& [id, camera] : cameras) {
        const auto observed = m_observations->GetByShot().find(id);
        if (observed == m_observations->GetByShot().end())
            continue;
        const bool panoramic = dynamic_cast<CqvNodePanoramicShot*>(m_shots->GetSon(id)) != nullptr;
        for (const auto& [feature, point] : observed->second) {
            const auto position = positions.find(feature);
            if (position == positions.end())
                continue;
            // A panoramic observation is a direction in the camera frame,
            // carried into the world like an image ray.
            const V3 ray =
                panoramic ? camera.GetBackProjectionMatrix().Transform(CameraFromDirection(point.x, point.y))
                          : camera.GetRayDirection(CqvPoint2d(point.x, point.y));
            if (IsInFrontOfCamera(camera, ray, position->second))
                ++front;
            else
                ++behind;
        }
    }
    if (behind > front)
        MirrorDepth();
}
