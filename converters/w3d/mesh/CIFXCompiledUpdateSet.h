// For each compiled mesh of an object, the vertices and faces each resolution
// step adds and the face corners it redirects, and which authoring step
// produced each mesh step.
#pragma once

#include "converters/w3d/base/IFXTypes.h"

#include <cstdint>
#include <vector>

struct MeshStep {
    std::uint32_t newVertexCount = 0;
    std::uint32_t newFaceCount = 0;
    std::uint32_t faceUpdateCount = 0;
};

struct CompiledFaceUpdate {
    std::uint32_t face = 0;
    std::uint32_t corner = 0;
    std::uint32_t newVertex = 0;
    std::uint32_t oldVertex = 0;
};

// Steps of one compiled mesh, lowest resolution first; the updates of
// consecutive steps follow each other.
struct MeshSteps {
    std::uint32_t stepCount = 0;
    std::vector<MeshStep> steps;
    std::uint32_t faceUpdateCount = 0;
    std::vector<CompiledFaceUpdate> faceUpdates;
};

class CIFXCompiledUpdateSet {
public:
    // Empty steps and step maps for meshCount meshes; 0x80000002 without memory.
    IFXRESULT Allocate(std::uint32_t meshCount);
    std::uint32_t MeshCount() const { return m_meshCount; }
    MeshSteps* Steps(std::uint32_t mesh) { return mesh < m_meshCount ? &m_steps[mesh] : nullptr; }
    const MeshSteps* Steps(std::uint32_t mesh) const { return mesh < m_meshCount ? &m_steps[mesh] : nullptr; }
    // The authoring step of each mesh step.
    std::vector<std::int32_t>* StepMap(std::uint32_t mesh) { return mesh < m_meshCount ? &m_stepMaps[mesh] : nullptr; }
    const std::vector<std::int32_t>* StepMap(std::uint32_t mesh) const {
        return mesh < m_meshCount ? &m_stepMaps[mesh] : nullptr;
    }
    // The full position count of the authoring mesh, held twice as the
    // format does; the holders take the second as the maximum resolution.
    std::uint32_t AuthorStepCount() const { return m_authorStepCount; }
    std::uint32_t MaxResolution() const { return m_authorStepCount2; }
    void SetAuthorStepCount(std::uint32_t count) { m_authorStepCount = m_authorStepCount2 = count; }

private:
    std::uint32_t m_meshCount = 0;
    std::vector<MeshSteps> m_steps;
    std::vector<std::vector<std::int32_t>> m_stepMaps;
    std::uint32_t m_authorStepCount = 0;
    std::uint32_t m_authorStepCount2 = 0;
};
