// Conversions shared by the samplers and the scaling: reals to pixel indices
// and to channel values.
#pragma once

#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>

#include "image/model/qvChannel.h"

namespace qv {

// A coordinate's whole part toward zero. Positions far outside any image are
// held to +-2^30, so index arithmetic on them cannot overflow; NaN gives 0.
inline int TruncToInt(double v) {
    constexpr double kLimit = 1073741824.0;
    if (!(v == v))
        return 0;
    if (v >= kLimit)
        return static_cast<int>(kLimit);
    if (v <= -kLimit)
        return -static_cast<int>(kLimit);
    return static_cast<int>(v);
}

inline int ClampIndex(int i, int size) {
    return i < 0 ? 0 : (i > size - 1 ? size - 1 : i);
}

// A blended or convolved sum into a channel: integers pass through single
// precision, then round half up and clamp; float rounds to single precision;
// double keeps the sum.
template <class T> inline T FromSingleSum(double v) {
    if constexpr (std::is_integral_v<T>)
        return ClosestValue<T>(static_cast<double>(static_cast<float>(v)));
    else
        return static_cast<T>(v);
}

// The same without the single-precision step for integer channels.
template <class T> inline T FromExactSum(double v) {
    if constexpr (std::is_integral_v<T>)
        return ClosestValue<T>(v);
    else
        return static_cast<T>(v);
}

// A real truncated toward zero into an integer channel, clamped into its
// range (NaN gives 0); reals are stored at their own precision.
template <class T> inline T TruncClamp(double v) {
    if constexpr (std::is_integral_v<T>) {
        constexpr T maxValue = std::numeric_limits<T>::max();
        if (!(v >= 0.0))
            return 0;
        if (v >= static_cast<double>(maxValue))
            return maxValue;
        return static_cast<T>(v);
    } else {
        return static_cast<T>(v);
    }
}

} // namespace qv
