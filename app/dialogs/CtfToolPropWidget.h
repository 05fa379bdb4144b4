// The tool property panel: one page per tool type, built once, of which the
// page of the active tool shows ("No properties", key 0, at first). The
// panel holds no tool state: every request of its widgets carries the tool
// type whose record the sub-kernel answers from.
#pragma once

#include "toolkit/widgets/CgdWidgetSet.h"

#include <cstdint>

class CtfToolPropWidget : public CgdWidgetSet {
public:
    static constexpr std::int32_t kNoPropertiesKey = 0;

    const char* GetClassName() const override { return "CtfToolPropWidget"; }
    // True when the shown page changed.
    virtual bool ShowPage(std::int32_t key);
    virtual std::int32_t GetPage() const { return GetCurrentChild(); }
    // The tool type of the active tool (0 without an application tool); an
    // active manipulator answers for itself; face selection in the texturing
    // step answers the neighbour selection.
    std::int32_t GetDataContext() const;
    std::int32_t GetContext() const override { return GetDataContext(); }

    void OnCreated() override;
    // How often a changed page asked its bar for a new layout.
    int GetRelayoutCount() const { return m_relayouts; }

protected:
    virtual void BuildPages();

private:
    // The bar that holds the panel takes the new page's width.
    void RelayoutBar();
    int m_relayouts = 0;
};
