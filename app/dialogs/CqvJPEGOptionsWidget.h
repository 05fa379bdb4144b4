// The JPEG writing settings (quality, smoothing, progressive, optimised
// coding) as a modal widget with a "Tell me more" panel, and the zones object
// behind such panels: the text of the zone under the mouse goes into a label.
#pragma once

#include "app/dialogs/CqvDataValidater.h"
#include "foundation/geometry/CqvRect.h"
#include "toolkit/widgets/CgdModalWidget.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class CgdExtendedStatic;
class CpfWnd;
class CtkDialog;

class CqvMouseOverDetailsWidget {
public:
    virtual ~CqvMouseOverDetailsWidget() = default;
    virtual void Init(CgdWidget* label, std::int32_t defaultId);
    // The rectangle (screen pixels) grown by 4 pixels on every side.
    virtual void AddZone(const CqvRect& rect, std::int32_t textId);
    virtual void AddZoneForWidget(std::int32_t textId, CgdWidget* widget);
    virtual void AddZoneForWidgets(std::int32_t textId, std::initializer_list<CgdWidget*> widgets);
    // The point in screen pixels: the first zone that holds it names the text.
    virtual void OnMouseMove(const CqvPoint& point);

    const std::vector<std::pair<CqvRect, std::int32_t>>& GetZones() const { return m_zones; }

private:
    CgdWidget* m_label = nullptr;
    std::int32_t m_defaultId = -1;
    std::vector<std::pair<CqvRect, std::int32_t>> m_zones;
};

class CqvJPEGOptionsWidget : public CgdModalWidget, public CqvDataValidater {
public:
    // Without standard buttons the widget sits in a window that has its own.
    explicit CqvJPEGOptionsWidget(bool standardButtons = true) : m_standardButtons(standardButtons) {}
    const char* GetClassName() const override { return "CqvJPEGOptionsWidget"; }
    void OnCreated() override;
    void AfterCreate() override;
    void OnMouseMove(const CqvToolEvent& event) override;
    CqvWidget* FindWidget(std::int32_t dataId) override;

    CqvMouseOverDetailsWidget& GetDetails() { return m_details; }
    CgdExtendedStatic* GetDetailsLabel() const { return m_label; }

    // Shows the JPEG options over the stored values: 1 OK, 0 Cancel, -1 when
    // it could not be shown.
    static int Run(CpfWnd* parent);
    // Called once each window runs (tests answer it from here).
    using ShownHook = std::function<void(CqvJPEGOptionsWidget&, CtkDialog&)>;
    static void SetShownHook(ShownHook hook);

private:
    bool m_standardButtons;
    CqvMouseOverDetailsWidget m_details;
    CgdExtendedStatic* m_label = nullptr;
};
