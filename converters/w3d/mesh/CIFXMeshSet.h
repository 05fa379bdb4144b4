// The compiled meshes of one object with their material ids, and the
// object's face-neighbour data when it has been built. Owns all of them.
#pragma once

#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/base/IFXTypes.h"

#include <cstdint>
#include <memory>

class CIFXMesh;
class CIFXNeighbourData;
class CIFXVertexMap;

class CIFXMeshSet {
public:
    CIFXMeshSet();
    ~CIFXMeshSet();
    CIFXMeshSet(const CIFXMeshSet&) = delete;
    CIFXMeshSet& operator=(const CIFXMeshSet&) = delete;

    // Cleared arrays for n meshes, replacing what was held; 0x80000002
    // without memory, leaving the set empty.
    IFXRESULT Allocate(std::uint32_t meshCount);
    std::uint32_t MeshCount() const { return m_meshCount; }
    // Null for an empty slot or an index past the count.
    CIFXMesh* Mesh(std::uint32_t index) const;
    // Takes ownership, destroying the mesh held before; 0x80000004 past the count.
    IFXRESULT SetMesh(std::uint32_t index, CIFXMesh* mesh);
    std::uint32_t MaterialId(std::uint32_t index) const;
    IFXRESULT SetMaterialId(std::uint32_t index, std::uint32_t id);
    IFXString* FirstName(std::uint32_t index) const;
    IFXString* SecondName(std::uint32_t index) const;

    CIFXNeighbourData* NeighbourData() const { return m_neighbours.get(); }
    void SetNeighbourData(std::unique_ptr<CIFXNeighbourData> data);
    // Builds the neighbour data (positions taken from the map when given,
    // welded otherwise) and attaches it in place of any held; on failure
    // nothing is attached.
    IFXRESULT BuildNeighbourData(const CIFXVertexMap* map);

private:
    void Free();

    std::uint32_t m_meshCount = 0;
    std::unique_ptr<CIFXMesh*[]> m_meshes;
    std::unique_ptr<std::uint32_t[]> m_materialIds;
    std::unique_ptr<IFXString[]> m_firstNames;
    std::unique_ptr<IFXString[]> m_secondNames;
    std::unique_ptr<CIFXNeighbourData> m_neighbours;
};
