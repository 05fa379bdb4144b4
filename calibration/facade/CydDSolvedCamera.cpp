/*
 * Converts between the engine's camera and the flat record, one function for each direction. Both
 * use a world-to-camera rotation and a centre in world coordinates, so the translation is left out
 * of the record and rebuilt from these two.
 */
#include "calibration/facade/CydDSolvedCamera.h"

#include "foundation/cameras/CameraGeometry.h"

CydDSolvedCamera SolvedCameraFromCamera(const CqvDisto1Camera& camera) {
    CydDSolvedCamera solved{};
    // The inverse pose holds the camera-to-world rotation; for a rotation the transpose is the
    // inverse, which gives world to camera.
    const CqvMatrix33 rotation = Transpose3x3(CqvMatrix33::FromMatrix34(camera.GetInverseMatrix()));
    // Walking nine doubles from a00 relies on the matrix storing its elements contiguously, row by
    // row.
    const double* r = &rotation.a00;
    for (int i = 0; i < 9; ++i)
        solved.m_rotation[i] = r[i];
    const CqvVect3<double> center = camera.GetCenter();
    solved.m_center[0] = center.x;
    solved.m_center[1] = center.y;
    solved.m_center[2] = center.z;
    // A point on the optical axis projects onto the principal point.
    const CqvPoint2d principal = camera.CameraToImage(CqvVect3<double>(0.0, 0.0, 1.0));
    solved.m_principalPoint[0] = principal.x;
    solved.m_principalPoint[1] = principal.y;
    const CqvMatrix23 k = camera.GetIntrinsic();
    solved.m_focalLength = k.a00;
    solved.m_aspectRatio = k.a11 / k.a00;
    solved.m_distortion = camera.GetDistortion();
    return solved;
}

CqvDisto1Camera CameraFromSolvedCamera(const CydDSolvedCamera& solved) {
    const double* r = solved.m_rotation;
    const double* c = solved.m_center;
    double pose[12];
    for (int row = 0; row < 3; ++row) {
        pose[4 * row + 0] = r[3 * row + 0];
        pose[4 * row + 1] = r[3 * row + 1];
        pose[4 * row + 2] = r[3 * row + 2];
        // The last column is -R C, so the centre maps to zero: with R the identity and C = (1, 2,
        // 3) it is (-1, -2, -3).
        pose[4 * row + 3] = -(r[3 * row + 0] * c[0] + r[3 * row + 1] * c[1] + r[3 * row + 2] * c[2]);
    }
    CqvMatrix34 projection;
    SetMatrix3x4(projection, pose);
    return CqvDisto1Camera(projection, CqvPoint2d(solved.m_principalPoint[0], solved.m_principalPoint[1]),
                           solved.m_focalLength, solved.m_aspectRatio, solved.m_distortion);
}
