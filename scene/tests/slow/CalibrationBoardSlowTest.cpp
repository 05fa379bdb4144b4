// A planar board of 9 x 6 corners photographed 13 times with a strongly
// distorting short lens, its corners found to a tenth of a pixel, loaded
// with the wizard's default focal length (35 mm) and calibrated by F9: every
// photograph is placed, with the focal length and the distortion found.
// Slow label with the table.
#include "scene/tests/CalibrationTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace calibration_table;

// The board's markers are what the program's own camera model sees through
// the true cameras with that distortion: a calibration can reach zero.
TEST(CalibrationBoardScene, TheTrueCamerasReprojectTheMarkers) {
    const TableScene board = Board();
    TableDocument d(board, Focal::kShared, 1.0, 0.0, 1);
    ASSERT_EQ(d.observations.size(), 13u * 54u);
    for (const calibration_reference::Observation& o : d.observations) {
        const house_scene::Camera& c = board.truth.cameras[static_cast<std::size_t>(o.shot)];
        CqvCameraParameters p;
        p.m_focal = board.truth.focal;
        p.m_distortion = board.k1;
        p.m_position = c.centre;
        const CqvMatrix33& r = c.rotation;
        p.m_rotation = {r.a00, r.a01, r.a02, r.a10, r.a11, r.a12, r.a20, r.a21, r.a22};
        p.m_principalX = 320.0;
        p.m_principalY = 240.0;
        EXPECT_LT(CsgCalibrator::ReprojectionError(p, board.truth.points[static_cast<std::size_t>(o.point)],
                                                   o.pixel),
                  1e-6);
    }
}

class CalibrationBoard : public ::testing::TestWithParam<Focal> {};

TEST_P(CalibrationBoard, ThirteenDistortedPhotographsCalibrate) {
    const TableScene board = Board();
    // 35 mm over the 32 mm film the wizard gives a 640 x 480 photograph.
    const double start = 35.0 / 32.0 * 640.0 / board.truth.focal;
    // A focal length a photograph: on a board each one trades with the
    // photograph's distance, so that a tenth of a pixel of noise alone
    // moves it by about 1 % (the same markers without noise give the truth).
    const double focalBound = GetParam() == Focal::kShared ? 0.01 : 0.02;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        {
            // Without noise the calibration reaches the truth.
            TableDocument clean(board, GetParam(), start, 0.0, seed);
            clean.Calibrate(CqvMessagePromptNotifier::kNo);
            const Verdict v = Judge(clean);
            ASSERT_TRUE(v.installed) << v.message;
            EXPECT_EQ(v.placed, 13) << v.message;
            EXPECT_LT(v.centre, 1e-4);
            EXPECT_LT(v.focal, 1e-4);
            EXPECT_LT(v.rms, 0.01);
        }
        TableDocument d(board, GetParam(), start, 0.1, seed);
        d.Calibrate(CqvMessagePromptNotifier::kNo);
        const Verdict v = Judge(d);
        ASSERT_TRUE(v.installed) << v.message;
        EXPECT_FALSE(v.asked) << v.message;
        EXPECT_EQ(v.placed, 13) << v.message;
        EXPECT_FALSE(v.wrong);
        EXPECT_LT(v.centre, 0.01);
        EXPECT_LT(v.focal, focalBound);
        EXPECT_LT(v.rms, 0.3);
        for (const std::int32_t shot : d.shots)
            EXPECT_NEAR(d.doc.Shot(shot).GetCamera().GetDistortion(), board.k1, 0.05 * board.k1);
    }
}

INSTANTIATE_TEST_SUITE_P(Focal, CalibrationBoard, ::testing::Values(Focal::kShared, Focal::kPerPhotograph),
                         [](const ::testing::TestParamInfo<Focal>& info) {
                             return std::string(info.param == Focal::kShared ? "Shared" : "PerPhotograph");
                         });

} // namespace
