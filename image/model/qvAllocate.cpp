/*
 * Passes raw block requests to the manager if given, else to the C heap; release a block with the
 * manager it came from.
 */
#include "image/model/qvAllocate.h"

#include <climits>
#include <cstdlib>

#include "image/core/CqvMemoryManager.h"

void* AllocateFrom(std::size_t size, CqvMemoryManager* manager) {
    // malloc(0) may return null, which callers would take for failure, so one byte is requested.
    if (!manager)
        return std::malloc(size == 0 ? 1 : size);
    // Malloc takes an unsigned: where size_t is 64 bits, 2^32 + 16 would be cut to 16.
    if (size > UINT_MAX)
        return nullptr;
    return manager->Malloc(static_cast<unsigned>(size));
}

void ReleaseTo(void* block, CqvMemoryManager* manager) {
    if (manager)
        manager->Free(block);
    else
        std::free(block);
}
