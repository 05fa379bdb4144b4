// A check box drawn from two rows of pictures, unchecked and checked.
#pragma once

#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/inputs/CgdTriStateBitmapHandler.h"

class CgdBitmapCheckBox : public CgdCheckBox, public CgdTriStateBitmapHandler {
public:
    CgdBitmapCheckBox();
    ~CgdBitmapCheckBox() override;
    const char* GetClassName() const override { return "CgdBitmapCheckBox"; }
    int GetButtonKind() const override { return 1; }
    const CqvBitmapInfo* GetStateImage(std::uint32_t drawState) const override {
        return GetBitmap(drawState);
    }
    void UpdateLayout() override {}
};
