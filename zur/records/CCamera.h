// A perspective view of a scene: a name, a position, a target, three further
// vectors, a flags word (bit 0 the current view), an angle and a focal value.
#pragma once

#include <string>

#include "zur/records/CCameraData.h"
#include "zur/base/CPlxGenericList.h"
#include "zur/base/Vector3D.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CCamera;
using CCameraList = CPlxGenericList<CCamera>;

class CCamera {
public:
    // The owner list (may be null) leads to the manager for the focal clamp.
    explicit CCamera(CCameraList* owner = nullptr);
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    // Never null.
    virtual const char* getName();
    virtual void setName(const char* name);
    virtual const Vector3D* getPosition();
    virtual void setPosition(const Vector3D* position);
    virtual const Vector3D* getTarget();
    virtual void setTarget(const Vector3D* target);
    virtual int isCurrent();
    // Clears bit 0 on every view of the owner list, then sets it here.
    virtual void makeCurrent();
    virtual bool getSecondFlag();
    virtual void setSecondFlag(bool on);
    virtual double getAngle();
    // Normalised into [0, 2 pi]; a value that is not finite stores 0.
    virtual void setAngle(double angle);
    virtual double getFocal();
    // Within 0 to 180 when the view belongs to a manager's list.
    virtual bool setFocal(double focal);
    virtual const CCameraData* getCameraData() const;
    virtual CCameraData* getCameraData();
    AVZUR_RESERVED_SLOTS

    CCameraList* getOwner() const { return m_owner; }

private:
    friend class CCameraData;
    friend class CCameraIO;
    friend class COPTIO;

    std::string m_name = "View 0";
    CCameraList* m_owner;
    Vector3D m_position{50, 50, -60};
    Vector3D m_target{50, 50, 50};
    Vector3D m_third{0, 1, 0};
    Vector3D m_fourth;
    Vector3D m_fifth;
    int m_flags = 2;
    int m_integer = 0;
    double m_valueA = 0.0;
    double m_valueB = 0.0;
    double m_angle = 0.00001;
    double m_focal = 50.0;
    CCameraData m_data{*this};
};

} // namespace AvZur
