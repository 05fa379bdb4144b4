#include "foundation/cameras/CameraGeometry.h"

#include "foundation/geometry/CqvMatrix23.h"

#include <cmath>

namespace {

struct Intrinsics {
    double f;
    double a;
    CqvPoint2d principalPoint;
};

Intrinsics IntrinsicsOf(const CqvLinearCameraInterface& camera) {
    const CqvMatrix23 k = camera.GetIntrinsic();
    return Intrinsics{k.a00, k.a11 / k.a00, CqvPoint2d(k.a02, k.a12)};
}

CqvVect3<double> Unit(const CqvVect3<double>& v) {
    return v * (1.0 / std::sqrt(v.Dot(v)));
}

CqvMatrix33 FullIntrinsic(const CqvLinearCameraInterface& camera) {
    const CqvMatrix23 k = camera.GetIntrinsic();
    return CqvMatrix33(k.a00, k.a01, k.a02, k.a10, k.a11, k.a12, 0.0, 0.0, 1.0);
}

} // namespace

bool IsInFrontOfCamera(const CqvPlanarCameraInterface& camera, const CqvVect3<double>& direction,
                       const CqvVect3<double>& point) {
    return (point - camera.GetCenter()).Dot(direction) > 0.0;
}

CqvPoint2d ReprojectionResidual(const CqvMatrix33& m, double f, double a, double k,
                                const CqvPoint2d& principalPoint, const CqvPoint2d& imagePoint,
                                const CqvVect3<double>& d) {
    const double du = imagePoint.x - principalPoint.x;
    const double dv = imagePoint.y - principalPoint.y;
    const double nu = du / f;
    const double nv = dv / (f * a);
    const double s = 1.0 + k * (nu * nu + nv * nv);
    const CqvVect3<double> c = m.Transform(d);
    return CqvPoint2d(du * s - f * c.x / c.z, (dv / a) * s - f * c.y / c.z);
}

CqvPoint2d ProjectWithJacobian(const CqvMatrix33& m, const CqvVect3<double>& centre, double f, double a,
                               double k, const CqvPoint2d& principalPoint, const CqvPoint2d& imagePoint,
                               const CqvVect3<double>& worldPoint) {
    return ReprojectionResidual(m, f, a, k, principalPoint, imagePoint, worldPoint - centre);
}

CqvPoint2d CameraDirectionResidual(const CqvDisto1Camera& camera, const CqvPoint2d& imagePoint,
                                   const CqvVect3<double>& d) {
    const Intrinsics in = IntrinsicsOf(camera);
    return ReprojectionResidual(CqvMatrix33::FromMatrix34(camera.GetProjectionMatrix()), in.f, in.a,
                                camera.GetDistortion(), in.principalPoint, imagePoint, d);
}

CqvPoint2d CameraPoseParameters(const CqvDisto1Camera& camera, const CqvPoint2d& imagePoint,
                                const CqvVect3<double>& worldPoint) {
    const Intrinsics in = IntrinsicsOf(camera);
    const CqvMatrix34& p = camera.GetProjectionMatrix();
    const CqvMatrix33 m = CqvMatrix33::FromMatrix34(p);
    // M is a rotation, so the centre -M^-1 p is -M^T p.
    const CqvVect3<double> centre = Transpose3x3(m).Transform(p.GetColumn(3)) * -1.0;
    return ProjectWithJacobian(m, centre, in.f, in.a, camera.GetDistortion(), in.principalPoint, imagePoint,
                               worldPoint);
}

CqvVect3<double> CameraRayFromImagePoint(const CqvPoint2d& principalPoint, double a, double f, double k,
                                         const CqvPoint2d& imagePoint) {
    const double du = imagePoint.x - principalPoint.x;
    const double dv = imagePoint.y - principalPoint.y;
    const double nu = du / f;
    const double nv = dv / (f * a);
    const double s = 1.0 + k * (nu * nu + nv * nv);
    const double x = nu * s;
    const double y = nv * s;
    const double n = std::sqrt(x * x + y * y + 1.0);
    return CqvVect3<double>(x / n, y / n, 1.0 / n);
}

CqvVect3<double> CameraRayOfImagePoint(const CqvDisto1CameraInterface& camera, const CqvPoint2d& imagePoint) {
    const Intrinsics in = IntrinsicsOf(camera);
    return CameraRayFromImagePoint(in.principalPoint, in.a, in.f, camera.GetDistortion(), imagePoint);
}

CqvVect3<double> WorldRayFromImagePoint(const CqvMatrix33& b, const CqvPoint2d& principalPoint, double a,
                                        double f, double k, const CqvPoint2d& imagePoint) {
    return b.Transform(CameraRayFromImagePoint(principalPoint, a, f, k, imagePoint));
}

CqvVect3<double> CameraToParameters(const CqvDisto1CameraInterface& camera, const CqvPoint2d& imagePoint) {
    const Intrinsics in = IntrinsicsOf(camera);
    return WorldRayFromImagePoint(camera.GetBackProjectionMatrix(), in.principalPoint, in.a, in.f,
                                  camera.GetDistortion(), imagePoint);
}

CqvMatrix33 FrameFromTwoVectors(const CqvVect3<double>& p, const CqvVect3<double>& q) {
    const CqvVect3<double> e1 = Unit(p);
    const CqvVect3<double> w = Unit(q);
    CqvVect3<double> n = e1.Cross(w);
    if (std::sqrt(n.Dot(n)) < 1e-15) {
        // Parallel: any vector off the line of e1 gives the plane.
        double c[3] = {e1.x, e1.y, e1.z};
        int i = 0;
        for (int j = 1; j < 3; ++j)
            if (std::fabs(c[j]) > std::fabs(c[i]))
                i = j;
        const int j = (i + 1) % 3;
        const double ci = c[i];
        const double cj = c[j];
        c[i] = -cj;
        c[j] = ci;
        n = e1.Cross(CqvVect3<double>(c[0], c[1], c[2]));
    }
    n = Unit(n);
    const CqvVect3<double> e2 = n.Cross(e1);
    return CqvMatrix33(e1.x, e2.x, n.x, e1.y, e2.y, n.y, e1.z, e2.z, n.z);
}

void RotationFromVectorPairs(const CqvVect3<double>& p, const CqvVect3<double>& q, const CqvVect3<double>& r,
                             const CqvVect3<double>& s, CqvMatrix33& result) {
    result = FrameFromTwoVectors(p, q) * Transpose3x3(FrameFromTwoVectors(r, s));
}

void RotationFromImagePointPairs(const CqvDisto1CameraInterface& camera, const CqvPoint2d& imagePoint1,
                                 const CqvPoint2d& imagePoint2, const CqvVect3<double>& r,
                                 const CqvVect3<double>& s, CqvMatrix33& result) {
    RotationFromVectorPairs(CameraRayOfImagePoint(camera, imagePoint1),
                            CameraRayOfImagePoint(camera, imagePoint2), r, s, result);
}

CqvMatrix33 InfiniteHomography(const CqvLinearCameraInterface& camera1,
                               const CqvLinearCameraInterface& camera2) {
    const CqvMatrix33 b1 = CqvMatrix33::FromMatrix34(camera1.GetInverseMatrix());
    const CqvMatrix33 b2 = CqvMatrix33::FromMatrix34(camera2.GetInverseMatrix());
    return FullIntrinsic(camera2) * Transpose3x3(b2) * b1 * Invert3x3(FullIntrinsic(camera1));
}

bool ApplyHomography(const CqvMatrix33& h, const CqvPoint2d& point, CqvPoint2d& result) {
    const double w = h.a20 * point.x + h.a21 * point.y + h.a22;
    if (w == 0.0)
        return false;
    result = CqvPoint2d((h.a00 * point.x + h.a01 * point.y + h.a02) / w,
                        (h.a10 * point.x + h.a11 * point.y + h.a12) / w);
    return true;
}

bool HomographiesAgree(const CqvMatrix33& h1, const CqvMatrix33& h2, std::span<const CqvPoint2d> points,
                       double width, double height) {
    const auto inside = [&](const CqvPoint2d& p) {
        return p.x >= 0.0 && p.x < width && p.y >= 0.0 && p.y < height;
    };
    double sum = 0.0;
    int counted = 0;
    for (const CqvPoint2d& point : points) {
        CqvPoint2d p1(0.0, 0.0);
        CqvPoint2d p2(0.0, 0.0);
        ApplyHomography(h1, point, p1);
        ApplyHomography(h2, point, p2);
        if (!inside(p1) || !inside(p2))
            continue;
        const double dx = p1.x - p2.x;
        const double dy = p1.y - p2.y;
        sum += dx * dx + dy * dy;
        ++counted;
    }
    return counted > 0 && sum / counted < 225.0;
}

CqvVect3<double> CameraFromDirection(double azimuth, double elevation) {
    return CqvVect3<double>(std::cos(elevation) * std::cos(azimuth), std::cos(elevation) * std::sin(azimuth),
                            std::sin(elevation));
}

void AnglesFromDirection(double x, double y, double z, double& azimuth, double& elevation) {
    const double pi = static_cast<double>(3.14159265358979323846f);
    elevation = std::atan(z / std::sqrt(x * x + y * y));
    azimuth = std::atan(y / x);
    if (x < 0.0) {
        if (y > 0.0)
            azimuth += pi;
        else
            azimuth -= pi;
    }
}

void SetMatrix3x4(CqvMatrix34& m, const double* values) {
    m = CqvMatrix34(values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7],
                    values[8], values[9], values[10], values[11]);
}
