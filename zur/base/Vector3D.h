// A position or direction of the ZUR library: three doubles.
#pragma once

namespace AvZur {

struct Vector3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline bool operator==(const Vector3D& a, const Vector3D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace AvZur
