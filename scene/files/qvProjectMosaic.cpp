// Panorama stitches as MOSAIC elements, and the camera devices' lens values
// taken from the first stitch.
#include "scene/files/qvProjectMosaic.h"

#include "database/document/CqvDatabase.h"
#include "database/contours/CqvHotSpot.h"
#include "database/elements/ElementIds.h"
#include "foundation/files/PathUtils.h"
#include "qvml/shots/CqvmlCameraInfo.h"
#include "qvml/shots/CqvmlContourMask.h"
#include "qvml/mosaics/CqvmlHorizon.h"
#include "qvml/mosaics/CqvmlHotSpot.h"
#include "qvml/mosaics/CqvmlMosaic.h"
#include "qvml/mosaics/CqvmlPanorama.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/shots/CqvmlRectangle.h"
#include "qvml/mosaics/CqvmlRenderArea.h"
#include "qvml/shots/CqvmlShot.h"
#include "qvml/mosaics/CqvmlStitching.h"
#include "qvml/mosaics/CqvmlURLAddress.h"
#include "scene/files/qvProjectQvml.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

std::string Text(const CqvString& text) { return std::string(text.ToCharString()); }
// Drops the kind bits and leaves the counter, which is the form in which shots are named in the
// file. ShotId puts the kind back on reading.
int Low(std::int32_t id) { return id & kElementCounterMask; }
// Turns a shot number from the file into a database id, moved up by the offset. The sum is
// unsigned so that a large number wraps instead of overflowing, and the mask keeps it out of the
// kind bits. Number 3 with offset 10 gives counter 13. A 0 gets no special treatment, so callers
// for whom 0 means "no shot" must test for it first.
std::int32_t ShotId(int fileId, int offset) {
    const std::uint32_t counter = (static_cast<std::uint32_t>(fileId) + static_cast<std::uint32_t>(offset)) &
                                  static_cast<std::uint32_t>(kElementCounterMask);
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(kShotKind) << kElementCounterBits) | counter);
}

// Translates between the program's codes and the file's. The first match wins, and a value not in
// the table gives the fallback, which in several tables is itself the partner of a code left out
// of the list.
int Lookup(int value, std::initializer_list<std::pair<int, int>> table, int other) {
    for (const auto& [from, to] : table)
        if (from == value)
            return to;
    return other;
}

CqvMatrix33 ToMatrix(const std::array<double, 9>& r) {
    return CqvMatrix33(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
}
// Flattens row by row, in the order in which ToMatrix hands the nine values back.
std::array<double, 9> FromMatrix(const CqvMatrix33& m) {
    return {m.a00, m.a01, m.a02, m.a10, m.a11, m.a12, m.a20, m.a21, m.a22};
}

// The focal length is stored as a field of view, so the image width used here also has to be known
// on reading to get it back. False means that a child element could not be added, and the frame is
// then only partly filled.
bool WriteCamera(CqvmlCameraFrame& frame, const CqvCameraParameters& camera, double width) {
    frame.SetFovx(QvmlFieldOfView(width, camera.m_focal));
    frame.SetRd(camera.m_distortion);
    CqvmlTranslation* t = frame.AddTranslation();
    CqvmlRotation* r = frame.AddRotation();
    if (t == nullptr || r == nullptr)
        return false;
    t->SetX(camera.m_position.x);
    t->SetY(camera.m_position.y);
    t->SetZ(camera.m_position.z);
    const CqvVect3<double> angles = RotationToQvmlAngles(ToMatrix(camera.m_rotation));
    r->SetX(angles.x);
    r->SetY(angles.y);
    r->SetZ(angles.z);
    return true;
}

// Leaves m_focal alone, because turning the field of view back into a focal length needs the image
// width, which only the caller has. Without a translation the position stays as it was, while the
// rotation is rebuilt in either case.
void ReadCamera(const CqvmlCameraFrame& frame, CqvCameraParameters& camera) {
    camera.m_distortion = frame.GetRd();
    camera.m_pixelRatio = frame.GetPr();
    if (const CqvmlTranslation* t = frame.GetTranslation())
        camera.m_position = CqvVect3<double>(t->GetX(), t->GetY(), t->GetZ());
    CqvVect3<double> angles;
    if (const CqvmlRotation* r = frame.GetRotation())
        angles = CqvVect3<double>(r->GetX(), r->GetY(), r->GetZ());
    camera.m_rotation = FromMatrix(QvmlAnglesToRotation(angles));
}

// Null when the database has no camera device.
CqvCameraDevice* FirstDevice(CqvDatabase& database) {
    auto cursor = database.GetCameraDeviceIterator();
    return cursor.IsDone() ? nullptr : cursor.GetCurrent();
}

} // namespace

// Overwrites the lens values of the camera infos already in root, so these must have been added
// before. Without a stitch they stay as they are.
void CorrectCameraInfos(CqvDatabase& database, CqvmlProject& root) {
    auto stitches = database.GetStitchIterator();
    if (stitches.IsDone())
        return;
    const CqvStitch& stitch = *stitches.GetCurrent();
    auto shots = database.GetShotIterator();
    for (int i = 0; i < root.GetCameraInfoCount(); ++i) {
        CqvmlCameraInfo* info = root.GetCameraInfo(i);
        // The cursor is not moved on in the loop, so each camera info gets the image size of the
        // first shot. The size is set before the field of view, which is worked out from GetSw
        // below.
        if (!shots.IsDone()) {
            info->SetSw(shots.GetCurrent()->GetImageWidth());
            info->SetSh(shots.GetCurrent()->GetImageHeight());
        }
        // These codes differ from the ones ReadMosaic takes from the device: a device state of 3
        // is kept in the stitch as 2 and written here as 4, state 1 is kept as 0 and written as 3,
        // and the rest are kept as 1 and written as 2.
        info->SetFovs(stitch.m_firstShotState1 == 0 ? 3 : stitch.m_firstShotState1 == 2 ? 4 : 2);
        info->SetFovx(QvmlFieldOfView(info->GetSw(), stitch.m_firstShotFocal));
        info->SetDs(stitch.m_firstShotState2 == 0 ? 3 : 2);
        info->SetRd(stitch.m_firstShotDistortion);
    }
}

// Adds one stitch to root as a mosaic. The shots must be in root already, since the width of the
// first one sets the fields of view. Null means that some child could not be added; the partly
// filled mosaic then still hangs in root.
CqvmlMosaic* WriteMosaic(CqvDatabase& database, CqvStitch& stitch, CqvmlProject& root) {
    CqvmlMosaic* mosaic = root.AddMosaic();
    if (mosaic == nullptr)
        return nullptr;
    mosaic->SetName(Text(stitch.GetName()));
    for (const auto& [shotId, shot] : stitch.m_shots) {
        mosaic->AddSl(Low(shotId));
        // A shot outside any group is still listed as a member but gets no stitching entry.
        if (shot == nullptr || shot->GetStitchGroup() == 0)
            continue;
        const auto links = stitch.m_links.find(shotId);
        bool linkedToOthers = false;
        if (links != stitch.m_links.end()) {
            for (const auto& [other, linked] : links->second) {
                if (!linked || other == shotId)
                    continue;
                // Set before the order of the ids is tested, so that a shot linked only to lower
                // ids is not taken for a lone one. With 5 and 7 linked, 5 writes the pair 5, 7,
                // and 7 writes nothing.
                linkedToOthers = true;
                // Links are held in both directions, so writing only towards the higher id puts
                // each pair in the file once.
                if (other > shotId) {
                    CqvmlStitching* pair = mosaic->AddStitching();
                    if (pair == nullptr)
                        return nullptr;
                    pair->SetS1(Low(shotId));
                    pair->SetS2(Low(other));
                }
            }
        }
        // A shot standing alone, or linked only to itself.
        if (!linkedToOthers) {
            CqvmlStitching* single = mosaic->AddStitching();
            if (single == nullptr)
                return nullptr;
            single->SetS1(Low(shotId));
        }
    }
    const double width = root.GetShotCount() > 0 ? root.GetShot(0)->GetW() : 0.0;
    CqvmlCameraFrame* first = mosaic->AddCameraFrame();
    if (first == nullptr || !WriteCamera(*first, stitch.m_camera, width))
        return nullptr;
    // Without a shot there is no width to work out an angle from, so 0 is written in place of the
    // computed value.
    if (root.GetShotCount() == 0)
        first->SetFovx(0.0);
    first->SetHd(stitch.m_hd);
    // The map's key is not written. ReadMosaic numbers these frames by their position after the
    // first, starting at 0.
    for (const auto& [number, camera] : stitch.m_frameCameras) {
        CqvmlCameraFrame* frame = mosaic->AddCameraFrame();
        if (frame == nullptr || !WriteCamera(*frame, camera, width))
            return nullptr;
    }

    const CqvPanoweldRenderParams& params = database.GetPanoweldRenderParams();
    CqvmlPanorama* pan = mosaic->AddPanorama();
    if (pan == nullptr)
        return nullptr;
    // ReadMosaic holds the reverse of this table, and the two must change together. Format 3 is
    // written as 6 and read back as 3. Format 6 is not listed, falls to 9, and comes back through
    // the reader's own fallback of 6. The image format and sharpening tables pair up in the same
    // way.
    pan->SetPf(Lookup(params.GetPanoramaFormat(), {{1, 1}, {2, 2}, {3, 6}, {4, 5}, {5, 8}, {7, 3}, {8, 4}, {9, 7}}, 9));
    pan->SetIf(Lookup(params.GetImageFormat(),
                      {{2, 9}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}}, 1));
    pan->SetSf(Lookup(params.GetSharpening(), {{0, 1}, {2, 3}, {3, 4}}, 2));
    pan->SetRm(params.GetRenderingMode() == 1 ? 1 : 2);
    const int interpolation = params.GetInterpolation();
    pan->SetInt(interpolation >= 1 && interpolation <= 7 ? interpolation : 0);
    // Folder and file name are joined with nothing between them, so the folder has to end in its
    // own separator. The path is stored relative to the project's path, and ReadMosaic resolves it
    // against the root path it is given.
    const CqvString output = params.GetOutputFolder() + params.GetOutputFileName();
    if (!output.IsEmpty())
        pan->SetPath(Text(MakeRelativeFilePath(output, CqvString(root.GetPath()))));
    pan->SetFx(params.GetFx());
    pan->SetVw(params.GetViewWidth());
    pan->SetVh(params.GetViewHeight());
    pan->SetW(params.GetOutputWidth());
    pan->SetH(params.GetOutputHeight());
    pan->SetCx(params.GetCompression() == 1 ? 1 : 2);
    pan->SetCam(params.GetIncludeCamera());
    pan->SetAc(params.GetAc());
    pan->SetBr(params.GetBr());

    CqvmlHorizon* horizon = mosaic->AddHorizon();
    CqvmlRotation* level = horizon ? horizon->AddRotation() : nullptr;
    if (level == nullptr)
        return nullptr;
    horizon->SetEf(stitch.m_horizonFlag);
    const CqvVect3<double> levelAngles = RotationToQvmlAngles(ToMatrix(stitch.m_horizonRotation));
    level->SetX(levelAngles.x);
    level->SetY(levelAngles.y);
    level->SetZ(levelAngles.z);

    // Hot spots belong to the database and not to a stitch, so each mosaic gets the full set.
    // Other contours are passed over.
    for (auto cursor = database.GetContourIterator(); !cursor.IsDone(); cursor.Next()) {
        const auto* spot = dynamic_cast<const CqvHotSpot*>(cursor.GetCurrent());
        if (spot == nullptr)
            continue;
        CqvmlHotSpot* hs = mosaic->AddHotSpot();
        // A failed AddHotSpot leaves both children null, so the one test below covers all three
        // before hs is used.
        CqvmlURLAddress* url = hs ? hs->AddURLAddress() : nullptr;
        CqvmlContourMask* ctr = hs ? hs->AddContourMask() : nullptr;
        if (url == nullptr || ctr == nullptr)
            return nullptr;
        hs->SetD(Text(spot->m_description));
        url->SetT(Lookup(spot->m_linkType, {{1, 1}, {2, 3}, {3, 2}, {4, 4}}, 0));
        url->SetA(Text(spot->m_linkAddress));
        ctr->SetT(2);
        for (const auto& node : spot->GetNodeArray()) {
            CqvmlVertex* v = ctr->AddVertex();
            if (v == nullptr)
                return nullptr;
            v->SetX(node.x);
            v->SetY(node.y);
            v->SetZ(node.z);
        }
        hs->SetQt(spot->m_hasView);
        hs->SetTn(Text(spot->m_targetName));
        hs->SetTg(spot->m_targetKind >= 1 && spot->m_targetKind <= 5 ? spot->m_targetKind : 0);
        // The view values are written only along with their flag, and ReadMosaic likewise reads
        // them only when it is set.
        if (spot->m_hasView) {
            hs->SetC(spot->m_cFlag);
            hs->SetF(spot->m_viewFieldOfView);
            hs->SetT(spot->m_viewTilt);
            hs->SetP(spot->m_viewPan);
        }
    }

    // The element has no camera of its own, and ReadMosaic gives the area the stitch's camera. An
    // area is therefore written only while its camera still has exactly the same focal length and
    // rotation; after either has changed, the area is left out.
    if (stitch.m_renderKind != 0 && stitch.m_renderCamera.m_focal == stitch.m_camera.m_focal &&
        stitch.m_renderCamera.m_rotation == stitch.m_camera.m_rotation) {
        CqvmlRenderArea* area = mosaic->AddRenderArea();
        CqvmlRectangle* rect = area ? area->AddRectangle() : nullptr;
        if (rect == nullptr)
            return nullptr;
        area->SetW(stitch.m_renderWidth);
        area->SetH(stitch.m_renderHeight);
        area->SetK(stitch.m_renderKind >= 1 && stitch.m_renderKind <= 3 ? stitch.m_renderKind : 0);
        rect->SetL(stitch.m_renderLeft);
        rect->SetR(stitch.m_renderRight);
        rect->SetT(stitch.m_renderTop);
        rect->SetB(stitch.m_renderBottom);
    }
    if (stitch.m_gcMode == 1)
        mosaic->SetGcl(stitch.m_gcValue);
    else if (stitch.m_gcMode == 2)
        mosaic->SetGcu(stitch.m_gcValue);
    return mosaic;
}

// Builds the stitch on the side and hands it to the database at the end. A missing shot or camera
// device returns false before any render settings or hot spots are stored; if AddStitch fails,
// those are already in the database. The shots and devices must have been loaded before, and
// shotOffset must be the shift given to the shots' numbers. takeDocumentValues says whether this
// mosaic also supplies the values that belong to the whole document.
bool ReadMosaic(CqvDatabase& database, CqvmlMosaic& mosaic, const CqvString& rootPath, int shotOffset,
                bool takeDocumentValues) {
    auto stitch = std::make_unique<CqvStitch>();
    stitch->SetName(CqvString(mosaic.GetName()));
    for (int i = 0; i < mosaic.GetSlCount(); ++i) {
        const std::int32_t id = ShotId(mosaic.GetSl(i), shotOffset);
        CqvShot* shot = database.GetShot(id);
        if (shot == nullptr)
            return false;
        stitch->m_shots[id] = shot;
    }
    for (int i = 0; i < mosaic.GetStitchingCount(); ++i) {
        const CqvmlStitching* pair = mosaic.GetStitching(i);
        const int s1 = pair->GetS1();
        const int s2 = pair->GetS2();
        // Tested before the offset is added, since 0 means "no shot" and would otherwise turn into
        // a real id. With offset 10, the entry 3, 0 links shot 13 to itself, which is how a lone
        // shot is kept.
        const std::int32_t a = s1 != 0 ? ShotId(s1, shotOffset) : 0;
        const std::int32_t b = s2 != 0 ? ShotId(s2, shotOffset) : 0;
        if (a != 0 && b != 0 && a != b) {
            // Stored both ways, as WriteMosaic looks links up from either shot and writes a pair
            // only from the lower id.
            stitch->m_links[a][b] = true;
            stitch->m_links[b][a] = true;
        } else if (a != 0) {
            stitch->m_links[a][a] = true;
        } else if (b != 0) {
            stitch->m_links[b][b] = true;
        }
    }
    // Groups follow from the links, so this has to come after the last link is in. WriteMosaic
    // later leaves shots of group 0 without a stitching entry.
    stitch->ComputeGroups();

    for (int i = 0; i < mosaic.GetCameraFrameCount(); ++i) {
        const CqvmlCameraFrame* frame = mosaic.GetCameraFrame(i);
        CqvCameraDevice* device = FirstDevice(database);
        if (device == nullptr)
            return false;
        const double width = device->GetImageWidth();
        // The first frame is the stitch's own camera, and the later ones are its frame cameras, so
        // frame 1 gets key 0. The first shot's lens values come from the camera device and not
        // from the frame; CorrectCameraInfos writes them out again.
        if (i == 0) {
            stitch->m_camera.m_focal = QvmlFocal(width, frame->GetFovx());
            stitch->m_firstShotDistortion = device->GetDistortion();
            stitch->m_firstShotState2 = device->GetDistortionState() == 1 ? 0 : 1;
            stitch->m_firstShotFocal = device->GetFocalLengthInPixels();
            const int state = device->GetFieldOfViewState();
            stitch->m_firstShotState1 = state == 1 ? 0 : state == 3 ? 2 : 1;
            stitch->m_hd = frame->GetHd();
            ReadCamera(*frame, stitch->m_camera);
        } else {
            CqvCameraParameters& camera = stitch->m_frameCameras[i - 1];
            camera.m_focal = QvmlFocal(width, frame->GetFovx());
            ReadCamera(*frame, camera);
        }
    }

    // When the document's values are not wanted, the render settings in the database stay
    // untouched.
    const CqvmlPanorama* pan = takeDocumentValues ? mosaic.GetPanorama() : nullptr;
    if (pan != nullptr) {
        CqvPanoweldRenderParams& params = database.GetPanoweldRenderParams();
        params.SetPanoramaFormat(
            Lookup(pan->GetPf(), {{1, 1}, {2, 2}, {3, 7}, {4, 8}, {5, 4}, {6, 3}, {7, 9}, {8, 5}}, 6));
        params.SetImageFormat(Lookup(pan->GetIf(), {{2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 2}}, 1));
        params.SetSharpening(Lookup(pan->GetSf(), {{1, 0}, {3, 2}, {4, 3}}, 1));
        params.SetRenderingMode(pan->GetRm() == 1 ? 1 : 0);
        const int interpolation = pan->GetInt();
        // A 0, which the writer puts for anything outside 1 to 7, comes back as 2, as does any
        // other unlisted value.
        params.SetInterpolation(interpolation == 1 || (interpolation >= 3 && interpolation <= 7) ? interpolation : 2);
        // Without a path, the output folder and file name already set are kept.
        if (!pan->GetPath().empty()) {
            const CqvString output = ResolveRelativeFilePath(CqvString(pan->GetPath()), rootPath);
            params.SetOutputFolder(GetFolderPath(output));
            params.SetOutputFileName(GetFileName(output));
        }
        params.SetFx(pan->GetFx());
        params.SetViewSize(pan->GetVw(), pan->GetVh());
        params.SetOutputSize(pan->GetW(), pan->GetH());
        params.SetCompression(pan->GetCx() == 1 ? 1 : 0);
        params.SetIncludeCamera(pan->GetCam());
        params.SetAc(pan->GetAc());
        params.SetBr(pan->GetBr());
    }

    // The writer leaves out a zero-angle R, and the whole HZ when its flag is
    // also set, so an HZ without R still carries its flag.
    if (const CqvmlHorizon* horizon = mosaic.GetHorizon()) {
        CqvVect3<double> angles;
        if (const CqvmlRotation* r = horizon->GetRotation())
            angles = CqvVect3<double>(r->GetX(), r->GetY(), r->GetZ());
        stitch->m_horizonRotation = FromMatrix(QvmlAnglesToRotation(angles));
        stitch->m_horizonFlag = horizon->GetEf();
    }

    // Every MOSAIC carries all hot spots; they are taken once.
    for (int i = 0; takeDocumentValues && i < mosaic.GetHotSpotCount(); ++i) {
        const CqvmlHotSpot* hs = mosaic.GetHotSpot(i);
        auto spot = std::make_unique<CqvHotSpot>();
        spot->m_description = CqvString(hs->GetD());
        spot->m_hasView = hs->GetQt();
        spot->m_targetName = CqvString(hs->GetTn());
        spot->m_targetKind = hs->GetTg() >= 1 && hs->GetTg() <= 5 ? hs->GetTg() : 0;
        if (spot->m_hasView) {
            spot->m_cFlag = hs->GetC();
            // Converting a double that does not fit an int is undefined, so the value is first
            // held within a range that does fit: 5e12 becomes 1e9. The fraction is cut towards
            // zero, so -12.7 gives -12.
            spot->m_viewFieldOfView = static_cast<int>(std::trunc(std::clamp(hs->GetF(), -1e9, 1e9)));
            spot->m_viewTilt = static_cast<int>(std::trunc(std::clamp(hs->GetT(), -1e9, 1e9)));
            spot->m_viewPan = static_cast<int>(std::trunc(std::clamp(hs->GetP(), -1e9, 1e9)));
        }
        if (const CqvmlURLAddress* url = const_cast<CqvmlHotSpot*>(hs)->GetURLAddress()) {
            spot->m_linkType = Lookup(url->GetT(), {{1, 1}, {2, 3}, {3, 2}, {4, 4}}, 0);
            spot->m_linkAddress = CqvString(url->GetA());
        }
        if (const CqvmlContourMask* ctr = const_cast<CqvmlHotSpot*>(hs)->GetContourMask())
            for (int v = 0; v < ctr->GetVertexCount(); ++v)
                spot->AppendNode(ctr->GetVertex(v)->GetX(), ctr->GetVertex(v)->GetY(), ctr->GetVertex(v)->GetZ());
        // On success the database takes over the hot spot, so the pointer lets go of it. One that
        // is refused is deleted here, and loading goes on with the next.
        if (database.AddContour(spot.get(), true) != kNoElementId)
            spot.release();
    }

    if (const CqvmlRenderArea* area = mosaic.GetRenderArea()) {
        // Copied after the camera frames have been read, so that the area matches the stitch's
        // camera and WriteMosaic will write it again.
        stitch->m_renderCamera = stitch->m_camera;
        stitch->m_renderKind = area->GetK() >= 1 && area->GetK() <= 3 ? area->GetK() : 0;
        stitch->m_renderWidth = area->GetW();
        stitch->m_renderHeight = area->GetH();
        if (const CqvmlRectangle* rect = const_cast<CqvmlRenderArea*>(area)->GetRectangle()) {
            stitch->m_renderLeft = static_cast<float>(rect->GetL());
            stitch->m_renderTop = static_cast<float>(rect->GetT());
            stitch->m_renderRight = static_cast<float>(rect->GetR());
            stitch->m_renderBottom = static_cast<float>(rect->GetB());
        }
    }
    // A value of 1.0 counts as not set. If both values are present, the first one wins, because a
    // stitch holds a single mode and value.
    if (mosaic.GetGcl() != 1.0) {
        stitch->m_gcMode = 1;
        stitch->m_gcValue = static_cast<float>(mosaic.GetGcl());
    } else if (mosaic.GetGcu() != 1.0) {
        stitch->m_gcMode = 2;
        stitch->m_gcValue = static_cast<float>(mosaic.GetGcu());
    }
    // The stitch passes to the database only if it was accepted; otherwise the unique_ptr deletes
    // it on return. The new stitch ends up selected.
    const std::int32_t id = database.AddStitch(stitch.get(), true);
    if (id == kNoElementId)
        return false;
    stitch.release();
    database.Select(id);
    return true;
}
