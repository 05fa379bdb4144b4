/*
 * Builds the index as a counting sort: one pass checks the step maps and counts the meshes per
 * authoring step, running sums turn the counts into start offsets, and a second pass fills in the
 * mesh numbers. Maps {0, 2} and {1, 2} over 3 steps give starts 0, 1, 2, 4 and meshes 0, 1, 0, 1.
 */
#include "converters/w3d/mesh/CIFXStepIndex.h"

#include "converters/w3d/mesh/CIFXCompiledUpdateSet.h"

bool CIFXStepIndex::Build(const CIFXCompiledUpdateSet& updates) {
    // Cleared first, so a false return or a failed allocation leaves the index unordered. Begin
    // and End may be used only while Ordered holds.
    m_ordered = false;
    m_start.clear();
    m_meshes.clear();
    const std::uint32_t steps = updates.AuthorStepCount();
    std::vector<std::uint64_t> start(std::size_t{steps} + 1, 0);
    for (std::uint32_t m = 0; m < updates.MeshCount(); ++m) {
        const MeshSteps* s = updates.Steps(m);
        const std::vector<std::int32_t>* map = updates.StepMap(m);
        if (!s || !map || map->size() < s->stepCount)
            return false;
        std::int64_t previous = -1;
        for (std::uint32_t k = 0; k < s->stepCount; ++k) {
            const std::int64_t w = (*map)[k];
            // Strict rise also means that a mesh appears at most once in a step's run.
            if (w <= previous || w >= static_cast<std::int64_t>(steps))
                return false;
            previous = w;
            ++start[static_cast<std::size_t>(w) + 1];
        }
    }
    for (std::uint32_t w = 0; w < steps; ++w)
        start[w + 1] += start[w];
    std::vector<std::uint32_t> meshes(start[steps]);
    std::vector<std::uint64_t> next(start.begin(), start.end() - 1);
    // Meshes in ascending order fill each step's run in ascending order.
    for (std::uint32_t m = 0; m < updates.MeshCount(); ++m) {
        const MeshSteps& s = *updates.Steps(m);
        const std::vector<std::int32_t>& map = *updates.StepMap(m);
        for (std::uint32_t k = 0; k < s.stepCount; ++k)
            meshes[next[static_cast<std::size_t>(map[k])]++] = m;
    }
    m_start = std::move(start);
    m_meshes = std::move(meshes);
    m_stepCount = steps;
    m_ordered = true;
    return true;
}
