// The feedback of the guide-line engine: the axes through the snap point,
// the guides, the locked lines and the crosses, depth-tested, with every
// touched state saved and restored.
#include "tools/CtfSnapEvent.h"

#include "scene/CsgCamera.h"
#include "scene/CsgDrawContext.h"
#include "scene/CsgMesh.h"
#include "tools/tfSnapGeometry.h"
#include "tools/tfToolHost.h"

#include <GL/gl.h>

using namespace tfsnap;

namespace {

// Draws a cross in the world XY plane with arms reaching 5 pixels from p, so it keeps its screen
// size as the zoom changes. The colour comes in as blue, green, red and is swapped for glColor4ub;
// alpha has an effect because the caller turns blending on.
void GuideCross(CsgDrawContext& context, const Vect& p, const unsigned char bgr[3], unsigned char alpha) {
    const double half = context.GetWorldSizeOfPixels(p, 5);
    glColor4ub(bgr[2], bgr[1], bgr[0], alpha);
    glBegin(GL_LINES);
    glVertex3d(p.x - half, p.y, p.z);
    glVertex3d(p.x + half, p.y, p.z);
    glVertex3d(p.x, p.y - half, p.z);
    glVertex3d(p.x, p.y + half, p.z);
    glEnd();
}

} // namespace

void CtfSnapEvent::DrawFeedback(CsgDrawContext& context) {
    if (!context.GetDraw3dObjects() || context.GetCamera() == nullptr)
        return;
    if (!context.GetDrawLocators() && hit.GetElementKind() == CsgIntersectionElement::kLocator)
        return;
    unsigned char wireframe[3];
    CsgDrawContext::GetWireframeColor(wireframe); // blue, green, red
    unsigned char constraint[3] = {255, 128, 0};
    GetColorPreference("TF-ConstraintColor", constraint);
    // The preference colours are held as red, green, blue, while the drawing helpers get blue,
    // green, red, hence this swapped copy.
    const unsigned char constraintBgr[3] = {constraint[2], constraint[1], constraint[0]};
    unsigned char axisRgb[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    GetColorPreference("QV-XAxisColor", axisRgb[0]);
    GetColorPreference("QV-YAxisColor", axisRgb[1]);
    GetColorPreference("QV-ZAxisColor", axisRgb[2]);

    // The early returns come before this push, so it stays paired with glPopAttrib at the end. It
    // saves states such as blending and line width, but not the matrices.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(0.5f * CsgDrawContext::GetLineWidth());
    const Vect snapPoint = GetSnapPoint();
    if (drawAxes && (snapPoint.x != 0.0 || snapPoint.y != 0.0 || snapPoint.z != 0.0)) {
        // Over a mesh the axes follow its local frame; for other objects the cast gives null and
        // they stay on the world axes.
        auto* mesh = dynamic_cast<CsgMesh*>(hitEntity);
        const double l = context.GetWorldSizeOfPixels(snapPoint, 500);
        for (int a = 0; a < 3; ++a) {
            Vect axis(a == 0 ? 1.0 : 0.0, a == 1 ? 1.0 : 0.0, a == 2 ? 1.0 : 0.0);
            if (mesh != nullptr)
                axis = Normalised(mesh->LocalToWorldVector(axis));
            const unsigned char bgr[3] = {axisRgb[a][2], axisRgb[a][1], axisRgb[a][0]};
            context.DrawDashedLine(snapPoint - axis * l, snapPoint + axis * l, 10, bgr, wireframe);
        }
    }
    for (const CtfColoredLine3D& guide : guides) {
        const double l = context.GetWorldSizeOfPixels(guide.origin, 500);
        context.DrawDashedLine(guide.origin - guide.direction * l, guide.origin + guide.direction * l, 10,
                               guide.colour, wireframe);
        const double r = context.GetWorldSizeOfPixels(guide.origin, 12);
        const CsgDrawContext::Matrix facing = context.GetFacingMatrix(context.GetCamera());
        // OpenGL applies the last matrix first: the unit circle is scaled to 12 pixels, turned to
        // the camera, then moved to the guide's origin.
        glPushMatrix();
        glTranslated(guide.origin.x, guide.origin.y, guide.origin.z);
        glMultMatrixd(facing.data());
        glScaled(r, r, r);
        glColor3ub(guide.colour[2], guide.colour[1], guide.colour[0]);
        context.DrawUnitCircle(false);
        glPopMatrix();
        if (drawCross)
            GuideCross(context, guidePoint, guide.colour, 60);
    }
    for (const CqvLine3D& line : lockedLines) {
        const double l = context.GetWorldSizeOfPixels(line.origin, 1000);
        context.DrawDashedLine(line.origin - line.direction * l, line.origin + line.direction * l, 10,
                               guideColour, constraintBgr);
    }
    // With locked candidates the cross marks constrainedPoint. Otherwise it marks the snap point,
    // and only when there are no guides, since those bring their own fainter cross.
    if (HasLockedCandidates()) {
        if (drawCross)
            GuideCross(context, constrainedPoint, guideColour, 255);
    } else if (guides.empty() && drawCross) {
        GuideCross(context, snapPoint, constraintBgr, 255);
    }
    glPopAttrib();
}
