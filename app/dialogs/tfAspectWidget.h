// An owner-drawn widget that also follows the enabled and visible answers of
// its data id: the widgets' own refresh takes only the value, so a bound
// control would stay enabled and shown whatever its sub-kernel answers.
#pragma once

#include "kernel/data/CqvDataControl.h"

#include <cstdint>

template <class Widget> class tfAspectWidget : public Widget {
public:
    using Widget::Widget;

    void Refresh(std::uint32_t mask) override {
        Widget::Refresh(mask);
        CqvDataControl* control = this->GetCurrentControl();
        if (control == nullptr)
            return;
        if (control->IsUnserved()) {
            this->SetEnabled(false);
        } else if (mask & CqvDataControl::kAspectEnabled) {
            this->SetEnabled(control->IsEnabled());
        }
        if ((mask & CqvDataControl::kAspectVisible) && control->HasVisible())
            this->SetVisible(control->IsVisible());
    }
};
