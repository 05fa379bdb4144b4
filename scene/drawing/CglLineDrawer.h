// Edge drawer: both ends of every edge as six floats of one array.
#pragma once

#include "scene/drawing/CglDrawer.h"

#include <cstdint>

// Turns every face away with false, so only edges can add to the array. GetArray hands out the
// drawer's own pointer rather than a copy, to be read together with GetUsedCount.
class CglLineDrawer : public CglDrawer {
public:
    CglLineDrawer();
    ~CglLineDrawer() override;

    bool Build(CqvTopoMesh& mesh, CglSubDrawer* filter) override;
    bool Draw() override;
    bool Add(CqvFace*) override { return false; }
    bool Add(CqvEdge* edge) override;
    void Reset() override;

    void AddEdge(CqvEdge* edge);

    const float* GetArray() const { return m_array; }
    std::int64_t GetUsedCount() const { return m_used; }
    std::int64_t GetCapacity() const { return m_capacity; }

private:
    float* m_array = nullptr;
    std::int64_t m_used = 0;
    std::int64_t m_capacity = 0;
};
