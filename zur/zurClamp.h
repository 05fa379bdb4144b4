// The range checks of the setters: each changes the value in place and
// answers true only when it left the value unchanged.
#pragma once

namespace AvZur {

// Not at least low (a value that is not a number included) becomes low;
// then above high becomes high.
inline bool clampReal(double low, double& value, double high)
{
    bool kept = true;
    if (!(value >= low)) {
        value = low;
        kept = false;
    }
    if (value > high) {
        value = high;
        kept = false;
    }
    return kept;
}

inline bool clampInt(int low, int& value, int high)
{
    bool kept = true;
    if (value < low) {
        value = low;
        kept = false;
    }
    if (value > high) {
        value = high;
        kept = false;
    }
    return kept;
}

// Below 0 (or not a number) becomes 0.
inline bool clampNonNegativeReal(double& value)
{
    if (value >= 0.0)
        return true;
    value = 0.0;
    return false;
}

} // namespace AvZur
