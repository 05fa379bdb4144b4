// The atmosphere of a scene: an on flag, a colour, three densities, a scale,
// a minimum, a maximum and a noise. The clamps apply only with a manager.
#pragma once

#include "zur/base/CPlxColor.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxMgr;

class CAtmosphere {
public:
    explicit CAtmosphere(CPlxMgr* manager) : m_manager(manager) {}
    CAtmosphere(const CAtmosphere&) = delete;
    CAtmosphere& operator=(const CAtmosphere&) = delete;

    // The clamping setters answer true when the value was stored unchanged.
    virtual bool isOn() { return m_on; }
    virtual void setOn(bool value) { m_on = value; }
    virtual const CPlxColor* getColor() { return &m_color; }
    virtual void setColor(const CPlxColor* color);
    virtual double getHighDensity() { return m_highDensity; }
    virtual bool setHighDensity(double value);
    virtual double getMediumDensity() { return m_mediumDensity; }
    virtual bool setMediumDensity(double value);
    virtual double getLowDensity() { return m_lowDensity; }
    virtual bool setLowDensity(double value);
    virtual double getScale() { return m_scale; }
    virtual bool setScale(double value);
    virtual double getMini() { return m_mini; }
    virtual void setMini(double value) { m_mini = value; }
    virtual double getMaxi() { return m_maxi; }
    virtual bool setMaxi(double value);
    virtual double getNoise() { return m_noise; }
    virtual bool setNoise(double value);
    AVZUR_RESERVED_SLOTS

private:
    bool StoreUnit(double value, double& field, const char* setter);
    bool StoreNonNegative(double value, double& field, const char* setter);

    bool m_on = false;
    CPlxColor m_color{{0, 221, 221, 221}};
    double m_highDensity = 0.6;
    double m_mediumDensity = 0.6;
    double m_lowDensity = 0.6;
    double m_scale = 2.0;
    double m_mini = 0.0;
    double m_maxi = 0.0;
    double m_noise = 0.0;
    CPlxMgr* m_manager;
};

} // namespace AvZur
