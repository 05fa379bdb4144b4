/*
 * Holds the meshes of an object in parallel arrays, where one index selects a mesh, its material
 * id and its two names. Allocate sizes all the arrays together and SetMesh then fills the slots.
 * Indices are checked against the shared count, giving null, 0 or IFX_E_BAD_INDEX when out of
 * range.
 */
#include "converters/w3d/mesh/CIFXMeshSet.h"

#include "converters/w3d/mesh/CIFXMesh.h"
#include "converters/w3d/mesh/CIFXNeighbourData.h"

#include <new>

// Defined here rather than in the header because destroying the unique_ptr to CIFXNeighbourData
// needs the complete type.
CIFXMeshSet::CIFXMeshSet() = default;

CIFXMeshSet::~CIFXMeshSet() {
    Free();
}

// The meshes are raw pointers inside an owned array, so each must be deleted before the array is
// released.
void CIFXMeshSet::Free() {
    m_neighbours.reset();
    for (std::uint32_t m = 0; m < m_meshCount && m_meshes; ++m)
        delete m_meshes[m];
    m_meshes.reset();
    m_materialIds.reset();
    m_firstNames.reset();
    m_secondNames.reset();
    m_meshCount = 0;
}

// Builds into locals first, so a failure part way leaves the set empty rather than half filled.
// The trailing parentheses zero the slots and ids, which lets Free delete slots never set. A count
// of 0 succeeds.
IFXRESULT CIFXMeshSet::Allocate(std::uint32_t meshCount) {
    Free();
    std::unique_ptr<CIFXMesh*[]> meshes(new (std::nothrow) CIFXMesh*[meshCount]());
    std::unique_ptr<std::uint32_t[]> ids(new (std::nothrow) std::uint32_t[meshCount]());
    std::unique_ptr<IFXString[]> first(new (std::nothrow) IFXString[meshCount]);
    std::unique_ptr<IFXString[]> second(new (std::nothrow) IFXString[meshCount]);
    if (!meshes || !ids || !first || !second)
        return IFX_E_OUT_OF_MEMORY;
    m_meshes = std::move(meshes);
    m_materialIds = std::move(ids);
    m_firstNames = std::move(first);
    m_secondNames = std::move(second);
    m_meshCount = meshCount;
    return IFX_OK;
}

CIFXMesh* CIFXMeshSet::Mesh(std::uint32_t index) const {
    return index < m_meshCount ? m_meshes[index] : nullptr;
}

IFXRESULT CIFXMeshSet::SetMesh(std::uint32_t index, CIFXMesh* mesh) {
    if (index >= m_meshCount)
        return IFX_E_BAD_INDEX;
    // Storing the mesh already held must not delete it. Passing null empties the slot.
    if (m_meshes[index] != mesh)
        delete m_meshes[index];
    m_meshes[index] = mesh;
    return IFX_OK;
}

std::uint32_t CIFXMeshSet::MaterialId(std::uint32_t index) const {
    return index < m_meshCount ? m_materialIds[index] : 0;
}

IFXRESULT CIFXMeshSet::SetMaterialId(std::uint32_t index, std::uint32_t id) {
    if (index >= m_meshCount)
        return IFX_E_BAD_INDEX;
    m_materialIds[index] = id;
    return IFX_OK;
}

// Points into the set's own array, so it is valid until the next Allocate.
IFXString* CIFXMeshSet::FirstName(std::uint32_t index) const {
    return index < m_meshCount ? &m_firstNames[index] : nullptr;
}

IFXString* CIFXMeshSet::SecondName(std::uint32_t index) const {
    return index < m_meshCount ? &m_secondNames[index] : nullptr;
}

void CIFXMeshSet::SetNeighbourData(std::unique_ptr<CIFXNeighbourData> data) {
    m_neighbours = std::move(data);
}

IFXRESULT CIFXMeshSet::BuildNeighbourData(const CIFXVertexMap* map) {
    std::unique_ptr<CIFXNeighbourData> data;
    const IFXRESULT r = CIFXNeighbourData::Build(*this, map, &data);
    // The data held before is given up only once the new build has succeeded.
    if (IFXSUCCESS(r))
        m_neighbours = std::move(data);
    return r;
}
