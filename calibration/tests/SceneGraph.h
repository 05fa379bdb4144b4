// A synthetic scene as the engine's graph holds it: one shot node per shot
// (pixel scale 1, every parameter its own scalar leaf, rotation kind 0), one
// 3-D point per marker, and the observation table of the scene.
#pragma once

#include "calibration/graph/nodes/CqvENodeCompositeMap.h"
#include "calibration/graph/residuals/CqvObservationTable.h"
#include "calibration/tests/GraphTestSupport.h"
#include "calibration/tests/SyntheticScene.h"

#include <memory>
#include <set>

// Builds the node graph of a whole scene directly, without an engine, and sets it to the true
// values. Shots and markers hang in two maps under their index in the scene's vectors, which is
// also how the observation table refers to them. The noisy flag changes the table only; the nodes
// hold the truth either way. The id sets repeat the keys of the two maps for callers that need to
// list them.
class SceneGraph {
public:
    SceneGraph(const SyntheticScene& scene, bool noisy)
        : m_device(V2(scene.width, scene.height), V2(0.0, 0.0), scene.width, scene.height),
          shots(new CqvENodeCompositeMap()), features(new CqvENodeCompositeMap()) {
        // Each map is made its own father here, and the destructor takes that link away again, so
        // the two pairs of calls have to stay matched.
        shots->AddFather(shots);
        features->AddFather(features);
        for (std::size_t i = 0; i < scene.shots.size(); ++i) {
            auto* shot = new CqvNodeShot(0, static_cast<int>(i));
            shot->SetScanDevice(&m_device);
            // The setters below write into the parameters given here, so this call comes first.
            GiveScalarParameters(shot, 0, false);
            SetVector(CenterOf(shot), scene.shots[i].centre);
            RotationOf(shot)->ApplyRotation(CqvEMatrixRot3(scene.shots[i].rotation));
            SetVector(PrincipalPointOf(shot), V2(scene.cx, scene.cy));
            ScalarOf(shot, CqvENodeCamera::kAspectRatio)->SetData(scene.aspect);
            ScalarOf(shot, CqvENodeCamera::kFocalLength)->SetData(scene.focal);
            ScalarOf(shot, CqvENodeCamera::kDistortion)->SetData(scene.k1);
            shots->SetSon(static_cast<int>(i), shot);
            shotIds.insert(static_cast<int>(i));
        }
        // Every marker gets a node, even one that no shot observes.
        for (std::size_t i = 0; i < scene.points.size(); ++i) {
            auto* point = new Point3Node(true);
            SetVector(point, scene.points[i]);
            features->SetSon(static_cast<int>(i), point);
            featureIds.insert(static_cast<int>(i));
        }
        for (const auto& o : scene.observations)
            table.AddObservation(o.shot, o.point, noisy ? o.noisy : o.exact);
    }
    ~SceneGraph() {
        shots->RemoveFather(shots);
        features->RemoveFather(features);
    }
    // A copy would share the two maps, and both destructors would then remove the same father
    // link.
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    // The cast gives null when the son is a node of another type.
    CqvNodeShot* Shot(int id) const { return dynamic_cast<CqvNodeShot*>(shots->GetSon(id)); }
    Point3Node* Point(int id) const { return dynamic_cast<Point3Node*>(features->GetSon(id)); }

private:
    // The shot nodes keep this address. As a member, the device is still alive while the
    // destructor body releases the maps.
    FakeScanDevice m_device;

public:
    CqvENodeCompositeMap* shots;
    CqvENodeCompositeMap* features;
    CqvObservationTable table;
    std::set<int> shotIds;
    std::set<int> featureIds;
};
