/*
 * Serves blocks of one size, first from the list of freed blocks, then by carving the current
 * chunk, and takes another chunk only when both are used up. The free list runs through the freed
 * blocks themselves. One mutex guards all the state.
 */
#include "calibration/graph/nodes/CqvENodePool.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);
constexpr std::size_t kChunkBytes = 64 * 1024;
// What a pool keeps while no block is in use.
constexpr std::size_t kKeptBytes = 16 * 1024 * 1024;

// A whole number of blocks per chunk: 48-byte blocks give 65536 / 48 = 1365 blocks, so 65520
// bytes. A block of 64 KiB or more gets a chunk to itself.
std::size_t ChunkBytes(std::size_t block) {
    return kChunkBytes > block ? kChunkBytes / block * block : block;
}

// Room for at least the free-list pointer, rounded up to the alignment: with an alignment of 16,
// 40 becomes 48.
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
    // Before the first chunk both pointers are null, so the difference is 0 and a chunk is
    // fetched.
    if (static_cast<std::size_t>(m_end - m_next) < m_blockSize) {
        const std::size_t bytes = ChunkBytes(m_blockSize);
        // The chunks kept from an earlier problem first.
        if (m_current + 1 < m_chunks.size()) {
            ++m_current;
        } else {
            // Reserving first means push_back cannot throw and lose the new chunk.
            m_chunks.reserve(m_chunks.size() + 1);
            m_chunks.push_back(static_cast<char*>(::operator new(bytes)));
            m_current = m_chunks.size() - 1;
        }
        m_next = m_chunks[m_current];
        m_end = m_next + bytes;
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
    if (m_inUse > 0) {
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = m_free;
        m_free = freed;
        return;
    }
    // Nothing in use: the chunks are carved again from the first one. The
    // next problem is usually as large, so they are kept, up to a bound.
    const std::size_t bytes = ChunkBytes(m_blockSize);
    // For 65520-byte chunks this keeps 256; very large blocks still keep one.
    const std::size_t kept = std::max<std::size_t>(1, kKeptBytes / bytes);
    for (std::size_t i = kept; i < m_chunks.size(); ++i)
        ::operator delete(m_chunks[i]);
    if (m_chunks.size() > kept)
        m_chunks.resize(kept);
    // The listed blocks lie in chunks that are about to be carved again, so the list must go.
    m_free = nullptr;
    m_current = 0;
    if (m_chunks.empty()) {
        m_next = m_end = nullptr;
    } else {
        m_next = m_chunks.front();
        m_end = m_next + bytes;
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
