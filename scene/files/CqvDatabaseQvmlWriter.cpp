// Writing the document as a project file. Kept with the scene because the
// document's scene objects, materials and cameras are written here too.
#include "database/document/CqvDatabase.h"

#include "database/shots/CqvPointConstraint.h"
#include "database/elements/ElementIds.h"
#include "foundation/files/PathUtils.h"
#include "image/files/CqvJPGSaver.h"
#include "kernel/data/CqvTextureFolderRecord.h"
#include "image/files/CqvPICTSaver.h"
#include "image/files/CqvPNGSaver.h"
#include "image/files/CqvPNMSaver.h"
#include "image/files/CqvTGASaver.h"
#include "image/files/CqvTIFFSaver.h"
#include "database/contours/CqvMaskContour.h"
#include "database/contours/CqvPolygon2D.h"
#include "qvml/shots/CqvmlContourMask.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/shots/CqvmlEqualizationFunction.h"
#include "qvml/shots/CqvmlLookupTable.h"
#include "qvml/shots/CqvmlPairEqualizationFunc.h"
#include "qvml/shots/CqvmlImageFrame.h"
#include "qvml/shots/CqvmlImagePlane.h"
#include "qvml/shots/CqvmlMarker.h"
#include "qvml/geometry/CqvmlMaterial.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/shots/CqvmlShot.h"
#include "qvml/geometry/CqvmlTextureMap.h"
#include "qvml/xml/xmlSaveFile.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgTransformParams.h"
#include "scene/drawing/CsgDefaultMaterial.h"
#include "scene/drawing/CsgFileTextureExtracted.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgRuler.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgWorldSpace.h"
#include "scene/files/qvProjectMosaic.h"
#include "scene/files/qvProjectQvml.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::string Text(const CqvString& text) { return std::string(text.ToCharString()); }
// Keeps only the counter bits of an id. An id and the references to it must both pass through
// here, or they no longer match in the file: a shot's own id and the shot ids listed by a texture
// map are both reduced this way.
int Low(std::int32_t id) { return id & kElementCounterMask; }

// A marker with its locator, as the writer walks one frame of one shot.
struct FrameMarker {
    // The full id, not the reduced one, because the locator ranges in WriteFrameMarkers are
    // compared with full ids.
    int locatorId;
    // Borrowed from the marker database, so the database must not change while these lists are in
    // use.
    const CqvMarker* marker;
};
// Layer and frame to the markers there, per shot.
using ShotMarkers = std::map<std::pair<int, int>, std::vector<FrameMarker>>;

// Regroups the whole marker database in one pass, so that each shot finds its markers by id. In
// the iterator's key, dimension 0 is the layer, 1 the frame, 2 the shot and 3 the locator.
std::map<int, ShotMarkers> CollectMarkers(CqvMarkerDatabase& markers) {
    std::map<int, ShotMarkers> byShot;
    for (auto r = markers.SliceAlongDim3(INT_MIN, INT_MIN, INT_MIN, INT_MIN); r.GetItem() != nullptr; r.Next())
        byShot[r.GetKey(2)][{r.GetKey(0), r.GetKey(1)}].push_back({r.GetKey(3), r.GetItem()});
    // Sorting makes the order in the file depend on the locator ids and not on how the database
    // iterates.
    for (auto& [shot, frames] : byShot)
        for (auto& [key, list] : frames)
            std::stable_sort(list.begin(), list.end(),
                             [](const FrameMarker& a, const FrameMarker& b) { return a.locatorId < b.locatorId; });
    return byShot;
}

// The codes do not simply count up: rotation 2 becomes 4 while 3 stays 3. Any value outside 1 to 3
// is written as 1, the code for no listed rotation.
int RotationCode(int rotation) {
    switch (rotation) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 3;
    default: return 1;
    }
}

// Types 0 and 1 share code 1, so the written kind alone cannot tell them apart. Types 3 and 4 do
// not keep their order: they become 5 and 3. An unlisted type becomes 0.
int ShotTypeCode(int type) {
    switch (type) {
    case 0:
    case 1: return 1;
    case 2: return 2;
    case 3: return 5;
    case 4: return 3;
    default: return 0;
    }
}

// Modes 1 and 2 move up by one; everything else, 0 included, becomes 1.
int FieldModeCode(int mode) {
    switch (mode) {
    case 1: return 2;
    case 2: return 3;
    default: return 1;
    }
}

// Indexed by the frame number of a cube shot's marker, 0 to 5, which the caller must check first.
// The order is not rising: frame 1 gives 5 and frame 3 gives 3. Code 1 is absent because ordinary
// frames use it.
constexpr int kCubeFaceCodes[6] = {2, 5, 4, 3, 6, 7};

// Adds one image frame for one layer and frame and fills it with the markers. An empty list still
// adds the frame, which the mask code in WriteShot relies on. False means an element could not be
// added; what was added stays in the tree, so the caller has to give up the document.
bool WriteFrameMarkers(CqvDatabase& database, const CqvShot& shot, CqvmlImagePlane& plane, int layer, int frame,
                       const std::vector<FrameMarker>& list) {
    CqvmlImageFrame* element = plane.AddImageFrame();
    if (element == nullptr)
        return false;
    const bool cube = shot.GetType() == 2;
    // Here the frame number selects a face and is no time, so the face code is written and no T.
    // Layer 0 of the same cube shot still takes the other branch.
    if (cube && layer == 4 && frame >= 0 && frame < 6) {
        element->SetF(kCubeFaceCodes[frame]);
    } else {
        element->SetF(1);
        // Counted from the shot's first frame, as for the camera frames: with first frame 10,
        // frame 12 is written as 2.
        element->SetT(frame - shot.GetFirstFrame());
    }
    // A level of at least 1 keeps layer-0 markers in layer 0 when read back.
    if (layer == 0)
        element->SetRl(std::max(shot.GetLevelCount() - 1, 1));
    CqvMarkerDatabase& markers = database.GetMarkerDatabase();
    int mainLow = 0, mainHigh = 0, secondLow = 0, secondHigh = 0;
    // Each range belongs to this shot and counts both of its ends. When a call answers false, its
    // bounds must not be used, hence the two flags tested below.
    const bool hasMain = markers.GetMainLocatorRange(shot.GetId(), mainLow, mainHigh);
    const bool hasSecond = markers.GetSecondLocatorRange(shot.GetId(), secondLow, secondHigh);
    for (const FrameMarker& m : list) {
        CqvmlMarker* marker = element->AddMarker();
        if (marker == nullptr)
            return false;
        marker->SetId(Low(m.locatorId));
        marker->SetX(m.marker->x);
        marker->SetY(m.marker->y);
        // The second range is tested first and so wins. A marker inside the main range gets no K
        // at all. With main 100 to 199 and second 200 to 299, locator 150 gets none, 250 gets 8
        // and 300 gets 7. Without a main range, everything outside the second one gets 7.
        if (hasSecond && m.locatorId >= secondLow && m.locatorId <= secondHigh)
            marker->SetK(8);
        else if (!hasMain || m.locatorId < mainLow || m.locatorId > mainHigh)
            marker->SetK(7);
        marker->SetRe(m.marker->residual);
        marker->SetCs(m.marker->cs);
    }
    return true;
}

// Builds the shot element in order: camera frames, image plane, mask and markers, equalization. A
// null return makes SaveQvml fail as a whole. The project path serves only to make the image path
// relative, and markers may be null for a shot that has none.
CqvmlShot* WriteShot(CqvDatabase& database, CqvShot& shot, CqvmlProject& root, int flags, const CqvString& path,
                     const ShotMarkers* markers) {
    CqvmlShot* element = root.AddShot();
    if (element == nullptr)
        return nullptr;
    element->SetId(Low(shot.GetId()));
    element->SetName(Text(shot.GetName()));
    CqvCamera& camera = shot.GetCamera();
    // Refers to a camera device by its reduced id; SaveQvml writes the devices before the shots.
    element->SetCi(Low(camera.GetCameraDeviceId()));
    const int w = shot.GetImageWidth();
    const int h = shot.GetImageHeight();
    element->SetW(w);
    element->SetH(h);
    element->SetVup(RotationCode(shot.GetRotation()));
    element->SetTf(shot.IsUsedForTextures());
    element->SetZ(shot.GetScreenDepth());
    double row = 0, column = 0;
    shot.GetStripPosition(row, column);
    element->SetRow(row);
    element->SetCol(column);

    // Every camera frame, so that sequences keep their cameras.
    std::vector<std::int32_t> frames;
    for (auto& entry : camera)
        frames.push_back(entry.first);
    std::sort(frames.begin(), frames.end());
    // A shot whose camera has no frame at all fails the save.
    if (frames.empty())
        return nullptr;
    for (const std::int32_t frame : frames) {
        double focal = 0, ratio = 0, distortion = 0;
        bool calibrated = false;
        CqvVect2<double> principal;
        CqvVect3<double> position;
        CqvMatrix33 rotation;
        // All seven values must be there for the frame. One missing value ends the save, so that
        // no default is written in its place.
        if (!camera.GetFocal(focal, frame) || !camera.GetPixelRatio(ratio, frame) ||
            !camera.GetDistortion(distortion, frame) || !camera.IsCalibrated(calibrated, frame) ||
            !camera.GetPrincipalPoint(principal, frame) || !camera.GetPosition(position, frame) ||
            !camera.GetRotation(rotation, frame))
            return nullptr;
        CqvmlCameraFrame* cfrm = element->AddCameraFrame();
        if (cfrm == nullptr)
            return nullptr;
        cfrm->SetT(frame - shot.GetFirstFrame());
        // The focal length is stored as an angle worked out from the image width, so it can only
        // be turned back with the same width.
        cfrm->SetFovx(QvmlFieldOfView(w, focal));
        cfrm->SetPr(ratio);
        cfrm->SetRd(distortion);
        cfrm->SetCf(calibrated);
        // Stored as a fraction of the image size: 48 pixels in a width of 1920 become 0.025. A
        // size of zero gives 0 and avoids the division.
        cfrm->SetPpx(w != 0 ? principal.x / w : 0.0);
        cfrm->SetPpy(h != 0 ? principal.y / h : 0.0);
        CqvmlTranslation* t = cfrm->AddTranslation();
        CqvmlRotation* r = cfrm->AddRotation();
        if (t == nullptr || r == nullptr)
            return nullptr;
        t->SetX(position.x);
        t->SetY(position.y);
        t->SetZ(position.z);
        const CqvVect3<double> angles = RotationToQvmlAngles(rotation);
        r->SetX(angles.x);
        r->SetY(angles.y);
        r->SetZ(angles.z);
    }

    CqvmlImagePlane* plane = element->AddImagePlane();
    if (plane == nullptr)
        return nullptr;
    plane->SetKind(ShotTypeCode(shot.GetType()));
    if (!shot.GetImagePath().IsEmpty())
        plane->SetImage(Text(MakeRelativeFilePath(shot.GetImagePath(), path)));
    plane->SetIm(FieldModeCode(shot.GetFieldMode()));
    // These are absolute frame numbers, while the T values of camera and image frames count from
    // the first frame. B is therefore needed to get the absolute numbers back.
    plane->SetB(shot.GetFirstFrame());
    plane->SetE(shot.GetLastFrame());
    plane->SetS(shot.GetFrameStep());
    if ((flags & 4) != 0) {
        // Stands in for a shot without markers, so that the mask can still be written through the
        // same path.
        static const ShotMarkers kNoMarkers;
        const ShotMarkers& all = markers != nullptr ? *markers : kNoMarkers;
        // The mask's polygons go first, into the layer-0 frame 0 (its
        // position in the image plane names the mask frame when read).
        const auto* mask = shot.HasContourMask() ? dynamic_cast<const CqvMaskContour*>(shot.GetMask()) : nullptr;
        // Settled here and not changed afterwards: true means there are no frame 0 contours to
        // write. When it is false, the block below writes layer 0, frame 0 together with its
        // markers, and the later loop must pass over that key or the markers would appear twice.
        bool maskWritten = mask == nullptr || mask->FindFrameContours(0).empty();
        if (!maskWritten) {
            const auto found = all.find({0, 0});
            static const std::vector<FrameMarker> kNone;
            // Called even when there are no markers there, because the polygons need an image
            // frame to hang on.
            if (!WriteFrameMarkers(database, shot, *plane, 0, 0, found == all.end() ? kNone : found->second))
                return nullptr;
            // Index 0 is the frame just added, since nothing was put into this plane before it.
            CqvmlImageFrame* frame = plane->GetImageFrame(0);
            for (const auto& [contourId, contour] : mask->FindFrameContours(0)) {
                // A contour that is not a polygon is passed over and the others are still written.
                auto* polygon = dynamic_cast<CqvPolygon2D*>(contour);
                if (polygon == nullptr)
                    continue;
                CqvmlContourMask* ctr = frame->AddContourMask();
                if (ctr == nullptr)
                    return nullptr;
                ctr->SetT(1);
                ctr->SetName(Text(polygon->GetName()));
                for (const auto& node : polygon->GetNodeArray()) {
                    CqvmlVertex* v = ctr->AddVertex();
                    if (v == nullptr)
                        return nullptr;
                    v->SetX(node.x);
                    v->SetY(node.y);
                }
            }
        }
        // Layer 0 first, then the user's layer, each by frame.
        for (const int layer : {0, 4})
            for (const auto& [key, list] : all) {
                // The map is sorted by layer and then frame, so each pass meets its frames in
                // rising order. Markers on any layer other than 0 and 4 match neither pass and are
                // not written.
                if (key.first != layer || (!maskWritten && key == std::pair<int, int>(0, 0)))
                    continue;
                if (!WriteFrameMarkers(database, shot, *plane, layer, key.second, list))
                    return nullptr;
            }
    }
    // A shot without a table gets no equalization element, so its factor is not written either.
    if (const CqvEqualizationTable* table = shot.GetEqualizationTable()) {
        CqvmlEqualizationFunction* eqlz = plane->AddEqualizationFunction();
        if (eqlz == nullptr)
            return nullptr;
        eqlz->SetB(shot.GetEqualizationFactor());
        for (const auto& [pairId, record] : *table) {
            // An empty record or one with a negative ml is left out without failing the save.
            if (!record || record->ml < 0)
                continue;
            CqvmlPairEqualizationFunc* pair = eqlz->AddPairEqualizationFunc();
            // The pair and its lookup table are checked together: a failed pair leaves lut null as
            // well, so one test covers both.
            CqvmlLookupTable* lut = pair ? pair->AddLookupTable() : nullptr;
            if (lut == nullptr)
                return nullptr;
            pair->SetId(pairId);
            pair->SetMl(record->ml);
            pair->SetW(record->w);
            pair->SetH(record->h);
            pair->SetX(record->x);
            pair->SetY(record->y);
            pair->SetDx(record->dx);
            pair->SetDy(record->dy);
            lut->SetC(1);
            // Only the low eight bits of an entry are kept: 300 would be written as 44.
            for (std::int32_t i = 0; i < record->count; ++i)
                lut->AddValue(static_cast<std::uint8_t>(record->entries[static_cast<std::size_t>(i)] & 0xff));
        }
    }
    return element;
}

// Texture file names: the material's name made safe as one file name inside
// the texture folder, numbered on a clash.
std::string TextureFileName(const CqvString& materialName, std::set<std::string>& used) {
    std::string name = Text(materialName);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // Without separators the name cannot lead out of the texture folder: "../a" becomes
        // "_._a". Replacing a leading dot also keeps it apart from the ".tftex-" and ".tfsave-"
        // temporaries in that folder. Bytes from 0x80 up pass unchanged, so UTF-8 names survive.
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f || (i == 0 && c == '.'))
            name[i] = '_';
    }
    if (name.empty())
        name = "_";
    std::string candidate = name;
    // Three materials named Wood give Wood, Wood_2 and Wood_3. The candidate is tested again after
    // each step, because a material may itself be called Wood_2.
    for (int n = 2; used.count(candidate) != 0; ++n)
        candidate = name + "_" + std::to_string(n);
    used.insert(candidate);
    return candidate;
}

// Chooses the saver and the extension together. For an unknown format both are null, so the saver
// must be tested before the extension is used.
std::unique_ptr<CqvImageSaver> SaverFor(int format, const char*& extension) {
    switch (format) {
    case 1: {
        extension = ".jpg";
        auto saver = std::make_unique<CqvJPGSaver>();
        saver->m_quality = 85;
        return saver;
    }
    case 2: {
        extension = ".png";
        auto saver = std::make_unique<CqvPNGSaver>();
        saver->m_compressionLevel = 6;
        return saver;
    }
    case 3: extension = ".pnm"; return std::make_unique<CqvPNMSaver>();
    case 4: extension = ".tga"; return std::make_unique<CqvTGASaver>();
    case 5: extension = ".tif"; return std::make_unique<CqvTIFFSaver>();
    case 6: extension = ".pic"; return std::make_unique<CqvPICTSaver>();
    default: extension = nullptr; return nullptr;
    }
}

// A texture image written to a temporary file beside its final name; it
// takes that name just before the project file is written, so that a new
// project never stands beside an old image.
struct PendingTexture {
    CsgFileTexture* texture;
    // Lies in the same folder as the target, so that the later rename stays within one file
    // system.
    std::string temporary;
    std::string target;
    // Holds the temporary's lock until it has its final name.
    int lock;
};

} // namespace

// Writes the texture's image for the material into the texture folder under
// a temporary name; answers the final path (empty when nothing was written).
CqvString SaveTextureImageFile(CsgFileTexture& texture, const CqvString& folder, const CqvString& baseName,
                               const std::string& fileName, int textureFormat, std::string& temporary,
                               int& lock, std::string& failedPath, int& error) {
    // The outputs are reset first so that the caller can tell three results apart. A returned path
    // means success, and the temporary file and the open lock are then the caller's to clean up.
    // An empty path with failedPath set is a failure with its cause in error. An empty path with
    // failedPath empty means there was no image or the format is unknown.
    temporary.clear();
    lock = -1;
    failedPath.clear();
    error = 0;
    CsgFileTexture::Image* image = texture.GetImage();
    if (image == nullptr)
        return CqvString();
    // With folder "/work" and base name "house" this gives "/work/house_TX". The separator is
    // added only when it is lacking.
    std::string txFolder = Text(folder);
    if (!txFolder.empty() && txFolder.back() != '/')
        txFolder += '/';
    txFolder += Text(baseName) + "_TX";
    struct stat st {};
    // A folder that already exists is no error, but EEXIST is also what a plain file of that name
    // gives, hence the second test. The stat call follows links, so a link to a folder is
    // accepted.
    int folderError = ::mkdir(txFolder.c_str(), 0777) == 0 || errno == EEXIST ? 0 : errno;
    if (folderError == 0 && (::stat(txFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
        folderError = ENOTDIR;
    const char* extension = nullptr;
    std::unique_ptr<CqvImageSaver> saver = SaverFor(textureFormat, extension);
    if (!saver)
        return CqvString();
    const std::string target = txFolder + "/" + fileName + extension;
    const auto fail = [&](int cause) {
        failedPath = target;
        error = cause;
        return CqvString();
    };
    // Reported only now because fail names the target, which needs the extension. An unknown
    // format has already returned as nothing written.
    if (folderError != 0)
        return fail(folderError);
    std::string temp = txFolder + "/.tftex-XXXXXX";
    const int fd = xmlCreateOwnedTemporary(temp);
    if (fd < 0)
        return fail(errno);
    // Cleared so that a saver that fails without setting errno reports 0 and not the cause of some
    // earlier call.
    errno = 0;
    if (!saver->Save(*image, CqvString(temp))) {
        // Copied before the clean-up, whose calls may change errno.
        const int cause = errno;
        std::remove(temp.c_str());
        ::close(fd);
        return fail(cause);
    }
    ::chmod(temp.c_str(), 0644);
    temporary = temp;
    // The descriptor stays open on purpose: closing it here would give up the lock before the file
    // has its final name.
    lock = fd;
    return CqvString(target);
}

// Builds the whole document in memory and touches the project file only at the end. In flags, 1
// writes the locators, 2 the cameras, shots and mosaics, 4 the masks and markers of those shots, 8
// the scene objects and 0x10 the materials; 0x20 is only handed on to WriteSceneObject. Bit 4 has
// no effect without 2. Until the materials are reached no image is pending, so a plain false is
// enough; after that a failure has to go through dropPending.
bool CqvDatabase::SaveQvml(const CqvString& path, int textureFormat, int flags, bool keepTexturePaths,
                           const CqvString& textureFolderBase) {
    // Cleared so that a failure here does not show the cause of an earlier save. Both stay empty
    // when a failure concerns no texture image.
    m_saveFailurePath = CqvString();
    m_saveFailureError = 0;
    CqvmlDocument document;
    CqvmlProject* root = document.NewProject();
    if (root == nullptr)
        return false;
    // The full path holds only while the elements are built; the form that is stored replaces it
    // just before saving.
    root->SetPath(Text(path));
    const CqvString folder = GetFolderPath(path);
    const CqvString baseName = textureFolderBase.IsEmpty() ? GetFileBaseName(path) : textureFolderBase;
    std::vector<PendingTexture> pending;
    {
        std::string projectFolder = Text(folder);
        if (!projectFolder.empty() && projectFolder.back() != '/')
            projectFolder += '/';
        // Done before this save creates any temporary of its own.
        xmlRemoveUnownedTemporaries(projectFolder, ".tfsave-");
        // A texture image written on its own (".tfsave-") or by a save.
        for (const char* prefix : {".tftex-", ".tfsave-"})
            xmlRemoveUnownedTemporaries(projectFolder + Text(baseName) + "_TX/", prefix);
    }
    // Removes each temporary while its lock is still held, then closes the lock. It answers false
    // so that a failing step can return it directly.
    const auto dropPending = [&pending] {
        for (const PendingTexture& p : pending) {
            std::remove(p.temporary.c_str());
            ::close(p.lock);
        }
        pending.clear();
        return false;
    };

    if ((flags & 1) != 0) {
        // The scene object of each locator, the first one that names it.
        std::map<std::int32_t, const CsgLocator*> objects;
        for (auto& [id, entity] : m_entities)
            if (const auto* object = dynamic_cast<const CsgLocator*>(entity))
                objects.emplace(object->GetLocatorId(), object);
        for (auto& [id, locator] : m_locators) {
            const auto found = objects.find(id);
            // A locator that no scene object names is still written, with a null placement.
            const CsgTransformParams* placement =
                found != objects.end() ? &found->second->GetTransformParams() : nullptr;
            if (WriteLocator(*locator, *root, placement) == nullptr)
                return false;
        }
    }
    for (auto& [id, constraint] : m_constraints) {
        auto* point = dynamic_cast<CqvPointConstraint*>(constraint);
        bool leftOut = false;
        // The leftOut flag separates a relation that was skipped on purpose from one that failed;
        // only the latter ends the save. A constraint that is not a point constraint also ends it.
        if (point == nullptr || (WritePointRelation(*this, *point, *root, &leftOut) == nullptr && !leftOut))
            return false;
    }
    // The reference systems; wrs ends naming the last one written.
    for (auto& [id, entity] : m_entities) {
        auto* space = dynamic_cast<CsgWorldSpace*>(entity);
        if (space == nullptr || !space->IsOrientationDefined())
            continue;
        WriteWorldSpaceReferenceSystem(*this, *space, *root);
        root->SetWrs(static_cast<unsigned>(Low(id)));
    }
    for (auto& [id, manip] : m_manipulators) {
        if (WriteManipReferenceSystem(*manip, *root) == nullptr)
            return false;
        // Manipulators come after the world spaces, so when there is one, wrs ends with the last
        // manipulator and not with a world space.
        root->SetWrs(static_cast<unsigned>(Low(id)));
    }
    if ((flags & 2) != 0) {
        for (auto& [id, device] : m_cameraDevices)
            if (WriteCameraInfo(*device, *root) == nullptr)
                return false;
        CorrectCameraInfos(*this, *root);
        std::map<int, ShotMarkers> markers;
        if ((flags & 4) != 0)
            markers = CollectMarkers(m_markerDatabase);
        for (auto& [id, shot] : m_shots) {
            const auto found = markers.find(id);
            if (WriteShot(*this, *shot, *root, flags, path, found == markers.end() ? nullptr : &found->second) ==
                nullptr)
                return false;
        }
        for (auto& [id, stitch] : m_stitches)
            if (WriteMosaic(*this, *stitch, *root) == nullptr)
                return false;
    }

    // Stays 0 when materials are not written or no default material is met; with several, the last
    // one counts. WriteSceneObject receives it, so this step must come before the scene objects.
    int defaultMaterialId = 0;
    if ((flags & 0x10) != 0) {
        std::set<std::string> usedNames;
        for (auto& [id, entity] : m_entities) {
            // Entities without flag 1 are left out of the file, here and among the scene objects
            // below.
            if (!entity->TestFlag(1))
                continue;
            if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(entity)) {
                CqvmlMaterial* mtl = root->AddMaterial();
                if (mtl == nullptr)
                    return dropPending();
                mtl->SetId(Low(id));
                mtl->SetName(Text(material->GetName()));
                // Alpha is the opposite of transparency: 0.25 transparent is written as 0.75.
                mtl->SetAlpha(1.0 - material->GetTransparency());
                const CqvTexturableColor& colour = material->GetTexturableColor();
                if (colour.IsTextured()) {
                    auto* texture = dynamic_cast<CsgFileTexture*>(colour.GetTexture());
                    CqvmlTextureMap* map = mtl->AddTextureMap();
                    if (texture == nullptr || map == nullptr)
                        return dropPending();
                    std::string temporary, failedPath;
                    int lock = -1, error = 0;
                    // The file name is claimed in usedNames even if no image gets written, so a
                    // later material of the same name is numbered all the same.
                    const CqvString written = SaveTextureImageFile(
                        *texture, folder, baseName, TextureFileName(material->GetName(), usedNames),
                        textureFormat, temporary, lock, failedPath, error);
                    if (!written.IsEmpty()) {
                        // The project already names the final file although the image still has
                        // its temporary name; the renames before the save make the link true.
                        map->SetImage(Text(MakeRelativeFilePath(written, path)));
                        // From here the temporary and its lock belong to the pending list, which
                        // dropPending or the rename loop must clear.
                        pending.push_back({texture, temporary, Text(written), lock});
                    } else if (!failedPath.empty()) {
                        // A project that forgot its texture would read back untextured.
                        m_saveFailurePath = CqvString(failedPath);
                        m_saveFailureError = error;
                        return dropPending();
                    } else if (texture->GetHeldImage() == nullptr && !texture->GetPath().IsEmpty()) {
                        // The image file is missing for now: keep the link to it.
                        map->SetImage(Text(MakeRelativeFilePath(texture->GetPath(), path)));
                    }
                    // An extracted texture also records the shots it came from, by reduced id;
                    // null entries are skipped.
                    if (auto* extracted = dynamic_cast<CsgFileTextureExtracted*>(texture)) {
                        const CqvCollection<CqvShot*>& shots = extracted->GetShots();
                        for (int i = 0; i < shots.GetCount(); ++i)
                            if (shots[i] != nullptr)
                                map->AddSl(Low(shots[i]->GetId()));
                    }
                } else {
                    CqvmlColor* c = mtl->AddColor();
                    if (c == nullptr)
                        return dropPending();
                    // The colour arrives with blue first, so red is read from index 2.
                    unsigned char bgr[3];
                    colour.GetColor(bgr);
                    c->SetR(bgr[2]);
                    c->SetG(bgr[1]);
                    c->SetB(bgr[0]);
                }
            } else if (dynamic_cast<CsgDefaultMaterial*>(entity) != nullptr) {
                CqvmlMaterial* mtl = root->AddMaterial();
                CqvmlColor* c = mtl ? mtl->AddColor() : nullptr;
                if (c == nullptr)
                    return dropPending();
                mtl->SetId(Low(id));
                mtl->SetName(Text(entity->GetName()));
                c->SetR(128);
                c->SetG(128);
                c->SetB(128);
                defaultMaterialId = Low(id);
            }
        }
    }

    if ((flags & 8) != 0) {
        for (auto& [id, entity] : m_entities) {
            auto* object = dynamic_cast<CsgTransformed*>(entity);
            // Only roots start a call to a writer here; an object below another one is passed
            // over.
            if (object == nullptr || !entity->TestFlag(1) || !object->IsRoot())
                continue;
            if (auto* ruler = dynamic_cast<CsgRuler*>(object)) {
                if (WriteRuler(*ruler, *root) == nullptr)
                    return dropPending();
            } else if (auto* camera = dynamic_cast<CsgCamera*>(object)) {
                // The lock is tested inside this branch, so a locked camera is left out and does
                // not fall through to WriteSceneObject.
                if (!camera->IsLocked() && WriteSceneCameraFrame(*camera, *root) == nullptr)
                    return dropPending();
            } else if (!WriteSceneObject(*this, *object, nullptr, root, defaultMaterialId, flags & 0x30)) {
                return dropPending();
            }
        }
    }

    CqvmlPreferences* prefs = root->AddPreferences();
    if (prefs == nullptr)
        return dropPending();
    m_documentPreferences.WriteTo(*prefs);
    root->SetPath(Text(ToInternalFolderPath(folder, false) + GetFileName(path)));
    root->SetApplication(Text(m_author));

    // The images take their names first: a save ended between the two
    // leaves the old project beside new images of the same names, never a
    // new project beside old ones.
    // An image replaced here keeps a second name until the project is in
    // place, so that a project that cannot be written gets its old images
    // back; an image that had no old file goes again.
    std::vector<std::string> written;
    struct Replaced {
        // The backup is empty when there was no old image or when no second name could be made for
        // it.
        std::string target, backup;
        // Tells the rollback whether the target was new; only then may it be deleted for lack of a
        // backup.
        bool existed;
    };
    std::vector<Replaced> replaced;
    bool renamed = true;
    // After a failed rename the loop still runs to its end, because the remaining temporaries must
    // be removed and their locks closed.
    for (PendingTexture& p : pending) {
        if (renamed) {
            struct stat st {};
            // With lstat a link counts as existing even if it leads nowhere.
            Replaced r{p.target, std::string(), ::lstat(p.target.c_str(), &st) == 0};
            std::string backup = p.target.substr(0, p.target.rfind('/') + 1) + ".tfsave-XXXXXX";
            // The owned temporary serves only to find a free name. It is unlinked before the link
            // call, which refuses a name that exists. The hard link then keeps the old image's
            // data without copying it. If any of this fails, the save goes on without a backup.
            const int backupLock = r.existed ? xmlCreateOwnedTemporary(backup) : -1;
            if (backupLock >= 0) {
                ::unlink(backup.c_str());
                if (::link(p.target.c_str(), backup.c_str()) == 0)
                    r.backup = backup;
                ::close(backupLock);
            }
            // Replaces an old image in one step; a backup link still leads to the old data.
            if (std::rename(p.temporary.c_str(), p.target.c_str()) == 0) {
                // Only the bare name is kept: all targets lie in the same texture folder, which is
                // recorded once, taken from the first pending entry.
                written.push_back(p.target.substr(p.target.rfind('/') + 1));
                replaced.push_back(std::move(r));
            } else {
                renamed = false;
                m_saveFailurePath = CqvString(p.target);
                m_saveFailureError = errno;
                // The target was not replaced, so its second name is of no use.
                if (!r.backup.empty())
                    ::unlink(r.backup.c_str());
            }
        }
        if (!renamed)
            std::remove(p.temporary.c_str());
        ::close(p.lock);
    }
    // The project is written only if every image has taken its name; otherwise the loop below
    // undoes the renames already made.
    const bool saved = renamed && xmlSaveDocument(Text(path), document, false);
    // After a successful save the backups go. After a failed one, a backup is renamed over the new
    // image, and an image that had no predecessor is deleted.
    for (const Replaced& r : replaced) {
        if (saved) {
            if (!r.backup.empty())
                ::unlink(r.backup.c_str());
        } else if (!r.backup.empty()) {
            if (std::rename(r.backup.c_str(), r.target.c_str()) != 0)
                ::unlink(r.backup.c_str());
        } else if (!r.existed) {
            ::unlink(r.target.c_str());
        }
    }
    // No temporaries or locks are left by now, so dropPending is not needed.
    if (!saved)
        return false;
    // What was written there is ours, so that clearing the folder may take
    // it once nothing uses it.
    if (!written.empty())
        CqvTextureFolderRecord::Record(pending.front().target.substr(0, pending.front().target.rfind('/')),
                                       written);
    for (const PendingTexture& p : pending)
        if (!keepTexturePaths) {
            // Only after the project is in place does a texture change over to the written file
            // and give up its image in memory; a failed save leaves the textures as they were.
            // With keepTexturePaths they keep both after a successful save too.
            p.texture->SetPath(CqvString(p.target));
            p.texture->FreeImage();
        }
    return true;
}
