// The mapping editor's scale field: a real-number edit that tells its parent
// about its value as the child-event codes of the editor window: 0 while the
// value changes (typing, the arrow keys), 8 when Enter confirms it and 9 when
// the field loses the focus.
#pragma once

#include "toolkit/inputs/CgdEditDouble.h"

class CtfUVScaleEdit : public CgdEditDouble {
public:
    static constexpr int kChanging = 0;
    static constexpr int kConfirmed = 8;
    static constexpr int kFocusLost = 9;

    const char* GetClassName() const override { return "CtfUVScaleEdit"; }
    // Shows the value without telling the parent.
    void ShowValue(double value);

    void OnTextChanged() override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void OnLostFocus(CqvPane* other) override;

private:
    bool quiet = false;
};
