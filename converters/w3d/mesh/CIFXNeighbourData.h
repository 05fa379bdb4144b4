// Face-neighbour data of a mesh set: per triangle corner, the triangle across
// the opposite edge. Triangles sharing an edge form a ring in the order they
// were entered; a border edge points back to its own triangle.
#pragma once

#include "converters/w3d/base/IFXTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CIFXMeshSet;
class CIFXVertexMap;

struct IFXNeighbourRecord {
    std::uint32_t mesh[3];
    std::uint32_t face[3];
    // Bits 0-1 the neighbour's corner opposite the shared edge; bit 2 set when
    // the edge runs from the larger to the smaller position id in this
    // triangle; bits 4-7 belong to other users.
    std::uint8_t cornerFlags[3];
    std::uint8_t faceFlags;
};

inline constexpr std::uint8_t IFX_NEIGHBOUR_CORNER_MASK = 0x3;
inline constexpr std::uint8_t IFX_NEIGHBOUR_DIRECTION = 0x4;

class CIFXNeighbourData {
public:
    // Zero-filled records, one per triangle of each mesh's face capacity.
    // 0x80000002 without memory.
    IFXRESULT Allocate(const CIFXMeshSet& set);
    std::uint32_t MeshCount() const { return static_cast<std::uint32_t>(m_records.size()); }
    const CIFXMeshSet* MeshSet() const { return m_set; }
    // Null past the count or for a mesh without triangles.
    IFXNeighbourRecord* Records(std::uint32_t mesh);
    const IFXNeighbourRecord* Records(std::uint32_t mesh) const;
    std::uint32_t RecordCount(std::uint32_t mesh) const;

    // Builds the data over the current triangles of the set. 0x80000002
    // without memory; 0x80000006 when a triangle names a vertex past its
    // mesh's vertex count.
    static IFXRESULT Build(const CIFXMeshSet& set, const CIFXVertexMap* map,
                           std::unique_ptr<CIFXNeighbourData>* out);

private:
    const CIFXMeshSet* m_set = nullptr;
    std::vector<std::vector<IFXNeighbourRecord>> m_records;
};
