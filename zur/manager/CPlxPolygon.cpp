/*
 * Keeps one face's smoothed flag and property index, and hands out its contour and holes as
 * pointers to members, which last only as long as the polygon. Warnings travel through the owner
 * list to its manager, so a polygon without a list takes an index unchecked.
 */
#include "zur/manager/CPlxPolygon.h"

#include "zur/base/CPlxBlockList.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/base/WarnOwner.h"

namespace AvZur {

CPlxPolygon::CPlxPolygon(CPlxPolygonList* owner) : m_owner(owner), m_contour(this, 3), m_holes(this) {}

CPlxPolygon::~CPlxPolygon() = default;

CPlxMgr* CPlxPolygon::getManager() const { return m_owner ? m_owner->GetManager() : nullptr; }

void CPlxPolygon::warn(const char* text) { WarnOwner(getManager(), text); }

bool CPlxPolygon::isSmoothed() { return m_smoothed; }

void CPlxPolygon::setSmoothed(bool smoothed) { m_smoothed = smoothed; }

int CPlxPolygon::getPropertyIndex() { return m_propertyIndex; }

void CPlxPolygon::setPropertyIndex(int index)
{
    if (CPlxMgr* manager = getManager()) {
        const int properties = manager->MaterialList()->GetCount();
        // The unsigned compare covers negative indices too: with 3 properties, both 3 and -1
        // (which becomes 4294967295) warn.
        if (static_cast<unsigned>(index) >= static_cast<unsigned>(properties))
            manager->warning("You are assigning a property that does not exist to a polygon.");
    }
    m_propertyIndex = index;
}

CIndexList* CPlxPolygon::getPointIndices() { return &m_contour; }

CPlxHoleList* CPlxPolygon::getHoles() { return &m_holes; }

void CPlxPolygon::clear()
{
    m_smoothed = false;
    m_propertyIndex = 0;
    m_contour.clear();
    m_holes.clear();
}

} // namespace AvZur
