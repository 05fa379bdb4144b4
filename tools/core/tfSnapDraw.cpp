/*
 * Draws the visual feedback for snapping with immediate-mode OpenGL, in world coordinates.
 * SnapColours settles the colours once at construction; the drawing functions then take them as
 * plain byte triples. DrawHitElement picks the form by entity and element kind and hands faces to
 * DrawFaceFilled, while FacingCross and PlaneAxes supply marks and plane directions on their own.
 * Colour, line width, point size and some enable flags are left changed afterwards.
 */
#include "tools/core/tfSnapDraw.h"

#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvVertex.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgIntersectionElement.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "tools/core/tfSnapGeometry.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>

#include <cmath>

namespace tfsnap {

namespace {

// The scene's colours arrive blue first, while glColor and the preferences work red first.
void Rgb(const unsigned char bgr[3], unsigned char rgb[3]) {
    rgb[0] = bgr[2];
    rgb[1] = bgr[1];
    rgb[2] = bgr[0];
}

} // namespace

SnapColours::SnapColours() {
    unsigned char bgr[3];
    CsgDrawContext::GetSelectionColor(bgr);
    Rgb(bgr, selected);
    CsgDrawContext::GetWireframeColor(bgr);
    Rgb(bgr, wireframe);
    // The preferences are read last because GetColorPreference leaves its argument alone without a
    // host, so the scene colour or the member default stands as the fallback.
    GetColorPreference("QV-SelectedColor", selected);
    GetColorPreference("TF-ConstraintColor", constraint);
    GetColorPreference("TF-WireframeColor", wireframe);
    GetColorPreference("TF-ToolColor", tool);
    GetColorPreference("QV-XAxisColor", axis[0]);
    GetColorPreference("QV-YAxisColor", axis[1]);
    GetColorPreference("QV-ZAxisColor", axis[2]);
}

// The sum is formed as int, so 200 gives 455 / 2 = 227 instead of wrapping at 256.
void Lighten(const unsigned char in[3], unsigned char out[3]) {
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<unsigned char>((in[i] + 255) / 2);
}

void Darken(const unsigned char in[3], unsigned char out[3]) {
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<unsigned char>(in[i] / 2);
}

void GlVertex(const CqvVect3<double>& p) {
    glVertex3d(p.x, p.y, p.z);
}

void PlaneAxes(const Vect& n, Vect& u, Vect& v) {
    const double s = std::sqrt(n.x * n.x + n.y * n.y);
    // Along z the rotation axis z x n vanishes and cannot be normalised. For n = -z the answer is
    // a half turn about x, which keeps x and flips y.
    if (s < kTinyLength) {
        u = Vect(1.0, 0.0, 0.0);
        v = Vect(0.0, n.z < 0.0 ? -1.0 : 1.0, 0.0);
        return;
    }
    // Rodrigues about k = unit(z x n), cosine n.z, sine s.
    const Vect k(-n.y / s, n.x / s, 0.0);
    const double c = n.z;
    // For n = (1, 0, 0), s is 1, c is 0 and k is (0, 1, 0), which gives u = (0, 0, -1) and v = (0,
    // 1, 0); u x v is n again.
    auto rotate = [&](const Vect& a) { return a * c + k.Cross(a) * s + k * (k.Dot(a) * (1.0 - c)); };
    u = rotate(Vect(1.0, 0.0, 0.0));
    v = rotate(Vect(0.0, 1.0, 0.0));
}

void DrawFaceFilled(CsgMesh& mesh, const CqvFace* face, const unsigned char rgb[3], unsigned char alpha) {
    if (face == nullptr || face->halfEdge == nullptr)
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(rgb[0], rgb[1], rgb[2], alpha);
    glBegin(GL_POLYGON);
    const CqvHalfEdge* first = face->halfEdge;
    const CqvHalfEdge* e = first;
    // A missing origin or next pointer ends the walk early, yet glEnd still runs and closes the
    // glBegin above.
    do {
        if (e->origin == nullptr)
            break;
        GlVertex(mesh.LocalToWorld(Vect(e->origin->x, e->origin->y, e->origin->z)));
        e = e->next;
    } while (e != nullptr && e != first);
    glEnd();
    glDisable(GL_BLEND);
}

void FacingCross(CsgDrawContext& context, const Vect& p, const Vect& scaleAt, const unsigned char bgr[3],
                 unsigned char alpha) {
    // Measuring at scaleAt instead of p lets crosses at different depths share one world size. The
    // arms run from -1 to 1, so the cross spans 10 pixels at scaleAt.
    const double s = context.GetWorldSizeOfPixels(scaleAt, 5);
    const CsgDrawContext::Matrix facing = context.GetFacingMatrix(context.GetCamera());
    glPushMatrix();
    // OpenGL applies these to the vertices in reverse: scale, turn towards the camera, then move
    // to p.
    glTranslated(p.x, p.y, p.z);
    glMultMatrixd(facing.data());
    glScaled(s, s, s);
    glColor4ub(bgr[2], bgr[1], bgr[0], alpha);
    glBegin(GL_LINES);
    glVertex3d(-1.0, 0.0, 0.0);
    glVertex3d(1.0, 0.0, 0.0);
    glVertex3d(0.0, -1.0, 0.0);
    glVertex3d(0.0, 1.0, 0.0);
    glEnd();
    glPopMatrix();
}

void DrawHitElement(CsgDrawContext&, CsgTransformed* entity, int kind, int index,
                    const unsigned char rgb[3]) {
    glColor3ub(rgb[0], rgb[1], rgb[2]);
    // A locator returns before the depth test is switched on, so it is drawn under the caller's
    // depth state.
    if (dynamic_cast<CsgLocator*>(entity) != nullptr) {
        glPointSize(CsgDrawContext::GetSelectedPointSize());
        glBegin(GL_POINTS);
        GlVertex(entity->LocalToWorld(Vect()));
        glEnd();
        return;
    }
    auto* mesh = dynamic_cast<CsgMesh*>(entity);
    if (mesh == nullptr)
        return;
    glEnable(GL_DEPTH_TEST);
    glLineWidth(2.0f * CsgDrawContext::GetLineWidth());
    glPointSize(2.0f * CsgDrawContext::GetPointSize());
    if (kind == CsgIntersectionElement::kVertex) {
        if (const CqvVertex* v = mesh->GetVertex(index); v != nullptr) {
            glBegin(GL_POINTS);
            GlVertex(mesh->LocalToWorld(Vect(v->x, v->y, v->z)));
            glEnd();
        }
    } else if (kind == CsgIntersectionElement::kEdge) {
        Vect a;
        Vect b;
        if (EdgeInWorld(*mesh, index, a, b)) {
            glBegin(GL_LINES);
            GlVertex(a);
            GlVertex(b);
            glEnd();
        }
    } else if (kind == CsgIntersectionElement::kFace) {
        DrawFaceFilled(*mesh, mesh->GetFace(index), rgb, 60);
    }
    // Depth testing ends up off whatever it was before; a caller that needs it must save it.
    glDisable(GL_DEPTH_TEST);
}

} // namespace tfsnap
