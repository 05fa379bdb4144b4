// Every application-wide preference of the program, with its factory default,
// and the preferences file that keeps them from one run to the next.
#pragma once

#include "foundation/text/CqvString.h"
#include "image/model/CqvColor.h"
#include "kernel/preferences/CqtCodecSettings.h"

#include <cstdint>

// Holds the settings as plain values in one copyable object, one private field per setting, read
// and replaced through inline accessors that do not check, convert or notify. Construction and
// SetDefaults put the starting values in place, ReadFile lays the values from a file over them,
// and WriteFile saves the present state. A setter changes memory alone, so a change that should
// outlast the run needs WriteFile after it. The two blocks of codec settings are handled
// differently: they are bytes held by CqtCodecSettings, and SetDefaults leaves them as they are.
// Access takes no lock, so threads that share an object must order their own reads and writes.
class CqvPreferences {
public:
    // The number and flag fields below carry no initializers in the class, so they depend on
    // construction for their first value. A new field has to be given one there as well; reading
    // it through its getter before that would be undefined behaviour.
    CqvPreferences();
    // Copies member by member, codec settings included, so a copy taken before an edit can later
    // be assigned back to undo it. SetDefaults cannot serve for that, since it loses the user's
    // earlier choices. Because the copy operations are declared, no move operations are generated:
    // std::move on an object of this class still copies.
    CqvPreferences(const CqvPreferences&) = default;
    CqvPreferences& operator=(const CqvPreferences&) = default;
    // Virtual, so that an object of a derived class can be deleted through a CqvPreferences
    // pointer. It also means the object is not plain data: it must be copied with the operations
    // above and not byte by byte.
    virtual ~CqvPreferences() = default;

    // Every preference back to its default; the codec settings are kept.
    void SetDefaults();

    // Factory defaults of the saver and export groups.
    static int DefaultJPEGQuality() { return 85; }
    // These functions are static and read no object, so a caller can reset one group without
    // touching the rest, for example SetJPEGOptimize(CqvPreferences::DefaultJPEGOptimize()).
    // SetDefaults would reset the other preferences too. Their bodies are inline, so after a
    // change to a value the sources that include this header must be rebuilt to agree on it.
    static bool DefaultJPEGOptimize() { return false; }
    static bool DefaultJPEGProgressive() { return false; }
    static int DefaultJPEGSmoothing() { return 0; }
    static int DefaultPNGCompression() { return 6; }
    static bool DefaultPNGInterlace() { return false; }
    static bool DefaultTGACompression() { return false; }
    static int DefaultTIFFCompression() { return 0; }
    // The four characters are packed with the first in the highest byte: 'j' is 0x6A, 'p' 0x70,
    // 'e' 0x65 and 'g' 0x67, giving 0x6A706567. Compare and pass it as a number. In the memory of
    // a little-endian machine the same value lies as 67 65 70 6A, so copying its raw bytes would
    // give the letters in reverse.
    static std::uint32_t DefaultQTCodecType() { return 0x6A706567; } // "jpeg"
    // A separate preference from the JPEG saver's quality: this one starts at 3 and that one at
    // 85, so a value must not be carried over from one to the other.
    static int DefaultQTCodecQuality() { return 3; }
    // Two numbers with their own defaults, 75 here and 100 for the geometry. Changing one leaves
    // the other as it was.
    static int DefaultSW3DQuality() { return 75; }
    static int DefaultSW3DGeometryQuality() { return 100; }
    // The image cache budget in percent for this much physical memory.
    static int DefaultCacheSize(std::uint64_t physicalMemoryBytes);

    // Points to a string literal, which lives as long as the program: nobody frees it, and it can
    // be read before any object exists. Compare the text and not the pointer when checking whether
    // an annotation still has its default.
    static constexpr const char* kDefaultAnnotationSoftware = "QUARVEL Software";
    static constexpr const char* kDefaultAnnotationURLLink = "https://www.quarvel.com/";

    // The preferences file: a QVML document with one PREFS element. Writing
    // replaces the file only after a complete write; reading changes nothing
    // unless the file parses as a QVML document, and passes over values out of
    // their preference's range.
    bool WriteFile(const CqvString& path) const;
    // A value that is passed over leaves its field as it was before the call, not at the default.
    // Reading into an object that already holds other choices therefore mixes them with the
    // file's; call SetDefaults first where the result should depend on the file and the defaults
    // alone. If a field held 40 and the file's value for it is out of range, it is still 40
    // afterwards.
    bool ReadFile(const CqvString& path);

    // Returns a copy, as the other color and string getters do. Changing the returned color has no
    // effect on the preference until it is handed back through the setter.
    CqvColor Get2DBkColor() const { return m_2DBkColor; }
    void Set2DBkColor(const CqvColor& value) { m_2DBkColor = value; }
    CqvColor Get3DBkColor() const { return m_3DBkColor; }
    void Set3DBkColor(const CqvColor& value) { m_3DBkColor = value; }
    CqvColor GetDefaultColor() const { return m_DefaultColor; }
    void SetDefaultColor(const CqvColor& value) { m_DefaultColor = value; }
    CqvColor GetSelectedColor() const { return m_SelectedColor; }
    void SetSelectedColor(const CqvColor& value) { m_SelectedColor = value; }
    CqvColor GetMultiAxisColor() const { return m_MultiAxisColor; }
    void SetMultiAxisColor(const CqvColor& value) { m_MultiAxisColor = value; }
    // Like the other numeric setters, this one stores any int it is given. The range check belongs
    // to ReadFile, so a caller must keep to the range itself: an out-of-range number would be in
    // force for the present run, yet be passed over if it were read back from the file.
    int GetObjectTransparency() const { return m_ObjectTransparency; }
    void SetObjectTransparency(int value) { m_ObjectTransparency = value; }
    CqvColor GetRenderBkColor() const { return m_RenderBkColor; }
    void SetRenderBkColor(const CqvColor& value) { m_RenderBkColor = value; }
    // The focal and the flag after it are stored independently. Turning the flag on does not
    // replace this number, so code that honours the flag must test it before using the default
    // focal.
    double GetPWDefaultFocal() const { return m_PWDefaultFocal; }
    void SetPWDefaultFocal(double value) { m_PWDefaultFocal = value; }
    bool GetPWUseExifFocal() const { return m_PWUseExifFocal; }
    void SetPWUseExifFocal(bool value) { m_PWUseExifFocal = value; }
    // Storing a path neither loads the lens nor sets the auto-load flag, and clearing the flag
    // keeps the path. The two have to be read together to decide whether anything is to be loaded.
    CqvString GetPWLensToLoadPath() const { return m_PWLensToLoadPath; }
    void SetPWLensToLoadPath(const CqvString& value) { m_PWLensToLoadPath = value; }
    bool GetPWAutoLoadLens() const { return m_PWAutoLoadLens; }
    void SetPWAutoLoadLens(bool value) { m_PWAutoLoadLens = value; }
    // A percentage, not a number of bytes. Its default comes from DefaultCacheSize, which works
    // from the amount of physical memory, so it should not be treated as a fixed constant.
    int GetCacheSize() const { return m_CacheSize; }
    void SetCacheSize(int value) { m_CacheSize = value; }
    bool GetClearUndoBufferOnSave() const { return m_ClearUndoBufferOnSave; }
    void SetClearUndoBufferOnSave(bool value) { m_ClearUndoBufferOnSave = value; }
    int GetJPEGQuality() const { return m_JPEGQuality; }
    void SetJPEGQuality(int value) { m_JPEGQuality = value; }
    bool GetJPEGOptimize() const { return m_JPEGOptimize; }
    void SetJPEGOptimize(bool value) { m_JPEGOptimize = value; }
    bool GetJPEGProgressive() const { return m_JPEGProgressive; }
    void SetJPEGProgressive(bool value) { m_JPEGProgressive = value; }
    int GetJPEGSmoothing() const { return m_JPEGSmoothing; }
    void SetJPEGSmoothing(int value) { m_JPEGSmoothing = value; }
    int GetPNGCompression() const { return m_PNGCompression; }
    void SetPNGCompression(int value) { m_PNGCompression = value; }
    bool GetPNGInterlace() const { return m_PNGInterlace; }
    void SetPNGInterlace(bool value) { m_PNGInterlace = value; }
    bool GetTGACompression() const { return m_TGACompression; }
    void SetTGACompression(bool value) { m_TGACompression = value; }
    // An int, unlike the TGA preference above it, which is a plain on or off. The number is stored
    // as a code, and 0 is its default; adding or renumbering codes would change what preferences
    // files already written mean.
    int GetTIFFCompression() const { return m_TIFFCompression; }
    void SetTIFFCompression(int value) { m_TIFFCompression = value; }
    // Static and motion quality are two separate fields, so a change to one has to be repeated on
    // the other if they are meant to match.
    int GetQTRenderQualityStatic() const { return m_QTRenderQualityStatic; }
    void SetQTRenderQualityStatic(int value) { m_QTRenderQualityStatic = value; }
    int GetQTRenderQualityMotion() const { return m_QTRenderQualityMotion; }
    void SetQTRenderQualityMotion(int value) { m_QTRenderQualityMotion = value; }
    // Minimum, maximum and default are set one at a time and never compared, here as well as for
    // tilt and field of view. This lets a caller move a range in any order, for example from 0..90
    // to 100..180, although the minimum is briefly above the old maximum. Whoever sets them must
    // see that the default ends up between the limits, and should not let others read the range
    // halfway through.
    double GetQTPanMinimum() const { return m_QTPanMinimum; }
    void SetQTPanMinimum(double value) { m_QTPanMinimum = value; }
    double GetQTPanMaximum() const { return m_QTPanMaximum; }
    void SetQTPanMaximum(double value) { m_QTPanMaximum = value; }
    double GetQTPanDefault() const { return m_QTPanDefault; }
    void SetQTPanDefault(double value) { m_QTPanDefault = value; }
    double GetQTTiltMinimum() const { return m_QTTiltMinimum; }
    void SetQTTiltMinimum(double value) { m_QTTiltMinimum = value; }
    double GetQTTiltMaximum() const { return m_QTTiltMaximum; }
    void SetQTTiltMaximum(double value) { m_QTTiltMaximum = value; }
    double GetQTTiltDefault() const { return m_QTTiltDefault; }
    void SetQTTiltDefault(double value) { m_QTTiltDefault = value; }
    double GetQTFovMinimum() const { return m_QTFovMinimum; }
    void SetQTFovMinimum(double value) { m_QTFovMinimum = value; }
    double GetQTFovMaximum() const { return m_QTFovMaximum; }
    void SetQTFovMaximum(double value) { m_QTFovMaximum = value; }
    double GetQTFovDefault() const { return m_QTFovDefault; }
    void SetQTFovDefault(double value) { m_QTFovDefault = value; }
    // The two optimal flags do not alter the stored field of view. GetQTFovMinimum and
    // GetQTFovDefault go on returning the last numbers set, so a user of these values must look at
    // the flag first, and turning it off brings the earlier number back into use.
    bool GetQTOptimalMinFov() const { return m_QTOptimalMinFov; }
    void SetQTOptimalMinFov(bool value) { m_QTOptimalMinFov = value; }
    bool GetQTOptimalDefFov() const { return m_QTOptimalDefFov; }
    void SetQTOptimalDefFov(bool value) { m_QTOptimalDefFov = value; }
    // Kept beside the minimum field of view and not derived from it: setting either one leaves the
    // other unchanged, so no accessor brings them into step.
    double GetQTFovMinZoom() const { return m_QTFovMinZoom; }
    void SetQTFovMinZoom(double value) { m_QTFovMinZoom = value; }
    double GetQTFovDefZoom() const { return m_QTFovDefZoom; }
    void SetQTFovDefZoom(double value) { m_QTFovDefZoom = value; }
    int GetQTWindowsWidth() const { return m_QTWindowsWidth; }
    void SetQTWindowsWidth(int value) { m_QTWindowsWidth = value; }
    int GetQTWindowsHeight() const { return m_QTWindowsHeight; }
    void SetQTWindowsHeight(int value) { m_QTWindowsHeight = value; }
    int GetQTTileWidth() const { return m_QTTileWidth; }
    void SetQTTileWidth(int value) { m_QTTileWidth = value; }
    int GetQTTileHeight() const { return m_QTTileHeight; }
    void SetQTTileHeight(int value) { m_QTTileHeight = value; }
    // Turning this on does not clear or recompute the tile width and height. They keep the manual
    // choice, and GetQTTileWidth and GetQTTileHeight return it whatever the flag says, so the flag
    // decides which of the sizes applies.
    bool GetQTAutoTiling() const { return m_QTAutoTiling; }
    void SetQTAutoTiling(bool value) { m_QTAutoTiling = value; }
    int GetQTAutoTileSize() const { return m_QTAutoTileSize; }
    void SetQTAutoTileSize(int value) { m_QTAutoTileSize = value; }
    // Switching the preview off leaves its source, file, size, blur, gray and codec preferences in
    // place, so switching it on again finds the earlier setup. Code that reads those must test
    // this flag itself.
    bool GetQTMakePreview() const { return m_QTMakePreview; }
    void SetQTMakePreview(bool value) { m_QTMakePreview = value; }
    int GetQTPreviewSource() const { return m_QTPreviewSource; }
    void SetQTPreviewSource(int value) { m_QTPreviewSource = value; }
    // Keeps the name whatever the preview source is, and does not check that such a file exists.
    // Whoever opens it has to deal with an empty or outdated name.
    CqvString GetQTPreviewFile() const { return m_QTPreviewFile; }
    void SetQTPreviewFile(const CqvString& value) { m_QTPreviewFile = value; }
    int GetQTPreviewSize() const { return m_QTPreviewSize; }
    void SetQTPreviewSize(int value) { m_QTPreviewSize = value; }
    bool GetQTBlurPreview() const { return m_QTBlurPreview; }
    void SetQTBlurPreview(bool value) { m_QTBlurPreview = value; }
    bool GetQTGrayPreview() const { return m_QTGrayPreview; }
    void SetQTGrayPreview(bool value) { m_QTGrayPreview = value; }
    CqvString GetAnnotationArtist() const { return m_AnnotationArtist; }
    void SetAnnotationArtist(const CqvString& value) { m_AnnotationArtist = value; }
    CqvString GetAnnotationAuthor() const { return m_AnnotationAuthor; }
    void SetAnnotationAuthor(const CqvString& value) { m_AnnotationAuthor = value; }
    CqvString GetAnnotationCopyright() const { return m_AnnotationCopyright; }
    void SetAnnotationCopyright(const CqvString& value) { m_AnnotationCopyright = value; }
    // Held as text, with no parsing or normalizing on the way in or out. Code that needs a real
    // date must parse it and be ready for an empty or malformed string.
    CqvString GetAnnotationCreationDate() const { return m_AnnotationCreationDate; }
    void SetAnnotationCreationDate(const CqvString& value) { m_AnnotationCreationDate = value; }
    CqvString GetAnnotationDescription() const { return m_AnnotationDescription; }
    void SetAnnotationDescription(const CqvString& value) { m_AnnotationDescription = value; }
    CqvString GetAnnotationFullName() const { return m_AnnotationFullName; }
    void SetAnnotationFullName(const CqvString& value) { m_AnnotationFullName = value; }
    CqvString GetAnnotationSoftware() const { return m_AnnotationSoftware; }
    void SetAnnotationSoftware(const CqvString& value) { m_AnnotationSoftware = value; }
    CqvString GetAnnotationURLLink() const { return m_AnnotationURLLink; }
    void SetAnnotationURLLink(const CqvString& value) { m_AnnotationURLLink = value; }
    // Type, quality and the settings bytes set further down describe one codec but are three
    // separate values. Setting the type does not clear or adapt the settings, so a caller that
    // changes the codec should store the matching settings in the same step.
    std::uint32_t GetQTCodecType() const { return m_QTCodecType; }
    void SetQTCodecType(std::uint32_t value) { m_QTCodecType = value; }
    int GetQTCodecQuality() const { return m_QTCodecQuality; }
    void SetQTCodecQuality(int value) { m_QTCodecQuality = value; }
    // The preview has its own codec type, quality and settings. Nothing is inherited from the main
    // codec, so choosing a new one there leaves the preview on its former codec.
    std::uint32_t GetQTPreviewCodecType() const { return m_QTPreviewCodecType; }
    void SetQTPreviewCodecType(std::uint32_t value) { m_QTPreviewCodecType = value; }
    int GetQTPreviewCodecQuality() const { return m_QTPreviewCodecQuality; }
    void SetQTPreviewCodecQuality(int value) { m_QTPreviewCodecQuality = value; }
    bool GetQTExtraFlag() const { return m_QTExtraFlag; }
    void SetQTExtraFlag(bool value) { m_QTExtraFlag = value; }
    int GetQTExtraCount1() const { return m_QTExtraCount1; }
    void SetQTExtraCount1(int value) { m_QTExtraCount1 = value; }
    int GetQTExtraCount2() const { return m_QTExtraCount2; }
    void SetQTExtraCount2(int value) { m_QTExtraCount2 = value; }
    int GetSW3DQuality() const { return m_SW3DQuality; }
    void SetSW3DQuality(int value) { m_SW3DQuality = value; }
    int GetSW3DGeometryQuality() const { return m_SW3DGeometryQuality; }
    void SetSW3DGeometryQuality(int value) { m_SW3DGeometryQuality = value; }
    int GetThumbnailSize() const { return m_ThumbnailSize; }
    void SetThumbnailSize(int value) { m_ThumbnailSize = value; }
    int GetPW3DTextureSize() const { return m_PW3DTextureSize; }
    void SetPW3DTextureSize(int value) { m_PW3DTextureSize = value; }
    int GetPWBorderSize() const { return m_PWBorderSize; }
    void SetPWBorderSize(int value) { m_PWBorderSize = value; }
    double GetPWBlending() const { return m_PWBlending; }
    void SetPWBlending(double value) { m_PWBlending = value; }
    double GetPWEqualization() const { return m_PWEqualization; }
    void SetPWEqualization(double value) { m_PWEqualization = value; }
    bool GetPWDisplayDistortion() const { return m_PWDisplayDistortion; }
    void SetPWDisplayDistortion(bool value) { m_PWDisplayDistortion = value; }
    bool GetPWMoveAsFrame() const { return m_PWMoveAsFrame; }
    void SetPWMoveAsFrame(bool value) { m_PWMoveAsFrame = value; }
    bool GetPWDisplayGrid() const { return m_PWDisplayGrid; }
    void SetPWDisplayGrid(bool value) { m_PWDisplayGrid = value; }
    bool GetPWLookAtAfterStitch() const { return m_PWLookAtAfterStitch; }
    void SetPWLookAtAfterStitch(bool value) { m_PWLookAtAfterStitch = value; }
    int GetPWGridStep() const { return m_PWGridStep; }
    void SetPWGridStep(int value) { m_PWGridStep = value; }
    CqvColor GetPWInteractiveColor() const { return m_PWInteractiveColor; }
    void SetPWInteractiveColor(const CqvColor& value) { m_PWInteractiveColor = value; }
    CqvColor GetPWGridColor() const { return m_PWGridColor; }
    void SetPWGridColor(const CqvColor& value) { m_PWGridColor = value; }
    CqvColor GetPWSelectedColor() const { return m_PWSelectedColor; }
    void SetPWSelectedColor(const CqvColor& value) { m_PWSelectedColor = value; }
    CqvColor GetPWStitchedColor() const { return m_PWStitchedColor; }
    void SetPWStitchedColor(const CqvColor& value) { m_PWStitchedColor = value; }
    CqvColor GetPWForceStitchedColor() const { return m_PWForceStitchedColor; }
    void SetPWForceStitchedColor(const CqvColor& value) { m_PWForceStitchedColor = value; }
    int GetPWProofPreviewType() const { return m_PWProofPreviewType; }
    void SetPWProofPreviewType(int value) { m_PWProofPreviewType = value; }
    int GetPWPreviewModeCylinder() const { return m_PWPreviewModeCylinder; }
    void SetPWPreviewModeCylinder(int value) { m_PWPreviewModeCylinder = value; }
    // Named without the PW prefix that its cylinder counterpart carries, so a search for
    // PWPreviewMode misses this pair and its field.
    int GetPreviewModeSphere() const { return m_PreviewModeSphere; }
    void SetPreviewModeSphere(int value) { m_PreviewModeSphere = value; }
    int GetPWBlendingSize() const { return m_PWBlendingSize; }
    void SetPWBlendingSize(int value) { m_PWBlendingSize = value; }
    int GetPWInterpolationMethod() const { return m_PWInterpolationMethod; }
    void SetPWInterpolationMethod(int value) { m_PWInterpolationMethod = value; }
    CqvColor GetActiveHandleColor() const { return m_ActiveHandleColor; }
    void SetActiveHandleColor(const CqvColor& value) { m_ActiveHandleColor = value; }
    CqvColor GetCameraColor() const { return m_CameraColor; }
    void SetCameraColor(const CqvColor& value) { m_CameraColor = value; }
    CqvColor GetLocatorColor() const { return m_LocatorColor; }
    void SetLocatorColor(const CqvColor& value) { m_LocatorColor = value; }
    CqvColor GetMarkerColor() const { return m_MarkerColor; }
    void SetMarkerColor(const CqvColor& value) { m_MarkerColor = value; }
    CqvColor GetGuidingLinesColor() const { return m_GuidingLinesColor; }
    void SetGuidingLinesColor(const CqvColor& value) { m_GuidingLinesColor = value; }
    CqvColor GetToolColor() const { return m_ToolColor; }
    void SetToolColor(const CqvColor& value) { m_ToolColor = value; }
    CqvColor GetXAxisColor() const { return m_XAxisColor; }
    void SetXAxisColor(const CqvColor& value) { m_XAxisColor = value; }
    CqvColor GetYAxisColor() const { return m_YAxisColor; }
    void SetYAxisColor(const CqvColor& value) { m_YAxisColor = value; }
    CqvColor GetZAxisColor() const { return m_ZAxisColor; }
    void SetZAxisColor(const CqvColor& value) { m_ZAxisColor = value; }
    CqvColor GetWireframeColor() const { return m_WireframeColor; }
    void SetWireframeColor(const CqvColor& value) { m_WireframeColor = value; }
    CqvColor GetConstraintColor() const { return m_ConstraintColor; }
    void SetConstraintColor(const CqvColor& value) { m_ConstraintColor = value; }
    CqvColor GetRulerColor() const { return m_RulerColor; }
    void SetRulerColor(const CqvColor& value) { m_RulerColor = value; }
    bool GetMagnifierEnable() const { return m_MagnifierEnable; }
    void SetMagnifierEnable(bool value) { m_MagnifierEnable = value; }
    int GetMagnifierSize() const { return m_MagnifierSize; }
    void SetMagnifierSize(int value) { m_MagnifierSize = value; }
    int GetMagnifierZoom() const { return m_MagnifierZoom; }
    void SetMagnifierZoom(int value) { m_MagnifierZoom = value; }
    // The high and low limits are independent numbers, and neither setter checks that the low one
    // stays below the high one. Set both when moving them, and compare them before use if the
    // order matters.
    double GetHighResidual() const { return m_HighResidual; }
    void SetHighResidual(double value) { m_HighResidual = value; }
    double GetLowResidual() const { return m_LowResidual; }
    void SetLowResidual(double value) { m_LowResidual = value; }
    bool GetProgressiveCalibration() const { return m_ProgressiveCalibration; }
    void SetProgressiveCalibration(bool value) { m_ProgressiveCalibration = value; }
    CqvString GetImageEditor() const { return m_ImageEditor; }
    void SetImageEditor(const CqvString& value) { m_ImageEditor = value; }
    // Only the text is stored: the directory is neither created nor tested here. A path that was
    // valid when saved may be gone in a later run, so check it at the point of use.
    CqvString GetTmpDir() const { return m_TmpDir; }
    void SetTmpDir(const CqvString& value) { m_TmpDir = value; }
    // Stored as a plain int, so the compiler will not stop a number that stands for no axis. Code
    // that switches on it needs a branch for unexpected values.
    int GetUpAxis() const { return m_UpAxis; }
    void SetUpAxis(int value) { m_UpAxis = value; }
    int GetEdgeAngle() const { return m_EdgeAngle; }
    void SetEdgeAngle(int value) { m_EdgeAngle = value; }
    int GetSnappingTolerance() const { return m_SnappingTolerance; }
    void SetSnappingTolerance(int value) { m_SnappingTolerance = value; }
    int GetQuickZoomFactor() const { return m_QuickZoomFactor; }
    void SetQuickZoomFactor(int value) { m_QuickZoomFactor = value; }
    int GetManipSize() const { return m_ManipSize; }
    void SetManipSize(int value) { m_ManipSize = value; }
    int GetManipLineWidth() const { return m_ManipLineWidth; }
    void SetManipLineWidth(int value) { m_ManipLineWidth = value; }
    int GetBkgTextureSize() const { return m_BkgTextureSize; }
    void SetBkgTextureSize(int value) { m_BkgTextureSize = value; }
    int GetTextureProxySize() const { return m_TextureProxySize; }
    void SetTextureProxySize(int value) { m_TextureProxySize = value; }
    bool GetAntiAliasing() const { return m_AntiAliasing; }
    void SetAntiAliasing(bool value) { m_AntiAliasing = value; }
    bool GetDrawAxis() const { return m_DrawAxis; }
    void SetDrawAxis(bool value) { m_DrawAxis = value; }
    double GetPointSize() const { return m_PointSize; }
    void SetPointSize(double value) { m_PointSize = value; }
    double GetLineSize() const { return m_LineSize; }
    void SetLineSize(double value) { m_LineSize = value; }
    int GetMaxTextureExtractSize() const { return m_MaxTextureExtractSize; }
    void SetMaxTextureExtractSize(int value) { m_MaxTextureExtractSize = value; }
    bool GetUnfoldTextureUsed() const { return m_UnfoldTextureUsed; }
    void SetUnfoldTextureUsed(bool value) { m_UnfoldTextureUsed = value; }
    int GetDegreesPerTexture() const { return m_DegreesPerTexture; }
    void SetDegreesPerTexture(int value) { m_DegreesPerTexture = value; }
    // Changing the distance or angle unit converts nothing stored in this class. Numbers such as
    // the pan limits or the edge angle stay exactly the same, so code that converts for display
    // must leave these fields in the unit they were set in.
    int GetDistanceUnits() const { return m_DistanceUnits; }
    void SetDistanceUnits(int value) { m_DistanceUnits = value; }
    int GetAngleUnits() const { return m_AngleUnits; }
    void SetAngleUnits(int value) { m_AngleUnits = value; }
    // Affects no stored value: the doubles in this class keep their full precision whatever number
    // of decimals is set.
    int GetMeasurementNbDecimals() const { return m_MeasurementNbDecimals; }
    void SetMeasurementNbDecimals(int value) { m_MeasurementNbDecimals = value; }
    // The six popup flags from here to face modeling are independent bools with no common switch.
    // Hiding or showing all of them takes six calls.
    bool GetPopupSelectionMode() const { return m_PopupSelectionMode; }
    void SetPopupSelectionMode(bool value) { m_PopupSelectionMode = value; }
    bool GetPopupTransform() const { return m_PopupTransform; }
    void SetPopupTransform(bool value) { m_PopupTransform = value; }
    bool GetPopupPrimitives() const { return m_PopupPrimitives; }
    void SetPopupPrimitives(bool value) { m_PopupPrimitives = value; }
    bool GetPopupMarkers() const { return m_PopupMarkers; }
    void SetPopupMarkers(bool value) { m_PopupMarkers = value; }
    bool GetPopupModelCreation() const { return m_PopupModelCreation; }
    void SetPopupModelCreation(bool value) { m_PopupModelCreation = value; }
    bool GetPopupFaceModeling() const { return m_PopupFaceModeling; }
    void SetPopupFaceModeling(bool value) { m_PopupFaceModeling = value; }
    int GetVTObjectTextureSize() const { return m_VTObjectTextureSize; }
    void SetVTObjectTextureSize(int value) { m_VTObjectTextureSize = value; }
    CqvColor GetVTHighlightColor() const { return m_VTHighlightColor; }
    void SetVTHighlightColor(const CqvColor& value) { m_VTHighlightColor = value; }
    CqvColor GetVTVerticalPolygonColor() const { return m_VTVerticalPolygonColor; }
    void SetVTVerticalPolygonColor(const CqvColor& value) { m_VTVerticalPolygonColor = value; }
    bool GetVTNewOpenSavePopup() const { return m_VTNewOpenSavePopup; }
    void SetVTNewOpenSavePopup(bool value) { m_VTNewOpenSavePopup = value; }
    bool GetVTImportPopup() const { return m_VTImportPopup; }
    void SetVTImportPopup(bool value) { m_VTImportPopup = value; }
    bool GetVTPrimitivesPopup() const { return m_VTPrimitivesPopup; }
    void SetVTPrimitivesPopup(bool value) { m_VTPrimitivesPopup = value; }
    // Hands the bytes and their count straight to CqtCodecSettings, whose Set decides how they are
    // kept and what an empty block means. The count must be the number of bytes readable at data,
    // as nothing here can verify it.
    void SetQTCodecSettings(const unsigned char* data, int count) { m_QTCodecSettings.Set(data, count); }
    // Answers through its two arguments: the caller passes the addresses of a pointer and an int,
    // and Get fills them in. The bytes come back as const and are not to be changed in place; new
    // settings go in through SetQTCodecSettings. Take pointer and count from the same call, since
    // a count from an earlier one may not fit the present block.
    void GetQTCodecSettings(const unsigned char** data, int* count) const {
        m_QTCodecSettings.Get(data, count);
    }
    // Writes to a second CqtCodecSettings object, so main and preview settings never overwrite
    // each other.
    void SetQTPreviewCodecSettings(const unsigned char* data, int count) {
        m_QTPreviewCodecSettings.Set(data, count);
    }
    void GetQTPreviewCodecSettings(const unsigned char** data, int* count) const {
        m_QTPreviewCodecSettings.Get(data, count);
    }

private:
    // Declared but not laid out here, so its columns can change without touching this header. As a
    // nested type it may name the private fields of the class, which a struct outside it could
    // not.
    struct SKeyRow;
    // Static, so the table belongs to the class and not to one object. The row count comes back
    // through the argument because a pointer to the first row says nothing about the length; a
    // loop over the rows must stop at that count.
    static const SKeyRow* KeyTable(int* count);

    // Members are initialized in the order of declaration from here down, whatever order a
    // constructor's initializer list uses. A field whose first value is computed from another must
    // therefore stand after it.
    CqvColor m_2DBkColor;
    CqvColor m_3DBkColor;
    CqvColor m_DefaultColor;
    CqvColor m_SelectedColor;
    CqvColor m_MultiAxisColor;
    int m_ObjectTransparency;
    CqvColor m_RenderBkColor;
    double m_PWDefaultFocal;
    bool m_PWUseExifFocal;
    CqvString m_PWLensToLoadPath;
    bool m_PWAutoLoadLens;
    int m_CacheSize;
    bool m_ClearUndoBufferOnSave;
    int m_JPEGQuality;
    bool m_JPEGOptimize;
    bool m_JPEGProgressive;
    int m_JPEGSmoothing;
    int m_PNGCompression;
    bool m_PNGInterlace;
    bool m_TGACompression;
    int m_TIFFCompression;
    int m_QTRenderQualityStatic;
    int m_QTRenderQualityMotion;
    double m_QTPanMinimum;
    double m_QTPanMaximum;
    double m_QTPanDefault;
    double m_QTTiltMinimum;
    double m_QTTiltMaximum;
    double m_QTTiltDefault;
    double m_QTFovMinimum;
    double m_QTFovMaximum;
    double m_QTFovDefault;
    bool m_QTOptimalMinFov;
    bool m_QTOptimalDefFov;
    double m_QTFovMinZoom;
    double m_QTFovDefZoom;
    int m_QTWindowsWidth;
    int m_QTWindowsHeight;
    int m_QTTileWidth;
    int m_QTTileHeight;
    bool m_QTAutoTiling;
    int m_QTAutoTileSize;
    bool m_QTMakePreview;
    int m_QTPreviewSource;
    CqvString m_QTPreviewFile;
    int m_QTPreviewSize;
    bool m_QTBlurPreview;
    bool m_QTGrayPreview;
    CqvString m_AnnotationArtist;
    CqvString m_AnnotationAuthor;
    CqvString m_AnnotationCopyright;
    CqvString m_AnnotationCreationDate;
    CqvString m_AnnotationDescription;
    CqvString m_AnnotationFullName;
    CqvString m_AnnotationSoftware;
    CqvString m_AnnotationURLLink;
    std::uint32_t m_QTCodecType;
    int m_QTCodecQuality;
    std::uint32_t m_QTPreviewCodecType;
    int m_QTPreviewCodecQuality;
    bool m_QTExtraFlag;
    int m_QTExtraCount1;
    int m_QTExtraCount2;
    int m_SW3DQuality;
    int m_SW3DGeometryQuality;
    int m_ThumbnailSize;
    int m_PW3DTextureSize;
    int m_PWBorderSize;
    double m_PWBlending;
    double m_PWEqualization;
    bool m_PWDisplayDistortion;
    bool m_PWMoveAsFrame;
    bool m_PWDisplayGrid;
    bool m_PWLookAtAfterStitch;
    int m_PWGridStep;
    CqvColor m_PWInteractiveColor;
    CqvColor m_PWGridColor;
    CqvColor m_PWSelectedColor;
    CqvColor m_PWStitchedColor;
    CqvColor m_PWForceStitchedColor;
    int m_PWProofPreviewType;
    int m_PWPreviewModeCylinder;
    int m_PreviewModeSphere;
    int m_PWBlendingSize;
    int m_PWInterpolationMethod;
    CqvColor m_ActiveHandleColor;
    CqvColor m_CameraColor;
    CqvColor m_LocatorColor;
    CqvColor m_MarkerColor;
    CqvColor m_GuidingLinesColor;
    CqvColor m_ToolColor;
    CqvColor m_XAxisColor;
    CqvColor m_YAxisColor;
    CqvColor m_ZAxisColor;
    CqvColor m_WireframeColor;
    CqvColor m_ConstraintColor;
    CqvColor m_RulerColor;
    bool m_MagnifierEnable;
    int m_MagnifierSize;
    int m_MagnifierZoom;
    double m_HighResidual;
    double m_LowResidual;
    bool m_ProgressiveCalibration;
    CqvString m_ImageEditor;
    CqvString m_TmpDir;
    int m_UpAxis;
    int m_EdgeAngle;
    int m_SnappingTolerance;
    int m_QuickZoomFactor;
    int m_ManipSize;
    int m_ManipLineWidth;
    int m_BkgTextureSize;
    int m_TextureProxySize;
    bool m_AntiAliasing;
    bool m_DrawAxis;
    double m_PointSize;
    double m_LineSize;
    int m_MaxTextureExtractSize;
    bool m_UnfoldTextureUsed;
    int m_DegreesPerTexture;
    int m_DistanceUnits;
    int m_AngleUnits;
    int m_MeasurementNbDecimals;
    bool m_PopupSelectionMode;
    bool m_PopupTransform;
    bool m_PopupPrimitives;
    bool m_PopupMarkers;
    bool m_PopupModelCreation;
    bool m_PopupFaceModeling;
    int m_VTObjectTextureSize;
    CqvColor m_VTHighlightColor;
    CqvColor m_VTVerticalPolygonColor;
    bool m_VTNewOpenSavePopup;
    bool m_VTImportPopup;
    bool m_VTPrimitivesPopup;
    // Outside the reach of SetDefaults: after a reset the codec type and quality are back at their
    // defaults while these bytes are still the ones last stored. Replace them through
    // SetQTCodecSettings when they should follow the codec.
    CqtCodecSettings m_QTCodecSettings;
    CqtCodecSettings m_QTPreviewCodecSettings;
};
