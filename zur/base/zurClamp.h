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

// Both reals of a pair moved into [low, high]; a first real that is not a
// number becomes high.
inline bool clampRange(double low, double pair[2], double high)
{
    bool kept = true;
    for (int i = 0; i < 2; ++i) {
        if (pair[i] < low) {
            pair[i] = low;
            kept = false;
        }
        if (pair[i] > high || (i == 0 && pair[i] != pair[i])) {
            pair[i] = high;
            kept = false;
        }
    }
    return kept;
}

// Nothing when skip is set; else a negative value becomes 0.
inline bool clampNonNegativeInt(int& value, bool skip)
{
    if (skip || value >= 0)
        return true;
    value = 0;
    return false;
}

inline bool clampNonNegativeReal(double& value, bool skip) { return skip || clampNonNegativeReal(value); }

} // namespace AvZur
