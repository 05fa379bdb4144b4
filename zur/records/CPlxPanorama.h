// A panorama of a scene: a name, two points, an angle and a few values.
// The ranged setters answer true when the value was stored unchanged.
#pragma once

#include <string>

#include "zur/base/Vector3D.h"
#include "zur/base/zurClamp.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

// Getters for the name and the points hand out pointers into the object, so these last no longer
// than the object, and the name pointer ends at the next setName.
class CPlxPanorama {
public:
    CPlxPanorama() = default;
    CPlxPanorama(const CPlxPanorama&) = delete;
    CPlxPanorama& operator=(const CPlxPanorama&) = delete;

    // Never null.
    virtual const char* getName() { return m_name.c_str(); }
    // A null name becomes the empty string, because std::string may not be assigned from a null
    // pointer.
    virtual void setName(const char* name) { m_name = name ? name : ""; }
    virtual const Vector3D* getPointA() { return &m_pointA; }
    // A null point leaves the stored one as it was.
    virtual void setPointA(const Vector3D* point)
    {
        if (point)
            m_pointA = *point;
    }
    virtual const Vector3D* getPointB() { return &m_pointB; }
    virtual void setPointB(const Vector3D* point)
    {
        if (point)
            m_pointB = *point;
    }
    virtual int getValueL() { return m_valueL; }
    // Returns the stored number, not a success flag as the ranged setters do, so a result of 0
    // just means that 0 was stored.
    virtual int setValueL(int value) { return m_valueL = value; }
    virtual double getAngleA() { return m_angleA; }
    virtual bool setAngleA(double value) { return Store(1.0, value, 180.0, m_angleA); }
    virtual double getValueP() { return m_valueP; }
    virtual bool setValueP(double value) { return Store(0.0, value, 1.0, m_valueP); }
    virtual double getValueQ() { return m_valueQ; }
    virtual bool setValueQ(double value) { return Store(-1.0, value, 1.0, m_valueQ); }
    virtual int getValueR() { return m_valueR; }
    virtual int setValueR(int value) { return m_valueR = value; }
    AVZUR_RESERVED_SLOTS

private:
    friend class CPanoramaIO;

    // clampReal may change the local value, so the field is written after it: setAngleA(200.0)
    // stores 180.0 and returns false.
    static bool Store(double low, double value, double high, double& field)
    {
        const bool kept = clampReal(low, value, high);
        field = value;
        return kept;
    }

    std::string m_name = "Panorama 0";
    Vector3D m_pointA{0, 0, -200};
    Vector3D m_pointB{0, 0, 1};
    int m_valueL = 35;
    double m_angleA = 103.358887;
    double m_valueP = 0.6;
    double m_valueQ = 0.0;
    int m_valueR = 0;
};

} // namespace AvZur
