// "R": rotation angles in degrees about the first, second and third axis.
#pragma once

#include "qvml/xml/TqvmlTriple.h"

class CqvmlRotation : public TqvmlTriple<0>
{
public:
    CqvmlRotation() : TqvmlTriple(xmlConstantTag<"R">()) {}
};
