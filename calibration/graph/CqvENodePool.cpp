/*
 * Hands out fixed-size blocks carved one after another from large chunks, and reuses released
 * blocks through a free list threaded through the blocks themselves. Allocate tries that list
 * first, then the rest of the current chunk, then a new chunk. One mutex guards all of this state,
 * and the count of blocks in use tells Release when everything can be reset at once.
 */
#include "calibration/graph/CqvENodePool.h"

#include <new>

namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);
constexpr std::size_t kChunkBytes = 64 * 1024;

// A whole number of blocks: 48-byte blocks give 1365 * 48 = 65520 bytes, while a block of 64 KiB
// or more gets a chunk to itself.
std::size_t ChunkBytes(std::size_t block) {
    return kChunkBytes > block ? kChunkBytes / block * block : block;
}

// A free block must hold the list's link, and each block must keep the next one aligned: with an
// alignment of 16, a size of 40 becomes 48.
std::size_t RoundedBlock(std::size_t size) {
    const std::size_t at_least = size < sizeof(void*) ? sizeof(void*) : size;
    return (at_least + kAlignment - 1) / kAlignment * kAlignment;
}

} // namespace

CqvENodePool::CqvENodePool(std::size_t blockSize) : m_blockSize(RoundedBlock(blockSize)) {}

CqvENodePool::~CqvENodePool() {
    for (char* chunk : m_chunks)
        ::operator delete(chunk);
}

void* CqvENodePool::Allocate() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_free) {
        FreeBlock* block = m_free;
        m_free = block->next;
        ++m_inUse;
        return block;
    }
    if (static_cast<std::size_t>(m_end - m_next) < m_blockSize) {
        const std::size_t bytes = ChunkBytes(m_blockSize);
        // Room is made first so that push_back cannot throw once the chunk exists, which would
        // leak it.
        m_chunks.reserve(m_chunks.size() + 1);
        char* chunk = static_cast<char*>(::operator new(bytes));
        m_chunks.push_back(chunk);
        m_next = chunk;
        m_end = chunk + bytes;
    }
    void* block = m_next;
    m_next += m_blockSize;
    ++m_inUse;
    return block;
}

void CqvENodePool::Release(void* block) {
    if (!block)
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    --m_inUse;
    // The last block out is not linked into the list, because its chunk may be deleted below.
    if (m_inUse > 0) {
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = m_free;
        m_free = freed;
        return;
    }
    // Nothing in use: the first chunk stays for the next problem, carved
    // again from its start.
    for (std::size_t i = 1; i < m_chunks.size(); ++i)
        ::operator delete(m_chunks[i]);
    m_chunks.resize(m_chunks.empty() ? 0 : 1);
    m_free = nullptr;
    if (m_chunks.empty()) {
        m_next = m_end = nullptr;
    } else {
        m_next = m_chunks.front();
        m_end = m_next + ChunkBytes(m_blockSize);
    }
}

std::size_t CqvENodePool::InUse() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_inUse;
}

std::size_t CqvENodePool::ChunkCount() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_chunks.size();
}
