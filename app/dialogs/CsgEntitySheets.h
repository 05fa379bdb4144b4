// The property sheets of the scene browser: one tabbed sheet per kind of
// browser item, each holding the pages of that kind in tab order. A sheet
// owns the pages it made; four of them serve two kinds and build their
// pages on request.
#pragma once

#include "toolkit/dialogs/CbnTabCtrl.h"

#include <cstdint>
#include <memory>
#include <vector>

class CbnPage;

class CtfEntitySheet : public CbnTabCtrl {
public:
    explicit CtfEntitySheet(const char* caption);
    ~CtfEntitySheet() override;
    // The pages the sheet made, in tab order.
    std::vector<CbnPage*> GetOwnedPages() const;
    // No OK: every change went to the kernel as it was made, and Enter in
    // a field must not close the sheet.
    void OnOK() override {}

protected:
    // Escape closes only a sheet that is a window of its own.
    void reject() override;
    // Adds the page as the next tab; the sheet owns it.
    void AddOwnedPage(CbnPage* page);

private:
    std::vector<std::unique_ptr<CbnPage>> m_pages;
};

class CsgCubePropertySheet : public CtfEntitySheet {
public:
    CsgCubePropertySheet();
};
class CsgSpherePropertySheet : public CtfEntitySheet {
public:
    CsgSpherePropertySheet();
};
class CsgCylinderPropertySheet : public CtfEntitySheet {
public:
    CsgCylinderPropertySheet();
};
class CsgCirclePropertySheet : public CtfEntitySheet {
public:
    CsgCirclePropertySheet();
};
class CsgPlanePropertySheet : public CtfEntitySheet {
public:
    CsgPlanePropertySheet();
};
class CsgMeshPropertySheet : public CtfEntitySheet {
public:
    CsgMeshPropertySheet();
    // General, and Transform when asked for.
    void BuildPages(bool withTransform);
};
class CsgShotPropertySheet : public CtfEntitySheet {
public:
    CsgShotPropertySheet();
    void BuildPages(bool flag);
};
class CsgMaterialPropertySheet : public CtfEntitySheet {
public:
    CsgMaterialPropertySheet();
    // General, and Shots unless the material has no texture (flag true).
    void BuildPages(bool withoutShots);
};
class CsgCameraPropertySheet : public CtfEntitySheet {
public:
    CsgCameraPropertySheet();
};
class CsgMeasuresDistancePropertySheet : public CtfEntitySheet {
public:
    CsgMeasuresDistancePropertySheet();
};
class CsgMeasuresAnglePropertySheet : public CtfEntitySheet {
public:
    CsgMeasuresAnglePropertySheet();
};
class CsgLocatorPropertySheet : public CtfEntitySheet {
public:
    CsgLocatorPropertySheet();
    // General and Transform, and Markers when asked for.
    void BuildPages(bool withMarkers);
};
class CqvCamDevPropertySheet : public CtfEntitySheet {
public:
    CqvCamDevPropertySheet();
};
class CqvCalibConPropertySheet : public CtfEntitySheet {
public:
    CqvCalibConPropertySheet();
};

namespace CtfEntitySheets {
// The sheet of a browser item kind (0 to 17 but 7), pages built; null for
// any other kind.
std::unique_ptr<CtfEntitySheet> Make(std::int32_t kind);
} // namespace CtfEntitySheets
