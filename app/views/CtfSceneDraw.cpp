// The overlays the document scene draws after the scene graph: the camera
// gizmo, the point constraints while calibrating, the view camera's name, the
// corner triad of the world axes and the axes at the world origin.
#include "app/shell/CtfScene.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvPointConstraint.h"
#include "gl/CoglPort.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgLocator.h"
#include "tools/manipulators/CtfCameronutManip.h"
#include "tools/manipulators/CtfCameronutMaterial.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>

#include <vector>

namespace {

using Vect = CsgTransformed::Vect;

// The drawing mode of face ids and the render mode of the off-screen renders.
constexpr int kFaceIdDrawing = 3;
constexpr int kOffscreenRender = 3;
// On-screen sizes of the shared-axis arrows, in pixels.
constexpr int kArrowPixels = 30;
constexpr int kArrowHeadPixels = 12;
constexpr double kLabelAt = 1.3;
constexpr int kSurveyHalfPixels = 7;
// The corner triad's square, in pixels.
constexpr int kTriadPixels = 64;

void Colour(const unsigned char bgr[3]) {
    glColor3ub(bgr[2], bgr[1], bgr[0]);
}

// Text is drawn by calling one list per character from the current font's
// first list: without a font the characters would name other lists.
bool HasFont(const CsgDrawContext& context) {
    CoglPort* port = context.GetPort();
    return port != nullptr && port->HasFont(port->GetCurrentFont());
}

void Label(CsgDrawContext& context, const Vect& at, const char* text) {
    if (!HasFont(context))
        return;
    CoglPort* port = context.GetPort();
    glRasterPos3d(at.x, at.y, at.z);
    port->DrawString(CqvString(text));
}

void Vertex(const Vect& v) {
    glVertex3d(v.x, v.y, v.z);
}

int CurrentWorkflowStep() {
    CtfToolHost_Itf* host = CtfGetToolHost();
    return host != nullptr ? host->GetWorkflowStep() : 0;
}

} // namespace

void CtfScene::Draw(CsgDrawContext& context, bool) {
    CsgScene::Draw(context);
    if (context.GetDrawingMode() == kFaceIdDrawing || context.GetRenderMode() == kOffscreenRender)
        return;
    DrawCameraGizmo(context);
    DrawConstraints(context);
    if (CsgCamera* camera = context.GetCamera(); camera && HasFont(context))
        camera->DrawNameLabel(context);
    DrawAxisTriad(context);
    if (CqvPreferencesKernel::GetInstance().GetPreferences().GetDrawAxis())
        DrawOriginAxes(context);
}

void CtfScene::DrawCameraGizmo(CsgDrawContext& context) {
    CtfCameronutManip* gizmo = GetCameraGizmo();
    if (gizmo == nullptr)
        return;
    CtfCameronutMaterial& material = GetGizmoMaterial();
    material.Begin(context);
    material.Apply(context);
    gizmo->DrawLocal(context, &material);
    material.End(context);
}

void CtfScene::DrawConstraints(CsgDrawContext& context) {
    CqvDatabase* database = GetEntityMap();
    if (database == nullptr || CurrentWorkflowStep() != kCalibrationStep)
        return;
    glPushAttrib(GL_LIGHTING_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(CsgDrawContext::GetLineWidth());

    unsigned char selected[3], normal[3];
    CsgDrawContext::GetSelectionColor(selected);
    const CqvColor constraintColour =
        CqvPreferencesKernel::GetInstance().GetPreferences().GetConstraintColor();
    normal[0] = constraintColour.blue;
    normal[1] = constraintColour.green;
    normal[2] = constraintColour.red;

    // The world position of the locator object of an id; false for none.
    auto locatorPoint = [database](int id, Vect& out) {
        auto* locator = dynamic_cast<CsgLocator*>(database->GetEntity(id));
        if (locator == nullptr)
            return false;
        out = locator->LocalToWorld(Vect(0.0, 0.0, 0.0));
        return true;
    };

    for (auto it = database->GetGeometricConstraintIterator(); !it.IsDone(); it.Next()) {
        auto* constraint = dynamic_cast<CqvPointConstraint*>(it.GetCurrent());
        if (constraint == nullptr)
            continue;
        Colour(database->IsSelected(constraint->GetId()) ? selected : normal);
        const std::vector<int>& ids = constraint->GetLocatorIds();
        switch (constraint->GetKind()) {
        case CqvPointConstraint::kRightAngle: {
            Vect p[3];
            bool found[3] = {false, false, false};
            glBegin(GL_LINE_STRIP);
            for (std::size_t i = 0; i < ids.size() && i < 3; ++i)
                if ((found[i] = locatorPoint(ids[i], p[i])))
                    Vertex(p[i]);
            glEnd();
            if (found[0] && found[1] && found[2]) {
                const Vect corner = p[0] + (p[1] - p[0]) * 0.75;
                const Vect step = (p[2] - p[1]) * 0.25;
                glBegin(GL_LINE_STRIP);
                Vertex(corner);
                Vertex(corner + step);
                Vertex(p[1] + step);
                glEnd();
            }
            break;
        }
        case CqvPointConstraint::kSharedCoordinate: {
            const int axis = constraint->GetAxis();
            const Vect d = axis == 1   ? Vect(1.0, 0.0, 0.0)
                           : axis == 2 ? Vect(0.0, 1.0, 0.0)
                                       : Vect(0.0, 0.0, 1.0);
            const char* name = axis == 1 ? "X" : axis == 2 ? "Y" : "Z";
            for (int id : ids) {
                Vect p;
                if (!locatorPoint(id, p))
                    continue;
                const double s30 = context.GetWorldSizeOfPixels(p, kArrowPixels);
                const double s12 = context.GetWorldSizeOfPixels(p, kArrowHeadPixels);
                context.DrawArrow(p, p + d * s30, s12, 3.0, false);
                Label(context, p + d * (kLabelAt * s30), name);
            }
            break;
        }
        case CqvPointConstraint::kSurveyPoint: {
            Vect p;
            if (ids.empty() || !locatorPoint(ids.front(), p) || context.GetCamera() == nullptr)
                break;
            const double s7 = context.GetWorldSizeOfPixels(p, kSurveyHalfPixels);
            glPushMatrix();
            glTranslated(p.x, p.y, p.z);
            const CsgDrawContext::Matrix facing = context.GetFacingMatrix(context.GetCamera());
            glMultMatrixd(facing.data());
            glScaled(s7, s7, s7);
            context.DrawUnitCube(false);
            glPopMatrix();
            break;
        }
        default:
            break;
        }
    }
    glEnable(GL_DEPTH_TEST);
    glPopAttrib();
}

void CtfScene::DrawAxisTriad(CsgDrawContext& context) {
    glPushAttrib(GL_LINE_BIT | GL_VIEWPORT_BIT | GL_TRANSFORM_BIT | GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    // The view's turn without its move.
    double turn[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, turn);
    turn[12] = turn[13] = turn[14] = 0.0;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-2.0, 2.0, -2.0, 2.0, -2.0, 2.0);
    glViewport(0, 0, kTriadPixels, kTriadPixels);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(turn);
    glLineWidth(CsgDrawContext::GetLineWidth());

    unsigned char colours[3][3];
    m_manipulatorMaterial.GetXAxisColor(colours[0]);
    m_manipulatorMaterial.GetYAxisColor(colours[1]);
    m_manipulatorMaterial.GetZAxisColor(colours[2]);
    const Vect ends[3] = {Vect(1.0, 0.0, 0.0), Vect(0.0, 1.0, 0.0), Vect(0.0, 0.0, 1.0)};
    glBegin(GL_LINES);
    for (int i = 0; i < 3; ++i) {
        Colour(colours[i]);
        Vertex(Vect(0.0, 0.0, 0.0));
        Vertex(ends[i]);
    }
    glEnd();
    const char* names[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        Colour(colours[i]);
        Label(context, ends[i] * 1.4, names[i]);
    }

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

void CtfScene::DrawOriginAxes(CsgDrawContext& context) {
    glPushAttrib(GL_LINE_BIT | GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glLineWidth(CsgDrawContext::GetLineWidth());
    struct Axis {
        Vect end;
        Vect label;
        unsigned char r, g, b;
        const char* name;
    };
    const Axis axes[3] = {{Vect(1.0, 0.0, 0.0), Vect(1.0, 0.05, 0.05), 255, 0, 0, "X"},
                          {Vect(0.0, 1.0, 0.0), Vect(0.05, 1.0, 0.05), 0, 255, 0, "Y"},
                          {Vect(0.0, 0.0, 1.0), Vect(0.05, 0.05, 1.0), 0, 0, 255, "Z"}};
    for (const Axis& axis : axes) {
        glColor3ub(axis.r, axis.g, axis.b);
        glBegin(GL_LINES);
        Vertex(axis.end);
        Vertex(Vect(0.0, 0.0, 0.0));
        glEnd();
        Label(context, axis.label, axis.name);
    }
    glPopAttrib();
}
