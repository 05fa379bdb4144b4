// The commands that change what is selected: the faces of a face group or of
// the selected materials, the faces sharing a selected face's material, the
// textured faces taken out of the selection, the materials of the selected
// faces, the selection tool's edge helpers and the selection kind.
#include "app/commands/CtfCommandHandler.h"

#include "app/shell/CtfDoc.h"
#include "app/shell/CtfScene.h"
#include "database/document/CqvDatabase.h"
#include "database/elements/ElementIds.h"
#include "mesh/CqvFace.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/drawing/CsgMaterial.h"
#include "scene/objects/CsgMesh.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "tools/selection/CtfSelectionTool.h"
#include "tools/manipulators/CtfToolController.h"

#include <functional>

namespace {

// Null when no tool is registered under this name or it has another type; callers must test for
// it.
CtfSelectionTool* SelectionToolOf(CtfDoc& doc) {
    return dynamic_cast<CtfSelectionTool*>(doc.GetToolController().FindTool("CtfSelectionTool"));
}

// Tells only whether the database holds at least one entity of any type, not whether something is
// selected.
bool HasSceneEntities(CtfDoc& doc) {
    CqvDatabase* database = doc.GetKernel().CqvKernel::GetDatabase();
    if (database == nullptr)
        return false;
    CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
    it.First();
    return !it.IsDone();
}

bool InFaceMode(CtfDoc& doc) {
    CtfScene* scene = doc.GetScene();
    return scene != nullptr && scene->GetSelectionMode() == CsgScene::kFaceMode;
}

// The selected meshes in id order with their selected faces, up to the first
// selected mesh without a selected face: the walk ends there.
void WalkSelectedFaces(CtfDoc& doc, const std::function<void(CsgMesh&, const CqvCollection<CqvFace*>&)>& visit) {
    const CqvCollection<CsgMesh*> meshes = static_cast<CsgKernel&>(doc.GetKernel()).GetDocumentMeshes(true);
    for (int i = 0; i < meshes.GetCount(); ++i) {
        CqvCollection<CqvFace*> faces;
        meshes[i]->GetSelectedFaces(faces);
        // With faces selected on the first and third mesh but not the second, only the first is
        // visited. A visitor therefore never gets an empty list and may read element 0.
        if (faces.GetCount() == 0)
            return;
        visit(*meshes[i], faces);
    }
}

// The two parallel lists the kernel's face selections take.
struct FaceList {
    // Entry k of one list belongs to entry k of the other, so a mesh is repeated for each of its
    // faces: faces 4 and 7 of one mesh give that mesh twice and the indices 4 and 7.
    CqvCollection<CsgMesh*> meshes;
    CqvCollection<int> indices;

    void Add(CsgMesh& mesh, const CqvCollection<CqvFace*>& faces) {
        for (int k = 0; k < faces.GetCount(); ++k)
            Add(mesh, faces[k]);
    }
    void Add(CsgMesh& mesh, CqvFace* face) {
        // Both lists must grow together; adding to one alone would pair later faces with the wrong
        // mesh.
        meshes.Add(&mesh);
        indices.Add(mesh.IndexOfFace(face));
    }
};

void RedrawViews(CtfDoc& doc) {
    if (CtfScene* scene = doc.GetScene())
        scene->RedrawAllViews();
}

} // namespace

// Replaces the selection with the faces of the highlighted group or, without one, of the selected
// materials. It searches all the document's meshes, selected or not, and needs no face mode
// because it switches the selection kind itself.
void CtfCommandHandler::SelectAssignedFaces() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CtfScene* scene = doc->GetScene();
    CqvDatabase* database = doc->GetKernel().CqvKernel::GetDatabase();
    if (scene == nullptr || database == nullptr)
        return;
    CsgKernel& kernel = doc->GetKernel();
    const CqvCollection<CsgMesh*> meshes = kernel.GetDocumentMeshes(false);
    FaceList found;
    const std::int32_t group = scene->GetHighlightedFaceGroup();
    // -1 means no group is highlighted. A highlighted group wins, and the selected materials are
    // then not looked at.
    if (group != -1) {
        for (int i = 0; i < meshes.GetCount(); ++i) {
            CqvCollection<CqvFace*> faces;
            meshes[i]->GetFacesOfGroup(group, faces);
            found.Add(*meshes[i], faces);
        }
    } else {
        CqvDequeIterator<std::int32_t> it = database->GetSelection(kEntityKind);
        for (it.First(); !it.IsDone(); it.Next()) {
            auto* material = dynamic_cast<CsgMaterial*>(database->GetEntity(*it.GetCurrent()));
            // Meshes and other entities in the selection are passed over.
            if (material == nullptr)
                continue;
            for (int i = 0; i < meshes.GetCount(); ++i) {
                CqvCollection<CqvFace*> faces;
                scene->GetMeshFacesOfMaterial(meshes[i], material, faces);
                found.Add(*meshes[i], faces);
            }
        }
    }
    // With no face found, the selection, its kind and the active tool all stay as they were.
    if (found.meshes.GetCount() == 0)
        return;
    kernel.NewFacesSelection(found.meshes, found.indices);
    // The selection tool gets its kind before it is activated, and the manipulator is put away
    // first.
    SetSelectionKind(1);
    CtfToolController& tools = doc->GetToolController();
    tools.ShowManipulator(CtfToolController::kNone);
    tools.ActivateTool("CtfSelectionTool");
}

// Works mesh by mesh: the faces gathered on a mesh depend on that mesh's own selected faces, and
// the result over all visited meshes becomes one new selection.
void CtfCommandHandler::SelectSameMaterial() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr || !InFaceMode(*doc) || !HasSceneEntities(*doc))
        return;
    FaceList found;
    WalkSelectedFaces(*doc, [&found](CsgMesh& mesh, const CqvCollection<CqvFace*>& selected) {
        // Only the first selected face of the mesh sets the materials to match; if three faces
        // with different materials are selected, the other two have no say.
        const CqvCollection<int> groups = selected[0]->GetMaterialIds();
        if (groups.GetCount() > 0) {
            for (int g = 0; g < groups.GetCount(); ++g) {
                CqvCollection<CqvFace*> faces;
                mesh.GetFacesOfGroup(groups[g], faces);
                found.Add(mesh, faces);
            }
        } else {
            // A first face without material ids matches the mesh's faces that have no material, so
            // bare faces can be gathered as well.
            CqvEntityList<CqvFace>& faces = mesh.GetFaces();
            for (int k = 0; k < faces.GetCount(); ++k)
                if (faces[k]->HasNoMaterial())
                    found.Add(mesh, faces[k]);
        }
    });
    static_cast<CsgKernel&>(doc->GetKernel()).NewFacesSelection(found.meshes, found.indices);
    RedrawViews(*doc);
}

// The faces are collected during the walk and deselected afterwards in a single call, so the
// selection does not change while it is being read.
void CtfCommandHandler::RemoveTexturedFaces() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr || !InFaceMode(*doc) || !HasSceneEntities(*doc))
        return;
    FaceList textured;
    WalkSelectedFaces(*doc, [&textured](CsgMesh& mesh, const CqvCollection<CqvFace*>& selected) {
        // The test is for a material, not for a texture: a selected face with a plain material is
        // taken out too.
        for (int k = 0; k < selected.GetCount(); ++k)
            if (!selected[k]->HasNoMaterial())
                textured.Add(mesh, selected[k]);
    });
    // A deselection of nothing would still be an undo step.
    if (textured.meshes.GetCount() > 0)
        static_cast<CsgKernel&>(doc->GetKernel()).EditFacesSelection(textured.meshes, textured.indices, false);
    RedrawViews(*doc);
}

// Goes from each selected face to its group ids, from a group to the id of its owner, and from
// there to the material entity. The textured materials found replace the selection of faces.
void CtfCommandHandler::SelectLinkedMaterial() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr || !InFaceMode(*doc) || !HasSceneEntities(*doc))
        return;
    CtfScene* scene = doc->GetScene();
    CsgKernel& kernel = doc->GetKernel();
    CqvCollection<CqvEntity*> materials;
    WalkSelectedFaces(*doc, [&](CsgMesh&, const CqvCollection<CqvFace*>& selected) {
        for (int k = 0; k < selected.GetCount(); ++k) {
            const CqvCollection<int> groups = selected[k]->GetMaterialIds();
            for (int g = 0; g < groups.GetCount(); ++g) {
                const int owner = scene->GetFaceGroupOwner(groups[g]);
                // An owner that is missing or is not a texturable colour material gives null and
                // is skipped.
                auto* material = dynamic_cast<CsgTexturableColorMaterial*>(kernel.FindEntity(owner));
                // Nothing here filters repeats: two selected faces of the same group add their
                // material twice.
                if (material != nullptr && material->GetTexturableColor().IsTextured())
                    materials.Add(material);
            }
        }
    });
    kernel.NewTransformedSelection(materials);
    RedrawViews(*doc);
}

// Returns 0 only when the document or the selection tool is missing. An unknown command id changes
// no edges but still redraws and returns 1.
int CtfCommandHandler::ExtendEdgeSelection(std::int32_t commandId) {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return 0;
    CtfSelectionTool* tool = SelectionToolOf(*doc);
    if (tool == nullptr)
        return 0;
    switch (commandId) {
    // The tool's codes do not follow the order of the ids: 32895, 32957 and 32937 pass 0, 1 and 2.
    case 32895:
        tool->ApplyEdgeSelectionCommand(0);
        break;
    case 32957:
        tool->ApplyEdgeSelectionCommand(1);
        break;
    case 32937:
        tool->ApplyEdgeSelectionCommand(2);
        break;
    default:
        break;
    }
    RedrawViews(*doc);
    return 1;
}

// The kind is handed to the tool unchecked, and without a document or tool the call does nothing.
// SelectAssignedFaces relies on this method to pass kind 1.
void CtfCommandHandler::SetSelectionKind(int kind) {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    if (CtfSelectionTool* tool = SelectionToolOf(*doc))
        tool->SetSelectionType(kind);
}
