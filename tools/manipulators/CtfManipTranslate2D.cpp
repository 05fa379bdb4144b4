/*
 * Lets the user drag a locator's marker inside a view whose camera is locked to a shot. The press
 * either opens a magnifier, which then receives the drag and the release, or records a viewport
 * point that the drag updates and DrawLocal shows. On release the final image point goes to the
 * locator kernel, unless m_idle says that the press was cancelled. ShotOf decides whether a view
 * qualifies, and drawing, picking, releasing and deleting depend on it. Viewport pixels serve for
 * drawing and picking, image coordinates for the marker itself.
 */
#include "tools/manipulators/CtfManipTranslate2D.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvMarker.h"
#include "database/shots/CqvShot.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgLocator.h"
#include "scene/drawing/CsgManipulatorMaterial.h"
#include "scene/objects/CsgScene.h"
#include "shots/CqvLocatorKernel.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/manipulators/CqvTransformChangeNotifier.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

// Shared by all instances: a drag sets it, and the next DrawLocal that passes its checks uses it
// once and clears it. Later redraws show the stored marker again.
bool CtfManipTranslate2D::s_UseDragPoint = false;

namespace {

constexpr std::int32_t kBackspaceKey = 1;
// Half the side of the pick square. For a marker at (100, 50), x from 80 to 120 and y from 30 to
// 70 hit, both ends included.
constexpr double kCrossPixels = 20.0;

// Null both for a pane that is not a 3D view and for a view without a draw context, so callers may
// dereference GetDrawContext() once the result is not null.
Ctf3DView_Itf* ViewOf(const CqvToolEvent& event) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    return view != nullptr && view->GetDrawContext() != nullptr ? view : nullptr;
}

} // namespace

CtfManipTranslate2D::CtfManipTranslate2D() = default;

CtfManipTranslate2D::~CtfManipTranslate2D() {
    CloseMagnifier();
}

// Null unless there is a camera, it is locked, its shot id is not 0 and the scene has a database.
// Callers take null to mean that markers cannot be edited in this view.
CqvShot* CtfManipTranslate2D::ShotOf(const CsgDrawContext& context) {
    const CsgCamera* camera = context.GetCamera();
    CsgScene* scene = GetScene();
    CqvDatabase* database = scene != nullptr ? scene->GetEntityMap() : nullptr;
    if (camera == nullptr || database == nullptr || !camera->IsLocked() || camera->GetShotId() == 0)
        return nullptr;
    return database->GetShot(camera->GetShotId());
}

// Null when there is no target as well as when the target is of another type.
CsgLocator* CtfManipTranslate2D::Locator() const {
    return dynamic_cast<CsgLocator*>(m_target);
}

// The base class chooses the target, and anything but a locator is dropped again. For a locator,
// the manipulator takes over its transform parameters.
void CtfManipTranslate2D::AttachToSelection() {
    CtfManip::AttachToSelection();
    if (Locator() == nullptr) {
        m_target = nullptr;
        return;
    }
    GetTransformParams() = m_target->GetTransformParams();
    OnPropertyChanged(-1);
}

// Goes from the marker's image position through the camera to a world point, and from there
// through the current view to viewport pixels. The cross therefore follows the photograph however
// the view shows it. A projection that yields infinity or NaN counts as no marker.
bool CtfManipTranslate2D::MarkerPoint(CsgDrawContext& context, CqvPoint2d& out) const {
    const CsgLocator* locator = Locator();
    const CsgCamera* camera = context.GetCamera();
    const CqvMarker* marker = locator != nullptr && camera != nullptr ? locator->GetMarkerInCameraShot(camera) : nullptr;
    if (marker == nullptr)
        return false;
    const CqvVect3<double> world = camera->ImageToWorld(CqvPoint2d(marker->x, marker->y));
    out = context.Project({world.x, world.y, world.z, 1.0});
    return std::isfinite(out.x) && std::isfinite(out.y);
}

void CtfManipTranslate2D::DrawLocal(CsgDrawContext& context, CsgMaterial* material) {
    auto* manipulatorMaterial = dynamic_cast<CsgManipulatorMaterial*>(material);
    if (!m_active || !HasTarget() || manipulatorMaterial == nullptr || ShotOf(context) == nullptr)
        return;
    // During a drag the stored marker has not moved yet, so the cross is taken from the drag point
    // instead of the marker.
    CqvPoint2d p;
    if (s_UseDragPoint)
        p = m_dragPoint;
    else if (!MarkerPoint(context, p))
        return;
    s_UseDragPoint = false;
    unsigned char x[3], y[3];
    manipulatorMaterial->GetXAxisColor(x);
    manipulatorMaterial->GetYAxisColor(y);
    // The attribute push and the two matrix pushes are undone in reverse order at the end, so the
    // overlay leaves the 3D drawing state as it found it.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT | GL_LINE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit becomes one pixel of the view, with y growing upwards.
    gluOrtho2D(0, context.GetWidth(), 0, context.GetHeight());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The small offset keeps whole-number coordinates away from pixel boundaries, where rounding
    // could shift lines by a pixel.
    glTranslated(0.375, 0.375, 0.0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    // Line mode turns the rectangle below into an outline, so the image under the marker stays
    // visible.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor3ub(0, 0, 255);
    glRectd(p.x - 5, p.y - 5, p.x + 5, p.y + 5);
    glBegin(GL_LINES);
    // Stored blue, green, red.
    glColor3ub(y[2], y[1], y[0]);
    // The arms leave a gap around the marker: for p = (100, 50) the vertical ones run from y 52 to
    // 80 and from 48 down to 20.
    glVertex2d(p.x, p.y + 2);
    glVertex2d(p.x, p.y + 30);
    glVertex2d(p.x, p.y - 2);
    glVertex2d(p.x, p.y - 30);
    glColor3ub(x[2], x[1], x[0]);
    glVertex2d(p.x + 2, p.y);
    glVertex2d(p.x + 30, p.y);
    glVertex2d(p.x - 2, p.y);
    glVertex2d(p.x - 30, p.y);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

bool CtfManipTranslate2D::PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                                 int& component) {
    if (pickMode != 1 || !m_active || !HasTarget() || ShotOf(context) == nullptr)
        return false;
    // The cross covers 40 pixels around the marker.
    CqvPoint2d p;
    if (!MarkerPoint(context, p) || std::fabs(point.x - p.x) > kCrossPixels || std::fabs(point.y - p.y) > kCrossPixels)
        return false;
    // The reported hit is the world position of the target's origin, not a point on the cross.
    hit = m_target->LocalToWorld(Vect(0.0, 0.0, 0.0));
    component = 0;
    return true;
}

std::int32_t CtfManipTranslate2D::GetCursor(const CqvToolEvent& event) {
    return m_magnifierEnabled && m_magnifier.GetWnd() != nullptr ? m_magnifier.GetCursor(event) : -1;
}

void CtfManipTranslate2D::Activate() {
    m_active = true;
    AttachToSelection();
}

// May be called at any time, since it does nothing without a window. The destructor, Deactivate, a
// new press and the release all rely on that.
void CtfManipTranslate2D::CloseMagnifier() {
    if (m_magnifier.GetWnd() != nullptr)
        m_magnifier.DestroyWidget();
}

void CtfManipTranslate2D::Deactivate() {
    // A press in progress will not move the marker.
    m_idle = true;
    if (m_magnifierEnabled)
        CloseMagnifier();
    CtfManip::Deactivate();
}

void CtfManipTranslate2D::OnButtonDown(const CqvToolEvent& event) {
    // The preference is read again at each press, so a change takes effect with the next drag and
    // a failed window creation disables the magnifier for one press only.
    m_magnifierEnabled = GetIntPreference("TF-MagnifierEnable", 1) != 0;
    m_idle = false;
    Ctf3DView_Itf* view = ViewOf(event);
    if (!m_active || !HasTarget() || view == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    CqvShot* shot = ShotOf(context);
    CsgLocator* locator = Locator();
    if (m_magnifierEnabled && shot != nullptr && locator != nullptr) {
        const int side = GetIntPreference("TF-MagnifierSize", 100);
        const double zoom = GetIntPreference("TF-MagnifierZoom", 4);
        const CqvPoint c = event.GetPosition();
        const CqvMarker* marker = locator->GetMarkerInCameraShot(context.GetCamera());
        // The magnifier starts at the existing marker, or at the image point under the cursor if
        // the locator has none in this shot.
        const CqvPoint2d at = marker != nullptr ? CqvPoint2d(marker->x, marker->y) : context.WindowToImage(c);
        CloseMagnifier();
        // The window is centred on the cursor: size 100 at (300, 200) spans 250 to 350 by 150 to
        // 250. The halves are integer divisions, so a size of 101 also gives 100.
        if (m_magnifier.CreateMagnifier(nullptr, CqvRect(c.x - side / 2, c.y - side / 2, c.x + side / 2, c.y + side / 2),
                                        zoom, at, nullptr, false, CqvString("Magnifier"))) {
            m_magnifier.OnButtonDown(event);
            return;
        }
        // No magnifier window: the drag works on the view alone.
        m_magnifierEnabled = false;
    }
    const CqvPoint v = context.ToViewportPoint(event.GetPosition());
    m_dragPoint = CqvPoint2d(v.x, v.y);
}

void CtfManipTranslate2D::OnMouseDrag(const CqvToolEvent& event) {
    s_UseDragPoint = true;
    if (m_magnifierEnabled && m_active && HasTarget() && m_magnifier.GetWnd() != nullptr) {
        // Shift is examined at each drag event, so pressing or releasing it in mid-drag switches
        // the cross and the move reports at once.
        const bool shift = (event.GetFlags() & CqvToolEvent::kShift) != 0;
        m_magnifier.SetReportMoves(shift);
        if (shift)
            m_magnifier.UseAlternateCross(false);
        else
            m_magnifier.UseDefaultCross(false);
        m_magnifier.OnMouseDrag(event);
        return;
    }
    if (Ctf3DView_Itf* view = ViewOf(event)) {
        const CqvPoint v = view->GetDrawContext()->ToViewportPoint(event.GetPosition());
        m_dragPoint = CqvPoint2d(v.x, v.y);
        view->Redraw();
    }
}

void CtfManipTranslate2D::OnButtonUp(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgDrawContext* context = view != nullptr ? view->GetDrawContext() : nullptr;
    CqvShot* shot = context != nullptr ? ShotOf(*context) : nullptr;
    CsgLocator* locator = Locator();
    if (m_active && HasTarget() && shot != nullptr && locator != nullptr) {
        CqvPoint2d point;
        if (m_magnifierEnabled) {
            if (m_magnifier.GetWnd() != nullptr)
                m_magnifier.OnButtonUp(event);
            // The point is read before CloseMagnifier destroys the window, and after the magnifier
            // has handled the release.
            point = m_magnifier.GetPoint();
            // Closed meanwhile: a cancel.
            if (!m_magnifier.IsOpen() || m_magnifier.GetWnd() == nullptr)
                m_idle = true;
            CloseMagnifier();
        } else {
            // The kernel expects image coordinates, so the window position is converted here and
            // m_dragPoint, which holds viewport pixels, is not used.
            point = context->WindowToImage(event.GetPosition());
        }
        CqvLocatorKernel* kernel = GetLocatorKernel();
        if (!m_idle && kernel != nullptr) {
            kernel->MoveMarker(CqvVect2<double>(point.x, point.y), context->GetCamera()->GetShotId(),
                               locator->GetId());
            // The manipulator's copy of the transform is taken again from the locator after the
            // kernel call, and listeners are told only then.
            GetTransformParams() = locator->GetTransformParams();
            OnPropertyChanged(-1);
            CqvTransformChangeNotifier changed;
            CqvPublisher::Publish(changed);
            view->Redraw();
        }
    }
    // Reset on every path, so that a release without a valid view or locator also ends the press.
    m_idle = true;
}

void CtfManipTranslate2D::OnKeyDown(const CqvToolEvent& event) {
    if (!event.IsLogicalKey(kBackspaceKey))
        return;
    // The view comes from the tool host and not from the event, so the markers deleted belong to
    // the shot of the active 3D view.
    Ctf3DView_Itf* view = GetActive3DView();
    CsgDrawContext* context = view != nullptr ? view->GetDrawContext() : nullptr;
    CsgScene* scene = GetScene();
    CqvLocatorKernel* kernel = GetLocatorKernel();
    if (context == nullptr || scene == nullptr || kernel == nullptr || ShotOf(*context) == nullptr)
        return;
    CqvCollection<CqvEntity*> selected;
    scene->GetSelectedEntities(selected);
    CqvCollection<CsgLocator*> locators;
    // Works on the whole selection, not just on m_target; selected entities that are not locators
    // are skipped.
    for (int i = 0; i < selected.GetCount(); ++i)
        if (auto* locator = dynamic_cast<CsgLocator*>(selected[i]))
            locators.Add(locator);
    if (locators.GetCount() > 0)
        kernel->DeleteMarkers(locators, context->GetCamera()->GetShotId());
    RedrawAllViews();
}
