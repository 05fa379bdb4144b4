/*
 * Serves the movie and preview settings to the dialogs as data ids. ResetCommand loads the
 * preferences into working copies, GetValue and SetValue read and edit those copies, and
 * ApplyCommand writes them back and saves the file. The codec choice, quality and settings bytes
 * live in one slot per codec kind, the rest in the two parameter records. An accepted edit is
 * announced together with the ids whose state depends on it, and some edits also publish an action
 * notifier; a refused one publishes a rejection and changes nothing.
 */
#include "app/kernels/CqtPrefsKernel.h"

#include "app/kernels/CqvQTChangePreviewActionNotifier.h"
#include "app/kernels/CqvQTChangeSizeActionNotifier.h"
#include "app/kernels/CqvQTOpenPreviewActionNotifier.h"
#include "app/kernels/CqvQTSetConstraintsActionNotifier.h"
#include "app/kernels/CqvQTSetDefaultsActionNotifier.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/notices/CqvDataRejectedNotifier.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/data/qvMessageText.h"
#include "platform/movie/pfQtCodecs.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

constexpr std::uint32_t kAll = CqvDataControl::kAspectAll;
constexpr std::uint32_t kPhotoJpeg = 0x6A706567; // 'jpeg'
// Valid qualities are 0 to 5; both label tables in GetQualityLabel have this many entries.
constexpr int kQualityCount = 6;
// Stand in for a stored quality outside the steps: 3 is "High" for the movie, 1 is "Low" for the
// preview.
constexpr int kDefaultMovieQuality = 3;
constexpr int kDefaultPreviewQuality = 1;

// Names of the values in refusals.
constexpr std::int32_t kQualityName = 201004; // "Quality"
constexpr std::int32_t kColumnsName = 8007013;
constexpr std::int32_t kRowsName = 8007014;

// The catalogue text of a value's name: message id = data id + 3 for the angles.
CqvString Name(std::int32_t messageId, const char* fallback) {
    return qvMessageText(messageId, fallback);
}

// Valid only for the nine angle ids, which must follow one another from kPanMinimumId in the order
// of this table. The id four above it gives names[4], "Maximum Tilt Angle".
const char* AngleName(std::int32_t id) {
    static const char* const names[9] = {"Minimum Pan Angle",  "Maximum Pan Angle",  "Default Pan Angle",
                                         "Minimum Tilt Angle", "Maximum Tilt Angle", "Default Tilt Angle",
                                         "Minimum FOV Angle",  "Maximum FOV Angle",  "Default FOV Angle"};
    return names[id - CqtPrefsKernel::kPanMinimumId];
}

CqvString AngleText(std::int32_t id) {
    return Name(id + 3, AngleName(id));
}

// Packs a small number into the pointer field of a request. It is a key, not an address, and
// FromPointer turns it back.
void* AsPointer(int value) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
}

int FromPointer(const CqvDataControl& request) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(request.GetPointer()));
}

// Tells which accepted edits make SetValue publish the change-preview notifier. Angles and the
// window size are absent, as they publish notifiers of their own; the pixel zooms and their
// switches publish neither. A new id in SetValue needs a decision here too.
bool IsPreviewFlagged(std::int32_t id) {
    switch (id) {
    case CqtPrefsKernel::kCodecId:
    case CqtPrefsKernel::kQualityId:
    case CqtPrefsKernel::kRenderQualityStaticId:
    case CqtPrefsKernel::kRenderQualityMotionId:
    case CqtPrefsKernel::kTileWidthId:
    case CqtPrefsKernel::kTileHeightId:
    case CqtPrefsKernel::kAutoTilingId:
    case CqtPrefsKernel::kAutoTileSizeId:
    case CqtPrefsKernel::kMakePreviewId:
    case CqtPrefsKernel::kPreviewSourceId:
    case CqtPrefsKernel::kPreviewFileId:
    case CqtPrefsKernel::kPreviewSizeId:
    case CqtPrefsKernel::kPreviewBlurId:
    case CqtPrefsKernel::kPreviewGrayId:
    case CqtPrefsKernel::kPreviewCodecId:
    case CqtPrefsKernel::kPreviewQualityId:
    case CqtPrefsKernel::kAutoplayId:
    case CqtPrefsKernel::kColumnsId:
    case CqtPrefsKernel::kRowsId:
        return true;
    default:
        return false;
    }
}

} // namespace

// Only the codec list is filled here; the settings themselves come in through ResetCommand.
CqtPrefsKernel::CqtPrefsKernel() {
    // The movie layer is part of the program: it is always there.
    m_quickTimeAvailable = true;
    LoadCodecList();
    m_openPreviewEnabled = true;
}

CqtPrefsKernel::~CqtPrefsKernel() = default;

void CqtPrefsKernel::RegisterIds() {
    RegisterIdRanges(9000000, 9000003, 9000004, 9000050, 9000051, 9000052);
}

// Numbers the codecs from 1, so the component of an entry equals its item number and 0 stays free
// for the default. Clearing first keeps a second call from doubling the list.
void CqtPrefsKernel::LoadCodecList() {
    m_codecList.clear();
    std::uint32_t component = 0;
    for (const pf::QtCodecEntry& entry : pf::QtCodecList())
        m_codecList.push_back({++component, entry.type, CqvString(entry.name)});
}

// Item 0 is the default compressor and item n is entry n - 1 of the list, so item 1 reads
// m_codecList[0]. A number outside the list returns false and leaves the slot as it was. Quality
// and settings bytes are not touched in either case.
bool CqtPrefsKernel::SelectCodecByIndex(ECodecKind kind, int item) {
    if (!m_quickTimeAvailable)
        return false;
    SCodecSlot& slot = Slot(kind);
    if (item == 0) {
        // Photo-JPEG serves as the default compressor.
        slot.type = kPhotoJpeg;
        slot.component = 0;
        slot.item = 0;
        return true;
    }
    if (item < 0 || item > GetCodecCount())
        return false;
    const SCodecEntry& entry = m_codecList[static_cast<std::size_t>(item - 1)];
    slot.type = entry.type;
    slot.item = item;
    slot.component = entry.component;
    slot.instance = entry.component;
    return true;
}

// Finds the item for a codec type read from the preferences. Only type 0 selects item 0; a stored
// 'jpeg' is looked up in the list like the others. The first entry of a type wins, and a type not
// in the list returns false with the slot's former codec kept.
bool CqtPrefsKernel::SelectCodecByType(ECodecKind kind, std::uint32_t type) {
    if (!m_quickTimeAvailable)
        return false;
    if (type == 0) {
        SCodecSlot& slot = Slot(kind);
        slot.type = kPhotoJpeg;
        slot.component = 0;
        slot.item = 0;
        return true;
    }
    for (std::size_t i = 0; i < m_codecList.size(); ++i)
        if (m_codecList[i].type == type)
            return SelectCodecByIndex(kind, static_cast<int>(i) + 1);
    return false;
}

// Returns a copy, so the result stays valid when the slot's bytes are replaced later. It is empty
// when there are no bytes.
std::vector<unsigned char> CqtPrefsKernel::GetCodecSettings(ECodecKind kind) const {
    const SCodecSlot& slot = Slot(kind);
    const unsigned char* data = nullptr;
    int count = 0;
    slot.settings.Get(&data, &count);
    if (!m_quickTimeAvailable || data == nullptr || count <= 0)
        return {};
    return std::vector<unsigned char>(data, data + count);
}

bool CqtPrefsKernel::SetCodecSettings(ECodecKind kind, const unsigned char* data, int length) {
    // No compressor of ours has options: its settings bytes are kept as they
    // came, to go back to the preferences unchanged.
    if (!m_quickTimeAvailable)
        return false;
    // Null data goes in with length 0, whatever length came with it. The result tells only whether
    // there were bytes to keep.
    Slot(kind).settings.Set(data, data != nullptr ? length : 0);
    return data != nullptr && length > 0;
}

// GetValue uses this answer to enable the options controls, so they stay disabled for both codec
// kinds.
bool CqtPrefsKernel::HasCodecOptions(ECodecKind) const {
    return false;
}

// Asking for options changes nothing, though SetValue still announces the id as it does for other
// accepted edits.
void CqtPrefsKernel::RequestCodecSettings(ECodecKind) {}

CqvString CqtPrefsKernel::GetQualityLabel(int index, bool longForm) {
    static const char* const shortTexts[kQualityCount] = {"Minimum", "Low",     "Normal",
                                                          "High",    "Maximum", "Lossless"};
    static const char* const longTexts[kQualityCount] = {"Minimum Quality", "Low Quality",
                                                         "Normal Quality",  "High Quality",
                                                         "Maximum Quality", "Lossless Quality"};
    // The clamp protects both table lookups and message ids: index 9 becomes 5, which is
    // "Lossless" under 9000007 or "Lossless Quality" under 9000013. The ids of each form must stay
    // consecutive.
    const int clamped = std::clamp(index, 0, kQualityCount - 1);
    return longForm ? qvMessageText(9000008 + clamped, longTexts[clamped])
                    : qvMessageText(9000002 + clamped, shortTexts[clamped]);
}

// Replaces the movie settings being edited with the stored ones. Without a preferences kernel the
// current values stay. Nothing is announced from here.
void CqtPrefsKernel::LoadQTVRSettings() {
    if (GetPreferencesKernel() == nullptr)
        return;
    const CqvPreferences& preferences = *GetPreferences();
    SelectCodecByType(kMovieCodec, preferences.GetQTCodecType());
    // A stored index out of the six steps would show one quality and
    // compress at another: it loads as the default.
    const int quality = preferences.GetQTCodecQuality();
    // Examples: 5 is kept, while 6 and -1 both load as 3.
    m_movieCodec.quality = quality >= 0 && quality < kQualityCount ? quality : kDefaultMovieQuality;
    const unsigned char* data = nullptr;
    int count = 0;
    preferences.GetQTCodecSettings(&data, &count);
    SetCodecSettings(kMovieCodec, data, count);
    // This also fills the record's codec fields with the raw stored values, but the dialogs are
    // answered from the slot checked above.
    m_qtvr.Load(preferences);
}

// The preview's counterpart of LoadQTVRSettings, with its codec in a separate slot, so the two
// dialogs can hold different codecs.
void CqtPrefsKernel::LoadPreviewSettings() {
    if (GetPreferencesKernel() == nullptr)
        return;
    const CqvPreferences& preferences = *GetPreferences();
    SelectCodecByType(kPreviewCodec, preferences.GetQTPreviewCodecType());
    const int quality = preferences.GetQTPreviewCodecQuality();
    // The same check with the preview's own default: a stored 6 loads as 1.
    m_previewCodec.quality = quality >= 0 && quality < kQualityCount ? quality : kDefaultPreviewQuality;
    const unsigned char* data = nullptr;
    int count = 0;
    preferences.GetQTPreviewCodecSettings(&data, &count);
    SetCodecSettings(kPreviewCodec, data, count);
    m_preview.Load(preferences);
}

// Writes the edited movie settings to the preferences and saves them. Without a preferences kernel
// nothing is written.
void CqtPrefsKernel::ApplyQTVRSettings() {
    const std::vector<unsigned char> settings = GetCodecSettings(kMovieCodec);
    CqvPreferencesKernel* kernel = GetPreferencesKernel();
    if (kernel == nullptr)
        return;
    CqvPreferences& preferences = *GetPreferences();
    // Edits change only the slot, so the record's copies must be refreshed before Store writes
    // them; otherwise the codec and quality last loaded would be saved.
    m_qtvr.m_codecType = m_movieCodec.type;
    m_qtvr.m_codecQuality = m_movieCodec.quality;
    preferences.SetQTCodecSettings(settings.data(), static_cast<int>(settings.size()));
    m_qtvr.Store(preferences);
    // Saved last, when the settings bytes and every field are already in the preferences.
    kernel->SaveFile();
}

void CqtPrefsKernel::ApplyPreviewSettings() {
    const std::vector<unsigned char> settings = GetCodecSettings(kPreviewCodec);
    CqvPreferencesKernel* kernel = GetPreferencesKernel();
    if (kernel == nullptr)
        return;
    CqvPreferences& preferences = *GetPreferences();
    // The preview record has no codec fields, so the slot's type and quality go to the preferences
    // directly.
    preferences.SetQTPreviewCodecType(m_previewCodec.type);
    preferences.SetQTPreviewCodecQuality(m_previewCodec.quality);
    preferences.SetQTPreviewCodecSettings(settings.data(), static_cast<int>(settings.size()));
    m_preview.Store(preferences);
    kernel->SaveFile();
}

// Each command commits only its own half: applying the movie settings leaves preview edits in the
// working copy, unsaved. Other command ids are ignored.
void CqtPrefsKernel::ApplyCommand(std::int32_t id) {
    if (id == kQTVRSettingsCommand)
        ApplyQTVRSettings();
    else if (id == kPreviewSettingsCommand)
        ApplyPreviewSettings();
}

// Throws away the edits of one command by loading its stored values again; the other command's
// edits stay.
void CqtPrefsKernel::ResetCommand(std::int32_t id) {
    if (id == kQTVRSettingsCommand)
        LoadQTVRSettings();
    else if (id == kPreviewSettingsCommand)
        LoadPreviewSettings();
}

void CqtPrefsKernel::Announce(std::int32_t id) {
    // All aspects are named, because an edit can change whether another id is enabled without
    // changing its value.
    NotifyDataChanged(id, kAll);
}

void CqtPrefsKernel::Reject(CqvDataControl& request, const CqvString& message) {
    CqvDataRejectedNotifier rejected(request);
    rejected.SetMessage(message);
    Publish(rejected);
}

// Both ends are allowed: with 1 to 60, the value 60 passes and 61 is refused. A false result means
// the rejection has already been published, so the caller has only to skip the store.
bool CqtPrefsKernel::CheckRange(CqvDataControl& request, int value, int low, int high, std::int32_t nameId,
                                const char* name) {
    if (value >= low && value <= high)
        return true;
    CqvDataRejectedNotifier rejected(request);
    rejected.SetIntRangeMessage(Name(nameId, name), low, high);
    Publish(rejected);
    return false;
}

// Handles all nine angles with one set of checks, keeping minimum <= default <= maximum within
// each group. It relies on the angle ids being consecutive, three to a group.
bool CqtPrefsKernel::SetAngle(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    // Example: the id five above kPanMinimumId gives 5 / 3 = 1 and 5 % 3 = 2, the default tilt;
    // its group's minimum id is then kPanMinimumId + 3.
    const int group = (id - kPanMinimumId) / 3; // 0 pan, 1 tilt, 2 field of view
    const int role = (id - kPanMinimumId) % 3;  // 0 minimum, 1 maximum, 2 default
    const std::int32_t minId = kPanMinimumId + group * 3;
    const std::int32_t maxId = minId + 1;
    const std::int32_t defId = minId + 2;
    // Rows follow the group and columns the role, so this table must keep the order of the ids.
    double* fields[3][3] = {{&m_qtvr.m_panMinimum, &m_qtvr.m_panMaximum, &m_qtvr.m_panDefault},
                            {&m_qtvr.m_tiltMinimum, &m_qtvr.m_tiltMaximum, &m_qtvr.m_tiltDefault},
                            {&m_qtvr.m_fovMinimum, &m_qtvr.m_fovMaximum, &m_qtvr.m_fovDefault}};
    // Limits by group, both ends allowed: pan -180 to 180, tilt -90 to 90, field of view 5 to 180.
    static constexpr double kLow[3] = {-180.0, -90.0, 5.0};
    static constexpr double kHigh[3] = {180.0, 90.0, 180.0};
    // References into the record, so after the store below they show the new value.
    double& minimum = *fields[group][0];
    double& maximum = *fields[group][1];
    double& fallback = *fields[group][2];
    const double value = request.GetDouble();

    // Prepared in advance but published only on refusal. The first check that fails chooses the
    // message.
    CqvDataRejectedNotifier rejected(request);
    // Only the last branch clears this. With a pan of -90, 0 and 90 for minimum, default and
    // maximum, a new minimum of 10 is refused because it passes the default; raising the default
    // to 20 first makes it acceptable.
    bool refused = true;
    // Written so that a value that is not a number is refused too.
    if (!(value >= kLow[group] && value <= kHigh[group]))
        rejected.SetDoubleRangeMessage(AngleText(id), kLow[group], kHigh[group]);
    else if (role == 0 && value > fallback)
        rejected.SetNotGreaterThanMessage(AngleText(minId), AngleText(defId));
    else if (role == 0 && value > maximum)
        rejected.SetNotGreaterThanMessage(AngleText(minId), AngleText(maxId));
    else if (role == 1 && value < minimum)
        rejected.SetNotLowerThanMessage(AngleText(maxId), AngleText(minId));
    else if (role == 1 && value < fallback)
        rejected.SetNotLowerThanMessage(AngleText(maxId), AngleText(defId));
    else if (role == 2 && value < minimum)
        rejected.SetNotLowerThanMessage(AngleText(defId), AngleText(minId));
    else if (role == 2 && value > maximum)
        rejected.SetNotGreaterThanMessage(AngleText(defId), AngleText(maxId));
    else
        refused = false;
    // Leaves before the store, so a refused angle keeps its former value.
    if (refused) {
        Publish(rejected);
        return false;
    }
    *fields[group][role] = value;
    // A new default is published alone, a new limit as the whole range. The first argument counts
    // the groups from 1: pan 1, tilt 2, field of view 3.
    if (role == 2) {
        CqvQTSetDefaultsActionNotifier notifier(group + 1, static_cast<float>(value));
        Publish(notifier);
    } else {
        // One of the two is the value just stored, seen through its reference; the other is the
        // unchanged end.
        CqvQTSetConstraintsActionNotifier notifier(group + 1, static_cast<float>(minimum),
                                                   static_cast<float>(maximum));
        Publish(notifier);
    }
    return true;
}

// Answers from the working copies, so unsaved edits show at once. Enabled states are worked out
// from the other settings on each request, which is why SetValue must announce the dependent ids.
// An id not listed leaves the request as it came.
void CqtPrefsKernel::GetValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    // These two drive the preview controls: most need the preview switched on, while size, blur
    // and gray also need source 0. The file name needs source 1 instead.
    const bool make = m_preview.m_makePreview;
    const bool generated = make && m_preview.m_source == 0;
    switch (id) {
    case kCodecId:
        // The item number, which is also the key of the codec's row in the list below.
        request.SetPointer(AsPointer(m_movieCodec.item));
        break;
    case kCodecListId:
        // Tries the list again in case it was empty so far.
        if (m_codecList.empty())
            LoadCodecList();
        request.ClearItems();
        // Key 0 is the default and entry i gets key i + 1, the numbering SelectCodecByIndex
        // expects back.
        request.SetItemText(0, qvMessageText(9000000, "Default Component"));
        for (int i = 0; i < GetCodecCount(); ++i)
            request.SetItemText(i + 1, m_codecList[static_cast<std::size_t>(i)].typeName);
        break;
    case kQualityId:
        request.SetInt(m_movieCodec.quality);
        if (request.AsksForRange())
            request.SetIntRange(0, kQualityCount - 1);
        break;
    case kQualityTextId:
        request.SetString(GetQualityLabel(m_movieCodec.quality, false));
        break;
    case kCodecOptionsId:
        request.SetEnabled(HasCodecOptions(kMovieCodec));
        request.SetUnserved(false);
        break;
    case kRenderQualityListId:
        request.ClearItems();
        // The keys 2 and 3 are the render quality values as the record stores them, so no
        // translation is needed.
        request.SetItemText(2, qvMessageText(9000014, "Normal (50%)"));
        request.SetItemText(3, qvMessageText(9000015, "High (75%)"));
        break;
    case kRenderQualityStaticId:
        request.SetPointer(AsPointer(m_qtvr.m_renderQualityStatic));
        break;
    case kRenderQualityMotionId:
        request.SetPointer(AsPointer(m_qtvr.m_renderQualityMotion));
        break;
    case kPanMinimumId:
        request.SetDouble(m_qtvr.m_panMinimum);
        break;
    case kPanMaximumId:
        request.SetDouble(m_qtvr.m_panMaximum);
        break;
    case kPanDefaultId:
        request.SetDouble(m_qtvr.m_panDefault);
        break;
    case kTiltMinimumId:
        request.SetDouble(m_qtvr.m_tiltMinimum);
        break;
    case kTiltMaximumId:
        request.SetDouble(m_qtvr.m_tiltMaximum);
        break;
    case kTiltDefaultId:
        request.SetDouble(m_qtvr.m_tiltDefault);
        break;
    case kFovMinimumId:
        request.SetDouble(m_qtvr.m_fovMinimum);
        // The angle and the pixel zoom are alternatives: the flag disables this field and enables
        // the zoom, and the default field of view works the same way.
        request.SetEnabled(!m_qtvr.m_optimalMinFov);
        break;
    case kFovMaximumId:
        request.SetDouble(m_qtvr.m_fovMaximum);
        break;
    case kFovDefaultId:
        request.SetDouble(m_qtvr.m_fovDefault);
        request.SetEnabled(!m_qtvr.m_optimalDefFov);
        break;
    case kOptimalMinFovId:
        request.SetBool(m_qtvr.m_optimalMinFov);
        break;
    case kOptimalDefFovId:
        request.SetBool(m_qtvr.m_optimalDefFov);
        break;
    case kMinPixelZoomId:
        request.SetDouble(m_qtvr.m_minPixelZoom);
        request.SetEnabled(m_qtvr.m_optimalMinFov);
        break;
    case kDefPixelZoomId:
        request.SetDouble(m_qtvr.m_defPixelZoom);
        request.SetEnabled(m_qtvr.m_optimalDefFov);
        break;
    case kWindowWidthId:
        request.SetInt(m_qtvr.m_windowWidth);
        break;
    case kWindowHeightId:
        request.SetInt(m_qtvr.m_windowHeight);
        break;
    case kTileWidthId:
        request.SetInt(m_qtvr.m_tileWidth);
        // Fixed tile sizes apply without automatic tiling; the automatic size is enabled only with
        // it.
        request.SetEnabled(!m_qtvr.m_autoTiling);
        break;
    case kTileHeightId:
        request.SetInt(m_qtvr.m_tileHeight);
        request.SetEnabled(!m_qtvr.m_autoTiling);
        break;
    case kAutoTilingId:
        request.SetBool(m_qtvr.m_autoTiling);
        break;
    case kAutoTileSizeId:
        request.SetInt(m_qtvr.m_autoTileSize);
        request.SetEnabled(m_qtvr.m_autoTiling);
        break;
    case kMakePreviewId:
        request.SetBool(make);
        break;
    case kPreviewSourceId:
        request.SetPointer(AsPointer(m_preview.m_source));
        request.SetEnabled(make);
        break;
    case kPreviewFileId:
        request.SetString(m_preview.m_file);
        request.SetEnabled(make && m_preview.m_source == 1);
        break;
    case kPreviewGroup1Id:
    case kPreviewGroup2Id:
        // The groups have no value, only an enabled state.
        request.SetEnabled(make);
        break;
    case kPreviewSizeId:
        request.SetInt(m_preview.m_size);
        request.SetEnabled(generated);
        break;
    case kPreviewBlurId:
        request.SetBool(m_preview.m_blur);
        request.SetEnabled(generated);
        break;
    case kPreviewGrayId:
        request.SetBool(m_preview.m_gray);
        request.SetEnabled(generated);
        break;
    case kPreviewCodecId:
        request.SetPointer(AsPointer(m_previewCodec.item));
        request.SetEnabled(make);
        break;
    case kPreviewQualityId:
        request.SetInt(m_previewCodec.quality);
        if (request.AsksForRange())
            request.SetIntRange(0, kQualityCount - 1);
        request.SetEnabled(make);
        break;
    case kPreviewQualityTextId:
        request.SetString(GetQualityLabel(m_previewCodec.quality, false));
        request.SetEnabled(make);
        break;
    case kPreviewCodecOptionsId:
        request.SetEnabled(make && HasCodecOptions(kPreviewCodec));
        break;
    case kOpenPreviewId:
        request.SetEnabled(m_openPreviewEnabled);
        request.SetBool(true);
        break;
    case kAutoplayId:
        request.SetBool(m_qtvr.m_autoplay);
        break;
    case kColumnsId:
        request.SetInt(m_qtvr.m_columns);
        // The range offered must match the one SetValue checks, or a control could offer a value
        // that is then refused. The same holds for the rows.
        if (request.AsksForRange())
            request.SetIntRange(1, 60);
        break;
    case kRowsId:
        request.SetInt(m_qtvr.m_rows);
        if (request.AsksForRange())
            request.SetIntRange(1, 30);
        break;
    default:
        break;
    }
}

// Works in two stages. The first switch stores the value or refuses it; the code after it tells
// the rest of the program, and is reached only by an accepted edit.
void CqtPrefsKernel::SetValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    bool accepted = true;
    switch (id) {
    case kCodecId:
        // The result is not used: an item outside the list keeps the former codec, and the id is
        // still announced.
        SelectCodecByIndex(kMovieCodec, FromPointer(request));
        break;
    case kQualityId:
        accepted = CheckRange(request, request.GetInt(), 0, kQualityCount - 1, kQualityName, "Quality");
        if (accepted)
            m_movieCodec.quality = request.GetInt();
        break;
    case kCodecOptionsId:
        RequestCodecSettings(kMovieCodec);
        break;
    case kRenderQualityStaticId:
        m_qtvr.m_renderQualityStatic = FromPointer(request);
        break;
    case kRenderQualityMotionId:
        m_qtvr.m_renderQualityMotion = FromPointer(request);
        break;
    case kPanMinimumId:
    case kPanMaximumId:
    case kPanDefaultId:
    case kTiltMinimumId:
    case kTiltMaximumId:
    case kTiltDefaultId:
    case kFovMinimumId:
    case kFovMaximumId:
    case kFovDefaultId:
        // SetAngle publishes its own rejection or action notifier; only the data announcement is
        // left to this method.
        accepted = SetAngle(request);
        break;
    case kOptimalMinFovId:
        m_qtvr.m_optimalMinFov = request.GetBool();
        break;
    case kOptimalDefFovId:
        m_qtvr.m_optimalDefFov = request.GetBool();
        break;
    case kMinPixelZoomId:
    case kDefPixelZoomId: {
        const double value = request.GetDouble();
        // Zero is refused, and so is a value that is not a number, since the comparison is then
        // false.
        accepted = value > 0.0;
        if (accepted) {
            (id == kMinPixelZoomId ? m_qtvr.m_minPixelZoom : m_qtvr.m_defPixelZoom) = value;
        } else {
            CqvDataRejectedNotifier rejected(request);
            rejected.SetGreaterThanMessage(id == kMinPixelZoomId ? Name(9000025, "Minimum Pixel Zooming")
                                                                 : Name(9000026, "Default Pixel Zooming"),
                                           0.0);
            Publish(rejected);
        }
        break;
    }
    case kWindowWidthId:
    case kWindowHeightId:
    case kTileWidthId:
    case kTileHeightId:
    case kAutoTileSizeId: {
        // One row per size id: the field to set and the name for its rejection. The member pointer
        // lets five ids share one check and one store.
        struct SRow {
            std::int32_t id;
            int CqtParametersQTVR::*field;
            std::int32_t nameId;
            const char* name;
        };
        static const SRow rows[] = {
            {kWindowWidthId, &CqtParametersQTVR::m_windowWidth, 9000027, "Window Width"},
            {kWindowHeightId, &CqtParametersQTVR::m_windowHeight, 9000028, "Window Height"},
            {kTileWidthId, &CqtParametersQTVR::m_tileWidth, 9000029, "Tile Width"},
            {kTileHeightId, &CqtParametersQTVR::m_tileHeight, 9000030, "Tile Height"},
            {kAutoTileSizeId, &CqtParametersQTVR::m_autoTileSize, 9000031, "Auto-tile Size"},
        };
        // The search always finds a row, because the table holds exactly the ids of the case
        // labels above. A label added without a row would dereference the end of the table.
        const SRow& row =
            *std::find_if(std::begin(rows), std::end(rows), [id](const SRow& r) { return r.id == id; });
        const int value = request.GetInt();
        // There is only a lower limit: 1 passes, 0 and negative sizes do not.
        accepted = value >= 1;
        if (!accepted) {
            CqvDataRejectedNotifier rejected(request);
            rejected.SetMinimumMessage(Name(row.nameId, row.name), 1);
            Publish(rejected);
            // Leaves the switch with accepted false, so nothing is stored or announced.
            break;
        }
        m_qtvr.*row.field = value;
        // Width and height are published together even if one changed, after the store, so the
        // notifier carries the new size.
        if (id == kWindowWidthId || id == kWindowHeightId) {
            CqvQTChangeSizeActionNotifier notifier(m_qtvr.m_windowWidth, m_qtvr.m_windowHeight);
            Publish(notifier);
        }
        break;
    }
    case kAutoTilingId:
        m_qtvr.m_autoTiling = request.GetBool();
        break;
    case kMakePreviewId:
        m_preview.m_makePreview = request.GetBool();
        break;
    case kPreviewSourceId:
        m_preview.m_source = request.GetParam();
        break;
    case kPreviewFileId:
        m_preview.m_file = request.GetString();
        break;
    case kPreviewSizeId:
        accepted = CheckRange(request, request.GetInt(), 1, 1000000, 9000032, "Preview Width");
        if (accepted)
            m_preview.m_size = request.GetInt();
        break;
    case kPreviewBlurId:
        m_preview.m_blur = request.GetBool();
        break;
    case kPreviewGrayId:
        m_preview.m_gray = request.GetBool();
        break;
    case kPreviewCodecId:
        SelectCodecByIndex(kPreviewCodec, FromPointer(request));
        break;
    case kPreviewQualityId:
        accepted = CheckRange(request, request.GetInt(), 0, kQualityCount - 1, kQualityName, "Quality");
        if (accepted)
            m_previewCodec.quality = request.GetInt();
        break;
    case kPreviewCodecOptionsId:
        RequestCodecSettings(kPreviewCodec);
        break;
    case kOpenPreviewId: {
        // This id acts as a button: it stores nothing and only publishes the request to open the
        // preview.
        CqvQTOpenPreviewActionNotifier notifier;
        Publish(notifier);
        break;
    }
    case kAutoplayId:
        m_qtvr.m_autoplay = request.GetBool();
        break;
    case kColumnsId:
        // A grid without a column or row cannot be rendered.
        accepted = CheckRange(request, request.GetInt(), 1, 60, kColumnsName, "Columns");
        if (accepted)
            m_qtvr.m_columns = request.GetInt();
        break;
    case kRowsId:
        accepted = CheckRange(request, request.GetInt(), 1, 30, kRowsName, "Rows");
        if (accepted)
            m_qtvr.m_rows = request.GetInt();
        break;
    default:
        // Read-only ids such as the lists and quality texts end here, with no announcement.
        return;
    }
    // The reason has already been published by the check that failed.
    if (!accepted)
        return;

    Announce(id);
    // The options control depends on the codec, so it is asked again after a new choice.
    if (id == kCodecId)
        Announce(kCodecOptionsId);
    else if (id == kPreviewCodecId)
        Announce(kPreviewCodecOptionsId);
    // Both settings decide which preview controls are enabled, so the whole block is announced.
    // The loop needs the preview ids to lie without gaps between these two bounds; the changed id
    // is announced a second time.
    if (id == kMakePreviewId || id == kPreviewSourceId)
        for (std::int32_t other = kMakePreviewId; other <= kPreviewCodecOptionsId; ++other)
            Announce(other);
    // Mirrors the dependencies in GetValue: whenever an answer there uses another setting, the
    // edit of that setting must announce it here, or the dependent control keeps a stale text or
    // state.
    switch (id) {
    case kQualityId:
        Announce(kQualityTextId);
        break;
    case kOptimalMinFovId:
        Announce(kFovMinimumId);
        Announce(kMinPixelZoomId);
        break;
    case kOptimalDefFovId:
        Announce(kFovDefaultId);
        Announce(kDefPixelZoomId);
        break;
    case kAutoTilingId:
        Announce(kTileWidthId);
        Announce(kTileHeightId);
        Announce(kAutoTileSizeId);
        break;
    case kPreviewQualityId:
        Announce(kPreviewQualityTextId);
        break;
    default:
        break;
    }
    // Published last, when the value is stored and its dependents have been announced.
    if (IsPreviewFlagged(id)) {
        CqvQTChangePreviewActionNotifier notifier;
        Publish(notifier);
    }
}

// For callers that already have a settled value: it is stored as given, without the checks of
// SetAngle, and only the data change is announced. No action notifier goes out, unlike an edit
// through SetValue. The other setters of angles and ranges work the same way.
void CqtPrefsKernel::SetPanDefault(double value) {
    m_qtvr.m_panDefault = value;
    Announce(kPanDefaultId);
}

void CqtPrefsKernel::SetTiltDefault(double value) {
    m_qtvr.m_tiltDefault = value;
    Announce(kTiltDefaultId);
}

void CqtPrefsKernel::SetFovDefault(double value) {
    m_qtvr.m_fovDefault = value;
    Announce(kFovDefaultId);
}

// Both ends are stored before either is announced, so a listener reading the range never gets one
// new end with one old.
void CqtPrefsKernel::SetPanRange(double minimum, double maximum) {
    m_qtvr.m_panMinimum = minimum;
    m_qtvr.m_panMaximum = maximum;
    Announce(kPanMinimumId);
    Announce(kPanMaximumId);
}

void CqtPrefsKernel::SetTiltRange(double minimum, double maximum) {
    m_qtvr.m_tiltMinimum = minimum;
    m_qtvr.m_tiltMaximum = maximum;
    Announce(kTiltMinimumId);
    Announce(kTiltMaximumId);
}

// The default angle and the pixel-zoom switches stay as they are.
void CqtPrefsKernel::SetFovRange(double minimum, double maximum) {
    m_qtvr.m_fovMinimum = minimum;
    m_qtvr.m_fovMaximum = maximum;
    Announce(kFovMinimumId);
    Announce(kFovMaximumId);
}

double CqtPrefsKernel::GetPanDefault() const {
    return m_qtvr.m_panDefault;
}

double CqtPrefsKernel::GetTiltDefault() const {
    return m_qtvr.m_tiltDefault;
}

double CqtPrefsKernel::GetFovDefault() const {
    return m_qtvr.m_fovDefault;
}

// Gives the range being edited, whether or not it has been applied.
void CqtPrefsKernel::GetPanRange(double& minimum, double& maximum) const {
    minimum = m_qtvr.m_panMinimum;
    maximum = m_qtvr.m_panMaximum;
}

void CqtPrefsKernel::GetTiltRange(double& minimum, double& maximum) const {
    minimum = m_qtvr.m_tiltMinimum;
    maximum = m_qtvr.m_tiltMaximum;
}

void CqtPrefsKernel::GetFovRange(double& minimum, double& maximum) const {
    minimum = m_qtvr.m_fovMinimum;
    maximum = m_qtvr.m_fovMaximum;
}

CqvSize CqtPrefsKernel::GetWindowSize() const {
    return CqvSize(m_qtvr.m_windowWidth, m_qtvr.m_windowHeight);
}

int CqtPrefsKernel::GetRenderQualityMotion() const {
    return m_qtvr.m_renderQualityMotion;
}

int CqtPrefsKernel::GetRenderQualityStatic() const {
    return m_qtvr.m_renderQualityStatic;
}

int CqtPrefsKernel::GetCodecQuality() const {
    // Read from the slot, because the record's copy follows only when the settings are applied.
    return m_movieCodec.quality;
}

// Keeps one copy of the movie record; a second call replaces the first. The codec slots and the
// preview settings are not part of it.
void CqtPrefsKernel::SaveBackup() {
    m_backup = m_qtvr;
}

// Puts back the angles, window size, autoplay and grid from the last SaveBackup, which must have
// come first. Tile sizes, render qualities, pixel zooms and their switches keep their current
// values.
void CqtPrefsKernel::RestoreBackup() {
    m_qtvr.m_panMinimum = m_backup.m_panMinimum;
    m_qtvr.m_panMaximum = m_backup.m_panMaximum;
    m_qtvr.m_panDefault = m_backup.m_panDefault;
    m_qtvr.m_tiltMinimum = m_backup.m_tiltMinimum;
    m_qtvr.m_tiltMaximum = m_backup.m_tiltMaximum;
    m_qtvr.m_tiltDefault = m_backup.m_tiltDefault;
    m_qtvr.m_fovMinimum = m_backup.m_fovMinimum;
    m_qtvr.m_fovMaximum = m_backup.m_fovMaximum;
    m_qtvr.m_fovDefault = m_backup.m_fovDefault;
    m_qtvr.m_windowWidth = m_backup.m_windowWidth;
    m_qtvr.m_windowHeight = m_backup.m_windowHeight;
    m_qtvr.m_autoplay = m_backup.m_autoplay;
    m_qtvr.m_columns = m_backup.m_columns;
    m_qtvr.m_rows = m_backup.m_rows;
    // Announced after all fields are back, so listeners see the restored set as a whole. The list
    // must name the same fields as the copies above. No action notifiers are published.
    for (std::int32_t id : {kPanDefaultId, kTiltDefaultId, kFovDefaultId, kPanMinimumId, kPanMaximumId,
                            kTiltMinimumId, kTiltMaximumId, kFovMinimumId, kFovMaximumId, kWindowWidthId,
                            kWindowHeightId, kAutoplayId, kColumnsId, kRowsId})
        Announce(id);
}
