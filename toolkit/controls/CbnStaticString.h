// A label showing an answered text; without a data id its caption comes from
// the message catalogue.
#pragma once

#include "toolkit/controls/CbnStatic.h"
#include "toolkit/core/CqvLabeledWidget.h"

class CbnStaticString : public CbnStatic, public CqvLabeledWidget {
public:
    using CbnStatic::CbnStatic;

    // Only while no data id is bound: a bound label shows its value.
    void SetLabelText(const CqvString& text) override;
    std::int32_t GetDefaultLabelId() const override;

protected:
    void FormatValue() override;
    void ParseValue(const CqvString& text) override;
};
