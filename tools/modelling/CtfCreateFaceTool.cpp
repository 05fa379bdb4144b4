/*
 * Collects corners into m_facePoints and has the kernel build one face from them, in the target
 * mesh if there is one. OnMouseMove snaps and leaves the result in m_cursorElement; OnButtonUp
 * adds it as a corner or takes in a whole border edge; Enter, a double click or a closing corner
 * calls CreateFace. Chain ends and the edge pair are kept as mesh id and index, and CheckTarget
 * has to run before m_targetMesh is used, because the document may have changed since the last
 * event. While a working plane is being defined, mouse events go to the base class.
 */
#include "tools/modelling/CtfCreateFaceTool.h"

#include "database/document/CqvDatabase.h"
#include "foundation/text/CqvMessageServer.h"
#include "foundation/geometry/CqvTesselator2.h"
#include "kernel/preferences/CtfkToolProperties.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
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
#include <set>

using namespace tfsnap;

namespace {

constexpr std::int32_t kBackspaceKey = 1;
constexpr std::int32_t kTabKey = 4;
constexpr std::int32_t kShiftKey = 7;
constexpr std::int32_t kEnterKey = 10;
constexpr std::int32_t kPageUpKey = 14;
constexpr std::int32_t kPageDownKey = 15;
constexpr int kModeCount = 5;
constexpr std::uint32_t kSmoothKeys = CqvToolEvent::kShift | CqvToolEvent::kCtrl | CqvToolEvent::kAlt;

const bool g_registered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfCreateFaceTool>("CtfCreateFaceTool");

bool Smoothing(const CqvToolEvent& event) {
    return (event.GetFlags() & kSmoothKeys) == kSmoothKeys;
}

// A shot view whose shot has no camera position yet takes no points.
bool UnpositionedShot(Ctf3DView_Itf& view) {
    CsgDrawContext* context = view.GetDrawContext();
    CsgCamera* camera = context != nullptr ? context->GetCamera() : nullptr;
    return camera == nullptr || (camera->IsLocked() && !camera->IsPositioned());
}

Vect WorldOf(const CsgMesh& mesh, const CqvVertex& v) {
    return mesh.LocalToWorld(Vect(v.x, v.y, v.z));
}

} // namespace

CtfCreateFaceTool::CtfCreateFaceTool() {
    (void)g_registered;
    SetPropertiesIndex(kCtfkToolCreateFace);
    SetDrawsWhenInactive(true);
    SetDrawsInAllPanes(true);
}

CtfCreateFaceTool::~CtfCreateFaceTool() = default;

// Holds a vertex by mesh id and index, so that no pointer has to outlive an undo. A null argument
// or a vertex that isn't in the mesh gives an unset reference, which Resolve turns into null.
CtfCreateFaceTool::VertexRef CtfCreateFaceTool::Ref(CsgMesh* mesh, CqvVertex* vertex) {
    VertexRef ref;
    if (mesh != nullptr && vertex != nullptr && mesh->IndexOfVertex(vertex) >= 0) {
        ref.meshId = mesh->GetId();
        ref.index = mesh->IndexOfVertex(vertex);
    }
    return ref;
}

// Looks the vertex up afresh at each call. The result is null when the id no longer names a mesh,
// the index gives nothing, or the vertex has no half-edge and so hangs on no edge.
CqvVertex* CtfCreateFaceTool::Resolve(const VertexRef& ref) {
    CsgScene* scene = GetScene();
    CqvDatabase* database = scene != nullptr ? scene->GetEntityMap() : nullptr;
    auto* mesh = database != nullptr && ref.IsSet() ? dynamic_cast<CsgMesh*>(database->GetEntity(ref.meshId))
                                                    : nullptr;
    CqvVertex* v = mesh != nullptr ? mesh->GetVertex(ref.index) : nullptr;
    return v != nullptr && v->halfEdge != nullptr ? v : nullptr;
}

void CtfCreateFaceTool::ReadTarget() {
    m_targetMesh = FirstSelectedMesh();
    m_targetMeshId = IdOf(m_targetMesh);
}

// Compares pointer and id with the document, and falls back to the current selection when the mesh
// is gone. Handlers that use m_targetMesh call this first.
void CtfCreateFaceTool::CheckTarget() {
    if (m_targetMesh != nullptr && InDocument(m_targetMesh, m_targetMeshId) == nullptr)
        ReadTarget();
}

int CtfCreateFaceTool::TargetId() const {
    return m_targetMesh != nullptr ? m_targetMesh->GetId() : -1;
}

CsgIntersectionElement CtfCreateFaceTool::VertexElement(CqvVertex* v) const {
    return CsgIntersectionElement(WorldOf(*m_targetMesh, *v), TargetId(), CsgIntersectionElement::kVertex,
                                  m_targetMesh->IndexOfVertex(v));
}

void CtfCreateFaceTool::ShowAssistantTexts() {
    const CtfkToolProperties* record = OwnRecord();
    int instruction = 8001034;
    if (m_chainFront.IsSet() && record != nullptr && record->GetCloseOnEdge())
        instruction = 8001036;
    else if (m_targetMesh != nullptr)
        instruction = 8001035;
    const CqvMessageServer& messages = CqvMessageServer::GetInstance();
    SetAssistantTexts(messages.GetMessage(instruction), messages.GetMessage(8001033));
}

void CtfCreateFaceTool::Refresh() {
    ReadTarget();
    m_facePoints.clear();
    m_additionEnds.clear();
    m_closeRequested = false;
    m_hasCursorPoint = false;
    m_snap.referencePoints.clear();
    m_snap.ClearResult();
    ShowAssistantTexts();
}

void CtfCreateFaceTool::OnToolPropertiesChanged() {
    CtfWorkingPlaneTool::OnToolPropertiesChanged();
    if (Ctf3DView_Itf* view = GetActive3DView(); view != nullptr)
        view->Redraw();
}

void CtfCreateFaceTool::AddToReferences(const Vect& point) {
    m_snap.referencePoints.push_back(point);
    m_snap.SetReferencePoint(point);
}

void CtfCreateFaceTool::ConstrainToFacePlane() {
    if (m_facePoints.size() < 3)
        return;
    const Vect& p0 = m_facePoints[0].GetPosition();
    // The first three corners fix the plane for the rest of the outline. Corners (0,0,2), (1,0,2)
    // and (0,1,2) give the unit normal (0,0,1) and the plane constant -2. If the three are aligned
    // there is no plane, and no constraint is set.
    const Vect n = (m_facePoints[1].GetPosition() - p0).Cross(m_facePoints[2].GetPosition() - p0);
    if (!(Length(n) > kTinyLength))
        return;
    const Vect unit = Normalised(n);
    m_snap.SetConstraintPlane(CqvPlane3D(unit, -unit.Dot(p0)), p0);
}

bool CtfCreateFaceTool::ProjectOnStartPlane(const Vect& point, Vect& out) const {
    if (m_facePoints.size() < 3)
        return false;
    const Vect& p0 = m_facePoints[0].GetPosition();
    const Vect n = (m_facePoints[1].GetPosition() - p0).Cross(m_facePoints[2].GetPosition() - p0);
    if (!(Length(n) > kTinyLength))
        return false;
    const Vect unit = Normalised(n);
    // Takes away the part along the normal: with the plane z = 2, the point (3,4,5) becomes
    // (3,4,2).
    out = point - unit * unit.Dot(point - p0);
    return true;
}

// Decides whether the hit may be reused as a mesh element. On the target mesh only border vertices
// and edges qualify, since an inner edge has a face on both sides and no side left for another
// one; hits elsewhere, or of another kind, pass.
bool CtfCreateFaceTool::IsSnapUsable() const {
    const int kind = m_snap.GetHitKind();
    if (m_targetMesh == nullptr || m_snap.hitEntity != m_targetMesh ||
        (kind != CsgIntersectionElement::kVertex && kind != CsgIntersectionElement::kEdge))
        return true;
    if (kind == CsgIntersectionElement::kVertex) {
        const CqvVertex* v = m_targetMesh->GetVertex(m_snap.GetHitElementIndex());
        return v != nullptr && v->halfEdge != nullptr && IsBorderVertex(v);
    }
    const CqvEdge* e = m_targetMesh->GetEdge(m_snap.GetHitElementIndex());
    return e != nullptr && e->halfEdge != nullptr && e->IsBorder();
}

void CtfCreateFaceTool::OnMouseMove(const CqvToolEvent& event) {
    CheckTarget();
    if (InDefinition()) {
        CtfWorkingPlaneTool::OnMouseMove(event);
        return;
    }
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    // After the first release the outline belongs to one view; moves over the others only redraw
    // and leave the cursor point as it was.
    if (m_faceView != nullptr && m_faceView != view) {
        view->Redraw();
        return;
    }
    CsgDrawContext* context = view->GetDrawContext();
    if (context == nullptr || UnpositionedShot(*view))
        return;

    m_snap.Reset();
    m_closeRequested = false;
    m_hasCursorPoint = false;
    m_snap.ReadSnapSettings(m_propertiesIndex);
    ApplyPlaneConstraint();

    // Guides start at the last snapped vertex, the first and the last corner.
    const Vect last3D(m_last3DPoint[0], m_last3DPoint[1], m_last3DPoint[2]);
    m_snap.referencePoints.assign(1, last3D);
    Vect reference = last3D;
    // The reference moves on to the best anchor there is: the back corner if there are two or
    // more, else the only corner, else the last snapped vertex. The facing plane goes through it.
    if (!m_facePoints.empty()) {
        m_snap.referencePoints.push_back(m_facePoints.front().GetPosition());
        reference = m_facePoints.front().GetPosition();
    }
    if (m_facePoints.size() > 1) {
        m_snap.referencePoints.push_back(m_facePoints.back().GetPosition());
        reference = m_facePoints.back().GetPosition();
    }
    m_snap.SetReferencePoint(reference);
    m_snap.SetFacingPlaneAt(*context, reference);
    const CtfkToolProperties* record = OwnRecord();
    if (record != nullptr && record->GetSnapAxis())
        m_snap.SetAxes(nullptr);
    // Locked candidates take precedence over the plane of the outline.
    if (!m_snap.HasLockedCandidates() && m_facePoints.size() > 2)
        ConstrainToFacePlane();

    const CqvPoint viewport = context->ToViewportPoint(event.GetPosition());
    Vect out;
    bool found = false;
    if (m_targetMesh != nullptr) {
        // Culling is switched off so that the target can be reached from behind as well, and put
        // back before the next search. That one runs only when the target gives nothing, so a snap
        // on the target wins even where another object offers one.
        const bool culling = context->GetBackFaceCulling();
        context->SetBackFaceCulling(false);
        found = m_snap.ComputeSnap(viewport, *context, out, m_targetMesh, nullptr, false);
        context->SetBackFaceCulling(culling);
        if (!found)
            found = m_snap.ComputeSnap(viewport, *context, out, nullptr, m_targetMesh, false);
    } else {
        found = m_snap.ComputeSnap(viewport, *context, out, nullptr, nullptr, false);
    }
    const int kind = found ? m_snap.GetHitKind() : CsgIntersectionElement::kNoElement;
    if (kind == CsgIntersectionElement::kVertex || kind == CsgIntersectionElement::kLocator) {
        const Vect& p = m_snap.GetHitPosition();
        m_last3DPoint = {p.x, p.y, p.z};
    }
    Vect f;
    GetSnapPoint(f);

    bool free = !found;
    // A lock can carry the point away from the vertex that was hit. With the vertex at (1,2,0) and
    // the lock keeping the point on the X axis, f is (1,0,0); the corner must then be free, or
    // CreateFace would reuse the vertex at (1,2,0) instead.
    if (found && m_snap.HasLockedCandidates() && kind == CsgIntersectionElement::kVertex &&
        m_snap.hitEntity == m_targetMesh) {
        const Vect& v = m_snap.GetHitPosition();
        free = std::fabs(v.x - f.x) > 1e-10 || std::fabs(v.y - f.y) > 1e-10 || std::fabs(v.z - f.z) > 1e-10;
    }
    if (free) {
        if (m_facePoints.size() > 2 && !m_snap.HasLockedCandidates()) {
            // Free corners stay in the plane of the first three.
            const Vect& p0 = m_facePoints[0].GetPosition();
            const Vect n = (m_facePoints[1].GetPosition() - p0).Cross(m_facePoints[2].GetPosition() - p0);
            if (Length(n) > kTinyLength) {
                const Vect unit = Normalised(n);
                Vect origin;
                Vect direction;
                PickRay(*context, viewport, origin, direction);
                IntersectPlane(CqvPlane3D(unit, -unit.Dot(p0)), origin, direction, f);
            }
        }
        // kNoElement makes CreateFace build a new vertex at this position, whereas a vertex kind
        // with the target's id makes it reuse the existing one.
        m_cursorElement = CsgIntersectionElement(f, TargetId(), CsgIntersectionElement::kNoElement, -1);
    } else if (IsSnapUsable()) {
        m_cursorElement =
            CsgIntersectionElement(f, m_snap.hitEntity != nullptr ? m_snap.hitEntity->GetId() : -1, kind,
                                   m_snap.GetHitElementIndex());
    } else {
        // The position of an unusable hit is kept, but its element is dropped, so the new face
        // won't be tied to an inner vertex or edge.
        m_cursorElement =
            CsgIntersectionElement(f, m_snap.hitEntity != nullptr ? m_snap.hitEntity->GetId() : -1,
                                   CsgIntersectionElement::kNoElement, -1);
    }
    // OnButtonUp accepts nothing until this is set, so clearing the flag calls for a new move
    // first.
    m_hasCursorPoint = true;
    RedrawAllViews();
}

void CtfCreateFaceTool::OnMouseDrag(const CqvToolEvent& event) {
    if (InDefinition())
        CtfWorkingPlaneTool::OnMouseDrag(event);
}

// Corners are added on release; press and drag matter only to the definition of the working plane.
void CtfCreateFaceTool::OnButtonDown(const CqvToolEvent& event) {
    if (InDefinition())
        CtfWorkingPlaneTool::OnButtonDown(event);
}

// Adds both ends of a border edge, or just the one the outline lacks, and so follows the border
// edge by edge. With the chain at vertices 5 and 6, an edge with A = 4 and B = 5 goes in front and
// gives 4, 5, 6; then A = 6, B = 7 goes behind and gives 4, 5, 6, 7. An edge with faces on both
// sides is left alone.
void CtfCreateFaceTool::ClickEdge(int edgeIndex) {
    CqvEdge* edge = m_targetMesh->GetEdge(edgeIndex);
    if (edge == nullptr || edge->halfEdge == nullptr)
        return;
    // The side without a face runs from B to A.
    CqvHalfEdge* open = edge->halfEdge->face == nullptr ? edge->halfEdge : edge->halfEdge->twin;
    if (open == nullptr || open->face != nullptr || open->twin == nullptr)
        return;
    CqvVertex* b = open->origin;
    CqvVertex* a = open->twin->origin;
    const CsgIntersectionElement ea = VertexElement(a);
    const CsgIntersectionElement eb = VertexElement(b);
    const VertexRef ra = Ref(m_targetMesh, a);
    const VertexRef rb = Ref(m_targetMesh, b);
    bool keepOrientation = false;
    if (m_facePoints.empty()) {
        AppendPoint(ea);
        AppendPoint(eb);
        m_chainFront = ra;
        m_chainBack = rb;
    } else if (rb == m_chainFront) {
        PrependPoint(ea);
        m_chainFront = ra;
    } else if (ra == m_chainBack) {
        AppendPoint(eb);
        m_chainBack = rb;
    } else if (ra == m_chainFront) {
        // The edge meets the front with its A end, so it runs against the chain, and the outline's
        // orientation isn't taken from it.
        PrependPoint(eb);
        m_chainFront = rb;
        keepOrientation = true;
    } else {
        // An edge that fits none of the cases above is put in front whole. B goes first, so that A
        // ends up foremost; the two additions take two presses of Backspace.
        PrependPoint(eb);
        PrependPoint(ea);
        m_chainFront = ra;
    }
    // The edge has fixed the direction, so CreateFace must not turn the outline by the view.
    if (!keepOrientation)
        m_orientToCamera = false;
}

void CtfCreateFaceTool::OnButtonUp(const CqvToolEvent& event) {
    CheckTarget();
    if (InDefinition()) {
        CtfWorkingPlaneTool::OnButtonUp(event);
        return;
    }
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr || !m_hasCursorPoint)
        return;
    m_faceView = view;
    if (UnpositionedShot(*view))
        return;
    Vect snapPoint;
    GetSnapPoint(snapPoint);
    const int kind = m_cursorElement.GetElementKind();
    if (kind == CsgIntersectionElement::kEdge && !m_snap.HasLockedCandidates() && m_targetMesh != nullptr &&
        m_cursorElement.GetObjectId() == m_targetMesh->GetId()) {
        ClickEdge(m_cursorElement.GetElementIndex());
        AddToReferences(snapPoint);
    } else {
        auto* mesh = dynamic_cast<CsgMesh*>(m_snap.hitEntity);
        const CtfkToolProperties* record = OwnRecord();
        if (m_snap.HasLockedCandidates() || kind != CsgIntersectionElement::kVertex || mesh == nullptr) {
            // The pair holds two vertices joined by an edge, in the order in which the outline
            // runs along it. Vertices S then T, joined, give first = S and second = T. If a free
            // corner follows S, S moves to second and first waits: a later T joined to S makes the
            // pair T, S, because the outline closes from T back to S.
            if (m_edgePairFirst.IsSet() && !m_edgePairSecond.IsSet()) {
                m_edgePairSecond = m_edgePairFirst;
                m_edgePairFirst = VertexRef();
            }
        } else if (record != nullptr && record->GetCloseOnEdge()) {
            CqvVertex* s = mesh->GetVertex(m_cursorElement.GetElementIndex());
            if (s != nullptr) {
                const VertexRef rs = Ref(mesh, s);
                const auto Joined = [](const VertexRef& ref, CqvVertex* v) {
                    CqvVertex* r = Resolve(ref);
                    return r != nullptr && FindEdgeBetween(r, v) != nullptr;
                };
                if (!m_facePoints.empty()) {
                    // Two corners must exist already, so that this one makes at least three; with
                    // a single corner, the joined vertex would only trace the edge between them.
                    // Both chain ends are dropped, as the outline is complete.
                    if (m_facePoints.size() >= 2 && Joined(m_chainFront, s)) {
                        m_closeRequested = true;
                        m_chainFront = VertexRef();
                        m_chainBack = VertexRef();
                    }
                } else {
                    m_chainFront = rs;
                    ShowAssistantTexts();
                }
                if (!m_edgePairFirst.IsSet() && !m_edgePairSecond.IsSet()) {
                    m_edgePairFirst = rs;
                } else if (!m_edgePairFirst.IsSet()) {
                    if (Joined(m_edgePairSecond, s))
                        m_edgePairFirst = rs;
                } else if (!m_edgePairSecond.IsSet()) {
                    if (Joined(m_edgePairFirst, s)) {
                        m_edgePairSecond = rs;
                    } else {
                        m_edgePairSecond = m_edgePairFirst;
                        m_edgePairFirst = VertexRef();
                    }
                }
            }
        }
        AppendPoint(m_cursorElement);
        AddToReferences(snapPoint);
    }
    // Runs after the corner is in, because the test counts it.
    if (m_closeRequested && m_facePoints.size() > 2)
        CreateFace(Smoothing(event));
    RedrawAllViews();
    if (!m_snap.HasLockedPlane()) {
        m_snap.Reset();
        m_snap.ClearCandidates();
    }
}

void CtfCreateFaceTool::AppendPoint(const CsgIntersectionElement& element) {
    CsgIntersectionElement e = element;
    const CtfkToolProperties* record = OwnRecord();
    Vect projected;
    if (record != nullptr && record->GetKeepPlanar() && m_facePoints.size() > 2 &&
        ProjectOnStartPlane(element.GetPosition(), projected)) {
        // A corner off the plane by more than the pick size becomes a free
        // corner on it; a nearer one keeps what it snapped to.
        Ctf3DView_Itf* view = m_faceView != nullptr ? m_faceView : GetActive3DView();
        CsgDrawContext* context = view != nullptr ? view->GetDrawContext() : nullptr;
        double distance = 0.0;
        // The tolerance is in pixels, so zooming in makes it tighter in space. Without a context
        // or a pixel distance the corner stays as it came.
        if (context != nullptr && PixelDistance(*context, element.GetPosition(), projected, distance) &&
            distance > context->GetPickSize())
            e = CsgIntersectionElement(projected, TargetId(), CsgIntersectionElement::kNoElement, -1);
    }
    m_facePoints.push_back(e);
    // 1 stands for the back and 0 for the front, with one entry per corner in order of addition,
    // so that Backspace knows which end to shorten.
    m_additionEnds.push_back(1);
}

void CtfCreateFaceTool::PrependPoint(const CsgIntersectionElement& element) {
    m_facePoints.insert(m_facePoints.begin(), element);
    m_additionEnds.push_back(0);
}

void CtfCreateFaceTool::ReversePoints() {
    std::reverse(m_facePoints.begin(), m_facePoints.end());
    // The ends swap: Backspace still takes back the last addition.
    for (int& end : m_additionEnds)
        end = 1 - end;
}

void CtfCreateFaceTool::OnDoubleClick(const CqvToolEvent& event) {
    if (ViewOf(event) == nullptr || InDefinition())
        return;
    if (m_facePoints.size() > 2)
        CreateFace(Smoothing(event));
    RedrawAllViews();
}

void CtfCreateFaceTool::OnKeyDown(const CqvToolEvent& event) {
    CheckTarget();
    Ctf3DView_Itf* view = ViewOf(event);
    if (view != nullptr) {
        if (event.IsLogicalKey(kPageUpKey) || event.IsLogicalKey(kPageDownKey)) {
            if (CtfkToolProperties* record = OwnRecord(); record != nullptr) {
                // Page Up adds 4 modulo 5, which steps back by one without going negative: mode 0
                // becomes 4 and mode 3 becomes 2. The clamp first brings a stored value outside
                // the range into it.
                const int step = event.IsLogicalKey(kPageUpKey) ? kModeCount - 1 : 1;
                const int mode = std::clamp(record->GetPlaneMode(), 0, kModeCount - 1);
                record->SetPlaneMode((mode + step) % kModeCount);
            }
            RefreshToolData(m_propertiesIndex);
            RedrawAllViews();
            return;
        }
        if (InDefinition()) {
            CtfWorkingPlaneTool::OnKeyDown(event);
            return;
        }
        const bool ctrl = (event.GetFlags() & CqvToolEvent::kCtrl) != 0;
        const bool shift = (event.GetFlags() & CqvToolEvent::kShift) != 0;
        if (event.IsLogicalKey(kBackspaceKey)) {
            if (!m_additionEnds.empty() && !m_facePoints.empty()) {
                if (m_additionEnds.back() == 1)
                    m_facePoints.pop_back();
                else
                    m_facePoints.erase(m_facePoints.begin());
                m_additionEnds.pop_back();
            }
            m_closeRequested = false;
            m_hasCursorPoint = false;
        } else if (event.IsLogicalKey(kEnterKey)) {
            if (m_facePoints.size() > 2) {
                CreateFace(Smoothing(event));
            } else if (!m_facePoints.empty() && m_targetMesh != nullptr &&
                       m_facePoints[0].GetElementKind() == CsgIntersectionElement::kVertex &&
                       m_facePoints[0].GetObjectId() == m_targetMesh->GetId()) {
                // With one or two corners, the first of them on a vertex of the target, Enter
                // closes the hole around that vertex.
                FillHole(m_targetMesh->GetVertex(m_facePoints[0].GetElementIndex()));
            }
        } else if (event.IsCharKey('i', false) && shift) {
            ReversePoints();
        } else if (event.IsLogicalKey(kShiftKey) && !ctrl) {
            ResetPlaneMode();
            // The lock is anchored at the back corner. This key and Tab return early and skip the
            // base class.
            if (!m_facePoints.empty()) {
                m_snap.ClearCandidates();
                m_snap.LockHitElementAt(true, m_facePoints.back().GetPosition());
            }
            RedrawAllViews();
            return;
        } else if (event.IsLogicalKey(kTabKey) && !m_facePoints.empty()) {
            m_snap.CycleAxisConstraint(m_facePoints.back().GetPosition());
            RedrawAllViews();
            return;
        }
    }
    CtfTool::OnKeyDown(event);
    RedrawAllViews();
}

// Corners go in by list order, so the indices in the triangles are indices into m_facePoints. A
// true result promises at least one triangle, which CreateFace relies on when it reads
// triangles[0].
bool CtfCreateFaceTool::Tesselate(std::vector<std::array<int, 3>>& triangles) const {
    CqvTesselator2 tesselator;
    tesselator.Reserve(100);
    for (const CsgIntersectionElement& e : m_facePoints) {
        CqvTesselatorVertex v;
        v.Clear();
        v.x = e.GetPosition().x;
        v.y = e.GetPosition().y;
        v.z = e.GetPosition().z;
        tesselator.m_vertices.push_back(v);
    }
    if (!tesselator.Tesselate() || tesselator.m_triangles.empty())
        return false;
    triangles = tesselator.m_triangles;
    return true;
}

bool CtfCreateFaceTool::CreateFace(bool smooth) {
    CheckTarget();
    if (smooth)
        SmoothOutline();
    Ctf3DView_Itf* view = GetActive3DView();
    CsgDrawContext* context = view != nullptr ? view->GetDrawContext() : nullptr;
    std::vector<std::array<int, 3>> triangles;
    if (m_facePoints.size() > 2 && context != nullptr && context->GetCamera() != nullptr &&
        Tesselate(triangles)) {
        const Vect& a = m_facePoints[triangles[0][0]].GetPosition();
        const Vect& b = m_facePoints[triangles[0][1]].GetPosition();
        const Vect& c = m_facePoints[triangles[0][2]].GetPosition();
        const Vect n = (b - a).Cross(c - b);
        // An edge pair outranks the view, even if its edge can no longer be found. If the
        // half-edge is free and starts at first, the outline runs the same way along it and is
        // turned round; ClickEdge too lays its corners A to B against an open side from B to A.
        if (m_edgePairFirst.IsSet() && m_edgePairSecond.IsSet()) {
            CqvVertex* first = Resolve(m_edgePairFirst);
            CqvVertex* second = Resolve(m_edgePairSecond);
            const CqvEdge* edge =
                first != nullptr && second != nullptr ? FindEdgeBetween(first, second) : nullptr;
            if (edge != nullptr && edge->halfEdge != nullptr && edge->halfEdge->face == nullptr &&
                edge->halfEdge->origin == first)
                ReversePoints();
        } else if (m_orientToCamera && ViewDirection(*context->GetCamera()).Dot(n) > 0.0) {
            // The normal points away from the viewer here: a view along (0,0,-1) and n = (0,0,-2)
            // give 2, which is positive.
            ReversePoints();
        }
    }

    CqvCollection<CqvVertex*> vertices;
    for (const CsgIntersectionElement& e : m_facePoints) {
        CqvVertex* existing = nullptr;
        // Only vertices of the target are reused. A snap to another mesh or to an edge contributes
        // its position alone, as a new vertex in the target's local coordinates, or in world
        // coordinates when there is no target.
        if (m_targetMesh != nullptr && e.GetElementKind() == CsgIntersectionElement::kVertex &&
            e.GetObjectId() == m_targetMesh->GetId())
            existing = m_targetMesh->GetVertex(e.GetElementIndex());
        if (existing != nullptr) {
            vertices.Add(existing);
        } else {
            const Vect p =
                m_targetMesh != nullptr ? m_targetMesh->WorldToLocal(e.GetPosition()) : e.GetPosition();
            vertices.Add(new CqvVertex(p.x, p.y, p.z));
        }
    }
    if (CsgKernel* kernel = GetSceneKernel(); kernel != nullptr) {
        // The action owns the new vertices from here on.
        kernel->CreateFace(m_targetMesh, vertices);
    } else {
        // With no kernel to take them, the new vertices are freed here. Those of the target mesh
        // are in the same list and must survive, hence the tests for a half-edge and for
        // membership.
        for (int i = 0; i < vertices.GetCount(); ++i)
            if (vertices[i]->halfEdge == nullptr &&
                (m_targetMesh == nullptr || m_targetMesh->IndexOfVertex(vertices[i]) < 0))
                delete vertices[i];
    }
    if (m_targetMesh == nullptr)
        ResetFaceCreation();

    m_facePoints.clear();
    m_additionEnds.clear();
    m_closeRequested = false;
    // The release that follows a double click starts no new face.
    m_hasCursorPoint = false;
    m_orientToCamera = true;
    // Undo may take the chain's vertices away: a finished face forgets them.
    m_chainFront = VertexRef();
    m_chainBack = VertexRef();
    m_edgePairFirst = VertexRef();
    m_edgePairSecond = VertexRef();
    m_snap.referencePoints.clear();
    m_snap.ClearResult();
    m_snap.Reset();
    m_snap.ClearCandidates();
    ShowAssistantTexts();
    return true;
}

void CtfCreateFaceTool::SmoothOutline() {
    const int n = static_cast<int>(m_facePoints.size());
    if (n < 3)
        return;
    std::vector<Vect> p;
    for (const CsgIntersectionElement& e : m_facePoints)
        p.push_back(e.GetPosition());
    std::vector<CsgIntersectionElement> smooth;
    // Each joint once: t = 1 of a segment is t = 0 of the next.
    for (int i = 1; i <= n; ++i) {
        const Vect& a = p[(i - 1) % n];
        const Vect& b = p[i % n];
        const Vect& c = p[(i + 1) % n];
        const Vect& d = p[(i + 2) % n];
        for (int k = 0; k < 4; ++k) {
            const double t = 0.25 * k;
            const double t2 = t * t;
            const double t3 = t2 * t;
            const Vect q = a * (-0.5 * t3 + t2 - 0.5 * t) + b * (1.5 * t3 - 2.5 * t2 + 1.0) +
                           c * (-1.5 * t3 + 2.0 * t2 + 0.5 * t) + d * (0.5 * t3 - 0.5 * t2);
            smooth.emplace_back(q, -1, CsgIntersectionElement::kNoElement, -1);
        }
    }
    m_facePoints = std::move(smooth);
    m_additionEnds.assign(m_facePoints.size(), 1);
}

// Walks along border edges from the vertex until the first edge comes round again, then makes a
// face of the corners between them. For a square hole v0 to v3 entered at v0, with v0v1 as the
// start, the walk is v0v1, v1v2, v2v3, v3v0 and the corners come out as v0, v3, v2, v1. They are
// existing vertices, so none is allocated.
void CtfCreateFaceTool::FillHole(CqvVertex* vertex) {
    if (m_targetMesh == nullptr || vertex == nullptr || vertex->halfEdge == nullptr)
        return;
    auto borderEdges = [](const CqvVertex* v, CqvCollection<CqvEdge*>& out) {
        CqvCollection<CqvEdge*> all;
        v->GetEdges(all);
        for (int i = 0; i < all.GetCount(); ++i)
            if (all[i]->IsBorder())
                out.Add(all[i]);
    };
    CqvCollection<CqvEdge*> around;
    borderEdges(vertex, around);
    // A vertex where two holes touch has four border edges, which leaves it undecided which hole
    // is meant, so it is refused.
    if (around.GetCount() != 2)
        return;
    CqvEdge* const start = around[0];
    std::vector<CqvEdge*> walk{start};
    std::set<const CqvEdge*> seen{start};
    CqvEdge* current = start;
    CqvVertex* at = start->GetOtherVertex(vertex);
    const int limit = m_targetMesh->GetEdgeCount();
    for (int step = 0; step <= limit; ++step) {
        CqvCollection<CqvEdge*> further;
        CqvCollection<CqvEdge*> atBorder;
        borderEdges(at, atBorder);
        for (int i = 0; i < atBorder.GetCount(); ++i)
            if (atBorder[i] != current)
                further.Add(atBorder[i]);
        if (further.GetCount() != 1)
            return;
        CqvEdge* next = further[0];
        if (next == start)
            break;
        // A repeated edge other than the start means that the walk circles without closing; the
        // edge count is a second bound on the loop.
        if (!seen.insert(next).second)
            return;
        walk.push_back(next);
        current = next;
        at = next->GetOtherVertex(at);
        if (step == limit)
            return;
    }
    if (walk.size() < 3)
        return;
    // The corners between consecutive edges, from the last edge back.
    CqvCollection<CqvVertex*> corners;
    const int n = static_cast<int>(walk.size());
    for (int i = n - 1; i >= 0; --i) {
        CqvVertex* v = CommonVertex(walk[i], walk[(i + 1) % n]);
        if (v == nullptr)
            return;
        corners.Add(v);
    }
    CsgKernel* kernel = GetSceneKernel();
    if (kernel == nullptr)
        return;
    const int before = m_targetMesh->GetFaceCount();
    kernel->CreateFace(m_targetMesh, corners);
    // An unchanged count is read as a refusal of that direction, and the same corners are offered
    // once more the other way round.
    if (m_targetMesh->GetFaceCount() == before) {
        CqvCollection<CqvVertex*> reversed;
        for (int i = corners.GetCount() - 1; i >= 0; --i)
            reversed.Add(corners[i]);
        kernel->CreateFace(m_targetMesh, reversed);
    }
    m_facePoints.clear();
    m_additionEnds.clear();
}

// Goes further than Refresh: it also releases the view that m_faceView ties the outline to,
// forgets the chain and the edge pair, and lets the view decide the orientation again. The plane
// point restarts at the last snapped vertex.
void CtfCreateFaceTool::ResetFaceCreation() {
    ReadTarget();
    m_facePoints.clear();
    m_additionEnds.clear();
    m_closeRequested = false;
    m_hasCursorPoint = false;
    m_faceView = nullptr;
    m_chainFront = VertexRef();
    m_chainBack = VertexRef();
    m_edgePairFirst = VertexRef();
    m_edgePairSecond = VertexRef();
    m_orientToCamera = true;
    m_snap.planePoint = Vect(m_last3DPoint[0], m_last3DPoint[1], m_last3DPoint[2]);
    m_snap.ClearResult();
    m_snap.Reset();
    m_snap.ClearCandidates();
}

void CtfCreateFaceTool::Activate() {
    CtfWorkingPlaneTool::Activate();
    ResetFaceCreation();
    ShowAssistantTexts();
}

void CtfCreateFaceTool::Deactivate() {
    m_facePoints.clear();
    m_additionEnds.clear();
    m_closeRequested = false;
    m_hasCursorPoint = false;
    CtfWorkingPlaneTool::Deactivate();
}

void CtfCreateFaceTool::DrawInView(CqvView* view) {
    CtfWorkingPlaneTool::DrawInView(view);
    auto* toolView = dynamic_cast<CtfToolView*>(view);
    CsgDrawContext* context = toolView != nullptr ? toolView->GetDrawContext() : nullptr;
    if (context != nullptr)
        DrawPreview(*context);
}

void CtfCreateFaceTool::DrawPreview(CsgDrawContext& context) {
    // A pane may be redrawn after an undo, before a mouse event has checked the target.
    CheckTarget();
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT | GL_POINT_BIT |
                 GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glLineWidth(CsgDrawContext::GetLineWidth());
    glPointSize(4.0f);
    unsigned char rgb[3] = {255, 255, 0};
    GetColorPreference("TF-ToolColor", rgb);
    glColor3ub(rgb[0], rgb[1], rgb[2]);

    if (m_targetMesh != nullptr && context.GetDraw3dObjects() && m_targetMesh->IsVisible()) {
        glPushMatrix();
        const CqvMatrix4 m = m_targetMesh->GetWorldMatrix();
        // OpenGL wants the matrix column by column: i = 1 reads m(1,0) and i = 12 reads m(0,3),
        // the x translation.
        double column[16];
        for (int i = 0; i < 16; ++i)
            column[i] = m(i % 4, i / 4);
        glMultMatrixd(column);
        m_targetMesh->DrawBorderEdges();
        glPopMatrix();
    }
    if (!m_facePoints.empty()) {
        const Vect& first = m_facePoints.front().GetPosition();
        glBegin(GL_POINTS);
        glVertex3d(first.x, first.y, first.z);
        glEnd();
        std::vector<std::array<int, 3>> triangles;
        if (m_facePoints.size() > 2 && Tesselate(triangles)) {
            // Halfway to white and mostly transparent: the initial yellow would become
            // (255,255,127) at alpha 60 of 255.
            glColor4ub(static_cast<unsigned char>((rgb[0] + 255) / 2),
                       static_cast<unsigned char>((rgb[1] + 255) / 2),
                       static_cast<unsigned char>((rgb[2] + 255) / 2), 60);
            for (auto it = triangles.rbegin(); it != triangles.rend(); ++it) {
                glBegin(GL_TRIANGLES);
                for (int k : *it) {
                    const Vect& p = m_facePoints[k].GetPosition();
                    glVertex3d(p.x, p.y, p.z);
                }
                glEnd();
            }
        }
        glColor3ub(rgb[0], rgb[1], rgb[2]);
        glBegin(GL_LINE_LOOP);
        for (const CsgIntersectionElement& e : m_facePoints)
            glVertex3d(e.GetPosition().x, e.GetPosition().y, e.GetPosition().z);
        // As the last vertex of the loop, the cursor is linked to both the back and the front
        // corner, so the outline shows how it would close with a corner there. The fill above
        // leaves the cursor out.
        const Vect& c = m_cursorElement.GetPosition();
        glVertex3d(c.x, c.y, c.z);
        glEnd();
    }
    glDisable(GL_BLEND);
    glPopAttrib();
}
