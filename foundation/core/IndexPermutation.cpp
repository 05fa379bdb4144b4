/*
 * Builds, deep-copies and prints the integer table, and puts a table into an owning map.
 * Assignment goes through the copy constructor, so a field added to the class must be added to the
 * copy constructor and the assignment operator alike.
 */
#include "foundation/core/IndexPermutation.h"

#include "foundation/core/IndexPermutationMap.h"

#include <algorithm>
#include <iomanip>

IndexPermutation::IndexPermutation(std::int32_t n, bool identity) : count(std::max<std::int32_t>(n, 0)) {
    entries = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(count));
    if (identity)
        for (std::int32_t i = 0; i < count; ++i)
            entries[i] = i;
}

IndexPermutation::IndexPermutation(const IndexPermutation& other)
    : count(other.count), ml(other.ml), x(other.x), y(other.y), dx(other.dx), dy(other.dy), w(other.w),
      h(other.h) {
    // A default-built table has null entries, and its copy keeps them null.
    if (other.entries) {
        entries = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(count));
        std::copy(other.entries.get(), other.entries.get() + count, entries.get());
    }
}

IndexPermutation& IndexPermutation::operator=(const IndexPermutation& other) {
    if (this != &other) {
        // The copy is made first, so a failed allocation leaves this table as it was.
        IndexPermutation copy(other);
        count = copy.count;
        entries = std::move(copy.entries);
        ml = copy.ml;
        x = copy.x;
        y = copy.y;
        dx = copy.dx;
        dy = copy.dy;
        w = copy.w;
        h = copy.h;
    }
    return *this;
}

std::map<std::int32_t, std::unique_ptr<IndexPermutation>>::iterator
IndexPermutation::Insert(IndexPermutationMap& map, std::int32_t id, IndexPermutation* table) {
    // A new id gets a null slot here, which the reset below then fills.
    auto& slot = map[id];
    // Inserting the table already held must not destroy it.
    if (slot.get() != table)
        slot.reset(table);
    return map.find(id);
}

void IndexPermutation::Dump(std::ostream& os) const {
    os << "Size: " << count << '\n';
    for (std::int32_t i = 0; i < count; ++i)
        os << std::setw(3) << i << std::setw(4) << entries[i] << '\n';
}
