// "SP": the point about which the scaling acts.
#pragma once

#include "qvml/xml/TqvmlTriple.h"

class CqvmlScalingPivot : public TqvmlTriple<0>
{
public:
    CqvmlScalingPivot() : TqvmlTriple(xmlConstantTag<"SP">()) {}
};
