// Base of the shared conflict-test volumes of the tetrahedra: a volume lives as
// long as one tetrahedron holds it.
#pragma once

#include <cstdint>

class RefCount {
public:
    RefCount() = default;
    RefCount(const RefCount&) = delete;
    RefCount& operator=(const RefCount&) = delete;
    virtual ~RefCount() = default;

    void AddRef() { ++m_count; }
    // Lowers the count and deletes the object once no holder is left.
    virtual void Release();

    std::int32_t m_count = 0;
};
