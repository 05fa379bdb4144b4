// An edit field for a whole number.
#pragma once

#include "toolkit/controls/CbnEdit.h"

#include <cstdint>

class CbnIntegerEdit : public CbnEdit {
public:
    using CbnEdit::CbnEdit;

    // The leading decimal number of the text (blanks and a sign first), 0 when
    // it has no digits; beyond the 32-bit range it stops at the nearer bound.
    static std::int32_t ParseInteger(const CqvString& text);

protected:
    void FormatValue() override;
    void ParseValue(const CqvString& text) override;
};
