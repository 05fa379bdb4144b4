/*
 * Shows a scene through a private working camera, m_camera, which LookThrough fills with a copy of
 * a scene camera, so that panning and framing here do not move the original. SetLocked and
 * ApplyCamera tie the copy to its source, and Notify rebuilds it when the calibration changes or
 * the source is removed. The draw context is given a plain pointer to m_camera, so code that
 * replaces the object must hand over the new one. SetDocument supplies scene and kernel, and until
 * then CanDraw keeps OnDraw from painting. A material drop takes two steps: CanDrop stores the
 * face hit in m_dropSnap and OnDrop uses it.
 */
#include "app/views/Ctf3DView.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/CqvEntity.h"
#include "database/shots/CqvMarker.h"
#include "gl/CqvglPort.h"
#include "kernel/notices/Cqv3DPrefsChangeNotifier.h"
#include "kernel/notices/CqvDatabaseEmptiedNotifier.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "mesh/CqvFace.h"
#include "scene/graph/CqvTexturableColor.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/graph/CsgCalibrationNotifier.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"
#include "scene/objects/CsgScene.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgWorldSpace.h"
#include "scene/kernel/CtxExtractTextureData.h"
#include "toolkit/core/CqvDragEvent.h"
#include "toolkit/core/CqvDragObject.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

// Static, so one view that reloads the colour changes it for the others too; OnClear reads it at
// the next paint.
std::array<float, 4> Ctf3DView::s_background{0.0f, 0.0f, 0.0f, 0.0f};

namespace {

// Scene notifiers the view follows (class 15000000) and the others.
constexpr std::int32_t kSceneClass = 15000000;
constexpr std::int32_t kEntitiesAdded = 0, kEntitiesRemoved = 2, kCalibrationApplied = 6, kEntitiesUpdated = 7,
                       kWorldSpaceChanged = 11, kSpaceSwitched = 12, kUVChanged = 14;
constexpr int kShotElementKind = 1;
constexpr int kEntityElementKind = 4;
constexpr int kDropSnapFaces = 4;
constexpr int kDropPickRadius = 17;
constexpr int kPickSize = 5;

// The kernel's own preferences win. A null kernel, or one without preferences, falls back on the
// shared ones, so callers get a usable reference either way.
CqvPreferences& Preferences(CsgKernel* kernel) {
    if (kernel != nullptr)
        if (CqvPreferences* p = kernel->GetPreferences())
            return *p;
    return CqvPreferencesKernel::GetInstance().GetPreferences();
}

void GlColor(const CqvColor& c) {
    glColor3ub(c.red, c.green, c.blue);
}

// Sorting by id makes the order of drawing independent of how the database iterates. A null
// database gives an empty list, so callers can loop over the result without a test.
std::vector<CqvEntity*> EntitiesInIdOrder(CqvDatabase* db) {
    std::vector<CqvEntity*> out;
    if (db == nullptr)
        return out;
    CqvMapIterator<CqvEntity*> it = db->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        out.push_back(it.GetCurrent());
    std::sort(out.begin(), out.end(), [](CqvEntity* a, CqvEntity* b) { return a->GetId() < b->GetId(); });
    return out;
}

// The ids are copied out, so a caller's loop does not depend on the selection staying unchanged.
// An id says nothing of the entity's type; callers look it up and cast.
std::vector<std::int32_t> SelectedEntityIds(CqvDatabase* db) {
    std::vector<std::int32_t> ids;
    if (db == nullptr)
        return ids;
    CqvDequeIterator<std::int32_t> it = db->GetSelection(kEntityElementKind);
    for (it.First(); !it.IsDone(); it.Next())
        ids.push_back(*it.GetCurrent());
    return ids;
}

} // namespace

Ctf3DView::Ctf3DView() {
    m_dropSnap.targetMask = kDropSnapFaces;
    // Every view of the document listens in this order.
    Subscribe(kSceneClass, kEntitiesAdded);
    Subscribe(kSceneClass, kEntitiesRemoved);
    Subscribe(kSceneClass, kEntitiesUpdated);
    Subscribe(kSceneClass, kUVChanged);
    Subscribe(CqvDatabaseEmptiedNotifier::kClassId, CqvDatabaseEmptiedNotifier::kSubId);
    Subscribe(Cqv3DPrefsChangeNotifier::kClassId, Cqv3DPrefsChangeNotifier::kSubId);
    Subscribe(kSceneClass, kCalibrationApplied);
    Subscribe(kSceneClass, kWorldSpaceChanged);
    Subscribe(kSceneClass, kSpaceSwitched);
    LoadBackgroundColor();
    // The working camera looks down -z at the origin from (0, 0, 10).
    m_camera = std::make_unique<CsgCamera>();
    m_camera->SetName(CqvString());
    CsgFreeCamEditor(m_camera.get()).SetAspectRatio(GetAspectRatio());
    // The camera must exist before the context, which takes its address.
    m_drawContext = new CsgDrawContext(m_camera.get());
    m_drawContext->SetPickSize(kPickSize);
    m_drawContext->SetPort(this);
    m_drawContext->SetDirectDrawing(true);
    m_drawContext->RequestRedraw();
    SetContextClassName(kContextClassName);
    // Reset replaces the camera just made with a fresh one, passes that to the context and clears
    // the lock. It needs the context, so it comes after its creation.
    Reset();
}

// The window goes while the draw context is still there, because window callbacks such as OnResize
// use the context without testing it. The camera, held by a smart pointer, outlives both and is
// freed after this body.
Ctf3DView::~Ctf3DView() {
    UnsubscribeAll();
    if (GetWnd() != nullptr)
        DestroyWindow();
    delete m_drawContext;
    m_drawContext = nullptr;
}

void Ctf3DView::SetDocument(CsgScene* scene, CsgKernel* kernel) {
    m_scene = scene;
    m_kernel = kernel;
}

// The kernel's database comes first and the scene's entity map stands in for it. The result is
// null when neither is set, so callers test it or pass it to the helpers above, which accept null.
CqvDatabase* Ctf3DView::Database() const {
    if (m_kernel != nullptr)
        if (CqvDatabase* db = m_kernel->GetDatabase())
            return db;
    return m_scene != nullptr ? m_scene->GetEntityMap() : nullptr;
}

bool Ctf3DView::CanDraw() {
    return m_scene != nullptr && m_kernel != nullptr && GetTool() != nullptr;
}

void Ctf3DView::LoadBackgroundColor() {
    const CqvColor c = CqvPreferencesKernel::GetInstance().GetPreferences().Get3DBkColor();
    // Bytes become fractions: 51 gives 0.2 and 255 gives 1.0. The float divisor keeps this from
    // being an integer division.
    s_background = {c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, 0.0f};
}

// A side of -1 means that no size is known yet, as OnCreate sets it, and a height of 0 would
// divide by zero; both answer 1.0. A window of 800 by 600 gives 1.333, where integer division
// would give 1.
double Ctf3DView::GetAspectRatio() const {
    if (m_width == -1 || m_height == -1 || m_height == 0)
        return 1.0;
    return static_cast<double>(m_width) / m_height;
}

// The editor follows the camera's own IsLocked flag, which is separate from the view's m_locked. A
// view can be unlocked while it shows a copy of a locked camera.
void Ctf3DView::SetAspectOf(CsgCamera* camera) {
    if (camera->IsLocked())
        CsgShotCamEditor(camera).SetAspectRatio(GetAspectRatio());
    else
        CsgFreeCamEditor(camera).SetAspectRatio(GetAspectRatio());
}

// The draw context keeps its own note of the lock, so changes go through here to hold the two
// equal.
void Ctf3DView::SetLocked(bool locked) {
    m_locked = locked;
    m_drawContext->SetViewLocked(locked);
}

void Ctf3DView::Reset() {
    LookThrough(nullptr);
    m_drawContext->RequestRedraw();
    Invalidate();
}

// Puts the image plane as far from the camera as the world origin is. The distance is measured in
// local units and then taken back to world units as a vector, so a scale in the camera's transform
// is allowed for: at (0, 0, 10) with a scale of 2 the local distance is 5 and the result 10. A
// camera sitting on the origin would get zero, so it gets 1.0.
void Ctf3DView::SetImagePlaneToOrigin(CsgCamera* camera) {
    const Vect local = camera->WorldToLocal(Vect(0.0, 0.0, 0.0));
    const double d = std::sqrt(local.Dot(local));
    const Vect back = camera->LocalToWorldVector(Vect(0.0, 0.0, -d));
    const double length = std::sqrt(back.Dot(back));
    camera->SetImagePlaneDistance(length == 0.0 ? 1.0 : length);
}

// A camera is copied by value into the existing object, so the context's pointer stays good. This
// branch leaves m_locked as it was, and callers that want the view locked call LockView next. Null
// gives a fresh, unlocked camera and forgets the source.
void Ctf3DView::LookThrough(CsgCamera* camera) {
    if (camera != nullptr) {
        m_lookedThrough = camera;
        // Done before the copy, so that source and copy share the same plane distance.
        SetImagePlaneToOrigin(camera);
        *m_camera = *camera;
        // The copy brought the source's aspect ratio with it, which need not match this window.
        SetAspectOf(m_camera.get());
        m_looksThrough = true;
        return;
    }
    if (m_camera != nullptr && m_drawContext != nullptr) {
        // The assignment destroys the old camera, so the context has to get the new address before
        // anything draws or picks.
        m_camera = std::make_unique<CsgCamera>();
        m_drawContext->SetCamera(m_camera.get());
    }
    m_lookedThrough = nullptr;
    m_camera->SetName(CqvString());
    CsgFreeCamEditor(m_camera.get()).SetAspectRatio(GetAspectRatio());
    SetLocked(false);
    m_looksThrough = false;
}

// Takes over the source's transform and refits the aspect ratio, leaving the rest of the working
// camera as it is. With no source there is nothing to do.
void Ctf3DView::ApplyCamera(bool apply) {
    if (!apply || m_lookedThrough == nullptr)
        return;
    m_camera->GetTransformParams() = m_lookedThrough->GetTransformParams();
    if (m_lookedThrough->IsLocked())
        CsgShotCamEditor(m_camera.get()).SetAspectRatio(GetAspectRatio());
    else
        CsgFreeCamEditor(m_camera.get()).SetAspectRatio(GetAspectRatio());
}

// Fails unless LookThrough has set a source. Movements made while the view was free are lost,
// because ApplyCamera puts the copy back on the source's placement.
bool Ctf3DView::LockView() {
    if (m_lookedThrough == nullptr)
        return false;
    SetLocked(true);
    ApplyCamera(true);
    RedrawNow(nullptr);
    return true;
}

// A locked camera without a position has no placement to move away from, so its view stays locked.
// The source is kept, and LockView can later return to it.
bool Ctf3DView::UnlockView() {
    if (m_camera->IsLocked() && !m_camera->IsPositioned())
        return false;
    if (m_lookedThrough == nullptr)
        return false;
    SetLocked(false);
    RedrawNow(nullptr);
    return true;
}

void Ctf3DView::Notify(CqvNotifier& notifier) {
    const std::int32_t cls = notifier.GetClassId(), sub = notifier.GetSubId();
    if (cls == CqvDatabaseEmptiedNotifier::kClassId && sub == CqvDatabaseEmptiedNotifier::kSubId) {
        // The source is a plain pointer into the emptied database, so it has to be forgotten here.
        Reset();
        return;
    }
    if (cls == Cqv3DPrefsChangeNotifier::kClassId && sub == Cqv3DPrefsChangeNotifier::kSubId) {
        LoadBackgroundColor();
        Invalidate();
        return;
    }
    if (cls != kSceneClass)
        return;
    switch (sub) {
    case kEntitiesAdded:
    case kEntitiesUpdated:
    case kSpaceSwitched:
    case kUVChanged:
        Invalidate();
        break;
    case kEntitiesRemoved: {
        // The working camera carries the id of the camera it was copied from.
        const auto& ids = static_cast<CsgRemoveEntityNotifier&>(notifier).GetIds();
        // Going back to the free camera also clears m_lookedThrough before the removed entity can
        // be used again.
        if (ids.count(m_camera->GetId()) > 0)
            LookThrough(nullptr);
        Invalidate();
        break;
    }
    case kCalibrationApplied:
    case kWorldSpaceChanged:
        if (m_lookedThrough != nullptr && m_lookedThrough->IsLocked() && m_locked) {
            // The placement follows the new calibration; the 2D pan and
            // zoom the user chose stay on the same part of the photograph,
            // whatever focal length the calibration gave.
            CsgCamera::Frustum frustum = m_camera->GetFrustum();
            // Both arrays hold left, right, bottom, top in their first four places. The window is
            // converted in place to the units of the frustum, so that the two can be compared.
            CsgCamera::Window before = m_camera->GetImageWindow();
            m_camera->ImageWindowToFrustum(before);
            // The photograph's pixel under the pointer (at the middle when
            // the pointer is elsewhere), through the lens as calibrated till
            // now: a new distortion moves the photograph's pixels unevenly,
            // and that one stays where the user sees it.
            double ax = 0.5, ay = 0.5;
            CqvPoint pointer;
            GetCursorPos(pointer);
            ScreenToClient(pointer);
            if (m_width > 0 && m_height > 0 && pointer.x >= 0 && pointer.y >= 0 && pointer.x < m_width &&
                pointer.y < m_height) {
                // As the marker tools read a window point.
                ax = static_cast<double>(pointer.x) / m_width;
                // Counted downwards from the top edge, which is why it is later subtracted from
                // frustum[3].
                ay = static_cast<double>(pointer.y) / m_height;
            }
            const double width = m_camera->GetImageWidth(), height = m_camera->GetImageHeight();
            // Maps a point of the image plane to a pixel, with y running down from the top. In a
            // window from -1 to 1 over a photograph 4000 pixels wide, x = 0.5 lies at 0.75 of the
            // width, pixel 3000.
            const auto pixelAt = [&](const CsgCamera::Window& window, double x, double y) {
                return CqvPoint2d((x - window[0]) / (window[1] - window[0]) * width,
                                  (window[3] - y) / (window[3] - window[2]) * height);
            };
            // Has to run before the working camera is overwritten, since it needs the old lens and
            // the old window.
            const CqvPoint2d anchored = m_camera->DistortImagePoint(
                pixelAt(before, frustum[0] + ax * (frustum[1] - frustum[0]), frustum[3] - ay * (frustum[3] - frustum[2])));
            SetLocked(true);
            *m_camera = *m_lookedThrough;
            // The full copy above also replaced the aspect ratio; this fits it to the window
            // again.
            ApplyCamera(true);
            CsgCamera::Window after = m_camera->GetImageWindow();
            m_camera->ImageWindowToFrustum(after);
            // Handles left and right first, then bottom and top. Each side keeps its relative
            // place in the photograph: a side at 2.5 in a window from 0 to 10 lies at a quarter,
            // so in a new window from 0 to 20 it goes to 5.
            for (int i = 0; i < 4; i += 2) {
                const double span = before[i + 1] - before[i];
                // A window without extent gives no relative place, so these two sides keep their
                // old values.
                if (span == 0.0)
                    continue;
                for (int k = i; k < i + 2; ++k)
                    frustum[k] = after[i] + (frustum[k] - before[i]) / span * (after[i + 1] - after[i]);
            }
            // The pixel anchored comes back under its point of the window.
            const CqvPoint2d linear = m_camera->UndistortImagePoint(anchored);
            // When the pixel cannot be placed, because a size is missing, the lens gives no finite
            // point or the window is empty, the sides worked out above are used without the extra
            // shift.
            if (width > 0.0 && height > 0.0 && std::isfinite(linear.x) && std::isfinite(linear.y) &&
                after[1] != after[0] && after[3] != after[2]) {
                // The place where the pixel now falls, minus the place where the pointer sees it.
                // Moving both sides by the same amount pans without zooming: a pixel at 3 that
                // should appear at 2 moves both sides up by 1.
                const double dx = after[0] + linear.x / width * (after[1] - after[0]) -
                                  (frustum[0] + ax * (frustum[1] - frustum[0]));
                const double dy = after[3] - linear.y / height * (after[3] - after[2]) -
                                  (frustum[3] - ay * (frustum[3] - frustum[2]));
                frustum[0] += dx;
                frustum[1] += dx;
                frustum[2] += dy;
                frustum[3] += dy;
            }
            m_camera->SetFrustum(frustum);
            SetImagePlaneToOrigin(m_lookedThrough);
            Invalidate();
        }
        break;
    default:
        break;
    }
}

void Ctf3DView::RegisterDataIds() {
    // The test keeps an id from being added twice when the window is created again.
    for (std::int32_t id : kWatchedDataIds)
        if (!Handles(id))
            AddValue(id, -1);
}

// Answers 0 when nothing can be drawn and 1 otherwise, whether or not this id causes a repaint.
int Ctf3DView::OnDataChanged(std::int32_t dataId) {
    if (!CanDraw())
        return 0;
    if (dataId == 4000052 || (dataId >= 15000000 && dataId <= 15000006) || dataId == 15000596)
        Invalidate();
    return 1;
}

void Ctf3DView::Answer(std::int32_t dataId, std::int32_t) {
    OnDataChanged(dataId);
}

void Ctf3DView::OnTimer(std::uint32_t id) {
    if (id == kRepaintTimer)
        RedrawNow(nullptr);
}

void Ctf3DView::OnLostFocus(CqvPane* other) {
    CbnGLView::OnLostFocus(other);
    // Focus passing to another 3D view changes nothing.
    if (dynamic_cast<Ctf3DView*>(other) != nullptr || !m_host.hideCameraGizmo)
        return;
    // A redraw follows when the hook reports true. It covers the other views as well, so this
    // view's own Invalidate would not be enough.
    if (m_host.hideCameraGizmo()) {
        if (m_host.redrawAllViews)
            m_host.redrawAllViews();
        else if (m_scene != nullptr)
            m_scene->RedrawAllViews();
    }
}

int Ctf3DView::WorkflowStep() const {
    // Without the hook the step is 1, which leaves out the quality calculation and the residual
    // circles, both tied to step 2.
    return m_host.workflowStep ? m_host.workflowStep() : 1;
}

Ctf3DView* Ctf3DView::ActiveView() {
    Ctf3DView* active = m_host.activeView ? m_host.activeView() : nullptr;
    // Falls back on this view, so the result is not null and callers use it directly.
    return active != nullptr ? active : this;
}

// ---- Looking at the selection and framing ----

CsgBoundingBox Ctf3DView::SelectionBox(bool& any) {
    // The box has meaning just when any comes back true; with nothing usable selected it stays
    // cleared.
    CsgBoundingBox box;
    box.Clear();
    any = false;
    CqvDatabase* db = Database();
    if (m_host.selectionBox) {
        // The selection is tested first, so the hook is not called when it is empty.
        any = !SelectedEntityIds(db).empty() && m_host.selectionBox(box);
        return box;
    }
    // The selected objects' boxes, taken to the world by their corners.
    bool first = true;
    for (std::int32_t id : SelectedEntityIds(db)) {
        auto* object = dynamic_cast<CsgTransformed*>(db->GetEntity(id));
        if (object == nullptr)
            continue;
        CsgBoundingBox local;
        object->GetBoundingBox(local, true);
        const Vect c = local.GetCenter(), s = local.GetSize() * 0.5;
        // The three bits of corner pick the sign on each axis: 5, binary 101, gives +x, -y, +z.
        // Eight corners are needed because after a rotation a different one may be the outermost.
        for (int corner = 0; corner < 8; ++corner) {
            const Vect p(c.x + ((corner & 1) ? s.x : -s.x), c.y + ((corner & 2) ? s.y : -s.y),
                         c.z + ((corner & 4) ? s.z : -s.z));
            const Vect w = object->LocalToWorld(p);
            if (first) {
                // Starts the box as a single point, so the cleared state does not enter the
                // result.
                box.Set(w.x, w.y, w.z, 0.0, 0.0, 0.0);
                first = false;
            } else {
                box.ExtendByPoint(w);
            }
        }
        any = true;
    }
    return box;
}

void Ctf3DView::CenterSelection() {
    if (m_camera->IsLocked() && !m_camera->IsPositioned())
        return;
    bool any = false;
    const CsgBoundingBox box = SelectionBox(any);
    if (any) {
        const Vect centre = box.GetCenter();
        // A locked view must keep the camera where the photograph was taken, so it pans within the
        // image. A free view turns the camera towards the centre instead.
        if (m_locked) {
            const Vect local = m_camera->WorldToLocal(centre);
            const Vect onPlane = m_camera->ProjectToImagePlane(local);
            const CsgCamera::Window w = m_camera->GetImageWindow();
            // The smaller and larger side are sorted out first, so the test holds whichever way
            // round the window is given.
            const bool inside = onPlane.x > std::min(w[0], w[1]) && onPlane.x < std::max(w[0], w[1]) &&
                                onPlane.y > std::min(w[2], w[3]) && onPlane.y < std::max(w[2], w[3]);
            // The camera looks along its local -z. A point behind it can also project into the
            // window, so the sign of z has to be tested as well.
            if (inside && local.z < 0.0)
                CsgShotCamEditor(m_camera.get()).CenterOn(onPlane);
        } else {
            CsgFreeCamEditor editor(m_camera.get());
            editor.LookAt(centre, Vect(0.0, 0.0, 0.0));
            const double focal = editor.GetFocalLength(32.0);
            editor.SetFocalLength(focal, 32.0);
        }
    }
    RedrawNow(nullptr);
}

void Ctf3DView::FitToView() {
    CsgShotCamEditor(m_camera.get()).ResetViewWindow();
    RedrawNow(nullptr);
}

bool Ctf3DView::FrameBox(const CsgBoundingBox& box, bool fit) {
    if (m_camera->IsLocked() && !m_camera->IsPositioned())
        return false;
    // A locked shot camera changes just its window on the photograph, while otherwise the working
    // camera itself is framed on the box. The fit flag has no effect in that second case.
    if (m_locked && m_camera->IsLocked()) {
        CsgShotCamEditor editor(m_camera.get());
        if (fit)
            editor.ResetViewWindow();
        else
            editor.FrameBox(box);
    } else {
        CsgFreeCamEditor(m_camera.get()).FrameBox(box);
    }
    RedrawNow(nullptr);
    return true;
}

// Views the points from above at the given angle, keeping the heading and the shape of the window.
// The directions are worked out first, then a distance and a target, and the camera is moved at
// the end. A locked view is unlocked on the way and stays so even if a later test answers false.
bool Ctf3DView::LookDownOn(const std::vector<Vect>& points, const Vect& up, double elevationDegrees, double margin) {
    const auto length = [](const Vect& v) { return std::sqrt(v.Dot(v)); };
    // Written as a negated comparison, so a length that is not a number is turned away too.
    if (points.empty() || !(length(up) > 0.0) || (m_locked && !UnlockView()))
        return false;
    const Vect u = up * (1.0 / length(up));
    // The heading: the view's direction along the ground.
    Vect heading = m_camera->LocalToWorldVector(Vect(0.0, 0.0, -1.0));
    // Takes out the part along up, leaving the direction over the ground.
    heading = heading - u * heading.Dot(u);
    if (!(length(heading) > 1e-9))
        heading = std::fabs(u.x) < 0.9 ? Vect(1.0, 0.0, 0.0).Cross(u) : Vect(0.0, 1.0, 0.0).Cross(u);
    heading = heading * (1.0 / length(heading));
    const double e = elevationDegrees * M_PI / 180.0;
    // An elevation of 0 looks along the ground; 30 degrees gives 0.866 of the heading minus 0.5 of
    // up.
    const Vect forward = heading * std::cos(e) - u * std::sin(e);
    const Vect right = forward.Cross(u) * (1.0 / length(forward.Cross(u)));
    const Vect top = right.Cross(forward);
    const CsgCamera::Frustum f = m_camera->GetFrustum();
    // The window is shrunk about its middle. With a margin of 0.1, sides at -1 and 1 and n = 2,
    // the slopes become -0.45 and 0.45.
    const double n = f[4], k = 1.0 - margin;
    if (!(n > 0.0) || !(f[1] > f[0]) || !(f[3] > f[2]) || !(k > 0.0))
        return false;
    // The window's sides kept, as slopes from the line of sight.
    const double left = (0.5 * (f[0] + f[1]) - k * 0.5 * (f[1] - f[0])) / n;
    const double rightSide = (0.5 * (f[0] + f[1]) + k * 0.5 * (f[1] - f[0])) / n;
    const double bottom = (0.5 * (f[2] + f[3]) - k * 0.5 * (f[3] - f[2])) / n;
    const double topSide = (0.5 * (f[2] + f[3]) + k * 0.5 * (f[3] - f[2])) / n;
    // The line of sight has to pass inside the window: the fit divides by these slopes and relies
    // on left and bottom being negative and the other two positive.
    if (!(left < 0.0 && rightSide > 0.0 && bottom < 0.0 && topSide > 0.0))
        return false;
    // The mean of the points is the first guess for the target.
    Vect target(0.0, 0.0, 0.0);
    for (const Vect& p : points)
        target = target + p * (1.0 / static_cast<double>(points.size()));
    // The distance back from the target that fits every point, then the
    // target moved across so that the points sit in the middle; a few
    // rounds settle both.
    double distance = 0.0;
    for (int round = 0; round < 8; ++round) {
        // Starts again from zero, since the target has moved and a shorter distance may now do.
        distance = 0.0;
        for (const Vect& p : points) {
            const Vect q = p - target;
            const double x = q.Dot(right), y = q.Dot(top), z = q.Dot(forward);
            // Dividing the sideways offset by the slope of the side it leans to gives the depth at
            // which the point touches that side. An offset of 2 with a slope of 0.5 needs depth 4,
            // and a point already 1 beyond the target needs a distance of 3. The last term keeps
            // the points in front of the camera, so the depths divided by below are above zero.
            distance = std::max({distance, x / (x > 0.0 ? rightSide : left) - z, y / (y > 0.0 ? topSide : bottom) - z,
                                 -z + 1e-6});
        }
        double lowX = 1e300, highX = -1e300, lowY = 1e300, highY = -1e300;
        for (const Vect& p : points) {
            const Vect q = p - target;
            const double depth = distance + q.Dot(forward);
            lowX = std::min(lowX, q.Dot(right) / depth);
            highX = std::max(highX, q.Dot(right) / depth);
            lowY = std::min(lowY, q.Dot(top) / depth);
            highY = std::max(highY, q.Dot(top) / depth);
        }
        // Compares the middle of the points with the middle of the window, both as slopes.
        // Multiplied by the distance, the difference becomes a length at the target.
        const double shiftX = 0.5 * (lowX + highX) - 0.5 * (left + rightSide);
        const double shiftY = 0.5 * (lowY + highY) - 0.5 * (bottom + topSide);
        target = target + right * (shiftX * distance) + top * (shiftY * distance);
    }
    // The shifts of the last round may leave a point a hair outside.
    for (const Vect& p : points) {
        const Vect q = p - target;
        const double x = q.Dot(right), y = q.Dot(top), z = q.Dot(forward);
        // The current distance takes part in the maximum, so this pass can lengthen it but not
        // shorten it.
        distance = std::max({distance, x / (x > 0.0 ? rightSide : left) - z, y / (y > 0.0 ? topSide : bottom) - z});
    }
    if (!std::isfinite(distance) || !(distance > 0.0))
        return false;
    // The position is set before LookAt, so that the turn towards the target starts from the new
    // place.
    m_camera->GetTransformParams().SetTranslation(target - forward * distance);
    CsgFreeCamEditor(m_camera.get()).LookAt(target, top);
    RedrawNow(nullptr);
    return true;
}

bool Ctf3DView::PickInRect(const CqvRect& rect, CqvCollection<CsgTransformed*>& picked) {
    if (m_scene == nullptr)
        return false;
    // The conversion may turn the vertical axis round, so the corners are sorted again before the
    // rectangle is built.
    const CqvPoint a = m_drawContext->ToViewportPoint(CqvPoint(rect.left, rect.top));
    const CqvPoint b = m_drawContext->ToViewportPoint(CqvPoint(rect.right, rect.bottom));
    const CqvRect r(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    CqvCollection<int> indices;
    m_scene->SelectInRect(r, *m_drawContext, picked, 0, indices);
    return picked.GetCount() > 0;
}

// ---- OpenGL ----

LRESULT Ctf3DView::OnCreate() {
    // The base attaches the area, which may size it at once.
    m_width = m_height = -1;
    if (CbnGLView::OnCreate() == -1)
        return -1;
    RegisterDataIds();
    LoadBackgroundColor();
    Reset();
    // The window has its size already; the area learns it as from a resize.
    CqvRect client;
    GetClientRect(client);
    CqvglArea::Resize(client.Width(), client.Height());
    return 0;
}

void Ctf3DView::OnBeforeAttach() {
    // One context class for every 3D view: their contexts share display
    // lists, fonts and textures.
    CqvglPort::ContextClassParams params;
    params.listSpaceName = kListSpaceName;
    params.shareContext = true;
    // The first view registers the class, and later ones find it by name and use the same one.
    if (CqvglPort::FindContextClass(CqvString(kContextClassName)) == nullptr)
        CqvglPort::RegisterContextClass(kContextClassName, params);
    SetContextClassName(kContextClassName);
}

void Ctf3DView::ApplyFixedGLState() {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Lets a later pass at equal depth through, so lines can be drawn over the faces they lie on.
    glDepthFunc(GL_LEQUAL);
    glClearDepth(1.0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // OpenGL transforms a light's position by the modelview matrix in force when it is set. With
    // the identity the light stays fixed to the eye, and the zero in the fourth place makes it a
    // direction, shining from the viewer's side.
    glLoadIdentity();
    const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    const GLfloat specular[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    const GLfloat position[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 120.0f);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    glPopMatrix();
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void Ctf3DView::OnAttached() {
    // This state belongs to the OpenGL context, so a newly attached one needs it set again.
    ApplyFixedGLState();
    m_font = AcquireFontLists(CqvString("Times"), 12);
    if (m_font != 0)
        SetCurrentFont(m_font);
}

void Ctf3DView::OnResize(int width, int height) {
    CbnGLView::OnResize(width, height);
    m_drawContext->SetSize(width, height);
    m_width = width;
    m_height = height;
    // OpenGL calls go to the current context, so it has to be this view's before the viewport is
    // set.
    MakeCurrent();
    glViewport(0, 0, width, height);
    // Comes after the new width and height are stored, because GetAspectRatio reads them.
    SetAspectOf(m_camera.get());
}

void Ctf3DView::OnClear() {
    glClearColor(s_background[0], s_background[1], s_background[2], s_background[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Ctf3DView::OnDraw() {
    if (!CanDraw())
        return;
    if (m_host.setGizmoColor)
        m_host.setGizmoColor(m_locked ? kLockedGizmoColor : kFreeGizmoColor);
    if (m_host.drawScene)
        m_host.drawScene(*m_drawContext);
    else
        m_scene->Draw(*m_drawContext);
    // The overlays follow the scene, so that it does not paint over them.
    DrawGuidingLines();
    DrawMarkerOverlay();
    m_dropSnap.DrawFeedback(*m_drawContext);
    ++m_paints;
}

void Ctf3DView::OnBeforeDetach() {
    if (m_font != 0) {
        // Display lists can be deleted just while a context is current, so this happens before the
        // detach. Zero marks the font as gone and prevents a second release.
        ReleaseFontLists(m_font);
        m_font = 0;
    }
    // The next context uploads the textures again.
    for (CqvEntity* entity : EntitiesInIdOrder(Database()))
        if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(entity))
            if (auto* texture = dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture()))
                texture->FreeImage();
}

// ---- Guiding lines and marker overlay ----

void Ctf3DView::AddGuidingLine(const Vect& start, const Vect& direction) {
    // Lines are recorded just for a locked working camera; DrawGuidingLines still draws them for a
    // free one.
    if (!m_camera->IsLocked())
        return;
    m_guidingLines.push_back(GuidingLine::Make(start, direction));
}

void Ctf3DView::DrawGuidingLines() {
    if (!m_drawContext->GetDrawGuidingLines())
        return;
    // The list is rebuilt at each drawing. Clearing it ahead of the selection tests keeps lines of
    // an earlier selection from staying behind.
    m_guidingLines.clear();
    CqvDatabase* db = Database();
    const std::vector<std::int32_t> selected = SelectedEntityIds(db);
    if (selected.size() > 1 || db == nullptr)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    // Without the depth test the lines show through the objects in front of them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(CsgDrawContext::GetLineWidth() / 4.0f);
    const CqvColor lineColor = Preferences(m_kernel).GetGuidingLinesColor();
    unsigned char selectedBgr[3];
    CsgDrawContext::GetSelectionColor(selectedBgr);
    auto* locator = selected.size() == 1 ? dynamic_cast<CsgLocator*>(db->GetEntity(selected[0])) : nullptr;
    if (locator != nullptr && locator->IsVisible()) {
        const std::int32_t ownShot = m_camera->GetShotId();
        const std::int32_t activeShot = ActiveView()->GetCamera()->GetShotId();
        double e = 1.0;
        // A tenth of the reference distance, so 20 gives a factor of 2. It scales the direction
        // recorded below, not the line drawn.
        if (m_kernel != nullptr && m_kernel->GetWorldSpace() != nullptr)
            e = 0.1 * m_kernel->GetWorldSpace()->GetReferenceDistance();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        m_camera->LoadMatrices();
        for (CqvEntity* entity : EntitiesInIdOrder(db)) {
            auto* camera = dynamic_cast<CsgCamera*>(entity);
            if (camera == nullptr || !camera->IsPositioned())
                continue;
            const CqvMarker* marker = locator->GetMarkerInCameraShot(camera);
            if (marker == nullptr)
                continue;
            // Seen from its own camera this line runs straight along the line of sight and would
            // shrink to a point.
            if (m_locked && camera->GetShotId() == ownShot)
                continue;
            const Vect point = camera->ImageToWorld(CqvPoint2d(marker->x, marker->y));
            const Vect centre = camera->LocalToWorld(Vect(0.0, 0.0, 0.0));
            if (camera->GetShotId() == activeShot)
                glColor3ub(selectedBgr[2], selectedBgr[1], selectedBgr[0]);
            else
                GlColor(lineColor);
            glBegin(GL_LINES);
            glVertex3d(centre.x, centre.y, centre.z);
            glVertex3d(point.x, point.y, point.z);
            glEnd();
            AddGuidingLine(centre, (point - centre) * e);
        }
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    glPopAttrib();
}

void Ctf3DView::DrawMarkerOverlay() {
    CqvDatabase* db = Database();
    // The overlay belongs to a photograph: the view has to be locked, on a locked camera whose
    // shot the database still has.
    if (!m_locked || !m_camera->IsLocked() || db == nullptr || db->GetShot(m_camera->GetShotId()) == nullptr)
        return;
    // The shots' calibration quality, computed once per change.
    if (m_kernel != nullptr && WorkflowStep() == 2) {
        // Placed ahead of the GetDrawLocators test, so it runs even while the locators are hidden.
        // The report itself is not used further.
        CydDQualityReport quality;
        m_kernel->RecalibrateCameras(quality);
    }
    if (!m_drawContext->GetDrawLocators())
        return;
    struct Item {
        CsgLocator* locator;
        const CqvMarker* marker;
    };
    std::vector<Item> items;
    // Becomes the largest residual among the markers shown, against which the circles are scaled.
    double m = 0.0;
    for (CqvEntity* entity : EntitiesInIdOrder(db)) {
        auto* locator = dynamic_cast<CsgLocator*>(entity);
        if (locator == nullptr || !locator->IsVisible())
            continue;
        const CqvMarker* marker = locator->GetMarkerInCameraShot(m_camera.get());
        if (marker == nullptr)
            continue;
        items.push_back({locator, marker});
        m = std::max(m, marker->residual);
    }
    if (items.empty())
        return;
    const int w = m_drawContext->GetWidth(), h = m_drawContext->GetHeight();
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel, with the origin at the top left and y running down.
    glOrtho(0.0, w, h, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The small offset keeps points and lines given in whole pixels from falling on pixel borders,
    // where rounding could differ.
    glTranslated(0.375, 0.375, 0.0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // The glyph rows are packed to whole bytes; the default alignment of four would read them
    // wrongly.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool calibrating = WorkflowStep() == 2;
    const double high = Preferences(m_kernel).GetHighResidual();
    const CqvColor markerColor = Preferences(m_kernel).GetMarkerColor();
    unsigned char selectedBgr[3];
    CsgDrawContext::GetSelectionColor(selectedBgr);
    for (const Item& item : items) {
        const CqvPoint2d v = m_drawContext->ImageToViewport(CqvPoint2d(item.marker->x, item.marker->y));
        // The viewport counts y upwards and this projection downwards: with h = 600, a y of 100
        // becomes 500.
        const double x = v.x, y = h - v.y;
        glColor3ub(0, 0, 0);
        // The raster position takes the colour current at this moment, so the colour has to be set
        // before it, here and for the fill below.
        glRasterPos2d(x, y);
        glBitmap(kGlyphWidth, kGlyphHeight, kGlyphOriginX, kGlyphOriginY, 0.0f, 0.0f, kOutlineGlyph);
        unsigned char rgb[3] = {markerColor.red, markerColor.green, markerColor.blue};
        if (item.locator->IsSelected())
            rgb[0] = selectedBgr[2], rgb[1] = selectedBgr[1], rgb[2] = selectedBgr[0];
        glColor3ub(rgb[0], rgb[1], rgb[2]);
        glRasterPos2d(x, y);
        glBitmap(kGlyphWidth, kGlyphHeight, kGlyphOriginX, kGlyphOriginY, 0.0f, 0.0f, kFillGlyph);
        if (calibrating) {
            // No circle when no residual is above the threshold (m <= H).
            const double r = item.marker->residual;
            // With a threshold of 2 and a largest residual of 10, a residual of 6 gives 0.5; in a
            // window 800 wide and less high the radius is then 50 pixels. The largest residual
            // reaches an eighth of the longer side. The test on m also prevents a division by
            // zero.
            const double t = (r >= high && m > high) ? (r - high) / (m - high) : 0.0;
            const double radius = t * 0.125 * std::max(w, h);
            if (radius > 0.0) {
                glPushMatrix();
                glTranslated(x, y, 1.0);
                glScaled(radius, radius, 1.0);
                m_drawContext->DrawUnitCircle(false);
                glPopMatrix();
            }
        }
        if (!m_camera->IsPositioned()) {
            glRasterPos2d(x, y);
            DrawString(item.locator->GetName());
        }
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    glPopClientAttrib();
}

// ---- Drops ----

bool Ctf3DView::CanDrop(CqvElement* element, const CqvPoint& screenPoint) {
    // A camera is accepted anywhere in the view, without looking at what lies under the pointer.
    if (dynamic_cast<CsgCamera*>(element) != nullptr)
        return true;
    if (dynamic_cast<CsgTexturableColorMaterial*>(element) == nullptr || m_scene == nullptr)
        return false;
    // Works on a copy, because ScreenToClient changes the point in place.
    CqvPoint client = screenPoint;
    ScreenToClient(client);
    const CqvPoint viewport = m_drawContext->ToViewportPoint(client);
    Vect snapped;
    // The drop searches a wider square than the view's picks.
    m_drawContext->SetPickSize(kDropPickRadius);
    m_dropSnap.ComputeSnap(viewport, *m_drawContext, snapped, nullptr, nullptr, false);
    // The context serves the ordinary picks too, so their size is put back at once.
    m_drawContext->SetPickSize(kPickSize);
    Invalidate();
    // The hit stays in m_dropSnap for OnDrop, which makes no search of its own. The search
    // therefore has to come before a material drop.
    return m_dropSnap.GetHitKind() == kEntityElementKind;
}

void Ctf3DView::OnDrop(CqvElement* element) {
    if (auto* camera = dynamic_cast<CsgCamera*>(element)) {
        if (m_kernel != nullptr && m_kernel->GetMainKernel() != nullptr) {
            CqvKernel* kernel = m_kernel->GetMainKernel();
            // The document's selection follows the drop: a locked camera selects its shot, another
            // camera clears the selection of shots.
            if (camera->IsLocked())
                kernel->SelectOnly(camera->GetShotId());
            else
                kernel->ClearSelectionOfKind(kShotElementKind, true);
        }
        LookThrough(camera);
        // The shot camera's own window may be any part of its photograph:
        // the dropped shot shows whole, as after Fit to View.
        if (m_camera->IsLocked())
            CsgShotCamEditor(m_camera.get()).ResetViewWindow();
        LockView();
        SetFocus();
        return;
    }
    auto* material = dynamic_cast<CsgTexturableColorMaterial*>(element);
    if (material == nullptr)
        return;
    if (m_kernel != nullptr && dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture()) &&
        m_dropSnap.GetHitKind() == kEntityElementKind && m_dropSnap.GetHitEntity() != nullptr) {
        // The entity is looked up again by its id, so one that has left the kernel since the
        // search gives null and the drop is skipped.
        auto* mesh = dynamic_cast<CsgMesh*>(m_kernel->FindEntity(m_dropSnap.GetHitEntity()->GetId()));
        const int face = m_dropSnap.GetHitElementIndex();
        if (mesh != nullptr && face >= 0 && face < mesh->GetFaces().GetCount()) {
            // One undo step: the face takes the material (through the face
            // selection the assignment works on), its texture is extracted
            // again, and the face selection goes.
            m_kernel->BeginActionGroup(CqvString("ReExtract Texture"));
            m_kernel->NewFacesSelection(mesh, face);
            // The kernel answers with an id, and the texture is extracted for the material found
            // under it, which need not be the object dropped.
            const std::int32_t applied = m_kernel->ApplyMaterialToSelection(material);
            auto* assigned = dynamic_cast<CsgMaterial*>(m_kernel->FindEntity(applied));
            CtxExtractTextureData data;
            if (assigned != nullptr && m_kernel->EstimateTextureExtraction(data, assigned))
                m_kernel->ReExtractTexture(assigned, data, 1, 1);
            m_kernel->ResetFacesSelection();
            m_kernel->EndActionGroup();
        }
    }
    // Forgets the hit, so that a later drop cannot use it again, and the repaint clears its mark.
    m_dropSnap.Reset();
    Invalidate();
}

bool Ctf3DView::CanAcceptDrop(CqvDragEvent& event) {
    CqvDragObject* object = event.GetDragObject();
    CqvPoint screen;
    GetCursorPos(screen);
    // A drag without an element passes null on, which fails both casts in CanDrop and is refused.
    return object != nullptr && CanDrop(object->GetElement(), screen);
}

void Ctf3DView::AcceptDrop(CqvDragEvent& event) {
    if (CqvDragObject* object = event.GetDragObject())
        OnDrop(object->GetElement());
}
