// For each authoring step, the compiled meshes that have a step made by it.
// The holders and the writer visit only those meshes per step instead of
// every mesh, which keeps one material per face linear.
#pragma once

#include <cstdint>
#include <vector>

class CIFXCompiledUpdateSet;

class CIFXStepIndex {
public:
    // False (and nothing indexed) unless every step map rises strictly and stays
    // below the authoring step count, as the compiler makes them; callers then
    // visit every mesh as before. Throws std::bad_alloc.
    bool Build(const CIFXCompiledUpdateSet& updates);
    bool Ordered() const { return m_ordered; }
    // Meshes in ascending order.
    const std::uint32_t* Begin(std::uint32_t w) const { return m_meshes.data() + m_start[w]; }
    const std::uint32_t* End(std::uint32_t w) const { return m_meshes.data() + m_start[w + 1]; }
    std::uint32_t StepCount() const { return m_stepCount; }

private:
    bool m_ordered = false;
    std::uint32_t m_stepCount = 0;
    std::vector<std::uint64_t> m_start;
    std::vector<std::uint32_t> m_meshes;
};
