// One grey value of type T; laid out exactly as one pixel of a grey image.
#pragma once

#include <limits>
#include <type_traits>

#include "image/model/qvChannel.h"

template <class T> class CqvGrayT {
public:
    using ChannelType = T;
    static constexpr int kNumChannel = 1;
    static constexpr int kBitsPerChannel = 8 * static_cast<int>(sizeof(T));
    // Only the 8-bit, 16-bit and float grey images have a type code.
    static constexpr int kTypeCode = std::is_same_v<T, unsigned char>    ? 1
                                     : std::is_same_v<T, unsigned short> ? 8
                                     : std::is_same_v<T, float>          ? 64
                                                                         : 0;

    CqvGrayT() = default; // value left unset
    CqvGrayT(T v) : value(v) {}

    static int GetNumChannel() { return kNumChannel; }
    static T GetMaxValue() requires std::is_integral_v<T> { return std::numeric_limits<T>::max(); }
    static T GetClosestValue(double v) { return qv::ClosestValue<T>(v); }

    T& operator[](int) { return value; }
    const T& operator[](int) const { return value; }

    QV_PIXEL_ARITHMETIC(CqvGrayT, T)

    T value;
};

static_assert(sizeof(CqvGrayT<unsigned char>) == 1);
static_assert(sizeof(CqvGrayT<unsigned short>) == 2);
static_assert(sizeof(CqvGrayT<float>) == 4);
static_assert(sizeof(CqvGrayT<double>) == 8);
static_assert(std::is_standard_layout_v<CqvGrayT<double>>);
