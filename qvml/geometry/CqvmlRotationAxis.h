// "RA": angles in degrees of the frame in which the rotation acts.
#pragma once

#include "qvml/xml/TqvmlTriple.h"

class CqvmlRotationAxis : public TqvmlTriple<0>
{
public:
    CqvmlRotationAxis() : TqvmlTriple(xmlConstantTag<"RA">()) {}
};
