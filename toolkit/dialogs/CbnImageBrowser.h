// The open dialog for images: the filters of every format the program reads
// and a panel with a preview of the file in hand and its width, height,
// depth and, for numbered sequences and AVI movies, its frame count.
#pragma once

#include "toolkit/dialogs/CbnFileDialog.h"

#include <memory>

class CqvImageSequence;
class QWidget;
class QLabel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QImage;

class CbnImageBrowser : public CbnFileDialog {
public:
    static constexpr int kDisplayId = 20100;
    static constexpr int kPreviewId = 20101;
    static constexpr int kWidthId = 20102;
    static constexpr int kHeightId = 20103;
    static constexpr int kFieldOrderId = 20104;
    static constexpr int kFramesLabelId = 20105;
    static constexpr int kFramesId = 20106;
    static constexpr int kSetEndId = 20107;
    static constexpr int kEndFrameId = 20108;
    static constexpr int kDepthId = 20109;

    // Image files mode: single images, several at once; else sequences and movies.
    explicit CbnImageBrowser(bool imageFiles = true);
    ~CbnImageBrowser() override;

    // Adds the image filters and runs the open dialog.
    virtual bool DoModalOpen();
    void AddImageFilters();

    // Shows the file's preview and information in the panel (when the panel exists).
    void UpdatePreview(const CqvString& path);
    // Number texts of the panel, as shown.
    CqvString GetWidthText() const { return widthText; }
    CqvString GetHeightText() const { return heightText; }
    CqvString GetDepthText() const { return depthText; }
    CqvString GetFramesText() const { return framesText; }
    bool HasPreviewImage() const;
    // Null without a preview.
    const QImage* GetPreviewImage() const { return previewImage.get(); }
    CqvString GetEndFrameText() const { return endFrameText; }
    int GetFirstFrame() const { return firstFrame; }
    int GetLastFrame() const { return lastFrame; }
    int GetEndFrame() const { return endFrame; }
    // The end frame typed: outside the detected range it goes back to the last.
    void SetEndFrameText(const CqvString& text);
    void SetSetEnd(bool on);

    // Shared by every browser of the run; not saved.
    static bool IsDisplayInfoOn();
    static void SetDisplayInfo(bool on);

protected:
    void PrepareDialog(QFileDialog& dialog) override;

private:
    void ShowTexts();
    void ClearPreview();

    bool imageFiles;
    CqvString detectedPattern;
    bool setEnd = false;
    int firstFrame = 0;
    int endFrame = 0;
    int lastFrame = 0;
    int fieldOrder = 0;
    std::unique_ptr<CqvImageSequence> sequence;
    std::unique_ptr<QImage> previewImage;
    CqvString widthText, heightText, depthText, framesText, endFrameText;
    QWidget* panel = nullptr;
};
