/*
 * Derives the checked state from the answer: BeginRefresh unchecks the button, then UpdateValue
 * compares a choice or pointer with the parameter, or takes a bool as it is.
 */
#include "toolkit/controls/CbnRadioButton.h"

#include "toolkit/core/tkQtText.h"

#include "kernel/data/CqvDataControl.h"

#include <QSignalBlocker>

#include <cstdint>

CbnRadioButton::CbnRadioButton(QWidget* parent) : CbnNativeControlT<QRadioButton>(parent) {
    // The answers decide which button of a set is checked, not Qt's grouping.
    setAutoExclusive(false);
    // Qt has already toggled the button when clicked arrives. With exclusivity off, a click on a
    // checked button would uncheck it, so it is checked again before sending.
    connect(this, &QRadioButton::clicked, this, [this] {
        QSignalBlocker block(this);
        setChecked(true);
        SendToServer();
    });
}

void CbnRadioButton::SetLabelText(const CqvString& text) {
    setText(tkToQString(text));
}

// An item index of 0 or more goes before the control id.
std::int32_t CbnRadioButton::GetDefaultLabelId() const {
    return GetItemIndex() >= 0 ? GetItemIndex() : GetControlId();
}

void CbnRadioButton::BeginRefresh() {
    QSignalBlocker block(this);
    setChecked(false);
}

void CbnRadioButton::UpdateValue() {
    const CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    bool on = false;
    if (!control->IsUnserved()) {
        // The first kind present decides. With parameter 2, a choice of 1 leaves the button
        // unchecked even if a bool of true is answered too.
        if (control->HasChoice())
            on = control->GetChoice() == GetParameter();
        else if (control->HasBool())
            on = control->GetBool();
        else if (control->HasPointer())
            on = reinterpret_cast<std::intptr_t>(control->GetPointer()) == GetParameter();
    }
    QSignalBlocker block(this);
    setChecked(on);
}

bool CbnRadioButton::StoreValue() {
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return false;
    control->SetBool(isChecked());
    control->SetChoice(GetParameter());
    return true;
}
