// Asks for the type of a planar constraint on the selected locators and
// whether to calibrate again once it is added.
#pragma once

#include "app/dialogs/tfRecalibrateDialog.h"

class CpfWnd;

class CtfPlanarConstraintDialog : public tfRecalibrateDialog {
public:
    static constexpr int kTypeComboId = 13;
    static constexpr int kRecalibrateBoxId = 16;

    const char* GetClassName() const override { return "CtfPlanarConstraintDialog"; }
    void OnCreated() override;

    // Runs the dialog (330 x 97, "Planar constraint"): true on OK, with the flag.
    static bool Run(CpfWnd* parent, bool& recalibrate);
};
