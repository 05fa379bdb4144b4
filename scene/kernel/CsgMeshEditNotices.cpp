/*
 * Publishes short-lived notifiers built on the stack, then has the kernel announce the data ids
 * that changed. Edit and undo share the same opening and closing notices, and undo puts the entity
 * update between them; redo sends that update alone. No state is kept between calls.
 */
#include "scene/kernel/CsgMeshEditNotices.h"

#include "kernel/data/CqvPublisher.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"
#include "scene/graph/CsgUpdatePropertyNotifier.h"

namespace CsgMeshEditNotices {

namespace {

void PublishProperty() {
    CsgUpdatePropertyNotifier property;
    CqvPublisher::Publish(property);
}

// Without a kernel only these two notices are dropped; the published ones have already gone out.
void SendDataChanged(CsgKernel* kernel) {
    if (kernel == nullptr)
        return;
    kernel->NotifyDataChanged(CsgKernel::kFaceCountId, CsgKernel::kAllAspects);
    kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

} // namespace

void PublishUpdate(const std::set<std::int32_t>& ids) {
    CsgUpdateEntityNotifier update;
    update.GetIds() = ids;
    CqvPublisher::Publish(update);
}

void SendEdit(CsgKernel* kernel) {
    PublishProperty();
    SendDataChanged(kernel);
}

void SendUndo(CsgKernel* kernel, const std::set<std::int32_t>& meshIds) {
    PublishProperty();
    PublishUpdate(meshIds);
    SendDataChanged(kernel);
}

void SendUndo(CsgKernel* kernel, CsgMesh* mesh) {
    std::set<std::int32_t> ids;
    // A null mesh still sends the update, with an empty id set.
    if (mesh != nullptr)
        ids.insert(mesh->GetId());
    SendUndo(kernel, ids);
}

void SendRedo(CsgMesh* mesh) {
    std::set<std::int32_t> ids;
    if (mesh != nullptr)
        ids.insert(mesh->GetId());
    PublishUpdate(ids);
}

} // namespace CsgMeshEditNotices
