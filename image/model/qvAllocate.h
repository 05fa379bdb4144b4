// Raw blocks from a memory manager, or from the C heap when there is none:
// how the image classes get their pixel blocks and row tables.
#pragma once

#include <cstddef>

class CqvMemoryManager;

// Null when the block cannot be had (a manager's pool at its limit throws).
void* AllocateFrom(std::size_t size, CqvMemoryManager* manager);
void ReleaseTo(void* block, CqvMemoryManager* manager);
