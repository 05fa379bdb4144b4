// The point indices of a polygon's outer contour or of one hole: a counted
// array of 32-bit values that grows by doubling.
#pragma once

#include <cstdint>

#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxPolygon;

class CIndexList {
public:
    // Warnings go through the polygon (none without one); the list starts
    // with room for capacity indices.
    explicit CIndexList(CPlxPolygon* polygon, int capacity = 0);
    ~CIndexList();
    CIndexList(const CIndexList&) = delete;
    CIndexList& operator=(const CIndexList&) = delete;

    virtual int getCount();
    // The address of entry index; null and a warning when it is not below the count.
    virtual std::int32_t* getZurObject(int index);
    // A new entry of value 0 at index (-1 appends), through which the caller
    // stores the point index.
    virtual std::int32_t* newZurObject(int index);
    virtual void removeObject(int index);
    AVZUR_RESERVED_SLOTS

    int GetCount() { return getCount(); }
    std::int32_t* GetAt(int index) { return getZurObject(index); }
    std::int32_t* NewAt(int index) { return newZurObject(index); }
    void RemoveAt(int index) { removeObject(index); }

    int capacity() const { return m_capacity; }
    // Room for at least capacity entries; a failed growth keeps the list as
    // it was and warns "No memory availiable".
    bool Reserve(std::int64_t capacity);
    // Count 0, storage kept.
    void clear() { m_count = 0; }

private:
    void warn(const char* text);

    int m_count = 0;
    int m_capacity = 0;
    std::int32_t* m_elements = nullptr;
    CPlxPolygon* m_polygon;
};

} // namespace AvZur
