// The sun settings of a scene: date and time, place, sunshine, north angle,
// shadow and global illumination. No setter checks its value.
#pragma once

#include "zur/base/CPlxDateTime.h"
#include "zur/base/CPlxPlace.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxMgr;

// Plain storage for the sun settings. The date and the place are edited in place through the
// pointers from getTime and getPlace, which stay valid as long as this object does.
class CHeliodon {
public:
    // The manager is kept as a bare pointer for getManager; it is not deleted here and no setter
    // uses it.
    explicit CHeliodon(CPlxMgr* manager) : m_manager(manager) {}
    CHeliodon(const CHeliodon&) = delete;
    CHeliodon& operator=(const CHeliodon&) = delete;

    virtual bool isActive() { return m_active; }
    virtual void setActive(bool value) { m_active = value; }
    virtual const CPlxDateTime* getTime() const { return &m_time; }
    virtual CPlxDateTime* getTime() { return &m_time; }
    virtual const CPlxPlace* getPlace() const { return &m_place; }
    virtual CPlxPlace* getPlace() { return &m_place; }
    virtual double getSunshine() { return m_sunshine; }
    // Stored as given: 1.5 stays 1.5, whereas CHeliodonRecord::setSunshine brings it down to 1.0
    // when it has a manager.
    virtual void setSunshine(double value) { m_sunshine = value; }
    virtual double getNorthAngle() { return m_northAngle; }
    virtual void setNorthAngle(double value) { m_northAngle = value; }
    virtual bool hasShadow() { return m_shadow; }
    // The switch and the power are independent: turning the shadow off keeps the power, so turning
    // it on again brings back the same strength.
    virtual void setShadow(bool value) { m_shadow = value; }
    virtual double getShadowPower() { return m_shadowPower; }
    virtual void setShadowPower(double value) { m_shadowPower = value; }
    virtual bool hasGlobalIllumination() { return m_globalIllumination; }
    // Leaves the power and quality untouched, as setShadow does with its power.
    virtual void setGlobalIllumination(bool value) { m_globalIllumination = value; }
    virtual double getGlobalIlluminationPower() { return m_globalIlluminationPower; }
    virtual void setGlobalIlluminationPower(double value) { m_globalIlluminationPower = value; }
    virtual int getGlobalIlluminationQuality() { return m_globalIlluminationQuality; }
    virtual void setGlobalIlluminationQuality(int value) { m_globalIlluminationQuality = value; }
    AVZUR_RESERVED_SLOTS

    CPlxMgr* getManager() const { return m_manager; }

private:
    CPlxMgr* m_manager;
    bool m_active = false;
    // These starting values differ from those of CHeliodonRecord, which begins with 15, 1, 12, 0.
    CPlxDateTime m_time{1, 1, 10, 0};
    CPlxPlace m_place;
    double m_sunshine = 0.5;
    double m_northAngle = 0.0;
    bool m_shadow = false;
    double m_shadowPower = 0.8;
    bool m_globalIllumination = false;
    double m_globalIlluminationPower = 0.5;
    int m_globalIlluminationQuality = 0;
};

using CPlxHeliodon = CHeliodon;

} // namespace AvZur
