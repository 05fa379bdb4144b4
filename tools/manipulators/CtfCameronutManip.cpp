/*
 * Shows a ring gizmo over a 3D view and passes mouse input to one of seven camera tools. PickAt
 * turns a viewport point into m_activePart, from the corner square, the ring or the distance to
 * the centre. OnButtonDown picks before it delegates, and the drag, release and cursor handlers
 * then look up the tool of the part left there. Ring drawing and ring picking share
 * DrawInViewport, so the hit area follows the drawn shape.
 */
#include "tools/manipulators/CtfCameronutManip.h"

#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/graph/sgGLMatrix.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/manipulators/CtfCameronutMaterial.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// The order is tied to the part numbers: part n uses entry n - 1, as in GetPartTool.
constexpr const char* kPartTools[7] = {"CtfOrbitTool",     "CtfDollyTool", "CtfPanTool",  "CtfRollTool",
                                       "CtfSnapOrbitTool", "CtfZoomTool",  "Ctf2DpanTool"};
constexpr double kPi = 3.14159265358979323846;
constexpr int kSegments = 50;
constexpr double kGripRadius = 0.0717;
constexpr double kRingRadius = 0.017;
// Grip bounds (radians): 0-25, 65-115, 155-205, 245-295 and 335-360 degrees.
constexpr double kGripBounds[8] = {0.436332313,        1.1344640137948965, 2.0071286397948964,
                                   2.7052603405897933, 3.577924966589793,  4.276056667384689,
                                   5.14872129338469,   5.846852994179586};

// Expects an angle from 0 to 2 pi. PickPart repeats these bounds in degrees, so a change here has
// to be made there too.
double TubeRadius(double theta) {
    const bool grip = theta <= kGripBounds[0] || (theta >= kGripBounds[1] && theta <= kGripBounds[2]) ||
                      (theta >= kGripBounds[3] && theta <= kGripBounds[4]) ||
                      (theta >= kGripBounds[5] && theta <= kGripBounds[6]) || theta >= kGripBounds[7];
    return grip ? kGripRadius : kRingRadius;
}

} // namespace

CtfCameronutManip::CtfCameronutManip() {
    SetName(CqvString("Cameronut Manip"));
    const CpfClassRegistry<CqvTool>& registry = CpfClassRegistry<CqvTool>::GetInstance();
    for (std::size_t i = 0; i < m_tools.size(); ++i)
        m_tools[i].reset(registry.Create(kPartTools[i]));
}

CtfCameronutManip::~CtfCameronutManip() {
    // Destroyed in the reverse order of construction.
    for (std::size_t i = m_tools.size(); i-- > 0;)
        m_tools[i].reset();
}

// A part outside 1 to 7 gives null, which every caller tests for.
CqvTool* CtfCameronutManip::GetPartTool(int part) const {
    return part >= 1 && part <= 7 ? m_tools[static_cast<std::size_t>(part - 1)].get() : nullptr;
}

void CtfCameronutManip::SetVisible(bool on) {
    m_visible = on;
    m_active = on;
    // Hiding drops the active part, so later drag and release events reach no tool.
    if (!on)
        m_activePart = kNone;
}

CtfCameronutManip::Square CtfCameronutManip::GetCornerSquare(const CsgDrawContext& context) {
    const int w = context.GetWidth(), h = context.GetHeight();
    // s is half the side: 1000 x 800 gives 0.025 * 800 = 20 and a 40-pixel square from (960, 0) to
    // (1000, 40). Small views stop at 10, a 20-pixel square.
    const int s = static_cast<int>(std::max(0.025 * std::min(w, h), 10.0));
    return Square{w - 2 * s, 0, w, 2 * s};
}

double CtfCameronutManip::GetRingRadius(const CsgDrawContext& context) {
    return 0.25 * std::min(context.GetWidth(), context.GetHeight());
}

CtfCameronutManip::Square CtfCameronutManip::GetRingSquare(const CsgDrawContext& context) {
    const int cx = context.GetWidth() / 2, cy = context.GetHeight() / 2;
    // A 1000 x 800 view gives 200, so the square runs from (300, 200) to (700, 600).
    const int half = static_cast<int>(GetRingRadius(context));
    return Square{cx - half, cy - half, cx + half, cy + half};
}

void CtfCameronutManip::DrawRing() {
    // glIsList also catches a stored number that the current context holds no list for; the ring
    // is then compiled again.
    if (m_ringList == 0 || glIsList(m_ringList) == GL_FALSE) {
        m_ringList = glGenLists(1);
        if (m_ringList == 0)
            return;
        glNewList(m_ringList, GL_COMPILE);
        const double step = 2.0 * kPi / kSegments;
        for (int i = 0; i < kSegments; ++i) {
            const double t0 = i * step, t1 = (i + 1) * step;
            // The radius is taken at both ends of a 7.2-degree segment, so a grip tapers within
            // one segment: from 21.6 to 28.8 degrees it falls from 0.0717 to 0.017.
            const double r0 = TubeRadius(t0), r1 = TubeRadius(t1);
            glBegin(GL_QUAD_STRIP);
            for (int k = 1; k <= 32; ++k) {
                const double phi = k * (2.0 * kPi / 32.0);
                const double c = std::cos(phi), s = std::sin(phi);
                glNormal3d(c * std::cos(t1), -c * std::sin(t1), s);
                glVertex3d((1.0 + r1 * c) * std::cos(t1), -(1.0 + r1 * c) * std::sin(t1), r1 * s);
                glNormal3d(c * std::cos(t0), -c * std::sin(t0), s);
                glVertex3d((1.0 + r0 * c) * std::cos(t0), -(1.0 + r0 * c) * std::sin(t0), r0 * s);
            }
            glEnd();
        }
        glEndList();
    }
    glCallList(m_ringList);
}

void CtfCameronutManip::DrawInViewport(CsgDrawContext& context, const Square& square, bool corner) {
    const CsgCamera* camera = context.GetCamera();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // Cancels the view's perspective, whatever pick region stands before it.
    if (camera != nullptr)
        glMultMatrixd(sgToGLMatrix(camera->GetProjectionMatrix().Invert()).data());
    // The ring has radius 1 and its grips reach 1.0717, so a range of 1.1 keeps it unclipped. In a
    // 400-pixel square the ring's centre line lies about 182 pixels from the middle.
    glOrtho(-1.1, 1.1, -1.1, 1.1, -1.1, 1.1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The viewport is not part of the matrix stacks, so it is saved and restored by hand.
    GLint saved[4];
    glGetIntegerv(GL_VIEWPORT, saved);
    glViewport(square.left, square.bottom, square.right - square.left, square.top - square.bottom);
    if (corner) {
        glDisable(GL_LIGHTING);
        context.DrawUnitCircle(false);
        glEnable(GL_LIGHTING);
    } else {
        DrawRing();
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glViewport(saved[0], saved[1], saved[2], saved[3]);
}

void CtfCameronutManip::DrawLocal(CsgDrawContext& context, CsgMaterial* material) {
    if (dynamic_cast<CtfCameronutMaterial*>(material) == nullptr)
        return;
    if (m_cornerHovered) {
        // Saves the depth test and the colour for the glPopAttrib below. m_cornerHovered does not
        // change in between, so the push and pop stay paired, and the ring is drawn without the
        // highlight state.
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        glDisable(GL_DEPTH_TEST);
        glColor3f(1.0f, 1.0f, 1.0f);
    }
    DrawInViewport(context, GetCornerSquare(context), true);
    if (m_cornerHovered)
        glPopAttrib();
    if (m_visible)
        DrawInViewport(context, GetRingSquare(context), false);
}

// Mode 2 updates the hover highlight and mode 1 toggles the ring; other modes only report the hit.
// The corner is tested even while the ring is hidden, since it is the way to bring it back. A
// corner hit leaves no active part.
bool CtfCameronutManip::PickAt(const CqvPoint& point, CsgDrawContext& context, Vect&, int& pickMode, int&) {
    m_activePart = kNone;
    if (pickMode == 2)
        m_cornerHovered = false;
    const Square corner = GetCornerSquare(context);
    if (point.x > corner.left && point.x < corner.right && point.y > corner.bottom && point.y < corner.top) {
        if (pickMode == 2)
            m_cornerHovered = true;
        else if (pickMode == 1)
            SetVisible(!m_visible);
        return true;
    }
    return PickPart(point, context);
}

bool CtfCameronutManip::PickPart(const CqvPoint& point, CsgDrawContext& context) {
    if (!m_visible)
        return false;
    const int cx = context.GetWidth() / 2, cy = context.GetHeight() / 2;
    const double dx = point.x - cx, dy = point.y - cy;
    const double d = std::sqrt(dx * dx + dy * dy);
    bool onRing = false;
    if (const CsgCamera* camera = context.GetCamera()) {
        const Square square = GetRingSquare(context);
        // glViewport order, origin then size, and the same square that DrawInViewport sets, so the
        // pick region lines up with the drawn ring.
        const int viewport[4] = {square.left, square.bottom, square.right - square.left, square.top - square.bottom};
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        // The pick matrix goes into the current matrices, hence the two pushes before it and the
        // pops after the selection pass.
        camera->SetPickMatrixInViewport(context, point, context.GetPickSize(), viewport);
        glSelectBuffer(CsgDrawContext::GetSelectionBufferSize(), context.GetSelectionBuffer());
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(1);
        DrawInViewport(context, square, false);
        glPopName();
        // Leaving GL_SELECT returns the number of hits. A negative value, meaning the buffer
        // overflowed, counts as a miss.
        onRing = glRenderMode(GL_RENDER) > 0;
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    const bool locked = context.IsViewLocked();
    if (onRing) {
        // Straight on the centre the angle is taken as 0.
        const double a = d > 0.0 ? std::acos(std::clamp(dx / d, -1.0, 1.0)) * 180.0 / kPi : 0.0;
        // acos folds the lower half onto the upper, so 270 degrees reads as 90 and 335 as 25. The
        // grips are symmetric about the horizontal axis, so three tests cover all of them.
        const bool grip = a <= 25.0 || (a >= 65.0 && a <= 115.0) || a >= 155.0;
        m_activePart = grip ? (locked ? kImagePan : kPan) : (locked ? kSnapOrbit : kRoll);
    } else if (d < GetRingRadius(context)) {
        // Off the tube only the distance decides: with a radius of 200, a point 150 from the
        // centre orbits and one 250 away dollies.
        m_activePart = locked ? kSnapOrbit : kOrbit;
    } else {
        m_activePart = locked ? kZoom : kDolly;
    }
    // While the ring is visible every point belongs to some part, so the gizmo claims the whole
    // view.
    return true;
}

std::int32_t CtfCameronutManip::GetCursor(const CqvToolEvent& event) {
    if (!m_visible)
        return -1;
    CqvTool* tool = GetPartTool(m_activePart);
    return tool != nullptr ? tool->GetCursor(event) : -1;
}

void CtfCameronutManip::OnButtonDown(const CqvToolEvent& event) {
    // As a secondary tool the gizmo sees the press before any pick: the part
    // is picked again where the button went down.
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    if (CsgDrawContext* context = view != nullptr ? view->GetDrawContext() : nullptr) {
        Vect hit;
        // Mode 1 makes this pick a click, so a press in the corner square toggles the ring here
        // and then reaches no tool.
        int mode = 1, component = 0;
        PickAt(context->ToViewportPoint(event.GetPosition()), *context, hit, mode, component);
        RedrawAllViews();
    }
    if (CqvTool* tool = GetPartTool(m_activePart))
        tool->OnButtonDown(event);
}

void CtfCameronutManip::OnMouseDrag(const CqvToolEvent& event) {
    // No new pick is made, so a drag stays with the pressed part's tool even after the cursor
    // leaves its area.
    if (CqvTool* tool = GetPartTool(m_activePart))
        tool->OnMouseDrag(event);
}

void CtfCameronutManip::OnButtonUp(const CqvToolEvent& event) {
    if (CqvTool* tool = GetPartTool(m_activePart))
        tool->OnButtonUp(event);
}

void CtfCameronutManip::OnKeyDown(const CqvToolEvent& event) {
    if (!event.IsCharKey('c', false))
        return;
    // The toggle works in any pane; unlocking and redrawing need a 3D view.
    SetVisible(!m_visible);
    if (auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane())) {
        const CsgCamera* camera = view->GetWorkingCamera();
        // A locked working camera keeps its view locked. Otherwise the key unlocks the view
        // whether the ring was just shown or hidden.
        if (view->IsViewLocked() && camera != nullptr && !camera->IsLocked())
            view->UnlockView();
        RedrawAllViews();
    }
}
