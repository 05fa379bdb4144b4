/*
 * Splits a face of the selected mesh along a clicked path, or cuts a closed loop out of a face's
 * interior. A first click on a vertex or edge starts a path, clicks on a face add inner points,
 * and a second vertex or edge ends it and calls MakeSplit at once; a first click on a face starts
 * a loop instead, which Enter or a double click closes. UpdateHover finds the element under the
 * cursor and the Accepts methods decide whether it may come next, so a press acts only on an
 * accepted hover. Points are kept twice: local to the mesh for the kernel, in world space for
 * drawing and snapping.
 */
#include "tools/modelling/CtfSplitTool.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/CqvMapIterator.h"
#include "kernel/preferences/CtfkToolProperties.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgRuler.h"
#include "scene/objects/CsgScene.h"
#include "toolkit/core/CqvView.h"
#include "tools/core/CtfToolView.h"
#include "tools/modelling/tfModelingTool.h"

#include <GL/gl.h>

#include <cmath>

namespace {

const bool g_registered = CpfClassRegistry<CqvTool>::GetInstance().Register<CtfSplitTool>("CtfSplitTool");

using Vect = CtfTool::Vect;

// The coordinates are local to the mesh, so they must go through LocalToWorld before they are
// drawn.
Vect PositionOf(const CqvVertex* v) {
    return Vect(v->x, v->y, v->z);
}

bool FaceHolds(const CqvFace* face, const CqvVertex* vertex) {
    CqvCollection<CqvVertex*> corners;
    face->GetVertices(corners);
    for (int i = 0; i < corners.GetCount(); ++i)
        if (corners[i] == vertex)
            return true;
    return false;
}

// The null test matters: an edge with a face on one side only leaves the other pointer null, and a
// null face would otherwise match it.
bool FaceBorders(const CqvFace* face, const CqvEdge* edge) {
    CqvFace* a = nullptr;
    CqvFace* b = nullptr;
    edge->GetFaces(a, b);
    return face != nullptr && (a == face || b == face);
}

// An edge may store its ends in either order, so both are compared.
bool Joined(const CqvVertex* v, const CqvVertex* w) {
    CqvCollection<CqvEdge*> edges;
    v->GetEdges(edges);
    for (int i = 0; i < edges.GetCount(); ++i) {
        CqvVertex* a = nullptr;
        CqvVertex* b = nullptr;
        edges[i]->GetVertices(a, b);
        if ((a == v && b == w) || (a == w && b == v))
            return true;
    }
    return false;
}

bool IsEndOf(const CqvEdge* edge, const CqvVertex* v) {
    CqvVertex* a = nullptr;
    CqvVertex* b = nullptr;
    edge->GetVertices(a, b);
    return a == v || b == v;
}

bool ShareFace(const CqvVertex* v, const CqvVertex* w) {
    CqvCollection<CqvFace*> faces;
    v->GetFaces(faces);
    for (int i = 0; i < faces.GetCount(); ++i)
        if (FaceHolds(faces[i], w))
            return true;
    return false;
}

// A zero vector comes back unchanged instead of being divided by zero; the orientation tests then
// see a dot product of 0.
Vect Normalised(const Vect& v) {
    const double length = std::sqrt(v.Dot(v));
    return length > 0.0 ? v * (1.0 / length) : v;
}

// The list must not be empty, or the range would start at -1; the callers check the count first.
template <class T> void PopBack(CqvCollection<T>& list) {
    list.Erase(list.GetCount() - 1, list.GetCount());
}

// Compares exactly, so it catches the same snapped point clicked again but not two points that
// merely lie close together.
bool SamePoint(const Vect& a, const Vect& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

CtfSplitTool::CtfSplitTool() {
    (void)g_registered;
    SetPropertiesIndex(kToolType);
    SetDrawsInAllPanes(true);
    SetDrawsWhenInactive(true);
    m_snap.distanceSnapping = true;
    // Only a starting value: UpdateHover rewrites it from the tool properties each time.
    m_snap.centreMode = true;
    m_snap.useObjectAxes = true;
    m_snap.drawCross = true;
}

void CtfSplitTool::Activate() {
    // The search comes first because the instruction shown depends on whether a split object was
    // found.
    FindSplitObject();
    ShowAssistantTexts();
}

void CtfSplitTool::Deactivate() {
    m_splitObject = nullptr;
    // Drops the pointers to faces, edges and vertices, so none is kept while the mesh may change
    // under another tool.
    ClearSplitState();
    ClearHover();
    CtfTool::Deactivate();
}

void CtfSplitTool::Refresh() {
    FindSplitObject();
    ShowAssistantTexts();
}

// Takes the first selected mesh in the database's iteration order, rulers excluded, and leaves
// null when there is none. With two meshes selected only that first one can be split, since the
// Accepts methods refuse a hover on another object.
void CtfSplitTool::FindSplitObject() {
    m_splitObject = nullptr;
    CsgScene* scene = GetScene();
    CqvDatabase* db = scene != nullptr ? scene->GetEntityMap() : nullptr;
    if (db == nullptr)
        return;
    CqvMapIterator<CqvEntity*> it = db->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next()) {
        auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent());
        if (mesh != nullptr && dynamic_cast<CsgRuler*>(mesh) == nullptr && mesh->IsSelected()) {
            m_splitObject = mesh;
            return;
        }
    }
}

void CtfSplitTool::ShowAssistantTexts() {
    std::int32_t instruction = 8001032;
    // Tested before the point count because a loop has inner points too and would otherwise get
    // the text for a path.
    if (m_innerMode)
        instruction = 8001031;
    else if (m_innerPoints.GetCount() > 0)
        instruction = 8001030;
    else if (m_splitObject != nullptr)
        instruction = 8001029;
    tfmodel::ShowTexts(instruction, 8001028);
}

void CtfSplitTool::ClearHover() {
    m_hover = Hover();
    m_hoverValid = false;
}

// Forgets the path or loop but keeps m_splitObject, so the next one can start on the same mesh. It
// also resets m_justSplit, which is why MakeSplit sets that flag only after calling this.
void CtfSplitTool::ClearSplitState() {
    m_first = End();
    m_second = End();
    m_splitFace = nullptr;
    m_innerPoints.Clear();
    m_worldPoints.Clear();
    m_innerFaces.Clear();
    m_innerMode = false;
    m_innerFace = nullptr;
    m_justSplit = false;
}

// Decides whether a vertex may be the first or second end. Like the other two Accepts methods it
// reads m_hover, so UpdateHover must have filled in the object before the call. A loop takes no
// vertices.
bool CtfSplitTool::AcceptsVertex(CqvVertex* v) const {
    if (m_innerMode || (m_splitObject != nullptr && m_hover.object != m_splitObject))
        return false;
    if (m_splitFace != nullptr && !FaceHolds(m_splitFace, v))
        return false;
    if (m_first.vertex != nullptr) {
        if (v == m_first.vertex)
            return false;
        // With no face chosen yet the two ends must share one, as a split runs across a single
        // face.
        if (m_splitFace == nullptr && !ShareFace(v, m_first.vertex))
            return false;
    }
    if (m_first.edge != nullptr && m_splitFace == nullptr) {
        CqvFace* a = nullptr;
        CqvFace* b = nullptr;
        m_first.edge->GetFaces(a, b);
        // The first edge may border two faces, and the vertex may lie on either.
        if (!((a != nullptr && FaceHolds(a, v)) || (b != nullptr && FaceHolds(b, v))))
            return false;
    }
    // Without inner points the path is a straight line, and between joined vertices it would only
    // retrace an edge. On a square with corners 0 to 3 and a start at 0, corners 1 and 3 are
    // refused and 2 is accepted; once an inner point bends the path, 1 and 3 are accepted too.
    if (m_innerPoints.GetCount() == 0) {
        if (m_first.vertex != nullptr && Joined(v, m_first.vertex))
            return false;
        if (m_first.edge != nullptr && IsEndOf(m_first.edge, v))
            return false;
    }
    return true;
}

// Follows the rules for vertices, applied to the faces on both sides of the edge.
bool CtfSplitTool::AcceptsEdge(CqvEdge* e) const {
    if (m_innerMode || (m_splitObject != nullptr && m_hover.object != m_splitObject))
        return false;
    if (m_splitFace != nullptr && !FaceBorders(m_splitFace, e))
        return false;
    CqvFace* a = nullptr;
    CqvFace* b = nullptr;
    e->GetFaces(a, b);
    if (m_splitFace == nullptr) {
        if (m_first.edge != nullptr && !FaceBorders(a, m_first.edge) && !FaceBorders(b, m_first.edge))
            return false;
        if (m_first.vertex != nullptr && !(a != nullptr && FaceHolds(a, m_first.vertex)) &&
            !(b != nullptr && FaceHolds(b, m_first.vertex)))
            return false;
    }
    // A straight path from a point on this edge, or from one of its ends, would run along the edge
    // itself. With an inner point between, the path may even return to the edge it started on.
    if (m_innerPoints.GetCount() == 0) {
        if (e == m_first.edge)
            return false;
        if (m_first.vertex != nullptr && IsEndOf(e, m_first.vertex))
            return false;
    }
    return true;
}

bool CtfSplitTool::AcceptsFace(CqvFace* f) const {
    if (m_splitFace != nullptr && f != m_splitFace)
        return false;
    // Checks against all inner points, not just the last, so neither a path nor a loop can visit
    // the same point twice.
    for (int i = 0; i < m_innerPoints.GetCount(); ++i)
        if (SamePoint(m_innerPoints[i], m_hover.point))
            return false;
    if (m_innerMode && f != m_innerFace)
        return false;
    if (m_splitObject != nullptr && m_hover.object != m_splitObject)
        return false;
    // The first inner point is what fixes the face, so until then each face that touches the first
    // end is a candidate.
    if (m_splitFace == nullptr) {
        if (m_first.edge != nullptr && !FaceBorders(f, m_first.edge))
            return false;
        if (m_first.vertex != nullptr && !FaceHolds(f, m_first.vertex))
            return false;
    }
    return true;
}

// Leaves its result in m_snap, where callers read the hit entity, kind and element index; the
// computed point itself is dropped here. The event's view is used without a test, so callers must
// have checked it for null.
void CtfSplitTool::SnapAt(const CqvToolEvent& event, CsgTransformed* preferred) {
    CsgDrawContext& context = *tfmodel::ViewOf(event)->GetDrawContext();
    Vect out;
    m_snap.ComputeSnap(context.ToViewportPoint(event.GetPosition()), context, out, preferred, nullptr, true);
}

void CtfSplitTool::OnMouseMove(const CqvToolEvent& event) {
    if (tfmodel::ViewOf(event) == nullptr)
        return;
    UpdateHover(event);
    CtfTool::OnMouseMove(event);
}

void CtfSplitTool::UpdateHover(const CqvToolEvent& event) {
    // Hover and candidates are rebuilt from nothing, so no pointer from an earlier move survives a
    // change to the mesh.
    ClearHover();
    m_snap.ClearCandidates();
    m_snap.ReadSnapSettings(kToolType);
    const CtfkToolProperties* record = GetToolProperties(kToolType);
    m_snap.centreMode = record != nullptr && record->GetCenterSnap();
    m_snap.referencePoints.clear();
    // The first and the latest point of the path serve as snapping references; with a single point
    // they are the same one, and the list gets it once.
    if (m_worldPoints.GetCount() > 0) {
        m_snap.referencePoints.push_back(m_worldPoints[0]);
        if (m_worldPoints.GetCount() > 1)
            m_snap.referencePoints.push_back(m_worldPoints[m_worldPoints.GetCount() - 1]);
        m_snap.SetReferencePoint(m_worldPoints[0]);
        m_snap.SetReferencePoint(m_worldPoints[m_worldPoints.GetCount() - 1]);
    }
    if (record != nullptr && record->GetSnapAxis())
        m_snap.SetAxes(m_splitObject);
    SnapAt(event, m_splitObject);
    const Vect snapPoint = m_snap.GetSnapPoint();
    auto* mesh = dynamic_cast<CsgMesh*>(m_snap.GetHitEntity());
    const int index = m_snap.GetHitElementIndex();
    // An unselected mesh never becomes a hover; a press on it selects it instead, through the
    // branch for invalid hovers in OnButtonDown.
    if (mesh != nullptr && mesh->IsSelected() && dynamic_cast<CsgRuler*>(mesh) == nullptr) {
        m_hover.object = mesh;
        switch (m_snap.GetHitKind()) {
        case CsgIntersectionElement::kVertex:
            m_hover.vertex = mesh->GetVertex(index);
            if (m_hover.vertex != nullptr) {
                // Taken from the vertex itself, so the point matches it exactly and needs no
                // conversion from world space, unlike the edge and face cases.
                m_hover.point = PositionOf(m_hover.vertex);
                m_hoverValid = AcceptsVertex(m_hover.vertex);
            }
            break;
        case CsgIntersectionElement::kEdge:
            m_hover.edge = mesh->GetEdge(index);
            m_hover.point = mesh->WorldToLocal(snapPoint);
            m_hoverValid = m_hover.edge != nullptr && AcceptsEdge(m_hover.edge);
            break;
        case CsgIntersectionElement::kFace:
            m_hover.face = mesh->GetFace(index);
            m_hover.point = mesh->WorldToLocal(snapPoint);
            m_hoverValid = m_hover.face != nullptr && AcceptsFace(m_hover.face);
            break;
        default:
            break;
        }
    }
    // A refused element is wiped completely, so m_hover.object is null below and the scene
    // highlights nothing.
    if (!m_hoverValid)
        ClearHover();
    if (CsgScene* scene = GetScene(); scene != nullptr)
        scene->SetHoveredObject(m_hover.object);
    RedrawAllViews();
}

// Does nothing until m_splitObject is set, so a press that starts a path or loop must assign the
// object first.
void CtfSplitTool::AddWorldPoint(const Vect& local) {
    if (m_splitObject != nullptr)
        m_worldPoints.Add(m_splitObject->LocalToWorld(local));
}

void CtfSplitTool::OnButtonDown(const CqvToolEvent& event) {
    if (tfmodel::ViewOf(event) == nullptr)
        return;
    // Found again here: an undo since the last move may have replaced the
    // hovered elements, and the window sends no move for a still cursor.
    UpdateHover(event);
    if (!m_hoverValid) {
        // Snaps again without preferring the split object, so that another object under the cursor
        // can be hit. Any hit drops the current path and becomes the selection, even a refused
        // element of the split object; a press on empty space keeps the path.
        SnapAt(event, nullptr);
        CsgTransformed* object = m_snap.GetHitEntity();
        CsgKernel* kernel = GetSceneKernel();
        if (object != nullptr && kernel != nullptr) {
            ClearSplitState();
            kernel->NewTransformedSelection(object);
            FindSplitObject();
            RedrawAllViews();
            m_snap.Reset();
            m_snap.ClearCandidates();
        }
        ShowAssistantTexts();
        return;
    }
    m_justSplit = false;
    const Hover hover = m_hover;
    if (m_innerMode) {
        if (hover.face == m_innerFace && hover.object == m_splitObject &&
            (m_innerPoints.GetCount() == 0 ||
             !SamePoint(m_innerPoints[m_innerPoints.GetCount() - 1], hover.point))) {
            m_innerPoints.Add(hover.point);
            AddWorldPoint(hover.point);
            m_innerFaces.Add(hover.face);
        }
    } else if (hover.vertex != nullptr || hover.edge != nullptr) {
        End end;
        end.vertex = hover.vertex;
        end.edge = hover.edge;
        end.point = hover.point;
        // The first accepted vertex or edge starts the path and fixes the object; the next one
        // ends it, and the split follows within the same press.
        if (m_first.IsSet()) {
            if (hover.object == m_splitObject)
                m_second = end;
        } else {
            m_splitObject = hover.object;
            m_first = end;
        }
        AddWorldPoint(hover.point);
    } else if (hover.face != nullptr) {
        if (m_first.IsSet()) {
            // From here on the Accepts methods allow only this face and its border, until the
            // split or until Backspace removes the last inner point.
            if (m_splitFace == nullptr)
                m_splitFace = hover.face;
            if (hover.face == m_splitFace && hover.object == m_splitObject &&
                (m_innerPoints.GetCount() == 0 ||
                 !SamePoint(m_innerPoints[m_innerPoints.GetCount() - 1], hover.point))) {
                m_innerPoints.Add(hover.point);
                AddWorldPoint(hover.point);
            }
        } else {
            m_innerMode = true;
            m_splitObject = hover.object;
            m_innerFace = hover.face;
            // The face is stored once per inner point, so both lists keep the same length and
            // Backspace can shorten them together.
            m_innerFaces.Clear();
            m_innerFaces.Add(hover.face);
            m_innerPoints.Add(hover.point);
            AddWorldPoint(hover.point);
        }
    }
    if (m_first.IsSet() && m_second.IsSet())
        MakeSplit(event);
    // The state changed under a cursor that may not move before the next
    // press, and a split may have replaced the hovered elements.
    UpdateHover(event);
    ShowAssistantTexts();
}

// Works on copies of the ends and inner points, because putting the path in order may swap them.
// m_splitFace is null for a path without inner points.
void CtfSplitTool::MakeSplit(const CqvToolEvent& event) {
    CsgKernel* kernel = GetSceneKernel();
    if (kernel == nullptr || m_splitObject == nullptr)
        return;
    CqvCollection<Vect> inner = m_innerPoints;
    End start = m_first;
    End end = m_second;
    if (inner.GetCount() > 0 && m_splitFace != nullptr) {
        const Vect s = start.vertex != nullptr ? PositionOf(start.vertex) : start.point;
        const Vect e = end.vertex != nullptr ? PositionOf(end.vertex) : end.point;
        // The turn at the first inner point is compared with the face normal, and a path that
        // turns the other way is handed over backwards. With normal (0,0,1), start (0,0,0), inner
        // point (1,1,0) and end (2,0,0), the cross product points along -z, so the path becomes
        // (2,0,0), (1,1,0), (0,0,0).
        const Vect n = Normalised((inner[0] - s).Cross(e - inner[0]));
        if (n.Dot(m_splitFace->GetNormal()) < 0.0) {
            CqvCollection<Vect> reversed;
            for (int i = inner.GetCount() - 1; i >= 0; --i)
                reversed.Add(inner[i]);
            inner = reversed;
            std::swap(start, end);
        }
    }
    // The overload depends on what each end is: an edge needs the point at which to divide it, a
    // vertex already has its place.
    if (start.edge != nullptr && end.edge != nullptr)
        kernel->Split(m_splitObject, m_splitFace, start.edge, start.point, end.edge, end.point, inner);
    else if (start.edge != nullptr)
        kernel->Split(m_splitObject, m_splitFace, start.edge, start.point, end.vertex, inner);
    else if (end.edge != nullptr)
        kernel->Split(m_splitObject, m_splitFace, start.vertex, end.edge, end.point, inner);
    else
        kernel->Split(m_splitObject, m_splitFace, start.vertex, end.vertex, inner);
    // The split may have replaced the elements these pointers name, so they go before anything
    // else is read.
    ClearSplitState();
    m_justSplit = true;
    m_snap.ClearCandidates();
    const CtfkToolProperties* record = GetToolProperties(kToolType);
    // With auto repeat the vertex under the cursor, typically the one the split just ended at,
    // becomes the start of the next path, so cuts can be chained with one click each. Without a
    // vertex there the next click starts afresh.
    if (record != nullptr && record->GetAutoRepeat()) {
        m_snap.targetMask = CsgIntersectionElement::kVertex;
        SnapAt(event, m_splitObject);
        if (m_snap.GetHitKind() == CsgIntersectionElement::kVertex) {
            auto* mesh = dynamic_cast<CsgMesh*>(m_snap.GetHitEntity());
            CqvVertex* v = mesh != nullptr ? mesh->GetVertex(m_snap.GetHitElementIndex()) : nullptr;
            if (v != nullptr) {
                m_splitObject = mesh;
                m_first.vertex = v;
                m_first.point = PositionOf(v);
                AddWorldPoint(m_first.point);
            }
        }
    }
    RedrawAllViews();
}

// Closes the loop, which needs at least three points; with fewer it returns and the loop stays
// open.
void CtfSplitTool::CutInnerFace() {
    CsgKernel* kernel = GetSceneKernel();
    if (!m_innerMode || m_innerPoints.GetCount() < 3 || kernel == nullptr || m_splitObject == nullptr)
        return;
    const Vect& p0 = m_innerPoints[0];
    const Vect& p1 = m_innerPoints[1];
    const Vect& p2 = m_innerPoints[2];
    // The turn of the first three points decides the direction. With normal (0,0,1), the points
    // (0,0,0), (1,0,0), (1,1,0) are passed as they are, while (0,0,0), (0,1,0), (1,1,0) turn the
    // other way and are reversed. Three points in a line give 0 and stay in order.
    const Vect n = Normalised((p1 - p0).Cross(p2 - p1));
    if (m_innerFaces.GetCount() > 0 && n.Dot(m_innerFaces[0]->GetNormal()) >= 0.0) {
        kernel->CutFaces(m_splitObject, m_innerFaces, m_innerPoints);
    } else {
        CqvCollection<Vect> reversed;
        for (int i = m_innerPoints.GetCount() - 1; i >= 0; --i)
            reversed.Add(m_innerPoints[i]);
        kernel->CutFaces(m_splitObject, m_innerFaces, reversed);
    }
    // Only the loop is cleared; the split object stays, so another loop can start on it.
    m_innerPoints.Clear();
    m_worldPoints.Clear();
    m_innerFaces.Clear();
    m_innerMode = false;
    m_innerFace = nullptr;
    m_snap.ClearCandidates();
}

// Closes a loop with the points placed so far and adds none itself. Right after a split it acts as
// a further press on the hovered vertex, which starts the next path there.
void CtfSplitTool::OnDoubleClick(const CqvToolEvent& event) {
    if (tfmodel::ViewOf(event) == nullptr)
        return;
    if (m_innerMode && m_innerPoints.GetCount() > 2) {
        CutInnerFace();
        RedrawAllViews();
    } else if (m_justSplit && m_hoverValid && m_hover.vertex != nullptr) {
        OnButtonDown(event);
    }
    m_justSplit = false;
}

void CtfSplitTool::OnKeyDown(const CqvToolEvent& event) {
    if (tfmodel::ViewOf(event) == nullptr) {
        CtfTool::OnKeyDown(event);
        return;
    }
    if (event.IsLogicalKey(tfmodel::kShiftKey)) {
        // Shift reaches the base class unless the last snap hit a face and there are no snap
        // candidates.
        if (!(m_snap.GetHitKind() == CsgIntersectionElement::kFace && !m_snap.HasCandidates()))
            CtfTool::OnKeyDown(event);
    } else if (event.IsLogicalKey(tfmodel::kEnterKey)) {
        if (m_innerMode && m_innerPoints.GetCount() > 2) {
            // Enter cuts an open loop, or, when the path starts on an edge, divides that edge at
            // the clicked point without needing a second end.
            CutInnerFace();
        } else if (!m_innerMode && m_first.edge != nullptr && m_splitObject != nullptr) {
            if (CsgKernel* kernel = GetSceneKernel(); kernel != nullptr)
                kernel->SplitEdge(m_splitObject, m_first.edge, m_first.point);
            ClearSplitState();
        }
        ShowAssistantTexts();
        CtfTool::OnKeyDown(event);
    } else if (event.IsLogicalKey(tfmodel::kBackspaceKey)) {
        // With no inner point left to take back, Backspace gives up the first end and returns to
        // the selected mesh. At most one world point remains then, since a second end splits at
        // once.
        if (m_innerPoints.GetCount() == 0) {
            m_first = End();
            m_second = End();
            m_splitFace = nullptr;
            if (m_worldPoints.GetCount() > 0)
                PopBack(m_worldPoints);
            RedrawAllViews();
            FindSplitObject();
            ShowAssistantTexts();
            return;
        }
        PopBack(m_innerPoints);
        if (m_worldPoints.GetCount() > 0)
            PopBack(m_worldPoints);
        if (m_innerFaces.GetCount() > 0)
            PopBack(m_innerFaces);
        // Without inner points the face is open again: a path keeps its first end and may continue
        // into another face, while a loop ends altogether.
        if (m_innerPoints.GetCount() == 0) {
            m_splitFace = nullptr;
            m_innerMode = false;
            m_innerFace = nullptr;
        }
        ShowAssistantTexts();
        CtfTool::OnKeyDown(event);
    } else {
        CtfTool::OnKeyDown(event);
    }
    RedrawAllViews();
}

void CtfSplitTool::DrawInView(CqvView* view) {
    CtfTool::DrawInView(view);
    auto* toolView = dynamic_cast<CtfToolView*>(view);
    CsgDrawContext* context = toolView != nullptr ? toolView->GetDrawContext() : nullptr;
    if (context == nullptr)
        return;
    unsigned char rgb[3] = {255, 255, 0};
    GetColorPreference("TF-ToolColor", rgb);
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT | GL_POINT_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glLineWidth(static_cast<float>(context->GetLineWidth()));
    glPointSize(3.0f);
    glColor3ub(rgb[0], rgb[1], rgb[2]);
    DrawSnapCentre();
    DrawSelectedVertices();
    glPointSize(3.0f);
    const int count = m_worldPoints.GetCount();
    if (count > 0) {
        glBegin(GL_POINTS);
        glVertex3d(m_worldPoints[0].x, m_worldPoints[0].y, m_worldPoints[0].z);
        glEnd();
        // GL_LINES reads vertices in pairs, so each inner corner is sent twice. A loop with points
        // A and B and the hover at C draws AB, BC and CA, the last showing how it would close; a
        // path draws no closing line.
        glBegin(GL_LINES);
        for (int i = 1; i < count; ++i) {
            glVertex3d(m_worldPoints[i - 1].x, m_worldPoints[i - 1].y, m_worldPoints[i - 1].z);
            glVertex3d(m_worldPoints[i].x, m_worldPoints[i].y, m_worldPoints[i].z);
        }
        const Vect& last = m_worldPoints[count - 1];
        if (m_hoverValid && m_hover.object != nullptr) {
            const Vect hover = m_hover.object->LocalToWorld(m_hover.point);
            glVertex3d(last.x, last.y, last.z);
            glVertex3d(hover.x, hover.y, hover.z);
            if (m_innerMode) {
                glVertex3d(hover.x, hover.y, hover.z);
                glVertex3d(m_worldPoints[0].x, m_worldPoints[0].y, m_worldPoints[0].z);
            }
        } else if (m_innerMode) {
            glVertex3d(last.x, last.y, last.z);
            glVertex3d(m_worldPoints[0].x, m_worldPoints[0].y, m_worldPoints[0].z);
        }
        glEnd();
    }
    glLineWidth(static_cast<float>(context->GetLineWidth()));
    glPointSize(1.0f);
    DrawFaces(*context, rgb);
    glPopAttrib();
}

// Marks the middle of the face or edge last hit on the split object while centre snapping is on,
// whether or not the hover was accepted.
void CtfSplitTool::DrawSnapCentre() {
    const CtfkToolProperties* record = GetToolProperties(kToolType);
    if (record == nullptr || !record->GetCenterSnap() || m_splitObject == nullptr || !m_splitObject->IsVisible() ||
        m_snap.GetHitEntity() != m_splitObject)
        return;
    Vect centre;
    if (m_snap.GetHitKind() == CsgIntersectionElement::kFace) {
        // Looked up by index at each draw, so an element that no longer exists gives null and the
        // marker is skipped.
        const CqvFace* face = m_splitObject->GetFace(m_snap.GetHitElementIndex());
        if (face == nullptr)
            return;
        centre = face->GetCentroid();
    } else if (m_snap.GetHitKind() == CsgIntersectionElement::kEdge) {
        const CqvEdge* edge = m_splitObject->GetEdge(m_snap.GetHitElementIndex());
        CqvVertex* a = nullptr;
        CqvVertex* b = nullptr;
        if (edge == nullptr)
            return;
        edge->GetVertices(a, b);
        if (a == nullptr || b == nullptr)
            return;
        // The midpoint of the edge: ends at (0,0,0) and (4,2,0) give (2,1,0).
        centre = (PositionOf(a) + PositionOf(b)) * 0.5;
    } else {
        return;
    }
    const Vect world = m_splitObject->LocalToWorld(centre);
    glPointSize(5.0f);
    glBegin(GL_POINTS);
    glVertex3d(world.x, world.y, world.z);
    glEnd();
}

// Covers all selected visible meshes, rulers included, not just the split object.
void CtfSplitTool::DrawSelectedVertices() {
    CsgScene* scene = GetScene();
    CqvDatabase* db = scene != nullptr ? scene->GetEntityMap() : nullptr;
    if (db == nullptr)
        return;
    glPointSize(3.0f);
    CqvMapIterator<CqvEntity*> it = db->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next()) {
        auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent());
        if (mesh == nullptr || !mesh->IsSelected() || !mesh->IsVisible())
            continue;
        glBegin(GL_POINTS);
        CqvEntityList<CqvVertex>& vertices = mesh->GetVertices();
        for (int i = 0; i < vertices.GetCount(); ++i) {
            const Vect p = mesh->LocalToWorld(PositionOf(vertices[i]));
            glVertex3d(p.x, p.y, p.z);
        }
        glEnd();
    }
}

// Tints the faces in which the path can go on: the fixed face of a loop or path, otherwise the
// faces around the first end. Nothing is tinted before the first click.
void CtfSplitTool::DrawFaces(CsgDrawContext& context, const unsigned char rgb[3]) {
    if (m_splitObject == nullptr)
        return;
    CqvCollection<CqvFace*> faces;
    if (m_innerMode && m_innerFace != nullptr) {
        faces.Add(m_innerFace);
    } else if (m_splitFace != nullptr) {
        faces.Add(m_splitFace);
    } else if (m_first.edge != nullptr) {
        CqvFace* a = nullptr;
        CqvFace* b = nullptr;
        m_first.edge->GetFaces(a, b);
        for (CqvFace* f : {a, b})
            if (f != nullptr)
                faces.Add(f);
    } else if (m_first.vertex != nullptr) {
        m_first.vertex->GetFaces(faces);
    }
    // A loop accepts neither edges nor vertices, so its face gets no outline.
    const bool outline = !m_innerMode;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Alpha 50 of 255 is about 20 percent, so the mesh stays visible through the tint.
    glColor4ub(rgb[0], rgb[1], rgb[2], 50);
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvCollection<CqvVertex*> corners;
        faces[i]->GetVertices(corners);
        glBegin(GL_POLYGON);
        for (int k = 0; k < corners.GetCount(); ++k) {
            const Vect p = m_splitObject->LocalToWorld(PositionOf(corners[k]));
            glVertex3d(p.x, p.y, p.z);
        }
        glEnd();
        if (!outline)
            continue;
        // The edges of the face, but not those at the first end.
        CqvCollection<CqvEdge*> edges;
        faces[i]->GetEdges(edges);
        glPointSize(static_cast<float>(context.GetSelectedPointSize()));
        for (int k = 0; k < edges.GetCount(); ++k) {
            CqvEdge* e = edges[k];
            if (e == m_first.edge || (m_first.vertex != nullptr && IsEndOf(e, m_first.vertex)))
                continue;
            CqvVertex* a = nullptr;
            CqvVertex* b = nullptr;
            e->GetVertices(a, b);
            const Vect pa = m_splitObject->LocalToWorld(PositionOf(a));
            const Vect pb = m_splitObject->LocalToWorld(PositionOf(b));
            glBegin(GL_LINES);
            glVertex3d(pa.x, pa.y, pa.z);
            glVertex3d(pb.x, pb.y, pb.z);
            glEnd();
            glBegin(GL_POINTS);
            for (const CqvVertex* v : {a, b}) {
                // The ends of the first edge get no dot, matching AcceptsVertex, which refuses
                // them for a straight path.
                if (m_first.edge != nullptr && IsEndOf(m_first.edge, v))
                    continue;
                const Vect pv = m_splitObject->LocalToWorld(PositionOf(v));
                glVertex3d(pv.x, pv.y, pv.z);
            }
            glEnd();
        }
    }
}
