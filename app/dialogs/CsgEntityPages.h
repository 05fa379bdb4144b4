// The pages of the scene browser's property sheets. Each is a dialog-resource
// page whose controls are bound, once per page object and only while a
// document is open, to data ids of the document's kernel; every accepted
// change is an undoable action of the kernel. Only the shown page reports a
// value that the kernel refused.
#pragma once

#include "app/dialogs/CqvDataValidater.h"
#include "toolkit/dialogs/CbnPropertyPage.h"

#include <cstdint>
#include <vector>

class CgdWidget;
class CpfQtWndHost;
class CqvWidget;

class CtfEntityPage : public CbnPropertyPage, public CqvDataValidater {
public:
    // One bound control of a page.
    struct Binding {
        enum Kind { kString, kDouble, kInteger, kCombo, kList, kCheck, kColor, kLabel };
        int control;
        Kind kind;
        std::int32_t dataId;
        std::int32_t listId = -1;
        std::int32_t component = -1;
        bool readOnly = false; // the template's read-only style
    };

    CtfEntityPage(int templateId, std::vector<Binding> bindings);
    ~CtfEntityPage() override;

    // The page base's initialisation, then the binding.
    bool InitDialog() override;
    // Binds the table once, when a document is open.
    virtual void BindControls();
    bool IsBound() const { return m_bound; }
    int GetBindCount() const { return m_bindCount; }

    // The wrapper of a control (null when not bound).
    QWidget* GetControl(int controlId) { return GetItem(controlId); }
    const std::vector<Binding>& GetBindings() const { return m_bindings; }

    void Notify(CqvNotifier& notifier) override;
    CqvWidget* FindWidget(std::int32_t dataId) override;
    void RefreshChildren(std::uint32_t mask, std::int32_t value) override;

protected:
    // Runs after the table was bound (image views, hidden controls).
    virtual void OnBound() {}
    // Owner-drawn widgets of the page that are no Qt children.
    void AddDrawnWidget(CgdWidget* widget, int controlId, std::int32_t dataId);
    const std::vector<CgdWidget*>& GetDrawnWidgets() const { return m_drawn; }

private:
    std::vector<Binding> m_bindings;
    std::vector<CqvWidget*> m_wrappers;
    std::vector<CgdWidget*> m_drawn;
    std::vector<CpfQtWndHost*> m_hosts;
    bool m_bound = false;
    int m_bindCount = 0;
};

// The distance and angle pages also follow a moved ruler and a changed unit.
class CtfMeasurePage : public CtfEntityPage {
public:
    CtfMeasurePage(int templateId, std::vector<Binding> bindings, std::vector<std::int32_t> refreshed);
    void Notify(CqvNotifier& notifier) override;

private:
    std::vector<std::int32_t> m_refreshed;
};

class CsgTransformedGeneralPage : public CtfEntityPage {
public:
    CsgTransformedGeneralPage();
};
class CsgTransformPage : public CtfEntityPage {
public:
    CsgTransformPage();
};
class CsgCubePage : public CtfEntityPage {
public:
    CsgCubePage();
};
class CsgSpherePage : public CtfEntityPage {
public:
    CsgSpherePage();
};
class CsgCylinderPage : public CtfEntityPage {
public:
    CsgCylinderPage();
};
class CsgCirclePage : public CtfEntityPage {
public:
    CsgCirclePage();
};
class CsgPlanePage : public CtfEntityPage {
public:
    CsgPlanePage();
};
class CsgCameraPage : public CtfEntityPage {
public:
    CsgCameraPage();
};
class CsgShotGeneralPage : public CtfEntityPage {
public:
    CsgShotGeneralPage();

protected:
    void OnBound() override;
};
class CsgShotCameraPage : public CtfEntityPage {
public:
    CsgShotCameraPage();
};
class CsgShotMarkersPage : public CtfEntityPage {
public:
    CsgShotMarkersPage();
};
class CsgMaterialGeneralPage : public CtfEntityPage {
public:
    CsgMaterialGeneralPage();

protected:
    void OnBound() override;
};
class Ctf2DTextureMaterialView;

// The shots the material's texture may come from, in a strip filling the page.
class CsgMaterialShotsPage : public CtfEntityPage {
public:
    CsgMaterialShotsPage();
    ~CsgMaterialShotsPage() override;
    // Null until the page was bound with a program document open.
    Ctf2DTextureMaterialView* GetStrip() const { return m_strip; }

protected:
    void OnBound() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    CpfQtWndHost* m_stripHost = nullptr;
    Ctf2DTextureMaterialView* m_strip = nullptr;
};
class CsgMeasuresDistancePage : public CtfMeasurePage {
public:
    CsgMeasuresDistancePage();
};
class CsgMeasuresAnglePage : public CtfMeasurePage {
public:
    CsgMeasuresAnglePage();
};
class CsgLocatorGeneralPage : public CtfEntityPage {
public:
    CsgLocatorGeneralPage();
};
class CsgLocatorMarkersPage : public CtfEntityPage {
public:
    CsgLocatorMarkersPage();
};
class CqvCamDevGeneralPage : public CtfEntityPage {
public:
    CqvCamDevGeneralPage();
};
class CqvCamDevFilmBackPage : public CtfEntityPage {
public:
    CqvCamDevFilmBackPage();
};
class CqvCamDevScanPage : public CtfEntityPage {
public:
    CqvCamDevScanPage();
};
class CqvCalibConPage : public CtfEntityPage {
public:
    CqvCalibConPage();
};
