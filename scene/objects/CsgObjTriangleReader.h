// Reads the vertex positions and the triangles of a Wavefront OBJ text file,
// nothing else. Larger faces are fanned from their first corner. A record
// that is cut short, a number that does not read, or a face corner outside
// the vertices read makes the whole read fail with nothing kept.
#pragma once

#include "foundation/text/CqvString.h"

#include <array>
#include <cstdint>
#include <vector>

class CsgObjTriangleReader {
public:
    bool Read(const CqvString& path);
    // The same from text in memory.
    bool ReadText(const char* data, std::size_t size);

    // Vertex indices from 0.
    std::vector<std::array<std::int32_t, 3>> m_triangles;
    std::vector<std::array<double, 3>> m_vertices;
};
