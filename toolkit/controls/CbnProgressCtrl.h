// A progress bar bound to a whole number: it shows the answered position
// within the answered range, and is the framework's progress interface.
#pragma once

#include "toolkit/controls/CbnNativeControlT.h"
#include "toolkit/controls/CqvProgressCtrl.h"

#include <QProgressBar>

class CbnProgressCtrl : public CbnNativeControlT<QProgressBar>, public CqvProgressCtrl {
public:
    explicit CbnProgressCtrl(QWidget* parent = nullptr);

    void UpdateValue() override;
    // A progress bar holds nothing the user set.
    bool StoreValue() override { return false; }

    void SetRange(std::int16_t lower, std::int16_t upper) override;
    // Like the native bar, a position outside the range goes to its nearest end.
    void SetPos(int position) override;
};
