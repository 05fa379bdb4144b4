// The base of the scrollable 2-D views (image view, film strip): a widget
// that shows thin scroll bars while its content is wider or taller than the
// client area, and through which no background bitmap is searched.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

class Cgd2DWidget : public CgdWidget {
public:
    Cgd2DWidget();
    ~Cgd2DWidget() override;
    const char* GetClassName() const override { return "Cgd2DWidget"; }
};
