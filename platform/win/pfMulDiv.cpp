#include "platform/win/pfMulDiv.h"

#include <cstdlib>
#include <limits>

std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator) {
    if (denominator == 0)
        return -1;
    const std::int64_t product = std::int64_t{number} * numerator;
    const std::int64_t d = denominator;
    std::int64_t q = product / d;
    const std::int64_t r = product % d;
    // |r| < |d| <= 2^31, so doubling stays in range.
    if (2 * std::llabs(r) >= std::llabs(d))
        q += ((product < 0) != (d < 0)) ? -1 : 1;
    if (q > std::numeric_limits<std::int32_t>::max() || q < std::numeric_limits<std::int32_t>::min())
        return -1;
    return static_cast<std::int32_t>(q);
}
