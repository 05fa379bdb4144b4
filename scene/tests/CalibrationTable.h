// The calibration table: synthetic photographs of a house written into a
// document the way the load-images wizard and the marker tool write them
// (one camera device, its focal length shared or one per photograph, a
// locator with a marker per corner seen), calibrated by the F9 command with
// every question answered yes, and the installed cameras judged against the
// truth after the best similarity. A row is one scene, one focal setting,
// one noise and one start focal; its seeds draw the marker noise.
//
// TF_CAL_TABLE_SEEDS sets the seeds of a row (the caller's count when unset),
// TF_CAL_TABLE_ROWS keeps only the rows whose name holds that text, and
// TF_CAL_TABLE_RUNS set to 1 prints every run (its verdict, its true errors,
// the reference's and the engine's figures) to the standard error.
#pragma once

#include "CalibrationDocument.h"
#include "CalibrationReference.h"

#include "calibration/engine/SimilarityTransform.h"
#include "database/shots/CqvCamera.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "scene/kernel/CsgCalibrator.h"

#include <string>

// The calibration tests' fixture folder, beside this header's folder: the
// house scenes read no fixture, but SyntheticScene.h, which they include,
// names it, and whichever test includes it first fixes it for the others.
namespace calibration_table_data {
inline std::string CalibrationFixtures() {
#ifdef TF_TEST_DATA_DIR
    return std::string(TF_TEST_DATA_DIR) + "/../../../calibration/tests/data";
#else
    const std::string file = __FILE__;
    return file.substr(0, file.find_last_of('/') + 1) + "../../calibration/tests/data";
#endif
}
} // namespace calibration_table_data
#pragma push_macro("TF_TEST_DATA_DIR")
#undef TF_TEST_DATA_DIR
#define TF_TEST_DATA_DIR calibration_table_data::CalibrationFixtures()
#include "calibration/tests/HouseScene.h"
#pragma pop_macro("TF_TEST_DATA_DIR")

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace calibration_table {

using house_scene::V2;
using house_scene::V3;

// A scene of the table: the truth and the photographs and corners used.
struct TableScene {
    std::string name;
    house_scene::Scene truth;
    std::vector<int> shots;
    std::vector<int> corners;
    // Photographs taken from one place: no camera is right, refusal is.
    bool noBaseline = false;
    // Radial distortion of the photographs in the program's model: the
    // undistorted radius is r (1 + k1 r^2) for the distorted r, both on the
    // camera plane.
    double k1 = 0.0;
};

// The pixel seen through the scene's distortion.
inline V2 Distorted(const TableScene& scene, const V2& pixel) {
    const house_scene::Scene& t = scene.truth;
    if (scene.k1 == 0.0)
        return pixel;
    const double x = (pixel.x - 0.5 * t.width) / t.focal, y = (pixel.y - 0.5 * t.height) / t.focal;
    const double u = std::hypot(x, y);
    double r = u;
    for (int i = 0; i < 50 && u > 0.0; ++i)
        r -= (r + scene.k1 * r * r * r - u) / (1.0 + 3.0 * scene.k1 * r * r);
    const double g = u > 0.0 ? r / u : 1.0;
    return V2(0.5 * t.width + t.focal * g * x, 0.5 * t.height + t.focal * g * y);
}

inline TableScene HouseRow(const std::string& name, const house_scene::Scene& truth, std::vector<int> shots,
                           int corners) {
    return TableScene{name, truth, std::move(shots), house_scene::Range(corners), false};
}

// Points spread over the front wall (z = 0) and the front roof of the
// sample's house, 1 cm proud of them, fixed by the seed.
inline void AddFrontPoints(house_scene::Scene& s, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < count; ++i) {
        if (i % 10 < 7) {
            s.points.emplace_back(0.05 + 3.9 * unit(random), 0.05 + 2.4 * unit(random), -0.01);
        } else {
            const double z = 0.05 + 1.4 * unit(random);
            s.points.emplace_back(0.05 + 3.9 * unit(random), 2.5 + z / 1.5 + 0.01, z);
        }
    }
}

// Six in ten of the points on the front and roof, the others on the ground
// up to 6 m before the house.
inline void AddGroundAndFront(house_scene::Scene& s, int count, unsigned seed) {
    const int front = count * 6 / 10;
    AddFrontPoints(s, front, seed);
    std::mt19937 random(seed + 1);
    std::uniform_real_distribution<double> across(-3.0, 7.0), depth(-6.0, -0.5);
    for (int i = front; i < count; ++i)
        s.points.emplace_back(across(random), 0.0, depth(random));
}

// Three photographs 1.4 and 1.7 m apart, 9 m before the house's front, of
// count points on its front wall and roof and on the ground before it, or
// (wall) on the front and roof only, where a focal length and the depth
// trade off.
inline TableScene CloseTrio(int count, bool wall = false) {
    house_scene::Scene s;
    s.width = 1600;
    s.height = 1200;
    s.focal = 1450.0;
    s.house = house_scene::House{4.0, 2.5, 3.0, 3.5};
    const V3 target(2.0, 1.6, 1.5);
    for (const V3& eye : {V3(0.6, 1.5, -9.0), V3(2.0, 1.8, -9.2), V3(3.7, 1.6, -8.9)})
        s.cameras.push_back({eye, house_scene::LookAt(eye, target)});
    if (wall)
        AddFrontPoints(s, count, 20261229u);
    else
        AddGroundAndFront(s, count, 20261229u);
    return TableScene{(wall ? "wall-" : "trio-") + std::to_string(count), s, house_scene::Range(3),
                      house_scene::Range(count), false};
}

// Five photographs from one place 9 m before the house, turned about it,
// of count points on the front, the roof and the ground before them.
inline TableScene TripodPan(int count) {
    house_scene::Scene s;
    s.width = 1600;
    s.height = 1200;
    s.focal = 1450.0;
    s.house = house_scene::House{4.0, 2.5, 3.0, 3.5};
    const V3 eye(2.0, 1.6, -9.0);
    for (const double yaw : {-0.3, -0.15, 0.0, 0.15, 0.3}) {
        const V3 target(2.0 + 10.0 * std::sin(yaw), 1.2, -9.0 + 10.0 * std::cos(yaw));
        s.cameras.push_back({eye, house_scene::LookAt(eye, target)});
    }
    AddGroundAndFront(s, count, 20261230u);
    return TableScene{"pan-" + std::to_string(count), s, house_scene::Range(5), house_scene::Range(count),
                      true};
}

// A planar board of 9 x 6 corners (unit squares) photographed 13 times,
// 640 x 480 of focal 540 px, with strong barrel distortion (k1 0.35 in the
// program's model, about -0.3 in the usual forward one), tilted up to about
// 35 degrees, as a camera calibration session photographs its board.
inline TableScene Board() {
    house_scene::Scene s;
    s.width = 640;
    s.height = 480;
    s.focal = 540.0;
    s.house = house_scene::House{0.0, 0.0, 0.0, 0.0};
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 9; ++i)
            s.points.emplace_back(i, j, 0.0);
    std::mt19937 random(20261228u);
    std::uniform_real_distribution<double> tilt(-0.6, 0.6), shift(-1.2, 1.2), range(10.0, 13.0);
    const V3 middle(4.0, 2.5, 0.0);
    for (int k = 0; k < 13; ++k) {
        // A direction off the board's normal (the board faces -z), a
        // distance and an aim a little off its middle.
        const double a = tilt(random), b = tilt(random), d = range(random);
        const V3 eye =
            middle + V3(d * std::sin(a), d * std::sin(b) * std::cos(a), -d * std::cos(a) * std::cos(b));
        s.cameras.push_back({eye, house_scene::LookAt(eye, middle + V3(shift(random), shift(random), 0.0))});
    }
    TableScene scene{"board", s, house_scene::Range(13), house_scene::Range(54), false};
    scene.k1 = 0.35;
    return scene;
}

// Every scene of the table.
inline std::vector<TableScene> TableScenes() {
    const house_scene::Scene sample = house_scene::SampleHouse();
    const house_scene::Scene eight = house_scene::EightPlaceHouse();
    return {HouseRow("house3-10", sample, {0, 1, 2}, 10),
            HouseRow("house3-14", sample, {0, 1, 2}, 14),
            HouseRow("house4-10", sample, {0, 1, 2, 3}, 10),
            HouseRow("house4-14", sample, {0, 1, 2, 3}, 14),
            HouseRow("ring8-30", eight, {0, 1, 2, 3, 4, 5, 6, 7}, 30),
            HouseRow("quad-10", eight, {0, 2, 4, 6}, 10),
            HouseRow("quad-30", eight, {0, 2, 4, 6}, 30),
            CloseTrio(150),
            CloseTrio(220),
            CloseTrio(220, true),
            TripodPan(220)};
}

// The table's scene of that name; a test failure, and the first scene,
// when there is none.
inline TableScene SceneNamed(const std::string& name) {
    for (const TableScene& scene : TableScenes())
        if (scene.name == name)
            return scene;
    ADD_FAILURE() << "no scene " << name;
    return TableScenes().front();
}

inline const std::vector<double>& TableNoises() {
    static const std::vector<double> kNoises = {0.5, 1.0, 1.5, 2.0};
    return kNoises;
}
inline const std::vector<double>& TableStarts() {
    static const std::vector<double> kStarts = {0.5, 0.75, 1.2, 1.5, 2.0};
    return kStarts;
}

// The focal setting of the wizard's camera device: "Images share the same
// zoom" ticked (one focal length, "Constant") or not (its default: one per
// photograph, "Variable").
enum class Focal { kShared, kPerPhotograph };
inline const char* FocalName(Focal f) {
    return f == Focal::kShared ? "shared" : "per-photo";
}

// The calibrator the kernel builds, keeping the code and the figures of
// every run it makes.
class RecordingCalibrator : public CsgCalibrator {
public:
    RecordingCalibrator(std::vector<std::int32_t>* codes, std::vector<CsgCalibrator::Precision>* figures)
        : m_codes(codes), m_figures(figures) {}
    std::int32_t Calibrate(Points* points, Cameras* cameras, Residuals* residuals, CydDQualityReport* quality,
                           CqvDatabase* database, double focalFactor, bool useConstraints) override {
        const std::int32_t code = CsgCalibrator::Calibrate(points, cameras, residuals, quality, database,
                                                           focalFactor, useConstraints);
        if (points != nullptr || cameras != nullptr || residuals != nullptr) {
            m_codes->push_back(code);
            m_figures->push_back(GetPrecision());
        }
        return code;
    }

private:
    std::vector<std::int32_t>* m_codes;
    std::vector<CsgCalibrator::Precision>* m_figures;
};

// The document of one run: the wizard's device and shots, a locator per
// corner and the seeded markers of the corners each photograph sees.
class TableDocument {
public:
    TableDocument(const TableScene& scene, Focal focal, double start, double noise, unsigned seed)
        : m_scene(scene) {
        const house_scene::Scene& t = scene.truth;
        // As the load-images wizard makes it (CtfLoadImageWizard::CreateCameraDevice
        // over CtfkTessaformKernel::AddCameraDevice): a 24 mm high film of the
        // images' shape, the focal length typed, distortion in the same state.
        auto* device = new CqvCameraDevice;
        device->SetName("Camera Device");
        device->SetFilmBack(CqvCameraDevice::kConstant, 36.0, 24.0);
        device->SetFieldOfView(CqvCameraDevice::kVariable, 49.1343);
        device->SetDistortion(CqvCameraDevice::kKnown, 0.0);
        const double filmWidth = 24.0 * t.width / t.height;
        const int state = focal == Focal::kShared ? CqvCameraDevice::kConstant : CqvCameraDevice::kVariable;
        device->SetImageSize(t.width, t.height);
        device->SetFilmBack(2, filmWidth, 24.0);
        device->SetFocalLength(state, start * t.focal * filmWidth / t.width);
        device->SetDistortion(state, 0.0);
        const std::int32_t deviceId = doc.Database().AddCameraDevice(device, true);
        // As the program loads a photograph: named after its file, its camera
        // from the device's field of view, not calibrated.
        for (std::size_t k = 0; k < scene.shots.size(); ++k) {
            const std::int32_t id = doc.AddShot(deviceId, t.width, t.height);
            const CqvString name(("photo" + std::to_string(k + 1)).c_str());
            doc.Shot(id).SetName(name);
            doc.Shot(id).GetCamera().SetName(name);
            CqvCameraParameters p;
            p.m_focal = device->GetFocalLengthInPixels();
            p.m_principalX = t.width / 2.0;
            p.m_principalY = t.height / 2.0;
            doc.SetCamera(id, p);
            shots.push_back(id);
        }
        std::mt19937 random(seed);
        std::normal_distribution<double> error(0.0, noise);
        for (const int corner : scene.corners) {
            const std::int32_t locator = doc.AddLocator(1);
            locators.push_back(locator);
            for (std::size_t k = 0; k < scene.shots.size(); ++k) {
                V2 pixel;
                if (!t.Project(scene.shots[k], t.points[static_cast<std::size_t>(corner)], pixel))
                    continue;
                pixel = Distorted(scene, pixel);
                const double dx = error(random), dy = error(random);
                doc.SetMarker(shots[k], locator, pixel.x + dx, pixel.y + dy);
                observations.push_back({static_cast<int>(k), static_cast<int>(locators.size()) - 1,
                                        V2(pixel.x + dx, pixel.y + dy)});
            }
        }
        doc.Database().GetMarkerDatabase().Sort();
        doc.kernel.SetCalibratorFactory(
            [this] { return std::make_unique<RecordingCalibrator>(&codes, &figures); });
    }

    // F9, every question answered as given.
    void Calibrate(std::int32_t answer) {
        doc.prompts.answers.assign(8, answer);
        doc.kernel.CalibrateFromCommand();
    }

    calibration_test::CalibrationDocument doc;
    std::vector<std::int32_t> shots;
    std::vector<std::int32_t> locators;
    std::vector<std::int32_t> codes;
    std::vector<CsgCalibrator::Precision> figures;
    // Shot position, corner position and pixel of every marker.
    std::vector<calibration_reference::Observation> observations;

    const TableScene& Scene() const { return m_scene; }

private:
    const TableScene& m_scene;
};

// What F9 left in the document, against the truth.
struct Verdict {
    bool asked = false;
    bool installed = false;
    int placed = 0, shots = 0;
    // Installed and off: a centre more than 5 % of the photographs' spread
    // off or a camera more than 2 degrees turned after the best similarity,
    // a negative focal length, a placed point behind a camera that sees it,
    // or any camera of photographs taken from one place.
    bool wrong = false;
    // The command's last run answered this (0 when it installed nothing
    // because the user said no).
    std::int32_t code = 0;
    double centre = 0.0, turn = 0.0, focal = 0.0;
    // RMS of the markers reprojected through what is installed, and each
    // such marker's reprojection error with the residual it has stored.
    double rms = 0.0;
    std::vector<std::pair<double, double>> residuals;
    std::string message;
};

inline constexpr double kWrongCentre = 0.05;
inline constexpr double kWrongTurnDegrees = 2.0;

// The largest centre error (share of the photographs' spread), turn
// (degrees) and focal error of cameras after the best similarity of their
// centres and the points onto the truth; infinite when it cannot be formed
// or mirrors.
struct Errors {
    double centre = std::numeric_limits<double>::infinity();
    double turn = std::numeric_limits<double>::infinity();
    double focal = std::numeric_limits<double>::infinity();
};

inline double Spread(const TableScene& scene) {
    double size = 0.0;
    for (int a : scene.shots)
        for (int b : scene.shots)
            size = std::max(size, Distance(scene.truth.cameras[static_cast<std::size_t>(a)].centre,
                                           scene.truth.cameras[static_cast<std::size_t>(b)].centre));
    return size;
}

// cameras[i] is the camera of truth shot truthShot[i]; positions holds the
// cameras' centres, then the placed points; truth the same of the truth.
inline Errors Compare(const TableScene& scene, const std::vector<CqvCameraParameters>& cameras,
                      const std::vector<int>& truthShot,
                      const std::pair<std::vector<V3>, std::vector<V3>>& pairs) {
    Errors out;
    const house_scene::Scene& t = scene.truth;
    const std::vector<V3>& solved = pairs.first;
    const std::vector<V3>& truth = pairs.second;
    const double size = Spread(scene);
    double s16[16];
    if (solved.size() < 3 || !(size > 0.0) || !EstimateSimilarityTransform(solved, truth, s16))
        return out;
    const CqvMatrix33 sr(s16[0], s16[1], s16[2], s16[4], s16[5], s16[6], s16[8], s16[9], s16[10]);
    const double det = Determinant3x3(sr);
    if (!(det > 0.0))
        return out;
    const double scale = std::cbrt(det);
    const CqvMatrix33 r(sr.a00 / scale, sr.a01 / scale, sr.a02 / scale, sr.a10 / scale, sr.a11 / scale,
                        sr.a12 / scale, sr.a20 / scale, sr.a21 / scale, sr.a22 / scale);
    out.centre = out.turn = out.focal = 0.0;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        const V3 mapped = sr.Transform(solved[i]) + V3(s16[3], s16[7], s16[11]);
        out.centre = std::max(out.centre, Distance(mapped, truth[i]) / size);
        const CqvMatrix33 turned = Matrix33Of(cameras[i].m_rotation.data()) * Transpose3x3(r);
        out.turn = std::max(
            out.turn,
            RotationAngleBetween(turned, t.cameras[static_cast<std::size_t>(truthShot[i])].rotation) * 180.0 /
                house_scene::kPi);
        out.focal = std::max(out.focal, std::fabs(cameras[i].m_focal / t.focal - 1.0));
    }
    return out;
}

// The reference bundle adjustment of the document's markers, started at
// the truth with the unknowns of the focal setting: its centre error.
inline double ReferenceCentreError(const TableDocument& d, Focal focal) {
    const TableScene& scene = d.Scene();
    if (scene.noBaseline)
        return std::numeric_limits<double>::infinity();
    const house_scene::Scene& t = scene.truth;
    calibration_reference::Problem p;
    p.width = t.width;
    p.height = t.height;
    p.sharedFocal = focal == Focal::kShared;
    for (const int s : scene.shots) {
        p.centres.push_back(t.cameras[static_cast<std::size_t>(s)].centre);
        p.rotations.push_back(t.cameras[static_cast<std::size_t>(s)].rotation);
        p.focals.push_back(t.focal);
        p.k1s.push_back(0.0);
    }
    for (const int c : scene.corners)
        p.points.push_back(t.points[static_cast<std::size_t>(c)]);
    p.observations = d.observations;
    calibration_reference::Adjust(p);
    std::vector<CqvCameraParameters> cameras;
    std::vector<int> truthShot;
    std::pair<std::vector<V3>, std::vector<V3>> pairs;
    for (std::size_t k = 0; k < scene.shots.size(); ++k) {
        CqvCameraParameters c;
        c.m_position = p.centres[k];
        const CqvMatrix33& r = p.rotations[k];
        c.m_rotation = {r.a00, r.a01, r.a02, r.a10, r.a11, r.a12, r.a20, r.a21, r.a22};
        c.m_focal = p.focals[k];
        cameras.push_back(c);
        truthShot.push_back(scene.shots[k]);
        pairs.first.push_back(c.m_position);
        pairs.second.push_back(t.cameras[static_cast<std::size_t>(scene.shots[k])].centre);
    }
    // Only the points some two photographs see are placed.
    std::map<int, int> seen;
    for (const calibration_reference::Observation& o : d.observations)
        ++seen[o.point];
    for (const auto& [point, count] : seen)
        if (count >= 2) {
            pairs.first.push_back(p.points[static_cast<std::size_t>(point)]);
            pairs.second.push_back(
                t.points[static_cast<std::size_t>(scene.corners[static_cast<std::size_t>(point)])]);
        }
    return Compare(scene, cameras, truthShot, pairs).centre;
}

inline Verdict Judge(TableDocument& d) {
    Verdict v;
    const TableScene& scene = d.Scene();
    const house_scene::Scene& t = scene.truth;
    for (std::size_t i = 0; i < d.doc.prompts.texts.size(); ++i) {
        v.asked = v.asked || d.doc.prompts.questions[i];
        v.message += (i > 0 ? " | " : "") + d.doc.prompts.texts[i];
    }
    v.code = d.codes.empty() ? -1 : d.codes.back();
    std::pair<std::vector<V3>, std::vector<V3>> solved;
    std::vector<CqvCameraParameters> cameras;
    std::vector<int> truthShot;
    for (std::size_t k = 0; k < d.shots.size(); ++k) {
        CqvCamera& camera = d.doc.Shot(d.shots[k]).GetCamera();
        CqvCameraParameters p;
        if (!camera.IsCalibrated() || !camera.GetParameters(p, -1))
            continue;
        cameras.push_back(p);
        truthShot.push_back(scene.shots[k]);
        solved.first.push_back(p.m_position);
        solved.second.push_back(t.cameras[static_cast<std::size_t>(scene.shots[k])].centre);
        if (!(p.m_focal > 0.0))
            v.wrong = true;
    }
    v.placed = static_cast<int>(cameras.size());
    v.shots = static_cast<int>(d.shots.size());
    v.installed = v.placed > 0;
    if (!v.installed)
        return v;
    if (scene.noBaseline)
        v.wrong = true;
    // Placed points and the reprojection of their markers.
    double squares = 0.0;
    int n = 0;
    for (std::size_t j = 0; j < d.locators.size(); ++j) {
        const CqvLocator* l = d.doc.Locator(d.locators[j]).GetLocator();
        if (l == nullptr || !l->m_hasPosition)
            continue;
        const V3 x(l->m_x, l->m_y, l->m_z);
        solved.first.push_back(x);
        solved.second.push_back(t.points[static_cast<std::size_t>(scene.corners[j])]);
        for (std::size_t k = 0; k < d.shots.size(); ++k) {
            CqvCamera& camera = d.doc.Shot(d.shots[k]).GetCamera();
            CqvCameraParameters p;
            const CqvMarker* m = d.doc.Marker(d.shots[k], d.locators[j]);
            if (m == nullptr || !camera.IsCalibrated() || !camera.GetParameters(p, -1))
                continue;
            const double e = CsgCalibrator::ReprojectionError(p, x, V2(m->x, m->y));
            v.residuals.emplace_back(e, m->residual);
            if (!std::isfinite(e)) {
                v.wrong = true;
                continue;
            }
            squares += e * e;
            ++n;
        }
    }
    v.rms = n > 0 ? std::sqrt(squares / n) : 0.0;
    const Errors e = Compare(scene, cameras, truthShot, solved);
    v.centre = e.centre;
    v.turn = e.turn;
    v.focal = e.focal;
    if (!(v.centre <= kWrongCentre) || !(v.turn <= kWrongTurnDegrees))
        v.wrong = true;
    return v;
}

// The counts of one row.
struct RowCounts {
    std::string name;
    Focal focal = Focal::kShared;
    double noise = 0.0, start = 1.0;
    int runs = 0;
    // Installed within the bounds without a question, with every
    // photograph placed or some left out.
    int correct = 0, partial = 0;
    // Asked, then (answered yes) installed within the bounds.
    int askedCorrect = 0;
    // Installed outside the bounds, without and after a question.
    int wrong = 0, askedWrong = 0;
    // Nothing installed, by the code of the command's last run.
    std::map<std::int32_t, int> refused;
    double worstCentre = 0.0, worstTurn = 0.0, worstFocal = 0.0;
    std::string firstWrong;
    // Runs whose reference bundle adjustment lands within 2 %, and of them
    // those installed or asked about.
    int determined = 0, determinedKept = 0;
    // The reference's centre errors, for its median.
    std::vector<double> reference;
    double ReferenceMedian() const {
        if (reference.empty())
            return 0.0;
        std::vector<double> r = reference;
        std::nth_element(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(r.size() / 2), r.end());
        return r[r.size() / 2];
    }

    int Asked() const { return askedCorrect + askedWrong; }
    int InstalledOrAsked() const { return correct + partial + Asked() + wrong; }
    // Installed or asked about among the determined runs (1 with none).
    double Share() const { return determined > 0 ? static_cast<double>(determinedKept) / determined : 1.0; }
    int Refused(std::int32_t code) const {
        const auto it = refused.find(code);
        return it == refused.end() ? 0 : it->second;
    }
};

inline constexpr double kDetermined = 0.02;

inline void Count(RowCounts& row, const Verdict& v, unsigned seed, double reference) {
    const bool determined = reference <= kDetermined;
    row.reference.push_back(reference);
    ++row.runs;
    row.determined += determined ? 1 : 0;
    row.determinedKept += determined && (v.installed || v.asked) ? 1 : 0;
    if (!v.installed) {
        ++row.refused[v.code];
        return;
    }
    if (v.wrong) {
        ++(v.asked ? row.askedWrong : row.wrong);
        if (row.firstWrong.empty()) {
            char text[160];
            std::snprintf(text, sizeof text, "seed %u: centre %.1f %%, turn %.1f deg, focal %.1f %%", seed,
                          100.0 * v.centre, v.turn, 100.0 * v.focal);
            row.firstWrong = text;
        }
    } else if (v.asked) {
        ++row.askedCorrect;
    } else if (v.placed < v.shots) {
        ++row.partial;
    } else {
        ++row.correct;
    }
    if (std::isfinite(v.centre)) {
        row.worstCentre = std::max(row.worstCentre, v.centre);
        row.worstTurn = std::max(row.worstTurn, v.turn);
        row.worstFocal = std::max(row.worstFocal, v.focal);
    }
}

inline unsigned SeedsPerRow(unsigned fallback) {
    if (const char* text = std::getenv("TF_CAL_TABLE_SEEDS")) {
        const long n = std::strtol(text, nullptr, 10);
        if (n > 0)
            return static_cast<unsigned>(n);
    }
    return fallback;
}

inline bool RowWanted(const std::string& name) {
    const char* filter = std::getenv("TF_CAL_TABLE_ROWS");
    return filter == nullptr || *filter == '\0' || name.find(filter) != std::string::npos;
}

inline bool PrintRuns() {
    const char* flag = std::getenv("TF_CAL_TABLE_RUNS");
    return flag != nullptr && std::string(flag) == "1";
}

// One run: what F9 did, the installed cameras' true errors, the reference's
// centre error and the figures of the engine's last run (centre share,
// turn degrees; -1 when it did not judge).
inline std::string RunLine(const std::string& row, unsigned seed, const TableDocument& d, const Verdict& v,
                           double reference) {
    const CsgCalibrator::Precision figure =
        d.figures.empty() ? CsgCalibrator::Precision{-1.0, -1.0} : d.figures.back();
    char text[320];
    std::snprintf(text, sizeof text,
                  "run %s seed %u | installed %d asked %d wrong %d code %d | centre %.4f %% turn %.3f deg | "
                  "reference %.4f %% | figure %.4f %% %.3f deg",
                  row.c_str(), seed, v.installed ? 1 : 0, v.asked ? 1 : 0, v.wrong ? 1 : 0, v.code,
                  100.0 * v.centre, v.turn, 100.0 * reference, 100.0 * figure.centre, figure.turn);
    return text;
}

inline std::string RowName(const TableScene& scene, Focal focal, double noise, double start) {
    char text[120];
    std::snprintf(text, sizeof text, "%s %s noise %.1f start %.2f", scene.name.c_str(), FocalName(focal),
                  noise, start);
    return text;
}

// What every F9 must leave, whatever it decides: it ends in a message that
// is no question; a refusal changes nothing; an install is one undo step
// and every marker's stored residual is its reprojection error through the
// installed camera and point. Empty when all hold.
inline std::string BrokenPromise(TableDocument& d, const Verdict& v) {
    if (d.doc.prompts.texts.empty() || d.doc.prompts.questions.back())
        return "no final message";
    if (!v.installed)
        return d.doc.Actions().GetUndoCount() == 0 ? "" : "a refusal left an undo step";
    if (d.doc.Actions().GetUndoCount() != 1)
        return "an install is not one undo step";
    for (const auto& [e, stored] : v.residuals)
        if (std::isfinite(e) && std::fabs(e - stored) > 1e-6 * (1.0 + e))
            return "a stored residual is not what the installed camera gives";
    return "";
}

// Runs every seed of one row through F9 (answers yes); broken, when given,
// collects the runs that break a promise of BrokenPromise.
inline RowCounts RunRow(const TableScene& scene, Focal focal, double noise, double start, unsigned seeds,
                        unsigned firstSeed = 1, std::vector<std::string>* broken = nullptr) {
    RowCounts row;
    row.name = RowName(scene, focal, noise, start);
    row.focal = focal;
    row.noise = noise;
    row.start = start;
    for (unsigned seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        TableDocument d(scene, focal, start, noise, seed);
        d.Calibrate(CqvMessagePromptNotifier::kYes);
        const Verdict v = Judge(d);
        const double reference = ReferenceCentreError(d, focal);
        Count(row, v, seed, reference);
        if (PrintRuns())
            std::fprintf(stderr, "%s\n", RunLine(row.name, seed, d, v, reference).c_str());
        if (broken != nullptr) {
            const std::string why = BrokenPromise(d, v);
            if (!why.empty())
                broken->push_back(row.name + " seed " + std::to_string(seed) + ": " + why);
        }
    }
    return row;
}

// The targets a row misses: no wrong camera installed, asked about or not;
// no "did not converge" (17) on markers without a slip; up to 1 px, in a
// row where the reference lands within 2 % (its median run), at least 95 %
// of the runs whose reference lands within 2 % installed or asked about.
// Where the reference's median is beyond, the markers do not determine
// the cameras to 2 %, and its lucky runs are no measure of a verdict: one
// that kept them would install as many runs that are far off.
inline std::vector<std::string> MissedTargets(const TableScene& scene, const RowCounts& row) {
    std::vector<std::string> missed;
    if (row.wrong + row.askedWrong > 0)
        missed.push_back(std::to_string(row.wrong + row.askedWrong) + " wrong (" + row.firstWrong + ")");
    if (row.Refused(CsgCalibrator::kNotReprojected) > 0)
        missed.push_back(std::to_string(row.Refused(CsgCalibrator::kNotReprojected)) + " x code 17");
    if (!scene.noBaseline && row.noise <= 1.0 && row.ReferenceMedian() <= kDetermined && row.Share() < 0.95)
        missed.push_back("kept " + std::to_string(row.determinedKept) + " of " +
                         std::to_string(row.determined) + " determined");
    return missed;
}

inline std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts)
        out += (out.empty() ? "" : "; ") + t;
    return out;
}

inline std::string Line(const RowCounts& r) {
    std::string codes;
    for (const auto& [code, count] : r.refused)
        codes += " " + std::to_string(code) + ":" + std::to_string(count);
    char text[400];
    std::snprintf(text, sizeof text,
                  "%-40s runs %3d | correct %3d partial %3d asked-correct %3d | WRONG %3d asked-wrong %3d | "
                  "refused %3d [%s ] | reference %5.2f %% determined %3d kept %5.1f %% | worst centre %6.2f "
                  "%% turn %6.2f deg focal %6.2f %%",
                  r.name.c_str(), r.runs, r.correct, r.partial, r.askedCorrect, r.wrong, r.askedWrong,
                  r.runs - r.InstalledOrAsked(), codes.c_str(), 100.0 * r.ReferenceMedian(), r.determined,
                  100.0 * r.Share(), 100.0 * r.worstCentre, r.worstTurn, 100.0 * r.worstFocal);
    return text;
}

// The name of a scene and focal-setting test: "house4_14_per_photo".
inline std::string SceneTestName(const ::testing::TestParamInfo<std::tuple<int, Focal>>& info) {
    std::string name = TableScenes()[static_cast<std::size_t>(std::get<0>(info.param))].name + "_" +
                       FocalName(std::get<1>(info.param));
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

} // namespace calibration_table
