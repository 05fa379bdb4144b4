/*
 * Applies one edit to a list of meshes and keeps a way back for each. Subdivision and
 * triangulation go mesh by mesh through BeginEdit, the change and EndEdit; their shared base then
 * undoes from a record if there is one, else from a copy taken at construction. Inversion stores
 * nothing between runs, and the sharp edge edit keeps one flat list of flags that its undo reads
 * in the order Do wrote it. Null meshes are skipped, and notices go out once, after the last mesh.
 */
#include "scene/actions/CsgMeshSetActions.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CsgMeshEditNotices.h"

#include <utility>
#include <vector>

CsgMeshCopiesAction::CsgMeshCopiesAction(const CqvCollection<CsgMesh*>& meshes, bool copies)
    : m_meshes(meshes), m_records(static_cast<std::size_t>(meshes.GetCount())) {
    // An entry is pushed for a null mesh too, so that index i names the same mesh in m_meshes,
    // m_copies and m_records.
    for (int i = 0; i < m_meshes.GetCount(); ++i)
        m_copies.push_back(copies && m_meshes[i] != nullptr ? std::make_unique<CsgMeshSnapshot>(*m_meshes[i])
                                                            : nullptr);
}

CsgMeshCopiesAction::~CsgMeshCopiesAction() = default;

void CsgMeshCopiesAction::SendNotices() {
    // Being a set, it holds the id of a mesh named twice once.
    std::set<std::int32_t> ids;
    for (int i = 0; i < m_meshes.GetCount(); ++i)
        if (m_meshes[i] != nullptr)
            ids.insert(m_meshes[i]->GetId());
    CsgMeshEditNotices::SendUndo(GetKernel(), ids);
}

const CsgMeshEditRecord* CsgMeshCopiesAction::GetRecord(int i) const {
    return i >= 0 && i < m_meshes.GetCount() ? m_records[static_cast<std::size_t>(i)].get() : nullptr;
}

// A mesh with a copy gets no record, and the matching EndEdit then does nothing, so Do can call
// the pair without knowing which way of undoing is in use. The index is not checked here, unlike
// in GetRecord.
void CsgMeshCopiesAction::BeginEdit(int i, const CsgMeshEditRecord::Seeds& seeds) {
    auto& record = m_records[static_cast<std::size_t>(i)];
    record.reset();
    if (m_copies[static_cast<std::size_t>(i)] == nullptr && m_meshes[i] != nullptr)
        record = std::make_unique<CsgMeshEditRecord>(*m_meshes[i], seeds);
}

void CsgMeshCopiesAction::EndEdit(int i) {
    if (auto& record = m_records[static_cast<std::size_t>(i)])
        record->End();
}

void CsgMeshCopiesAction::Undo() {
    // Backwards: a mesh named twice is undone from its last edit first.
    for (int i = m_meshes.GetCount() - 1; i >= 0; --i) {
        const auto at = static_cast<std::size_t>(i);
        if (m_meshes[i] == nullptr)
            continue;
        if (m_records[at] != nullptr) {
            m_records[at]->Restore(*m_meshes[i]);
            // The record is spent, while a copy stays: it was taken at construction and still
            // holds the right state after a redo.
            m_records[at].reset();
        } else if (m_copies[at] != nullptr) {
            m_copies[at]->RestoreInto(*m_meshes[i]);
        }
    }
    SendNotices();
}

// Running Do again also takes fresh records, which replace the ones the undo spent.
void CsgMeshCopiesAction::Redo() {
    Do();
}

CqvString CsgSubdivideAction::Label() const {
    return "Subdivide mesh";
}

void CsgSubdivideAction::Do() {
    for (int i = 0; i < m_meshes.GetCount(); ++i) {
        CsgMesh* mesh = m_meshes[i];
        if (mesh == nullptr)
            continue;
        // Stays empty for whole meshes. That is harmless, as those have a copy and BeginEdit then
        // ignores its seeds.
        CqvCollection<CqvFace*> faces;
        if (!m_wholeMeshes)
            mesh->GetSelectedFaces(faces);
        BeginEdit(i, {&faces});
        // Follows BeginEdit, so that a record takes the mesh's state with the flag as it was
        // before the edit.
        mesh->SetUnedited(false);
        // Scheme 2 on a selection, for example, calls SliceAlongAxis(2, true), while scheme 0 on
        // whole meshes calls Subdivide(false).
        if (m_scheme == 0)
            mesh->Subdivide(!m_wholeMeshes);
        else
            mesh->SliceAlongAxis(m_scheme, !m_wholeMeshes);
        EndEdit(i);
    }
    SendNotices();
}

CqvString CsgTriangulateAction::Label() const {
    return "Triangulate mesh";
}

void CsgTriangulateAction::Do() {
    for (int i = 0; i < m_meshes.GetCount(); ++i) {
        CsgMesh* mesh = m_meshes[i];
        if (mesh == nullptr)
            continue;
        // Taken first: each face's triangles are appended to the mesh.
        CqvCollection<CqvFace*> faces;
        if (m_wholeMeshes)
            faces = mesh->GetFaces().ToCollection();
        else
            mesh->GetSelectedFaces(faces);
        // The same collection serves as the seeds and as the input of the triangulation, so the
        // recorded area is around exactly the faces that are replaced.
        BeginEdit(i, {&faces});
        mesh->SetUnedited(false);
        mesh->TriangulateFaces(faces);
        EndEdit(i);
    }
    SendNotices();
}

CqvString CsgInvertNormalsAction::Label() const {
    return "Invert faces normal";
}

namespace {

// The primary and secondary selection flags of a mesh's elements, by index.
struct SelectionFlags {
    std::vector<std::pair<bool, bool>> vertices, edges, faces;
};

// Clears the output first, because the caller reuses one set of vectors for all its meshes.
template <class T> void ReadFlags(CqvEntityList<T>& items, std::vector<std::pair<bool, bool>>& out) {
    out.clear();
    for (int i = 0; i < items.GetCount(); ++i)
        out.emplace_back(static_cast<bool>(items[i]->selected), static_cast<bool>(items[i]->secondarySelected));
}

// Matches flags to elements by index alone, so it relies on the inversion leaving elements in the
// same list order. The shorter side ends the loop: with 5 flags and 3 items, the last 2 flags are
// unused.
template <class T> void WriteFlags(CqvEntityList<T>& items, const std::vector<std::pair<bool, bool>>& flags) {
    for (int i = 0; i < items.GetCount() && static_cast<std::size_t>(i) < flags.size(); ++i) {
        items[i]->selected = flags[static_cast<std::size_t>(i)].first;
        items[i]->secondarySelected = flags[static_cast<std::size_t>(i)].second;
    }
}

} // namespace

void CsgInvertNormalsAction::Do() {
    // The inversion builds every element afresh and unselected; the
    // selection is no part of it, and the undo of an earlier edit reads it.
    SelectionFlags flags;
    for (int i = 0; i < m_meshes.GetCount(); ++i) {
        CsgMesh* mesh = m_meshes[i];
        if (mesh == nullptr)
            continue;
        CqvTopoMesh& topo = mesh->GetTopoMesh();
        // Read before InvertNormals and written after it through the same topo reference, since
        // the elements that carried the flags do not outlast the call.
        ReadFlags(topo.Vertices(), flags.vertices);
        ReadFlags(topo.Edges(), flags.edges);
        ReadFlags(topo.Faces(), flags.faces);
        mesh->InvertNormals();
        WriteFlags(topo.Vertices(), flags.vertices);
        WriteFlags(topo.Edges(), flags.edges);
        WriteFlags(topo.Faces(), flags.faces);
        mesh->SetGeometryChanged();
    }
    if (CsgKernel* kernel = GetKernel())
        kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

void CsgEditSharpEdgesAction::Do() {
    // A Do after an undo saves the same flags again: start afresh.
    m_saved.clear();
    for (int i = 0; i < m_meshes.GetCount(); ++i) {
        CsgMesh* mesh = m_meshes[i];
        if (mesh == nullptr)
            continue;
        CqvCollection<CqvEdge*> edges;
        mesh->GetSelectedEdges(edges);
        for (int k = 0; k < edges.GetCount(); ++k) {
            CqvEdge* edge = edges[k];
            // Saved before the change, and appended to one list for all meshes: if the first has 3
            // selected edges and the second 2, the second's flags are at 3 and 4.
            m_saved.push_back(edge->sharp);
            if (m_byAngle)
                edge->UpdateSharpness(static_cast<double>(m_threshold));
            else
                edge->sharp = m_sharp;
        }
        mesh->SetGeometryChanged();
    }
    if (CsgKernel* kernel = GetKernel())
        kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

// Carries no edge pointers, so it finds the edges by asking for the selection again. The
// selection, and the order GetSelectedEdges gives it in, must be what they were at Do, or flags
// land on other edges. The read index runs on from mesh to mesh and is not reset.
void CsgEditSharpEdgesAction::Undo() {
    std::size_t read = 0;
    for (int i = 0; i < m_meshes.GetCount(); ++i) {
        CsgMesh* mesh = m_meshes[i];
        if (mesh == nullptr)
            continue;
        CqvCollection<CqvEdge*> edges;
        mesh->GetSelectedEdges(edges);
        for (int k = 0; k < edges.GetCount() && read < m_saved.size(); ++k)
            edges[k]->sharp = m_saved[read++];
        mesh->SetGeometryChanged();
    }
    if (CsgKernel* kernel = GetKernel())
        kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}
