/*
 * Multiplies the two matrices once, then carries each tested point through the product into clip
 * coordinates and compares x, y and z with w.
 */
#include "scene/drawing/CglPickVolume.h"

#include <GL/gl.h>

#include <cmath>

CglPickVolume::CglPickVolume(const double* projection, const double* modelView) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            // Model-view acts on the point first, so it is the right-hand factor; swapping the two
            // would give another volume.
            for (int k = 0; k < 4; ++k)
                sum += projection[k * 4 + r] * modelView[c * 4 + k];
            m_clip[c * 4 + r] = sum;
        }
}

CglPickVolume CglPickVolume::FromCurrentMatrices() {
    double projection[16];
    double modelView[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    return CglPickVolume(projection, modelView);
}

unsigned CglPickVolume::Outside(double x, double y, double z) const {
    const double* m = m_clip;
    double value[4];
    double size[4]; // the sum of the terms' magnitudes: the scale of their rounding
    for (int r = 0; r < 4; ++r) {
        const double a = m[r] * x;
        const double b = m[4 + r] * y;
        const double c = m[8 + r] * z;
        const double d = m[12 + r];
        value[r] = a + b + c + d;
        size[r] = std::fabs(a) + std::fabs(b) + std::fabs(c) + std::fabs(d);
    }
    // Far beyond float's rounding of the products and of the clip tests.
    constexpr double kRoom = 1e-4;
    const double w = value[3];
    unsigned bits = 0;
    for (int r = 0; r < 3; ++r) {
        // The room grows with the terms, not their sum: 1e6 and -1e6 cancel to 0 but still give a
        // room of at least 200.
        const double room = kRoom * (size[r] + size[3]);
        // With identity matrices, (2, 0, 0) gives 2 - 1 > 0.0003 and sets bit 0; (-2, 0, 0) sets
        // bit 1.
        if (value[r] - w > room)
            bits |= 1u << (2 * r);
        if (-value[r] - w > room)
            bits |= 1u << (2 * r + 1);
    }
    return bits;
}
