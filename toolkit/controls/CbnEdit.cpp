/*
 * Keeps the line edit in step with m_text, the text last formatted from an answer. UpdateValue
 * clears m_text, lets the derived FormatValue fill it and shows the result. StoreValue compares
 * the field with m_text and hands a differing text to ParseValue.
 */
#include "toolkit/controls/CbnEdit.h"

#include "toolkit/core/tkQtText.h"

#include "kernel/data/CqvDataControl.h"

#include <QKeyEvent>

CbnEdit::CbnEdit(QWidget* parent) : CbnNativeControlT<QLineEdit>(parent) {
    // textEdited fires when the user edits but not on setText, so a refresh does not send through
    // here.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_commitOnChange)
            SendToServer();
        SetDirty(true);
        update();
    });
}

bool CbnEdit::SelectAllText() {
    selectAll();
    return true;
}

void CbnEdit::BeginRefresh() {
    m_text = CqvString();
    setText(QString());
    selectAll();
}

void CbnEdit::UpdateValue() {
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    if (control->HasReadOnly())
        setReadOnly(control->IsReadOnly());
    // Cleared first because FormatValue may leave it untouched; an unserved answer then shows an
    // empty field.
    m_text = CqvString();
    if (!control->IsUnserved())
        FormatValue();
    const QString shown = tkToQString(m_text);
    if (text() != shown)
        setText(shown);
}

bool CbnEdit::StoreValue() {
    const CqvString current = tkFromQString(text());
    if (isReadOnly() || current == m_text)
        return false;
    ParseValue(current);
    return true;
}

void CbnEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        SendToServer();
        SelectAllText();
    }
    CbnNativeControlT<QLineEdit>::keyPressEvent(event);
}

void CbnEdit::OnFocusLost() {
    SendToServer();
}
