// A label showing an answered whole number.
#pragma once

#include "toolkit/controls/CbnStatic.h"

class CbnStaticInteger : public CbnStatic {
public:
    using CbnStatic::CbnStatic;

protected:
    void FormatValue() override;
    void ParseValue(const CqvString& text) override;
};
