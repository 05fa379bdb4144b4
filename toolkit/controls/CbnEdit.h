// Base of the edit fields bound to a data id: the text shown is the reference
// for "changed", so a refresh that changes nothing keeps caret and selection,
// and only a text the user changed is sent (on Enter and focus loss, or at
// every change when asked).
#pragma once

#include "toolkit/controls/CbnNativeControlT.h"

#include "foundation/text/CqvString.h"

#include <QLineEdit>

class CbnEdit : public CbnNativeControlT<QLineEdit> {
public:
    explicit CbnEdit(QWidget* parent = nullptr);

    void SetCommitOnChange(bool on) { m_commitOnChange = on; }
    bool GetCommitOnChange() const { return m_commitOnChange; }
    const CqvString& GetText() const { return m_text; }

    bool SelectAllText() override;
    void BeginRefresh() override;
    void UpdateValue() override;
    bool StoreValue() override;

protected:
    // Fills the text from the current request's answer.
    virtual void FormatValue() = 0;
    // Writes the text as a value into the current request.
    virtual void ParseValue(const CqvString& text) = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void OnFocusLost() override;

    CqvString m_text;

private:
    bool m_commitOnChange = false;
};
