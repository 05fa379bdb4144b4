// The feedback of the 3D snapping engine, drawn in the view's OpenGL context
// with every touched state saved and restored.
#include "tools/core/Ctf3DSnapEvent.h"

#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgMesh.h"
#include "tools/core/tfSnapDraw.h"
#include "tools/core/tfSnapGeometry.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>

#include <cmath>

using namespace tfsnap;

namespace {

// Passes the coordinates on as doubles, and must run between glBegin and glEnd, as its callers
// here arrange.
void Vertex(const Vect& p) {
    glVertex3d(p.x, p.y, p.z);
}

// A cross of two segments along world x and y through p.
void DrawCross(CsgDrawContext& context, const Vect& p, const unsigned char rgb[3], float width) {
    // The arm length is measured at p itself, so the cross keeps its size on screen at any depth:
    // 5 pixels from the centre to each end, 10 across.
    const double half = context.GetWorldSizeOfPixels(p, 5);
    glLineWidth(width);
    glColor3ub(rgb[0], rgb[1], rgb[2]);
    glBegin(GL_LINES);
    Vertex(p - Vect(half, 0.0, 0.0));
    Vertex(p + Vect(half, 0.0, 0.0));
    Vertex(p - Vect(0.0, half, 0.0));
    Vertex(p + Vect(0.0, half, 0.0));
    glEnd();
}

// The line runs from centre - direction * length to centre + direction * length, so with a unit
// direction it is twice length long. DrawDashedLine takes its colours with the red and blue bytes
// swapped against the tables used here, hence the two reversed copies: {10, 20, 30} goes in as
// {30, 20, 10}.
void DrawDashed(CsgDrawContext& context, const Vect& centre, const Vect& direction, double length, int parts,
                const unsigned char a[3], const unsigned char b[3]) {
    const unsigned char ba[3] = {a[2], a[1], a[0]};
    const unsigned char bb[3] = {b[2], b[1], b[0]};
    context.DrawDashedLine(centre - direction * length, centre + direction * length, parts, ba, bb);
}

} // namespace

// Draws in layers: the axis tripod, then the constraints, then the hit. Depth testing is off
// between the parts, so what comes later covers what came earlier. The helpers rely on the state
// set here and run inside the saved attributes.
void Ctf3DSnapEvent::DrawFeedback(CsgDrawContext& context) {
    if (!context.GetDraw3dObjects() || context.GetCamera() == nullptr)
        return;
    if (!context.GetDrawLocators() && hit.GetElementKind() == kLocators)
        return;
    // The early returns stand above this push, so that each push meets its pop. A return added
    // further down would have to pop first, or the attribute stack would fill up.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // Without depth testing the feedback shows through geometry that lies in front of it; the
    // parts that should be hidden turn the test on for themselves.
    glDisable(GL_DEPTH_TEST);
    const SnapColours colours;
    if (drawAxisTripod) {
        const Vect h = hit.GetPosition();
        // A hit position of exactly (0, 0, 0) draws no tripod.
        if (h.x != 0.0 || h.y != 0.0 || h.z != 0.0) {
            const double l = context.GetWorldSizeOfPixels(h, 500);
            auto* mesh = dynamic_cast<CsgMesh*>(hitEntity);
            for (int a = 0; a < 3; ++a) {
                Vect axis(a == 0 ? 1.0 : 0.0, a == 1 ? 1.0 : 0.0, a == 2 ? 1.0 : 0.0);
                // On a mesh the tripod follows the object's own axes. Normalising removes the
                // object's scale, so that l stays 500 pixels to either side of the hit.
                if (mesh != nullptr)
                    axis = Normalised(mesh->LocalToWorldVector(axis));
                DrawDashed(context, h, axis, l, 10, colours.axis[a], colours.wireframe);
            }
        }
    }
    if (constraintMode != 0 || guideActive[0] || guideActive[1] || guideActive[2] || shiftLock)
        DrawConstraintFeedback(context);
    if (drawHitHighlight)
        DrawHitFeedback(context);
    glPopAttrib();
}

// Shows the grid of a plane constraint, the guide lines with circles at their origins, and the
// cross at the constrained point. The three parts are independent, and several can appear
// together.
void Ctf3DSnapEvent::DrawConstraintFeedback(CsgDrawContext& context) {
    const SnapColours colours;
    const float lineWidth = CsgDrawContext::GetLineWidth();
    if (constraintMode == 8 || constraintMode == 16 || constraintMode == 32) {
        // The grid of the coordinate plane around the view's centre on the plane.
        Vect origin;
        Vect direction;
        // The ray through the middle of the window finds the point of the plane that the view
        // looks at, so the grid follows the camera. Without an intersection no grid is drawn.
        PickRay(context, CqvPoint(context.GetWidth() / 2, context.GetHeight() / 2), origin, direction);
        Vect centre = origin;
        if (IntersectPlane(constraintPlane, origin, direction, centre)) {
            const double e = context.GetWorldSizeOfPixels(centre, 500);
            // u and v index the two coordinates that vary: mode 8 gives 0 and 1 (the xy plane), 16
            // gives 0 and 2 (xz), 32 gives 1 and 2 (yz). The third coordinate stays that of the
            // centre.
            const int u = constraintMode == 32 ? 1 : 0;
            const int v = constraintMode == 8 ? 1 : 2;
            auto at = [&](double a, double b) {
                double c[3] = {centre.x, centre.y, centre.z};
                c[u] += a;
                c[v] += b;
                glVertex3d(c[0], c[1], c[2]);
            };
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // With the depth test on, scene geometry in front hides the grid. Test and blending
            // are both switched off again below, because the guides and the cross expect the state
            // DrawFeedback set.
            glEnable(GL_DEPTH_TEST);
            glLineWidth(1.0f);
            glColor4ub(colours.constraint[0], colours.constraint[1], colours.constraint[2], 130);
            glBegin(GL_LINES);
            // 21 lines run each way, 0.1 * e or 50 pixels apart: i = 3 lies 150 pixels from the
            // centre and i = 10 on the border at 500.
            for (int i = -10; i <= 10; ++i) {
                at(-e, 0.1 * i * e);
                at(e, 0.1 * i * e);
                at(0.1 * i * e, -e);
                at(0.1 * i * e, e);
            }
            glEnd();
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
        }
    }
    if ((constraintMode & kAxisModes) != 0 || guideActive[0] || guideActive[1] || guideActive[2]) {
        for (int i = 0; i < 3; ++i) {
            if (guideLine[i] == nullptr)
                continue;
            // A locked guide is left to DrawHitFeedback, which draws it from lockedGuide while
            // shiftLock is on; drawing it here as well would double the line.
            if (!(shiftLock && lockedGuide[i] != nullptr)) {
                const double l = context.GetWorldSizeOfPixels(hit.GetPosition(), 500);
                DrawDashed(context, guideLine[i]->origin, guideLine[i]->direction, l, 10, colours.axis[i],
                           colours.wireframe);
            }
            if (guideOrigin[i] != nullptr) {
                const Vect o = *guideOrigin[i];
                const double r = context.GetWorldSizeOfPixels(o, 12);
                const CsgDrawContext::Matrix facing = context.GetFacingMatrix(context.GetCamera());
                // Attributes saved by glPushAttrib don't include the matrices, so the matrix needs
                // its own push and pop. OpenGL applies the calls to the circle in reverse: scaled
                // to a 12 pixel radius, turned to the camera, then moved to the origin of the
                // guide.
                glPushMatrix();
                glTranslated(o.x, o.y, o.z);
                glMultMatrixd(facing.data());
                glScaled(r, r, r);
                glColor3ub(colours.axis[i][0], colours.axis[i][1], colours.axis[i][2]);
                context.DrawUnitCircle(false);
                glPopMatrix();
            }
        }
    }
    if (drawConstrainedCross) {
        unsigned char light[3];
        Lighten(colours.tool, light);
        DrawCross(context, constrainedPoint, light, 2.0f * lineWidth);
    }
}

// While shiftLock is on, the locked reference is drawn first, so the highlighted element, the
// centre point and the cross come on top of it.
void Ctf3DSnapEvent::DrawHitFeedback(CsgDrawContext& context) {
    const SnapColours colours;
    const float lineWidth = CsgDrawContext::GetLineWidth();
    const Vect h = hit.GetPosition();
    if (shiftLock) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_DEPTH_TEST);
        // Locked guides take precedence. Without one, the first that exists of reference plane,
        // reference line and reference point is shown.
        bool drawn = false;
        for (int i = 0; i < 3; ++i) {
            if (lockedGuide[i] == nullptr)
                continue;
            DrawDashed(context, lockedGuide[i]->origin, lockedGuide[i]->direction,
                       context.GetWorldSizeOfPixels(h, 500), 10, colours.axis[i], colours.wireframe);
            drawn = true;
        }
        if (!drawn && referencePlane != nullptr) {
            DrawReferencePlane(context, colours.constraint);
        } else if (!drawn && referenceLine != nullptr) {
            const double l = context.GetWorldSizeOfPixels(h, 5000);
            // About one part per world unit of l: 240.7 gives 240. The range check keeps the cast
            // to int defined, since a huge or NaN length falls back to a single part.
            const int parts = l >= 1.0 && l < 1e6 ? static_cast<int>(l) : 1;
            DrawDashed(context, referenceLine->origin, referenceLine->direction, l, parts, colours.constraint,
                       colours.wireframe);
        } else if (!drawn && referencePoint != nullptr) {
            glPointSize(CsgDrawContext::GetSelectedPointSize());
            glColor3ub(colours.constraint[0], colours.constraint[1], colours.constraint[2]);
            glBegin(GL_POINTS);
            Vertex(*referencePoint);
            glEnd();
        }
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
    }
    unsigned char light[3];
    Lighten(colours.selected, light);
    DrawHitElement(context, hitEntity, hit.GetElementKind(), hit.GetElementIndex(), light);
    glColor3ub(light[0], light[1], light[2]);
    if (snappedToCentre) {
        glPointSize(CsgDrawContext::GetSelectedPointSize());
        glBegin(GL_POINTS);
        Vertex(h);
        glEnd();
    }
    const bool elementHit = hit.GetElementKind() == kEdges || hit.GetElementKind() == kFaces;
    // The cross marks a point on an edge or face, or a snapped centre; while shiftLock is on it is
    // left out.
    if (drawHitCross && (snappedToCentre || elementHit) && !shiftLock) {
        unsigned char dark[3];
        Darken(colours.selected, dark);
        // FacingCross gets its colour with red and blue swapped, like DrawDashedLine.
        const unsigned char darkBgr[3] = {dark[2], dark[1], dark[0]};
        glLineWidth(lineWidth);
        FacingCross(context, h, h, darkBgr, 255);
    }
}

// referencePlane must not be null; DrawHitFeedback tests it before the call. The face is filled if
// it still exists, and the grid is drawn either way from the stored normal and centre.
void Ctf3DSnapEvent::DrawReferencePlane(CsgDrawContext& context, const unsigned char rgb[3]) {
    if (auto* mesh = dynamic_cast<CsgMesh*>(referenceFaceMesh); mesh != nullptr) {
        // Only a face the mesh still holds: an edit since the snap may have
        // removed it.
        bool held = false;
        // The search compares pointers without following referenceFace, which may point to a face
        // that is gone.
        for (int i = 0; i < mesh->GetFaceCount() && !held; ++i)
            held = mesh->GetFace(i) == referenceFace;
        if (held)
            DrawFaceFilled(*mesh, referenceFace, rgb, 60);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Vect n = Normalised(referencePlane->normal);
    const double l = context.GetWorldSizeOfPixels(referenceFaceCentre, 500);
    // A normal without length spans no plane, and an infinite size would give unusable vertices.
    // Blending is still on at this return; the caller turns it off.
    if (Length(n) < kTinyLength || !std::isfinite(l))
        return;
    // The unit square centred at the face's centre, lines every tenth.
    Vect u;
    Vect v;
    PlaneAxes(n, u, v);
    glLineWidth(CsgDrawContext::GetLineWidth());
    glColor3ub(rgb[0], rgb[1], rgb[2]);
    glBegin(GL_LINES);
    for (int i = 0; i <= 10; ++i) {
        // t runs from -0.5 * l to 0.5 * l in 11 steps, so the square is 500 pixels wide: i = 3
        // gives -0.2 * l, 100 pixels from the centre.
        const double t = (-0.5 + 0.1 * i) * l;
        Vertex(referenceFaceCentre + u * t - v * (0.5 * l));
        Vertex(referenceFaceCentre + u * t + v * (0.5 * l));
        Vertex(referenceFaceCentre + v * t - u * (0.5 * l));
        Vertex(referenceFaceCentre + v * t + u * (0.5 * l));
    }
    glEnd();
}
