// The calibration table: synthetic photographs of a house written into a
// document the way the load-images wizard and the marker tool write them
// (one camera device, its focal length shared or one per photograph, a
// locator with a marker per corner seen), calibrated by the F9 command with
// every question answered yes, and the installed cameras judged against the
// truth after the best similarity. A row is one scene, one focal setting,
// one noise and one start focal; its seeds draw the marker noise.
//
// TF_CAL_TABLE_SEEDS sets the seeds of a row (the caller's count when unset),
// TF_CAL_TABLE_ROWS keeps only the rows whose name holds that text.
#pragma once

#include "CalibrationDocument.h"

#include "calibration/engine/SimilarityTransform.h"
#include "database/CqvCamera.h"
#include "kernel/CqvMessagePromptNotifier.h"
#include "scene/kernel/CsgCalibrator.h"

// The house scenes read no fixture file.
#ifndef TF_TEST_DATA_DIR
#define TF_TEST_DATA_DIR ""
#define CALIBRATION_TABLE_DATA_DIR_SET
#endif
#include "calibration/tests/HouseScene.h"
#ifdef CALIBRATION_TABLE_DATA_DIR_SET
#undef TF_TEST_DATA_DIR
#undef CALIBRATION_TABLE_DATA_DIR_SET
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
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
};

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

// Three photographs 1.4 and 1.7 m apart, 9 m before the house's front, of
// count points on its front wall and roof.
inline TableScene CloseTrio(int count) {
    house_scene::Scene s;
    s.width = 1600;
    s.height = 1200;
    s.focal = 1450.0;
    s.house = house_scene::House{4.0, 2.5, 3.0, 3.5};
    const V3 target(2.0, 1.6, 1.5);
    for (const V3& eye : {V3(0.6, 1.5, -9.0), V3(2.0, 1.8, -9.2), V3(3.7, 1.6, -8.9)})
        s.cameras.push_back({eye, house_scene::LookAt(eye, target)});
    AddFrontPoints(s, count, 20261229u);
    return TableScene{"trio-" + std::to_string(count), s, house_scene::Range(3), house_scene::Range(count), false};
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
    const int front = count * 6 / 10;
    AddFrontPoints(s, front, 20261230u);
    std::mt19937 random(20261231u);
    std::uniform_real_distribution<double> across(-5.0, 9.0), depth(-6.0, -0.5);
    for (int i = front; i < count; ++i)
        s.points.emplace_back(across(random), 0.0, depth(random));
    return TableScene{"pan-" + std::to_string(count), s, house_scene::Range(5), house_scene::Range(count), true};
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
            CloseTrio(185),
            CloseTrio(220),
            TripodPan(220)};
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

// The calibrator the kernel builds, keeping the code of every run it makes.
class RecordingCalibrator : public CsgCalibrator {
public:
    explicit RecordingCalibrator(std::vector<std::int32_t>* codes) : m_codes(codes) {}
    std::int32_t Calibrate(Points* points, Cameras* cameras, Residuals* residuals, CydDQualityReport* quality,
                           CqvDatabase* database, double focalFactor, bool useConstraints) override {
        const std::int32_t code = CsgCalibrator::Calibrate(points, cameras, residuals, quality, database,
                                                          focalFactor, useConstraints);
        if (points != nullptr || cameras != nullptr || residuals != nullptr)
            m_codes->push_back(code);
        return code;
    }

private:
    std::vector<std::int32_t>* m_codes;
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
                const double dx = error(random), dy = error(random);
                doc.SetMarker(shots[k], locator, pixel.x + dx, pixel.y + dy);
            }
        }
        doc.Database().GetMarkerDatabase().Sort();
        doc.kernel.SetCalibratorFactory([this] { return std::make_unique<RecordingCalibrator>(&codes); });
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
    // RMS of the markers reprojected through what is installed.
    double rms = 0.0;
    std::string message;
};

inline constexpr double kWrongCentre = 0.05;
inline constexpr double kWrongTurnDegrees = 2.0;

inline Verdict Judge(TableDocument& d) {
    Verdict v;
    const TableScene& scene = d.Scene();
    const house_scene::Scene& t = scene.truth;
    for (std::size_t i = 0; i < d.doc.prompts.texts.size(); ++i) {
        v.asked = v.asked || d.doc.prompts.questions[i];
        v.message += (i > 0 ? " | " : "") + d.doc.prompts.texts[i];
    }
    v.code = d.codes.empty() ? -1 : d.codes.back();
    std::vector<V3> solved, truth;
    std::vector<CqvCameraParameters> cameras;
    std::vector<int> truthShot;
    for (std::size_t k = 0; k < d.shots.size(); ++k) {
        CqvCamera& camera = d.doc.Shot(d.shots[k]).GetCamera();
        CqvCameraParameters p;
        if (!camera.IsCalibrated() || !camera.GetParameters(p, -1))
            continue;
        cameras.push_back(p);
        truthShot.push_back(scene.shots[k]);
        solved.push_back(p.m_position);
        truth.push_back(t.cameras[static_cast<std::size_t>(scene.shots[k])].centre);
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
        solved.push_back(x);
        truth.push_back(t.points[static_cast<std::size_t>(scene.corners[j])]);
        for (std::size_t k = 0; k < d.shots.size(); ++k) {
            CqvCamera& camera = d.doc.Shot(d.shots[k]).GetCamera();
            CqvCameraParameters p;
            const CqvMarker* m = d.doc.Marker(d.shots[k], d.locators[j]);
            if (m == nullptr || !camera.IsCalibrated() || !camera.GetParameters(p, -1))
                continue;
            const double e = CsgCalibrator::ReprojectionError(p, x, V2(m->x, m->y));
            if (!std::isfinite(e)) {
                v.wrong = true;
                continue;
            }
            squares += e * e;
            ++n;
        }
    }
    v.rms = n > 0 ? std::sqrt(squares / n) : 0.0;
    double size = 0.0;
    for (int a : scene.shots)
        for (int b : scene.shots)
            size = std::max(size, Distance(t.cameras[static_cast<std::size_t>(a)].centre,
                                           t.cameras[static_cast<std::size_t>(b)].centre));
    double s16[16];
    if (solved.size() < 3 || !(size > 0.0) || !EstimateSimilarityTransform(solved, truth, s16)) {
        v.wrong = true;
        v.centre = v.turn = v.focal = std::numeric_limits<double>::infinity();
        return v;
    }
    const CqvMatrix33 sr(s16[0], s16[1], s16[2], s16[4], s16[5], s16[6], s16[8], s16[9], s16[10]);
    const double det = Determinant3x3(sr);
    if (!(det > 0.0)) {
        v.wrong = true;
        v.centre = v.turn = v.focal = std::numeric_limits<double>::infinity();
        return v;
    }
    const double scale = std::cbrt(det);
    const CqvMatrix33 r(sr.a00 / scale, sr.a01 / scale, sr.a02 / scale, sr.a10 / scale, sr.a11 / scale,
                        sr.a12 / scale, sr.a20 / scale, sr.a21 / scale, sr.a22 / scale);
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        const V3 mapped = sr.Transform(solved[i]) + V3(s16[3], s16[7], s16[11]);
        v.centre = std::max(v.centre, Distance(mapped, truth[i]) / size);
        const CqvMatrix33 turned = Matrix33Of(cameras[i].m_rotation.data()) * Transpose3x3(r);
        v.turn = std::max(v.turn, RotationAngleBetween(
                                      turned, t.cameras[static_cast<std::size_t>(truthShot[i])].rotation) *
                                      180.0 / house_scene::kPi);
        v.focal = std::max(v.focal, std::fabs(cameras[i].m_focal / t.focal - 1.0));
    }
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

    int Asked() const { return askedCorrect + askedWrong; }
    int InstalledOrAsked() const { return correct + partial + Asked() + wrong; }
    double Share() const { return runs > 0 ? static_cast<double>(InstalledOrAsked()) / runs : 0.0; }
    int Refused(std::int32_t code) const {
        const auto it = refused.find(code);
        return it == refused.end() ? 0 : it->second;
    }
};

inline void Count(RowCounts& row, const Verdict& v, unsigned seed) {
    ++row.runs;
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

inline std::string RowName(const TableScene& scene, Focal focal, double noise, double start) {
    char text[120];
    std::snprintf(text, sizeof text, "%s %s noise %.1f start %.2f", scene.name.c_str(), FocalName(focal), noise,
                  start);
    return text;
}

// Runs every seed of one row through F9 (answers yes).
inline RowCounts RunRow(const TableScene& scene, Focal focal, double noise, double start, unsigned seeds,
                        unsigned firstSeed = 1) {
    RowCounts row;
    row.name = RowName(scene, focal, noise, start);
    row.focal = focal;
    row.noise = noise;
    row.start = start;
    for (unsigned seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        TableDocument d(scene, focal, start, noise, seed);
        d.Calibrate(CqvMessagePromptNotifier::kYes);
        Count(row, Judge(d), seed);
    }
    return row;
}

inline std::string Line(const RowCounts& r) {
    std::string codes;
    for (const auto& [code, count] : r.refused)
        codes += " " + std::to_string(code) + ":" + std::to_string(count);
    char text[400];
    std::snprintf(text, sizeof text,
                  "%-40s runs %3d | correct %3d partial %3d asked-correct %3d | WRONG %3d asked-wrong %3d | "
                  "refused %3d [%s ] | share %5.1f %% | worst centre %6.2f %% turn %6.2f deg focal %6.2f %%",
                  r.name.c_str(), r.runs, r.correct, r.partial, r.askedCorrect, r.wrong, r.askedWrong,
                  r.runs - r.InstalledOrAsked(), codes.c_str(), 100.0 * r.Share(), 100.0 * r.worstCentre,
                  r.worstTurn, 100.0 * r.worstFocal);
    return text;
}

} // namespace calibration_table
