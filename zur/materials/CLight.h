// A light of a scene: a named source with a position, a colour, a power,
// an optional target with a cone, shadow and global-illumination settings.
// Kinds: 0 without target, 1 with a target and cone, 2 with a target whose
// record gave the cone angle 0, 3 the sun.
#pragma once

#include <string>

#include "zur/base/CPlxColor.h"
#include "zur/base/Vector3D.h"
#include "zur/base/zurClamp.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CLight final {
public:
    CLight() = default;
    CLight(const CLight&) = delete;
    CLight& operator=(const CLight&) = delete;

    // Never null.
    virtual const char* getName() { return m_name.c_str(); }
    virtual void setName(const char* name) { m_name = name ? name : ""; }
    virtual int getKind() { return m_kind; }
    virtual void setKind(int value) { m_kind = value; }
    virtual bool isOn() { return m_on; }
    virtual void setOn(bool value) { m_on = value; }
    virtual const CPlxColor* getColour() { return &m_colour; }
    virtual void setColour(const CPlxColor& value) { m_colour = value; }
    virtual double getPower() { return m_power; }
    // Within 0 to 100 for kind 2, 0 to 5000 otherwise; true when the value was inside.
    virtual bool setPower(double value)
    {
        const bool kept = clampReal(0.0, value, m_kind == 2 ? 100.0 : 5000.0);
        m_power = value;
        return kept;
    }
    virtual double getDFirst() { return m_dFirst; }
    virtual void setDFirst(double value) { m_dFirst = value; }
    virtual double getDSecond() { return m_dSecond; }
    virtual void setDSecond(double value) { m_dSecond = value; }
    virtual const Vector3D* getPosition() { return &m_position; }
    virtual void setPosition(const Vector3D& value) { m_position = value; }
    virtual const Vector3D* getTarget() { return &m_target; }
    virtual void setTarget(const Vector3D& value) { m_target = value; }
    virtual double getConeAngle() { return m_coneAngle; }
    // Kept within its range; true when the value was inside.
    virtual bool setConeAngle(double value)
    {
        const bool kept = clampReal(0.0, value, 360.0);
        m_coneAngle = value;
        return kept;
    }
    virtual double getConeFactor() { return m_coneFactor; }
    // Kept within its range; true when the value was inside.
    virtual bool setConeFactor(double value)
    {
        const bool kept = clampReal(0.0, value, 1.0);
        m_coneFactor = value;
        return kept;
    }
    virtual int getShadowMode() { return m_shadowMode; }
    virtual void setShadowMode(int value) { m_shadowMode = value; }
    virtual double getShadowPower() { return m_shadowPower; }
    // Kept within its range; true when the value was inside.
    virtual bool setShadowPower(double value)
    {
        const bool kept = clampReal(0.0, value, 1.0);
        m_shadowPower = value;
        return kept;
    }
    virtual int getZLevel() { return m_zLevel; }
    // Kept within its range; true when the value was inside.
    virtual bool setZLevel(int value)
    {
        const bool kept = clampInt(0, value, 13);
        m_zLevel = value;
        return kept;
    }
    virtual double getZFactor() { return m_zFactor; }
    // Kept within its range; true when the value was inside.
    virtual bool setZFactor(double value)
    {
        const bool kept = clampReal(0.0, value, 1.0);
        m_zFactor = value;
        return kept;
    }
    virtual bool hasGlobalIllumination() { return m_globalIllumination; }
    virtual void setGlobalIllumination(bool value) { m_globalIllumination = value; }
    virtual double getGlobalIlluminationPower() { return m_globalIlluminationPower; }
    virtual void setGlobalIlluminationPower(double value) { m_globalIlluminationPower = value; }
    virtual int getGlobalIlluminationQuality() { return m_globalIlluminationQuality; }
    virtual void setGlobalIlluminationQuality(int value) { m_globalIlluminationQuality = value; }
    AVZUR_RESERVED_SLOTS

    bool getHFlag() const { return m_hFlag; }
    double getHFirst() const { return m_hFirst; }
    double getHSecond() const { return m_hSecond; }

private:
    friend class CLightIO;

    std::string m_name = "Light 1";
    int m_kind = 0;
    Vector3D m_position{200, 200, -200};
    CPlxColor m_colour{{0, 127, 127, 127}};
    double m_power = 13.218391;
    int m_shadowMode = 0;
    double m_shadowPower = 0.8;
    int m_zLevel = 0;
    double m_zFactor = 0.3;
    bool m_hFlag = false;
    double m_hFirst = 0.0;
    double m_hSecond = 0.0;
    bool m_on = true;
    bool m_globalIllumination = false;
    double m_globalIlluminationPower = 0.5;
    int m_globalIlluminationQuality = 0;
    double m_dFirst = 0.0;
    double m_dSecond = 0.0;
    Vector3D m_target{0, 0, 0};
    double m_coneAngle = 20.0;
    double m_coneFactor = 0.5;
};

} // namespace AvZur
