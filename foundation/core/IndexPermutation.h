// Lookup table of a pair equalization function of an image plane, as the
// project document stores it.
#pragma once

#include <cstdint>
#include <iostream>
#include <map>
#include <memory>

class IndexPermutation;
class IndexPermutationMap;

class IndexPermutation {
public:
    IndexPermutation() = default;
    // count entries: 0, 1, ..., count - 1 when identity, else zeros. A
    // negative count gives an empty table.
    IndexPermutation(std::int32_t count, bool identity);
    IndexPermutation(const IndexPermutation& other);
    IndexPermutation& operator=(const IndexPermutation& other);
    ~IndexPermutation() = default;

    // Stores table under id, destroying a different table held there; the
    // map owns table afterwards.
    static std::map<std::int32_t, std::unique_ptr<IndexPermutation>>::iterator
    Insert(IndexPermutationMap& map, std::int32_t id, IndexPermutation* table);

    // Debugging dump: "Size: " and the count, then one line per entry.
    void Dump(std::ostream& os = std::cout) const;

    std::int32_t count = 0;
    std::unique_ptr<std::int32_t[]> entries;
    double ml = -1.0;
    double x = 0.0, y = 0.0, dx = 0.0, dy = 0.0;
    std::int32_t w = -1, h = -1;
};
