// A label that shows the string its data id answers.
#pragma once

#include "toolkit/widgets/CgdStatic.h"

class CgdStaticString : public CgdStatic {
public:
    const char* GetClassName() const override { return "CgdStaticString"; }
    // Takes the answered string as it is: no resize, no relayout.
    void ReadControlValue() override;
    // The name the other label and edit code uses for the same step.
    void SetTextFromControl() { ReadControlValue(); }
};
