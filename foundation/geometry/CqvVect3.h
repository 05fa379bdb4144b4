// Three-component vector; the instance in use is CqvVect3<double>.
#pragma once

template <class T> class CqvVect3 {
public:
    CqvVect3() : x(), y(), z() {}
    CqvVect3(T x0, T y0, T z0) : x(x0), y(y0), z(z0) {}
    explicit CqvVect3(T s) : x(s), y(s), z(s) {}

    CqvVect3 operator+(const CqvVect3& b) const { return CqvVect3(x + b.x, y + b.y, z + b.z); }
    CqvVect3 operator-(const CqvVect3& b) const { return CqvVect3(x - b.x, y - b.y, z - b.z); }
    T Dot(const CqvVect3& b) const { return x * b.x + y * b.y + z * b.z; }
    CqvVect3 Cross(const CqvVect3& b) const {
        return CqvVect3(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
    }
    CqvVect3 operator*(T s) const { return CqvVect3(s * x, s * y, s * z); }
    CqvVect3& operator+=(const CqvVect3& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    CqvVect3& operator*=(T s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // One reciprocal, three products: cheaper than three divisions.
    CqvVect3 Divide(T s) const {
        const T r = T(1) / s;
        return CqvVect3(x * r, y * r, z * r);
    }

    T x;
    T y;
    T z;
};
