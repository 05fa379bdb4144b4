/*
 * Copies strings between the current request and m_text unchanged, while captions go through
 * tkLabelText before they are shown.
 */
#include "toolkit/controls/CbnStaticString.h"

#include "toolkit/core/tkDialogItems.h"
#include "toolkit/core/tkQtText.h"

#include "kernel/data/CqvDataControl.h"

void CbnStaticString::SetLabelText(const CqvString& text) {
    if (GetDataId() < 0)
        setText(tkLabelText(tkToQString(text)));
}

// An item index of 0 or more is the label id; otherwise the control id is.
std::int32_t CbnStaticString::GetDefaultLabelId() const {
    return GetItemIndex() >= 0 ? GetItemIndex() : GetControlId();
}

void CbnStaticString::FormatValue() {
    const CqvDataControl* control = GetCurrentControl();
    if (control && control->HasString())
        m_text = control->GetString();
}

void CbnStaticString::ParseValue(const CqvString& text) {
    if (CqvDataControl* control = GetCurrentControl())
        control->SetString(text);
}
