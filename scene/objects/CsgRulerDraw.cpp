// The OpenGL side shared by the rulers: the label box, the ruler state and
// the selection rendering of their points and segments.
#include "scene/objects/CsgRuler.h"

#include <GL/gl.h>

#include <cmath>

#include "mesh/CqvEdge.h"
#include "mesh/CqvVertex.h"
#include "gl/CoglPort.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/graph/sgGLMatrix.h"

using Vect = CsgTransformed::Vect;

void CsgRuler::DrawLocal(CsgDrawContext&, CsgMaterial*) {}

// Renders the names around the point, then decodes the nearest hit. When it returns false, hit and
// component stay as the caller passed them.
bool CsgRuler::PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                      int& component) {
    if (pickMode == 8 || !CsgDrawContext::GetShowRulers())
        return false;
    const int hits = RenderPick(context, &point, nullptr, pickMode, false);
    return ReadPick(point, context, hits, hit, pickMode, component);
}

bool CsgRuler::SelectInRect(const CqvRect& rect, CsgDrawContext& context, int& pickMode,
                            CqvCollection<int>& indices) {
    if (pickMode == 8 || !CsgDrawContext::GetShowRulers())
        return false;
    const int hits = RenderPick(context, nullptr, &rect, pickMode, true);
    // Covers both an empty result and the -1 that RenderPick gives without a camera.
    if (hits <= 0)
        return false;
    std::vector<CsgDrawContext::NamePair> names;
    context.GetHitNames(hits, names);
    // The second part of the pair is the name loaded while rendering, which is a vertex or edge
    // index.
    for (const auto& name : names)
        indices.Add(static_cast<int>(name.second));
    return !names.empty();
}

int CsgRuler::RenderPick(CsgDrawContext& context, const CqvPoint* point, const CqvRect* rect, int pickMode,
                         bool rectangle) {
    const CsgCamera* camera = context.GetCamera();
    if (camera == nullptr)
        return -1;
    if (CoglPort* port = context.GetPort())
        port->MakeCurrent();
    camera->LoadMatrices();
    if (rect != nullptr)
        camera->SetPickMatrixRect(context, *rect);
    else if (point != nullptr)
        camera->SetPickMatrix(context, *point, context.GetPickSize());
    glShadeModel(GL_FLAT);
    // OpenGL requires the selection buffer to be set before GL_SELECT mode is entered.
    glSelectBuffer(CsgDrawContext::GetSelectionBufferSize(), context.GetSelectionBuffer());
    glRenderMode(GL_SELECT);
    glInitNames();
    // glLoadName replaces the top of the name stack and is an error on an empty stack, so a
    // placeholder is pushed for the render methods to overwrite.
    glPushName(0);
    glPushMatrix();
    // Points are sent in the ruler frame, so the world matrix goes on top of the camera's for the
    // length of the name rendering.
    glMultMatrixd(sgToGLMatrix(GetWorldMatrix()).data());
    RenderPickNames(pickMode, rectangle);
    glPopMatrix();
    // Leaving selection mode returns the number of hit records, or a negative value when the
    // selection buffer overflowed, which the callers treat as no hit.
    return glRenderMode(GL_RENDER);
}

void CsgRuler::RenderPickNames(int pickMode, bool) {
    if (pickMode == 0 || pickMode == 6)
        RenderVertexNames();
    if (pickMode == 0 || pickMode == 5)
        RenderEdgeNames();
}

void CsgRuler::RenderVertexNames() {
    for (int i = 0; i < GetVertexCount(); ++i) {
        const CqvVertex* v = GetVertex(i);
        if (v == nullptr)
            continue;
        // The name is the vertex index itself, so a skipped vertex leaves a gap and does not shift
        // the others. It must be loaded outside glBegin and glEnd, hence one primitive for each
        // point.
        glLoadName(static_cast<GLuint>(i));
        glBegin(GL_POINTS);
        glVertex3d(v->x, v->y, v->z);
        glEnd();
    }
}

void CsgRuler::RenderEdgeNames() {
    for (int i = 0; i < GetEdgeCount(); ++i) {
        const CqvEdge* e = GetEdge(i);
        if (e == nullptr)
            continue;
        CqvVertex *a = nullptr, *b = nullptr;
        e->GetVertices(a, b);
        if (a == nullptr || b == nullptr)
            continue;
        glLoadName(static_cast<GLuint>(i));
        glBegin(GL_LINES);
        glVertex3d(a->x, a->y, a->z);
        glVertex3d(b->x, b->y, b->z);
        glEnd();
    }
}

bool CsgRuler::ReadPick(const CqvPoint& point, CsgDrawContext& context, int hits, Vect& hit, int pickMode,
                        int& component) {
    CsgDrawContext::NamePair nearest;
    if (hits <= 0 || !context.GetNearestHit(hits, nearest))
        return false;
    // Derived rulers may remap the name here. The remapped value is both what the caller receives
    // and what is looked up below.
    const int name = TurnPickName(static_cast<int>(nearest.second), pickMode);
    component = name;
    // In mode 0 a name below the edge count is taken as an edge: with one edge and two vertices, 0
    // reads as the edge and 1 as a vertex.
    const bool edge = pickMode == 5 || (pickMode == 0 && name < GetEdgeCount());
    if (edge)
        hit = EdgeHitPoint(context, point, name);
    else if (GetVertex(name) != nullptr)
        hit = VertexWorld(name);
    else
        hit = Vect();
    return true;
}

Vect CsgRuler::EdgeHitPoint(CsgDrawContext& context, const CqvPoint& point, int edge) {
    const CqvEdge* e = GetEdge(edge);
    CqvVertex *a = nullptr, *b = nullptr;
    if (e != nullptr)
        e->GetVertices(a, b);
    if (a == nullptr || b == nullptr)
        return Vect();
    const Vect first = LocalToWorld(Vect(a->x, a->y, a->z));
    const Vect second = LocalToWorld(Vect(b->x, b->y, b->z));
    const Vect along = second - first;
    CsgDrawContext::Homogeneous origin;
    Vect direction;
    context.GetPickRay(point, origin, direction);
    const Vect o(origin[0], origin[1], origin[2]);
    // The plane through the ray that holds the common perpendicular of ray
    // and line; the line crosses it at its point nearest the ray.
    const Vect normal = direction.Cross(along.Cross(direction));
    // This equals the squared length of along x direction, so it is zero for a parallel line and
    // for an edge of no length.
    const double denominator = normal.Dot(along);
    if (std::fabs(denominator) < 1e-10)
        return Vect(); // the line runs along the ray
    // Measured from the second end: 0 is the second point and -1 the first, with no clamping to
    // the segment. For an edge from (0,0,0) to (2,0,0) and a ray from (0.5,0,5) along (0,0,-1),
    // normal is (2,0,0), the denominator 4 and t = -3 / 4, which gives (0.5,0,0).
    const double t = normal.Dot(o - second) / denominator;
    return second + along * t;
}

void CsgRuler::BeginRulerState() {
    // Leaves one entry on the attribute stack, so each call needs a matching glPopAttrib once the
    // ruler is drawn.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    SetRulerColour();
    glPointSize(0.75f * CsgDrawContext::GetSelectedPointSize());
}

void CsgRuler::SetRulerColour(unsigned char alpha) {
    unsigned char colour[3];
    CsgDrawContext::GetRulerColor(colour);
    // Index 2 is passed as red and index 0 as blue, the reverse of the array order.
    glColor4ub(colour[2], colour[1], colour[0], alpha);
}

double CsgRuler::ScaleX() const {
    return GetTransformParams().GetScaling().x;
}

void CsgRuler::DrawLabelBackground(CsgDrawContext& context, const Vect& world, const Vect& local,
                                   const CqvString& text) const {
    CoglPort* port = context.GetPort();
    if (port == nullptr || context.GetCamera() == nullptr)
        return;
    // Only the matrix is put back at the end. Blending, colour and the depth test stay changed,
    // and the attribute groups saved by BeginRulerState cover all of them.
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Divided by the ruler's scale because the current matrix applies it again: a height of 0.5 in
    // the world under a scale of 2 gives u = 0.25, which draws as 0.5.
    const double u = context.GetWorldSizeOfPixels(world, port->GetFontHeight()) / ScaleX();
    // OpenGL applies the last matrix first, so the box is scaled, then turned to the camera, then
    // moved to the label point.
    glTranslated(local.x, local.y, local.z);
    const CsgDrawContext::Matrix facing = context.GetFacingMatrix(context.GetCamera());
    glMultMatrixd(facing.data());
    glScaled(u, u, u);
    glColor4ub(255, 255, 255, 70);
    glDisable(GL_DEPTH_TEST);
    const auto [left, right] = CsgDrawContext::LabelBoxSpan(text.GetLength());
    context.DrawRoundedRect(left, 1.2, right, -0.2);
    glPopMatrix();
}
