// Reading a project file into the document. Kept with the scene because the
// file's scene objects, materials and cameras are read here too.
#include "database/document/CqvDatabase.h"

#include "database/document/CqvCreateShotHandler.h"
#include "database/document/CqvDisplayMessageHandler.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/document/CqvShotLoadedHandler.h"
#include "database/elements/ElementIds.h"
#include "foundation/files/CqvCheckFileHandler.h"
#include "foundation/files/PathUtils.h"
#include "mesh/CqvFace.h"
#include "database/contours/CqvMaskContour.h"
#include "database/contours/CqvPolygon2D.h"
#include "foundation/core/CqvEqualizationTable.h"
#include "qvml/shots/CqvmlContourMask.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/shots/CqvmlEqualizationFunction.h"
#include "qvml/shots/CqvmlLookupTable.h"
#include "qvml/shots/CqvmlPairEqualizationFunc.h"
#include "qvml/shots/CqvmlImageFrame.h"
#include "qvml/shots/CqvmlImagePlane.h"
#include "qvml/shots/CqvmlMarker.h"
#include "qvml/geometry/CqvmlMaterial.h"
#include "qvml/geometry/CqvmlMaterialGroup.h"
#include "qvml/geometry/CqvmlMesh.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/shots/CqvmlShot.h"
#include "qvml/geometry/CqvmlTextureMap.h"
#include "scene/files/CqvTextureCheckFileHandler.h"
#include "scene/graph/CsgCamera.h"
#include "scene/drawing/CsgFileTextureExtracted.h"
#include "scene/drawing/CsgMaterialMgr.h"
#include "scene/objects/CsgMesh.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgWorldSpace.h"
#include "qvml/xml/xmlSaveFile.h"
#include "qvml/project/CqvmlReferenceDistance.h"
#include "qvml/project/CqvmlReferenceSystem.h"
#include "qvml/mosaics/CqvmlMosaic.h"
#include "scene/files/qvProjectMosaic.h"
#include "scene/files/qvProjectQvml.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <climits>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Longest frame range a shot may claim: larger ones are refused rather than
// allocated.
constexpr long long kMaxFrameCount = 1000000;

std::string Text(const CqvString& text) { return std::string(text.ToCharString()); }

// Turns an id of the file into one of the document: the kind goes into the high bits, the file id
// plus the offset into the counter bits below. With an offset of 20, file id 3 gets counter 23. Id
// 0 means no id and stays 0. The sum is unsigned and masked, so a huge or negative file id wraps
// around instead of overflowing or reaching into the kind bits.
std::int32_t Translate(int kind, int fileId, int offset) {
    if (fileId == 0)
        return 0;
    const std::uint32_t counter = (static_cast<std::uint32_t>(fileId) + static_cast<std::uint32_t>(offset)) &
                                  static_cast<std::uint32_t>(kElementCounterMask);
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(kind) << kElementCounterBits) | counter);
}

// Files of earlier versions do not store the scale distance: it is the
// distance between the scale points as the file places them (the default
// when one has no position).
double MeasuredScaleDistance(CqvDatabase& database, const CsgWorldSpace& space) {
    // The points are looked up in the database, so the locators of the file must be inserted
    // before this is called.
    const CqvLocator* a = database.GetLocator(space.m_scalePoints[0]);
    const CqvLocator* b = database.GetLocator(space.m_scalePoints[1]);
    if (a == nullptr || b == nullptr || !a->m_hasPosition || !b->m_hasPosition)
        return space.GetScaleDistance();
    return std::sqrt((b->m_x - a->m_x) * (b->m_x - a->m_x) + (b->m_y - a->m_y) * (b->m_y - a->m_y) +
                     (b->m_z - a->m_z) * (b->m_z - a->m_z));
}

// Only reports: the caller deletes the duplicate, and the load goes on.
void ReportDuplicate(const char* kind, int fileId) {
    std::cerr << "Project file: a second " << kind << " with id " << fileId << " is left out.\n";
}

// The file numbers rotations differently from the document: 3 stays 3, but 4 becomes 2. Code 1 and
// unknown codes give 0.
int ShotRotation(int code) {
    switch (code) {
    case 2: return 1;
    case 3: return 3;
    case 4: return 2;
    default: return 0;
    }
}

// Code 3 becomes 4 and code 5 becomes 3, so a result must not be passed in again as a code. Code 4
// has no entry and gives 0, like unknown codes.
int ShotType(int code) {
    switch (code) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 5: return 3;
    default: return 0;
    }
}

// Code 1 and unknown codes both give 0.
int FieldMode(int code) {
    switch (code) {
    case 2: return 1;
    case 3: return 2;
    default: return 0;
    }
}

// Face of a cube from an image frame's f; -1 for other codes.
int CubeFace(int code) {
    // ReadShot uses the results 0 to 5 as frame numbers, so other codes need a value that cannot
    // be mistaken for face 0.
    switch (code) {
    case 2: return 0;
    case 5: return 1;
    case 4: return 2;
    case 3: return 3;
    case 6: return 4;
    case 7: return 5;
    default: return -1;
    }
}

// "default material", any case, alone or followed by "_" and a number.
bool IsDefaultMaterialName(const CqvString& name) {
    std::string text = Text(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold in non-ASCII names.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string stem = "default material";
    // For a name shorter than the stem, compare uses what there is and reports a difference, so no
    // length check is needed first.
    if (text.compare(0, stem.size(), stem) != 0)
        return false;
    if (text.size() == stem.size())
        return true;
    // "Default Material_12" passes; "default material_" and "default material 2" do not.
    if (text[stem.size()] != '_' || text.size() == stem.size() + 1)
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(stem.size() + 1), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Makes a CsgMesh from a mesh element; LoadQvml installs it when no other factory has been set.
// Null means that the element is no mesh or that its import failed, in which case the half-filled
// object is already deleted.
CqvEntity* DefaultEntityFactory(CxmlElement* element, CqvDatabase* database, int idOffset) {
    auto* mesh = xmlCast<CqvmlMesh>(element);
    if (mesh == nullptr)
        return nullptr;
    auto* object = new CsgMesh;
    if (!object->ImportFromQvml(mesh, database, idOffset)) {
        delete object;
        return nullptr;
    }
    return object;
}

// State shared by the reading functions during one load. It refers to the database and the parsed
// project without owning them, so it must not outlive either.
struct LoadContext {
    LoadContext(CqvDatabase& db, CqvmlProject& project) : database(db), root(project) {}
    CqvDatabase& database;
    CqvmlProject& root;
    CqvString currentPath;
    bool oldVersion = false;
    // The offsets are the document's counters from before the load. Translate adds them both to an
    // element's own id and to references to it, so the two still match after the shift.
    int shotOffset = 0;
    int deviceOffset = 0;
    int entityOffset = 0;
    int locatorOffset = 0;
    int manipOffset = 0;
    // Textures made by ReadMaterial that are not yet in the database; LoadQvml adds them after
    // both passes.
    std::vector<CsgTexture*> textures;
    // From a material's id in the file to the id it really got in the document, which may differ
    // when the wanted one was taken.
    std::map<int, int> materialIds;
};

// Builds one shot with its markers, equalisation, camera frames and contour masks. False ends the
// whole load, while a shot with a duplicate id is dropped and still returns true. LoadQvml calls
// this only when a create-shot handler is set, since the handler is used here without a check.
bool ReadShot(LoadContext& context, CqvmlShot& element) {
    CqvDatabase& database = context.database;
    CqvShot* shot = database.GetCreateShotHandler()->CreateShot();
    if (shot == nullptr)
        return false;
    shot->SetName(element.GetName().empty() ? CqvString("Shot") : CqvString(element.GetName()));
    shot->SetImageSize(element.GetW(), element.GetH());
    shot->SetRotation(ShotRotation(element.GetVup()));
    shot->SetStripPosition(element.GetRow(), element.GetCol());
    // The device id gets the same offset as the camera devices themselves, which LoadQvml reads
    // before the shots of the same pass. Id 0 leaves the camera's device id as it was.
    if (element.GetCi() != 0)
        shot->GetCamera().SetCameraDeviceId(Translate(kCameraDeviceKind, element.GetCi(), context.deviceOffset));
    shot->SetUsedForTextures(element.GetTf());
    shot->SetScreenDepth(element.GetZ());

    const CqvmlImagePlane* plane = element.GetImagePlane();
    int first = 0;
    if (plane != nullptr) {
        const int kind = plane->GetKind();
        shot->SetType(ShotType(kind));
        first = plane->GetB();
        int last = plane->GetE();
        const int step = plane->GetS();
        // A plane of this kind that gives no range gets the frames 0 to 5, one for each face that
        // CubeFace can return.
        if (kind == 2 && first == 0 && last == 0)
            last = 5;
        // The difference is taken in 64 bits because it may not fit an int. Frames 0 to 999999 are
        // accepted, 0 to 1000000 are refused.
        if (step < 1 || last < first || static_cast<long long>(last) - first >= kMaxFrameCount) {
            std::cerr << "Project file: shot \"" << element.GetName() << "\" claims the frames " << first
                      << " to " << last << " by " << step << ", which cannot be read.\n";
            delete shot;
            return false;
        }
        shot->SetFrameRange(first, last, step);
        shot->SetFieldMode(FieldMode(plane->GetIm()));
    }

    const std::int32_t id = Translate(kShotKind, element.GetId(), context.shotOffset);
    // A shot with an id in the file must get exactly the translated one, because materials and
    // mosaics refer to it by that id. Without an id, the database hands out a fresh one. A
    // duplicate is deleted here before its markers are read, so none of them reach the first shot.
    if (id != 0) {
        if (!database.InsertShot(shot, id, true)) {
            ReportDuplicate("shot", element.GetId());
            delete shot;
            return true;
        }
    } else if (database.AddShot(shot, true) == kNoElementId) {
        delete shot;
        return false;
    }
    // From here on the shot is in the database, so later failures return without deleting it.
    const std::int32_t shotId = shot->GetId();

    if (plane != nullptr) {
        int largestLevel = 0;
        int mainLow = 0, mainHigh = -1, secondLow = 0, secondHigh = -1;
        bool hasMain = false, hasSecond = false;
        for (int f = 0; f < plane->GetImageFrameCount(); ++f) {
            const CqvmlImageFrame* frameElement = plane->GetImageFrame(f);
            const int face = CubeFace(frameElement->GetF());
            // A cube face replaces the frame number; otherwise the element's time counts from the
            // first frame, so time 4 in a range starting at 10 is frame 14. The 64-bit sum cannot
            // overflow, and a frame that does not fit an int is skipped together with its markers.
            const long long wide = face >= 0 ? face : static_cast<long long>(frameElement->GetT()) + first;
            if (wide < INT_MIN || wide > INT_MAX)
                continue;
            const int frame = static_cast<int>(wide);
            const int rl = frameElement->GetRl();
            const int layer = rl > 0 ? 0 : 4;
            // Keeps the level count one above the highest rl seen so far: for rl values 0, 2 and 1
            // it is set once, to 3. If no value is above 0, the count is left alone.
            if (rl > largestLevel) {
                largestLevel = rl;
                shot->SetLevelCount(rl + 1);
            }
            for (int m = 0; m < frameElement->GetMarkerCount(); ++m) {
                const CqvmlMarker* source = frameElement->GetMarker(m);
                const int locatorId = Translate(kLocatorKind, source->GetId(), context.locatorOffset);
                // Old files measure y from the opposite edge: in an image 1000 high, a stored 200
                // becomes 800.
                CqvMarker marker(source->GetX(),
                                 context.oldVersion ? element.GetH() - source->GetY() : source->GetY());
                marker.residual = source->GetRe();
                marker.cs = source->GetCs();
                database.AddMarker(marker, layer, frame, shotId, locatorId);
                const int k = source->GetK();
                // Collects the lowest and highest locator id of two groups: k 8 goes to the
                // second, 7 to neither, and other values to the main one. The first marker of a
                // group sets both ends, so ids 12, 5 and 9 give 5 to 12. A group without markers
                // sets no range.
                if (k == 8) {
                    secondLow = hasSecond ? std::min(secondLow, locatorId) : locatorId;
                    secondHigh = hasSecond ? std::max(secondHigh, locatorId) : locatorId;
                    hasSecond = true;
                } else if (k != 7) {
                    mainLow = hasMain ? std::min(mainLow, locatorId) : locatorId;
                    mainHigh = hasMain ? std::max(mainHigh, locatorId) : locatorId;
                    hasMain = true;
                }
            }
        }
        if (hasMain)
            database.GetMarkerDatabase().SetMainLocatorRange(shotId, mainLow, mainHigh);
        if (hasSecond)
            database.GetMarkerDatabase().SetSecondLocatorRange(shotId, secondLow, secondHigh);
    }

    // Each pair of the plane becomes one record in a table that is handed to the shot. Only the
    // first lookup table of a pair is used; a pair without one still gets a record, with no
    // entries.
    if (const CqvmlEqualizationFunction* eqlz = plane != nullptr ? plane->GetEqualizationFunction() : nullptr) {
        shot->SetEqualizationFactor(static_cast<float>(eqlz->GetB()));
        auto* table = new CqvEqualizationTable;
        for (int i = 0; i < eqlz->GetPairEqualizationFuncCount(); ++i) {
            const CqvmlPairEqualizationFunc* pair = eqlz->GetPairEqualizationFunc(i);
            const CqvmlLookupTable* lut = pair->GetLookupTableCount() > 0 ? pair->GetLookupTable(0) : nullptr;
            const int count = lut != nullptr ? lut->GetValueCount() : 0;
            auto* record = new IndexPermutation(count, false);
            for (int v = 0; v < count; ++v)
                record->entries[static_cast<std::size_t>(v)] = lut->GetValue(v);
            record->ml = pair->GetMl();
            record->w = pair->GetW();
            record->h = pair->GetH();
            record->x = pair->GetX();
            record->y = pair->GetY();
            record->dx = pair->GetDx();
            record->dy = pair->GetDy();
            IndexPermutation::Insert(*table, pair->GetId(), record);
        }
        shot->SetEqualizationTable(table);
    }

    // Camera frames are created only when the file has some, and are numbered from the plane's
    // first frame, or from 0 without a plane.
    if (element.GetCameraFrameCount() > 0) {
        shot->CreateCameraFrames();
        CqvCamera& camera = shot->GetCamera();
        const double w = element.GetW();
        const double h = element.GetH();
        for (int c = 0; c < element.GetCameraFrameCount(); ++c) {
            const CqvmlCameraFrame* cfrm = element.GetCameraFrame(c);
            const long long wide = static_cast<long long>(first) + cfrm->GetT();
            if (wide < INT_MIN || wide > INT_MAX)
                continue;
            const int frame = static_cast<int>(wide);
            // The file holds a field of view, not a focal length, so the conversion needs the
            // image width.
            camera.SetFocal(QvmlFocal(w, cfrm->GetFovx()), frame);
            camera.SetDistortion(cfrm->GetRd(), frame);
            camera.SetCalibrated(cfrm->GetCf(), frame);
            camera.SetPixelRatio(cfrm->GetPr(), frame);
            // The principal point is stored as fractions of the image size: 0.5 in a width of 4000
            // is 2000. In old files y is flipped here too, so 0.25 is read as 0.75 of the height.
            camera.SetPrincipalPoint(
                CqvVect2<double>(cfrm->GetPpx() * w, (context.oldVersion ? 1.0 - cfrm->GetPpy() : cfrm->GetPpy()) * h),
                frame);
            if (const CqvmlTranslation* t = cfrm->GetTranslation())
                camera.SetPosition(CqvVect3<double>(t->GetX(), t->GetY(), t->GetZ()), frame);
            // Without a rotation element the default-constructed angles are converted, so a
            // rotation is set in any case; a missing translation leaves the position alone.
            CqvVect3<double> angles;
            if (const CqvmlRotation* r = cfrm->GetRotation())
                angles = CqvVect3<double>(r->GetX(), r->GetY(), r->GetZ());
            camera.SetRotation(QvmlAnglesToRotation(angles), frame);
        }
    }

    // The handler sees the shot with its markers, equalisation and cameras in place, but before
    // its contour masks are read. If it returns false, the load ends.
    if (CqvShotLoadedHandler* handler = database.GetShotLoadedHandler(); handler != nullptr && plane != nullptr) {
        if (!handler->OnShotLoaded(shot, context.currentPath, CqvString(context.root.GetPath()),
                                   CqvString(plane->GetImage())))
            return false;
    }

    // The polygons of a contour mask, made when the file has some.
    for (int f = 0; plane != nullptr && f < plane->GetImageFrameCount(); ++f) {
        const CqvmlImageFrame* frameElement = plane->GetImageFrame(f);
        for (int c = 0; c < frameElement->GetContourMaskCount(); ++c) {
            if (!shot->HasContourMask())
                shot->CreateMask();
            auto* mask = dynamic_cast<CqvMaskContour*>(shot->GetMask());
            const CqvmlContourMask* ctr = frameElement->GetContourMask(c);
            auto* polygon = new CqvPolygon2D;
            polygon->SetName(CqvString(ctr->GetName()));
            for (int v = 0; v < ctr->GetVertexCount(); ++v)
                polygon->AppendNode(ctr->GetVertex(v)->GetX(), ctr->GetVertex(v)->GetY());
            // The fill mode is encoded in the polygon's name and may stand anywhere in it:
            // "sky_inversepolygons" gives 2. The first match in this order wins, and a name with
            // none of the marks keeps the polygon's initial mode.
            const std::string& name = ctr->GetName();
            if (name.find("_exclude_onlyzoneinthisshot") != std::string::npos)
                polygon->SetFillMode(0);
            else if (name.find("_exclude_onlyzoneinothershots") != std::string::npos)
                polygon->SetFillMode(1);
            else if (name.find("_inversepolygons") != std::string::npos)
                polygon->SetFillMode(2);
            const std::int32_t contourId = database.AddContour(polygon, true);
            // The polygon has no owner yet, so it is deleted here.
            if (contourId == kNoElementId) {
                delete polygon;
                return false;
            }
            mask->AddContour(polygon, contourId, f);
        }
    }
    return true;
}

// A candidate that holds no image gives the texture its former path back, so
// that a texture whose file is missing keeps the reference as read (and the
// next save writes it again) until a file is found or the user picks one.
class LinkKeepingCheckFileHandler : public CqvTextureCheckFileHandler {
public:
    explicit LinkKeepingCheckFileHandler(CsgFileTexture* texture)
        : CqvTextureCheckFileHandler(texture), m_texture(texture) {}

    bool CheckFile(CqvString& path) override {
        // The base check works on the same texture and may change its path, so the path is copied
        // before the call.
        const CqvString kept = m_texture->GetPath();
        if (CqvTextureCheckFileHandler::CheckFile(path))
            return true;
        m_texture->SetPath(kept);
        return false;
    }

private:
    CsgFileTexture* m_texture;
};

// Makes one material with its texture and adds it to the document. With withShots false, as when
// only part of the file is loaded, a texture extracted from shots is read as a plain file texture,
// because its shots are not there to be looked up.
bool ReadMaterial(LoadContext& context, CqvmlMaterial& element, bool withShots) {
    CqvDatabase& database = context.database;
    auto* material = new CsgTexturableColorMaterial;
    material->SetName(CqvString(element.GetName()));
    // The file stores opacity: an alpha of 0.25 becomes a transparency of 0.75.
    material->SetTransparency(1.0 - element.GetAlpha());
    // Packs blue into the low byte, then green, then red: r 255, g 128, b 0 gives 0xFF8000.
    // Without a colour element the material stays white.
    if (const CqvmlColor* c = element.GetColor())
        material->SetColor(static_cast<std::uint32_t>(c->GetB()) | (static_cast<std::uint32_t>(c->GetG()) << 8) |
                           (static_cast<std::uint32_t>(c->GetR()) << 16));
    if (const CqvmlTextureMap* map = element.GetTextureMap()) {
        CsgFileTexture* texture = nullptr;
        if (map->GetSlCount() > 0 && withShots) {
            auto* extracted = new CsgFileTextureExtracted;
            CqvCollection<CqvShot*> shots;
            for (int i = 0; i < map->GetSlCount(); ++i) {
                CqvShot* shot = database.GetShot(Translate(kShotKind, map->GetSl(i), context.shotOffset));
                // An extracted texture needs each of its shots; one that cannot be found ends the
                // load. The texture is not linked to the material yet, so both are deleted
                // separately.
                if (shot == nullptr) {
                    delete extracted;
                    delete material;
                    return false;
                }
                shots.Add(shot);
            }
            extracted->SetShots(shots);
            texture = extracted;
        } else {
            texture = new CsgFileTexture;
        }
        const CqvString reference(map->GetImage());
        // Set before the search, so that the handler has this path to put back after each
        // candidate that fails.
        if (!reference.IsEmpty())
            texture->SetPath(ResolveRelativeFilePath(reference, context.currentPath));
        LinkKeepingCheckFileHandler handler(texture);
        // The result is not used: a texture whose file is not found does not stop the load.
        database.ResolveReferencedFile(handler, context.currentPath, CqvString(context.root.GetPath()), reference);
        material->SetTexture(texture);
        // The texture is not added to the database yet: a fresh id handed out now could be one
        // that a later material brings from the file.
        context.textures.push_back(texture);
    }
    // The material keeps its id where it is free, so that saving again
    // writes the same file.
    std::int32_t id = element.GetId() > 0 ? Translate(kEntityKind, element.GetId(), context.entityOffset) : 0;
    if (id == 0 || !database.InsertEntity(material, id, true))
        id = database.AddEntity(material, true);
    // Deleting the material unlinks its texture, which stays valid in the context's list.
    if (id == kNoElementId) {
        delete material;
        return false;
    }
    // Records the id the material really has, so that faces naming the file's id can be matched
    // even when a fresh one was given. Material id 0 is not recorded.
    if (element.GetId() != 0)
        context.materialIds[element.GetId()] = id;
    return true;
}

// Materials that meshes name but the file does not define, in grey, under
// fresh ids recorded in the load's material id map.
void AddMissingMaterials(LoadContext& context) {
    // Starts with the ids the file defines and grows by each missing id as it is handled, so two
    // groups that name material 7 share one grey material.
    std::set<int> defined;
    for (int i = 0; i < context.root.GetMaterialCount(); ++i)
        defined.insert(context.root.GetMaterial(i)->GetId());
    for (int s = 0; s < context.root.GetSceneObjectCount(); ++s) {
        const CqvmlMesh* mesh = context.root.GetSceneObject(s)->GetMesh();
        if (mesh == nullptr)
            continue;
        for (int g = 0; g < mesh->GetMaterialGroupCount(); ++g) {
            const int materialId = mesh->GetMaterialGroup(g)->GetMaterialId();
            if (defined.count(materialId) != 0)
                continue;
            // Marked before the material is added, so an id whose insertion fails is not tried
            // again for the next group.
            defined.insert(materialId);
            auto* material = new CsgTexturableColorMaterial;
            material->SetName("Material");
            material->SetTransparency(0.0);
            material->SetColor(0xC8C8C8u);
            const std::int32_t id = context.database.AddEntity(material, true);
            if (id == kNoElementId) {
                delete material;
                continue;
            }
            context.materialIds[materialId] = id;
        }
    }
}

// Removes materials with a default name and takes them off the faces that use them. It goes
// through the whole database, not just what the current load added, and must run after the meshes
// are read, so that their faces are found.
void RemoveDefaultMaterials(CqvDatabase& database) {
    // The ids are collected first because removing entities while the iterator runs would change
    // the collection under it.
    std::vector<std::int32_t> doomed;
    for (auto cursor = database.GetEntityIterator(); !cursor.IsDone(); cursor.Next()) {
        auto* material = dynamic_cast<CsgTexturableColorMaterial*>(cursor.GetCurrent());
        if (material != nullptr && IsDefaultMaterialName(material->GetName()))
            doomed.push_back(material->GetId());
    }
    CsgMaterialMgr* manager = database.GetMaterialMgr();
    for (const std::int32_t id : doomed) {
        auto* material = dynamic_cast<CsgTexturableColorMaterial*>(database.GetEntity(id));
        // Faces refer to face groups. The manager knows which groups belong to the material;
        // without a manager, the material's own id serves as the group.
        std::vector<int> groups;
        if (manager != nullptr) {
            CqvCollection<int> found;
            manager->GetFaceGroupsOfMesh(material, found);
            for (int i = 0; i < found.GetCount(); ++i)
                groups.push_back(found[i]);
        } else {
            groups.push_back(id);
        }
        for (auto cursor = database.GetEntityIterator(); !cursor.IsDone(); cursor.Next()) {
            auto* mesh = dynamic_cast<CsgMesh*>(cursor.GetCurrent());
            if (mesh == nullptr)
                continue;
            for (const int group : groups) {
                // The faces are gathered into a list before any of them is changed, so that
                // removing the id cannot disturb the search for the group's faces.
                CqvCollection<CqvFace*> faces;
                mesh->GetFacesOfGroup(group, faces);
                for (int f = 0; f < faces.GetCount(); ++f)
                    faces[f]->RemoveMaterialId(group);
            }
        }
        // Comes after the faces are cleaned, because the groups had to be asked from the manager
        // first.
        if (manager != nullptr)
            manager->RemoveMaterialFaceGroups(material);
        // RemoveEntity only takes the material out of the database and returns it, so it is
        // deleted here.
        delete database.RemoveEntity(id, true);
    }
}

} // namespace

// Looks for a referenced file in a fixed order of places and stops at the first one the handler
// accepts. What counts as acceptable is up to the handler, for example that a texture image can be
// read.
bool CqvDatabase::ResolveReferencedFile(CqvCheckFileHandler& handler, const CqvString& currentProjectPath,
                                        const CqvString& recordedProjectPath, const CqvString& reference) {
    const CqvString fileName = GetFileName(ToSystemPath(reference));
    // The order matters when several copies exist: an absolute reference as written, then relative
    // to the project as opened, then relative to the path recorded in the file, which helps when
    // the project was moved without its images. After that the bare file name is tried beside both
    // projects and in the tutorial folder.
    std::vector<CqvString> candidates;
    if (IsAbsolutePath(reference))
        candidates.push_back(GetFolderPath(ToSystemPath(reference)) + fileName);
    candidates.push_back(ResolveRelativeFilePath(reference, currentProjectPath));
    candidates.push_back(ResolveRelativeFilePath(reference, recordedProjectPath));
    candidates.push_back(GetFolderPath(currentProjectPath) + fileName);
    candidates.push_back(GetFolderPath(recordedProjectPath) + fileName);
    candidates.push_back(ResolveRelativePath(CqvString("../Tutorial/"), GetProgramFolder()) + fileName);
    for (CqvString& candidate : candidates)
        if (!candidate.IsEmpty() && handler.CheckFile(candidate))
            return true;
    CqvString missing = fileName;
    if (!handler.ResolveMissingFile(missing)) {
        m_changedOnLoad = true;
        return true;
    }
    return false;
}

// Loads a project into the document, adding to what is there. A loadMask of -1 reads everything;
// otherwise bit 1 selects materials, scene objects and rulers. The order of the steps follows the
// references: locators before what is built on them, devices before shots, shots before materials
// and mosaics, materials before meshes. A false return leaves in the document what was read up to
// then.
bool CqvDatabase::LoadQvml(const CqvString& path, int loadMask, CsgGroup* targetGroup) {
    m_changedOnLoad = false;
    m_loadError = CqvString();
    {
        // What a killed save left beside the project goes when it is opened.
        std::string projectFolder = Text(GetFolderPath(path));
        // An empty folder stays empty, so that the paths below remain relative instead of starting
        // at the root.
        if (!projectFolder.empty() && projectFolder.back() != '/')
            projectFolder += '/';
        xmlRemoveUnownedTemporaries(projectFolder, ".tfsave-");
        // For a project with the base name hall, this is the folder hall_TX/ beside it.
        for (const char* prefix : {".tftex-", ".tfsave-"})
            xmlRemoveUnownedTemporaries(projectFolder + Text(GetFileBaseName(path)) + "_TX/", prefix);
    }
    CqvmlDocument document;
    CqvmlParser parser;
    // A project holds no number that is not finite; one that does is refused.
    parser.SetRefuseNonFinite(true);
    // A file that parses but holds no project is refused as well.
    if (!parser.Parse(Text(path), &document) || document.GetProject() == nullptr) {
        m_loadError = CqvString(parser.GetFirstDataError().c_str());
        return false;
    }
    for (const std::string& value : parser.GetLeftOutValues())
        std::cerr << "Project file: " << value << "; the setting keeps its default.\n";
    CqvmlProject& root = *document.GetProject();
    // A factory set beforehand is kept; the default one stays installed for later loads.
    if (!m_entityFactory)
        m_entityFactory = DefaultEntityFactory;

    // Versions are compared as text, where "1.1" sorts before "1.1.1". Unchanged, such a file
    // would count as old and have its y coordinates flipped.
    std::string version = root.GetVersion();
    if (version == "1.1")
        version = "1.1.1";
    // The file's own producer decides whether its equalisation is outdated.
    const std::string producer = root.GetApplication().substr(0, root.GetApplication().find(' '));
    if (producer == "Panoweld" && version < "1.2.0" && m_displayMessageHandler != nullptr)
        m_displayMessageHandler->DisplayMessage(2);

    LoadContext context(*this, root);
    context.oldVersion = version < "1.1.1";
    context.currentPath = ToInternalFolderPath(GetFolderPath(path), false) + GetFileName(path);
    // Copied before anything is added, because the counters move on during the load. With the shot
    // counter at 20, the file's shots 1 and 2 become 21 and 22.
    context.shotOffset = m_shotCounter;
    context.deviceOffset = m_cameraDeviceCounter;
    context.entityOffset = m_entityCounter;
    context.locatorOffset = m_locatorCounter;
    context.manipOffset = m_manipulatorCounter;
    const bool withShots = loadMask == -1 && root.GetShotCount() > 0;

    // Elements with an id in the file are read first and those with id 0 in the second pass, so a
    // fresh id cannot take one that the file still needs.
    for (const bool firstPass : {true, false}) {
        const auto inPass = [firstPass](int id) { return (id != 0) == firstPass; };
        if (loadMask == -1) {
            for (int i = 0; i < root.GetLocatorCount(); ++i) {
                const CqvmlLocator& element = *root.GetLocator(i);
                if (!inPass(element.GetId()))
                    continue;
                CqvLocator* locator = ReadLocator(element);
                const std::int32_t id = Translate(kLocatorKind, element.GetId(), context.locatorOffset);
                // Insert returns success while Add returns the new id; the condition is true when
                // either fails. The locator is then dropped and the load continues.
                if (id != 0 ? !InsertLocator(locator, id, true) : AddLocator(locator, true) == kNoElementId) {
                    ReportDuplicate("locator", element.GetId());
                    delete locator;
                }
            }
            // Constraints refer to locators, so they wait for the second pass, when the locators
            // of both passes are in.
            if (!firstPass) {
                for (int i = 0; i < root.GetPointRelationCount(); ++i) {
                    CqvPointConstraint* constraint =
                        ReadPointRelation(*root.GetPointRelation(i), context.locatorOffset);
                    if (AddGeometricConstraint(constraint, true) == kNoElementId) {
                        delete constraint;
                        return false;
                    }
                }
            }
            for (int i = 0; i < root.GetReferenceSystemCount(); ++i) {
                const CqvmlReferenceSystem& element = *root.GetReferenceSystem(i);
                if (!inPass(element.GetId()))
                    continue;
                // Only the file's first system gives the document's world space.
                if (i == 0) {
                    CsgWorldSpace* space = ReadWorldSpaceReferenceSystem(element, context.locatorOffset);
                    const CqvmlReferenceDistance* distance = element.GetReferenceDistance();
                    // A stored distance of zero or less counts as missing and is measured instead,
                    // which needs the locators read above.
                    if (space != nullptr && distance != nullptr && !(distance->GetSd() > 0))
                        space->SetScaleDistance(MeasuredScaleDistance(*this, *space));
                    const std::int32_t spaceId =
                        element.GetId() > 0 ? Translate(kEntityKind, element.GetId(), context.entityOffset) : 0;
                    // An id that is already taken is no error here: the space then gets a fresh
                    // one, and it is deleted only when that fails too.
                    if (space != nullptr && (spaceId == 0 || !InsertEntity(space, spaceId, true)) &&
                        AddEntity(space, true) == kNoElementId)
                        delete space;
                }
                // The first system thus gives both a world space and a manipulator, later ones a
                // manipulator at most.
                CqvMonoCalibrationManip* manip = ReadManipReferenceSystem(element, context.locatorOffset);
                if (manip == nullptr)
                    continue;
                const std::int32_t id = Translate(kMonoCalibrationManipKind, element.GetId(), context.manipOffset);
                if (id != 0 ? !InsertMonoCalibrationManip(manip, id, true)
                            : AddMonoCalibrationManip(manip, true) == kNoElementId) {
                    ReportDuplicate("reference system", element.GetId());
                    delete manip;
                }
            }
            for (int i = 0; i < root.GetCameraInfoCount(); ++i) {
                const CqvmlCameraInfo& element = *root.GetCameraInfo(i);
                if (!inPass(element.GetId()))
                    continue;
                CqvCameraDevice* device = ReadCameraInfo(element, context.oldVersion);
                const std::int32_t id = Translate(kCameraDeviceKind, element.GetId(), context.deviceOffset);
                if (id != 0 ? !InsertCameraDevice(device, id, true)
                            : AddCameraDevice(device, true) == kNoElementId) {
                    ReportDuplicate("camera device", element.GetId());
                    delete device;
                    continue;
                }
                Select(device->GetId());
            }
            // Without a handler to create shots, neither scene cameras nor shots are read.
            if (m_createShotHandler != nullptr) {
                // Scene cameras are added without looking at an id, so they are read once, in the
                // second pass.
                if (!firstPass) {
                    for (int i = 0; i < root.GetCameraFrameCount(); ++i) {
                        const CqvmlCameraFrame& element = *root.GetCameraFrame(i);
                        CsgCamera* camera = ReadSceneCameraFrame(element);
                        camera->SetName(element.GetName().empty() ? CqvString("Camera")
                                                                  : CqvString(element.GetName()));
                        if (AddEntity(camera, true) == kNoElementId) {
                            delete camera;
                            return false;
                        }
                    }
                }
                for (int i = 0; i < root.GetShotCount(); ++i) {
                    CqvmlShot& element = *root.GetShot(i);
                    if (inPass(element.GetId()) && !ReadShot(context, element))
                        return false;
                }
            }
        }
        // Also true for -1, which has all bits set. It follows the shots because extracted
        // textures look theirs up.
        if ((loadMask & 1) != 0) {
            for (int i = 0; i < root.GetMaterialCount(); ++i) {
                CqvmlMaterial& element = *root.GetMaterial(i);
                if (inPass(element.GetId()) && !ReadMaterial(context, element, withShots))
                    return false;
            }
        }
    }

    for (CsgTexture* texture : context.textures)
        if (AddEntity(texture, true) == kNoElementId)
            delete texture;

    // Every MOSAIC makes a stitch of its own.
    if (loadMask == -1) {
        // True for the first MOSAIC only; children of other types do not change it.
        bool first = true;
        for (int i = 0; i < root.GetChildCount(); ++i) {
            auto* mosaic = xmlCast<CqvmlMosaic>(root.GetChild(i));
            if (mosaic == nullptr)
                continue;
            if (!ReadMosaic(*this, *mosaic, CqvString(root.GetPath()), context.shotOffset, first))
                return false;
            first = false;
        }
    }

    if ((loadMask & 1) != 0) {
        AddMissingMaterials(context);
        // The map is handed over when it includes the grey materials and before any mesh is read.
        if (m_materialMgr != nullptr)
            m_materialMgr->GetLoadedIds() = context.materialIds;
        for (int i = 0; i < root.GetSceneObjectCount(); ++i)
            if (!ReadSceneObject(*this, *root.GetSceneObject(i), targetGroup, context.entityOffset))
                return false;
        // A ruler that cannot be read is reported and skipped, while a failing scene object ends
        // the load.
        for (int i = 0; i < root.GetRulerCount(); ++i) {
            if (!ReadRuler(*this, *root.GetRuler(i)))
                std::cerr << "Project file: ruler \"" << root.GetRuler(i)->GetName() << "\" has "
                          << root.GetRuler(i)->GetVertexCount() << " points and is left out.\n";
        }
    }
    // Read for any loadMask; a file without preferences leaves the document's as they are.
    if (const CqvmlPreferences* prefs = root.GetPreferences())
        m_documentPreferences.ReadFrom(*prefs);
    // Markers were added in file order, so they are sorted once at the end.
    m_markerDatabase.Sort();
    RemoveDefaultMaterials(*this);
    return true;
}

// Reads one camera device from a project file without adding it to the database; the caller owns
// the result. Null means that the file could not be parsed or has no camera. m_loadError is not
// touched.
CqvCameraDevice* CqvDatabase::ReadCameraDeviceFile(const CqvString& path) {
    CqvmlDocument document;
    CqvmlParser parser;
    if (!parser.Parse(Text(path), &document) || document.GetProject() == nullptr)
        return nullptr;
    const CqvmlProject& root = *document.GetProject();
    std::string version = root.GetVersion();
    if (version == "1.1")
        version = "1.1.1";
    // Prefers the first camera with an id: among the ids 0, 4 and 6 it takes 4. Only when none has
    // an id does it fall back to the first camera.
    const CqvmlCameraInfo* chosen = nullptr;
    for (int i = 0; i < root.GetCameraInfoCount() && chosen == nullptr; ++i)
        if (root.GetCameraInfo(i)->GetId() != 0)
            chosen = root.GetCameraInfo(i);
    if (chosen == nullptr && root.GetCameraInfoCount() > 0)
        chosen = root.GetCameraInfo(0);
    return chosen != nullptr ? ReadCameraInfo(*chosen, version < "1.1.1") : nullptr;
}
