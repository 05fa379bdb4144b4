// Members that most mesh entities leave empty, kept by the entity's index.
#pragma once

#include "mesh/CqvEntityLink.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <unordered_map>

// Whether an entry holds nothing at all (no heap, nothing to give back), so
// that dropping it can leave it as it is. Only kinds that say so are read.
template <class V> struct CqvSideEntryVacant {
    static bool Of(const V&) { return false; }
};

// What most entities of a kind leave empty is kept beside them rather than
// in them: one store per member, by the entity's index in its kind's range,
// in blocks made on first use and kept (readers on other threads never see
// one go), or by address for an entity made elsewhere. The entity resets its
// entry when it is made and when it goes.
template <class Entity, class V> class CqvSideStore {
    using Space = CqvEntitySpace<Entity>;
    // Entries in blocks of kBlockSize, blocks in rows of kRowSize, rows in
    // one table: 2^32 indices, and only the rows in use take memory.
    static constexpr std::uint32_t kBlockBits = 12;
    static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
    static constexpr std::uint32_t kRowBits = 10;
    static constexpr std::uint32_t kRowSize = 1u << kRowBits;
    static constexpr std::uint32_t kRows = 1u << (32 - kBlockBits - kRowBits);
    struct Row {
        std::atomic<V*> blocks[kRowSize] = {};
    };

public:
    // Made before any code runs and never destroyed (entities outlive
    // static objects): a look-up reads no guard of a first use.
    static CqvSideStore& Instance() {
        static constinit CqvSideStore store;
        static_assert(std::is_trivially_destructible_v<CqvSideStore>);
        return store;
    }

    // The entry of an entity, or null where none was made.
    V* Find(const Entity* entity) {
        if (!m_used.load(std::memory_order_acquire))
            return nullptr; // the common case: no entity ever had one
        if (const std::uint32_t index = RangeIndex(entity))
            return InRange(index);
        return FindOutside(entity);
    }

    V& Make(const Entity* entity) {
        if (const std::uint32_t index = RangeIndex(entity)) {
            if (V* entry = InRange(index))
                return *entry;
            return MakeInRange(index);
        }
        return MakeOutside(entity);
    }

    // Inline only the answer for a store that never had an entry: every
    // entity made or going drops its entry.
    void Drop(const Entity* entity) {
        if (m_used.load(std::memory_order_acquire))
            DropUsed(entity);
    }

    // Whether any entity ever had an entry: while none did, every look-up
    // answers null.
    bool Used() const { return m_used.load(std::memory_order_acquire); }

    // Entries kept by address, for entities made outside the range.
    std::int64_t OutsideCount() const { return m_outsideCount.load(std::memory_order_acquire); }

private:
    constexpr CqvSideStore() = default;

    [[gnu::noinline]] void DropUsed(const Entity* entity) {
        if (const std::uint32_t index = RangeIndex(entity)) {
            V* entry = InRange(index);
            // Most entries dropped were never made: no write to their line.
            if (entry && !CqvSideEntryVacant<V>::Of(*entry))
                *entry = V();
            return;
        }
        DropOutside(entity);
    }

    // The entity's index in the range, or 0 where it is not one of the range
    // (null, or made elsewhere): index 0 is never an entity.
    static std::uint32_t RangeIndex(const Entity* entity) {
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(entity) - Space::base;
        if (offset == 0 || offset >= Space::bytes)
            return 0;
        const std::uintptr_t index = offset / Space::kStride;
        return index * Space::kStride == offset ? static_cast<std::uint32_t>(index) : 0;
    }

    V* InRange(std::uint32_t index) const {
        const std::uint32_t b = index >> kBlockBits;
        const Row* row = m_rows[b >> kRowBits].load(std::memory_order_acquire);
        V* block = row ? row->blocks[b & (kRowSize - 1)].load(std::memory_order_acquire) : nullptr;
        return block ? block + (index & (kBlockSize - 1)) : nullptr;
    }

    // Out of line: the lookups above stay small where they are inlined.
    [[gnu::noinline]] V& MakeInRange(std::uint32_t index) {
        const std::uint32_t b = index >> kBlockBits;
        std::atomic<Row*>& rowSlot = m_rows[b >> kRowBits];
        std::lock_guard<std::mutex> lock(m_mutex);
        Row* row = rowSlot.load(std::memory_order_relaxed);
        if (!row) {
            row = new Row();
            rowSlot.store(row, std::memory_order_release);
        }
        std::atomic<V*>& slot = row->blocks[b & (kRowSize - 1)];
        V* block = slot.load(std::memory_order_relaxed);
        if (!block) {
            block = new V[kBlockSize]();
            slot.store(block, std::memory_order_release);
            m_used.store(true, std::memory_order_release);
        }
        return block[index & (kBlockSize - 1)];
    }

    [[gnu::noinline]] V* FindOutside(const Entity* entity) {
        if (m_outsideCount.load(std::memory_order_acquire) == 0)
            return nullptr;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_outside)
            return nullptr;
        auto it = m_outside->find(entity);
        return it == m_outside->end() ? nullptr : &it->second;
    }

    [[gnu::noinline]] V& MakeOutside(const Entity* entity) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_outside)
            m_outside = new std::unordered_map<const Entity*, V>;
        auto [it, added] = m_outside->try_emplace(entity);
        if (added) {
            m_outsideCount.fetch_add(1, std::memory_order_release);
            m_used.store(true, std::memory_order_release);
        }
        return it->second;
    }

    [[gnu::noinline]] void DropOutside(const Entity* entity) {
        if (m_outsideCount.load(std::memory_order_acquire) == 0)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_outside && m_outside->erase(entity))
            m_outsideCount.fetch_sub(1, std::memory_order_release);
    }

    std::atomic<Row*> m_rows[kRows] = {};
    std::mutex m_mutex;
    // Made on the first entry kept by address.
    std::unordered_map<const Entity*, V>* m_outside = nullptr;
    std::atomic<std::int64_t> m_outsideCount{0};
    // Whether any entry was ever made.
    std::atomic<bool> m_used{false};
};
