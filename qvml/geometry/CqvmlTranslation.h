// "T": translation, applied last.
#pragma once

#include "qvml/xml/TqvmlTriple.h"

class CqvmlTranslation : public TqvmlTriple<0>
{
public:
    CqvmlTranslation() : TqvmlTriple(xmlConstantTag<"T">()) {}
};
