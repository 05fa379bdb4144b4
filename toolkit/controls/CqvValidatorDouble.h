// Accepts the texts of real numbers in fixed-point form with at most six
// decimals, optionally followed by a lower-case "e" and a whole exponent.
#pragma once

#include "toolkit/controls/CqvValidator.h"

class CqvValidatorDouble : public CqvValidator {
public:
    CqvValidatorDouble();
    bool Validate(const CqvString& text) override;
};
