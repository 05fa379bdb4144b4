/*
 * Adds marker dragging to the locator selection tool. The press clears the drag state, OnMouseDrag
 * asks StartMarkerDrag whether the hovered locator has a marker to drag, and anything else goes on
 * to the base class as a selection. During a drag only m_dragPosition or the magnifier's point
 * changes, and DrawInView shows it as a square. The marker itself moves once, when OnButtonUp
 * hands the final image position to the locator kernel.
 */
#include "tools/selection/CtfEditLocatorTool.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvMarker.h"
#include "database/shots/CqvShot.h"
#include "foundation/text/CqvMessageServer.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "shots/CqvLocatorKernel.h"
#include "toolkit/views/CqvMagnifierTool.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvView.h"
#include "toolkit/frames/CtkApplication.h"
#include "tools/core/CtfToolView.h"
#include "tools/selection/tfSelectionSupport.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

using namespace tfselect;

namespace {

// The shot the context's camera is locked on, null otherwise.
CqvShot* ViewShot(CsgDrawContext& context) {
    CsgCamera* camera = context.GetCamera();
    CqvDatabase* db = Database();
    if (camera == nullptr || db == nullptr)
        return nullptr;
    const CsgShotCamEditor editor(camera);
    // An unlocked camera gives null, and OnButtonUp then moves nothing.
    return editor.IsLocked() ? db->GetShot(editor.GetShotId()) : nullptr;
}

bool MagnifierPreference() {
    // Read again at each call, so a change of the preference takes effect even in the middle of a
    // drag.
    return GetIntPreference("TF-MagnifierEnable", 0) != 0;
}

// The size is half a side, so 5 draws a square 10 pixels wide. It comes out as an outline only
// because DrawInView sets the polygon mode to GL_LINE first.
void Square(double x, double y, double half) {
    glBegin(GL_POLYGON);
    glVertex2d(x - half, y - half);
    glVertex2d(x + half, y - half);
    glVertex2d(x + half, y + half);
    glVertex2d(x - half, y + half);
    glEnd();
}

} // namespace

CtfEditLocatorTool::CtfEditLocatorTool() = default;

CtfEditLocatorTool::~CtfEditLocatorTool() {
    CloseMagnifier();
}

// Callers rely on a true result to use m_hovered and its marker in this camera's shot without
// testing them for null again.
bool CtfEditLocatorTool::HasHoveredMarker(CsgDrawContext& context) const {
    return m_hovered != nullptr && m_hovered->GetMarkerInCameraShot(context.GetCamera()) != nullptr;
}

std::int32_t CtfEditLocatorTool::GetCursor(const CqvToolEvent& event) {
    if (m_magnifierEnabled && m_magnifierOpen)
        return m_magnifier.GetCursor(event);
    return -1;
}

void CtfEditLocatorTool::ShowAssistantTexts() {
    m_instructionId = m_hovered != nullptr ? kHoverText : kIdleText;
    const CqvMessageServer& messages = CqvMessageServer::GetInstance();
    SetAssistantTexts(messages.GetMessage(m_instructionId), messages.GetMessage(kKeysText));
}

void CtfEditLocatorTool::OnMouseMove(const CqvToolEvent& event) {
    // The base class goes first because the text is chosen from m_hovered, which it may change.
    CtfSelectLocatorTool::OnMouseMove(event);
    ShowAssistantTexts();
}

void CtfEditLocatorTool::OnButtonDown(const CqvToolEvent& event) {
    CtfSelectLocatorTool::OnButtonDown(event);
    m_draggingMarker = false;
    // This copy from the time of the press serves GetCursor and Deactivate; the drag and the
    // release read the preference anew.
    m_magnifierEnabled = MagnifierPreference();
    ShowAssistantTexts();
}

// Can be called repeatedly, since the open flag guards the destruction of the window.
void CtfEditLocatorTool::CloseMagnifier() {
    if (CqvMagnifierTool* pan = m_magnifier.GetPanTool())
        pan->Deactivate();
    if (m_magnifierOpen)
        m_magnifier.DestroyWidget();
    m_magnifierOpen = false;
}

// False sends the caller to the rectangle selection, also when the magnifier window could not be
// created. With the preference off it returns true without a window, and the drag follows the
// pointer directly.
bool CtfEditLocatorTool::StartMarkerDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr || !HasHoveredMarker(*view->GetDrawContext()))
        return false;
    if (!MagnifierPreference())
        return true;
    CsgDrawContext& context = *view->GetDrawContext();
    const CqvMarker* marker = m_hovered->GetMarkerInCameraShot(context.GetCamera());
    CqvShot* shot = ViewShot(context);
    const double zoom = std::max(1, GetIntPreference("TF-MagnifierZoom", 4));
    const int size = std::clamp(GetIntPreference("TF-MagnifierSize", 200), 32, 1024);
    CqvPoint screen = event.GetPosition();
    if (CqvPane* pane = event.GetPane())
        pane->ClientToScreen(screen);
    // The window is centred on the pointer: size 200 at screen point (500, 400) gives the
    // rectangle from (400, 300) to (600, 500).
    const int half = static_cast<int>(size * 0.5);
    const CqvRect rect(screen.x - half, screen.y - half, screen.x + half, screen.y + half);
    CloseMagnifier();
    // The refinement starts from the marker, not from the pointer.
    if (!m_magnifier.CreateMagnifier(nullptr, rect, zoom, CqvPoint2d(marker->x, marker->y),
                                     shot != nullptr ? shot->GetImage(-1) : nullptr, false, "Magnifier"))
        return false;
    // Set only after the window exists, because the other methods take this flag as leave to use
    // the magnifier.
    m_magnifierOpen = true;
    m_magnifier.SetGuidingLines(view->GetGuidingLines(), &context);
    // The window was not there at the real press, so the first drag event serves as its press.
    m_magnifier.OnButtonDown(event);
    return true;
}

void CtfEditLocatorTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr) {
        CtfSelectLocatorTool::OnMouseDrag(event);
        return;
    }
    // Until a marker drag has started, each drag event tries again to start one.
    if (!m_draggingMarker) {
        // Away from a marker the drag is a selection rectangle.
        if (!StartMarkerDrag(event)) {
            CtfSelectLocatorTool::OnMouseDrag(event);
            return;
        }
        m_draggingMarker = true;
    }
    if (MagnifierPreference() && m_magnifierOpen) {
        if (Shift(event))
            m_magnifier.UseAlternateCross(true);
        else
            m_magnifier.UseDefaultCross(true);
        m_magnifier.OnMouseDrag(event);
        return;
    }
    const CqvPoint p = view->GetDrawContext()->ToViewportPoint(event.GetPosition());
    m_dragPosition = CqvPoint2d(p.x, p.y);
    view->Redraw();
}

void CtfEditLocatorTool::OnButtonUp(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr) {
        CloseMagnifier();
        m_draggingMarker = false;
        return;
    }
    CsgDrawContext& context = *view->GetDrawContext();
    CsgLocator* dragged = nullptr;
    // The marker is looked up again in the view of the release. If that view's shot does not show
    // it, nothing is moved.
    if (m_draggingMarker && m_hovered != nullptr) {
        m_draggingMarker = false;
        if (HasHoveredMarker(context))
            dragged = m_hovered;
    }
    m_draggingMarker = false;
    CqvPoint2d image;
    if (m_magnifierOpen) {
        if (!MagnifierPreference()) {
            // The preference went off during the drag: no move, a selection.
            CloseMagnifier();
            CtfSelectLocatorTool::OnButtonUp(event);
            return;
        }
        // The magnifier has to handle the release before its point is read, and the point is read
        // before the window closes.
        m_magnifier.OnButtonUp(event);
        image = m_magnifier.GetPoint();
        CloseMagnifier();
    } else if (dragged != nullptr) {
        image = context.WindowToImage(event.GetPosition());
    } else {
        CtfSelectLocatorTool::OnButtonUp(event);
        return;
    }
    CqvShot* shot = ViewShot(context);
    CqvLocatorKernel* kernel = GetLocatorKernel();
    // If the locator, shot or kernel is missing, or a coordinate is not finite, the release ends
    // with just a redraw and the marker keeps its place.
    if (dragged != nullptr && shot != nullptr && kernel != nullptr && std::isfinite(image.x) &&
        std::isfinite(image.y)) {
        CtkApplication* app = CtkApplication::GetApplication();
        if (app != nullptr)
            app->BeginWaitCursor();
        kernel->MoveMarker(CqvVect2<double>(image.x, image.y), shot->GetId(), dragged->GetId());
        if (app != nullptr)
            app->EndWaitCursor();
    }
    view->Redraw();
}

void CtfEditLocatorTool::Deactivate() {
    if (m_magnifierEnabled || m_magnifierOpen)
        CloseMagnifier();
    m_draggingMarker = false;
}

bool CtfEditLocatorTool::GetSquareCentre(CsgDrawContext& context, CqvPoint2d& out) {
    if (!HasHoveredMarker(context))
        return false;
    if (m_draggingMarker && m_magnifierOpen) {
        // The square follows the magnifier's point.
        const CqvPoint2d image = m_magnifier.GetPoint();
        out = context.ImageToViewport(image);
        return true;
    }
    if (m_draggingMarker) {
        // Already in viewport pixels from OnMouseDrag, so it needs no conversion.
        out = m_dragPosition;
        return true;
    }
    const CqvMarker* marker = m_hovered->GetMarkerInCameraShot(context.GetCamera());
    // A marker at rest is taken from its image position through the world into the viewport. A
    // projection that is not finite returns false, and no square is drawn.
    const CqvVect3<double> world = context.GetCamera()->ImageToWorld(CqvPoint2d(marker->x, marker->y));
    out = context.Project(CsgDrawContext::Homogeneous{world.x, world.y, world.z, 1.0});
    return std::isfinite(out.x) && std::isfinite(out.y);
}

void CtfEditLocatorTool::DrawInView(CqvView* view) {
    auto* toolView = dynamic_cast<CtfToolView*>(view);
    CsgDrawContext* context = toolView != nullptr ? toolView->GetDrawContext() : nullptr;
    CqvPoint2d centre;
    if (context == nullptr || !GetSquareCentre(*context, centre))
        return;
    // The polygon mode is saved by hand, front and back, because the attribute bits pushed below
    // do not include it.
    GLint polygonModes[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonModes);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one viewport pixel with the origin at the bottom left, matching the coordinates
    // from GetSquareCentre.
    gluOrtho2D(0.0, context->GetWidth(), 0.0, context->GetHeight());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The usual small offset that keeps integer coordinates away from pixel edges, where line
    // rasterization could shift by a pixel.
    glTranslated(0.375, 0.375, 0.0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor3ub(0, 0, 255);
    // A blue square with a white one a pixel inside it stays visible on both light and dark
    // images.
    Square(centre.x, centre.y, 5.0);
    glColor3ub(255, 255, 255);
    Square(centre.x, centre.y, 4.0);
    glPolygonMode(GL_FRONT, static_cast<GLenum>(polygonModes[0]));
    glPolygonMode(GL_BACK, static_cast<GLenum>(polygonModes[1]));
    // Each matrix stack has to be popped in its own mode. The mode is not among the saved
    // attributes, so it is left at GL_MODELVIEW.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    glPopClientAttrib();
}
