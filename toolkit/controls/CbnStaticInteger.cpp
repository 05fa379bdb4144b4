/*
 * Formats an answered integer for the label and parses text with the integer edit's parser, so
 * both follow the same rules for signs and bounds.
 */
#include "toolkit/controls/CbnStaticInteger.h"

#include "toolkit/controls/CbnIntegerEdit.h"

#include "kernel/data/CqvDataControl.h"

#include <string>

void CbnStaticInteger::FormatValue() {
    const CqvDataControl* control = GetCurrentControl();
    if (control && control->HasInt())
        m_text = CqvString(std::to_string(control->GetInt()).c_str());
}

void CbnStaticInteger::ParseValue(const CqvString& text) {
    if (CqvDataControl* control = GetCurrentControl())
        control->SetInt(CbnIntegerEdit::ParseInteger(text));
}
