/*
 * Builds CqvDisto1Camera objects from a set of camera parameters and reads them back through the
 * projection matrix, the intrinsic map, the centre and the distortion. One test uses the defaults,
 * the next uses distinct values, so that swapped parameters show up. The last test changes one
 * field at a time and expects both comparison operators to notice.
 */
#include "foundation/cameras/CqvCameraParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

TEST(CqvCameraParametersTest, DefaultsGiveTheDefaultCamera) {
    const CqvCameraParameters params;
    const CqvDisto1Camera camera = params.GetDisto1Camera();
    const CqvMatrix34& p = camera.GetProjectionMatrix();
    const double identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(p.GetRow(i)[j], identity[i][j]);
    const CqvMatrix23 k = camera.GetIntrinsic();
    EXPECT_EQ(k.a00, 622.222);
    EXPECT_EQ(k.a11, 622.222);
    EXPECT_EQ(k.a01, 0.0);
    EXPECT_EQ(k.a02, 0.0);
    EXPECT_EQ(k.a12, 0.0);
    EXPECT_EQ(camera.GetDistortion(), 0.0);
    EXPECT_FALSE(params.m_calibrated);
}

TEST(CqvCameraParametersTest, CameraCarriesEveryValue) {
    // A rotation by 0.3 about z.
    const double c = std::cos(0.3), s = std::sin(0.3);
    // The rotation is listed row by row. The constructor takes no pixel ratio, which therefore
    // stays at 1 until it is set below.
    CqvCameraParameters params(310.0, 245.0, 900.0, -0.05, {c, -s, 0, s, c, 0, 0, 0, 1});
    EXPECT_EQ(params.m_pixelRatio, 1.0);
    params.m_pixelRatio = 1.1;
    params.m_position = CqvVect3<double>(1, 2, -5);
    const CqvDisto1Camera camera = params.GetDisto1Camera();
    const CqvVect3<double> centre = camera.GetCenter();
    // The position is the camera centre, not the translation column. Reading it back goes through
    // the rotation, hence a tolerance instead of equality.
    EXPECT_NEAR(centre.x, 1.0, 1e-12);
    EXPECT_NEAR(centre.y, 2.0, 1e-12);
    EXPECT_NEAR(centre.z, -5.0, 1e-12);
    const CqvMatrix34& p = camera.GetProjectionMatrix();
    // The opposite signs of these two entries would expose a transposed rotation.
    EXPECT_EQ(p.a01, -s);
    EXPECT_EQ(p.a10, s);
    const CqvMatrix23 k = camera.GetIntrinsic();
    EXPECT_EQ(k.a00, 900.0);
    // The vertical focal is the focal times the pixel ratio: 900 * 1.1 = 990, up to rounding.
    EXPECT_DOUBLE_EQ(k.a11, 990.0);
    EXPECT_EQ(k.a02, 310.0);
    EXPECT_EQ(k.a12, 245.0);
    EXPECT_EQ(camera.GetDistortion(), -0.05);
}

TEST(CqvCameraParametersTest, EqualityComparesEveryField) {
    EXPECT_TRUE(CqvCameraParameters() == CqvCameraParameters());
    const std::function<void(CqvCameraParameters&)> changes[] = {
        [](CqvCameraParameters& p) { p.m_focal = 600.0; },
        [](CqvCameraParameters& p) { p.m_distortion = 0.01; },
        [](CqvCameraParameters& p) { p.m_calibrated = true; },
        [](CqvCameraParameters& p) { p.m_pixelRatio = 0.9; },
        [](CqvCameraParameters& p) { p.m_position.x = 1.0; },
        [](CqvCameraParameters& p) { p.m_position.y = 1.0; },
        [](CqvCameraParameters& p) { p.m_position.z = 1.0; },
        [](CqvCameraParameters& p) { p.m_principalX = 1.0; },
        [](CqvCameraParameters& p) { p.m_principalY = 1.0; },
        [](CqvCameraParameters& p) { p.m_rotation[0] = 0.5; },
        [](CqvCameraParameters& p) { p.m_rotation[8] = 0.5; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        CqvCameraParameters changed;
        changes[i](changed);
        EXPECT_FALSE(changed == CqvCameraParameters()) << "change " << i;
        EXPECT_TRUE(changed != CqvCameraParameters()) << "change " << i;
        const CqvCameraParameters copy = changed;
        EXPECT_TRUE(copy == changed) << "change " << i;
    }
    // Negative zero equals zero as a number but differs in its bits, so a bytewise comparison
    // would fail here.
    CqvCameraParameters negativeZero;
    negativeZero.m_principalX = -0.0;
    EXPECT_TRUE(negativeZero == CqvCameraParameters());
}
