// A property page: it refreshes its widgets each time it becomes the active
// page, and it can be left only when the group of the widget that had the
// focus accepted its values.
#pragma once

#include "toolkit/dialogs/CbnPage.h"

class CbnPropertyPage : public CbnPage {
public:
    using CbnPage::CbnPage;

    bool OnSetActive() override;
    bool OnKillActive() override;
};
