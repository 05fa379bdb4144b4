/*
 * Moves the active 3D view to one of the document's shot cameras. Both commands start from the
 * view's working camera, gather the cameras that have a shot and compare them around the working
 * camera's image plane centre. LockToNearestCamera compares where the sight lines enter a sphere
 * about that point; SnapToShotCamera compares directions towards it, then hands its frustum and
 * the selection's position to the chosen camera. Both end by locking and redrawing the view, even
 * when no other camera was chosen.
 */
#include "tools/navigation/CtfCameraTool.h"

#include "database/document/CqvDatabase.h"
#include "mesh/CqvVertex.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/tfToolHost.h"

#include <algorithm>
#include <cmath>

namespace {

using Vect = CqvVect3<double>;

// Start value of the minimum searches. CenterSelectionInShot also compares with it exactly to see
// that no point was found, so both places must use the same constant.
constexpr double kFloatMax = 3.4028234663852886e38;

double Length(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

CqvDatabase* Database() {
    CsgScene* scene = GetScene();
    return scene != nullptr ? scene->GetEntityMap() : nullptr;
}

// The active view and its positioned working camera.
bool ActiveCamera(Ctf3DView_Itf*& view, CsgCamera*& camera) {
    // The out parameters are set even on failure; only a true result means that both are non-null.
    view = GetActive3DView();
    camera = view != nullptr ? view->GetWorkingCamera() : nullptr;
    return camera != nullptr && camera->IsPositioned();
}

} // namespace

CtfCameraTool::~CtfCameraTool() = default;

bool CtfCameraTool::IntersectRaySphere(double radius, const Vect& centre, const Vect& origin,
                                       const Vect& rayDirection, Vect& point) {
    const double length = Length(rayDirection);
    if (length <= 0.0)
        return false;
    const Vect u = rayDirection * (1.0 / length);
    const Vect w = centre - origin;
    // Distance along the ray to the point nearest the centre. Negative means that the centre lies
    // behind the origin.
    const double t = u.Dot(w);
    if (t < 0.0)
        return false;
    const double q = radius * radius - (w.Dot(w) - t * t);
    // q is the squared half chord. A mere touch (q = 0) and an origin inside or on the sphere
    // count as misses. With the centre 10 ahead on the ray and radius 3, t = 10, q = 9 and the
    // entry lies at 7.
    if (q <= 0.0 || t <= std::sqrt(q))
        return false;
    point = origin + u * (t - std::sqrt(q));
    return true;
}

bool CtfCameraTool::GetSphereEntryDirection(double radius, const Vect& centre, const CsgCamera* camera,
                                            Vect& direction) {
    if (camera == nullptr)
        return false;
    const Vect origin = camera->LocalToWorld(Vect(0.0, 0.0, 0.0));
    Vect entry;
    if (!IntersectRaySphere(radius, centre, origin, camera->GetImagePlaneCenter() - origin, entry))
        return false;
    const Vect d = entry - centre;
    const double length = Length(d);
    if (length <= 0.0)
        return false;
    direction = d * (1.0 / length);
    return true;
}

void CtfCameraTool::CollectShotCameras(std::vector<CsgCamera*>& cameras, const CsgCamera* camera, int& current) {
    CqvDatabase* database = Database();
    if (database == nullptr)
        return;
    CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next()) {
        auto* shotCamera = dynamic_cast<CsgCamera*>(it.GetCurrent());
        if (shotCamera == nullptr || shotCamera->GetShotId() == 0)
            continue;
        // Matched by shot id, not by pointer, since the working camera may be a separate object
        // from the document's camera of that shot. Without a match the caller's value stays.
        if (camera != nullptr && shotCamera->GetShotId() == camera->GetShotId())
            current = static_cast<int>(cameras.size());
        cameras.push_back(shotCamera);
    }
}

void CtfCameraTool::LockToNearestCamera() {
    Ctf3DView_Itf* view = nullptr;
    CsgCamera* working = nullptr;
    if (!ActiveCamera(view, working))
        return;
    std::vector<CsgCamera*> cameras;
    int current = 0;
    CollectShotCameras(cameras, working, current);
    const Vect p = working->GetImagePlaneCenter();
    const double distance = working->GetImagePlaneDistance();
    const CsgCamera::Frustum f = working->GetFrustum();
    // Doubles the angle whose tangent is f[3] / f[4]. For a ratio of 0.25 the tangent becomes 0.5
    // / 0.9375 = 0.533, so a distance of 10 gives a radius of 5.33.
    const double radius = distance * std::tan(2.0 * std::atan(f[3] / f[4]));
    Vect n(0.0, 0.0, 0.0);
    GetSphereEntryDirection(radius, p, working, n);
    double best = kFloatMax;
    CsgCamera* kept = nullptr;
    for (CsgCamera* camera : cameras) {
        // Compared with itself the working camera would win with angle 0.
        if (camera == working)
            continue;
        Vect m;
        if (!GetSphereEntryDirection(radius, p, camera, m))
            continue;
        // Rounding can push the product of two unit vectors just past 1, where acos gives NaN and
        // the camera would never be chosen.
        const double angle = std::acos(std::clamp(n.Dot(m), -1.0, 1.0));
        if (angle < best) {
            best = angle;
            kept = camera;
        }
    }
    if (kept != nullptr)
        view->LookThrough(kept);
    view->LockView();
    view->Redraw();
}

void CtfCameraTool::SnapToShotCamera() {
    Ctf3DView_Itf* view = nullptr;
    CsgCamera* working = nullptr;
    if (!ActiveCamera(view, working))
        return;
    const CsgCamera::Frustum frustum = working->GetFrustum();
    std::vector<CsgCamera*> cameras;
    int current = 0;
    CollectShotCameras(cameras, working, current);
    const Vect c = working->LocalToWorld(Vect(0.0, 0.0, 0.0));
    const Vect p = working->GetImagePlaneCenter();
    const Vect toP = p - c;
    const double lengthP = Length(toP);
    if (lengthP <= 0.0)
        return;
    const Vect d0 = toP * (1.0 / lengthP);
    double bestG = -kFloatMax, bestF = -kFloatMax;
    int taken = -1;
    for (int i = 0; i < static_cast<int>(cameras.size()); ++i) {
        const CsgCamera* camera = cameras[static_cast<std::size_t>(i)];
        const Vect ci = camera->LocalToWorld(Vect(0.0, 0.0, 0.0));
        Vect di = camera->LocalToWorldVector(Vect(0.0, 0.0, -1.0));
        const double lengthD = Length(di);
        const Vect toShot = p - ci;
        const double lengthS = Length(toShot);
        if (lengthD <= 0.0 || lengthS <= 0.0)
            continue;
        di = di * (1.0 / lengthD);
        const double f = di.Dot(d0);
        if (f < 0.0)
            continue; // it looks away
        const double g = d0.Dot(toShot * (1.0 / lengthS));
        // g tells how well the line from the shot camera to the centre agrees with the present
        // sight line; f, the camera's own viewing direction, only settles ties. With g equal at
        // 0.98, f = 0.9 beats f = 0.7.
        if (g > bestG || (std::fabs(g - bestG) <= 1e-10 && f > bestF)) {
            bestG = g;
            bestF = f;
            taken = i;
        }
    }
    if (taken >= 0 && taken != current) {
        CsgCamera* camera = cameras[static_cast<std::size_t>(taken)];
        // The document's shot camera itself is changed here, taking over the working camera's
        // frustum.
        camera->SetFrustum(frustum[0], frustum[1], frustum[2], frustum[3], frustum[4], frustum[5]);
        CenterSelectionInShot(camera);
        view->LookThrough(camera);
    }
    view->LockView();
    view->Redraw();
}

bool CtfCameraTool::CenterSelectionInShot(CsgCamera* camera) {
    CqvDatabase* database = Database();
    CsgScene* scene = GetScene();
    if (database == nullptr || camera == nullptr || scene == nullptr)
        return false;
    CqvCollection<CqvEntity*> selected;
    scene->GetSelectedEntities(selected);
    if (selected.GetCount() == 0)
        return false;
    // The first selected entity decides the case: a camera ends it, a locator is used alone, and
    // other placed objects bring in the whole selection.
    CqvEntity* first = selected[0];
    if (dynamic_cast<CsgCamera*>(first) != nullptr)
        return false;
    Vect local;
    if (auto* locator = dynamic_cast<CsgLocator*>(first)) {
        local = camera->WorldToLocal(locator->LocalToWorld(Vect(0.0, 0.0, 0.0)));
    } else if (dynamic_cast<CsgTransformed*>(first) != nullptr && camera->IsPositioned()) {
        // The minimum corner of the selection's world box.
        Vect low(kFloatMax, kFloatMax, kFloatMax);
        // Each axis is taken separately, so (1, 5, 2) and (3, 0, 4) give (1, 0, 2), which need not
        // be a point of the selection.
        const auto extend = [&low](const Vect& p) {
            low = Vect(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        };
        for (int i = 0; i < selected.GetCount(); ++i) {
            if (auto* mesh = dynamic_cast<CsgMesh*>(selected[i])) {
                const int count = static_cast<int>(mesh->GetTopoMesh().Vertices().GetCount());
                for (int v = 0; v < count; ++v)
                    if (const CqvVertex* vertex = mesh->GetVertex(v))
                        extend(mesh->LocalToWorld(Vect(vertex->x, vertex->y, vertex->z)));
            } else if (auto* placed = dynamic_cast<CsgTransformed*>(selected[i])) {
                extend(placed->LocalToWorld(Vect(0.0, 0.0, 0.0)));
            }
        }
        if (low.x == kFloatMax)
            return false;
        local = camera->WorldToLocal(low);
    } else {
        return false;
    }
    const Vect projected = camera->ProjectToImagePlane(local);
    const CsgCamera::Window window = camera->GetImageWindow();
    // Centres only on a point strictly inside the image window and not behind the camera, which
    // looks along its local -z. Otherwise the shot stays put, and the result is still true.
    if (projected.x > window[0] && projected.x < window[1] && projected.y > window[2] && projected.y < window[3] &&
        local.z <= 0.0) {
        CsgShotCamEditor editor(camera);
        editor.CenterOn(projected);
    }
    return true;
}
