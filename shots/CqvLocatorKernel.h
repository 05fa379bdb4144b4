// The locator sub-kernel: locators (3-D points of the document), their
// markers in shots and the point constraints between them. It serves the
// locator block of data ids to the property pages and dialogs, and changes
// locators, markers and constraints only through undoable actions, mostly in
// a named group. After a marker change it re-runs the calibration or
// re-triangulates the locator from the calibrated shots, so the scene
// follows the markers at once.
//
// Data ids 21000003-21000019 (values only).
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/text/CqvString.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"
#include "kernel/kernels/CqvSubKernel.h"
#include "shots/CqvMarkerTransfer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>

class CqvDataControl;
class CqvMarker;
class CqvPointConstraint;
class CsgKernel;
class CsgLocator;

class CqvLocatorKernel : public CqvSubKernel {
public:
    static constexpr std::int32_t kMarkerXYId = 21000003;
    static constexpr std::int32_t kMeanResidualId = 21000004;
    static constexpr std::int32_t kResidualId = 21000005;
    static constexpr std::int32_t kCurrentShotId = 21000006;
    static constexpr std::int32_t kShotListId = 21000007;
    static constexpr std::int32_t kCalibrationLocatorId = 21000008;
    static constexpr std::int32_t kRecalibrateId = 21000009;
    static constexpr std::int32_t kShareAxisId = 21000010;
    static constexpr std::int32_t kShareAxisListId = 21000011;
    static constexpr std::int32_t kValue12Id = 21000012;
    static constexpr std::int32_t kConstraintNameId = 21000013;
    static constexpr std::int32_t kConstraintKindId = 21000014;
    static constexpr std::int32_t kSurveyXId = 21000015;
    static constexpr std::int32_t kSurveyZId = 21000017;
    static constexpr std::int32_t kConstraintRowId = 21000018;
    static constexpr std::int32_t kConstraintLocatorsId = 21000019;
    static constexpr int kMarkerLayer = 4;
    static constexpr int kMarkerFrame = 0;

    CqvLocatorKernel() = default;
    ~CqvLocatorKernel() override;

    void RegisterIds() override;
    void SetValue(CqvDataControl& request) override;
    void GetValue(CqvDataControl& request) override;
    // The kernel has no action ids.
    void SetActionValue(CqvDataControl& request) override;
    void GetActionValue(CqvDataControl& request) override;

    void SetSceneKernel(CsgKernel* sceneKernel) { m_sceneKernel = sceneKernel; }
    CsgKernel* GetSceneKernel() const { return m_sceneKernel; }
    // The whole calibration run after a calibration marker changed: the scene
    // kernel's quiet calibration unless another run is installed here.
    void SetCalibrator(std::function<void()> calibrate) { m_calibrate = std::move(calibrate); }

    // Constraints.
    std::int32_t AddGeometricConstraint(CqvPointConstraint* constraint);
    std::int32_t InsertPointConstraint(CqvPointConstraint* constraint, std::int32_t id);
    void DeleteGeometricConstraint(std::int32_t id, bool recalibrate);
    // The caller owns the result; null when the id holds no constraint.
    CqvPointConstraint* RemovePointConstraint(std::int32_t id);
    void FindRightAngleConstraints(const std::set<std::int32_t>& locatorIds, std::set<std::int32_t>& out);
    static CqvString GetConstraintKindText(const CqvPointConstraint& constraint);

    // Locators and markers.
    CsgLocator* GetLocator(std::int32_t entityId);
    CqvMarker* GetMarker(std::int32_t shotId, std::int32_t entityId);
    std::int32_t AddLocator(const CqvVect3<double>& position);
    std::int32_t AddLocatorWithMarker(const CqvVect2<double>& position, std::int32_t shotId,
                                      bool calibration);
    // The matches map shot indexes to integer pixel positions.
    void AddLocatorFromMarkers(const CqvVect2<double>& position, std::int32_t shotId,
                               const std::map<int, CqvVect2<int>>& matches);
    void AddMarker(const CqvVect2<double>& position, std::int32_t shotId, std::int32_t entityId);
    void MoveMarker(const CqvVect2<double>& position, std::int32_t shotId, std::int32_t entityId);
    // Answers the old position; (0, 0) when there is no such marker.
    CqvVect2<double> SetMarkerPosition(const CqvVect2<double>& position, std::int32_t shotId,
                                       std::int32_t entityId);
    void DeleteMarkers(const CqvCollection<CsgLocator*>& locators, std::int32_t shotId);
    void DeleteSelectedMarkers(const CqvCollection<CsgLocator*>& locators);
    std::int32_t InsertLocator(CsgLocator* locator, bool select, bool recursive, std::int32_t id);
    // Finds the marker of the current shot in the other shots of the map.
    void TransferMarkers(int currentShot, const CqvVect2<double>& position,
                         const CqvMarkerTransfer::ShotMap& shots, CqvMarkerTransfer::MatchMap& out);

    // Re-triangulates the locator from the calibrated shots that hold its
    // markers; false, and nothing changed, when that is not possible.
    bool Retriangulate(std::int32_t entityId);

    static std::int32_t ShotIdFromIndex(int index) { return (1 << 24) | (index & 0xFFFFFF); }

    std::int32_t GetCurrentShot() const { return m_currentShot; }
    bool GetRecalibrate() const { return m_recalibrate; }

private:
    // The selected locator: exactly one selected entity, and it is a locator.
    CsgLocator* SelectedLocator();
    CqvPointConstraint* SelectedConstraint();
    bool ProgressiveCalibration();
    bool ShotIsCalibrated(std::int32_t shotId);
    void RunCalibration();
    void InvalidateCalibration();
    void GetLocatorValue(CqvDataControl& request, CsgLocator* locator);

    CsgKernel* m_sceneKernel = nullptr;
    std::function<void()> m_calibrate;
    std::int32_t m_currentShot = -1;
    double m_value12 = 0.0;
    std::intptr_t m_shareAxis = 0;
    bool m_recalibrate = false;
    double m_survey[3] = {0.0, 0.0, 0.0};
};
