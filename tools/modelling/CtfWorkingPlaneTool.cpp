/*
 * Defines a working plane from up to three points, or from one point and a normal taken from the
 * geometry under the cursor, and can lock snapping to it. Mouse events go through Snap, which
 * finds a point and may propose a normal; AddPoint stores the point, UpdatePlane derives the plane
 * and UpdateDisplay the axes of its grid. The plane is written to the record under
 * kCtfkToolWorkingPlane, while mode and defining flag are read from the record under
 * m_propertiesIndex. Activate restores points and plane from the former record, and Deactivate
 * writes the points back. When the mode or flag changes, ModePlane picks the plane and
 * LockPlaneOnSnap restricts snapping to it.
 */
#include "tools/modelling/CtfWorkingPlaneTool.h"

#include "database/document/CqvDatabase.h"
#include "kernel/preferences/CtfkToolProperties.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvVertex.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgRuler.h"
#include "scene/objects/CsgScene.h"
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

constexpr std::int32_t kEnterKey = 10;

// The registration happens as a side effect of initialising this constant; the constructor
// mentions it so that it counts as used.
const bool g_registered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfWorkingPlaneTool>("CtfWorkingPlaneTool");

// Written as a negated comparison so that a NaN length also counts as tiny.
bool IsTiny(const Vect& v) {
    return !(Length(v) > kTinyLength);
}

// Guards against a stored plane that cannot be used: a missing one, a zero or NaN normal, or a
// distance that is not finite.
bool UsablePlane(const CqvPlane3D* plane) {
    return plane != nullptr && Length(plane->normal) > kTinyLength && std::isfinite(plane->distance);
}

// Any unit vector perpendicular to n.
Vect Perpendicular(const Vect& n) {
    // The axis a is chosen away from n so that the cross product does not vanish. For n = (1, 0,
    // 0), a is (0, 1, 0), n x a is (0, 0, 1) and the result is (0, 1, 0).
    const Vect a = std::fabs(n.x) < 0.9 ? Vect(1.0, 0.0, 0.0) : Vect(0.0, 1.0, 0.0);
    return Normalised(n.Cross(a).Cross(n));
}

} // namespace

CtfWorkingPlaneTool::CtfWorkingPlaneTool() {
    (void)g_registered;
    SetPropertiesIndex(kCtfkToolWorkingPlane);
    // Drawing is let through in inactive state and in all panes; DrawInView then narrows it with
    // InDefinition.
    SetDrawsWhenInactive(true);
    SetDrawsInAllPanes(true);
}

CtfWorkingPlaneTool::~CtfWorkingPlaneTool() = default;

Ctf3DView_Itf* CtfWorkingPlaneTool::ViewOf(const CqvToolEvent& event) {
    return dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
}

CsgMesh* CtfWorkingPlaneTool::FirstSelectedMesh() {
    CsgScene* scene = GetScene();
    if (scene == nullptr)
        return nullptr;
    CqvCollection<CqvEntity*> selected;
    scene->GetSelectedEntities(selected);
    for (int i = 0; i < selected.GetCount(); ++i) {
        auto* mesh = dynamic_cast<CsgMesh*>(selected[i]);
        // A ruler can pass the mesh cast too, so it is ruled out explicitly.
        if (mesh != nullptr && dynamic_cast<CsgRuler*>(mesh) == nullptr)
            return mesh;
    }
    return nullptr;
}

// Only compares the pointer and never dereferences it, so it can be asked about a mesh that has
// been deleted since its id was noted. The id must have been taken while the mesh was alive; -1,
// the id of no mesh, gives null.
CsgMesh* CtfWorkingPlaneTool::InDocument(CsgMesh* mesh, int id) {
    CsgScene* scene = GetScene();
    CqvDatabase* database = scene != nullptr ? scene->GetEntityMap() : nullptr;
    if (mesh == nullptr || id < 0 || database == nullptr)
        return nullptr;
    return database->GetEntity(id) == mesh ? mesh : nullptr;
}

int CtfWorkingPlaneTool::IdOf(CsgMesh* mesh) {
    return mesh != nullptr ? mesh->GetId() : -1;
}

// The record of the current properties index. It is the same as PlaneRecord as long as that index
// is kCtfkToolWorkingPlane.
CtfkToolProperties* CtfWorkingPlaneTool::OwnRecord() const {
    return GetToolProperties(m_propertiesIndex);
}

CtfkToolProperties* CtfWorkingPlaneTool::PlaneRecord() {
    return GetToolProperties(kCtfkToolWorkingPlane);
}

int CtfWorkingPlaneTool::GetPlaneMode() const {
    const CtfkToolProperties* record = OwnRecord();
    return record != nullptr ? record->GetPlaneMode() : kModeNone;
}

bool CtfWorkingPlaneTool::IsDefining() const {
    const CtfkToolProperties* record = OwnRecord();
    return record != nullptr && record->IsDefining();
}

// Null stands both for an index outside 0 to 2 and for a point that has not been set.
const CtfWorkingPlaneTool::Vect* CtfWorkingPlaneTool::GetDefinedPoint(int index) const {
    return index >= 0 && index < 3 ? m_points[index].get() : nullptr;
}

void CtfWorkingPlaneTool::GetSnapPoint(Vect& out) {
    out = m_snap.GetSnapPoint();
}

void CtfWorkingPlaneTool::SetCandidateNormal(const Vect& normal) {
    // A normal that cannot be normalised proposes nothing.
    if (IsTiny(normal))
        return;
    // Kept at its given length; UpdatePlane normalises it before use. A rejected normal leaves the
    // earlier candidate in place.
    m_candidateNormal = std::make_unique<Vect>(normal);
}

// Turns the last hit of m_3DSnap into a candidate normal: a vertex or inner edge gives its own
// normal, a face its world normal, and a border edge a normal lying in the face. Without a mesh
// hit the candidate stays as it was.
void CtfWorkingPlaneTool::ProposeNormal(bool dragging) {
    auto* mesh = dynamic_cast<CsgMesh*>(m_3DSnap.hitEntity);
    const int kind = m_3DSnap.GetHitKind();
    const int index = m_3DSnap.GetHitElementIndex();
    if (mesh == nullptr)
        return;
    if (kind == Ctf3DSnapEvent::kVertices) {
        if (const CqvVertex* v = mesh->GetVertex(index); v != nullptr)
            SetCandidateNormal(mesh->LocalToWorldVector(v->GetNormal()));
    } else if (kind == Ctf3DSnapEvent::kEdges) {
        CqvEdge* edge = mesh->GetEdge(index);
        if (edge == nullptr || edge->halfEdge == nullptr)
            return;
        const Vect n = mesh->LocalToWorldVector(edge->GetNormal());
        if (!edge->IsBorder()) {
            SetCandidateNormal(n);
            return;
        }
        // For a border edge along (1, 0, 0) on a face with normal (0, 0, 1), the cross product
        // below gives (0, 1, 0), so the plane contains both the edge and the face normal.
        CqvVertex* a = nullptr;
        CqvVertex* b = nullptr;
        edge->GetVertices(a, b);
        const Vect wa = mesh->LocalToWorld(Vect(a->x, a->y, a->z));
        const Vect wb = mesh->LocalToWorld(Vect(b->x, b->y, b->z));
        // In the face's plane, across the edge: the plane stands on the border.
        SetCandidateNormal(n.Cross(wb - wa));
        // Only a drag of the first point takes the edge's far end as well;
        // hovering never changes the definition.
        if (dragging) {
            // The first point and this far end leave one place free, so the next click supplies
            // the third point.
            m_points[1] = std::make_unique<Vect>(wb);
            m_pointCount = 2;
        }
    } else if (kind == Ctf3DSnapEvent::kFaces) {
        Vect n;
        if (FaceNormalInWorld(*mesh, mesh->GetFace(index), n))
            SetCandidateNormal(n);
    }
}

// Finds the snap point for the cursor and, in a drag, moves the edited point to it. The results
// are cleared first, so without a context or camera m_hasSnap stays false and a press places
// nothing.
void CtfWorkingPlaneTool::Snap(const CqvToolEvent& event, Ctf3DView_Itf& view, bool dragging) {
    m_hasSnap = false;
    m_snappedOnObject = false;
    m_hoveredPoint = -1;
    CsgDrawContext* context = view.GetDrawContext();
    if (context == nullptr || context->GetCamera() == nullptr)
        return;
    const CqvPoint viewport = context->ToViewportPoint(event.GetPosition());
    // The mesh may have left the document since Activate, so the pointer is checked against its id
    // before it is passed on.
    m_currentMesh = InDocument(m_currentMesh, m_currentMeshId);
    m_3DSnap.ReadSnapSettings(m_propertiesIndex);
    if (dragging)
        m_3DSnap.ReadConstraintSettings(m_propertiesIndex);
    Vect out;
    bool found = m_3DSnap.ComputeSnap(viewport, *context, out, m_currentMesh, nullptr, false);
    // The current mesh has the first chance; a second pass, with the mesh moved to the next
    // argument, is made only when the first finds nothing.
    if (!found && m_currentMesh != nullptr)
        found = m_3DSnap.ComputeSnap(viewport, *context, out, nullptr, m_currentMesh, false);
    // Only the first point carries a normal. While hovering that means no point exists yet, and in
    // a drag that point 0 is being moved; later points must not replace the candidate.
    const bool proposes = dragging ? m_editedPoint == 0 : m_pointCount == 0;

    auto* mesh = dynamic_cast<CsgMesh*>(m_3DSnap.hitEntity);
    const int kind = found ? m_3DSnap.GetHitKind() : 0;
    if (kind == Ctf3DSnapEvent::kVertices && mesh != nullptr &&
        mesh->GetVertex(m_3DSnap.GetHitElementIndex())) {
        const CqvVertex* v = mesh->GetVertex(m_3DSnap.GetHitElementIndex());
        // A key of 0 or more is a mesh id, with the vertex number in m_snapIndex. -1 marks a
        // locator, with its id there, and -2 a position with no element to look up again.
        m_snapKey = mesh->GetId();
        m_snapIndex = m_3DSnap.GetHitElementIndex();
        m_snapPoint = mesh->LocalToWorld(Vect(v->x, v->y, v->z));
        m_hasSnap = m_snappedOnObject = true;
        // The normal comes before the point here, because AddPoint runs UpdatePlane, which builds
        // a one-point plane from the candidate.
        if (proposes)
            ProposeNormal(dragging);
        if (dragging)
            AddPoint(m_snapPoint);
    } else if (kind == Ctf3DSnapEvent::kEdges && mesh != nullptr) {
        m_snapKey = -2;
        m_snapPoint = m_3DSnap.GetHitPosition();
        m_hasSnap = true;
        // On edges the point goes first. Adding point 0 in a drag clears points 1 and 2, which
        // would wipe out the far end that ProposeNormal stores for a border edge. UpdatePlane then
        // runs again to take in the new normal and that point.
        if (dragging)
            AddPoint(m_snapPoint);
        if (proposes)
            ProposeNormal(dragging);
        if (dragging)
            UpdatePlane();
    } else if (kind == Ctf3DSnapEvent::kFaces && mesh != nullptr) {
        m_snapKey = -2;
        m_snapPoint = m_3DSnap.GetHitPosition();
        m_hasSnap = true;
        if (proposes)
            ProposeNormal(dragging);
        if (dragging)
            AddPoint(m_snapPoint);
    } else if (auto* locator = dynamic_cast<CsgLocator*>(m_3DSnap.hitEntity);
               kind == Ctf3DSnapEvent::kLocators && locator != nullptr) {
        m_snapKey = -1;
        m_snapIndex = locator->GetLocatorId();
        m_snapPoint = m_3DSnap.GetHitPosition();
        m_hasSnap = m_snappedOnObject = true;
        if (dragging)
            AddPoint(m_snapPoint);
    } else {
        // A free point on the plane facing the camera through the origin, or
        // through the last point once a point was taken.
        Vect origin;
        Vect direction;
        PickRay(*context, viewport, origin, direction);
        const Vect n = ViewDirection(*context->GetCamera());
        // Copied before the intersection overwrites m_snapPoint. With n = (0, 0, 1) and a
        // reference of (0, 0, 5) the plane gets distance -5, which is z = 5.
        const Vect reference = m_pressed ? m_snapPoint : Vect();
        IntersectPlane(CqvPlane3D(n, -n.Dot(reference)), origin, direction, m_snapPoint);
        m_snapKey = -2;
        m_hasSnap = true;
        if (dragging)
            AddPoint(m_snapPoint);
    }
}

void CtfWorkingPlaneTool::OnMouseMove(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    Snap(event, *view, false);
    if (CsgDrawContext* context = view->GetDrawContext(); context != nullptr)
        m_hoveredPoint = FindPointUnderCursor(m_snapPoint, *context);
    RedrawAllViews();
}

void CtfWorkingPlaneTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    // Only a press on an existing point starts a drag, so moving the mouse after placing a new
    // point does not shift it.
    if (view == nullptr || !m_dragging)
        return;
    Snap(event, *view, true);
    RedrawAllViews();
}

// Returns the lowest index among the points within the pick size on screen, or -1. Distances are
// measured in window coordinates, so the reach is the same at any zoom.
int CtfWorkingPlaneTool::FindPointUnderCursor(const Vect& point, CsgDrawContext& context) const {
    double px = 0.0;
    double py = 0.0;
    // px and py are only used for this test; points whose projection is not finite are left out
    // before ProjectToWindow is called.
    if (!ProjectFinite(context, point, px, py))
        return -1;
    const CqvPoint p = context.ProjectToWindow({point.x, point.y, point.z, 1.0});
    for (int i = 0; i < 3; ++i) {
        if (m_points[i] == nullptr)
            continue;
        const Vect& q = *m_points[i];
        if (!ProjectFinite(context, q, px, py))
            continue;
        const CqvPoint w = context.ProjectToWindow({q.x, q.y, q.z, 1.0});
        const double dx = static_cast<double>(w.x) - p.x;
        const double dy = static_cast<double>(w.y) - p.y;
        if (std::sqrt(dx * dx + dy * dy) < context.GetPickSize())
            return i;
    }
    return -1;
}

void CtfWorkingPlaneTool::OnButtonDown(const CqvToolEvent& event) {
    if (ViewOf(event) == nullptr)
        return;
    // Pressing on a point selects it for editing without moving it; the drag that follows does so.
    if (m_hoveredPoint != -1) {
        m_editedPoint = m_hoveredPoint;
        m_dragging = true;
    } else if (m_points[0] != nullptr && m_points[1] != nullptr && m_points[2] != nullptr &&
               m_editedPoint == -1) {
        // A fourth point is never added: the first one is dragged to start again.
        m_hoveredPoint = m_editedPoint = -1;
    } else if (m_hasSnap) {
        // From now on free points are taken at the depth of the last snap point instead of the
        // origin.
        m_pressed = true;
        Vect point = m_snapPoint;
        // Looked up by id, since the mesh may have been changed or removed after the hover. If the
        // vertex is not found, the hovered position is used.
        if (m_snapKey >= 0) {
            // The vertex where it is now.
            CsgScene* scene = GetScene();
            CqvDatabase* database = scene != nullptr ? scene->GetEntityMap() : nullptr;
            auto* mesh =
                database != nullptr ? dynamic_cast<CsgMesh*>(database->GetEntity(m_snapKey)) : nullptr;
            const CqvVertex* v = mesh != nullptr ? mesh->GetVertex(m_snapIndex) : nullptr;
            if (v != nullptr)
                point = mesh->LocalToWorld(Vect(v->x, v->y, v->z));
        }
        AddPoint(point);
    } else {
        return;
    }
    RedrawAllViews();
}

void CtfWorkingPlaneTool::OnButtonUp(const CqvToolEvent&) {
    m_dragging = false;
    m_editedPoint = -1;
    // The next press needs a fresh snap from a mouse move, so clicking again without moving does
    // not add the same point twice.
    m_hasSnap = false;
    RedrawAllViews();
}

// Replaces the edited point, or appends one while fewer than three exist. With three points and no
// edit nothing is stored, but the plane is still recomputed.
void CtfWorkingPlaneTool::AddPoint(const Vect& point) {
    if (m_editedPoint >= 0 && m_editedPoint < 3) {
        m_points[m_editedPoint] = std::make_unique<Vect>(point);
        if (m_editedPoint == 0) {
            // Moving the first point starts the definition again: the other points and the plane
            // go, and the plane then comes from the candidate normal until three points exist.
            m_points[1].reset();
            m_points[2].reset();
            m_plane.reset();
            m_pointCount = 1;
        }
    } else if (m_pointCount < 3) {
        const int at = std::max(m_pointCount, 0);
        m_points[at] = std::make_unique<Vect>(point);
        m_pointCount = at + 1;
    }
    UpdatePlane();
}

// Three points take precedence over the candidate normal. (0, 0, 2), (3, 0, 2) and (0, 3, 2) give
// n = (0, 0, 9), so the unit normal is (0, 0, 1), the origin (1, 1, 2) and the distance -2.
void CtfWorkingPlaneTool::UpdatePlane() {
    if (m_points[0] == nullptr)
        return;
    Vect origin = *m_points[0];
    const Vect& p0 = *m_points[0];
    if (m_points[1] != nullptr && m_points[2] != nullptr) {
        const Vect& p1 = *m_points[1];
        const Vect& p2 = *m_points[2];
        const Vect n = (p0 - p1).Cross(p0 - p2);
        // Collinear points keep the previous plane.
        if (!IsTiny(n)) {
            const Vect unit = Normalised(n);
            const double side = std::max({Length(p0 - p1), Length(p0 - p2), Length(p1 - p2)});
            // The size only grows here. It is half the side of the drawn square, and no corner is
            // farther from the centroid than the longest side, so the triangle fits inside.
            m_planeSize = std::max(m_planeSize, side);
            origin = (p0 + p1 + p2) * (1.0 / 3.0);
            m_plane = std::make_unique<CqvPlane3D>(unit, -origin.Dot(unit));
        } else if (m_plane != nullptr) {
            origin = GetPlaneOrigin();
        }
    } else if (m_candidateNormal != nullptr && !IsTiny(*m_candidateNormal)) {
        // One point and a normal; a second point alone (the far end of a
        // border edge) lies in that plane already.
        *m_candidateNormal = Normalised(*m_candidateNormal);
        m_plane = std::make_unique<CqvPlane3D>(*m_candidateNormal, -p0.Dot(*m_candidateNormal));
    }
    if (m_plane == nullptr)
        return;
    UpdateDisplay(origin);
    // Written to the shared record at once, so ModePlane can read the plane back when the tool has
    // no points of its own.
    if (CtfkToolProperties* record = PlaneRecord(); record != nullptr)
        record->SetPlane(m_plane.get());
}

// Needs m_plane to be set and takes its normal as unit length. The previous x axis is projected
// into the new plane by default, which keeps the grid from turning needlessly.
void CtfWorkingPlaneTool::UpdateDisplay(const Vect& origin) {
    const Vect n = m_plane->normal;
    Vect x = m_displayX - n * n.Dot(m_displayX);
    if (m_points[1] != nullptr && m_points[0] != nullptr) {
        const Vect along = *m_points[1] - *m_points[0];
        // With only two points the second may lie off the plane, and then it does not steer the
        // axis. For n = (0, 0, 1) and points (0, 0, 0) and (2, 0, 0), x becomes (1, 0, 0) and y
        // (0, 1, 0).
        const bool inPlane = std::fabs(n.Dot(*m_points[1]) + m_plane->distance) < 1e-10;
        const Vect projected = along - n * n.Dot(along);
        if ((m_points[2] != nullptr || inPlane) && !IsTiny(projected))
            x = projected;
    }
    m_displayX = IsTiny(x) ? Perpendicular(n) : Normalised(x);
    m_displayY = n.Cross(m_displayX);
    m_displayOrigin = origin;
}

CtfWorkingPlaneTool::Vect CtfWorkingPlaneTool::GetPlaneOrigin() const {
    if (m_points[0] != nullptr && m_points[1] != nullptr && m_points[2] != nullptr)
        return (*m_points[0] + *m_points[1] + *m_points[2]) * (1.0 / 3.0);
    if (m_points[0] != nullptr)
        return *m_points[0];
    return Vect();
}

// Sets m_plane for the mode and reports whether there is a plane to lock to. For kModeNone it
// returns false and leaves m_plane alone.
bool CtfWorkingPlaneTool::ModePlane(int mode, Vect& origin) {
    origin = Vect();
    switch (mode) {
    case kModeXOY:
        // The fixed planes pass through the origin and are not written to the record, so the
        // user's stored plane survives a change of mode.
        m_plane = std::make_unique<CqvPlane3D>(Vect(0.0, 0.0, 1.0), 0.0);
        return true;
    case kModeXOZ:
        m_plane = std::make_unique<CqvPlane3D>(Vect(0.0, 1.0, 0.0), 0.0);
        return true;
    case kModeYOZ:
        m_plane = std::make_unique<CqvPlane3D>(Vect(1.0, 0.0, 0.0), 0.0);
        return true;
    case kModeUser:
        if (m_points[0] == nullptr) {
            // No points to rebuild it from: the stored plane, not a fixed
            // mode's plane that replaced it meanwhile.
            const CtfkToolProperties* record = PlaneRecord();
            const CqvPlane3D* stored = record != nullptr ? record->GetPlane() : nullptr;
            m_plane = UsablePlane(stored) ? std::make_unique<CqvPlane3D>(*stored) : nullptr;
        }
        // Returns at once without a first point, leaving the stored plane just copied; otherwise
        // it rebuilds the plane from the points.
        UpdatePlane();
        origin = GetPlaneOrigin();
        return m_plane != nullptr;
    default:
        return false;
    }
}

// Needs m_plane, so callers lock only after ModePlane returned true. Old candidates are cleared
// first, and exactly one plane is locked.
void CtfWorkingPlaneTool::LockPlaneOnSnap(const Vect& origin) {
    m_snap.ClearCandidates();
    m_snap.lockedPlanes.assign(1, *m_plane);
    m_snap.lockPoint = origin;
}

void CtfWorkingPlaneTool::OnToolPropertiesChanged() {
    const CtfkToolProperties* record = OwnRecord();
    if (record == nullptr)
        return;
    const int mode = record->GetPlaneMode();
    const bool defining = record->IsDefining();
    Vect origin;
    // While the user plane is being defined ModePlane is not called, so the points in progress are
    // left alone. A fixed mode still sets m_plane during definition, but it is not locked.
    const bool havePlane = !(mode == kModeUser && defining) && ModePlane(mode, origin);
    if (havePlane && mode != kModeNone && !defining)
        LockPlaneOnSnap(origin);
    else
        m_snap.ClearCandidates();
}

void CtfWorkingPlaneTool::ApplyPlaneConstraint() {
    const CtfkToolProperties* record = OwnRecord();
    if (record == nullptr)
        return;
    const int mode = record->GetPlaneMode();
    Vect origin;
    // ModePlane comes last in the test because it changes m_plane. Unlike OnToolPropertiesChanged,
    // an early return here leaves the snap candidates as they are.
    if (record->IsDefining() || mode == kModeNone || !ModePlane(mode, origin))
        return;
    LockPlaneOnSnap(origin);
}

// Drops the lock and the mode only; the plane and points in the record stay for later use.
void CtfWorkingPlaneTool::ResetPlaneMode() {
    m_snap.ClearCandidates();
    if (CtfkToolProperties* record = OwnRecord(); record != nullptr)
        record->SetPlaneMode(kModeNone);
    RefreshToolData(m_propertiesIndex);
}

void CtfWorkingPlaneTool::OnKeyDown(const CqvToolEvent& event) {
    if (ViewOf(event) == nullptr)
        return;
    if (event.IsLogicalKey(kEnterKey)) {
        // The flag has to be cleared before OnToolPropertiesChanged, which reads it and would
        // otherwise not lock the plane.
        if (CtfkToolProperties* record = OwnRecord(); record != nullptr)
            record->SetDefining(false);
        RefreshToolData(m_propertiesIndex);
        OnToolPropertiesChanged();
    }
    RedrawAllViews();
}

void CtfWorkingPlaneTool::Activate() {
    CtfTool::Activate();
    m_currentMesh = FirstSelectedMesh();
    // Noted together with the pointer, so that InDocument can later tell whether the mesh still
    // exists.
    m_currentMeshId = IdOf(m_currentMesh);
    for (auto& p : m_points)
        p.reset();
    m_plane.reset();
    m_candidateNormal.reset();
    m_hoveredPoint = -1;
    m_pointCount = 0;
    m_editedPoint = -1;
    m_dragging = false;

    const CtfkToolProperties* record = PlaneRecord();
    // A stored plane without a usable normal counts as none.
    const bool stored = record != nullptr && UsablePlane(record->GetPlane());
    if (stored) {
        for (int i = 0; i < 3; ++i) {
            const CtfkToolProperties::Vect* p = record->GetPoint(i);
            if (p != nullptr)
                m_points[i] = std::make_unique<Vect>((*p)[0], (*p)[1], (*p)[2]);
        }
        // Counts the points up to the first gap: points 0 and 1 alone give 2, and a missing point
        // 0 gives 0 whatever follows.
        m_pointCount =
            m_points[0] == nullptr ? 0 : (m_points[1] == nullptr ? 1 : (m_points[2] == nullptr ? 2 : 3));
        m_plane = std::make_unique<CqvPlane3D>(*record->GetPlane());
        // A restored single point has no second source for its normal, so the stored one becomes
        // the candidate for UpdatePlane.
        SetCandidateNormal(m_plane->normal);
    }

    Ctf3DView_Itf* view = GetActive3DView();
    CsgDrawContext* context = view != nullptr ? view->GetDrawContext() : nullptr;
    CsgCamera* camera = context != nullptr ? context->GetCamera() : nullptr;
    if (camera == nullptr)
        return;
    const Vect centre = camera->GetImagePlaneCenter();
    // A usable stored plane without points is kept as it is; the default is made only when there
    // is neither.
    if (m_points[0] == nullptr && !stored) {
        // The plane facing the camera through the centre of its image plane.
        const double w = context->GetWorldSizeOfPixels(centre, 40);
        const Vect x = Normalised(camera->LocalToWorldVector(Vect(1.0, 0.0, 0.0)));
        const Vect y = Normalised(camera->LocalToWorldVector(Vect(0.0, 1.0, 0.0)));
        // Three points with legs 40 pixels long on screen, along the camera's own x and y axes, so
        // the definition starts with handles that can be dragged.
        m_points[0] = std::make_unique<Vect>(centre);
        m_points[1] = std::make_unique<Vect>(centre + x * w);
        m_points[2] = std::make_unique<Vect>(centre + y * w);
        m_pointCount = 3;
        SetCandidateNormal(ViewDirection(*camera));
    }
    // Set before UpdatePlane, which may enlarge it. A size of zero or one that is not finite
    // leaves the old value.
    const double size = context->GetWorldSizeOfPixels(centre, 500);
    if (size > 0.0 && std::isfinite(size))
        m_planeSize = size;
    UpdatePlane();
}

void CtfWorkingPlaneTool::Deactivate() {
    // Only the points are saved, as UpdatePlane has already stored the plane. Unset points are
    // written as null, so that old ones do not come back on the next Activate.
    if (CtfkToolProperties* record = PlaneRecord(); record != nullptr) {
        for (int i = 0; i < 3; ++i) {
            if (m_points[i] == nullptr) {
                record->SetPoint(i, nullptr);
            } else {
                const CtfkToolProperties::Vect p{m_points[i]->x, m_points[i]->y, m_points[i]->z};
                record->SetPoint(i, &p);
            }
        }
    }
    CtfTool::Deactivate();
}

void CtfWorkingPlaneTool::DrawInView(CqvView* view) {
    CtfTool::DrawInView(view);
    auto* toolView = dynamic_cast<CtfToolView*>(view);
    CsgDrawContext* context = toolView != nullptr ? toolView->GetDrawContext() : nullptr;
    if (context == nullptr || !InDefinition())
        return;
    DrawDefinition(*context);
}

void CtfWorkingPlaneTool::DrawDefinition(CsgDrawContext& context) {
    // Sizes, widths, blending and colour go back as they were.
    glPushAttrib(GL_ENABLE_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float s = 2.0f * CsgDrawContext::GetPointSize();
    for (int i = 0; i < 3; ++i) {
        if (m_points[i] == nullptr)
            continue;
        // The hovered or edited point is highlighted ahead of the colour for its index; point 0
        // differs from the others because moving it starts the definition again.
        if (i == m_hoveredPoint || i == m_editedPoint)
            glColor4d(0.8, 0.8, 0.8, 0.8);
        else if (i == 0)
            glColor4d(0.8, 0.4, 0.4, 0.7);
        else
            glColor4d(0.4, 0.4, 1.0, 0.7);
        for (float size : {s, 2.0f * s}) {
            glPointSize(size);
            glBegin(GL_POINTS);
            glVertex3d(m_points[i]->x, m_points[i]->y, m_points[i]->z);
            glEnd();
        }
    }
    if (m_plane != nullptr) {
        // A second attribute level confines the depth test to the plane, so the points above are
        // drawn under the caller's depth setting.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT);
        glEnable(GL_DEPTH_TEST);
        unsigned char rgb[3] = {255, 255, 0};
        GetColorPreference("TF-ConstraintColor", rgb);
        glColor4ub(rgb[0], rgb[1], rgb[2], 220);
        const bool culling = context.GetBackFaceCulling();
        context.SetBackFaceCulling(false);
        const Vect n = m_plane->normal;
        const double k = m_planeSize;
        // OpenGL reads the matrix by columns: the two display axes and the normal, scaled by
        // m_planeSize, then the origin. Corner (1, -1, 0) lands at the origin plus k times x minus
        // k times y.
        const double m[16] = {m_displayX.x * k,  m_displayX.y * k,  m_displayX.z * k,  0.0,
                              m_displayY.x * k,  m_displayY.y * k,  m_displayY.z * k,  0.0,
                              n.x * k,           n.y * k,           n.z * k,           0.0,
                              m_displayOrigin.x, m_displayOrigin.y, m_displayOrigin.z, 1.0};
        glMultMatrixd(m);
        glLineWidth(2.0f);
        glBegin(GL_LINES);
        const double border[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            glVertex3d(border[i][0], border[i][1], 0.0);
            glVertex3d(border[(i + 1) % 4][0], border[(i + 1) % 4][1], 0.0);
        }
        glEnd();
        glLineWidth(CsgDrawContext::GetLineWidth());
        glBegin(GL_LINES);
        // Each step draws one line in either direction. The sum of 0.1 steps in float may not hit
        // 1 exactly, but the outline has been drawn separately above.
        for (float t = -1.0f; t <= 1.0f; t += 0.1f) {
            glVertex3d(t, 1.0, 0.0);
            glVertex3d(t, -1.0, 0.0);
            glVertex3d(-1.0, t, 0.0);
            glVertex3d(1.0, t, 0.0);
        }
        glEnd();
        // Restored by hand, since the attribute stack does not cover the context's own flag.
        context.SetBackFaceCulling(culling);
        glDisable(GL_DEPTH_TEST);
        glPopAttrib();
    }
    glPopMatrix();
    glPopAttrib();
}
