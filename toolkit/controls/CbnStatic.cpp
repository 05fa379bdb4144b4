/*
 * Shows what a derived FormatValue puts into m_text, which is cleared before each update so that
 * an unserved answer gives an empty label.
 */
#include "toolkit/controls/CbnStatic.h"

#include "toolkit/core/tkQtText.h"

#include "kernel/data/CqvDataControl.h"

void CbnStatic::BeginRefresh() {
    m_text = CqvString();
    setText(QString());
}

void CbnStatic::UpdateValue() {
    const CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    m_text = CqvString();
    if (!control->IsUnserved())
        FormatValue();
    setText(tkToQString(m_text));
}
