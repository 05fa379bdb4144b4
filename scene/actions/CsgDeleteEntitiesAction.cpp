/*
 * Takes entities, with everything below them when they are groups, out of the document and can put
 * them back. Do unhooks each one from its parent group, notes its place, then removes its subtree
 * from the database. Undo rehooks them all before giving them ids again. The objects stay alive in
 * between: the out flag says that the action holds the subtree, and the destructor deletes what is
 * still out.
 */
#include "scene/actions/CsgDeleteEntitiesAction.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/CqvEntity.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/graph/CsgGroup.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgSelectionChangedNotifier.h"

namespace {

// Post-order: a group after its descendants.
void ListSubtree(CqvEntity* entity, std::vector<CqvEntity*>& out) {
    if (auto* group = dynamic_cast<CsgGroup*>(entity))
        for (int i = 0; i < group->GetChildCount(); ++i)
            ListSubtree(group->GetChild(i), out);
    out.push_back(entity);
}

} // namespace

CsgDeleteEntitiesAction::CsgDeleteEntitiesAction(const CqvCollection<CqvEntity*>& entities) {
    for (int i = 0; i < entities.GetCount(); ++i)
        if (entities[i] != nullptr)
            m_held.push_back({entities[i], entities[i]->GetId()});
}

CsgDeleteEntitiesAction::~CsgDeleteEntitiesAction() {
    for (const Held& held : m_held) {
        if (!held.out)
            continue;
        // The list is complete before the first delete, because walking a group reads its
        // children.
        std::vector<CqvEntity*> doomed;
        ListSubtree(held.entity, doomed);
        for (CqvEntity* entity : doomed)
            delete entity;
    }
}

CqvString CsgDeleteEntitiesAction::Label() const {
    return "Delete objects";
}

void CsgDeleteEntitiesAction::Do() {
    CsgKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    if (database == nullptr)
        return;
    CsgRemoveEntityNotifier removed;
    for (Held& held : m_held) {
        // Guards against overlapping input. If a group and then its child are listed, the child
        // has left the document with the group by its turn; its out flag stays false and it is not
        // deleted twice.
        if (held.out || kernel->FindEntity(held.id) != held.entity)
            continue;
        auto* placed = dynamic_cast<CsgTransformed*>(held.entity);
        // A null parent tells Undo that there is no group to put the entity back into.
        held.parent = placed != nullptr && !placed->IsRoot() ? placed->GetParent() : nullptr;
        if (held.parent != nullptr) {
            held.index = held.parent->IndexOfChild(placed);
            held.parent->RemoveChild(placed);
        }
        std::vector<CqvEntity*> subtree;
        ListSubtree(held.entity, subtree);
        // Read backwards, the list gives a group before its descendants.
        for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
            if (kernel->FindEntity((*it)->GetId()) == *it) {
                removed.GetIds().insert((*it)->GetId());
                database->RemoveEntity((*it)->GetId(), true);
            }
        held.out = true;
    }
    CqvPublisher::Publish(removed);
}

// The reverse order matters for siblings: taking b and then c out of a, b, c, d notes index 1 for
// both; c goes back at 1, then b at 1, which gives a, b, c, d again.
void CsgDeleteEntitiesAction::Undo() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    // Last taken out first back in, so that each child finds the list as it
    // was when it left and takes its own place again.
    for (auto it = m_held.rbegin(); it != m_held.rend(); ++it)
        if (it->out && it->parent != nullptr)
            if (auto* placed = dynamic_cast<CsgTransformed*>(it->entity))
                it->parent->InsertChildAt(placed, it->index);
    CsgAddEntityNotifier added;
    for (Held& held : m_held) {
        if (!held.out)
            continue;
        // A kept id taken meanwhile gives a new one.
        held.id = kernel->AssignEntityIds(held.entity, true, held.id, added);
        // An entity the lookup does not find under its id remains the action's to delete, and is
        // not selected.
        held.out = kernel->FindEntity(held.id) != held.entity;
        if (!held.out)
            if (CsgScene* scene = kernel->GetScene())
                scene->SelectEntity(held.entity, true);
    }
    CqvPublisher::Publish(added);
    CsgSelectionChangedNotifier changed;
    CqvPublisher::Publish(changed);
}
