// The calibration tests' synthetic ring and box scenes written into
// documents and calibrated through the scene kernel's command: the installed
// cameras and locators are the facade's own solution of the same
// observations, they match the truth up to a similarity (Eigen's umeyama),
// or in the truth's frame with survey points, within what the scene's noise
// allows; undo and redo swap the whole result.
#include "CalibrationDocument.h"

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/RotationParameters.h"

// The scenes are the calibration tests' fixture files, read by their loader.
namespace {
const std::string kCalibrationData = std::string(TF_TEST_DATA_DIR) + "/../../../calibration/tests/data";
}
#pragma push_macro("TF_TEST_DATA_DIR")
#undef TF_TEST_DATA_DIR
#define TF_TEST_DATA_DIR kCalibrationData
#include "calibration/tests/FacadeScene.h"
#include "calibration/tests/SyntheticScene.h"
#pragma pop_macro("TF_TEST_DATA_DIR")

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using calibration_test::CalibrationDocument;
using V3 = CqvVect3<double>;

constexpr double kPi = 3.14159265358979323846;
const std::string kSuccess = "Cameras have been successfully calibrated.\nCameras determined to about ";
const std::string kSurveyMessage =
    "Creation of a coordinate system from survey Data succeeded. \nWarning: existing objects may have moved.";

// The box's six close shots fix their centres only to about 2 % of their
// spread at the file's 0.5 px of noise, which a run answers as not
// determined: here its markers carry a quarter of that noise.
SyntheticScene LoadScene(const char* name) {
    SyntheticScene scene = SyntheticScene::Load(name);
    if (std::string(name) == "box") {
        const double share = 0.25;
        for (SyntheticObservation& o : scene.observations)
            o.noisy = CqvVect2<double>(o.exact.x + share * (o.noisy.x - o.exact.x),
                                       o.exact.y + share * (o.noisy.y - o.exact.y));
        scene.sigma *= share;
    }
    return scene;
}

double Gap(const V3& a, const V3& b) {
    const V3 d(a.x - b.x, a.y - b.y, a.z - b.z);
    return std::sqrt(d.Dot(d));
}

// Everything a calibration writes into the document.
struct Snapshot {
    std::vector<CqvCameraParameters> cameras;
    std::vector<std::array<double, 3>> positions;
    std::vector<bool> hasPosition;
    std::vector<CsgTransformParams> placements;
    std::vector<double> residuals;
    bool operator==(const Snapshot&) const = default;
};

class SceneDocument {
public:
    explicit SceneDocument(const char* sceneName) : name(sceneName), scene(LoadScene(sceneName)) {
        // A 36 mm film whose height gives the scene's pixel aspect; the focal
        // length starts 4 % off and is estimated with the distortion.
        const std::int32_t device =
            doc.AddDevice(scene.width, scene.height, 36.0, 36.0 * scene.height / scene.width / scene.aspect);
        CqvCameraDevice& d = doc.Device(device);
        d.SetFocalLength(CqvCameraDevice::kConstant, scene.focal * 36.0 / scene.width * 1.04);
        d.SetPrincipalPoint(CqvCameraDevice::kKnown, scene.cx / scene.width, scene.cy / scene.height);
        d.SetDistortion(CqvCameraDevice::kConstant, 0.0);
        for (std::size_t i = 0; i < scene.shots.size(); ++i)
            shots.push_back(doc.AddShot(device, scene.width, scene.height));
        for (std::size_t i = 0; i < scene.points.size(); ++i)
            locators.push_back(doc.AddLocator(1));
        for (const SyntheticObservation& o : scene.observations)
            doc.SetMarker(shots[static_cast<std::size_t>(o.shot)],
                          locators[static_cast<std::size_t>(o.point)], o.noisy.x, o.noisy.y, 9.0);
        doc.Database().GetMarkerDatabase().Sort();
    }

    void AddSurvey(std::size_t point) {
        auto* survey = new CqvPointConstraint(CqvPointConstraint::kSurveyPoint);
        const V3& p = scene.points[point];
        survey->SetSurveyPoint(p.x, p.y, p.z);
        survey->AddLocatorId(locators[point]);
        doc.AddConstraint(survey);
    }

    V3 Centre(std::size_t shot) { return doc.Shot(shots[shot]).GetCamera().GetPosition(); }
    CqvMatrix33 Rotation(std::size_t shot) { return doc.Shot(shots[shot]).GetCamera().GetRotation(); }
    V3 Position(std::size_t point) {
        const CqvLocator* l = doc.Locator(locators[point]).GetLocator();
        return V3(l->m_x, l->m_y, l->m_z);
    }
    double Size() const {
        double size = 0.0;
        for (const auto& a : scene.shots)
            for (const auto& b : scene.shots)
                size = std::max(size, Gap(a.centre, b.centre));
        return size;
    }

    // The RMS of every marker of every placed locator on every calibrated
    // shot, measured on what the document holds.
    double RecomputedRms() {
        double squares = 0.0;
        int n = 0;
        for (std::int32_t shot : shots) {
            CqvCameraParameters p;
            if (!doc.Shot(shot).GetCamera().IsCalibrated() || !doc.Shot(shot).GetCamera().GetParameters(p, -1))
                continue;
            for (std::size_t j = 0; j < locators.size(); ++j) {
                const CqvMarker* m = doc.Marker(shot, locators[j]);
                if (m == nullptr || !doc.Locator(locators[j]).GetLocator()->m_hasPosition)
                    continue;
                const double e = CsgCalibrator::ReprojectionError(p, Position(j), CqvVect2<double>(m->x, m->y));
                squares += e * e;
                ++n;
            }
        }
        return n == 0 ? -1.0 : std::sqrt(squares / n);
    }

    Snapshot Take() {
        Snapshot s;
        for (std::int32_t shot : shots) {
            CqvCameraParameters p;
            doc.Shot(shot).GetCamera().GetParameters(p, -1);
            s.cameras.push_back(p);
        }
        for (std::int32_t id : locators) {
            const CqvLocator* l = doc.Locator(id).GetLocator();
            s.positions.push_back({l->m_x, l->m_y, l->m_z});
            s.hasPosition.push_back(l->m_hasPosition);
            s.placements.push_back(doc.Locator(id).GetTransformParams());
        }
        for (const SyntheticObservation& o : scene.observations)
            s.residuals.push_back(doc.Marker(shots[static_cast<std::size_t>(o.shot)],
                                             locators[static_cast<std::size_t>(o.point)])
                                      ->residual);
        return s;
    }

    // The document holds what the facade itself computes from the same
    // observations, converted into shots and locators.
    void ExpectFacadeSolution() {
        facade_test::FacadeScene reference(name.c_str());
        for (const SyntheticObservation& o : scene.observations)
            reference.facade.m_observations[o.point].m_positions[o.shot] = o.noisy;
        ASSERT_EQ(reference.Calibrate(), 0);
        const auto& result = reference.facade.m_result;
        const double size = Size();
        ASSERT_EQ(result.m_cameras.size(), shots.size());
        for (const auto& [index, solved] : result.m_cameras) {
            SCOPED_TRACE(index);
            CqvCameraParameters p;
            ASSERT_TRUE(doc.Shot(shots[static_cast<std::size_t>(index)]).GetCamera().GetParameters(p, -1));
            EXPECT_LT(Gap(p.m_position, V3(solved.m_center[0], solved.m_center[1], solved.m_center[2])),
                      1e-9 * size);
            for (std::size_t k = 0; k < 9; ++k)
                EXPECT_NEAR(p.m_rotation[k], solved.m_rotation[k], 1e-9);
            EXPECT_NEAR(p.m_focal, solved.m_focalLength, 1e-9 * solved.m_focalLength);
            EXPECT_NEAR(p.m_pixelRatio, solved.m_aspectRatio, 1e-12);
            EXPECT_NEAR(p.m_distortion, solved.m_distortion, 1e-9);
            EXPECT_NEAR(p.m_principalX, solved.m_principalPoint[0], 1e-9);
            EXPECT_NEAR(p.m_principalY, solved.m_principalPoint[1], 1e-9);
        }
        ASSERT_EQ(result.m_points.size(), locators.size());
        for (const auto& [id, point] : result.m_points)
            EXPECT_LT(Gap(Position(static_cast<std::size_t>(id)), point), 1e-9 * size) << id;
    }

    // Every shot and locator at the truth, after the best similarity when
    // the result may stand in any frame. The bounds are what these small
    // scenes allow at 0.5 px of noise (the six-shot box fixes the focal
    // length to about 1.5 %); the exact check is ExpectFacadeSolution.
    void ExpectAtTruth(bool sameFrame) {
        const std::size_t n = scene.shots.size() + scene.points.size();
        Eigen::Matrix3Xd solved(3, n), truth(3, n);
        std::size_t column = 0;
        for (std::size_t s = 0; s < scene.shots.size(); ++s, ++column) {
            ASSERT_TRUE(doc.Shot(shots[s]).GetCamera().IsCalibrated()) << s;
            const V3 c = Centre(s);
            solved.col(static_cast<Eigen::Index>(column)) << c.x, c.y, c.z;
            const V3& t = scene.shots[s].centre;
            truth.col(static_cast<Eigen::Index>(column)) << t.x, t.y, t.z;
        }
        for (std::size_t p = 0; p < scene.points.size(); ++p, ++column) {
            ASSERT_TRUE(doc.Locator(locators[p]).GetLocator()->m_hasPosition) << p;
            const V3 x = Position(p);
            solved.col(static_cast<Eigen::Index>(column)) << x.x, x.y, x.z;
            const V3& t = scene.points[p];
            truth.col(static_cast<Eigen::Index>(column)) << t.x, t.y, t.z;
        }
        Eigen::Matrix4d similarity = Eigen::Matrix4d::Identity();
        if (!sameFrame)
            similarity = Eigen::umeyama(solved, truth, true);
        const Eigen::Matrix3d sr = similarity.topLeftCorner<3, 3>();
        const double s = std::cbrt(sr.determinant());
        const Eigen::Matrix3d q = sr / s;
        auto map = [&](const V3& p) {
            const Eigen::Vector3d m = sr * Eigen::Vector3d(p.x, p.y, p.z) + similarity.topRightCorner<3, 1>();
            return V3(m.x(), m.y(), m.z());
        };
        const double size = Size();
        for (std::size_t shot = 0; shot < scene.shots.size(); ++shot) {
            SCOPED_TRACE(shot);
            EXPECT_LT(Gap(map(Centre(shot)), scene.shots[shot].centre), 0.02 * size);
            const CqvMatrix33 r = Rotation(shot);
            Eigen::Matrix3d solvedRotation;
            solvedRotation << r.a00, r.a01, r.a02, r.a10, r.a11, r.a12, r.a20, r.a21, r.a22;
            const CqvMatrix33& t = scene.shots[shot].rotation;
            Eigen::Matrix3d truthRotation;
            truthRotation << t.a00, t.a01, t.a02, t.a10, t.a11, t.a12, t.a20, t.a21, t.a22;
            const Eigen::AngleAxisd error(solvedRotation * q.transpose() * truthRotation.transpose());
            EXPECT_LT(std::fabs(error.angle()), 0.5 * kPi / 180.0);
            EXPECT_NEAR(doc.Shot(shots[shot]).GetCamera().GetFocal(), scene.focal, 0.02 * scene.focal);
            EXPECT_NEAR(doc.Shot(shots[shot]).GetCamera().GetPixelRatio(), scene.aspect, 1e-9);
        }
        for (std::size_t p = 0; p < scene.points.size(); ++p)
            EXPECT_LT(Gap(map(Position(p)), scene.points[p]), 0.015 * size) << p;
        // The residuals are those of the noise.
        double sum = 0.0;
        for (const SyntheticObservation& o : scene.observations)
            sum += doc.Marker(shots[static_cast<std::size_t>(o.shot)],
                              locators[static_cast<std::size_t>(o.point)])
                       ->residual;
        EXPECT_LT(sum / static_cast<double>(scene.observations.size()), 3.0 * scene.sigma);
    }

    std::string name;
    CalibrationDocument doc;
    SyntheticScene scene;
    std::vector<std::int32_t> shots;
    std::vector<std::int32_t> locators;
};

class CalibrationEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(CalibrationEndToEnd, InstallsTheTruthUpToASimilarityAndUndoesExactly) {
    SceneDocument d(GetParam());
    ASSERT_GE(d.shots.size(), 6u);
    ASSERT_GE(d.locators.size(), 12u);
    ASSERT_TRUE(d.doc.kernel.CanCalibrate());
    const Snapshot before = d.Take();
    d.doc.recorder.Clear();
    d.doc.kernel.CalibrateFromCommand();
    ASSERT_EQ(d.doc.prompts.texts.size(), 1u);
    EXPECT_EQ(d.doc.prompts.texts[0].rfind(kSuccess, 0), 0u) << d.doc.prompts.texts[0];
    EXPECT_LT(d.RecomputedRms(), 3.0 * d.scene.sigma);
    ASSERT_EQ(d.doc.Actions().GetUndoCount(), 1);
    d.ExpectFacadeSolution();
    d.ExpectAtTruth(false);
    auto expectOneNotice = [&] {
        EXPECT_EQ(d.doc.CountEvents(CalibrationDocument::CalibrationNotifierText()), 1);
        EXPECT_EQ(d.doc.CountEvents(CalibrationDocument::SceneChangedText()), 1);
        d.doc.recorder.Clear();
    };
    expectOneNotice();
    const Snapshot after = d.Take();

    d.doc.Actions().UndoGroup(0, false);
    expectOneNotice();
    EXPECT_TRUE(d.Take() == before);
    d.doc.Actions().RedoGroup();
    expectOneNotice();
    EXPECT_TRUE(d.Take() == after);
}

TEST_P(CalibrationEndToEnd, SurveyPointsGiveTheirFrame) {
    SceneDocument d(GetParam());
    for (std::size_t p : {0u, 9u, 19u, 29u, 39u})
        d.AddSurvey(p);
    d.doc.kernel.CalibrateFromCommand();
    d.ExpectAtTruth(true);
    ASSERT_EQ(d.doc.prompts.texts.size(), 2u);
    // Known points give the frame: no figure of precision.
    EXPECT_EQ(
        d.doc.prompts.texts[0].rfind("Cameras have been successfully calibrated.\nReprojection error: ", 0),
        0u);
    EXPECT_EQ(d.doc.prompts.texts[1], kSurveyMessage);
}

// A shot that a later run cannot place keeps no camera of the earlier run:
// what stays calibrated reprojects what the locators hold.
TEST_P(CalibrationEndToEnd, AShotTheRunLeavesOutIsNoLongerCalibrated) {
    SceneDocument d(GetParam());
    d.doc.prompts.answers = {CqvMessagePromptNotifier::kOk};
    d.doc.kernel.CalibrateFromCommand();
    ASSERT_TRUE(d.doc.Shot(d.shots[2]).GetCamera().IsCalibrated());
    // Three markers cannot place a photograph.
    int kept = 0;
    for (std::int32_t locator : d.locators)
        if (d.doc.Marker(d.shots[2], locator) != nullptr && ++kept > 3)
            d.doc.RemoveMarker(d.shots[2], locator);
    d.doc.prompts.texts.clear();
    d.doc.kernel.CalibrateFromCommand();
    ASSERT_EQ(d.doc.prompts.texts.size(), 1u);
    const std::string& text = d.doc.prompts.texts[0];
    EXPECT_EQ(text.rfind(kSuccess, 0), 0u) << text;
    const std::string name = d.doc.Shot(d.shots[2]).GetName().ToCharString();
    EXPECT_NE(text.find("Not calibrated: \"" + name + "\""), std::string::npos) << text;
    EXPECT_FALSE(d.doc.Shot(d.shots[2]).GetCamera().IsCalibrated());
    EXPECT_TRUE(d.doc.Shot(d.shots[0]).GetCamera().IsCalibrated());
    EXPECT_LT(d.RecomputedRms(), 3.0 * d.scene.sigma);
    // Undone, the shot has its camera of the first run again.
    d.doc.Actions().UndoGroup(0, false);
    EXPECT_TRUE(d.doc.Shot(d.shots[2]).GetCamera().IsCalibrated());
}

// Two markers of one photograph exchanged, their points seen in other
// photographs as well: the run leaves both out and says they were swapped.
TEST_P(CalibrationEndToEnd, SwappedMarkersAreNamed) {
    SceneDocument d(GetParam());
    const std::int32_t shot = d.shots[1];
    // Two locators seen in three photographs or more, the shot's among them,
    // whose markers there are far apart.
    std::vector<std::int32_t> chosen;
    for (std::int32_t locator : d.locators) {
        int seen = 0;
        for (std::int32_t s : d.shots)
            seen += d.doc.Marker(s, locator) != nullptr ? 1 : 0;
        const CqvMarker* m = d.doc.Marker(shot, locator);
        if (seen < 3 || m == nullptr)
            continue;
        if (chosen.empty() || std::hypot(m->x - d.doc.Marker(shot, chosen[0])->x,
                                         m->y - d.doc.Marker(shot, chosen[0])->y) > 100.0)
            chosen.push_back(locator);
        if (chosen.size() == 2)
            break;
    }
    ASSERT_EQ(chosen.size(), 2u);
    CqvMarker* a = d.doc.Marker(shot, chosen[0]);
    CqvMarker* b = d.doc.Marker(shot, chosen[1]);
    std::swap(a->x, b->x);
    std::swap(a->y, b->y);
    d.doc.prompts.answers = {CqvMessagePromptNotifier::kYes, CqvMessagePromptNotifier::kOk};
    d.doc.kernel.CalibrateFromCommand();
    ASSERT_FALSE(d.doc.prompts.texts.empty());
    const std::string& text = d.doc.prompts.texts[0];
    const std::string first = d.doc.Locator(chosen[0]).GetName().ToCharString();
    const std::string second = d.doc.Locator(chosen[1]).GetName().ToCharString();
    const std::string name = d.doc.Shot(shot).GetName().ToCharString();
    EXPECT_NE(
        text.find("The markers of \"" + first + "\" and \"" + second + "\" in \"" + name + "\" seem swapped"),
        std::string::npos)
        << text;
    EXPECT_TRUE(d.doc.Shot(shot).GetCamera().IsCalibrated());
}

// Markers that no camera explains: the engine's failure reaches the user
// and nothing is installed.
TEST_P(CalibrationEndToEnd, AFailedRunInstallsNothingAndSaysWhy) {
    SceneDocument d(GetParam());
    // Every marker scattered over its photograph.
    unsigned seed = 7;
    for (std::size_t s = 0; s < d.shots.size(); ++s)
        for (std::int32_t locator : d.locators)
            if (CqvMarker* m = d.doc.Marker(d.shots[s], locator)) {
                seed = seed * 1103515245u + 12345u;
                m->x = static_cast<double>(seed % static_cast<unsigned>(d.scene.width));
                seed = seed * 1103515245u + 12345u;
                m->y = static_cast<double>(seed % static_cast<unsigned>(d.scene.height));
            }
    const Snapshot before = d.Take();
    d.doc.kernel.CalibrateFromCommand();
    EXPECT_TRUE(d.Take() == before);
    EXPECT_EQ(d.doc.Actions().GetUndoCount(), 0);
    ASSERT_EQ(d.doc.prompts.texts.size(), 1u);
    EXPECT_EQ(d.doc.prompts.texts[0].rfind("The cameras could not be calibrated; nothing was changed.\n", 0), 0u)
        << d.doc.prompts.texts[0];
}

// Without a coordinate system the engine cannot apply a planar constraint:
// the user is told so.
TEST_P(CalibrationEndToEnd, APlanarConstraintWithoutCoordinateSystemIsReported) {
    SceneDocument d(GetParam());
    auto* share = new CqvPointConstraint(CqvPointConstraint::kSharedCoordinate);
    share->SetAxis(3, 0.0);
    for (std::size_t p : {0u, 1u, 2u})
        share->AddLocatorId(d.locators[p]);
    d.doc.AddConstraint(share);
    d.doc.kernel.CalibrateFromCommand();
    ASSERT_EQ(d.doc.prompts.texts.size(), 1u);
    EXPECT_NE(d.doc.prompts.texts[0].find("The planar and right-angle constraints were not applied: they need a "
                                          "coordinate system."),
              std::string::npos)
        << d.doc.prompts.texts[0];
}

INSTANTIATE_TEST_SUITE_P(Scenes, CalibrationEndToEnd, ::testing::Values("ring", "box"));

// Photographs taken from one place, turned about it (a tripod pan): there
// is no baseline to give depths. Nothing is installed and the user is told.
TEST(CalibrationPan, PhotographsFromOnePlaceAreRefusedWithTheReason) {
    CalibrationDocument doc;
    const int width = 1024, height = 768;
    const double focal = 1000.0;
    const std::int32_t device = doc.AddDevice(width, height);
    doc.Device(device).SetFocalLength(CqvCameraDevice::kConstant, focal * 36.0 / width * 1.1);
    doc.Device(device).SetPrincipalPoint(CqvCameraDevice::kKnown, 0.5, 0.5);
    doc.Device(device).SetDistortion(CqvCameraDevice::kKnown, 0.0);
    std::vector<std::int32_t> shots;
    std::vector<CqvMatrix33> turns;
    for (const double yaw : {-0.24, -0.12, 0.0, 0.12, 0.24}) {
        shots.push_back(doc.AddShot(device, width, height));
        turns.push_back(CqvMatrix33(std::cos(yaw), 0.0, -std::sin(yaw), 0.0, 1.0, 0.0, std::sin(yaw), 0.0,
                                    std::cos(yaw)));
    }
    unsigned seed = 3;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>(seed % 10000u) / 10000.0;
    };
    for (int j = 0; j < 24; ++j) {
        // Points 8 to 14 m before the camera, most of them in every view.
        const V3 p(-4.0 + 8.0 * next(), -2.0 + 4.0 * next(), 8.0 + 6.0 * next());
        const std::int32_t locator = doc.AddLocator(1);
        for (std::size_t i = 0; i < shots.size(); ++i) {
            const V3 c = turns[i].Transform(p);
            const double x = width / 2.0 + focal * c.x / c.z, y = height / 2.0 + focal * c.y / c.z;
            if (c.z > 0.0 && x > 0.0 && x < width && y > 0.0 && y < height)
                doc.SetMarker(shots[i], locator, x + 0.3 * (next() - 0.5), y + 0.3 * (next() - 0.5));
        }
    }
    doc.Database().GetMarkerDatabase().Sort();
    ASSERT_TRUE(doc.kernel.CanCalibrate());
    doc.kernel.CalibrateFromCommand();
    for (const std::int32_t shot : shots)
        EXPECT_FALSE(doc.Shot(shot).GetCamera().IsCalibrated());
    EXPECT_EQ(doc.Actions().GetUndoCount(), 0);
    ASSERT_EQ(doc.prompts.texts.size(), 1u);
    EXPECT_NE(doc.prompts.texts[0].find("share no baseline"), std::string::npos) << doc.prompts.texts[0];
}

} // namespace
