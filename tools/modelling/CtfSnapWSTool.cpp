/*
 * Lets the user define a world space by dragging the seven handles of an axis gizmo onto locators.
 * A drag moves a handle and gives its axis the first or second role; the release writes the
 * locator id into the world space, or removes it when the handle was dropped elsewhere.
 * UpdateGizmo then derives the other handles from the two axes and writes the resulting transform
 * to the world space, and Enter applies it to the scene. The ids live in the world space, while
 * the roles, base points and handle positions live in the tool and are rebuilt from the ids at
 * activation and reset.
 */
#include "tools/modelling/CtfSnapWSTool.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvLocator.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/text/CqvMessageServer.h"
#include "foundation/geometry/CqvQuaternion.h"
#include "gl/CoglPort.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/drawing/CsgManipulatorMaterial.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgWorldSpace.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvView.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/markers/CtfReferenceDistanceTool.h"
#include "tools/core/CtfToolView.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>

#include <cmath>
#include <string>

namespace {

const bool g_registered = CpfClassRegistry<CqvTool>::GetInstance().Register<CtfSnapWSTool>("CtfSnapWSTool");

constexpr std::int32_t kEnterKey = 10;
constexpr std::int32_t kApplyAxesId = 15000557;
constexpr std::int32_t kResetAxesId = 15000558;
constexpr double kTiny = 1e-10;

using Vect = CtfTool::Vect;

// In the order of the handle indices: origin, three tips, three inner handles. UpdateGizmo
// replaces these places as soon as there is an active view.
const Vect kDefaultHandles[CtfSnapWSTool::kHandleCount] = {
    Vect(0.0, 0.0, 0.0),  Vect(1.0, 0.0, 0.0),  Vect(0.0, 1.0, 0.0),  Vect(0.0, 0.0, 1.0),
    Vect(0.25, 0.0, 0.0), Vect(0.0, 0.25, 0.0), Vect(0.0, 0.0, 0.25),
};

// Letters 1, 2 and 3 give X, Y and Z; another value gives the zero vector. The drawing code also
// uses the result as a colour, so X is red, Y green and Z blue.
Vect Axis(int letter) {
    return Vect(letter == 1 ? 1.0 : 0.0, letter == 2 ? 1.0 : 0.0, letter == 3 ? 1.0 : 0.0);
}

double Length(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

// The unit vector; false for a vector too short to give a direction.
bool Unit(const Vect& v, Vect& out) {
    // The test is written as a negation so that a NaN length fails too. On failure the output
    // keeps its old value.
    const double l = Length(v);
    if (!(l > kTiny) || !std::isfinite(l))
        return false;
    out = v * (1.0 / l);
    return true;
}

bool Finite(const Vect& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The scene locator of an entity id with its database locator; -1 names none.
const CsgLocator* SceneLocator(int id) {
    CsgScene* scene = GetScene();
    CqvDatabase* database = scene != nullptr ? scene->GetEntityMap() : nullptr;
    if (database == nullptr || id == -1)
        return nullptr;
    const auto* locator = dynamic_cast<const CsgLocator*>(database->GetEntity(id));
    return locator != nullptr && locator->GetLocator() != nullptr ? locator : nullptr;
}

// Gizmo sizes come from the active view, even while another pane is being drawn, so the panes
// share one set of handle positions.
CsgDrawContext* ActiveContext() {
    Ctf3DView_Itf* view = GetActive3DView();
    return view != nullptr ? view->GetDrawContext() : nullptr;
}

Ctf3DView_Itf* ViewOf(const CqvToolEvent& event) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    return view != nullptr && view->GetDrawContext() != nullptr ? view : nullptr;
}

} // namespace

CtfSnapWSTool::CtfSnapWSTool() {
    (void)g_registered;
    SetPropertiesIndex(kPropertiesIndex);
    SetDrawsInAllPanes(true);
    // Drawing can therefore happen without an activation, which is why DrawInView must cope with a
    // null world space.
    SetDrawsWhenInactive(true);
    for (int i = 0; i < kHandleCount; ++i)
        m_handles[i] = kDefaultHandles[i];
    m_3DSnap.targetMask = Ctf3DSnapEvent::kLocators;
    m_3DSnap.centreMode = 1;
}

CtfSnapWSTool::~CtfSnapWSTool() = default;

Vect CtfSnapWSTool::RotationToEuler(const CqvMatrix33& rotation) {
    double angles[3] = {0.0, 0.0, 0.0};
    EulerAnglesFromRotation(rotation, angles);
    return Vect(angles[0], angles[1], angles[2]);
}

// A missing locator gives (0, 0, 0), which looks the same as a locator placed there. Callers that
// care must test SceneLocator as well.
Vect CtfSnapWSTool::LocatorPosition(int id) {
    const CsgLocator* object = SceneLocator(id);
    const CqvLocator* locator = object != nullptr ? object->GetLocator() : nullptr;
    return locator != nullptr ? Vect(locator->m_x, locator->m_y, locator->m_z) : Vect();
}

CqvString CtfSnapWSTool::GetTipLabel(int tip) const {
    // Counts up from the letter X, so the Y tip holding the first axis reads "Y lock1".
    std::string text(1, static_cast<char>('X' + (tip - kTipX)));
    if (tip == m_tipOfFirstAxis)
        text += " lock1";
    else if (tip == m_tipOfSecondAxis)
        text += " lock2";
    return CqvString(text.c_str());
}

// Forgets the roles on the tool's side only. The ids in the world space and the handle positions
// stay as they are.
void CtfSnapWSTool::ClearAssignments() {
    m_tipOfFirstAxis = m_tipOfSecondAxis = -1;
    m_firstInnerHandle = m_secondInnerHandle = -1;
    m_firstDegenerate = m_secondDegenerate = false;
}

void CtfSnapWSTool::NotifyButtons() {
    if (CsgKernel* kernel = GetSceneKernel()) {
        kernel->NotifyDataChanged(kResetAxesId, CsgKernel::kAllAspects);
        kernel->NotifyDataChanged(kApplyAxesId, CsgKernel::kAllAspects);
    }
}

// The tool does not own the world space, and the document may have replaced it since the last
// event. The old pointer is only compared here, not followed, so this has to run before a handler
// touches the world space. Once null, it stays null until the next activation.
void CtfSnapWSTool::ForgetGoneWorldSpace() {
    if (m_worldSpace != nullptr && m_worldSpace != CtfDocumentWorldSpace())
        m_worldSpace = nullptr;
}

void CtfSnapWSTool::Activate() {
    // The base shows the assistant texts, which read the world space.
    m_worldSpace = CtfDocumentWorldSpace();
    CtfTool::Activate();
    if (m_worldSpace == nullptr)
        return;
    // Slot 0 holds the origin, 1 to 3 the points of the first axis, 4 to 6 those of the second, 7
    // and 8 their directions. Reset reads the slots back in the same order.
    m_activationIds.fill(-1);
    m_activationIds[0] = m_worldSpace->m_origin;
    m_worldSpace->GetFirstAxis(m_activationIds[1], m_activationIds[2], m_activationIds[3]);
    m_worldSpace->GetSecondAxis(m_activationIds[4], m_activationIds[5], m_activationIds[6]);
    m_activationIds[7] = m_worldSpace->m_firstAxisDirection;
    m_activationIds[8] = m_worldSpace->m_secondAxisDirection;
    m_grabbedHandle = m_hoveredHandle = -1;
    ClearAssignments();
    // Without a defined orientation the gizmo starts at the centre of the camera's image plane. An
    // origin locator, if there is one, overrides this in LayoutFromWorldSpace.
    if (!m_worldSpace->IsOrientationDefined()) {
        if (CsgDrawContext* context = ActiveContext(); context != nullptr && context->GetCamera() != nullptr)
            m_handles[kOrigin] = context->GetCamera()->GetImagePlaneCenter();
    }
    m_firstBasePoint = m_secondBasePoint = m_handles[kOrigin];
    LayoutFromWorldSpace();
    // The texts depend on the activation ids and the origin handle, which were not yet set when
    // the base class showed them.
    ShowAssistantTexts();
}

// The world space pointer and the handles are kept, because the gizmo is still drawn while the
// tool is inactive.
void CtfSnapWSTool::Deactivate() {
    CtfTool::Deactivate();
}

void CtfSnapWSTool::Reset() {
    ForgetGoneWorldSpace();
    if (m_worldSpace != nullptr) {
        // Back to the state read at activation; the scale points belong to
        // the reference distance tool and stay.
        m_worldSpace->GetTransformParams().Reset();
        m_worldSpace->m_origin = m_activationIds[0];
        for (int i = 0; i < 3; ++i) {
            m_worldSpace->m_firstAxisPoints[i] = m_activationIds[1 + i];
            m_worldSpace->m_secondAxisPoints[i] = m_activationIds[4 + i];
        }
        m_worldSpace->m_firstAxisDirection = m_activationIds[7];
        m_worldSpace->m_secondAxisDirection = m_activationIds[8];
        ClearAssignments();
        m_firstBasePoint = m_secondBasePoint = m_handles[kOrigin];
        m_grabbedHandle = m_hoveredHandle = -1;
        // Has to follow the restored ids, since it derives roles, base points and tips from them.
        // With no origin locator the origin handle stays where it was last dragged.
        LayoutFromWorldSpace();
    }
    ShowAssistantTexts();
}

void CtfSnapWSTool::LayoutFromWorldSpace() {
    if (m_worldSpace == nullptr || ActiveContext() == nullptr)
        return;
    // The gizmo has handles for only two points per axis, so an axis with a third point is not
    // laid out.
    if (m_worldSpace->m_firstAxisPoints[2] != -1 || m_worldSpace->m_secondAxisPoints[2] != -1)
        return;
    if (SceneLocator(m_worldSpace->m_origin) != nullptr)
        m_handles[kOrigin] = LocatorPosition(m_worldSpace->m_origin);
    m_firstBasePoint = m_secondBasePoint = m_handles[kOrigin];
    ClearAssignments();
    // In each point array, entry 0 is the end of the axis and entry 1 its start, as AssignHandle
    // writes them.
    const int* axes[2] = {m_worldSpace->m_firstAxisPoints, m_worldSpace->m_secondAxisPoints};
    const int letters[2] = {m_worldSpace->m_firstAxisDirection, m_worldSpace->m_secondAxisDirection};
    // The world length that covers 70 pixels at the origin, which keeps the gizmo the same size on
    // screen at different zooms.
    const double k = ActiveContext()->GetWorldSizeOfPixels(m_handles[kOrigin], 70);
    for (int a = 0; a < 2; ++a) {
        const int tip = TipOfLetter(letters[a]);
        // An axis without a locator at its end has no direction to show.
        if (tip == -1 || SceneLocator(axes[a][0]) == nullptr || (a == 1 && m_tipOfFirstAxis == tip))
            continue;
        Vect& base = a == 0 ? m_firstBasePoint : m_secondBasePoint;
        // An axis with its own start locator is measured from there and takes over the inner
        // handle. Otherwise its base remains the origin.
        if (SceneLocator(axes[a][1]) != nullptr) {
            base = LocatorPosition(axes[a][1]);
            m_handles[InnerOfTip(tip)] = base;
            (a == 0 ? m_firstInnerHandle : m_secondInnerHandle) = InnerOfTip(tip);
        }
        Vect d;
        // The tip shows the direction only and does not sit on the locator: with base (0, 0, 0), a
        // locator at (0, 5, 0) and k = 2 it lands at (0, 2, 0). If start and end coincide, the
        // axis keeps its role but is marked as having no direction.
        if (Unit(LocatorPosition(axes[a][0]) - base, d))
            m_handles[tip] = base + d * k;
        else
            (a == 0 ? m_firstDegenerate : m_secondDegenerate) = true;
        (a == 0 ? m_tipOfFirstAxis : m_tipOfSecondAxis) = tip;
    }
    UpdateGizmo();
}

// Rebuilds the whole gizmo from the two axis roles. It runs at each redraw, so drawing also
// rewrites the transform of the world space. With a second axis but no first, the tips are left
// where they are.
void CtfSnapWSTool::UpdateGizmo() {
    CsgDrawContext* context = ActiveContext();
    if (context == nullptr)
        return;
    const double k = context->GetWorldSizeOfPixels(m_handles[kOrigin], 70);
    // An unusable size keeps the last good length, so the gizmo does not collapse or pick up NaN.
    if (std::isfinite(k) && k > 0.0)
        m_axisLength = k;
    const double K = m_axisLength;
    const Vect o = m_handles[kOrigin];
    m_frameValid = false;

    // An axis found without direction stays so until one of its handles
    // moves again: its tip is laid out by default meanwhile.
    Vect d1, w, d2;
    if (m_tipOfFirstAxis != -1 && !m_firstDegenerate &&
        !Unit(m_handles[m_tipOfFirstAxis] - m_firstBasePoint, d1))
        m_firstDegenerate = true;
    const bool first = m_tipOfFirstAxis != -1 && !m_firstDegenerate;
    // The double cross product keeps the part of w that is perpendicular to the first axis. With
    // d1 = (1, 0, 0) and w = (0.6, 0.8, 0) it gives (0, 0.8, 0), hence d2 = (0, 1, 0). Parallel
    // axes give zero, Unit fails and the second axis is marked as unusable.
    if (first && m_tipOfSecondAxis != -1 && !m_secondDegenerate &&
        !(Unit(m_handles[m_tipOfSecondAxis] - m_secondBasePoint, w) && Unit(d1.Cross(w).Cross(d1), d2)))
        m_secondDegenerate = true;
    const bool second = first && m_tipOfSecondAxis != -1 && !m_secondDegenerate;
    if (first && second) {
        // The three tip indices have a fixed sum, so taking away the two used ones leaves the free
        // one.
        const int remaining = kTipX + kTipY + kTipZ - m_tipOfFirstAxis - m_tipOfSecondAxis;
        // An axis with its own start has its inner handle at the base, so the tip moves in to keep
        // the drawn line equally long. With K = 3 the usual line runs from 1 to 3 and this one
        // from 0 to 2.
        const double along = m_firstInnerHandle != -1 ? 2.0 * K / 3.0 : K;
        const double along2 = m_secondInnerHandle != -1 ? 2.0 * K / 3.0 : K;
        m_handles[m_tipOfFirstAxis] = m_firstBasePoint + d1 * along;
        m_handles[m_tipOfSecondAxis] = m_secondBasePoint + d2 * along2;
        const bool yThenX = m_tipOfFirstAxis == kTipY && m_tipOfSecondAxis == kTipX;
        m_handles[remaining] = o + d1.Cross(d2) * (yThenX ? -K : K);
        // This is the only place that can make the frame valid, so Enter is refused unless both
        // axes have a usable direction.
        m_frameValid = UpdateWorldSpaceTransform(d1, d2);
    } else if (first && m_tipOfSecondAxis != -1 && m_secondDegenerate) {
        // Axes along one line: the first keeps its direction, the others
        // their default places around it.
        LayoutAroundFirstAxis(d1, K);
    } else if (first) {
        LayoutAroundFirstAxis(d1, K);
    } else if (m_tipOfSecondAxis == -1 || m_tipOfFirstAxis != -1) {
        // No usable axis: the default frame, also for an axis whose end lies
        // on its start.
        for (int tip = kTipX; tip <= kTipZ; ++tip)
            m_handles[tip] = o + Axis(LetterOfTip(tip)) * K;
    }
    // Inner handles: at their axis start, else a third of the way to the tip.
    for (int tip = kTipX; tip <= kTipZ; ++tip) {
        // Runs after the tips are placed, because a free inner handle is measured towards its tip.
        const int inner = InnerOfTip(tip);
        if (inner == m_firstInnerHandle) {
            m_handles[inner] = m_firstBasePoint;
        } else if (inner == m_secondInnerHandle) {
            m_handles[inner] = m_secondBasePoint;
        } else {
            Vect d;
            // A tip lying on the origin gives no direction, so the default axis stands in.
            if (!Unit(m_handles[tip] - o, d))
                d = Axis(LetterOfTip(tip));
            m_handles[inner] = o + d * (K / 3.0);
        }
    }
}

// Completes a frame when only the first axis is usable. The other two directions are arbitrary but
// perpendicular, and the world space transform is not touched.
void CtfSnapWSTool::LayoutAroundFirstAxis(const Vect& d1, double K) {
    const Vect o = m_handles[kOrigin];
    // The length of h is the sine of the angle between d1 and Z. Below 0.1, about 6 degrees, the
    // result would be poorly defined, so Y is used instead.
    Vect h = d1.Cross(Vect(0.0, 0.0, 1.0));
    if (Length(h) < 0.1)
        h = d1.Cross(Vect(0.0, 1.0, 0.0));
    Vect e2, e3;
    // The results of Unit need no test, since h is at least 0.1 long and perpendicular to d1. For
    // d1 = X, h is -Y, e2 is -Z and e3 is +Y.
    Unit(d1.Cross(h), e2);
    Unit(d1.Cross(e2), e3);
    const double along = m_firstInnerHandle != -1 ? 2.0 * K / 3.0 : K;
    m_handles[m_tipOfFirstAxis] = m_firstBasePoint + d1 * along;
    // The remaining tips follow in cyclic order, which keeps the frame right-handed: after Z come
    // X and Y.
    const int next = kTipX + (m_tipOfFirstAxis - kTipX + 1) % 3;
    const int last = kTipX + (m_tipOfFirstAxis - kTipX + 2) % 3;
    m_handles[next] = o + e2 * K;
    m_handles[last] = o + e3 * K;
}

// Builds the rotation in two turns: the first brings the first axis onto d1, the second turns
// about d1 until the second axis meets d2. It expects both directions to be unit vectors at right
// angles to each other.
bool CtfSnapWSTool::UpdateWorldSpaceTransform(const Vect& d1, const Vect& d2) {
    if (m_worldSpace == nullptr)
        return false;
    CsgTransformParams& params = m_worldSpace->GetTransformParams();
    // Must come first, because LocalToWorldVector below has to see the first turn alone and no
    // rest of an earlier frame.
    params.Reset();
    const Vect e1 = Axis(LetterOfTip(m_tipOfFirstAxis));
    const Vect e2 = Axis(LetterOfTip(m_tipOfSecondAxis));
    params.Rotate(RotationToEuler(QuaternionFromTwoVectors(e1, d1).GetRotationMatrix()));
    // The second turn is about the first axis, so that it stays in place
    // even for a half turn.
    const Vect v = m_worldSpace->LocalToWorldVector(e2);
    // The signed angle from v to d2 about d1: the first argument is its sine, the second its
    // cosine. For d1 = Z, v = X and d2 = Y they are 1 and 0, which gives a quarter turn. For d2 =
    // -X they are 0 and -1, a half turn.
    const double angle = std::atan2(v.Cross(d2).Dot(d1), v.Dot(d2));
    params.Rotate(RotationToEuler(QuaternionFromAxisAngle(d1, angle).GetRotationMatrix()));
    params.SetTranslation(m_handles[kOrigin]);
    // A NaN or infinite result is not left in the world space: the transform goes back to its
    // reset state and the frame counts as invalid.
    if (!Finite(params.GetRotation()) || !Finite(params.GetTranslation())) {
        params.Reset();
        return false;
    }
    return true;
}

// Distances are measured on screen, so handles are equally easy to hit at different depths. A miss
// also clears the hovered handle.
bool CtfSnapWSTool::HitHandle(const CqvPoint& viewport, CsgDrawContext& context) {
    if (m_worldSpace == nullptr)
        return false;
    m_hoveredHandle = -1;
    for (int i = 0; i < kHandleCount; ++i) {
        const Vect& p = m_handles[i];
        const CqvPoint w = context.ProjectToWindow(CsgDrawContext::Homogeneous{p.x, p.y, p.z, 1.0});
        const double dx = w.x - viewport.x;
        const double dy = w.y - viewport.y;
        // The first handle within reach wins, not the nearest. Where handles overlap, the origin
        // comes before the tips and the tips before the inner handles.
        if (std::sqrt(dx * dx + dy * dy) < context.GetPickSize()) {
            m_hoveredHandle = i;
            return true;
        }
    }
    return false;
}

void CtfSnapWSTool::OnMouseMove(const CqvToolEvent& event) {
    ForgetGoneWorldSpace();
    CtfTool::OnMouseMove(event);
    Ctf3DView_Itf* view = ViewOf(event);
    if (m_worldSpace == nullptr || view == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    if (HitHandle(context.ToViewportPoint(event.GetPosition()), context))
        if (CqvPane* pane = event.GetPane())
            pane->Invalidate();
}

void CtfSnapWSTool::OnButtonDown(const CqvToolEvent& event) {
    ForgetGoneWorldSpace();
    // Cleared before the early return, so that a drag from an earlier press cannot count for this
    // one.
    m_draggedSincePress = false;
    Ctf3DView_Itf* view = ViewOf(event);
    if (m_worldSpace == nullptr || view == nullptr)
        return;
    m_grabbedHandle = -1;
    CsgDrawContext& context = *view->GetDrawContext();
    if (HitHandle(context.ToViewportPoint(event.GetPosition()), context))
        m_grabbedHandle = m_hoveredHandle;
}

void CtfSnapWSTool::OnMouseDrag(const CqvToolEvent& event) {
    ForgetGoneWorldSpace();
    Ctf3DView_Itf* view = ViewOf(event);
    if (m_grabbedHandle == -1 || m_worldSpace == nullptr || view == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    // The snap result is rebuilt at each drag event, so the release acts on the last position and
    // not on a locator passed on the way.
    m_snappedLocatorId = -1;
    m_snappedOnLocator = false;
    m_3DSnap.targetMask = Ctf3DSnapEvent::kLocators;
    m_3DSnap.centreMode = 1;
    Vect out;
    const bool found = m_3DSnap.ComputeSnap(context.ToViewportPoint(event.GetPosition()), context, out,
                                            nullptr, nullptr, false);
    // Taken whether or not a locator was found, since the handle is moved in both cases.
    m_snappedPoint = out;
    if (found) {
        m_snappedOnLocator = true;
        m_snappedLocatorId = m_3DSnap.GetHitEntityId();
        // The hit must lead to a locator with database data. Anything else is treated as a drop in
        // empty space and removes the assignment at the release.
        if (SceneLocator(m_snappedLocatorId) == nullptr) {
            m_snappedOnLocator = false;
            m_snappedLocatorId = -1;
        }
    }
    if (CqvPane* pane = event.GetPane())
        pane->SetCursor(found ? kLocatorCursor : -1);
    // Lets OnButtonUp tell a drag from a plain click, which must not change an assignment.
    m_draggedSincePress = true;
    MoveGrabbedHandle();
    if (CqvPane* pane = event.GetPane())
        pane->RedrawNow(nullptr);
}

// Changes only the tool's handles and roles. The ids in the world space wait for the release, when
// AssignHandle or UnassignHandle writes them.
void CtfSnapWSTool::MoveGrabbedHandle() {
    const int h = m_grabbedHandle;
    if (h == kOrigin) {
        ClearAssignments();
        m_firstBasePoint = m_secondBasePoint = m_handles[kOrigin];
        m_handles[kOrigin] = m_snappedPoint;
    } else if (h >= kTipX && h <= kTipZ) {
        // Roles go by the order of dragging: Y and then X makes Y the first axis and X the second.
        // With both roles taken, dragging the third tip does nothing.
        if (m_tipOfFirstAxis == -1 || m_tipOfFirstAxis == h) {
            m_handles[h] = m_snappedPoint;
            m_tipOfFirstAxis = h;
            // The second direction is computed relative to the first, so a moved first tip gives
            // both axes a new chance.
            m_firstDegenerate = m_secondDegenerate = false;
        } else if (m_tipOfSecondAxis == -1 || m_tipOfSecondAxis == h) {
            m_handles[h] = m_snappedPoint;
            m_tipOfSecondAxis = h;
            m_secondDegenerate = false;
        }
    } else if (h >= kInnerX && h <= kInnerZ) {
        if (m_firstInnerHandle == -1 || m_firstInnerHandle == h) {
            m_handles[h] = m_snappedPoint;
            m_firstBasePoint = m_snappedPoint;
            // Directions are measured from the start points, so a new first start drops both tips
            // and the second start. A new second start drops only the second tip.
            m_tipOfFirstAxis = m_tipOfSecondAxis = m_secondInnerHandle = -1;
            m_firstInnerHandle = h;
            m_firstDegenerate = m_secondDegenerate = false;
        } else if (m_secondInnerHandle == -1 || m_secondInnerHandle == h) {
            m_handles[h] = m_snappedPoint;
            m_secondBasePoint = m_snappedPoint;
            m_tipOfSecondAxis = -1;
            m_secondInnerHandle = h;
            m_secondDegenerate = false;
        }
    }
}

// The caller must have checked the world space and that the handle was dropped on a locator, since
// neither is tested here.
void CtfSnapWSTool::AssignHandle() {
    const int h = m_grabbedHandle;
    const int l = m_snappedLocatorId;
    CsgWorldSpace& ws = *m_worldSpace;
    if (h == kOrigin) {
        // The axes were chosen for the old origin, so a new one removes their points.
        for (int i = 0; i < 3; ++i)
            ws.m_firstAxisPoints[i] = ws.m_secondAxisPoints[i] = -1;
        ws.m_origin = l;
    } else if (h >= kTipX && h <= kTipZ) {
        // The drag has already given this tip its role, so a differing first tip means that h is
        // the second axis, or a third tip that is ignored.
        if (m_tipOfFirstAxis != -1 && m_tipOfFirstAxis != h) {
            if (m_tipOfSecondAxis != -1 && m_tipOfSecondAxis != h)
                return;
            ws.m_secondAxisPoints[0] = l;
            ws.m_secondAxisDirection = LetterOfTip(h);
        } else {
            ws.m_firstAxisPoints[0] = l;
            ws.m_firstAxisDirection = LetterOfTip(h);
            m_tipOfFirstAxis = h;
            // Redefining the first axis removes the second one completely, and the user has to set
            // it again.
            for (int i = 0; i < 3; ++i)
                ws.m_secondAxisPoints[i] = -1;
            m_tipOfSecondAxis = m_secondInnerHandle = -1;
        }
    } else if (h >= kInnerX && h <= kInnerZ) {
        if (m_firstInnerHandle == -1 || m_firstInnerHandle == h) {
            ws.m_firstAxisPoints[1] = l;
            m_firstInnerHandle = h;
        } else if (m_secondInnerHandle == -1 || m_secondInnerHandle == h) {
            ws.m_secondAxisPoints[1] = l;
        }
    }
}

// The counterpart of AssignHandle for a handle dropped away from any locator. A tip without a role
// matches no branch and changes nothing. The tests for -1 are needed because an unassigned role is
// also -1.
void CtfSnapWSTool::UnassignHandle() {
    const int h = m_grabbedHandle;
    CsgWorldSpace& ws = *m_worldSpace;
    if (h == kOrigin) {
        for (int i = 0; i < 3; ++i)
            ws.m_firstAxisPoints[i] = ws.m_secondAxisPoints[i] = -1;
        ws.m_origin = -1;
        m_handles[kOrigin] = Vect();
    } else if (h != -1 && h == m_tipOfFirstAxis) {
        ws.m_firstAxisPoints[0] = -1;
        for (int i = 0; i < 3; ++i)
            ws.m_secondAxisPoints[i] = -1;
        m_firstInnerHandle = m_tipOfFirstAxis = -1;
    } else if (h != -1 && h == m_tipOfSecondAxis) {
        ws.m_secondAxisPoints[0] = -1;
        m_secondInnerHandle = m_tipOfSecondAxis = -1;
    } else if (h != -1 && h == m_firstInnerHandle) {
        ws.m_firstAxisPoints[1] = -1;
        m_firstInnerHandle = m_tipOfFirstAxis = -1;
    } else if (h != -1 && h == m_secondInnerHandle) {
        ws.m_secondAxisPoints[1] = -1;
        m_secondInnerHandle = m_tipOfSecondAxis = -1;
    }
}

void CtfSnapWSTool::OnButtonUp(const CqvToolEvent& event) {
    ForgetGoneWorldSpace();
    if (m_worldSpace == nullptr)
        return;
    // All three conditions are needed: without a grabbed handle or a drag, the snap fields still
    // hold values from an earlier press.
    if (ViewOf(event) != nullptr && m_grabbedHandle != -1 && m_draggedSincePress) {
        if (m_snappedOnLocator)
            AssignHandle();
        else
            UnassignHandle();
    }
    // Cleared only now, because the assignment above reads which handle was grabbed.
    m_grabbedHandle = -1;
    m_draggedSincePress = false;
    NotifyButtons();
    if (CqvPane* pane = event.GetPane())
        pane->RedrawNow(nullptr);
    // Comes last, since the choice of text depends on the ids just written.
    ShowAssistantTexts();
}

void CtfSnapWSTool::OnKeyDown(const CqvToolEvent& event) {
    ForgetGoneWorldSpace();
    CtfTool::OnKeyDown(event);
    if (ViewOf(event) == nullptr || !event.IsLogicalKey(kEnterKey) || m_worldSpace == nullptr ||
        !m_worldSpace->IsOrientationDefined())
        return;
    // A frame that cannot be built (an axis of no length, parallel axes) is
    // not validated.
    UpdateGizmo();
    // UpdateGizmo has just refreshed both the transform and this flag, so what gets applied
    // matches the current handles.
    if (!m_frameValid)
        return;
    if (CsgScene* scene = GetScene())
        scene->ApplyCoordinateSystem();
    if (CsgKernel* kernel = GetSceneKernel()) {
        kernel->NotifyDataChanged(kApplyAxesId, CsgKernel::kAllAspects);
        kernel->NotifyDataChanged(kResetAxesId, CsgKernel::kAllAspects);
    }
}

void CtfSnapWSTool::ShowAssistantTexts() {
    ForgetGoneWorldSpace();
    if (m_worldSpace == nullptr)
        return;
    const CsgWorldSpace& ws = *m_worldSpace;
    const bool firstEnd = ws.m_firstAxisPoints[0] != -1;
    const bool secondEnd = ws.m_secondAxisPoints[0] != -1;
    std::int32_t id = 8001038;
    // The text follows the progress: no origin gives 8001038, an origin alone 8001039, and an
    // origin with an end on just one of the axes 8001040.
    if (ws.m_origin != -1) {
        if (!firstEnd && !secondEnd) {
            id = 8001039;
        } else if (firstEnd != secondEnd) {
            id = 8001040;
        } else {
            // For a missing locator this distance means nothing, so the condition below also asks
            // SceneLocator before relying on it.
            const Vect d = m_handles[kOrigin] - LocatorPosition(m_activationIds[0]);
            if (ws.IsOrientationDefined() && SceneLocator(m_activationIds[0]) != nullptr &&
                Length(d) <= 1e-10)
                id = 8001043;
        }
    }
    m_instructionId = id;
    const CqvMessageServer& messages = CqvMessageServer::GetInstance();
    SetAssistantTexts(messages.GetMessage(id), messages.GetMessage(kKeysText));
}

void CtfSnapWSTool::DrawInView(CqvView* view) {
    ForgetGoneWorldSpace();
    auto* toolView = dynamic_cast<CtfToolView*>(view);
    CsgDrawContext* context = toolView != nullptr ? toolView->GetDrawContext() : nullptr;
    if (context == nullptr || m_worldSpace == nullptr)
        return;
    m_3DSnap.DrawFeedback(*context);
    // Saves the states that this method and DrawGizmo change, so that neither needs to restore
    // anything itself.
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT | GL_LINE_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT |
                 GL_POINT_BIT | GL_POLYGON_STIPPLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(CsgDrawContext::GetLineWidth());
    glPointSize(4.0f);
    glEnable(GL_LINE_STIPPLE);
    // Recomputed before each drawing, so that the handles follow a zoom or a drag.
    UpdateGizmo();
    DrawGizmo(*context);
    glPopAttrib();
}

void CtfSnapWSTool::DrawGizmo(CsgDrawContext& context) {
    CsgScene* scene = GetScene();
    auto* material =
        scene != nullptr ? dynamic_cast<CsgManipulatorMaterial*>(scene->GetManipulatorMaterial()) : nullptr;
    // The line widths come from the material, so without it neither handles nor labels are drawn.
    if (material == nullptr)
        return;
    glDisable(GL_LIGHTING);
    glPointSize(8.0f);
    // Hidden parts stippled first, then the visible parts solid.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x0F0F);
    glEnable(GL_POLYGON_STIPPLE);
    glLineWidth(material->GetThinLineWidth());
    // With the depth test off this pass draws everything, including the visible parts. The solid
    // pass then covers those, and the stipple remains only where other geometry is in front.
    DrawHandles();
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_POLYGON_STIPPLE);
    glLineWidth(material->GetLineWidth());
    glEnable(GL_DEPTH_TEST);
    DrawHandles();
    CoglPort* port = context.GetPort();
    for (int tip = kTipX; tip <= kTipZ; ++tip) {
        const Vect c = Axis(LetterOfTip(tip));
        // The colour must be set before the raster position, because OpenGL stores the current
        // colour with that position and draws the label in it.
        glColor3d(c.x, c.y, c.z);
        glRasterPos3d(m_handles[tip].x, m_handles[tip].y, m_handles[tip].z);
        if (port != nullptr)
            port->DrawString(GetTipLabel(tip));
    }
}

void CtfSnapWSTool::DrawHandles() {
    glBegin(GL_LINES);
    for (int tip = kTipX; tip <= kTipZ; ++tip) {
        const Vect c = Axis(LetterOfTip(tip));
        // The line starts at the inner handle, so the stretch between the origin and the inner
        // handle stays empty.
        const Vect& a = m_handles[InnerOfTip(tip)];
        const Vect& b = m_handles[tip];
        glColor3d(c.x, c.y, c.z);
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
    }
    glEnd();
    glBegin(GL_POINTS);
    for (int i = 0; i < kHandleCount; ++i) {
        // The hovered handle is tested first, so even the origin turns yellow under the cursor.
        if (i == m_hoveredHandle)
            glColor3ub(255, 255, 0);
        else if (i == kOrigin)
            glColor3ub(0, 255, 255);
        else {
            // An inner handle's index is three above that of its tip, so both get the same axis
            // colour.
            const Vect c = Axis(i <= kTipZ ? LetterOfTip(i) : LetterOfTip(i - 3));
            glColor3d(c.x, c.y, c.z);
        }
        glVertex3d(m_handles[i].x, m_handles[i].y, m_handles[i].z);
    }
    glEnd();
}
