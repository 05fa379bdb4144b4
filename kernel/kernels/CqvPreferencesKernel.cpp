/*
 * Keeps two copies of the preferences and serves them under numbered data ids: requests read and
 * write m_edited, while m_current is the copy in force and the one written to file. SetValue looks
 * the id up in the tables below, stores the value in m_edited and notifies the clients.
 * ApplyCommand then copies m_edited to m_current and saves, and ResetCommand copies the other way
 * and so drops the edits. LoadFile fills m_current first, brings m_edited into line and only then
 * notifies, because clients are answered from m_edited.
 */
#include "kernel/kernels/CqvPreferencesKernel.h"

#include "image/core/CqvCacheManager.h"
#include "image/files/CqvJPGSaver.h"
#include "image/files/CqvPNGSaver.h"
#include "image/files/CqvTGASaver.h"
#include "image/files/CqvTIFFSaver.h"
#include "kernel/notices/Cqv2DPrefsChangeNotifier.h"
#include "kernel/notices/Cqv2DTexturePrefsChangeNotifier.h"
#include "kernel/notices/Cqv3DPrefsChangeNotifier.h"
#include "kernel/notices/Cqv3DTexturePrefsChangeNotifier.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/notices/CqvDataRejectedNotifier.h"
#include "kernel/notices/CqvObjectTexturePrefsChangeNotifier.h"
#include "kernel/notices/CqvObjectTransparencyPrefsChangeNotifier.h"
#include "kernel/notices/CqvPreferencesNameChangedNotifier.h"
#include "kernel/notices/CqvPreferencesSaveImpossibleNotifier.h"
#include "kernel/notices/CqvSgPrefsChangeNotifier.h"
#include "kernel/data/qvMessageText.h"
#include "platform/files/pfRegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using P = CqvPreferences;
constexpr std::uint32_t kAll = CqvDataControl::kAspectAll;
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// A choice travels in the request's pointer slot.
void* AsPointer(std::int64_t value) {
    // Widened to pointer width first, so that a negative item, such as the -1 that SizeItem can
    // give, comes back as -1 from PointerValue.
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
}

std::int64_t PointerValue(const CqvDataControl& request) {
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(request.GetPointer()));
}

// One row ties an id to a getter and a setter of CqvPreferences, so that GetPlainValue and
// SetPlainValue need no case for each id. An ordinary preference is added with one more row. Its
// id may stand in one table only, since the tables are searched in a fixed order and the first hit
// wins.
struct SColorRow {
    std::int32_t id;
    CqvColor (P::*get)() const;
    void (P::*set)(const CqvColor&);
};

struct SBoolRow {
    std::int32_t id;
    bool (P::*get)() const;
    void (P::*set)(bool);
};

struct SIntRow {
    std::int32_t id;
    int (P::*get)() const;
    void (P::*set)(int);
};

struct SDoubleRow {
    std::int32_t id;
    double (P::*get)() const;
    void (P::*set)(double);
};

struct STextRow {
    std::int32_t id;
    CqvString (P::*get)() const;
    void (P::*set)(const CqvString&);
};

constexpr SColorRow kColorRows[] = {
    {2000013, &P::Get2DBkColor, &P::Set2DBkColor},
    {2000014, &P::Get3DBkColor, &P::Set3DBkColor},
    {2000015, &P::GetDefaultColor, &P::SetDefaultColor},
    {2000016, &P::GetSelectedColor, &P::SetSelectedColor},
    {2000017, &P::GetPWInteractiveColor, &P::SetPWInteractiveColor},
    {2000018, &P::GetPWSelectedColor, &P::SetPWSelectedColor},
    {2000019, &P::GetPWStitchedColor, &P::SetPWStitchedColor},
    {2000020, &P::GetPWForceStitchedColor, &P::SetPWForceStitchedColor},
    {2000029, &P::GetMultiAxisColor, &P::SetMultiAxisColor},
    {2000040, &P::GetPWGridColor, &P::SetPWGridColor},
    {2000051, &P::GetRenderBkColor, &P::SetRenderBkColor},
    {2000052, &P::GetActiveHandleColor, &P::SetActiveHandleColor},
    {2000053, &P::GetCameraColor, &P::SetCameraColor},
    {2000054, &P::GetLocatorColor, &P::SetLocatorColor},
    {2000055, &P::GetMarkerColor, &P::SetMarkerColor},
    {2000056, &P::GetGuidingLinesColor, &P::SetGuidingLinesColor},
    {2000057, &P::GetToolColor, &P::SetToolColor},
    {2000058, &P::GetXAxisColor, &P::SetXAxisColor},
    {2000059, &P::GetYAxisColor, &P::SetYAxisColor},
    {2000060, &P::GetZAxisColor, &P::SetZAxisColor},
    {2000061, &P::GetWireframeColor, &P::SetWireframeColor},
    {2000062, &P::GetConstraintColor, &P::SetConstraintColor},
    {2000063, &P::GetRulerColor, &P::SetRulerColor},
    {2000119, &P::GetVTHighlightColor, &P::SetVTHighlightColor},
    {2000120, &P::GetVTVerticalPolygonColor, &P::SetVTVerticalPolygonColor},
};

constexpr SBoolRow kBoolRows[] = {
    {2000022, &P::GetPWUseExifFocal, &P::SetPWUseExifFocal},
    {2000024, &P::GetPWAutoLoadLens, &P::SetPWAutoLoadLens},
    {2000032, &P::GetClearUndoBufferOnSave, &P::SetClearUndoBufferOnSave},
    {2000036, &P::GetPWDisplayDistortion, &P::SetPWDisplayDistortion},
    {2000037, &P::GetPWMoveAsFrame, &P::SetPWMoveAsFrame},
    {2000038, &P::GetPWDisplayGrid, &P::SetPWDisplayGrid},
    {2000041, &P::GetPWLookAtAfterStitch, &P::SetPWLookAtAfterStitch},
    {2000064, &P::GetMagnifierEnable, &P::SetMagnifierEnable},
    {2000073, &P::GetProgressiveCalibration, &P::SetProgressiveCalibration},
    {2000080, &P::GetAntiAliasing, &P::SetAntiAliasing},
    {2000081, &P::GetDrawAxis, &P::SetDrawAxis},
    {2000091, &P::GetUnfoldTextureUsed, &P::SetUnfoldTextureUsed},
    {2000100, &P::GetJPEGOptimize, &P::SetJPEGOptimize},
    {2000101, &P::GetJPEGProgressive, &P::SetJPEGProgressive},
    {2000104, &P::GetPNGInterlace, &P::SetPNGInterlace},
    {2000105, &P::GetTGACompression, &P::SetTGACompression},
};

// Numbers in this table and the next are handed to the setter just as they arrive. A preference
// with limits belongs in a ranged table, which refuses, or in kCutRows, which clamps.
constexpr SIntRow kIntRows[] = {
    {2000067, &P::GetMagnifierSize, &P::SetMagnifierSize},
    {2000068, &P::GetMagnifierZoom, &P::SetMagnifierZoom},
};

constexpr SDoubleRow kDoubleRows[] = {
    {2000065, &P::GetHighResidual, &P::SetHighResidual},
    {2000066, &P::GetLowResidual, &P::SetLowResidual},
    {2000082, &P::GetPointSize, &P::SetPointSize},
    {2000083, &P::GetLineSize, &P::SetLineSize},
};

// The first three rows are ordinary texts and the eight after them are the movie annotations.
// kAnnotationRows points at the fourth row by its index, so a row added or removed before it would
// shift every annotation field by one.
constexpr STextRow kTextRows[] = {
    {2000023, &P::GetPWLensToLoadPath, &P::SetPWLensToLoadPath},
    {2000069, &P::GetImageEditor, &P::SetImageEditor},
    {2000070, &P::GetTmpDir, &P::SetTmpDir},
    {2000125, &P::GetAnnotationArtist, &P::SetAnnotationArtist},
    {2000126, &P::GetAnnotationAuthor, &P::SetAnnotationAuthor},
    {2000127, &P::GetAnnotationCopyright, &P::SetAnnotationCopyright},
    {2000128, &P::GetAnnotationCreationDate, &P::SetAnnotationCreationDate},
    {2000129, &P::GetAnnotationDescription, &P::SetAnnotationDescription},
    {2000130, &P::GetAnnotationFullName, &P::SetAnnotationFullName},
    {2000131, &P::GetAnnotationSoftware, &P::SetAnnotationSoftware},
    {2000132, &P::GetAnnotationURLLink, &P::SetAnnotationURLLink},
};

// The movie annotations in the order of the annotation field.
constexpr const STextRow* kAnnotationRows = &kTextRows[3];
// Field 0 is the text of id 2000125 and field 7 that of 2000132, in the same order as the list
// answered for 2000123. A field must be checked against this count before it is used as an index,
// since it is -1 when no valid one is chosen.
constexpr int kAnnotationCount = 8;

// Values that are accepted in a range and otherwise refused with a message.
enum class EMessage { IntRange, Minimum, GreaterThan, DoubleRange };

// Both limits belong to the range. The message decides only how a refusal is worded: Minimum names
// the lower limit alone, which suits the rows whose upper limit is the largest int.
struct SRangedIntRow {
    std::int32_t id;
    int (P::*get)() const;
    void (P::*set)(int);
    int low;
    int high;
    // A message id, looked up with qvMessageText. These numbers overlap the data ids without being
    // related to them: 2000037 names the artifact removal blending here and is the id of a
    // yes-or-no preference in kBoolRows.
    std::int32_t nameId; // 0: the name is the fixed text
    const char* name;
    EMessage message;
    bool answersRange;
};

constexpr SRangedIntRow kRangedIntRows[] = {
    {2000034, &P::GetPWBorderSize, &P::SetPWBorderSize, 0, 100, 2000000, "Border", EMessage::IntRange, false},
    {2000039, &P::GetPWGridStep, &P::SetPWGridStep, 1, kIntMax, 2000003, "Grid step", EMessage::Minimum,
     false},
    {2000048, &P::GetPWBlendingSize, &P::SetPWBlendingSize, 0, kIntMax, 2000037, "Artifact Removal Blending",
     EMessage::Minimum, false},
    {2000099, &P::GetJPEGQuality, &P::SetJPEGQuality, 0, 100, 2000007, "JPEG Image Quality",
     EMessage::IntRange, true},
    {2000102, &P::GetJPEGSmoothing, &P::SetJPEGSmoothing, 0, 100, 2000008, "JPEG Smoothing",
     EMessage::IntRange, true},
    {2000103, &P::GetPNGCompression, &P::SetPNGCompression, 0, 9, 2000009, "PNG Compression Factor",
     EMessage::IntRange, true},
    {2000107, &P::GetSW3DQuality, &P::SetSW3DQuality, 0, 100, 0, "SW3D Textures Compression Factor",
     EMessage::IntRange, true},
    {2000108, &P::GetSW3DGeometryQuality, &P::SetSW3DGeometryQuality, 0, 100, 0,
     "SW3D Geometry Compression Factor", EMessage::IntRange, true},
};

// With GreaterThan the lower limit itself is refused: a default focal of 0.0 is turned down and
// 0.1 is taken. With DoubleRange both limits are taken, so a blending factor may be 0.0 or 1.0.
struct SRangedDoubleRow {
    std::int32_t id;
    double (P::*get)() const;
    void (P::*set)(double);
    double low;
    double high; // ignored for a lower bound only
    std::int32_t nameId;
    const char* name;
    EMessage message;
};

constexpr SRangedDoubleRow kRangedDoubleRows[] = {
    {2000021, &P::GetPWDefaultFocal, &P::SetPWDefaultFocal, 0.0, 0.0, 2000038, "Default focal",
     EMessage::GreaterThan},
    {2000033, &P::GetPWBlending, &P::SetPWBlending, 0.0, 1.0, 2000001, "Blending factor",
     EMessage::DoubleRange},
    {2000035, &P::GetPWEqualization, &P::SetPWEqualization, 0.0, 1.0, 2000002, "Equalization",
     EMessage::DoubleRange},
};

// Values that are stored cut into their range, without a message.
struct SCutRow {
    std::int32_t id;
    int (P::*get)() const;
    void (P::*set)(int);
    int low;
    int high;
    bool answersRange;
};

// SetCutValue clamps to these limits: an edge angle of 400 is stored as 359 and a snapping
// tolerance of 1 as 2. The notice that follows the write lets the client fetch the value that was
// really stored.
constexpr SCutRow kCutRows[] = {
    {2000030, &P::GetObjectTransparency, &P::SetObjectTransparency, 0, 100, true},
    {2000031, &P::GetCacheSize, &P::SetCacheSize, 0, 100, true},
    {2000090, &P::GetMaxTextureExtractSize, &P::SetMaxTextureExtractSize, 16, kIntMax, false},
    {2000092, &P::GetDegreesPerTexture, &P::SetDegreesPerTexture, 0, 180, false},
    {2000093, &P::GetEdgeAngle, &P::SetEdgeAngle, 0, 359, false},
    {2000094, &P::GetSnappingTolerance, &P::SetSnappingTolerance, 2, 20, false},
    {2000095, &P::GetQuickZoomFactor, &P::SetQuickZoomFactor, 2, 20, false},
};

// Choices from a list. Only a value that the preferences file would read
// back is stored, so that a saved choice stays readable.
struct SChoiceRow {
    std::int32_t id;
    int (P::*get)() const;
    void (P::*set)(int);
    // Takes the value in 64 bits, so that the check comes before the narrowing to int. Otherwise
    // 4294967297 would be cut to 1 and pass for a valid choice.
    bool (*valid)(std::int64_t);
    bool fromParam; // radio buttons write the choice as their parameter
};

// The accepted numbers must agree with the item indexes of the matching list in GetListItems,
// since an item's index is the number that is stored. The proof preview type takes 3, 5 and 6, the
// indexes answered for 2000043, and the angle units take 7 to 9, as for 2000087.
constexpr SChoiceRow kChoiceRows[] = {
    {2000042, &P::GetPWProofPreviewType, &P::SetPWProofPreviewType,
     [](std::int64_t v) { return v == 3 || v == 5 || v == 6; }, false},
    {2000045, &P::GetPWPreviewModeCylinder, &P::SetPWPreviewModeCylinder,
     [](std::int64_t v) { return v == 0 || v == 1; }, false},
    // Not kept in the file: any choice a list can name.
    {2000047, &P::GetPreviewModeSphere, &P::SetPreviewModeSphere,
     [](std::int64_t v) { return v >= std::numeric_limits<std::int32_t>::min() && v <= kIntMax; }, false},
    {2000049, &P::GetPWInterpolationMethod, &P::SetPWInterpolationMethod,
     [](std::int64_t v) { return v >= 1 && v <= 7; }, false},
    {2000071, &P::GetUpAxis, &P::SetUpAxis, [](std::int64_t v) { return v >= 0 && v <= 2; }, false},
    {2000074, &P::GetManipLineWidth, &P::SetManipLineWidth, [](std::int64_t v) { return v == 0 || v == 1; },
     true},
    {2000075, &P::GetManipSize, &P::SetManipSize, [](std::int64_t v) { return v == 0 || v == 1; }, true},
    {2000076, &P::GetBkgTextureSize, &P::SetBkgTextureSize, [](std::int64_t v) { return v >= 0 && v <= 4; },
     false},
    {2000078, &P::GetTextureProxySize, &P::SetTextureProxySize,
     [](std::int64_t v) { return v == 10 || v == 25 || v == 50 || v == 75 || v == 100; }, false},
    {2000084, &P::GetDistanceUnits, &P::SetDistanceUnits, [](std::int64_t v) { return v >= 0 && v <= 6; },
     false},
    {2000086, &P::GetAngleUnits, &P::SetAngleUnits, [](std::int64_t v) { return v >= 7 && v <= 9; }, false},
    {2000088, &P::GetMeasurementNbDecimals, &P::SetMeasurementNbDecimals,
     [](std::int64_t v) { return v >= 0 && v <= 5; }, false},
};

template <class Row, std::size_t N> const Row* FindRow(const Row (&rows)[N], std::int32_t id) {
    for (const Row& row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Item of a list size: the base-2 logarithm of the size less the shift, cut
// toward zero; a size of 0 or less is item 0.
std::int32_t SizeItem(int size, int shift) {
    if (size <= 0)
        return 0;
    // 1024 with a shift of 7 gives 10 - 7 = 3, and 100 gives about 6.64 - 7 = -0.36, which is cut
    // to 0. A size of 64 with the same shift gives -1, so the result may name no item of the list.
    return static_cast<std::int32_t>(std::trunc(std::log2(static_cast<double>(size)) - shift));
}

// Knows the size both as a percentage and in the older pixel form: 100 and 2048 both give item 2.
// The smallest sizes, 25 and 512, have no case and share item 0 with sizes that are not known.
std::int32_t ObjectTextureItem(int size) {
    switch (size) {
    case 50:
    case 1024:
        return 1;
    case 100:
    case 2048:
        return 2;
    case 200:
    case 4096:
        return 3;
    default:
        return 0;
    }
}

// An older file keeps the object texture size in pixels.
int ObjectTexturePercent(int size) {
    // None of the four percentages is also a pixel size, so a value that is already converted
    // passes through unchanged: 512 becomes 25, and 25 stays 25.
    switch (size) {
    case 512:
        return 25;
    case 1024:
        return 50;
    case 2048:
        return 100;
    case 4096:
        return 200;
    default:
        return size;
    }
}

bool SameColor(const CqvColor& a, const CqvColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The preferences that the scene graph draws with, each with its aspect number.
void CollectSceneAspects(const P& edited, const P& current, CqvSgPrefsChangeNotifier& notifier) {
    struct SColorAspect {
        std::int32_t aspect;
        CqvColor (P::*get)() const;
    };
    static constexpr SColorAspect colors[] = {
        {0, &P::GetActiveHandleColor}, {1, &P::GetCameraColor},       {2, &P::GetLocatorColor},
        {3, &P::GetMarkerColor},       {4, &P::GetGuidingLinesColor}, {5, &P::GetToolColor},
        {6, &P::GetXAxisColor},        {7, &P::GetYAxisColor},        {8, &P::GetZAxisColor},
        {10, &P::GetMultiAxisColor},   {9, &P::GetWireframeColor},    {11, &P::GetConstraintColor},
        {12, &P::GetRulerColor},
    };
    // The two copies must still differ when this runs, so ApplyAll calls it before it copies one
    // over the other; afterwards no aspect would be added.
    for (const SColorAspect& row : colors)
        if (!SameColor((edited.*row.get)(), (current.*row.get)()))
            notifier.AddAspect(row.aspect);
    const auto add = [&](std::int32_t aspect, bool differs) {
        if (differs)
            notifier.AddAspect(aspect);
    };
    add(13, edited.GetMagnifierEnable() != current.GetMagnifierEnable());
    add(14, edited.GetMagnifierSize() != current.GetMagnifierSize());
    add(15, edited.GetMagnifierZoom() != current.GetMagnifierZoom());
    add(23, edited.GetHighResidual() != current.GetHighResidual());
    add(24, edited.GetLowResidual() != current.GetLowResidual());
    add(16, edited.GetImageEditor() != current.GetImageEditor());
    add(17, edited.GetTmpDir() != current.GetTmpDir());
    add(18, edited.GetUpAxis() != current.GetUpAxis());
    add(22, edited.GetProgressiveCalibration() != current.GetProgressiveCalibration());
    add(25, edited.GetManipSize() != current.GetManipSize());
    add(26, edited.GetManipLineWidth() != current.GetManipLineWidth());
    add(27, edited.GetBkgTextureSize() != current.GetBkgTextureSize());
    add(28, edited.GetTextureProxySize() != current.GetTextureProxySize());
    add(29, edited.GetAntiAliasing() != current.GetAntiAliasing());
    // The point size and the line size share aspect 30, so a change of either one reports it, and
    // a change of both adds it twice.
    add(30, edited.GetPointSize() != current.GetPointSize());
    add(30, edited.GetLineSize() != current.GetLineSize());
    add(31, edited.GetMaxTextureExtractSize() != current.GetMaxTextureExtractSize());
    add(32, edited.GetUnfoldTextureUsed() != current.GetUnfoldTextureUsed());
    add(33, edited.GetDegreesPerTexture() != current.GetDegreesPerTexture());
    add(19, edited.GetEdgeAngle() != current.GetEdgeAngle());
    add(20, edited.GetSnappingTolerance() != current.GetSnappingTolerance());
    add(21, edited.GetQuickZoomFactor() != current.GetQuickZoomFactor());
    add(34, edited.GetDistanceUnits() != current.GetDistanceUnits());
    add(35, edited.GetAngleUnits() != current.GetAngleUnits());
    add(36, edited.GetMeasurementNbDecimals() != current.GetMeasurementNbDecimals());
}

void CopyJPEG(const P& from, P& to) {
    to.SetJPEGQuality(from.GetJPEGQuality());
    to.SetJPEGOptimize(from.GetJPEGOptimize());
    to.SetJPEGProgressive(from.GetJPEGProgressive());
    to.SetJPEGSmoothing(from.GetJPEGSmoothing());
}

void CopyPNG(const P& from, P& to) {
    to.SetPNGCompression(from.GetPNGCompression());
    to.SetPNGInterlace(from.GetPNGInterlace());
}

void CopySW3D(const P& from, P& to) {
    to.SetSW3DQuality(from.GetSW3DQuality());
    to.SetSW3DGeometryQuality(from.GetSW3DGeometryQuality());
}

// The direction is the caller's choice: ApplyCommand passes m_edited as the source and
// ResetCommand passes m_current. kAllCommand does not get here, as both callers handle it
// beforehand, and an id that is none of the five groups copies nothing.
void CopyGroup(std::int32_t command, const P& from, P& to) {
    switch (command) {
    case CqvPreferencesKernel::kJPEGCommand:
        CopyJPEG(from, to);
        break;
    case CqvPreferencesKernel::kPNGCommand:
        CopyPNG(from, to);
        break;
    case CqvPreferencesKernel::kTGACommand:
        to.SetTGACompression(from.GetTGACompression());
        break;
    case CqvPreferencesKernel::kTIFFCommand:
        to.SetTIFFCompression(from.GetTIFFCompression());
        break;
    case CqvPreferencesKernel::kSW3DCommand:
        CopySW3D(from, to);
        break;
    default:
        break;
    }
}

struct SListItem {
    std::int32_t index;
    std::int32_t messageId; // 0: a fixed text, or a number when text is null
    const char* text;
};

void AnswerTexts(CqvDataControl& request, std::initializer_list<SListItem> items) {
    for (const SListItem& item : items)
        request.SetItemText(item.index, item.messageId != 0 ? qvMessageText(item.messageId, item.text)
                                                            : CqvString(item.text));
}

} // namespace

// ---------------------------------------------------------------------------
// Life, file and commands

CqvPreferencesKernel& CqvPreferencesKernel::GetInstance() {
    static CqvPreferencesKernel instance;
    return instance;
}

CqvPreferencesKernel::CqvPreferencesKernel() = default;

CqvPreferencesKernel::~CqvPreferencesKernel() = default;

void CqvPreferencesKernel::DetachFrom(const CqvDataServer* server) {
    // A call for another server leaves the present attachment alone, so a server need not know
    // whether this kernel has moved on to a different one.
    if (server != nullptr && GetDataServer() == server)
        Detach();
}

void CqvPreferencesKernel::SetCacheBudget(int percent) {
    CqvCacheManager::GetLibraryCache().SetBudgetPercent(percent);
}

void CqvPreferencesKernel::LoadFile(const CqvString& path) {
    // Uses the mode last chosen through kLoadModeId, so the same call either reads the file or,
    // with kLoadModeSave, writes the preferences in force to it.
    LoadFile(path, m_loadMode);
}

void CqvPreferencesKernel::LoadFile(const CqvString& path, std::int32_t mode) {
    m_foundUnreadable = false;
    m_unreadableFile = CqvString();
    if (mode == kLoadModeSave) {
        SaveFileAs(path);
        return;
    }
    // Loading the file that is already in use does nothing: it is not read again and the edits
    // stay. Once SetAsideUnreadable has emptied m_filePath the comparison fails for that file, so
    // a new attempt does read it.
    if (path == m_filePath)
        return;
    const int thumbnailSize = m_current.GetThumbnailSize();
    const int panoramaTextureSize = m_current.GetPW3DTextureSize();
    const int objectTextureSize = m_current.GetVTObjectTextureSize();

    m_current.SetDefaults();
    // Set before the read, because SetAsideUnreadable may have to empty it again. Assigned later,
    // the path would come back and a save could write over the file that was kept.
    m_filePath = path;
    // A missing or broken file leaves the defaults.
    if (!m_current.ReadFile(path))
        SetAsideUnreadable(path);
    // Converted before m_edited is filled and before the size is compared below, so that 1024 in
    // the file and 50 in force until now count as the same size.
    m_current.SetVTObjectTextureSize(ObjectTexturePercent(m_current.GetVTObjectTextureSize()));
    // Has to precede the notices: a client that asks again is answered from m_edited, which would
    // still hold the former values.
    ResetCommand(kAllCommand);

    if (HasDataServer()) {
        NotifyDataChanged(kFilePathId, kAll);
        for (std::int32_t id = 2000013; id <= 2000095; ++id)
            NotifyDataChanged(id, kAll);
    }
    SetCacheBudget(m_current.GetCacheSize());

    CqvPreferencesNameChangedNotifier nameChanged;
    Publish(nameChanged);
    CqvSgPrefsChangeNotifier scene;
    // Unlike ApplyAll, a load reports these aspects without comparing, so subscribers are told
    // even when the file holds the same values as before. Of 0 to 42, aspect 39 alone is left out.
    for (std::int32_t aspect = 0; aspect <= 42; ++aspect)
        if (aspect != 39)
            scene.AddAspect(aspect);
    Publish(scene);
    if (m_current.GetThumbnailSize() != thumbnailSize) {
        Cqv2DTexturePrefsChangeNotifier notifier;
        Publish(notifier);
    }
    if (m_current.GetPW3DTextureSize() != panoramaTextureSize) {
        Cqv3DTexturePrefsChangeNotifier notifier;
        Publish(notifier);
    }
    if (m_current.GetVTObjectTextureSize() != objectTextureSize) {
        CqvObjectTexturePrefsChangeNotifier notifier;
        Publish(notifier);
    }
    Cqv2DPrefsChangeNotifier views2D;
    Publish(views2D);
    Cqv3DPrefsChangeNotifier views3D;
    Publish(views3D);
}

// Called after a failed read. Either the file is moved away and m_unreadableFile names the copy,
// or it cannot be moved and m_filePath is emptied; when there is no file, neither happens.
// m_foundUnreadable is true in the first two cases, so an empty m_unreadableFile along with it
// means that the file is still in its place.
void CqvPreferencesKernel::SetAsideUnreadable(const CqvString& path) {
    std::string target;
    std::string why;
    struct stat info {};
    // Only a regular file holds preferences to keep; a missing one is a first start.
    if (!pf::ReplaceTarget(path.ToCharString(), target, why) || ::lstat(target.c_str(), &info) != 0)
        return;
    m_foundUnreadable = true;
    for (int n = 0; n < 1000; ++n) {
        // The names tried are target.unreadable, then target.unreadable.1 up to
        // target.unreadable.999. If all of them are taken, the loop ends and the file is left
        // where it is.
        const std::string aside = target + ".unreadable" + (n == 0 ? std::string() : "." + std::to_string(n));
        // Never over an older copy.
        int moved = ::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
        // A file system that does not support RENAME_NOREPLACE answers EINVAL. Then a hard link,
        // which also fails with EEXIST when the name is taken, gives the file its new name before
        // the old one is removed, so the contents have a name at every moment.
        if (moved != 0 && errno == EINVAL && ::link(target.c_str(), aside.c_str()) == 0)
            moved = ::unlink(target.c_str());
        if (moved == 0) {
            m_unreadableFile = CqvString(aside.c_str());
            return;
        }
        if (errno != EEXIST)
            break;
    }
    // Kept where it is: then nothing may be written over it.
    m_filePath = CqvString();
}

void CqvPreferencesKernel::SaveFile() {
    // Each path the subscribers hand back is tried in turn; one that comes
    // back unchanged would fail again, and an empty one is never written.
    int newNames = 0;
    // After SetAsideUnreadable has emptied the path, the first test fails and nothing is written
    // or published. Otherwise the loop ends when a write succeeds or when the subscribers leave
    // the path as it was.
    while (!m_filePath.IsEmpty() && !m_current.WriteFile(m_filePath)) {
        CqvPreferencesSaveImpossibleNotifier notifier(m_filePath);
        Publish(notifier);
        if (notifier.GetPath() == m_filePath)
            break;
        m_filePath = notifier.GetPath();
        ++newNames;
    }
    // Reported only after the loop, so that clients who ask for the path get the final one. Two
    // replacements, of which the second could be written, give two reports, both with the second
    // path.
    for (int i = 0; i < newNames; ++i)
        ReportNewName();
}

void CqvPreferencesKernel::SaveFileAs(const CqvString& path) {
    // The new path is taken over before the write and stays if the write fails and no other path
    // is offered. The report below comes on top of those of SaveFile: one replacement path makes
    // two in all.
    m_filePath = path;
    SaveFile();
    ReportNewName();
}

void CqvPreferencesKernel::ReportNewName() {
    // The two audiences are separate: data clients hear of kFilePathId through the server, if
    // there is one, and the notifier is published in either case.
    if (HasDataServer())
        NotifyDataChanged(kFilePathId, kAll);
    CqvPreferencesNameChangedNotifier notifier;
    Publish(notifier);
}

void CqvPreferencesKernel::SetClearUndoBufferOnSave(bool clear) {
    m_current.SetClearUndoBufferOnSave(clear);
}

// Takes the options in force, so edits that are not yet applied do not reach a saved image. A
// saver of none of the four kinds is left as it is; the SW3D options have no branch here.
void CqvPreferencesKernel::ApplySaverOptions(CqvImageSaver& saver) const {
    if (auto* jpeg = dynamic_cast<CqvJPGSaver*>(&saver)) {
        jpeg->m_quality = m_current.GetJPEGQuality();
        jpeg->m_progressive = m_current.GetJPEGProgressive();
        jpeg->m_optimize = m_current.GetJPEGOptimize();
        jpeg->m_smoothing = m_current.GetJPEGSmoothing();
    } else if (auto* png = dynamic_cast<CqvPNGSaver*>(&saver)) {
        png->m_compressionLevel = m_current.GetPNGCompression();
        png->m_interlaced = m_current.GetPNGInterlace();
    } else if (auto* tga = dynamic_cast<CqvTGASaver*>(&saver)) {
        tga->m_compression = m_current.GetTGACompression();
    } else if (auto* tiff = dynamic_cast<CqvTIFFSaver*>(&saver)) {
        tiff->m_compression = m_current.GetTIFFCompression();
    }
}

// A group command copies only its own options and tells no subscriber of the change; the other
// edits stay pending in m_edited. With kAllCommand the subscribers are told before the file is
// written. The save follows in each case, even for an id that copied nothing.
void CqvPreferencesKernel::ApplyCommand(std::int32_t id) {
    if (id == kAllCommand)
        ApplyAll();
    else
        CopyGroup(id, m_edited, m_current);
    SaveFile();
}

void CqvPreferencesKernel::ApplyAll() {
    // The comparisons down to objectTexture need the old and the new values side by side, so all
    // of them come before the assignment. A change of equalization counts along with the 3D
    // texture size, and both lead to the same single notice.
    const bool texture3D = m_edited.GetPW3DTextureSize() != m_current.GetPW3DTextureSize() ||
                           m_edited.GetPWEqualization() != m_current.GetPWEqualization();
    const bool texture2D = m_edited.GetThumbnailSize() != m_current.GetThumbnailSize();
    if (m_edited.GetCacheSize() != m_current.GetCacheSize())
        SetCacheBudget(m_edited.GetCacheSize());
    CqvSgPrefsChangeNotifier scene;
    CollectSceneAspects(m_edited, m_current, scene);
    const bool transparency = m_edited.GetObjectTransparency() != m_current.GetObjectTransparency();
    const bool objectTexture = m_edited.GetVTObjectTextureSize() != m_current.GetVTObjectTextureSize();

    // Ahead of the notices, so that a subscriber who reads the preferences in force when told
    // finds the new values.
    m_current = m_edited;

    if (!scene.IsEmpty())
        Publish(scene);
    if (texture3D) {
        Cqv3DTexturePrefsChangeNotifier notifier;
        Publish(notifier);
    }
    if (texture2D) {
        Cqv2DTexturePrefsChangeNotifier notifier;
        Publish(notifier);
    }
    if (objectTexture) {
        CqvObjectTexturePrefsChangeNotifier notifier;
        Publish(notifier);
    }
    if (transparency) {
        CqvObjectTransparencyPrefsChangeNotifier notifier;
        Publish(notifier);
    }
    Cqv2DPrefsChangeNotifier views2D;
    Publish(views2D);
    Cqv3DPrefsChangeNotifier views3D;
    Publish(views3D);
}

// Sends no notices itself, so the caller has to tell the clients, as LoadFile does. The annotation
// field goes back to 0 only with the full reset, because none of the groups holds the annotations.
void CqvPreferencesKernel::ResetCommand(std::int32_t id) {
    if (id == kAllCommand) {
        m_edited = m_current;
        m_annotationField = 0;
    } else {
        CopyGroup(id, m_current, m_edited);
    }
}

void CqvPreferencesKernel::SetSequenceFrames(const FrameMap& frames) {
    if (&frames != &m_sequenceFrames)
        m_sequenceFrames = frames;
    // The selection holds frame numbers of the former map, which may not exist in the new one. It
    // is emptied before the notices, so that clients who then ask for it get an empty list.
    m_frameSelection.clear();
    NotifyDataChanged(kFrameListId, kAll);
    NotifyDataChanged(kFrameSelectionId, kAll);
    NotifyActionChanged(kClearFrameSelectionAction, kAll);
}

// ---------------------------------------------------------------------------
// Reset actions

void CqvPreferencesKernel::ResetJPEGOptions() {
    // Only the edited copy is changed: the factory values take effect with the next kJPEGCommand
    // or kAllCommand, and until then ResetCommand can bring back the ones in force.
    m_edited.SetJPEGQuality(P::DefaultJPEGQuality());
    m_edited.SetJPEGOptimize(P::DefaultJPEGOptimize());
    m_edited.SetJPEGProgressive(P::DefaultJPEGProgressive());
    m_edited.SetJPEGSmoothing(P::DefaultJPEGSmoothing());
    for (std::int32_t id : {2000099, 2000100, 2000101, 2000102})
        NotifyDataChanged(id, kAll);
    NotifyActionChanged(kResetJPEGAction, kAll);
}

void CqvPreferencesKernel::ResetPNGOptions() {
    m_edited.SetPNGCompression(P::DefaultPNGCompression());
    m_edited.SetPNGInterlace(P::DefaultPNGInterlace());
    NotifyDataChanged(2000103, kAll);
    NotifyDataChanged(2000104, kAll);
    NotifyActionChanged(kResetPNGAction, kAll);
}

void CqvPreferencesKernel::ResetTGAOptions() {
    m_edited.SetTGACompression(P::DefaultTGACompression());
    NotifyDataChanged(2000105, kAll);
    NotifyActionChanged(kResetTGAAction, kAll);
}

void CqvPreferencesKernel::ResetTIFFOptions() {
    m_edited.SetTIFFCompression(P::DefaultTIFFCompression());
    NotifyDataChanged(2000106, kAll);
    NotifyActionChanged(kResetTIFFAction, kAll);
}

void CqvPreferencesKernel::ResetSW3DOptions() {
    m_edited.SetSW3DQuality(P::DefaultSW3DQuality());
    m_edited.SetSW3DGeometryQuality(P::DefaultSW3DGeometryQuality());
    NotifyDataChanged(2000107, kAll);
    NotifyDataChanged(2000108, kAll);
    NotifyActionChanged(kResetSW3DAction, kAll);
}

void CqvPreferencesKernel::ClearFrameSelection() {
    m_frameSelection.clear();
    NotifyDataChanged(kFrameSelectionId, kAll);
    NotifyActionChanged(kClearFrameSelectionAction, kAll);
}

void CqvPreferencesKernel::NotifySaverActions() {
    // Relies on the action ids being consecutive from the JPEG reset to the clearing of the frame
    // selection; an action added outside that run would not be announced here.
    for (std::int32_t id = kResetJPEGAction; id <= kClearFrameSelectionAction; ++id)
        NotifyActionChanged(id, kAll);
}

// ---------------------------------------------------------------------------
// Data ids

void CqvPreferencesKernel::RegisterIds() {
    RegisterIdRanges(2000000, 2000008, 2000009, 2000134, 2000135, 2000142);
}

void CqvPreferencesKernel::GetValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    if (GetPlainValue(request) || GetChoiceValue(request) || GetListItems(request))
        return;
    if (const SRangedIntRow* row = FindRow(kRangedIntRows, id)) {
        request.SetInt((m_edited.*row->get)());
        if (row->answersRange && request.AsksForRange())
            request.SetIntRange(row->low, row->high);
        return;
    }
    if (const SRangedDoubleRow* row = FindRow(kRangedDoubleRows, id)) {
        request.SetDouble((m_edited.*row->get)());
        return;
    }
    if (const SCutRow* row = FindRow(kCutRows, id)) {
        if (row->answersRange && request.AsksForRange())
            request.SetIntRange(row->low, row->high);
        request.SetInt((m_edited.*row->get)());
        return;
    }
    switch (id) {
    case kFilePathId:
        request.SetString(m_filePath);
        request.SetEnabled(false);
        break;
    case kLoadModeId:
        request.SetEnabled(true);
        request.SetChoice(m_loadMode);
        // Loading the same way is offered, but not selectable.
        if (request.GetParam() == kLoadModeLoadToo)
            request.SetEnabled(false);
        break;
    case 2000025:
        // The size is stored in pixels but offered as a list item: 512 gives 9 - 7 = 2, the third
        // entry of the list for 2000026. SetScaledValue does the reverse. Thumbnails use a shift
        // of 6, so 64 is item 0.
        request.SetPointer(AsPointer(SizeItem(m_edited.GetPW3DTextureSize(), 7)));
        break;
    case 2000027:
        request.SetPointer(AsPointer(SizeItem(m_edited.GetThumbnailSize(), 6)));
        break;
    case 2000106:
        request.SetPointer(AsPointer(m_edited.GetTIFFCompression()));
        break;
    case 2000117:
        request.SetPointer(AsPointer(ObjectTextureItem(m_edited.GetVTObjectTextureSize())));
        break;
    case kFrameSelectionId:
        request.SetAuxFlag1(true);
        request.ClearIndexList();
        for (std::int32_t frame : m_frameSelection)
            request.AddListIndex(frame);
        break;
    case kAnnotationFieldId:
        request.SetPointer(AsPointer(m_annotationField));
        break;
    case kAnnotationTextId:
        // With m_annotationField at -1 no text is set. Otherwise this one id stands for whichever
        // of the eight annotations is chosen, so clients must ask again when the field changes.
        if (m_annotationField >= 0 && m_annotationField < kAnnotationCount)
            request.SetString((m_edited.*kAnnotationRows[m_annotationField].get)());
        break;
    default:
        break; // unserved
    }
}

bool CqvPreferencesKernel::GetPlainValue(CqvDataControl& request) const {
    const std::int32_t id = request.GetId();
    if (const SColorRow* row = FindRow(kColorRows, id)) {
        const CqvColor color = (m_edited.*row->get)();
        request.SetColor(color[0], color[1], color[2]);
        return true;
    }
    if (const SBoolRow* row = FindRow(kBoolRows, id)) {
        request.SetBool((m_edited.*row->get)());
        return true;
    }
    if (const SIntRow* row = FindRow(kIntRows, id)) {
        request.SetInt((m_edited.*row->get)());
        return true;
    }
    if (const SDoubleRow* row = FindRow(kDoubleRows, id)) {
        request.SetDouble((m_edited.*row->get)());
        return true;
    }
    if (const STextRow* row = FindRow(kTextRows, id)) {
        request.SetString((m_edited.*row->get)());
        // The lens path is only edited when it is loaded automatically.
        if (id == 2000023)
            request.SetEnabled(m_edited.GetPWAutoLoadLens());
        return true;
    }
    return false;
}

bool CqvPreferencesKernel::GetChoiceValue(CqvDataControl& request) const {
    const SChoiceRow* row = FindRow(kChoiceRows, request.GetId());
    if (!row)
        return false;
    request.SetPointer(AsPointer((m_edited.*row->get)()));
    // The spherical preview has one mode only.
    if (row->id == 2000047)
        request.SetEnabled(false);
    return true;
}

// Fills the lists to choose from. Each list has an id of its own, apart from the id of the choice,
// and its items carry the index that the setter expects, which need not count from 0.
bool CqvPreferencesKernel::GetListItems(CqvDataControl& request) const {
    switch (request.GetId()) {
    case 2000026:
        request.ClearItems();
        for (std::int32_t i = 0; i < 4; ++i)
            request.SetItemNumber(i, 128 << i);
        return true;
    case 2000028:
        request.ClearItems();
        AnswerTexts(request, {{0, 2000004, "Small"}, {1, 2000005, "Normal"}, {2, 2000006, "Large"}});
        return true;
    case 2000043:
        request.ClearItems();
        AnswerTexts(request,
                    {{6, 2000046, "Planar"}, {3, 2000047, "Cylindrical"}, {5, 2000048, "Spherical"}});
        return true;
    case 2000044:
        request.ClearItems();
        AnswerTexts(request, {{0, 2000034, "Flat"}, {1, 2000035, "On cylinder"}});
        return true;
    case 2000046:
        request.ClearItems();
        AnswerTexts(request, {{0, 2000034, "Flat"}, {1, 2000036, "On sphere"}});
        return true;
    case 2000050:
        request.ClearItems();
        AnswerTexts(request, {{2, 2000039, "Bilinear"},
                              {1, 2000040, "Nearest"},
                              {3, 2000041, "Bicubic"},
                              {4, 2000042, "Mitchell"},
                              {5, 2000043, "Lanczos3"},
                              {6, 2000044, "Lanczos4"},
                              {7, 2000045, "Lanczos5"}});
        return true;
    case 2000072:
        request.ClearItems();
        AnswerTexts(request, {{0, 0, "X"}, {1, 0, "Y"}, {2, 0, "Z"}});
        return true;
    case 2000077:
        request.ClearItems();
        for (std::int32_t i = 0; i < 5; ++i)
            request.SetItemNumber(i, 256 << i);
        return true;
    case 2000079:
        request.ClearItems();
        // Here the index is the size as well, because 2000078 stores 10, 25, 50, 75 or 100 and not
        // a position in the list.
        for (std::int32_t size : {10, 25, 50, 75, 100})
            request.SetItemNumber(size, size);
        return true;
    case 2000085:
        request.ClearItems();
        AnswerTexts(request, {{0, 0, "mm"},
                              {1, 0, "cm"},
                              {2, 0, "m"},
                              {3, 0, "km"},
                              {4, 0, "inches"},
                              {5, 0, "feet"},
                              {6, 0, "miles"}});
        return true;
    case 2000087:
        request.ClearItems();
        AnswerTexts(request, {{7, 0, "rad"}, {8, 0, "deg"}, {9, 0, "gr"}});
        return true;
    case 2000089:
        request.ClearItems();
        for (std::int32_t i = 0; i <= 5; ++i)
            request.SetItemNumber(i, i);
        return true;
    case kFrameListId:
        request.ClearItems();
        for (const auto& [frame, name] : m_sequenceFrames)
            request.SetItemText(frame, name);
        return true;
    case 2000118:
        request.ClearItems();
        AnswerTexts(
            request,
            {{0, 2000030, "Low"}, {1, 2000031, "Normal"}, {2, 2000032, "High"}, {3, 2000033, "Highest"}});
        return true;
    case 2000123:
        request.ClearItems();
        // Must keep the order of kAnnotationRows, since the item picked becomes m_annotationField
        // and is then used as an index into it.
        AnswerTexts(request, {{0, 2000022, "Artist"},
                              {1, 2000023, "Author"},
                              {2, 2000024, "Copyright"},
                              {3, 2000025, "Creation Date"},
                              {4, 2000026, "Description"},
                              {5, 2000027, "Full Name"},
                              {6, 2000028, "Software"},
                              {7, 2000029, "URL Link"}});
        return true;
    default:
        return false;
    }
}

void CqvPreferencesKernel::SetValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    // Handled ahead of the tables because it notifies differently: only the value aspect is
    // announced, and the clear action has to follow whether anything is selected. A request
    // without an index list counts as an empty selection.
    if (id == kFrameSelectionId) {
        if (request.HasIndexList())
            m_frameSelection = request.GetIndexList();
        else
            m_frameSelection.clear();
        NotifyDataChanged(kFrameSelectionId, CqvDataControl::kAspectValue);
        NotifySaverActions();
        return;
    }

    // Stays true on the paths that cannot refuse. That includes the default case, so a write to
    // the file path or to a list stores nothing but is still announced, and the client can fetch
    // the real value again.
    bool stored = true;
    // The test itself stores the value, so the body is empty and the other branches are passed
    // over. The same holds for SetCutValue below.
    if (SetPlainValue(request)) {
    } else if (FindRow(kChoiceRows, id)) {
        // SetChoice and SetRangedValue use the row they find without a test for null, so the
        // lookup in the condition has to come before either call.
        stored = SetChoice(request);
    } else if (FindRow(kRangedIntRows, id) || FindRow(kRangedDoubleRows, id)) {
        stored = SetRangedValue(request);
    } else if (SetCutValue(request)) {
    } else {
        switch (id) {
        case 2000025:
        case 2000027:
            stored = SetScaledValue(request);
            break;
        case kLoadModeId:
            m_loadMode = request.GetParam();
            break;
        case 2000106:
            m_edited.SetTIFFCompression(std::clamp(request.GetParam(), 0, 2));
            break;
        case 2000117: {
            static constexpr int sizes[] = {25, 50, 100, 200};
            // Checked before it is used as an index. Item 2 stores 100; item 4 stores nothing, and
            // the client gets no notice.
            const std::int64_t item = PointerValue(request);
            stored = item >= 0 && item < 4;
            if (stored)
                m_edited.SetVTObjectTextureSize(sizes[item]);
            break;
        }
        case kAnnotationFieldId: {
            const std::int64_t field = PointerValue(request);
            // A field outside 0 to 7 is stored as -1, which makes kAnnotationTextId answer and
            // store nothing until a valid field is chosen.
            m_annotationField =
                field >= 0 && field < kAnnotationCount ? static_cast<std::int32_t>(field) : -1;
            break;
        }
        case kAnnotationTextId:
            if (m_annotationField >= 0 && m_annotationField < kAnnotationCount)
                (m_edited.*kAnnotationRows[m_annotationField].set)(request.GetString());
            break;
        default:
            break; // the file path, lists and ids not served store nothing
        }
    }
    if (!stored)
        return;

    NotifyDataChanged(id, kAll);
    // Some writes change what another id answers: the automatic loading of the lens decides
    // whether the lens path is enabled, the field decides which annotation is shown, and a saver
    // option decides whether its reset action is enabled.
    if (id == 2000024)
        NotifyDataChanged(2000023, kAll);
    else if (id == kAnnotationFieldId)
        NotifyDataChanged(kAnnotationTextId, kAll);
    else if (id >= 2000098 && id <= 2000115)
        NotifySaverActions();
}

bool CqvPreferencesKernel::SetPlainValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    if (const SColorRow* row = FindRow(kColorRows, id)) {
        const unsigned char* channels = request.GetColor();
        CqvColor color;
        color[0] = channels[0];
        color[1] = channels[1];
        color[2] = channels[2];
        (m_edited.*row->set)(color);
        return true;
    }
    if (const SBoolRow* row = FindRow(kBoolRows, id)) {
        (m_edited.*row->set)(request.GetBool());
        return true;
    }
    if (const SIntRow* row = FindRow(kIntRows, id)) {
        (m_edited.*row->set)(request.GetInt());
        return true;
    }
    if (const SDoubleRow* row = FindRow(kDoubleRows, id)) {
        (m_edited.*row->set)(request.GetDouble());
        return true;
    }
    if (const STextRow* row = FindRow(kTextRows, id)) {
        (m_edited.*row->set)(request.GetString());
        return true;
    }
    return false;
}

bool CqvPreferencesKernel::SetChoice(CqvDataControl& request) {
    const SChoiceRow* row = FindRow(kChoiceRows, request.GetId());
    const std::int64_t value = row->fromParam ? request.GetParam() : PointerValue(request);
    // A number that the row does not accept, such as 4 for the proof preview type, leaves the
    // earlier choice in place and publishes no message, unlike a refused ranged value.
    if (!row->valid(value))
        return false;
    (m_edited.*row->set)(static_cast<int>(value));
    return true;
}

bool CqvPreferencesKernel::SetScaledValue(CqvDataControl& request) {
    // Items 0 to 3 stand for 128 to 1024 pixels, items 0 to 2 for 64 to 256;
    // any other item is left out.
    const std::int64_t item = PointerValue(request);
    if (request.GetId() == 2000025) {
        if (item < 0 || item > 3)
            return false;
        // Item 3 gives 1 << 10 = 1024, the size for which SizeItem returns 3 again. The check
        // above also keeps the shift count between 7 and 10.
        m_edited.SetPW3DTextureSize(1 << (item + 7));
    } else {
        if (item < 0 || item > 2)
            return false;
        m_edited.SetThumbnailSize(1 << (item + 6));
    }
    return true;
}

// False means that the id is not in kCutRows, never that a value was turned down: a transparency
// of 250 is stored as 100 and one of -5 as 0.
bool CqvPreferencesKernel::SetCutValue(CqvDataControl& request) {
    const SCutRow* row = FindRow(kCutRows, request.GetId());
    if (!row)
        return false;
    (m_edited.*row->set)(std::clamp(request.GetInt(), row->low, row->high));
    return true;
}

bool CqvPreferencesKernel::SetRangedValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    // Built before the outcome is known, so that both branches can fill in their message; it is
    // published only when the value is refused.
    CqvDataRejectedNotifier rejected(request);
    if (const SRangedIntRow* row = FindRow(kRangedIntRows, id)) {
        const int value = request.GetInt();
        if (value >= row->low && value <= row->high) {
            (m_edited.*row->set)(value);
            return true;
        }
        const CqvString name =
            row->nameId != 0 ? qvMessageText(row->nameId, row->name) : CqvString(row->name);
        if (row->message == EMessage::Minimum)
            rejected.SetMinimumMessage(name, row->low);
        else
            rejected.SetIntRangeMessage(name, row->low, row->high);
    } else {
        const SRangedDoubleRow* drow = FindRow(kRangedDoubleRows, id);
        const double value = request.GetDouble();
        // Written so that a value that is not a number is refused.
        const bool accepted = drow->message == EMessage::GreaterThan
                                  ? value > drow->low
                                  : value >= drow->low && value <= drow->high;
        // A NaN makes each comparison false and so ends in a refusal; a test for being below the
        // low or above the high limit would have let it pass.
        if (accepted) {
            (m_edited.*drow->set)(value);
            return true;
        }
        const CqvString name = qvMessageText(drow->nameId, drow->name);
        if (drow->message == EMessage::GreaterThan)
            rejected.SetGreaterThanMessage(name, drow->low);
        else
            rejected.SetDoubleRangeMessage(name, drow->low, drow->high);
    }
    Publish(rejected);
    return false;
}

void CqvPreferencesKernel::GetActionValue(CqvDataControl& request) {
    // An action is enabled when carrying it out would change something. The resets therefore
    // compare the edited options with the factory ones, not with those in force: a loaded JPEG
    // quality that is not the default leaves the reset available.
    const auto differs = [](auto value, auto factory) { return value != factory; };
    bool enabled = false;
    switch (request.GetId()) {
    case kResetJPEGAction:
        enabled = differs(m_edited.GetJPEGQuality(), P::DefaultJPEGQuality()) ||
                  differs(m_edited.GetJPEGOptimize(), P::DefaultJPEGOptimize()) ||
                  differs(m_edited.GetJPEGProgressive(), P::DefaultJPEGProgressive()) ||
                  differs(m_edited.GetJPEGSmoothing(), P::DefaultJPEGSmoothing());
        break;
    case kResetPNGAction:
        enabled = differs(m_edited.GetPNGCompression(), P::DefaultPNGCompression()) ||
                  differs(m_edited.GetPNGInterlace(), P::DefaultPNGInterlace());
        break;
    case kResetTGAAction:
        enabled = differs(m_edited.GetTGACompression(), P::DefaultTGACompression());
        break;
    case kResetTIFFAction:
        enabled = differs(m_edited.GetTIFFCompression(), P::DefaultTIFFCompression());
        break;
    case kResetSW3DAction:
        enabled = differs(m_edited.GetSW3DQuality(), P::DefaultSW3DQuality()) ||
                  differs(m_edited.GetSW3DGeometryQuality(), P::DefaultSW3DGeometryQuality());
        break;
    case kClearFrameSelectionAction:
        enabled = !m_frameSelection.empty();
        break;
    default:
        break;
    }
    // The data server has answered disabled already.
    if (enabled)
        request.SetEnabled(true);
}

// Each method called here announces its own changes, so no notice is sent from here; an id that is
// not one of these actions is ignored.
void CqvPreferencesKernel::SetActionValue(CqvDataControl& request) {
    switch (request.GetId()) {
    case kResetJPEGAction:
        ResetJPEGOptions();
        break;
    case kResetPNGAction:
        ResetPNGOptions();
        break;
    case kResetTGAAction:
        ResetTGAOptions();
        break;
    case kResetTIFFAction:
        ResetTIFFOptions();
        break;
    case kResetSW3DAction:
        ResetSW3DOptions();
        break;
    case kClearFrameSelectionAction:
        ClearFrameSelection();
        break;
    default:
        break;
    }
}
