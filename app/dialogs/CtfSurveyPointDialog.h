// Asks for the known coordinates of the selected locator, made a survey
// point, and whether to calibrate again once the point is added.
#pragma once

#include "app/dialogs/tfRecalibrateDialog.h"

class CpfWnd;

class CtfSurveyPointDialog : public tfRecalibrateDialog {
public:
    static constexpr int kNameId = 13;
    static constexpr int kFirstCoordinateId = 16;
    static constexpr int kRecalibrateBoxId = 21;

    const char* GetClassName() const override { return "CtfSurveyPointDialog"; }
    void OnCreated() override;

    // Runs the dialog (330 x 130, "Survey Point"): true on OK, with the flag.
    static bool Run(CpfWnd* parent, bool& recalibrate);
};
