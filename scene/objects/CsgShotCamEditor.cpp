/*
 * Turns the calibration of a shot into camera settings and keeps the camera's view window fitted
 * to the photograph. The update methods compute the field of view first, which normally also sets
 * the image window, then apply pose and lens model; the variants with an image read that window
 * afterwards to place the picture. View changes other than CenterOn and the focal length go
 * through FitViewWindow, which works on the frustum plane and writes the frustum. Two free
 * functions match cameras and shots by id.
 */
#include "scene/objects/CsgShotCamEditor.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "foundation/files/PathUtils.h"
#include "image/model/CqvImage.h"
#include "scene/objects/CsgFreeCamEditor.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using Vect = CsgShotCamEditor::Vect;

constexpr double kDefaultFieldOfView = 45.0;
constexpr double kDegreesPerRadian = 57.29577951308232;

double Length(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

// A pixel count times a factor, truncated; 0 when the product is no count.
int ScaledCount(int count, double scale) {
    const double v = std::trunc(count * scale);
    // The negated test also catches NaN. Both checks must precede the cast, since converting a
    // double outside the range of int is undefined.
    if (!(v >= 0.0) || v > INT_MAX)
        return 0;
    return static_cast<int>(v);
}

bool IsNoShot(std::int32_t shotId) {
    return shotId == 0 || shotId == -1;
}

} // namespace

double CsgShotCamEditor::FieldOfView(CqvShot* shot, double scale) {
    if (shot == nullptr)
        return kDefaultFieldOfView;
    const CqvImage* image = shot->GetImage(-1);
    if (image == nullptr)
        return kDefaultFieldOfView;
    CqvCamera& c = shot->GetCamera();
    const double pr = c.GetPixelRatio();
    const double f = c.GetFocal() * scale;
    const double w = image->GetWidth() * scale;
    const double h = image->GetHeight() * scale;
    // A focal length of 0 would give 180 degrees and an infinite window.
    if (!(f > 0.0) || !(pr > 0.0) || !(h > 0.0))
        return kDefaultFieldOfView;
    const double aspect = (w / h) * pr;
    // Half the image height, corrected by the pixel ratio, over the focal length. For 1500 by 1000
    // pixels, ratio 1 and focal length 1000 this is atan(0.5), about 26.57 degrees, so 53.13 is
    // returned; at focal distance 1 the window reaches 0.75 sideways and 0.5 up and down. A
    // positive scale cancels out, as it multiplies the sizes and the focal length alike.
    const double half = std::atan((h / pr) * 0.5 / f);
    const double e = m_camera->GetFocalDistance() * std::tan(half);
    m_camera->SetImageWindow(-aspect * e, aspect * e, -e, e);
    return 2.0 * half * kDegreesPerRadian;
}

double CsgShotCamEditor::GetShotFieldOfView(CqvShot* shot) {
    return FieldOfView(shot, 1.0);
}

double CsgShotCamEditor::GetScaledShotFieldOfView(CqvShot* shot, double scale) {
    return FieldOfView(shot, scale);
}

void CsgShotCamEditor::UpdatePose(CqvShot* shot, double degrees) {
    CqvCamera& c = shot->GetCamera();
    const CqvVect3<double> position = c.GetPosition();
    CsgTransformParams& t = m_camera->GetTransformParams();
    t.SetTranslation(position);
    t.SetRotation(ShotRotationToAngles(c.GetRotation()));
    CsgFreeCamEditor(m_camera).SetFieldOfView(degrees);
    // A shot at exactly (0, 0, 0) counts as not positioned; one coordinate other than zero is
    // enough.
    m_camera->SetPositioned(position.x != 0.0 || position.y != 0.0 || position.z != 0.0);
    CqvDisto1Camera model;
    c.GetDisto1Camera(model, -1);
    m_camera->SetDistortionModel(c.GetDistortion(), model);
}

void CsgShotCamEditor::UpdateFromShot(CqvShot* shot) {
    if (shot == nullptr)
        return;
    UpdatePose(shot, GetShotFieldOfView(shot));
    m_camera->SetName(GetFileBaseName(shot->GetName()));
}

void CsgShotCamEditor::UpdateFromShotWithImage(CsgDrawContext* context, CqvShot* shot) {
    if (shot == nullptr)
        return;
    UpdateFromShot(shot);
    // Read only now, because UpdateFromShot may just have replaced the window through FieldOfView.
    const CsgCamera::Window w = m_camera->GetImageWindow();
    m_camera->SetShotImage(shot->GetImagePath(), w[0], w[1], w[2], w[3], shot->GetImageWidth(),
                           shot->GetImageHeight(), shot->GetId(), context);
}

void CsgShotCamEditor::UpdateFromScaledShot(CqvShot* shot, double scale) {
    if (shot == nullptr)
        return;
    UpdatePose(shot, GetScaledShotFieldOfView(shot, scale));
}

void CsgShotCamEditor::UpdateFromScaledShotWithImage(CsgDrawContext* context, CqvShot* shot, double scale) {
    if (shot == nullptr)
        return;
    UpdateFromScaledShot(shot, scale);
    const CsgCamera::Window w = m_camera->GetImageWindow();
    // The id -1 is one that IsNoShot takes as no shot. Sizes are cut, not rounded: 1001 pixels at
    // 0.5 give 500.
    m_camera->SetShotImage(CqvString(kScaledShotDescription), w[0], w[1], w[2], w[3],
                           ScaledCount(shot->GetImageWidth(), scale),
                           ScaledCount(shot->GetImageHeight(), scale), -1, context);
}

// Settles one span inside the photograph, derives the other from the camera's aspect ratio and
// lets place position it. The last two frustum values pass through unchanged.
void CsgShotCamEditor::FitViewWindow(double left, double right, double bottom, double top, double scale,
                                     bool keepEdge) {
    CsgCamera::Window image = m_camera->GetImageWindow();
    m_camera->ImageWindowToFrustum(image);
    for (double& v : image)
        v *= scale;
    const auto [iL, iR, iB, iT] = image;
    // Zero is ruled out for both this ratio and the image height because each serves as a divisor
    // below.
    const double a = m_camera->GetAspectRatio();
    if (iT - iB == 0.0 || a == 0.0)
        return;
    const double ia = (iR - iL) / (iT - iB);

    double l, r, b, t;
    // The span settled second slides back inside its limits.
    auto place = [keepEdge](double wantedLow, double wantedHigh, double half, double lower, double upper,
                            double& low, double& high) {
        if (keepEdge) {
            // Only the low edge counts here; any change of size shows at the high end.
            low = wantedLow;
            high = wantedLow + 2.0 * half;
        } else {
            const double centre = (wantedLow + wantedHigh) * 0.5;
            low = centre - half;
            high = centre + half;
        }
        if (low < lower) {
            low = lower;
            high = lower + 2.0 * half;
        }
        if (high > upper) {
            high = upper;
            low = upper - 2.0 * half;
        }
    };
    if (a > ia) {
        // Wider than the photograph: the vertical span first.
        const double o = std::max({iB - bottom, top - iT, 0.0});
        // Moving both edges outward by the overhang and then clipping shifts the span back inside
        // at its old size, if it fits. With limits -1 to 1, a wanted 0.5 to 1.5 has o = 0.5 and
        // becomes 0 to 1.
        b = std::max(iB, bottom - o);
        t = std::min(iT, top + o);
        const double w = a * (t - b) * 0.5;
        // When the photograph is too narrow, the limits become -w to w and the view ends up
        // centred on zero. With a = 2, a height of 2 and a photograph 3 wide, w is 2 and the view
        // runs from -2 to 2, past both sides of the picture.
        const bool wider = 2.0 * w > iR - iL;
        place(left, right, w, wider ? -w : iL, wider ? w : iR, l, r);
    } else {
        const double o = std::max({iL - left, right - iR, 0.0});
        l = std::max(iL, left - o);
        r = std::min(iR, right + o);
        const double h = (r - l) * 0.5 / a;
        const bool taller = 2.0 * h > iT - iB;
        place(bottom, top, h, taller ? -h : iB, taller ? h : iT, b, t);
    }
    const CsgCamera::Frustum f = m_camera->GetFrustum();
    m_camera->SetFrustum(l, r, b, t, f[4], f[5]);
}

void CsgShotCamEditor::SetViewWindow(double left, double right, double bottom, double top) {
    FitViewWindow(left, right, bottom, top, 1.0, false);
}

void CsgShotCamEditor::SetViewWindowScaled(double left, double right, double bottom, double top,
                                           double scale) {
    FitViewWindow(left, right, bottom, top, scale, true);
}

void CsgShotCamEditor::SetAspectRatio(double aspect) {
    // Set before the refit, because FitViewWindow reads the ratio from the camera.
    m_camera->SetAspectRatio(aspect);
    const CsgCamera::Frustum f = m_camera->GetFrustum();
    SetViewWindow(f[0], f[1], f[2], f[3]);
}

void CsgShotCamEditor::ResetViewWindow() {
    CsgCamera::Window w = m_camera->GetImageWindow();
    // FitViewWindow compares on the frustum plane, so the image window is converted before it is
    // passed as the wanted view.
    m_camera->ImageWindowToFrustum(w);
    SetViewWindow(w[0], w[1], w[2], w[3]);
}

void CsgShotCamEditor::CenterOn(const Vect& point) {
    const CsgCamera::Frustum f = m_camera->GetFrustum();
    CsgCamera::Window view{f[0], f[1], f[2], f[3]};
    // The point is given on the image-window plane, so the view is converted there to measure its
    // size, moved, and converted back.
    m_camera->FrustumToImageWindow(view);
    const double hw = (view[1] - view[0]) * 0.5;
    const double hh = (view[3] - view[2]) * 0.5;
    CsgCamera::Window moved{point.x - hw, point.x + hw, point.y - hh, point.y + hh};
    m_camera->ImageWindowToFrustum(moved);
    m_camera->SetFrustum(moved[0], moved[1], moved[2], moved[3], f[4], f[5]);
}

// Projects the centre and three points a full box size away along the world axes. The longest
// projected distance becomes the half-width, so a box measuring 0.2 asks for a window 0.4 wide
// before fitting.
void CsgShotCamEditor::FrameBox(const CsgBoundingBox& box) {
    const Vect c = box.GetCenter();
    const Vect s = box.GetSize();
    auto project = [this](const Vect& world) {
        return m_camera->ProjectToNearPlane(m_camera->WorldToLocal(world));
    };
    const Vect p0 = project(c);
    const Vect px = project(c + Vect(s.x, 0.0, 0.0));
    const Vect py = project(c + Vect(0.0, s.y, 0.0));
    const Vect pz = project(c + Vect(0.0, 0.0, s.z));
    double w = std::max({Length(px - p0), Length(py - p0), Length(pz - p0)});
    // A box point on the camera's own plane has no projection.
    if (!std::isfinite(w) || !std::isfinite(p0.x) || !std::isfinite(p0.y))
        return;
    // A box without extent would otherwise ask for an empty window.
    if (w < 0.0001)
        w = 0.0001;
    SetViewWindow(p0.x - w, p0.x + w, p0.y - w, p0.y + w);
}

void CsgShotCamEditor::ZoomAt(const Vect& world, double factor) {
    const Vect p = m_camera->ProjectToNearPlane(m_camera->WorldToLocal(world));
    CsgCamera::Window w = m_camera->GetImageWindow();
    for (double& v : w)
        v /= factor;
    m_camera->ImageWindowToFrustum(w);
    const double d = w[1] - w[0];
    // A zero factor, or a point on the camera's own plane, gives no window.
    if (!std::isfinite(d) || !std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    // The same distance is asked for on both axes; FitViewWindow then settles the shape by the
    // aspect ratio.
    SetViewWindow(p.x - d, p.x + d, p.y - d, p.y + d);
}

double CsgShotCamEditor::GetFocalLength(double filmHeight) const {
    return CsgFreeCamEditor(m_camera).GetFocalLength(filmHeight);
}

void CsgShotCamEditor::SetFocalLength(double focalLength, double filmHeight) {
    CsgFreeCamEditor(m_camera).SetFocalLength(focalLength, filmHeight);
}

CsgCamera* FindShotCamera(std::int32_t shotId, CqvDatabase* database) {
    // Cameras without a shot carry 0 or -1, so searching for these ids could return an unrelated
    // camera.
    if (database == nullptr || IsNoShot(shotId))
        return nullptr;
    for (auto it = database->GetEntityIterator(); !it.IsDone(); it.Next()) {
        auto* camera = dynamic_cast<CsgCamera*>(it.GetCurrent());
        if (camera != nullptr && camera->GetShotId() == shotId)
            return camera;
    }
    return nullptr;
}

CqvShot* GetCameraShot(const CsgCamera* camera, CqvDatabase* database) {
    if (camera == nullptr || database == nullptr || IsNoShot(camera->GetShotId()))
        return nullptr;
    return database->GetShot(camera->GetShotId());
}
