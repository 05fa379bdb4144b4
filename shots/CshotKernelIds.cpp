// The data ids of the shot kernel: what GetValue, SetValue, the action ids
// and the commands answer and do for each.
#include "shots/CshotKernel.h"

#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvDatabase.h"
#include "database/contours/CqvMaskContour.h"
#include "database/shots/CqvShot.h"
#include "foundation/geometry/RotationParameters.h"
#include "image/sequences/CqvImageSequence.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/notices/CqvDataRejectedNotifier.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "shots/qvShotMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kDegreesPerHalfRadian = 114.59155902616465; // 360 / pi
// Field of view and focal length are related through half the angle, so this factor halves and
// converts in one step: 90 degrees becomes 0.785 radians, whose tangent is 1.
constexpr double kHalfRadiansPerDegree = 0.008726646259971648; // pi / 360
constexpr double kInchesPerMillimetre = 0.03937007874015748;
constexpr double kOneTwentyFourth = 0.041666666666666664;

// The untyped value word, used for choices and element ids.
std::int32_t Word(const CqvDataControl& request) {
    // The pointer is a carrier for a number and is not dereferenced. Going through intptr_t keeps
    // the sign, so a -1 stored by SetWord comes back as -1.
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(request.GetPointer()));
}

void SetWord(CqvDataControl& request, std::int32_t value) {
    request.SetPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(value)));
}

// An integer value, also when a widget hands it over as a real (truncated).
int IntegerValue(const CqvDataControl& request) {
    if (!request.HasDouble())
        return request.GetInt();
    const double value = request.GetDouble();
    // Converting a real outside the int range is undefined in C++, so such values become 0 first.
    // The test is written as a negation because NaN fails both comparisons and must end up here
    // too. 2147483647.5 still passes and truncates to 2147483647.
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return 0;
    return static_cast<int>(value);
}

// The item numbers 0 to 2 are the state words that 4000015, 4000021, 4000025 and 4000028 exchange
// with the device, so reordering the texts would change which state a choice stands for.
void SetStateList(CqvDataControl& request) {
    request.SetItemText(0, qvShotMessage(kMsgKnown));
    request.SetItemText(1, qvShotMessage(kMsgVariable));
    request.SetItemText(2, qvShotMessage(kMsgConstant));
}

// The 35 mm frame's 24 mm side is the shorter side of the image.
double ShorterSide(CqvShot* shot) {
    return std::min(shot->GetImageWidth(), shot->GetImageHeight());
}

} // namespace

// Picks who answers: a few ids are served here, 4000015 to 4000031 go to the one selected device
// and the rest to the one selected shot. When the selection does not give exactly one of the
// needed kind, the request is left as it came.
void CshotKernel::GetValue(CqvDataControl& request) {
    if (GetDatabase() == nullptr)
        return;
    const std::vector<std::int32_t> shots = Selected(kShotKind);
    const std::vector<std::int32_t> devices = Selected(kCameraDeviceKind);
    if (shots.empty() && devices.empty())
        return;
    const std::int32_t id = request.GetId();
    // Served before the single-shot test, so the names are there for several shots or a device
    // alone. It relies on the six messages having consecutive numbers in the order of the
    // transformation codes.
    if (id == 4000013) {
        for (int code = 0; code < 6; ++code)
            request.SetItemText(code, qvShotMessage(kMsgTransformationNames + code));
        return;
    }
    if (id == 4000071) {
        request.SetInt(shots.size() == 1 ? shots.front() : -1);
        return;
    }
    if (id >= 4000015 && id <= 4000031) {
        if (CqvCameraDevice* device = SingleDevice())
            GetDeviceValue(request, device);
        return;
    }
    if (CqvShot* shot = SingleShot())
        GetShotValue(request, shot);
}

void CshotKernel::GetShotValue(CqvDataControl& request, CqvShot* shot) {
    CqvDatabase* database = GetDatabase();
    CqvCamera& camera = shot->GetCamera();
    const int frame = database->GetCurrentFrame();
    CqvCameraParameters parameters;
    // False when the camera has no parameters at the current frame. The cases that test it then
    // leave the request untouched instead of showing the defaults of the local parameters object.
    const bool hasFrame = camera.GetParameters(parameters, frame);
    // A shot whose stitch group is not 0 gets its rotation, focal length, pixel ratio and
    // distortion shown but disabled.
    const bool free = shot->GetStitchGroup() == 0;
    const int param = request.GetParam();
    const double width = shot->GetImageWidth();
    const double height = shot->GetImageHeight();

    switch (request.GetId()) {
    case 4000009:
        request.SetInt(shot->GetImageWidth());
        request.SetReadOnly(true);
        break;
    case 4000010:
        request.SetInt(shot->GetImageHeight());
        request.SetReadOnly(true);
        break;
    case 4000011:
        if (height != 0.0)
            request.SetDouble(width / height);
        break;
    case 4000012:
        SetWord(request, shot->GetRotation());
        break;
    // This and the next two ids show the edit buffer, not the shot's camera. The shot's values get
    // into the buffer through ResetCommand and leave it through ApplyCommand, so after a change of
    // selection the buffer keeps its old numbers until it is reset.
    case 4000034:
        if (hasFrame && param >= 0 && param < 3) {
            request.SetDouble(m_translation[static_cast<std::size_t>(param)]);
            request.SetEnabled(false);
        }
        break;
    case 4000035:
        if (hasFrame && param >= 0 && param < 2) {
            request.SetDouble(m_principalPoint[static_cast<std::size_t>(param)]);
            request.SetEnabled(false);
        }
        break;
    case 4000036:
        if (hasFrame && param >= 0 && param < 9) {
            request.SetDouble(m_rotation[static_cast<std::size_t>(param)]);
            request.SetEnabled(free);
        }
        break;
    case 4000037:
        if (hasFrame) {
            request.SetDouble(parameters.m_focal);
            request.SetEnabled(free);
        }
        break;
    case 4000038:
        if (!hasFrame)
            break;
        // Scales the focal length from the image's shorter side to a 24 mm side: a focal of 4000
        // on a 4000 by 3000 image gives 4000 * 24 / 3000 = 32. SetCameraValueAtOnce does the
        // inverse, so both must use the same side and the same 24. Testing the side also prevents
        // a division by zero.
        if (shot->GetType() == CqvShot::kPlane && ShorterSide(shot) > 0)
            request.SetDouble(parameters.m_focal * 24.0 / ShorterSide(shot));
        else
            request.SetUnserved(true);
        break;
    case 4000040:
        if (hasFrame) {
            request.SetDouble(parameters.m_pixelRatio);
            request.SetEnabled(free);
        }
        break;
    case 4000041:
        if (hasFrame) {
            request.SetDouble(parameters.m_distortion);
            request.SetEnabled(free);
        }
        break;
    case 4000044:
        request.SetChoice(m_overlayType);
        // The parameter names the choice being asked about, not the one in force. For a stitched
        // shot the exchangeable pair 2 and 3 is disabled, while the other choices are left as they
        // are.
        if (!free && (param == 2 || param == 3))
            request.SetEnabled(false);
        break;
    case 4000045:
        request.SetEnabled(m_overlayType == kOverlayFile);
        request.SetString(m_overlayPath.IsEmpty() ? qvShotMessage(kMsgUndefined) : m_overlayPath);
        break;
    case 4000048:
        request.SetString(shot->GetImagePath());
        request.SetReadOnly(true);
        break;
    case 4000049:
        request.SetBool(shot->IsUsedForTextures());
        break;
    case 4000050:
        SetWord(request, camera.GetCameraDeviceId());
        break;
    case 4000051:
        ListCameraDevices(request, shot);
        break;
    case 4000052:
        request.SetDouble(shot->GetScreenDepth());
        break;
    case 4000053:
        if (camera.IsCalibrated()) {
            request.SetEnabled(true);
            request.SetReadOnly(true);
            request.SetDouble(database->GetMarkerDatabase().GetMeanResidualOfShot(4, 0, shot->GetId()));
        } else {
            request.SetEnabled(false);
        }
        break;
    case 4000054:
    case 4000055:
    case 4000056: {
        const CqvVect3<double> position = camera.GetPosition();
        // The ids of the three coordinates are consecutive and serve as the index, so 4000055
        // reads values[1]. The angles at 4000064 to 4000066 work the same way; renumbering these
        // ids would break both lookups.
        const double values[3] = {position.x, position.y, position.z};
        request.SetDouble(values[request.GetId() - 4000054]);
        request.SetReadOnly(true);
        break;
    }
    case 4000057:
        request.SetDouble(camera.GetDistortion());
        request.SetReadOnly(true);
        break;
    case 4000058: {
        const double millimetres = GetFocalInMillimetres(shot);
        // The focal length is computed in millimetres and converted just for display, so 50.8 is
        // shown as 2 once inches are chosen.
        request.SetDouble(m_focalInMillimetres ? millimetres : millimetres * kInchesPerMillimetre);
        request.SetReadOnly(true);
        break;
    }
    case 4000059:
        SetWord(request, m_focalInMillimetres ? 0 : 1);
        break;
    case 4000060:
        request.SetItemText(0, "mm");
        request.SetItemText(1, "inch");
        break;
    case 4000061:
        request.SetDouble(camera.GetPixelRatio());
        request.SetReadOnly(true);
        break;
    case 4000062:
        // The principal point is given as a fraction of the image size: 2000 on a width of 4000
        // reads 0.5. This differs from 4000035, which shows the buffer values unscaled. An image
        // without a width gets no answer.
        if (width != 0.0) {
            request.SetDouble(camera.GetPrincipalPoint().x / width);
            request.SetReadOnly(true);
        }
        break;
    case 4000063:
        if (height != 0.0) {
            request.SetDouble(camera.GetPrincipalPoint().y / height);
            request.SetReadOnly(true);
        }
        break;
    case 4000064:
    case 4000065:
    case 4000066: {
        const CqvMatrix33 r = camera.GetRotation();
        // The elements are handed over with their indices swapped, and those of r whose first
        // index is 1 or 2 change sign, so an identity becomes a diagonal of 1, -1, -1. Each angle
        // is negated once more below. These steps form one change of axis convention and must be
        // altered together.
        const CqvMatrix33 m(r.a00, -r.a10, -r.a20, r.a01, -r.a11, -r.a21, r.a02, -r.a12, -r.a22);
        const CqvVect3<double> angles = AnglesFromRotationA(m);
        const double values[3] = {angles.x, angles.y, angles.z};
        request.SetDouble(-values[request.GetId() - 4000064] * kDegreesPerRadian);
        request.SetReadOnly(true);
        break;
    }
    case 4000067:
    case 4000068: {
        if (m_currentLocator == -1)
            break;
        // The leading keys 4 and 0 are the same as in the mean residual above and in
        // ListMarkedLocators, so the three look at the same set of markers. A locator without a
        // marker in this shot leaves the request unanswered.
        const CqvMarker* marker = database->GetMarkerDatabase().Find(4, 0, shot->GetId(), m_currentLocator);
        if (marker == nullptr)
            break;
        if (request.GetId() == 4000067) {
            request.SetDouble(param == 0 ? marker->x : marker->y);
        } else {
            request.SetDouble(marker->residual);
            request.SetReadOnly(true);
        }
        break;
    }
    // Building this list can also move the current locator, so 4000070 matches the list when it is
    // asked for afterwards.
    case 4000069:
        ListMarkedLocators(request, shot);
        break;
    case 4000070:
        SetWord(request, m_currentLocator);
        break;
    default:
        break;
    }
}

void CshotKernel::GetDeviceValue(CqvDataControl& request, CqvCameraDevice* device) {
    double x = 0.0, y = 0.0;
    device->GetPrincipalPoint(x, y);
    switch (request.GetId()) {
    case 4000015:
        SetWord(request, device->GetFilmBackState());
        break;
    case 4000016:
    case 4000020:
    case 4000024:
    case 4000027:
        SetStateList(request);
        break;
    case 4000017:
        request.SetDouble(device->GetFilmWidth());
        break;
    case 4000018:
        request.SetDouble(device->GetFilmHeight());
        break;
    case 4000019:
        if (device->GetFilmHeight() != 0.0)
            request.SetDouble(device->GetFilmWidth() / device->GetFilmHeight());
        break;
    case 4000021:
        SetWord(request, device->GetFieldOfViewState());
        break;
    case 4000022:
        request.SetDouble(device->GetFieldOfView());
        break;
    case 4000023:
        // Half the film width over the tangent of half the angle: a film 36 wide seen at 90
        // degrees gives 18 / 1 = 18. SetDeviceValue inverts this for the same id.
        request.SetDouble(device->GetFilmWidth() * 0.5 / std::tan(device->GetFieldOfView() * kHalfRadiansPerDegree));
        break;
    case 4000025:
        SetWord(request, device->GetDistortionState());
        break;
    case 4000026:
        request.SetDouble(device->GetDistortion());
        break;
    case 4000028:
        SetWord(request, device->GetPrincipalPointState());
        break;
    case 4000029:
        request.SetDouble(request.GetParam() == 0 ? x : y);
        break;
    case 4000030:
        request.SetInt(device->GetImageWidth());
        request.SetReadOnly(true);
        break;
    case 4000031:
        request.SetInt(device->GetImageHeight());
        request.SetReadOnly(true);
        break;
    default:
        break;
    }
}

// Offers the devices this shot could take: those with no image size yet, those of the shot's own
// size, and those no shot uses. For a 4000 by 3000 shot, a 1920 by 1080 device is left out while
// some shot uses it but listed when none does, because AssignCameraDevice overwrites the device's
// size.
void CshotKernel::ListCameraDevices(CqvDataControl& request, CqvShot* shot) {
    CqvDatabase* database = GetDatabase();
    std::set<std::int32_t> used;
    for (auto shots = database->GetShotIterator(); !shots.IsDone(); shots.Next())
        used.insert(shots.GetCurrent()->GetCamera().GetCameraDeviceId());
    request.ClearItems();
    for (auto devices = database->GetCameraDeviceIterator(); !devices.IsDone(); devices.Next()) {
        const CqvCameraDevice* device = devices.GetCurrent();
        const bool noSize = device->GetImageWidth() == 0 || device->GetImageHeight() == 0;
        const bool sameSize =
            device->GetImageWidth() == shot->GetImageWidth() && device->GetImageHeight() == shot->GetImageHeight();
        if (noSize || sameSize || !used.contains(device->GetId()))
            request.SetItemText(device->GetId(), device->GetName());
    }
}

// Lists the locators marked in this shot and keeps m_currentLocator on one of its markers. With
// markers for locators 5 and 9, a current 7 becomes the first one listed, a current 9 stays, and a
// shot without markers resets it to -1.
void CshotKernel::ListMarkedLocators(CqvDataControl& request, CqvShot* shot) {
    CqvDatabase* database = GetDatabase();
    request.ClearItems();
    bool anyMarker = false;
    bool currentStays = false;
    std::int32_t firstListed = -1;
    for (auto range = database->GetMarkerDatabase().SliceAlongDim3(4, 0, shot->GetId(), 0); range.IsMatching();
         range.Next()) {
        anyMarker = true;
        const std::int32_t locatorId = range.GetKey(3);
        // Tested before the locator is looked up, so a marker alone is enough to keep the current
        // id, even when the database yields no locator to list for it.
        if (locatorId == m_currentLocator)
            currentStays = true;
        if (const CqvLocator* locator = database->GetLocator(locatorId)) {
            request.SetItemText(locatorId, locator->GetName());
            if (firstListed == -1)
                firstListed = locatorId;
        }
    }
    if (!anyMarker)
        m_currentLocator = -1;
    else if (!currentStays)
        m_currentLocator = firstListed;
}

// Routes as GetValue does, except that the transformation and the two overlay ids are handled
// before a single shot is required: the first works over the whole selection, the other two write
// just the edit buffer.
void CshotKernel::SetValue(CqvDataControl& request) {
    if (GetDatabase() == nullptr)
        return;
    const std::vector<std::int32_t> shots = Selected(kShotKind);
    const std::vector<std::int32_t> devices = Selected(kCameraDeviceKind);
    if (shots.empty() && devices.empty())
        return;
    const std::int32_t id = request.GetId();
    switch (id) {
    case 4000012:
        SetImageTransformation(Word(request));
        return;
    case 4000044:
        // The chosen type arrives as the request's parameter, not as its value. The path field is
        // refreshed because GetShotValue enables it for the file type alone.
        m_overlayType = request.GetParam();
        Refresh(4000045);
        return;
    case 4000045:
        // Kept in the buffer; the shots receive it when 4000006 is applied.
        m_overlayPath = request.GetString();
        return;
    default:
        break;
    }
    if (id >= 4000015 && id <= 4000031) {
        if (CqvCameraDevice* device = SingleDevice())
            SetDeviceValue(request, device);
        return;
    }
    if (CqvShot* shot = SingleShot())
        SetShotValue(request, shot);
}

// Three kinds of target meet here: the edit buffer (4000034 to 4000036), which waits for a
// command; the shot itself, changed at once; and display settings such as the focal unit, which
// leave the document alone. The buffer writes need parameters at the current frame and an index in
// range, otherwise the value is dropped.
void CshotKernel::SetShotValue(CqvDataControl& request, CqvShot* shot) {
    CqvDatabase* database = GetDatabase();
    CqvCameraParameters parameters;
    const bool hasFrame = shot->GetCamera().GetParameters(parameters, database->GetCurrentFrame());
    const int param = request.GetParam();
    switch (request.GetId()) {
    case 4000034:
        if (hasFrame && param >= 0 && param < 3)
            m_translation[static_cast<std::size_t>(param)] = request.GetDouble();
        break;
    case 4000035:
        if (hasFrame && param >= 0 && param < 2)
            m_principalPoint[static_cast<std::size_t>(param)] = request.GetDouble();
        break;
    case 4000036:
        if (hasFrame && param >= 0 && param < 9)
            m_rotation[static_cast<std::size_t>(param)] = request.GetDouble();
        break;
    case 4000037:
    case 4000038:
    case 4000040:
    case 4000041:
        if (hasFrame)
            SetCameraValueAtOnce(request, shot);
        break;
    case 4000049:
        shot->SetUsedForTextures(request.GetBool());
        MarkModified();
        break;
    case 4000050:
        AssignCameraDevice(shot, Word(request));
        break;
    case 4000052:
        shot->SetScreenDepth(request.GetDouble());
        MarkModified();
        Refresh(4000052);
        break;
    case 4000059:
        // Word 0 means millimetres, matching the item list of 4000060. The focal length itself
        // does not change, but its displayed number does, hence the refresh.
        m_focalInMillimetres = Word(request) == 0;
        Refresh(4000058);
        break;
    case 4000070:
        m_currentLocator = Word(request);
        // Position and residual are looked up through the current locator, so both must be asked
        // for again after it changes.
        Refresh(4000067);
        Refresh(4000068);
        break;
    default:
        break;
    }
}

// Reads the camera's full parameters, replaces one field and passes the whole set to ChangeCamera,
// so that the other fields keep their values. The edit buffer takes no part, and no command is
// needed.
void CshotKernel::SetCameraValueAtOnce(CqvDataControl& request, CqvShot* shot) {
    CqvDatabase* database = GetDatabase();
    const int frame = database->GetCurrentFrame();
    CqvCameraParameters parameters;
    if (!shot->GetCamera().GetParameters(parameters, frame))
        return;
    const double value = request.GetDouble();
    switch (request.GetId()) {
    case 4000037:
        parameters.m_focal = value;
        break;
    case 4000038:
        // The negated test also turns away NaN, along with zero and negative values. Every early
        // return in this method comes before BeginActionGroup, so no group is left open.
        if (!(value > 0.0001)) {
            CqvDataRejectedNotifier rejected(request);
            rejected.SetGreaterThanMessage(qvShotMessage(kMsgFocal), 0.0);
            Publish(rejected);
            return;
        }
        // Inverse of the conversion in GetShotValue: 32 on an image whose shorter side is 3000
        // gives 32 * 3000 / 24 = 4000.
        parameters.m_focal = value * ShorterSide(shot) * kOneTwentyFourth;
        break;
    case 4000040:
        parameters.m_pixelRatio = value;
        break;
    case 4000041:
        parameters.m_distortion = value;
        break;
    default:
        return;
    }
    BeginActionGroup(CqvString());
    ChangeCamera(shot->GetId(), frame, parameters);
    if (request.GetId() == 4000037 || request.GetId() == 4000038)
        Refresh(4000039);
    EndActionGroup();
}

// Fits the device to the shot before linking the two: the device takes over the shot's image size
// and, when that size is known, a film back of the same shape. An unknown device id changes
// nothing.
void CshotKernel::AssignCameraDevice(CqvShot* shot, std::int32_t deviceId) {
    CqvCameraDevice* device = GetDatabase()->GetCameraDevice(deviceId);
    if (device == nullptr)
        return;
    const int width = shot->GetImageWidth();
    const int height = shot->GetImageHeight();
    device->SetImageSize(width, height);
    if (width > 0 && height > 0) {
        // The film back keeps the image's shape: 24 mm high when the image
        // is wider than high, else 36 mm.
        const double filmHeight = width > height ? 24.0 : 36.0;
        // The casts keep the ratio from being cut to an integer. An image of 4000 by 3000 gives a
        // film back 32 wide and 24 high, one of 3000 by 4000 gives 27 by 36, and a square one 36
        // by 36. The film back's state is passed through unchanged.
        device->SetFilmBack(device->GetFilmBackState(),
                            filmHeight * (static_cast<double>(width) / static_cast<double>(height)), filmHeight);
    }
    shot->GetCamera().SetCameraDeviceId(deviceId);
    MarkModified();
    if (CqvKernel* kernel = GetMainKernel())
        kernel->SelectOnly(deviceId);
}

// Each Change call takes a complete group of values, so the ones not being edited are read from
// the device first and handed back unchanged. The undoable step itself is made in the Change
// methods.
void CshotKernel::SetDeviceValue(CqvDataControl& request, CqvCameraDevice* device) {
    const std::int32_t id = device->GetId();
    const double value = request.GetDouble();
    const double width = device->GetFilmWidth();
    const double height = device->GetFilmHeight();
    double x = 0.0, y = 0.0;
    device->GetPrincipalPoint(x, y);
    switch (request.GetId()) {
    case 4000015:
        ChangeFilmBackInfo(id, Word(request), width, height);
        break;
    case 4000017:
        ChangeFilmBackInfo(id, device->GetFilmBackState(), value, height);
        break;
    case 4000018:
        ChangeFilmBackInfo(id, device->GetFilmBackState(), width, value);
        break;
    case 4000019:
        // An edited aspect ratio changes the width and holds the height: 1.5 on a height of 24
        // gives a width of 36.
        ChangeFilmBackInfo(id, device->GetFilmBackState(), value * height, height);
        break;
    case 4000021:
        ChangeFocalInfo(id, Word(request), device->GetFieldOfView());
        break;
    case 4000022:
        ChangeFocalInfo(id, device->GetFieldOfViewState(), value);
        break;
    case 4000023:
        // Turns a focal length back into a field of view, in degrees. With a film width of 36 and
        // a value of 18 the quotient is 1, its arctangent is pi / 4, and the factor 360 / pi makes
        // that 90 degrees.
        ChangeFocalInfo(id, device->GetFieldOfViewState(), std::atan2(width * 0.5 / value, 1.0) * kDegreesPerHalfRadian);
        break;
    case 4000025:
        ChangeDistoInfo(id, Word(request), device->GetDistortion());
        break;
    case 4000026:
        ChangeDistoInfo(id, device->GetDistortionState(), value);
        break;
    case 4000028:
        ChangePPointInfo(id, Word(request), x, y);
        break;
    case 4000029:
        if (request.GetParam() == 0)
            ChangePPointInfo(id, device->GetPrincipalPointState(), value, y);
        else
            ChangePPointInfo(id, device->GetPrincipalPointState(), x, value);
        break;
    case 4000030:
        // The scan size is whole pixels, so a real handed over by a widget is truncated: 1920.7 is
        // stored as 1920.
        ChangeScanInfo(id, IntegerValue(request), device->GetImageHeight());
        break;
    case 4000031:
        ChangeScanInfo(id, device->GetImageWidth(), IntegerValue(request));
        break;
    default:
        break;
    }
}

// Actions.

void CshotKernel::GetActionValue(CqvDataControl& request) {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return;
    const std::int32_t id = request.GetId();
    const std::vector<std::int32_t> shots = Selected(kShotKind);
    if (id == 4000075) {
        // One selected shot outside any stitch group is enough to enable deletion; an empty
        // selection leaves it disabled.
        bool free = false;
        for (std::int32_t shotId : shots)
            if (CqvShot* shot = database->GetShot(shotId))
                free = free || shot->GetStitchGroup() == 0;
        request.SetEnabled(free);
    } else if (id == 4000076) {
        request.SetEnabled(true);
    } else if (id >= 4000078 && id <= 4000083) {
        // The six action ids stand for the transformation codes 0 to 5 in order, so 4000080 is
        // code 2. SetActionValue uses the same offset.
        const int code = id - 4000078;
        if (shots.empty()) {
            request.SetEnabled(false);
            request.SetCheckState(0);
            return;
        }
        // The check mark appears when all selected shots have this code, so a mixed selection
        // shows none checked. The empty selection has to be dealt with above, since this flag
        // would stay true for it.
        bool all = true;
        for (std::int32_t shotId : shots) {
            CqvShot* shot = database->GetShot(shotId);
            all = all && shot != nullptr && shot->GetRotation() == code;
        }
        request.SetEnabled(true);
        request.SetCheckState(all ? 1 : 0);
    } else if (id == 4000085) {
        request.SetEnabled(CanRemoveSelectedContours());
    }
}

void CshotKernel::SetActionValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    if (id == 4000075)
        DeleteSelectedShots();
    else if (id == 4000076)
        ReloadSelectedShots();
    else if (id >= 4000078 && id <= 4000083)
        SetImageTransformation(id - 4000078);
    else if (id == 4000085)
        RemoveSelectedContours();
}

void CshotKernel::DeleteSelectedShots() {
    const std::vector<std::int32_t> selected = Selected(kShotKind);
    // The ids are copied before the first deletion, so the loop does not depend on the selection
    // while shots disappear. The group gathers the deletions into one step, and the test for an
    // empty set avoids a group with nothing in it.
    const std::set<std::int32_t> ids(selected.begin(), selected.end());
    if (ids.empty())
        return;
    BeginActionGroup(qvShotMessage(kMsgDeleteShot));
    for (std::int32_t id : ids)
        DeleteShot(id);
    EndActionGroup();
}

void CshotKernel::ReloadSelectedShots() {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return;
    for (std::int32_t id : Selected(kShotKind)) {
        CqvShot* shot = database->GetShot(id);
        if (shot == nullptr)
            continue;
        // The cache is emptied before the sequence is checked, so that images already held do not
        // stand in for the files. A shot without a sequence still goes on to
        // NotifySequenceChanged, which can ask for its file.
        if (CqvImageSequence* sequence = shot->GetImageSequence())
            sequence->ClearCache();
        NotifySequenceChanged(shot);
    }
}

bool CshotKernel::CanRemoveSelectedContours() {
    CqvShot* shot = SingleShot();
    // HasContourMask must be tested before the static_cast below, which does no check of its own
    // and is valid just for a contour mask.
    if (shot == nullptr || !shot->HasContourMask())
        return false;
    CqvDatabase* database = GetDatabase();
    const auto* mask = static_cast<const CqvMaskContour*>(shot->GetMask());
    for (const auto& [id, contour] : mask->FindFrameContours(database->GetCurrentFrame()))
        if (database->IsSelected(id))
            return true;
    return false;
}

void CshotKernel::RemoveSelectedContours() {
    // Repeating the check guarantees one selected shot with a contour mask and at least one id to
    // remove, so the pointers below need no further tests.
    if (!CanRemoveSelectedContours())
        return;
    CqvShot* shot = SingleShot();
    CqvDatabase* database = GetDatabase();
    const int frame = database->GetCurrentFrame();
    // The ids are collected first and removed in one call after the loop, because removal changes
    // the mask that the loop walks through. One call also makes it one undoable step.
    std::set<std::int32_t> ids;
    const auto* mask = static_cast<const CqvMaskContour*>(shot->GetMask());
    for (const auto& [id, contour] : mask->FindFrameContours(frame))
        if (database->IsSelected(id))
            ids.insert(id);
    RemoveContour(shot->GetId(), frame, ids);
}

// Commands.

void CshotKernel::ApplyCommand(std::int32_t id) {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return;
    const int frame = database->GetCurrentFrame();
    // Every selected shot is visited; one that already holds the value, or
    // lacks the frame, is passed over.
    for (std::int32_t shotId : Selected(kShotKind)) {
        CqvShot* shot = database->GetShot(shotId);
        if (shot == nullptr)
            continue;
        if (id == 4000006) {
            if (m_overlayType == shot->GetOverlayMode() && m_overlayPath == shot->GetOverlayPath())
                continue;
            // The buffer is the same for every shot, and those passed over so far already matched
            // it, so this prompt comes before any overlay has changed. Returning instead of
            // continuing shows it once rather than once per shot.
            if (m_overlayType == kOverlayFile && m_overlayPath.IsEmpty()) {
                Prompt(kMsgInconsistentOverlay, false);
                return;
            }
            ChangeOverlay(shotId, m_overlayType, m_overlayPath);
            continue;
        }
        CqvCameraParameters parameters;
        if (!shot->GetCamera().GetParameters(parameters, frame))
            continue;
        if (id == 4000002) {
            // Exact comparison of reals suits its purpose here: ResetCommand copies the numbers
            // unaltered, so a buffer that was not edited matches its shot and adds no step to the
            // history.
            if (parameters.m_rotation == m_rotation)
                continue;
            parameters.m_rotation = m_rotation;
        } else if (id == 4000003) {
            const CqvVect3<double>& p = parameters.m_position;
            if (p.x == m_translation[0] && p.y == m_translation[1] && p.z == m_translation[2])
                continue;
            parameters.m_position = CqvVect3<double>(m_translation[0], m_translation[1], m_translation[2]);
        } else if (id == 4000004) {
            if (parameters.m_principalX == m_principalPoint[0] && parameters.m_principalY == m_principalPoint[1])
                continue;
            parameters.m_principalX = m_principalPoint[0];
            parameters.m_principalY = m_principalPoint[1];
        } else {
            return;
        }
        // The parameters were read from this shot at this frame and one part was replaced from the
        // buffer, so each shot keeps its own remaining values.
        ChangeCamera(shotId, frame, parameters);
    }
}

void CshotKernel::ResetCommand(std::int32_t id) {
    // With none or several shots selected there is no single source to read from, and the buffer
    // keeps its contents. Each branch refreshes the ids that show the part it loaded, since the
    // panel reads them from the buffer.
    CqvShot* shot = SingleShot();
    if (shot == nullptr)
        return;
    if (id == 4000006) {
        m_overlayType = shot->GetOverlayMode();
        m_overlayPath = shot->GetOverlayPath();
        Refresh(4000044);
        Refresh(4000045);
        return;
    }
    CqvCameraParameters parameters;
    if (!shot->GetCamera().GetParameters(parameters, GetDatabase()->GetCurrentFrame()))
        return;
    if (id == 4000002) {
        m_rotation = parameters.m_rotation;
        Refresh(4000036);
    } else if (id == 4000003) {
        m_translation = {parameters.m_position.x, parameters.m_position.y, parameters.m_position.z};
        Refresh(4000034);
    } else if (id == 4000004) {
        m_principalPoint = {parameters.m_principalX, parameters.m_principalY};
        Refresh(4000035);
    }
}
