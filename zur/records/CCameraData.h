// The second interface of a perspective view: its flags word, fifth vector,
// integer and two reals.
#pragma once

#include "zur/base/Vector3D.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CCamera;

class CCameraData {
public:
    explicit CCameraData(CCamera& camera) : m_camera(camera) {}
    CCameraData(const CCameraData&) = delete;
    CCameraData& operator=(const CCameraData&) = delete;

    virtual int getFlags();
    virtual void setFlags(int flags);
    virtual const Vector3D* getVector();
    virtual void setVector(const Vector3D* vector);
    virtual int getInteger();
    virtual void setInteger(int value);
    virtual double getValueA();
    virtual void setValueA(double value);
    virtual double getValueB();
    virtual void setValueB(double value);
    AVZUR_RESERVED_SLOTS

private:
    CCamera& m_camera;
};

} // namespace AvZur
