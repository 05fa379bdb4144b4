// Class-level allocation of the mesh entities: blocks of 1000 objects from the
// general heap, free objects threaded through their poolLink word. Objects
// come from the lowest block that has room, the most recently freed first;
// a block that empties goes back to the heap at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TF_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TF_POOL_ASAN 1
#endif
#endif

#ifdef TF_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

template <class T> class CqvEntityPool {
public:
    static constexpr int kBlockSize = 1000;
    // Blocks start on a cache line, so that an entity the size of a line
    // lies in one.
    static constexpr std::align_val_t kAlignment{64};

    struct BlockRecord {
        T* freeHead = nullptr;
        std::int32_t liveCount = 0;
    };

    // The table outlives every static mesh: it is never destroyed, so entities
    // released during exit still find their block.
    static CqvEntityPool& Instance() {
        static CqvEntityPool* pool = new CqvEntityPool;
        return *pool;
    }

    void* Allocate() {
        if (BlockRecord* record = m_lowestWithRoom) {
            // The lowest block with room, without passing over full ones.
            T* object = record->freeHead;
            Unpoison(object);
            record->freeHead = static_cast<T*>(object->poolLink);
            ++record->liveCount;
            if (!record->freeHead) {
                m_withRoom.erase(m_withRoom.begin());
                FindLowestWithRoom();
            }
            ++m_live;
            return object;
        }
        T* block = static_cast<T*>(::operator new(sizeof(T) * kBlockSize, kAlignment));
        for (int i = 0; i < kBlockSize; ++i)
            block[i].poolLink = i + 1 < kBlockSize ? static_cast<void*>(block + i + 1) : nullptr;
        T* const key = block + (kBlockSize - 1);
        BlockRecord& record = m_blocks[key];
        record.freeHead = block + 1;
        record.liveCount = 1;
        m_withRoom.emplace(key, &record);
        FindLowestWithRoom();
        for (int i = 1; i < kBlockSize; ++i)
            Poison(block + i);
        ++m_live;
        return block;
    }

    void Release(void* pointer) {
        if (!pointer)
            return;
        T* p = static_cast<T*>(pointer);
        // Releases come in runs from one block: try the last one first.
        T* key = m_lastKey;
        BlockRecord* record = m_lastRecord;
        if (!key || !InBlock(p, key)) {
            auto it = m_blocks.lower_bound(p);
            if (it == m_blocks.end() || !InBlock(p, it->first)) {
                ::operator delete(pointer);
                return;
            }
            key = it->first;
            record = &it->second;
            m_lastKey = key;
            m_lastRecord = record;
        }
        --m_live;
        if (--record->liveCount == 0) {
            T* first = key - (kBlockSize - 1);
            for (int i = 0; i < kBlockSize; ++i)
                Unpoison(first + i);
            m_withRoom.erase(key);
            m_blocks.erase(key);
            m_lastKey = nullptr;
            m_lastRecord = nullptr;
            FindLowestWithRoom();
            ::operator delete(static_cast<void*>(first), kAlignment);
            return;
        }
        p->poolLink = record->freeHead;
        Poison(p);
        if (!record->freeHead) {
            m_withRoom.emplace(key, record);
            FindLowestWithRoom();
        }
        record->freeHead = p;
    }

    // Objects handed out and not yet released.
    std::int64_t LiveCount() const { return m_live; }
    int BlockCount() const { return static_cast<int>(m_blocks.size()); }
    // Key (address of the last object) of the block that holds p, or null.
    const T* BlockOf(const void* pointer) const {
        const T* p = static_cast<const T*>(pointer);
        auto it = m_blocks.lower_bound(const_cast<T*>(p));
        if (it == m_blocks.end() || !InBlock(p, it->first))
            return nullptr;
        return it->first;
    }

private:
    CqvEntityPool() = default;

    void FindLowestWithRoom() {
        m_lowestWithRoom = m_withRoom.empty() ? nullptr : m_withRoom.begin()->second;
    }

    // p lies at or below key (the lower bound); it is in the block when it is
    // above the key minus the size of the block.
    static bool InBlock(const T* p, const T* key) {
        const auto a = reinterpret_cast<std::uintptr_t>(p);
        const auto k = reinterpret_cast<std::uintptr_t>(key);
        return k - a < sizeof(T) * kBlockSize;
    }

    // A free object is poisoned whole; its link is read only after unpoisoning.
    static void Poison([[maybe_unused]] T* object) {
#ifdef TF_POOL_ASAN
        ASAN_POISON_MEMORY_REGION(object, sizeof(T));
#endif
    }
    static void Unpoison([[maybe_unused]] T* object) {
#ifdef TF_POOL_ASAN
        ASAN_UNPOISON_MEMORY_REGION(object, sizeof(T));
#endif
    }

    std::map<T*, BlockRecord> m_blocks;
    // Blocks with room by key, and the lowest of them.
    std::map<T*, BlockRecord*> m_withRoom;
    BlockRecord* m_lowestWithRoom = nullptr;
    // The block of the last release.
    T* m_lastKey = nullptr;
    BlockRecord* m_lastRecord = nullptr;
    std::int64_t m_live = 0;
};
