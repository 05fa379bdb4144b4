// Moves a view camera: dolly, roll, pan and orbit for the camera tools'
// drags, aiming and framing for the views' commands, and the field of view,
// focal length and aspect ratio. A spare camera keeps the edited camera's
// state at the start of a drag, so that Dolly and Orbit work from that state
// and not from the previous step. Nothing here redraws or notifies.
#pragma once

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/text/CqvString.h"
#include "scene/graph/CsgBoundingBox.h"
#include "scene/graph/CsgCamera.h"

#include <cstdint>
#include <memory>

class CqvCamera;
class CqvShot;
class CsgDrawContext;

class CsgFreeCamEditor {
public:
    using Vect = CsgTransformed::Vect;

    explicit CsgFreeCamEditor(CsgCamera* camera);
    CsgFreeCamEditor(const CsgFreeCamEditor&) = delete;
    CsgFreeCamEditor& operator=(const CsgFreeCamEditor&) = delete;
    virtual ~CsgFreeCamEditor();

    CsgCamera* GetCamera() const { return m_camera; }
    const CsgCamera& GetSavedCamera() const { return *m_saved; }
    double GetMinimumImagePlaneDistance() const { return m_minimumImagePlaneDistance; }

    void SaveCamera();
    void RestoreSavedCamera();

    // Along the view direction by ratio times the saved image-plane
    // distance, keeping the saved image-plane centre; never closer than the
    // minimum distance to it.
    void Dolly(double ratio);
    // About the view direction; accumulates.
    void Roll(double angle);
    // In the camera's own image plane; accumulates.
    void Pan(double dx, double dy);
    // About the saved image-plane centre: b about the saved right axis, a
    // about the world up axis; totals since the drag started.
    void Orbit(double horizontal, double vertical);

    // Vertical field of view in degrees.
    void SetFieldOfView(double degrees);
    double GetFocalLength(double filmHeight) const;
    void SetFocalLength(double focalLength, double filmHeight);
    void SetAspectRatio(double aspect);

    // Turns the camera in place towards the target, which becomes the
    // image-plane centre. A zero up keeps the camera's own up; an up along
    // the view takes the world axis least parallel to the view.
    void LookAt(const Vect& target, const Vect& up);
    void FrameBox(const CsgBoundingBox& box);
    // Along the view so that the rectangle fills the frustum; a frustum of
    // zero width or height changes nothing.
    void Fit(double width, double height);

    // The pose of the database camera's first frame.
    void SetFromShotCamera(CqvCamera& camera);
    // A background image read from a file; nothing changes when it cannot
    // be read.
    void SetImageFromFile(CsgDrawContext* context, const CqvString& path, std::int32_t shotId);
    // The edited camera becomes an unlocked copy of the source, named after
    // it with " (Unlocked)"; with a shot, it takes the shot's field of view.
    void Unlock(const CsgCamera& source, CqvShot* shot);

private:
    // About a world axis through the rotation pivot.
    void RotateAbout(const Vect& axis, double angle);

    CsgCamera* m_camera;
    std::unique_ptr<CsgCamera> m_saved;
    double m_minimumImagePlaneDistance = 0.5;
};

// The Euler angles of a scene camera whose pose is that of a shot camera
// with the world-to-camera rotation r (camera x right, y down, z forward).
CsgTransformed::Vect ShotRotationToAngles(const CqvMatrix33& r);
