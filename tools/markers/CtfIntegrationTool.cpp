/*
 * Takes the selected objects into a temporary group, lets the user place that group in the scene
 * and then writes the placement into the mesh vertices. Without point pairs the group hangs on a
 * screen anchor, moved, scaled and turned by icons or Ctrl drags; with pairs, up to three model
 * vertices are fitted to target points. Input handlers change only the placement data, and drawing
 * in the active view rebuilds the group's transform from it. Leaving the tool bakes the result as
 * one undo step. Source points, source meshes and target points are parallel lists and must grow
 * and shrink together.
 */
#include "tools/markers/CtfIntegrationTool.h"

#include "database/document/CqvDatabase.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvQuaternion.h"
#include "kernel/preferences/CtfkToolProperties.h"
#include "mesh/CqvVertex.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/graph/CsgGroup.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgManip.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgRuler.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/sgGLMatrix.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvView.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/manipulators/CtfToolController.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Vect = CqvVect3<double>;

constexpr int kIntegrationIndex = 18;
constexpr std::int32_t kBackspaceKey = 1;
constexpr std::int32_t kTabKey = 4;
constexpr std::int32_t kEnterKey = 10;
constexpr double kTiny = 1e-10;
constexpr int kMaxPairs = 3;

const bool g_registered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfIntegrationTool>("CtfIntegrationTool");

double Length(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

// Finds the Euler angles that turn direction a onto direction b. Both are brought to unit length
// first, so their lengths don't matter. It returns false for a vector shorter than 1e-10 or a
// result that is not finite, and callers must then leave out the turn.
bool TurnAngles(const Vect& a, const Vect& b, Vect& angles) {
    const double la = Length(a), lb = Length(b);
    if (la < kTiny || lb < kTiny)
        return false;
    double e[3];
    EulerAnglesFromRotation(QuaternionFromTwoVectors(a * (1.0 / la), b * (1.0 / lb)).GetRotationMatrix(), e);
    angles = Vect(e[0], e[1], e[2]);
    return std::isfinite(e[0]) && std::isfinite(e[1]) && std::isfinite(e[2]);
}

Ctf3DView_Itf* ViewOf(const CqvToolEvent& event) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    return view != nullptr && view->GetDrawContext() != nullptr ? view : nullptr;
}

int WidthOf(Ctf3DView_Itf* view) {
    return view != nullptr ? view->GetWidth() : 0;
}

// Icon centres and radius in viewport pixels: a 100-pixel square at the top
// left of the view over a box of -1.1 to 1.1, icons of radius 0.25 standing
// 2.3 icon units apart from (-2, -1.6).
void IconGeometry(const CsgDrawContext& context, int icon, double& x, double& y, double& radius) {
    // One box unit is 100 / 2.2, about 45.45 pixels. In a view 600 pixels high this puts the three
    // centres at x 27.3 and y 506.8, 533.0 and 559.1, each with a radius of 11.4. Y runs upwards,
    // so icon 3 is the topmost.
    const double toPixels = 100.0 / 2.2;
    x = (0.25 * -2.0 + 1.1) * toPixels;
    y = context.GetHeight() - 125 + (0.25 * (-1.6 + 2.3 * (icon - 1)) + 1.1) * toPixels;
    radius = 0.25 * toPixels;
}

} // namespace

CtfIntegrationTool::CtfIntegrationTool() {
    (void)g_registered;
    SetPropertiesIndex(kIntegrationIndex);
    // DrawInView may thus be called while another tool is active; it draws nothing unless a group
    // is held.
    SetDrawsWhenInactive(true);
    SetDrawsInAllPanes(true);
    m_snap.Reset();
}

CtfIntegrationTool::~CtfIntegrationTool() {
    // A group still held gives its objects back untouched.
    if (m_modelGroup != nullptr) {
        for (int i = 0; i < m_modelGroup->GetChildCount(); ++i)
            m_modelGroup->GetChild(i)->SetShown(true);
        // Detached before the group itself is destroyed along with the tool.
        m_modelGroup->RemoveAllChildren();
    }
}

void CtfIntegrationTool::Redraw() {
    RedrawAllViews();
}

// Empties the three parallel lists together and drops any drag in progress, whose pair index would
// no longer point at anything.
void CtfIntegrationTool::ClearPairs() {
    m_sourcePoints.clear();
    m_sourceMeshes.clear();
    m_targetPoints.clear();
    m_currentPair = 0;
    m_sourceCursor = m_targetCursor = 0;
    m_pointDragging = m_iconDragging = false;
}

// Stores the vertex in the mesh's own coordinates in place of the snapped position, because
// SourceInGroup and SourceInWorld apply the transforms themselves. The element index can be used
// as a vertex index since PickModelPoint accepts vertex hits alone.
void CtfIntegrationTool::AddSourcePoint(const CsgIntersectionElement& snap) {
    CsgIntersectionElement element(snap);
    if (m_pickedMesh != nullptr)
        if (const CqvVertex* v = m_pickedMesh->GetVertex(snap.GetElementIndex()))
            element.SetPosition(Vect(v->x, v->y, v->z));
    m_sourcePoints.push_back(element);
    m_sourceMeshes.push_back(m_pickedMesh);
}

void CtfIntegrationTool::AddTargetPoint(const CsgIntersectionElement& snap) {
    m_targetPoints.push_back(snap);
    m_currentPair = static_cast<int>(m_targetPoints.size()) - 1;
}

void CtfIntegrationTool::RemoveCurrentPair() {
    const int count = static_cast<int>(std::min(m_sourcePoints.size(), m_targetPoints.size()));
    if (count > 0) {
        // With no pair under the cursor the current index equals the pair count, and the clamp
        // turns that into the last pair: with two pairs and index 2, pair 1 goes. The index then
        // stays at 1, which is again one past the end.
        const int i = std::clamp(m_currentPair, 0, count - 1);
        m_sourcePoints.erase(m_sourcePoints.begin() + i);
        m_sourceMeshes.erase(m_sourceMeshes.begin() + i);
        m_targetPoints.erase(m_targetPoints.begin() + i);
        m_currentPair = i;
    }
    m_sourceCursor = m_targetCursor = 0;
}

// Applies the mesh's own transform but not the group's. AlignFromPairs needs this form because it
// is working out the group's transform and must not start from the previous result.
CtfIntegrationTool::Vect CtfIntegrationTool::SourceInGroup(int i) const {
    const CsgMesh* mesh = m_sourceMeshes[static_cast<std::size_t>(i)];
    const Vect& p = m_sourcePoints[static_cast<std::size_t>(i)].GetPosition();
    return mesh != nullptr ? mesh->GetTransformParams().TransformPoint(p) : p;
}

// Includes the group's present transform, so it gives the place where the model is currently
// drawn; picking and the connecting lines use it.
CtfIntegrationTool::Vect CtfIntegrationTool::SourceInWorld(int i) const {
    const CsgMesh* mesh = m_sourceMeshes[static_cast<std::size_t>(i)];
    const Vect& p = m_sourcePoints[static_cast<std::size_t>(i)].GetPosition();
    return mesh != nullptr ? mesh->LocalToWorld(p) : p;
}

// Returns the first pair with either end within the pick size of the cursor, in list order and not
// by distance, or -1 when none is near.
int CtfIntegrationTool::FindPairNear(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return -1;
    CsgDrawContext& context = *view->GetDrawContext();
    // Viewport pixels on both sides.
    const CqvPoint cursor = context.ToViewportPoint(event.GetPosition());
    const double tolerance = context.GetPickSize();
    const auto near = [&](const Vect& p) {
        const CqvPoint2d s = context.Project({p.x, p.y, p.z, 1.0});
        return std::hypot(s.x - cursor.x, s.y - cursor.y) < tolerance;
    };
    const int count = static_cast<int>(std::min(m_sourcePoints.size(), m_targetPoints.size()));
    for (int i = 0; i < count; ++i) {
        if (m_sourceMeshes[static_cast<std::size_t>(i)] == nullptr)
            continue;
        if (near(SourceInWorld(i)) || near(m_targetPoints[static_cast<std::size_t>(i)].GetPosition()))
            return i;
    }
    return -1;
}

// Looks for a model vertex under the cursor, mesh by mesh in group order, and stops at the first
// hit. The hit itself stays in m_snap and its mesh in m_pickedMesh, where callers fetch them;
// after a miss m_pickedMesh keeps its earlier value, so the return value has to be checked.
bool CtfIntegrationTool::PickModelPoint(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr || m_modelGroup == nullptr)
        return false;
    CsgDrawContext& context = *view->GetDrawContext();
    const CqvPoint point = context.ToViewportPoint(event.GetPosition());
    m_snap.targetMask = 1;
    for (int i = 0; i < m_modelGroup->GetChildCount(); ++i) {
        auto* mesh = dynamic_cast<CsgMesh*>(m_modelGroup->GetChild(i));
        if (mesh == nullptr)
            continue;
        // Held meshes are hidden, so each is shown just for its own snap test. It has to be hidden
        // again before the hit returns, or it would be drawn in the scene as well as by this tool.
        mesh->SetShown(true);
        Vect out;
        const bool hit = m_snap.ComputeSnap(point, context, out, mesh, nullptr, false) &&
                         m_snap.GetHitEntity() == mesh && m_snap.GetHitKind() == CsgIntersectionElement::kVertex;
        mesh->SetShown(false);
        if (hit) {
            m_pickedMesh = mesh;
            return true;
        }
    }
    return false;
}

bool CtfIntegrationTool::SnapTarget(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return false;
    CsgDrawContext& context = *view->GetDrawContext();
    // PickModelPoint leaves the shared snap object with a mask of 1, so the mask is set again here
    // before each target snap.
    m_snap.targetMask = 15;
    Vect out;
    if (m_snap.ComputeSnap(context.ToViewportPoint(event.GetPosition()), context, out, nullptr, nullptr, false)) {
        bool taken = false;
        const int last = static_cast<int>(m_targetPoints.size()) - 1;
        for (int i = 0; i < last; ++i)
            if (i != m_currentPair && Length(m_targetPoints[static_cast<std::size_t>(i)].GetPosition() - out) <= kTiny)
                taken = true;
        if (!taken)
            return true;
    }
    // With no usable snap, a target still counts in a locked view while Ctrl and Shift are both
    // down. Comparing with the full mask means that one of the two keys is not enough.
    constexpr std::uint32_t kBoth = CqvToolEvent::kCtrl | CqvToolEvent::kShift;
    return (event.GetFlags() & kBoth) == kBoth && view->IsViewLocked();
}

bool CtfIntegrationTool::PickIcon(const CsgDrawContext& context, const CqvPoint& point) {
    m_hoveredIcon = -1;
    double best = std::numeric_limits<double>::max();
    for (int icon = 1; icon <= 3; ++icon) {
        double x = 0, y = 0, r = 0;
        IconGeometry(context, icon, x, y, r);
        const double d = std::hypot(point.x - x, point.y - y);
        if (d <= r + context.GetPickSize() && d < best) {
            best = d;
            m_hoveredIcon = icon;
        }
    }
    return m_hoveredIcon != -1;
}

// Puts the group on the view ray through the anchor and sizes it so that its largest extent spans
// the fraction m_viewFraction of the view's width at that depth.
void CtfIntegrationTool::PlaceAtAnchor(Ctf3DView_Itf* view, CsgTransformParams& transform) {
    CsgDrawContext* context = view != nullptr ? view->GetDrawContext() : nullptr;
    if (context == nullptr)
        return;
    CsgDrawContext::Homogeneous h{};
    Vect d;
    context->GetPickRay(m_anchor, h, d);
    const double w = h[3] != 0.0 ? h[3] : 1.0;
    const Vect o(h[0] / w, h[1] / w, h[2] / w);
    // For a ray of unit direction this is its point closest to the world origin, which gives the
    // model a depth. From (0, 0, 10) looking along (0, 0, -1) the dot product is 10 and the point
    // is (0, 0, 0).
    const Vect p = o + d * d.Dot(o * -1.0);
    // World size wanted over model size: if the pixels span 2 units at p and the model measures 4,
    // the factor is 0.5. A zero or non-finite factor is skipped, since it would collapse or
    // destroy the transform.
    const double s =
        context->GetWorldSizeOfPixels(p, static_cast<int>(m_viewFraction * WidthOf(view))) / m_modelSize;
    if (std::isfinite(s) && s > kTiny)
        transform.Scale(Vect(s, s, s));
    transform.Translate(p - m_referencePoint);
}

// Turns the model's up axis onto the scene's and adds the user's heading, tilt and scale. The
// record counts axes from 1 and the preference from 0, so 3 and 2 both mean Z.
void CtfIntegrationTool::ApplyOrientation(CsgTransformParams& transform) {
    CtfkToolProperties* record = GetToolProperties(kIntegrationIndex);
    const double t = record != nullptr ? record->GetScale() : 1.0;
    const int m = record != nullptr ? record->GetUpAxis() : 3;
    const int u = GetIntPreference("TF-UpAxis", 2);
    const Vect a = m == 1 ? Vect(1, 0, 0) : m == 2 ? Vect(0, 1, 0) : Vect(0, 0, 1);
    const Vect b = m == 1 ? Vect(0, 1, 0) : Vect(1, 0, 0);
    const Vect c = u == 0 ? Vect(1, 0, 0) : u == 1 ? Vect(0, 1, 0) : Vect(0, 0, 1);
    Vect up;
    // Measured before heading and tilt are applied; afterwards the turn would cancel part of the
    // tilt.
    const bool turn = TurnAngles(transform.TransformVector(a), c, up);
    // The axis is a unit vector along one coordinate, so the product has a single non-zero angle
    // and the Euler rotation is a plain turn about that axis. The tilt axis is X, or Y when X
    // itself is up.
    transform.Rotate(a * m_heading);
    transform.Rotate(b * m_tilt);
    if (turn)
        transform.Rotate(up);
    if (t > 0.0)
        transform.Scale(Vect(t, t, t));
}

// Fits the group to the pairs in stages. One pair fixes the position, a second adds scale and
// direction, and a third the remaining turn about the line through the first two. Each stage
// measures with the transform reached so far, so the orientation applied earlier is taken into
// account.
void CtfIntegrationTool::AlignFromPairs(Ctf3DView_Itf* view, CsgTransformParams& transform) {
    const int n = static_cast<int>(std::min(m_sourcePoints.size(), m_targetPoints.size()));
    if (n == 0)
        return;
    const Vect s0 = SourceInGroup(0);
    const Vect t0 = m_targetPoints[0].GetPosition();
    if (n == 1) {
        CsgDrawContext* context = view != nullptr ? view->GetDrawContext() : nullptr;
        if (context != nullptr) {
            // A single pair says nothing about size, so the scale comes from the view as in
            // PlaceAtAnchor, taken at the target's depth.
            const double s =
                context->GetWorldSizeOfPixels(t0, static_cast<int>(m_viewFraction * WidthOf(view))) / m_modelSize;
            if (std::isfinite(s) && s > kTiny)
                transform.Scale(Vect(s, s, s));
        }
        transform.Translate(t0 - transform.TransformPoint(s0));
        return;
    }
    const Vect s1 = SourceInGroup(1);
    const Vect t1 = m_targetPoints[1].GetPosition();
    const double d = Length(transform.TransformPoint(s1) - transform.TransformPoint(s0));
    // Makes the distance between the two model points match that of their targets: 2 units on the
    // model and 5 between the targets give 2.5. Model points that coincide would divide by zero
    // and keep the scale at 1.
    const double k = d > kTiny ? Length(t1 - t0) / d : 1.0;
    if (k > kTiny)
        transform.Scale(Vect(k, k, k));
    // The rotation turns about the first source point, and the translation after it brings that
    // point onto its target.
    transform.SetRotationPivot(s0);
    Vect angles;
    if (TurnAngles(transform.TransformPoint(s1) - transform.TransformPoint(s0), t1 - t0, angles))
        transform.Rotate(angles);
    transform.Translate(t0 - transform.TransformPoint(s0));
    if (n < 3)
        return;
    const Vect axis = t1 - t0;
    const double axisLength = Length(axis);
    if (axisLength <= kTiny)
        return;
    const Vect e = axis * (1.0 / axisLength);
    // Removes the part of a point's offset from t0 that runs along the axis, leaving what a turn
    // about the axis can change. With t0 at the origin and the axis along X, (3, 4, 0) becomes (0,
    // 4, 0). The third pair therefore settles a direction and not a distance.
    const auto project = [&](const Vect& x) { return x - e * (x - t0).Dot(e); };
    const Vect t2 = m_targetPoints[2].GetPosition();
    if (TurnAngles(project(transform.TransformPoint(SourceInGroup(2))) - t0, project(t2) - t0, angles)) {
        transform.SetRotationPivot(s0);
        transform.Rotate(angles);
    }
}

void CtfIntegrationTool::UpdateGroupTransform(Ctf3DView_Itf* view) {
    if (m_modelGroup == nullptr)
        return;
    // Starting from the transform saved by Activate makes the result depend on the current inputs
    // alone; building on the last result would add up scale and rotation at each redraw.
    CsgTransformParams t(m_savedTransform);
    if (m_usePairs && !m_sourcePoints.empty()) {
        // With pairs the orientation comes first, so that the alignment has the last word and the
        // points meet their targets. Without pairs the group is placed first and then oriented.
        // Pair mode with no source point yet falls back to the anchor.
        ApplyOrientation(t);
        AlignFromPairs(view, t);
    } else {
        PlaceAtAnchor(view, t);
        ApplyOrientation(t);
    }
    m_modelGroup->GetTransformParams() = t;
    m_modelGroup->OnPropertyChanged(-1);
}

// Begins a placement: resets the settings, gathers the visible selected objects into the group and
// measures it. The up axis is stored as the preference plus 1, the numbering ApplyOrientation
// expects.
void CtfIntegrationTool::Activate() {
    // Activated again without leaving: the group in hand is baked first.
    if (m_modelGroup != nullptr)
        Deactivate();
    ClearPairs();
    if (CtfkToolProperties* record = GetToolProperties(kIntegrationIndex)) {
        record->SetScale(1.0);
        record->SetOrientation(0.0);
        record->SetUpAxis(GetIntPreference("TF-UpAxis", 2) + 1);
    }
    m_heading = m_tilt = 0.0;
    RefreshToolData(kIntegrationIndex);

    m_modelGroup = std::make_unique<CsgGroup>();
    CsgScene* scene = GetScene();
    CqvDatabase* database = scene != nullptr ? scene->GetEntityMap() : nullptr;
    if (database != nullptr) {
        // The objects are collected first and changed after the loop, so nothing is moved into the
        // group while the database is still being iterated.
        std::vector<CsgTransformed*> taken;
        CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next()) {
            auto* placed = dynamic_cast<CsgTransformed*>(it.GetCurrent());
            if (placed == nullptr || dynamic_cast<CsgManip*>(placed) != nullptr || !placed->IsSelected() ||
                !placed->IsVisible())
                continue;
            taken.push_back(placed);
        }
        for (CsgTransformed* placed : taken) {
            // Hidden in the scene because DrawInView draws the held meshes translucent in their
            // place.
            if (dynamic_cast<CsgMesh*>(placed) != nullptr)
                placed->SetShown(false);
            m_modelGroup->AddChild(placed);
        }
    }

    // The group's box from the meshes' vertices and the other objects'
    // origins.
    const double inf = std::numeric_limits<double>::infinity();
    // The box starts inside out, so the first point sets both corners. If low.x is still infinite
    // afterwards, nothing was measured and the box shrinks to the origin.
    Vect low(inf, inf, inf), high(-inf, -inf, -inf);
    const auto extend = [&](const Vect& p) {
        low = Vect(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Vect(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    };
    for (int i = 0; i < m_modelGroup->GetChildCount(); ++i) {
        CsgTransformed* child = m_modelGroup->GetChild(i);
        if (auto* mesh = dynamic_cast<CsgMesh*>(child)) {
            const int count = static_cast<int>(mesh->GetTopoMesh().Vertices().GetCount());
            for (int v = 0; v < count; ++v)
                if (const CqvVertex* vertex = mesh->GetVertex(v))
                    extend(mesh->GetTransformParams().TransformPoint(Vect(vertex->x, vertex->y, vertex->z)));
        } else {
            extend(child->GetTransformParams().TransformPoint(Vect(0.0, 0.0, 0.0)));
        }
    }
    if (low.x == inf)
        low = high = Vect(0.0, 0.0, 0.0);
    m_referencePoint = low;
    m_referencePointInGroup = low;
    // The largest extent, so that objects at negative coordinates size too.
    m_modelSize = std::max({high.x - low.x, high.y - low.y, high.z - low.z, kTiny});
    CsgTransformParams& t = m_modelGroup->GetTransformParams();
    t.SetRotationPivot(m_referencePoint);
    t.SetScalingPivot(m_referencePoint);
    // Saved after the pivots are set, so each rebuild in UpdateGroupTransform begins with both at
    // the reference point.
    m_savedTransform = t;
    if (Ctf3DView_Itf* view = GetActive3DView())
        m_anchor = CqvPoint(static_cast<int>(0.5 * view->GetWidth()), static_cast<int>(0.75 * view->GetHeight()));
    OnToolPropertiesChanged();
}

// Works in three steps whose order matters: read the world positions while the group's transform
// still applies, release the objects and the group, then write the vertices. Rulers and objects
// that are no meshes are released with their own transform unchanged.
void CtfIntegrationTool::BakeGroup() {
    if (m_modelGroup == nullptr)
        return;
    // The three collections run in parallel: entry k holds a vertex index with its position before
    // and after.
    struct Baked {
        CsgMesh* mesh;
        CqvCollection<int> indices;
        CqvCollection<Vect> before, after;
    };
    std::vector<Baked> baked;
    for (int i = 0; i < m_modelGroup->GetChildCount(); ++i) {
        auto* mesh = dynamic_cast<CsgMesh*>(m_modelGroup->GetChild(i));
        if (mesh == nullptr || dynamic_cast<CsgRuler*>(mesh) != nullptr)
            continue;
        Baked entry{mesh, {}, {}, {}};
        const int count = static_cast<int>(mesh->GetTopoMesh().Vertices().GetCount());
        for (int v = 0; v < count; ++v) {
            if (const CqvVertex* vertex = mesh->GetVertex(v)) {
                const Vect local(vertex->x, vertex->y, vertex->z);
                entry.indices.Add(v);
                entry.before.Add(local);
                // LocalToWorld must be called while the mesh is still a child of the group; once
                // detached, the placement would be lost.
                entry.after.Add(mesh->LocalToWorld(local));
            }
        }
        baked.push_back(std::move(entry));
    }
    for (int i = 0; i < m_modelGroup->GetChildCount(); ++i)
        m_modelGroup->GetChild(i)->SetShown(true);
    m_modelGroup->SetShown(true);
    m_modelGroup->RemoveAllChildren();
    // Without a group the other handlers return early, so a redraw or event during the kernel
    // actions below finds nothing to place.
    m_modelGroup.reset();

    // One undoable step: each mesh's vertices in world space, then its own
    // transform back to the default.
    CsgKernel* kernel = GetSceneKernel();
    if (kernel != nullptr)
        kernel->BeginActionGroup(CqvString("Integration"));
    for (Baked& entry : baked) {
        for (int k = 0; k < entry.indices.GetCount(); ++k) {
            if (CqvVertex* vertex = entry.mesh->GetVertex(entry.indices[k])) {
                vertex->x = entry.after[k].x;
                vertex->y = entry.after[k].y;
                vertex->z = entry.after[k].z;
            }
        }
        entry.mesh->SetGeometryChanged();
        if (kernel != nullptr) {
            kernel->MoveVertices(entry.mesh, entry.indices, entry.before, entry.after);
            // The vertices now hold world positions, so the mesh's own transform has to go back to
            // the default or it would be applied a second time. Without a kernel the same is done
            // directly, with no undo step.
            kernel->SetGlobalTransform(entry.mesh, CsgTransformParams());
        } else {
            entry.mesh->GetTransformParams() = CsgTransformParams();
            entry.mesh->OnPropertyChanged(-1);
        }
    }
    if (kernel != nullptr)
        kernel->EndActionGroup();
}

// Returns the held objects to the scene for a while, shown and outside the group, and notes
// whether each was shown before. Does nothing without a group or while objects are already out.
void CtfIntegrationTool::LendHeldObjects() {
    if (m_modelGroup == nullptr || !m_lent.empty())
        return;
    for (int i = 0; i < m_modelGroup->GetChildCount(); ++i) {
        CsgTransformed* child = m_modelGroup->GetChild(i);
        m_lent.emplace_back(child, child->IsShown());
        child->SetShown(true);
    }
    m_modelGroup->RemoveAllChildren();
}

// Undoes LendHeldObjects by restoring each object's shown state and its place in the group. If the
// tool was left in between, the list is already empty.
void CtfIntegrationTool::TakeBackHeldObjects() {
    // Left meanwhile: the objects stay in the scene.
    if (m_modelGroup != nullptr)
        for (const auto& [child, shown] : m_lent) {
            child->SetShown(shown);
            m_modelGroup->AddChild(child);
        }
    m_lent.clear();
}

// Lends the held objects for the lifetime of this guard. Without the tool it does nothing;
// otherwise the tool must outlive the guard, whose destructor calls it again.
CtfHeldObjectsLent::CtfHeldObjectsLent(CtfToolController& tools)
    : m_tool(dynamic_cast<CtfIntegrationTool*>(tools.FindTool("CtfIntegrationTool"))) {
    if (m_tool != nullptr)
        m_tool->LendHeldObjects();
}

CtfHeldObjectsLent::~CtfHeldObjectsLent() {
    if (m_tool != nullptr)
        m_tool->TakeBackHeldObjects();
}

void CtfIntegrationTool::Deactivate() {
    if (m_modelGroup == nullptr)
        return;
    // Baking ends with the group gone, so a second call returns at the test above. Objects lent
    // out at this moment are no longer children and are not baked.
    BakeGroup();
    m_lent.clear();
    ClearPairs();
    m_pickedMesh = nullptr;
}

void CtfIntegrationTool::OnToolPropertiesChanged() {
    if (CtfkToolProperties* record = GetToolProperties(kIntegrationIndex))
        m_usePairs = record->GetDynamicMode();
    if (Ctf3DView_Itf* view = GetActive3DView())
        view->Redraw();
}

void CtfIntegrationTool::OnToolPropertyChanged(int propertyId) {
    if (propertyId == kApply) {
        const bool kept = m_usePairs;
        // Apply uses the pairs even when pair mode is switched off, and the user's mode is put
        // back right after. The transform is rebuilt here because baking reads it and no redraw
        // need have happened since the last change.
        m_usePairs = true;
        UpdateGroupTransform(GetActive3DView());
        m_usePairs = kept;
        if (m_modelGroup != nullptr)
            for (int i = 0; i < m_modelGroup->GetChildCount(); ++i)
                if (auto* mesh = dynamic_cast<CsgMesh*>(m_modelGroup->GetChild(i)))
                    mesh->SetGeometryChanged();
        if (auto* controller = dynamic_cast<CtfToolController*>(GetController()))
            controller->ActivateTool("CtfSelectionTool");
        // Without a controller (or when it knows no selection tool) the tool
        // still ends and bakes.
        if (m_modelGroup != nullptr)
            Deactivate();
    } else if (propertyId == kReset) {
        ClearPairs();
    }
    if (GetActive3DView() != nullptr)
        Redraw();
}

void CtfIntegrationTool::OnButtonDown(const CqvToolEvent& event) {
    CtfkToolProperties* record = GetToolProperties(kIntegrationIndex);
    // The values at the press are kept so that each drag step computes from them and the total
    // cursor travel. Adding step by step would build up rounding errors, above all in the clamped
    // scale.
    m_scaleAtPress = record != nullptr ? record->GetScale() : 1.0;
    m_usePairs = record != nullptr ? record->GetDynamicMode() : m_usePairs;
    m_headingAtPress = m_heading;
    m_tiltAtPress = m_tilt;
    m_anchorAtPress = m_anchor;
    m_pointDragging = m_iconDragging = false;
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr || m_modelGroup == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    m_pressPoint = context.ToViewportPoint(event.GetPosition());
    // An icon or Ctrl takes the press for moving the whole group. PickIcon stands first so that
    // the hovered icon is updated even when Ctrl is down.
    if (PickIcon(context, m_pressPoint) || (event.GetFlags() & CqvToolEvent::kCtrl) != 0)
        return;
    const int found = FindPairNear(event);
    if (found >= 0) {
        m_currentPair = found;
        m_pointDragging = true;
        return;
    }
    // One past the last pair: the index a new pair will get, or no pair at all if none is started.
    m_currentPair = GetPairCount();
    if (GetPairCount() < kMaxPairs && PickModelPoint(event)) {
        const CsgIntersectionElement snap = m_snap.hit;
        AddSourcePoint(snap);
        // The snap is given in both roles to keep the lists equal in length, and the line from
        // model to target starts with no length. The pair is provisional until OnButtonUp accepts
        // its target.
        AddTargetPoint(snap);
        // The target starts on the model point, in world space.
        m_targetPoints.back().SetPosition(SourceInWorld(GetPairCount() - 1));
        m_pointDragging = true;
    }
}

// Writes the dragged end of the current pair. A snap gives it a scene position; in a view with a
// locked camera an unsnapped cursor adds an image observation for that camera's shot instead.
void CtfIntegrationTool::UpdateTarget(bool snapped, const CqvToolEvent& event) {
    const bool valid = m_currentPair >= 0 && m_currentPair < static_cast<int>(m_targetPoints.size());
    if (!valid)
        return;
    CsgIntersectionElement& target = m_targetPoints[static_cast<std::size_t>(m_currentPair)];
    if (snapped) {
        target = m_snap.hit;
        target.SetPosition(m_snap.GetSnapPoint());
        return;
    }
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    const CsgCamera* camera = context.GetCamera();
    if (camera != nullptr && camera->IsLocked()) {
        CsgScene* scene = GetScene();
        CsgIntersectionElement image(m_snap.hit);
        image.AddObservation(scene != nullptr ? scene->GetEntityMap() : nullptr, camera->GetShotId(),
                             context.WindowToImage(event.GetPosition()));
        target = image;
    } else {
        target = m_snap.hit;
    }
}

void CtfIntegrationTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    const std::uint32_t flags = event.GetFlags();
    // Ctrl stands in for the icons, with the left button to move, the right to scale and the
    // middle to rotate; Alt held as well cancels this.
    const bool ctrl = (flags & CqvToolEvent::kCtrl) != 0 && (flags & CqvToolEvent::kAlt) == 0;
    if (m_modelGroup == nullptr || view == nullptr || (!m_pointDragging && !ctrl && m_hoveredIcon == -1))
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    const CqvPoint cursor = context.ToViewportPoint(event.GetPosition());
    CtfkToolProperties* record = GetToolProperties(kIntegrationIndex);
    const bool moving = m_hoveredIcon == 1 || (ctrl && (flags & CqvToolEvent::kLeft) != 0);
    const bool scaling = m_hoveredIcon == 2 || (ctrl && (flags & CqvToolEvent::kRight) != 0);
    const bool rotating = m_hoveredIcon == 3 || (ctrl && (flags & CqvToolEvent::kMiddle) != 0);
    if (!m_pointDragging && moving) {
        m_iconDragging = true;
        m_anchor = CqvPoint(m_anchorAtPress.x + cursor.x - m_pressPoint.x, m_anchorAtPress.y + cursor.y - m_pressPoint.y);
        Redraw();
    } else if (!m_pointDragging && scaling) {
        m_iconDragging = true;
        const double dx = (cursor.x - m_pressPoint.x) * 0.005;
        // Viewport y runs upwards: moving down counts positive.
        const double dy = (m_pressPoint.y - cursor.y) * 0.005;
        // The axis with the larger travel decides, at 0.005 per pixel: 100 pixels to the right
        // give 1.5 times the scale at the press. From 200 pixels to the left the factor would
        // reach zero or less, so the scale is held at 0.01.
        const double d = std::fabs(dx) > std::fabs(dy) ? dx : dy;
        double scale = (1.0 + d) * m_scaleAtPress;
        if (scale <= 0.0)
            scale = 0.01;
        if (record != nullptr)
            record->SetScale(scale);
        Redraw();
    } else if (!m_pointDragging && rotating) {
        m_iconDragging = true;
        // 100 pixels sideways add about 0.785 to the heading, while 100 pixels upwards take half
        // as much, about 0.393, from the tilt.
        m_heading = m_headingAtPress + (cursor.x - m_pressPoint.x) * 0.007853981633974483;
        if (record != nullptr)
            record->SetOrientation(m_heading);
        m_tilt = m_tiltAtPress - (cursor.y - m_pressPoint.y) * 0.003926990816987242;
        Redraw();
    } else if (m_pointDragging) {
        const CqvToolEvent copy(event);
        // SnapTarget can also return true for Ctrl and Shift with nothing hit, so the hit entity
        // is tested too; such a drag then takes the unsnapped path in UpdateTarget.
        UpdateTarget(SnapTarget(copy) && m_snap.GetHitEntity() != nullptr, copy);
        Redraw();
    }
}

void CtfIntegrationTool::OnButtonUp(const CqvToolEvent& event) {
    if (m_modelGroup == nullptr || ViewOf(event) == nullptr)
        return;
    if (m_pointDragging && !m_iconDragging) {
        // Released on a valid target the pair stays, with the position from the last drag step.
        // Released elsewhere the whole pair is removed, including one that existed before this
        // drag.
        if (SnapTarget(event))
            ++m_currentPair;
        else
            RemoveCurrentPair();
    } else if (m_iconDragging) {
        // The tool data is refreshed once, after the drag, while the steps themselves change the
        // record and redraw.
        RefreshToolData(kIntegrationIndex);
    }
    Redraw();
    m_pointDragging = m_iconDragging = false;
}

void CtfIntegrationTool::OnMouseMove(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (m_modelGroup == nullptr || view == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    const int icon = m_hoveredIcon;
    PickIcon(context, context.ToViewportPoint(event.GetPosition()));
    bool redraw = icon != m_hoveredIcon;
    const int pair = m_currentPair;
    const int found = FindPairNear(event);
    // With no pair near, the index moves one past the end, so Backspace removes the last pair.
    m_currentPair = found >= 0 ? found : GetPairCount();
    redraw = redraw || pair != m_currentPair;
    // PickModelPoint stands first because it must run each time: it also updates the snap feedback
    // and the picked mesh, which a short-circuit would skip.
    redraw = PickModelPoint(event) || redraw;
    if (redraw)
        view->Redraw();
}

void CtfIntegrationTool::OnKeyDown(const CqvToolEvent& event) {
    if (event.IsLogicalKey(kBackspaceKey)) {
        RemoveCurrentPair();
        CtfTool::OnKeyDown(event);
        Redraw();
    } else if (event.IsLogicalKey(kEnterKey)) {
        // Enter needs at least one complete pair; an anchor placement is baked by leaving the tool
        // instead.
        if (!m_sourcePoints.empty() && !m_targetPoints.empty())
            OnToolPropertyChanged(kApply);
        CtfTool::OnKeyDown(event);
    } else if (event.IsLogicalKey(kTabKey)) {
        m_usePairs = !m_usePairs;
        // Written to the record too, since OnButtonDown and OnToolPropertiesChanged read the mode
        // back from there and would otherwise undo the key.
        if (CtfkToolProperties* record = GetToolProperties(kIntegrationIndex))
            record->SetDynamicMode(m_usePairs);
        RefreshToolData(kIntegrationIndex);
        Redraw();
    } else if (event.IsCharKey('z', false)) {
        // Makes the model vertex under the cursor the reference point that PlaceAtAnchor
        // subtracts, kept both in world and in group coordinates.
        if (PickModelPoint(event) && m_pickedMesh != nullptr) {
            if (const CqvVertex* v = m_pickedMesh->GetVertex(m_snap.hit.GetElementIndex())) {
                const Vect local(v->x, v->y, v->z);
                m_referencePoint = m_pickedMesh->LocalToWorld(local);
                m_referencePointInGroup = m_pickedMesh->GetTransformParams().TransformPoint(local);
            }
            Redraw();
        }
    } else {
        CtfTool::OnKeyDown(event);
    }
}

// Expects a projection in view pixels with y upwards, which DrawInView sets up, and takes its
// circles from IconGeometry so that they match what PickIcon tests.
void CtfIntegrationTool::DrawIcons(CsgDrawContext& context) {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    const unsigned char colours[3][3] = {{255, 100, 100}, {100, 255, 100}, {100, 100, 255}};
    for (int icon = 1; icon <= 3; ++icon) {
        double x = 0, y = 0, r = 0;
        IconGeometry(context, icon, x, y, r);
        const unsigned char* c = colours[icon - 1];
        if (icon == m_hoveredIcon)
            glColor3ub(255, 255, 255);
        else
            glColor3ub(c[0], c[1], c[2]);
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < 32; ++k) {
            const double a = k * 2.0 * 3.14159265358979323846 / 32.0;
            glVertex2d(x + r * std::cos(a), y + r * std::sin(a));
        }
        glEnd();
    }
    glPopAttrib();
}

void CtfIntegrationTool::DrawInView(CqvView* pane) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(pane);
    if (view == nullptr || view->GetDrawContext() == nullptr || m_modelGroup == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    // The placement depends on a view's width and camera, so the active view alone decides it;
    // other views draw the group as it stands.
    if (view == GetActive3DView())
        UpdateGroupTransform(view);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT |
                 GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT);
    glLineWidth(1.0f);
    glDisable(GL_LIGHTING);
    const int count = static_cast<int>(std::min(m_sourcePoints.size(), m_targetPoints.size()));
    for (int i = 0; i < count; ++i) {
        if (i == m_currentPair)
            glColor3ub(255, 255, 0);
        else
            glColor3ub(255, 128, 0);
        const Vect a = SourceInWorld(i);
        const Vect b = m_targetPoints[static_cast<std::size_t>(i)].GetPosition();
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0x0F0F);
        glBegin(GL_LINES);
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
        glEnd();
        glDisable(GL_LINE_STIPPLE);
    }
    m_snap.DrawFeedback(context);
    // The model, translucent, in the record's colour.
    CtfkToolProperties* record = GetToolProperties(kIntegrationIndex);
    const CqvColor colour = record != nullptr ? record->GetColor() : CqvColor(255, 128, 128);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4ub(colour.red, colour.green, colour.blue, 127);
    for (int i = 0; i < m_modelGroup->GetChildCount(); ++i) {
        CsgTransformed* child = m_modelGroup->GetChild(i);
        glPushMatrix();
        // DrawLocal draws in the object's own coordinates, so its world matrix, which includes the
        // group's placement, is put on the stack first.
        glMultMatrixd(sgToGLMatrix(child->GetWorldMatrix()).data());
        child->DrawLocal(context, nullptr);
        glPopMatrix();
    }
    glPopAttrib();
    // The icons in the view's pixels.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The origin is at the lower left with one unit per pixel, the system that IconGeometry and
    // ToViewportPoint use.
    glOrtho(0, context.GetWidth(), 0, context.GetHeight(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    DrawIcons(context);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // The attributes pushed above leave out the matrix mode, so it is set back to the model view
    // by hand for whatever draws next.
    glMatrixMode(GL_MODELVIEW);
}
