/*
 * Gathers image files of one size, picks or creates the camera device for them, and passes the
 * paths to the load target. AddFiles feeds the strip, takes over its common image size and then
 * rebuilds the camera list, which is filtered by that size. OnOK branches on the mode: a new
 * device is built from the name, focal and zoom fields, while an existing one must match the
 * stored image size. The user is told of refusals through ShowMessage.
 */
#include "app/CtfLoadImageWizard.h"

#include "app/CtfLoadImageDiapos.h"
#include "app/CtfkKernel.h"

#include "database/CqvCameraDevice.h"
#include "database/CqvDatabase.h"
#include "database/CqvShot.h"
#include "foundation/CqvMessageServer.h"
#include "kernel/CqvPreferences.h"
#include "shots/CshotKernel.h"
#include "toolkit/CbnImageBrowser.h"
#include "toolkit/CbnImportFileDialog.h"
#include "toolkit/CqvMessagePrompter.h"

#include <cstdlib>
#include <set>

namespace {

// Prefers the message catalogue's text and uses the built-in English only when the catalogue has
// none.
CqvString Catalogue(std::int32_t id, const char* fallback) {
    CqvString text = CqvMessageServer::GetInstance().GetMessage(id);
    return text.IsEmpty() ? CqvString(fallback) : text;
}

} // namespace

// The list is filled while the image size is still -1 x -1, so at first it holds only devices that
// no shot uses or that have no size yet.
CtfLoadImageWizard::CtfLoadImageWizard(CtfkKernel& kernel, CtfLoadImagesTarget& target)
    : kernel(kernel), target(target),
      strip(std::make_unique<CtfLoadImageDiapos>(&kernel, nullptr,
                                                 static_cast<CqvProgressKernel*>(&kernel))),
      cameraName(Catalogue(8002007, "Camera Device")) {
    FillCameraList();
}

// Defined here, where CtfLoadImageDiapos is a complete type: the header only declares it, and the
// unique_ptr needs the full class to delete the strip.
CtfLoadImageWizard::~CtfLoadImageWizard() = default;

// Rebuilds the list from the database, which must exist, and replaces any earlier selection.
void CtfLoadImageWizard::FillCameraList() {
    cameras.clear();
    CqvDatabase& db = *kernel.CqvKernel::GetDatabase();
    // Devices that at least one shot already refers to; only these can be filtered out below.
    std::set<std::int32_t> used;
    for (CqvMapIterator<CqvShot*> it = db.GetShotIterator(); !it.IsDone(); it.Next())
        used.insert(it.GetCurrent()->GetCamera().GetCameraDeviceId());
    std::int32_t last = -1;
    for (CqvMapIterator<CqvCameraDevice*> it = db.GetCameraDeviceIterator(); !it.IsDone(); it.Next()) {
        CqvCameraDevice* device = it.GetCurrent();
        // Recorded before the filter, so this ends as the last device of the database, listed or
        // not.
        last = device->GetId();
        const int w = device->GetImageWidth(), h = device->GetImageHeight();
        // Skips a device only if its size is known, differs from the images' size and a shot uses
        // it. With images of 3000 x 2000, a used 1024 x 768 device is left out, but an unused one
        // stays.
        if (w != 0 && h != 0 && !(w == imageWidth && h == imageHeight) && used.count(device->GetId()))
            continue;
        CqvString focal, width, height;
        focal.Format("%.5g", device->GetFocalLength());
        width.Format("%i", w);
        height.Format("%i", h);
        cameras.push_back({device->GetId(), device->GetName() + CqvString("  --  (F = ") + focal +
                                                CqvString(", Resolution = (") + width + CqvString(", ") + height +
                                                CqvString(") )")});
    }
    // Only the database's last device is preselected. If devices 3 and 7 exist and 7 was filtered
    // out, the selection is -1 even though 3 is listed.
    selectedCamera = -1;
    for (const CameraEntry& entry : cameras)
        if (entry.id == last)
            selectedCamera = last;
    usedCameraEnabled = !cameras.empty();
}

void CtfLoadImageWizard::AddImages() {
    CbnImageBrowser browser(true);
    browser.SetTitle(Catalogue(8000062, "Load Images"));
    browser.SetInitialFileName(CqvString());
    // Cancelling leaves the strip, the size and the camera list as they were.
    if (!browser.DoModalOpen())
        return;
    std::vector<CqvString> files;
    browser.GetFileNames(files);
    AddFiles(files);
}

void CtfLoadImageWizard::AddFiles(const std::vector<CqvString>& files) {
    CshotKernel& shots = kernel;
    const CqvPreferences* preferences = shots.GetPreferences();
    // Only the first file is asked for its EXIF focal length, and only when the preference is on;
    // if reading fails, the focal text stays.
    double focal = 0.0;
    if (!files.empty() && preferences && preferences->GetPWUseExifFocal() &&
        shots.ReadExifCameraData(files.front(), focal))
        focalText.Format("%g", focal);
    // If AddImages refuses, the size is not read here because of the short circuit, so the second
    // attempt below is needed for the images that did get in.
    if (strip->AddImages(files) && UpdateImageSize()) {
        FillCameraList();
        return;
    }
    // A partly refused add: the strip's images still share one size, which
    // the wizard takes, so that a device is checked against what is loaded.
    if (UpdateImageSize())
        FillCameraList();
    ShowMessage(8002012);
}

void CtfLoadImageWizard::ImportCamera() {
    CbnImportFileDialog dialog(nullptr, Catalogue(8002014, "Import Dialog"));
    if (dialog.DoModal() == 1)
        ImportCameraFile(dialog.GetPathName());
    // Runs after a cancelled dialog as well, so the selection returns to its default either way.
    FillCameraList();
}

bool CtfLoadImageWizard::ImportCameraFile(const CqvString& path) {
    // The wizard owns the imported device and drops it on return; only its name and focal length
    // are kept, for CreateCameraDevice to use.
    const std::unique_ptr<CqvCameraDevice> device(kernel.CqvKernel::GetDatabase()->ImportCameraDevice(path));
    if (!device)
        return false;
    cameraName = device->GetName();
    focalText.Format("%g", device->GetFocalLength());
    sameZoom = true;
    return true;
}

void CtfLoadImageWizard::RemoveSelectedImages() {
    strip->RemoveSelectedImages();
}

// Compares each shot with the first one and stores the size only when all agree. An empty strip
// succeeds and sets the size to -1 x -1.
bool CtfLoadImageWizard::UpdateImageSize() {
    int width = -1, height = -1;
    bool first = true;
    for (std::int32_t id : strip->GetIds()) {
        CqvShot* shot = strip->GetShot(id);
        if (first) {
            width = shot->GetImageWidth();
            height = shot->GetImageHeight();
            first = false;
        } else if (shot->GetImageWidth() != width || shot->GetImageHeight() != height) {
            return false;
        }
    }
    imageWidth = width;
    imageHeight = height;
    return true;
}

void CtfLoadImageWizard::FilmBackFor(int width, int height, double& filmWidth, double& filmHeight) {
    if (width > height) {
        filmWidth = 24.0 * width / height;
        filmHeight = 24.0;
    } else if (width < height) {
        filmWidth = 24.0;
        filmHeight = 24.0 * height / width;
    } else {
        filmWidth = filmHeight = 32.0;
    }
}

std::int32_t CtfLoadImageWizard::CreateCameraDevice() {
    // atof gives 0 for text that does not begin with a number, so such text and a typed 0 both
    // take the fallback.
    double focal = std::atof(focalText.ToCharString());
    if (focal == 0.0)
        focal = kDefaultFieldOfView;
    const int width = strip->GetImageWidth(), height = strip->GetImageHeight();
    double filmWidth = 0, filmHeight = 0;
    FilmBackFor(width, height, filmWidth, filmHeight);
    // One state serves both the focal length and the distortion: 2 when the images share a zoom,
    // otherwise 1.
    const int state = sameZoom ? 2 : 1;
    const std::int32_t id = static_cast<CtfkTessaformKernel&>(kernel).AddCameraDevice(cameraName, kDefaultFieldOfView);
    if (CqvCameraDevice* device = kernel.CqvKernel::GetDatabase()->GetCameraDevice(id)) {
        device->SetImageSize(width, height);
        device->SetFilmBack(2, filmWidth, filmHeight);
        device->SetFocalLength(state, focal);
        device->SetDistortion(state, 0.0);
    }
    return id;
}

// An id of -1 (nothing selected) or one the database does not know never matches.
bool CtfLoadImageWizard::DeviceMatchesImages(std::int32_t id) {
    CqvCameraDevice* device = id == -1 ? nullptr : kernel.CqvKernel::GetDatabase()->GetCameraDevice(id);
    return device && device->GetImageWidth() == imageWidth && device->GetImageHeight() == imageHeight;
}

bool CtfLoadImageWizard::OnOK() {
    const std::vector<CqvString> paths = strip->GetImagePaths();
    // Nothing gathered: nothing is made.
    if (paths.empty())
        return true;
    // A fresh iterator that is already done means the document has no shots, so this image would
    // be its only one. The warning does not stop the load.
    if (paths.size() == 1 && kernel.CqvKernel::GetDatabase()->GetShotIterator().IsDone())
        ShowMessage(8002011);
    if (mode == kModeNewCamera) {
        const std::int32_t id = CreateCameraDevice();
        target.LoadImages(paths, 0, id, CqvString("Camera Device"), kDefaultFieldOfView);
        return true;
    }
    // The list can offer devices of another or unset size, so the selection is checked again here;
    // on a mismatch the wizard stays open.
    if (DeviceMatchesImages(selectedCamera)) {
        target.LoadImages(paths, 0, selectedCamera, CqvString("Camera Device"), kDefaultFieldOfView);
        return true;
    }
    ShowMessage(8002013);
    return false;
}

void CtfLoadImageWizard::ShowMessage(std::int32_t messageId) {
    const char* english = "";
    switch (messageId) {
    case 8002011:
        english = "To be able to calibrate, Tessaform needs at least two images !";
        break;
    case 8002012:
        english = "Only images with same resolution have been loaded ! To load images with different "
                  "resolutions, you need to perform a load operation for each resolution.";
        break;
    case 8002013:
        english = "Camera device parameters don't correspond with images resolutions. Create a new camera "
                  "device !";
        break;
    default:
        break;
    }
    CqvMessagePrompter::GetInstance()->Prompt(Catalogue(messageId, english), CqvMessagePrompter::kIconWarning,
                                              CqvMessagePrompter::kButtonsOk, -1, -1, 0, -1);
}
