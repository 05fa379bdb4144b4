/*
 * Picks a point on the selection, previews the move while it is dragged and commits it on release.
 * PickAt stores the grabbed point, OnButtonDown starts both destination points from it,
 * OnMouseDrag turns the cursor into a destination, and OnButtonUp takes the preview back before
 * the kernel makes the real move. One snap engine searches the selection for the grab, the other
 * searches the rest of the scene. The total offset passes from drag to release in m_centre, and
 * m_snapped decides whether it is kept.
 */
#include "tools/manipulators/CtfSnapManip.h"

#include "foundation/text/CqvMessageServer.h"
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
#include "tools/core/tfToolHost.h"

namespace {

constexpr int kSnapPropertiesIndex = 17;
constexpr std::int32_t kGrabCursor = 173;
constexpr std::int32_t kKeysText = 8001055;
constexpr std::int32_t kSelectText = 8001057;
constexpr std::int32_t kDragText = 8001058;
constexpr std::int32_t kReleaseText = 8001059;

using Vect = CqvVect3<double>;

// Target mask and component pick mode of the grab, by selection mode.
bool GrabSettings(std::int32_t selectionMode, int& mask, int& pickMode) {
    // The masks nest: 1 lies within 3 and 3 within 7, so each coarser component mode also accepts
    // the targets of the finer ones. An unlisted mode returns false with both outputs untouched.
    switch (selectionMode) {
    case CsgScene::kVertexMode:
        mask = 1, pickMode = 6;
        return true;
    case CsgScene::kEdgeMode:
        mask = 3, pickMode = 5;
        return true;
    case CsgScene::kFaceMode:
        mask = 7, pickMode = 4;
        return true;
    case CsgScene::kObjectMode:
        mask = 7, pickMode = 0;
        return true;
    default:
        return false;
    }
}

} // namespace

CtfSnapManip::CtfSnapManip() : CtfManipTransformGeneral(0, nullptr, 8) {
    SetPropertiesIndex(kSnapPropertiesIndex);
    m_centre = Vect(0.0, 0.0, 0.0);
    m_sourceSnap.targetMask = 7;
    m_destinationSnap.targetMask = 15;
}

void CtfSnapManip::DrawLocal(CsgDrawContext& context, CsgMaterial*) {
    if (m_active)
        m_destinationSnap.DrawFeedback(context);
}

void CtfSnapManip::DrawHover(CsgDrawContext& context) {
    if (m_active)
        m_sourceSnap.DrawFeedback(context);
}

void CtfSnapManip::AttachToSelection() {
    // The grab looks among the targets: they follow the selection.
    CtfManip::AttachToSelection();
    CollectTargets(false);
}

bool CtfSnapManip::PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                          int& component) {
    CsgScene* scene = GetScene();
    if (!m_active || scene == nullptr)
        return false;
    int mask = 0, componentMode = 0;
    const std::int32_t selectionMode = scene->GetSelectionMode();
    if (!GrabSettings(selectionMode, mask, componentMode))
        return false;
    m_sourceSnap.targetMask = mask;
    // Mode 2 is a hover query: it reports the first target mesh on which the source snap finds a
    // point and changes neither the grabbed point nor the component.
    if (pickMode == 2) {
        for (auto& [object, target] : m_targets) {
            (void)target;
            auto* mesh = dynamic_cast<CsgMesh*>(object);
            Vect p;
            if (mesh != nullptr && m_sourceSnap.ComputeSnap(point, context, p, mesh, nullptr, false)) {
                hit = p;
                return true;
            }
        }
        return false;
    }
    if (pickMode != 1)
        return false;
    for (auto& [object, target] : m_targets) {
        (void)target;
        auto* mesh = dynamic_cast<CsgMesh*>(object);
        if (mesh == nullptr)
            continue;
        // The mesh's PickAt takes both by reference, so each mesh starts from fresh values.
        int mode = componentMode;
        int index = -1;
        Vect at;
        if (!mesh->PickAt(point, context, at, mode, index))
            continue;
        m_grabbedPoint = at;
        // The grab may also be the source snap's selected element.
        const auto snapSelected = [&] {
            // The cursor may lie over an unselected edge or face while the engine snaps to a
            // selected element; that counts as a grab too.
            Vect p;
            return m_sourceSnap.ComputeSnap(point, context, p, mesh, nullptr, false) &&
                   m_sourceSnap.IsHitSelected();
        };
        bool grabbed = false;
        switch (selectionMode) {
        case CsgScene::kVertexMode: {
            const CqvVertex* vertex = mesh->GetVertex(index);
            grabbed = vertex != nullptr && vertex->selected;
            break;
        }
        case CsgScene::kEdgeMode: {
            const CqvEdge* edge = mesh->GetEdge(index);
            grabbed = (edge != nullptr && edge->selected) || snapSelected();
            break;
        }
        case CsgScene::kFaceMode: {
            const CqvFace* face = mesh->GetFace(index);
            grabbed = (face != nullptr && face->selected) || snapSelected();
            break;
        }
        default: {
            // In object mode a hit on a target mesh is enough. The snapped point, when there is
            // one, replaces the raw surface hit, so that the move starts exactly from the snapped
            // element.
            Vect p;
            if (m_sourceSnap.ComputeSnap(point, context, p, mesh, nullptr, false))
                m_grabbedPoint = p;
            grabbed = true;
            break;
        }
        }
        if (grabbed) {
            hit = m_grabbedPoint;
            component = index;
            return true;
        }
    }
    return false;
}

std::int32_t CtfSnapManip::GetCursor(const CqvToolEvent& event) {
    CsgScene* scene = GetScene();
    if (ViewOf(event) == nullptr || scene == nullptr)
        return -1;
    // In object mode the hit object has to be selected, in the component modes the hit element
    // itself.
    if (scene->GetSelectionMode() == CsgScene::kObjectMode)
        return m_sourceSnap.hitEntity != nullptr && m_sourceSnap.hitEntity->IsSelected() ? kGrabCursor : -1;
    return m_sourceSnap.IsHitSelected() ? kGrabCursor : -1;
}

void CtfSnapManip::Activate() {
    // GetCursor reads through the hit entity, so a hit left from an earlier use must not survive
    // until the next hover.
    m_sourceSnap.hitEntity = nullptr;
    m_destinationSnap.hitEntity = nullptr;
    m_snapped = false;
    CtfManipTransformGeneral::Activate();
}

void CtfSnapManip::OnButtonDown(const CqvToolEvent& event) {
    CtfManipTransformGeneral::OnButtonDown(event);
    // With a zero offset, a press and release without a drag commits nothing. Both destinations
    // start at the grab, so the first drag step is measured from there.
    m_centre = Vect(0.0, 0.0, 0.0);
    m_lastDestination = m_grabbedPoint;
    m_destination = m_grabbedPoint;
    m_destinationSnap.SetReferencePoint(m_grabbedPoint);
}

void CtfSnapManip::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgScene* scene = GetScene();
    if (!m_active || !HasTarget() || view == nullptr || scene == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    const CqvPoint w = context.ToViewportPoint(event.GetPosition());
    const bool wasSnapped = m_snapped;
    m_destinationSnap.ClearSnap();
    m_destinationSnap.ReadSnapSettings(kSnapPropertiesIndex);
    m_destinationSnap.UpdateShiftLock(event);
    m_destinationSnap.constraintOrigin = m_grabbedPoint;
    CqvCollection<CqvEntity*> selected;
    scene->GetSelectedEntities(selected);
    // Selected objects move with the cursor; without this set the destination could snap to the
    // very thing being moved.
    Ctf3DSnapEvent::ExcludedSet excluded;
    for (int i = 0; i < selected.GetCount(); ++i)
        if (auto* placed = dynamic_cast<CsgTransformed*>(selected[i]))
            excluded.insert(placed);
    Vect p;
    if (m_destinationSnap.ComputeSnapExcluding(w, context, p, nullptr, excluded, false) &&
        m_destinationSnap.hitEntity != nullptr && !m_destinationSnap.hitEntity->IsSelected()) {
        m_snapped = true;
        m_destination = p;
    } else {
        // The selection follows the cursor at the grabbed point's depth.
        m_snapped = false;
        // Takes the point of the ray level with the grabbed one. With the ray from (0, 0, 0) along
        // (0, 0, -1) and the grab at (3, 0, -10), the dot product is 10 and the destination (0, 0,
        // -10).
        CsgDrawContext::Homogeneous o{};
        Vect d;
        context.GetPickRay(w, o, d);
        const Vect origin(o[0], o[1], o[2]);
        m_destination = origin + d * (m_grabbedPoint - origin).Dot(d);
    }
    // A constraint or shift lock counts as a snap even where no object was hit, so the release
    // will commit it.
    const bool constrained = m_destinationSnap.constraintMode != 0 || m_destinationSnap.IsShiftLockApplied();
    CtfkToolProperties* record = GetToolProperties(kSnapPropertiesIndex);
    if (record != nullptr && record->GetSnapAxis()) {
        if (constrained) {
            m_destination = m_destinationSnap.constrainedPoint;
            m_snapped = true;
        }
        if (m_destinationSnap.AlignToReferencePoint(w, context)) {
            m_destination = m_destinationSnap.constrainedPoint;
            m_snapped = true;
        }
    }
    if (constrained) {
        m_destination = m_destinationSnap.constrainedPoint;
        m_snapped = true;
    }
    // The offset is the whole way from the grab, while the placement takes only the last step.
    // With a grab at x = 2 and destinations 5 and then 9, the steps are 3 and 4 and the offset
    // ends at 7.
    const Vect offset = m_destination - m_grabbedPoint;
    m_placement.Translate(m_destination - m_lastDestination);
    m_lastDestination = m_destination;
    const int mode = GetEditMode();
    if (mode >= CsgScene::kVertexMode && mode <= CsgScene::kFaceMode) {
        PlaceCollectedVertices(m_placement);
    } else if (mode == CsgScene::kObjectMode) {
        // From the press each time, so that no rounding builds up.
        for (auto& [object, target] : m_targets) {
            object->GetTransformParams() = target.transform;
            object->GetTransformParams().Translate(offset);
        }
    }
    m_centre = offset;
    RedrawAllViews();
    if (m_snapped != wasSnapped)
        ShowAssistantTexts();
}

void CtfSnapManip::OnButtonUp(const CqvToolEvent& event) {
    CtfManipTransformGeneral::OnButtonUp(event);
    m_destinationSnap.ClearSnap();
    m_destinationSnap.ClearReferenceElements();
    m_destinationSnap.ClearLockedGuides();
    const Vect offset = m_centre;
    if (m_active && HasTarget() && offset.Dot(offset) != 0.0) {
        // The preview already stands at the offset. Without going back to the press first, the
        // kernel would add it a second time: a move of 7 would end at 14. With no snap, the step
        // back is all that happens.
        m_placement = m_placementAtPress;
        CsgKernel* kernel = GetSceneKernel();
        const int mode = GetEditMode();
        if (mode >= CsgScene::kVertexMode && mode <= CsgScene::kFaceMode) {
            RestoreVertexCoordinates();
            if (m_snapped && kernel != nullptr)
                kernel->TranslateVertices(m_targets, GetPlacementLink(), offset);
            FlagMeshesChanged();
        } else if (mode == CsgScene::kObjectMode) {
            RestoreTargetTransforms();
            if (m_snapped && kernel != nullptr)
                kernel->TranslateTransformed(m_targets, GetPlacementLink(), offset);
        }
        RedrawAllViews();
        m_snapped = false;
    }
    m_centre = Vect(0.0, 0.0, 0.0);
    ShowAssistantTexts();
}

void CtfSnapManip::OnKeyUp(const CqvToolEvent& event) {
    // A key release drops the guides and reference elements gathered so far, so the next drag step
    // searches afresh.
    m_destinationSnap.ClearSnap();
    m_destinationSnap.ClearReferenceElements();
    m_destinationSnap.ClearLockedGuides();
    ShowAssistantTexts();
    CtfManipTransformGeneral::OnKeyUp(event);
}

void CtfSnapManip::ShowAssistantTexts() {
    const CqvMessageServer& messages = CqvMessageServer::GetInstance();
    // A snapped destination takes precedence; only without one does it matter whether there is a
    // target.
    const std::int32_t instruction = m_snapped ? kReleaseText : HasTarget() ? kDragText : kSelectText;
    SetAssistantTexts(messages.GetMessage(instruction), messages.GetMessage(kKeysText));
}
