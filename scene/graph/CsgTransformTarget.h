// What one drag of a transform manipulator moves, as the drag actions take
// it: one entry per placed object, keyed by the object. The map's order is
// that of the object pointers and carries no meaning.
#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "scene/graph/CsgTransformParams.h"

#include <cstdint>
#include <map>

class CsgTransformed;

struct CsgTransformTarget {
    // Not owned; the key of the entry.
    CsgTransformed* object = nullptr;
    // The rotate and scale actions swap the object's value with this one.
    CsgTransformParams transform;
    // Index of a vertex of the object's mesh to its position in the
    // manipulator's frame at the start of the drag.
    std::map<std::int32_t, CqvVect3<double>> vertexPositions;
};

using CsgTransformTargetMap = std::map<CsgTransformed*, CsgTransformTarget>;
