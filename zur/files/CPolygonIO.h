// Reads or writes one polygon record of the polygon database:
// a type letter ("p" plain, "o" smoothed, "h" with holes), the property
// index, for "h" the number of contours, then each contour as a count and
// its point indices.
#pragma once

namespace AvZur {

class CIndexList;
class CPlxPolygon;
class CPlxTextReader;
class CPlxTextWriter;

class CPolygonIO {
public:
    explicit CPolygonIO(CPlxTextReader* reader);
    // The numbers of points and properties come from the writer's manager.
    explicit CPolygonIO(CPlxTextWriter* writer);

    // Indices are not checked: the importer checks them.
    void read(CPlxPolygon& polygon);
    // "Polygon: invalid property index" for a property index the manager does
    // not have; point indices out of range are written with a warning.
    void write(CPlxPolygon& polygon);
    void readIndexList(CIndexList& list);
    void writeIndexList(CIndexList& list);

private:
    CPlxTextReader* m_reader = nullptr;
    CPlxTextWriter* m_writer = nullptr;
    int m_points = 0;
    int m_properties = 0;
    // Points in a client's storage are not counted here.
    bool m_storage = false;
};

} // namespace AvZur
