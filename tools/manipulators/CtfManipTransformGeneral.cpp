/*
 * Turns the selection into a frame plus vertex positions stored relative to that frame, so that
 * moving the frame and mapping the positions back moves the geometry. CollectTargets builds both
 * and has to run again whenever the selection or the orientation mode changes. A press finds the
 * handle through PickAt and copies the placement, transforms and vertex coordinates; drag code in
 * derived classes then asks GetDragDelta or GetScreenAngle for the step and can put the copies
 * back exactly. The orientation mode, reference direction and handle size are static, so a change
 * reaches all manipulators. While the pivot is being edited, mouse and key events go to the pivot
 * tool instead.
 */
#include "tools/manipulators/CtfManipTransformGeneral.h"

#include "database/document/CqvDatabase.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/text/CqvMessageServer.h"
#include "foundation/geometry/CqvQuaternion.h"
#include "kernel/preferences/CtfkToolProperties.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/sgGLMatrix.h"
#include "toolkit/core/CqvToolController.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/manipulators/CqvTransformChangeNotifier.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/manipulators/CtfPivotPlacementTool.h"
#include "tools/manipulators/CtfSceneManipulators.h"
#include "tools/core/CtfSelectionTool_Itf.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>

#include <cmath>

// Handle size in pixels, not world units; ScaleToScreen turns it into a world length at the
// manipulator's position.
float CtfManipTransformGeneral::s_ManipulatorSize = 100.0f;
// 0 turns the frame so that the target's Y axis follows the reference direction, 1 takes the
// target's own rotation, 2 stays parallel to the world axes.
int CtfManipTransformGeneral::s_OrientationMode = 0;
CtfManipTransformGeneral::Vect CtfManipTransformGeneral::s_ReferenceDirection{0.0, 1.0, 0.0};
bool CtfManipTransformGeneral::s_PlaceAtPivot = false;

namespace {

using Vect = CqvVect3<double>;

constexpr std::int32_t kSceneClassId = 15000000;
constexpr std::int32_t kShownOrHidden = 5;
// Passed to the pivot tool's SetMode. It equals kShownOrHidden by value, but that one is a
// Subscribe argument, so the two must not be merged.
constexpr int kPivotEditMode = 5;
constexpr std::int32_t kHelpPivot = 8000121;
constexpr std::int32_t kHelpTransform = 8000077;
constexpr std::int32_t kKeysText = 8001065;
constexpr std::int32_t kDragText = 8001064;
constexpr std::int32_t kSelectText = 8001063;
// A logical key code, for key events. Mouse events carry Shift as the flag CqvToolEvent::kShift,
// which OnButtonDown tests instead.
constexpr std::int32_t kShiftKey = 7;
constexpr double kTiny = 1e-10;

double Length(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

// The Euler angles that CsgTransformParams::Rotate takes for a quaternion.
Vect AnglesOf(const CqvQuaternion& q) {
    double angles[3];
    EulerAnglesFromRotation(q.GetRotationMatrix(), angles);
    return Vect(angles[0], angles[1], angles[2]);
}

// Null when the tool has no controller or the controller's default tool does not implement the
// selection interface, so callers test the result.
CtfSelectionTool_Itf* SelectionToolOf(const CqvTool& tool) {
    CqvToolController* controller = tool.GetController();
    return controller != nullptr ? dynamic_cast<CtfSelectionTool_Itf*>(controller->GetDefaultTool()) : nullptr;
}

// The point of the line (origin, direction) nearest the ray; false when they
// run parallel.
bool NearestOnLine(const Vect& origin, const Vect& direction, const Vect& rayOrigin, const Vect& rayDirection,
                   Vect& out) {
    // The normal is perpendicular to the ray and lies in the plane spanned by both directions, so
    // the plane through the ray with this normal cuts the line at its nearest point. For the X
    // axis and a ray from (3,4,5) along (0,0,-1) the normal is (1,0,0), t is 3 and the result
    // (3,0,0).
    const Vect normal = rayDirection.Cross(direction.Cross(rayDirection));
    // Equals the squared length of direction x rayDirection, so it is never negative beyond
    // rounding and vanishes when the two are parallel. Neither direction needs unit length,
    // because t is measured in multiples of direction.
    const double denominator = normal.Dot(direction);
    if (std::fabs(denominator) < kTiny)
        return false;
    const double t = normal.Dot(rayOrigin - origin) / denominator;
    out = origin + direction * t;
    return true;
}

// Intersects the ray with the plane; false when the ray runs along it, and out is then left alone.
// For the plane z = 0 and a ray from (2,3,10) along (0,0,-2), s is -10 / -2 = 5 and the point is
// (2,3,0). A negative s is accepted, so the point may lie behind the ray's origin.
bool OnPlane(const Vect& origin, const Vect& normal, const Vect& rayOrigin, const Vect& rayDirection, Vect& out) {
    const double denominator = normal.Dot(rayDirection);
    if (std::fabs(denominator) < kTiny)
        return false;
    const double s = normal.Dot(origin - rayOrigin) / denominator;
    out = rayOrigin + rayDirection * s;
    return true;
}

void PickRay(const CsgDrawContext& context, const CqvPoint& window, Vect& origin, Vect& direction) {
    CsgDrawContext::Homogeneous h{};
    context.GetPickRay(context.ToViewportPoint(window), h, direction);
    // The ray's origin comes in homogeneous form. A w of zero has no finite point, so it is
    // replaced by 1 to keep the division defined.
    const double w = h[3] != 0.0 ? h[3] : 1.0;
    origin = Vect(h[0] / w, h[1] / w, h[2] / w);
}

// Copies just the translation and rotation into a fresh frame, so scaling or pivots held in the
// parameters do not distort the handles. The matrix is multiplied onto the current OpenGL matrix,
// so the caller must push and pop around it if it needs the old one back.
void MultMatrix(const CsgTransformParams& params) {
    CsgTransformParams frame;
    frame.SetTranslation(params.GetTranslation());
    frame.SetRotation(params.GetRotation());
    glMultMatrixd(sgToGLMatrix(frame.GetMatrix()).data());
}

} // namespace

// The id array is kept by pointer, not copied, so it must outlive the manipulator; a static array
// fits. A null array forces the count to 0, which makes PickAt return early.
CtfManipTransformGeneral::CtfManipTransformGeneral(int handleCount, const int* handleIds, int propertiesIndex)
    : m_handleIds(handleIds), m_handleCount(handleIds != nullptr ? handleCount : 0),
      m_pivotTool(std::make_unique<CtfPivotPlacementTool>()) {
    SetPropertiesIndex(propertiesIndex);
    // The direction is static, so constructing any manipulator clears it for the others too. Until
    // SetReferenceDirection gives it a length, orientation mode 0 adds no turn.
    s_ReferenceDirection = Vect(0.0, 0.0, 0.0);
    SetDrawsWhenInactive(true);
    SetDrawsInAllPanes(true);
    Subscribe(kSceneClassId, kShownOrHidden);
}

// Defined here because the header only forward-declares CtfPivotPlacementTool, and unique_ptr
// needs the complete type to delete it.
CtfManipTransformGeneral::~CtfManipTransformGeneral() = default;

// A view without a drawing context counts as no view, which lets callers dereference the context
// after testing the view alone.
Ctf3DView_Itf* CtfManipTransformGeneral::ViewOf(const CqvToolEvent& event) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    return view != nullptr && view->GetDrawContext() != nullptr ? view : nullptr;
}

int CtfManipTransformGeneral::GetEditMode() {
    Ctf3DView_Itf* view = GetActive3DView();
    CsgDrawContext* context = view != nullptr ? view->GetDrawContext() : nullptr;
    return context != nullptr ? context->GetEditMode() : CsgScene::kObjectMode;
}

bool CtfManipTransformGeneral::IsDisplayed() const {
    return m_active && CanManipulate();
}

void CtfManipTransformGeneral::Detach() {
    CtfManip::Detach();
    m_marked = false;
}

void CtfManipTransformGeneral::AttachToSelection() {
    CtfManip::AttachToSelection();
    CtfSceneManipulators* manipulators = GetSceneManipulators();
    CtfManip* pin = manipulators != nullptr ? manipulators->GetTRSLockManip() : nullptr;
    // An active lock manipulator suppresses the recomputation, so re-attaching does not ask the
    // pivot tool for a new pivot while the lock is on.
    if (pin == nullptr || !pin->IsActive())
        m_pivotTool->RecomputePivot();
}

// Properties index 4 reads its own record and any other index reads record 5. Without a record,
// pivot editing is off and the shared mode is returned, so a caller that passes the result to
// SetOrientationMode changes nothing.
void CtfManipTransformGeneral::ReadPivotRecord(bool& editPivot, int& orientation) const {
    CtfkToolProperties* record = GetToolProperties(GetPropertiesIndex() == 4 ? 4 : 5);
    editPivot = record != nullptr && record->GetEditPivot();
    orientation = record != nullptr ? record->GetOrientationMode() : s_OrientationMode;
}

// Steps 0, 1, 2 and back to 0. The record is updated along with the static because Activate takes
// the mode from the record, and for manipulators reading record 5 it would otherwise undo the
// step.
void CtfManipTransformGeneral::CycleOrientation() {
    s_OrientationMode = (s_OrientationMode + 1) % 3;
    if (CtfkToolProperties* record = GetToolProperties(5)) {
        record->SetOrientationMode(s_OrientationMode);
        RefreshToolData(5);
    }
    m_pivotTool->OnToolPropertiesChanged();
}

void CtfManipTransformGeneral::SetOrientationMode(int mode) {
    s_OrientationMode = mode;
    // The stored vertex positions are relative to a frame whose rotation depends on the mode, so
    // they have to be collected anew.
    CollectTargets(true);
}

void CtfManipTransformGeneral::FlipAxes() {
    m_axisSign = -m_axisSign;
    UpdateAxisSign();
}

// Rebuilds the targets, the vertex centre and the placement from the selected, visible objects.
// With atPivot the frame stands at a target's own pivot; without it, at the mean of the selected
// components, which is also written into the selected objects as their pivot. Returns the
// translation of that candidate frame, or the current placement's when there is no scene database.
// The target entries are rebuilt, so transforms and positions kept in them from a press are lost.
CtfManipTransformGeneral::Vect CtfManipTransformGeneral::CollectTargets(bool atPivot) {
    m_target = nullptr;
    m_targets.clear();
    m_vertexCount = 0;
    m_centre = Vect(0.0, 0.0, 0.0);
    CsgScene* scene = GetScene();
    CqvDatabase* database = scene != nullptr ? scene->GetEntityMap() : nullptr;
    if (database == nullptr)
        return m_placement.GetTranslation();
    const std::int32_t mode = scene->GetSelectionMode();
    // This mean weighs components, while m_centre weighs vertices. With the edges (0,0,0)-(2,0,0)
    // and (2,0,0)-(2,2,0) selected, the midpoints (1,0,0) and (2,1,0) average to (1.5,0.5,0), but
    // the three vertices, each listed once, average to (1.33,0.67,0).
    Vect sum(0.0, 0.0, 0.0);
    int sumCount = 0;
    std::vector<CsgTransformed*> selectedPlaced;
    CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next()) {
        auto* placed = dynamic_cast<CsgTransformed*>(it.GetCurrent());
        if (placed == nullptr)
            continue;
        if (auto* camera = dynamic_cast<CsgCamera*>(placed); camera != nullptr && camera->IsPositioned())
            continue;
        if (!placed->IsSelected() || !placed->IsVisible())
            continue;
        // Recorded before the mesh test, so selected objects that are not meshes also receive the
        // common pivot below, though they never become targets.
        selectedPlaced.push_back(placed);
        auto* mesh = dynamic_cast<CsgMesh*>(placed);
        if (mesh == nullptr)
            continue;
        // The last selected mesh in iteration order stays as m_target; its rotation and Y axis
        // decide the orientation for the whole selection.
        m_target = mesh;
        CqvCollection<int> indices;
        switch (mode) {
        case CsgScene::kVertexMode: {
            mesh->GetSelectedVertexIndices(indices);
            for (int i = 0; i < indices.GetCount(); ++i) {
                const CqvVertex* v = mesh->GetVertex(indices[i]);
                if (v != nullptr) {
                    sum += mesh->LocalToWorld(Vect(v->x, v->y, v->z));
                    ++sumCount;
                }
            }
            break;
        }
        case CsgScene::kEdgeMode: {
            mesh->GetVertexIndicesOfSelectedEdges(indices);
            CqvCollection<CqvEdge*> edges;
            mesh->GetSelectedEdges(edges);
            for (int i = 0; i < edges.GetCount(); ++i) {
                sum += mesh->LocalToWorld(edges[i]->GetMidpoint());
                ++sumCount;
            }
            break;
        }
        case CsgScene::kFaceMode: {
            mesh->GetVertexIndicesOfSelectedFaces(indices);
            CqvCollection<CqvFace*> faces;
            mesh->GetSelectedFaces(faces);
            for (int i = 0; i < faces.GetCount(); ++i) {
                sum += mesh->LocalToWorld(faces[i]->GetCentroid());
                ++sumCount;
            }
            break;
        }
        case CsgScene::kObjectMode: {
            const int count = mesh->GetTopoMesh().Vertices().GetCount();
            for (int i = 0; i < count; ++i)
                indices.Add(i);
            sum += mesh->LocalToWorld(Vect(0.0, 0.0, 0.0));
            ++sumCount;
            break;
        }
        default:
            break;
        }
        // A mesh with no selected component still gets an entry, with an empty position map. Its
        // transform is saved and it takes part in choosing the candidate frame.
        CtfManipTarget& target = m_targets[mesh];
        target.object = mesh;
        target.transform = CsgTransformParams(mesh->GetTransformParams());
        target.vertexPositions.clear();
        for (int i = 0; i < indices.GetCount(); ++i) {
            const CqvVertex* v = mesh->GetVertex(indices[i]);
            if (v == nullptr)
                continue;
            const Vect world = mesh->LocalToWorld(Vect(v->x, v->y, v->z));
            target.vertexPositions[indices[i]] = world;
            m_centre += world;
            ++m_vertexCount;
        }
    }
    if (sumCount != 0)
        sum *= 1.0 / sumCount;
    if (m_vertexCount != 0)
        m_centre *= 1.0 / m_vertexCount;

    CsgTransformParams candidate;
    // Each pass overwrites the candidate, so with several targets the last one in map order
    // supplies the frame's position and rotation.
    for (auto& [object, target] : m_targets) {
        (void)target;
        CsgTransformParams frame;
        const CsgTransformParams& own = object->GetTransformParams();
        if (atPivot) {
            frame.SetTranslation(object->LocalToWorld(own.GetPivotReferenceA()));
        } else {
            frame.SetTranslation(sum);
            for (CsgTransformed* placed : selectedPlaced) {
                // The mean is a world point while pivots are kept in object coordinates, so it is
                // converted separately for each object; they then share one pivot in the world.
                const Vect local = placed->WorldToLocal(sum);
                placed->GetTransformParams().SetPivotReferenceA(local);
                placed->GetTransformParams().SetPivotReferenceB(local);
            }
        }
        frame.SetRotation(own.GetRotation());
        candidate = frame;
    }

    // Orienting.
    CsgTransformParams frame;
    frame.SetTranslation(m_centre);
    // With no target the candidate still equals a default frame, and the vertex centre set above
    // remains.
    if (candidate != CsgTransformParams())
        frame = candidate;
    if (s_OrientationMode == 1) {
        if (m_target != nullptr)
            frame.SetRotation(m_target->GetTransformParams().GetRotation());
    } else if (s_OrientationMode == 2) {
        frame.SetRotation(Vect(0.0, 0.0, 0.0));
    } else if (m_target != nullptr) {
        m_referenceDirection = s_ReferenceDirection;
        Vect d = m_target->LocalToWorldVector(Vect(0.0, 1.0, 0.0));
        // A negative Y scale mirrors the transformed axis. Negating it again gives the direction
        // the object's rotation alone would give.
        if (m_target->GetTransformParams().GetScaling().y < 0.0)
            d = d * -1.0;
        // A direction of no length gives no turn (the shared direction is
        // zero until the pivot tool sets one).
        const double lengthD = Length(d);
        const double lengthR = Length(m_referenceDirection);
        if (lengthD > kTiny && lengthR > kTiny)
            frame.Rotate(AnglesOf(QuaternionFromTwoVectors(d * (1.0 / lengthD),
                                                           m_referenceDirection * (1.0 / lengthR))));
    }
    // Without a target there is nothing to orient by, so the old placement stays; mode 2 needs no
    // target and goes on to reset it.
    if (m_target == nullptr && s_OrientationMode != 2)
        return candidate.GetTranslation();
    for (auto& [object, target] : m_targets) {
        (void)object;
        for (auto& [index, position] : target.vertexPositions) {
            (void)index;
            // From here on the positions are relative to the frame, no longer world points. With
            // an unrotated frame at (10,0,0), a vertex at (12,1,0) is stored as (2,1,0);
            // PlaceCollectedVertices with the frame moved to (15,0,0) then puts it at (17,1,0).
            position = frame.InverseTransformPoint(position);
        }
    }
    m_placement = frame;
    m_placementAtPress = frame;
    return candidate.GetTranslation();
}

// The base draws no handle, so PickAt can hit something only in a derived class that overrides
// this.
void CtfManipTransformGeneral::DrawHandle(int, CsgDrawContext&, bool) {}

// Draws the handles in OpenGL selection mode and takes the nearest hit. Mode 1 records the pressed
// handle and mode 2 the hovered one; other modes are refused. The hover is cleared before any
// test, so a miss removes the highlight, whereas a miss in mode 1 leaves the pressed handle
// unchanged. The hit returned is the placement's position, not the point on the handle.
bool CtfManipTransformGeneral::PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                                      int& component) {
    if (pickMode == 2)
        m_hoveredHandle = -1;
    if ((pickMode != 1 && pickMode != 2) || !m_active || !HasTarget() || m_handleCount <= 0)
        return false;
    const CsgCamera* camera = context.GetCamera();
    if (camera == nullptr)
        return false;
    camera->LoadMatrices();
    camera->SetPickMatrix(context, point, context.GetPickSize());
    // OpenGL requires the selection buffer to be set before selection mode is entered.
    glSelectBuffer(CsgDrawContext::GetSelectionBufferSize(), context.GetSelectionBuffer());
    glRenderMode(GL_SELECT);
    glInitNames();
    for (int i = 0; i < m_handleCount; ++i) {
        // The name is the index into the id array, not the handle id, and is translated back after
        // the hit is read.
        glPushName(static_cast<GLuint>(i));
        DrawHandle(m_handleIds[i], context, false);
        glPopName();
    }
    // Leaving selection mode returns the number of hits, or a negative value when the buffer
    // overflowed; both that and zero count as a miss below. The matrices are then reloaded to
    // remove the narrow pick projection.
    const GLint hits = glRenderMode(GL_RENDER);
    camera->LoadMatrices();
    CsgDrawContext::NamePair pair;
    if (hits <= 0 || !context.GetNearestHit(hits, pair) || pair.first >= static_cast<std::uint32_t>(m_handleCount))
        return false;
    const int id = m_handleIds[pair.first];
    if (pickMode == 1)
        m_pressedHandle = id;
    else
        m_hoveredHandle = id;
    hit = m_placement.GetTranslation();
    component = id;
    return true;
}

// Finds the world points under the previous and current cursor positions on the constraint's line
// or plane. Both outputs are written together or not at all: without a target, or if either ray
// gives no point, they keep the caller's values.
void CtfManipTransformGeneral::GetDragPoints(CsgDrawContext& context, const CqvToolEvent& event, int constraint,
                                             Vect& current, Vect& previous) {
    if (m_target == nullptr)
        return;
    Vect origin;
    // Objects are dragged about the target's rotation pivot, components about the placement's own
    // pivot, as the constraint must pass through the point where the drag acts.
    if (GetEditMode() == CsgScene::kObjectMode)
        origin = m_target->LocalToWorld(m_target->GetTransformParams().GetRotationPivot());
    else
        origin = m_placement.TransformPoint(m_placement.GetPivotReferenceA());
    const Vect axisX = m_placement.TransformVector(Vect(1.0, 0.0, 0.0));
    const Vect axisY = m_placement.TransformVector(Vect(0.0, 1.0, 0.0));
    const Vect axisZ = m_placement.TransformVector(Vect(0.0, 0.0, 1.0));
    Vect rays[2][2];
    PickRay(context, event.GetPreviousPosition(), rays[0][0], rays[0][1]);
    PickRay(context, event.GetPosition(), rays[1][0], rays[1][1]);
    Vect points[2] = {previous, current};
    for (int k = 0; k < 2; ++k) {
        const Vect& ro = rays[k][0];
        const Vect& rd = rays[k][1];
        Vect out;
        bool ok = false;
        switch (constraint) {
        case kDiagonal:
            ok = NearestOnLine(origin, m_placement.TransformVector(Vect(1.0, 1.0, 1.0)), ro, rd, out);
            break;
        case kAxisX:
            ok = NearestOnLine(origin, axisX, ro, rd, out);
            break;
        case kAxisY:
            ok = NearestOnLine(origin, axisY, ro, rd, out);
            break;
        case kAxisZ:
            ok = NearestOnLine(origin, axisZ, ro, rd, out);
            break;
        case kPlaneXY:
            // A plane constraint uses the remaining axis as its normal: XY takes Z, XZ takes Y and
            // YZ takes X.
            ok = OnPlane(origin, axisZ, ro, rd, out);
            break;
        case kPlaneXZ:
            ok = OnPlane(origin, axisY, ro, rd, out);
            break;
        case kPlaneYZ:
            ok = OnPlane(origin, axisX, ro, rd, out);
            break;
        case kScreen: {
            // The plane through the origin that faces the camera.
            const CsgCamera* camera = context.GetCamera();
            if (camera != nullptr)
                ok = OnPlane(origin, camera->LocalToWorldVector(Vect(0.0, 0.0, -1.0)), ro, rd, out);
            break;
        }
        default:
            break;
        }
        if (!ok)
            return; // a ray along the constraint: no point, so no displacement
        points[k] = out;
    }
    previous = points[0];
    current = points[1];
}

CtfManipTransformGeneral::Vect CtfManipTransformGeneral::GetDragDelta(CsgDrawContext& context,
                                                                      const CqvToolEvent& event, int constraint) {
    // Both points start equal, so when GetDragPoints finds none the difference is zero and the
    // step moves nothing. The delta covers one event, not the whole drag: from (3,0,0) to (5,0,0)
    // on the X axis it is (2,0,0).
    Vect current(0.0, 0.0, 0.0), previous(0.0, 0.0, 0.0);
    GetDragPoints(context, event, constraint, current, previous);
    return current - previous;
}

// Angle in radians that the cursor swept about the projected rotation pivot during this event. It
// is not reduced to a half turn: going from 170 to -170 degrees yields -340, the same rotation as
// +20, which matters to a caller that adds up steps.
double CtfManipTransformGeneral::GetScreenAngle(CsgDrawContext& context, const CqvToolEvent& event) {
    const Vect c = m_placement.TransformPoint(m_placement.GetRotationPivot());
    const CqvPoint2d centre = context.Project({c.x, c.y, c.z, 1.0});
    const CqvPoint p = context.ToViewportPoint(event.GetPreviousPosition());
    const CqvPoint q = context.ToViewportPoint(event.GetPosition());
    return std::atan2(q.y - centre.y, q.x - centre.x) - std::atan2(p.y - centre.y, p.x - centre.x);
}

void CtfManipTransformGeneral::ApplyPlacement(CsgDrawContext&) {
    MultMatrix(m_placement);
}

void CtfManipTransformGeneral::ApplyPlacementAtPress(CsgDrawContext&) {
    MultMatrix(m_placementAtPress);
}

// Keeps the handles the same size on screen at any distance. If one pixel spans 0.02 world units
// at the pivot, a size of 100 gives a scale of 2. Call it after ApplyPlacement: OpenGL applies the
// later call to the points first, so in the other order the translation would be scaled too.
void CtfManipTransformGeneral::ScaleToScreen(CsgDrawContext& context) {
    if (!HasTarget())
        return;
    const Vect p = m_placement.TransformPoint(m_placement.GetRotationPivot());
    const double s = context.GetWorldSizeOfPixels(p, static_cast<int>(s_ManipulatorSize));
    glScaled(s, s, s);
}

void CtfManipTransformGeneral::ScaleToScreenAtPress(CsgDrawContext& context) {
    if (!HasTarget())
        return;
    // Measured where the press found the manipulator, so the size does not change as the live
    // placement moves nearer or farther.
    const Vect p = m_placementAtPress.TransformPoint(m_placementAtPress.GetRotationPivot());
    const double s = context.GetWorldSizeOfPixels(p, static_cast<int>(s_ManipulatorSize));
    glScaled(s, s, s);
}

void CtfManipTransformGeneral::MoveCollectedVertices(const Vect& v) {
    if (CsgKernel* kernel = GetSceneKernel())
        kernel->TranslateVertices(m_targets, GetPlacementLink(), v);
}

// The stored positions are read and never altered, so calling this with one frame after another
// does not accumulate: each result depends on the given frame alone.
void CtfManipTransformGeneral::PlaceCollectedVertices(const CsgTransformParams& frame) {
    for (auto& [object, target] : m_targets) {
        auto* mesh = dynamic_cast<CsgMesh*>(object);
        if (mesh == nullptr)
            continue;
        for (const auto& [index, position] : target.vertexPositions) {
            CqvVertex* vertex = mesh->GetVertex(index);
            if (vertex == nullptr)
                continue;
            const Vect local = mesh->WorldToLocal(frame.TransformPoint(position));
            vertex->x = local.x;
            vertex->y = local.y;
            vertex->z = local.z;
        }
        mesh->SetGeometryChanged();
    }
}

void CtfManipTransformGeneral::RestoreTargetTransforms() {
    for (auto& [object, target] : m_targets)
        if (object != nullptr)
            object->GetTransformParams() = target.transform;
}

// Keeps the mesh-local coordinates themselves, because going back through the frame and world
// transforms would leave rounding differences.
void CtfManipTransformGeneral::SaveVertexCoordinates() {
    m_savedVertices.clear();
    for (auto& [object, target] : m_targets) {
        auto* mesh = dynamic_cast<CsgMesh*>(object);
        if (mesh == nullptr)
            continue;
        std::map<std::int32_t, Vect>& saved = m_savedVertices[object];
        for (const auto& [index, position] : target.vertexPositions) {
            (void)position;
            if (const CqvVertex* vertex = mesh->GetVertex(index))
                saved[index] = Vect(vertex->x, vertex->y, vertex->z);
        }
    }
}

void CtfManipTransformGeneral::RestoreVertexCoordinates() {
    for (auto& [object, saved] : m_savedVertices) {
        // Only meshes that are still targets: a re-collect may have dropped one.
        if (m_targets.count(object) == 0)
            continue;
        // The plain cast holds because SaveVertexCoordinates adds an entry only after its dynamic
        // cast to a mesh succeeded.
        auto* mesh = static_cast<CsgMesh*>(object);
        for (const auto& [index, position] : saved) {
            if (CqvVertex* vertex = mesh->GetVertex(index)) {
                vertex->x = position.x;
                vertex->y = position.y;
                vertex->z = position.z;
            }
        }
        mesh->SetGeometryChanged();
    }
    // Dropping the copies makes a second call without a new save do nothing.
    m_savedVertices.clear();
}

void CtfManipTransformGeneral::FlagMeshesChanged() {
    for (auto& [object, target] : m_targets) {
        (void)target;
        if (auto* mesh = dynamic_cast<CsgMesh*>(object))
            mesh->SetGeometryChanged();
    }
}

void CtfManipTransformGeneral::NotifyLiveStep() {
    NotifySceneDataChanged(kSceneClassId, 31);
    RedrawAllViews();
}

void CtfManipTransformGeneral::PublishTransformChange() {
    CqvTransformChangeNotifier changed;
    CqvPublisher::Publish(changed);
}

void CtfManipTransformGeneral::OnToolPropertiesChanged() {
    m_pivotTool->OnToolPropertiesChanged();
}

void CtfManipTransformGeneral::ShowAssistantTexts() {
    const CqvMessageServer& messages = CqvMessageServer::GetInstance();
    SetAssistantTexts(messages.GetMessage(HasTarget() ? kDragText : kSelectText), messages.GetMessage(kKeysText));
}

void CtfManipTransformGeneral::Activate() {
    m_active = true;
    m_marked = false;
    bool editPivot = false;
    int orientation = 0;
    ReadPivotRecord(editPivot, orientation);
    m_pivotMode = editPivot;
    // The mode from the record must be in place before targets are collected, since it decides the
    // frame their vertices are stored in.
    SetOrientationMode(orientation);
    CollectTargets(true);
    m_pivotTool->Activate();
}

// Starts either a pivot edit or an ordinary drag. Shift or the record's flag asks for the pivot
// edit, but it is granted only while a transform manipulator is shown; otherwise the press is
// treated as an ordinary one. A granted press goes to the pivot tool and takes no snapshots.
void CtfManipTransformGeneral::OnButtonDown(const CqvToolEvent& event) {
    bool editPivot = false;
    int orientation = 0;
    ReadPivotRecord(editPivot, orientation);
    const bool asked = (event.GetFlags() & CqvToolEvent::kShift) != 0 || editPivot;
    CtfSceneManipulators* manipulators = GetSceneManipulators();
    const bool granted = asked && manipulators != nullptr && manipulators->GetShownTransformManip() != nullptr;
    m_pivotMode = granted;
    m_pivotHint = granted;
    if (granted) {
        m_pivotTool->SetMode(kPivotEditMode);
        m_pivotTool->OnButtonDown(event);
        Detach();
        return;
    }
    // Set before the early return below, so it is true even for a press that has no view or scene;
    // OnButtonUp clears it.
    m_dragging = true;
    Ctf3DView_Itf* view = ViewOf(event);
    CsgScene* scene = GetScene();
    if (!m_active || view == nullptr || scene == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    CsgTransformed* object = nullptr;
    Vect hit;
    int component = 0;
    // Mode 1 is the one in which PickAt stores the pressed handle. The pick may also return
    // another object, so the hit counts only if it is this manipulator.
    const bool onHandle =
        scene->Pick(context.ToViewportPoint(event.GetPosition()), context, object, hit, 1, &component) &&
        object == this;
    if (CtfSelectionTool_Itf* selection = SelectionToolOf(*this))
        selection->SetManipulatorDragging(onHandle);
    // The press state is copied before any drag step changes it. The transforms are taken again
    // here because objects may have changed since CollectTargets filled the entries.
    m_placementAtPress = m_placement;
    for (auto& [target, entry] : m_targets)
        if (target != nullptr)
            entry.transform = CsgTransformParams(target->GetTransformParams());
    SaveVertexCoordinates();
    RedrawAllViews();
}

// Ends whichever kind of press was begun. The pivot mode flag is not changed here, while the
// dragging flag and the pivot tool's press are ended on both paths.
void CtfManipTransformGeneral::OnButtonUp(const CqvToolEvent& event) {
    if (m_pivotMode) {
        Detach();
        m_pivotTool->SetMode(kPivotEditMode);
        m_pivotTool->OnButtonUp(event);
    } else if (CtfSelectionTool_Itf* selection = SelectionToolOf(*this)) {
        selection->SetManipulatorDragging(false);
    }
    m_dragging = false;
    m_pivotTool->EndPress();
}

void CtfManipTransformGeneral::OnMouseMove(const CqvToolEvent& event) {
    if (m_pivotMode)
        m_pivotTool->OnMouseMove(event);
}

// An ordinary drag does nothing in the base; a derived class that overrides this has to call it,
// or handle pivot mode itself, for the pivot tool to receive the drag.
void CtfManipTransformGeneral::OnMouseDrag(const CqvToolEvent& event) {
    if (!m_pivotMode)
        return;
    Detach();
    m_pivotTool->SetMode(kPivotEditMode);
    m_pivotTool->OnMouseDrag(event);
}

void CtfManipTransformGeneral::OnKeyDown(const CqvToolEvent& event) {
    // Shift and the orientation letters reach the pivot tool in any state:
    // they are what enters pivot editing and picks its reference.
    if (m_pivotMode || event.IsLogicalKey(kShiftKey) || event.IsCharKey('i', false) ||
        event.IsCharKey('o', false) || event.IsCharKey('w', false))
        m_pivotTool->OnKeyDown(event);
}

void CtfManipTransformGeneral::OnKeyUp(const CqvToolEvent& event) {
    // Outside pivot editing only the release of Shift is passed on; unlike their presses, the
    // releases of the orientation letters are dropped.
    if (m_pivotMode || event.IsLogicalKey(kShiftKey))
        m_pivotTool->OnKeyUp(event);
}

void CtfManipTransformGeneral::DrawInView(CqvView* view) {
    m_pivotTool->DrawInView(view);
}

std::int32_t CtfManipTransformGeneral::GetHelpMessageId() const {
    // Both flags are needed for the pivot help. A granted press sets them together, but their
    // setters can change either one alone.
    return m_pivotMode && m_pivotHint ? kHelpPivot : kHelpTransform;
}
