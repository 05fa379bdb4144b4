// The scene kernel's own values, ids 15000500 to 15000566: the camera,
// material, ruler, coordinate-system, texture-option, visibility and
// snapshot fields of the property pages, tool widgets and menus.
#include "scene/kernel/CsgKernel.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/CqvEntity.h"
#include "database/shots/CqvShot.h"
#include "database/elements/ElementIds.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/data/qvMessageText.h"
#include "scene/graph/CqvTexturableColor.h"
#include "scene/objects/CsgAngleRuler.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgDistanceRuler.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "scene/graph/CsgShowHideTransformedNotifier.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/kernel/CsgTextureCommands_Itf.h"
#include "scene/graph/CsgTransformParams.h"
#include "scene/graph/CsgWorldSpace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace {

// The numbers matter as much as the names, because the code does arithmetic on them. Coordinates
// come in runs of three for x, y and z, so kCameraX + 1 is the camera's y and kEndZ is the sixth
// id from kStartX. The material and ruler fields are also recognised by range tests, so an id
// inserted within such a range is caught by that branch.
enum KernelValueId : std::int32_t {
    kFocalLength = 15000501,
    kScreenDepth = 15000502,
    kMaterialLabel = 15000504,
    kMaterialColor = 15000505,
    kTransparency = 15000506,
    kEditTexture = 15000507,
    kReloadTexture = 15000508,
    kTextureWidth = 15000509,
    kTextureHeight = 15000510,
    kMaterialPreview = 15000511,
    kMappingMesh = 15000512,
    kMappingMeshList = 15000513,
    kMappingFaceGroup = 15000514,
    kMappingFaceGroupList = 15000515,
    kMaterialChoice = 15000516,
    kMaterialList = 15000517,
    kShareTextureImage = 15000518,
    kOpenMappingEditor = 15000519,
    kScalePercent = 15000521,
    kScaleSlider = 15000522,
    kUseUnfold = 15000523,
    kUseHiddenObjects = 15000524,
    kKeepFormerSettings = 15000525,
    kShotSelection = 15000526,
    kCustomSide = 15000527,
    kCustomSideLabel = 15000528,
    kSizeMode = 15000529,
    kSizeModeList = 15000530,
    kEstimatedSize = 15000531,
    kCameraX = 15000532,
    kCameraRotX = 15000535,
    kCameraRotZ = 15000537,
    kCameraLabel = 15000538,
    kRulerLabel = 15000539,
    kStartX = 15000540,
    kEndZ = 15000545,
    kAngleUnit = 15000546,
    kAngle = 15000547,
    kLength = 15000548,
    kDistanceUnit = 15000549,
    kDistanceX = 15000550,
    kDistanceZ = 15000552,
    kSelectionLabel = 15000553,
    kFaceCount = 15000554,
    kReferenceDistance = 15000555,
    kReferenceLabel = 15000556,
    kApplyAxes = 15000557,
    kResetAxes = 15000558,
    kApplyScale = 15000559,
    kResetScale = 15000560,
    kHideShow = 15000561,
    kShowOnlySelected = 15000562,
    kShowAll = 15000563,
    kSnapshotName = 15000564,
    kSnapshotWidth = 15000565,
    kSnapshotHeight = 15000566,
};

// Rotations are stored in radians and shown in degrees: the getter multiplies by kDegrees and the
// setter by kRadians, so a typed 90 is kept as about 1.5708 and reads back as 90.
constexpr double kDegrees = 57.29577951308232;
constexpr double kRadians = 0.017453292519943295;
// Both the reading and the writing of the focal length pass this same value; with two different
// ones a typed focal length would not read back unchanged.
constexpr double kFilmHeight = 24.0;

// One row of the unit table. A stored value times display gives the number shown, and a typed
// number times input gives the value to store. With centimetres a stored 2.5 shows as 250, and a
// typed 250 is stored as 250 * 0.01 = 2.5. A row's position is its unit code, so rows must keep
// their order.
struct Unit {
    const char* name;
    double display;
    double input;
};

// Distance units 0 to 6, angle units 7 to 9 (shown only).
constexpr Unit kUnits[] = {
    {"mm", 1000.0, 0.001},
    {"cm", 100.0, 0.01},
    {"m", 1.0, 1.0},
    {"km", 0.001, 1000.0},
    {"inches", 39.3701, 0.025399986284007407},
    {"feet", 3.28084, 0.3047999902464003},
    {"miles", 0.0006213727366498068, 1609.34},
    {"rad", 1.0, 1.0},
    {"deg", 57.29577951308232, 1.0},
    {"gr", 63.66197723675813, 1.0},
};

// Without preferences, a default-constructed CqvPreferences supplies the unit, so the fallback
// follows that class's own default.
int DistanceUnit(const CqvPreferences* preferences) {
    return preferences != nullptr ? preferences->GetDistanceUnits() : CqvPreferences().GetDistanceUnits();
}

int AngleUnit(const CqvPreferences* preferences) {
    return preferences != nullptr ? preferences->GetAngleUnits() : CqvPreferences().GetAngleUnits();
}

// Codes outside 0 to 6, the angle codes included, give a factor of 1, so the stored number is
// shown as it is.
double DistanceDisplayFactor(int unit) {
    return unit >= 0 && unit <= 6 ? kUnits[unit].display : 1.0;
}

// Must accept the same codes as DistanceDisplayFactor, or a value typed in a unit would come back
// scaled differently.
double DistanceInputFactor(int unit) {
    return unit >= 0 && unit <= 6 ? kUnits[unit].input : 1.0;
}

// Covers distance and angle codes alike, so it cannot tell a wrong kind of unit. Callers check the
// kind first and pass -1 to get the empty text.
const char* UnitName(int unit) {
    return unit >= 0 && unit < 10 ? kUnits[unit].name : "";
}

// Choices travel in the control's pointer slot as plain integers. The result is a number in
// disguise and must not be dereferenced.
void* AsPointer(std::int64_t value) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
}

// Reverse of AsPointer, cut to 32 bits; a choice of -1 survives the round trip.
std::int32_t PointerValue(const CqvDataControl& request) {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(request.GetPointer()));
}

// The format must take a string and then an int, in that order. Text beyond 127 characters is cut
// by snprintf.
CqvString Format(const char* format, const char* text, int value) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, text, value);
    return CqvString(buffer);
}

// The texture of a material when it is a file texture.
CsgFileTexture* FileTexture(CsgTexturableColorMaterial& material) {
    // The cast gives null both for a material without a texture and for a texture of another
    // class, so callers need a single null test.
    return dynamic_cast<CsgFileTexture*>(material.GetTexturableColor().GetTexture());
}

// 0 first shown, 1 first hidden, 2 mixed; -1 no hideable object.
int HideState(const std::vector<CsgTransformed*>& objects) {
    // The first object decides between 0 and 1, and a later one that disagrees makes it 2. No
    // branch matches once the state is 2, so it stays: shown, hidden, shown runs through 0, 2, 2.
    int state = -1;
    for (CsgTransformed* object : objects) {
        if (state == -1)
            state = object->IsShown() ? 0 : 1;
        else if ((state == 1 && object->IsShown()) || (state == 0 && !object->IsShown()))
            state = 2;
    }
    return state;
}

// Returns a reference so that a setter can overwrite one component in place, as in Axis(v, 1) =
// 5.0 for y. Indexes other than 0 and 1 give z.
double& Axis(CsgTransformed::Vect& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

double Axis(const CsgTransformed::Vect& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// A null entity is accepted, since the cast of null is null; callers can pass iterator and
// selection items straight in.
CsgTransformed* Hideable(CqvEntity* entity) {
    auto* object = dynamic_cast<CsgTransformed*>(entity);
    return object != nullptr && object->IsHideable() ? object : nullptr;
}

} // namespace

// Resolves the selected ids of the entity kind in the order of the selection. Ids that FindEntity
// does not resolve are left out, so the result can be shorter than the selection, and the callers'
// test for exactly one object counts resolved entities. Without a database or a selection it is
// empty.
std::vector<CqvEntity*> CsgKernel::SelectedEntities() {
    std::vector<CqvEntity*> entities;
    CqvDatabase* database = GetDatabase();
    if (database == nullptr || !database->HasSelection(kEntityKind))
        return entities;
    CqvDequeIterator<std::int32_t> it = database->GetSelection(kEntityKind);
    for (it.First(); !it.IsDone(); it.Next())
        if (CqvEntity* entity = FindEntity(*it.GetCurrent()))
            entities.push_back(entity);
    return entities;
}

void CsgKernel::MarkDocumentModified() {
    if (CqvDatabase* database = GetDatabase())
        database->SetModified(true);
}

// Gives all the entities the same name through the main kernel. Several renames are wrapped in one
// action group, while a single one needs no group. The kernel is checked before the group is
// opened, so an early return cannot leave a group open.
void CsgKernel::RenameEntities(const std::vector<CqvEntity*>& entities, const CqvString& name) {
    CqvKernel* main = GetMainKernel();
    if (main == nullptr)
        return;
    const bool group = entities.size() > 1;
    if (group)
        BeginActionGroup("Change labels");
    for (CqvEntity* entity : entities) {
        // A locator is renamed under the id from GetLocatorId, not under its entity id.
        if (auto* locator = dynamic_cast<CsgLocator*>(entity))
            main->RenameElement(locator->GetLocatorId(), name);
        else
            main->RenameElement(entity->GetId(), name);
    }
    if (group)
        EndActionGroup();
}

// Fills the request for one field. The selection is resolved afresh on each call, and the id then
// passes through blocks for the camera, the material, the kernel's own options, the rulers and
// finally the selection, coordinate system, visibility and snapshot. Blocks that do not know the
// id, or do not find the object they need, leave the request as it came.
void CsgKernel::GetKernelValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    const std::vector<CqvEntity*> selection = SelectedEntities();
    CqvEntity* first = selection.empty() ? nullptr : selection.front();
    const bool one = selection.size() == 1;
    const CqvPreferences* preferences = GetPreferences();

    if (auto* camera = dynamic_cast<CsgCamera*>(first)) {
        if (!one)
            return;
        const CsgTransformParams& transform = camera->GetTransformParams();
        if (id == kFocalLength) {
            request.SetEnabled(true);
            request.SetDouble(CsgFreeCamEditor(camera).GetFocalLength(kFilmHeight));
        } else if (id == kScreenDepth) {
            request.SetEnabled(true);
            request.SetDouble(camera->GetFocalDistance());
        } else if (id >= kCameraX && id < kCameraX + 3) {
            // The distance from the first id of the run is the axis: kCameraX + 1 reads y. Camera
            // coordinates are shown as stored, without the distance unit factor that ruler lengths
            // get.
            request.SetDouble(Axis(transform.GetTranslation(), id - kCameraX));
            request.SetReadOnly(false);
        } else if (id >= kCameraRotX && id <= kCameraRotZ) {
            request.SetDouble(Axis(transform.GetRotation(), id - kCameraRotX) * kDegrees);
            request.SetReadOnly(false);
        } else if (id == kCameraLabel) {
            request.SetString(camera->GetName());
            request.SetReadOnly(false);
        }
    }

    auto* material = dynamic_cast<CsgTexturableColorMaterial*>(first);
    // These fields describe the first selected entity, even when more are selected. The range ends
    // before kMaterialChoice and kMaterialList, which are answered further down without a selected
    // material.
    if (material != nullptr && id >= kMaterialLabel && id <= kMappingFaceGroupList) {
        const bool textured = material->GetTexturableColor().IsTextured();
        CsgFileTexture* texture = FileTexture(*material);
        // Stays null unless the material has a file texture with an image; the width and height
        // fields then show an empty string.
        CsgFileTexture::Image* image = texture != nullptr ? texture->GetImage() : nullptr;
        switch (id) {
        case kMaterialLabel:
            request.SetString(material->GetName());
            break;
        case kMaterialColor: {
            unsigned char color[3];
            material->GetTexturableColor().GetColor(color);
            request.SetColor(color[0], color[1], color[2]);
            // The colour is visible only without a texture, and the edit, reload and preview
            // fields only with one, so the two sets replace each other on the page.
            request.SetVisible(!textured);
            break;
        }
        case kTransparency:
            request.SetDouble(material->GetTransparency());
            // The limits are sent only when the control asks for them. They match the clamp in
            // SetKernelValue and must change together with it.
            if (request.AsksForRange())
                request.SetDoubleRange(0.0, 1.0);
            break;
        case kEditTexture:
            request.SetVisible(textured);
            request.SetEnabled(true);
            break;
        case kReloadTexture:
            request.SetVisible(textured);
            // Reloading is offered only while the texture's path equals the one GetTextureFilePath
            // gives for this material, so a texture loaded from elsewhere leaves the button
            // disabled.
            request.SetEnabled(texture != nullptr && texture->GetPath() == GetTextureFilePath(material));
            break;
        case kTextureWidth:
            request.SetString(image != nullptr ? Format("%s%d", "Width: ", image->GetWidth()) : CqvString());
            break;
        case kTextureHeight:
            request.SetString(image != nullptr ? Format("%s%d", "Height: ", image->GetHeight())
                                               : CqvString());
            break;
        case kMaterialPreview:
            request.SetInt(material->GetId());
            request.SetVisible(textured);
            break;
        case kMappingMesh:
            request.SetEnabled(true);
            request.SetPointer(AsPointer(m_mappingMeshChoice));
            break;
        case kMappingMeshList: {
            request.SetEnabled(true);
            if (m_scene == nullptr)
                break;
            // List rows are numbered from 0 in the order of the collection.
            std::int32_t item = 0;
            const CqvCollection<CsgMesh*> meshes = m_scene->GetMeshesUsingMaterial(material);
            for (int i = 0; i < meshes.GetCount(); ++i)
                request.SetItemText(item++, meshes[i]->GetName());
            break;
        }
        case kMappingFaceGroup:
            request.SetEnabled(true);
            // Reading this field can change the kernel: a face group highlighted in the scene
            // replaces the remembered choice. The value -1 means no highlight, and the last choice
            // is then kept.
            if (m_scene != nullptr && m_scene->GetHighlightedFaceGroup() != -1)
                m_mappingFaceGroupChoice = m_scene->GetHighlightedFaceGroup();
            request.SetPointer(AsPointer(m_mappingFaceGroupChoice));
            break;
        case kMappingFaceGroupList: {
            request.SetEnabled(true);
            if (m_scene == nullptr)
                break;
            CqvCollection<int> groups;
            m_scene->GetFaceGroupsOfMaterial(material, groups);
            // Each row carries the group's number besides its text, because row and number need
            // not agree: groups 3 and 7 become row 0 with number 3 and row 1 with number 7.
            for (int i = 0; i < groups.GetCount(); ++i) {
                char text[32];
                std::snprintf(text, sizeof text, "FaceGroup_%d", groups[i]);
                request.SetItemText(i, text);
                request.SetItemNumber(i, groups[i]);
            }
            break;
        }
        default:
            break;
        }
    }

    // The fields in this switch depend on the kernel's own state or the database, not on what is
    // selected.
    switch (id) {
    case kMaterialChoice:
        request.SetEnabled(true);
        request.SetPointer(AsPointer(m_materialChoice));
        break;
    case kMaterialList: {
        request.SetEnabled(true);
        CqvDatabase* database = GetDatabase();
        if (database == nullptr)
            break;
        // The walk visits every entity of the database but counts only materials, so the rows have
        // no gaps.
        std::int32_t item = 0;
        CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (auto* each = dynamic_cast<CsgTexturableColorMaterial*>(it.GetCurrent()))
                request.SetItemText(item++, each->GetName());
        break;
    }
    case kShareTextureImage:
        request.SetBool(m_shareTextureImage);
        break;
    case kOpenMappingEditor:
        request.SetBool(m_openMappingEditor);
        break;
    case kScalePercent:
        request.SetInt(m_textureScaleFactor);
        break;
    // Slider and percent field show the same factor; only the slider is given a range, the one
    // SetKernelValue clamps both to.
    case kScaleSlider:
        request.SetInt(m_textureScaleFactor);
        if (request.AsksForRange())
            request.SetIntRange(1, 99);
        break;
    case kUseUnfold:
        request.SetBool(m_workingOptions.m_useUnfold);
        break;
    case kUseHiddenObjects:
        request.SetBool(m_workingOptions.m_useHiddenObjectsForVisibility);
        request.SetVisible(false);
        break;
    case kKeepFormerSettings:
        request.SetBool(m_workingOptions.m_keepFormerSettingsForAllMaterials);
        // With a single material there are no others to keep settings for, so the option is
        // hidden; its value is still sent.
        if (!m_severalMaterials)
            request.SetVisible(false);
        break;
    case kShotSelection:
        request.SetPointer(AsPointer(m_workingOptions.m_shotSelection));
        break;
    case kCustomSide:
        // Mode 2 is the "Custom" row of kSizeModeList. In the other modes the side and its label
        // are hidden and no value is sent.
        request.SetVisible(m_workingOptions.m_textureSizeMode == 2);
        if (m_workingOptions.m_textureSizeMode == 2)
            request.SetInt(m_workingOptions.m_customSquareSide);
        break;
    case kCustomSideLabel:
        request.SetVisible(m_workingOptions.m_textureSizeMode == 2);
        if (m_workingOptions.m_textureSizeMode == 2)
            request.SetString("Square Size in pixels:");
        break;
    case kSizeMode:
        request.SetPointer(AsPointer(m_workingOptions.m_textureSizeMode));
        break;
    case kSizeModeList:
        // The row numbers are the values kept in m_textureSizeMode and compared elsewhere in this
        // code, so the rows cannot be reordered on their own.
        request.SetItemText(0, "Low");
        request.SetItemText(1, "High");
        request.SetItemText(2, "Custom");
        break;
    case kEstimatedSize: {
        request.SetVisible(true);
        // A negative pixel count is raised to 0 first, because its square root would be NaN, which
        // has no valid conversion to int.
        const double root =
            std::sqrt(static_cast<double>(std::max<std::int32_t>(m_requiredTexturePixels, 0)));
        const std::int32_t mode = m_workingOptions.m_textureSizeMode;
        // Mode 0 halves the side, which is a quarter of the area. For 1000000 required pixels the
        // root is 1000, so "Low" reports 500x500 and "High" 1000x1000. Any other mode reports the
        // custom side as stored, whatever the required pixels.
        const int side = mode == 0   ? static_cast<int>(root * 0.5)
                         : mode == 1 ? static_cast<int>(root)
                                     : m_workingOptions.m_customSquareSide;
        char text[96];
        std::snprintf(text, sizeof text, "Estimated Area: %dx%d pixels", side, side);
        request.SetString(text);
        break;
    }
    default:
        break;
    }

    // Ruler fields are answered only for exactly one selected object. The casts then decide: the
    // label works for any CsgRuler, while coordinates and lengths need a distance ruler and angles
    // an angle ruler.
    if (id >= kRulerLabel && id <= kDistanceZ && one) {
        auto* ruler = dynamic_cast<CsgRuler*>(first);
        auto* distance = dynamic_cast<CsgDistanceRuler*>(first);
        auto* angle = dynamic_cast<CsgAngleRuler*>(first);
        const int distanceUnit = DistanceUnit(preferences);
        const int angleUnit = AngleUnit(preferences);
        if (id == kRulerLabel && ruler != nullptr) {
            request.SetString(ruler->GetName());
        } else if (distance != nullptr && id >= kStartX && id <= kEndZ) {
            // Three start ids are followed by three end ids. For 15000544 the offset is 4: not
            // below 3, so the end point, and 4 % 3 = 1, so its y. Points are stored in the ruler's
            // own space and shown in world space.
            const bool start = id < kStartX + 3;
            const CsgTransformed::Vect world =
                distance->LocalToWorld(start ? distance->GetStartPoint() : distance->GetEndPoint());
            request.SetDouble(Axis(world, (id - kStartX) % 3));
        } else if (angle != nullptr && id == kAngleUnit) {
            request.SetReadOnly(true);
            // A code that is not an angle unit becomes -1 and gives an empty name, so a distance
            // unit's name can never appear beside an angle.
            request.SetString(UnitName(angleUnit >= 7 && angleUnit <= 9 ? angleUnit : -1));
        } else if (angle != nullptr && id == kAngle) {
            request.SetReadOnly(true);
            // Angle unit codes are 7 to 9 of the shared table.
            const double factor = angleUnit >= 7 && angleUnit <= 9 ? kUnits[angleUnit].display : 1.0;
            // The stored angle is in radians: pi / 2 shows as 90 with unit 8 and as 100 with unit
            // 9.
            request.SetDouble(angle->GetAngle() * factor);
        } else if (distance != nullptr && id == kLength) {
            request.SetReadOnly(true);
            request.SetDouble(distance->GetLength() * DistanceDisplayFactor(distanceUnit));
        } else if (distance != nullptr && id == kDistanceUnit) {
            request.SetReadOnly(true);
            request.SetString(UnitName(distanceUnit >= 0 && distanceUnit <= 6 ? distanceUnit : -1));
        } else if (distance != nullptr && id >= kDistanceX && id <= kDistanceZ) {
            request.SetReadOnly(true);
            const int axis = id - kDistanceX;
            // Both ends are taken to world space before subtracting, so the result follows the
            // world axes even for a rotated ruler. World x of 1 and -1.5 gives 2.5, shown as 250
            // in centimetres.
            const double a = Axis(distance->LocalToWorld(distance->GetStartPoint()), axis);
            const double b = Axis(distance->LocalToWorld(distance->GetEndPoint()), axis);
            request.SetDouble(std::fabs(a - b) * DistanceDisplayFactor(distanceUnit));
        }
    }

    switch (id) {
    case kSelectionLabel:
        if (first == nullptr)
            break;
        if (auto* locator = dynamic_cast<CsgLocator*>(first))
            request.SetString(locator->GetName());
        else
            request.SetString(first->GetName());
        break;
    case kFaceCount:
        // The field is hidden for an empty selection and for the coordinate-system object. For
        // other entities that are not meshes the request is left untouched.
        if (first == nullptr || dynamic_cast<CsgWorldSpace*>(first) != nullptr) {
            request.SetVisible(false);
        } else if (auto* mesh = dynamic_cast<CsgMesh*>(first)) {
            request.SetVisible(true);
            const int count = mesh->GetFaceCount();
            char text[48];
            // Gives "NO face" for 0, "1 face" for 1 and "2 faces" for 2.
            if (count == 0)
                std::snprintf(text, sizeof text, "NO face");
            else
                std::snprintf(text, sizeof text, count > 1 ? "%d faces" : "%d face", count);
            request.SetString(text);
        }
        break;
    case kReferenceDistance:
    case kReferenceLabel:
    case kApplyAxes:
    case kResetAxes:
    case kApplyScale:
    case kResetScale: {
        CsgWorldSpace* space = m_worldSpace;
        // Without a coordinate-system object these controls are all hidden, and the distance field
        // still gets a harmless 1.0.
        request.SetVisible(space != nullptr);
        if (id == kReferenceDistance) {
            request.SetDouble(space != nullptr ? space->GetReferenceDistance() *
                                                     DistanceDisplayFactor(DistanceUnit(preferences))
                                               : 1.0);
            break;
        }
        if (space == nullptr)
            break;
        // An exact comparison: any difference between the reference and the scale distance counts
        // as a change still to be applied or reset.
        const bool distanceChanged = space->GetReferenceDistance() != space->GetScaleDistance();
        bool on = false;
        if (id == kReferenceLabel) {
            request.SetString("Distance :");
            break;
        }
        // Applying axes needs a defined orientation, and applying the scale needs a defined scale
        // and a changed distance. Resetting the axes is possible once the transform differs from a
        // default-constructed one or the distance has changed; resetting the scale depends on the
        // distance alone.
        if (id == kApplyAxes)
            on = space->IsOrientationDefined();
        else if (id == kResetAxes)
            on = !(space->GetTransformParams() == CsgTransformParams()) || distanceChanged;
        else if (id == kApplyScale)
            on = space->IsScaleDefined() && distanceChanged;
        else
            on = distanceChanged;
        request.SetEnabled(on);
        request.SetBool(on);
        break;
    }
    case kHideShow: {
        std::vector<CsgTransformed*> objects;
        for (CqvEntity* entity : selection)
            if (CsgTransformed* object = Hideable(entity))
                objects.push_back(object);
        const bool enabled = !objects.empty();
        request.SetEnabled(enabled);
        // The caption names what the command will do. State 0, where all are shown, offers "Hide";
        // hidden or mixed offers "Show". With no hideable object the state is -1, and the enabled
        // test keeps the caption at "Hide". SetKernelValue applies the same test, so caption and
        // effect must be changed together.
        const bool show = HideState(objects) != 0 && enabled;
        request.SetString(show ? qvMessageText(15100201, "S&how\tCtrl+H")
                               : qvMessageText(15100200, "&Hide\tCtrl+H"));
        break;
    }
    case kShowOnlySelected:
        request.SetEnabled(!selection.empty());
        request.SetString(qvMessageText(15100202, "Show &only selected\tCtrl+Shift+H"));
        break;
    case kShowAll:
        request.SetEnabled(true);
        break;
    case kSnapshotName:
        request.SetEnabled(true);
        request.SetString(m_snapshotFileName);
        break;
    case kSnapshotWidth:
        request.SetEnabled(true);
        request.SetInt(m_snapshotWidth);
        break;
    case kSnapshotHeight:
        request.SetEnabled(true);
        request.SetInt(m_snapshotHeight);
        break;
    default:
        break;
    }
}

// Takes a value from a control and applies it. The blocks are tried in order and most return once
// they have handled the id, so their order decides which object receives it. Bad numbers are
// refused or clamped before anything is stored, and ids whose shown value may have changed are
// announced.
void CsgKernel::SetKernelValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    const std::vector<CqvEntity*> selection = SelectedEntities();
    CqvEntity* first = selection.empty() ? nullptr : selection.front();
    const bool one = selection.size() == 1;
    const CqvPreferences* preferences = GetPreferences();
    // Announces ids with all aspects, so that the controls showing them can read their values
    // again through GetKernelValue.
    auto changed = [this](std::initializer_list<std::int32_t> ids) {
        for (std::int32_t each : ids)
            NotifyDataChanged(each, kAllAspects);
    };
    // A number that is not finite is refused; the display is restored.
    auto finite = [&](double value) {
        if (std::isfinite(value))
            return true;
        changed({id});
        return false;
    };
    auto redraw = [this] {
        if (m_scene != nullptr)
            m_scene->RedrawAllViews();
    };

    if (auto* camera = dynamic_cast<CsgCamera*>(first); camera != nullptr && one) {
        CsgTransformParams& transform = camera->GetTransformParams();
        if (id == kFocalLength) {
            if (!finite(request.GetDouble()))
                return;
            // Typing 500 stores 200, and the announcement that follows lets the field show the
            // limited value. The finite test has to come first, since clamp does not stop NaN.
            CsgFreeCamEditor(camera).SetFocalLength(std::clamp(request.GetDouble(), 2.0, 200.0), kFilmHeight);
            changed({kFocalLength});
        } else if (id == kScreenDepth) {
            CqvDatabase* database = GetDatabase();
            // The camera's shot is looked up by the id its editor gives. If there is none, nothing
            // changes, so camera and shot cannot drift apart here.
            CqvShot* shot =
                database != nullptr ? database->GetShot(CsgShotCamEditor(camera).GetShotId()) : nullptr;
            if (shot == nullptr || !finite(request.GetDouble()))
                return;
            shot->SetScreenDepth(request.GetDouble());
            // The getter reads the camera while the document's shot holds the screen depth, so
            // both get the value before the camera is updated from the shot.
            camera->SetFocalDistance(request.GetDouble());
            CsgShotCamEditor(camera).UpdateFromShot(shot);
            MarkDocumentModified();
            redraw();
        } else if (id >= kCameraX && id < kCameraX + 3) {
            if (!finite(request.GetDouble()))
                return;
            // The whole vector is copied, one component replaced and the result written back, so
            // the other two coordinates keep their values.
            CsgTransformed::Vect v = transform.GetTranslation();
            Axis(v, id - kCameraX) = request.GetDouble();
            transform.SetTranslation(v);
            MarkDocumentModified();
            // Announces a change of the scene as a whole rather than of this one field.
            changed({kSceneChangedId});
        } else if (id >= kCameraRotX && id <= kCameraRotZ) {
            if (!finite(request.GetDouble()))
                return;
            CsgTransformed::Vect v = transform.GetRotation();
            Axis(v, id - kCameraRotX) = request.GetDouble() * kRadians;
            transform.SetRotation(v);
            MarkDocumentModified();
            changed({kSceneChangedId});
        } else if (id == kCameraLabel) {
            RenameEntities({camera}, request.GetString());
        }
        return;
    }

    auto* material = dynamic_cast<CsgTexturableColorMaterial*>(first);
    // Ids in this range end here, with or without a selected material, and never reach the
    // switches below.
    if (id >= kMaterialLabel && id <= kMappingFaceGroupList) {
        if (material == nullptr)
            return;
        switch (id) {
        case kMaterialLabel:
            RenameEntities({material}, request.GetString());
            break;
        case kMaterialColor: {
            const unsigned char* c = request.GetColor();
            // Packs the three bytes with the first one lowest: 255, 128, 0 becomes 255 + 128 * 256
            // = 33023.
            material->SetColor(static_cast<std::uint32_t>(c[0]) | static_cast<std::uint32_t>(c[1]) << 8 |
                               static_cast<std::uint32_t>(c[2]) << 16);
            // The rebuild flag is set before the redraw so that this redraw already finds it.
            material->SetNeedsRebuild(true);
            redraw();
            break;
        }
        case kTransparency: {
            const double value = request.GetDouble();
            if (!finite(value))
                return;
            const double clamped = std::clamp(value, 0.0, 1.0);
            material->SetTransparency(clamped);
            // Only a limited value is announced: 1.3 is stored as 1.0 and the field must be
            // corrected, while 0.4 already shows what was stored.
            if (clamped != value)
                changed({kTransparency});
            material->SetNeedsRebuild(true);
            redraw();
            break;
        }
        case kEditTexture:
            if (m_scene != nullptr)
                m_scene->EditTextureExternally();
            break;
        case kReloadTexture:
            if (m_scene != nullptr)
                m_scene->ReloadTextures();
            break;
        case kMappingMesh:
            m_mappingMeshChoice = PointerValue(request);
            break;
        case kMappingFaceGroup:
            m_mappingFaceGroupChoice = PointerValue(request);
            // The scene's highlight follows the choice. GetKernelValue copies the highlight back
            // into the choice, so leaving this out would let an older highlight replace what was
            // just picked.
            if (m_scene != nullptr)
                m_scene->SetHighlightedFaceGroup(m_mappingFaceGroupChoice);
            break;
        default:
            break;
        }
        return;
    }

    switch (id) {
    case kMaterialChoice:
        m_materialChoice = PointerValue(request);
        return;
    case kShareTextureImage:
        m_shareTextureImage = request.GetBool();
        return;
    case kOpenMappingEditor:
        m_openMappingEditor = request.GetBool();
        return;
    case kScalePercent:
        // The typed percent may have been limited, so the field itself is announced along with the
        // slider: 150 becomes 99 in both. The slider case below announces only the percent field.
        m_textureScaleFactor = std::clamp<std::int32_t>(request.GetInt(), 1, 99);
        changed({kScalePercent, kScaleSlider});
        return;
    case kScaleSlider:
        m_textureScaleFactor = std::clamp<std::int32_t>(request.GetInt(), 1, 99);
        changed({kScalePercent});
        return;
    case kUseUnfold:
        m_workingOptions.m_useUnfold = request.GetBool();
        return;
    case kUseHiddenObjects:
        m_workingOptions.m_useHiddenObjectsForVisibility = request.GetBool();
        return;
    case kKeepFormerSettings:
        m_workingOptions.m_keepFormerSettingsForAllMaterials = request.GetBool();
        return;
    case kShotSelection:
        m_workingOptions.m_shotSelection = request.GetParam();
        return;
    case kCustomSide: {
        const std::int64_t side = request.GetInt();
        if (side < 1) {
            changed({kCustomSide});
            return;
        }
        // 64 bits: four times a large side squared overflows 32.
        bool store = 4 * side * side <= static_cast<std::int64_t>(m_largestShotSize);
        // A side passes unasked while four times its square fits the largest shot size. With a
        // size of 2000000, a side of 700 gives 1960000 and is stored; 800 gives 2560000 and the
        // user is asked.
        if (!store) {
            CqvMessagePromptNotifier prompt(
                qvMessageText(15100013, "The indicated texture size exceeds the size of the input images!\n "
                                        "Are you sure you want this size?"),
                CqvMessagePromptNotifier::kIconQuestion, CqvMessagePromptNotifier::kButtonsYesNo);
            Publish(prompt);
            // The answer is read from the notifier right after publishing it. Anything but yes
            // keeps the former side.
            store = prompt.GetAnswer() == CqvMessagePromptNotifier::kYes;
        }
        if (store)
            m_workingOptions.m_customSquareSide = static_cast<std::int32_t>(side);
        changed({kEstimatedSize});
        return;
    }
    case kSizeMode:
        m_workingOptions.m_textureSizeMode = PointerValue(request);
        // The mode decides whether the custom side and its label are visible and how the estimate
        // is computed, so all three are announced.
        changed({kCustomSideLabel, kCustomSide, kEstimatedSize});
        return;
    default:
        break;
    }

    if (id == kRulerLabel && one) {
        if (dynamic_cast<CsgRuler*>(first) != nullptr)
            RenameEntities({first}, request.GetString());
        return;
    }
    if (id >= kStartX && id <= kEndZ && one) {
        auto* ruler = dynamic_cast<CsgDistanceRuler*>(first);
        if (ruler == nullptr || !finite(request.GetDouble()))
            return;
        // Only the typed world coordinate changes: the point's other two stay
        // where they are, whatever the ruler's rotation.
        const bool start = id < kStartX + 3;
        CsgTransformed::Vect world =
            ruler->LocalToWorld(start ? ruler->GetStartPoint() : ruler->GetEndPoint());
        Axis(world, (id - kStartX) % 3) = request.GetDouble();
        // All three local components are written back, because on a rotated ruler one world
        // coordinate can depend on several of them. With a quarter turn about z, a new world x
        // alters the local y.
        const CsgTransformed::Vect local = ruler->WorldToLocal(world);
        if (start) {
            ruler->SetStartX(local.x);
            ruler->SetStartY(local.y);
            ruler->SetStartZ(local.z);
        } else {
            ruler->SetEndX(local.x);
            ruler->SetEndY(local.y);
            ruler->SetEndZ(local.z);
        }
        MarkDocumentModified();
        // The length and the three axis distances are computed from the end points when read, so
        // they are announced although nothing was stored for them.
        changed({kLength, kDistanceX, kDistanceX + 1, kDistanceZ});
        redraw();
        return;
    }

    switch (id) {
    case kSelectionLabel:
        // Every selected entity gets the typed name, although the field shows only that of the
        // first.
        if (!selection.empty())
            RenameEntities(selection, request.GetString());
        break;
    case kReferenceDistance: {
        const double value = request.GetDouble();
        if (m_worldSpace == nullptr)
            break;
        // The lower limit applies to the number as typed, before the unit conversion, so it is
        // 0.01 of whatever unit is displayed.
        if (!std::isfinite(value) || value < 0.01) {
            changed({kReferenceDistance});
            break;
        }
        // Stored in metres: 250 typed in centimetres becomes 2.5. The four buttons are announced
        // because their enabled state depends on this distance.
        m_worldSpace->SetReferenceDistance(value * DistanceInputFactor(DistanceUnit(preferences)));
        changed({kApplyAxes, kResetAxes, kApplyScale, kResetScale});
        break;
    }
    // Both apply ids run the same two calls, ValidateWorldSpace first; likewise the two reset ids
    // share one call.
    case kApplyAxes:
    case kApplyScale:
        if (m_worldSpace == nullptr || m_scene == nullptr)
            break;
        ValidateWorldSpace();
        m_scene->ApplyCoordinateSystem();
        break;
    case kResetAxes:
    case kResetScale:
        if (m_scene != nullptr)
            m_scene->ResetCoordinateSystemTool();
        break;
    case kHideShow: {
        std::vector<CsgTransformed*> objects;
        for (CqvEntity* entity : selection)
            if (CsgTransformed* object = Hideable(entity))
                objects.push_back(object);
        if (objects.empty())
            break;
        // The state is taken before any object changes, so all get the same result. A mixed
        // selection is shown completely, and the next use of the command hides it.
        const bool show = HideState(objects) != 0;
        for (CsgTransformed* object : objects)
            object->SetShown(show);
        // One notifier is published after the loop, when all objects have their new state, not one
        // for each object.
        CsgShowHideTransformedNotifier notifier;
        Publish(notifier);
        break;
    }
    case kShowOnlySelected:
    case kShowAll: {
        CqvDatabase* database = GetDatabase();
        if (database == nullptr)
            break;
        CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next()) {
            CsgTransformed* object = Hideable(it.GetCurrent());
            if (object == nullptr)
                continue;
            // Only hideable objects are touched. "Show all" ignores the selection; the other
            // command hides whatever is not selected, which with an empty selection would be every
            // hideable object. GetKernelValue disables it in that case.
            const bool selected =
                std::find(selection.begin(), selection.end(), it.GetCurrent()) != selection.end();
            object->SetShown(id == kShowAll || selected);
        }
        CsgShowHideTransformedNotifier notifier;
        Publish(notifier);
        break;
    }
    case kSnapshotName:
        m_snapshotFileName = request.GetString();
        changed({kSnapshotName});
        break;
    case kSnapshotWidth:
    case kSnapshotHeight:
        // Sizes below 1 are refused and the field is announced, so it returns to the stored size.
        if (request.GetInt() < 1) {
            changed({id});
            break;
        }
        (id == kSnapshotWidth ? m_snapshotWidth : m_snapshotHeight) = request.GetInt();
        break;
    default:
        break;
    }
}
