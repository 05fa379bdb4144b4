/*
 * Sets the scroll-bar styles for both directions at construction.
 */
#include "toolkit/widgets/Cgd2DWidget.h"

Cgd2DWidget::Cgd2DWidget() {
    SetOptionFlag(false);
    ModifyStyle(0, kHorzScroll | kVertScroll | kSmallBars);
}

Cgd2DWidget::~Cgd2DWidget() = default;
