/*
 * Stores the rows as nested vectors and turns allocation failures into result codes. A group
 * starts with empty rows of capacity 0, so AllocateRow must run on a row before AppendPair can
 * succeed. All lookups go through FindRow, which answers null for an index out of range.
 */
#include "converters/w3d/mesh/CIFXVertexMap.h"

#include <new>
#include <stdexcept>

IFXRESULT CIFXVertexMap::AddGroup(std::uint32_t positionCount) {
    try {
        // If this throws, the groups already added stay as they were.
        m_groups.emplace_back(positionCount);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    } catch (const std::length_error&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    return IFX_OK;
}

std::uint32_t CIFXVertexMap::PositionCount(std::uint32_t group) const {
    return group < m_groups.size() ? static_cast<std::uint32_t>(m_groups[group].size()) : 0;
}

const CIFXVertexMap::Row* CIFXVertexMap::FindRow(std::uint32_t group,
                                                 std::uint32_t position) const {
    if (group >= m_groups.size() || position >= m_groups[group].size())
        return nullptr;
    return &m_groups[group][position];
}

IFXRESULT CIFXVertexMap::AllocateRow(std::uint32_t group, std::uint32_t position,
                                     std::uint32_t pairCount) {
    Row* row = const_cast<Row*>(FindRow(group, position));
    if (row == nullptr)
        return IFX_E_BAD_INDEX;
    try {
        // The new storage is reserved aside and swapped in, so a failure leaves the old pairs and
        // capacity untouched.
        std::vector<Pair> pairs;
        pairs.reserve(pairCount);
        row->pairs.swap(pairs);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    } catch (const std::length_error&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    row->capacity = pairCount;
    return IFX_OK;
}

IFXRESULT CIFXVertexMap::AppendPair(std::uint32_t group, std::uint32_t position,
                                    std::uint32_t mesh, std::uint32_t vertex) {
    Row* row = const_cast<Row*>(FindRow(group, position));
    // The limit is the size asked for, not the vector's own capacity, which may be larger. Staying
    // within it means push_back never reallocates.
    if (row == nullptr || row->pairs.size() >= row->capacity)
        return IFX_E_BAD_INDEX;
    row->pairs.push_back(Pair{mesh, vertex});
    return IFX_OK;
}

std::uint32_t CIFXVertexMap::PairCount(std::uint32_t group, std::uint32_t position) const {
    const Row* row = FindRow(group, position);
    return row != nullptr ? static_cast<std::uint32_t>(row->pairs.size()) : 0;
}

// Null stands for a missing row and for one without pairs alike. AllocateRow on the same row makes
// an earlier pointer invalid.
const CIFXVertexMap::Pair* CIFXVertexMap::Pairs(std::uint32_t group,
                                                std::uint32_t position) const {
    const Row* row = FindRow(group, position);
    return row != nullptr && !row->pairs.empty() ? row->pairs.data() : nullptr;
}
