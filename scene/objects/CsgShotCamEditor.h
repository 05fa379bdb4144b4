// Keeps a shot camera in step with its calibrated shot (pose, field of view,
// lens model, name, photograph) and moves its view window inside the
// photograph: pan, zoom, centre and frame. It holds nothing but the camera
// and is built around it for a call or a few.
#pragma once

#include "scene/graph/CsgBoundingBox.h"
#include "scene/graph/CsgCamera.h"

#include <cstdint>

class CqvDatabase;
class CqvShot;
class CsgDrawContext;

class CsgShotCamEditor {
public:
    using Vect = CsgTransformed::Vect;

    // The description a resampled shot image gets in place of a path.
    static constexpr const char* kScaledShotDescription = "Scaled Shot - No associated file name";

    explicit CsgShotCamEditor(CsgCamera* camera) : m_camera(camera) {}
    virtual ~CsgShotCamEditor() = default;

    // Placement, orientation, field of view, lens model and name from the
    // shot's camera; nothing for no shot.
    void UpdateFromShot(CqvShot* shot);
    // The same, then the shot's photograph as background.
    void UpdateFromShotWithImage(CsgDrawContext* context, CqvShot* shot);
    // For a copy of the photograph resampled by the factor; the name stays.
    void UpdateFromScaledShot(CqvShot* shot, double scale);
    void UpdateFromScaledShotWithImage(CsgDrawContext* context, CqvShot* shot, double scale);

    // The vertical field of view of the shot in degrees, setting the image
    // window. A shot without image, or whose focal length or pixel ratio is
    // not positive, gives 45 and keeps the window.
    double GetShotFieldOfView(CqvShot* shot);
    double GetScaledShotFieldOfView(CqvShot* shot, double scale);

    // A view window on the near plane, fitted to the aspect ratio and kept
    // inside the image window. A zero-height image window or a zero aspect
    // changes nothing.
    void SetViewWindow(double left, double right, double bottom, double top);
    // Against the image window scaled by the factor, keeping the wanted left
    // or bottom edge of the span settled second.
    void SetViewWindowScaled(double left, double right, double bottom, double top, double scale);
    void SetViewRect(double left, double top, double right, double bottom) {
        SetViewWindow(left, right, bottom, top);
    }
    void SetAspectRatio(double aspect);
    void ResetViewWindow();
    // Recentres the view window on a point of the image-window plane, size
    // kept, without fitting.
    void CenterOn(const Vect& point);
    void FrameBox(const CsgBoundingBox& box);
    // A window of the photograph's width over the factor around the point; a
    // zero factor or a point on the camera's own plane changes nothing.
    void ZoomAt(const Vect& world, double factor);

    double GetFocalLength(double filmHeight) const;
    void SetFocalLength(double focalLength, double filmHeight);

    std::int32_t GetShotId() const { return m_camera->GetShotId(); }
    bool IsLocked() const { return m_camera->IsLocked(); }

private:
    void UpdatePose(CqvShot* shot, double degrees);
    double FieldOfView(CqvShot* shot, double scale);
    void FitViewWindow(double left, double right, double bottom, double top, double scale, bool keepEdge);

    CsgCamera* m_camera;
};

// The first camera among the database's entities, in id order, that shows
// the shot; null when none does.
CsgCamera* FindShotCamera(std::int32_t shotId, CqvDatabase* database);
// The shot a camera shows; null for a camera without shot (id 0 or -1).
CqvShot* GetCameraShot(const CsgCamera* camera, CqvDatabase* database);
