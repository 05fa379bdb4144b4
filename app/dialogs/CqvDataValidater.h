// The part of every settings page and option dialog that tells the user why a
// sub-kernel refused a typed value: the first open window that edits the
// refused value shows the kernel's message and puts its editor back on the
// value that was kept.
#pragma once

#include "kernel/data/CqvSubscriber.h"

#include <cstdint>

class CqvWidget;

class CqvDataValidater : public CqvSubscriber {
public:
    CqvDataValidater();
    ~CqvDataValidater() override;

    void Notify(CqvNotifier& notifier) override;
    // The widget of this window that edits the data id; null when none.
    virtual CqvWidget* FindWidget(std::int32_t dataId) = 0;
};
