/*
 * Places the pivot of the selected objects by snapping it to vertices, edges or faces, or from
 * values typed into the tool properties. The tool draws nothing itself: it steers the transform
 * manipulator currently shown, which it calls the owner and looks up again for each operation. A
 * drag runs a snap, SnapPivot turns the hit into a world position and axis, and the result goes to
 * the objects, the properties record and the owner's placement. The release commits one kernel
 * action that compares the owner's placement with the one saved at the press. CollectObjects must
 * have run before m_objects or IsSingleObjectMode is used.
 */
#include "tools/manipulators/CtfPivotPlacementTool.h"

#include "kernel/preferences/CtfkToolProperties.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/manipulators/CtfManipTransformGeneral.h"
#include "tools/manipulators/CtfSceneManipulators.h"
#include "tools/core/tfToolHost.h"

#include <cmath>

namespace {

using Vect = CqvVect3<double>;

constexpr int kRecordType = 5;
constexpr std::int32_t kShiftKey = 7;
constexpr std::int32_t kSceneBlock = 15000000;

// A vector no longer than 1e-10 is returned unchanged to avoid dividing by zero, so the result is
// not certain to have unit length. (0, 3, 4) has length 5 and gives (0, 0.6, 0.8).
Vect Normalised(const Vect& v) {
    const double length = std::sqrt(v.Dot(v));
    return length > 1e-10 ? v * (1.0 / length) : v;
}

CtfkToolProperties* Record() {
    return GetToolProperties(kRecordType);
}

// Without a properties record the option counts as off.
bool EditPivotOn() {
    CtfkToolProperties* record = Record();
    return record != nullptr && record->GetEditPivot();
}

Ctf3DView_Itf* ViewOf(const CqvToolEvent& event) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    return view != nullptr && view->GetDrawContext() != nullptr ? view : nullptr;
}

// Whether two world points project within the pick size of each other.
bool Near(CsgDrawContext& context, const Vect& a, const Vect& b) {
    const CqvPoint2d pa = context.Project({a.x, a.y, a.z, 1.0});
    const CqvPoint2d pb = context.Project({b.x, b.y, b.z, 1.0});
    const double dx = pa.x - pb.x, dy = pa.y - pb.y;
    const double size = context.GetPickSize();
    // Comparing squares avoids the root. With a pick size of 5, offsets of 3 and 4 pixels still
    // match, as 25 is not greater than 25.
    return dx * dx + dy * dy <= size * size;
}

} // namespace

CtfPivotPlacementTool::CtfPivotPlacementTool() {
    SetPropertiesIndex(kRecordType);
}

CtfPivotPlacementTool::~CtfPivotPlacementTool() = default;

// Null when there are no scene manipulators or none of the transform kind is shown, so each caller
// has to check. The pointer is fetched anew and not stored, because the shown manipulator can
// change between events.
CtfManipTransformGeneral* CtfPivotPlacementTool::FindOwner() {
    CtfSceneManipulators* manipulators = GetSceneManipulators();
    return manipulators != nullptr ? manipulators->GetShownTransformManip() : nullptr;
}

// Rebuilds m_objects from the current selection, keeping visible entities that have a transform,
// in selection order. Without a scene the list ends up empty.
void CtfPivotPlacementTool::CollectObjects() {
    m_objects.clear();
    CsgScene* scene = GetScene();
    if (scene == nullptr)
        return;
    CqvCollection<CqvEntity*> selected;
    scene->GetSelectedEntities(selected);
    for (int i = 0; i < selected.GetCount(); ++i) {
        auto* placed = dynamic_cast<CsgTransformed*>(selected[i]);
        if (placed != nullptr && placed->IsVisible())
            m_objects.push_back(placed);
    }
}

// Depends on m_objects as last collected. Two selected objects in object mode give false, and so
// does a single one in a component mode.
bool CtfPivotPlacementTool::IsSingleObjectMode() const {
    CsgScene* scene = GetScene();
    return scene != nullptr && scene->GetSelectionMode() == CsgScene::kObjectMode && m_objects.size() == 1;
}

// Makes both pivot references coincide with the object's rotation pivot; all three are in the
// object's local space.
void CtfPivotPlacementTool::ResetReferences(CsgTransformed* object) {
    CsgTransformParams& t = object->GetTransformParams();
    t.SetPivotReferenceA(t.GetRotationPivot());
    t.SetPivotReferenceB(t.GetRotationPivot());
}

void CtfPivotPlacementTool::Activate() {
    if (CtfManipTransformGeneral* owner = FindOwner()) {
        m_transformAfter = owner->GetPlacement();
        CollectObjects();
        if (IsSingleObjectMode()) {
            CsgTransformed* object = m_objects.front();
            ResetReferences(object);
            if (CtfkToolProperties* record = Record()) {
                // The record holds world coordinates. Position and previous position get the same
                // value, so that the difference taken in OnToolPropertiesChanged starts from zero.
                const Vect p = object->LocalToWorld(object->GetTransformParams().GetRotationPivot());
                record->SetPivotPosition({p.x, p.y, p.z});
                record->SetPreviousPosition({p.x, p.y, p.z});
            }
        }
    }
    // Runs after the pivot references have been reset, so that the owner collects its targets with
    // the new values.
    UpdateManipulator();
    CtfTool::Activate();
}

void CtfPivotPlacementTool::UpdateManipulator() {
    CollectObjects();
    if (CtfManipTransformGeneral* owner = FindOwner())
        owner->CollectTargets(CtfManipTransformGeneral::IsPlaceAtPivot() || IsSingleObjectMode());
}

// Stores the reference on the objects and on the owner. With no objects collected, neither is
// changed.
void CtfPivotPlacementTool::ApplyOrientation(int reference) {
    CtfManipTransformGeneral* owner = FindOwner();
    for (CsgTransformed* object : m_objects) {
        object->GetTransformParams().SetPivotReferenceMode(reference);
        if (owner != nullptr)
            owner->SetOrientationMode(reference);
    }
    // Has to stay outside the loop, because it refills m_objects, which the loop is walking
    // through.
    UpdateManipulator();
}

void CtfPivotPlacementTool::InitFromSelection() {
    CollectObjects();
    CtfManipTransformGeneral* owner = FindOwner();
    CtfkToolProperties* record = Record();
    if (owner != nullptr && record != nullptr && !m_objects.empty()) {
        const Vect p = owner->GetPlacement().GetTranslation();
        record->SetPivotPosition({p.x, p.y, p.z});
        record->SetPreviousPosition({p.x, p.y, p.z});
        CsgScene* scene = GetScene();
        const bool objectMode = scene != nullptr && scene->GetSelectionMode() == CsgScene::kObjectMode;
        for (CsgTransformed* object : m_objects) {
            // One world point has a different local position in each object, so it is converted
            // object by object.
            const Vect local = object->WorldToLocal(p);
            object->GetTransformParams().SetPivotReferenceA(local);
            object->GetTransformParams().SetPivotReferenceB(local);
            // In object mode only the first object takes the pivot; in component modes every
            // collected object does.
            if (objectMode)
                break;
        }
        // The first object's reference mode is applied to all collected objects.
        ApplyOrientation(m_objects.front()->GetTransformParams().GetPivotReferenceMode());
    }
    RefreshToolData(kRecordType);
}

void CtfPivotPlacementTool::LeavePivotMode() {
    if (CtfManipTransformGeneral* owner = FindOwner()) {
        owner->SetPivotMode(false);
        owner->SetPivotHint(false);
    }
    RedrawAllViews();
}

// Applies a snap that was computed elsewhere: the hit is copied into the tool's own snap event,
// because SnapPivot reads it from there.
void CtfPivotPlacementTool::SnapPivotAndAxis(const Ctf3DSnapEvent& snap, const Vect& snapPoint,
                                             CsgDrawContext& context) {
    CtfManipTransformGeneral* owner = FindOwner();
    if (owner == nullptr || snap.hitEntity == nullptr)
        return;
    m_3DSnap.hitEntity = snap.hitEntity;
    m_3DSnap.hit = snap.hit;
    m_pivotSnapPoint = snapPoint;
    SnapPivot(context);
    // Normalised can leave a zero vector as it is, and that gives no direction to refer to.
    if (m_pivotAxis.Dot(m_pivotAxis) > 0.0)
        CtfManipTransformGeneral::SetReferenceDirection(m_pivotAxis);
}

void CtfPivotPlacementTool::OnKeyDown(const CqvToolEvent& event) {
    // The Shift key is tested as the pressed key as well as through the flags, so the mode
    // switches on at the press of Shift itself.
    const bool shift = (event.GetFlags() & CqvToolEvent::kShift) != 0 || event.IsLogicalKey(kShiftKey);
    if (CtfManipTransformGeneral* owner = FindOwner()) {
        // Shift turns pivot mode on temporarily, while the record's option keeps it on without
        // Shift.
        const bool on = shift || EditPivotOn();
        owner->SetPivotMode(on);
        owner->SetPivotHint(on);
    }
    if (event.IsCharKey('i', false))
        ApplyOrientation(0);
    else if (event.IsCharKey('o', false))
        ApplyOrientation(1);
    else if (event.IsCharKey('w', false))
        ApplyOrientation(2);
    RedrawAllViews();
}

void CtfPivotPlacementTool::OnKeyUp(const CqvToolEvent& event) {
    CtfManipTransformGeneral* owner = FindOwner();
    if (owner == nullptr)
        return;
    // The released Shift key no longer counts as held.
    const bool shift = (event.GetFlags() & CqvToolEvent::kShift) != 0 && !event.IsLogicalKey(kShiftKey);
    // Releasing Shift ends pivot mode only if the record's option is off.
    if (shift || EditPivotOn()) {
        owner->SetPivotMode(true);
    } else {
        owner->SetPivotMode(false);
        owner->SetPivotHint(false);
    }
}

void CtfPivotPlacementTool::OnButtonDown(const CqvToolEvent& event) {
    if (ViewOf(event) == nullptr)
        return;
    // Reset first, so that without an owner no placement from an earlier press remains.
    m_transformBefore = CsgTransformParams();
    CtfManipTransformGeneral* owner = FindOwner();
    if (owner != nullptr)
        m_transformBefore = owner->GetPlacement();
    CollectObjects();
    // The first collected object is the one the action on release works on.
    m_currentObject = m_objects.empty() ? nullptr : m_objects.front();
    m_snappedOnEdge = false;
    m_pressed = true;
}

// Turns the hit in m_3DSnap into m_pivotAxis and m_pivotPosition, both in world space. A hit on
// anything but a mesh, or on an element that cannot be found, leaves both as they were.
// m_snappedOnEdge is cleared at the start, so it is true only after an edge hit.
void CtfPivotPlacementTool::SnapPivot(CsgDrawContext& context) {
    m_snappedOnEdge = false;
    auto* mesh = dynamic_cast<CsgMesh*>(m_3DSnap.hitEntity);
    if (mesh == nullptr)
        return;
    const int index = m_3DSnap.GetHitElementIndex();
    switch (m_3DSnap.GetHitKind()) {
    case Ctf3DSnapEvent::kVertices: {
        const CqvVertex* vertex = mesh->GetVertex(index);
        if (vertex == nullptr)
            return;
        // The vertex normal is local to the mesh, and after the conversion it is normalised again
        // because scaling can change its length.
        m_pivotAxis = Normalised(mesh->LocalToWorldVector(vertex->GetNormal()));
        m_pivotPosition = mesh->LocalToWorld(Vect(vertex->x, vertex->y, vertex->z));
        break;
    }
    case Ctf3DSnapEvent::kEdges: {
        CqvEdge* edge = mesh->GetEdge(index);
        CqvVertex* a = nullptr;
        CqvVertex* b = nullptr;
        if (edge == nullptr)
            return;
        edge->GetVertices(a, b);
        if (a == nullptr || b == nullptr)
            return;
        const Vect pa = mesh->LocalToWorld(Vect(a->x, a->y, a->z));
        const Vect pb = mesh->LocalToWorld(Vect(b->x, b->y, b->z));
        m_pivotAxis = Normalised(pb - pa);
        const Vect mid = (pa + pb) * 0.5;
        // Close to the middle, the pivot jumps to it exactly. For ends (0, 0, 0) and (4, 0, 0), a
        // hit that projects within the pick size of (2, 0, 0) becomes (2, 0, 0); otherwise the hit
        // point on the edge is kept.
        if (Near(context, mid, m_pivotSnapPoint))
            m_pivotSnapPoint = mid;
        m_pivotPosition = m_pivotSnapPoint;
        m_snappedOnEdge = true;
        m_edgeDirection = m_pivotAxis;
        break;
    }
    case Ctf3DSnapEvent::kFaces: {
        const CqvFace* face = mesh->GetFace(index);
        Vect normal;
        if (face == nullptr || !mesh->GetFaceNormal(face, normal))
            return;
        m_pivotAxis = Normalised(mesh->LocalToWorldVector(normal));
        const Vect centroid = mesh->LocalToWorld(face->GetCentroid());
        // The face normal always supplies the axis, but a position comes only from the centroid,
        // when the hit projects near it.
        if (Near(context, centroid, m_pivotSnapPoint)) {
            m_pivotSnapPoint = centroid;
            m_pivotPosition = centroid;
        }
        break;
    }
    default:
        break;
    }
}

void CtfPivotPlacementTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    // The previous hit is cleared before the settings are read and the new snap is computed, so
    // nothing from the last event takes part.
    m_3DSnap.ClearSnap();
    m_3DSnap.ReadSnapSettings(m_propertiesSource);
    Vect p;
    // With nothing to snap to, the pivot stays where the last successful step put it.
    if (!m_3DSnap.ComputeSnap(context.ToViewportPoint(event.GetPosition()), context, p, nullptr, nullptr, false))
        return;
    m_pivotSnapPoint = p;
    SnapPivot(context);
    CtfManipTransformGeneral* owner = FindOwner();
    CsgScene* scene = GetScene();
    const bool objectMode = scene != nullptr && scene->GetSelectionMode() == CsgScene::kObjectMode;
    if (owner != nullptr && m_snappedOnEdge) {
        // An edge also defines a direction for the manipulator. Outside object mode, placing at
        // the pivot is switched off as well.
        CtfManipTransformGeneral::SetReferenceDirection(m_edgeDirection);
        if (!objectMode)
            CtfManipTransformGeneral::SetPlaceAtPivot(false);
    }
    const bool single = IsSingleObjectMode();
    for (CsgTransformed* object : m_objects) {
        // For an object that is only shifted by (10, 0, 0), the world point (12, 0, 0) becomes the
        // local point (2, 0, 0).
        const Vect local = object->WorldToLocal(m_pivotPosition);
        CsgTransformParams& t = object->GetTransformParams();
        t.SetPivotReferenceA(local);
        t.SetPivotReferenceB(local);
        // The real rotation and scaling pivots change live only for a single object in object
        // mode; in other cases only the references follow the drag.
        if (single) {
            t.SetRotationPivot(local);
            t.SetScalingPivot(local);
        }
    }
    if (CtfkToolProperties* record = Record()) {
        record->SetPivotPosition({m_pivotPosition.x, m_pivotPosition.y, m_pivotPosition.z});
        // Both positions are set alike, so a coordinate typed in later is measured from this
        // place.
        record->SetPreviousPosition({m_pivotPosition.x, m_pivotPosition.y, m_pivotPosition.z});
        record->SetPlacementState(0);
        RefreshToolData(kRecordType);
    }
    // The owner's placement follows last; OnButtonUp compares it with the one saved at the press.
    if (owner != nullptr)
        owner->GetPlacement().SetTranslation(m_pivotPosition);
    NotifySceneDataChanged(kSceneBlock, 31);
    RedrawAllViews();
}

void CtfPivotPlacementTool::OnButtonUp(const CqvToolEvent& event) {
    CtfManipTransformGeneral* owner = FindOwner();
    if (owner == nullptr || !m_pressed)
        return;
    // The last drag step first, so that the action ends in the state shown.
    OnMouseDrag(event);
    m_transformAfter = owner->GetPlacement();
    CsgKernel* kernel = GetSceneKernel();
    // An unchanged placement makes no action, so a click that moves nothing adds none. The new
    // pivot is passed in the object's local space.
    if (m_currentObject != nullptr && kernel != nullptr && m_transformAfter != m_transformBefore)
        kernel->TransformPivot(m_currentObject, m_transformBefore, m_currentObject->WorldToLocal(m_pivotPosition),
                               owner->GetPlacementLink());
    if (m_snappedOnEdge)
        m_pivotAxis = m_edgeDirection;
    m_pressed = false;
}

// Reacts to a change in the tool properties, using the placement state to tell which field was
// changed. A change of the edit option touches only the owner's mode and hint; other codes go
// through the objects and then apply the orientation.
void CtfPivotPlacementTool::OnToolPropertiesChanged() {
    CtfManipTransformGeneral* owner = FindOwner();
    CtfkToolProperties* record = Record();
    if (owner == nullptr || record == nullptr)
        return;
    owner->SetPivotMode(record->GetEditPivot());
    const int code = record->GetPlacementState();
    if (code == kEditPivotChanged) {
        owner->SetPivotHint(record->GetEditPivot());
    } else {
        CollectObjects();
        if (!m_objects.empty()) {
            const auto coordinates = record->GetPivotPosition();
            const auto stored = record->GetPreviousPosition();
            // Typed coordinates are absolute, but objects are moved by the difference: from (1, 0,
            // 0) to (3, 0, 0) gives (2, 0, 0). The previous position is then updated, so a second
            // notification with the same values moves nothing.
            const Vect delta(coordinates[0] - stored[0], coordinates[1] - stored[1], coordinates[2] - stored[2]);
            record->SetPreviousPosition(coordinates);
            CsgScene* scene = GetScene();
            CsgKernel* kernel = GetSceneKernel();
            if (scene != nullptr && scene->GetSelectionMode() == CsgScene::kObjectMode) {
                for (CsgTransformed* object : m_objects) {
                    if (code == kResetChanged && kernel != nullptr) {
                        // Copied before the placement is changed, since the kernel call needs the
                        // earlier state.
                        const CsgTransformParams before = owner->GetPlacement();
                        owner->GetPlacement().SetTranslation(object->LocalToWorld(Vect(0.0, 0.0, 0.0)));
                        kernel->TransformPivot(object, before, Vect(0.0, 0.0, 0.0), owner->GetPlacementLink());
                        // Follows the kernel call, because the references are read from the
                        // rotation pivot.
                        ResetReferences(object);
                    } else if (code == kCoordinatesChanged && kernel != nullptr) {
                        // The moved transform is built on a copy, so that the
                        // action keeps the object's transform before it.
                        CsgTransformParams moved(object->GetTransformParams());
                        moved.Translate(delta);
                        kernel->SetGlobalTransform(object, moved);
                    }
                }
                NotifySceneDataChanged(kSceneBlock, 31);
            } else if (code == kResetChanged) {
                // In component modes a reset changes no object: it stops placing at the pivot and
                // clears the request in the record.
                CtfManipTransformGeneral::SetPlaceAtPivot(false);
                record->SetResetPivot(false);
            } else if (code == kCoordinatesChanged) {
                // Here the typed values are used directly as the manipulator's position, and no
                // object is moved.
                owner->GetPlacement().SetTranslation(Vect(coordinates[0], coordinates[1], coordinates[2]));
            }
        }
        // Also has the owner collect its targets again, through UpdateManipulator, after the
        // changes above.
        ApplyOrientation(record->GetOrientationMode());
    }
    if (Ctf3DView_Itf* view = GetActive3DView())
        view->Redraw();
    // Cleared last, because the code has been handled and must not be taken for a new change at
    // the next notification.
    record->SetPlacementState(0);
}
