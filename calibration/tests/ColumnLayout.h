// Shots on a ring or an arc of 120 degrees about 1 m apart, looking inwards
// at markers in the outer 3 m of a column 8 m away: deep sets of markers
// close to each shot.
#pragma once

#include "foundation/CqvVect3.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace column_layout {

using V3 = CqvVect3<double>;

struct Layout {
    std::vector<V3> centres, targets, points;
};

// Draws from random in a fixed order: per shot, then per marker.
inline Layout Make(bool ring, int shots, int markers, std::mt19937& random) {
    constexpr double kPi = 3.14159265358979323846;
    std::uniform_real_distribution<double> unit(0.0, 1.0), jitter(-1.0, 1.0);
    Layout layout;
    const double span = ring ? 2.0 * kPi : 2.0 * kPi / 3.0;
    const double radius = std::max(12.0, shots / span);
    const double wall = radius - 8.0;
    for (int s = 0; s < shots; ++s) {
        const double a = span * (ring ? s / static_cast<double>(shots) : s / std::max(1.0, shots - 1.0)) +
                         0.1 * jitter(random) / radius;
        const V3 c(radius * std::cos(a), radius * std::sin(a), 1.5 + 0.5 * jitter(random));
        // At the column's axis, with some yaw and pitch.
        const double look = a + kPi + 0.1 * jitter(random);
        layout.centres.push_back(c);
        layout.targets.emplace_back(c.x + 8.0 * std::cos(look), c.y + 8.0 * std::sin(look),
                                    2.0 + 0.5 * jitter(random));
    }
    // Over the shots' span and a margin, in a shell 3 m deep: a shot's
    // markers on one surface would leave its resection to the planar case.
    const double margin = ring ? 0.0 : 0.3;
    for (int i = 0; i < markers; ++i) {
        const double a = -margin + (span + 2.0 * margin) * unit(random);
        const double r = wall - 3.0 * unit(random);
        layout.points.emplace_back(r * std::cos(a), r * std::sin(a), 4.0 * unit(random));
    }
    return layout;
}

// The column hides its far side.
inline bool Faces(const V3& point, const V3& centre) {
    return point.x * (centre.x - point.x) + point.y * (centre.y - point.y) > 0.0;
}

} // namespace column_layout
