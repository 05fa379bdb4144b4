/*
 * Places one mesh by pinning up to four of its points in turn. The first pin moves it, the second
 * turns it about the first, the third turns it about the line through both, and the second to
 * fourth can also scale it. PickAt chooses the level and stores the pins, OnButtonDown saves the
 * placement, OnMouseDrag finds a destination for UpdatePlacement, and OnButtonUp files the saved
 * placement and moves to the next level. The mesh is changed directly during the sequence; Commit
 * turns the whole of it into one kernel action. Pins are kept in local space, so they follow the
 * mesh.
 */
#include "tools/manipulators/CtfTRSlockManip.h"

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvQuaternion.h"
#include "kernel/preferences/CtfkToolProperties.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/drawing/CsgManipulatorMaterial.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/sgGLMatrix.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>

#include <cmath>

namespace {

using Vect = CqvVect3<double>;

constexpr int kPinPropertiesIndex = 10;
constexpr std::int32_t kBackspaceKey = 1;
constexpr std::int32_t kEnterKey = 10;
constexpr std::int32_t kEscapeKey = 12;
constexpr double kTiny = 1e-10;
const unsigned char kPinColour[3] = {255, 50, 0};

double Length(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

double Component(const Vect& v, int axis) {
    return axis == 1 ? v.x : axis == 2 ? v.y : v.z;
}

Vect AxisFactor(int axis, double factor) {
    return Vect(axis == 1 ? factor : 1.0, axis == 2 ? factor : 1.0, axis == 3 ? factor : 1.0);
}

// The Euler angles of the rotation that carries a onto b; false when either
// is too short to give a direction (a destination on the pin or the axis).
bool TurnAngles(const Vect& a, const Vect& b, Vect& angles) {
    const double la = Length(a), lb = Length(b);
    if (la < kTiny || lb < kTiny)
        return false;
    double e[3];
    EulerAnglesFromRotation(QuaternionFromTwoVectors(a * (1.0 / la), b * (1.0 / lb)).GetRotationMatrix(), e);
    angles = Vect(e[0], e[1], e[2]);
    // The angles are written even when they are not finite, so only the return value says whether
    // to use them.
    return std::isfinite(e[0]) && std::isfinite(e[1]) && std::isfinite(e[2]);
}

Vect ScalingPivot(const CsgTransformParams& t) {
    // The parameters hold the pivot as a negated offset; SetScalingPivot expects it the other way
    // round.
    const Vect& o = t.GetScalingPivotOffset();
    return Vect(-o.x, -o.y, -o.z);
}

void SetPivots(CsgTransformParams& t, const Vect& p) {
    // With both pivots on the same point, turning and scaling leave that point where it is.
    t.SetScalingPivot(p);
    t.SetRotationPivot(p);
}

void RestorePivots(CsgTransformParams& t, const CsgTransformParams& from) {
    t.SetScalingPivot(ScalingPivot(from));
    t.SetRotationPivot(from.GetRotationPivot());
}

bool OnPlane(const Vect& origin, const Vect& normal, const Vect& rayOrigin, const Vect& rayDirection, Vect& out) {
    // Neither vector needs unit length. For the plane z = 0 with normal (0, 0, 1) and a ray from
    // (1, 2, 10) along (0, 0, -2), the quotient is -10 / -2 = 5 and the point (1, 2, 0). A
    // negative quotient, a point behind the ray's origin, is accepted as well.
    const double denominator = normal.Dot(rayDirection);
    if (std::fabs(denominator) < kTiny)
        return false;
    out = rayOrigin + rayDirection * (normal.Dot(origin - rayOrigin) / denominator);
    return true;
}

// The plane through a point that contains a direction and faces the ray.
bool OnFacingPlane(const Vect& origin, const Vect& q, const Vect& rayOrigin, const Vect& rayDirection, Vect& out) {
    // The double cross product is the part of the ray's direction at right angles to q, scaled by
    // q's squared length. As a normal it makes the plane contain q and otherwise face the ray. A
    // zero q or one parallel to the ray gives a zero normal, which OnPlane rejects.
    return OnPlane(origin, q.Cross(rayDirection.Cross(q)), rayOrigin, rayDirection, out);
}

} // namespace

CtfTRSlockManip::CtfTRSlockManip() : CtfManipTransformGeneral(0, nullptr, kPinPropertiesIndex) {
    m_surfaceSnap.targetMask = 7;
    m_destinationSnap.targetMask = 15;
}

CtfTRSlockManip::~CtfTRSlockManip() = default;

bool CtfTRSlockManip::CanScale() const {
    return m_pinTarget != nullptr && m_pinTarget->IsScalable();
}

CtfTRSlockManip::Vect CtfTRSlockManip::CollectTargets(bool atPivot) {
    // A re-collect in the middle of a sequence keeps what was pinned.
    Commit();
    CtfManipTransformGeneral::CollectTargets(atPivot);
    // The map runs in pointer order: the object of lowest id is the one
    // every run picks.
    CsgTransformed* first = nullptr;
    for (auto& [object, target] : m_targets) {
        (void)target;
        if (first == nullptr || object->GetId() < first->GetId())
            first = object;
    }
    SetTarget(first);
    return Vect(0.0, 0.0, 0.0);
}

// Starts a new sequence on the given object, or on none. The level falls back to 1 without a
// commit, so CollectTargets, Deactivate and the Enter key commit first; otherwise the pinned
// placement would stay without an action to record it. An object that is not a mesh leaves no pin
// target.
void CtfTRSlockManip::SetTarget(CsgTransformed* entity) {
    m_pinTarget = dynamic_cast<CsgMesh*>(entity);
    CqvTopoMesh empty;
    m_geometry.Copy(empty);
    m_hoveredVertex = -1;
    m_handleHovered = false;
    m_surfaceHovered = false;
    if (m_pinTarget != nullptr) {
        m_geometry.Copy(m_pinTarget->GetTopoMesh());
        GetTransformParams() = m_pinTarget->GetTransformParams();
        OnPropertyChanged(-1);
    }
    m_level = 1;
}

void CtfTRSlockManip::ApplyToTarget(const CsgTransformParams& transform) {
    if (m_pinTarget == nullptr)
        return;
    // Mesh and manipulator get the same placement in one step; picked points are converted with
    // the manipulator's matrix, so the two must not drift apart. Nothing is recorded here.
    m_pinTarget->GetTransformParams() = transform;
    m_pinTarget->OnPropertyChanged(-1);
    GetTransformParams() = transform;
    OnPropertyChanged(-1);
}

void CtfTRSlockManip::Commit() {
    if (m_pinTarget == nullptr || m_level <= 1)
        return;
    // Lowered first, so that a call back into Commit during the steps below returns at once.
    m_level = 1;
    // The action records the placement before the first pin as the old one.
    const CsgTransformParams placed(GetTransformParams());
    m_pinTarget->GetTransformParams() = m_history[2];
    m_pinTarget->OnPropertyChanged(-1);
    if (CsgKernel* kernel = GetSceneKernel()) {
        kernel->SetGlobalTransform(m_pinTarget, placed);
    } else {
        m_pinTarget->GetTransformParams() = placed;
        m_pinTarget->OnPropertyChanged(-1);
    }
    GetTransformParams() = m_pinTarget->GetTransformParams();
    OnPropertyChanged(-1);
}

void CtfTRSlockManip::CommitIfMissed(const CqvToolEvent& event) {
    if (m_pinTarget == nullptr || m_handleHovered)
        return;
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    Vect hit;
    int mode = 0, component = -1;
    if (!m_pinTarget->PickAt(context.ToViewportPoint(event.GetPosition()), context, hit, mode, component))
        Commit();
}

CtfTRSlockManip::Vect CtfTRSlockManip::ToLocal(const CsgTransformParams& transform, const Vect& world) const {
    // Goes through the given transform and not the mesh's present one, so UpdatePlacement can test
    // a trial placement before applying it. Needs a pin target.
    const Vect inParent = m_pinTarget->GetParentWorldMatrix().Invert().TransformPoint(world);
    return transform.InverseTransformPoint(inParent);
}

int CtfTRSlockManip::PinLevelFor(const Vect& point) const {
    // Grabbing a pin that already exists goes back to its level, to be set anew. At level 3, with
    // pins 0 and 1 placed, a press on m_pin[1] gives 2, and a press on a new point stays at 3.
    if (m_level <= 1)
        return m_level;
    if (Length(point - m_pin[0]) <= kTiny)
        return 1;
    if (m_level > 2 && Length(point - m_pin[1]) <= kTiny)
        return 2;
    if (m_level > 3 && Length(point - m_pin[2]) <= kTiny)
        return 3;
    return m_level;
}

double CtfTRSlockManip::HandleScale(CsgDrawContext& context, const Vect& point) const {
    const CsgCamera* camera = context.GetCamera();
    if (camera == nullptr)
        return 35.0;
    // Grows with distance and shrinks with focal length, which keeps handles about equally large
    // on screen. A height of 0.48 with frustum[4] at 1 gives phi 50; at a distance of 100 the
    // result is 100 * 35 / 50 = 70.
    const double f = Length(point - camera->LocalToWorld(Vect(0.0, 0.0, 0.0)));
    const CsgCamera::Frustum frustum = camera->GetFrustum();
    const double height = frustum[3] - frustum[2];
    // The focal length for a 24 mm film back.
    const double phi = height > 0.0 ? 24.0 * frustum[4] / height : 0.0;
    return phi > 0.0 ? f * 35.0 / phi : f;
}

void CtfTRSlockManip::DrawMarker(CsgDrawContext& context, const Vect& local) {
    const Vect& scaling = GetTransformParams().GetScaling();
    const double s = HandleScale(context, LocalToWorld(Vect(0.0, 0.0, 0.0))) * 0.003;
    glPushMatrix();
    glTranslated(local.x, local.y, local.z);
    glScaled(s / scaling.x, s / scaling.y, s / scaling.z);
    context.DrawUnitCube(true);
    glPopMatrix();
}

void CtfTRSlockManip::DrawHandles(CsgDrawContext& context, bool filled, int only) {
    const Vect& scaling = GetTransformParams().GetScaling();
    if (scaling.x == 0.0 || scaling.y == 0.0 || scaling.z == 0.0)
        return;
    const double s = HandleScale(context, LocalToWorld(Vect(0.0, 0.0, 0.0))) * 0.005;
    const int count = static_cast<int>(m_geometry.Vertices().GetCount());
    for (int i = 0; i < count; ++i) {
        if (only >= 0 && i != only)
            continue;
        const CqvVertex* v = m_geometry.GetVertex(static_cast<std::uint32_t>(i));
        if (v == nullptr)
            continue;
        if (only < 0 && !filled) {
            if (i < 8)
                glColor3ub(255, 0, 0);
            else
                glColor3ub(0, 255, 0);
        }
        // Names take effect only in GL_SELECT mode, so the same loop serves drawing and picking.
        glLoadName(static_cast<GLuint>(i));
        glPushMatrix();
        glTranslated(v->x, v->y, v->z);
        glScaled(s / scaling.x, s / scaling.y, s / scaling.z);
        context.DrawUnitCube(filled);
        glPopMatrix();
    }
}

int CtfTRSlockManip::PickHandle(const CqvPoint& point, CsgDrawContext& context) {
    const CsgCamera* camera = context.GetCamera();
    if (camera == nullptr || m_pinTarget == nullptr || m_geometry.Vertices().GetCount() == 0)
        return -1;
    camera->LoadMatrices();
    camera->SetPickMatrix(context, point, 2 * context.GetPickSize());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixd(sgToGLMatrix(GetWorldMatrix()).data());
    glSelectBuffer(CsgDrawContext::GetSelectionBufferSize(), context.GetSelectionBuffer());
    glRenderMode(GL_SELECT);
    glInitNames();
    // glLoadName replaces the top name and fails on an empty stack, so one entry is pushed first.
    glPushName(0);
    DrawHandles(context, true, -1);
    glPopName();
    // Leaving selection mode returns the number of hits, or a negative number when the buffer
    // overflowed; zero and negative both count as no handle.
    const GLint hits = glRenderMode(GL_RENDER);
    glPopMatrix();
    camera->LoadMatrices();
    CsgDrawContext::NamePair pair;
    if (hits <= 0 || !context.GetNearestHit(hits, pair))
        return -1;
    const int index = static_cast<int>(pair.first);
    return m_geometry.GetVertex(pair.first) != nullptr ? index : -1;
}

bool CtfTRSlockManip::PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode, int&) {
    if (!m_active || m_pinTarget == nullptr)
        return false;
    // Mode 2 only refreshes the hover state. Mode 1 is the press: it may change the level and
    // overwrites that level's pin. In both, a handle under the cursor is preferred to a point on
    // the surface.
    if (pickMode == 2) {
        m_handleHovered = false;
        m_surfaceHovered = false;
        const int index = PickHandle(point, context);
        if (index >= 0) {
            m_hoveredVertex = index;
            m_handleHovered = true;
            const CqvVertex* v = m_geometry.GetVertex(static_cast<std::uint32_t>(index));
            hit = LocalToWorld(Vect(v->x, v->y, v->z));
            return true;
        }
        Vect p;
        if (m_surfaceSnap.ComputeSnap(point, context, p, m_pinTarget, nullptr, false) &&
            m_surfaceSnap.hitEntity == m_pinTarget) {
            m_surfaceHovered = true;
            hit = p;
            return true;
        }
        return false;
    }
    if (pickMode != 1)
        return false;
    Vect local;
    const int index = PickHandle(point, context);
    if (index >= 0) {
        const CqvVertex* v = m_geometry.GetVertex(static_cast<std::uint32_t>(index));
        local = Vect(v->x, v->y, v->z);
    } else {
        Vect p;
        if (!m_surfaceSnap.ComputeSnap(point, context, p, m_pinTarget, nullptr, false) ||
            m_surfaceSnap.hitEntity != m_pinTarget)
            return false;
        local = WorldToLocal(p);
    }
    // The level counts from 1 and the arrays from 0: at level 2 the point goes into m_pin[1], and
    // the world positions of pins 0 and 1 are taken anew.
    m_level = PinLevelFor(local);
    m_pin[static_cast<std::size_t>(m_level - 1)] = local;
    // The pins up to this one, where they stand now.
    for (int i = 0; i < m_level; ++i)
        m_pinWorld[static_cast<std::size_t>(i)] = LocalToWorld(m_pin[static_cast<std::size_t>(i)]);
    // The direction in world space and the vector in local space both describe the press. They
    // stay fixed during the drag, so that turn and scale are measured from one starting point.
    if (m_level == 2 || m_level == 3) {
        m_pinDirection = m_pinWorld[1] - m_pinWorld[0];
        m_pinVector = m_pin[1] - m_pin[0];
    } else if (m_level == 4) {
        m_pinDirection = m_pinWorld[3] - m_pinWorld[2];
        m_pinVector = m_pin[3] - m_pin[2];
    }
    hit = m_pinWorld[static_cast<std::size_t>(m_level - 1)];
    return true;
}

std::int32_t CtfTRSlockManip::GetCursor(const CqvToolEvent&) {
    if (!m_handleHovered && !m_surfaceHovered)
        return -1;
    switch (m_level) {
    case 1:
        return 108;
    case 2:
        return 106;
    case 3:
        return 107;
    default:
        return 105;
    }
}

void CtfTRSlockManip::OnButtonDown(const CqvToolEvent&) {
    if (!m_active)
        return;
    // From the second pin on, each drag step starts from this copy. An unsnapped first or second
    // pin falls back to it, and otherwise the release files it in the history.
    m_history[0] = GetTransformParams();
    m_dragging = false;
}

void CtfTRSlockManip::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (!m_active || m_pinTarget == nullptr || view == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    m_dragging = true;
    m_snapped = false;
    const CqvPoint w = context.ToViewportPoint(event.GetPosition());
    CsgDrawContext::Homogeneous h{};
    Vect r;
    context.GetPickRay(w, h, r);
    const double hw = h[3] != 0.0 ? h[3] : 1.0;
    const Vect o(h[0] / hw, h[1] / hw, h[2] / hw);

    m_destinationSnap.ReadSnapSettings(kPinPropertiesIndex);
    Vect p;
    if (m_destinationSnap.ComputeSnap(w, context, p, nullptr, m_pinTarget, false) &&
        m_destinationSnap.hitEntity != m_pinTarget) {
        m_destination = p;
        m_snapped = true;
    } else {
        Vect out;
        bool ok = true;
        // Without a snap each level keeps to what it may change: the first pin stays at its depth
        // along the ray, the second on a plane holding the pin direction, the third on the plane
        // square to the axis of the first two, the fourth on a plane holding its line from the
        // third.
        switch (m_level) {
        case 1:
            out = o + r * r.Dot(m_pinWorld[0] - o);
            break;
        case 2:
            ok = OnFacingPlane(m_pinWorld[0], m_pinDirection, o, r, out);
            break;
        case 3:
            ok = OnPlane(m_pinWorld[2], m_pinWorld[1] - m_pinWorld[0], o, r, out);
            break;
        default:
            ok = OnFacingPlane(m_pinWorld[3], m_pinWorld[3] - m_pinWorld[2], o, r, out);
            break;
        }
        // A ray along the constraint gives no point: the destination stays.
        if (ok)
            m_destination = out;
    }
    UpdatePlacement();
    RedrawAllViews();
}

void CtfTRSlockManip::UpdatePlacement() {
    if (m_pinTarget == nullptr)
        return;
    CtfkToolProperties* record = GetToolProperties(kPinPropertiesIndex);
    const bool freeScale = record != nullptr && record->GetFreeScale();
    const bool uniformScale = record != nullptr && !freeScale && record->GetUniformScale();

    if (m_level == 1) {
        // Measured from where the pin stands now, not from the press, so each step adds only what
        // is still lacking.
        const Vect move = m_destination - m_pinTarget->LocalToWorld(m_pin[0]);
        GetTransformParams().Translate(WorldToParentVector(move));
        OnPropertyChanged(-1);
        CsgTransformParams& t = m_pinTarget->GetTransformParams();
        t.Translate(m_pinTarget->WorldToParentVector(move));
        m_pinTarget->OnPropertyChanged(-1);
        // On a face the mesh also turns about the pin until the normal at the grabbed point
        // opposes the face's normal, which lays the two surfaces against each other. Both normals
        // are read in the present placement, so an aligned mesh gets no further turn.
        if (m_snapped && m_destinationSnap.GetHitKind() == CsgIntersectionElement::kFace) {
            auto* mesh = dynamic_cast<CsgMesh*>(m_destinationSnap.hitEntity);
            const CqvFace* face = mesh != nullptr ? mesh->GetFace(m_destinationSnap.GetHitElementIndex()) : nullptr;
            Vect n, m;
            bool haveM = false;
            const int index = m_surfaceSnap.GetHitElementIndex();
            switch (m_surfaceSnap.GetHitKind()) {
            case CsgIntersectionElement::kVertex:
                if (const CqvVertex* v = m_pinTarget->GetVertex(index)) {
                    m = v->GetNormal();
                    haveM = true;
                }
                break;
            case CsgIntersectionElement::kEdge:
                if (const CqvEdge* e = m_pinTarget->GetEdge(index)) {
                    m = e->GetNormal();
                    haveM = true;
                }
                break;
            case CsgIntersectionElement::kFace:
                if (const CqvFace* f = m_pinTarget->GetFace(index))
                    haveM = m_pinTarget->GetFaceNormal(f, m);
                break;
            default:
                break;
            }
            Vect angles;
            if (face != nullptr && haveM && mesh->GetFaceNormal(face, n)) {
                n = mesh->LocalToWorldVector(n);
                const double lm = Length(m);
                if (lm > kTiny)
                    m = m_pinTarget->LocalToWorldVector(m * (1.0 / lm));
                if (lm > kTiny && TurnAngles(m, n * -1.0, angles)) {
                    SetPivots(t, m_pin[0]);
                    t.Rotate(angles);
                    RestorePivots(t, m_history[0]);
                    // t refers to the mesh's own parameters, which ApplyToTarget assigns to, so a
                    // copy is handed over.
                    ApplyToTarget(CsgTransformParams(t));
                }
            }
        }
        return;
    }

    // Rebuilt from the press on each step, so that no rounding builds up, with pin 0 as the fixed
    // point.
    CsgTransformParams t(m_history[0]);
    SetPivots(t, m_pin[0]);
    Vect scale(1.0, 1.0, 1.0);
    bool scaled = false;
    if (m_level == 2) {
        Vect angles;
        if (TurnAngles(m_pinDirection, m_destination - m_pinWorld[0], angles))
            t.Rotate(angles);
        // After the turn, the destination is read in local space and compared with the pin along
        // the longest axis of the pin vector. With a vector of (4, 1, 0) and a destination 6 along
        // x, the factor is 6 / 4 = 1.5: free scaling gives (1.5, 1, 1), uniform scaling (1.5, 1.5,
        // 1.5). A pin without extent on that axis gives 1.
        const Vect d = ToLocal(t, m_destination) - m_pin[0];
        const Vect a(std::fabs(m_pinVector.x), std::fabs(m_pinVector.y), std::fabs(m_pinVector.z));
        m_firstScaleAxis = (a.x > a.y && a.x > a.z) ? 1 : (a.y > a.x && a.y > a.z) ? 2 : 3;
        const double k = Component(m_pinVector, m_firstScaleAxis);
        const double factor = std::fabs(k) <= kTiny ? 1.0 : Component(d, m_firstScaleAxis) / k;
        if (freeScale)
            scale = AxisFactor(m_firstScaleAxis, factor), scaled = true;
        else if (uniformScale)
            scale = Vect(factor, factor, factor), scaled = true;
    } else if (m_level == 3) {
        const Vect axis = m_pinWorld[1] - m_pinWorld[0];
        const double axisLength = Length(axis);
        if (axisLength > kTiny) {
            const Vect e = axis * (1.0 / axisLength);
            // Takes away the part along the axis, so the turn is purely about it and pins 0 and 1
            // stay put. With pin 0 at the origin and the axis along z, (1, 0, 5) and (0, 3, 7)
            // become (1, 0, 0) and (0, 3, 0), a quarter turn.
            const auto project = [&](const Vect& x) { return x - e * (x - m_pinWorld[0]).Dot(e); };
            Vect angles;
            if (TurnAngles(project(m_pinWorld[2]) - m_pinWorld[0], project(m_destination) - m_pinWorld[0], angles))
                t.Rotate(angles);
        }
        const Vect d = ToLocal(t, m_destination) - m_pin[1];
        const Vect k = m_pin[2] - m_pin[1];
        const Vect j = m_pin[2] - m_pin[0];
        // The longer of the two remaining axes is taken, never the first one again. With x used
        // and j = (5, 2, -3), 2 is less than 3 and the axis is 3, z.
        switch (m_firstScaleAxis) {
        case 1:
            m_secondScaleAxis = std::fabs(j.y) <= std::fabs(j.z) ? 3 : 2;
            break;
        case 2:
            m_secondScaleAxis = std::fabs(j.z) >= std::fabs(j.x) ? 3 : 1;
            break;
        default:
            m_secondScaleAxis = std::fabs(j.y) >= std::fabs(j.x) ? 2 : 1;
            break;
        }
        const double kb = Component(k, m_secondScaleAxis);
        const double factor = std::fabs(kb) <= kTiny ? 1.0 : Component(d, m_secondScaleAxis) / kb;
        if (freeScale)
            scale = AxisFactor(m_secondScaleAxis, factor), scaled = true;
        else if (uniformScale)
            scale = Vect(factor, factor, factor), scaled = true;
    } else {
        // The fourth pin does not turn the mesh; without free scaling the placement stays as it
        // is.
        if (!freeScale)
            return;
        const Vect d = ToLocal(t, m_destination) - m_pin[2];
        const Vect k = m_pin[3] - m_pin[2];
        // The three axis numbers add up to 6, so the difference is the unused one: 6 - 1 - 3 = 2.
        // A result outside 1 to 3 is turned away.
        const int c = 6 - m_firstScaleAxis - m_secondScaleAxis;
        if (c < 1 || c > 3)
            return;
        const double kc = Component(k, c);
        const double factor = std::fabs(kc) <= kTiny ? 1.0 : Component(d, c) / kc;
        scale = AxisFactor(c, factor);
        // Only a positive factor counts here, whereas the test below lets a negative one through
        // and so allows mirroring from the second and third pins.
        scaled = scale.x > kTiny && scale.y > kTiny && scale.z > kTiny;
    }
    // A zero factor would flatten the object into a transform with no inverse.
    const auto usable = [](double f) { return std::isfinite(f) && std::fabs(f) > kTiny; };
    if (scaled && CanScale() && usable(scale.x) && usable(scale.y) && usable(scale.z))
        t.Scale(scale);
    RestorePivots(t, m_history[0]);
    ApplyToTarget(t);
}

void CtfTRSlockManip::OnButtonUp(const CqvToolEvent&) {
    if (!m_active || m_pinTarget == nullptr)
        return;
    m_destinationSnap.ClearSnap();
    if (m_snapped || m_level > 2) {
        // The placement from the press goes into the slot of the coming level: the first release
        // fills slot 2, the second slot 3, the third slot 4. Commit and Escape read slot 2,
        // Backspace the slot of the current level. The level stops at 4, so the fourth pin can be
        // dragged repeatedly.
        m_history[static_cast<std::size_t>(m_level + 1)] = m_history[0];
        m_level = std::min(m_level + 1, 4);
    } else {
        // The first two pins hold only on a snapped destination.
        ApplyToTarget(m_history[0]);
    }
    m_snapped = false;
    m_dragging = false;
    RedrawAllViews();
}

void CtfTRSlockManip::OnKeyDown(const CqvToolEvent& event) {
    if (!m_active || !HasTarget())
        return;
    CtfTool::OnKeyDown(event);
    // Enter keeps the placement and lets the mesh go; picking needs a new target after that.
    if (event.IsLogicalKey(kEnterKey)) {
        if (m_pinTarget != nullptr && m_level > 1)
            Commit();
        SetTarget(nullptr);
        m_level = 1;
        RedrawAllViews();
    } else if (event.IsLogicalKey(kBackspaceKey)) {
        if (m_level >= 2) {
            const CsgTransformParams back(m_history[static_cast<std::size_t>(m_level)]);
            ApplyToTarget(back);
            m_history[0] = back;
            --m_level;
        }
        RedrawAllViews();
    } else if (event.IsLogicalKey(kEscapeKey)) {
        if (m_level >= 2) {
            // Returns to the placement before the first pin without recording an action.
            const CsgTransformParams back(m_history[2]);
            ApplyToTarget(back);
            m_history[0] = back;
            m_level = 1;
        }
        RedrawAllViews();
    }
}

void CtfTRSlockManip::Deactivate() {
    if (m_pinTarget != nullptr && m_level > 1)
        Commit();
    CtfManip::Deactivate();
    m_level = 1;
    m_surfaceSnap.hitEntity = nullptr;
    m_destinationSnap.hitEntity = nullptr;
    // Not owned: forgotten while switched off, so that nothing dangles.
    SetTarget(nullptr);
}

void CtfTRSlockManip::DrawPins(CsgDrawContext& context, const unsigned char highlight[3]) {
    if (m_level != 1) {
        glColor3ub(highlight[0], highlight[1], highlight[2]);
        glPointSize(2.0f);
        GLfloat width = 1.0f;
        // The width is doubled from the one in force; DrawLocal's attribute push puts line width,
        // point size and colour back.
        glGetFloatv(GL_LINE_WIDTH, &width);
        glLineWidth(2.0f * width);
    }
    const auto line = [](const Vect& a, const Vect& b) {
        glBegin(GL_LINES);
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
        glEnd();
    };
    // The pin being placed shows only once its destination is snapped, while pins already set show
    // at every later level.
    switch (m_level) {
    case 1:
        if (m_snapped) {
            glColor3ub(kPinColour[0], kPinColour[1], kPinColour[2]);
            DrawMarker(context, m_pin[0]);
        }
        break;
    case 2:
        DrawMarker(context, m_pin[0]);
        if (m_snapped)
            DrawMarker(context, m_pin[1]);
        break;
    default:
        line(m_pin[0], m_pin[1]);
        if (m_level == 4) {
            line(m_pin[1], m_pin[2]);
            if (m_snapped)
                DrawMarker(context, m_pin[3]);
        }
        DrawMarker(context, m_pin[0]);
        DrawMarker(context, m_pin[1]);
        if (m_snapped || m_level == 4)
            DrawMarker(context, m_pin[2]);
        break;
    }
}

void CtfTRSlockManip::DrawLocal(CsgDrawContext& context, CsgMaterial* material) {
    auto* manipulatorMaterial = dynamic_cast<CsgManipulatorMaterial*>(material);
    if (!m_active || m_pinTarget == nullptr || manipulatorMaterial == nullptr)
        return;
    unsigned char highlight[3];
    manipulatorMaterial->GetHighlightColor(highlight);
    // Stored blue, green, red.
    const unsigned char rgb[3] = {highlight[2], highlight[1], highlight[0]};
    const unsigned char* colour = m_snapped ? rgb : kPinColour;
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT | GL_POINT_BIT);
    // The first pass draws stippled without the depth test, so hidden parts show through faintly;
    // the second draws solid where nothing stands in front.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            glDisable(GL_DEPTH_TEST);
            glEnable(GL_LINE_STIPPLE);
            glEnable(GL_POLYGON_STIPPLE);
        } else {
            glDisable(GL_LINE_STIPPLE);
            glDisable(GL_POLYGON_STIPPLE);
            glEnable(GL_DEPTH_TEST);
        }
        glColor3ub(colour[0], colour[1], colour[2]);
        if (!m_dragging)
            DrawHandles(context, false, -1);
        // Unfilled handles leave their own colour behind, so it is set again for the pins.
        glColor3ub(colour[0], colour[1], colour[2]);
        DrawPins(context, rgb);
    }
    glPopAttrib();
    glPushMatrix();
    glMultMatrixd(sgToGLMatrix(GetWorldMatrix().Invert()).data());
    m_destinationSnap.DrawFeedback(context);
    glPopMatrix();
}

void CtfTRSlockManip::DrawHover(CsgDrawContext& context) {
    if (!m_active || m_pinTarget == nullptr)
        return;
    if (m_handleHovered && m_hoveredVertex >= 0) {
        glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        glColor3ub(255, 0, 0);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_LINE_STIPPLE);
        glEnable(GL_POLYGON_STIPPLE);
        // Filled handles keep the current colour, so the red set above holds. The two passes work
        // as in DrawLocal.
        DrawHandles(context, true, m_hoveredVertex);
        glDisable(GL_LINE_STIPPLE);
        glDisable(GL_POLYGON_STIPPLE);
        glEnable(GL_DEPTH_TEST);
        DrawHandles(context, true, m_hoveredVertex);
        glPopMatrix();
        glPopAttrib();
    } else if (m_surfaceHovered) {
        // The feedback is in world space.
        glPushMatrix();
        glMultMatrixd(sgToGLMatrix(GetWorldMatrix().Invert()).data());
        m_surfaceSnap.DrawFeedback(context);
        glPopMatrix();
    }
}
