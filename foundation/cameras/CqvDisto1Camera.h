// The camera of every photograph: projection P = [M | p] onto the normalised
// plane, one coefficient k of radial distortion in that plane, then the
// intrinsic map K to pixels. A plain value, copied member-wise.
#pragma once

#include "foundation/cameras/CqvDisto1CameraInterface.h"
#include "foundation/geometry/CqvMatrix23.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvMatrix34.h"
#include "foundation/geometry/CqvPoint2d.h"
#include "foundation/geometry/CqvVect3.h"

#include <optional>

class CqvDisto1Camera : public CqvDisto1CameraInterface {
public:
    // P = [I | 0], K = (1, 0, 0; 0, 1, 0), k = 0.
    CqvDisto1Camera();
    // P = [R | -R C], K = (f, 0, cx; 0, f aspect, cy).
    CqvDisto1Camera(const CqvVect3<double>& centre, const CqvMatrix33& rotation, double focal, double aspect,
                    double cx, double cy, double distortion);
    // P as given, K = (f, 0, pp.x; 0, f aspect, pp.y).
    CqvDisto1Camera(const CqvMatrix34& projection, const CqvPoint2d& principalPoint, double focal,
                    double aspect, double distortion);
    CqvDisto1Camera(const CqvDisto1Camera&) = default;
    CqvDisto1Camera& operator=(const CqvDisto1Camera&) = default;
    ~CqvDisto1Camera() = default;

    void SetFromCamera(const CqvDisto1Camera& other) { *this = other; }

    // Partial update: only the values given change. A new centre or rotation
    // rebuilds P = [R | -R C] from the current values of the other; a new
    // focal, aspect or principal point rebuilds K without skew.
    void Set(const std::optional<CqvVect3<double>>& centre, const std::optional<CqvMatrix33>& rotation,
             std::optional<double> focal, std::optional<double> aspect,
             const std::optional<CqvPoint2d>& principalPoint, std::optional<double> distortion);

    CqvMatrix34 GetInverseMatrix() const override;
    CqvVect3<double> ImageToCamera(const CqvPoint2d& imagePoint) const override {
        return CqvDisto1CameraInterface::ImageToCamera(imagePoint);
    }
    CqvPoint2d CameraToImage(const CqvVect3<double>& cameraPoint) const override {
        return CqvDisto1CameraInterface::CameraToImage(cameraPoint);
    }
    CqvMatrix23 GetIntrinsic() const override { return m_intrinsic; }

    CqvPoint2d Undistort(const CqvPoint2d& point) const override;
    CqvPoint2d Distort(const CqvPoint2d& point) const override;
    CqvPoint2d GetDistortionCenter() const override {
        return CqvDisto1CameraInterface::GetDistortionCenter();
    }
    double GetDistortion() const override { return m_distortion; }

    // The projection [M | p] onto the normalised plane.
    const CqvMatrix34& GetProjectionMatrix() const { return m_projection; }

private:
    CqvMatrix34 m_projection;
    CqvMatrix23 m_intrinsic;
    double m_distortion = 0.0;
};

// Splits a general projection s [N | q] (s > 0) into pose and intrinsic
// values: rotation from the second and third rows of N, centre of the
// matrix, focal, aspect and principal point from N R^T. Skew is dropped,
// k = 0.
CqvDisto1Camera CameraFromProjectionMatrix(const CqvMatrix34& q);

// Classical closed-form decomposition of Q = K [R | t], whose third row of
// the left block must have unit length. K = (alphaU, -alphaU cot(theta), u0;
// 0, alphaU ratio / sin(theta), v0; 0, 0, 1). The pose's first rotation row
// is r2 x r3.
void DecomposeProjectionMatrix(const CqvMatrix34& q, CqvMatrix34& pose, double& alphaU, double& ratio,
                               double& skewAngle, CqvPoint2d& principalPoint);
