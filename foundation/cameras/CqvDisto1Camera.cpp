/*
 * Holds a camera as a pose matrix, a skew-free intrinsic map and one radial distortion
 * coefficient, and recovers such values from a general projection matrix. Set reads the values it
 * must keep back out of the current matrices and then rebuilds them. Undistort applies the
 * distortion model directly, while Distort solves a cubic to go the other way.
 * CameraFromProjectionMatrix drops skew, whereas DecomposeProjectionMatrix reports its angle.
 */
#include "foundation/cameras/CqvDisto1Camera.h"

#include <cmath>

namespace {

CqvMatrix23 IntrinsicOf(double focal, double aspect, double cx, double cy) {
    return CqvMatrix23{focal, 0.0, cx, 0.0, focal * aspect, cy};
}

CqvMatrix34 ProjectionOf(const CqvMatrix33& r, const CqvVect3<double>& centre) {
    // Transforming the centre with -R gives the last column -R C, so a world point X maps to R (X
    // - C). With R = I, centre (1, 2, 3) gives the column (-1, -2, -3).
    const CqvMatrix33 minusR(-r.a00, -r.a01, -r.a02, -r.a10, -r.a11, -r.a12, -r.a20, -r.a21, -r.a22);
    return CqvMatrix34(r, minusR.Transform(centre));
}

// Real cube root that keeps the sign.
double SignedCubeRoot(double v) {
    // std::pow gives NaN for a negative base with a fractional exponent, so the root is taken of
    // the magnitude.
    return v < 0.0 ? -std::pow(-v, 1.0 / 3.0) : std::pow(v, 1.0 / 3.0);
}

double Norm(const CqvVect3<double>& v) {
    return std::sqrt(v.Dot(v));
}

CqvVect3<double> Normalised(const CqvVect3<double>& v) {
    return v * (1.0 / Norm(v));
}

CqvVect3<double> Row(const CqvMatrix34& m, int i) {
    const auto r = m.GetRow(i);
    return CqvVect3<double>(r[0], r[1], r[2]);
}

} // namespace

CqvDisto1Camera::CqvDisto1Camera() {
    m_projection.SetIdentity();
    m_intrinsic.SetIdentity();
}

CqvDisto1Camera::CqvDisto1Camera(const CqvVect3<double>& centre, const CqvMatrix33& rotation, double focal,
                                 double aspect, double cx, double cy, double distortion)
    : m_projection(ProjectionOf(rotation, centre)), m_intrinsic(IntrinsicOf(focal, aspect, cx, cy)),
      m_distortion(distortion) {}

CqvDisto1Camera::CqvDisto1Camera(const CqvMatrix34& projection, const CqvPoint2d& principalPoint,
                                 double focal, double aspect, double distortion)
    : m_projection(projection), m_intrinsic(IntrinsicOf(focal, aspect, principalPoint.x, principalPoint.y)),
      m_distortion(distortion) {}

void CqvDisto1Camera::Set(const std::optional<CqvVect3<double>>& centre,
                          const std::optional<CqvMatrix33>& rotation, std::optional<double> focal,
                          std::optional<double> aspect, const std::optional<CqvPoint2d>& principalPoint,
                          std::optional<double> distortion) {
    if (centre || rotation) {
        // The inverse of a rotation is its transpose, so transposing the back-projection block
        // gives the current R. R and C must both be read before m_projection is overwritten.
        const CqvMatrix33 r = rotation ? *rotation : Transpose3x3(GetBackProjectionMatrix());
        const CqvVect3<double> c = centre ? *centre : GetCenter();
        m_projection = ProjectionOf(r, c);
    }
    if (focal || aspect || principalPoint) {
        // a11 stores focal times aspect, so a new focal alone keeps the aspect: from a00 = 1000
        // and a11 = 1100, focal 2000 gives a11 = 2200.
        const double a = aspect ? *aspect : m_intrinsic.a11 / m_intrinsic.a00;
        const double f = focal ? *focal : m_intrinsic.a00;
        const CqvPoint2d pp = principalPoint ? *principalPoint : CqvPoint2d(m_intrinsic.a02, m_intrinsic.a12);
        m_intrinsic = IntrinsicOf(f, a, pp.x, pp.y);
    }
    if (distortion)
        m_distortion = *distortion;
}

CqvMatrix34 CqvDisto1Camera::GetInverseMatrix() const {
    return Invert3x4(m_projection);
}

CqvPoint2d CqvDisto1Camera::Undistort(const CqvPoint2d& point) const {
    const CqvPoint2d c = GetDistortionCenter();
    double x = point.x - c.x;
    double y = point.y - c.y;
    if (m_distortion != 0.0 && (x != 0.0 || y != 0.0)) {
        // For k = 0.1 the point (1, 2) has squared radius 5, so s = 1.5 and it moves to (1.5, 3).
        const double s = 1.0 + m_distortion * (x * x + y * y);
        x *= s;
        y *= s;
    }
    return CqvPoint2d(x + c.x, y + c.y);
}

CqvPoint2d CqvDisto1Camera::Distort(const CqvPoint2d& point) const {
    const CqvPoint2d c = GetDistortionCenter();
    const double x = point.x - c.x;
    const double y = point.y - c.y;
    const double k = m_distortion;
    if (k == 0.0 || (x == 0.0 && y == 0.0))
        return point;
    // The distorted radius t solves k t^3 + t - r = 0 (Cardano, closed form).
    const double r = std::hypot(x, y);
    // Dividing the cubic by k gives t^3 + 3 p t - 2 q = 0, and the sign of d tells one real root
    // from three. For k = 1 and r = 2, the cube roots are about 1.264 and -0.264 and add up to t =
    // 1, which Undistort takes back to 2.
    const double p = (1.0 / k) * (1.0 / 3.0);
    const double q = -(r / k) * (-0.5);
    const double d = p * p * p + q * q;
    double t;
    if (d >= 0.0) {
        const double s = std::sqrt(d);
        t = SignedCubeRoot(q + s) + SignedCubeRoot(q - s);
    } else {
        // Three real roots (k < 0): the smallest positive one, on the branch
        // where the model is monotonic.
        const double s = std::sqrt(-d);
        // Here q < 0, so theta lies between 90 and 180 degrees, and t = 2 sqrt(-p) sin(theta / 3 -
        // 30 degrees) runs from 0 up to 1 / sqrt(-3 k), where the model stops growing.
        const double m = std::hypot(q, s);
        const double theta = std::atan2(s, q);
        t = SignedCubeRoot(m) * (std::sqrt(3.0) * std::sin(theta / 3.0) - std::cos(theta / 3.0));
    }
    double g = t / r;
    // Beyond the radius the model reaches there is no positive root: keep
    // the point.
    if (g < 0.0)
        g = 1.0;
    return CqvPoint2d(g * x + c.x, g * y + c.y);
}

CqvDisto1Camera CameraFromProjectionMatrix(const CqvMatrix34& q) {
    const CqvMatrix33 n = CqvMatrix33::FromMatrix34(q);
    const CqvVect3<double> r3 = Normalised(Row(q, 2));
    const CqvVect3<double> m2 = Row(q, 1);
    const CqvVect3<double> u = r3.Cross(m2);
    // (r3 x m2) x r3 is the part of m2 at right angles to r3; this removes the principal point
    // term that m2 contains.
    const CqvVect3<double> r2 = Normalised(u.Cross(r3));
    const CqvVect3<double> r1 = r2.Cross(r3);
    const CqvVect3<double> centre = Invert3x4(q).GetColumn(3);

    // Camera-to-world pose; its inverse is the projection [R | -R C].
    const CqvMatrix33 toWorld(r1.x, r2.x, r3.x, r1.y, r2.y, r3.y, r1.z, r2.z, r3.z);
    const CqvMatrix34 pose(toWorld, centre);
    // N = s K R, so N R^T leaves s K, and dividing by its a22 removes the scale. With s = 2 and
    // focal 1000, a00 is 2000, a22 is 2 and f is 1000.
    CqvMatrix33 k = n * toWorld;
    const double w = 1.0 / k.a22;
    const double f = k.a00 * w;
    const double aspect = (k.a11 * w) / f;
    return CqvDisto1Camera(Invert3x4(pose), CqvPoint2d(k.a02 * w, k.a12 * w), f, aspect, 0.0);
}

void DecomposeProjectionMatrix(const CqvMatrix34& q, CqvMatrix34& pose, double& alphaU, double& ratio,
                               double& skewAngle, CqvPoint2d& principalPoint) {
    const CqvVect3<double> m1 = Row(q, 0);
    const CqvVect3<double> m2 = Row(q, 1);
    const CqvVect3<double> m3 = Row(q, 2);
    // These dot products give the principal point only because m3 has unit length and is
    // orthogonal to r1 and r2.
    const double u0 = m1.Dot(m3);
    const double v0 = m2.Dot(m3);
    const CqvVect3<double> c23 = m2.Cross(m3);
    const CqvVect3<double> c31 = m3.Cross(m1);
    // Without skew the two cross products are at right angles, so theta is 90 degrees and sinTheta
    // is 1.
    const double cosTheta = c23.Dot(c31) / (Norm(c23) * Norm(c31));
    const double theta = std::acos(cosTheta);
    const double sinTheta = std::sin(theta);
    alphaU = Norm(m1.Cross(m3)) * sinTheta;
    const double alphaV = Norm(c23) * sinTheta;
    ratio = alphaV / alphaU;
    skewAngle = theta;
    principalPoint = CqvPoint2d(u0, v0);

    // Rows of K [R | t]: m2 = (alphaV / sin) r2 + v0 r3, m3 = r3.
    const CqvVect3<double> r3 = m3;
    const CqvVect3<double> r2 = (m2 - m3 * v0) * (sinTheta / alphaV);
    const CqvVect3<double> r1 = r2.Cross(r3);
    // The translation is solved from the bottom row up: t2 needs t3, and t1 needs both.
    const double t3 = q.a23;
    const double t2 = (q.a13 - v0 * t3) * sinTheta / alphaV;
    // m1 = alphaU r1 - alphaU cot r2 + u0 r3, likewise for the translation.
    const double t1 = (q.a03 - u0 * t3) / alphaU + (cosTheta / sinTheta) * t2;
    pose = CqvMatrix34(r1.x, r1.y, r1.z, t1, r2.x, r2.y, r2.z, t2, r3.x, r3.y, r3.z, t3);
}
