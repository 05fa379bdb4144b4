// "SPC": translation added after the scaling about its pivot.
#pragma once

#include "qvml/xml/TqvmlTriple.h"

class CqvmlScalingCompensation : public TqvmlTriple<0>
{
public:
    CqvmlScalingCompensation() : TqvmlTriple(xmlConstantTag<"SPC">()) {}
};
