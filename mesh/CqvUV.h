// Texture coordinate of one face corner, shared by the half-edges that point
// to it. Allocated with new from its own pool, like the mesh entities; the
// mesh owns it.
#pragma once

#include "foundation/geometry/CqvVect3.h"

#include <cstddef>
#include <cstdint>

class CqvUV {
public:
    CqvUV() = default;
    explicit CqvUV(const CqvVect3<double>& c) : u(c.x), v(c.y), w(c.z) {}
    ~CqvUV() = default;

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    void Set(const CqvVect3<double>& c) { Set(c.x, c.y, c.z); }
    void Set(double u0, double v0, double w0) {
        u = u0;
        v = v0;
        w = w0;
    }
    CqvVect3<double>& Get(CqvVect3<double>& out) const {
        out = CqvVect3<double>(u, v, w);
        return out;
    }
    void SetStamp(std::int32_t s) { stamp = s; }
    std::int32_t GetStamp() const { return stamp; }

    // A free record keeps its pool link in place of u.
    union {
        double u = 0.0;
        std::uint32_t poolLink;
    };
    double v = 0.0;
    double w = 0.0;
    std::int32_t stamp = -1;
};
