// The enable, check and radio state of the handler's commands, recomputed
// from the document, its scene and the active view at every request; every
// request also tells the workflow tabs what the document holds.
#include "app/commands/CtfCommandHandler.h"

#include "app/views/Ctf3DView.h"
#include "app/shell/CtfDoc.h"
#include "app/shell/CtfScene.h"
#include "app/kernels/CtfWorkFlowCtrlNotifier.h"
#include "app/kernels/CtfkTessaformKernel.h"
#include "database/shots/CqvCamera.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "kernel/data/CqvPublisher.h"
#include "scene/graph/CsgCamera.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgFileTextureExtracted.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgRuler.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgWorldSpace.h"
#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/toolbars/CtkControlBar.h"
#include "toolkit/toolbars/CtkWndBar.h"
#include "tools/manipulators/CtfCameronutManip.h"
#include "tools/manipulators/CtfManipTransformGeneral.h"
#include "tools/core/tfToolHost.h"

#include <vector>

namespace {

// Element kinds of the selection (top byte of an element id).
constexpr int kKindShot = 1;
constexpr int kKindCameraDevice = 3;
constexpr int kKindEntity = 4;
constexpr int kKindLocator = 5;
constexpr int kKindConstraint = 8;

// A missing bar counts as not shown. isHidden() reports the bar's own hidden state, so a bar that
// is merely inside an invisible window still counts as shown.
bool Shown(const QWidget* bar) {
    return bar != nullptr && !bar->isHidden();
}

// The cast yields null for a null entity as well as for another type, so callers can pass any
// entity and test only the result.
CsgTexturableColorMaterial* TexturedMaterial(CqvEntity* entity) {
    auto* material = dynamic_cast<CsgTexturableColorMaterial*>(entity);
    return material != nullptr && material->GetTexturableColor().IsTextured() ? material : nullptr;
}

// A panorama, or a still shot whose camera is calibrated.
bool IsCalibratedShot(CqvShot* shot) {
    // Shots of any type other than kNoType and kPlane count without a look at their camera; these
    // two types go on to the test below.
    const int type = shot->GetType();
    if (type != CqvShot::kNoType && type != CqvShot::kPlane)
        return true;
    // A sequence of two or more frames fails here even when its camera is calibrated.
    return shot->GetFrameCount() <= 1 && shot->GetCamera().IsCalibrated();
}

// A snapshot for one request, built on the stack by UpdateCommandState. Its pointers are borrowed
// from the database and must not be kept past the request.
struct Context {
    std::vector<CsgMesh*> meshes; // selected, rulers excepted, in selection order
    // Rulers are included here, so this list can be filled while meshes is empty.
    std::vector<CqvEntity*> entities;
    // Asked from the database by kind, so it can be true with no entities at all, for instance
    // when only a shot is selected.
    bool anySelected = false; // of the five kinds
    bool worldSpaceSelected = false;
    bool locatorSelected = false;
    bool hasShots = false;
    bool shotView = false;
    bool hasMesh = false;
    bool selMesh = false;
    bool hasLocator = false;
    bool selLocator = false;
    bool hasCamera = false;
    bool selCamera = false;
    bool selRuler = false;
    bool viewLocked = false;
    bool calibrated = false;
    bool cameraDeviceReady = false; // some shot has a calibrated camera

    // An empty selection answers false, not the usual vacuous true, because the result goes
    // straight into enabling a command that needs a mesh to work on.
    template <class Test> bool EveryMesh(Test test) const {
        if (meshes.empty())
            return false;
        for (CsgMesh* mesh : meshes)
            if (!test(mesh))
                return false;
        return true;
    }
    template <class Test> bool SomeMesh(Test test) const {
        for (CsgMesh* mesh : meshes)
            if (test(mesh))
                return true;
        return false;
    }
};

// Expects a fresh Context: the lists are appended to and several flags are only ever or-ed, so
// values from an earlier request would stick.
void Gather(Context& c, CqvDatabase& db, CtfScene& scene, Ctf3DView& view) {
    for (int kind : {kKindEntity, kKindShot, kKindLocator, kKindCameraDevice, kKindConstraint})
        c.anySelected = c.anySelected || db.HasSelection(kind);
    if (db.HasSelection(kKindEntity)) {
        for (auto it = db.GetSelection(kKindEntity); !it.IsDone(); it.Next()) {
            CqvEntity* entity = db.GetEntity(*it.GetCurrent());
            // A selected id that resolves to no entity is dropped here, though its kind has
            // already set anySelected.
            if (entity == nullptr)
                continue;
            c.entities.push_back(entity);
            auto* mesh = dynamic_cast<CsgMesh*>(entity);
            // A ruler passes the mesh cast too and has to be tested out. Two meshes and one ruler
            // selected give three entities but two meshes.
            if (mesh != nullptr && dynamic_cast<CsgRuler*>(mesh) == nullptr)
                c.meshes.push_back(mesh);
            c.locatorSelected = c.locatorSelected || dynamic_cast<CsgLocator*>(entity) != nullptr;
            c.worldSpaceSelected = c.worldSpaceSelected || dynamic_cast<CsgWorldSpace*>(entity) != nullptr;
        }
    }
    for (auto it = db.GetShotIterator(); !it.IsDone(); it.Next()) {
        CqvShot* shot = it.GetCurrent();
        if (shot == nullptr)
            continue;
        c.hasShots = true;
        c.calibrated = c.calibrated || IsCalibratedShot(shot);
        // Looser and stricter than calibrated at once: a 50-frame plane shot with a calibrated
        // camera sets this flag but not calibrated, while a panorama with an uncalibrated camera
        // does the reverse.
        c.cameraDeviceReady = c.cameraDeviceReady || shot->GetCamera().IsCalibrated();
    }
    const CsgCamera* camera = view.GetCamera();
    // The view's own camera must be locked but not positioned; a view without a camera is not a
    // shot view.
    c.shotView = camera != nullptr && camera->IsLocked() && !camera->IsPositioned();
    c.hasMesh = scene.HasMeshes();
    c.selMesh = scene.HasSelectedMeshes();
    c.hasLocator = scene.HasLocators();
    c.selLocator = scene.HasSelectedLocators();
    c.hasCamera = scene.HasCameras();
    c.selCamera = scene.HasSelectedCameras();
    c.selRuler = scene.HasSelectedRulers();
    c.viewLocked = view.IsViewLocked();
}

// Among the saved entities in id order, a selected textured colour material
// whose texture was extracted from the shots.
bool HasSelectedExtractedTexture(CqvDatabase& db) {
    // Walks all entities of the database, not the selection list, so the flag and selection tests
    // must both pass before the material is looked at. The first match ends the walk.
    for (auto it = db.GetEntityIterator(); !it.IsDone(); it.Next()) {
        CqvEntity* entity = it.GetCurrent();
        if (entity == nullptr || !entity->TestFlag(CqvEntity::kDocumentContent) || !entity->IsSelected())
            continue;
        if (CsgTexturableColorMaterial* material = TexturedMaterial(entity))
            if (dynamic_cast<CsgFileTextureExtracted*>(material->GetTexturableColor().GetTexture()) !=
                nullptr)
                return true;
    }
    return false;
}

bool CanReloadModifiedImage(const Context& c, CsgKernel* kernel) {
    if (c.entities.empty() || kernel == nullptr)
        return false;
    // Only the first selected entity decides. If it is not a textured colour material the answer
    // is false, whatever else is selected.
    CsgTexturableColorMaterial* material = TexturedMaterial(c.entities.front());
    if (material == nullptr)
        return false;
    auto* texture = dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture());
    // The texture must be a file texture whose path equals the one the kernel gives for this
    // material; a texture that reads from any other path does not qualify.
    return texture != nullptr && texture->GetPath() == kernel->GetTextureFilePath(material);
}

bool FirstHasSelectedFace(const Context& c) {
    if (c.entities.empty())
        return false;
    // Unlike the meshes list, this cast lets a ruler through, so a ruler selected first is the one
    // asked for its faces.
    auto* mesh = dynamic_cast<CsgMesh*>(c.entities.front());
    if (mesh == nullptr)
        return false;
    CqvCollection<CqvFace*> faces;
    mesh->GetSelectedFaces(faces);
    return faces.GetCount() > 0;
}

} // namespace

// True means the state was settled here; false means the caller still has to find it elsewhere.
// value matters only to targets 8000057, 8000058 and 8000062.
bool CtfCommandHandler::UpdateCommandState(std::int32_t target, std::int32_t value) {
    CtfDoc* doc = GetDocument();
    auto* view = dynamic_cast<Ctf3DView*>(::GetActive3DView());
    if (doc == nullptr || view == nullptr || doc->GetScene() == nullptr)
        return false;
    CqvDatabase* db = doc->GetKernel().CqvKernel::GetDatabase();
    if (db == nullptr)
        return false;
    CtfScene& scene = *doc->GetScene();
    Context c;
    Gather(c, *db, scene, *view);

    // Published before the switch, so targets that end in the default case send it too. A request
    // that returned above, for lack of a document, 3D view, scene or database, sends nothing.
    CtfWorkFlowCtrlNotifier workflow(c.hasShots, c.hasMesh, c.calibrated);
    CqvPublisher::Publish(workflow);

    auto enable = [this](bool on) {
        Enable(on);
        return true;
    };
    // Toggles stay enabled in both positions, so a hidden bar can be brought back.
    auto check = [this](bool on) {
        Enable(true);
        SetCheck(on ? 1 : 0);
        return true;
    };
    auto disableUnless = [this](bool on) {
        // A rule that leaves the state to the data server unless it disables.
        if (on)
            return false;
        Enable(false);
        return true;
    };
    const bool meshSelected = !c.meshes.empty();
    const bool looksThrough = view->LooksThroughCamera();
    const bool ownCameraLocked = view->GetCamera() != nullptr && view->GetCamera()->IsLocked();
    // The cast is unchecked and relies on the document's kernel being a CtfkTessaformKernel.
    CsgKernel* sceneKernel = static_cast<CtfkTessaformKernel&>(doc->GetKernel()).GetSceneKernel();

    switch (target) {
    case 32777:
    case 32788:
    case 32820:
        return enable(c.calibrated);
    case 32787:
        return check(Shown(GetSceneBrowserBar()));
    case 32883:
        return check(Shown(GetToolPropertiesBar()));
    case 32886:
        return check(Shown(GetAssistantBar()));
    case 32887:
        return check(Shown(GetDisplayBar()));
    case 32966:
        return check(Shown(GetObjectPropertiesBar()));
    case 32934: {
        CgdWidget* bar = GetWorkflowBar();
        return check(bar != nullptr && bar->IsVisible());
    }
    case 32789:
        // Rulers are not counted: one mesh and one ruler leave the command disabled.
        return enable(c.meshes.size() >= 2);
    case 32802:
    case 32803:
    case 32805:
    case 32891:
    case 32892:
    case 32893:
    case 32894:
    case 32914:
    case 32938:
    case 32939:
    case 32940:
        return enable(meshSelected);
    case 32806:
    case 32807:
    case 32843:
    case 32895:
        // Each selected mesh needs a selected edge. With two meshes and edges picked on only one,
        // the commands are disabled.
        return enable(c.EveryMesh([](CsgMesh* m) { return m->HasSelectedEdges(); }));
    case 32831:
    case 32832:
    case 32833:
    case 32834:
        return enable(c.EveryMesh([](CsgMesh* m) { return m->HasSelectedFaces(); }));
    case 32878:
    case 32879:
    case 32880:
        // The three consecutive ids stand for orientation modes 0 to 2: target 32879 gives 1 and
        // gets the radio mark only in mode 1. The three ids must stay consecutive and in mode
        // order.
        SetRadio(false);
        SetRadio(CtfManipTransformGeneral::GetOrientationMode() == target - 32878);
        return enable(c.EveryMesh([](CsgMesh* m) {
            return m->HasSelectedFaces() || m->HasSelectedEdges() || m->HasSelectedVertices();
        }));
    case 32809:
        return enable(scene.HasSelectedTexturedMaterial() || scene.HasSelectedUntexturedMaterial());
    case 32812:
    case 32846:
    case 32847:
    case 32882:
    case 32890:
    case 32932:
    case 32933:
    case 32971:
    case 32985:
    case 32909:
    case 32910:
    case 32911:
    case 32912:
    case 32984:
        return enable(true);
    case 32813: {
        bool textured = false;
        for (CqvEntity* entity : c.entities)
            textured = textured || TexturedMaterial(entity) != nullptr;
        // The database walk runs only once the selection is known to hold a textured material.
        return enable(textured && HasSelectedExtractedTexture(*db));
    }
    case 32814:
    case 32816:
    case 32955:
    case 32958:
        return enable(scene.CanLoadSelectedTexture());
    case 32817:
        return enable(scene.CanLoadLeadingTexture());
    case 32815:
        return enable(CanReloadModifiedImage(c, sceneKernel));
    case 32818:
        return enable(FirstHasSelectedFace(c));
    case 32822:
        // Needs an actual entity, so a selection of shots alone is not enough; the next group
        // accepts any of the five kinds.
        return enable(!c.worldSpaceSelected && !c.entities.empty() && !c.selRuler && !c.selLocator);
    case 32823:
    case 32915:
    case 32916:
    case 32937:
    case 32957:
        return enable(!c.worldSpaceSelected && c.anySelected);
    case 32835:
        // The check mark follows the view lock even while the command is disabled, which is why
        // the check helper, which always enables, is not used.
        Enable(!c.shotView && looksThrough);
        SetCheck(c.viewLocked ? 1 : 0);
        return true;
    case 32881: {
        const CsgCamera* through = view->GetLookedThroughCamera();
        return enable(!c.shotView && looksThrough && through != nullptr && through->IsLocked() &&
                      !c.viewLocked);
    }
    case 32836:
    case 32907:
    case 32908:
        return enable(c.viewLocked && ownCameraLocked);
    case 32837:
    case 32838:
        // In a shot view only locators count. Elsewhere meshes count too, and cameras as long as
        // the view is not locked.
        return enable(c.shotView ? c.selLocator
                                 : c.selMesh || c.selLocator || (c.selCamera && !c.viewLocked));
    case 32839:
        // The same rule as above, applied to what the scene contains instead of what is selected.
        return enable(c.shotView ? c.hasLocator
                                 : c.hasMesh || c.hasLocator || (c.hasCamera && !c.viewLocked));
    case 32854:
        return enable(c.hasMesh || c.hasLocator || c.hasCamera);
    case 32953:
    case 32967:
        return enable(c.hasMesh || c.hasLocator);
    case 32871:
        return enable(c.cameraDeviceReady);
    case 32913: {
        Enable(true);
        // Without a gizmo the check mark is left as it was.
        if (CtfCameronutManip* gizmo = scene.GetCameraGizmo())
            SetCheck(gizmo->IsVisible() ? 1 : 0);
        return true;
    }
    case 32948:
    case 32975:
        return enable(c.selLocator);
    case 32981:
        return enable(c.selLocator && c.calibrated);
    case 32976:
        return enable(meshSelected);
    case 32978:
        // One mesh with a selected face is enough here, unlike 32831 to 32834, where each selected
        // mesh needs one.
        return enable(c.SomeMesh([](CsgMesh* m) { return m->HasSelectedFaces(); }));
    case 32968:
        return enable(c.SomeMesh([](CsgMesh* m) { return m->HasSelectedFaces(); }) &&
                      scene.CanLoadLeadingTexture());
    case 8000057:
        // Comes before the value is read: without calibration each item of this target is
        // disabled.
        if (!c.calibrated)
            return enable(false);
        // With value 3 and neither a mesh nor a selected locator, the item is disabled and the
        // answer is true. Once the scene has a mesh, the answer is false and the state is decided
        // elsewhere.
        if (value >= 1 && value <= 5)
            return disableUnless(c.hasMesh || c.locatorSelected);
        if (value == 6 || value == 7 || value == 10)
            return disableUnless(c.hasMesh);
        if (value == 11)
            return disableUnless(c.locatorSelected);
        if (value == 13 || value == 14)
            return disableUnless(c.hasShots);
        return false;
    case 8000062:
        // Values 3 and 2 are answered before the fall-through, so they do not depend on
        // calibration.
        if (value == 3)
            return enable(meshSelected);
        if (value == 2)
            return enable(c.hasShots && meshSelected);
        // Only 0 and 1 go on to the calibration rule below. When calibrated they end in false,
        // since the value 6 tested there cannot arrive from here.
        if (value != 0 && value != 1)
            return false;
        [[fallthrough]];
    case 8000058:
        if (!c.calibrated)
            return enable(false);
        if (value == 6)
            return enable(true);
        return false;
    case 8000061:
        return disableUnless(c.hasShots);
    case 8000064:
    case 8000065:
    case 8000066:
    case 8000067:
        // Clears any check or radio mark left on the item before enabling it.
        SetCheck(0);
        SetRadio(false);
        return enable(true);
    default:
        return false;
    }
}
