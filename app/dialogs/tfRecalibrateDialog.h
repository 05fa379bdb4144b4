// The part the constraint dialogs share: their closing group with the box
// that asks to calibrate again once the constraint is added, and the flag
// that box leaves when the dialog is accepted.
#pragma once

#include "toolkit/widgets/CgdModalWidget.h"

class CgdCheckBox;

class tfRecalibrateDialog : public CgdModalWidget {
public:
    // Every bound control shows its value at once.
    void AfterCreate() override;
    // Takes the box's state as the recalibrate flag.
    bool CanOk() override;
    bool GetRecalibrate() const { return m_recalibrate; }

protected:
    // The group (its label id follows the group's) holding the box, bound to
    // the locator kernel's recalibrate value.
    void AddRecalibrateGroup(CgdWidget* box, int groupId, int boxId);
    // Lays the groups of the box out and stacks them one under the other,
    // the box sized around them: its layout only measures them.
    static void StackGroups(CgdWidget* box);

private:
    // A child of the dialog: the widget tree deletes it.
    CgdCheckBox* m_recalibrateBox = nullptr;
    bool m_recalibrate = false;
};
