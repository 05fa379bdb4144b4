/*
 * Copies an answered string into the edit's text and the typed text back into the request, without
 * conversion.
 */
#include "toolkit/controls/CbnStringEdit.h"

#include "kernel/data/CqvDataControl.h"

void CbnStringEdit::FormatValue() {
    const CqvDataControl* control = GetCurrentControl();
    if (control && control->HasString())
        m_text = control->GetString();
}

void CbnStringEdit::ParseValue(const CqvString& text) {
    if (CqvDataControl* control = GetCurrentControl())
        control->SetString(text);
}
