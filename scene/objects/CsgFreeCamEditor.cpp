/*
 * Edits a camera it does not own, by changing its transform, frustum and image-plane distance.
 * Dolly and Orbit compute from the saved copy, so SaveCamera must run before them, whereas Roll
 * and Pan add to the current pose. LookAt aims the camera and sets the distance that Fit then
 * adjusts, and FrameBox chains the two. The lens setters rewrite the frustum, whose entries are
 * left, right, bottom, top, near and far.
 */
#include "scene/objects/CsgFreeCamEditor.h"

#include "database/shots/CqvCamera.h"
#include "database/shots/CqvShot.h"
#include "foundation/geometry/CqvQuaternion.h"
#include "foundation/geometry/RotationParameters.h"
#include "image/model/CqvImage.h"
#include "image/files/CqvImageLoader.h"
#include "scene/objects/CsgShotCamEditor.h"

#include <algorithm>
#include <cmath>

namespace {

using Vect = CsgFreeCamEditor::Vect;

constexpr double kDegree = 0.017453292519943295;

double Length(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

// An exact test: LookAt takes an all-zero up vector to mean that none was given.
bool IsZero(const Vect& v) {
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

// The world axis that makes the largest angle with v.
Vect LeastParallelAxis(const Vect& v) {
    // The smallest component marks the axis: (0.9, 0.1, 0.4) gives y. Ties go to x first, then y.
    const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    if (ax <= ay && ax <= az)
        return Vect(1.0, 0.0, 0.0);
    if (ay <= az)
        return Vect(0.0, 1.0, 0.0);
    return Vect(0.0, 0.0, 1.0);
}

} // namespace

CsgFreeCamEditor::CsgFreeCamEditor(CsgCamera* camera)
    : m_camera(camera), m_saved(std::make_unique<CsgCamera>()) {}

CsgFreeCamEditor::~CsgFreeCamEditor() = default;

void CsgFreeCamEditor::SaveCamera() {
    *m_saved = *m_camera;
}

void CsgFreeCamEditor::RestoreSavedCamera() {
    *m_camera = *m_saved;
}

void CsgFreeCamEditor::RotateAbout(const Vect& axis, double angle) {
    const CqvMatrix33 r = QuaternionFromAxisAngle(axis, angle).GetRotationMatrix();
    m_camera->GetTransformParams().Rotate(EulerAnglesFromRotation1(r));
}

void CsgFreeCamEditor::Dolly(double ratio) {
    const double d0 = m_saved->GetImagePlaneDistance();
    double step = d0 * ratio;
    // Clamps the step, not just the distance, so that position and distance stay in agreement.
    // From 10 with ratio -0.98 the step would be -9.8, leaving 0.2; with a minimum of 0.5 it
    // becomes -9.5.
    if (d0 + step < m_minimumImagePlaneDistance)
        step = m_minimumImagePlaneDistance - d0;
    const Vect v = m_camera->LocalToWorldVector(Vect(0.0, 0.0, -1.0));
    m_camera->GetTransformParams().SetTranslation(m_saved->GetTransformParams().GetTranslation() - v * step);
    m_camera->SetImagePlaneDistance(d0 + step);
}

void CsgFreeCamEditor::Roll(double angle) {
    // Clears the pivot that Orbit may have left, so the camera turns about its own origin.
    m_camera->GetTransformParams().SetRotationPivot(Vect());
    RotateAbout(m_camera->LocalToWorldVector(Vect(0.0, 0.0, -1.0)), angle);
}

void CsgFreeCamEditor::Pan(double dx, double dy) {
    m_camera->GetTransformParams().Translate(m_camera->LocalToWorldVector(Vect(dx, dy, 0.0)));
}

void CsgFreeCamEditor::Orbit(double horizontal, double vertical) {
    const Vect centre = m_saved->GetImagePlaneCenter();
    CsgTransformParams& t = m_camera->GetTransformParams();
    t.SetRotationPivot(m_saved->WorldToLocal(centre));
    // Going back to the saved rotation each time is what makes the angles totals rather than
    // increments.
    t.SetRotation(m_saved->GetTransformParams().GetRotation());
    // The vertical turn comes first, while the saved right axis is still the camera's; swapping
    // the two turns would give another pose.
    RotateAbout(m_saved->LocalToWorldVector(Vect(1.0, 0.0, 0.0)), vertical);
    Vect up(0.0, 1.0, 0.0);
    if (CsgCamera::GetUpAxis() == 0)
        up = Vect(1.0, 0.0, 0.0);
    else if (CsgCamera::GetUpAxis() == 2)
        up = Vect(0.0, 0.0, 1.0);
    RotateAbout(up, horizontal);
}

void CsgFreeCamEditor::SetFieldOfView(double degrees) {
    const CsgCamera::Frustum f = m_camera->GetFrustum();
    const double aspect = m_camera->GetAspectRatio();
    // Half the height of the near plane: near 0.1 and 90 degrees give 0.1, and an aspect of 1.5
    // then makes the right edge 0.15. The new frustum is symmetric.
    const double top = f[4] * std::tan(degrees * 0.5 * kDegree);
    m_camera->SetFrustum(-aspect * top, aspect * top, -top, top, f[4], f[5]);
}

double CsgFreeCamEditor::GetFocalLength(double filmHeight) const {
    const CsgCamera::Frustum f = m_camera->GetFrustum();
    // Similar triangles: near 0.1, a near-plane height of 0.2 and a film height of 24 give 12.
    return f[4] * filmHeight / std::fabs(f[3] - f[2]);
}

void CsgFreeCamEditor::SetFocalLength(double focalLength, double filmHeight) {
    const CsgCamera::Frustum f = m_camera->GetFrustum();
    const double aspect = m_camera->GetAspectRatio();
    // The inverse of GetFocalLength; the focal length must not be zero.
    const double top = f[4] * filmHeight / (2.0 * focalLength);
    m_camera->SetFrustum(-aspect * top, aspect * top, -top, top, f[4], f[5]);
}

void CsgFreeCamEditor::SetAspectRatio(double aspect) {
    m_camera->SetAspectRatio(aspect);
    const CsgCamera::Frustum f = m_camera->GetFrustum();
    // Keeps the vertical extent and derives the horizontal one from it.
    m_camera->SetFrustum(aspect * f[2], aspect * f[3], f[2], f[3], f[4], f[5]);
}

void CsgFreeCamEditor::LookAt(const Vect& target, const Vect& up) {
    CsgTransformParams& t = m_camera->GetTransformParams();
    Vect local = m_camera->WorldToLocal(target);
    // A camera sitting on the target has no direction to look in, so it is first moved away.
    if (IsZero(local)) {
        t.Translate(Vect(5.0, 5.0, 5.0));
        local = m_camera->WorldToLocal(target);
    }
    const Vect w = m_camera->LocalToWorldVector(local);
    const double distance = Length(w);
    // Written as a negation so that NaN is rejected too.
    if (!(distance > 0.0) || !std::isfinite(distance))
        return;
    // Points from the target back to the camera, since a camera looks along its own negative z.
    const Vect f = w * (-1.0 / distance);
    Vect u = IsZero(up) ? m_camera->LocalToWorldVector(Vect(0.0, 1.0, 0.0)) : up;
    Vect x = u.Cross(f);
    // Scaled by the length of u, so the test depends on the angle and not on how long the given up
    // vector is.
    if (Length(x) <= 1e-12 * Length(u)) {
        u = LeastParallelAxis(f);
        x = u.Cross(f);
    }
    Vect y = f.Cross(x);
    x = x * (1.0 / Length(x));
    y = y * (1.0 / Length(y));
    // The rows hold the camera's right, up and back axes in the world; the transpose puts them in
    // columns, as a local-to-world rotation needs.
    const CqvMatrix33 rows(x.x, x.y, x.z, y.x, y.y, y.z, f.x, f.y, f.z);
    t.SetRotationPivot(Vect());
    // The angles of the rows' transpose, with the lock case handled: a right
    // axis along the world's z (looking along x with y up) is common.
    t.SetRotation(EulerAnglesFromRotation1(Transpose3x3(rows)));
    m_camera->SetImagePlaneDistance(distance);
}

void CsgFreeCamEditor::FrameBox(const CsgBoundingBox& box) {
    // Must precede Fit, which slides along the view and reads the distance set here.
    LookAt(box.GetCenter(), Vect());
    const Vect size = box.GetSize();
    // Adds 30 percent to the longest side: a 2 by 1 by 4 box asks for a square of 5.2.
    const double s = 1.3 * std::max({size.x, size.y, size.z});
    Fit(s, s);
}

void CsgFreeCamEditor::Fit(double width, double height) {
    const CsgCamera::Frustum f = m_camera->GetFrustum();
    const double n = f[4];
    // The distance at which each side just fills the frustum; the larger one lets both fit. With a
    // half width of 0.1 at near 0.1, a width of 5.2 needs 2.6.
    const double need = std::max(std::fabs(width * 0.5 / ((f[1] - f[0]) * 0.5 / n)),
                                 std::fabs(height * 0.5 / ((f[3] - f[2]) * 0.5 / n)));
    if (!std::isfinite(need))
        return;
    const double o = m_camera->GetImagePlaneDistance() - need;
    CsgTransformParams& t = m_camera->GetTransformParams();
    const CqvMatrix33 r = RotationFromEulerAngles1(t.GetRotation());
    const Vect z(r.a02, r.a12, r.a22);
    // z is the camera's back axis, so a positive o moves it forward. Going from distance 10 to 2.6
    // moves it 7.4, and the image-plane centre stays where it was.
    t.SetTranslation(t.GetTranslation() - z * o);
    m_camera->SetImagePlaneDistance(need);
}

void CsgFreeCamEditor::SetFromShotCamera(CqvCamera& camera) {
    CsgTransformParams& t = m_camera->GetTransformParams();
    t.SetTranslation(camera.GetPosition());
    t.SetRotation(ShotRotationToAngles(camera.GetRotation()));
}

void CsgFreeCamEditor::SetImageFromFile(CsgDrawContext* context, const CqvString& path, std::int32_t shotId) {
    CqvImageLoader loader;
    std::unique_ptr<CqvImage> image(loader.Load(path));
    if (!image)
        return;
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    if (width <= 0 || height <= 0)
        return;
    // The cast avoids integer division, which would turn 1920 by 1080 into 1.
    const double aspect = static_cast<double>(width) / height;
    const CsgCamera::Frustum f = m_camera->GetFrustum();
    // Half the frustum's height at the focal distance: top 0.05, near 0.1 and distance 10 give 5.
    // The width follows the image's aspect, not the camera's.
    const double e = f[3] * m_camera->GetFocalDistance() / f[4];
    m_camera->SetShotImage(path, -e * aspect, e * aspect, -e, e, width, height, shotId, context);
}

void CsgFreeCamEditor::Unlock(const CsgCamera& source, CqvShot* shot) {
    *m_camera = source;
    if (shot != nullptr) {
        CsgShotCamEditor shotEditor(m_camera);
        // Comes after the copy, because it reuses the near, far and aspect values of the source.
        SetFieldOfView(shotEditor.GetShotFieldOfView(shot));
        m_camera->SetLocked(false);
    }
    CqvString name = source.GetName();
    name += CqvString(" (Unlocked)");
    m_camera->SetName(name);
}

// The rows of r are the shot camera's axes in the world and end up as the columns of m. An
// identity r gives a half turn about x.
CsgTransformed::Vect ShotRotationToAngles(const CqvMatrix33& r) {
    // Camera axes in the world: x as the shot's, y and z turned round,
    // since the shot looks along +z with y down.
    const CqvMatrix33 m(r.a00, -r.a10, -r.a20, r.a01, -r.a11, -r.a21, r.a02, -r.a12, -r.a22);
    // The angles of m, with the lock case handled: a shot that looks along
    // the world's x with y up has its right axis along z.
    return EulerAnglesFromRotation1(m);
}
