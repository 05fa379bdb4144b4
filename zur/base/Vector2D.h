// A 2D position of the ZUR library: two doubles.
#pragma once

namespace AvZur {

struct Vector2D {
    double x = 0.0;
    double y = 0.0;
};

inline bool operator==(const Vector2D& a, const Vector2D& b) { return a.x == b.x && a.y == b.y; }

} // namespace AvZur
