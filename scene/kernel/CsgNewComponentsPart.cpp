/*
 * Selects a list of mesh components together with their meshes, and can step back from it. Two
 * records make that possible: the meshes' own selection, read at construction, and their component
 * flags, read at the start of each Select. Meshes are held by raw pointer, so they must outlive
 * this object.
 */
#include "scene/kernel/CsgNewComponentsPart.h"

#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgSelectionChangedNotifier.h"

#include <algorithm>
#include <utility>

CsgNewComponentsPart::CsgNewComponentsPart(CsgComponentKind kind, CqvCollection<CsgMesh*> meshes,
                                           CqvCollection<int> indices)
    : m_kind(kind), m_meshes(std::move(meshes)), m_indices(std::move(indices)) {
    RecordWasSelected();
}

CsgNewComponentsPart::CsgNewComponentsPart(CsgComponentKind kind, CsgMesh* mesh, int index) : m_kind(kind) {
    m_meshes.Add(mesh);
    m_indices.Add(index);
    RecordWasSelected();
}

// Null meshes get an entry too, which keeps this list in step with m_meshes by index.
void CsgNewComponentsPart::RecordWasSelected() {
    for (int i = 0; i < m_meshes.GetCount(); ++i)
        m_wasSelected.push_back(m_meshes[i] != nullptr && m_meshes[i]->IsSelected());
}

std::vector<CsgMesh*> CsgNewComponentsPart::DistinctMeshes() const {
    std::vector<CsgMesh*> meshes;
    for (int i = 0; i < m_meshes.GetCount(); ++i)
        if (m_meshes[i] != nullptr && std::find(meshes.begin(), meshes.end(), m_meshes[i]) == meshes.end())
            meshes.push_back(m_meshes[i]);
    return meshes;
}

void CsgNewComponentsPart::Select(CsgKernel& kernel) {
    const std::vector<CsgMesh*> distinct = DistinctMeshes();
    // Emptied first, so that a repeated Select does not leave old snapshots ahead of the new ones.
    m_before.clear();
    for (CsgMesh* mesh : distinct)
        m_before.push_back(CsgMeshSelectionSnapshot::Take(*mesh));
    // With 3 meshes and 2 indices, the third mesh gets no component set but is still selected as
    // an entity.
    const int count = std::min(m_meshes.GetCount(), m_indices.GetCount());
    for (int i = 0; i < count; ++i)
        if (m_meshes[i] != nullptr)
            SetComponentSelected(*m_meshes[i], m_kind, m_indices[i], true);
    CqvCollection<CqvEntity*> unselected;
    for (CsgMesh* mesh : distinct)
        if (!mesh->IsSelected())
            unselected.Add(mesh);
    if (CsgScene* scene = kernel.GetScene())
        scene->SelectEntities(unselected, true);
    CsgSelectionChangedNotifier changed;
    CqvPublisher::Publish(changed);
    kernel.NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

void CsgNewComponentsPart::Deselect(CsgKernel& kernel) {
    const std::vector<CsgMesh*> distinct = DistinctMeshes();
    // m_meshes does not change after construction, so DistinctMeshes returns the same order as in
    // Select and each snapshot meets its own mesh. The second bound covers a call with no Select
    // before it.
    for (std::size_t m = 0; m < distinct.size() && m < m_before.size(); ++m)
        m_before[m].Restore(*distinct[m]);
    CqvCollection<CqvEntity*> selectedByDo;
    for (int i = 0; i < m_meshes.GetCount(); ++i) {
        CsgMesh* mesh = m_meshes[i];
        if (mesh == nullptr || m_wasSelected[static_cast<std::size_t>(i)] || !mesh->IsSelected())
            continue;
        // A mesh appears once per listed component, so repeats are filtered out here.
        bool listed = false;
        for (int j = 0; j < selectedByDo.GetCount(); ++j)
            listed = listed || selectedByDo[j] == mesh;
        if (!listed)
            selectedByDo.Add(mesh);
    }
    if (CsgScene* scene = kernel.GetScene())
        scene->DeselectEntities(selectedByDo, true);
}
