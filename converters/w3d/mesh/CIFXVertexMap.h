// Relates authoring positions to compiled vertices: one row group per
// authoring mesh, one row per position, each row a list of
// (compiled mesh, vertex) pairs. A row is sized first, then filled by appending.
#pragma once

#include "converters/w3d/base/IFXTypes.h"

#include <cstdint>
#include <vector>

class CIFXVertexMap {
public:
    struct Pair {
        std::uint32_t mesh = 0;
        std::uint32_t vertex = 0;
    };

    // Adds the next row group; 0x80000002 without memory.
    IFXRESULT AddGroup(std::uint32_t positionCount);
    std::uint32_t GroupCount() const { return static_cast<std::uint32_t>(m_groups.size()); }
    std::uint32_t PositionCount(std::uint32_t group) const;
    // Sizes a row for pairCount pairs, dropping what it held.
    IFXRESULT AllocateRow(std::uint32_t group, std::uint32_t position, std::uint32_t pairCount);
    // 0x80000004 for a row that does not exist or is full.
    IFXRESULT AppendPair(std::uint32_t group, std::uint32_t position, std::uint32_t mesh,
                         std::uint32_t vertex);
    // Pairs appended so far.
    std::uint32_t PairCount(std::uint32_t group, std::uint32_t position) const;
    const Pair* Pairs(std::uint32_t group, std::uint32_t position) const;

private:
    struct Row {
        std::uint32_t capacity = 0;
        std::vector<Pair> pairs;
    };
    const Row* FindRow(std::uint32_t group, std::uint32_t position) const;

    std::vector<std::vector<Row>> m_groups;
};
