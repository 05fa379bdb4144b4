// An orthographic view (front, plan or axonometric). No setter checks its
// value.
#pragma once

#include <string>

#include "zur/base/Vector3D.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

enum EParallelViewType { eFront = 0, ePlan = 1, eAxono = 2 };

// Plain storage for one view. The name and both points are copied in, and the getters return
// pointers into the view, so these must not outlive it.
class CParallelView {
public:
    CParallelView() = default;
    CParallelView(const CParallelView&) = delete;
    CParallelView& operator=(const CParallelView&) = delete;

    // Never null.
    virtual const char* getName() { return m_name.c_str(); }
    // Null is stored as an empty name. The pointer from an earlier getName may no longer be valid
    // after this call.
    virtual void setName(const char* name) { m_name = name ? name : ""; }
    virtual int getType() { return m_type; }
    // Takes any int, so a value outside EParallelViewType is kept and returned by getType.
    virtual void setType(int type) { m_type = type; }
    virtual int getFlags() { return m_flags; }
    virtual void setFlags(int flags) { m_flags = flags; }
    virtual double getNorthAngle() { return m_northAngle; }
    virtual void setNorthAngle(double angle) { m_northAngle = angle; }
    virtual double getSize() { return m_size; }
    virtual void setSize(double size) { m_size = size; }
    virtual const Vector3D* getPosition() { return &m_position; }
    virtual void setPosition(const Vector3D* position)
    {
        // Null keeps the current position; setTarget treats null the same way.
        if (position)
            m_position = *position;
    }
    virtual const Vector3D* getTarget() { return &m_target; }
    virtual void setTarget(const Vector3D* target)
    {
        if (target)
            m_target = *target;
    }
    AVZUR_RESERVED_SLOTS

private:
    // Starts empty, unlike the name of a CCamera, which starts as "View 0".
    std::string m_name;
    int m_type = ePlan;
    int m_flags = 0;
    double m_northAngle = 0.0;
    double m_size = 0.0;
    Vector3D m_position;
    Vector3D m_target;
};

using CPlxParallelView = CParallelView;

} // namespace AvZur
