// Seeds of the calibration table, a focal length per photograph as the
// wizard makes it, whose clean markers once ended in "did not converge":
// - four photographs of ten corners leave a distortion per photograph only
//   a few spare numbers; the minimisation soaked up the noise with one that
//   folds the image, and the photograph's check refused the solution;
// - three photographs of ten corners barely outnumber their unknowns; from
//   a start a third of the focal length every start stopped in a wrong
//   minimum, which the check could only refuse.
// Every run of the command ends in an install, the question or "not
// determined", never in "did not converge"; nothing wrong is installed, and
// what is installed has a lens that does not fold its photograph.
#include "scene/tests/CalibrationTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace calibration_table;

struct CleanRun {
    const char* scene;
    double noise, start;
    unsigned seed;
    // The markers determine the cameras to within a few per cent: installed,
    // or asked about and installed after Yes.
    bool kept;
};

const CleanRun kCleanRuns[] = {
    // Folding distortions of two photographs, 0.4 px RMS against 0.8 px.
    {"house4-10", 1.0, 1.2, 24, true},
    {"house4-10", 1.5, 1.2, 16, true},
    {"house4-14", 1.5, 1.2, 20, true},
    // The retry from a third of the focal length finds no minimum.
    {"house3-10", 1.5, 0.5, 27, false},
    {"house3-10", 2.0, 0.5, 37, false},
};

TEST(CalibrationCleanMarkers, NoRunEndsInDidNotConvergeAndNoLensFolds) {
    for (const CleanRun& c : kCleanRuns) {
        const TableScene scene = SceneNamed(c.scene);
        SCOPED_TRACE(RowName(scene, Focal::kPerPhotograph, c.noise, c.start) + " seed " +
                     std::to_string(c.seed));
        TableDocument d(scene, Focal::kPerPhotograph, c.start, c.noise, c.seed);
        d.Calibrate(CqvMessagePromptNotifier::kYes);
        const Verdict v = Judge(d);
        ASSERT_FALSE(d.codes.empty());
        // Each of the command's runs (the start as given, longer, shorter).
        for (const std::int32_t code : d.codes)
            EXPECT_NE(code, CsgCalibrator::kNotReprojected) << v.message;
        EXPECT_FALSE(v.wrong) << "centre " << 100.0 * v.centre << " %, turn " << v.turn << " deg";
        EXPECT_EQ(BrokenPromise(d, v), "");
        EXPECT_EQ(v.installed || v.asked, c.kept) << v.message;
        if (!v.installed) {
            EXPECT_EQ(v.code, CqvCalibDriver::kNotDetermined) << v.message;
            continue;
        }
        const house_scene::Scene& t = scene.truth;
        for (const std::int32_t shot : d.shots) {
            CqvCameraParameters p;
            ASSERT_TRUE(d.doc.Shot(shot).GetCamera().GetParameters(p, -1));
            EXPECT_FALSE(CsgCalibrator::DistortionFolds(p, t.width, t.height))
                << "distortion " << p.m_distortion;
        }
    }
}

} // namespace
