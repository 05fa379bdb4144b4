/*
 * Copies and empties the table map; copy assignment builds a full copy first and swaps it in.
 */
#include "foundation/core/IndexPermutationMap.h"

IndexPermutationMap::IndexPermutationMap(const IndexPermutationMap& other)
    : std::map<std::int32_t, std::unique_ptr<IndexPermutation>>() {
    // An id with a null table keeps its entry in the copy.
    for (const auto& [id, table] : other)
        emplace(id, table ? std::make_unique<IndexPermutation>(*table) : nullptr);
}

IndexPermutationMap& IndexPermutationMap::operator=(const IndexPermutationMap& other) {
    if (this != &other) {
        IndexPermutationMap copy(other);
        swap(copy);
    }
    return *this;
}

void FreeIndexPermutation(IndexPermutationMap& map) {
    map.clear();
}
