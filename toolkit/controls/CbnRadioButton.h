// A radio button that stands for its parameter: checked when the answered
// choice is that parameter; a click sends the parameter as the choice.
#pragma once

#include "toolkit/controls/CbnNativeControlT.h"
#include "toolkit/core/CqvLabeledWidget.h"

#include <QRadioButton>

class CbnRadioButton : public CbnNativeControlT<QRadioButton>, public CqvLabeledWidget {
public:
    explicit CbnRadioButton(QWidget* parent = nullptr);

    void SetLabelText(const CqvString& text) override;
    std::int32_t GetDefaultLabelId() const override;
    void BeginRefresh() override;
    void UpdateValue() override;
    bool StoreValue() override;
};
