#include "foundation/geometry/RotationParameters.h"

#include "foundation/geometry/CqvQuaternion.h"

#include <cmath>

namespace {

// Elementary rotation about axis 0 (x), 1 (y) or 2 (z).
CqvMatrix33 Elementary(int axis, double a) {
    const double c = std::cos(a);
    const double s = std::sin(a);
    if (axis == 0)
        return CqvMatrix33(1.0, 0.0, 0.0, 0.0, c, -s, 0.0, s, c);
    if (axis == 1)
        return CqvMatrix33(c, 0.0, s, 0.0, 1.0, 0.0, -s, 0.0, c);
    return CqvMatrix33(c, -s, 0.0, s, c, 0.0, 0.0, 0.0, 1.0);
}

// Derivative of the elementary rotation with respect to its angle.
CqvMatrix33 ElementaryDerivative(int axis, double a) {
    const double c = std::cos(a);
    const double s = std::sin(a);
    if (axis == 0)
        return CqvMatrix33(0.0, 0.0, 0.0, 0.0, -s, -c, 0.0, c, -s);
    if (axis == 1)
        return CqvMatrix33(-s, 0.0, c, 0.0, 0.0, 0.0, -c, 0.0, -s);
    return CqvMatrix33(-s, -c, 0.0, c, -s, 0.0, 0.0, 0.0, 0.0);
}

// The factors of each Euler kind, left to right, as axes (0 x, 1 y, 2 z).
constexpr int kOrder[7][3] = {{0, 0, 0}, {2, 1, 0}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {0, 1, 2}};

double Angle(const CqvVect3<double>& a, int axis) {
    return axis == 0 ? a.x : (axis == 1 ? a.y : a.z);
}

CqvMatrix33 EulerMatrix(unsigned kind, const CqvVect3<double>& a) {
    const int* order = kOrder[kind];
    return Elementary(order[0], Angle(a, order[0])) * Elementary(order[1], Angle(a, order[1])) *
           Elementary(order[2], Angle(a, order[2]));
}

void Store(const CqvMatrix33& m, int i, double* d) {
    const double e[9] = {m.a00, m.a01, m.a02, m.a10, m.a11, m.a12, m.a20, m.a21, m.a22};
    for (int k = 0; k < 9; ++k)
        d[3 * k + i] = e[k];
}

CqvMatrix33 Skew(double x, double y, double z) {
    return CqvMatrix33(0.0, -z, y, z, 0.0, -x, -y, x, 0.0);
}

CqvMatrix33 Combine(double a, const CqvMatrix33& m, double b, const CqvMatrix33& n) {
    return CqvMatrix33(a * m.a00 + b * n.a00, a * m.a01 + b * n.a01, a * m.a02 + b * n.a02,
                       a * m.a10 + b * n.a10, a * m.a11 + b * n.a11, a * m.a12 + b * n.a12,
                       a * m.a20 + b * n.a20, a * m.a21 + b * n.a21, a * m.a22 + b * n.a22);
}

// Derivatives of R(v) = I + A K + B K^2 (K = [v]x, A = sin t / t,
// B = (1 - cos t) / t^2, t = |v|):
//   dR/dv_i = alpha v_i K + A E_i + beta v_i K^2 + B (E_i K + K E_i)
// with alpha = A'/t and beta = B'/t. Near t = 0 their series take over, so
// the zero vector gives the derivative at the identity, dR/dv_i = E_i.
void RotationVectorDerivatives(const CqvVect3<double>& v, double* d) {
    const double h = v.Dot(v);
    const double t = std::sqrt(h);
    double a, b, alpha, beta;
    if (t < 1e-4) {
        a = 1.0 - h / 6.0;
        b = 0.5 - h / 24.0;
        alpha = -1.0 / 3.0 + h / 30.0;
        beta = -1.0 / 12.0 + h / 180.0;
    } else {
        const double s = std::sin(t);
        const double c = std::cos(t);
        const double half = std::sin(t / 2.0);
        // 1 - cos t as 2 sin^2(t/2): no cancellation for small angles.
        const double oneMinusCos = 2.0 * half * half;
        a = s / t;
        b = oneMinusCos / h;
        alpha = (t * c - s) / (h * t);
        beta = (t * s - 2.0 * oneMinusCos) / (h * h);
    }
    const CqvMatrix33 k = Skew(v.x, v.y, v.z);
    const CqvMatrix33 k2 = k * k;
    const double comp[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
        const CqvMatrix33 e = Skew(i == 0 ? 1.0 : 0.0, i == 1 ? 1.0 : 0.0, i == 2 ? 1.0 : 0.0);
        const CqvMatrix33 first = Combine(alpha * comp[i], k, a, e);
        const CqvMatrix33 second = Combine(beta * comp[i], k2, b, Combine(1.0, e * k, 1.0, k * e));
        Store(Combine(1.0, first, 1.0, second), i, d);
    }
}

} // namespace

CqvMatrix33 RotationFromXYZAngles(const double* a1, const double* a2, const double* a3) {
    return EulerMatrix(6, CqvVect3<double>(*a1, *a2, *a3));
}

CqvVect3<double> AnglesFromRotationA(const CqvMatrix33& r) {
    return CqvVect3<double>(std::atan2(-r.a21, r.a22), std::atan2(r.a20, std::hypot(r.a00, r.a10)),
                            std::atan2(-r.a10, r.a00));
}

CqvVect3<double> AnglesFromRotationB(const CqvMatrix33& r) {
    return CqvVect3<double>(std::atan2(r.a12, r.a22), std::atan2(-r.a02, std::hypot(r.a00, r.a01)),
                            std::atan2(r.a01, r.a00));
}

CqvVect3<double> AnglesFromRotationC(const CqvMatrix33& r) {
    return CqvVect3<double>(-std::asin(r.a21), std::atan2(r.a20, r.a22), std::atan2(r.a01, r.a11));
}

void ParametersToRotation(unsigned kind, const CqvVect3<double>& parameters, CqvMatrix33& r) {
    if (kind == 0)
        r = QuaternionFromRotationVector(parameters).GetRotationMatrix();
    else if (kind <= 6)
        r = EulerMatrix(kind, parameters);
}

void RotationToParameters(unsigned kind, const CqvMatrix33& r, CqvVect3<double>& parameters) {
    const double lock = 1e-10;
    double g;
    switch (kind) {
    case 0:
        parameters = RotationVectorFromQuaternion(QuaternionFromMatrix(r));
        break;
    case 1:
        g = std::hypot(r.a00, r.a10);
        if (std::fabs(g) > lock)
            parameters =
                CqvVect3<double>(std::atan2(r.a21, r.a22), std::atan2(-r.a20, g), std::atan2(r.a10, r.a00));
        else
            parameters = CqvVect3<double>(std::atan2(-r.a12, r.a11), std::atan2(-r.a20, g), 0.0);
        break;
    case 2:
        g = std::hypot(r.a11, r.a12);
        if (std::fabs(g) > lock)
            parameters =
                CqvVect3<double>(std::atan2(-r.a12, r.a11), std::atan2(-r.a20, r.a00), std::atan2(r.a10, g));
        else
            parameters = CqvVect3<double>(0.0, std::atan2(r.a02, r.a22), std::atan2(r.a10, g));
        break;
    case 3:
        g = std::hypot(r.a01, r.a11);
        if (std::fabs(g) > lock)
            parameters =
                CqvVect3<double>(std::atan2(r.a21, g), std::atan2(-r.a20, r.a22), std::atan2(-r.a01, r.a11));
        else
            parameters = CqvVect3<double>(std::atan2(r.a21, g), 0.0, std::atan2(r.a10, r.a00));
        break;
    case 4:
        g = std::hypot(r.a11, r.a21);
        if (std::fabs(g) > lock)
            parameters =
                CqvVect3<double>(std::atan2(r.a21, r.a11), std::atan2(r.a02, r.a00), std::atan2(-r.a01, g));
        else
            parameters = CqvVect3<double>(0.0, std::atan2(-r.a20, r.a22), std::atan2(-r.a01, g));
        break;
    case 5:
        g = std::hypot(r.a10, r.a11);
        if (std::fabs(g) > lock)
            parameters =
                CqvVect3<double>(std::atan2(-r.a12, g), std::atan2(r.a02, r.a22), std::atan2(r.a10, r.a11));
        else
            parameters = CqvVect3<double>(std::atan2(-r.a12, g), 0.0, -std::atan2(r.a01, r.a00));
        break;
    case 6:
        g = std::hypot(r.a00, r.a01);
        if (std::fabs(g) > lock)
            parameters =
                CqvVect3<double>(std::atan2(-r.a12, r.a22), std::atan2(r.a02, g), std::atan2(-r.a01, r.a00));
        else
            parameters = CqvVect3<double>(std::atan2(r.a21, r.a11), std::atan2(r.a02, g), 0.0);
        break;
    default:
        break;
    }
}

void RotationDerivatives(unsigned kind, const CqvVect3<double>& parameters, double* derivatives) {
    if (kind == 0) {
        RotationVectorDerivatives(parameters, derivatives);
        return;
    }
    if (kind > 6)
        return;
    const int* order = kOrder[kind];
    CqvMatrix33 f[3], df[3];
    for (int j = 0; j < 3; ++j) {
        f[j] = Elementary(order[j], Angle(parameters, order[j]));
        df[j] = ElementaryDerivative(order[j], Angle(parameters, order[j]));
    }
    // Each parameter enters one factor: replace that factor by its
    // derivative.
    for (int j = 0; j < 3; ++j) {
        const CqvMatrix33 m = (j == 0 ? df[0] : f[0]) * (j == 1 ? df[1] : f[1]) * (j == 2 ? df[2] : f[2]);
        Store(m, order[j], derivatives);
    }
}

CqvVect3<double> EulerAnglesFromRotation1(const CqvMatrix33& r) {
    CqvVect3<double> angles;
    RotationToParameters(1, r, angles);
    return angles;
}

CqvMatrix33 RotationFromEulerAngles1(const CqvVect3<double>& angles) {
    CqvMatrix33 r;
    ParametersToRotation(1, angles, r);
    return r;
}
