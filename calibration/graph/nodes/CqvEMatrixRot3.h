// A 3x3 rotation matrix of nine doubles, row by row; the identity by default.
#pragma once

#include "foundation/geometry/CqvMatrix33.h"

class CqvEMatrixRot3 : public CqvMatrix33 {
public:
    CqvEMatrixRot3() : CqvMatrix33(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0) {}
    CqvEMatrixRot3(const CqvMatrix33& m) : CqvMatrix33(m) {}

    double& operator[](int i) { return (&a00)[i]; }
    double operator[](int i) const { return (&a00)[i]; }
};
