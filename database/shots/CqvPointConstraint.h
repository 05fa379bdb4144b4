// A constraint on a list of locators: a right angle (kind 1, three locators in
// the order picked), a shared coordinate (kind 3, any number of locators on the
// plane normal to one axis) or a survey point (kind 4, one locator at a
// surveyed position). Kinds 0 and 2 are undefined.
#pragma once

#include "database/shots/CqvGeometricConstraint.h"
#include "foundation/geometry/CqvPlane3D.h"
#include "foundation/geometry/CqvVect3.h"

#include <memory>
#include <utility>
#include <vector>

class CqvPointConstraint : public CqvGeometricConstraint {
public:
    static constexpr int kRightAngle = 1;
    static constexpr int kSharedCoordinate = 3;
    static constexpr int kSurveyPoint = 4;

    explicit CqvPointConstraint(int kind);
    CqvPointConstraint(const CqvPointConstraint&) = delete;
    CqvPointConstraint& operator=(const CqvPointConstraint&) = delete;
    ~CqvPointConstraint() override;

    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }

    // 1 X, 2 Y, 3 Z.
    int GetAxis() const { return m_axis; }
    // Stores the axis and the shared value, and makes the plane through the
    // origin normal to the axis (Z for any axis other than 1 and 2).
    void SetAxis(int axis, double value);
    // None until SetAxis.
    const CqvPlane3D* GetPlane() const { return m_plane.get(); }
    double GetValue() const { return m_value; }

    // Radians.
    void SetAngle(double angle) { m_angle = angle; }
    double GetAngle() const { return m_angle; }

    const std::vector<int>& GetLocatorIds() const { return m_locatorIds; }
    void AddLocatorId(int id) { m_locatorIds.push_back(id); }
    void SetLocatorIds(std::vector<int> ids) { m_locatorIds = std::move(ids); }
    bool HasLocator(int id) const;

    void SetSurveyPoint(double x, double y, double z) { m_surveyPoint = CqvVect3<double>(x, y, z); }
    const CqvVect3<double>& GetSurveyPoint() const { return m_surveyPoint; }

private:
    int m_kind;
    int m_axis = 0;
    std::vector<int> m_locatorIds;
    double m_angle = 0.0;
    std::unique_ptr<CqvPlane3D> m_plane;
    double m_value = 0.0;
    CqvVect3<double> m_surveyPoint;
};
