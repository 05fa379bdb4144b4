// Pixel-wise arithmetic and comparison of CqvImageT. Included by CqvImageT.cpp.
#pragma once

#include <cstring>

#include "image/model/CqvImageT.h"
#include "image/model/qvChannel.h"

namespace qv::detail {

struct Add {
    template <class T> T operator()(T a, T b) const { return ChannelAdd(a, b); }
};
struct Sub {
    template <class T> T operator()(T a, T b) const { return ChannelSub(a, b); }
};
struct Mul {
    template <class T> T operator()(T a, T b) const { return ChannelMul(a, b); }
};
struct Div {
    template <class T> T operator()(T a, T b) const { return ChannelDiv(a, b); }
};

} // namespace qv::detail

template <class P>
template <class Op>
CqvImageT<P>& CqvImageT<P>::CombineImage(const CqvImageT& other, Op op) {
    if (!(*this == other) || !HasPixels() || !other.HasPixels())
        return *this;
    for (int y = 0; y < height; ++y) {
        P* row = RowOf(y);
        const P* with = other.RowOf(y);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < P::kNumChannel; ++c)
                row[x][c] = op(row[x][c], with[x][c]);
    }
    return *this;
}

template <class P> template <class Op> CqvImageT<P>& CqvImageT<P>::CombineValue(const P& value, Op op) {
    if (!HasPixels())
        return *this;
    for (int y = 0; y < height; ++y) {
        P* row = RowOf(y);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < P::kNumChannel; ++c)
                row[x][c] = op(row[x][c], value[c]);
    }
    return *this;
}

template <class P> CqvImageT<P>& CqvImageT<P>::operator+=(const CqvImageT& o) {
    return CombineImage(o, qv::detail::Add{});
}
template <class P> CqvImageT<P>& CqvImageT<P>::operator-=(const CqvImageT& o) {
    return CombineImage(o, qv::detail::Sub{});
}
template <class P> CqvImageT<P>& CqvImageT<P>::operator*=(const CqvImageT& o) {
    return CombineImage(o, qv::detail::Mul{});
}
template <class P> CqvImageT<P>& CqvImageT<P>::operator/=(const CqvImageT& o) {
    return CombineImage(o, qv::detail::Div{});
}
template <class P> CqvImageT<P>& CqvImageT<P>::operator+=(const P& v) {
    return CombineValue(v, qv::detail::Add{});
}
template <class P> CqvImageT<P>& CqvImageT<P>::operator-=(const P& v) {
    return CombineValue(v, qv::detail::Sub{});
}
template <class P> CqvImageT<P>& CqvImageT<P>::operator*=(const P& v) {
    return CombineValue(v, qv::detail::Mul{});
}
template <class P> CqvImageT<P>& CqvImageT<P>::operator/=(const P& v) {
    return CombineValue(v, qv::detail::Div{});
}

// The value-returning forms: a copy from the C heap, whatever manager the
// operands use, changed in place.
template <class P> CqvImageT<P> CqvImageT<P>::operator+(const CqvImageT& o) const {
    CqvImageT result(*this);
    result += o;
    return result;
}
template <class P> CqvImageT<P> CqvImageT<P>::operator-(const CqvImageT& o) const {
    CqvImageT result(*this);
    result -= o;
    return result;
}
template <class P> CqvImageT<P> CqvImageT<P>::operator*(const CqvImageT& o) const {
    CqvImageT result(*this);
    result *= o;
    return result;
}
template <class P> CqvImageT<P> CqvImageT<P>::operator/(const CqvImageT& o) const {
    CqvImageT result(*this);
    result /= o;
    return result;
}
template <class P> CqvImageT<P> CqvImageT<P>::operator+(const P& v) const {
    CqvImageT result(*this);
    result += v;
    return result;
}
template <class P> CqvImageT<P> CqvImageT<P>::operator-(const P& v) const {
    CqvImageT result(*this);
    result -= v;
    return result;
}
template <class P> CqvImageT<P> CqvImageT<P>::operator*(const P& v) const {
    CqvImageT result(*this);
    result *= v;
    return result;
}
template <class P> CqvImageT<P> CqvImageT<P>::operator/(const P& v) const {
    CqvImageT result(*this);
    result /= v;
    return result;
}

template <class P> bool CqvImageT<P>::Equals(const CqvImageT& other) const {
    if (width != other.width || height != other.height)
        return false;
    if (width <= 0 || height <= 0)
        return true;
    if (!HasPixels() || !other.HasPixels())
        return HasPixels() == other.HasPixels();
    // Unpadded blocks of their own compare in one run.
    const auto ownBlock = [](const CqvImageT& i) {
        return (i.ownsData || i.hbmp) && i.rows && static_cast<std::size_t>(i.lineLength) == i.PixelBytes();
    };
    if (ownBlock(*this) && ownBlock(other))
        return std::memcmp(data, other.data,
                           static_cast<std::size_t>(lineLength) * static_cast<std::size_t>(height)) == 0;
    for (int y = 0; y < height; ++y)
        if (std::memcmp(RowOf(y), other.RowOf(y), PixelBytes()) != 0)
            return false;
    return true;
}
