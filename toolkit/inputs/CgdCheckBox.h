// The owner-drawn check box: a button whose click toggles a checked state
// bound to a data id.
#pragma once

#include "toolkit/widgets/CgdButton.h"

class CgdCheckBox : public CgdButton {
public:
    CgdCheckBox();
    ~CgdCheckBox() override;
    const char* GetClassName() const override { return "CgdCheckBox"; }

    int GetButtonKind() const override { return pushLike ? 6 : 4; }
    void Click() override;
    void UpdateLayout() override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Refresh(std::uint32_t mask) override;

protected:
    bool StoreValue() override;
};
