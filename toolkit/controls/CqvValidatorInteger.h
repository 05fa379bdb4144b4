// Accepts the texts of whole numbers that fit 32 bits.
#pragma once

#include "toolkit/controls/CqvValidator.h"

class CqvValidatorInteger : public CqvValidator {
public:
    CqvValidatorInteger();
    bool Validate(const CqvString& text) override;
};
