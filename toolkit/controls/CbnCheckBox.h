// A check box bound to a boolean or choice; a mixed answer shows the third,
// indeterminate state and stores nothing until the user changes it.
#pragma once

#include "toolkit/controls/CbnNativeControlT.h"
#include "toolkit/core/CqvLabeledWidget.h"

#include <QCheckBox>

class CbnCheckBox : public CbnNativeControlT<QCheckBox>, public CqvLabeledWidget {
public:
    explicit CbnCheckBox(QWidget* parent = nullptr);

    void SetLabelText(const CqvString& text) override;
    std::int32_t GetDefaultLabelId() const override;
    void BeginRefresh() override;
    void UpdateValue() override;
    bool StoreValue() override;
};
