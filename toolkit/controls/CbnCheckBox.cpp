/*
 * Maps a data control's answer onto a Qt check box and back. BeginRefresh clears the box,
 * UpdateValue shows the answer, and a user's click ends in SendToServer. Changes made by code run
 * under a signal blocker, so they do not look like user input to connected slots.
 */
#include "toolkit/controls/CbnCheckBox.h"

#include "toolkit/core/tkQtText.h"

#include "kernel/data/CqvDataControl.h"

#include <QSignalBlocker>

CbnCheckBox::CbnCheckBox(QWidget* parent) : CbnNativeControlT<QCheckBox>(parent) {
    connect(this, &QCheckBox::clicked, this, [this] {
        // A click out of the mixed state decides it: the box becomes a plain one.
        if (isTristate()) {
            // Read the state before leaving tristate. Qt has already advanced it when clicked
            // arrives, so a click on the mixed state finds it checked.
            const bool on = checkState() != Qt::Unchecked;
            QSignalBlocker block(this);
            setTristate(false);
            setChecked(on);
        }
        SendToServer();
    });
}

void CbnCheckBox::SetLabelText(const CqvString& text) {
    setText(tkToQString(text));
}

std::int32_t CbnCheckBox::GetDefaultLabelId() const {
    return GetItemIndex() >= 0 ? GetItemIndex() : GetControlId();
}

void CbnCheckBox::BeginRefresh() {
    QSignalBlocker block(this);
    setTristate(false);
    setChecked(false);
}

void CbnCheckBox::UpdateValue() {
    const CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    QSignalBlocker block(this);
    if (control->IsUnserved()) {
        setTristate(false);
        setChecked(false);
        return;
    }
    // A read-only answer is shown as the mixed state, whatever value comes with it.
    if (control->HasReadOnly() && control->IsReadOnly()) {
        setTristate(true);
        setCheckState(Qt::PartiallyChecked);
        return;
    }
    int value = 0;
    // A boolean answer wins over a choice; any choice other than 0 ticks the box, and with neither
    // it stays clear.
    if (control->HasBool())
        value = control->GetBool() ? 1 : 0;
    else if (control->HasChoice())
        value = control->GetChoice();
    setTristate(false);
    setChecked(value != 0);
}

bool CbnCheckBox::StoreValue() {
    CqvDataControl* control = GetCurrentControl();
    if (!control || checkState() == Qt::PartiallyChecked)
        return false;
    // Both forms are written, so the control holds the same answer as choice and as boolean.
    control->SetChoice(isChecked() ? 1 : 0);
    control->SetBool(isChecked());
    return true;
}
