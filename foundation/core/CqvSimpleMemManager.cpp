#include "foundation/core/CqvSimpleMemManager.h"

#include <cstdlib>

CqvSimpleMemManager::CqvSimpleMemManager(std::size_t blockSize) : m_blockSize(blockSize) {}

CqvSimpleMemManager::~CqvSimpleMemManager() {
    FreeAll();
}

void* CqvSimpleMemManager::Allocate(std::size_t n) {
    // Compared by what is left, so no pointer ever steps past its block.
    if (m_currentBlock && n <= m_blockSize - static_cast<std::size_t>(m_next - m_currentBlock)) {
        void* result = m_next;
        m_next += n;
        return result;
    }
    const bool ownBlock = n > m_blockSize;
    const std::size_t size = ownBlock ? n : m_blockSize;
    // The block array must have room before the block exists, so that a
    // failure at either step leaves the manager as it was.
    try {
        m_blocks.reserve(m_blocks.size() + 1);
    } catch (...) {
        return nullptr;
    }
    char* block = static_cast<char*>(std::malloc(size ? size : 1));
    if (!block)
        return nullptr;
    m_blocks.push_back(block);
    if (!ownBlock) {
        m_currentBlock = block;
        m_next = block + n;
    }
    return block;
}

void CqvSimpleMemManager::FreeAll() {
    for (void* block : m_blocks)
        std::free(block);
    m_blocks.clear();
    m_currentBlock = nullptr;
    m_next = nullptr;
}

void* operator new(std::size_t n, CqvSimpleMemManager& manager) noexcept {
    return manager.Allocate(n);
}

void operator delete(void*, CqvSimpleMemManager&) noexcept {}
