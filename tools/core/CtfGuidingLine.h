// The line of sight from a shot camera through a locator's marker in that
// camera's shot. A 3D view records one per drawn line; the marker tools hand
// copies to their magnifier, which draws them and pulls the pointer onto them.
#pragma once

#include "foundation/geometry/CqvVect3.h"

#include <vector>

struct GuidingLine {
    using Vect = CqvVect3<double>;

    // Start and direction; the inverse direction is the direction divided by
    // its squared length (zero for a zero direction).
    static GuidingLine Make(const Vect& start, const Vect& direction) {
        const double d2 = direction.Dot(direction);
        const Vect inverse = d2 > 0.0 ? direction * (1.0 / d2) : Vect(0.0, 0.0, 0.0);
        return GuidingLine{start, direction, inverse};
    }
    // start + t * direction; t from 0 to 1 covers the recorded segment.
    Vect PointAt(double t) const { return start + direction * t; }

    Vect start;
    Vect direction;
    Vect inverseDirection;
};

using GuidingLines = std::vector<GuidingLine>;
