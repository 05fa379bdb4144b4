/*
 * Gives both per-mesh tables the same length and sets the count last, so that running out of
 * memory leaves no meshes.
 */
#include "converters/w3d/mesh/CIFXCompiledUpdateSet.h"

#include <new>

IFXRESULT CIFXCompiledUpdateSet::Allocate(std::uint32_t meshCount) {
    try {
        m_steps.assign(meshCount, MeshSteps{});
        m_stepMaps.assign(meshCount, {});
    } catch (const std::bad_alloc&) {
        m_steps.clear();
        m_stepMaps.clear();
        m_meshCount = 0;
        return IFX_E_OUT_OF_MEMORY;
    }
    m_meshCount = meshCount;
    return IFX_OK;
}
