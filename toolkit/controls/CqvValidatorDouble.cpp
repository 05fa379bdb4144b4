/*
 * Splits the text at its first "e" and hands the two parts to the base's decimal and whole-number
 * checks.
 */
#include "toolkit/controls/CqvValidatorDouble.h"

#include <limits>

CqvValidatorDouble::CqvValidatorDouble() {
    SetRange(-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
}

bool CqvValidatorDouble::Validate(const CqvString& text) {
    const int e = text.Find(CqvString("e"));
    if (e < 0)
        return CheckDecimal(text);
    if (!CheckDecimal(text.Left(e)))
        return false;
    // The exponent may carry a minus sign whatever the minimum.
    const double kept = min;
    // A negative minimum lets CheckSign pass the exponent of "1e-5".
    min = -1.0;
    const bool ok = CheckInteger(text.Mid(e + 1));
    min = kept;
    return ok;
}
