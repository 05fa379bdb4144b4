/*
 * Turns digit keys into stored and recalled views and selections. The constructor ties each digit
 * to an action code, and OnKeyUp combines the matched action with the digit's place in its list to
 * reach a slot. Views are kept as camera copies, selections as the mode plus object ids or
 * component indices by mesh id. Because no entity pointers are held, a recall looks everything up
 * again in the scene's database and passes over what has gone. ForgetMeshes reads ids from the
 * meshes, so it has to run while they still exist.
 */
#include "tools/navigation/CtfBookmarkTool.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/CqvMapIterator.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/graph/CsgCamera.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "toolkit/core/CqvEventDescription.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/core/tfToolHost.h"

#include <algorithm>

namespace {

// A digit's place in its list picks the slot. Selection bookmarks count from 1, so '3' has place 2
// and means bookmark 3; views count from 0, so '0' has place 4 and means slot 4.
constexpr char kSelectionDigits[] = {'1', '2', '3', '4', '5'};
// View slots 0 to 4.
constexpr char kViewDigits[] = {'6', '7', '8', '9', '0'};

// The place of the event's digit in the list, -1 when it is none of them.
template <std::size_t N> int DigitIndex(const CqvToolEvent& event, const char (&digits)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (event.IsCharKey(digits[i], true))
            return static_cast<int>(i);
    // The callers need no check of their own: StoreView and RestoreView refuse a negative slot,
    // and for selections -1 + 1 gives bookmark 0, which is refused too.
    return -1;
}

CqvDatabase* Database() {
    CsgScene* scene = GetScene();
    return scene != nullptr ? scene->GetEntityMap() : nullptr;
}

// Stores the indices of a mesh's selected components of one kind.
template <class Component>
void StoreComponents(CsgMesh& mesh, CtfSelectionBookmark::ComponentMap& map,
                     void (CsgMesh::*selected)(CqvCollection<Component*>&),
                     int (CsgMesh::*indexOf)(const Component*)) {
    CqvCollection<Component*> components;
    (mesh.*selected)(components);
    // The map entry is created inside the loop, so a mesh without selected components leaves no
    // key behind.
    for (int i = 0; i < components.GetCount(); ++i)
        map[mesh.GetId()].push_back((mesh.*indexOf)(components[i]));
}

// The stored components that still exist, as two parallel lists.
template <class Component>
void CollectComponents(CqvDatabase& database, const CtfSelectionBookmark::ComponentMap& map,
                       Component* (CsgMesh::*get)(int), CqvCollection<CsgMesh*>& meshes,
                       CqvCollection<int>& indices) {
    for (const auto& [id, stored] : map) {
        // The id may by now belong to nothing or to something other than a mesh; the cast covers
        // both and the rest of the bookmark is still recalled.
        auto* mesh = dynamic_cast<CsgMesh*>(database.GetEntity(id));
        if (mesh == nullptr)
            continue;
        for (int index : stored) {
            if (index >= 0 && (mesh->*get)(index) != nullptr) {
                // The mesh is added once per component so that both lists stay in step: mesh A
                // with components 4 and 7 gives A, A beside 4, 7.
                meshes.Add(mesh);
                indices.Add(index);
            }
        }
    }
}

} // namespace

CtfBookmarkTool::CtfBookmarkTool() {
    for (std::int32_t i = 0; i < 5; ++i) {
        // Storing and recalling share the digit and differ only in the modifier, so the action
        // code, not the key, tells OnKeyUp which of the two is meant.
        AddBinding(kStoreSelection, CqvEventDescription(kSelectionDigits[i], CqvToolEvent::kCtrl));
        AddBinding(kStoreView, CqvEventDescription(kViewDigits[i], CqvToolEvent::kCtrl));
        AddBinding(kRestoreSelection, CqvEventDescription(kSelectionDigits[i], 0));
        AddBinding(kRestoreView, CqvEventDescription(kViewDigits[i], 0));
    }
    SetDrawsInAllPanes(true);
    SetDrawsWhenInactive(true);
}

CtfBookmarkTool::~CtfBookmarkTool() = default;

void CtfBookmarkTool::OnKeyUp(const CqvToolEvent& event) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    switch (GetMatchedAction()) {
    case kStoreView:
        // Only the view actions need a 3D view under the event; selections belong to the scene and
        // work from other panes as well.
        if (view != nullptr)
            StoreView(DigitIndex(event, kViewDigits), view);
        break;
    case kRestoreView:
        if (view != nullptr)
            RestoreView(DigitIndex(event, kViewDigits), view);
        break;
    case kStoreSelection:
        StoreSelection(DigitIndex(event, kSelectionDigits) + 1);
        break;
    case kRestoreSelection:
        RestoreSelection(DigitIndex(event, kSelectionDigits) + 1);
        break;
    default:
        break;
    }
}

void CtfBookmarkTool::StoreView(int slot, Ctf3DView_Itf* view) {
    CsgCamera* camera = view != nullptr ? view->GetWorkingCamera() : nullptr;
    if (slot < 0 || slot >= kViewSlots || camera == nullptr)
        return;
    std::unique_ptr<CsgCamera>& stored = m_views[static_cast<std::size_t>(slot)];
    // The camera is allocated on the first store and assigned to afterwards, so a pointer from
    // GetViewBookmark stays valid and shows the newer view after another store.
    if (stored == nullptr)
        stored = std::make_unique<CsgCamera>();
    *stored = *camera;
}

void CtfBookmarkTool::RestoreView(int slot, Ctf3DView_Itf* view) {
    CsgCamera* camera = view != nullptr ? view->GetWorkingCamera() : nullptr;
    if (slot < 0 || slot >= kViewSlots || camera == nullptr)
        return;
    const std::unique_ptr<CsgCamera>& stored = m_views[static_cast<std::size_t>(slot)];
    // A slot that was never stored leaves the view as it is, without a redraw.
    if (stored == nullptr)
        return;
    *camera = *stored;
    view->Redraw();
}

const CsgCamera* CtfBookmarkTool::GetViewBookmark(int slot) const {
    return slot >= 0 && slot < kViewSlots ? m_views[static_cast<std::size_t>(slot)].get() : nullptr;
}

const CtfSelectionBookmark* CtfBookmarkTool::GetSelectionBookmark(int bookmark) const {
    return bookmark >= 1 && bookmark <= 5 ? &m_selections[static_cast<std::size_t>(bookmark)] : nullptr;
}

void CtfBookmarkTool::StoreSelection(int bookmark) {
    CsgScene* scene = GetScene();
    if (bookmark < 1 || bookmark > 5 || scene == nullptr)
        return;
    CtfSelectionBookmark& b = m_selections[static_cast<std::size_t>(bookmark)];
    // The old content goes before anything is collected, so storing with nothing selected empties
    // the bookmark. It also keeps a bookmark to one kind of content, on which ForgetMeshes relies.
    b.Clear();
    b.mode = scene->GetSelectionMode();
    if (b.mode == CsgScene::kObjectMode || b.mode == CsgScene::kLocatorMode) {
        CqvCollection<CqvEntity*> selected;
        scene->GetSelectedEntities(selected);
        for (int i = 0; i < selected.GetCount(); ++i)
            if (auto* object = dynamic_cast<CsgTransformed*>(selected[i]))
                b.objectIds.push_back(object->GetId());
        return;
    }
    CqvDatabase* database = Database();
    if (database == nullptr || b.mode < CsgScene::kVertexMode || b.mode > CsgScene::kFaceMode)
        return;
    // Selected components are asked of each mesh in turn, so the whole database is walked; one
    // bookmark can span several meshes.
    CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next()) {
        auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent());
        if (mesh == nullptr)
            continue;
        if (b.mode == CsgScene::kVertexMode)
            StoreComponents<CqvVertex>(*mesh, b.vertices, &CsgMesh::GetSelectedVertices, &CsgMesh::IndexOfVertex);
        else if (b.mode == CsgScene::kEdgeMode)
            StoreComponents<CqvEdge>(*mesh, b.edges, &CsgMesh::GetSelectedEdges, &CsgMesh::IndexOfEdge);
        else
            StoreComponents<CqvFace>(*mesh, b.faces, &CsgMesh::GetSelectedFaces, &CsgMesh::IndexOfFace);
    }
}

void CtfBookmarkTool::RestoreSelection(int bookmark) {
    if (bookmark < 1 || bookmark > 5)
        return;
    const CtfSelectionBookmark& b = m_selections[static_cast<std::size_t>(bookmark)];
    CsgScene* scene = GetScene();
    CqvDatabase* database = Database();
    // The last branch below treats whatever is not object, locator, face or edge mode as vertices,
    // so a mode outside the range has to stop here.
    if (b.mode < CsgScene::kVertexMode || b.mode > CsgScene::kLocatorMode || scene == nullptr ||
        database == nullptr)
        return;
    scene->SetSelectionMode(b.mode);
    CsgKernel* kernel = GetSceneKernel();
    // Codes passed to SetToolChoice at the end: 0 objects, 1 faces, 2 edges, 3 vertices, 4
    // locators.
    std::int32_t type = 0;
    if (b.mode == CsgScene::kObjectMode || b.mode == CsgScene::kLocatorMode) {
        CqvCollection<CqvEntity*> objects;
        for (std::int32_t id : b.objectIds)
            if (auto* object = dynamic_cast<CsgTransformed*>(database->GetEntity(id)))
                objects.Add(object);
        // When none of the stored objects is left, no new selection is made, yet the selection
        // mode and type still change to the bookmark's.
        if (objects.GetCount() > 0 && kernel != nullptr)
            kernel->NewTransformedSelection(objects);
        type = b.mode == CsgScene::kObjectMode ? 0 : 4;
    } else {
        CqvCollection<CsgMesh*> meshes;
        CqvCollection<int> indices;
        if (b.mode == CsgScene::kFaceMode) {
            CollectComponents<CqvFace>(*database, b.faces, &CsgMesh::GetFace, meshes, indices);
            if (meshes.GetCount() > 0 && kernel != nullptr)
                kernel->NewFacesSelection(meshes, indices);
            type = 1;
        } else if (b.mode == CsgScene::kEdgeMode) {
            CollectComponents<CqvEdge>(*database, b.edges, &CsgMesh::GetEdge, meshes, indices);
            if (meshes.GetCount() > 0 && kernel != nullptr)
                kernel->NewEdgesSelection(meshes, indices);
            type = 2;
        } else {
            CollectComponents<CqvVertex>(*database, b.vertices, &CsgMesh::GetVertex, meshes, indices);
            if (meshes.GetCount() > 0 && kernel != nullptr)
                kernel->NewVerticesSelection(meshes, indices);
            type = 3;
        }
    }
    // Writes the document's selection type and reports it changed.
    SetToolChoice(kSelectionTypeId, type);
}

void CtfBookmarkTool::ForgetMeshes(const CqvCollection<CsgMesh*>& meshes) {
    for (int m = 0; m < meshes.GetCount(); ++m) {
        const CsgMesh* mesh = meshes[m];
        if (mesh == nullptr)
            continue;
        const std::int32_t id = mesh->GetId();
        for (std::size_t k = 1; k <= 5; ++k) {
            CtfSelectionBookmark& b = m_selections[k];
            const auto found = std::find(b.objectIds.begin(), b.objectIds.end(), id);
            if (found != b.objectIds.end()) {
                b.objectIds.erase(found);
                // Goes on to the next bookmark: one that held the id as an object has no component
                // entries, since StoreSelection fills one kind only.
                continue;
            }
            // Erasing by key does nothing when the mesh is absent, so the mode need not be looked
            // at.
            b.faces.erase(id);
            b.edges.erase(id);
            b.vertices.erase(id);
        }
    }
}
