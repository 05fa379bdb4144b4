/*
 * Replaces several meshes by one merged mesh and swaps them back on undo. Do builds the merged
 * mesh once; Undo and Redo then exchange the same objects between the database and the action,
 * which holds whichever side is out. m_sourcesOut tells which side that is and stops an undo or
 * redo from running twice in a row. The parent and index of a source are recorded on its way out,
 * so that Undo can return it to its group.
 */
#include "scene/actions/CsgMergeMeshAction.h"

#include "database/document/CqvDatabase.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/graph/CsgGroup.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CsgMeshEditNotices.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"

CsgMergeMeshAction::~CsgMergeMeshAction() {
    // The flag must match what the database holds: a wrong value here would delete objects that
    // are still in the document.
    if (m_sourcesOut) {
        for (int i = 0; i < m_meshes.GetCount(); ++i)
            delete m_meshes[i];
    } else {
        // Out of the document after an undo, or never put in.
        delete m_merged;
    }
}

CqvString CsgMergeMeshAction::Label() const {
    return "Merge meshes";
}

std::set<std::int32_t> CsgMergeMeshAction::RemoveSources() {
    CqvDatabase* database = GetKernel()->GetDatabase();
    std::set<std::int32_t> ids;
    m_formerParents.assign(static_cast<std::size_t>(m_meshes.GetCount()), {-1, -1});
    for (int i = 0; i < m_meshes.GetCount(); ++i) {
        CsgMesh* source = m_meshes[i];
        // Skips null entries and sources the database no longer holds under their id. A mesh
        // listed twice is caught too, since it is gone by the second time.
        if (source != nullptr && database->GetEntity(source->GetId()) == source) {
            CsgGroup* parent = source->IsRoot() ? nullptr : source->GetParent();
            if (parent != nullptr && parent->IndexOfChild(source) >= 0) {
                // Each index is taken after the earlier sources have left: for children A, B, C,
                // merging A and B records 0 for both. Undo puts B back at 0, then A at 0, and the
                // order is A, B, C again.
                m_formerParents[static_cast<std::size_t>(i)] = {parent->GetId(), parent->IndexOfChild(source)};
                parent->RemoveChild(source);
            }
            database->RemoveEntity(source->GetId(), true);
            ids.insert(source->GetId());
        }
    }
    m_sourcesOut = true;
    CsgRemoveEntityNotifier removed;
    removed.GetIds() = ids;
    CqvPublisher::Publish(removed);
    return ids;
}

void CsgMergeMeshAction::SendDone(const std::set<std::int32_t>& updated) {
    CsgMeshEditNotices::PublishUpdate(updated);
    GetKernel()->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

void CsgMergeMeshAction::Do() {
    CsgKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    // An existing merged mesh means Do has already run; Redo is the path that brings it back.
    if (database == nullptr || m_merged != nullptr)
        return;
    m_merged = new CsgMesh;
    m_merged->MergeFrom(m_meshes);
    m_mergedId = database->AddEntity(m_merged, true);
    CsgAddEntityNotifier added;
    added.GetIds().insert(m_mergedId);
    CqvPublisher::Publish(added);
    RemoveSources();
    SendDone({});
}

void CsgMergeMeshAction::Undo() {
    CsgKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    if (database == nullptr || m_merged == nullptr || !m_sourcesOut)
        return;
    database->RemoveEntity(m_mergedId, true);
    CsgRemoveEntityNotifier removed;
    removed.GetIds().insert(m_mergedId);
    CqvPublisher::Publish(removed);
    // Last removed first, so each index is the one it had.
    for (int i = static_cast<int>(m_formerParents.size()) - 1; i >= 0; --i) {
        const auto [parentId, index] = m_formerParents[static_cast<std::size_t>(i)];
        auto* group = parentId != -1 ? dynamic_cast<CsgGroup*>(kernel->FindEntity(parentId)) : nullptr;
        if (group != nullptr && i < m_meshes.GetCount() && m_meshes[i] != nullptr)
            group->InsertChildAt(m_meshes[i], index);
    }
    m_formerParents.clear();
    std::set<std::int32_t> ids;
    CsgAddEntityNotifier collected;
    for (int i = 0; i < m_meshes.GetCount(); ++i)
        if (CsgMesh* source = m_meshes[i])
            // A source id taken meanwhile gives a new one.
            ids.insert(kernel->AssignEntityIds(source, false, source->GetId(), collected));
    m_sourcesOut = false;
    CsgAddEntityNotifier added;
    added.GetIds() = ids;
    CqvPublisher::Publish(added);
    SendDone(ids);
}

void CsgMergeMeshAction::Redo() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr || m_merged == nullptr || m_sourcesOut)
        return;
    CsgAddEntityNotifier ignored;
    // The former id is asked for, but the answer is stored because it may differ, and the next
    // Undo removes the mesh by this id.
    m_mergedId = kernel->AssignEntityIds(m_merged, false, m_mergedId, ignored);
    CsgAddEntityNotifier added;
    added.GetIds().insert(m_mergedId);
    CqvPublisher::Publish(added);
    SendDone(RemoveSources());
}
