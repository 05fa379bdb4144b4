// A view object of a scene: a name, a point, angles, ranges and counts for
// the outside renderer. The ranged setters answer true when the value was
// stored unchanged; no setter warns.
#pragma once

#include <string>

#include "zur/base/Vector3D.h"
#include "zur/base/zurClamp.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

// Some setters clamp and answer with a bool, others store what they get and return it, so a result
// of 0 or false has to be read by the setter's return type.
class CPlxViewObject {
public:
    CPlxViewObject() = default;
    CPlxViewObject(const CPlxViewObject&) = delete;
    CPlxViewObject& operator=(const CPlxViewObject&) = delete;

    // Never null.
    virtual const char* getName() { return m_name.c_str(); }
    // Null gives an empty name.
    virtual void setName(const char* name) { m_name = name ? name : ""; }
    virtual int getCountA() { return m_countA; }
    virtual int setCountA(int value) { return m_countA = value; }
    virtual double getAngleA() { return m_angleA; }
    // setAngleA(0.0) stores 1.0 and returns false, so the angle can't be set to 0 this way.
    virtual bool setAngleA(double value)
    {
        const bool kept = clampReal(1.0, value, 180.0);
        m_angleA = value;
        return kept;
    }
    // Points at the member itself, so a later setPoint shows through a pointer fetched earlier.
    virtual const Vector3D* getPoint() { return &m_point; }
    virtual void setPoint(const Vector3D* point)
    {
        if (point)
            m_point = *point;
    }
    virtual double getLengthD() { return m_lengthD; }
    // Has a lower bound only: -2.0 is stored as 0.0, while a large length passes unchanged.
    virtual bool setLengthD(double value)
    {
        const bool kept = clampNonNegativeReal(value);
        m_lengthD = value;
        return kept;
    }
    virtual int getRangeH() { return m_rangeH; }
    // Clamps rather than wraps: 370 is stored as 360, not 10, and the result is false.
    virtual bool setRangeH(int value)
    {
        const bool kept = clampInt(0, value, 360);
        m_rangeH = value;
        return kept;
    }
    virtual int getRangeV() { return m_rangeV; }
    // The upper bound is 180 here, half that of setRangeH, so 200 is stored as 180.
    virtual bool setRangeV(int value)
    {
        const bool kept = clampInt(0, value, 180);
        m_rangeV = value;
        return kept;
    }
    virtual int getCountH() { return m_countH; }
    virtual int setCountH(int value) { return m_countH = value; }
    virtual int getCountV() { return m_countV; }
    virtual int setCountV(int value) { return m_countV = value; }
    virtual int getValueE() { return m_valueE; }
    virtual int setValueE(int value) { return m_valueE = value; }
    virtual int getValueF() { return m_valueF; }
    virtual int setValueF(int value) { return m_valueF = value; }
    virtual double getAngleH() { return m_angleH; }
    // Unlike setAngleA, this setter and setAngleV have no limits, so values such as -90.0 or 720.0
    // are kept as given.
    virtual double setAngleH(double value) { return m_angleH = value; }
    virtual double getAngleV() { return m_angleV; }
    virtual double setAngleV(double value) { return m_angleV = value; }
    virtual int getValueG() { return m_valueG; }
    virtual int setValueG(int value) { return m_valueG = value; }
    AVZUR_RESERVED_SLOTS

private:
    // Can write the fields without the setters, and so without their clamps.
    friend class CViewObjectIO;

    std::string m_name = "Vue objet 1";
    int m_countA = 3;
    Vector3D m_point{50, 50, 50};
    double m_lengthD = 110.0;
    double m_angleA = 50.0;
    int m_rangeH = 360;
    int m_rangeV = 180;
    int m_countH = 10;
    int m_countV = 10;
    int m_valueE = 0;
    int m_valueF = 0;
    double m_angleH = 270.0;
    double m_angleV = 0.0;
    // Negative from the start, which setValueG allows too because it has no range.
    int m_valueG = -90;
};

} // namespace AvZur
