/*
 * Drags a grabbed point of one object onto a target picked in the scene. Activate fixes the
 * object, a plain move picks the grab point and the vertices that go with it, and a press freezes
 * both. Each drag event finds a target, shifts the geometry for one redraw and shifts it back, so
 * the scene holds the start positions between events. The release hands the total offset to the
 * kernel, which makes the lasting change. The steps share the grab point, the target point and the
 * hover flag, so a press without a valid hover leads to nothing.
 */
#include "tools/modelling/CtfSnapTool.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgManipTransformLink.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgTransformTarget.h"
#include "toolkit/core/CqvView.h"
#include "tools/modelling/tfModelingTool.h"

#include <GL/gl.h>

namespace {

using Vect = CtfTool::Vect;

// Pick modes of the scene and the objects.
constexpr int kPickFaces = 4;
constexpr int kPickEdges = 5;
constexpr int kPickVertices = 6;
constexpr int kPickObjects = 0;
constexpr int kPickPivots = 8;

int PickModeOf(std::int32_t selectionMode) {
    switch (selectionMode) {
    case CsgScene::kVertexMode:
        return kPickVertices;
    case CsgScene::kEdgeMode:
        return kPickEdges;
    case CsgScene::kFaceMode:
        return kPickFaces;
    case CsgScene::kPivotMode:
        return kPickPivots;
    default:
        return kPickObjects;
    }
}

// In these modes the grab is resolved to mesh vertices. Object and pivot modes leave the vertex
// list empty.
bool IsComponentMode(std::int32_t mode) {
    return mode == CsgScene::kVertexMode || mode == CsgScene::kEdgeMode || mode == CsgScene::kFaceMode;
}

std::int32_t SelectionMode() {
    CsgScene* scene = GetScene();
    return scene != nullptr ? scene->GetSelectionMode() : CsgScene::kObjectMode;
}

} // namespace

CtfSnapTool::CtfSnapTool() {
    SetPropertiesIndex(kToolType);
}

std::int32_t CtfSnapTool::GetCursor(const CqvToolEvent&) {
    return m_cursor;
}

// Keeps the object and the grab point. Setting the target onto the grab point makes the pending
// offset zero, so no old move can be committed.
void CtfSnapTool::Clear() {
    m_dragging = false;
    m_hoverValid = false;
    m_vertices.Clear();
    m_targetKind = kNoTarget;
    m_targetPoint = m_grabPoint;
    m_cursor = -1;
}

void CtfSnapTool::Activate() {
    Clear();
    m_object = nullptr;
    if (CsgScene* scene = GetScene(); scene != nullptr) {
        CqvCollection<CqvEntity*> selected;
        scene->GetSelectedEntities(selected);
        // The first selected entity that has a transform is taken and the others are ignored. The
        // pointer is not looked up again until the next activation.
        for (int i = 0; i < selected.GetCount() && m_object == nullptr; ++i)
            m_object = dynamic_cast<CsgTransformed*>(selected[i]);
    }
    CtfTool::Activate();
}

void CtfSnapTool::Deactivate() {
    Clear();
    m_object = nullptr;
    CtfTool::Deactivate();
}

// Nothing is picked here: the press takes over whatever the last hover found.
void CtfSnapTool::OnButtonDown(const CqvToolEvent&) {
    m_dragging = true;
}

void CtfSnapTool::OnMouseMove(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = tfmodel::ViewOf(event);
    // During a drag the hover stays frozen, because the preview and the release both need the grab
    // point and vertices of the press.
    if (view == nullptr || m_dragging || m_object == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    const CqvPoint point = context.ToViewportPoint(event.GetPosition());
    const std::int32_t mode = SelectionMode();
    m_hoverValid = false;
    m_vertices.Clear();
    auto* mesh = dynamic_cast<CsgMesh*>(m_object);
    // Objects are grabbed by a vertex, else an edge.
    std::vector<int> modes{PickModeOf(mode)};
    // The order matters: where a vertex and an edge both lie under the cursor, the vertex wins
    // because the loop stops at the first hit.
    if (mode == CsgScene::kObjectMode)
        modes = {kPickVertices, kPickEdges};
    for (int pickMode : modes) {
        Vect hit;
        int component = -1;
        // The mode is handed over in its own variable, so pickMode still tells the branches below
        // what was asked for.
        int asked = pickMode;
        if (!m_object->PickAt(point, context, hit, asked, component))
            continue;
        m_grabPoint = hit;
        m_hoverValid = true;
        // Turns the picked component index into the vertices to move: one for a vertex, two for an
        // edge, the whole outline for a face. In object mode the index is not used.
        if (mesh != nullptr && IsComponentMode(mode)) {
            if (pickMode == kPickVertices) {
                if (CqvVertex* v = mesh->GetVertex(component))
                    m_vertices.Add(v);
            } else if (pickMode == kPickEdges) {
                if (CqvEdge* e = mesh->GetEdge(component)) {
                    CqvVertex* a = nullptr;
                    CqvVertex* b = nullptr;
                    e->GetVertices(a, b);
                    m_vertices.Add(a);
                    m_vertices.Add(b);
                }
            } else if (CqvFace* f = mesh->GetFace(component)) {
                f->GetVertices(m_vertices);
            }
            // A hit that gives no vertices has nothing to move, so it is no valid hover.
            m_hoverValid = m_vertices.GetCount() > 0;
        }
        break;
    }
    m_targetPoint = m_grabPoint;
    view->Redraw();
}

// OnMouseDrag calls this twice, with the offset and with its negative, so both calls must shift by
// exactly opposite amounts. In pivot mode nothing moves and only the line of DrawInView shows the
// drag.
void CtfSnapTool::MoveGrabbed(const Vect& offset) {
    const std::int32_t mode = SelectionMode();
    if (IsComponentMode(mode)) {
        auto* mesh = dynamic_cast<CsgMesh*>(m_object);
        if (mesh == nullptr)
            return;
        // Subtracting two converted points cancels the translation of the object and leaves the
        // offset in its local axes. With an object scaled by 2 and not rotated, a world offset of
        // (4, 0, 0) becomes (2, 0, 0).
        const Vect local = mesh->WorldToLocal(m_grabPoint + offset) - mesh->WorldToLocal(m_grabPoint);
        for (int i = 0; i < m_vertices.GetCount(); ++i) {
            m_vertices[i]->x += local.x;
            m_vertices[i]->y += local.y;
            m_vertices[i]->z += local.z;
        }
        mesh->SetGeometryChanged();
    } else if (mode == CsgScene::kObjectMode) {
        // The object's own parameters are relative to its parent, so the offset is converted to
        // the parent's axes, not to the object's.
        const Vect parent = m_object->WorldToParent(m_grabPoint + offset) - m_object->WorldToParent(m_grabPoint);
        m_object->GetTransformParams().Translate(parent);
        m_object->OnPropertyChanged(-1);
    }
}

void CtfSnapTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = tfmodel::ViewOf(event);
    CsgScene* scene = GetScene();
    // The object needs no null test here, since only OnMouseMove sets the hover flag and it
    // returns early without an object.
    if (view == nullptr || scene == nullptr || !m_dragging || !m_hoverValid)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    const CqvPoint point = context.ToViewportPoint(event.GetPosition());
    struct Try {
        int pickMode, kind;
        std::int32_t cursor;
    };
    // In order of priority: the first pick that succeeds decides the target kind and the cursor,
    // so a vertex beats the edge and face it belongs to.
    const Try tries[] = {{kPickVertices, kVertexTarget, 174},
                         {kPickEdges, kEdgeTarget, 176},
                         {kPickFaces, kFaceTarget, 175},
                         {kPickObjects, kObjectTarget, 173}};
    m_targetKind = kNoTarget;
    m_cursor = -1;
    for (const Try& t : tries) {
        CsgTransformed* object = nullptr;
        Vect hit;
        int component = -1;
        // The grabbed object stands under the cursor where the drag began.
        if (!scene->Pick(point, context, object, hit, t.pickMode, &component, m_object))
            continue;
        // The object pick can answer any object, but only locators and cameras are accepted as
        // whole-object targets.
        if (t.kind == kObjectTarget && dynamic_cast<CsgLocator*>(object) == nullptr &&
            dynamic_cast<CsgCamera*>(object) == nullptr)
            continue;
        m_targetKind = t.kind;
        m_targetPoint = hit;
        m_cursor = t.cursor;
        break;
    }
    // Without a target the point follows the cursor: it is the point of the pick ray nearest to
    // the grab point. With origin (0, 0, 0), d = (0, 0, 2) and a grab at (1, 0, 6), t is 12 / 4 =
    // 3 and the target is (0, 0, 6). A ray of zero length gives t = 0 instead of a division by
    // zero.
    if (m_targetKind == kNoTarget) {
        CsgTransformed::Homogeneous o;
        Vect d;
        context.GetPickRay(point, o, d);
        const Vect origin(o[0], o[1], o[2]);
        const double length2 = d.Dot(d);
        const double t = length2 > 0.0 ? (m_grabPoint - origin).Dot(d) / length2 : 0.0;
        m_targetPoint = origin + d * t;
    }
    const Vect offset = m_targetPoint - m_grabPoint;
    MoveGrabbed(offset);
    // The views must be painted within this call, because the next line puts the geometry back.
    RedrawAllViews();
    MoveGrabbed(Vect() - offset);
}

void CtfSnapTool::OnButtonUp(const CqvToolEvent& event) {
    CsgKernel* kernel = GetSceneKernel();
    const std::int32_t mode = SelectionMode();
    if (m_dragging && m_hoverValid && m_object != nullptr && kernel != nullptr && tfmodel::ViewOf(event) != nullptr) {
        const Vect offset = m_targetPoint - m_grabPoint;
        // A click without a drag leaves the target on the grab point, so it sends no command to
        // the kernel.
        if (offset.x != 0.0 || offset.y != 0.0 || offset.z != 0.0) {
            CsgTransformTargetMap targets;
            CsgTransformTarget& target = targets[m_object];
            target.object = m_object;
            // The transform and vertex positions recorded here are those from before the move,
            // which holds because each preview was undone.
            target.transform = m_object->GetTransformParams();
            if (IsComponentMode(mode)) {
                // Vertex positions in the frame of the move, which starts at the world origin.
                auto* mesh = dynamic_cast<CsgMesh*>(m_object);
                for (int i = 0; mesh != nullptr && i < m_vertices.GetCount(); ++i) {
                    const CqvVertex* v = m_vertices[i];
                    target.vertexPositions[mesh->IndexOfVertex(v)] = mesh->LocalToWorld(Vect(v->x, v->y, v->z));
                }
                kernel->TranslateVertices(targets, CsgManipTransformLink(), offset);
            } else if (mode == CsgScene::kObjectMode) {
                // Here the kernel gets the offset in the parent's axes, while the vertex and pivot
                // moves get it in world axes.
                const Vect parent =
                    m_object->WorldToParent(m_targetPoint) - m_object->WorldToParent(m_grabPoint);
                kernel->TranslateTransformed(targets, CsgManipTransformLink(), parent);
            } else if (mode == CsgScene::kPivotMode) {
                kernel->TranslatePivots(m_object, CsgManipTransformLink(), offset);
            }
        }
    }
    // This also drops the hover, so the next drag needs a mouse move first to find a new grab
    // point.
    Clear();
    RedrawAllViews();
}

void CtfSnapTool::DrawInView(CqvView* view) {
    auto* pane = dynamic_cast<Ctf3DView_Itf*>(view);
    CsgDrawContext* context = pane != nullptr ? pane->GetDrawContext() : nullptr;
    if (context == nullptr || !m_dragging || !m_hoverValid)
        return;
    unsigned char rgb[3] = {255, 255, 0};
    GetColorPreference("TF-ToolColor", rgb);
    // The saved groups cover the three states changed below: the lighting switch, the line width
    // and the current colour.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glLineWidth(static_cast<float>(context->GetLineWidth()));
    glColor3ub(rgb[0], rgb[1], rgb[2]);
    glBegin(GL_LINES);
    glVertex3d(m_grabPoint.x, m_grabPoint.y, m_grabPoint.z);
    glVertex3d(m_targetPoint.x, m_targetPoint.y, m_targetPoint.z);
    glEnd();
    glPopAttrib();
}
