// A calibration engine over the listed shots of a synthetic scene, all
// sharing the first one's intrinsic values, with every marker they see.
#pragma once

#include "calibration/engine/CqvCalibEngine.h"
#include "calibration/graph/residuals/CqvENodeCamera.h"
#include "calibration/graph/residuals/CqvObservationTable.h"
#include "calibration/tests/GraphTestSupport.h"
#include "calibration/tests/LinearTestSupport.h"
#include "foundation/geometry/RotationParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

// Sets up a calibration engine whose shots and markers start at the true values, so that a test
// can move them away and compare what comes back. The constructor fills the observation table
// first, then makes and sets the shot nodes, and last creates the markers and gives them their
// coordinates. Perturb starts from the scene's truth again and writes through the same setters.
// The engine works on the device and table held in this object, so the object has to stay in place
// while it is used.
class SceneEngineBase : public CqvCalibEngine {
public:
    // The listed shots of the scene, all sharing the first one's intrinsic
    // values, and every marker they see, at the truth.
    SceneEngineBase(const SyntheticScene& scene, const std::vector<int>& shotList, bool noisy)
        : device(V2(scene.width, scene.height), V2(0.0, 0.0), scene.width, scene.height) {
        // Observations of shots outside the list are left out. A shot listed twice would have its
        // observations added twice, so the list should hold each shot once.
        for (const auto& o : scene.observations)
            for (int s : shotList)
                if (o.shot == s)
                    table.AddObservation(o.shot, o.point, noisy ? o.noisy : o.exact);
        m_observations = &table;
        // The list must not be empty, since front() has no element to return then.
        const int first = shotList.front();
        for (int s : shotList) {
            // With the list {3, 5, 7}, shot 3 gets -1 and shots 5 and 7 get 3. The loop order
            // ensures that the first shot is made before another names it as its source.
            const int source = s == first ? -1 : first;
            EXPECT_TRUE(MakeShotNode(s, &device, -1, -1, source, source, source, source));
            const SyntheticShot& truth = scene.shots[static_cast<std::size_t>(s)];
            SetPose(s, truth.centre, truth.rotation);
            const double principal[2] = {scene.cx, scene.cy};
            SetShotParameter(s, CqvENodeCamera::kPrincipalPoint, principal);
            SetShotParameter(s, CqvENodeCamera::kFocalLength, &scene.focal);
            SetShotParameter(s, CqvENodeCamera::kAspectRatio, &scene.aspect);
            SetShotParameter(s, CqvENodeCamera::kDistortion, &scene.k1);
            shots.insert(s);
        }
        SyncFeatureNodes();
        CollectFeatureIds(features);
        // A marker's id is its index in scene.points, and the pointer step reads x, y and z as
        // three doubles in a row.
        for (int id : features)
            for (int i = 0; i < 3; ++i)
                SetFeatureCoordinate(id, i, (&scene.points[static_cast<std::size_t>(id)].x)[i]);
    }
    void SetPose(int shot, const V3& centre, const CqvMatrix33& rotation) {
        const double c[3] = {centre.x, centre.y, centre.z};
        SetShotParameter(shot, CqvENodeCamera::kOpticalCenter, c);
        CqvVect3<double> v;
        RotationToParameters(0, rotation, v);
        const double rv[3] = {v.x, v.y, v.z};
        SetShotParameter(shot, CqvENodeCamera::kRotation, rv);
    }
    // Every free shot 5 degrees off, the focal length 5 % off, the points 2 % off.
    void Perturb(const SyntheticScene& scene, int heldShot) {
        for (int s : shots) {
            if (s == heldShot)
                continue;
            const SyntheticShot& truth = scene.shots[static_cast<std::size_t>(s)];
            // The axis depends on the shot, so the errors differ from shot to shot: shot 2 turns
            // about (2.3, 1, -0.5). RotationAbout normalises it, so the angle stays 5 degrees.
            const CqvMatrix33 off =
                RotationAbout(V3(0.3 + s, 1.0, -0.5), 5.0 * M_PI / 180.0) * truth.rotation;
            SetPose(s, truth.centre + V3(0.05, -0.03, 0.02), off);
        }
        const double focal = scene.focal * 1.05;
        SetShotParameter(*shots.begin(), CqvENodeCamera::kFocalLength, &focal);
        // Scaling the truth and not the current value keeps repeated calls from adding up. A
        // marker at (2, 0, 1) goes to (2.04, 0, 1.02), and one at the origin does not move.
        for (int id : features)
            for (int i = 0; i < 3; ++i)
                SetFeatureCoordinate(id, i, 1.02 * (&scene.points[static_cast<std::size_t>(id)].x)[i]);
    }
    bool ReportCount(int, int) override { return true; }

    FakeScanDevice device;
    CqvObservationTable table;
    std::set<int> shots, features;
};
