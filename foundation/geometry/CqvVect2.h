// Two-component vector; the base of the integer point and of the 2-D marker
// element, which is why it carries a virtual destructor.
#pragma once

template <class T> class CqvVect2 {
public:
    CqvVect2() : x(), y() {}
    CqvVect2(T x0, T y0) : x(x0), y(y0) {}
    CqvVect2(const CqvVect2&) = default;
    CqvVect2& operator=(const CqvVect2&) = default;
    virtual ~CqvVect2() = default;

    T x;
    T y;
};
