// Root of the camera interfaces: a camera with one centre of projection.
// Camera objects are plain values, never deleted through an interface, so
// the destructor is protected and not virtual.
#pragma once

class CqvCentralCameraInterface {
protected:
    CqvCentralCameraInterface() = default;
    CqvCentralCameraInterface(const CqvCentralCameraInterface&) = default;
    CqvCentralCameraInterface& operator=(const CqvCentralCameraInterface&) = default;
    ~CqvCentralCameraInterface() = default;
};
