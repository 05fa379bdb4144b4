// A label that shows an answered value as text and sends nothing.
#pragma once

#include "toolkit/controls/CbnNativeControlT.h"

#include "foundation/text/CqvString.h"

#include <QLabel>

class CbnStatic : public CbnNativeControlT<QLabel> {
public:
    explicit CbnStatic(QWidget* parent = nullptr) : CbnNativeControlT<QLabel>(parent) {}

    void BeginRefresh() override;
    void UpdateValue() override;
    bool StoreValue() override { return false; }

protected:
    // Fills m_text from the current request's answer; nothing by default.
    virtual void FormatValue() {}
    // Writes the text as a value into the current request; nothing by default.
    virtual void ParseValue(const CqvString&) {}

    CqvString m_text;
};
