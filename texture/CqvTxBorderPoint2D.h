// Copy of a patch point on a border loop, with what the 3-D flattening
// needs of it.
#pragma once

#include "texture/CqvTxPoint2D.h"

class CqvTxBorderPoint2D : public CqvTxPoint2D {
public:
    explicit CqvTxBorderPoint2D(CqvTxPoint2D* source) : CqvTxPoint2D(*source), point(source) {}

    // Place on the target circle (z = 0).
    double tx = 0.0, ty = 0.0, tz = 0.0;
    // Distance from the patch centroid over the largest on the loop.
    double relativeDistance = 0.0;
    CqvTxPoint2D* point = nullptr;
};
