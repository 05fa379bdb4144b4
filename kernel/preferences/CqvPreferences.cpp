/*
 * Holds the preferences with their built-in defaults and stores them as keyed values in a project
 * document. One table ties each stored key to a member of CqvPreferences, and WriteFile and
 * ReadFile both walk it, so the two directions agree on keys and order. The member's type picks
 * the value element through std::visit. The constructor fills in the defaults; ReadFile then lays
 * the file's values over whatever the object holds and passes over numbers outside their range.
 * Fields without a table row get a default but are not written to the file.
 */
#include "kernel/preferences/CqvPreferences.h"

#include "foundation/files/PathUtils.h"
#include "kernel/preferences/qvPreferenceValues.h"
#include "platform/files/pfRegularFile.h"
#include "platform/memory/pfMemory.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlPreferences.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/xml/xmlSaveFile.h"

#include <cmath>
#include <variant>
#include <vector>

// One stored preference: its key, the kind of its value element, the field that
// holds it and, where the preference has one, the range a read value must keep.
struct CqvPreferences::SKeyRow {
    // Integer covers both int and std::uint32_t fields, and Binary stands for the codec settings
    // blocks.
    enum class EKind { Color, Integer, Boolean, Real, String, Binary };
    using Field = std::variant<CqvColor CqvPreferences::*, int CqvPreferences::*, bool CqvPreferences::*,
                               double CqvPreferences::*, CqvString CqvPreferences::*,
                               std::uint32_t CqvPreferences::*, CqtCodecSettings CqvPreferences::*>;
    // The spelling is part of the file format: after a rename, values saved under the old key are
    // no longer found. Both "PW-" and "PW_" prefixes occur, so copy a key exactly.
    const char* key;
    EKind kind;
    // Pointers to members, not to values, so a single static table serves every CqvPreferences
    // object; the object comes in later through this->*member. The type held here decides which
    // branch WriteFile and ReadFile take.
    Field field;
    // Consulted by ReadFile for integer and real fields only. Null means that any finite number
    // will do. The parameter is a double so that one signature serves both kinds; it holds every
    // 32-bit integer exactly, so the == tests in the table are reliable.
    bool (*valid)(double);
};

namespace {

// ReadFile compares each row's key with this text, so it has to stay equal to the key of the
// border size row in the table.
constexpr const char* kBorderSizeKey = "PW-BorderSize";

// In percent, or in pixels as older files hold it (the preferences kernel
// turns those into percent).
bool IsObjectTextureSize(double v) {
    // The accepted values form two groups, 25 to 200 and 512 to 4096, with a gap between them, so
    // a small number such as 100 cannot be mistaken for one of the large ones. A value outside the
    // list, such as 256 or 300, is refused and the field keeps what it had.
    return v == 25 || v == 50 || v == 100 || v == 200 || v == 512 || v == 1024 || v == 2048 || v == 4096;
}

} // namespace

CqvPreferences::CqvPreferences() {
    // Gives the fields usable values before any file is read. The codec settings blocks need no
    // line in SetDefaults, because a CqtCodecSettings starts out empty.
    SetDefaults();
}

// Picks a cache size by steps of installed memory. The results 0, 25, 50 and 75 all lie within the
// 0 to 100 that the QV-CacheSize row accepts, so a default that was saved can be read back.
int CqvPreferences::DefaultCacheSize(std::uint64_t physicalMemoryBytes) {
    // The division drops any part of a megabyte, and the added 1 makes up for machines that report
    // slightly less than their nominal size. With 127.6 MB reported, m is 127 + 1 = 128, which
    // gets 25 rather than 0.
    const std::uint64_t m = physicalMemoryBytes / (1024 * 1024) + 1;
    // An amount of 0 bytes gives m = 1 and so ends here with 0.
    if (m < 128)
        return 0;
    if (m < 256)
        return 25;
    // 300 MB gives m = 301 and so 50, while 511.5 MB gives m = 512 and already falls through to
    // 75.
    if (m < 512)
        return 50;
    return 75;
}

// Overwrites the fields one by one, whatever they held before. When changing a default whose table
// row has a range check, keep it inside that range: ReadFile would otherwise refuse the value
// after it had been saved, and a later read would not restore it.
void CqvPreferences::SetDefaults() {
    m_2DBkColor = CqvColor(128, 128, 128);
    m_3DBkColor = CqvColor(96, 96, 96);
    m_DefaultColor = CqvColor(255, 255, 255);
    m_SelectedColor = CqvColor(255, 0, 0);
    m_MultiAxisColor = CqvColor(0, 148, 228);
    m_ObjectTransparency = 30;
    m_RenderBkColor = CqvColor(0, 0, 0);
    m_PWDefaultFocal = 40.0;
    m_PWUseExifFocal = true;
    m_PWLensToLoadPath = CqvString();
    m_PWAutoLoadLens = false;
    // Depends on the machine: with 200 MB the default is 25, with 8 GB it is 75. Once saved, the
    // number from the file is used instead, even on a machine with a different amount of memory.
    m_CacheSize = DefaultCacheSize(pf::GetTotalPhysicalMemory());
    m_ClearUndoBufferOnSave = true;
    m_JPEGQuality = DefaultJPEGQuality();
    m_JPEGOptimize = DefaultJPEGOptimize();
    m_JPEGProgressive = DefaultJPEGProgressive();
    m_JPEGSmoothing = DefaultJPEGSmoothing();
    m_PNGCompression = DefaultPNGCompression();
    m_PNGInterlace = DefaultPNGInterlace();
    m_TGACompression = DefaultTGACompression();
    m_TIFFCompression = DefaultTIFFCompression();
    m_QTRenderQualityStatic = 3;
    m_QTRenderQualityMotion = 2;
    // The pan, tilt and field of view limits and defaults down to m_QTFovDefault have no table
    // row, so a file neither holds nor changes them. The two zoom factors further down do have
    // rows.
    m_QTPanMinimum = -180.0;
    m_QTPanMaximum = 180.0;
    m_QTPanDefault = 0.0;
    m_QTTiltMinimum = -90.0;
    m_QTTiltMaximum = 90.0;
    m_QTTiltDefault = 0.0;
    m_QTFovMinimum = 5.0;
    m_QTFovMaximum = 120.0;
    m_QTFovDefault = 45.0;
    m_QTOptimalMinFov = false;
    m_QTOptimalDefFov = false;
    m_QTFovMinZoom = 2.0;
    m_QTFovDefZoom = 1.0;
    m_QTWindowsWidth = 640;
    m_QTWindowsHeight = 480;
    m_QTTileWidth = 1;
    m_QTTileHeight = 1;
    m_QTAutoTiling = false;
    m_QTAutoTileSize = 400;
    m_QTMakePreview = true;
    m_QTPreviewSource = 0;
    m_QTPreviewFile = CqvString();
    m_QTPreviewSize = 90;
    m_QTBlurPreview = true;
    m_QTGrayPreview = true;
    m_AnnotationArtist = CqvString();
    m_AnnotationAuthor = CqvString();
    m_AnnotationCopyright = CqvString();
    m_AnnotationCreationDate = CqvString();
    m_AnnotationDescription = CqvString();
    m_AnnotationFullName = CqvString();
    m_AnnotationSoftware = CqvString(kDefaultAnnotationSoftware);
    m_AnnotationURLLink = CqvString(kDefaultAnnotationURLLink);
    m_QTCodecType = DefaultQTCodecType();
    m_QTCodecQuality = DefaultQTCodecQuality();
    m_QTPreviewCodecType = DefaultQTCodecType();
    // The preview quality is derived from the main default and sits two below it, so changing
    // DefaultQTCodecQuality moves both.
    m_QTPreviewCodecQuality = DefaultQTCodecQuality() - 2;
    // This flag and the two counts after it have no table row and are not stored.
    m_QTExtraFlag = false;
    m_QTExtraCount1 = 36;
    m_QTExtraCount2 = 18;
    m_SW3DQuality = DefaultSW3DQuality();
    m_SW3DGeometryQuality = DefaultSW3DGeometryQuality();
    // Stored under two keys with the same allowed values, 64, 128 and 256, so a new size has to be
    // added to both rows.
    m_ThumbnailSize = 128;
    m_PW3DTextureSize = 512;
    // The same value that ReadFile puts back after reading a file's preferences.
    m_PWBorderSize = 0;
    m_PWBlending = 0.65;
    m_PWEqualization = 0.7;
    m_PWDisplayDistortion = true;
    m_PWMoveAsFrame = false;
    m_PWDisplayGrid = false;
    m_PWLookAtAfterStitch = true;
    m_PWGridStep = 10;
    m_PWInteractiveColor = CqvColor(0, 0, 255);
    m_PWGridColor = CqvColor(255, 255, 0);
    m_PWSelectedColor = CqvColor(255, 0, 0);
    m_PWStitchedColor = CqvColor(0, 255, 0);
    m_PWForceStitchedColor = CqvColor(255, 128, 0);
    m_PWProofPreviewType = 6;
    m_PWPreviewModeCylinder = 1;
    // Has no table row, unlike the cylinder mode above it, so it is not saved.
    m_PreviewModeSphere = 0;
    m_PWBlendingSize = 20;
    m_PWInterpolationMethod = 2;
    m_ActiveHandleColor = CqvColor(255, 255, 0);
    m_CameraColor = CqvColor(200, 100, 0);
    m_LocatorColor = CqvColor(128, 128, 255);
    m_MarkerColor = CqvColor(0, 0, 255);
    m_GuidingLinesColor = CqvColor(255, 128, 0);
    m_ToolColor = CqvColor(0, 255, 255);
    m_XAxisColor = CqvColor(255, 0, 0);
    m_YAxisColor = CqvColor(0, 255, 0);
    m_ZAxisColor = CqvColor(0, 0, 255);
    m_WireframeColor = CqvColor(255, 255, 255);
    m_ConstraintColor = CqvColor(0, 200, 200);
    m_RulerColor = CqvColor(200, 0, 200);
    m_MagnifierEnable = true;
    m_MagnifierSize = 256;
    m_MagnifierZoom = 4;
    m_HighResidual = 3.0;
    m_LowResidual = 1.0;
    m_ProgressiveCalibration = true;
    m_ImageEditor = CqvString();
    // Taken from the system when the defaults are set, and stored like other texts, so a file can
    // replace it with the folder that was current when it was written.
    m_TmpDir = GetTempFolder();
    m_UpAxis = 1;
    m_EdgeAngle = 30;
    m_SnappingTolerance = 10;
    // Not in the key table, so this value does not come from a file.
    m_QuickZoomFactor = 6;
    m_ManipSize = 0;
    m_ManipLineWidth = 0;
    m_BkgTextureSize = 1;
    m_TextureProxySize = 100;
    m_AntiAliasing = true;
    // The axis flag and the point and line sizes below it have no table row either.
    m_DrawAxis = true;
    m_PointSize = 1.0;
    m_LineSize = 1.0;
    m_MaxTextureExtractSize = 2048;
    m_UnfoldTextureUsed = true;
    m_DegreesPerTexture = 90;
    m_DistanceUnits = 2;
    // The angle row accepts 7 to 9 and the distance row 0 to 6. The two code ranges do not
    // overlap, so neither default would pass the other's check.
    m_AngleUnits = 8;
    m_MeasurementNbDecimals = 2;
    m_PopupSelectionMode = false;
    m_PopupTransform = false;
    m_PopupPrimitives = false;
    m_PopupMarkers = false;
    m_PopupModelCreation = false;
    m_PopupFaceModeling = false;
    // Belongs to the small group of values that IsObjectTextureSize accepts, not to the pixel
    // sizes.
    m_VTObjectTextureSize = 100;
    m_VTHighlightColor = CqvColor(255, 0, 0);
    m_VTVerticalPolygonColor = CqvColor(255, 0, 0);
    m_VTNewOpenSavePopup = false;
    m_VTImportPopup = false;
    m_VTPrimitivesPopup = false;
}

// The stored preferences in the order of the file. The thumbnail size stands
// twice; its second key, read later, wins.
const CqvPreferences::SKeyRow* CqvPreferences::KeyTable(int* count) {
    using EKind = SKeyRow::EKind;
    // Built once, on the first call, and shared afterwards. A new preference needs a row here and
    // a default in SetDefaults; its member must have one of the types listed in Field. For the
    // thumbnail size, a refused second value leaves the first in place: 64 under the first key and
    // 300 under the second give 64, while 64 and 256 give 256. WriteFile puts the same number
    // under both keys.
    static const SKeyRow rows[] = {
        {"QV-2DBkColor", EKind::Color, &CqvPreferences::m_2DBkColor, nullptr},
        {"QV-3DBkColor", EKind::Color, &CqvPreferences::m_3DBkColor, nullptr},
        {"QV-DefaultColor", EKind::Color, &CqvPreferences::m_DefaultColor, nullptr},
        {"QV-SelectedColor", EKind::Color, &CqvPreferences::m_SelectedColor, nullptr},
        {"QV-XAxisColor", EKind::Color, &CqvPreferences::m_XAxisColor, nullptr},
        {"QV-YAxisColor", EKind::Color, &CqvPreferences::m_YAxisColor, nullptr},
        {"QV-ZAxisColor", EKind::Color, &CqvPreferences::m_ZAxisColor, nullptr},
        {"QV-ImageEditor", EKind::String, &CqvPreferences::m_ImageEditor, nullptr},
        {"QV-TmpDir", EKind::String, &CqvPreferences::m_TmpDir, nullptr},
        {"QV-ManipSize", EKind::Integer, &CqvPreferences::m_ManipSize,
         [](double v) { return v == 0 || v == 1; }},
        {"QV-ManipLineWidth", EKind::Integer, &CqvPreferences::m_ManipLineWidth,
         [](double v) { return v == 0 || v == 1; }},
        {"QV-BkgTextureSize", EKind::Integer, &CqvPreferences::m_BkgTextureSize,
         [](double v) { return v >= 0 && v <= 4; }},
        {"QV-TextureProxySize", EKind::Integer, &CqvPreferences::m_TextureProxySize,
         [](double v) { return v == 10 || v == 25 || v == 50 || v == 75 || v == 100; }},
        {"QV-ThumbnailSize", EKind::Integer, &CqvPreferences::m_ThumbnailSize,
         [](double v) { return v == 64 || v == 128 || v == 256; }},
        {"QV-MultiAxisColor", EKind::Color, &CqvPreferences::m_MultiAxisColor, nullptr},
        {"QV-ObjectTransparency", EKind::Integer, &CqvPreferences::m_ObjectTransparency,
         [](double v) { return v >= 0 && v <= 100; }},
        {"QV-CacheSize", EKind::Integer, &CqvPreferences::m_CacheSize,
         [](double v) { return v >= 0 && v <= 100; }},
        {"QV-ClearUndoBufferOnSave", EKind::Boolean, &CqvPreferences::m_ClearUndoBufferOnSave, nullptr},
        {"QV-RenderBkColor", EKind::Color, &CqvPreferences::m_RenderBkColor, nullptr},
        {"JPEG-Quality", EKind::Integer, &CqvPreferences::m_JPEGQuality,
         [](double v) { return v >= 0 && v <= 100; }},
        {"JPEG-Optimize", EKind::Boolean, &CqvPreferences::m_JPEGOptimize, nullptr},
        {"JPEG-Progressive", EKind::Boolean, &CqvPreferences::m_JPEGProgressive, nullptr},
        {"JPEG-Smoothing", EKind::Integer, &CqvPreferences::m_JPEGSmoothing,
         [](double v) { return v >= 0 && v <= 100; }},
        {"PNG-Compression", EKind::Integer, &CqvPreferences::m_PNGCompression,
         [](double v) { return v >= 0 && v <= 9; }},
        {"PNG-Interlace", EKind::Boolean, &CqvPreferences::m_PNGInterlace, nullptr},
        {"TGA-Compression", EKind::Boolean, &CqvPreferences::m_TGACompression, nullptr},
        {"TIFF-Compression", EKind::Integer, &CqvPreferences::m_TIFFCompression,
         [](double v) { return v >= 0 && v <= 2; }},
        {"QT-CodecType", EKind::Integer, &CqvPreferences::m_QTCodecType, nullptr},
        {"QT-CodecQuality", EKind::Integer, &CqvPreferences::m_QTCodecQuality, nullptr},
        {"QT-CodecSettings", EKind::Binary, &CqvPreferences::m_QTCodecSettings, nullptr},
        {"QT-RenderQualityStatic", EKind::Integer, &CqvPreferences::m_QTRenderQualityStatic, nullptr},
        {"QT-RenderQualityMotion", EKind::Integer, &CqvPreferences::m_QTRenderQualityMotion, nullptr},
        {"QT-OptimalMinFov", EKind::Boolean, &CqvPreferences::m_QTOptimalMinFov, nullptr},
        {"QT-OptimalDefFov", EKind::Boolean, &CqvPreferences::m_QTOptimalDefFov, nullptr},
        {"QT-FovMinZoom", EKind::Real, &CqvPreferences::m_QTFovMinZoom, nullptr},
        {"QT-FovDefZoom", EKind::Real, &CqvPreferences::m_QTFovDefZoom, nullptr},
        {"QT-WindowsWidth", EKind::Integer, &CqvPreferences::m_QTWindowsWidth, nullptr},
        {"QT-WindowsHeight", EKind::Integer, &CqvPreferences::m_QTWindowsHeight, nullptr},
        {"QT-TileWidth", EKind::Integer, &CqvPreferences::m_QTTileWidth, nullptr},
        {"QT-TileHeight", EKind::Integer, &CqvPreferences::m_QTTileHeight, nullptr},
        {"QT-AutoTiling", EKind::Boolean, &CqvPreferences::m_QTAutoTiling, nullptr},
        {"QT-AutoTileSize", EKind::Integer, &CqvPreferences::m_QTAutoTileSize, nullptr},
        {"QT-MakePreview", EKind::Boolean, &CqvPreferences::m_QTMakePreview, nullptr},
        {"QT-PreviewSource", EKind::Integer, &CqvPreferences::m_QTPreviewSource, nullptr},
        {"QT-PreviewFile", EKind::String, &CqvPreferences::m_QTPreviewFile, nullptr},
        {"QT-PreviewSize", EKind::Integer, &CqvPreferences::m_QTPreviewSize, nullptr},
        {"QT-BlurPreview", EKind::Boolean, &CqvPreferences::m_QTBlurPreview, nullptr},
        {"QT-GrayPreview", EKind::Boolean, &CqvPreferences::m_QTGrayPreview, nullptr},
        {"QT-PreviewCodecType", EKind::Integer, &CqvPreferences::m_QTPreviewCodecType, nullptr},
        {"QT-PreviewCodecQuality", EKind::Integer, &CqvPreferences::m_QTPreviewCodecQuality, nullptr},
        {"QT-PreviewCodecSettings", EKind::Binary, &CqvPreferences::m_QTPreviewCodecSettings, nullptr},
        {"QV-AnnotationArtist", EKind::String, &CqvPreferences::m_AnnotationArtist, nullptr},
        {"QV-AnnotationAuthor", EKind::String, &CqvPreferences::m_AnnotationAuthor, nullptr},
        {"QV-AnnotationCopyright", EKind::String, &CqvPreferences::m_AnnotationCopyright, nullptr},
        {"QV-AnnotationCreationDate", EKind::String, &CqvPreferences::m_AnnotationCreationDate, nullptr},
        {"QV-AnnotationDescription", EKind::String, &CqvPreferences::m_AnnotationDescription, nullptr},
        {"QV-AnnotationFullName", EKind::String, &CqvPreferences::m_AnnotationFullName, nullptr},
        {"QV-AnnotationSoftware", EKind::String, &CqvPreferences::m_AnnotationSoftware, nullptr},
        {"QV-AnnotationURLLink", EKind::String, &CqvPreferences::m_AnnotationURLLink, nullptr},
        {"SW3D-Quality", EKind::Integer, &CqvPreferences::m_SW3DQuality,
         [](double v) { return v >= 0 && v <= 100; }},
        {"SW3D-GeometryQuality", EKind::Integer, &CqvPreferences::m_SW3DGeometryQuality,
         [](double v) { return v >= 0 && v <= 100; }},
        {"PW-2DTextureSize", EKind::Integer, &CqvPreferences::m_ThumbnailSize,
         [](double v) { return v == 64 || v == 128 || v == 256; }},
        {"PW-3DTextureSize", EKind::Integer, &CqvPreferences::m_PW3DTextureSize,
         [](double v) { return v == 128 || v == 256 || v == 512 || v == 1024; }},
        {"PW-BorderSize", EKind::Integer, &CqvPreferences::m_PWBorderSize,
         [](double v) { return v >= 0 && v <= 100; }},
        {"PW-Blending", EKind::Real, &CqvPreferences::m_PWBlending,
         [](double v) { return v >= 0 && v <= 1; }},
        {"PW-Equalization", EKind::Real, &CqvPreferences::m_PWEqualization,
         [](double v) { return v >= 0 && v <= 1; }},
        {"PW-DisplayDistortion", EKind::Boolean, &CqvPreferences::m_PWDisplayDistortion, nullptr},
        {"PW-MoveAsFrame", EKind::Boolean, &CqvPreferences::m_PWMoveAsFrame, nullptr},
        {"PW-DisplayGrid", EKind::Boolean, &CqvPreferences::m_PWDisplayGrid, nullptr},
        {"PW-GridStep", EKind::Integer, &CqvPreferences::m_PWGridStep, [](double v) { return v >= 1; }},
        {"PW-GridColor", EKind::Color, &CqvPreferences::m_PWGridColor, nullptr},
        {"PW-InteractiveColor", EKind::Color, &CqvPreferences::m_PWInteractiveColor, nullptr},
        {"PW-SelectedColor", EKind::Color, &CqvPreferences::m_PWSelectedColor, nullptr},
        {"PW-StitchedColor", EKind::Color, &CqvPreferences::m_PWStitchedColor, nullptr},
        {"PW-ForceStitchedColor", EKind::Color, &CqvPreferences::m_PWForceStitchedColor, nullptr},
        {"PW-LookAtAfterStitch", EKind::Boolean, &CqvPreferences::m_PWLookAtAfterStitch, nullptr},
        {"PW_ProofPreviewType", EKind::Integer, &CqvPreferences::m_PWProofPreviewType,
         [](double v) { return v == 3 || v == 5 || v == 6; }},
        {"PW_PreviewModeCylinder", EKind::Integer, &CqvPreferences::m_PWPreviewModeCylinder,
         [](double v) { return v == 0 || v == 1; }},
        {"PW_InterpolationMethod", EKind::Integer, &CqvPreferences::m_PWInterpolationMethod,
         [](double v) { return v >= 1 && v <= 7; }},
        {"PW_BlendingSize", EKind::Integer, &CqvPreferences::m_PWBlendingSize,
         [](double v) { return v >= 0; }},
        {"PW_DefaultFocal", EKind::Real, &CqvPreferences::m_PWDefaultFocal, [](double v) { return v > 0; }},
        {"PW_UseExifFocal", EKind::Boolean, &CqvPreferences::m_PWUseExifFocal, nullptr},
        {"PW_LensToLoadPath", EKind::String, &CqvPreferences::m_PWLensToLoadPath, nullptr},
        {"PW_AutoLoadLens", EKind::Boolean, &CqvPreferences::m_PWAutoLoadLens, nullptr},
        {"TF-ActiveHandleColor", EKind::Color, &CqvPreferences::m_ActiveHandleColor, nullptr},
        {"TF-CameraColor", EKind::Color, &CqvPreferences::m_CameraColor, nullptr},
        {"TF-LocatorColor", EKind::Color, &CqvPreferences::m_LocatorColor, nullptr},
        {"TF-MarkerColor", EKind::Color, &CqvPreferences::m_MarkerColor, nullptr},
        {"TF-GuidingLinesColor", EKind::Color, &CqvPreferences::m_GuidingLinesColor, nullptr},
        {"TF-ToolColor", EKind::Color, &CqvPreferences::m_ToolColor, nullptr},
        {"TF-WireframeColor", EKind::Color, &CqvPreferences::m_WireframeColor, nullptr},
        {"TF-ConstraintColor", EKind::Color, &CqvPreferences::m_ConstraintColor, nullptr},
        {"TF-RulerColor", EKind::Color, &CqvPreferences::m_RulerColor, nullptr},
        {"TF-MagnifierEnable", EKind::Boolean, &CqvPreferences::m_MagnifierEnable, nullptr},
        {"TF-MagnifierSize", EKind::Integer, &CqvPreferences::m_MagnifierSize, nullptr},
        {"TF-MagnifierZoom", EKind::Integer, &CqvPreferences::m_MagnifierZoom, nullptr},
        {"TF-HighResidual", EKind::Real, &CqvPreferences::m_HighResidual, nullptr},
        {"TF-LowResidual", EKind::Real, &CqvPreferences::m_LowResidual, nullptr},
        {"TF-UpAxis", EKind::Integer, &CqvPreferences::m_UpAxis, [](double v) { return v >= 0 && v <= 2; }},
        {"TF-ProgressiveCalibration", EKind::Boolean, &CqvPreferences::m_ProgressiveCalibration, nullptr},
        {"TF-AntiAliasing", EKind::Boolean, &CqvPreferences::m_AntiAliasing, nullptr},
        {"TF-UnfoldTextureUsed", EKind::Boolean, &CqvPreferences::m_UnfoldTextureUsed, nullptr},
        {"TF-MaxTextureExtractSize", EKind::Integer, &CqvPreferences::m_MaxTextureExtractSize,
         [](double v) { return v >= 16; }},
        {"TF-DegreesPerTexture", EKind::Integer, &CqvPreferences::m_DegreesPerTexture,
         [](double v) { return v >= 0 && v <= 180; }},
        {"TF-EdgeAngle", EKind::Integer, &CqvPreferences::m_EdgeAngle,
         [](double v) { return v >= 0 && v <= 359; }},
        {"TF-SnappingTolerance", EKind::Integer, &CqvPreferences::m_SnappingTolerance,
         [](double v) { return v >= 2 && v <= 20; }},
        {"TF-DistMeasurementUnits", EKind::Integer, &CqvPreferences::m_DistanceUnits,
         [](double v) { return v >= 0 && v <= 6; }},
        {"TF-AngleMeasurementUnits", EKind::Integer, &CqvPreferences::m_AngleUnits,
         [](double v) { return v >= 7 && v <= 9; }},
        {"TF-MeasurementNbDecimals", EKind::Integer, &CqvPreferences::m_MeasurementNbDecimals,
         [](double v) { return v >= 0 && v <= 5; }},
        {"TF-PopupSelectionMode", EKind::Boolean, &CqvPreferences::m_PopupSelectionMode, nullptr},
        {"TF-PopupTransform", EKind::Boolean, &CqvPreferences::m_PopupTransform, nullptr},
        {"TF-PopupPrimitives", EKind::Boolean, &CqvPreferences::m_PopupPrimitives, nullptr},
        {"TF-PopupMarkers", EKind::Boolean, &CqvPreferences::m_PopupMarkers, nullptr},
        {"TF-PopupModelCreation", EKind::Boolean, &CqvPreferences::m_PopupModelCreation, nullptr},
        {"TF-PopupFaceModeling", EKind::Boolean, &CqvPreferences::m_PopupFaceModeling, nullptr},
        {"VT-ObjectTextureSize", EKind::Integer, &CqvPreferences::m_VTObjectTextureSize, IsObjectTextureSize},
        {"VT-HighlightColor", EKind::Color, &CqvPreferences::m_VTHighlightColor, nullptr},
        {"VT-VerticalPolygonColor", EKind::Color, &CqvPreferences::m_VTVerticalPolygonColor, nullptr},
        {"VT-NewOpenSavePopup", EKind::Boolean, &CqvPreferences::m_VTNewOpenSavePopup, nullptr},
        {"VT-ImportPopup", EKind::Boolean, &CqvPreferences::m_VTImportPopup, nullptr},
        {"VT-PrimitivesPopup", EKind::Boolean, &CqvPreferences::m_VTPrimitivesPopup, nullptr},
    };
    *count = static_cast<int>(sizeof rows / sizeof rows[0]);
    // The rows are static, so the pointer stays valid after the return and the caller must not
    // free it. Only count says where the table ends; there is no closing row.
    return rows;
}

// Builds the whole document in memory first, and the early returns all come before the document is
// saved. The object itself is not changed.
bool CqvPreferences::WriteFile(const CqvString& path) const {
    CqvmlDocument document;
    CqvmlProject* root = document.NewProject();
    if (!root)
        return false;
    // Only the folder part is converted to the internal form; the file name is added to it
    // unchanged. The result is recorded in the project, while the save further down works from
    // path itself.
    const CqvString internal = ToInternalFolderPath(GetFolderPath(path), true) + GetFileName(path);
    root->SetPath(internal.ToCharString());
    CqvmlPreferences* prefs = root->AddPreferences();
    if (!prefs)
        return false;

    int count = 0;
    const SKeyRow* rows = KeyTable(&count);
    // Writes each row without checking its range, so a number outside it reaches the file and is
    // refused only when it is read again.
    for (int i = 0; i < count; ++i) {
        const SKeyRow& row = rows[i];
        const std::string key = row.key;
        // Calls the lambda with the member pointer the row holds. The lambda is compiled once for
        // each type in Field, which is why its branches use if constexpr.
        std::visit(
            [&](auto member) {
                // The method is const, so this gives a const reference; std::decay_t strips both
                // the const and the reference, without which none of the comparisons below would
                // match.
                const auto& value = this->*member;
                using T = std::decay_t<decltype(value)>;
                // The last branch takes whatever type is left, here the codec settings, so a type
                // added to Field needs its own branch before it. Unsigned values are cast to int
                // for writing: one above 2147483647 appears in the file as a negative number, for
                // example 4294967295 as -1.
                if constexpr (std::is_same_v<T, CqvColor>)
                    writeColorValue(*prefs, key, value);
                else if constexpr (std::is_same_v<T, int>)
                    writeIntegerValue(*prefs, key, value);
                else if constexpr (std::is_same_v<T, std::uint32_t>)
                    writeIntegerValue(*prefs, key, static_cast<int>(value));
                else if constexpr (std::is_same_v<T, bool>)
                    writeBooleanValue(*prefs, key, value);
                else if constexpr (std::is_same_v<T, double>)
                    writeRealValue(*prefs, key, value);
                else if constexpr (std::is_same_v<T, CqvString>)
                    writeStringValue(*prefs, key, value);
                else
                    writeCodecSettings(*prefs, key, value);
            },
            row.field);
    }
    // A temporary file renamed over the old one only after a complete write.
    // Only a regular file is replaced; a symbolic link keeps pointing at the
    // file it names.
    std::string target;
    std::string why;
    // The save must use target, not path, since the two differ when path is a link. The text in
    // why is not passed on; the caller learns only that writing failed.
    if (!pf::ReplaceTarget(path.ToCharString(), target, why))
        return false;
    return xmlSaveDocument(target, document, false);
}

// Changes only what the file supplies, apart from the codec settings and the border size. A number
// that is missing or refused leaves the field's present value, which is not necessarily the
// default, so call SetDefaults first when reading into an object already in use.
bool CqvPreferences::ReadFile(const CqvString& path) {
    CqvmlDocument document;
    CqvmlParser parser;
    // Parsing fills a local document, so a file that cannot be parsed leaves all the preferences
    // as they were.
    if (!parser.Parse(path.ToCharString(), &document))
        return false;
    const CqvmlProject* root = document.GetProject();
    if (!root)
        return false;
    // A project without preferences counts as a successful read. Nothing is changed in that case,
    // not even the codec settings or the border size.
    const CqvmlPreferences* prefs = root->GetPreferences();
    if (!prefs)
        return true;

    int count = 0;
    const SKeyRow* rows = KeyTable(&count);
    for (int i = 0; i < count; ++i) {
        const SKeyRow& row = rows[i];
        const std::string key = row.key;
        // The row stays in the table so that WriteFile still writes the key, but a stored border
        // size is passed over here.
        if (key == kBorderSizeKey)
            continue;
        // A value out of its preference's range is passed over like a missing one.
        const auto inRange = [&](double v) { return std::isfinite(v) && (!row.valid || row.valid(v)); };
        std::visit(
            [&](auto member) {
                // A reference to the member itself, so an assignment to field below changes the
                // object directly.
                auto& field = this->*member;
                using T = std::decay_t<decltype(field)>;
                // Colours, and likewise the booleans and texts below, are read straight into the
                // field. They go through no range check, so a valid function on such a row would
                // have no effect.
                if constexpr (std::is_same_v<T, CqvColor>) {
                    readColorValue(*prefs, key, field);
                } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::uint32_t>) {
                    // Read into a local first so that a refused number never reaches the field:
                    // JPEG-Quality 150 fails the 0 to 100 check and the earlier quality stays. T
                    // keeps the field's own signedness for the read.
                    T v = 0;
                    if (readIntegerValue(*prefs, key, v) && inRange(v))
                        field = v;
                } else if constexpr (std::is_same_v<T, bool>) {
                    readBooleanValue(*prefs, key, field);
                } else if constexpr (std::is_same_v<T, double>) {
                    // The finite check matters even where a row has a range: an infinite
                    // PW_DefaultFocal would pass v > 0. It is also the only check for rows without
                    // one, such as TF-HighResidual.
                    double v = 0;
                    if (readRealValue(*prefs, key, v) && inRange(v))
                        field = v;
                } else if constexpr (std::is_same_v<T, CqvString>) {
                    readStringValue(*prefs, key, field);
                } else {
                    // Codec settings are always replaced: missing gives empty settings.
                    std::vector<unsigned char> bytes;
                    // The result is not tested, because bytes starts out empty and a key that
                    // supplies nothing leads to the same Set call.
                    readBinaryValue(*prefs, key, bytes);
                    // The data pointer of an empty vector may be null; Set takes that, or a count
                    // of 0, as a request to clear the block. Set makes its own copy, so bytes may
                    // go out of scope afterwards.
                    field.Set(bytes.data(), static_cast<int>(bytes.size()));
                }
            },
            row.field);
    }
    // A file with PW-BorderSize 20 therefore still gives 0, and so does an object that held
    // another size before the read.
    m_PWBorderSize = 0;
    // True means that the file was read, not that each value was accepted; refused numbers are not
    // reported to the caller.
    return true;
}
