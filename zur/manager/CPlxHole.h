// One hole of a polygon: its own list of point indices.
#pragma once

#include "zur/manager/CIndexList.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxPolygon;

class CPlxHole final {
public:
    // The hole's warnings go through its polygon.
    explicit CPlxHole(CPlxPolygon* polygon) : m_indices(polygon) {}
    CPlxHole(const CPlxHole&) = delete;
    CPlxHole& operator=(const CPlxHole&) = delete;

    virtual CIndexList* getPointIndices() { return &m_indices; }
    AVZUR_RESERVED_SLOTS

private:
    CIndexList m_indices;
};

} // namespace AvZur
