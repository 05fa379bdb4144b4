// One face of a scene: its property (material) index, the point indices of
// its outer contour, its holes and the smoothed flag.
#pragma once

#include "zur/manager/CIndexList.h"
#include "zur/manager/CPlxHoleList.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxMgr;
template <class T>
class CPlxBlockList;
class CPlxPolygon;
using CPlxPolygonList = CPlxBlockList<CPlxPolygon>;

class CPlxPolygon {
public:
    // The owner list (may be null) leads to the manager for warnings and for
    // the number of properties.
    explicit CPlxPolygon(CPlxPolygonList* owner = nullptr);
    ~CPlxPolygon();
    CPlxPolygon(const CPlxPolygon&) = delete;
    CPlxPolygon& operator=(const CPlxPolygon&) = delete;

    virtual bool isSmoothed();
    virtual void setSmoothed(bool smoothed);
    virtual int getPropertyIndex();
    // Warns when the index names no property of the owner's manager; stores it
    // in every case.
    virtual void setPropertyIndex(int index);
    virtual CIndexList* getPointIndices();
    virtual CPlxHoleList* getHoles();
    AVZUR_RESERVED_SLOTS

    // Smoothed false, property index 0, no contour indices (the room stays),
    // no holes.
    void clear();
    // Stores the index without looking at the properties (reading does this).
    void storePropertyIndex(int index) { m_propertyIndex = index; }
    CPlxMgr* getManager() const;
    void warn(const char* text);

private:
    bool m_smoothed = false;
    int m_propertyIndex = 0;
    CPlxPolygonList* m_owner;
    CIndexList m_contour;
    CPlxHoleList m_holes;
};

// The name the older interface gives the polygon.
using CPolygon = CPlxPolygon;

} // namespace AvZur
