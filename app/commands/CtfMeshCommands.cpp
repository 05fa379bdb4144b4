// The mesh commands of the menus, keys and tool bars: duplicate, normals and
// edge styles, merge, glue and unglue, bridge, the mirror tool's command and
// the conversion of every mesh to world coordinates. Most hand the selected
// meshes to the scene kernel's undoable actions; unglue, bridge and the world
// conversion edit the meshes here and keep each touched mesh before and after
// the edit as one undo step.
#include "app/commands/CtfCommandHandler.h"

#include "app/shell/CtfDoc.h"
#include "app/shell/CtfScene.h"
#include "database/document/CqvDatabase.h"
#include "database/elements/ElementIds.h"
#include "kernel/preferences/CqvPreferences.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvVertex.h"
#include "platform/qt/CpfQtBackend.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/actions/CsgMeshSetActions.h"
#include "scene/kernel/CsgMeshSnapshot.h"
#include "scene/objects/CsgRuler.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// One mesh's edit made outside the kernel: the base keeps the mesh as it was
// when the action was built, this action the mesh as the edit left it. The
// edit is made between the two, so the first Do only announces it.
class CtfMeshStatesAction : public CsgMeshCopiesAction {
public:
    CtfMeshStatesAction(CsgMesh* mesh, const char* label)
        : CsgMeshCopiesAction(OneMesh(mesh)), m_mesh(mesh), m_label(label) {}

    // Called once the edit is made.
    void KeepEditedState() { m_after = std::make_unique<CsgMeshSnapshot>(*m_mesh); }
    // A failed edit: the mesh back as it was, nothing announced.
    void PutBack() { CsgMeshCopiesAction::Undo(); }

    CqvString Label() const override { return m_label; }
    void Do() override {
        m_mesh->SetGeometryChanged();
        Changed();
    }
    void Undo() override {
        CsgMeshCopiesAction::Undo();
        MarkModified();
    }
    void Redo() override {
        if (m_after != nullptr)
            m_after->RestoreInto(*m_mesh);
        Changed();
    }

private:
    static CqvCollection<CsgMesh*> OneMesh(CsgMesh* mesh) {
        CqvCollection<CsgMesh*> meshes;
        meshes.Add(mesh);
        return meshes;
    }
    void Changed() {
        SendNotices();
        MarkModified();
    }
    // Outside the history the save question would never come.
    void MarkModified() {
        if (CsgKernel* kernel = GetKernel())
            if (CqvDatabase* database = kernel->GetDatabase())
                database->SetModified(true);
    }

    CsgMesh* m_mesh;
    CqvString m_label;
    std::unique_ptr<CsgMeshSnapshot> m_after;
};

CqvDatabase* DatabaseOf(CtfDoc& doc) {
    return doc.GetKernel().CqvKernel::GetDatabase();
}

bool HasSceneEntities(CtfDoc& doc) {
    CqvDatabase* database = DatabaseOf(doc);
    if (database == nullptr)
        return false;
    CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
    it.First();
    return !it.IsDone();
}

// The selected meshes in id order, rulers among them.
CqvCollection<CsgMesh*> SelectedMeshes(CtfDoc& doc) {
    return static_cast<CsgKernel&>(doc.GetKernel()).GetDocumentMeshes(true);
}

bool IsRuler(const CsgMesh* mesh) {
    return dynamic_cast<const CsgRuler*>(mesh) != nullptr;
}

// Edits each mesh of the list in turn inside one undo group: edit answers
// the mesh editor's result (0 for done). A refused edit puts its mesh back
// and records nothing; the group is one undo step. The copies of large
// meshes take a while: the wait cursor shows.
void EditMeshes(CtfDoc& doc, const std::vector<CsgMesh*>& meshes, const char* label,
                const std::function<int(CsgMesh&)>& edit) {
    if (meshes.empty())
        return;
    // Closed on every way out, a thrown allocation failure among them.
    struct Scope {
        CtfkKernel& kernel;
        Scope(CtfkKernel& k, const char* label) : kernel(k) {
            CpfQtBackend::GetInstance().BeginWaitCursor();
            kernel.BeginActionGroup(CqvString(label));
        }
        ~Scope() {
            kernel.EndActionGroup();
            CpfQtBackend::GetInstance().EndWaitCursor();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    } scope(doc.GetKernel(), label);
    CsgKernel& kernel = doc.GetKernel();
    for (CsgMesh* mesh : meshes) {
        auto action = std::make_unique<CtfMeshStatesAction>(mesh, label);
        if (edit(*mesh) != 0) {
            action->PutBack();
            continue;
        }
        action->KeepEditedState();
        kernel.PerformAction(action.release(), false);
    }
}

void RedrawViews(CtfDoc& doc) {
    if (CtfScene* scene = doc.GetScene())
        scene->RedrawAllViews();
}

} // namespace

void CtfCommandHandler::Duplicate() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CqvDatabase* database = DatabaseOf(*doc);
    if (database == nullptr)
        return;
    CqvCollection<CqvEntity*> entities;
    CqvDequeIterator<std::int32_t> it = database->GetSelection(kEntityKind);
    for (it.First(); !it.IsDone(); it.Next()) {
        CqvEntity* entity = database->GetEntity(*it.GetCurrent());
        if (entity != nullptr && dynamic_cast<CsgRuler*>(entity) == nullptr)
            entities.Add(entity);
    }
    if (entities.GetCount() == 0)
        return;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    backend.BeginWaitCursor();
    static_cast<CsgKernel&>(doc->GetKernel()).Duplicate(entities);
    backend.EndWaitCursor();
}

void CtfCommandHandler::InvertFaceNormals() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr || !HasSceneEntities(*doc))
        return;
    static_cast<CsgKernel&>(doc->GetKernel()).InvertNormals(SelectedMeshes(*doc));
}

void CtfCommandHandler::SharpenEdges() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr || !HasSceneEntities(*doc))
        return;
    static_cast<CsgKernel&>(doc->GetKernel()).EditSharpEdges(SelectedMeshes(*doc), true);
}

void CtfCommandHandler::SoftenEdges() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr || !HasSceneEntities(*doc))
        return;
    static_cast<CsgKernel&>(doc->GetKernel()).EditSharpEdges(SelectedMeshes(*doc), false);
}

void CtfCommandHandler::AutoEdgeStyle() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr || !HasSceneEntities(*doc))
        return;
    CsgKernel& kernel = doc->GetKernel();
    const CqvPreferences* preferences = kernel.GetPreferences();
    const std::int32_t angle =
        preferences != nullptr ? preferences->GetEdgeAngle() : CqvPreferences().GetEdgeAngle();
    kernel.EditSharpEdges(SelectedMeshes(*doc), angle);
}

void CtfCommandHandler::MergeFaces() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr || !HasSceneEntities(*doc))
        return;
    CsgKernel& kernel = doc->GetKernel();
    CtfScene* scene = doc->GetScene();
    const std::int32_t mode = scene != nullptr ? scene->GetSelectionMode() : CsgScene::kObjectMode;
    const CqvCollection<CsgMesh*> selected = SelectedMeshes(*doc);
    CqvCollection<CsgMesh*> objects;
    doc->GetKernel().BeginActionGroup(CqvString("Merge Faces"));
    for (int i = 0; i < selected.GetCount(); ++i) {
        CsgMesh* mesh = selected[i];
        if (mode == CsgScene::kObjectMode) {
            if (!IsRuler(mesh))
                objects.Add(mesh);
        } else if (mode == CsgScene::kFaceMode) {
            kernel.MergeFaces(mesh);
        }
    }
    if (objects.GetCount() >= 2)
        kernel.MergeMesh(objects);
    doc->GetKernel().EndActionGroup();
    RedrawViews(*doc);
}

void CtfCommandHandler::GlueVertices() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr || !HasSceneEntities(*doc))
        return;
    CsgKernel& kernel = doc->GetKernel();
    const CqvCollection<CsgMesh*> selected = SelectedMeshes(*doc);
    doc->GetKernel().BeginActionGroup(CqvString("Glue Vertices"));
    for (int i = 0; i < selected.GetCount(); ++i)
        kernel.GlueVertices(selected[i]);
    doc->GetKernel().EndActionGroup();
    RedrawViews(*doc);
}

void CtfCommandHandler::UnglueVertices() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr || !HasSceneEntities(*doc))
        return;
    CtfScene* scene = doc->GetScene();
    const std::int32_t mode = scene != nullptr ? scene->GetSelectionMode() : CsgScene::kObjectMode;
    if (mode != CsgScene::kEdgeMode && mode != CsgScene::kFaceMode)
        return;
    // The meshes to unglue, up to the first without a selection of the
    // mode's kind: the walk ends there.
    const CqvCollection<CsgMesh*> selected = SelectedMeshes(*doc);
    std::vector<CsgMesh*> meshes;
    for (int i = 0; i < selected.GetCount(); ++i) {
        CsgMesh* mesh = selected[i];
        if (mode == CsgScene::kEdgeMode) {
            CqvCollection<CqvEdge*> edges;
            mesh->GetSelectedEdges(edges);
            if (edges.GetCount() == 0)
                break;
        } else {
            CqvCollection<CqvFace*> faces;
            mesh->GetSelectedFaces(faces);
            if (faces.GetCount() == 0)
                break;
        }
        meshes.push_back(mesh);
    }
    EditMeshes(*doc, meshes, "Unglue Vertices", [mode](CsgMesh& mesh) {
        CqvTopoMeshEditor editor(&mesh.GetTopoMesh());
        int result;
        if (mode == CsgScene::kEdgeMode) {
            CqvCollection<CqvEdge*> edges;
            mesh.GetSelectedEdges(edges);
            result = editor.UnglueEdges(edges, 0.1);
        } else {
            CqvCollection<CqvFace*> faces;
            mesh.GetSelectedFaces(faces);
            result = editor.UnglueFaces(faces, 0.3);
        }
        if (result == 0) {
            mesh.SetUnedited(false);
            mesh.SetGeometryChanged();
        }
        return result;
    });
}

void CtfCommandHandler::BridgeFaces() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr || !HasSceneEntities(*doc))
        return;
    const CqvCollection<CsgMesh*> selected = SelectedMeshes(*doc);
    std::vector<CsgMesh*> meshes;
    bool complete = true;
    for (int i = 0; i < selected.GetCount(); ++i) {
        CqvCollection<CqvFace*> faces;
        selected[i]->GetSelectedFaces(faces);
        if (faces.GetCount() < 2) {
            complete = false;
            break;
        }
        meshes.push_back(selected[i]);
    }
    EditMeshes(*doc, meshes, "Bridge Faces", [](CsgMesh& mesh) {
        CqvCollection<CqvFace*> faces;
        mesh.GetSelectedFaces(faces);
        CqvTopoMeshEditor editor(&mesh.GetTopoMesh());
        const int result = editor.BridgeFaces(faces[0], faces[1]);
        if (result == 0) {
            mesh.SetUnedited(false);
            mesh.SetGeometryChanged();
        }
        return result;
    });
    if (complete)
        RedrawViews(*doc);
}

void CtfCommandHandler::Mirror() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr || !HasSceneEntities(*doc))
        return;
    const CqvCollection<CsgMesh*> selected = SelectedMeshes(*doc);
    if (selected.GetCount() > 0) {
        CqvCollection<CqvFace*> faces;
        selected[0]->GetSelectedFaces(faces);
        if (faces.GetCount() != 1)
            return;
    }
    RedrawViews(*doc);
}

void CtfCommandHandler::ConvertToWorldCoordinates() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr || !HasSceneEntities(*doc))
        return;
    // A mesh whose transform is already the identity has nothing to convert.
    const CsgTransformParams identity;
    const CqvCollection<CsgMesh*> all = static_cast<CsgKernel&>(doc->GetKernel()).GetDocumentMeshes(false);
    std::vector<CsgMesh*> meshes;
    for (int i = 0; i < all.GetCount(); ++i)
        if (!IsRuler(all[i]) && all[i]->GetTransformParams() != identity)
            meshes.push_back(all[i]);
    if (meshes.empty())
        return;
    EditMeshes(*doc, meshes, "World coord conversion", [&identity](CsgMesh& mesh) {
        // The mesh's own transform only: a group above it keeps placing it,
        // so the mesh stays where it was in the world.
        const CqvMatrix4 local = mesh.GetLocalMatrix();
        CqvEntityList<CqvVertex>& vertices = mesh.GetVertices();
        for (int k = 0; k < vertices.GetCount(); ++k) {
            CqvVertex* v = vertices[k];
            const CqvVect3<double> p = local.TransformPoint(CqvVect3<double>(v->x, v->y, v->z));
            v->x = p.x;
            v->y = p.y;
            v->z = p.z;
        }
        mesh.GetTransformParams() = identity;
        mesh.SetGeometryChanged();
        return 0;
    });
    RedrawViews(*doc);
}
