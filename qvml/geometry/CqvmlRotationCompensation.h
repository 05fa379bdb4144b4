// "RPC": translation added after the rotation about its pivot.
#pragma once

#include "qvml/xml/TqvmlTriple.h"

class CqvmlRotationCompensation : public TqvmlTriple<0>
{
public:
    CqvmlRotationCompensation() : TqvmlTriple(xmlConstantTag<"RPC">()) {}
};
