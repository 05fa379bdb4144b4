// A focal length typed and fixed ("Known") but off: F9 names it, with the
// share it is off and the focal length the markers fit, where it used to
// answer "add markers" or "mark more points"; a right fixed focal length,
// or one the calibration estimates, gets no such line. The user's camera
// device and the installed cameras keep the fixed focal length.
#include "scene/tests/CalibrationTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace calibration_table;

constexpr int kHouse4x14 = 3;
constexpr int kRing8x30 = 4;
const std::string kFocalHint = "The focal length of ";
const std::string kFailed = "The cameras could not be calibrated; nothing was changed.";

// The house's photographs with the device's focal length in the given state,
// started (or fixed) at the factor times the truth.
struct FocalDocument {
    FocalDocument(int sceneIndex, int state, double factor, unsigned seed)
        : scene(TableScenes()[static_cast<std::size_t>(sceneIndex)]),
          d(scene, state == CqvCameraDevice::kVariable ? Focal::kPerPhotograph : Focal::kShared, factor, 0.5,
            seed) {
        device = &d.doc.Device(d.doc.Shot(d.shots[0]).GetCamera().GetCameraDeviceId());
        truthMillimetres = device->GetFocalLength() / factor;
        device->SetFocalLength(state, device->GetFocalLength());
    }

    // The names of every photograph, as the messages list them.
    std::string ShotNames() {
        std::string names;
        for (const std::int32_t shot : d.shots)
            names += (names.empty() ? "\"" : ", \"") +
                     std::string(d.doc.Shot(shot).GetName().ToCharString()) + "\"";
        return names;
    }

    // F9 with every question answered yes; the first box's text.
    std::string Calibrate() {
        d.Calibrate(CqvMessagePromptNotifier::kYes);
        return d.doc.prompts.texts.empty() ? std::string() : d.doc.prompts.texts.front();
    }

    TableScene scene;
    TableDocument d;
    CqvCameraDevice* device = nullptr;
    double truthMillimetres = 0.0;
};

struct OffCase {
    int scene;
    double factor;
    const char* words;
};

class FixedFocalOff : public ::testing::TestWithParam<OffCase> {};

// "house4_14_x0_60" and the like.
std::string CaseName(int scene, double factor) {
    std::string name =
        TableScenes()[static_cast<std::size_t>(scene)].name + "_x" + std::to_string(factor).substr(0, 4);
    for (char& c : name)
        if (c == '-' || c == '.')
            c = '_';
    return name;
}

TEST_P(FixedFocalOff, IsNamedWithTheFocalLengthTheMarkersFit) {
    const OffCase c = GetParam();
    for (unsigned seed = 1; seed <= 2; ++seed) {
        SCOPED_TRACE(seed);
        FocalDocument f(c.scene, CqvCameraDevice::kKnown, c.factor, seed);
        const double fixedMillimetres = f.device->GetFocalLength();
        const double fixedPixels = f.device->GetFocalLengthInPixels();
        const std::string text = f.Calibrate();
        const std::string hint =
            kFocalHint + f.ShotNames() + " looks about " + c.words + ": the markers fit about ";
        const std::size_t at = text.find(hint);
        ASSERT_NE(at, std::string::npos) << text;
        // The focal length the markers fit is the truth's.
        const double fitted = std::atof(text.c_str() + at + hint.size());
        EXPECT_NEAR(fitted, f.truthMillimetres, 0.02 * f.truthMillimetres) << text;
        // The cause stands where the generic advice was.
        if (text.rfind(kFailed, 0) == 0) {
            EXPECT_EQ(text.find("or add markers."), std::string::npos) << text;
            EXPECT_EQ(text.find("Mark more points"), std::string::npos) << text;
        }
        // Nothing of the user's is changed by the diagnosis: the device keeps
        // its fixed focal length and what was installed has it.
        EXPECT_EQ(f.device->GetFieldOfViewState(), CqvCameraDevice::kKnown);
        EXPECT_EQ(f.device->GetFocalLength(), fixedMillimetres);
        for (const std::int32_t shot : f.d.shots) {
            if (f.d.doc.Shot(shot).GetCamera().IsCalibrated()) {
                EXPECT_NEAR(f.d.doc.Shot(shot).GetCamera().GetFocal(), fixedPixels, 1e-9 * fixedPixels);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    HouseAndRing, FixedFocalOff,
    ::testing::Values(OffCase{kHouse4x14, 0.6, "40 % too short"}, OffCase{kHouse4x14, 0.8, "20 % too short"},
                      OffCase{kHouse4x14, 1.25, "25 % too long"}, OffCase{kHouse4x14, 1.5, "50 % too long"},
                      OffCase{kRing8x30, 0.6, "40 % too short"}, OffCase{kRing8x30, 0.8, "20 % too short"},
                      OffCase{kRing8x30, 1.25, "25 % too long"}, OffCase{kRing8x30, 1.5, "50 % too long"}),
    [](const ::testing::TestParamInfo<OffCase>& info) {
        return CaseName(info.param.scene, info.param.factor);
    });

struct QuietCase {
    int scene;
    int state;
    double factor;
    // A marker moved this far (pixels): the run leaves it out, which sets
    // the diagnosis going with the right focal length fixed.
    double slip;
};

class NoFocalHint : public ::testing::TestWithParam<QuietCase> {};

std::string QuietName(const ::testing::TestParamInfo<QuietCase>& info) {
    const char* const states[] = {"known", "variable", "constant"};
    return CaseName(info.param.scene, info.param.factor) + "_" + states[info.param.state] +
           (info.param.slip > 0.0 ? "_slip" : "");
}

TEST_P(NoFocalHint, WhenTheFixedFocalIsRightOrEstimated) {
    const QuietCase c = GetParam();
    FocalDocument f(c.scene, c.state, c.factor, 1);
    if (c.slip > 0.0) {
        CqvMarker* marker = f.d.doc.Marker(f.d.shots[1], f.d.locators[2]);
        ASSERT_NE(marker, nullptr);
        marker->x += c.slip;
    }
    const std::string text = f.Calibrate();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find(kFocalHint), std::string::npos) << text;
    if (c.slip > 0.0) {
        EXPECT_NE(text.find("was left out"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(HouseAndRing, NoFocalHint,
                         ::testing::Values(QuietCase{kHouse4x14, CqvCameraDevice::kKnown, 1.0, 0.0},
                                           QuietCase{kRing8x30, CqvCameraDevice::kKnown, 1.0, 0.0},
                                           QuietCase{kRing8x30, CqvCameraDevice::kKnown, 1.0, 30.0},
                                           QuietCase{kHouse4x14, CqvCameraDevice::kConstant, 0.6, 0.0},
                                           QuietCase{kRing8x30, CqvCameraDevice::kConstant, 1.5, 0.0},
                                           QuietCase{kRing8x30, CqvCameraDevice::kVariable, 1.25, 0.0}),
                         QuietName);

} // namespace
