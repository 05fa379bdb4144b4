// Channel rules shared by every pixel type: integer channels wrap, reals become
// integer channels by rounding half up and clamping.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace qv {

// Integer channels narrower than int are combined in unsigned int, so that the
// promotion to int can never overflow (65535 * 65535).
template <class T> using ChannelWide = std::conditional_t<(sizeof(T) < sizeof(unsigned)), unsigned, T>;

template <class T> inline T ChannelAdd(T a, T b) {
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>(static_cast<ChannelWide<T>>(a) + static_cast<ChannelWide<T>>(b));
    else
        return a + b;
}

template <class T> inline T ChannelSub(T a, T b) {
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>(static_cast<ChannelWide<T>>(a) - static_cast<ChannelWide<T>>(b));
    else
        return a - b;
}

template <class T> inline T ChannelMul(T a, T b) {
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>(static_cast<ChannelWide<T>>(a) * static_cast<ChannelWide<T>>(b));
    else
        return a * b;
}

// An integer channel divided by 0 takes the channel maximum, the nearest thing
// to the infinity a real channel gets; the pass over the image goes on.
template <class T> inline T ChannelDiv(T a, T b) {
    if constexpr (std::is_integral_v<T>)
        return b == 0 ? std::numeric_limits<T>::max() : static_cast<T>(a / b);
    else
        return a / b;
}

// The channel value nearest to a real: integers clamp to their range and round
// halves up, NaN gives 0; real channels take the value as it is.
template <class T> inline T ClosestValue(double v) {
    if constexpr (std::is_integral_v<T>) {
        constexpr T maxValue = std::numeric_limits<T>::max();
        // 2^bits: the first real that no longer rounds into the channel.
        const double limit = static_cast<double>(maxValue) + 1.0;
        if (!(v >= 0.0))
            return 0;
        const double r = v + 0.5;
        if (r >= limit)
            return maxValue;
        return static_cast<T>(r);
    } else {
        return static_cast<T>(v);
    }
}

// A real truncated toward zero, of which the channel keeps the low bits (the
// wrap of integer channels). Reals beyond 64 bits are first clamped so that
// the conversion stays defined; NaN gives 0.
template <class T> inline T WrapFromReal(double v) {
    if constexpr (std::is_integral_v<T>) {
        if (!(v == v))
            return 0;
        const double t = std::trunc(v);
        constexpr double kTwo63 = 9223372036854775808.0;
        std::int64_t i;
        if (t >= kTwo63)
            i = std::numeric_limits<std::int64_t>::max();
        else if (t < -kTwo63)
            i = std::numeric_limits<std::int64_t>::min();
        else
            i = static_cast<std::int64_t>(t);
        return static_cast<T>(static_cast<std::uint64_t>(i));
    } else {
        return static_cast<T>(v);
    }
}

} // namespace qv

// Channel-by-channel arithmetic and comparison of a pixel class whose channels
// are reached through operator[] and counted by kNumChannel.
#define QV_PIXEL_ARITHMETIC(Pixel, Channel)                                                                  \
    Pixel& operator+=(const Pixel& o) {                                                                      \
        return Combine(o, &qv::ChannelAdd<Channel>);                                                         \
    }                                                                                                        \
    Pixel& operator-=(const Pixel& o) {                                                                      \
        return Combine(o, &qv::ChannelSub<Channel>);                                                         \
    }                                                                                                        \
    Pixel& operator*=(const Pixel& o) {                                                                      \
        return Combine(o, &qv::ChannelMul<Channel>);                                                         \
    }                                                                                                        \
    Pixel& operator/=(const Pixel& o) {                                                                      \
        return Combine(o, &qv::ChannelDiv<Channel>);                                                         \
    }                                                                                                        \
    Pixel operator+(const Pixel& o) const {                                                                  \
        Pixel r(*this);                                                                                      \
        return r += o;                                                                                       \
    }                                                                                                        \
    Pixel operator-(const Pixel& o) const {                                                                  \
        Pixel r(*this);                                                                                      \
        return r -= o;                                                                                       \
    }                                                                                                        \
    Pixel operator*(const Pixel& o) const {                                                                  \
        Pixel r(*this);                                                                                      \
        return r *= o;                                                                                       \
    }                                                                                                        \
    Pixel operator/(const Pixel& o) const {                                                                  \
        Pixel r(*this);                                                                                      \
        return r /= o;                                                                                       \
    }                                                                                                        \
    bool operator==(const Pixel& o) const {                                                                  \
        for (int i = 0; i < kNumChannel; ++i)                                                                \
            if (!((*this)[i] == o[i]))                                                                       \
                return false;                                                                                \
        return true;                                                                                         \
    }                                                                                                        \
    bool operator!=(const Pixel& o) const {                                                                  \
        return !(*this == o);                                                                                \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Pixel& Combine(const Pixel& o, Channel (*f)(Channel, Channel)) {                                         \
        for (int i = 0; i < kNumChannel; ++i)                                                                \
            (*this)[i] = f((*this)[i], o[i]);                                                                \
        return *this;                                                                                        \
    }                                                                                                        \
                                                                                                             \
public:
