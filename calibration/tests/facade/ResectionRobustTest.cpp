// Resection of one photograph against points already placed, as the run adds
// the photographs after its initial pair: the placed points carry the
// triangulation's errors and a few of them are wrong, the markers the
// clicking's noise. A photograph with enough markers of placed points, in
// general position, is placed.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/facade/CydDCalibDriverItf_Impl.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "calibration/tests/HouseScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

using namespace house_scene;

struct Placed {
    int code = -1;
    double centre = 0.0; // share of the distance to the house's middle
    double degrees = 0.0;
    int markers = 0;
};

// Shot `shot` of the eight places, its focal length at the current estimate
// (shared by all photographs, or its own), every other point placed with
// `spread` metres of error and `wrong` of them `far` metres off.
// The eight places brought to `radius` metres of the house's middle, the
// focal length shortened to keep the house in the photographs.
Scene Closer(double radius, double focal) {
    Scene s = EightPlaceHouse();
    s.focal = focal;
    const V3 middle(2.0, 1.6, 1.5);
    for (Camera& c : s.cameras) {
        V3 d = c.centre - middle;
        d = d * (radius / std::sqrt(d.Dot(d)));
        c.centre = middle + d;
        c.rotation = LookAt(c.centre, middle);
    }
    return s;
}

Placed Resect(const Scene& scene, int shot, bool shared, double focalFactor, unsigned seed, int wrong,
              double far) {
    auto api = scene.Observe(Range(8), Range(30), 0.7, seed);
    api->m_cameraInfos[0].SetFocalLength(1, shared ? 0 : 1, scene.focal * focalFactor);
    CydDCalibDriverItf_Impl itf(api.get());
    CqvCalibDriver driver(&itf);
    driver.RebuildObservationTable();
    driver.BuildNodes();
    driver.ResetFeatureNodes();
    std::mt19937 random(seed * 7919u + static_cast<unsigned>(shot));
    std::normal_distribution<double> spread(0.0, 0.01);
    std::vector<int> seen;
    for (const auto& [id, o] : api->m_observations)
        if (o.m_positions.count(shot))
            seen.push_back(id);
    std::shuffle(seen.begin(), seen.end(), random);
    std::set<int> off(seen.begin(), seen.begin() + std::min<int>(wrong, static_cast<int>(seen.size())));
    std::uniform_real_distribution<double> direction(-1.0, 1.0);
    for (const auto& [id, o] : api->m_observations) {
        V3 p = scene.points[static_cast<std::size_t>(id)];
        p = p + V3(spread(random), spread(random), spread(random));
        if (off.count(id)) {
            V3 d(direction(random), direction(random), direction(random));
            p = p + d * (far / std::sqrt(d.Dot(d)));
        }
        driver.SetFeatureCoordinate(id, 0, p.x);
        driver.SetFeatureCoordinate(id, 1, p.y);
        driver.SetFeatureCoordinate(id, 2, p.z);
    }
    Placed out;
    out.markers = static_cast<int>(seen.size());
    out.code = driver.ResectShot(shot);
    if (out.code != 0)
        return out;
    CqvDisto1Camera camera;
    driver.GetShotCamera(shot, camera);
    const V3 c = camera.GetInverseMatrix().GetColumn(3);
    const Camera& truth = scene.cameras[static_cast<std::size_t>(shot)];
    out.centre = Distance(c, truth.centre) / Distance(truth.centre, V3(2.0, 1.6, 1.5));
    out.degrees =
        RotationAngleBetween(CqvMatrix33::FromMatrix34(camera.GetProjectionMatrix()), truth.rotation) *
        180.0 / kPi;
    return out;
}

} // namespace

// The eight places at 8.5 m (as the house scenes have them), at 6 m and at
// 4.5 m, where scaled orthography settles on no sample of six and a few
// wrong positions once turned shots by up to 147 degrees or left them out
// (code 4); the focal length shared by the photographs or each its own, at
// its current value. Every photograph with twelve markers or more, two or
// three of their positions wrong, is placed within 2 % of its distance.
TEST(ResectionRobust, PhotographsWithSomeWrongPositionsArePlaced) {
    struct Row {
        double radius;
        int wrong;
    } rows[] = {{8.5, 0}, {8.5, 3}, {6.0, 0}, {6.0, 2}, {6.0, 3}, {4.5, 2}, {4.5, 3}};
    for (const Row& row : rows)
        for (bool shared : {true, false}) {
            const Scene scene =
                row.radius > 8.0 ? EightPlaceHouse() : Closer(row.radius, 1450.0 * row.radius / 9.0);
            int placed = 0, runs = 0;
            double worst = 0.0, worstDegrees = 0.0;
            for (int shot = 0; shot < 8; ++shot)
                for (unsigned seed = 1; seed <= 4; ++seed) {
                    const Placed p = Resect(scene, shot, shared, 1.0, seed, row.wrong, 0.5);
                    if (p.markers < 12)
                        continue;
                    SCOPED_TRACE("radius " + std::to_string(row.radius) + ", " + std::to_string(row.wrong) +
                                 " wrong, shared " + std::to_string(shared) + ", shot " +
                                 std::to_string(shot) + ", seed " + std::to_string(seed));
                    ++runs;
                    EXPECT_EQ(p.code, 0);
                    if (p.code != 0)
                        continue;
                    ++placed;
                    worst = std::max(worst, p.centre);
                    worstDegrees = std::max(worstDegrees, p.degrees);
                    EXPECT_LT(p.centre, 0.02);
                    EXPECT_LT(p.degrees, 1.5);
                }
            std::printf(
                "radius %.1f m, %d wrong, focal %s: %d of %d placed, worst centre %.2f %%, %.2f deg\n",
                row.radius, row.wrong, shared ? "shared" : "its own", placed, runs, 100.0 * worst,
                worstDegrees);
            EXPECT_GE(runs, 8);
        }
}
