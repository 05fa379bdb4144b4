/*
 * Holds the point ids and distances that define the scene's coordinate system and tells whether
 * they suffice. The ids are public members, so validity is worked out on each query instead of
 * being stored. The axis and scale getters release ids only once the orientation passes.
 */
#include "scene/graph/CsgWorldSpace.h"

#include "foundation/text/CqvMessageServer.h"

namespace {

constexpr std::int32_t kNameMessage = 15000012;

// The first point must differ from both others, which may coincide: {4, 7, 7} passes, {4, 4, 9}
// does not.
bool AxisUsable(const int (&p)[3]) {
    const bool allUnset = p[0] == -1 && p[1] == -1 && p[2] == -1;
    return !allUnset && p[0] != p[1] && p[0] != p[2];
}

bool ReturnAxis(bool defined, const int (&p)[3], int& a, int& b, int& c) {
    a = defined ? p[0] : -1;
    b = defined ? p[1] : -1;
    c = defined ? p[2] : -1;
    return defined;
}

} // namespace

CsgWorldSpace::CsgWorldSpace() {
    CqvString name = "3D World Space";
    CqvMessageServer::GetInstance().FindMessage(kNameMessage, name);
    SetName(name);
    SetFlag(kRemovedWhenEmptied, true);
    // The document stores it as its own element, not as a scene object.
    SetFlag(kDocumentContent, false);
    // Must precede SetShown, which ignores objects that are not hideable and would leave this one
    // shown.
    SetHideable(true);
    SetShown(false);
}

bool CsgWorldSpace::IsOrientationDefined() const {
    return m_origin != -1 && AxisUsable(m_firstAxisPoints) && AxisUsable(m_secondAxisPoints) &&
           m_firstAxisDirection != -1 && m_secondAxisDirection != -1 &&
           m_firstAxisDirection != m_secondAxisDirection;
}

bool CsgWorldSpace::IsScaleDefined() const {
    // The distances need no test here, as their setters keep them positive.
    return m_scalePoints[0] != -1 && m_scalePoints[1] != -1 && m_scalePoints[0] != m_scalePoints[1];
}

bool CsgWorldSpace::GetFirstAxis(int& a, int& b, int& c) const {
    return ReturnAxis(IsOrientationDefined(), m_firstAxisPoints, a, b, c);
}

bool CsgWorldSpace::GetSecondAxis(int& a, int& b, int& c) const {
    return ReturnAxis(IsOrientationDefined(), m_secondAxisPoints, a, b, c);
}

// Can return true with ids of -1 when only the orientation is set; IsScaleDefined tells whether
// the pair is usable.
bool CsgWorldSpace::GetScalePoints(int& a, int& b) const {
    const bool defined = IsOrientationDefined();
    a = defined ? m_scalePoints[0] : -1;
    b = defined ? m_scalePoints[1] : -1;
    return defined;
}

// Expects a real id, since -1 matches any unset slot.
bool CsgWorldSpace::UsesPoint(int id) const {
    if (id == m_origin || id == m_scalePoints[0] || id == m_scalePoints[1])
        return true;
    for (int i = 0; i < 3; ++i)
        if (id == m_firstAxisPoints[i] || id == m_secondAxisPoints[i])
            return true;
    return false;
}

void CsgWorldSpace::Reset() {
    GetTransformParams().Reset();
    m_origin = -1;
    for (int i = 0; i < 3; ++i)
        m_firstAxisPoints[i] = m_secondAxisPoints[i] = -1;
    m_firstAxisDirection = m_secondAxisDirection = -1;
    m_scalePoints[0] = m_scalePoints[1] = -1;
}

void CsgWorldSpace::SetReferenceDistance(double distance) {
    // NaN fails this comparison too and is ignored.
    if (distance > 0.0)
        m_referenceDistance = distance;
}

void CsgWorldSpace::SetScaleDistance(double distance) {
    if (distance > 0.0)
        m_scaleDistance = distance;
}
