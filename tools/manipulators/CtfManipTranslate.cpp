/*
 * Draws the arrows and centre handle of a translation manipulator and turns drags of them into
 * moves of mesh components, objects or pivots. During a drag, OnMouseDrag applies each
 * displacement live and records it in m_dragSteps. OnButtonUp then puts the state of the press
 * back and hands the summed displacement to the kernel, so that its action starts from the state
 * before the drag. With m_pivotMode set, both events are left to the base class. m_pressedHandle
 * ties the drag to the drawing, and Detach clears it.
 */
#include "tools/manipulators/CtfManipTranslate.h"

#include "kernel/preferences/CtfkToolProperties.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgScene.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/manipulators/tfManipShapes.h"
#include "tools/core/tfToolHost.h"

namespace {

// Handles 1 to 3 stand for x, y and z, so an axis index is the id minus 1. Id 0 stays unused
// because an m_pressedHandle of 0 means that no handle is held.
constexpr int kHandleIds[4] = {1, 2, 3, 4};
constexpr int kPropertiesIndex = 5;
constexpr int kCentreHandle = 4;

using tfmanip::Vect;

// The length may be negative, which flips the arrow: Unit(1, -1.0) gives (0, -1, 0).
Vect Unit(int axis, double length) {
    return Vect(axis == 0 ? length : 0.0, axis == 1 ? length : 0.0, axis == 2 ? length : 0.0);
}

void ShowTranslation(const Vect& t) {
    if (CtfkToolProperties* record = GetToolProperties(kPropertiesIndex))
        record->SetPosition({t.x, t.y, t.z});
}

} // namespace

CtfManipTranslate::CtfManipTranslate() : CtfManipTransformGeneral(4, kHandleIds, kPropertiesIndex) {}

void CtfManipTranslate::DrawShape(int handleId, bool highlighted) {
    if (handleId >= 1 && handleId <= 3) {
        const int axis = handleId - 1;
        tfmanip::SetColour(highlighted ? tfmanip::kHighlightColour : tfmanip::kAxisColour[axis]);
        const Vect end = Unit(axis, m_axisSign);
        tfmanip::DrawLine(Vect(0.0, 0.0, 0.0), end);
        // In pivot mode the x handle loses its cone and is drawn as a bare line.
        if (!(m_pivotMode && handleId == 1))
            tfmanip::DrawCone(end, Unit(axis, m_axisSign), tfmanip::kConeRadius, tfmanip::kConeLength);
    } else if (handleId == kCentreHandle) {
        // The pivot sphere takes the highlight colour whether or not the handle is highlighted.
        if (m_pivotMode) {
            tfmanip::SetColour(tfmanip::kHighlightColour);
            tfmanip::DrawSphere(Vect(0.0, 0.0, 0.0), tfmanip::kSphereRadius);
        } else {
            tfmanip::SetColour(highlighted ? tfmanip::kHighlightColour : tfmanip::kCentreColour);
            tfmanip::DrawCube(Vect(0.0, 0.0, 0.0), tfmanip::kCubeSize);
        }
    }
}

void CtfManipTranslate::DrawHandle(int handleId, CsgDrawContext& context, bool highlighted) {
    glPushMatrix();
    ApplyPlacement(context);
    ScaleToScreen(context);
    DrawShape(handleId, highlighted);
    glPopMatrix();
}

void CtfManipTranslate::DrawLocal(CsgDrawContext& context, CsgMaterial*) {
    if (!m_active || !HasTarget())
        return;
    tfmanip::DrawTwoPasses([&](bool firstPass) {
        // The ghost shows where the drag began, so it uses the placement and scale of the press,
        // not the current ones. It belongs to the first pass only and needs a held handle.
        if (firstPass && m_dragging && m_pressedHandle != 0) {
            glPushMatrix();
            ApplyPlacementAtPress(context);
            ScaleToScreenAtPress(context);
            tfmanip::SetColour(tfmanip::kGhostColour);
            if (m_pressedHandle >= 1 && m_pressedHandle <= 3) {
                const int axis = m_pressedHandle - 1;
                tfmanip::DrawLine(Vect(0.0, 0.0, 0.0), Unit(axis, m_axisSign));
                tfmanip::DrawCone(Unit(axis, m_axisSign), Unit(axis, m_axisSign), tfmanip::kConeRadius,
                                  tfmanip::kConeLength);
            }
            tfmanip::DrawCube(Vect(0.0, 0.0, 0.0), tfmanip::kCubeSize);
            glPopMatrix();
        }
        glPushMatrix();
        ApplyPlacement(context);
        ScaleToScreen(context);
        // While a handle is held, the others are hidden; otherwise all four are drawn and the
        // hovered one is highlighted.
        if (m_pressedHandle != 0) {
            DrawShape(m_pressedHandle, true);
        } else {
            for (int id : kHandleIds)
                DrawShape(id, id == m_hoveredHandle);
        }
        glPopMatrix();
    });
}

void CtfManipTranslate::OnMouseDrag(const CqvToolEvent& event) {
    if (m_pivotMode) {
        CtfManipTransformGeneral::OnMouseDrag(event);
        return;
    }
    Ctf3DView_Itf* view = ViewOf(event);
    if (!m_active || !HasTarget() || view == nullptr)
        return;
    // Axis handles pass their id on as the constraint and the centre uses kScreen. With no handle
    // held the value stays -1 and the step becomes a zero displacement.
    int constraint = -1;
    if (m_pressedHandle >= 1 && m_pressedHandle <= 3)
        constraint = m_pressedHandle;
    else if (m_pressedHandle == kCentreHandle)
        constraint = kScreen;
    const Vect d = constraint >= 0 ? GetDragDelta(*view->GetDrawContext(), event, constraint) : Vect();
    m_dragSteps.push_back(d);
    m_centre += d;
    m_placement.Translate(d);
    const int mode = GetEditMode();
    // The range test relies on the component modes being numbered without a gap from kVertexMode
    // to kFaceMode.
    if (mode >= CsgScene::kVertexMode && mode <= CsgScene::kFaceMode) {
        PlaceCollectedVertices(m_placement);
        if (m_target != nullptr) {
            CsgTransformParams& t = m_target->GetTransformParams();
            // The displacement is in world space but the pivot references are local to the object,
            // so it is converted as a vector before it is added to both.
            const Vect local = t.InverseTransformVector(d);
            t.SetPivotReferenceA(t.GetPivotReferenceA() + local);
            t.SetPivotReferenceB(t.GetPivotReferenceB() + local);
        }
        ShowTranslation(m_placement.GetTranslation());
    } else if (mode == CsgScene::kObjectMode) {
        for (auto& [object, target] : m_targets) {
            (void)target;
            object->GetTransformParams().Translate(d);
        }
        ShowTranslation(m_placement.GetTranslation());
    }
    NotifyLiveStep();
}

void CtfManipTranslate::OnButtonUp(const CqvToolEvent& event) {
    // Read before the base call, so that the test below uses the mode the drag ran in, whatever
    // the base does to it.
    const bool wasPivotMode = m_pivotMode;
    CtfManipTransformGeneral::OnButtonUp(event);
    if (wasPivotMode || !m_active || !HasTarget())
        return;
    // A press and release without a drag leaves nothing to commit: the handle is let go and no
    // kernel action is made.
    if (m_dragSteps.empty()) {
        Detach();
        RedrawAllViews();
        return;
    }
    Detach();
    // The whole drag becomes one displacement: steps (1, 0, 0) and (0.5, 0, 0) give (1.5, 0, 0).
    Vect s(0.0, 0.0, 0.0);
    for (const Vect& step : m_dragSteps)
        s += step;
    // The frame of the press, exactly: the actions start from it.
    m_placement = m_placementAtPress;
    CsgKernel* kernel = GetSceneKernel();
    const int mode = GetEditMode();
    if (mode >= CsgScene::kVertexMode && mode <= CsgScene::kFaceMode) {
        // The live drag has already moved the vertices. Without restoring them first, the kernel
        // would add the full displacement on top of the preview. The object branch restores its
        // transforms for the same reason.
        RestoreVertexCoordinates();
        if (kernel != nullptr)
            kernel->TranslateVertices(m_targets, GetPlacementLink(), s);
    } else if (mode == CsgScene::kObjectMode) {
        RestoreTargetTransforms();
        if (kernel != nullptr)
            kernel->TranslateTransformed(m_targets, GetPlacementLink(), s);
    } else if (mode == CsgScene::kPivotMode && m_target != nullptr) {
        // The live drag moved only the manipulator; the action moves the
        // pivots by the whole displacement.
        if (kernel != nullptr)
            kernel->TranslatePivots(m_target, GetPlacementLink(), s);
    }
    // Cleared only after the sum has been used, so that the next drag does not add these steps
    // again.
    m_dragSteps.clear();
    if (mode >= CsgScene::kVertexMode && mode <= CsgScene::kFaceMode)
        FlagMeshesChanged();
    RedrawAllViews();
    PublishTransformChange();
}
