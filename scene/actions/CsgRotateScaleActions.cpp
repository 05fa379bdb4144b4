/*
 * Rotates and scales whole objects or vertices at the end of a manipulator drag, and takes that
 * back. Constructors store the new rotation or scaling in the end frame; Do and Undo then set the
 * direction with SetDone, write the manipulator, move the targets and send notices, in that order.
 * For objects the target map is both input and memory: a run exchanges its entries with the
 * objects' transforms, so Do and Undo have to alternate. For vertices the work is left to
 * PlaceVertices.
 */
#include "scene/actions/CsgRotateScaleActions.h"

#include "scene/kernel/CsgKernel.h"
#include "scene/graph/CsgTransformed.h"

namespace {

// The transform value and the three rotation values of the selection.
constexpr std::int32_t kTransformId = 15000000;
constexpr std::int32_t kRotationXId = 15000535;
constexpr std::int32_t kRotationYId = 15000536;
constexpr std::int32_t kRotationZId = 15000537;

// Each object takes the component its entry holds and the entry takes the
// object's whole transform, so Do and Undo can alternate without limit.
template <typename Set, typename Get> void SwapComponent(CsgTransformTargetMap& targets, Set set, Get get) {
    // With an object at rotation 10 and an entry at 30, Do leaves the object at 30 and the entry
    // with the whole transform at 10. On the first Do the rest of the entry is ignored, and it is
    // replaced by the object's full former state, which is what SwapWhole later relies on.
    for (auto& [object, target] : targets) {
        if (object == nullptr)
            continue;
        CsgTransformParams& transform = object->GetTransformParams();
        // Has to be a copy: transform refers to the live object, and set is about to change it.
        const CsgTransformParams before(transform);
        set(transform, get(target.transform));
        target.transform = before;
    }
}

// Undoing: the object takes back its whole transform as it was, since setting
// one component back recomputes the others (the pivot compensations), which
// rounds in their last digits; the entry takes the done one, from which a redo
// sets the component again.
void SwapWhole(CsgTransformTargetMap& targets) {
    for (auto& [object, target] : targets) {
        if (object == nullptr)
            continue;
        CsgTransformParams& transform = object->GetTransformParams();
        // After the undo the entry holds the done transform, so the next Do finds the new
        // component there, as the first one did.
        const CsgTransformParams done(transform);
        transform = target.transform;
        target.transform = done;
    }
}

// Takes just the rotation out of the entry; the object's scaling is not set from it.
void SwapRotations(CsgTransformTargetMap& targets) {
    SwapComponent(
        targets, [](CsgTransformParams& t, const CqvVect3<double>& v) { t.SetRotation(v); },
        [](const CsgTransformParams& t) { return t.GetRotation(); });
}

void SwapScalings(CsgTransformTargetMap& targets) {
    SwapComponent(
        targets, [](CsgTransformParams& t, const CqvVect3<double>& v) { t.SetScaling(v); },
        [](const CsgTransformParams& t) { return t.GetScaling(); });
}

} // namespace

CsgRotateTransformedAction::CsgRotateTransformedAction(const CsgTransformTargetMap& targets,
                                                       const CsgManipTransformLink& manipulator,
                                                       const CqvVect3<double>& newRotation)
    : CsgManipDragAction(targets, manipulator) {
    m_endFrame.SetRotation(newRotation);
}

CqvString CsgRotateTransformedAction::Label() const {
    return "Rotate transformed";
}

// The manipulator gets the rotation alone and keeps its own translation and scaling. Going forward
// sets one component, going back restores whole transforms.
void CsgRotateTransformedAction::Apply(bool doing) {
    if (CsgTransformParams* manipulator = GetManipulator())
        manipulator->SetRotation(GetPivotFrame().GetRotation());
    if (doing)
        SwapRotations(m_targets);
    else
        SwapWhole(m_targets);
}

void CsgRotateTransformedAction::Do() {
    if (GetKernel() == nullptr)
        return;
    // Set before Apply, which asks for the pivot frame with the same call in both directions and
    // so needs the direction settled.
    SetDone(true);
    Apply(true);
    // The three rotation values are announced along with the transform; the scaling action sends
    // the transform alone.
    NotifyData({kTransformId, kRotationXId, kRotationYId, kRotationZId});
}

void CsgRotateTransformedAction::Undo() {
    if (GetKernel() == nullptr)
        return;
    SetDone(false);
    Apply(false);
    // Undo and Redo publish this update, with an empty set of ids, but Do does not.
    PublishUpdate({});
    NotifyData({kTransformId, kRotationXId, kRotationYId, kRotationZId});
}

void CsgRotateTransformedAction::Redo() {
    Do();
    // Do may have returned early for want of a kernel, hence the second test.
    if (GetKernel() != nullptr)
        PublishUpdate({});
}

CsgScaleTransformedAction::CsgScaleTransformedAction(const CsgTransformTargetMap& targets,
                                                     const CsgManipTransformLink& manipulator,
                                                     const CqvVect3<double>& newScaling)
    : CsgManipDragAction(targets, manipulator) {
    m_endFrame.SetScaling(newScaling);
}

CqvString CsgScaleTransformedAction::Label() const {
    return "Scale transformed";
}

// Same scheme as for rotation, with the scaling as the one component set on the manipulator and on
// the objects.
void CsgScaleTransformedAction::Apply(bool doing) {
    if (CsgTransformParams* manipulator = GetManipulator())
        manipulator->SetScaling(GetPivotFrame().GetScaling());
    if (doing)
        SwapScalings(m_targets);
    else
        SwapWhole(m_targets);
}

void CsgScaleTransformedAction::Do() {
    if (GetKernel() == nullptr)
        return;
    SetDone(true);
    Apply(true);
    NotifyData({kTransformId});
}

void CsgScaleTransformedAction::Undo() {
    if (GetKernel() == nullptr)
        return;
    SetDone(false);
    Apply(false);
    // Sent before the data notice here, whereas Redo sends it after the one from Do.
    PublishUpdate({});
    NotifyData({kTransformId});
}

void CsgScaleTransformedAction::Redo() {
    Do();
    if (GetKernel() != nullptr)
        PublishUpdate({});
}

CsgRotateVerticesAction::CsgRotateVerticesAction(const CsgTransformTargetMap& targets,
                                                 const CsgManipTransformLink& manipulator,
                                                 const CqvVect3<double>& newRotation)
    : CsgManipDragAction(targets, manipulator) {
    m_endFrame.SetRotation(newRotation);
}

CqvString CsgRotateVerticesAction::Label() const {
    return "Rotate vertices";
}

// Unlike the object actions, this one publishes its update in Do itself, naming the ids that
// PlaceVertices returns.
void CsgRotateVerticesAction::Do() {
    if (GetKernel() == nullptr)
        return;
    SetDone(true);
    if (CsgTransformParams* manipulator = GetManipulator())
        manipulator->SetRotation(GetPivotFrame().GetRotation());
    // Vertices are placed before the first notice, so whoever is told reads the new positions.
    const std::set<std::int32_t> ids = PlaceVertices(true);
    PublishUpdate(ids);
    NotifyData({CsgKernel::kSceneChangedId});
    PublishVerticesChanged();
    PublishPropertyUpdate();
}

void CsgRotateVerticesAction::Undo() {
    if (GetKernel() == nullptr)
        return;
    // The direction is given twice, here for the frame and to PlaceVertices as its argument; the
    // two must agree.
    SetDone(false);
    if (CsgTransformParams* manipulator = GetManipulator())
        manipulator->SetRotation(GetPivotFrame().GetRotation());
    const std::set<std::int32_t> ids = PlaceVertices(false);
    NotifyData({CsgKernel::kSceneChangedId});
    PublishVerticesChanged();
    // The update follows the scene and vertex notices here, while Do sends it ahead of them.
    PublishUpdate(ids);
    PublishPropertyUpdate();
}

CsgScaleVerticesAction::CsgScaleVerticesAction(const CsgTransformTargetMap& targets,
                                               const CsgManipTransformLink& manipulator,
                                               const CqvVect3<double>& newScaling)
    : CsgManipDragAction(targets, manipulator) {
    m_endFrame.SetScaling(newScaling);
}

CqvString CsgScaleVerticesAction::Label() const {
    return "Scale vertices";
}

// Follows the vertex rotation step for step and in the same order of notices; the manipulator
// takes a scaling in place of a rotation.
void CsgScaleVerticesAction::Do() {
    if (GetKernel() == nullptr)
        return;
    SetDone(true);
    if (CsgTransformParams* manipulator = GetManipulator())
        manipulator->SetScaling(GetPivotFrame().GetScaling());
    const std::set<std::int32_t> ids = PlaceVertices(true);
    PublishUpdate(ids);
    NotifyData({CsgKernel::kSceneChangedId});
    PublishVerticesChanged();
    PublishPropertyUpdate();
}

void CsgScaleVerticesAction::Undo() {
    if (GetKernel() == nullptr)
        return;
    SetDone(false);
    if (CsgTransformParams* manipulator = GetManipulator())
        manipulator->SetScaling(GetPivotFrame().GetScaling());
    // The ids are held until the update further down, which in this direction comes after the
    // scene and vertex notices.
    const std::set<std::int32_t> ids = PlaceVertices(false);
    NotifyData({CsgKernel::kSceneChangedId});
    PublishVerticesChanged();
    PublishUpdate(ids);
    PublishPropertyUpdate();
}
