// A small map from shot id to a value, ordered by id, held in one vector:
// a patch keeps one per point and per face, and a node per shot of a
// std::map made the visibility pass an allocation storm. Answers the
// std::map questions its readers ask.
//
// A map may take its entries from an arena (a run's visibility pass fills
// one map per point and face, and memory that faults page by page cost
// more than the pass): moving it keeps the arena, a copy uses the heap.
#pragma once

#include "texture/TxLargeAllocator.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace tx {

// Memory for many small lists of one run, taken from large blocks by
// several threads at once and freed all together with the arena.
class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() {
        for (const std::unique_ptr<Chunk>& chunk : m_chunks)
            FreeLarge(chunk->data, chunk->size);
    }

    void* Allocate(std::size_t bytes) {
        bytes = (bytes + kAlign - 1) / kAlign * kAlign;
        if (bytes > kChunk / 8) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            return NewChunk(bytes)->data;
        }
        for (;;) {
            Chunk* chunk = m_current.load(std::memory_order_acquire);
            if (chunk != nullptr) {
                const std::size_t at = chunk->used.fetch_add(bytes, std::memory_order_relaxed);
                if (at + bytes <= chunk->size)
                    return chunk->data + at;
            }
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_current.load(std::memory_order_acquire) == chunk)
                m_current.store(NewChunk(kChunk), std::memory_order_release);
        }
    }

private:
    static constexpr std::size_t kAlign = 16;
    static constexpr std::size_t kChunk = std::size_t(8) << 20;
    struct Chunk {
        char* data = nullptr;
        std::size_t size = 0;
        std::atomic<std::size_t> used{0};
    };
    // With the mutex held.
    Chunk* NewChunk(std::size_t size) {
        auto chunk = std::make_unique<Chunk>();
        chunk->data = static_cast<char*>(AllocateLarge(size));
        if (chunk->data == nullptr)
            throw std::bad_alloc();
        chunk->size = size;
        m_chunks.push_back(std::move(chunk));
        return m_chunks.back().get();
    }

    std::mutex m_mutex;
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    std::atomic<Chunk*> m_current{nullptr};
};

// The heap without an arena; frees nothing with one.
template <class T> struct ArenaAllocator {
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    ArenaAllocator() = default;
    explicit ArenaAllocator(Arena* from) : arena(from) {}
    template <class U> ArenaAllocator(const ArenaAllocator<U>& other) : arena(other.arena) {}
    T* allocate(std::size_t n) {
        if (arena == nullptr)
            return std::allocator<T>().allocate(n);
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(arena->Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (arena == nullptr)
            std::allocator<T>().deallocate(p, n);
    }
    ArenaAllocator select_on_container_copy_construction() const { return ArenaAllocator(); }
    template <class U> bool operator==(const ArenaAllocator<U>& other) const { return arena == other.arena; }
    Arena* arena = nullptr;
};

} // namespace tx

template <class T> class TxShotMap {
public:
    using value_type = std::pair<int, T>;
    using storage = std::vector<value_type, tx::ArenaAllocator<value_type>>;
    using iterator = typename storage::iterator;
    using const_iterator = typename storage::const_iterator;

    TxShotMap() = default;
    // Entries from arena, which must outlive the map and its moves.
    explicit TxShotMap(tx::Arena* arena) : m_entries(tx::ArenaAllocator<value_type>(arena)) {}

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }
    void reserve(std::size_t n) { m_entries.reserve(n); }

    iterator find(int shot) {
        const iterator at = LowerBound(shot);
        return at != end() && at->first == shot ? at : end();
    }
    const_iterator find(int shot) const {
        const const_iterator at = LowerBound(shot);
        return at != end() && at->first == shot ? at : end();
    }
    std::size_t count(int shot) const { return find(shot) != end() ? 1 : 0; }
    T& at(int shot) {
        const iterator found = find(shot);
        if (found == end())
            throw std::out_of_range("no entry for the shot");
        return found->second;
    }
    const T& at(int shot) const {
        const const_iterator found = find(shot);
        if (found == end())
            throw std::out_of_range("no entry for the shot");
        return found->second;
    }
    T& operator[](int shot) {
        // Shots mostly come in increasing order: appending is the usual case.
        if (m_entries.empty() || m_entries.back().first < shot) {
            m_entries.emplace_back(shot, T());
            return m_entries.back().second;
        }
        const iterator at = LowerBound(shot);
        if (at != end() && at->first == shot)
            return at->second;
        return m_entries.insert(at, value_type(shot, T()))->second;
    }
    bool operator==(const TxShotMap& other) const { return m_entries == other.m_entries; }

private:
    iterator LowerBound(int shot) {
        return std::lower_bound(m_entries.begin(), m_entries.end(), shot,
                                [](const value_type& e, int s) { return e.first < s; });
    }
    const_iterator LowerBound(int shot) const {
        return std::lower_bound(m_entries.begin(), m_entries.end(), shot,
                                [](const value_type& e, int s) { return e.first < s; });
    }

    storage m_entries;
};
