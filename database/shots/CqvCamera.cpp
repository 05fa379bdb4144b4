/*
 * Reads and writes a camera's parameters frame by frame, on top of the map inherited from
 * CqvCachedMap. Each accessor looks up the record with Find and then copies a value out of it or
 * into it. The forms that take a frame return false when there is no record and leave the output
 * argument untouched. The forms without a frame look up -1 and return a fixed default instead.
 * Rotations are kept as nine plain numbers and converted to and from a matrix on the way.
 */
#include "database/shots/CqvCamera.h"

namespace {

// Must use the same element order as FromMatrix, or a rotation that is set and read back would
// come out changed.
CqvMatrix33 ToMatrix(const std::array<double, 9>& r) {
    return CqvMatrix33(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
}

// Row by row: the element in row r and column c goes to index 3 * r + c, so a12 lands at 5.
std::array<double, 9> FromMatrix(const CqvMatrix33& m) {
    return {m.a00, m.a01, m.a02, m.a10, m.a11, m.a12, m.a20, m.a21, m.a22};
}

const CqvMatrix33 kIdentity(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0);

} // namespace

// The named base is built by its default constructor rather than copied from the other camera;
// only the map and the camera device id are taken over.
CqvCamera::CqvCamera(const CqvCamera& other)
    : CqvElementNamed(), CqvCachedMap<CqvCameraParameters>(other), m_cameraDeviceId(other.m_cameraDeviceId) {}

// Does not assign the named base, so this camera keeps that part of its state while its parameters
// and device id are replaced.
CqvCamera& CqvCamera::operator=(const CqvCamera& other) {
    CqvCachedMap<CqvCameraParameters>::operator=(other);
    m_cameraDeviceId = other.m_cameraDeviceId;
    return *this;
}

CqvCamera::~CqvCamera() = default;

bool CqvCamera::GetParameters(CqvCameraParameters& parameters, int frame) {
    const CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    // The caller gets a copy; changes to it reach the camera only through SetParameters.
    parameters = *p;
    return true;
}

bool CqvCamera::SetParameters(const CqvCameraParameters& parameters, int frame) {
    // A setter changes a record that Find returns and adds none itself, so a frame without one is
    // refused.
    CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    *p = parameters;
    return true;
}

bool CqvCamera::GetDisto1Camera(CqvDisto1Camera& camera, int frame) {
    const CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    camera = p->GetDisto1Camera();
    return true;
}

bool CqvCamera::GetFocal(double& focal, int frame) {
    const CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    focal = p->m_focal;
    return true;
}

bool CqvCamera::SetFocal(double focal, int frame) {
    CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    // Changes this one field in place. The other parameters of the record stay as they are, the
    // calibrated flag included.
    p->m_focal = focal;
    return true;
}

bool CqvCamera::GetDistortion(double& distortion, int frame) {
    const CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    distortion = p->m_distortion;
    return true;
}

bool CqvCamera::SetDistortion(double distortion, int frame) {
    CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    p->m_distortion = distortion;
    return true;
}

bool CqvCamera::GetPixelRatio(double& ratio, int frame) {
    const CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    ratio = p->m_pixelRatio;
    return true;
}

bool CqvCamera::SetPixelRatio(double ratio, int frame) {
    CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    p->m_pixelRatio = ratio;
    return true;
}

// The result says whether the frame has a record, and the argument receives the flag. A result of
// true therefore does not mean that the camera is calibrated.
bool CqvCamera::IsCalibrated(bool& calibrated, int frame) {
    const CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    calibrated = p->m_calibrated;
    return true;
}

bool CqvCamera::SetCalibrated(bool calibrated, int frame) {
    CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    p->m_calibrated = calibrated;
    return true;
}

bool CqvCamera::GetPrincipalPoint(CqvVect2<double>& point, int frame) {
    const CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    // The record keeps the point as two separate numbers; both are copied after the lookup has
    // succeeded, so the point is never half filled.
    point.x = p->m_principalX;
    point.y = p->m_principalY;
    return true;
}

bool CqvCamera::SetPrincipalPoint(const CqvVect2<double>& point, int frame) {
    CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    p->m_principalX = point.x;
    p->m_principalY = point.y;
    return true;
}

bool CqvCamera::GetPosition(CqvVect3<double>& position, int frame) {
    const CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    position = p->m_position;
    return true;
}

bool CqvCamera::SetPosition(const CqvVect3<double>& position, int frame) {
    CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    p->m_position = position;
    return true;
}

bool CqvCamera::GetRotation(CqvMatrix33& rotation, int frame) {
    const CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    rotation = ToMatrix(p->m_rotation);
    return true;
}

bool CqvCamera::SetRotation(const CqvMatrix33& rotation, int frame) {
    CqvCameraParameters* p = Find(frame);
    if (p == nullptr)
        return false;
    // Stored as given: nothing here checks that the matrix is a pure rotation.
    p->m_rotation = FromMatrix(rotation);
    return true;
}

// Returns 0.0 when there is no record. A caller that has to tell this from a stored 0.0 needs the
// form with a frame.
double CqvCamera::GetFocal() {
    const CqvCameraParameters* p = Find(-1);
    return p == nullptr ? 0.0 : p->m_focal;
}

double CqvCamera::GetDistortion() {
    const CqvCameraParameters* p = Find(-1);
    return p == nullptr ? 0.0 : p->m_distortion;
}

// The result is 0.0 without a record, so test it before dividing by it.
double CqvCamera::GetPixelRatio() {
    const CqvCameraParameters* p = Find(-1);
    return p == nullptr ? 0.0 : p->m_pixelRatio;
}

// False both for a missing record and for one that is not calibrated.
bool CqvCamera::IsCalibrated() {
    const CqvCameraParameters* p = Find(-1);
    return p != nullptr && p->m_calibrated;
}

CqvVect2<double> CqvCamera::GetPrincipalPoint() {
    const CqvCameraParameters* p = Find(-1);
    return p == nullptr ? CqvVect2<double>(0.0, 0.0) : CqvVect2<double>(p->m_principalX, p->m_principalY);
}

// A missing record gives the origin, the same result as a camera placed there.
CqvVect3<double> CqvCamera::GetPosition() {
    const CqvCameraParameters* p = Find(-1);
    return p == nullptr ? CqvVect3<double>(0.0, 0.0, 0.0) : p->m_position;
}

// Without a record the result is the identity, which leaves vectors unchanged, whereas a zero
// matrix would collapse them.
CqvMatrix33 CqvCamera::GetRotation() {
    const CqvCameraParameters* p = Find(-1);
    return p == nullptr ? kIdentity : ToMatrix(p->m_rotation);
}
