// One entity of a drawing as read from DXF: its type and class name, its
// handle, and the values the converters use (the rest is passed over).
#pragma once

#include "platform/dwg/CpfDxfPoint.h"

#include <array>
#include <map>
#include <string>
#include <vector>

struct CpfDxfEntity {
    std::string type;      // the DXF name: "3DFACE", "POLYLINE" ...
    std::string className; // the class the drawing kit names it by: "AcDbFace" ...
    std::string handle;    // hexadecimal text, "0" when the file gives none

    // Points by group code (10 to 18): 3D face corners, dimension points,
    // a point's position, a block reference's insertion point.
    std::map<int, CpfDxfPoint> points;
    CpfDxfPoint normal{0, 0, 1};
    double elevation = 0;
    int flags = 0; // group 70

    // Polylines and meshes: vertices in order, with their bulges.
    std::vector<CpfDxfPoint> vertices;
    std::vector<double> bulges;
    // Polyface meshes: face records with their four indices.
    std::vector<std::array<int, 4>> faceRecords;
    // Polygon meshes: the two sizes (groups 71, 72).
    int meshM = 0;
    int meshN = 0;

    // Block references.
    std::string blockName;
    CpfDxfPoint scale{1, 1, 1};
    double rotation = 0; // degrees about the normal

    // ACIS solids, bodies and regions: the SAT text, decoded; binarySat when the
    // file keeps the data in binary form elsewhere.
    std::string sat;
    bool binarySat = false;

    CpfDxfPoint Point(int code) const {
        const auto it = points.find(code);
        return it == points.end() ? CpfDxfPoint{} : it->second;
    }
    bool IsClosed() const { return (flags & 1) != 0; }
    // The block transform of a block reference, row by row, acting on column
    // vectors: insertion, then the normal's object system, rotation and scale.
    std::array<std::array<double, 4>, 4> BlockTransform() const;
};
