// The flat collapse button of a multi-choice button: 12 pixels thick, lying
// across (state 0) or down (state 1); a click hides it and collapses its owner.
#pragma once

#include "toolkit/widgets/CgdBitmapButton.h"

class CgdMultiChoiceButtonData;

class CgdMCBCollapseButton : public CgdBitmapButton {
public:
    CgdMCBCollapseButton();
    ~CgdMCBCollapseButton() override;
    const char* GetClassName() const override { return "CgdMCBCollapseButton"; }

    void SetOwner(CgdMultiChoiceButtonData* data) { owner = data; }
    CgdMultiChoiceButtonData* GetOwner() const { return owner; }
    void SetLength(int pixels) { length = pixels; }
    int GetLength() const { return length; }
    int GetThickness() const { return thickness; }
    // Takes the pictures of the state; the caller resizes the button to the answer.
    CqvSize ApplyState(int state);

    void OnCreated() override;
    void Click() override;

private:
    CgdMultiChoiceButtonData* owner = nullptr;
    int thickness = 12;
    int length = 0;
};
