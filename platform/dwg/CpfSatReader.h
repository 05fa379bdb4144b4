// Reads the topology of an ACIS solid from its SAT text (the form DXF keeps
// from release 13 to 2010): bodies, lumps, shells, faces, loops and, per
// loop, the vertices met along its coedges. Geometry other than vertex
// points (surfaces, curves) is passed over.
//
// Pointers, counts and chains come from outside: a pointer must name a
// record of the expected kind, and every chain is walked at most once per
// record, so a cycle cannot hang the reader. Faults raise CpfDwgError.
#pragma once

#include "platform/dwg/CpfDxfPoint.h"

#include <string_view>
#include <vector>

struct CpfSatFace {
    std::vector<std::vector<CpfDxfPoint>> loops; // each loop's vertices in coedge order
};

class CpfSatReader {
public:
    static std::vector<CpfSatFace> ReadFaces(std::string_view sat);
};
