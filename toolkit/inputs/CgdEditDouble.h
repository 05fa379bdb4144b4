// An edit of a real number written with a fixed number of decimals.
#pragma once

#include "toolkit/inputs/CgdEdit.h"
#include "toolkit/controls/CqvEditableMantissa.h"

class CgdEditDouble : public CgdEdit, public CqvEditableMantissa {
public:
    CgdEditDouble();
    const char* GetClassName() const override { return "CgdEditDouble"; }
    void SetValue(double value) override;
    double GetValue() override;
    void ReadControlValue() override;
    void WriteControlValue() override;
};
