// A label that shows the integer its data id answers.
#pragma once

#include "toolkit/widgets/CgdStatic.h"

class CgdStaticInteger : public CgdStatic {
public:
    const char* GetClassName() const override { return "CgdStaticInteger"; }
    void ReadControlValue() override;
};
