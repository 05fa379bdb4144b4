// An edit of free text bound to a string; it never has a spin button.
#pragma once

#include "toolkit/inputs/CgdEdit.h"

class CgdEditString : public CgdEdit {
public:
    const char* GetClassName() const override { return "CgdEditString"; }
    CgdWidget* CreateSpinButton() override { return nullptr; }
    void ReadControlValue() override;
    void WriteControlValue() override;
};
