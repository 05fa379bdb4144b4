// An edit field for a real number shown with a fixed number of decimals.
#pragma once

#include "toolkit/controls/CbnEdit.h"

class CbnDoubleEdit : public CbnEdit {
public:
    using CbnEdit::CbnEdit;

    void SetDecimals(int decimals) { m_decimals = decimals < 0 ? 0 : (decimals > 15 ? 15 : decimals); }
    int GetDecimals() const { return m_decimals; }

protected:
    void FormatValue() override;
    void ParseValue(const CqvString& text) override;

private:
    int m_decimals = 2;
};
