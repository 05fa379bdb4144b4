// How one camera parameter of a shot is held: free, fixed, known to a
// decimal place, within a range or within a percentage of its value.
#pragma once

#include <string>

class CqvParameterConstraint {
public:
    enum Kind { Free = 0, Fixed = 1, Decimal = 2, Range = 3, Percentage = 4 };

    // The interval the constraint allows around the value v; free and unknown
    // kinds give the whole range of doubles.
    void ComputeBounds(double v, double& lower, double& upper) const;

    int kind = Free;
    // Decimal: the value is known to 10 to this power (0 or negative).
    int exponent = 0;
    double upper = 0.0;
    double lower = 0.0;
    // Percentage: allowed deviation in percent of the value.
    int percent = 0;
    std::string text;
};
