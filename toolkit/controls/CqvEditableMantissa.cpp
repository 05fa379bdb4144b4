/*
 * Writes doubles with the stored number of decimals, or builds the matching format string.
 */
#include "toolkit/controls/CqvEditableMantissa.h"

CqvEditableMantissa::~CqvEditableMantissa() = default;

void CqvEditableMantissa::SetDecimals(int count) {
    if (count >= 0)
        decimals = count;
}

CqvString CqvEditableMantissa::GetFormat() const {
    CqvString format;
    // The doubled percent sign yields a single one: 3 decimals give "%.3lf".
    format.Format("%%.%dlf", decimals);
    return format;
}

CqvString CqvEditableMantissa::FormatValue(double value) const {
    CqvString text;
    text.Format("%.*f", decimals, value);
    return text;
}
