/*
 * Converts points between world space, camera space, a window at the focal distance and the pixels
 * of an image; the camera looks along its negative z axis. The view is held twice: the image
 * window serves the pixel conversions, and the frustum at the near plane serves the projection
 * matrix. Setting one does not update the other. The lens is also held twice, with and without
 * distortion, and both models are replaced together, which drops the distortion grid until it is
 * next built. Pixel conversions need an image size and a window with width and height, as
 * AttachToShot supplies.
 */
#include "scene/graph/CsgCamera.h"

#include "foundation/text/CqvMessageServer.h"

#include <cmath>

namespace {

using Vect = CsgTransformed::Vect;

constexpr double kPi = 3.14159265358979323846;

// One value shared by all cameras.
int g_upAxis = 1;

bool SameMatrix(const CqvMatrix34& a, const CqvMatrix34& b) {
    for (int i = 0; i < 3; ++i)
        if (a.GetRow(i) != b.GetRow(i))
            return false;
    return true;
}

// Exact comparison without tolerance: the smallest change in a parameter makes the models differ.
bool SameModel(const CqvDisto1Camera& a, const CqvDisto1Camera& b) {
    const CqvMatrix23 ka = a.GetIntrinsic();
    const CqvMatrix23 kb = b.GetIntrinsic();
    return SameMatrix(a.GetProjectionMatrix(), b.GetProjectionMatrix()) && ka.a00 == kb.a00 &&
           ka.a01 == kb.a01 && ka.a02 == kb.a02 && ka.a10 == kb.a10 && ka.a11 == kb.a11 && ka.a12 == kb.a12 &&
           a.GetDistortion() == b.GetDistortion();
}

CsgTransformed::Homogeneous Times(const CqvMatrix4& m, const CsgTransformed::Homogeneous& v) {
    CsgTransformed::Homogeneous out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r] += m(r, c) * v[c];
    return out;
}

double Length(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

} // namespace

CsgCamera::CsgCamera() {
    SetId(-1);
    CqvString name = "Camera";
    CqvMessageServer::GetInstance().FindMessage(kNameMessage, name);
    SetName(name);
    Reset();
}

// The base starts out default-constructed; CopyCameraFrom then fills it through CopyFrom.
CsgCamera::CsgCamera(const CsgCamera& other) : CsgTransformed() {
    CopyCameraFrom(other);
}

CsgCamera& CsgCamera::operator=(const CsgCamera& other) {
    if (&other != this)
        CopyCameraFrom(other);
    return *this;
}

CsgCamera::~CsgCamera() = default;

void CsgCamera::CopyCameraFrom(const CsgCamera& other) {
    CsgTransformed::CopyFrom(other);
    m_imagePlaneDistance = other.m_imagePlaneDistance;
    m_lensModel = other.m_lensModel;
    m_linearModel = other.m_linearModel;
    m_aspectRatio = other.m_aspectRatio;
    m_locked = other.m_locked;
    m_shotAttached = other.m_shotAttached;
    m_imageFileName = other.m_imageFileName;
    m_imageWidth = other.m_imageWidth;
    m_imageHeight = other.m_imageHeight;
    m_focalDistance = other.m_focalDistance;
    m_imageWindow = other.m_imageWindow;
    m_calibrationStamp = other.m_calibrationStamp;
    // The grid is derived data, so the copy drops its own and BuildDistortionGrid makes it again
    // from the copied models.
    m_distortionGrid.clear();
    m_auxiliaryText = other.m_auxiliaryText;
    m_shotId = other.m_shotId;
    m_positioned = other.m_positioned;
    m_hasCorners = other.m_hasCorners;
    m_corners = other.m_corners;
    m_textureSizeKey = other.m_textureSizeKey;
    m_near = other.m_near;
    m_far = other.m_far;
    m_frustum = other.m_frustum;
    m_fieldOfView = other.m_fieldOfView;
}

// The field of view, the lens models and the image file name survive a reset. The window becomes
// all zero, so pixel conversions have to wait for a new one.
void CsgCamera::Reset() {
    m_aspectRatio = 1.0;
    m_imagePlaneDistance = 10.0;
    m_focalDistance = 2500.0;
    m_imageWindow = {0.0, 0.0, 0.0, 0.0};
    m_locked = false;
    m_shotAttached = false;
    m_shotId = 0;
    m_imageWidth = 0;
    m_imageHeight = 0;
    m_distortionGrid.clear();
    m_calibrationStamp = 0.0;
    m_near = 0.01;
    m_far = 5000.0;
    m_positioned = false;
    m_hasCorners = false;
    m_textureSizeKey = 0;

    // The vertical angle of a 16 x 12 film seen at the focal length that
    // gives the stored angle on a 16-wide film.
    const double top = 0.01 * std::tan(std::atan(12.0 / (16.0 / std::tan(m_fieldOfView * kPi / 360.0))));
    // With a stored angle of 90 degrees, tan 45 is 1 and top is 0.01 * 12 / 16 = 0.0075. The 0.01
    // is the near distance set above, and the two have to agree. The aspect ratio is 1 at this
    // point, so the frustum is square.
    m_frustum = {-top * m_aspectRatio, top * m_aspectRatio, -top, top};

    CsgTransformParams& t = GetTransformParams();
    t.Reset();
    t.SetTranslation(Vect(0.0, 0.0, 10.0));
    OnChanged();
}

// Scales the window with the distance, which keeps the angle of view: going from 2500 to 5000
// turns a side at 100 into 200. From a distance of 0 there is no ratio, and the window stays as it
// is. Setting 0 flattens the window, and a later distance does not bring it back.
void CsgCamera::SetFocalDistance(double distance) {
    if (m_focalDistance != 0.0) {
        const double s = distance / m_focalDistance;
        for (double& v : m_imageWindow)
            v *= s;
    }
    m_focalDistance = distance;
}

void CsgCamera::SetImageWindow(double left, double right, double bottom, double top) {
    m_imageWindow = {left, right, bottom, top};
}

CsgCamera::Frustum CsgCamera::GetFrustum() const {
    return {m_frustum[0], m_frustum[1], m_frustum[2], m_frustum[3], m_near, m_far};
}

// Stores the sides as given, measured at the new near plane, with no rescaling as in
// SetClipPlanes.
void CsgCamera::SetFrustum(double left, double right, double bottom, double top, double nearPlane,
                           double farPlane) {
    m_frustum = {left, right, bottom, top};
    m_near = nearPlane;
    m_far = farPlane;
}

void CsgCamera::SetFrustum(const Frustum& f) {
    SetFrustum(f[0], f[1], f[2], f[3], f[4], f[5]);
}

// Moving the near plane scales the frustum sides to keep the angle of view; near 0.01 to 0.1 turns
// a top of 0.0075 into 0.075. A change of the far plane alone leaves the sides as they are.
void CsgCamera::SetClipPlanes(double nearPlane, double farPlane) {
    if (m_near != 0.0) {
        const double s = nearPlane / m_near;
        for (double& v : m_frustum)
            v *= s;
    }
    m_near = nearPlane;
    m_far = farPlane;
}

// Goes through a full reset, so placement, shot, window and clip planes are lost; set the angle
// before them.
void CsgCamera::SetFieldOfView(double degrees) {
    m_fieldOfView = degrees;
    Reset();
}

int CsgCamera::GetUpAxis() {
    return g_upAxis;
}

void CsgCamera::SetUpAxis(int axis) {
    g_upAxis = axis;
}

Vect CsgCamera::GetImagePlaneCenter() const {
    return LocalToWorld(Vect(0.0, 0.0, -m_imagePlaneDistance));
}

// Measured between two world points, so it can differ from the stored distance, which is in local
// units.
double CsgCamera::GetImagePlaneDistance() const {
    return Length(GetImagePlaneCenter() - LocalToWorld(Vect()));
}

void CsgCamera::SetImagePlaneDistance(double worldDistance) {
    // Steps from the camera along its viewing direction in world space, then measures that point
    // in local space. The length has no sign, so a negative distance is stored as a positive one.
    const Vect p = LocalToWorld(Vect()) + LocalToWorldVector(Vect(0.0, 0.0, -1.0)) * worldDistance;
    m_imagePlaneDistance = Length(WorldToLocal(p));
}

void CsgCamera::FrustumToImageWindow(Window& values) const {
    const double s = m_focalDistance / m_near;
    for (double& v : values)
        v *= s;
}

void CsgCamera::ImageWindowToFrustum(Window& values) const {
    const double s = m_near / m_focalDistance;
    for (double& v : values)
        v *= s;
}

// Slides a camera-space point along its ray through the camera centre until z is -near: (1, 2,
// -10) with near 0.01 becomes (0.001, 0.002, -0.01). The point's z must not be 0.
Vect CsgCamera::ProjectToNearPlane(const Vect& p) const {
    return p * (-m_near / p.z);
}

// Same idea at the focal distance. With z at 0 the ray never meets the plane, and the point is
// just multiplied by the negative distance. A point behind the camera also lands on the plane,
// mirrored through the centre, so callers who care have to test z first.
Vect CsgCamera::ProjectToImagePlane(const Vect& p) const {
    double factor = -m_focalDistance;
    if (p.z != 0.0)
        factor /= p.z;
    return p * factor;
}

// The lens model takes the pixel to camera coordinates, removing distortion, and the linear model
// takes it back to pixels. DistortImagePoint swaps the two models.
CqvPoint2d CsgCamera::UndistortImagePoint(const CqvPoint2d& pixel) const {
    return m_linearModel.CameraToImage(m_lensModel.ImageToCamera(pixel));
}

CqvPoint2d CsgCamera::DistortImagePoint(const CqvPoint2d& pixel) const {
    return m_lensModel.CameraToImage(m_linearModel.ImageToCamera(pixel));
}

// Answers the point on the window plane that the pixel shows, not a point of the scene. Row 0 maps
// to the window's top and row m_imageHeight to its bottom.
Vect CsgCamera::ImageToWorld(const CqvPoint2d& pixel) const {
    const CqvPoint2d q = UndistortImagePoint(pixel);
    const auto& [left, right, bottom, top] = m_imageWindow;
    const double x = left + (q.x / m_imageWidth) * (right - left);
    const double y = bottom + (1.0 - q.y / m_imageHeight) * (top - bottom);
    return LocalToWorld(Vect(x, y, -m_focalDistance));
}

Vect CsgCamera::WorldToWindowPlane(const Vect& world) const {
    return ProjectToImagePlane(WorldToLocal(world));
}

// Runs ImageToWorld backwards: project to the window plane, convert to pixels, and apply the
// distortion last, since the window describes the undistorted image. The answer may lie outside
// the image.
CqvPoint2d CsgCamera::WorldToImage(const Vect& world) const {
    const Vect q = WorldToWindowPlane(world);
    const auto& [left, right, bottom, top] = m_imageWindow;
    // Pixel rows run downwards from the window's top.
    const double px = (q.x - left) / (right - left) * m_imageWidth;
    const double py = m_imageHeight * (top - q.y) / (top - bottom);
    return DistortImagePoint(CqvPoint2d(px, py));
}

// Works in a picture three times as wide and high, which starts one image before the origin. With
// a window from -1 to 1, width 800 and q.x = 3, px is -800 + (1 + 1) / 2 * 2400 = 1600. For a
// window centred on the axis the result equals that of WorldToImage.
CqvPoint2d CsgCamera::WorldToImageExtended(const Vect& world) const {
    const Vect q = WorldToWindowPlane(world);
    const auto& [left, right, bottom, top] = m_imageWindow;
    const double w = m_imageWidth;
    const double h = m_imageHeight;
    const double px = -w + ((q.x / 3.0 - left) / (right - left)) * 3.0 * w;
    const double py = -h + 3.0 * h * (top - q.y / 3.0) / (top - bottom);
    return DistortImagePoint(CqvPoint2d(px, py));
}

// Perspective matrix for column vectors. The last row puts -z into w, so after the division the
// near plane lies at -1 and the far plane at 1. Opposite sides, and near and far, must differ.
CqvMatrix4 CsgCamera::GetProjectionMatrix() const {
    const auto& [l, r, b, t] = m_frustum;
    const double n = m_near;
    const double f = m_far;
    CqvMatrix4 m;
    m(0, 0) = 2.0 * n / (r - l);
    m(1, 1) = 2.0 * n / (t - b);
    m(0, 2) = (r + l) / (r - l);
    m(1, 2) = (t + b) / (t - b);
    m(2, 2) = -(f + n) / (f - n);
    m(3, 2) = -1.0;
    m(2, 3) = -2.0 * f * n / (f - n);
    return m;
}

CsgTransformed::Homogeneous CsgCamera::Unproject(const Homogeneous& device) const {
    // Undoes Project: device to camera space through the inverse projection, then to world space.
    // The division by w is needed because the inverse leaves it other than 1.
    Homogeneous v = Times(GetWorldMatrix(), Times(GetProjectionMatrix().Inverse(), device));
    if (v[3] != 1.0) {
        v[0] /= v[3];
        v[1] /= v[3];
        v[2] /= v[3];
        v[3] = 1.0;
    }
    return v;
}

CsgTransformed::Homogeneous CsgCamera::Project(const Homogeneous& world) const {
    Homogeneous v = Times(GetProjectionMatrix(), Times(GetInverseWorldMatrix(), world));
    // A point in the camera's own plane has w near 0; it is left undivided rather than blown up to
    // infinity.
    const double w = std::fabs(v[3]) <= 1e-10 ? 1.0 : v[3];
    v[0] /= w;
    v[1] /= w;
    v[2] /= w;
    v[3] = 1.0;
    return v;
}

// Takes the window as given, without scaling, and leaves the frustum alone. With a null context
// the background texture is not released.
void CsgCamera::AttachToShot(const CqvString& fileName, double left, double right, double bottom, double top,
                             std::int32_t shotId, int imageWidth, int imageHeight, CsgDrawContext* context) {
    m_imageFileName = fileName;
    m_imageWindow = {left, right, bottom, top};
    // The texture cached under the shot held until now.
    if (context != nullptr)
        ReleaseBackgroundTexture(*context);
    m_shotId = shotId;
    m_shotAttached = true;
    m_locked = true;
    m_imageWidth = imageWidth;
    m_imageHeight = imageHeight;
}

// The grid was computed through the old models, so it goes with them. The linear model is the new
// lens with its last parameter, the distortion, set to 0.
void CsgCamera::TakeLensModel(double stamp, const CqvDisto1Camera& model) {
    m_calibrationStamp = stamp;
    m_distortionGrid.clear();
    m_lensModel = model;
    m_linearModel = model;
    m_linearModel.Set(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.0);
}

void CsgCamera::SetCalibratedCamera(double stamp, const CqvDisto1Camera& model) {
    // The stamp alone decides: a different model under the same stamp is ignored. Reset puts the
    // stamp back to 0.
    if (stamp != m_calibrationStamp)
        TakeLensModel(stamp, model);
}

void CsgCamera::SetDistortionModel(double coefficient, const CqvDisto1Camera& model) {
    // Unlike SetCalibratedCamera, this also takes a changed model under an unchanged coefficient,
    // which is kept in the stamp's field.
    if (coefficient != m_calibrationStamp || !SameModel(model, m_lensModel))
        TakeLensModel(coefficient, model);
}

// Builds on first use and keeps the result. Without an image size there is nothing to build, and
// the answer is false.
bool CsgCamera::BuildDistortionGrid() {
    if (!m_distortionGrid.empty())
        return true;
    if (m_imageWidth <= 0 || m_imageHeight <= 0)
        return false;
    const double w = m_imageWidth;
    const double h = m_imageHeight;
    // Dividing by one less than the node count puts the first and last nodes exactly on the
    // image's edges.
    const double last = kGridSize - 1;
    m_distortionGrid.reserve(static_cast<std::size_t>(kGridSize) * kGridSize);
    for (int j = 0; j < kGridSize; ++j)
        for (int i = 0; i < kGridSize; ++i) {
            // Row by row, so node (i, j) is at j * kGridSize + i. Values are fractions of the
            // image size and may leave 0 to 1 where undistorting pushes a point outside.
            const CqvPoint2d q = UndistortImagePoint(CqvPoint2d(w * i / last, h * j / last));
            m_distortionGrid.emplace_back(q.x / w, q.y / h);
        }
    return true;
}

void CsgCamera::ComputeImageCorners() {
    const auto& [left, right, bottom, top] = m_imageWindow;
    const double f = m_focalDistance;
    // The window sides are negated: a window from -2 to 2 and -1 to 1 gives (2, 1), (-2, 1), (-2,
    // -1), (2, -1) before the step to world space. The corners reflect the placement at the time
    // of the call.
    m_corners = {LocalToWorld(Vect(-left, -bottom, -f)), LocalToWorld(Vect(-right, -bottom, -f)),
                 LocalToWorld(Vect(-right, -top, -f)), LocalToWorld(Vect(-left, -top, -f))};
    m_hasCorners = true;
}
