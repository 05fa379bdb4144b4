// A framed container whose box layout sizes it around its buttons.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

class CgdButtonGroup : public CgdWidget {
public:
    CgdButtonGroup();
    ~CgdButtonGroup() override;
    const char* GetClassName() const override { return "CgdButtonGroup"; }
    void UpdateLayout() override;
};
