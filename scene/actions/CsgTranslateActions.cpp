/*
 * Applies and reverts two kinds of translate drag. Both constructors move the inherited end frame
 * by the offset; Do and Undo need a kernel, set the done flag, move the manipulator to the pivot
 * frame's translation, change the scene and then send notices. Objects are translated directly and
 * restored from copies saved by the forward move, while vertices go through the inherited
 * PlaceVertices, which is told only the direction.
 */
#include "scene/actions/CsgTranslateActions.h"

#include "database/shots/CqvLocator.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/graph/CsgTransformed.h"

namespace {

// The transform value and the X, Y and Z position shown for a single camera.
constexpr std::int32_t kTransformId = 15000000;
constexpr std::int32_t kCameraXId = 15000532;
constexpr std::int32_t kCameraYId = 15000533;
constexpr std::int32_t kCameraZId = 15000534;

} // namespace

CsgTranslateTransformedAction::CsgTranslateTransformedAction(const CsgTransformTargetMap& targets,
                                                             const CsgManipTransformLink& manipulator,
                                                             const CqvVect3<double>& offset)
    : CsgManipDragAction(targets, manipulator), m_offset(offset) {
    m_endFrame.Translate(offset);
}

CqvString CsgTranslateTransformedAction::Label() const {
    return "Translate transformed";
}

// A forward move saves each object's state just before changing it, so a redo refreshes the
// copies. An undo restores the copy and ignores the offset; only an object with no copy is moved
// by the offset passed in, which Undo has already negated.
void CsgTranslateTransformedAction::Move(const CqvVect3<double>& offset, bool undoing) {
    if (CsgTransformParams* manipulator = GetManipulator())
        manipulator->SetTranslation(GetPivotFrame().GetTranslation());
    for (auto& [object, target] : m_targets) {
        (void)target;
        if (object == nullptr)
            continue;
        const auto before = m_before.find(object);
        // In doubles 0.1 + 0.2 - 0.2 gives 0.10000000000000003, not 0.1; the saved copy avoids
        // such drift.
        if (undoing && before != m_before.end()) {
            object->GetTransformParams() = before->second;
        } else {
            m_before[object] = CsgTransformParams(object->GetTransformParams());
            object->GetTransformParams().Translate(offset);
        }
        // The document's point is separate from the transform, so it is saved, moved and restored
        // on its own; a locator object without a document locator has just its transform moved.
        if (auto* locatorObject = dynamic_cast<CsgLocator*>(object)) {
            if (CqvLocator* locator = locatorObject->GetLocator()) {
                const auto point = m_pointsBefore.find(object);
                if (undoing && point != m_pointsBefore.end()) {
                    locator->m_x = point->second.x;
                    locator->m_y = point->second.y;
                    locator->m_z = point->second.z;
                } else {
                    m_pointsBefore[object] = CqvVect3<double>(locator->m_x, locator->m_y, locator->m_z);
                    locator->m_x += offset.x;
                    locator->m_y += offset.y;
                    locator->m_z += offset.z;
                }
                locator->m_hasPosition = true;
            }
        }
    }
}

void CsgTranslateTransformedAction::Do() {
    if (GetKernel() == nullptr)
        return;
    SetDone(true);
    Move(m_offset, false);
    NotifyData({kTransformId, kCameraXId, kCameraYId, kCameraZId});
}

void CsgTranslateTransformedAction::Undo() {
    if (GetKernel() == nullptr)
        return;
    SetDone(false);
    Move(CqvVect3<double>(-m_offset.x, -m_offset.y, -m_offset.z), true);
    PublishUpdate({});
    NotifyData({kTransformId, kCameraXId, kCameraYId, kCameraZId});
}

void CsgTranslateTransformedAction::Redo() {
    Do();
    // Do does not report a missing kernel, so it is checked again before the update that Do itself
    // does not publish.
    if (GetKernel() != nullptr)
        PublishUpdate({});
}

CsgTranslateVerticesAction::CsgTranslateVerticesAction(const CsgTransformTargetMap& targets,
                                                       const CsgManipTransformLink& manipulator,
                                                       const CqvVect3<double>& offset)
    : CsgManipDragAction(targets, manipulator) {
    // The offset is not kept on its own in this class; it is recorded through the end frame.
    m_endFrame.Translate(offset);
}

CqvString CsgTranslateVerticesAction::Label() const {
    return "Translate vertices";
}

void CsgTranslateVerticesAction::MoveManipulator() {
    if (CsgTransformParams* manipulator = GetManipulator())
        manipulator->SetTranslation(GetPivotFrame().GetTranslation());
}

void CsgTranslateVerticesAction::Do() {
    if (GetKernel() == nullptr)
        return;
    SetDone(true);
    MoveManipulator();
    // PublishUpdate needs the ids that PlaceVertices returns, so placing comes before the notices.
    const std::set<std::int32_t> ids = PlaceVertices(true);
    NotifyData({CsgKernel::kSceneChangedId});
    PublishUpdate(ids);
    PublishVerticesChanged();
    PublishPropertyUpdate();
}

void CsgTranslateVerticesAction::Undo() {
    if (GetKernel() == nullptr)
        return;
    SetDone(false);
    MoveManipulator();
    const std::set<std::int32_t> ids = PlaceVertices(false);
    NotifyData({CsgKernel::kSceneChangedId});
    PublishVerticesChanged();
    PublishUpdate(ids);
    PublishPropertyUpdate();
}
