// One key of an animation sequence. The ranged setters keep their value in
// range and answer true when it was inside; they send no warning.
#pragma once

#include "zur/base/Vector3D.h"
#include "zur/base/zurClamp.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

// The bool setters pass their value through StoreReal or StoreCount, which may change it; the void
// setters store what they are given. Virtual methods take their vtable slots from the order of
// declaration, so moving or inserting one changes the layout that callers were built against.
class CAnimationKey {
public:
    CAnimationKey() = default;
    CAnimationKey(const CAnimationKey&) = delete;
    CAnimationKey& operator=(const CAnimationKey&) = delete;

    virtual double getAngleA() { return m_angleA; }
    // Both ends of the range are valid: 360.0 is kept and not wrapped to 0.0.
    virtual bool setAngleA(double value) { return StoreReal(0.0, value, 360.0, m_angleA); }
    virtual double getAngleB() { return m_angleB; }
    virtual bool setAngleB(double value) { return StoreReal(0.0, value, 180.0, m_angleB); }
    virtual int getIntegerA() { return m_integerA; }
    virtual void setIntegerA(int value) { m_integerA = value; }
    virtual int getIntegerB() { return m_integerB; }
    virtual void setIntegerB(int value) { m_integerB = value; }
    virtual int getIntegerC() { return m_integerC; }
    virtual void setIntegerC(int value) { m_integerC = value; }
    virtual double getRealA() { return m_realA; }
    virtual void setRealA(double value) { m_realA = value; }
    virtual double getRealB() { return m_realB; }
    virtual void setRealB(double value) { m_realB = value; }
    virtual double getFactorA() { return m_factorA; }
    virtual bool setFactorA(double value) { return StoreReal(0.0, value, 1.0, m_factorA); }
    virtual int getCountA() { return m_countA; }
    virtual bool setCountA(int value) { return StoreCount(value, m_countA); }
    virtual double getFactorB() { return m_factorB; }
    virtual bool setFactorB(double value) { return StoreReal(0.0, value, 1.0, m_factorB); }
    virtual int getCountB() { return m_countB; }
    virtual bool setCountB(int value) { return StoreCount(value, m_countB); }
    virtual double getFactorC() { return m_factorC; }
    virtual bool setFactorC(double value) { return StoreReal(0.0, value, 1.0, m_factorC); }
    // Points into this key, so the result follows a later setVector and ends with the key.
    virtual const Vector3D* getVector() { return &m_vector; }
    virtual void setVector(const Vector3D* vector)
    {
        // Null leaves the old vector in place.
        if (vector)
            m_vector = *vector;
    }
    AVZUR_RESERVED_SLOTS

private:
    // Has direct access to the fields, so the ranges hold for a value it writes only if it goes
    // through the setters or the Store helpers.
    friend class CAnimationKeyIO;

    // The clamp corrects the local copy, which is then stored, so a value out of range still
    // changes the field. With limits 0.0 and 180.0, a value of 200.0 stores 180.0 and returns
    // false.
    static bool StoreReal(double low, double value, double high, double& field)
    {
        const bool kept = clampReal(low, value, high);
        field = value;
        return kept;
    }
    static bool StoreCount(int value, int& field)
    {
        // The false keeps the check on; CAnimationSequence passes true here when it has no
        // manager.
        const bool kept = clampNonNegativeInt(value, false);
        field = value;
        return kept;
    }

    double m_angleA = 0.0;
    double m_angleB = 0.0;
    int m_integerA = 0;
    int m_integerB = 0;
    int m_integerC = 0;
    double m_realA = 0.0;
    double m_realB = 0.0;
    double m_factorA = 0.0;
    int m_countA = 0;
    double m_factorB = 0.0;
    int m_countB = 0;
    double m_factorC = 0.0;
    Vector3D m_vector;
};

} // namespace AvZur
