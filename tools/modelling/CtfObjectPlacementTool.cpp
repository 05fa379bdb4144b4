/*
 * Turns mouse clicks into up to four construction points and has the virtual BuildPrimitive make a
 * shape from them. m_step is the state: -1 when idle, otherwise the index of the point being
 * placed, until it reaches PointsToFinish. OnMouseMove snaps the pointer, checks the candidate
 * point and rebuilds m_preview, and OnButtonUp stores the point and advances the step. m_ready
 * stands between the two and refuses clicks that come too close to the last one or would give a
 * degenerate shape. The preview is moved into BuildPrimitive and replaced by what comes back, so
 * no pointer to it may be kept across that call.
 */
#include "tools/modelling/CtfObjectPlacementTool.h"

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/text/CqvMessageServer.h"
#include "foundation/geometry/CqvQuaternion.h"
#include "kernel/preferences/CtfkToolProperties.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgCube.h"
#include "scene/objects/CsgCylinder.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgPlane.h"
#include "toolkit/core/CqvEventDescription.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvView.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfToolView.h"
#include "tools/core/tfSnapGeometry.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

using namespace tfsnap;

namespace {

constexpr std::int32_t kBackspaceKey = 1;
constexpr std::int32_t kTabKey = 4;
constexpr std::int32_t kShiftKey = 7;
constexpr std::int32_t kEnterKey = 10;
constexpr std::int32_t kPageUpKey = 14;
constexpr std::int32_t kPageDownKey = 15;
constexpr std::int32_t kHomeKey = 17;
constexpr std::int32_t kPlusKey = 36;
constexpr std::int32_t kMinusKey = 37;
constexpr int kModeCount = 5;
constexpr int kMaxSegments = 100;
// Distance the pointer must exceed from the last click before the next click is accepted.
constexpr double kReadyPixels = 25.0;
// Compared with lengths and also with squared lengths; in the second case it stands for a length
// of 0.00001.
constexpr double kTiny = 1e-10;

// A null object gives false, so the preview can be passed without a test.
bool IsBoxLike(const CsgTransformed* object) {
    return dynamic_cast<const CsgCube*>(object) != nullptr ||
           dynamic_cast<const CsgPlane*>(object) != nullptr;
}

// The scaling flipped along z about the object's origin; the pivot stays.
void FlipZAboutOrigin(CsgTransformParams& params) {
    const Vect pivot = params.GetScalingPivotOffset() * -1.0;
    // The pivot is moved to the origin before the sign changes, so that the flip happens about the
    // origin and not about the pivot.
    params.SetScalingPivot(Vect());
    const Vect s = params.GetScaling();
    params.SetScaling(Vect(s.x, s.y, -s.z));
    params.SetScalingPivot(pivot);
}

// A cylinder whose first face looks towards its origin is turned inside out.
void TurnNormalsOutwards(CsgTransformed& object) {
    auto* cylinder = dynamic_cast<CsgCylinder*>(&object);
    if (cylinder == nullptr)
        return;
    // A negative length is made positive before the faces are examined, so the normal test sees
    // the final shape.
    if (cylinder->GetLength() < 0.0) {
        cylinder->SetLength(static_cast<float>(-cylinder->GetLength()));
        cylinder->OnPropertyChanged(CsgCylinder::kLengthId);
    }
    CqvEntityList<CqvFace>& faces = cylinder->GetFaces();
    Vect n;
    if (faces.GetCount() == 0 || !cylinder->GetFaceNormal(faces[0], n))
        return;
    // The centroid is used as a direction from the origin. With centroid (1,0,0) and normal
    // (-1,0,0) the product is -1, so the normals are inverted. The first face decides for the
    // whole cylinder.
    const Vect c = cylinder->LocalToWorldVector(faces[0]->GetCentroid());
    if (c.Dot(cylinder->LocalToWorldVector(n)) < 0.0)
        cylinder->InvertNormals();
}

} // namespace

namespace {

const bool g_CtfObjectPlacementToolRegistered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfObjectPlacementTool>("CtfObjectPlacementTool");

} // namespace

CtfObjectPlacementTool::CtfObjectPlacementTool() {
    (void)g_CtfObjectPlacementToolRegistered;
    SetPropertiesIndex(kCtfkToolPrimitivesObjectPlacement);
    SetDrawsWhenInactive(true);
    SetDrawsInAllPanes(true);
    m_snap.drawCross = true;
    for (std::int32_t key : {kPageUpKey, kPageDownKey, kHomeKey, kPlusKey, kMinusKey})
        AddBinding(0, CqvEventDescription(key, 0u, false));
    ResetPlacement();
}

CtfObjectPlacementTool::~CtfObjectPlacementTool() = default;

// No scale wins when both flags are set, and a missing record counts as free scaling.
CtfObjectPlacementTool::ScaleMode CtfObjectPlacementTool::GetScaleMode() const {
    const CtfkToolProperties* record = OwnRecord();
    if (record == nullptr)
        return ScaleMode::Free;
    if (record->GetNoScale())
        return ScaleMode::None;
    if (record->GetUniformScale())
        return ScaleMode::Uniform;
    return ScaleMode::Free;
}

// The refused cursor shows that a click at this spot would not place a point.
std::int32_t CtfObjectPlacementTool::GetCursor(const CqvToolEvent&) {
    return m_ready ? -1 : kRefusedCursor;
}

void CtfObjectPlacementTool::GetSnapPoint(Vect& out) {
    out = m_snap.GetSnapPoint();
}

// Returns to the idle state, in which button releases place nothing.
void CtfObjectPlacementTool::ResetPlacement() {
    // What the tool still holds goes; what the kernel took is not ours.
    m_objectToPlace.reset();
    m_preview.reset();
    m_step = -1;
    m_ready = true;
    m_snapMesh = nullptr;
    m_cursor = CqvPoint(0, 0);
    m_snap.ClearResult();
    m_snap.ClearCandidates();
}

void CtfObjectPlacementTool::Activate() {
    ResetPlacement();
    CtfWorkingPlaneTool::Activate();
}

void CtfObjectPlacementTool::Deactivate() {
    m_preview.reset();
    m_objectToPlace.reset();
    m_step = -1;
    m_ready = true;
    CtfWorkingPlaneTool::Deactivate();
}

// Takes ownership of the object, which may be null when a primitive is being drawn. A derived tool
// that needs the default offset must have set m_preview before calling this, because it is
// measured here.
void CtfObjectPlacementTool::BeginPlacement(std::unique_ptr<CsgTransformed> object) {
    m_snap.Reset();
    m_snap.ClearCandidates();
    m_step = 0;
    m_ready = true;
    m_objectToPlace = std::move(object);
    Vect min;
    Vect max;
    m_defaultOffset = Vect();
    // Half the preview's extents: its own point -offset is the corner the
    // first click anchors.
    if (m_preview != nullptr && MeshBounds(*m_preview, min, max))
        m_defaultOffset =
            Vect(0.5 * (max.x - min.x), 0.5 * (max.x - min.x), static_cast<float>(-0.5 * (max.z - min.z)));
    m_currentPoint = m_defaultOffset;
    UpdateStatus();
}

// The base has no shape of its own: the object handed in is destroyed and null is returned, so
// derived tools have to override this to get a preview.
std::unique_ptr<CsgTransformed> CtfObjectPlacementTool::BuildPrimitive(std::unique_ptr<CsgTransformed>, bool,
                                                                       const Vect&, CsgDrawContext*) {
    return nullptr;
}

CtfObjectPlacementTool::Vect CtfObjectPlacementTool::GetControlPoint(int) {
    return Vect();
}

std::unique_ptr<CsgTransformed> CtfObjectPlacementTool::LoadObject(CqvString) {
    return nullptr;
}

// Three points in line define no circle, which matters only while the third point of a cylinder or
// sphere is placed. After (0,0,0) and (1,0,0), the point (3,0,0) gives a zero cross product and is
// refused, while (1,1,0) gives (0,0,1).
bool CtfObjectPlacementTool::IsThirdPointValid() const {
    if (m_step != 2 || (m_kind != kCylinder && m_kind != kSphere))
        return true;
    const Vect n = (GetPoint(1) - GetPoint(0)).Cross(m_currentPoint - GetPoint(1));
    return !(n.Dot(n) < kTiny);
}

// A sphere needs its fourth point off the plane of the first three. n and m are the normals of two
// successive point triples, and they are parallel when all four points share a plane. For (0,0,0),
// (1,0,0), (1,1,0), the point (1,1,2) gives n = (0,0,1), m = (2,0,0) and c = (0,2,0), which
// passes; (3,5,0) gives c = 0.
bool CtfObjectPlacementTool::IsFourthPointValid() const {
    if (m_step <= 2 || m_kind != kSphere)
        return true;
    const Vect n = (GetPoint(1) - GetPoint(0)).Cross(GetPoint(2) - GetPoint(1));
    const Vect m = (GetPoint(2) - GetPoint(1)).Cross(m_currentPoint - GetPoint(2));
    const Vect c = n.Cross(m);
    return c.Dot(c) >= kTiny;
}

// Step 0 has no earlier point to compare with.
bool CtfObjectPlacementTool::CoincidesWithPrevious() const {
    if (m_step < 1 || m_step > 4)
        return false;
    return Length(m_currentPoint - GetPoint(m_step - 1)) < kTiny;
}

CtfObjectPlacementTool::Vect CtfObjectPlacementTool::QuaternionToEulerAngles(const CqvQuaternion& rotation) {
    double angles[3] = {0.0, 0.0, 0.0};
    EulerAnglesFromRotation(rotation.GetRotationMatrix(), angles);
    return Vect(angles[0], angles[1], angles[2]);
}

// Returns false and leaves the object as it was when either direction has no usable length, since
// no rotation can be derived from it.
bool CtfObjectPlacementTool::TurnOnto(CsgTransformed& object, const Vect& from, const Vect& to) {
    if (Length(from) < kTiny || Length(to) < kTiny)
        return false;
    const CqvQuaternion q = QuaternionFromTwoVectors(Normalised(from), Normalised(to));
    object.GetTransformParams().Rotate(QuaternionToEulerAngles(q));
    object.OnPropertyChanged(Csg3DPrimitive::kTransformId);
    return true;
}

// The bounds are in world space. When false is returned, for an object that is no mesh or has no
// vertices, min and max keep their former values.
bool CtfObjectPlacementTool::MeshBounds(CsgTransformed& object, Vect& min, Vect& max) {
    auto* mesh = dynamic_cast<CsgMesh*>(&object);
    if (mesh == nullptr)
        return false;
    bool any = false;
    CqvTopoMesh& topo = mesh->GetTopoMesh();
    for (int i = 0; i < topo.Vertices().GetCount(); ++i) {
        const CqvVertex* v = topo.Vertices()[i];
        if (v == nullptr)
            continue;
        const Vect p = mesh->LocalToWorld(Vect(v->x, v->y, v->z));
        // The first vertex starts the box; starting from zero would pull the origin into the
        // bounds of a mesh that lies elsewhere.
        if (!any) {
            min = max = p;
            any = true;
        }
        min = Vect(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = Vect(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
    return any;
}

bool CtfObjectPlacementTool::AddToScene(std::unique_ptr<CsgTransformed> object) {
    CsgKernel* kernel = GetSceneKernel();
    if (kernel == nullptr || object == nullptr)
        return false;
    object->OnPropertyChanged(-1);
    // The kernel owns the object from here on. If the method returned false above, the object is
    // destroyed with the parameter.
    kernel->AddObject(object.release(), true, false);
    return true;
}

// Falls back to 1 without a camera and for a zero, negative or non-finite size, so callers can use
// the result as a radius.
double CtfObjectPlacementTool::PixelSize(CsgDrawContext* context, const Vect& point, int pixels) {
    if (context == nullptr || context->GetCamera() == nullptr)
        return 1.0;
    const double s = context->GetWorldSizeOfPixels(point, pixels);
    return s > 0.0 && std::isfinite(s) ? s : 1.0;
}

// Limits where the next point may lie, depending on the step. It must run after m_snap has been
// reset and before the snap is computed.
void CtfObjectPlacementTool::ApplyStepConstraint(CsgDrawContext& context) {
    switch (m_step) {
    case 0:
        m_snap.SetFacingPlaneAtCameraOrigin(context);
        break;
    case 1:
        m_snap.SetFacingPlaneAt(context, GetPoint(0));
        break;
    case 2:
        if (IsBoxLike(m_preview.get())) {
            // The third point of a box stays in the plane through the second point at right angles
            // to the first edge, which keeps the base rectangular. From (0,0,0) to (4,0,0), n is
            // (4,0,0) and the constant is -16, so the plane is x = 4. An edge without length falls
            // through to the facing plane.
            const Vect n = GetPoint(1) - GetPoint(0);
            if (Length(n) > kTiny) {
                m_snap.SetConstraintPlane(CqvPlane3D(n, -n.Dot(GetPoint(1))), GetPoint(1));
                break;
            }
        }
        m_snap.SetFacingPlaneAt(context, GetPoint(1));
        break;
    case 3: {
        m_snap.ClearCandidates();
        // The uniform sphere's fourth point is anywhere off the base plane;
        // every other fourth point is a height on the base normal.
        if (m_kind == kSphere && GetScaleMode() != ScaleMode::Free) {
            m_snap.SetFacingPlaneAt(context, GetPoint(2));
            break;
        }
        const Vect n =
            Normalised(Normalised(GetPoint(1) - GetPoint(0)).Cross(Normalised(GetPoint(2) - GetPoint(1))));
        // Parallel edges give no normal, and then no line is locked.
        if (Length(n) > kTiny) {
            m_snap.lockedLines.assign(1, CqvLine3D(GetPoint(2), n));
            m_snap.lockPoint = GetPoint(2);
        }
        break;
    }
    default:
        break;
    }
}

void CtfObjectPlacementTool::OnMouseMove(const CqvToolEvent& event) {
    if (InDefinition()) {
        CtfWorkingPlaneTool::OnMouseMove(event);
        return;
    }
    Ctf3DView_Itf* view = ViewOf(event);
    CsgDrawContext* context = view != nullptr ? view->GetDrawContext() : nullptr;
    if ((m_preview == nullptr && m_objectToPlace == nullptr) || context == nullptr ||
        context->GetCamera() == nullptr) {
        CtfTool::OnMouseMove(event);
        return;
    }
    m_cursor = context->ToViewportPoint(event.GetPosition());
    // A stored point other than (0,0) replaces the pointer position for one move and is then used
    // up.
    if (m_lastPoint.x != 0 || m_lastPoint.y != 0) {
        m_cursor = m_lastPoint;
        m_lastPoint = CqvPoint(0, 0);
    }
    m_snapResult = Vect();
    // The reset comes before the settings and constraints are applied, as it would otherwise undo
    // them.
    m_snap.Reset();
    m_snap.ReadSnapSettings(m_propertiesIndex);
    ApplyPlaneConstraint();
    const CtfkToolProperties* record = OwnRecord();
    // The fourth point is left out of axis snapping.
    if (record != nullptr && record->GetSnapAxis() && m_step < 3) {
        m_snap.axes = {Vect(1.0, 0.0, 0.0), Vect(0.0, 1.0, 0.0), Vect(0.0, 0.0, 1.0)};
    }
    if (m_preview != nullptr)
        ApplyStepConstraint(*context);
    const Vect last3D(m_last3DPoint[0], m_last3DPoint[1], m_last3DPoint[2]);
    // The first point refers to the last vertex or locator snapped to, later ones to the point
    // clicked before them.
    if (m_step <= 0) {
        m_snap.referencePoints.assign(1, last3D);
        m_snap.SetReferencePoint(last3D);
    } else {
        m_snap.SetReferencePoint(GetPoint(m_step - 1));
    }

    Vect out;
    CtfSnapEvent::ExcludedSet excluded;
    // The object being placed must not snap to itself.
    if (m_objectToPlace != nullptr)
        excluded.insert(m_objectToPlace.get());
    const bool found = m_snap.ComputeSnapExcluding(m_cursor, *context, out, nullptr, excluded);
    const int kind = found ? m_snap.GetHitKind() : CsgIntersectionElement::kNoElement;
    // Vertex and locator hits are remembered as the reference for the next first point, and
    // DrawInView enlarges the handle for them.
    m_vertexSnap = kind == CsgIntersectionElement::kVertex || kind == CsgIntersectionElement::kLocator;
    if (m_vertexSnap) {
        const Vect& p = m_snap.GetHitPosition();
        m_last3DPoint = {p.x, p.y, p.z};
    }
    m_currentPoint = m_snapResult = m_snap.GetSnapPoint();

    const double dx = static_cast<double>(event.GetPosition().x) - m_lastClick.x;
    const double dy = static_cast<double>(event.GetPosition().y) - m_lastClick.y;
    // After a click at (100,100), the position (120,115) is exactly 25 away and still refused;
    // (121,115) is about 25.8 away and accepted.
    if (std::sqrt(dx * dx + dy * dy) > kReadyPixels)
        m_ready = true;
    m_snapMesh = found ? dynamic_cast<CsgMesh*>(m_snap.hitEntity) : nullptr;

    if (m_step >= 1 && m_step <= 3) {
        // The builders replace what they are given; a build that cannot be
        // made keeps the last preview.
        if (!IsThirdPointValid() || !IsFourthPointValid() || CoincidesWithPrevious())
            m_ready = false;
    }
    if (m_step == 0) {
        const int up = CsgCamera::GetUpAxis();
        // The base normal is the up axis unless a face was hit, or failing that, a working plane
        // is set. The face normal is stored twice, in the mesh's own space as m_surfaceNormal and
        // in world space as m_baseNormal.
        m_baseNormal = Vect(up == 0 ? 1.0 : 0.0, up == 1 ? 1.0 : 0.0, up == 2 ? 1.0 : 0.0);
        Vect n;
        if (kind == CsgIntersectionElement::kFace && m_snapMesh != nullptr &&
            m_snapMesh->GetFaceNormal(m_snapMesh->GetFace(m_snap.GetHitElementIndex()), n) &&
            Length(n) > kTiny) {
            m_surfaceNormal = n;
            m_baseNormal = Normalised(m_snapMesh->LocalToWorldVector(n));
        } else {
            const CtfkToolProperties* planeRecord = PlaneRecord();
            const CqvPlane3D* plane = planeRecord != nullptr ? planeRecord->GetPlane() : nullptr;
            if (GetPlaneMode() != kModeNone && !IsDefining() && plane != nullptr &&
                Length(plane->normal) > kTiny) {
                m_baseNormal = Normalised(plane->normal);
                if (kind != CsgIntersectionElement::kVertex && kind != CsgIntersectionElement::kEdge &&
                    kind != CsgIntersectionElement::kLocator)
                    m_surfaceNormal = Vect();
            }
        }
        // While the first point is sought, the preview is built afresh on each move, so
        // BuildPrimitive has to accept a null object.
        m_preview.reset();
    }
    if (m_step >= 0 && m_step <= 3)
        m_preview = BuildPrimitive(std::move(m_preview), true, m_currentPoint, context);
    RedrawAllViews();
    CtfTool::OnMouseMove(event);
}

void CtfObjectPlacementTool::OnMouseDrag(const CqvToolEvent& event) {
    if (InDefinition())
        CtfWorkingPlaneTool::OnMouseDrag(event);
}

void CtfObjectPlacementTool::OnButtonDown(const CqvToolEvent& event) {
    m_snap.referencePoints.assign(1, m_currentPoint);
    if (InDefinition())
        CtfWorkingPlaneTool::OnButtonDown(event);
}

void CtfObjectPlacementTool::OnButtonUp(const CqvToolEvent& event) {
    if (InDefinition()) {
        CtfWorkingPlaneTool::OnButtonUp(event);
        return;
    }
    const int finish = PointsToFinish();
    // Releases are ignored when nothing is being placed, when the points are complete, or when the
    // current point was refused.
    if (m_step > -1 && m_step < finish && m_ready) {
        // The step advances before the point is stored, so the slot is m_step - 1: the first click
        // goes from step 0 to 1 and fills slot 0.
        ++m_step;
        const int id = m_snap.hitEntity != nullptr ? m_snap.hitEntity->GetId() : -1;
        m_points[static_cast<std::size_t>(m_step - 1)] =
            CsgIntersectionElement(m_currentPoint, id, m_snap.GetHitKind(), m_snap.GetHitElementIndex());
        m_lastClick = event.GetPressPosition();
        // The pointer has to move away before another click counts, so a second release on the
        // same spot places no point.
        m_ready = false;
        if (!m_snap.HasLockedPlane())
            m_snap.ClearCandidates();
        if (m_step >= finish) {
            // The final build uses the stored points alone, without a current point or a view. Its
            // result is dropped just below, so this method adds nothing to the scene itself.
            m_preview = BuildPrimitive(std::move(m_preview), false, Vect(), nullptr);
            m_snap.Reset();
            m_snap.ClearResult();
            m_preview.reset();
            RedrawAllViews();
        }
    }
    if (m_step >= finish) {
        m_snap.Reset();
        m_snap.ClearCandidates();
    }
    UpdateStatus();
}

// Ends the placement early with the points given so far.
void CtfObjectPlacementTool::OnDoubleClick(const CqvToolEvent& event) {
    if (InDefinition())
        return;
    if (m_preview != nullptr) {
        Ctf3DView_Itf* view = ViewOf(event);
        // The first click of the pair has normally stored a point already. Going back one step
        // lets the current point take its place; the lower limit covers a double click before any
        // point was stored.
        m_step = std::max(m_step - 1, 0);
        m_preview = BuildPrimitive(std::move(m_preview), false, m_currentPoint,
                                   view != nullptr ? view->GetDrawContext() : nullptr);
        m_preview.reset();
        m_objectToPlace.reset();
        m_snap.Reset();
        m_snap.ClearCandidates();
        m_snap.referencePoints.assign(1, Vect());
        m_snap.ClearResult();
        m_ready = true;
        RedrawAllViews();
    }
    UpdateStatus();
}

// Used when a setting changes without a mouse move; unlike OnMouseMove it creates no preview where
// there is none.
void CtfObjectPlacementTool::RebuildPreview(CsgDrawContext* context) {
    if (m_preview != nullptr && m_step >= 0 && m_step <= 3)
        m_preview = BuildPrimitive(std::move(m_preview), true, m_currentPoint, context);
    RedrawAllViews();
}

// Finishes with the current point as the last one, adds the result to the scene and returns to
// idle.
void CtfObjectPlacementTool::Validate(CsgDrawContext* context) {
    if (m_preview != nullptr) {
        const Vect s = m_preview->GetTransformParams().GetScaling();
        // A negative product means a mirrored object. Scaling (2,2,-3) gives -12 and is flipped to
        // (2,2,3).
        if (s.x * s.y * s.z < 0.0)
            FlipZAboutOrigin(m_preview->GetTransformParams());
    }
    // Built as a preview, so that the shape comes back and can be added here.
    std::unique_ptr<CsgTransformed> result =
        BuildPrimitive(std::move(m_preview), true, m_currentPoint, context);
    // With an object to place, the primitive served as its guide: it is discarded and the object
    // is added in its stead.
    if (m_objectToPlace == nullptr && result != nullptr) {
        if (m_kind == kCylinder)
            TurnNormalsOutwards(*result);
        AddToScene(std::move(result));
    }
    if (m_objectToPlace != nullptr)
        AddToScene(std::move(m_objectToPlace));
    result.reset();
    m_preview.reset();
    m_objectToPlace.reset();
    m_step = -1;
    m_ready = true;
    m_snap.Reset();
    m_snap.referencePoints.assign(1, Vect());
    m_snap.ClearResult();
}

void CtfObjectPlacementTool::OnKeyDown(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    CsgDrawContext* context = view->GetDrawContext();
    const bool ctrl = (event.GetFlags() & CqvToolEvent::kCtrl) != 0;
    if (event.IsLogicalKey(kPageUpKey) || event.IsLogicalKey(kPageDownKey)) {
        if (CtfkToolProperties* record = OwnRecord(); record != nullptr) {
            // The stored mode is clamped to 0..4 before it is stepped, and both directions wrap:
            // Page Up on 0 gives (0 + 4) % 5 = 4, and Page Down on 4 gives 0.
            const int mode = std::clamp(record->GetPlaneMode(), 0, kModeCount - 1);
            record->SetPlaneMode(event.IsLogicalKey(kPageUpKey) ? (mode + kModeCount - 1) % kModeCount
                                                                : (mode + 1) % kModeCount);
        }
        RefreshToolData(m_propertiesIndex);
        RedrawAllViews();
        return;
    }
    // Set when a key has been used up as a constraint command, so that the base tool doesn't
    // receive it as well.
    bool kept = false;
    if (event.IsLogicalKey(kPlusKey)) {
        m_segments = std::min(m_segments + 1, kMaxSegments);
        RebuildPreview(context);
    } else if (event.IsLogicalKey(kMinusKey)) {
        // Cubes and planes can go down to one segment, the other kinds to three.
        const int least = m_kind == kCube || m_kind == kPlane ? 1 : 3;
        m_segments = std::max(m_segments - 1, least);
        RebuildPreview(context);
    } else if (event.IsLogicalKey(kHomeKey)) {
        // The points clicked so far are overwritten by the next clicks.
        if (m_step > 0) {
            m_step = 0;
            m_ready = true;
        }
    } else if (InDefinition()) {
        CtfWorkingPlaneTool::OnKeyDown(event);
        return;
    } else if (m_preview != nullptr && m_step > -1) {
        if (event.IsLogicalKey(kEnterKey)) {
            // Enter obeys the same check as a click, so a refused point cannot finish the shape.
            if (m_ready)
                Validate(context);
        } else if (event.IsLogicalKey(kBackspaceKey)) {
            // The point taken back may be clicked again where it was.
            m_ready = true;
            if (!m_snap.HasLockedPlane())
                m_snap.ClearCandidates();
            if (m_step > 0) {
                // Going from step 2 to 1 frees the second point for a new click and makes the
                // first the reference again. Back at step 0 no clicked point remains, so the snap
                // state is cleared instead.
                --m_step;
                if (m_step == 0) {
                    m_snap.referencePoints.assign(1, Vect());
                    m_snap.ClearResult();
                    m_snap.ClearCandidates();
                } else {
                    m_snap.referencePoints.assign(1, GetPoint(m_step - 1));
                    m_snap.SetReferencePoint(GetPoint(m_step - 1));
                }
            }
        }
        // Shift without Ctrl drops the plane mode and locks snapping to the hit element through
        // the last clicked point.
        if (event.IsLogicalKey(kShiftKey) && !ctrl) {
            ResetPlaneMode();
            if (m_step > 0) {
                m_snap.ClearCandidates();
                m_snap.LockHitElementAt(true, GetPoint(m_step - 1));
                kept = true;
            }
        } else if (event.IsLogicalKey(kTabKey) && m_step > 0) {
            // Tab needs a clicked point, because the axis constraint passes through it.
            m_snap.CycleAxisConstraint(GetPoint(m_step - 1));
            kept = true;
        }
    }
    UpdateStatus();
    if (!kept)
        CtfTool::OnKeyDown(event);
    RedrawAllViews();
}

void CtfObjectPlacementTool::OnToolPropertiesChanged() {
    CtfWorkingPlaneTool::OnToolPropertiesChanged();
    const CtfkToolProperties* record = OwnRecord();
    if (auto* primitive = dynamic_cast<Csg3DPrimitive*>(m_preview.get()); record != nullptr && primitive) {
        // The record's primitive type value serves as the subdivision count here; values outside 1
        // to 100 leave the preview as it is.
        const int count = record->GetPrimitiveType();
        if (count >= 1 && count <= kMaxSegments) {
            primitive->SetXSubdivisions(count);
            primitive->OnPropertyChanged(Csg3DPrimitive::kXSubdivisionsId);
        }
    }
    RedrawAllViews();
}

// Chooses the instruction from the step and the kind of shape, so it has to be called after either
// has changed.
void CtfObjectPlacementTool::UpdateStatus() {
    const CqvMessageServer& messages = CqvMessageServer::GetInstance();
    std::vector<std::int32_t> ids;
    switch (m_step) {
    case -1:
        ids = {8000106};
        break;
    case 0:
        ids = {8000107};
        break;
    case 1:
    case 2: {
        // The row is m_step - 1 and the column m_kind - 1. The range test below guards the lookup,
        // and a new kind needs a column in both rows.
        static const std::int32_t table[2][6] = {{8000108, 8000109, 8000110, 8000111, 8000112, 8000108},
                                                 {8000113, 8000114, 8000115, 8000116, 8000117, 8000113}};
        if (m_kind >= kCube && m_kind <= kImported) {
            const std::int32_t own = table[m_step - 1][m_kind - 1];
            ids = m_kind == kImported ? std::vector<std::int32_t>{8000105, 8000104, own}
                                      : std::vector<std::int32_t>{own};
        }
        break;
    }
    case 3:
        ids = m_kind == kSphere ? std::vector<std::int32_t>{8000118, 8000119}
                                : std::vector<std::int32_t>{8000118};
        break;
    default:
        break;
    }
    // Several messages are joined in list order; a step past 3 leaves the instruction empty.
    CqvString instruction("");
    for (std::int32_t id : ids)
        instruction = instruction + messages.GetMessage(id);
    SetAssistantTexts(instruction, messages.GetMessage(8000120));
}

// Draws the edges of the preview and of the object being placed, then a circle for each control
// point up to the current step.
void CtfObjectPlacementTool::DrawInView(CqvView* view) {
    CtfWorkingPlaneTool::DrawInView(view);
    auto* toolView = dynamic_cast<CtfToolView*>(view);
    CsgDrawContext* context = toolView != nullptr ? toolView->GetDrawContext() : nullptr;
    if (context == nullptr || dynamic_cast<Ctf3DView_Itf*>(view) == nullptr)
        return;
    unsigned char tool[3] = {255, 255, 255};
    unsigned char handle[3] = {255, 200, 0};
    GetColorPreference("TF-ToolColor", tool);
    GetColorPreference("TF-ActiveHandleColor", handle);
    // Halfway to white, for the points already placed: (255,200,0) becomes (255,227,127).
    const unsigned char light[3] = {static_cast<unsigned char>((handle[0] + 255) / 2),
                                    static_cast<unsigned char>((handle[1] + 255) / 2),
                                    static_cast<unsigned char>((handle[2] + 255) / 2)};

    // Line width, stipple, depth test and colour are changed below, and the matching pop gives
    // them back to the view.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glLineWidth(CsgDrawContext::GetLineWidth());
    for (CsgTransformed* object : {m_preview.get(), m_objectToPlace.get()}) {
        auto* mesh = dynamic_cast<CsgMesh*>(object);
        if (mesh == nullptr)
            continue;
        const CqvMatrix4 m = mesh->GetTransformParams().GetMatrix();
        double gl[16];
        // OpenGL expects the matrix column by column, so element 12 is row 0 of column 3, the x
        // translation.
        for (int i = 0; i < 16; ++i)
            gl[i] = m(i % 4, i / 4);
        glPushMatrix();
        glMultMatrixd(gl);
        glLineStipple(1, 0xC3C3);
        glColor3ub(tool[0], tool[1], tool[2]);
        // Hidden edges dashed, visible ones solid.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_LINE_STIPPLE);
        mesh->DrawEdges(*context, false, nullptr, false);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_LINE_STIPPLE);
        mesh->DrawEdges(*context, true, nullptr, false);
        glPopMatrix();
    }
    glPopAttrib();

    if (m_preview == nullptr || context->GetCamera() == nullptr)
        return;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glLineWidth(CsgDrawContext::GetLineWidth() * 0.5f);
    glDisable(GL_DEPTH_TEST);
    const CsgCamera& camera = *context->GetCamera();
    // The circles are spanned by the camera's own axes, so they face the viewer from any
    // direction.
    const Vect x = Normalised(camera.LocalToWorldVector(Vect(1.0, 0.0, 0.0)));
    const Vect y = Normalised(camera.LocalToWorldVector(Vect(0.0, 1.0, 0.0)));
    // At step -1 the loop draws nothing, and the limit of 3 keeps the index within the four
    // points.
    for (int i = 0; i <= std::min(m_step, 3); ++i) {
        const Vect c = GetControlPoint(i);
        // Five pixels converted to world size at that point, which keeps the handle equally large
        // on screen at any distance. A vertex snap makes the current one 7.5.
        double r = PixelSize(context, c, 5);
        if (i == m_step) {
            glColor3ub(handle[0], handle[1], handle[2]);
            if (m_vertexSnap)
                r *= 1.5;
        } else {
            glColor3ub(light[0], light[1], light[2]);
        }
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < 24; ++k) {
            const double a = 2.0 * 3.14159265358979323846 * k / 24.0;
            const Vect p = c + x * (r * std::cos(a)) + y * (r * std::sin(a));
            glVertex3d(p.x, p.y, p.z);
        }
        glEnd();
    }
    glPopAttrib();
}
