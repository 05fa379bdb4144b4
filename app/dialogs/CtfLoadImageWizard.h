// The load-images wizard: the strip of gathered photographs, the camera
// device to use (an existing one of the document, or a new one from a name,
// a focal length and whether the images share one zoom), and on OK the
// hand-over of the paths to the program's load operation. It is the content
// of a modal dialog; built without a window it keeps the same decisions on
// its own fields, which its widgets show once the content exists.
#pragma once

#include "toolkit/widgets/CgdModalWidget.h"

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <functional>
#include <vector>

class CgdButton;
class CgdCheckBox;
class CgdComboBox;
class CgdEditDouble;
class CgdEditString;
class CgdRadioButton;
class CpfWnd;
class CtfkKernel;
class CtfLoadImageDiapos;
class CtkDialog;

// The program's load operation: one shot per file into the document.
class CtfLoadImagesTarget {
public:
    virtual ~CtfLoadImagesTarget() = default;
    virtual void LoadImages(const std::vector<CqvString>& paths, int fieldMode, std::int32_t deviceId,
                            const CqvString& deviceName, double fieldOfView) = 0;
};

// What the "Load Images" command asks of the shell besides the load.
class CtfLoadImagesShell : public CtfLoadImagesTarget {
public:
    // Spreads the document's shots over the 3D views.
    virtual void ShowShotsInViews() = 0;
    // Moves the workflow to that step (2: calibrating).
    virtual void SetWorkflowStep(int step) = 0;
};

class CtfLoadImageWizard : public CgdModalWidget {
public:
    static constexpr double kDefaultFieldOfView = 49.1343;
    static constexpr int kModeUsedCamera = 0;
    static constexpr int kModeNewCamera = 1;
    // Client size of the wizard's dialog.
    static constexpr int kDialogWidth = 478;
    static constexpr int kDialogHeight = 520;

    // Control ids.
    static constexpr int kTitleId = 1000;
    static constexpr int kStripId = 1001;
    static constexpr int kCameraListId = 1002;
    static constexpr int kCameraNameId = 1003;
    static constexpr int kCameraNameLabelId = 1004;
    static constexpr int kFocalId = 1005;
    static constexpr int kFocalLabelId = 1006;
    static constexpr int kCameraSeparatorId = 1007;
    static constexpr int kBottomSeparatorId = 1008;
    static constexpr int kRemoveImagesId = 2000;
    static constexpr int kAddImagesId = 2001;
    static constexpr int kUsedCameraId = 2002;
    static constexpr int kImportCameraId = 2003;
    static constexpr int kNewCameraId = 2004;
    static constexpr int kSameZoomId = 2005;

    struct CameraEntry {
        std::int32_t id;
        CqvString text;
    };

    CtfLoadImageWizard(CtfkKernel& kernel, CtfLoadImagesTarget& target);
    ~CtfLoadImageWizard() override;
    const char* GetClassName() const override { return "CtfLoadImageWizard"; }

    CtfLoadImageDiapos& GetStrip() { return *strip; }
    int GetMode() const { return mode; }
    void SetMode(int value);
    int GetImageWidth() const { return imageWidth; }
    int GetImageHeight() const { return imageHeight; }
    // These read the widgets once the content exists.
    CqvString GetCameraName() const;
    void SetCameraName(const CqvString& text);
    CqvString GetFocalText() const;
    void SetFocalText(const CqvString& text);
    bool GetSameZoom() const;
    void SetSameZoom(bool on);
    bool IsUsedCameraEnabled() const { return usedCameraEnabled; }

    // The document's devices that fit the images, and the selected one (-1: none).
    void FillCameraList();
    const std::vector<CameraEntry>& GetCameraList() const { return cameras; }
    std::int32_t GetSelectedCamera() const;
    void SelectCamera(std::int32_t id);

    // The content: buttons, strip, camera choice and the new camera's fields.
    void CreateContent();
    // Checks the radio button of the mode and unchecks the other.
    void UpdateModeButtons();
    void OnCreated() override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    // OK is refused (the dialog stays open) when OnOK refuses.
    bool CanOk() override { return OnOK(); }

    // Runs the image browser and hands its files to the strip.
    void AddImages();
    // Adds files as the browser would give them.
    void AddFiles(const std::vector<CqvString>& files);
    void RemoveSelectedImages();
    // The strip's common size; false, unchanged, when its images differ.
    bool UpdateImageSize();

    // Runs the import dialog and shows the camera of the chosen file.
    void ImportCamera();
    // The name and focal length of the file's camera, the zoom box ticked;
    // nothing is added to the document. False when the file has no camera.
    bool ImportCameraFile(const CqvString& path);

    // True ends the wizard with OK.
    bool OnOK();
    std::int32_t CreateCameraDevice();

    // Film back in millimetres for images of that size.
    static void FilmBackFor(int width, int height, double& filmWidth, double& filmHeight);

    // One pass of the "Load Images" command: the wizard in its modal dialog
    // and, after OK with shots in the document, the views over the shots and
    // the question whether to load more. True when the wizard is to run
    // again; No moves the workflow to the calibrating step.
    static bool RunLoadImagesWizard(CtfkKernel& kernel, CtfLoadImagesShell& shell, CpfWnd* parent);
    // Called once each wizard's dialog runs (tests drive it from here).
    using ShownHook = std::function<void(CtfLoadImageWizard&, CtkDialog&)>;
    static void SetShownHook(ShownHook hook);

private:
    void ShowMessage(std::int32_t messageId);
    bool DeviceMatchesImages(std::int32_t id);
    void SetFocal(double value);
    void ShowCameraList();

    CtfkKernel& kernel;
    CtfLoadImagesTarget& target;
    // Owned here until the content makes it a child of the wizard.
    CtfLoadImageDiapos* strip;
    int mode = kModeNewCamera;
    int imageWidth = -1;
    int imageHeight = -1;
    CqvString cameraName;
    CqvString focalText = CqvString("35");
    bool sameZoom = false;
    bool usedCameraEnabled = false;
    std::vector<CameraEntry> cameras;
    std::int32_t selectedCamera = -1;
    // The children, once the content is built.
    CgdComboBox* cameraList = nullptr;
    CgdRadioButton* usedCamera = nullptr;
    CgdRadioButton* newCamera = nullptr;
    CgdEditString* nameEdit = nullptr;
    CgdEditDouble* focalEdit = nullptr;
    CgdCheckBox* sameZoomBox = nullptr;
};
