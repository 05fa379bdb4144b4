// "S": scale factors along the three axes.
#pragma once

#include "qvml/xml/TqvmlTriple.h"

class CqvmlScaling : public TqvmlTriple<1>
{
public:
    CqvmlScaling() : TqvmlTriple(xmlConstantTag<"S">()) {}
};
