// A label that shows the double its data id answers with a fixed number of
// decimals.
#pragma once

#include "toolkit/widgets/CgdStatic.h"
#include "toolkit/controls/CqvEditableMantissa.h"

class CgdStaticDouble : public CgdStatic, public CqvEditableMantissa {
public:
    const char* GetClassName() const override { return "CgdStaticDouble"; }
    void ReadControlValue() override;
};
