#include "foundation/mth/projTrans.h"

#include "foundation/mth/mthMatScalM.h"
#include "foundation/mth/mthReport.h"
#include "foundation/mth/mthVector.h"
#include "foundation/mth/projEpipoles.h"

#include <cmath>
#include <cstdio>

namespace {

double& element(mthMat m, int i, int j) {
    return m.values[m.transposed ? j * m.cols + i : i * m.cols + j];
}

bool hasShape(mthMat m, int r, int c) {
    return m.values && nrows(m) == r && ncols(m) == c;
}

// P = [A | a] as a row-order 3x4 array; false with a message naming op when P is not 3x4.
bool cameraToArray(const char* op, mthMat p, double out[12]) {
    if (!p.values) {
        mthReportMatNil(op);
        return false;
    }
    if (nrows(p) != 3 || ncols(p) != 4) {
        std::fprintf(stderr, "%s: camera is of dimensions %dx%d instead of 3x4\n", op, nrows(p), ncols(p));
        return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = element(p, i, j);
    return true;
}

// inv = A^-1 of the left 3x3 block of a row-order 3x4 camera; false when singular.
bool invertBlock(const double p[12], double inv[9]) {
    double a[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[3 * i + j] = p[4 * i + j];
    mthMat block = mthMatFromCArrayRef(a, 3, 3);
    mthMat result = mthMatFromCArrayRef(inv, 3, 3);
    return mthMatInverseRef(block, &result) == 1;
}

void cross(const double u[3], const double v[3], double r[3]) {
    r[0] = u[1] * v[2] - u[2] * v[1];
    r[1] = u[2] * v[0] - u[0] * v[2];
    r[2] = u[0] * v[1] - u[1] * v[0];
}

double dot(const double u[3], const double v[3]) {
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

// Rotation rows and centre of a row-order camera; false when A is singular.
bool cameraPose(const double p[12], double r[9], double c[3]) {
    double inv[9];
    if (!invertBlock(p, inv))
        return false;
    for (int i = 0; i < 3; ++i)
        c[i] = -(inv[3 * i] * p[3] + inv[3 * i + 1] * p[7] + inv[3 * i + 2] * p[11]);
    const double a2[3] = {p[4], p[5], p[6]};
    const double a3[3] = {p[8], p[9], p[10]};
    const double n3 = std::sqrt(dot(a3, a3));
    double r2[3], r3[3], r1[3], tmp[3];
    for (int k = 0; k < 3; ++k)
        r3[k] = a3[k] / n3;
    // The part of a2 orthogonal to a3.
    cross(a2, a3, tmp);
    cross(a3, tmp, r2);
    const double n2 = std::sqrt(dot(r2, r2));
    for (int k = 0; k < 3; ++k)
        r2[k] /= n2;
    cross(r2, r3, r1);
    for (int k = 0; k < 3; ++k) {
        r[k] = r1[k];
        r[3 + k] = r2[k];
        r[6 + k] = r3[k];
    }
    return true;
}

mthMat poseMatrix(const double r[9], const double c[3]) {
    mthMat pose = mthMatIdentity(4, 4);
    if (!pose.values)
        return MTH_MAT_NIL;
    for (int i = 0; i < 3; ++i) {
        double t = 0.0;
        for (int j = 0; j < 3; ++j) {
            element(pose, i, j) = r[3 * i + j];
            t -= r[3 * i + j] * c[j];
        }
        element(pose, i, 3) = t;
    }
    return pose;
}

} // namespace

int projFFromCamerasRef(mthMat p1, mthMat p2, mthMat* f) {
    double a1[12], a2[12], inv[9];
    if (!cameraToArray("projFFromCamerasRef", p1, a1) || !cameraToArray("projFFromCamerasRef", p2, a2))
        return -1;
    if (!f || !hasShape(*f, 3, 3)) {
        std::fprintf(stderr, "projFFromCamerasRef: F must be an allocated 3x3 matrix\n");
        return -1;
    }
    if (!invertBlock(a1, inv))
        return -1;
    // H = A2 A1^-1 and e2 = a2 - H a1, the image of the first centre.
    double h[9], e2[3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            h[3 * i + j] = a2[4 * i] * inv[j] + a2[4 * i + 1] * inv[3 + j] + a2[4 * i + 2] * inv[6 + j];
    for (int i = 0; i < 3; ++i)
        e2[i] = a2[4 * i + 3] - (h[3 * i] * a1[3] + h[3 * i + 1] * a1[7] + h[3 * i + 2] * a1[11]);
    // F = [e2]x H, column by column.
    for (int j = 0; j < 3; ++j) {
        const double col[3] = {h[j], h[3 + j], h[6 + j]};
        double r[3];
        cross(e2, col, r);
        for (int i = 0; i < 3; ++i)
            element(*f, i, j) = r[i];
    }
    return 0;
}

mthMat projFFromCameras(mthMat p1, mthMat p2) {
    mthMat f = mthMatAllocZero(3, 3);
    if (!f.values)
        return MTH_MAT_NIL;
    if (projFFromCamerasRef(p1, p2, &f) != 0)
        mthMatFree(&f);
    return f;
}

int projCanonicalCameras(mthMat f, mthMat* p1, mthMat* p2) {
    if (!p1 || !p2 || (p1->values && !hasShape(*p1, 3, 4)) || (p2->values && !hasShape(*p2, 3, 4))) {
        std::fprintf(stderr, "projCanonicalCameras: P1 and P2 must be 3x4 matrices\n");
        return -1;
    }
    mthVect e = MTH_VECT_NIL;
    if (projEpipoles(f, nullptr, &e) != 0)
        return -1;
    double ep[3] = {e.values[0], e.values[1], e.values[2]};
    mthVectorFree(&e);
    const double d = dot(ep, ep);

    const bool own1 = !p1->values, own2 = !p2->values;
    if (own1)
        *p1 = mthMatAllocZero(3, 4);
    if (own2)
        *p2 = mthMatAllocZero(3, 4);
    if (!p1->values || !p2->values) {
        if (own1)
            mthMatFree(p1);
        if (own2)
            mthMatFree(p2);
        return -1;
    }

    // M = [e2]x F, column by column.
    double m[3][3]; // m[column][row]
    for (int i = 0; i < 3; ++i) {
        const double col[3] = {element(f, 0, i), element(f, 1, i), element(f, 2, i)};
        cross(ep, col, m[i]);
    }
    const double s01 = dot(m[0], m[1]), s02 = dot(m[0], m[2]), s12 = dot(m[1], m[2]);
    const double v[3] = {std::sqrt(std::fabs(s02 * s01 / (s12 * d))),
                         -std::sqrt(std::fabs(s01 * s12 / (s02 * d))),
                         -std::sqrt(std::fabs(s02 * s12 / (s01 * d)))};

    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j)
            element(*p1, i, j) = i == j ? 1.0 : 0.0;
        for (int j = 0; j < 3; ++j)
            element(*p2, i, j) = m[j][i] + ep[i] * v[j];
        element(*p2, i, 3) = ep[i];
    }
    return 0;
}

int projCameraPose(mthMat p, mthMat* pose) {
    double a[12], r[9], c[3];
    if (!pose || !cameraToArray("projCameraPose", p, a))
        return -1;
    if (!cameraPose(a, r, c))
        return -1;
    mthMat result = poseMatrix(r, c);
    if (!result.values)
        return -1;
    *pose = result;
    return 0;
}

int projDecomposeCamera(mthMat p, mthMat* k, mthMat* pose) {
    double a[12], r[9], c[3];
    if (!k || !pose || !cameraToArray("projDecomposeCamera", p, a))
        return -1;
    // Work on a copy: the sign of P is free, the caller's matrix stays as it is.
    double left[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            left[3 * i + j] = a[4 * i + j];
    if (mthMatDeterminant(mthMatFromCArrayRef(left, 3, 3)) < 0.0)
        for (double& x : a)
            x = -x;
    if (!cameraPose(a, r, c))
        return -1;

    // K' = A R^T, upper triangular for a camera K [R | t].
    double kp[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            kp[3 * i + j] = a[4 * i] * r[3 * j] + a[4 * i + 1] * r[3 * j + 1] + a[4 * i + 2] * r[3 * j + 2];
    mthMat kOut = mthMatAllocZero(3, 4);
    mthMat poseOut = poseMatrix(r, c);
    if (!kOut.values || !poseOut.values) {
        mthMatFree(&kOut);
        mthMatFree(&poseOut);
        return -1;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j)
            element(kOut, i, j) = kp[3 * i + j] / kp[8];
    *k = kOut;
    *pose = poseOut;
    return 0;
}
