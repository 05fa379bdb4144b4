// The owned holes of a polygon, in order.
#pragma once

#include <cstdint>

#include "zur/manager/CPlxHole.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxPolygon;

class CPlxHoleList {
public:
    explicit CPlxHoleList(CPlxPolygon* polygon) : m_polygon(polygon) {}
    ~CPlxHoleList();
    CPlxHoleList(const CPlxHoleList&) = delete;
    CPlxHoleList& operator=(const CPlxHoleList&) = delete;

    virtual int getCount();
    virtual CPlxHole* getZurObject(int index);
    // A new empty hole at index (-1 appends).
    virtual CPlxHole* newZurObject(int index);
    virtual void removeObject(int index);
    AVZUR_RESERVED_SLOTS

    int capacity() const { return m_capacity; }
    // Room for at least capacity holes; a failed growth keeps the list as it
    // was and warns "No memory availiable".
    bool Reserve(std::int64_t capacity);
    // Destroys every hole, from the last to the first.
    void clear();

private:
    void warn(const char* text);

    int m_count = 0;
    int m_capacity = 0;
    CPlxHole** m_holes = nullptr;
    CPlxPolygon* m_polygon;
};

} // namespace AvZur
