/*
 * Runs the open dialog for images and fills a panel that previews the highlighted file.
 * PrepareDialog builds the panel and wires its signals; a new selection, display switch or field
 * order leads to UpdatePreview, which opens the file through the one sequence object, stores texts
 * and picture in members and lets ShowTexts draw them. Because results live in members, the
 * getters work without a panel. In sequence mode the detected pattern and frame range outlast a
 * single preview, so the end frame settings can refer to them.
 */
#include "toolkit/dialogs/CbnImageBrowser.h"

#include "toolkit/core/tkDialogItems.h"
#include "toolkit/core/tkQtText.h"

#include "foundation/text/CqvMessageServer.h"
#include "image/model/CqvImage.h"
#include "image/sequences/CqvImageSequence.h"
#include "image/model/CqvImageT.h"
#include "image/model/qvConvert.h"
#include "image/sequences/qvSequencePattern.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <cstdlib>

namespace {

// Starts off, so no file is opened for a preview until the box is ticked or SetDisplayInfo turns
// it on.
bool g_displayInfo = false;

// The fallback also covers an id the catalogue answers with an empty text, so a label is not left
// blank.
CqvString Catalogue(std::int32_t id, const char* fallback) {
    CqvString text = CqvMessageServer::GetInstance().GetMessage(id);
    return text.IsEmpty() ? CqvString(fallback) : text;
}

CqvString Number(int value) {
    CqvString text;
    text.Format("%d", value);
    return text;
}

// A folder does not count as existing here, so highlighting one in the dialog clears the preview.
bool Exists(const CqvString& path) {
    return QFileInfo(tkToQString(path)).isFile();
}

// Frames in a row either side of the file's own number.
void FindRange(const CqvString& pattern, int number, int& first, int& last) {
    // Each direction stops at the first missing file or after 100000 steps. With files 3, 4, 5 and
    // 7 and number 4 the range is 3 to 5, as 6 is missing. The test on first keeps frame numbers
    // from going below 0, and the test on last keeps last + 1 from overflowing an int.
    constexpr int kMaxScan = 100000;
    first = last = number;
    for (int n = 0; n < kMaxScan && first > 0 && Exists(FillNumberField(pattern, first - 1)); ++n)
        --first;
    for (int n = 0; n < kMaxScan && last < 2147483647 && Exists(FillNumberField(pattern, last + 1)); ++n)
        ++last;
}

// An 8-bit RGB copy of a frame, whatever its pixel type; null when none can
// be made.
std::unique_ptr<QImage> PreviewOf(const CqvImage& frame) {
    // ConvertImage gets the address of the pointer and so can replace the object; working on a
    // clone leaves the sequence's frame as it was.
    CqvImage* copy = dynamic_cast<CqvImage*>(frame.Clone());
    if (!copy)
        return nullptr;
    // Float grey has no rule into colour: it goes through 8-bit grey.
    bool ok = ConvertImage(&copy, 2);
    if (!ok)
        ok = ConvertImage(&copy, 1) && ConvertImage(&copy, 2);
    // Ownership is taken only after the last conversion, when the pointer no longer changes. From
    // here each return frees the copy.
    const std::unique_ptr<CqvImage> owned(copy);
    const auto* colour = dynamic_cast<const CqvImageT<CqvColor>*>(copy);
    if (!ok || !colour || colour->GetWidth() <= 0 || colour->GetHeight() <= 0)
        return nullptr;
    auto image = std::make_unique<QImage>(colour->GetWidth(), colour->GetHeight(), QImage::Format_RGB888);
    if (image->isNull())
        return nullptr;
    // Each row starts from scanLine because QImage pads lines to a multiple of four bytes: 5
    // pixels take 15 bytes in a line of 16, so one running pointer over the whole image would
    // drift.
    for (int y = 0; y < colour->GetHeight(); ++y) {
        const CqvColor* row = (*colour)[y];
        uchar* out = image->scanLine(y);
        for (int x = 0; x < colour->GetWidth(); ++x) {
            *out++ = row[x].red;
            *out++ = row[x].green;
            *out++ = row[x].blue;
        }
    }
    return image;
}

void SetLabel(QWidget* panel, int id, const CqvString& text) {
    if (auto* label = qobject_cast<QLabel*>(tkFindDialogItem(panel, id)))
        label->setText(tkToQString(text));
}

} // namespace

// In image files mode several files can be picked. In sequence mode only one can, and it stands
// for its whole numbered run.
CbnImageBrowser::CbnImageBrowser(bool imageFiles) : imageFiles(imageFiles), sequence(new CqvImageSequence) {
    SetMultipleSelection(imageFiles);
    SetTitle(Catalogue(200000, "Select image files to load"));
    sequence->SetConversionMode(63);
}

// Defined here because the unique_ptr members point to classes the header only declares, and
// deleting them needs the full types.
CbnImageBrowser::~CbnImageBrowser() {
    sequence->Close();
}

// The pointer alone proves nothing: UpdatePreview can leave an empty QImage behind when its
// fallback load fails.
bool CbnImageBrowser::HasPreviewImage() const {
    return previewImage && !previewImage->isNull();
}

bool CbnImageBrowser::IsDisplayInfoOn() {
    return g_displayInfo;
}

void CbnImageBrowser::SetDisplayInfo(bool on) {
    g_displayInfo = on;
}

void CbnImageBrowser::AddImageFilters() {
    static const struct {
        std::int32_t id;
        const char* name;
        const char* pattern;
    } rows[] = {
        {200001, "All supported image formats", kAllKnown},
        {200004, "Cineon Files", "*.cin"},
        {200005, "JPEG", "*.jpg; *.jpeg"},
        {200006, "Maya Image Files", "*.iff; *.tdi"},
        {200007, "Portable Network Graphics", "*.png"},
        {200008, "Portable Pixelmap", "*.ppm; *.pgm; *.pnm"},
        {200009, "SGI Image Files", "*.sgi; *.rgb"},
        {200010, "Softimage Picture Files", "*.pic"},
        {200012, "Tagged Image File Format", "*.tif; *.tiff"},
        {200011, "Truevision Targa", "*.tga"},
        {200003, "Windows Bitmap", "*.bmp"},
        {200002, "All Files", "*.*"},
    };
    // Filters are added in table order, not by id: the catch-all of known formats comes first and
    // all files last.
    for (const auto& row : rows)
        AddFilter(Catalogue(row.id, row.name), CqvString(row.pattern));
}

bool CbnImageBrowser::DoModalOpen() {
    AddImageFilters();
    const bool ok = DoModal(true);
    // The panel is a child of the dialog and may be gone by now. Resetting the pointer first makes
    // the ShowTexts call inside ClearPreview return at once.
    panel = nullptr;
    ClearPreview();
    return ok;
}

// The controls get ids because ShowTexts finds them again by id; no member holds them.
void CbnImageBrowser::PrepareDialog(QFileDialog& dialog) {
    panel = new QWidget(&dialog);
    auto* grid = new QGridLayout(panel);
    auto* display = new QCheckBox(tkToQString(Catalogue(200018, "Display Image Info and Preview")), panel);
    tkSetControlId(display, kDisplayId);
    // Set before the toggled signal is connected, so restoring the shared state does not start a
    // preview.
    display->setChecked(g_displayInfo);
    auto* preview = new QLabel(panel);
    tkSetControlId(preview, kPreviewId);
    // The size must stay fixed, since ShowTexts scales the picture to the label's own size. The
    // label spans six rows: four texts, the interlace choice and the end frame.
    preview->setFixedSize(180, 143);
    grid->addWidget(display, 0, 0, 1, 3);
    grid->addWidget(preview, 1, 0, 6, 1);
    const struct {
        std::int32_t textId;
        const char* text;
        int valueId;
    } rows[] = {{200020, "Width", kWidthId},
                {200021, "Height", kHeightId},
                {200022, "Depth (bits/channel)", kDepthId},
                {200017, "# Frames", kFramesId}};
    int row = 1;
    for (const auto& r : rows) {
        auto* name = new QLabel(tkToQString(Catalogue(r.textId, r.text)), panel);
        if (r.valueId == kFramesId)
            tkSetControlId(name, kFramesLabelId);
        auto* value = new QLabel(panel);
        tkSetControlId(value, r.valueId);
        grid->addWidget(name, row, 1);
        grid->addWidget(value, row, 2);
        // The frame count is hidden rather than left out, so the row numbers are the same in both
        // modes and lookups by id still succeed.
        name->setVisible(!imageFiles || r.valueId != kFramesId);
        value->setVisible(!imageFiles || r.valueId != kFramesId);
        ++row;
    }
    auto* interlace = new QComboBox(panel);
    tkSetControlId(interlace, kFieldOrderId);
    // The order matters: the index itself becomes fieldOrder, so None is 0, Even 1 and Odd 2.
    interlace->addItems({tkToQString(Catalogue(200014, "None")), tkToQString(Catalogue(200015, "Even")),
                         tkToQString(Catalogue(200016, "Odd"))});
    grid->addWidget(new QLabel(tkToQString(Catalogue(200023, "Interlace type")), panel), row, 1);
    grid->addWidget(interlace, row++, 2);
    auto* setEndBox = new QCheckBox(tkToQString(Catalogue(200024, "&Set end")), panel);
    tkSetControlId(setEndBox, kSetEndId);
    auto* endEdit = new QLineEdit(panel);
    tkSetControlId(endEdit, kEndFrameId);
    grid->addWidget(setEndBox, row, 1);
    grid->addWidget(endEdit, row, 2);
    setEndBox->setVisible(!imageFiles);
    endEdit->setVisible(!imageFiles);
    if (auto* layout = qobject_cast<QGridLayout*>(dialog.layout()))
        layout->addWidget(panel, layout->rowCount(), 0, 1, layout->columnCount());

    // The guarded pointer turns null with the dialog, and the handlers then see an empty
    // selection. The panel is the context of the connections, so they end with it. They also
    // capture this, so the browser must outlive the panel.
    QPointer<QFileDialog> owner(&dialog);
    QObject::connect(&dialog, &QFileDialog::currentChanged, panel,
                     [this](const QString& path) { UpdatePreview(tkFromQString(path)); });
    QObject::connect(display, &QCheckBox::toggled, panel, [this, owner](bool on) {
        g_displayInfo = on;
        const QStringList selected = owner ? owner->selectedFiles() : QStringList();
        UpdatePreview(selected.isEmpty() ? CqvString() : tkFromQString(selected.first()));
    });
    // The field order is an argument of the sequence's Open, so a change takes effect only by
    // opening the file again.
    QObject::connect(interlace, &QComboBox::currentIndexChanged, panel, [this, owner](int index) {
        fieldOrder = index;
        const QStringList selected = owner ? owner->selectedFiles() : QStringList();
        UpdatePreview(selected.isEmpty() ? CqvString() : tkFromQString(selected.first()));
    });
    QObject::connect(setEndBox, &QCheckBox::toggled, panel, [this](bool on) { SetSetEnd(on); });
    // Waits for Return or the loss of focus, so a half-typed number is not judged against the
    // range.
    QObject::connect(endEdit, &QLineEdit::editingFinished, panel,
                     [this, endEdit] { SetEndFrameText(tkFromQString(endEdit->text())); });
}

// The frame range, end frame and detected pattern are kept, so coming back to the same sequence
// finds a typed end frame again.
void CbnImageBrowser::ClearPreview() {
    sequence->Close();
    widthText = heightText = depthText = framesText = CqvString();
    previewImage.reset();
    ShowTexts();
}

void CbnImageBrowser::ShowTexts() {
    if (!panel)
        return;
    SetLabel(panel, kWidthId, widthText);
    SetLabel(panel, kHeightId, heightText);
    SetLabel(panel, kDepthId, depthText);
    SetLabel(panel, kFramesId, framesText);
    if (auto* preview = qobject_cast<QLabel*>(tkFindDialogItem(panel, kPreviewId))) {
        // Keeps the proportions, so a 1920 x 1080 picture becomes 180 x 101 in the 180 x 143
        // label. Smaller pictures are enlarged.
        if (previewImage && !previewImage->isNull())
            preview->setPixmap(QPixmap::fromImage(
                previewImage->scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        else
            preview->clear();
    }
    // Writing the text back is what makes a refused number visibly change in the edit.
    if (auto* edit = qobject_cast<QLineEdit*>(tkFindDialogItem(panel, kEndFrameId)))
        edit->setText(tkToQString(endFrameText));
}

void CbnImageBrowser::UpdatePreview(const CqvString& path) {
    if (path.IsEmpty() || !g_displayInfo || !Exists(path)) {
        ClearPreview();
        return;
    }
    const bool movie = IsAviFile(path);
    if (!imageFiles && !movie) {
        int number = 0, unused = 0;
        const CqvString pattern = FindSequencePattern(path, number, unused, false);
        int first = number, last = number;
        // A pattern equal to the path is not scanned; the range is then just the one number.
        if (!(pattern == path))
            FindRange(pattern, number, first, last);
        firstFrame = first;
        // Only a new pattern resets the end frame. With frames 1 to 50 and 30 typed, clicking
        // frame 10 of the same run keeps 30.
        if (!(pattern == detectedPattern)) {
            endFrame = lastFrame = last;
            endFrameText = Number(last);
            detectedPattern = pattern;
        }
    }
    sequence->Close();
    int opened = 0;
    if (imageFiles)
        opened = sequence->Open(path, 0, 0, 1, fieldOrder);
    else if (movie)
        opened = sequence->Open(path, fieldOrder);
    else
        opened = sequence->Open(detectedPattern, firstFrame, lastFrame, 1, fieldOrder);
    (void)opened;
    // Whether a frame can be had decides what is shown, not the result of Open.
    CqvImage* frame = sequence->GetFrame(sequence->GetFirstFrame());
    if (frame) {
        // Both ends are included, hence the + 1: first frame 1 and end frame 30 count as 30
        // frames.
        const int count = (!imageFiles && setEnd) ? endFrame - sequence->GetFirstFrame() + 1
                                                  : sequence->GetLastFrame() - sequence->GetFirstFrame() + 1;
        framesText = Number(count);
        widthText = Number(sequence->GetWidth());
        heightText = Number(sequence->GetHeight());
        depthText = Number(frame->GetNumBitsPerChannel());
        // From the frame itself, so movies and every format the sequence reads show.
        previewImage = PreviewOf(*frame);
        // When the frame cannot be turned into RGB, Qt tries to read the file itself. A movie is
        // left out, as it is not a single picture file.
        if (!previewImage && !movie) {
            previewImage = std::make_unique<QImage>();
            previewImage->load(tkToQString(imageFiles ? path : sequence->GetFrameFileName(sequence->GetFirstFrame())));
        }
        // Comes after the last use of frame; depth and preview have been taken from it above.
        sequence->UnlockFrame(sequence->GetFirstFrame());
    } else {
        widthText = heightText = depthText = framesText = CqvString();
        previewImage.reset();
    }
    ShowTexts();
}

// Recounts from the sequence already open, without a new preview. For frames 1 to 50 with end
// frame 30, the text is 30 when on and 50 when off.
void CbnImageBrowser::SetSetEnd(bool on) {
    setEnd = on;
    if (imageFiles)
        return;
    const int first = sequence->GetFirstFrame();
    framesText = Number(on ? endFrame - first + 1 : sequence->GetLastFrame() - first + 1);
    ShowTexts();
}

void CbnImageBrowser::SetEndFrameText(const CqvString& text) {
    // Text that is not a number reads as 0, which is refused unless the range starts at 0; "12abc"
    // reads as 12. Both ends of the range are accepted.
    const int typed = std::atoi(text.ToCharString());
    if (typed < firstFrame || typed > lastFrame) {
        endFrameText = Number(lastFrame);
    } else {
        endFrame = typed;
        endFrameText = Number(typed);
    }
    if (!imageFiles && setEnd)
        framesText = Number(endFrame - sequence->GetFirstFrame() + 1);
    ShowTexts();
}
