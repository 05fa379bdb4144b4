/*
 * Gives tools their common key handling, snap feedback and view changes around the snap point.
 * OnKeyDown reads the point through the virtual GetSnapPoint and then locks, clears or cycles
 * candidates in m_snap, or hands over to ZoomAtSnapPoint, CentreOnSnapPoint or Apply. The zoom is
 * a toggle held in one static record shared by the tools, so the next call zooms out the view
 * recorded there, whichever view is active. That record holds a plain view pointer, which
 * ForgetZoomView has to clear before the view goes. The last function stands apart and splits a
 * rotation matrix into angles.
 */
#include "tools/core/CtfTool.h"

#include "foundation/geometry/CqvMatrix33.h"
#include "kernel/notices/CqvDatabaseEmptiedNotifier.h"
#include "kernel/data/CqvSubscriber.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "toolkit/core/CqvEventDescription.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvView.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/core/CtfToolView.h"
#include "tools/core/tfToolHost.h"

#include <cmath>
#include <memory>

namespace {

// Logical keys of the snapping bindings.
constexpr std::int32_t kBackspaceKey = 1;
constexpr std::int32_t kDeleteKey = 2;
constexpr std::int32_t kTabKey = 4;
constexpr std::int32_t kShiftKey = 7;
constexpr std::int32_t kEnterKey = 10;
constexpr std::int32_t kEscapeKey = 12;
constexpr std::int32_t kSpaceKey = 13;

// Film height of the focal lengths the zoom multiplies.
constexpr double kFilmHeight = 32.0;

// The program-wide zoom toggle: the view zoomed in and what zooming back
// restores exactly: a free camera as it was, or the view window of a shot
// camera (the shot's pose is the shot's own business). An emptied
// document forgets it: its cameras and views start afresh.
struct ZoomToggle : CqvSubscriber {
    ZoomToggle() { Subscribe(CqvDatabaseEmptiedNotifier::kClassId, CqvDatabaseEmptiedNotifier::kSubId); }
    void Notify(CqvNotifier& notifier) override {
        if (notifier.GetClassId() == CqvDatabaseEmptiedNotifier::kClassId &&
            notifier.GetSubId() == CqvDatabaseEmptiedNotifier::kSubId)
            CtfTool::ForgetZoomView(nullptr);
    }

    bool on = false;
    Ctf3DView_Itf* view = nullptr;
    std::unique_ptr<CsgCamera> saved;
    bool savedWindow = false;
    CsgCamera::Frustum window{};
    double aspect = 1.0;
};

// The record is built at the first call, which is also when its subscription to the
// emptied-document notice begins.
ZoomToggle& Zoom() {
    static ZoomToggle toggle;
    return toggle;
}

// The shot camera a view looks through while locked to it and while the
// camera follows its shot; null otherwise.
CsgCamera* LockedShotCamera(Ctf3DView_Itf& view) {
    CsgCamera* camera = view.GetLookThroughCamera();
    return view.IsViewLocked() && camera != nullptr && camera->IsLocked() ? camera : nullptr;
}

// The view window saved at zoom-in, exactly when the view kept its shape
// and clip planes, else carried to the near plane it has now and fitted.
void RestoreViewWindow(CsgCamera& shot, const CsgCamera::Frustum& window, double aspect) {
    const CsgCamera::Frustum now = shot.GetFrustum();
    // The bounds are measured on the near plane, so they can be put back unchanged only if that
    // plane has not moved. The far plane is not compared and stays as it is now.
    if (shot.GetAspectRatio() == aspect && now[4] == window[4]) {
        shot.SetFrustum(window[0], window[1], window[2], window[3], now[4], now[5]);
        return;
    }
    // Carried along the same rays, a bound grows with the near distance: 0.5 saved at near 1
    // becomes 1.0 at near 2. A saved near of zero cannot be divided by, so the bounds then stay
    // unscaled.
    const double s = window[4] != 0.0 ? now[4] / window[4] : 1.0;
    CsgShotCamEditor(&shot).SetViewWindow(window[0] * s, window[1] * s, window[2] * s, window[3] * s);
}

} // namespace

CtfTool::CtfTool() {
    for (std::int32_t key : {kTabKey, kBackspaceKey, kDeleteKey, kEnterKey, kEscapeKey, kSpaceKey, kShiftKey})
        AddBinding(0, CqvEventDescription(key, 0u, false));
    AddBinding(0, CqvEventDescription(CqvToolEvent::kLeft, 0u));
}

CtfTool::~CtfTool() = default;

bool CtfTool::AcceptsEvent(const CqvToolEvent& event) {
    if ((event.GetFlags() & CqvToolEvent::kAlt) != 0)
        return false;
    return CqvTool::AcceptsEvent(event);
}

void CtfTool::OnKeyDown(const CqvToolEvent& event) {
    const bool ctrl = (event.GetFlags() & CqvToolEvent::kCtrl) != 0;
    const bool shift = (event.GetFlags() & CqvToolEvent::kShift) != 0;
    Vect snapPoint;
    // Read before the branches: ClearCandidates drops the locks that the snap point prefers, so a
    // later read could give another point than the one on screen.
    GetSnapPoint(snapPoint);
    if (event.IsCharKey('r', false)) {
        m_3DSnap.ClearReferenceElements();
        m_3DSnap.ClearLockedGuides();
        m_snap.ClearCandidates();
        m_snap.referencePoints.assign(1, Vect());
    } else if (event.IsCharKey('a', false)) {
        m_snap.drawAxes = !m_snap.drawAxes;
    } else if (event.IsCharKey('z', false)) {
        ZoomAtSnapPoint();
    } else if (event.IsCharKey('c', false)) {
        CentreOnSnapPoint();
    } else if (event.IsLogicalKey(kEnterKey)) {
        Apply(event);
    } else if (event.IsLogicalKey(kEscapeKey)) {
        if (m_snap.HasLockedCandidates())
            m_snap.ClearCandidates();
    } else if (event.IsLogicalKey(kTabKey) && ctrl) {
        if (m_snap.HasLockedCandidates() || m_snap.HasGuides())
            m_snap.TogglePlaneLock(true, snapPoint);
    } else if (event.IsLogicalKey(kTabKey)) {
        m_snap.CycleLockedAxis(snapPoint);
    } else if (event.IsLogicalKey(kShiftKey) && !ctrl) {
        m_snap.ClearCandidates();
        m_snap.LockHitElementAt(true, snapPoint);
    } else if (shift) {
        // Reached with Shift held by a key no earlier branch took, so Shift+f locks afresh here
        // and does not get to the toggle below.
        m_snap.ClearCandidates();
        m_snap.LockHitElement(true);
    } else if (event.IsCharKey('f', false)) {
        m_snap.LockHitElement(!m_snap.HasLockedCandidates());
    }
}

void CtfTool::Activate() {
    CqvTool::Activate();
    // The lines of the tool used before go, also where this one shows none;
    // the Assistant panel belongs to the main window.
    if (HasMainWindow())
        ClearAssistantTexts();
    ShowAssistantTexts();
}

void CtfTool::Deactivate() {
    CqvTool::Deactivate();
    m_3DSnap.ClearSnap();
    // The pointer is dropped so that the idle tool keeps no reference to a scene element that may
    // go meanwhile.
    m_3DSnap.hitEntity = nullptr;
    m_3DSnap.ClearReferenceElements();
    m_3DSnap.ClearLockedGuides();
    m_snap.Reset();
}

void CtfTool::DrawInView(CqvView* view) {
    auto* toolView = dynamic_cast<CtfToolView*>(view);
    CsgDrawContext* context = toolView != nullptr ? toolView->GetDrawContext() : nullptr;
    if (context == nullptr)
        return;
    const bool culling = context->GetBackFaceCulling();
    context->SetBackFaceCulling(false);
    m_3DSnap.DrawFeedback(*context);
    m_snap.DrawFeedback(*context);
    context->SetBackFaceCulling(culling);
}

void CtfTool::Refresh() {
    ShowAssistantTexts();
    if (Ctf3DView_Itf* view = GetActive3DView(); view != nullptr)
        view->Redraw();
}

bool CtfTool::Restart() {
    // The qualified calls bypass the virtual Deactivate and Activate: neither the reset of the
    // snapping engines nor the assistant texts run, and overrides in derived tools are skipped.
    CqvTool::Deactivate();
    CqvTool::Activate();
    return false;
}

void CtfTool::Apply(const CqvToolEvent&) {}

void CtfTool::GetSnapPoint(Vect& out) {
    out = m_snap.GetSnapPoint();
}

void CtfTool::OnToolPropertyChanged(int) {}

void CtfTool::ReadSnapSettings() {
    m_3DSnap.ReadSnapSettings(m_propertiesIndex);
    m_3DSnap.ReadConstraintSettings(m_propertiesIndex);
    m_snap.ReadSnapSettings(m_propertiesIndex);
}

void CtfTool::ClearAssistantTexts() {
    SetAssistantTexts(CqvString(""), CqvString(""));
}

void CtfTool::ZoomAtSnapPoint() {
    int ratio = GetIntPreference("TF-MagnifierZoom", 4);
    if (ratio < 1)
        ratio = 1;
    Vect snapPoint;
    GetSnapPoint(snapPoint);
    ZoomToggle& zoom = Zoom();
    if (zoom.on && zoom.view != nullptr) {
        Ctf3DView_Itf* view = zoom.view;
        // Back to what was saved at zoom-in when the view still works the
        // same way; else the inverse zoom around the snap point.
        if (CsgCamera* shot = LockedShotCamera(*view); shot != nullptr) {
            if (zoom.savedWindow)
                RestoreViewWindow(*shot, zoom.window, zoom.aspect);
            else
                CsgShotCamEditor(shot).ZoomAt(snapPoint, 1.0 / (2.0 * ratio));
        } else if (CsgCamera* camera = view->GetWorkingCamera(); camera != nullptr) {
            if (zoom.saved != nullptr) {
                *camera = *zoom.saved;
            } else {
                CsgFreeCamEditor editor(camera);
                editor.SetFocalLength(editor.GetFocalLength(kFilmHeight) / ratio, kFilmHeight);
                editor.LookAt(snapPoint, Vect());
            }
        }
        ForgetZoomView(view);
        view->Redraw();
        return;
    }
    Ctf3DView_Itf* view = GetActive3DView();
    if (view == nullptr)
        return;
    // Leftovers of an earlier zoom would otherwise be taken for this one's; at most one of the two
    // saved states is filled below.
    zoom.saved.reset();
    zoom.savedWindow = false;
    if (CsgCamera* shot = LockedShotCamera(*view); shot != nullptr) {
        zoom.window = shot->GetFrustum();
        zoom.aspect = shot->GetAspectRatio();
        zoom.savedWindow = true;
        // With the default ratio 4 a shot camera is zoomed by 8, while the focal length of a free
        // camera goes from 35 to 140.
        CsgShotCamEditor(shot).ZoomAt(snapPoint, 2.0 * ratio);
    } else {
        CsgCamera* camera = view->GetWorkingCamera();
        if (camera == nullptr)
            return;
        // The copy has to come before the editor changes the camera, as zooming out writes it back
        // whole.
        zoom.saved = std::make_unique<CsgCamera>(*camera);
        CsgFreeCamEditor editor(camera);
        editor.SetFocalLength(editor.GetFocalLength(kFilmHeight) * ratio, kFilmHeight);
        editor.LookAt(snapPoint, Vect());
    }
    // Set last, so that the returns above leave the toggle off and the next call tries to zoom in
    // again.
    zoom.on = true;
    zoom.view = view;
    view->Redraw();
}

void CtfTool::CentreOnSnapPoint() {
    Ctf3DView_Itf* view = GetActive3DView();
    if (view == nullptr)
        return;
    Vect snapPoint;
    GetSnapPoint(snapPoint);
    if (CsgCamera* shot = LockedShotCamera(*view); shot != nullptr) {
        // Only a point in front of the camera and over the image (with the
        // image window's bounds as the camera reports them) recentres it.
        const Vect local = shot->WorldToLocal(snapPoint);
        const Vect onImage = shot->ProjectToImagePlane(local);
        const CsgCamera::Window w = shot->GetImageWindow();
        // Negative local z lies in front of the camera. It is tested beside the window bounds
        // because a point behind a perspective camera can project into the window too.
        if (0.9 * w[0] < onImage.x && onImage.x < w[1] && w[2] < onImage.y && onImage.y < 1.1 * w[3] &&
            local.z < 0.0)
            CsgShotCamEditor(shot).CenterOn(onImage);
    } else if (CsgCamera* camera = view->GetWorkingCamera(); camera != nullptr) {
        CsgFreeCamEditor(camera).LookAt(snapPoint, Vect());
    } else {
        return;
    }
    view->Redraw();
}

Ctf3DView_Itf* CtfTool::GetZoomedView() {
    return Zoom().on ? Zoom().view : nullptr;
}

void CtfTool::ForgetZoomView(const Ctf3DView_Itf* view) {
    ZoomToggle& zoom = Zoom();
    // Null forgets whichever view is recorded; a view other than the recorded one changes nothing.
    // The saved camera is dropped, not written back, so the view stays zoomed.
    if (view == nullptr || zoom.view == view) {
        zoom.on = false;
        zoom.view = nullptr;
        zoom.saved.reset();
        zoom.savedWindow = false;
    }
}

void EulerAnglesFromRotation(const CqvMatrix33& r, double angles[3]) {
    constexpr double pi = 3.14159265358979323846;
    // The matrix is read as a turn about x, then y, then z, with angles in radians. The length of
    // its first column's x and y part is the size of the cosine of y.
    const double e = std::sqrt(r.a00 * r.a00 + r.a10 * r.a10);
    if (e > 1e-10) {
        const double x1 = std::atan2(r.a21, r.a22);
        const double y1 = std::atan2(-r.a20, e);
        const double z1 = std::atan2(r.a10, r.a00);
        const double x2 = x1 > pi - 1e-10 ? x1 - pi : x1 + pi;
        const double y2 = y1 >= -(pi - 1e-10) ? pi - y1 : -pi - y1;
        const double z2 = z1 > pi - 1e-10 ? z1 - pi : z1 + pi;
        // For a half turn about y the first solution is (pi, 0, pi) with sum 2 pi and the second
        // (0, pi, 0) with sum pi, so the second is taken.
        const bool second =
            std::fabs(x1) + std::fabs(y1) + std::fabs(z1) > std::fabs(x2) + std::fabs(y2) + std::fabs(z2);
        angles[0] = second ? x2 : x1;
        angles[1] = second ? y2 : y1;
        angles[2] = second ? z2 : z1;
    } else {
        // With y at a quarter turn either way, x and z turn about the same axis and cannot be told
        // apart, so z is set to 0 and x carries the whole turn.
        angles[0] = std::atan2(-r.a12, r.a11);
        angles[1] = std::atan2(-r.a20, e);
        angles[2] = 0.0;
    }
}
