// Ordered map from a pair equalization function id to the table it owns.
// Copies are deep; destruction frees every table.
#pragma once

#include "foundation/core/IndexPermutation.h"

#include <cstdint>
#include <map>
#include <memory>

class IndexPermutationMap : public std::map<std::int32_t, std::unique_ptr<IndexPermutation>> {
public:
    IndexPermutationMap() = default;
    IndexPermutationMap(const IndexPermutationMap& other);
    IndexPermutationMap& operator=(const IndexPermutationMap& other);
    IndexPermutationMap(IndexPermutationMap&&) = default;
    IndexPermutationMap& operator=(IndexPermutationMap&&) = default;
};

// Destroys every table and empties the map.
void FreeIndexPermutation(IndexPermutationMap& map);
