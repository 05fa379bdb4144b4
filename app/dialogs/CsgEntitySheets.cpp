/*
 * Puts together the tabbed property sheets, one class for each group of item kinds, from the
 * entity pages. Make turns a kind number into a sheet and returns it with its pages added. Most
 * sheets add their pages in the constructor; the mesh, shot, material and locator sheets stay
 * empty until BuildPages is called. AddOwnedPage is the one way in for a page: it stores the owner
 * and adds the tab, so the list of owned pages follows the tab order.
 */
#include "app/dialogs/CsgEntitySheets.h"

#include "app/dialogs/CsgEntityPages.h"

CtfEntitySheet::CtfEntitySheet(const char* caption) : CbnTabCtrl(CqvString(caption)) {}

// Runs while the tab control underneath is still whole, which the pages need in order to leave
// their tabs. They go from the last tab to the first.
CtfEntitySheet::~CtfEntitySheet() {
    // The pages go first; each leaves its tab as it goes.
    while (!m_pages.empty())
        m_pages.pop_back();
}

// The page must come from new and have no other owner. It is owned before it becomes a tab.
void CtfEntitySheet::AddOwnedPage(CbnPage* page) {
    m_pages.emplace_back(page);
    AddPage(page);
}

// In a sheet embedded in another widget Escape does nothing, so the sheet cannot vanish from its
// parent.
void CtfEntitySheet::reject() {
    if (isWindow())
        CbnTabCtrl::reject();
}

// The pointers are only lent; they end with the sheet.
std::vector<CbnPage*> CtfEntitySheet::GetOwnedPages() const {
    std::vector<CbnPage*> out;
    for (const auto& page : m_pages)
        out.push_back(page.get());
    return out;
}

CsgCubePropertySheet::CsgCubePropertySheet() : CtfEntitySheet("Cube Properties") {
    AddOwnedPage(new CsgTransformedGeneralPage);
    AddOwnedPage(new CsgCubePage);
    AddOwnedPage(new CsgTransformPage);
}

CsgSpherePropertySheet::CsgSpherePropertySheet() : CtfEntitySheet("Sphere Properties") {
    AddOwnedPage(new CsgTransformedGeneralPage);
    AddOwnedPage(new CsgSpherePage);
    AddOwnedPage(new CsgTransformPage);
}

CsgCylinderPropertySheet::CsgCylinderPropertySheet() : CtfEntitySheet("Cylinder Properties") {
    AddOwnedPage(new CsgTransformedGeneralPage);
    AddOwnedPage(new CsgCylinderPage);
    AddOwnedPage(new CsgTransformPage);
}

CsgCirclePropertySheet::CsgCirclePropertySheet() : CtfEntitySheet("Disk Properties") {
    AddOwnedPage(new CsgTransformedGeneralPage);
    AddOwnedPage(new CsgCirclePage);
    AddOwnedPage(new CsgTransformPage);
}

CsgPlanePropertySheet::CsgPlanePropertySheet() : CtfEntitySheet("Plane Properties") {
    AddOwnedPage(new CsgTransformedGeneralPage);
    AddOwnedPage(new CsgPlanePage);
    AddOwnedPage(new CsgTransformPage);
}

CsgMeshPropertySheet::CsgMeshPropertySheet() : CtfEntitySheet("Mesh Properties") {}

// Only the first call counts: once there are pages, a later call returns whatever its flag says.
void CsgMeshPropertySheet::BuildPages(bool withTransform) {
    if (GetPageCount() > 0)
        return;
    AddOwnedPage(new CsgTransformedGeneralPage);
    if (withTransform)
        AddOwnedPage(new CsgTransformPage);
}

CsgShotPropertySheet::CsgShotPropertySheet() : CtfEntitySheet("Shot Properties") {}

// The flag is not read; the same three pages are built for either value.
void CsgShotPropertySheet::BuildPages(bool) {
    if (GetPageCount() > 0)
        return;
    AddOwnedPage(new CsgShotGeneralPage);
    AddOwnedPage(new CsgShotCameraPage);
    AddOwnedPage(new CsgShotMarkersPage);
}

CsgMaterialPropertySheet::CsgMaterialPropertySheet() : CtfEntitySheet("Material Properties") {}

// The flag works the other way round from the mesh and locator sheets: true leaves a page out.
void CsgMaterialPropertySheet::BuildPages(bool withoutShots) {
    if (GetPageCount() > 0)
        return;
    AddOwnedPage(new CsgMaterialGeneralPage);
    if (!withoutShots)
        AddOwnedPage(new CsgMaterialShotsPage);
}

CsgCameraPropertySheet::CsgCameraPropertySheet() : CtfEntitySheet("Camera Properties") {
    AddOwnedPage(new CsgCameraPage);
}

CsgMeasuresDistancePropertySheet::CsgMeasuresDistancePropertySheet() : CtfEntitySheet("Measure Properties") {
    AddOwnedPage(new CsgMeasuresDistancePage);
}

CsgMeasuresAnglePropertySheet::CsgMeasuresAnglePropertySheet() : CtfEntitySheet("Measure Angle Properties") {
    AddOwnedPage(new CsgMeasuresAnglePage);
}

CsgLocatorPropertySheet::CsgLocatorPropertySheet() : CtfEntitySheet("Locator Properties") {}

void CsgLocatorPropertySheet::BuildPages(bool withMarkers) {
    if (GetPageCount() > 0)
        return;
    AddOwnedPage(new CsgLocatorGeneralPage);
    AddOwnedPage(new CsgTransformPage);
    if (withMarkers)
        AddOwnedPage(new CsgLocatorMarkersPage);
}

CqvCamDevPropertySheet::CqvCamDevPropertySheet() : CtfEntitySheet("CameraDevice Properties") {
    AddOwnedPage(new CqvCamDevGeneralPage);
    AddOwnedPage(new CqvCamDevFilmBackPage);
    AddOwnedPage(new CqvCamDevScanPage);
}

CqvCalibConPropertySheet::CqvCalibConPropertySheet() : CtfEntitySheet("Calibration Constraint Properties") {
    AddOwnedPage(new CqvCalibConPage);
}

namespace CtfEntitySheets {

// The four sheets with BuildPages are held by their own type first, since the base class does not
// declare that method.
std::unique_ptr<CtfEntitySheet> Make(std::int32_t kind) {
    switch (kind) {
    case 0:
        return std::make_unique<CsgCubePropertySheet>();
    case 1:
        return std::make_unique<CsgSpherePropertySheet>();
    case 2:
        return std::make_unique<CsgCylinderPropertySheet>();
    case 3:
        return std::make_unique<CsgCirclePropertySheet>();
    case 4:
        return std::make_unique<CsgPlanePropertySheet>();
    case 5:
    case 6: {
        auto sheet = std::make_unique<CsgMeshPropertySheet>();
        // Kind 5 passes true and gets General and Transform; kind 6 gets General alone.
        sheet->BuildPages(kind == 5);
        return sheet;
    }
    case 8: {
        auto sheet = std::make_unique<CsgShotPropertySheet>();
        sheet->BuildPages(false);
        return sheet;
    }
    case 9:
    case 10: {
        auto sheet = std::make_unique<CsgMaterialPropertySheet>();
        // Kind 10 passes true and gets only the general page; kind 9 gets the shots page as well.
        sheet->BuildPages(kind == 10);
        return sheet;
    }
    case 11:
        return std::make_unique<CsgCameraPropertySheet>();
    case 12:
        return std::make_unique<CsgMeasuresDistancePropertySheet>();
    case 13:
        return std::make_unique<CsgMeasuresAnglePropertySheet>();
    case 14:
    case 17: {
        auto sheet = std::make_unique<CsgLocatorPropertySheet>();
        // Kind 14 gets three pages with the markers last; kind 17 gets the first two.
        sheet->BuildPages(kind == 14);
        return sheet;
    }
    case 15:
        return std::make_unique<CqvCamDevPropertySheet>();
    case 16:
        return std::make_unique<CqvCalibConPropertySheet>();
    // Reached by 7, negative numbers and those above 17, so a caller has to test the result.
    default:
        return nullptr;
    }
}

} // namespace CtfEntitySheets
