// Asks for the type of a planar constraint on the selected locators and
// whether to calibrate again once it is added.
#pragma once

#include "toolkit/CgdModalWidget.h"

class CgdCheckBox;
class CpfWnd;

class CtfPlanarConstraintDialog : public CgdModalWidget {
public:
    static constexpr int kTypeComboId = 13;
    static constexpr int kRecalibrateBoxId = 16;

    const char* GetClassName() const override { return "CtfPlanarConstraintDialog"; }
    void OnCreated() override;
    void AfterCreate() override;
    // Takes the box's state as the recalibrate flag.
    bool CanOk() override;
    bool GetRecalibrate() const { return m_recalibrate; }

    // Runs the dialog (330 x 97, "Planar constraint"): true on OK, with the flag.
    static bool Run(CpfWnd* parent, bool& recalibrate);

private:
    // A child of the dialog: the widget tree deletes it.
    CgdCheckBox* m_recalibrateBox = nullptr;
    bool m_recalibrate = false;
};
