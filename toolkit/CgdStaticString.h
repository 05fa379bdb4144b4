// A label that shows the string its data id answers.
#pragma once

#include "toolkit/CgdStatic.h"

class CgdStaticString : public CgdStatic {
public:
    const char* GetClassName() const override { return "CgdStaticString"; }
    void ReadControlValue() override;
};
