/*
 * Gathers photographs in a strip, settles which camera device they belong to, and on OK passes
 * their paths and the device id to the load target. Files enter through AddFiles, which takes the
 * strip's common pixel size and refills the camera list from the document against that size. Name,
 * focal length, zoom and selected camera live in plain fields until CreateContent builds the
 * widgets; the setters then write both. OnOK doubles as the dialog's permission to close, so the
 * load runs while the wizard is still open. RunLoadImagesWizard wraps one pass of the dialog and
 * asks whether to run another.
 */
#include "app/dialogs/CtfLoadImageWizard.h"

#include "app/dialogs/CtfLoadImageDiapos.h"
#include "app/kernels/CtfkKernel.h"

#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "foundation/text/CqvMessageServer.h"
#include "kernel/preferences/CqvPreferences.h"
#include "shots/CshotKernel.h"
#include "toolkit/dialogs/CbnImageBrowser.h"
#include "toolkit/dialogs/CbnImportFileDialog.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/lists/CgdComboBox.h"
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/inputs/CgdEditDouble.h"
#include "toolkit/inputs/CgdEditString.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/inputs/CgdRadioButton.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <QTimer>

#include <cstdlib>
#include <memory>
#include <set>

namespace {

// An empty answer from the message server counts as a missing text, so an id the catalogue lacks
// still gives the English fallback.
CqvString Catalogue(std::int32_t id, const char* fallback) {
    CqvString text = CqvMessageServer::GetInstance().GetMessage(id);
    return text.IsEmpty() ? CqvString(fallback) : text;
}

// The function-local static is built on first use, so binding a hook does not depend on the order
// in which files initialise their statics.
CtfLoadImageWizard::ShownHook& BoundHook() {
    static CtfLoadImageWizard::ShownHook hook;
    return hook;
}

// Creates a child; null (and nothing kept) when its window cannot be made.
template <class W> W* MakeChild(W* widget, CgdWidget* parent, const CqvString& text, const CqvRect& rect, int id) {
    // Callers keep the result in a member that may stay null, which is why later code tests those
    // pointers before use.
    if (!widget->Create(parent, text, rect, id)) {
        delete widget;
        return nullptr;
    }
    return widget;
}

} // namespace

CtfLoadImageWizard::CtfLoadImageWizard(CtfkKernel& kernel, CtfLoadImagesTarget& target)
    : kernel(kernel), target(target),
      strip(new CtfLoadImageDiapos(&kernel, nullptr, static_cast<CqvProgressKernel*>(&kernel))),
      cameraName(Catalogue(8002007, "Camera Device")) {
    // No widget exists yet, so this fills the cameras vector and picks a selection while
    // ShowCameraList returns at once. The image size is still -1 x -1 here.
    FillCameraList();
}

CtfLoadImageWizard::~CtfLoadImageWizard() {
    // Once a child, the strip goes with the other children.
    if (strip->GetParent() != this)
        delete strip;
}

// One hook serves the whole process. Setting another replaces it, and an empty function switches
// it off, because RunLoadImagesWizard tests it first.
void CtfLoadImageWizard::SetShownHook(ShownHook hook) {
    BoundHook() = std::move(hook);
}

void CtfLoadImageWizard::SetMode(int value) {
    mode = value;
    UpdateModeButtons();
}

// Typing changes the edit alone and is not copied back into cameraName, so once the edit exists
// the field may be older than what this returns.
CqvString CtfLoadImageWizard::GetCameraName() const {
    return nameEdit ? nameEdit->GetName() : cameraName;
}

void CtfLoadImageWizard::SetCameraName(const CqvString& text) {
    cameraName = text;
    if (nameEdit)
        nameEdit->SetName(text);
}

CqvString CtfLoadImageWizard::GetFocalText() const {
    return focalEdit ? focalEdit->GetName() : focalText;
}

void CtfLoadImageWizard::SetFocalText(const CqvString& text) {
    focalText = text;
    if (focalEdit)
        focalEdit->SetName(text);
}

void CtfLoadImageWizard::SetFocal(double value) {
    // %g keeps six significant digits, so 34.56789 is stored as 34.5679. GetFocalText returns this
    // text while there is no edit.
    focalText.Format("%g", value);
    // Written as the edit writes its numbers, but not held to its range: a
    // photograph's own focal length is not changed.
    if (focalEdit)
        focalEdit->SetName(focalEdit->FormatValue(value));
}

bool CtfLoadImageWizard::GetSameZoom() const {
    return sameZoomBox ? sameZoomBox->IsChecked() != 0 : sameZoom;
}

void CtfLoadImageWizard::SetSameZoom(bool on) {
    sameZoom = on;
    if (sameZoomBox) {
        sameZoomBox->SetChecked(on ? 1 : 0);
        sameZoomBox->Redraw();
    }
}

std::int32_t CtfLoadImageWizard::GetSelectedCamera() const {
    if (!cameraList)
        return selectedCamera;
    // A combo without a selected row, or a row without an id, reads as -1, which
    // DeviceMatchesImages refuses.
    const auto* item = dynamic_cast<const CgdListItem*>(cameraList->GetSelectedItem());
    return item && item->HasId() ? item->GetId() : -1;
}

void CtfLoadImageWizard::SelectCamera(std::int32_t id) {
    // The id is not checked against the list. ShowCameraList passes null to SelectItem when no
    // entry has it, while without a combo GetSelectedCamera returns it as given.
    selectedCamera = id;
    if (cameraList)
        ShowCameraList();
}

void CtfLoadImageWizard::OnCreated() {
    CgdModalWidget::OnCreated();
    CreateContent();
}

void CtfLoadImageWizard::CreateContent() {
    imageWidth = imageHeight = -1;
    AddDialogButton(kCancelId);
    AddDialogButton(kOkId);

    MakeChild(new CgdSeparator, this, Catalogue(8002000, "Add photos corresponding to one camera device"),
              CqvRect(10, 4, 468, 17), kTitleId);
    // The strip does not go through MakeChild, which deletes a widget whose window cannot be made:
    // the wizard uses this pointer for its whole life.
    if (strip->Create(this, Catalogue(8002001, "Image Strip View"), CqvRect(10, 21, 468, 264), kStripId))
        strip->ModifyStyle(kFrameMask, 0x10);
    MakeChild(new CgdButton, this, Catalogue(8002002, "Add Images..."), CqvRect(45, 271, 195, 294), kAddImagesId);
    MakeChild(new CgdButton, this, Catalogue(8002003, "Remove selected images"), CqvRect(285, 271, 435, 294),
              kRemoveImagesId);
    usedCamera = MakeChild(new CgdRadioButton, this, Catalogue(8002004, "Select used camera"),
                           CqvRect(31, 316, 153, 333), kUsedCameraId);
    MakeChild(new CgdButton, this, Catalogue(8002005, "Import Camera"), CqvRect(340, 396, 475, 409),
              kImportCameraId);
    cameraList = MakeChild(new CgdComboBox, this, CqvString(), CqvRect(66, 336, 441, 355), kCameraListId);
    // Needs the combo and the used-camera button made above, since it fills the one and enables or
    // disables the other.
    FillCameraList();
    newCamera = MakeChild(new CgdRadioButton, this, Catalogue(8002006, "Create New Camera"),
                          CqvRect(31, 378, 166, 391), kNewCameraId);
    // Starts from the field, so a name set before the window existed is carried over.
    nameEdit = MakeChild(new CgdEditString, this, cameraName, CqvRect(163, 398, 319, 417), kCameraNameId);
    MakeChild(new CgdStaticString, this, Catalogue(8002008, "Camera Name"), CqvRect(66, 403, 145, 416),
              kCameraNameLabelId);
    focalEdit = MakeChild(new CgdEditDouble, this, CqvString("38"), CqvRect(165, 448, 225, 468), kFocalId);
    if (focalEdit) {
        focalEdit->SetDecimals(2);
        focalEdit->SetRange(24.0, 200.0);
        focalEdit->SetStep(0.01);
        focalEdit->SetValue(35.0);
    }
    MakeChild(new CgdStaticString, this, Catalogue(8002009, "Focal Length"), CqvRect(66, 451, 237, 464),
              kFocalLabelId);
    sameZoomBox = MakeChild(new CgdCheckBox, this, Catalogue(8002010, "Images share the same zoom"),
                            CqvRect(66, 425, 267, 438), kSameZoomId);
    if (sameZoomBox)
        sameZoomBox->SetChecked(sameZoom ? 1 : 0);
    MakeChild(new CgdSeparator, this, Catalogue(8002007, "Camera Device"), CqvRect(10, 295, 468, 308),
              kCameraSeparatorId);
    MakeChild(new CgdSeparator, this, CqvString(), CqvRect(10, 471, 468, 484), kBottomSeparatorId);

    UpdateModeButtons();
    UpdateChildLayouts();
}

void CtfLoadImageWizard::UpdateModeButtons() {
    if (usedCamera) {
        usedCamera->SetChecked(mode == kModeUsedCamera ? 1 : 0);
        usedCamera->Redraw();
    }
    if (newCamera) {
        newCamera->SetChecked(mode == kModeNewCamera ? 1 : 0);
        newCamera->Redraw();
    }
}

void CtfLoadImageWizard::OnChildEvent(int childId, int code, int x, int y, void* data) {
    // A click handled here stops here; other events, and clicks on other ids, go on to the base
    // class.
    if (code == kEventClick) {
        switch (childId) {
        case kAddImagesId:
            AddImages();
            return;
        case kRemoveImagesId:
            RemoveSelectedImages();
            return;
        case kUsedCameraId:
            SetMode(kModeUsedCamera);
            return;
        case kNewCameraId:
            SetMode(kModeNewCamera);
            return;
        case kImportCameraId:
            ImportCamera();
            return;
        default:
            break;
        }
    }
    CgdModalWidget::OnChildEvent(childId, code, x, y, data);
}

void CtfLoadImageWizard::ShowCameraList() {
    if (!cameraList)
        return;
    cameraList->RemoveAll();
    CgdItem* chosen = nullptr;
    if (CgdComboBoxListCtrl* list = cameraList->GetList()) {
        for (const CameraEntry& entry : cameras) {
            auto* item = new CgdListItem(entry.id, entry.text);
            list->AddItem(item);
            if (entry.id == selectedCamera)
                chosen = item;
        }
    }
    cameraList->SelectItem(chosen);
    cameraList->Redraw();
}

void CtfLoadImageWizard::FillCameraList() {
    cameras.clear();
    CqvDatabase& db = *kernel.CqvKernel::GetDatabase();
    std::set<std::int32_t> used;
    // Collects the devices that shots of the document already use; a set, because several shots
    // may share one device.
    for (CqvMapIterator<CqvShot*> it = db.GetShotIterator(); !it.IsDone(); it.Next())
        used.insert(it.GetCurrent()->GetCamera().GetCameraDeviceId());
    std::int32_t last = -1;
    for (CqvMapIterator<CqvCameraDevice*> it = db.GetCameraDeviceIterator(); !it.IsDone(); it.Next()) {
        CqvCameraDevice* device = it.GetCurrent();
        last = device->GetId();
        const int w = device->GetImageWidth(), h = device->GetImageHeight();
        // A device is left out only when it has a size, that size is not the images', and a shot
        // uses it. With 800 x 600 images, a 640 x 480 device is hidden if a shot uses it and
        // listed if none does; one with a zero side is listed either way. OnOK is stricter and
        // takes only an exact match.
        if (w != 0 && h != 0 && !(w == imageWidth && h == imageHeight) && used.count(device->GetId()))
            continue;
        // A device named Cam with focal length 35 and 640 x 480 pixels reads "Cam  --  (F = 35,
        // Resolution = (640, 480) )".
        CqvString focal, width, height;
        focal.Format("%.5g", device->GetFocalLength());
        width.Format("%i", w);
        height.Format("%i", h);
        cameras.push_back({device->GetId(), device->GetName() + CqvString("  --  (F = ") + focal +
                                                CqvString(", Resolution = (") + width + CqvString(", ") + height +
                                                CqvString(") )")});
    }
    // A refill drops the earlier choice. The document's last device becomes the selection, but
    // only if the filter let it through: with devices 1, 2 and 3 where 3 is hidden, nothing is
    // selected although 1 and 2 are listed.
    selectedCamera = -1;
    for (const CameraEntry& entry : cameras)
        if (entry.id == last)
            selectedCamera = last;
    // An empty list disables the radio button but leaves the mode as it is.
    usedCameraEnabled = !cameras.empty();
    ShowCameraList();
    if (usedCamera)
        usedCamera->Enable(usedCameraEnabled);
}

void CtfLoadImageWizard::AddImages() {
    CbnImageBrowser browser(true);
    browser.SetTitle(Catalogue(8000062, "Load Images"));
    browser.SetInitialFileName(CqvString());
    if (!browser.DoModalOpen())
        return;
    std::vector<CqvString> files;
    browser.GetFileNames(files);
    AddFiles(files);
}

void CtfLoadImageWizard::AddFiles(const std::vector<CqvString>& files) {
    CshotKernel& shots = kernel;
    const CqvPreferences* preferences = shots.GetPreferences();
    double focal = 0.0;
    // A focal length no lens has is refused by the kernel, which says so; the field keeps its value.
    if (!files.empty() && preferences && preferences->GetPWUseExifFocal() &&
        shots.ReadExifCameraData(files, focal))
        SetFocal(focal);
    // The size is taken here only after a complete add; when the strip refuses a file, the call is
    // skipped and made below instead.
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
    // Runs after a cancelled dialog too, and puts the selected camera back to the one
    // FillCameraList picks.
    FillCameraList();
}

bool CtfLoadImageWizard::ImportCameraFile(const CqvString& path) {
    // The unique_ptr owns the imported device and deletes it on return, once its name and focal
    // length have been read into the fields. CreateCameraDevice later builds the document's device
    // from those fields.
    const std::unique_ptr<CqvCameraDevice> device(kernel.CqvKernel::GetDatabase()->ImportCameraDevice(path));
    if (!device)
        return false;
    SetCameraName(device->GetName());
    SetFocal(device->GetFocalLength());
    SetSameZoom(true);
    return true;
}

void CtfLoadImageWizard::RemoveSelectedImages() {
    strip->RemoveSelectedImages();
}

bool CtfLoadImageWizard::UpdateImageSize() {
    // An empty strip skips the loop and returns true with -1 x -1, the unset size the wizard
    // starts with. The members are written after the loop, so a mismatch found late changes
    // nothing.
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
    // The shorter side is held at 24 and the longer follows the pixel ratio: 1500 x 1000 gives 36
    // x 24, 1000 x 1500 gives 24 x 36, and a square image gives 32 x 32. Starting from 24.0 keeps
    // the arithmetic in floating point; 1500 / 1000 in integers would be 1.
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
    double focal = std::atof(GetFocalText().ToCharString());
    // Text that does not begin with a number reads as 0 from atof, and the constant is used in its
    // place.
    if (focal == 0.0)
        focal = kDefaultFieldOfView;
    const int width = strip->GetImageWidth(), height = strip->GetImageHeight();
    double filmWidth = 0, filmHeight = 0;
    FilmBackFor(width, height, filmWidth, filmHeight);
    // One value goes with both the focal length and the distortion below: 2 when the images share
    // a zoom, 1 when they do not.
    const int state = GetSameZoom() ? 2 : 1;
    const std::int32_t id =
        static_cast<CtfkTessaformKernel&>(kernel).AddCameraDevice(GetCameraName(), kDefaultFieldOfView);
    // The device is already stored at this point and is completed in place. If the lookup finds
    // none, the id is still returned and these settings are skipped.
    if (CqvCameraDevice* device = kernel.CqvKernel::GetDatabase()->GetCameraDevice(id)) {
        device->SetImageSize(width, height);
        device->SetFilmBack(2, filmWidth, filmHeight);
        device->SetFocalLength(state, focal);
        device->SetDistortion(state, 0.0);
    }
    return id;
}

bool CtfLoadImageWizard::DeviceMatchesImages(std::int32_t id) {
    CqvCameraDevice* device = id == -1 ? nullptr : kernel.CqvKernel::GetDatabase()->GetCameraDevice(id);
    // Both sides must be equal, so a 480 x 640 device does not fit 640 x 480 images.
    return device && device->GetImageWidth() == imageWidth && device->GetImageHeight() == imageHeight;
}

bool CtfLoadImageWizard::OnOK() {
    const std::vector<CqvString> paths = strip->GetImagePaths();
    // Nothing gathered: nothing is made.
    if (paths.empty())
        return true;
    // One image for an empty document brings a warning, not a refusal; the load goes on below.
    if (paths.size() == 1 && kernel.CqvKernel::GetDatabase()->GetShotIterator().IsDone())
        ShowMessage(8002011);
    if (mode == kModeNewCamera) {
        // The device has to be in the document before the load, which is given its id.
        const std::int32_t id = CreateCameraDevice();
        target.LoadImages(paths, 0, id, CqvString("Camera Device"), kDefaultFieldOfView);
        return true;
    }
    const std::int32_t selected = GetSelectedCamera();
    if (DeviceMatchesImages(selected)) {
        target.LoadImages(paths, 0, selected, CqvString("Camera Device"), kDefaultFieldOfView);
        return true;
    }
    // No selection, an unknown id and a wrong size all end here. Nothing has been added to the
    // document on this path, and false keeps the dialog open for another choice.
    ShowMessage(8002013);
    UpdateModeButtons();
    return false;
}

void CtfLoadImageWizard::ShowMessage(std::int32_t messageId) {
    // These texts are fallbacks for Catalogue; an id without a case here falls back to an empty
    // one.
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

bool CtfLoadImageWizard::RunLoadImagesWizard(CtfkKernel& kernel, CtfLoadImagesShell& shell, CpfWnd* parent) {
    bool accepted = false;
    {
        // The inner scope destroys the dialog before the views are filled and the next question is
        // asked.
        auto* wizard = new CtfLoadImageWizard(kernel, shell);
        // The dialog owns the wizard, and with it the strip and its shots.
        CtkDialog dialog(-1, wizard, CqvRect(0, 0, kDialogWidth, kDialogHeight), 0, parent);
        if (!dialog.DoModal(Catalogue(8000062, "Load Images")))
            return false;
        // The zero timer fires once the modal loop below handles events, so the hook meets a
        // running dialog. The lambda holds its own copy of the function.
        if (const ShownHook& hook = BoundHook())
            QTimer::singleShot(0, [wizard, &dialog, hook] { hook(*wizard, dialog); });
        // A zero result from the loop counts as accepted.
        accepted = !dialog.RunModalLoop();
    }
    // OK on an empty strip is accepted too, so the document is checked as well: without shots
    // there is nothing to show or calibrate.
    if (!accepted || kernel.CqvKernel::GetDatabase()->GetShotIterator().IsDone())
        return false;
    shell.ShowShotsInViews();
    const int answer = CqvMessagePrompter::GetInstance()->Prompt(
        Catalogue(8007000, "Do you want to load more images ?"), CqvMessagePrompter::kIconQuestion,
        CqvMessagePrompter::kButtonsYesNo, -1, -1, 0, -1);
    // Any answer other than Yes or No ends the command without moving the workflow.
    if (answer == CqvMessagePrompter::kAnswerNo)
        shell.SetWorkflowStep(2);
    return answer == CqvMessagePrompter::kAnswerYes;
}
