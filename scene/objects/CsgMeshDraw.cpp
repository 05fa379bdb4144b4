// The mesh object on screen: its faces from the cached vertex arrays, the
// components of the edit modes in immediate mode, the visibility tag, and
// the selection rendering of faces, edges and vertices for picking.
#include "scene/objects/CsgMesh.h"

#include <GL/gl.h>

#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "foundation/geometry/CqvTesselator2.h"
#include "gl/CoglPort.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvVertex.h"
#include "scene/drawing/CglFlatDrawer.h"
#include "scene/drawing/CglPickVolume.h"
#include "scene/graph/CsgCamera.h"
#include "scene/drawing/CsgDefaultMaterial.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgSelectionMaterial.h"
#include "scene/drawing/CsgWireframeMaterial.h"
#include "scene/graph/sgGLMatrix.h"

using Vect = CsgTransformed::Vect;

namespace {

// Borrowed value for the stamp field of faces, edges and vertices. While it is set, the element's
// own stamp is lost, so a pass that tags must end with UntagVisibleComponents.
constexpr std::int32_t kVisibleTag = -3;

// Which mesh last filled a material's face drawer: a material drawer is
// shared by every mesh that uses the material.
std::unordered_map<const CglDrawer*, std::uint64_t>& MaterialDrawerBuilders() {
    // One table for the whole process, keyed by the drawer's address. Looking up a drawer that no
    // mesh has filled adds an entry of 0, which matches no mesh because draw serials start at 1.
    static std::unordered_map<const CglDrawer*, std::uint64_t> builders;
    return builders;
}

// The colour bytes are stored blue, green, red, so index 2 goes to OpenGL first.
void Colour(const unsigned char bgr[3], unsigned char alpha = 255) {
    glColor4ub(bgr[2], bgr[1], bgr[0], alpha);
}

// Halves each channel and cuts off the fraction: 255 becomes 127, 1 becomes 0. DrawLocal uses the
// result for components that carry the secondary selection flag.
void HalfColour(const unsigned char bgr[3], unsigned char out[3]) {
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<unsigned char>(bgr[i] * 0.5);
}

bool KeepSelected(const CqvEdge* e, bool value) {
    return e->selected == value;
}
bool KeepSecond(const CqvEdge* e, bool value) {
    return e->secondarySelected == value;
}
// Filter for DrawEdgeList that lets each edge through and ignores the value passed with it.
bool KeepAll(const CqvEdge*, bool) {
    return true;
}

void Vertex(const CqvVertex* v) {
    glVertex3d(v->x, v->y, v->z);
}

// Emits both ends or neither. Inside a shared GL_LINES batch a single stray vertex would shift the
// pairing of all the segments after it.
void SegmentOf(const CqvEdge* e) {
    CqvVertex* a = nullptr;
    CqvVertex* b = nullptr;
    e->GetVertices(a, b);
    if (a == nullptr || b == nullptr)
        return;
    Vertex(a);
    Vertex(b);
}

// An edge can be drawn or picked only when both of its half-edges exist. Callers test this before
// they ask the edge for its vertices, midpoint or border state.
bool HasEnds(const CqvEdge* e) {
    return e != nullptr && e->halfEdge != nullptr && e->halfEdge->twin != nullptr;
}

// Which flags some vertex or edge of the mesh carries: the selection pass
// draws by them, and tags the mesh for visibility only when one is drawn.
struct Flagged {
    bool vertices = false;
    bool secondVertices = false;
    bool edges = false;
    bool secondEdges = false;
};

// Stops as soon as both flags have been found, so a mesh with nothing selected costs one full pass
// and a mesh with selections often less.
void FindFlaggedVertices(CqvTopoMesh& mesh, Flagged& flagged) {
    CqvEntityList<CqvVertex>& vertices = mesh.Vertices();
    for (int i = 0; i < vertices.GetCount() && !(flagged.vertices && flagged.secondVertices); ++i) {
        flagged.vertices = flagged.vertices || vertices[i]->selected;
        flagged.secondVertices = flagged.secondVertices || vertices[i]->secondarySelected;
    }
}

void FindFlaggedEdges(CqvTopoMesh& mesh, Flagged& flagged) {
    CqvEntityList<CqvEdge>& edges = mesh.Edges();
    for (int i = 0; i < edges.GetCount() && !(flagged.edges && flagged.secondEdges); ++i) {
        flagged.edges = flagged.edges || edges[i]->selected;
        flagged.secondEdges = flagged.secondEdges || edges[i]->secondarySelected;
    }
}

} // namespace

std::uint64_t CsgMesh::NextDrawSerial() {
    // Starts at 1 so that 0, the default of the builders table, means that no mesh has filled the
    // drawer. The counter is atomic, so meshes built on different threads still get distinct
    // serials.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// The always-cached flag overrides the view's setting but not a geometry change: after an edit the
// arrays are rebuilt whatever either of them says.
bool CsgMesh::CanUseCachedDrawers(const CsgDrawContext& context) const {
    return !m_geometryChanged && (context.UseCachedDrawers() || m_alwaysCached);
}

// Drawing ----------------------------------------------------------------------

void CsgMesh::DrawLocal(CsgDrawContext& context, CsgMaterial* material) {
    // Saves the culling and polygon offset state, which is changed below for this mesh only. The
    // matching pop is the last statement, so an early return added in between would unbalance the
    // attribute stack.
    glPushAttrib(GL_POLYGON_BIT);
    const bool smart = context.GetDrawSmartEdges();
    const bool cull = context.GetBackFaceCulling();
    if (cull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);

    if (const CsgCamera* camera = context.GetCamera()) {
        const Vect eye = camera->LocalToWorld(Vect(0.0, 0.0, 0.0));
        const Vect pivot = LocalToWorld(GetTransformParams().GetRotationPivot());
        // The offset depends on the world distance from the eye to the rotation pivot, not to the
        // nearest face. It applies to filled polygons only; lines and points keep their true
        // depth.
        const Vect d = eye - pivot;
        const double factor = context.GetPolygonOffsetFactor(std::sqrt(d.Dot(d)));
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(static_cast<GLfloat>(factor), static_cast<GLfloat>(factor));
    }

    const bool wireframe = context.GetDrawingMode() == 0;
    if (material == nullptr) {
        DrawFaces(context, nullptr, true, false);
    } else if (dynamic_cast<CsgSelectionMaterial*>(material) != nullptr) {
        glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
        glEnable(GL_DEPTH_TEST);
        // The pattern repeats four pixels on, four off. It has no effect until DrawEdgeList
        // enables stippling for a smooth inner edge.
        if (smart)
            glLineStipple(1, 0x0F0F);
        // An object also counts as selected when a group above it is, so the walk climbs the
        // parents until it meets a selected one or runs out.
        bool selected = IsSelected();
        for (const CsgGroup* p = GetParent(); p != nullptr && !selected; p = p->GetParent())
            selected = p->IsSelected();
        const int editMode = context.GetEditMode();
        unsigned char selectedColour[3], wireColour[3], defaultColour[3], half[3];
        CsgDrawContext::GetSelectionColor(selectedColour);
        CsgDrawContext::GetWireframeColor(wireColour);
        CsgDrawContext::GetDefaultColor(defaultColour);
        HalfColour(selectedColour, half);
        // Smart edges need per-edge state and go through immediate mode; plain ones use the cached
        // array. DrawEdges is called with visibleOnly false on purpose: with true it would clear
        // the visibility tags that the selection pass has set and still needs.
        auto drawAllEdges = [&]() {
            if (smart)
                DrawEdges(context, false, material, true);
            else
                DrawEdgeArray(context);
        };
        // In wireframe mode the edges are drawn here, in the selection pass or not. That is why
        // the later edge drawing for a selected object is skipped in wireframe.
        if (wireframe) {
            Colour(selected && editMode == 4 ? selectedColour : wireColour);
            drawAllEdges();
        }
        if (context.IsSelectionPass()) {
            // The visibility tags cost passes over every face, edge and
            // vertex: they are made only when culling hides some of what
            // this mode draws from the flags, and nothing flagged means
            // nothing to draw.
            Flagged flagged;
            // Only the flags that the edit mode draws are searched: vertices in modes 1 and 2,
            // edges in modes 2 and 3. The flags left false also switch off the matching draw calls
            // below.
            if (editMode == 1 || editMode == 2)
                FindFlaggedVertices(m_mesh, flagged);
            if (editMode == 2 || editMode == 3)
                FindFlaggedEdges(m_mesh, flagged);
            bool tagged = false;
            switch (editMode) {
            case 1:
                // Mode 1 also draws the unselected vertices of a selected object, so the object's
                // own selection is enough to need tags here.
                tagged = selected || flagged.vertices || flagged.secondVertices;
                break;
            case 2:
                tagged = flagged.vertices || flagged.edges || flagged.secondEdges;
                break;
            case 3:
                tagged = flagged.edges || flagged.secondEdges;
                break;
            default:
                break;
            }
            // With culling off the draw calls below get visibleOnly false and do not read the
            // tags, so making them would be wasted work.
            tagged = tagged && cull;
            if (tagged) {
                // Stale tags of an earlier operation would pass for visible.
                UntagVisibleComponents();
                TagVisibleComponents(context);
            }
            if (selected && !wireframe) {
                // DrawEdges sets the line width itself; the edge array uses the current one, so it
                // is set here for the plain case.
                if (!smart)
                    glLineWidth(CsgDrawContext::GetLineWidth());
                drawAllEdges();
            }
            switch (editMode) {
            case 1:
                // Unselected vertices come first, in the default colour and smaller point size, so
                // the selected and secondary ones are drawn over them.
                if (selected) {
                    glPointSize(CsgDrawContext::GetPointSize());
                    Colour(defaultColour);
                    DrawVerticesWithFlag(false, cull);
                }
                glPointSize(CsgDrawContext::GetSelectedPointSize());
                Colour(selectedColour);
                if (flagged.vertices)
                    DrawVerticesWithFlag(true, cull);
                Colour(half);
                if (flagged.secondVertices)
                    DrawVerticesWithSecondFlag(true, cull);
                break;
            case 2:
                // A selected object already has its edges from the step above, and wireframe mode
                // drew them earlier. Only an unselected, shaded object still lacks the edges the
                // user is to pick from.
                if (!selected && !wireframe) {
                    Colour(wireColour);
                    glLineWidth(CsgDrawContext::GetLineWidth());
                    DrawEdgeArray(context);
                }
                Colour(selectedColour);
                glLineWidth(CsgDrawContext::GetThickLineWidth() * 1.5f);
                if (flagged.edges)
                    DrawEdgesWithFlag(true, cull, smart);
                glPointSize(CsgDrawContext::GetPointSize() * 2.0f);
                if (flagged.vertices)
                    DrawVerticesWithFlag(true, cull);
                Colour(half);
                if (flagged.secondEdges)
                    DrawEdgesWithSecondFlag(context, true, cull, smart);
                break;
            case 3: {
                // The thick width is for the flagged edges further down. Faces are drawn before
                // the edges of the same flag, and the primary selection before the secondary one.
                glLineWidth(CsgDrawContext::GetThickLineWidth());
                const unsigned char alpha = wireframe ? 200 : 100;
                Colour(selectedColour, alpha);
                DrawSelectedFaces();
                if (flagged.edges)
                    DrawEdgesWithFlag(true, cull, smart);
                Colour(half, alpha);
                DrawSecondFlagFaces();
                // Restores full opacity: the secondary faces use the reduced alpha, their edges do
                // not.
                Colour(half);
                if (flagged.secondEdges)
                    DrawEdgesWithSecondFlag(context, true, cull, smart);
                break;
            }
            case 6:
                CsgTransformed::DrawLocal(context, material);
                // No tags were made for this mode, so DrawEdges can make and remove its own when
                // culling is on.
                if (IsPivotSelected()) {
                    glLineWidth(CsgDrawContext::GetLineWidth());
                    DrawEdges(context, cull, material, smart);
                }
                break;
            default:
                break;
            }
            // Puts ordinary stamps back before leaving, so that the next user of the stamp field
            // does not meet the tag value.
            if (tagged)
                UntagVisibleComponents();
        }
        glPopAttrib();
    } else if (dynamic_cast<CsgWireframeMaterial*>(material) != nullptr && wireframe) {
        // In wireframe mode this material fills faces only while culling is on; with culling off
        // it draws nothing.
        if (cull)
            DrawFaces(context, nullptr, true, false);
    } else if (!wireframe) {
        // The wireframe material in a shaded mode draws the whole mesh from the mesh's own array.
        // Other materials go through the drawer they share with other meshes, or through the
        // default one.
        DrawFaces(context, material, dynamic_cast<CsgWireframeMaterial*>(material) != nullptr, false);
    }
    glPopAttrib();
}

// Picks one of three arrays: the mesh's own for no material or ownDrawer, m_defaultFaces for the
// default material, and otherwise the material's drawer filtered to its faces. The array is drawn
// as it is when still current and rebuilt when not. The retried flag limits the recursion to one
// further attempt after a failed draw.
void CsgMesh::DrawFaces(CsgDrawContext& context, CsgMaterial* material, bool ownDrawer, bool retried) {
    const bool isDefault = dynamic_cast<CsgDefaultMaterial*>(material) != nullptr;
    const bool cached = CanUseCachedDrawers(context);
    auto& builders = MaterialDrawerBuilders();
    // A material's drawer is current only if this mesh was the last to fill it. With meshes of
    // serial 1 and 2 sharing a material, mesh 2 finds 1 in the table, rebuilds and writes 2; mesh
    // 1 then finds 2 and rebuilds in its turn.
    if (m_allFaces.IsValid() && cached && !isDefault &&
        (ownDrawer || material == nullptr || builders[&material->GetFaceDrawer()] == m_drawSerial)) {
        if (ownDrawer || material == nullptr) {
            if (!m_allFaces.Draw()) {
                // Faces and edges are dropped together, since they are built as a pair. With
                // m_allFaces no longer valid, the second attempt falls through to the branch that
                // builds both.
                m_allFaces.Reset();
                m_edges.Reset();
                if (!retried)
                    DrawFaces(context, material, ownDrawer, true);
            }
        } else if (!material->GetFaceDrawer().Draw()) {
            material->GetFaceDrawer().Reset();
            if (!retried)
                DrawFaces(context, material, false, true);
        }
    } else if (isDefault && m_defaultFaces.IsValid() && cached) {
        // This array belongs to the mesh and not to the material, so the table of builders need
        // not be asked.
        m_defaultFaces.Draw();
    } else if (ownDrawer || material == nullptr) {
        // The edge array is rebuilt along with the faces, so that a later DrawEdgeArray finds it
        // ready and both show the same geometry.
        m_allFaces.Reset();
        m_edges.Reset();
        m_allFaces.Build(m_mesh, nullptr);
        m_edges.Build(m_mesh, nullptr);
        m_allFaces.Draw();
    } else if (!isDefault) {
        CglSmoothDrawer& drawer = material->GetFaceDrawer();
        // Another mesh's faces in the drawer are rebuilt too.
        if (material->NeedsRebuild() || !drawer.IsValid() || builders[&drawer] != m_drawSerial) {
            drawer.Reset();
            // The filter must hold the material before Build runs, as Build uses it to choose
            // which faces go into the drawer.
            m_materialFilter.SetMaterial(material);
            builders[&drawer] = m_drawSerial;
            if (drawer.Build(m_mesh, &m_materialFilter))
                drawer.Draw();
        } else {
            drawer.Draw();
        }
        material->SetNeedsRebuild(false);
    } else {
        m_defaultFaces.Reset();
        if (m_defaultFaces.Build(m_mesh, &m_defaultFilter))
            m_defaultFaces.Draw();
        material->SetNeedsRebuild(false);
    }
    // Cleared whichever array was drawn. The others are still guarded by their own IsValid, which
    // is why a geometry change must reset the drawers as well as set this flag.
    m_geometryChanged = false;
}

void CsgMesh::DrawEdgeArray(CsgDrawContext& context) {
    // A valid array whose Draw fails is not an error: control falls through to the rebuild below,
    // which draws once more and ignores the result.
    if (m_edges.IsValid() && CanUseCachedDrawers(context)) {
        if (m_edges.Draw()) {
            m_geometryChanged = false;
            return;
        }
    }
    // Same pairing as in DrawFaces: both arrays are reset and rebuilt, so clearing the changed
    // flag afterwards holds for either of them.
    m_edges.Reset();
    m_allFaces.Reset();
    m_edges.Build(m_mesh, nullptr);
    m_allFaces.Build(m_mesh, nullptr);
    m_edges.Draw();
    m_geometryChanged = false;
}

// Shared loop behind the edge drawing by flag. An edge is drawn when it has both half-edges,
// passes the filter for the given value and, if visibleOnly is set, carries the visibility tag.
// The caller sets colour and width and must have tagged the mesh beforehand.
void CsgMesh::DrawEdgeList(bool (*keep)(const CqvEdge*, bool), bool value, bool visibleOnly,
                           bool smartEdges) {
    CqvEntityList<CqvEdge>& edges = m_mesh.Edges();
    // Plain edges share one state, so a single batch is enough.
    if (!smartEdges) {
        glBegin(GL_LINES);
        for (int i = 0; i < edges.GetCount(); ++i) {
            const CqvEdge* e = edges[i];
            if (HasEnds(e) && keep(e, value) && (!visibleOnly || e->stamp == kVisibleTag))
                SegmentOf(e);
        }
        glEnd();
        return;
    }
    GLfloat width = 1.0f;
    // The caller's width is the base for border edges and is restored after each of them: with a
    // width of 1.5, borders are drawn at 3 and the rest at 1.5.
    glGetFloatv(GL_LINE_WIDTH, &width);
    for (int i = 0; i < edges.GetCount(); ++i) {
        const CqvEdge* e = edges[i];
        if (!HasEnds(e) || !keep(e, value) || (visibleOnly && e->stamp != kVisibleTag))
            continue;
        // Three looks: border edges solid at double width, sharp inner edges solid, smooth inner
        // edges stippled. Width and stippling cannot change between glBegin and glEnd, so each
        // edge gets a batch of its own.
        const bool border = e->IsBorder();
        const bool stippled = !border && !e->sharp;
        if (stippled)
            glEnable(GL_LINE_STIPPLE);
        if (border)
            glLineWidth(width * 2.0f);
        glBegin(GL_LINES);
        SegmentOf(e);
        glEnd();
        if (border)
            glLineWidth(width);
        if (stippled)
            glDisable(GL_LINE_STIPPLE);
    }
}

void CsgMesh::DrawEdges(CsgDrawContext& context, bool visibleOnly, CsgMaterial*, bool smartEdges) {
    // Makes its own tags and removes them at the end, which also wipes tags set by the caller. Do
    // not call it with visibleOnly true in the middle of a tagged pass.
    if (visibleOnly) {
        UntagVisibleComponents();
        TagVisibleComponents(context);
    }
    glLineWidth(CsgDrawContext::GetLineWidth());
    DrawEdgeList(KeepAll, true, visibleOnly, smartEdges);
    if (visibleOnly)
        UntagVisibleComponents();
}

void CsgMesh::DrawEdgesWithFlag(bool selected, bool visibleOnly, bool smartEdges) {
    DrawEdgeList(KeepSelected, selected, visibleOnly, smartEdges);
}

void CsgMesh::DrawEdgesWithSecondFlag(CsgDrawContext&, bool value, bool visibleOnly, bool smartEdges) {
    DrawEdgeList(KeepSecond, value, visibleOnly, smartEdges);
}

// Draws the vertices whose flag equals the argument, so false gives the unselected ones rather
// than none. With visibleOnly the mesh must already be tagged; the same holds for the two
// functions that follow.
void CsgMesh::DrawVerticesWithFlag(bool selected, bool visibleOnly) {
    CqvEntityList<CqvVertex>& vertices = m_mesh.Vertices();
    glBegin(GL_POINTS);
    for (int i = 0; i < vertices.GetCount(); ++i) {
        const CqvVertex* v = vertices[i];
        if (v->selected == selected && (!visibleOnly || v->stamp == kVisibleTag))
            Vertex(v);
    }
    glEnd();
}

void CsgMesh::DrawVerticesWithSecondFlag(bool value, bool visibleOnly) {
    CqvEntityList<CqvVertex>& vertices = m_mesh.Vertices();
    glBegin(GL_POINTS);
    for (int i = 0; i < vertices.GetCount(); ++i) {
        const CqvVertex* v = vertices[i];
        if (v->secondarySelected == value && (!visibleOnly || v->stamp == kVisibleTag))
            Vertex(v);
    }
    glEnd();
}

void CsgMesh::DrawVertices(bool visibleOnly) {
    CqvEntityList<CqvVertex>& vertices = m_mesh.Vertices();
    glBegin(GL_POINTS);
    for (int i = 0; i < vertices.GetCount(); ++i)
        if (!visibleOnly || vertices[i]->stamp == kVisibleTag)
            Vertex(vertices[i]);
    glEnd();
}

void CsgMesh::DrawSelectedFaces() {
    // Goes through the getter and not the member, because the getter first rebuilds a highlight
    // left stale by an edit.
    GetSelectedFacesDrawer().Draw();
}

void CsgMesh::DrawSecondFlagFaces() {
    // Built lazily: the second-flag setters do not keep it up to date.
    m_secondaryFaces.Reset();
    CqvEntityList<CqvFace>& faces = m_mesh.Faces();
    for (int i = 0; i < faces.GetCount(); ++i)
        if (faces[i]->secondarySelected)
            m_secondaryFaces.AddFace(faces[i]);
    // Marked valid only after the last face is in. With no flagged face the drawer is valid but
    // empty.
    m_secondaryFaces.SetValid();
    m_secondaryFaces.Draw();
}

void CsgMesh::DrawBorderEdges() {
    GLfloat width = 1.0f;
    // The width is read and changed before glBegin, as neither is allowed inside a batch, and is
    // put back at the end for the caller.
    glGetFloatv(GL_LINE_WIDTH, &width);
    glLineWidth(width * 2.0f);
    CqvEntityList<CqvEdge>& edges = m_mesh.Edges();
    glBegin(GL_LINES);
    for (int i = 0; i < edges.GetCount(); ++i)
        if (HasEnds(edges[i]) && edges[i]->IsBorder())
            SegmentOf(edges[i]);
    glEnd();
    glLineWidth(width);
}

void CsgMesh::DrawFaceNormals(CsgDrawContext& context) {
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    const bool cull = context.GetBackFaceCulling();
    // Done even with culling off, so that a tag left from earlier does not survive this call.
    UntagVisibleComponents();
    if (cull)
        TagVisibleComponents(context);
    CqvEntityList<CqvFace>& faces = m_mesh.Faces();
    glBegin(GL_LINES);
    for (int i = 0; i < faces.GetCount(); ++i) {
        const CqvFace* f = faces[i];
        if (cull && f->stamp != kVisibleTag)
            continue;
        CqvVect3<double> n;
        // A face without a usable normal gets no line here, but the second loop still marks its
        // centroid.
        if (!GetFaceNormal(f, n))
            continue;
        const CqvVect3<double> c = f->GetCentroid();
        // The line is 0.2 long in object units, whatever the size of the face: a centroid at (1,
        // 0, 0) with normal (0, 0, 1) ends at (1, 0, 0.2).
        const CqvVect3<double> tip = c + n * 0.2;
        glVertex3d(c.x, c.y, c.z);
        glVertex3d(tip.x, tip.y, tip.z);
    }
    glEnd();
    glBegin(GL_POINTS);
    for (int i = 0; i < faces.GetCount(); ++i) {
        const CqvFace* f = faces[i];
        if (cull && f->stamp != kVisibleTag)
            continue;
        const CqvVect3<double> c = f->GetCentroid();
        glVertex3d(c.x, c.y, c.z);
    }
    glEnd();
    UntagVisibleComponents();
    glPopAttrib();
}

// With culling on it relies on tags made by the caller; on an untagged mesh it draws nothing.
// DrawCentroidsAndMidpoints tags once for all its calls, which avoids a pass over the mesh for
// each component.
void CsgMesh::DrawFaceCentroid(CsgDrawContext& context, int faceIndex) {
    const CqvFace* f = GetFace(faceIndex);
    if (f == nullptr || (context.GetBackFaceCulling() && f->stamp != kVisibleTag))
        return;
    const CqvVect3<double> c = f->GetCentroid();
    glBegin(GL_POINTS);
    glVertex3d(c.x, c.y, c.z);
    glEnd();
}

void CsgMesh::DrawEdgeMidpoint(CsgDrawContext& context, int edgeIndex) {
    const CqvEdge* e = GetEdge(edgeIndex);
    if (!HasEnds(e) || (context.GetBackFaceCulling() && e->stamp != kVisibleTag))
        return;
    const CqvVect3<double> m = e->GetMidpoint();
    glBegin(GL_POINTS);
    glVertex3d(m.x, m.y, m.z);
    glEnd();
}

void CsgMesh::DrawCentroidsAndMidpoints(CsgDrawContext& context) {
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    UntagVisibleComponents();
    if (context.GetBackFaceCulling())
        TagVisibleComponents(context);
    for (int i = 0; i < GetFaceCount(); ++i)
        DrawFaceCentroid(context, i);
    for (int i = 0; i < GetEdgeCount(); ++i)
        DrawEdgeMidpoint(context, i);
    UntagVisibleComponents();
    glPopAttrib();
}

void CsgMesh::DrawFlat(CsgDrawContext&) {
    // The colour codes the index field; number the faces by position so the
    // frame tells which face of the list shows in each pixel.
    CqvEntityList<CqvFace>& faces = m_mesh.Faces();
    // This overwrites the index field of each face, and the numbers stay after the frame is drawn.
    for (int i = 0; i < faces.GetCount(); ++i)
        faces[i]->index = i;
    CglFlatDrawer flat;
    flat.Build(m_mesh, nullptr);
    flat.Draw();
}

// Visibility tag ---------------------------------------------------------------

bool CsgMesh::IsFaceFacing(const CqvFace* face, const Vect& eye) {
    // Negative when the normal leans towards the eye: centroid (0, 0, 0), normal (0, 0, 1) and eye
    // (0, 0, 5) give -5, so the face is facing. Written as a negated test so that a face seen
    // exactly edge-on, or one giving NaN, counts as facing.
    return !((face->GetCentroid() - eye).Dot(face->GetNormal()) > 0.0);
}

// Tags each face turned towards the eye together with the edges and vertices on its outline. An
// edge or vertex is therefore visible as soon as one of its faces is. Only orientation is tested:
// a component hidden behind another face is tagged too.
void CsgMesh::TagVisibleComponents(CsgDrawContext& context) {
    const CsgCamera* camera = context.GetCamera();
    // Without a camera nothing is tagged, and a pass limited to visible components then draws
    // nothing.
    if (camera == nullptr)
        return;
    // The whole world matrix: a mesh inside a moved group sees the eye
    // where it really is.
    const Vect eye = WorldToLocal(camera->LocalToWorld(Vect(0.0, 0.0, 0.0)));
    CqvEntityList<CqvFace>& faces = m_mesh.Faces();
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvFace* f = faces[i];
        if (f->halfEdge == nullptr || !IsFaceFacing(f, eye))
            continue;
        f->stamp = kVisibleTag;
        CqvHalfEdge* const first = f->halfEdge;
        CqvHalfEdge* h = first;
        // Follows the outline once round. The null test ends the walk on an open chain, which
        // would not return to the first half-edge.
        do {
            if (h->edge != nullptr)
                h->edge->stamp = kVisibleTag;
            if (h->origin != nullptr)
                h->origin->stamp = kVisibleTag;
            h = h->next;
        } while (h != nullptr && h != first);
    }
}

void CsgMesh::UntagVisibleComponents() {
    // Tagged elements receive the mesh's current stamp, not the one they had before, which was not
    // kept. Elements without the tag are left alone, so calling this twice does no harm.
    const std::int32_t stamp = m_mesh.stamp;
    CqvEntityList<CqvFace>& faces = m_mesh.Faces();
    for (int i = 0; i < faces.GetCount(); ++i)
        if (faces[i]->stamp == kVisibleTag)
            faces[i]->stamp = stamp;
    CqvEntityList<CqvEdge>& edges = m_mesh.Edges();
    for (int i = 0; i < edges.GetCount(); ++i)
        if (edges[i]->stamp == kVisibleTag)
            edges[i]->stamp = stamp;
    CqvEntityList<CqvVertex>& vertices = m_mesh.Vertices();
    for (int i = 0; i < vertices.GetCount(); ++i)
        if (vertices[i]->stamp == kVisibleTag)
            vertices[i]->stamp = stamp;
}

// Picking ----------------------------------------------------------------------

void CsgMesh::RenderFaceNames(CsgDrawContext&, bool cull) {
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    // In selection mode only what would be rasterised gives hits: with line or point polygons a
    // click inside a face would miss it. Culled faces give no hit either, hence the explicit
    // culling state.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (cull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    m_selectBuffer.Reset();
    // Only the faces that reach the pick region are worth sending.
    m_selectBuffer.SetPickVolume(CglPickVolume::FromCurrentMatrices());
    m_selectBuffer.Build(m_mesh, nullptr);
    // The volume fits this pass only, so it is removed before the buffer is built for another
    // view.
    m_selectBuffer.SetPickVolume(std::nullopt);
    glPopAttrib();
}

void CsgMesh::RenderEdgeNames(CsgDrawContext&, bool visibleOnly) {
    CqvEntityList<CqvEdge>& edges = m_mesh.Edges();
    // Taken from the matrices now in force, so the pick region and the world matrix must be loaded
    // before this call, as RenderPick does.
    const CglPickVolume volume = CglPickVolume::FromCurrentMatrices();
    // glLoadName needs an entry on the name stack to replace; this pushes a placeholder that the
    // loop overwrites.
    glPushName(0);
    for (int i = 0; i < edges.GetCount(); ++i) {
        const CqvEdge* e = edges[i];
        if (!HasEnds(e) || (visibleOnly && e->stamp != kVisibleTag))
            continue;
        CqvVertex* a = nullptr;
        CqvVertex* b = nullptr;
        e->GetVertices(a, b);
        // The edge is skipped only when both ends are outside on a common side. Masks 0001 and
        // 0101 share a bit, so the segment cannot reach the region; 0001 and 0010 share none, so
        // it may cross and is left to OpenGL.
        if (a != nullptr && b != nullptr &&
            (volume.Outside(a->x, a->y, a->z) & volume.Outside(b->x, b->y, b->z)) != 0)
            continue;
        // The name is the position in the edge list, which PickAt and SelectInRect hand back as
        // the component index. The list must not change between rendering and reading the hits.
        glLoadName(static_cast<GLuint>(i));
        glBegin(GL_LINES);
        SegmentOf(e);
        glEnd();
    }
    glPopName();
}

void CsgMesh::RenderVertexNames(CsgDrawContext&, bool visibleOnly) {
    CqvEntityList<CqvVertex>& vertices = m_mesh.Vertices();
    const CglPickVolume volume = CglPickVolume::FromCurrentMatrices();
    glPushName(0);
    for (int i = 0; i < vertices.GetCount(); ++i) {
        const CqvVertex* v = vertices[i];
        // A single point needs no common side: being outside on any one is enough to skip it.
        if ((visibleOnly && v->stamp != kVisibleTag) || volume.Outside(v->x, v->y, v->z) != 0)
            continue;
        glLoadName(static_cast<GLuint>(i));
        glBegin(GL_POINTS);
        Vertex(v);
        glEnd();
    }
    glPopName();
}

// Renders the components for the mode in OpenGL selection mode, around a point or within a
// rectangle, and returns the number of hit records. Exactly one of point and rect is used: rect
// wins if given, otherwise point must not be null. The tag argument limits edges and vertices to
// visible ones, and only while culling is on.
int CsgMesh::RenderPick(CsgDrawContext& context, const CqvPoint* point, const CqvRect* rect, int pickMode,
                        bool tag) {
    const CsgCamera* camera = context.GetCamera();
    if (camera == nullptr)
        return -1;
    // The view's context must be current before the first OpenGL call, or the matrices and the
    // selection buffer would go to another one.
    if (CoglPort* port = context.GetPort())
        port->MakeCurrent();
    const bool cull = context.GetBackFaceCulling();
    UntagVisibleComponents();
    if (tag && cull)
        TagVisibleComponents(context);
    // The caller's matrices come back: a pick leaves no pick region behind.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    int hits = -1;
    // A pass that overflows the buffer answers -1: run it again with more room.
    for (;;) {
        // Loaded afresh on each round, because the previous round left its pick region in the
        // matrices.
        camera->LoadMatrices();
        if (rect != nullptr)
            camera->LoadRectPickMatrices(context, *rect);
        else
            camera->LoadPickMatrices(context, *point, context.GetPickSize());
        glPushAttrib(GL_LIGHTING_BIT);
        glShadeModel(GL_FLAT);
        // Must come before the switch to GL_SELECT. Buffer and capacity are asked for again on
        // each round, since growing may have changed both.
        glSelectBuffer(context.GetSelectionBufferCapacity(), context.GetSelectionBuffer());
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushMatrix();
        // The components are sent in object space; this carries them into the world. The push
        // above keeps it out of the camera's matrix.
        glMultMatrixd(sgToGLMatrix(GetWorldMatrix()).data());
        switch (pickMode) {
        case 0:
        case 3:
        case 4:
        case 7:
            RenderFaceNames(context, cull);
            break;
        case 5:
            RenderEdgeNames(context, tag && cull);
            break;
        case 6:
            RenderVertexNames(context, tag && cull);
            break;
        case -1: // hit test: every face, culling off
            RenderFaceNames(context, false);
            break;
        default:
            break;
        }
        glPopMatrix();
        // Leaving selection mode is what yields the count, or -1 if the records did not fit the
        // buffer.
        hits = glRenderMode(GL_RENDER);
        glPopAttrib();
        // Ends on a valid count or when the buffer cannot grow further. In the second case -1 is
        // returned, which the callers treat as no hit.
        if (hits >= 0 || !context.GrowSelectionBuffer())
            break;
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    UntagVisibleComponents();
    return hits;
}

bool CsgMesh::HitTest(const CqvPoint& point, CsgDrawContext& context) {
    // Mode -1 renders the faces with culling off, so a back face counts too. Both 0 and the
    // failure value -1 answer false.
    return RenderPick(context, &point, nullptr, -1, false) > 0;
}

bool CsgMesh::PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                     int& component) {
    if (pickMode == kPickByPivot)
        return CsgTransformed::PickAt(point, context, hit, pickMode, component);
    // Only edges and vertices need tags; for faces the culling done by OpenGL is enough.
    const int mode = pickMode;
    const int hits = RenderPick(context, &point, nullptr, mode, mode == 5 || mode == 6);
    if (hits <= 0)
        return false;
    CsgDrawContext::NamePair names;
    const bool found = CsgDrawContext::GetPickNearest() ? context.GetNearestHit(hits, names)
                                                        : context.GetFarthestHit(hits, names);
    if (!found)
        return false;
    // The second name is the list position loaded by the render functions. The component is set
    // before the hit point is worked out, so it is valid even on the returns below that leave hit
    // as the caller passed it.
    const int index = static_cast<int>(names.second);
    component = index;

    CsgTransformed::Homogeneous o;
    Vect r;
    context.GetPickRay(point, o, r);
    const Vect origin(o[0], o[1], o[2]);
    if (mode == 5) {
        const CqvEdge* e = GetEdge(index);
        if (!HasEnds(e))
            return true;
        CqvVertex* a = nullptr;
        CqvVertex* b = nullptr;
        e->GetVertices(a, b);
        const Vect pa = LocalToWorld(Vect(a->x, a->y, a->z));
        const Vect pb = LocalToWorld(Vect(b->x, b->y, b->z));
        const Vect mid = (pa + pb) * 0.5;
        const Vect d = pb - pa;
        // This is the part of the edge direction perpendicular to the ray, and it gives the edge's
        // point nearest to the ray. With the ray from (0, 0, 10) along (0, 0, -1) and an edge from
        // (-1, 0, 0) to (3, 0, 0), mid is (1, 0, 0), n is (4, 0, 0), dn is 16 and the factor
        // -4/16, so hit is (0, 0, 0).
        const Vect n = r.Cross(d.Cross(r));
        const double dn = d.Dot(n);
        // An edge along the ray has no nearest point of its own: its midpoint.
        const double dd = d.Dot(d);
        // The limit grows with the squared edge length, so short and long edges are judged alike.
        // The second test catches an edge of zero length.
        if (!(std::fabs(dn) > 1e-12 * dd) || dd == 0.0)
            hit = mid;
        else
            hit = mid + d * ((origin - mid).Dot(n) / dn);
    } else if (mode == 6) {
        const CqvVertex* v = GetVertex(index);
        // The hit is the vertex itself in world space, not the point under the cursor, so whatever
        // uses it snaps to the vertex.
        if (v != nullptr)
            hit = LocalToWorld(Vect(v->x, v->y, v->z));
    } else {
        const CqvFace* f = GetFace(index);
        if (f == nullptr || f->halfEdge == nullptr)
            return true;
        CqvTesselator2 polygon;
        const CqvHalfEdge* const first = f->halfEdge;
        const CqvHalfEdge* h = first;
        do {
            CqvTesselatorVertex corner;
            // Corners go to world space first, because the pick ray they are cut with is in world
            // space.
            const Vect p = LocalToWorld(Vect(h->origin->x, h->origin->y, h->origin->z));
            corner.x = p.x;
            corner.y = p.y;
            corner.z = p.z;
            polygon.m_vertices.push_back(corner);
            h = h->next;
        } while (h != nullptr && h != first);
        polygon.Tesselate();
        // Each triangle in its own plane: the one that holds its crossing
        // with the ray is the one under the cursor.
        for (auto t = polygon.m_triangles.rbegin(); t != polygon.m_triangles.rend(); ++t) {
            Vect p[3];
            for (int k = 0; k < 3; ++k) {
                const CqvTesselatorVertex& c =
                    polygon.m_vertices[static_cast<std::size_t>((*t)[static_cast<std::size_t>(k)])];
                p[k] = Vect(c.x, c.y, c.z);
            }
            Vect n = (p[1] - p[0]).Cross(p[2] - p[0]);
            const double length = std::sqrt(n.Dot(n));
            // Triangles without area have no normal, and the next test drops those parallel to the
            // ray; either would lead to a division by zero or nearly so.
            if (length == 0.0)
                continue;
            n = n * (1.0 / length);
            const double nr = n.Dot(r);
            if (std::fabs(nr) < 1e-10)
                continue;
            const Vect x = origin + r * ((p[0] - origin).Dot(n) / nr);
            // Stored before the inside test, so if rounding makes each triangle reject its
            // crossing, the last one computed still serves as the hit.
            hit = x;
            bool inside = true;
            for (int k = 0; k < 3 && inside; ++k) {
                const Vect edge = p[(k + 1) % 3] - p[k];
                // The crossing must lie on the inner side of all three edges. For (0, 0, 0), (4,
                // 0, 0), (0, 4, 0) and x = (1, 1, 0) the values are 4, 8 and 4, so it is inside;
                // length is 16, twice the area. The small negative margin scales with it and keeps
                // a crossing on the seam between two triangles from being refused by both.
                inside = edge.Cross(x - p[k]).Dot(n) >= -1e-9 * length;
            }
            if (inside)
                break;
        }
    }
    return true;
}

bool CsgMesh::SelectInRect(const CqvRect& rect, CsgDrawContext& context, int& pickMode,
                           CqvCollection<int>& indices) {
    if (pickMode == kPickByPivot)
        return CsgTransformed::SelectInRect(rect, context, pickMode, indices);
    // Tags are always asked for here, but RenderPick uses them only for edges and vertices with
    // culling on; with culling off the rectangle also takes components on the far side.
    const int hits = RenderPick(context, nullptr, &rect, pickMode, true);
    if (hits <= 0)
        return false;
    std::vector<CsgDrawContext::NamePair> names;
    context.GetHitNames(hits, names);
    // Indices are appended: what the caller already had in the collection stays.
    for (const auto& name : names)
        indices.Add(static_cast<int>(name.second));
    return !names.empty();
}
