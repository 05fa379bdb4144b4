// A command widget that also shows several data ids at once: requests for the
// ids its multidata handler serves are answered by the handler, all others by
// the ordinary command widget.
#pragma once

#include "toolkit/core/CbnCommandWidget.h"
#include "toolkit/core/CqvMultidataHandler.h"

class CbnMultidataCommander : public CbnCommandWidget, public CqvMultidataHandler {
public:
    ~CbnMultidataCommander() override;

    std::int32_t GetItemIndex(std::int32_t dataId = -1) const override;
    bool IsItemIndex(std::int32_t dataId, std::int32_t index) const override;
    bool IsAnswered(std::int32_t dataId, std::int32_t index) const override;
    void Refresh(std::uint32_t mask) override;

    CqvWidgetServer* GetWidgetServer() override { return CqvWidget::GetWidgetServer(); }
    CqvWidget* GetWidget() override { return this; }
    CqvDataControl* GetControl() override { return GetCurrentControl(); }
    using CqvWidget::GetWidgetServer;
};
