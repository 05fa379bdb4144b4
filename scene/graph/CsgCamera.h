// The scene object of a camera: the working camera of a view, the camera of
// a calibrated shot, or a stored view camera. Its transform is the pose; it
// looks along its local -z axis with +y up. On top of the pose it keeps a
// perspective frustum (window on the near plane), the image window (the
// photograph's rectangle on the plane at the focal distance), two copies of
// the shot's lens model (as calibrated and without distortion) and the
// identity of its shot.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/geometry/CqvMatrix4.h"
#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvPoint2d.h"
#include "foundation/geometry/CqvRect.h"
#include "foundation/text/CqvString.h"
#include "scene/graph/CsgTransformed.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CsgDrawContext;
class CsgMaterial;

class CsgCamera : public CsgTransformed {
public:
    // Left, right, bottom, top.
    using Window = std::array<double, 4>;
    // Left, right, bottom, top, near, far.
    using Frustum = std::array<double, 6>;

    static constexpr std::int32_t kNameMessage = 15000013;
    // Rows and columns of the undistortion grid of the background image.
    static constexpr int kGridSize = 50;

    CsgCamera();
    // Everything but the undistortion grid, which the copy builds again when
    // it needs one.
    CsgCamera(const CsgCamera& other);
    CsgCamera& operator=(const CsgCamera& other);
    ~CsgCamera() override;

    // A free camera at (0, 0, 10) looking down -z with the stored field of
    // view; the lens models stay.
    void Reset();
    // Called by Reset and by the views when they prepare a camera.
    virtual void OnChanged() {}

    double GetAspectRatio() const { return m_aspectRatio; }
    void SetAspectRatio(double aspect) { m_aspectRatio = aspect; }
    bool IsLocked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }
    bool IsShotAttached() const { return m_shotAttached; }
    bool IsPositioned() const { return m_positioned; }
    void SetPositioned(bool positioned) { m_positioned = positioned; }
    std::int32_t GetShotId() const { return m_shotId; }
    const CqvString& GetImageFileName() const { return m_imageFileName; }
    double GetImageWidth() const { return m_imageWidth; }
    double GetImageHeight() const { return m_imageHeight; }
    const CqvString& GetAuxiliaryText() const { return m_auxiliaryText; }
    void SetAuxiliaryText(const CqvString& text) { m_auxiliaryText = text; }
    double GetCalibrationStamp() const { return m_calibrationStamp; }
    std::int32_t GetTextureSizeKey() const { return m_textureSizeKey; }
    void SetTextureSizeKey(std::int32_t key) { m_textureSizeKey = key; }

    double GetFocalDistance() const { return m_focalDistance; }
    // Scales the image window with the distance, so that its angles stay. A
    // window at distance 0 cannot be scaled and is kept.
    void SetFocalDistance(double distance);
    Window GetImageWindow() const { return m_imageWindow; }
    void SetImageWindow(double left, double right, double bottom, double top);
    Frustum GetFrustum() const;
    void SetFrustum(double left, double right, double bottom, double top, double nearPlane, double farPlane);
    void SetFrustum(const Frustum& frustum);
    double GetNear() const { return m_near; }
    double GetFar() const { return m_far; }
    // Scales the window with the near distance (same angles). From a near
    // distance of 0 the window cannot be scaled and is kept.
    void SetClipPlanes(double nearPlane, double farPlane);
    double GetFieldOfView() const { return m_fieldOfView; }
    // Stores the angle and resets the camera.
    void SetFieldOfView(double degrees);
    double GetLocalImagePlaneDistance() const { return m_imagePlaneDistance; }

    // The process-wide up axis of the view cameras: 0 X, 1 Y, 2 Z.
    static int GetUpAxis();
    static void SetUpAxis(int axis);

    // The world point at the image-plane distance on the local -z axis, and
    // its world distance from the camera.
    Vect GetImagePlaneCenter() const;
    double GetImagePlaneDistance() const;
    void SetImagePlaneDistance(double worldDistance);

    // Windows between the image-window plane and the near plane, in place.
    void FrustumToImageWindow(Window& values) const;
    void ImageWindowToFrustum(Window& values) const;
    void NearPlaneToImageWindow(Window& values) const { FrustumToImageWindow(values); }
    void ImageWindowToNearPlane(Window& values) const { ImageWindowToFrustum(values); }
    // Camera-space points onto the near plane and onto the image-window plane.
    Vect ProjectToNearPlane(const Vect& p) const;
    Vect ProjectToImagePlane(const Vect& p) const;

    // Pixels of the shot image with and without the lens distortion.
    CqvPoint2d UndistortImagePoint(const CqvPoint2d& pixel) const;
    CqvPoint2d DistortImagePoint(const CqvPoint2d& pixel) const;
    // A shot-image pixel to its world point on the image window, and back.
    Vect ImageToWorld(const CqvPoint2d& pixel) const;
    CqvPoint2d WorldToImage(const Vect& world) const;
    // The same over an area three times the image each way (the magnifier).
    CqvPoint2d WorldToImageExtended(const Vect& world) const;

    // The OpenGL perspective matrix of the frustum (element (r, c)).
    CqvMatrix4 GetProjectionMatrix() const;
    // Normalised device coordinates to world, and world to them.
    Homogeneous Unproject(const Homogeneous& device) const;
    Homogeneous Project(const Homogeneous& world) const;

    // Gives the camera its shot's photograph: file, image window, shot id and
    // image size; sets the attached and locked flags. The background texture
    // of the previous shot is released from the context's port.
    void AttachToShot(const CqvString& fileName, double left, double right, double bottom, double top,
                      std::int32_t shotId, int imageWidth, int imageHeight, CsgDrawContext* context);
    void SetShotImage(const CqvString& path, double left, double right, double bottom, double top,
                      int imageWidth, int imageHeight, std::int32_t shotId, CsgDrawContext* context) {
        AttachToShot(path, left, right, bottom, top, shotId, imageWidth, imageHeight, context);
    }
    // Takes the shot's lens model unless the stamp is the one last set.
    void SetCalibratedCamera(double stamp, const CqvDisto1Camera& model);
    // Takes the lens model whenever coefficient or model differ from those
    // stored: a recalibration may change the intrinsics alone.
    void SetDistortionModel(double coefficient, const CqvDisto1Camera& model);
    const CqvDisto1Camera& GetLensModel() const { return m_lensModel; }
    const CqvDisto1Camera& GetLinearModel() const { return m_linearModel; }

    // The undistorted, normalised positions of a regular grid over the shot
    // image, built once per lens model; false for an image without size.
    bool BuildDistortionGrid();
    bool HasDistortionGrid() const { return !m_distortionGrid.empty(); }
    // Row-major, kGridSize x kGridSize entries; empty without a grid.
    const std::vector<CqvPoint2d>& GetDistortionGrid() const { return m_distortionGrid; }

    // Freezes the image window's corners in the world (snap orbit).
    void ComputeImageCorners();
    void ClearImageCorners() { m_hasCorners = false; }
    bool HasImageCorners() const { return m_hasCorners; }
    const std::array<Vect, 4>& GetImageCorners() const { return m_corners; }

    // OpenGL: the projection of the frustum and the view of the pose.
    void LoadMatrices() const;
    // The projection narrowed to a square of the given size around a
    // viewport point, or to a rectangle, over the viewport that OpenGL holds
    // or over one the caller gives (x, y, width, height).
    void SetPickMatrix(CsgDrawContext& context, const CqvPoint& point, int size) const;
    void SetPickMatrixRect(CsgDrawContext& context, const CqvRect& rect) const;
    void SetPickMatrixInViewport(CsgDrawContext& context, const CqvPoint& point, int size,
                                 const int viewport[4]) const;
    void LoadPickMatrices(CsgDrawContext& context, const CqvPoint& point, int size) const {
        SetPickMatrix(context, point, size);
    }
    void LoadRectPickMatrices(CsgDrawContext& context, const CqvRect& rect) const {
        SetPickMatrixRect(context, rect);
    }

    // Whether the camera shows as a body in the context's view: never in its
    // own view, nor while its shot is not calibrated.
    bool IsDrawable(const CsgDrawContext& context) const;
    // The body in the camera material, or in the selection colour in the
    // selection material when selected.
    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;
    // A point at the eye, the box behind it and the small cube in front, in
    // camera space.
    void DrawBody(CsgDrawContext& context) const;
    // Hit when the body, drawn under the name 1, reaches the pick square. No
    // hit point or component is written.
    bool PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                int& component) override;
    // Whether the camera's projected position lies in the rectangle (edges
    // included).
    bool SelectInRect(const CqvRect& rect, CsgDrawContext& context, int& pickMode,
                      CqvCollection<int>& indices) override;
    // The shot's photograph, undistorted, over the image window; only for a
    // camera that follows its shot.
    void DrawBackgroundImage(CsgDrawContext& context);
    // The camera's name at the top left of the view, "_locked" added when
    // the view is locked to its shot.
    void DrawNameLabel(CsgDrawContext& context) const;
    // Drops the shot's texture from the context's port.
    void ReleaseBackgroundTexture(CsgDrawContext& context) const;

private:
    void CopyCameraFrom(const CsgCamera& other);
    // The window coordinates of a world point on the image-window plane.
    Vect WorldToWindowPlane(const Vect& world) const;
    void TakeLensModel(double stamp, const CqvDisto1Camera& model);

    double m_imagePlaneDistance = 10.0;
    CqvDisto1Camera m_lensModel;
    CqvDisto1Camera m_linearModel;
    double m_aspectRatio = 1.0;
    bool m_locked = false;
    bool m_shotAttached = false;
    CqvString m_imageFileName;
    std::int32_t m_imageWidth = 0;
    std::int32_t m_imageHeight = 0;
    double m_focalDistance = 2500.0;
    Window m_imageWindow{0.0, 0.0, 0.0, 0.0};
    double m_calibrationStamp = 0.0;
    std::vector<CqvPoint2d> m_distortionGrid;
    CqvString m_auxiliaryText;
    std::int32_t m_shotId = 0;
    bool m_positioned = false;
    bool m_hasCorners = false;
    std::array<Vect, 4> m_corners{};
    std::int32_t m_textureSizeKey = 0;
    double m_near = 0.01;
    double m_far = 5000.0;
    Window m_frustum{0.0, 0.0, 0.0, 0.0};
    double m_fieldOfView = 46.9732;
};
