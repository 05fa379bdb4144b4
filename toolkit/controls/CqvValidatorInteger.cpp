/*
 * Sets the signed 32-bit bounds and leaves the checking to CheckInteger.
 */
#include "toolkit/controls/CqvValidatorInteger.h"

CqvValidatorInteger::CqvValidatorInteger() {
    SetRange(-2147483648.0, 2147483647.0);
}

bool CqvValidatorInteger::Validate(const CqvString& text) {
    return CheckInteger(text);
}
