// The entries that the scene's fuzz targets share with the tests, which
// replay their seed corpora (scene/tests/data/mesh-seeds, obj-seeds).
#pragma once

#include <cstddef>
#include <cstdint>

// Answers of the entries.
inline constexpr int kSceneFuzzRefused = -1; // the input does not read
inline constexpr int kSceneFuzzBroken = -2;  // a result broke an invariant

// Reads a QVML document and imports every mesh element it holds, with and
// without a document database, then writes and reads each mesh again.
// Answers the number of mesh elements imported.
int sceneFuzzMeshElements(const std::uint8_t* data, std::size_t size);

// Reads an OBJ text and builds a mesh from its triangles. Answers the number
// of triangles read.
int sceneFuzzObjTriangles(const std::uint8_t* data, std::size_t size);
