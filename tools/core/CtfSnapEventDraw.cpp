// The feedback of the guide-line engine: the axes through the snap point, the
// distance label, the guides, the locked lines with the locked plane's grid,
// the crosses and the hit element, depth-tested, with every touched state
// saved and restored.
#include "tools/core/CtfSnapEvent.h"

#include "foundation/text/CqvString.h"
#include "gl/CoglPort.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgMesh.h"
#include "tools/core/tfSnapDraw.h"
#include "tools/core/tfSnapGeometry.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace tfsnap;

namespace {

// The distance with the view's number of measurement decimals (0 to 15).
std::string DistanceText(double distance) {
    // The stored preference goes straight into the format as a precision, so it is clamped: 20
    // becomes 15 and -1 becomes 0. Without an entry a distance of 2 reads 2.00.
    const int decimals = std::clamp(GetIntPreference("TF-MeasurementNbDecimals", 2), 0, 15);
    // The largest finite double has 309 digits before the point; with a sign, the point and 15
    // decimals that makes 326 characters, so 400 hold every distance.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, distance);
    return text;
}

// The locked plane's grid: a square of half-size 500 pixels of world length
// centred at the point's foot on the plane, lines every sixth of it.
void DrawPlaneGrid(CsgDrawContext& context, const CqvPlane3D& plane, const Vect& at,
                   const unsigned char rgb[3]) {
    const double length = Length(plane.normal);
    // Written as a negated comparison so that a NaN length is turned away as well as a tiny one,
    // before the division below.
    if (!(length >= kTinyLength))
        return;
    // Normal and distance are divided by the same length, which leaves the plane where it was:
    // normal (0, 0, 2) with distance 6 becomes (0, 0, 1) with 3.
    const CqvPlane3D unit(plane.normal * (1.0 / length), plane.distance / length);
    const Vect centre = ProjectOnPlane(at, unit);
    const double l = context.GetWorldSizeOfPixels(at, 500);
    if (!std::isfinite(l) || !std::isfinite(centre.x + centre.y + centre.z))
        return;
    Vect u;
    Vect v;
    PlaneAxes(unit.normal, u, v);
    glLineWidth(1.0f);
    // Alpha 127 makes the grid half transparent; this relies on the blending that DrawFeedback has
    // switched on.
    glColor4ub(rgb[0], rgb[1], rgb[2], 127);
    glBegin(GL_LINES);
    // Thirteen steps of two lines each, from edge to edge with the centre lines at i = 0; for l =
    // 3 the lines stand 0.5 apart.
    for (int i = -6; i <= 6; ++i) {
        const double t = l * i / 6.0;
        GlVertex(centre + u * t - v * l);
        GlVertex(centre + u * t + v * l);
        GlVertex(centre + v * t - u * l);
        GlVertex(centre + v * t + u * l);
    }
    glEnd();
}

} // namespace

void CtfSnapEvent::DrawFeedback(CsgDrawContext& context) {
    if (!context.GetDraw3dObjects() || context.GetCamera() == nullptr)
        return;
    // A hit on a locator while locators are hidden suppresses the whole feedback, guides and locks
    // included, not just the highlight.
    if (!context.GetDrawLocators() && hit.GetElementKind() == CsgIntersectionElement::kLocator)
        return;
    const SnapColours colours; // red, green, blue
    // DrawDashedLine and FacingCross get their colours as blue, green, red, like the guides, so
    // the red-first entries are turned round here; DrawPlaneGrid takes them red first.
    const unsigned char wireframe[3] = {colours.wireframe[2], colours.wireframe[1], colours.wireframe[0]};
    const unsigned char constraintBgr[3] = {colours.constraint[2], colours.constraint[1],
                                            colours.constraint[0]};

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float lineWidth = 0.5f * CsgDrawContext::GetLineWidth();
    glLineWidth(lineWidth);
    const Vect snapPoint = GetSnapPoint();
    auto* mesh = dynamic_cast<CsgMesh*>(hitEntity);
    // Crosses keep one size over a mesh, measured at its pivot.
    const Vect crossScaleAt = mesh != nullptr ? mesh->LocalToWorld(Vect()) : snapPoint;

    // The test is exact: a snap point at the world origin itself gets no axes.
    if (drawAxes && (snapPoint.x != 0.0 || snapPoint.y != 0.0 || snapPoint.z != 0.0)) {
        const double l = context.GetWorldSizeOfPixels(snapPoint, 500);
        for (int a = 0; a < 3; ++a) {
            Vect axis(a == 0 ? 1.0 : 0.0, a == 1 ? 1.0 : 0.0, a == 2 ? 1.0 : 0.0);
            // Normalising takes out the mesh's scale, so the axis keeps its 500 pixels to each
            // side.
            if (mesh != nullptr)
                axis = Normalised(mesh->LocalToWorldVector(axis));
            const unsigned char bgr[3] = {colours.axis[a][2], colours.axis[a][1], colours.axis[a][0]};
            context.DrawDashedLine(snapPoint - axis * l, snapPoint + axis * l, 10, bgr, wireframe);
        }
    }
    if (drawDistanceLabel) {
        if (CoglPort* port = context.GetPort(); port != nullptr) {
            const Vect middle = (distanceReference + snapPoint) * 0.5;
            // The colour has to be set first, because glRasterPos latches the current colour for
            // the text drawn from that position.
            glColor3ub(255, 255, 255);
            glRasterPos3d(middle.x, middle.y, middle.z);
            port->DrawString(CqvString(DistanceText(Length(snapPoint - distanceReference)).c_str()));
        }
    }
    for (const CtfColoredLine3D& guide : guides) {
        const double l = context.GetWorldSizeOfPixels(guide.origin, 500);
        context.DrawDashedLine(guide.origin - guide.direction * l, guide.origin + guide.direction * l, 10,
                               guide.colour, wireframe);
        const double r = context.GetWorldSizeOfPixels(guide.origin, 12);
        const CsgDrawContext::Matrix facing = context.GetFacingMatrix(context.GetCamera());
        // glPushAttrib does not save matrices, hence the separate push and pop. The unit circle is
        // scaled to a radius of 12 pixels first, then turned to the camera, then moved to the
        // guide's origin, the reverse of the order of the calls.
        glPushMatrix();
        glTranslated(guide.origin.x, guide.origin.y, guide.origin.z);
        glMultMatrixd(facing.data());
        glScaled(r, r, r);
        glColor3ub(guide.colour[2], guide.colour[1], guide.colour[0]);
        context.DrawUnitCircle(false);
        glPopMatrix();
        if (drawCross)
            FacingCross(context, guidePoint, crossScaleAt, guide.colour, 60);
    }
    for (const CqvLine3D& line : lockedLines) {
        const double l = context.GetWorldSizeOfPixels(line.origin, 1000);
        context.DrawDashedLine(line.origin - line.direction * l, line.origin + line.direction * l, 10,
                               guideColour, constraintBgr);
    }
    if (HasLockedCandidates()) {
        if (drawCross)
            FacingCross(context, constrainedPoint, crossScaleAt, guideColour, 255);
        if (!lockedPlanes.empty())
            DrawPlaneGrid(context, lockedPlanes.front(), snapPoint, colours.constraint);
    } else if (guides.empty() && drawCross) {
        FacingCross(context, snapPoint, crossScaleAt, constraintBgr, 255);
    }
    if (hitEntity != nullptr) {
        unsigned char light[3];
        Lighten(colours.selected, light);
        DrawHitElement(context, hitEntity, hit.GetElementKind(), hit.GetElementIndex(), light);
        // The cross lies on the highlighted element: drawn over it, as the
        // 3D engine draws its own.
        glEnable(GL_BLEND);
        // Blending and line width are set again so that the cross does not depend on the state the
        // highlight leaves behind.
        glLineWidth(lineWidth);
        const int kind = hit.GetElementKind();
        if (drawCross && (kind == CsgIntersectionElement::kEdge || kind == CsgIntersectionElement::kFace)) {
            unsigned char dark[3];
            Darken(colours.selected, dark);
            const unsigned char darkBgr[3] = {dark[2], dark[1], dark[0]};
            FacingCross(context, hit.GetPosition(), crossScaleAt, darkBgr, 255);
        }
    }
    glPopAttrib();
}
