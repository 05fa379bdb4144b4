// Decides whether a typed text is a well-formed number of its kind. The
// bounds serve the edit; the checks here use only the sign of the minimum.
#pragma once

#include "foundation/text/CqvString.h"

class CqvValidator {
public:
    CqvValidator() = default;
    virtual ~CqvValidator();
    // The base accepts every text.
    virtual bool Validate(const CqvString& text);

    void SetRange(double minimum, double maximum) {
        min = minimum;
        max = maximum;
    }
    void SetMin(double minimum) { min = minimum; }
    void SetMax(double maximum) { max = maximum; }
    double GetMin() const { return min; }
    double GetMax() const { return max; }

protected:
    // The sign step on a working copy: false refuses the text; a passing
    // leading minus is removed from work.
    bool CheckSign(CqvString& work) const;
    // The whole-number check of the text after its sign step.
    bool CheckInteger(const CqvString& text) const;
    // The fixed-point check (no exponent) of the text after its sign step.
    bool CheckDecimal(const CqvString& text) const;

    double min = 0.0;
    double max = 0.0;
};
