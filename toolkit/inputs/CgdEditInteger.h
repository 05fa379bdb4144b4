// An edit of a whole number; out-of-range text is refused on validation.
#pragma once

#include "toolkit/inputs/CgdEdit.h"

class CgdEditInteger : public CgdEdit {
public:
    CgdEditInteger();
    const char* GetClassName() const override { return "CgdEditInteger"; }
    void SetValue(double value) override;
    double GetValue() override;
    bool Validate() override;
    void ReadControlValue() override;
    void WriteControlValue() override;
    // The names the label and edit family also go by.
    void UpdateTextFromControl() { ReadControlValue(); }
    void FillControlFromText() { WriteControlValue(); }
};
