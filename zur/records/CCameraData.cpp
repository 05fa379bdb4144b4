/*
 * Forwards its calls to the camera it was built with and keeps no values of its own, so a change
 * made here shows at once in the camera's own methods, such as isCurrent.
 */
#include "zur/records/CCameraData.h"

#include "zur/records/CCamera.h"

namespace AvZur {

int CCameraData::getFlags() { return m_camera.m_flags; }
// Replaces the whole word, bit 0 included, and leaves the other views alone; makeCurrent is the
// call that moves the current view within a list.
void CCameraData::setFlags(int flags) { m_camera.m_flags = flags; }
const Vector3D* CCameraData::getVector() { return &m_camera.m_fifth; }

void CCameraData::setVector(const Vector3D* vector)
{
    if (vector)
        m_camera.m_fifth = *vector;
}

int CCameraData::getInteger() { return m_camera.m_integer; }
void CCameraData::setInteger(int value) { m_camera.m_integer = value; }
double CCameraData::getValueA() { return m_camera.m_valueA; }
void CCameraData::setValueA(double value) { m_camera.m_valueA = value; }
double CCameraData::getValueB() { return m_camera.m_valueB; }
void CCameraData::setValueB(double value) { m_camera.m_valueB = value; }

} // namespace AvZur
