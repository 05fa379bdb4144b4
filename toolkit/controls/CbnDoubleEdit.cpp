/*
 * Shows an answered double with the set number of decimals and stores typed text as a double.
 */
#include "toolkit/controls/CbnDoubleEdit.h"

#include "kernel/data/CqvDataControl.h"

#include <cstdlib>

void CbnDoubleEdit::FormatValue() {
    const CqvDataControl* control = GetCurrentControl();
    if (control && control->HasDouble())
        m_text.Format("%.*f", m_decimals, control->GetDouble());
}

// strtod stops at the first character it cannot use: "1.5x" stores 1.5.
void CbnDoubleEdit::ParseValue(const CqvString& text) {
    if (CqvDataControl* control = GetCurrentControl())
        control->SetDouble(std::strtod(text.ToCharString(), nullptr));
}
