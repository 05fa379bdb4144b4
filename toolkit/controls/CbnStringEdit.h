// An edit field for a text value.
#pragma once

#include "toolkit/controls/CbnEdit.h"

class CbnStringEdit : public CbnEdit {
public:
    using CbnEdit::CbnEdit;

protected:
    void FormatValue() override;
    void ParseValue(const CqvString& text) override;
};
