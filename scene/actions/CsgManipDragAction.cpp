/*
 * Puts the listed vertices of the targeted meshes where a drag leaves them, puts them back on
 * undo, and sends the change notices. The constructor copies the manipulator's transform into both
 * frames, and PlaceVertices works from whichever frame is current. A deriving action therefore has
 * to set the end frame and call SetDone before PlaceVertices, whose ids can then go to
 * PublishUpdate.
 */
#include "scene/actions/CsgManipDragAction.h"

#include "mesh/CqvVertex.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"
#include "scene/graph/CsgUpdatePropertyNotifier.h"
#include "scene/graph/CsgVerticesChangedNotifier.h"

namespace {

CsgTransformParams CopyOf(const CsgManipTransformLink& link) {
    const CsgTransformParams* transform = link.Get();
    return transform != nullptr ? CsgTransformParams(*transform) : CsgTransformParams();
}

} // namespace

// The end frame begins as a copy of the start frame, which works because m_startFrame is declared,
// and so initialised, before it.
CsgManipDragAction::CsgManipDragAction(const CsgTransformTargetMap& targets,
                                       const CsgManipTransformLink& manipulator)
    : m_targets(targets), m_startFrame(CopyOf(manipulator)), m_endFrame(m_startFrame),
      m_manipulator(manipulator) {}

CsgManipDragAction::~CsgManipDragAction() = default;

std::set<std::int32_t> CsgManipDragAction::PlaceVertices(bool doing) {
    std::set<std::int32_t> ids;
    // Hoisted out of the vertex loop: the same arithmetic as carrying each
    // point through the frame and then into the mesh's space.
    const CqvMatrix4 frame = GetPivotFrame().GetMatrix();
    for (auto& [object, target] : m_targets) {
        auto* mesh = dynamic_cast<CsgMesh*>(object);
        if (mesh == nullptr)
            continue;
        if (doing) {
            m_savedUnedited[mesh] = mesh->IsUnedited();
            mesh->SetUnedited(false);
        } else {
            const auto saved = m_savedUnedited.find(mesh);
            mesh->SetUnedited(saved != m_savedUnedited.end() && saved->second);
        }
        ids.insert(mesh->GetId());
        // A mesh with no listed vertices is still reported and its flag still changed, but its
        // geometry is not marked as changed.
        if (target.vertexPositions.empty())
            continue;
        const CqvMatrix4 toLocal = mesh->GetInverseWorldMatrix();
        std::map<int, CqvVect3<double>>& saved = m_savedVertices[mesh];
        if (doing)
            saved.clear();
        for (const auto& [index, position] : target.vertexPositions) {
            CqvVertex* vertex = mesh->GetVertex(index);
            if (vertex == nullptr)
                continue;
            if (doing)
                saved[index] = CqvVect3<double>(vertex->x, vertex->y, vertex->z);
            const auto found = saved.find(index);
            // The stored position goes out through the frame and then into the mesh's space: with
            // a frame that only moves by 5 along x and an unrotated, unscaled mesh at 2, a stored
            // x of 1 becomes 6 and then 4. Undo takes the saved coordinates instead, and computes
            // only for an index that has none.
            const CqvVect3<double> local = !doing && found != saved.end()
                                               ? found->second
                                               : toLocal.TransformPoint(frame.TransformPoint(position));
            vertex->x = local.x;
            vertex->y = local.y;
            vertex->z = local.z;
        }
        mesh->SetGeometryChanged();
    }
    return ids;
}

void CsgManipDragAction::NotifyData(std::initializer_list<std::int32_t> ids) {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    for (std::int32_t id : ids)
        kernel->NotifyDataChanged(id, CsgKernel::kAllAspects);
}

void CsgManipDragAction::PublishUpdate(const std::set<std::int32_t>& ids) {
    CsgUpdateEntityNotifier update;
    update.GetIds() = ids;
    CqvPublisher::Publish(update);
}

void CsgManipDragAction::PublishVerticesChanged() {
    CsgVerticesChangedNotifier vertices;
    CqvPublisher::Publish(vertices);
}

void CsgManipDragAction::PublishPropertyUpdate() {
    CsgUpdatePropertyNotifier property;
    CqvPublisher::Publish(property);
}
