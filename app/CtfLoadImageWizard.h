// What the load-images wizard decides: the strip of gathered photographs,
// the camera device to use (an existing one of the document, or a new one
// from a name, a focal length and whether the images share one zoom), and
// on OK the hand-over of the paths to the program's load operation.
#pragma once

#include "foundation/CqvString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CtfkKernel;
class CtfLoadImageDiapos;

// The program's load operation: one shot per file into the document.
class CtfLoadImagesTarget {
public:
    virtual ~CtfLoadImagesTarget() = default;
    virtual void LoadImages(const std::vector<CqvString>& paths, int fieldMode, std::int32_t deviceId,
                            const CqvString& deviceName, double fieldOfView) = 0;
};

class CtfLoadImageWizard {
public:
    static constexpr double kDefaultFieldOfView = 49.1343;
    static constexpr int kModeUsedCamera = 0;
    static constexpr int kModeNewCamera = 1;

    struct CameraEntry {
        std::int32_t id;
        CqvString text;
    };

    CtfLoadImageWizard(CtfkKernel& kernel, CtfLoadImagesTarget& target);
    ~CtfLoadImageWizard();

    CtfLoadImageDiapos& GetStrip() { return *strip; }
    int GetMode() const { return mode; }
    void SetMode(int value) { mode = value; }
    int GetImageWidth() const { return imageWidth; }
    int GetImageHeight() const { return imageHeight; }
    const CqvString& GetCameraName() const { return cameraName; }
    void SetCameraName(const CqvString& text) { cameraName = text; }
    const CqvString& GetFocalText() const { return focalText; }
    void SetFocalText(const CqvString& text) { focalText = text; }
    bool GetSameZoom() const { return sameZoom; }
    void SetSameZoom(bool on) { sameZoom = on; }
    bool IsUsedCameraEnabled() const { return usedCameraEnabled; }

    // The document's devices that fit the images, and the selected one (-1: none).
    void FillCameraList();
    const std::vector<CameraEntry>& GetCameraList() const { return cameras; }
    std::int32_t GetSelectedCamera() const { return selectedCamera; }
    void SelectCamera(std::int32_t id) { selectedCamera = id; }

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

private:
    void ShowMessage(std::int32_t messageId);
    bool DeviceMatchesImages(std::int32_t id);

    CtfkKernel& kernel;
    CtfLoadImagesTarget& target;
    std::unique_ptr<CtfLoadImageDiapos> strip;
    int mode = kModeNewCamera;
    int imageWidth = -1;
    int imageHeight = -1;
    CqvString cameraName;
    CqvString focalText = CqvString("35");
    bool sameZoom = false;
    bool usedCameraEnabled = false;
    std::vector<CameraEntry> cameras;
    std::int32_t selectedCamera = -1;
};
