/*
 * Flags or clears listed mesh components and can put the old flags back. Do takes one snapshot per
 * listed mesh, changes the components and then selects the meshes as entities; Undo hands the
 * snapshots back by position. Both depend on DistinctMeshes giving the same order each time, which
 * holds because the lists do not change after construction. Do itself publishes no update
 * notifier; Redo adds it.
 */
#include "scene/kernel/CsgEditComponentsSelectionAction.h"

#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgSelectionChangedNotifier.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"

#include <algorithm>
#include <utility>

CsgEditComponentsSelectionAction::CsgEditComponentsSelectionAction(CsgComponentKind kind,
                                                                   CqvCollection<CsgMesh*> meshes,
                                                                   CqvCollection<int> indices, bool select)
    : m_kind(kind), m_meshes(std::move(meshes)), m_indices(std::move(indices)), m_select(select) {}

CsgEditComponentsSelectionAction::CsgEditComponentsSelectionAction(CsgComponentKind kind, CsgMesh* mesh,
                                                                   int index, bool select)
    : m_kind(kind), m_select(select) {
    m_meshes.Add(mesh);
    m_indices.Add(index);
}

CsgEditComponentsSelectionAction::~CsgEditComponentsSelectionAction() = default;

// A mesh with several listed components stands several times in m_meshes. Meshes A, B, A with
// indices 4, 0, 7 give A, B here: two snapshots for three components. Null entries are dropped.
std::vector<CsgMesh*> CsgEditComponentsSelectionAction::DistinctMeshes() const {
    std::vector<CsgMesh*> meshes;
    for (int i = 0; i < m_meshes.GetCount(); ++i)
        if (m_meshes[i] != nullptr && std::find(meshes.begin(), meshes.end(), m_meshes[i]) == meshes.end())
            meshes.push_back(m_meshes[i]);
    return meshes;
}

void CsgEditComponentsSelectionAction::Do() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    const std::vector<CsgMesh*> distinct = DistinctMeshes();
    // Taken afresh on each run, so an undo after a redo returns to the state just before that
    // redo. It has to precede the first SetComponentSelected, or the snapshots would hold the new
    // flags.
    m_before.clear();
    for (CsgMesh* mesh : distinct)
        m_before.push_back(CsgMeshSelectionSnapshot::Take(*mesh));
    // Lists of unequal length: the pairs that exist.
    const int count = std::min(m_meshes.GetCount(), m_indices.GetCount());
    for (int i = 0; i < count; ++i)
        if (m_meshes[i] != nullptr)
            SetComponentSelected(*m_meshes[i], m_kind, m_indices[i], m_select);
    // Deselecting components also selects their meshes: the mesh is what the
    // user is working on.
    CqvCollection<CqvEntity*> unselected;
    for (CsgMesh* mesh : distinct)
        if (!mesh->IsSelected())
            unselected.Add(mesh);
    if (CsgScene* scene = kernel->GetScene())
        scene->SelectEntities(unselected, true);
    CsgSelectionChangedNotifier changed;
    CqvPublisher::Publish(changed);
    kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

void CsgEditComponentsSelectionAction::Undo() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    const std::vector<CsgMesh*> distinct = DistinctMeshes();
    CsgUpdateEntityNotifier update;
    // Entry m of m_before belongs to entry m of the distinct meshes. If Do never got past its
    // kernel check there are no snapshots: nothing is restored, but the notices still go out.
    for (std::size_t m = 0; m < distinct.size(); ++m) {
        if (m < m_before.size())
            m_before[m].Restore(*distinct[m]);
        update.GetIds().insert(distinct[m]->GetId());
    }
    CsgSelectionChangedNotifier changed;
    CqvPublisher::Publish(changed);
    CqvPublisher::Publish(update);
    kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

void CsgEditComponentsSelectionAction::Redo() {
    Do();
    if (GetKernel() != nullptr)
        PublishUpdate();
}

void CsgEditComponentsSelectionAction::PublishUpdate() const {
    CsgUpdateEntityNotifier update;
    for (CsgMesh* mesh : DistinctMeshes())
        update.GetIds().insert(mesh->GetId());
    CqvPublisher::Publish(update);
}
