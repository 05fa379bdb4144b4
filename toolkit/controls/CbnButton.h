// A push button that runs the command bound to its data id when clicked.
#pragma once

#include "toolkit/controls/CbnNativeControlT.h"
#include "toolkit/core/CqvLabeledWidget.h"

#include <QPushButton>

class CbnButton : public CbnNativeControlT<QPushButton>, public CqvLabeledWidget {
public:
    explicit CbnButton(QWidget* parent = nullptr);

    void SetLabelText(const CqvString& text) override;
    std::int32_t GetDefaultLabelId() const override;

    virtual void OnClicked();
};
