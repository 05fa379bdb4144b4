// "RP": the object point about which the rotation turns.
#pragma once

#include "qvml/xml/TqvmlTriple.h"

class CqvmlRotationPivot : public TqvmlTriple<0>
{
public:
    CqvmlRotationPivot() : TqvmlTriple(xmlConstantTag<"RP">()) {}
};
