#include "scene/kernel/CsgObjectAction.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/CqvEntity.h"
#include "scene/graph/CsgGroup.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"

#include <vector>

namespace {

// Post-order: a group after its descendants, children in index order.
void ListSubtree(CqvEntity* entity, std::vector<CqvEntity*>& out) {
    if (auto* group = dynamic_cast<CsgGroup*>(entity)) {
        for (int i = 0; i < group->GetChildCount(); ++i)
            ListSubtree(group->GetChild(i), out);
    }
    out.push_back(entity);
}

} // namespace

CsgObjectAction::~CsgObjectAction() {
    if (!m_ownsEntity || m_entity == nullptr)
        return;
    if (!m_ownsSubtree) {
        // Its children become roots and stay where they are.
        delete m_entity;
        return;
    }
    // Deleting an object detaches it from its group and a group leaves its
    // children alone, so each element of the list is deleted once.
    std::vector<CqvEntity*> doomed;
    ListSubtree(m_entity, doomed);
    for (CqvEntity* entity : doomed)
        delete entity;
}

bool CsgObjectAction::IsInDocument() const {
    CsgKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    return m_entity != nullptr && database != nullptr && m_entityId != -1 &&
           database->GetEntity(m_entityId) == m_entity;
}

void CsgObjectAction::PublishUpdate() {
    CsgUpdateEntityNotifier update;
    CqvPublisher::Publish(update);
}
