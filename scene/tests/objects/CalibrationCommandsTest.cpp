// The scene kernel's rules for running, retrying, asking and installing,
// exercised on scripted calibration runs; and the per-shot quality.
#include "CalibrationDocument.h"

#include "scene/actions/CsgCalibrateAction.h"
#include "scene/kernel/CsgCalibrator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using calibration_test::CalibrationDocument;

const std::string kNotOptimal =
    "Cameras were not optimally calibrated. \nDo you want to install them anyway?";
const std::string kFirst =
    "Cameras have been successfully calibrated. \nNote: You may improve the result by adding more markers.";
const std::string kCalibrated = "Cameras have been successfully calibrated.";
const std::string kWithoutConstraints =
    "Cameras have been successfully calibrated. \nWarning: Calibration constraints were not used in the "
    "calibration !!!. \nPlease check that your constraints are consistent with the given coordinate system.";

struct Call {
    double factor;
    bool constraints;
};

// What the scripted calibrator answers, run after run, and what it was asked.
struct Script {
    // Mean residual of each run in turn; a negative one gives no residuals.
    std::vector<double> means;
    // The status code of each run in turn; 0 beyond the list.
    std::vector<std::int32_t> codes;
    std::vector<Call> calls;
};

// What the scripted runs say of themselves.
struct Verdicts {
    // The figure of precision of each run in turn; not judged beyond.
    std::vector<CsgCalibrator::Precision> precisions;
    // What every run leaves out: shots without a camera and why.
    std::vector<std::int32_t> disagreeing;
    std::vector<std::int32_t> wrongSide;
    std::vector<CsgCalibrator::LeftOutLocator> leftOutLocators;
    std::vector<std::pair<std::int32_t, std::int32_t>> leftOutMarkers;
    // One residual the runs give otherwise than their mean.
    struct Residual {
        std::int32_t locator = -1, shot = -1;
        double length = 0.0;
    } residual;
};

// Answers every residual of the run with the scripted mean, and puts each
// locator at (run, id, 0) and each shot camera at focal 100 + run.
class ScriptedCalibrator : public CsgCalibrator {
public:
    ScriptedCalibrator(Script* script, const Verdicts* verdicts) : m_script(script), m_verdicts(verdicts) {}
    std::int32_t Calibrate(Points* points, Cameras* cameras, Residuals* residuals, CydDQualityReport* quality,
                           CqvDatabase* database, double factor, bool constraints) override {
        if (quality != nullptr)
            return CsgCalibrator::Calibrate(nullptr, nullptr, nullptr, quality, database, factor, constraints);
        const std::size_t run = m_script->calls.size();
        m_script->calls.push_back({factor, constraints});
        const double mean = run < m_script->means.size() ? m_script->means[run] : -1.0;
        CqvMapIterator<CqvEntity*> entities = database->GetEntityIterator();
        for (entities.First(); !entities.IsDone(); entities.Next()) {
            const auto* locator = dynamic_cast<const CsgLocator*>(entities.GetCurrent());
            if (locator == nullptr)
                continue;
            const std::int32_t id = locator->GetId();
            (*points)[id] = CqvVect3<double>(static_cast<double>(run), static_cast<double>(id & 0xFF), 0.0);
            if (mean < 0.0)
                continue;
            CqvMapIterator<CqvShot*> shots = database->GetShotIterator();
            for (shots.First(); !shots.IsDone(); shots.Next())
                if (database->GetMarkerDatabase().Contains(4, 0, shots.GetCurrent()->GetId(),
                                                           locator->GetLocatorId()))
                    (*residuals)[id][shots.GetCurrent()->GetId()] =
                        id == m_verdicts->residual.locator &&
                                shots.GetCurrent()->GetId() == m_verdicts->residual.shot
                            ? m_verdicts->residual.length
                            : mean;
        }
        CqvMapIterator<CqvShot*> shots = database->GetShotIterator();
        for (shots.First(); !shots.IsDone(); shots.Next()) {
            const std::int32_t id = shots.GetCurrent()->GetId();
            if (std::find(m_verdicts->disagreeing.begin(), m_verdicts->disagreeing.end(), id) !=
                m_verdicts->disagreeing.end())
                continue;
            CqvCameraParameters p;
            p.m_focal = 100.0 + static_cast<double>(run);
            (*cameras)[id] = p;
        }
        return run < m_script->codes.size() ? m_script->codes[run] : 0;
    }
    Precision GetPrecision() const override {
        const std::size_t run = m_script->calls.size() - 1;
        return run < m_verdicts->precisions.size() ? m_verdicts->precisions[run] : Precision{-1.0, -1.0};
    }
    std::vector<LeftOutLocator> GetLeftOutLocators() const override { return m_verdicts->leftOutLocators; }
    std::vector<std::pair<std::int32_t, std::int32_t>> GetLeftOutMarkers() const override {
        return m_verdicts->leftOutMarkers;
    }
    std::vector<std::int32_t> GetDisagreeingShots() const override { return m_verdicts->disagreeing; }
    std::vector<std::int32_t> GetWrongSideShots() const override { return m_verdicts->wrongSide; }

private:
    Script* m_script;
    const Verdicts* m_verdicts;
};

// Two shots and eight computed locators seen by both: enough to calibrate.
class CalibrationCommands : public ::testing::Test {
protected:
    void SetUp() override {
        const std::int32_t device = doc.AddDevice(640, 480);
        for (int i = 0; i < 2; ++i)
            shots.push_back(doc.AddShot(device, 640, 480));
        for (int i = 0; i < 8; ++i) {
            locators.push_back(doc.AddLocator(1));
            for (std::int32_t shot : shots)
                doc.SetMarker(shot, locators.back(), 10.0 * i, 20.0 + 5.0 * (i * i % 7), 0.25);
        }
        doc.kernel.SetCalibratorFactory(
            [this] { return std::make_unique<ScriptedCalibrator>(&script, &verdicts); });
        doc.recorder.Clear();
    }
    bool Installed() { return doc.Shot(shots[0]).GetCamera().IsCalibrated(); }
    double InstalledFocal() { return doc.Shot(shots[0]).GetCamera().GetFocal(); }
    std::vector<double> Factors() const {
        std::vector<double> out;
        for (const Call& c : script.calls)
            out.push_back(c.factor);
        return out;
    }
    std::vector<bool> Constraints() const {
        std::vector<bool> out;
        for (const Call& c : script.calls)
            out.push_back(c.constraints);
        return out;
    }

    CalibrationDocument doc;
    Script script;
    Verdicts verdicts;
    std::vector<std::int32_t> shots;
    std::vector<std::int32_t> locators;
};

TEST_F(CalibrationCommands, EnoughDataToCalibrate) {
    EXPECT_TRUE(doc.kernel.CanCalibrate());
    // Seven markers on each of two shots still do.
    doc.RemoveMarker(shots[1], locators[7]);
    EXPECT_TRUE(doc.kernel.CanCalibrate());
    // Six on one shot do not: the command runs nothing and says which
    // photograph needs markers; the quiet recalibration says nothing.
    doc.RemoveMarker(shots[1], locators[6]);
    EXPECT_FALSE(doc.kernel.CanCalibrate());
    doc.kernel.CalibrateAfterEdit();
    EXPECT_TRUE(doc.prompts.texts.empty());
    doc.kernel.CalibrateFromCommand();
    EXPECT_TRUE(script.calls.empty());
    ASSERT_EQ(doc.prompts.texts.size(), 1u);
    EXPECT_FALSE(doc.prompts.questions[0]);
    const std::string name = doc.Shot(shots[1]).GetName().ToCharString();
    EXPECT_NE(doc.prompts.texts[0].find("7 markers or more; add markers to \"" + name + "\""), std::string::npos)
        << doc.prompts.texts[0];
    EXPECT_FALSE(Installed());
    EXPECT_FALSE(doc.kernel.IsCalibrating());
}

TEST_F(CalibrationCommands, TooFewComputedLocatorsOrShots) {
    doc.Locator(locators[0]).GetLocator()->m_type = 2;
    EXPECT_FALSE(doc.kernel.CanCalibrate());
    doc.Locator(locators[0]).GetLocator()->m_type = 3;
    EXPECT_TRUE(doc.kernel.CanCalibrate());
    delete doc.Database().RemoveShot(shots[1], true);
    EXPECT_FALSE(doc.kernel.CanCalibrate());
}

TEST_F(CalibrationCommands, ThresholdComparedInWholePixels) {
    doc.Preferences().SetHighResidual(2.9);
    script.means = {2.5};
    doc.kernel.CalibrateAfterEdit();
    EXPECT_FALSE(Installed());
    script = Script{{2.0}, {}, {}};
    doc.kernel.CalibrateAfterEdit();
    EXPECT_TRUE(Installed());
}

TEST_F(CalibrationCommands, GoodSecondRunInstallsUnasked) {
    script.means = {5.0, 1.0};
    doc.kernel.CalibrateFromCommand();
    EXPECT_EQ(Factors(), (std::vector<double>{1.0, 1.5}));
    EXPECT_EQ(Constraints(), (std::vector<bool>{true, true}));
    // Only the note of success, with the run's figures.
    ASSERT_EQ(doc.prompts.texts.size(), 1u);
    EXPECT_EQ(doc.prompts.texts[0].rfind(kCalibrated + "\nReprojection error: 1.00 pixels RMS over 16 markers", 0),
              0u)
        << doc.prompts.texts[0];
    EXPECT_FALSE(doc.prompts.questions[0]);
    EXPECT_TRUE(Installed());
    EXPECT_EQ(InstalledFocal(), 101.0);
}

// A poor run is retried from a longer start focal length and, when that is
// poor too, from a shorter one (a start already too long goes further off
// with a longer one); the best of the three runs is kept.
TEST_F(CalibrationCommands, PoorRunRetriedFromLongerAndShorterStarts) {
    struct Case {
        std::vector<double> means;
        // The focal length the installed run put on the shots (100 + run);
        // the RMS of the question when the user is asked first (0: not).
        double installed;
        double asked;
    };
    const Case cases[] = {{{5.0, 6.0, 1.0}, 102.0, 0.0},
                          {{5.0, -1.0, 1.0}, 102.0, 0.0},
                          {{5.0, 4.0, 4.5}, 101.0, 4.0},
                          {{5.0, 4.5, 4.0}, 102.0, 4.0},
                          {{3.5, 4.0, 5.0}, 100.0, 3.5},
                          {{3.5, -1.0, -1.0}, 100.0, 3.5}};
    const std::vector<double> factors = {1.0, 1.5, 1.0 / 1.5};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.means));
        script = Script{c.means, {}, {}};
        doc.prompts.texts.clear();
        doc.prompts.questions.clear();
        doc.prompts.answers = {CqvMessagePromptNotifier::kYes};
        doc.kernel.CalibrateFromCommand();
        EXPECT_EQ(Factors(), factors);
        EXPECT_EQ(Constraints(), std::vector<bool>(3, true));
        ASSERT_FALSE(doc.prompts.texts.empty());
        if (c.asked > 0.0) {
            char figures[64];
            std::snprintf(figures, sizeof figures, "\nReprojection error: %.2f pixels RMS", c.asked);
            EXPECT_EQ(doc.prompts.texts[0].rfind(kNotOptimal + figures, 0), 0u) << doc.prompts.texts[0];
            EXPECT_TRUE(doc.prompts.questions[0]);
        } else {
            EXPECT_EQ(doc.prompts.texts[0].rfind(kCalibrated + "\nReprojection error: 1.00 pixels RMS", 0), 0u)
                << doc.prompts.texts[0];
            EXPECT_FALSE(doc.prompts.questions[0]);
        }
        EXPECT_EQ(InstalledFocal(), c.installed);
    }
}

TEST_F(CalibrationCommands, GoodOnlyWithoutConstraintsSaysSo) {
    auto* constraint = new CqvPointConstraint(CqvPointConstraint::kRightAngle);
    doc.AddConstraint(constraint);
    script.means = {5.0, 4.0, 4.5, 1.0};
    doc.kernel.CalibrateFromCommand();
    EXPECT_EQ(Factors(), (std::vector<double>{1.0, 1.5, 1.0 / 1.5, 1.0}));
    EXPECT_EQ(Constraints(), (std::vector<bool>{true, true, true, false}));
    ASSERT_EQ(doc.prompts.texts.size(), 1u);
    EXPECT_EQ(doc.prompts.texts[0].rfind(kWithoutConstraints + "\nReprojection error: ", 0), 0u);
    EXPECT_FALSE(doc.prompts.questions[0]);
    EXPECT_EQ(InstalledFocal(), 103.0);
}

TEST_F(CalibrationCommands, PoorWithoutConstraintsRunsNoConstraintFreeRun) {
    script.means = {5.0, 4.0, 4.5, 1.0};
    doc.prompts.answers = {CqvMessagePromptNotifier::kNo};
    doc.kernel.CalibrateFromCommand();
    EXPECT_EQ(Factors(), (std::vector<double>{1.0, 1.5, 1.0 / 1.5}));
    ASSERT_EQ(doc.prompts.texts.size(), 1u);
    EXPECT_EQ(doc.prompts.texts[0].rfind(kNotOptimal + "\nReprojection error: 4.00 pixels RMS", 0), 0u);
    EXPECT_FALSE(Installed());
}

TEST_F(CalibrationCommands, QuestionAnsweredYesOrNo) {
    for (const std::int32_t answer : {CqvMessagePromptNotifier::kNo, CqvMessagePromptNotifier::kYes}) {
        SCOPED_TRACE(answer);
        script = Script{{6.0, 7.0}, {}, {}};
        doc.prompts.texts.clear();
        doc.prompts.questions.clear();
        doc.prompts.answers = {answer};
        doc.kernel.CalibrateFromCommand();
        // A yes is followed by the note of what was installed.
        const bool yes = answer == CqvMessagePromptNotifier::kYes;
        ASSERT_EQ(doc.prompts.questions, yes ? (std::vector<bool>{true, false}) : std::vector<bool>{true});
        EXPECT_EQ(doc.prompts.texts[0].rfind(kNotOptimal, 0), 0u);
        EXPECT_EQ(Installed(), yes);
        // The run of the smaller residual is the one installed.
        if (Installed()) {
            EXPECT_EQ(InstalledFocal(), 100.0);
        }
    }
}

TEST_F(CalibrationCommands, NoResidualsIsPoorAndNeverAsks) {
    script.means = {-1.0, -1.0, -1.0};
    doc.kernel.CalibrateFromCommand();
    EXPECT_EQ(Factors(), (std::vector<double>{1.0, 1.5, 1.0 / 1.5}));
    // No question, but the reason.
    ASSERT_EQ(doc.prompts.questions, std::vector<bool>{false});
    EXPECT_NE(doc.prompts.texts[0].find("mean residual -1"), std::string::npos) << doc.prompts.texts[0];
    EXPECT_FALSE(Installed());
    EXPECT_EQ(doc.Actions().GetUndoCount(), 0);
    script = Script{{-1.0}, {}, {}};
    doc.kernel.CalibrateAfterEdit();
    EXPECT_FALSE(Installed());
}

TEST_F(CalibrationCommands, QuietModeInstallsGoodRunsAndAnnouncesTheFirstOnce) {
    script.means = {4.0, 1.0, 2.0};
    doc.kernel.CalibrateAfterEdit();
    EXPECT_EQ(script.calls.size(), 1u);
    EXPECT_FALSE(Installed());
    EXPECT_TRUE(doc.prompts.texts.empty());

    // The first install is announced once, as a notice with the figures:
    // no box stops the user's clicking.
    doc.kernel.CalibrateAfterEdit();
    EXPECT_TRUE(Installed());
    EXPECT_TRUE(doc.prompts.texts.empty());
    ASSERT_EQ(doc.prompts.notices.size(), 1u);
    EXPECT_EQ(doc.prompts.notices[0].rfind(kFirst + "\nReprojection error: ", 0), 0u) << doc.prompts.notices[0];
    EXPECT_NE(doc.prompts.notices[0].find("pixels RMS over"), std::string::npos) << doc.prompts.notices[0];

    doc.kernel.CalibrateAfterEdit();
    EXPECT_EQ(InstalledFocal(), 102.0);
    EXPECT_TRUE(doc.prompts.texts.empty());
    EXPECT_EQ(doc.prompts.notices.size(), 1u);
    EXPECT_EQ(script.calls.size(), 3u);
    // Each install is one undo step of an unnamed group.
    EXPECT_EQ(doc.Actions().GetUndoCount(), 2);
    std::vector<CqvString> labels;
    doc.Actions().ListUndoLabels(labels, -1);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back(), "Calibrate");
    doc.Actions().UndoGroup(0, false);
    EXPECT_EQ(InstalledFocal(), 101.0);
}

TEST_F(CalibrationCommands, InstallKeepsTheSelection) {
    doc.kernel.NewTransformedSelection(doc.kernel.FindEntity(locators[2]));
    script.means = {1.0};
    doc.recorder.Clear();
    doc.kernel.CalibrateFromCommand();
    EXPECT_TRUE(Installed());
    EXPECT_EQ(doc.SelectedIds(), (std::set<std::int32_t>{locators[2]}));
    EXPECT_EQ(doc.CountEvents(CalibrationDocument::CalibrationNotifierText()), 1);
    EXPECT_EQ(doc.CountEvents(CalibrationDocument::SceneChangedText()), 1);
    EXPECT_FALSE(doc.kernel.IsCalibrating());
}

// A run that answers a failure installs nothing, whatever residuals it
// handed back; the command tells the reason, the quiet recalibration not.
TEST_F(CalibrationCommands, AFailureCodeInstallsNothingAndNamesTheReason) {
    const struct {
        std::int32_t code;
        const char* reason;
    } cases[] = {
        {1, "they may share no baseline"},
        {2, "The calibration was cancelled."},
        {5, "No two photographs share enough markers to start from"},
        {16, "a calibration needs at least 2 photographs with 8 points each"},
        {CsgCalibrator::kNotReprojected, "The calibration did not converge"},
        {18, "The photographs share no baseline: they were taken from one place"},
        {19, "The markers do not determine the cameras precisely"},
        {99, "The calibration failed (code 99)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        script = Script{{1.0, 1.0, 1.0}, {c.code, c.code, c.code}, {}};
        doc.prompts.texts.clear();
        doc.prompts.questions.clear();
        doc.kernel.CalibrateAfterEdit();
        EXPECT_FALSE(Installed());
        EXPECT_TRUE(doc.prompts.texts.empty());
        doc.kernel.CalibrateFromCommand();
        EXPECT_FALSE(Installed());
        EXPECT_EQ(doc.Actions().GetUndoCount(), 0);
        ASSERT_EQ(doc.prompts.questions, std::vector<bool>{false});
        EXPECT_EQ(doc.prompts.texts[0].rfind("The cameras could not be calibrated; nothing was changed.\n", 0), 0u);
        EXPECT_NE(doc.prompts.texts[0].find(c.reason), std::string::npos) << doc.prompts.texts[0];
        // A cancelled run is not started again, nor one that found the
        // photographs taken from one place.
        EXPECT_EQ(script.calls.size(), c.code == 2 || c.code == 18 ? 2u : 4u);
    }
    // A retry that succeeds is installed.
    script = Script{{1.0, 1.0}, {1, 0}, {}};
    doc.kernel.CalibrateFromCommand();
    EXPECT_TRUE(Installed());
    EXPECT_EQ(InstalledFocal(), 101.0);
}

// The run's figure of precision decides: within 1 % (and half a degree) a
// success that tells the figure; up to 5 % (and 1 degree) the question with
// the figure; the quiet recalibration installs only what is precise. A run
// that did not judge (known points give its frame) is a success without a
// figure.
TEST_F(CalibrationCommands, TheFigureOfPrecisionDecides) {
    const struct {
        CsgCalibrator::Precision precision;
        bool asked;
        const char* figure;
    } cases[] = {
        {{0.004, 0.2},
         false,
         "Cameras determined to about 0.4 % of their spread and 0.2 degrees of their direction."},
        {{0.0005, 0.05}, false, "Cameras determined to about 0.05 % of their spread and 0.05 degrees"},
        {{0.03, 0.3}, true, "Cameras determined to about 3.0 % of their spread and 0.3 degrees"},
        {{0.004, 0.7}, true, "Cameras determined to about 0.4 % of their spread and 0.7 degrees"},
        {{-1.0, -1.0}, false, nullptr},
    };
    for (const auto& c : cases) {
        for (const std::int32_t answer : {CqvMessagePromptNotifier::kNo, CqvMessagePromptNotifier::kYes}) {
            SCOPED_TRACE(testing::Message()
                         << c.precision.centre << " " << c.precision.turn << " " << answer);
            doc.Shot(shots[0]).GetCamera().SetCalibrated(false, -1);
            script = Script{{1.0}, {}, {}};
            verdicts = Verdicts{{c.precision}, {}, {}, {}, {}, {}};
            doc.prompts.texts.clear();
            doc.prompts.questions.clear();
            doc.prompts.answers = {answer};
            doc.kernel.CalibrateFromCommand();
            ASSERT_FALSE(doc.prompts.texts.empty());
            const std::string& text = doc.prompts.texts[0];
            EXPECT_EQ(doc.prompts.questions[0], c.asked);
            EXPECT_EQ(text.rfind(c.asked ? kNotOptimal : kCalibrated, 0), 0u) << text;
            if (c.figure != nullptr) {
                EXPECT_NE(text.find(std::string("\n") + c.figure), std::string::npos) << text;
            } else {
                EXPECT_EQ(text.find("Cameras determined"), std::string::npos) << text;
            }
            EXPECT_EQ(Installed(), !c.asked || answer == CqvMessagePromptNotifier::kYes);

            // Quietly: only a precise result, and nothing asked.
            doc.Shot(shots[0]).GetCamera().SetCalibrated(false, -1);
            script = Script{{1.0}, {}, {}};
            doc.prompts.questions.clear();
            doc.kernel.CalibrateAfterEdit();
            EXPECT_EQ(Installed(), !c.asked);
            EXPECT_EQ(std::count(doc.prompts.questions.begin(), doc.prompts.questions.end(), true), 0);
        }
    }
}

// What the run left out is named with its reason, and a photograph whose
// markers mostly disagree stays uncalibrated even when the user takes an
// imprecise result; a camera that sees points behind it is the reason of a
// refusal.
TEST_F(CalibrationCommands, WhatTheRunLeftOutIsNamed) {
    const std::string second = doc.Shot(shots[1]).GetName().ToCharString();
    const std::string first = doc.Shot(shots[0]).GetName().ToCharString();
    const std::string lone = doc.Locator(locators[3]).GetName().ToCharString();
    const std::string marker = doc.Locator(locators[5]).GetName().ToCharString();
    doc.Shot(shots[1]).GetCamera().SetCalibrated(true, -1);
    script = Script{{1.0}, {}, {}};
    verdicts = Verdicts{{{0.02, 0.3}},
                        {shots[1]},
                        {},
                        {{locators[3], shots[0], 23.4}},
                        {{locators[5], shots[0]}, {locators[3], shots[0]}},
                        {}};
    verdicts.residual = {locators[5], shots[0], 5.0};
    doc.prompts.answers = {CqvMessagePromptNotifier::kYes};
    doc.kernel.CalibrateFromCommand();
    ASSERT_FALSE(doc.prompts.texts.empty());
    const std::string& text = doc.prompts.texts[0];
    EXPECT_TRUE(doc.prompts.questions[0]);
    EXPECT_NE(text.find("Not calibrated: \"" + second +
                        "\". Most of its markers disagree with the other "
                        "photographs"),
              std::string::npos)
        << text;
    // Not also as a photograph that needs markers.
    EXPECT_EQ(text.find("Add markers of points"), std::string::npos) << text;
    EXPECT_NE(text.find("\"" + lone + "\" was left out: its markers disagree by 23 px in \"" + first + "\"."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("The marker of \"" + marker + "\" in \"" + first + "\" was left out: it is 5 px off"),
              std::string::npos)
        << text;
    // One the final cameras reproject is not named.
    EXPECT_EQ(text.find("The marker of \"" + lone), std::string::npos) << text;
    EXPECT_TRUE(Installed());
    EXPECT_FALSE(doc.Shot(shots[1]).GetCamera().IsCalibrated());

    script = Script{{1.0, 1.0, 1.0}, {20, 20, 20}, {}};
    verdicts = Verdicts{{}, {}, {shots[1]}, {}, {}, {}};
    doc.prompts.texts.clear();
    doc.prompts.questions.clear();
    doc.kernel.CalibrateFromCommand();
    ASSERT_EQ(doc.prompts.texts.size(), 1u);
    EXPECT_NE(doc.prompts.texts[0].find("The cameras found for \"" + second +
                                        "\" have points behind them or a negative focal length"),
              std::string::npos)
        << doc.prompts.texts[0];
}

// Markers along one line in every photograph: that is the reason given.
TEST_F(CalibrationCommands, MarkersOnOneLineAreNamedAsTheReason) {
    for (std::int32_t shot : shots)
        for (int i = 0; i < 8; ++i)
            doc.SetMarker(shot, locators[static_cast<std::size_t>(i)], 10.0 * i, 20.0 + 0.05 * (i % 2), 0.0);
    script = Script{{-1.0, -1.0}, {1, 1}, {}};
    doc.kernel.CalibrateFromCommand();
    ASSERT_EQ(doc.prompts.texts.size(), 1u);
    EXPECT_NE(doc.prompts.texts[0].find("The points are nearly on one line"), std::string::npos)
        << doc.prompts.texts[0];
}

// A distortion that stops growing inside the photograph draws it folded
// over itself: such a camera is no solution.
TEST(CalibrationDistortion, FoldsWhereTheRadiusStopsGrowing) {
    const struct {
        double focal, k;
        bool folds;
    } cases[] = {
        {1450.0, 0.0, false},   {1450.0, 0.3, false},  {1450.0, -0.457, false},
        {1450.0, -0.65, false}, {1450.0, -0.75, true}, {197.0, -0.02, true},
        {197.0, 0.2, false},    {0.0, 0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.focal << " " << c.k);
        CqvCameraParameters p;
        p.m_focal = c.focal;
        p.m_distortion = c.k;
        p.m_principalX = 800.0;
        p.m_principalY = 600.0;
        EXPECT_EQ(CsgCalibrator::DistortionFolds(p, 1600, 1200), c.folds);
    }
}

TEST(CalibrationMeanResidual, MeanOfEveryLength) {
    EXPECT_EQ(CsgKernel::MeanResidual({}), -1.0);
    EXPECT_EQ(CsgKernel::MeanResidual({{1, {}}}), -1.0);
    EXPECT_DOUBLE_EQ(CsgKernel::MeanResidual({{1, {{5, 1.0}, {6, 2.0}}}, {2, {{5, 6.0}}}}), 3.0);
}

// Per-shot quality: 100 - 20 r of the shot's mean marker residual, 0 for an
// uncalibrated shot, computed once per change.
TEST_F(CalibrationCommands, ShotQuality) {
    doc.kernel.SetCalibratorFactory({});
    for (std::int32_t locator : locators)
        doc.Marker(shots[1], locator)->residual = 1.5;
    doc.Shot(shots[1]).GetCamera().SetCalibrated(true, -1);
    CydDQualityReport quality;
    doc.kernel.RecalibrateCameras(quality);
    ASSERT_EQ(quality.m_shots.count(0), 1u);
    ASSERT_EQ(quality.m_shots.count(1), 1u);
    EXPECT_EQ(quality.m_shots[0].m_residualScore, 0.0);
    EXPECT_DOUBLE_EQ(quality.m_shots[1].m_residualScore, 70.0);
    EXPECT_FALSE(doc.kernel.NeedsRecalibration());

    // Not computed again until the calibration is invalidated.
    doc.Shot(shots[0]).GetCamera().SetCalibrated(true, -1);
    doc.kernel.RecalibrateCameras(quality);
    EXPECT_EQ(quality.m_shots[0].m_residualScore, 0.0);
    doc.kernel.InvalidateCalibration();
    doc.kernel.RecalibrateCameras(quality);
    EXPECT_DOUBLE_EQ(quality.m_shots[0].m_residualScore, 95.0);
    // The kernel's own record may be passed in.
    doc.kernel.RecalibrateCameras(doc.kernel.GetCalibrationQuality());
    EXPECT_DOUBLE_EQ(doc.kernel.GetCalibrationQuality().m_shots[0].m_residualScore, 95.0);
}

} // namespace
