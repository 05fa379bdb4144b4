// The camera of one shot: a full parameter set per frame and the camera device
// it shares with other shots. Frames are created by the shot; the setters here
// only change frames that exist. The frame -1 stands for the first frame.
#pragma once

#include "database/elements/CqvElementNamed.h"
#include "foundation/core/CqvCachedMap.h"
#include "foundation/cameras/CqvCameraParameters.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

#include <cstdint>

class CqvCamera : public CqvElementNamed, public CqvCachedMap<CqvCameraParameters> {
public:
    CqvCamera() = default;
    // The copy has the frames and the device, but no name, no id and nothing cached.
    CqvCamera(const CqvCamera& other);
    // Frames and device; the camera keeps its own name and id.
    CqvCamera& operator=(const CqvCamera& other);
    ~CqvCamera() override;

    bool HasFrame(int frame) { return Contains(frame); }
    bool GetParameters(CqvCameraParameters& parameters, int frame);
    bool SetParameters(const CqvCameraParameters& parameters, int frame);
    bool GetDisto1Camera(CqvDisto1Camera& camera, int frame);

    std::int32_t GetCameraDeviceId() const { return m_cameraDeviceId; }
    void SetCameraDeviceId(std::int32_t id) { m_cameraDeviceId = id; }

    // Per frame: false, with the out value untouched or nothing written, when
    // the frame does not exist.
    bool GetFocal(double& focal, int frame);
    bool SetFocal(double focal, int frame);
    bool GetDistortion(double& distortion, int frame);
    bool SetDistortion(double distortion, int frame);
    bool GetPixelRatio(double& ratio, int frame);
    bool SetPixelRatio(double ratio, int frame);
    bool IsCalibrated(bool& calibrated, int frame);
    bool SetCalibrated(bool calibrated, int frame);
    bool GetPrincipalPoint(CqvVect2<double>& point, int frame);
    bool SetPrincipalPoint(const CqvVect2<double>& point, int frame);
    bool GetPosition(CqvVect3<double>& position, int frame);
    bool SetPosition(const CqvVect3<double>& position, int frame);
    bool GetRotation(CqvMatrix33& rotation, int frame);
    bool SetRotation(const CqvMatrix33& rotation, int frame);

    // The first frame; a camera without frames answers zeros (a pixel ratio of
    // 0, not the 1 of a default parameter set), false and the identity.
    double GetFocal();
    double GetDistortion();
    double GetPixelRatio();
    bool IsCalibrated();
    CqvVect2<double> GetPrincipalPoint();
    CqvVect3<double> GetPosition();
    CqvMatrix33 GetRotation();

private:
    std::int32_t m_cameraDeviceId = 0;
};
