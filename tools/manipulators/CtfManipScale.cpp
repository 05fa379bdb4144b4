/*
 * Scales the selection by dragging an axis handle, or the diagonal handle for all axes at once.
 * Each drag event turns the cursor's change of distance from the scaling pivot into a factor,
 * applied to m_placement and to the objects or vertices as a live preview. The release takes the
 * preview back and passes the total scaling to the kernel. m_stretch runs beside this for drawing
 * only: it lengthens the handles during the drag and returns to 1 at the release.
 */
#include "tools/manipulators/CtfManipScale.h"

#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgScene.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/manipulators/tfManipShapes.h"
#include "tools/core/tfToolHost.h"

#include <cmath>

namespace {

constexpr int kHandleIds[5] = {1, 2, 3, 4, 5};
constexpr int kPropertiesIndex = 5;
constexpr int kDiagonalHandle = 4;
constexpr int kCentreHandle = 5;

using tfmanip::Vect;

double Length(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

} // namespace

CtfManipScale::CtfManipScale() : CtfManipTransformGeneral(5, kHandleIds, kPropertiesIndex) {}

void CtfManipScale::DrawShape(int handleId, bool highlighted) {
    // The sign turns all handles to the other side of the centre together, so a stretch of 1.2
    // with sign -1 puts the x cube at -1.2.
    const double s = m_axisSign;
    if (handleId >= 1 && handleId <= 3) {
        const int axis = handleId - 1;
        tfmanip::SetColour(highlighted ? tfmanip::kHighlightColour : tfmanip::kAxisColour[axis]);
        const double length = s * (axis == 0 ? m_stretch.x : axis == 1 ? m_stretch.y : m_stretch.z);
        const Vect end(axis == 0 ? length : 0.0, axis == 1 ? length : 0.0, axis == 2 ? length : 0.0);
        tfmanip::DrawLine(Vect(0.0, 0.0, 0.0), end);
        tfmanip::DrawCube(end, tfmanip::kCubeSize);
    } else if (handleId == kDiagonalHandle) {
        tfmanip::SetColour(highlighted ? tfmanip::kHighlightColour : tfmanip::kCentreColour);
        // Half of each axis length: at rest with sign 1 the cube sits at (0.5, 0.5, 0.5), clear of
        // the axis handles.
        const Vect end(s * m_stretch.x / 2.0, s * m_stretch.y / 2.0, s * m_stretch.z / 2.0);
        tfmanip::DrawLine(Vect(0.0, 0.0, 0.0), end);
        tfmanip::DrawCube(end, tfmanip::kCubeSize);
    } else if (handleId == kCentreHandle) {
        if (m_pivotMode) {
            tfmanip::SetColour(tfmanip::kHighlightColour);
            tfmanip::DrawSphere(Vect(0.0, 0.0, 0.0), tfmanip::kSphereRadius);
        } else {
            tfmanip::SetColour(highlighted ? tfmanip::kHighlightColour : tfmanip::kCentreColour);
            tfmanip::DrawCube(Vect(0.0, 0.0, 0.0), tfmanip::kCubeSize);
        }
    }
}

void CtfManipScale::DrawHandle(int handleId, CsgDrawContext& context, bool highlighted) {
    glPushMatrix();
    ApplyPlacement(context);
    ScaleToScreen(context);
    DrawShape(handleId, highlighted);
    glPopMatrix();
}

void CtfManipScale::DrawLocal(CsgDrawContext& context, CsgMaterial*) {
    if (!m_active || !HasTarget() || GetEditMode() == CsgScene::kPivotMode)
        return;
    tfmanip::DrawTwoPasses([&](bool firstPass) {
        // The ghost marks the handle at its unstretched length in the placement of the press, so
        // the change can be seen against it. The centre handle, 5, has no ghost.
        if (firstPass && m_dragging && m_pressedHandle >= 1 && m_pressedHandle <= 4) {
            glPushMatrix();
            ApplyPlacementAtPress(context);
            ScaleToScreenAtPress(context);
            tfmanip::SetColour(tfmanip::kGhostColour);
            const double s = m_axisSign;
            const Vect end = m_pressedHandle == kDiagonalHandle
                                 ? Vect(s / 2.0, s / 2.0, s / 2.0)
                                 : Vect(m_pressedHandle == 1 ? s : 0.0, m_pressedHandle == 2 ? s : 0.0,
                                        m_pressedHandle == 3 ? s : 0.0);
            tfmanip::DrawLine(Vect(0.0, 0.0, 0.0), end);
            tfmanip::DrawCube(end, tfmanip::kCubeSize);
            tfmanip::DrawCube(Vect(0.0, 0.0, 0.0), tfmanip::kCubeSize);
            glPopMatrix();
        }
        glPushMatrix();
        ApplyPlacement(context);
        ScaleToScreen(context);
        if (m_pressedHandle != 0) {
            DrawShape(m_pressedHandle, true);
        } else {
            for (int id : kHandleIds)
                DrawShape(id, id == m_hoveredHandle);
        }
        glPopMatrix();
    });
}

void CtfManipScale::OnMouseDrag(const CqvToolEvent& event) {
    if (m_pivotMode) {
        CtfManipTransformGeneral::OnMouseDrag(event);
        return;
    }
    Ctf3DView_Itf* view = ViewOf(event);
    const int mode = GetEditMode();
    if (!m_active || !HasTarget() || mode == CsgScene::kPivotMode || view == nullptr)
        return;
    // The centre cube does not scale; this returns for it and for a press that hit no handle.
    if (m_pressedHandle < 1 || m_pressedHandle > kDiagonalHandle)
        return;
    const int constraint = m_pressedHandle == kDiagonalHandle ? kDiagonal : m_pressedHandle;
    Vect current(0.0, 0.0, 0.0), previous(0.0, 0.0, 0.0);
    GetDragPoints(*view->GetDrawContext(), event, constraint, current, previous);
    // The pivot is the negated pivot offset; taken through the placement, it gives the point from
    // which both cursor distances are measured.
    const Vect pivot = Vect(0.0, 0.0, 0.0) - m_placement.GetScalingPivotOffset();
    const Vect c = m_placement.TransformPoint(pivot);
    const double dc = Length(current - c);
    const double dp = Length(previous - c);
    // A tiny dp would make the quotient explode, and a tiny dc would shrink the selection to
    // almost nothing, so such a step is dropped whole.
    if (dc <= 1e-10 || dp <= 1e-10)
        return;
    // Going from 2 to 2.5 units from the pivot gives 1.25. Both distances are positive, so a drag
    // across the pivot does not mirror the selection.
    const double f = dc / dp;
    const bool ctrl = (event.GetFlags() & CqvToolEvent::kCtrl) != 0;
    Vect k(f, f, f);
    // Ctrl swaps the scaled axis for the other two: with f = 1.25, handle 1 gives (1.25, 1, 1), or
    // (1, 1.25, 1.25) with Ctrl.
    switch (m_pressedHandle) {
    case 1:
        k = ctrl ? Vect(1.0, f, f) : Vect(f, 1.0, 1.0);
        break;
    case 2:
        k = ctrl ? Vect(f, 1.0, f) : Vect(1.0, f, 1.0);
        break;
    case 3:
        k = ctrl ? Vect(f, f, 1.0) : Vect(1.0, 1.0, f);
        break;
    // The diagonal handle keeps the uniform factor, and Ctrl makes no difference to it.
    default:
        break;
    }
    // The sign is applied here and again in DrawShape, so the two cancel for the step: with sign
    // -1, a move of -0.2 raises the stretch from 1 to 1.2 and the cube is drawn at -1.2.
    m_stretch += (current - previous) * m_axisSign;
    m_placement.Scale(k);
    if (mode >= CsgScene::kVertexMode && mode <= CsgScene::kFaceMode) {
        PlaceCollectedVertices(m_placement);
    } else if (mode == CsgScene::kObjectMode) {
        for (auto& [object, target] : m_targets) {
            (void)target;
            object->GetTransformParams().Scale(k);
        }
    }
    NotifyLiveStep();
}

void CtfManipScale::OnButtonUp(const CqvToolEvent& event) {
    // Taken before the base call, which may change the pivot mode.
    const bool wasPivotMode = m_pivotMode;
    CtfManipTransformGeneral::OnButtonUp(event);
    const int mode = GetEditMode();
    if (!wasPivotMode && m_active && HasTarget() && mode != CsgScene::kPivotMode) {
        // m_targets is read after this call, so an override of Detach must leave it filled.
        Detach();
        // The total has to be taken before the placement goes back to its state at the press.
        const Vect k = m_placement.GetScaling();
        m_placement = m_placementAtPress;
        CsgKernel* kernel = GetSceneKernel();
        if (mode >= CsgScene::kVertexMode && mode <= CsgScene::kFaceMode) {
            // Puts the vertices back first, so that the kernel does not scale coordinates the
            // preview has already scaled.
            RestoreVertexCoordinates();
            if (kernel != nullptr)
                kernel->ScaleVertices(m_targets, GetPlacementLink(), k);
            FlagMeshesChanged();
        } else if (mode == CsgScene::kObjectMode) {
            for (auto& [object, target] : m_targets) {
                CsgTransformParams& t = object->GetTransformParams();
                const Vect atPress = target.transform.GetScaling();
                // After a drag from 1 to 1.5 the record carries 1.5 for the kernel while the
                // object itself goes back to 1. The loop binds by reference, so the kernel sees
                // the changed records.
                target.transform = t;
                t.SetScaling(atPress);
            }
            if (kernel != nullptr)
                kernel->ScaleTransformed(m_targets, GetPlacementLink(), k);
        }
        RedrawAllViews();
        PublishTransformChange();
    }
    // Outside the block, so the handles regain their rest length even when the release changed
    // nothing or ended a pivot drag.
    m_stretch = Vect(1.0, 1.0, 1.0);
}
