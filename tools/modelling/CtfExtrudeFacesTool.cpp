/*
 * Keeps one extrusion open between mouse events and recomputes it from a saved starting shape
 * whenever the size or scale changes. BeginExtrusion opens the kernel's action group, extrudes
 * slightly, and records the moved vertices with their positions and directions. ApplyExtrusion
 * places those vertices from that record, for drags and typed values alike. CloseExtrusion reports
 * the total move and ends the group, so each successful BeginExtrusion has to be followed by it.
 * Validate wraps the closing and returns the values to neutral, while m_dragged tells OnButtonUp
 * whether a release ends a drag or is a selecting click.
 */
#include "tools/modelling/CtfExtrudeFacesTool.h"

#include "kernel/preferences/CtfkToolProperties.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "tools/modelling/tfModelingTool.h"

#include <cmath>
#include <cstdlib>

namespace {

const bool g_registered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfExtrudeFacesTool>("CtfExtrudeFacesTool");

// The kernel extrudes by this distance before the base positions are read, so a size of 0 still
// leaves the faces this far out.
constexpr double kKernelDistance = 0.001;
// Half width of the neutral band on each axis: a total offset between -40 and 40 leaves the scale
// at 1 or the size at 0.
constexpr int kDeadZone = 40;

} // namespace

CtfExtrudeFacesTool::CtfExtrudeFacesTool() {
    (void)g_registered;
    SetPropertiesIndex(kToolType);
    m_3DSnap.targetMask = Ctf3DSnapEvent::kFaces;
    m_3DSnap.drawHitHighlight = true;
}

bool CtfExtrudeFacesTool::HasSelectedFaces() const {
    if (m_mesh == nullptr)
        return false;
    CqvCollection<CqvFace*> faces;
    m_mesh->GetSelectedFaces(faces);
    return faces.GetCount() > 0;
}

std::int32_t CtfExtrudeFacesTool::GetCursor(const CqvToolEvent&) {
    return HasSelectedFaces() ? kCursor : -1;
}

void CtfExtrudeFacesTool::OnButtonDown(const CqvToolEvent&) {
    m_dragged = false;
}

// A finished drag adds its offset to m_dragOffset, so the next drag carries on from the values
// reached. After a vertical offset of 100, a new drag of 20 counts as 120.
void CtfExtrudeFacesTool::OnButtonUp(const CqvToolEvent& event) {
    if (m_dragged) {
        m_dragged = false;
        const CqvPoint p = event.GetPressPosition();
        const CqvPoint q = event.GetPosition();
        m_dragOffset.x += p.x - q.x;
        m_dragOffset.y += p.y - q.y;
        if (m_extruding && m_mesh != nullptr) {
            m_mesh->SetGeometryChanged();
            RedrawAllViews();
        }
    } else {
        SelectAt(event);
    }
    ShowAssistantTexts();
}

void CtfExtrudeFacesTool::SelectAt(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = tfmodel::ViewOf(event);
    if (view == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    m_3DSnap.targetMask = Ctf3DSnapEvent::kFaces;
    Vect point;
    const bool found =
        m_3DSnap.ComputeSnap(context.ToViewportPoint(event.GetPosition()), context, point, nullptr, nullptr, false);
    if (const CtfkToolProperties* record = GetToolProperties(kToolType); record != nullptr) {
        m_size = record->GetExtrudeSize();
        m_scale = record->GetExtrudeScale();
    }
    const bool shift = (event.GetFlags() & CqvToolEvent::kShift) != 0;
    // The hit must be a face of a CsgMesh; anything else leaves face null and is handled as a
    // click beside the faces.
    auto* mesh = found && m_3DSnap.GetHitKind() == Ctf3DSnapEvent::kFaces ? dynamic_cast<CsgMesh*>(m_3DSnap.hitEntity)
                                                                           : nullptr;
    CqvFace* face = mesh != nullptr ? mesh->GetFace(m_3DSnap.GetHitElementIndex()) : nullptr;
    if (face != nullptr) {
        // The old mesh is validated while m_mesh still points to it, because the closing move is
        // read from that mesh's vertices.
        if (mesh != m_mesh) {
            if (m_mesh != nullptr) {
                Validate();
                m_mesh->ClearSelection();
                m_mesh->SetGeometryChanged();
            }
            m_mesh = mesh;
            m_lastFace = nullptr;
        }
        // A face already selected changes nothing, even without Shift, so the open extrusion goes
        // on.
        if (face->selected)
            return;
        if (!shift)
            m_mesh->ClearSelection();
        m_mesh->SetFaceSelected(m_mesh->IndexOfFace(face), true);
        // Another face ends the open extrusion. Closing works from the saved vertex indices, so
        // the selection may already have changed here.
        if (face != m_lastFace)
            Validate();
        m_lastFace = face;
        m_mesh->SetGeometryChanged();
        RedrawAllViews();
        return;
    }
    if (m_mesh != nullptr) {
        if (!shift)
            m_mesh->ClearSelection();
        m_mesh->SetGeometryChanged();
        RedrawAllViews();
    }
}

void CtfExtrudeFacesTool::OnDoubleClick(const CqvToolEvent&) {
    Validate();
}

void CtfExtrudeFacesTool::OnKeyDown(const CqvToolEvent& event) {
    if (event.IsLogicalKey(tfmodel::kEnterKey))
        Validate();
}

void CtfExtrudeFacesTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = tfmodel::ViewOf(event);
    if (view == nullptr || m_mesh == nullptr)
        return;
    const CqvPoint p = event.GetPressPosition();
    const CqvPoint q = event.GetPosition();
    const int dx = p.x - q.x;
    const int dy = p.y - q.y;
    // Up to 4 in both directions is still a click: m_dragged stays false and OnButtonUp selects
    // instead.
    if (std::abs(dx) <= 4 && std::abs(dy) <= 4)
        return;
    if (!m_extruding) {
        m_startPosition = p;
        BeginExtrusion();
    }
    m_dragged = true;
    // Nothing selected (or nothing left selected by the kernel): no values either.
    if (!m_extruding)
        return;
    const double w = view->GetWidth();
    const double h = view->GetHeight();
    const int horizontal = dx + m_dragOffset.x;
    const int vertical = dy + m_dragOffset.y;
    double s = 1.0;
    // Both branches start at 1 on the edge of the band, so the scale doesn't jump. With a width of
    // 1000, an offset of 140 gives 100 / 100 + 1 = 2, and -290 gives -250 / 500 + 1 = 0.5. Growing
    // is five times as fast as shrinking.
    if (horizontal >= kDeadZone)
        s = (horizontal - kDeadZone) / (0.1 * w) + 1.0;
    else if (horizontal <= -kDeadZone)
        s = (horizontal + kDeadZone) / (0.5 * w) + 1.0;
    // A negative scale would turn the faces over through their centre.
    if (s <= 0.0)
        s = 0.0;
    double d = 0.0;
    // With a height of 800, an offset of 240 gives 2 * 200 / 800 = 0.5.
    if (vertical >= kDeadZone)
        d = 2.0 * (vertical - kDeadZone) / h;
    else if (vertical <= -kDeadZone)
        d = 2.0 * (vertical + kDeadZone) / h;
    // Enlarging excludes an inward push; the size is held at 0 while the scale is above 1.
    if (s > 1.0 && d < 0.0)
        d = 0.0;
    if (d < 0.0 && s == 1.0)
        s = 0.9999999;
    m_size = d;
    m_scale = s;
    ApplyExtrusion(d, s);
    m_mesh->SetGeometryChanged();
    WriteRecord();
    RedrawAllViews();
}

void CtfExtrudeFacesTool::Activate() {
    m_mesh = nullptr;
    m_lastFace = nullptr;
    m_size = 0.0;
    m_scale = 1.0;
    m_dragOffset = CqvPoint(0, 0);
    WriteRecord();
    m_extruding = false;
    m_dragged = false;
    CtfTool::Activate();
}

// The group must not stay open once the tool is left. The values are not reset here, since
// Activate does that.
void CtfExtrudeFacesTool::Deactivate() {
    if (m_extruding) {
        CloseExtrusion();
        if (m_mesh != nullptr)
            m_mesh->SetGeometryChanged();
    }
    CtfTool::Deactivate();
}

// Validate comes first: with m_mesh already null, the kernel would not receive the vertex moves.
void CtfExtrudeFacesTool::Refresh() {
    Validate();
    m_mesh = nullptr;
    m_lastFace = nullptr;
    ShowAssistantTexts();
}

void CtfExtrudeFacesTool::GetSnapPoint(Vect& out) {
    out = m_3DSnap.GetHitPosition();
}

void CtfExtrudeFacesTool::OnToolPropertiesChanged() {
    if (m_mesh == nullptr)
        return;
    const CtfkToolProperties* record = GetToolProperties(kToolType);
    if (record == nullptr)
        return;
    m_size = record->GetExtrudeSize();
    m_scale = record->GetExtrudeScale();
    if (!m_extruding)
        BeginExtrusion();
    // Typed values replace the current ones instead of adding to them, and nothing moves if no
    // extrusion could be opened.
    ApplyExtrusion(m_size, m_scale);
    m_mesh->SetGeometryChanged();
    RedrawAllViews();
}

void CtfExtrudeFacesTool::ShowAssistantTexts() {
    tfmodel::ShowTexts(HasSelectedFaces() ? 8001062 : 8001061, 8001060);
}

void CtfExtrudeFacesTool::BeginExtrusion() {
    CsgKernel* kernel = GetSceneKernel();
    if (m_extruding || m_mesh == nullptr || kernel == nullptr || !HasSelectedFaces())
        return;
    m_extruding = true;
    // The group opens before Extrude so that the extrusion and the later MoveVertices belong
    // together.
    kernel->BeginActionGroup("");
    kernel->Extrude(m_mesh, kKernelDistance);
    m_basePositions.Clear();
    m_baseIndices.Clear();
    CqvCollection<CqvVertex*> vertices;
    m_mesh->GetVerticesOfSelectedFaces(vertices);
    for (int i = 0; i < vertices.GetCount(); ++i) {
        m_basePositions.Add(Vect(vertices[i]->x, vertices[i]->y, vertices[i]->z));
        m_baseIndices.Add(m_mesh->IndexOfVertex(vertices[i]));
    }
    // The directions come from the faces as the kernel left them: read again
    // while the vertices move, they would tilt with every vertex already moved.
    m_baseDirections.Clear();
    for (int i = 0; i < vertices.GetCount(); ++i) {
        CqvCollection<CqvFace*> around;
        vertices[i]->GetFaces(around);
        Vect n;
        // Sums the normals of the selected faces around the vertex. On a cube edge between two
        // selected faces, (1,0,0) and (0,1,0) give (0.707,0.707,0) after normalising.
        for (int k = 0; k < around.GetCount(); ++k) {
            Vect fn;
            if (around[k]->selected && m_mesh->GetFaceNormal(around[k], fn))
                n = n + fn;
        }
        const double length = std::sqrt(n.Dot(n));
        // Opposite normals cancel out: such a vertex is only scaled.
        m_baseDirections.Add(length < 1e-10 ? Vect() : n * (1.0 / length));
    }
    // The selection is tested again because Extrude may have changed it. With nothing to move, the
    // group is closed at once.
    if (vertices.GetCount() == 0 || !HasSelectedFaces()) {
        kernel->EndActionGroup();
        m_extruding = false;
    }
}

// Works from the base positions, so repeated calls don't accumulate. A vertex at (2,0,0) with its
// centre at the origin, direction (0,0,1), scale 1.5 and size 3 goes to (3,0,3).
void CtfExtrudeFacesTool::ApplyExtrusion(double size, double scale) {
    if (m_mesh == nullptr || !HasSelectedFaces())
        return;
    // A scale of 0 would put the vertices' offsets from the centre on one point; 0.001 keeps them
    // apart.
    if (scale == 0.0)
        scale = 0.001;
    const int count = m_basePositions.GetCount();
    if (count == 0)
        return;
    Vect centre;
    for (int i = 0; i < count; ++i)
        centre = centre + m_basePositions[i];
    centre = centre * (1.0 / count);
    for (int i = 0; i < count; ++i) {
        CqvVertex* v = m_mesh->GetVertex(m_baseIndices[i]);
        if (v == nullptr)
            continue;
        const Vect& o = m_basePositions[i];
        const Vect moved = o + (o - centre) * (scale - 1.0) + m_baseDirections[i] * size;
        v->x = moved.x;
        v->y = moved.y;
        v->z = moved.z;
    }
}

void CtfExtrudeFacesTool::CloseExtrusion() {
    CsgKernel* kernel = GetSceneKernel();
    m_extruding = false;
    if (kernel == nullptr)
        return;
    if (m_mesh != nullptr && m_baseIndices.GetCount() > 0) {
        CqvCollection<Vect> now;
        for (int i = 0; i < m_baseIndices.GetCount(); ++i) {
            const CqvVertex* v = m_mesh->GetVertex(m_baseIndices[i]);
            // A vertex that is no longer found is reported at its base position, which means no
            // move.
            now.Add(v != nullptr ? Vect(v->x, v->y, v->z) : m_basePositions[i]);
        }
        // The vertices were moved directly during the drag; this call gives the kernel their old
        // and new positions before the group ends.
        kernel->MoveVertices(m_mesh, m_baseIndices, m_basePositions, now);
    }
    kernel->EndActionGroup();
    m_basePositions.Clear();
    m_baseIndices.Clear();
    m_baseDirections.Clear();
}

// Does nothing without an open extrusion, so callers need not test first.
void CtfExtrudeFacesTool::Validate() {
    if (!m_extruding)
        return;
    CloseExtrusion();
    if (m_mesh != nullptr)
        m_mesh->SetGeometryChanged();
    m_size = 0.0;
    m_scale = 1.0;
    // Without this, the next drag would start from the offset of the extrusion just closed.
    m_dragOffset = CqvPoint(0, 0);
    WriteRecord();
}

void CtfExtrudeFacesTool::WriteRecord() {
    if (CtfkToolProperties* record = GetToolProperties(kToolType); record != nullptr) {
        record->SetExtrudeSize(m_size);
        record->SetExtrudeScale(m_scale);
    }
    RefreshToolData(kToolType);
}
