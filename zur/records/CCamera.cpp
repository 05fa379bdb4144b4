/*
 * Holds the state of a perspective view and keeps its angle and focal value in range. The flags
 * word is shared with CCameraData, which reads and writes the same member. Being current is a
 * matter for the whole owner list, so makeCurrent also changes the other views there.
 */
#include "zur/records/CCamera.h"

#include <cmath>

#include "zur/base/WarnOwner.h"
#include "zur/base/zurClamp.h"

namespace AvZur {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

CCamera::CCamera(CCameraList* owner) : m_owner(owner) {}

const char* CCamera::getName() { return m_name.c_str(); }
void CCamera::setName(const char* name) { m_name = name ? name : ""; }
const Vector3D* CCamera::getPosition() { return &m_position; }

void CCamera::setPosition(const Vector3D* position)
{
    if (position)
        m_position = *position;
}

const Vector3D* CCamera::getTarget() { return &m_target; }

void CCamera::setTarget(const Vector3D* target)
{
    if (target)
        m_target = *target;
}

int CCamera::isCurrent() { return m_flags & 1; }

void CCamera::makeCurrent()
{
    // A view without an owner list just sets its own bit.
    if (m_owner) {
        for (int i = 0; i < m_owner->GetCount(); ++i)
            m_owner->getZurObject(i)->m_flags &= ~1;
    }
    // Must follow the loop, which also clears this view's bit when the view is in the list.
    m_flags |= 1;
}

bool CCamera::getSecondFlag() { return (m_flags & 2) != 0; }

void CCamera::setSecondFlag(bool on)
{
    if (on)
        m_flags |= 2;
    else
        m_flags &= ~2;
}

double CCamera::getAngle() { return m_angle; }

void CCamera::setAngle(double angle)
{
    // The result of adding or taking away whole turns until the angle lies in
    // [0, 2 pi], found at once however far outside it lies.
    if (!std::isfinite(angle)) {
        angle = 0.0;
    } else if (angle < 0.0) {
        // The remainder keeps the sign of the angle, so one turn may have to be added: -7.0 gives
        // about -0.717, then about 5.566.
        angle = std::fmod(angle, kTwoPi);
        if (angle < 0.0)
            angle += kTwoPi;
        // A negative whole number of turns leaves -0.0, which compares equal to 0.0; this stores
        // plain 0.0 instead.
        if (angle == 0.0)
            angle = 0.0;
    } else if (angle > kTwoPi) {
        // An exact multiple stays at the top of the range, as repeated subtraction would leave it:
        // two turns give 2 pi, while 7.0 gives about 0.717.
        angle = std::fmod(angle, kTwoPi);
        if (angle == 0.0)
            angle = kTwoPi;
    }
    m_angle = angle;
}

double CCamera::getFocal() { return m_focal; }

bool CCamera::setFocal(double focal)
{
    CPlxMgr* manager = m_owner ? m_owner->GetManager() : nullptr;
    // Without a manager the clamp is never called: 200.0 is stored as it is and the answer is
    // true. With one, 180.0 is stored, a warning is sent and the answer is false.
    const bool kept = !manager || clampReal(0.0, focal, 180.0);
    m_focal = focal;
    if (!kept)
        WarnClipped(manager, "setFocal");
    return kept;
}

const CCameraData* CCamera::getCameraData() const { return &m_data; }
CCameraData* CCamera::getCameraData() { return &m_data; }

} // namespace AvZur
