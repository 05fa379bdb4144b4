// A radio button drawn from two rows of pictures, unchecked and checked.
#pragma once

#include "toolkit/inputs/CgdRadioButton.h"
#include "toolkit/inputs/CgdTriStateBitmapHandler.h"

class CgdBitmapRadioButton : public CgdRadioButton, public CgdTriStateBitmapHandler {
public:
    CgdBitmapRadioButton();
    ~CgdBitmapRadioButton() override;
    const char* GetClassName() const override { return "CgdBitmapRadioButton"; }
    int GetButtonKind() const override { return 2; }
    const CqvBitmapInfo* GetStateImage(std::uint32_t drawState) const override {
        return GetBitmap(drawState);
    }
    void UpdateLayout() override {}
};
