// The number of decimals with which a double edit or label writes its value.
#pragma once

#include "foundation/text/CqvString.h"

class CqvEditableMantissa {
public:
    virtual ~CqvEditableMantissa();
    int GetDecimals() const { return decimals; }
    // A negative count is ignored.
    void SetDecimals(int count);
    // "%.<decimals>lf".
    CqvString GetFormat() const;
    // The value written with that format.
    CqvString FormatValue(double value) const;

protected:
    int decimals = 3;
};
