// Asks for the known coordinates of the selected locator, made a survey
// point, and whether to calibrate again once the point is added.
#pragma once

#include "toolkit/CgdModalWidget.h"

class CgdCheckBox;
class CpfWnd;

class CtfSurveyPointDialog : public CgdModalWidget {
public:
    static constexpr int kNameId = 13;
    static constexpr int kFirstCoordinateId = 16;
    static constexpr int kRecalibrateBoxId = 21;

    const char* GetClassName() const override { return "CtfSurveyPointDialog"; }
    void OnCreated() override;
    void AfterCreate() override;
    // Takes the box's state as the recalibrate flag.
    bool CanOk() override;
    bool GetRecalibrate() const { return m_recalibrate; }

    // Runs the dialog (330 x 130, "Survey Point"): true on OK, with the flag.
    static bool Run(CpfWnd* parent, bool& recalibrate);

private:
    // A child of the dialog: the widget tree deletes it.
    CgdCheckBox* m_recalibrateBox = nullptr;
    bool m_recalibrate = false;
};
