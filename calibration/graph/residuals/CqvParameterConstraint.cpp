#include "calibration/graph/residuals/CqvParameterConstraint.h"

#include <algorithm>
#include <cmath>
#include <limits>

void CqvParameterConstraint::ComputeBounds(double v, double& lowerBound, double& upperBound) const {
    switch (kind) {
    case Fixed:
        lowerBound = upperBound = v;
        return;
    case Decimal: {
        // In floating point, so that a positive exponent gives a finite step
        // instead of a division by a truncated 0.
        const double c = std::pow(10.0, -static_cast<double>(exponent));
        lowerBound = (c * v) / c;
        upperBound = (c * v + 1.0) / c - 2.220446049250313e-16;
        // The rounding of c v can move either bound past v by an ulp; the
        // bounds made from a value must hold it.
        lowerBound = std::min(lowerBound, v);
        upperBound = std::max(upperBound, v);
        return;
    }
    case Range:
        lowerBound = lower;
        upperBound = upper;
        return;
    case Percentage: {
        // A negative value keeps lower <= upper.
        const double a = v - v * percent * 0.01;
        const double b = v + v * percent * 0.01;
        lowerBound = std::min(a, b);
        upperBound = std::max(a, b);
        return;
    }
    default:
        lowerBound = -std::numeric_limits<double>::max();
        upperBound = std::numeric_limits<double>::max();
        return;
    }
}
