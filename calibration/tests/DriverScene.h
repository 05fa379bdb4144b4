// A synthetic scene handed to a calibration driver through the facade's own
// containers: every shot a still photograph of one camera information, every
// marker observed exactly. The interface records every progress report and
// answers from a queue (true when it is empty); it lets features be released
// when allowRemoval is set.
#pragma once

#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/CqvMapMapFuncObject.h"
#include "calibration/engine/ObservationResiduals.h"
#include "calibration/facade/CydDCalibDriverItf_Impl.h"
#include "calibration/facade/CydDTrack3DApi.h"
#include "calibration/graph/nodes/CqvEDataArrayInterface.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "calibration/tests/LinearTestSupport.h"
#include "calibration/tests/SyntheticScene.h"
#include "foundation/geometry/RotationParameters.h"

#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

class RecordingItf : public CydDCalibDriverItf_Impl {
public:
    using CydDCalibDriverItf_Impl::CydDCalibDriverItf_Impl;
    bool ReportProgress(const CqvCalibProgress* progress) override {
        // Stored by value before the answer is chosen, so a report answered with false is recorded
        // too. The pointer is dereferenced unchecked and must not be null.
        records.push_back(*progress);
        if (answers.empty())
            return true;
        // Copied out before the pop, which destroys the element. With answers {true, false} the
        // second report gets false, the third and later ones true.
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The facade never lets a feature go; tests of the release paths do.
    bool CanRemovePoint(int point) const override {
        // When allowRemoval is set, the base class is not asked at all.
        return allowRemoval || CydDCalibDriverItf_Impl::CanRemovePoint(point);
    }
    void OnPointRemoved(int point) override {
        // Noted before the base class handles it, so the ids stand in the order of release,
        // repeats included.
        removed.push_back(point);
        CydDCalibDriverItf_Impl::OnPointRemoved(point);
    }
    std::vector<CqvCalibProgress> records;
    std::deque<bool> answers;
    bool allowRemoval = false;
    std::vector<int> removed;
};

// Camera information states: 0 known, 1 estimated, 2 not given.
struct CameraStates {
    // Each state and its flag become the first two arguments of the matching setter on the camera
    // information; a default CameraStates therefore marks every parameter as known.
    int focal = 0, focalFlag = 0;
    int principal = 0, principalFlag = 0;
    int aspect = 0, aspectFlag = 0;
    int distortion = 0, distortionFlag = 0;
};

// The constructor only fills the facade. A test then calls Build, may put shots and features at
// their true values, and reads residuals or cameras back from the driver. Shot and feature ids are
// indices into scene.shots and scene.points.
class DriverScene {
public:
    // withoutDistortion: the markers as a camera without distortion sees them.
    explicit DriverScene(const char* name, CameraStates states = CameraStates(), bool sequence = false,
                         bool withoutDistortion = false)
        : scene(SyntheticScene::Load(name)) {
        // Has to come before the facade is filled, since both the pixels and k1 are handed over
        // below. k1 is cleared after the loop, so every conversion still runs with the loaded
        // value.
        if (withoutDistortion) {
            for (auto& o : scene.observations)
                o.exact = scene.UndistortedPixel(o.exact);
            scene.k1 = 0.0;
        }
        CydDCameraInfo& info = facade.m_cameraInfos[0];
        // Focal lengths in pixels over a film back as wide as the image: the
        // shots hold them in image widths.
        info.m_filmBackWidth = scene.width;
        info.SetImageWidth(scene.width);
        info.SetImageHeight(scene.height);
        info.SetFocalLength(states.focal, states.focalFlag, scene.focal);
        // The principal point is given as a fraction of the image size: 320.0 in an image 640 wide
        // becomes 0.5.
        info.SetPrincipalPoint(states.principal, states.principalFlag, scene.cx / scene.width,
                               scene.cy / scene.height);
        info.SetPixelAspect(states.aspect, states.aspectFlag, scene.aspect);
        info.SetDistortion(states.distortion, states.distortionFlag, scene.k1);
        const int shotCount = static_cast<int>(scene.shots.size());
        // One sequence of every frame, or one still photograph per shot.
        for (int i = 0; i < (sequence ? 1 : shotCount); ++i) {
            // Sequence ids start at 10 while shot ids start at 0, so the two cannot be mixed up
            // unnoticed in a small scene. Three shots give stills 10, 11 and 12 of one frame each,
            // or sequence 10 of three frames; the shots are 0 to 2 either way.
            CydDImgSeqInfo& s = facade.m_sequences[10 + i];
            s.m_frameCount = sequence ? shotCount : 1;
            s.m_cameraInfoId = 0;
            s.m_imageWidth = scene.width;
            s.m_imageHeight = scene.height;
            facade.m_sequenceOrder.push_back(10 + i);
        }
        for (int i = 0; i < shotCount; ++i)
            facade.m_calibrationShots.insert(i);
        for (const auto& o : scene.observations) {
            // The first observation of a point creates its entry; a point that no shot sees gets
            // none.
            CydDPointObservations& p = facade.m_observations[o.point];
            p.m_positions[o.shot] = o.exact;
            p.m_computed = true;
            p.m_observed = true;
        }
    }
    // itf points to this object's facade and driver to its itf, so a member by member copy would
    // still refer to the source object.
    DriverScene(const DriverScene&) = delete;
    DriverScene& operator=(const DriverScene&) = delete;

    // Observation table, shot nodes and empty feature nodes.
    void Build() {
        // Left out of the constructor, so a test can still edit the facade's observations before
        // the table is built from them.
        driver.RebuildObservationTable();
        driver.BuildNodes();
        driver.ResetFeatureNodes();
    }
    void SetShotTruth(int shot) {
        const SyntheticShot& s = scene.shots.at(static_cast<std::size_t>(shot));
        const double centre[3] = {s.centre.x, s.centre.y, s.centre.z};
        CqvVect3<double> v;
        // The shot takes its rotation as three parameters, not as nine matrix entries.
        RotationToParameters(0, s.rotation, v);
        const double rv[3] = {v.x, v.y, v.z};
        driver.SetShotParameter(shot, CqvENodeCamera::kOpticalCenter, centre);
        driver.SetShotParameter(shot, CqvENodeCamera::kRotation, rv);
    }
    void SetFeatureTruth(int id) {
        // at() throws for an id outside the scene instead of reading past the end.
        const CqvVect3<double>& p = scene.points.at(static_cast<std::size_t>(id));
        driver.SetFeatureCoordinate(id, 0, p.x);
        driver.SetFeatureCoordinate(id, 1, p.y);
        driver.SetFeatureCoordinate(id, 2, p.z);
    }
    void SetAllTruth() {
        for (std::size_t i = 0; i < scene.shots.size(); ++i)
            SetShotTruth(static_cast<int>(i));
        for (std::size_t i = 0; i < scene.points.size(); ++i)
            SetFeatureTruth(static_cast<int>(i));
    }
    std::set<int> AllShots() const {
        std::set<int> ids;
        for (std::size_t i = 0; i < scene.shots.size(); ++i)
            ids.insert(static_cast<int>(i));
        return ids;
    }
    // Counts every scene point, so the set can hold ids without a single observation.
    std::set<int> AllFeatures() const {
        std::set<int> ids;
        for (std::size_t i = 0; i < scene.points.size(); ++i)
            ids.insert(static_cast<int>(i));
        return ids;
    }
    double MeanResidualOf(const std::set<int>& shots, const std::set<int>& features) {
        // Dereferences the driver's tables, so they must exist by now.
        return MeanResidual(*driver.m_observations, *driver.m_shots, *driver.m_features, shots, features);
    }
    // Every residual vector of the chosen observations, by (feature, shot).
    std::map<std::pair<int, int>, std::vector<double>> Residuals(const std::set<int>& shots,
                                                                 const std::set<int>& features) {
        class Collector : public CqvMapMapFuncObject<int, int, CqvENode*> {
        public:
            int Apply(const int& feature, const int& shot, CqvENode* const& node) override {
                // Evaluated first, so that the values copied below belong to the current
                // parameters.
                node->Evaluate();
                // A node without this interface leaves no entry in the result, not an empty
                // vector.
                if (const auto* values = dynamic_cast<const CqvEDataArrayInterface*>(node)) {
                    std::vector<double>& v = residuals[{feature, shot}];
                    // CopyToArray writes into raw memory, so the vector needs its full size
                    // beforehand.
                    v.resize(static_cast<std::size_t>(values->GetDataSize()));
                    values->CopyToArray(v.data(), 0);
                }
                // The numbers are already copied out, and node is not touched after this call.
                node->RemoveFather(node);
                return 0;
            }
            std::map<std::pair<int, int>, std::vector<double>> residuals;
        } collector;
        ForEachObservation(*driver.m_observations, *driver.m_shots, *driver.m_features, shots, features,
                           collector);
        return collector.residuals;
    }
    CqvVect3<double> FeaturePosition(int id) {
        // An id for which the driver writes nothing comes back as the origin.
        double p[3] = {0.0, 0.0, 0.0};
        driver.GetFeaturePoint(id, p);
        return CqvVect3<double>(p[0], p[1], p[2]);
    }
    CqvDisto1Camera Camera(int shot) {
        CqvDisto1Camera camera;
        driver.GetShotCamera(shot, camera);
        return camera;
    }
    // The inverse takes camera coordinates to the world, so its last column is the image of the
    // camera's origin. With no rotation and centre (1, 2, 3), the projection's translation is (-1,
    // -2, -3) and this column is (1, 2, 3).
    CqvVect3<double> Centre(int shot) { return Camera(shot).GetInverseMatrix().GetColumn(3); }
    CqvMatrix33 Rotation(int shot) { return CqvMatrix33::FromMatrix34(Camera(shot).GetProjectionMatrix()); }

    // Declaration order matters: itf takes the address of facade, driver that of itf, and
    // destruction runs in reverse, so neither outlives what it points to.
    SyntheticScene scene;
    CydDTrack3DApi facade;
    RecordingItf itf{&facade};
    CqvCalibDriver driver{&itf};
};
