// The owner-drawn radio button: checked while the choice served for its data
// id equals its own parameter; a click sends that parameter as the choice.
#pragma once

#include "toolkit/widgets/CgdButton.h"

class CgdRadioButton : public CgdButton {
public:
    CgdRadioButton();
    ~CgdRadioButton() override;
    const char* GetClassName() const override { return "CgdRadioButton"; }

    int GetButtonKind() const override { return pushLike ? 6 : 8; }
    void Click() override;
    void UpdateLayout() override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Refresh(std::uint32_t mask) override;

protected:
    bool StoreValue() override;
};
