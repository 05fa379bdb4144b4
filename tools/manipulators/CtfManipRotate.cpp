/*
 * Turns the selection by dragging a ring and draws the rings with the angle swept so far. A press
 * fixes the axis in m_axis, each drag event turns m_placement and the objects or vertices as a
 * live preview, and the release takes the preview back and hands the final rotation to the kernel.
 * The press must come before the drag, because a zero m_axis makes the drag do nothing. Drawing
 * compares m_placement with m_placementAtPress to find the angle of the pie.
 */
#include "tools/manipulators/CtfManipRotate.h"

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvQuaternion.h"
#include "foundation/geometry/RotationParameters.h"
#include "scene/graph/CsgCamera.h"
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

constexpr int kHandleIds[4] = {1, 2, 3, 4};
constexpr int kPropertiesIndex = 5;
constexpr int kCentreHandle = 4;
constexpr double kPi = 3.14159265358979323846;

using tfmanip::Vect;

// The start radius of each ring's sweep.
const Vect kStartRadius[3] = {Vect(0.0, 0.0, 1.0), Vect(1.0, 0.0, 0.0), Vect(0.0, 1.0, 0.0)};

// At t = 0 this gives the ring's entry in kStartRadius, so the pie begins on the drawn radius
// line; for ring 0 a growing t runs from +z towards +y. The two must be changed together.
Vect RingPoint(int ring, double t) {
    const double c = std::cos(t), s = std::sin(t);
    if (ring == 0)
        return Vect(0.0, s, c);
    if (ring == 1)
        return Vect(c, 0.0, s);
    return Vect(s, c, 0.0);
}

} // namespace

// The step of 2 pi / 30 is 12 degrees, the spacing of the points along the edge of the pie.
CtfManipRotate::CtfManipRotate()
    : CtfManipTransformGeneral(4, kHandleIds, kPropertiesIndex), m_stepAngle(2.0 * kPi / 30.0) {}

void CtfManipRotate::DrawShape(int handleId, bool highlighted) {
    if (handleId >= 1 && handleId <= 3) {
        const int axis = handleId - 1;
        tfmanip::SetColour(highlighted ? tfmanip::kHighlightColour : tfmanip::kAxisColour[axis]);
        tfmanip::DrawRing(axis);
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

void CtfManipRotate::DrawHandle(int handleId, CsgDrawContext& context, bool highlighted) {
    glPushMatrix();
    // OpenGL applies the matrix multiplied last to the vertices first, so the shape is scaled
    // about its own origin and then placed; the two calls are not interchangeable.
    ApplyPlacement(context);
    ScaleToScreen(context);
    DrawShape(handleId, highlighted);
    glPopMatrix();
}

void CtfManipRotate::DrawLocal(CsgDrawContext& context, CsgMaterial*) {
    if (!m_active || !HasTarget() || GetEditMode() == CsgScene::kPivotMode)
        return;
    tfmanip::DrawTwoPasses([&](bool firstPass) {
        if (firstPass && m_dragging && m_pressedHandle >= 1 && m_pressedHandle <= 3) {
            // The pie of the angle turned since the press.
            const int ring = m_pressedHandle - 1;
            const CqvMatrix33 atPress = RotationFromEulerAngles1(m_placementAtPress.GetRotation());
            const CqvMatrix33 now = RotationFromEulerAngles1(m_placement.GetRotation());
            // The transpose of a rotation is its inverse, so the product cancels the rotation held
            // at the press and leaves the turn made since.
            const Vect angles = AnglesFromRotationA(Transpose3x3(atPress) * now);
            double a = ring == 0 ? angles.x : ring == 2 ? angles.z : angles.y;
            // The middle angle alone covers only a quarter turn either way. A turn of 120 degrees
            // about y can come back as x = 180, y = 60, z = 180, and pi - 60 degrees restores the
            // 120.
            if (ring == 1 && std::fabs(std::fabs(angles.x) - kPi) < 1e-4 && std::fabs(std::fabs(angles.z) - kPi) < 1e-4)
                a = kPi - a;
            // Wraps the angle into -pi to pi, so 270 degrees is drawn as -90. The pie then never
            // exceeds half a turn, which keeps it convex as GL_POLYGON requires.
            a = std::atan2(std::sin(a), std::cos(a));
            glPushMatrix();
            // The pie stays in the placement of the press, while the ring drawn further down
            // follows the live one.
            ApplyPlacementAtPress(context);
            ScaleToScreenAtPress(context);
            tfmanip::SetColour(tfmanip::kGhostColour);
            glBegin(GL_POLYGON);
            glVertex3d(0.0, 0.0, 0.0);
            glVertex3d(kStartRadius[ring].x, kStartRadius[ring].y, kStartRadius[ring].z);
            // Whole steps only: 50 degrees gives 4, with points at 0, 12, 24 and 36 degrees, and
            // the exact end point is added after the loop.
            const int steps = static_cast<int>(std::fabs(a) / m_stepAngle);
            for (int k = 0; k < steps; ++k) {
                const Vect p = RingPoint(ring, (a < 0.0 ? -1.0 : 1.0) * k * m_stepAngle);
                glVertex3d(p.x, p.y, p.z);
            }
            const Vect end = RingPoint(ring, a);
            glVertex3d(end.x, end.y, end.z);
            glEnd();
            tfmanip::DrawCube(Vect(0.0, 0.0, 0.0), tfmanip::kCubeSize);
            tfmanip::DrawLine(Vect(0.0, 0.0, 0.0), kStartRadius[ring]);
            glPopMatrix();
        }
        glPushMatrix();
        ApplyPlacement(context);
        ScaleToScreen(context);
        if (m_pressedHandle != 0) {
            DrawShape(m_pressedHandle, true);
            // The centre cube is handle 4 and has no start radius; index 3 would run past the
            // array.
            if (m_pressedHandle <= 3)
                tfmanip::DrawLine(Vect(0.0, 0.0, 0.0), kStartRadius[m_pressedHandle - 1]);
        } else {
            for (int ring = 0; ring < 3; ++ring) {
                tfmanip::SetColour(tfmanip::kAxisColour[ring]);
                tfmanip::DrawLine(Vect(0.0, 0.0, 0.0), kStartRadius[ring]);
            }
            for (int id : kHandleIds)
                DrawShape(id, id == m_hoveredHandle);
        }
        glPopMatrix();
    });
}

void CtfManipRotate::OnButtonDown(const CqvToolEvent& event) {
    CtfManipTransformGeneral::OnButtonDown(event);
    Ctf3DView_Itf* view = ViewOf(event);
    if (m_pivotMode || !m_active || (event.GetFlags() & CqvToolEvent::kAlt) != 0 || view == nullptr)
        return;
    // Zero means that there is no axis to turn about, which is how a press on the centre cube or
    // beside the handles is told to OnMouseDrag.
    m_axis = Vect(0.0, 0.0, 0.0);
    if (m_pressedHandle < 1 || m_pressedHandle > 3)
        return;
    const Vect unit(m_pressedHandle == 1 ? 1.0 : 0.0, m_pressedHandle == 2 ? 1.0 : 0.0,
                    m_pressedHandle == 3 ? 1.0 : 0.0);
    CsgTransformParams turn;
    // Only the rotation is copied, so the unit vector is turned to the ring's present direction
    // without any scaling.
    turn.SetRotation(m_placement.GetRotation());
    m_axis = turn.TransformVector(unit);
    const CsgCamera* camera = view->GetDrawContext()->GetCamera();
    if (camera != nullptr) {
        const Vect eye = camera->LocalToWorld(Vect(0.0, 0.0, 0.0));
        // Makes the axis point away from the eye, so that one sign of the screen angle looks the
        // same from either side of the ring. With the placement at the origin, the eye at z = 10
        // and the axis +z, the product is 10 and the axis becomes -z.
        if ((eye - m_placement.GetTranslation()).Dot(m_axis) > 0.0)
            m_axis = m_axis * -1.0;
    }
}

void CtfManipRotate::OnMouseDrag(const CqvToolEvent& event) {
    if (m_pivotMode) {
        CtfManipTransformGeneral::OnMouseDrag(event);
        return;
    }
    constexpr std::uint32_t kModifiers =
        CqvToolEvent::kAlt | CqvToolEvent::kCtrl | CqvToolEvent::kShift | CqvToolEvent::kFourth;
    Ctf3DView_Itf* view = ViewOf(event);
    const int mode = GetEditMode();
    if (!m_active || !HasTarget() || mode == CsgScene::kPivotMode || (event.GetFlags() & kModifiers) != 0 ||
        view == nullptr)
        return;
    // The centre cube or no handle: no axis to turn about.
    if (m_axis.Dot(m_axis) < 1e-20)
        return;
    const double a = GetScreenAngle(*view->GetDrawContext(), event);
    double angles[3];
    // Rotate takes Euler angles, so the axis and angle pass through a quaternion and a matrix
    // first. The same angles go to the placement and to every object, which keeps the gizmo and
    // the selection in step.
    EulerAnglesFromRotation(QuaternionFromAxisAngle(m_axis, a).GetRotationMatrix(), angles);
    const Vect e(angles[0], angles[1], angles[2]);
    m_placement.Rotate(e);
    // The range test relies on the numeric order of the mode constants.
    if (mode >= CsgScene::kVertexMode && mode <= CsgScene::kFaceMode) {
        PlaceCollectedVertices(m_placement);
    } else if (mode == CsgScene::kObjectMode) {
        for (auto& [object, target] : m_targets) {
            (void)target;
            CsgTransformParams& t = object->GetTransformParams();
            t.SetRotationPivot(t.GetPivotReferenceA());
            t.Rotate(e);
        }
    }
    NotifyLiveStep();
}

void CtfManipRotate::OnButtonUp(const CqvToolEvent& event) {
    // Read before the base call, so that the test below sees the mode the drag ran in even if the
    // base handling changes it.
    const bool wasPivotMode = m_pivotMode;
    CtfManipTransformGeneral::OnButtonUp(event);
    const int mode = GetEditMode();
    if (wasPivotMode || !m_active || !HasTarget() || mode == CsgScene::kPivotMode)
        return;
    // Clears the pressed handle only; m_targets is still needed below.
    Detach();
    // Must be read before the next line puts the placement back to the press.
    const Vect r = m_placement.GetRotation();
    m_placement = m_placementAtPress;
    CsgKernel* kernel = GetSceneKernel();
    if (mode >= CsgScene::kVertexMode && mode <= CsgScene::kFaceMode) {
        // The preview moved the vertices already; without this the kernel would turn them a second
        // time.
        RestoreVertexCoordinates();
        if (kernel != nullptr)
            kernel->RotateVertices(m_targets, GetPlacementLink(), r);
        FlagMeshesChanged();
    } else if (mode == CsgScene::kObjectMode) {
        for (auto& [object, target] : m_targets) {
            CsgTransformParams& t = object->GetTransformParams();
            const Vect atPress = target.transform.GetRotation();
            // Object and record trade places: target.transform takes the final transform for the
            // kernel, and the object returns to its rotation at the press. Without a kernel the
            // object keeps that earlier rotation.
            target.transform = t;
            t.SetRotation(atPress);
        }
        if (kernel != nullptr)
            kernel->RotateTransformed(m_targets, GetPlacementLink(), r);
    }
    // Stops later drag events from turning anything until a ring is pressed again.
    m_axis = Vect(0.0, 0.0, 0.0);
    RedrawAllViews();
    PublishTransformChange();
}
