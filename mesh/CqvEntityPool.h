// Class-level allocation of the mesh entities: blocks of objects, free
// objects threaded through their poolLink word. Objects come from the lowest
// block that has room, the most recently freed first.
//
// Kinds that links index (CqvEntityLink.h: every mesh entity and texture
// record) take their blocks from one reserved address range each and keep a
// few emptied blocks as spares; any other kind takes blocks of 1000 from the
// general heap, each given back as soon as it empties.
#pragma once

#include "mesh/CqvEntityLink.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <new>
#include <set>
#include <type_traits>
#include <vector>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define TF_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TF_POOL_ASAN 1
#endif
#endif

#ifdef TF_POOL_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

template <class T, class = void> struct CqvInEntitySpace : std::false_type {};
template <class T>
struct CqvInEntitySpace<T, std::void_t<decltype(CqvEntityStride<T>::value)>> : std::true_type {};

// A free object is poisoned whole; its link is read only after unpoisoning.
template <class T> struct CqvPoolPoisoning {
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
};

template <class T, bool = CqvInEntitySpace<T>::value> class CqvEntityPool : CqvPoolPoisoning<T> {
    using CqvPoolPoisoning<T>::Poison;
    using CqvPoolPoisoning<T>::Unpoison;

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
    std::int64_t CommittedBytes() const { return 0; } // the heap counts its blocks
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

    std::map<T*, BlockRecord> m_blocks;
    // Blocks with room by key, and the lowest of them.
    std::map<T*, BlockRecord*> m_withRoom;
    BlockRecord* m_lowestWithRoom = nullptr;
    // The block of the last release.
    T* m_lastKey = nullptr;
    BlockRecord* m_lastRecord = nullptr;
    std::int64_t m_live = 0;
};

// A kind in its own range: block b holds indices [b * kBlockSize, (b + 1) *
// kBlockSize), its pages made usable when it opens. An emptied block keeps
// its pages as a spare while the spares stay within kSpareBytes, as the heap
// keeps freed memory below its trim threshold (a mesh dropped and rebuilt
// does not touch fresh pages); past that it gives them back at once. An
// empty block hands out its entities in address order from a cursor, reading
// nothing of them; the free links are indices.
template <class T> class CqvEntityPool<T, true> : CqvPoolPoisoning<T> {
    using CqvPoolPoisoning<T>::Poison;
    using CqvPoolPoisoning<T>::Unpoison;

public:
    // A whole number of pages whatever the stride.
    static constexpr std::uint32_t kBlockSize = 4096;
    static constexpr std::size_t kSpareBytes = std::size_t(64) << 20;

    // Made before any code runs and never destroyed: no first-use check.
    static CqvEntityPool& Instance();

    void* Allocate() { return Space::At(AllocateIndex()); }
    // The same, answering the entity's index.
    std::uint32_t AllocateIndex() {
        if (m_withRoom.Empty())
            Open();
        const std::uint32_t b = m_withRoom.Lowest();
        Block& block = m_blocks[b];
        std::uint32_t index;
        if (block.freeHead) {
            index = block.freeHead;
            T* object = Space::At(index);
            Unpoison(object);
            block.freeHead = object->poolLink;
        } else {
            index = block.cursor++;
            Unpoison(Space::At(index));
        }
        if (block.liveCount == 0)
            --m_spare;
        ++block.liveCount;
        if (!HasRoom(b, block))
            m_withRoom.Erase(b);
        ++m_live;
        return index;
    }

    void Release(void* pointer) {
        if (!pointer)
            return;
        T* p = static_cast<T*>(pointer);
        const std::uint32_t index = Space::IndexOf(p);
        const std::uint32_t b = index / kBlockSize;
        if (b >= m_blocks.size() || !m_blocks[b].open)
            return; // not one of ours
        Block& block = m_blocks[b];
        --m_live;
        const bool hadRoom = HasRoom(b, block);
        if (--block.liveCount == 0) {
            if ((m_spare + 1) * kBlockBytes > kSpareBytes) {
                Close(b);
                return;
            }
            ++m_spare;
            Reset(b, block);
        } else {
            p->poolLink = block.freeHead;
            block.freeHead = index;
        }
        Poison(p);
        if (!hadRoom)
            m_withRoom.Insert(b);
    }

    std::int64_t LiveCount() const { return m_live; }
    // Blocks holding entities.
    int BlockCount() const { return m_open - m_spare; }
    // Bytes of the range in use: the pages of the blocks holding entities.
    // Spare blocks are free memory, as the heap's free chunks are.
    std::int64_t CommittedBytes() const { return std::int64_t(BlockCount()) * std::int64_t(kBlockBytes); }
    std::int64_t SpareBytes() const { return std::int64_t(m_spare) * std::int64_t(kBlockBytes); }

private:
    using Space = CqvEntitySpace<T>;
    static constexpr std::size_t kBlockBytes = Space::kStride * kBlockSize;

    struct Block {
        std::uint32_t freeHead = 0;
        // The first entity never handed out since the block emptied.
        std::uint32_t cursor = 0;
        std::int32_t liveCount = 0;
        bool open = false;
    };

    // Index 0 is null: block 0 starts at 1.
    static std::uint32_t First(std::uint32_t b) { return b * kBlockSize + (b == 0 ? 1 : 0); }
    static bool HasRoom(std::uint32_t b, const Block& block) {
        return block.freeHead != 0 || block.cursor < (b + 1) * kBlockSize;
    }
    static void Reset(std::uint32_t b, Block& block) {
        block.freeHead = 0;
        block.cursor = First(b);
    }

    template <class> friend struct CqvRangePoolHolder;

    // A set of block numbers as one bit each, with its lowest member kept:
    // taking and giving back room costs no allocation.
    class BlockSet {
    public:
        static constexpr std::uint32_t kNone = UINT32_MAX;

        constexpr BlockSet() = default;
        bool Empty() const { return m_lowest == kNone; }
        std::uint32_t Lowest() const { return m_lowest; }
        // Room for blocks [0, count).
        void Grow(std::size_t count) {
            if (m_words.size() * 64 < count)
                m_words.resize((count + 63) / 64, 0);
        }
        void Insert(std::uint32_t b) {
            m_words[b / 64] |= std::uint64_t(1) << (b % 64);
            if (b < m_lowest)
                m_lowest = b;
        }
        void Erase(std::uint32_t b) {
            m_words[b / 64] &= ~(std::uint64_t(1) << (b % 64));
            if (b != m_lowest)
                return;
            m_lowest = FindFrom(b / 64);
        }

    private:
        // The lowest member in word w or above; nothing below w is one.
        [[gnu::noinline]] std::uint32_t FindFrom(std::size_t w) const {
            for (; w < m_words.size(); ++w) {
                if (m_words[w])
                    return static_cast<std::uint32_t>(w * 64 + std::countr_zero(m_words[w]));
            }
            return kNone;
        }

        std::vector<std::uint64_t> m_words;
        std::uint32_t m_lowest = kNone;
    };

    constexpr CqvEntityPool() = default;

    // As much address space as the system grants, up to 64 GB and the
    // indices' reach; none of it is memory until a block opens. Reserved
    // when the first block opens, so that the pool itself needs no code to
    // be made.
    void Reserve() {
        static_assert(sizeof(T) == Space::kStride, "the stride is the entity's size");
        std::size_t bytes = std::min<std::size_t>(std::size_t(64) << 30, kBlockBytes * (std::size_t(1) << 20));
        for (; bytes >= kBlockBytes; bytes /= 2) {
            void* range = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (range != MAP_FAILED) {
                Space::base = reinterpret_cast<std::uintptr_t>(range);
                Space::bytes = bytes;
                m_blockLimit = static_cast<std::uint32_t>(bytes / kBlockBytes);
#ifdef TF_POOL_ASAN
                // The leak checker reads the open blocks for the heap blocks
                // entities hold, as it read them when they were heap blocks.
                __lsan_register_root_region(range, bytes);
#endif
                return;
            }
        }
        m_reserveFailed = true;
    }

    void* BlockAddress(std::uint32_t b) const {
        return reinterpret_cast<void*>(Space::base + std::uintptr_t(b) * kBlockBytes);
    }

    // Opens the lowest closed block. Out of line: the allocation's common
    // path stays short.
    [[gnu::noinline, gnu::cold]] void Open() {
        if (m_blockLimit == 0 && !m_reserveFailed)
            Reserve();
        std::uint32_t b;
        if (!m_closed.Empty()) {
            b = m_closed.Lowest();
            m_closed.Erase(b);
        } else {
            if (m_blocks.size() >= m_blockLimit)
                throw std::bad_alloc();
            b = static_cast<std::uint32_t>(m_blocks.size());
            m_withRoom.Grow(std::size_t(b) + 1);
            m_closed.Grow(std::size_t(b) + 1);
            m_blocks.emplace_back();
        }
        if (mprotect(BlockAddress(b), kBlockBytes, PROT_READ | PROT_WRITE) != 0) {
            m_closed.Insert(b);
            throw std::bad_alloc();
        }
#ifdef TF_POOL_ASAN
        ASAN_POISON_MEMORY_REGION(BlockAddress(b), kBlockBytes);
#endif
        Block& block = m_blocks[b];
        Reset(b, block);
        block.liveCount = 0;
        block.open = true;
        m_withRoom.Insert(b);
        ++m_open;
        ++m_spare; // until its first entity
    }

    // Gives an emptied block's pages back; they stay reserved. Under
    // AddressSanitizer they stay poisoned too.
    void Close(std::uint32_t b) {
        Block& block = m_blocks[b];
        block = Block{};
        m_withRoom.Erase(b);
        m_closed.Insert(b);
        --m_open;
        madvise(BlockAddress(b), kBlockBytes, MADV_DONTNEED);
        mprotect(BlockAddress(b), kBlockBytes, PROT_NONE);
#ifdef TF_POOL_ASAN
        ASAN_POISON_MEMORY_REGION(BlockAddress(b), kBlockBytes);
#endif
    }

    std::vector<Block> m_blocks;
    // Open blocks with room, and blocks opened before and closed since.
    BlockSet m_withRoom;
    BlockSet m_closed;
    std::uint32_t m_blockLimit = 0;
    bool m_reserveFailed = false;
    int m_open = 0;
    int m_spare = 0;
    std::int64_t m_live = 0;
};

// The pool of a kind in its own range, made at compile time. Its empty
// destructor leaves the pool standing through exit, so that entities
// released then still find their blocks.
template <class T> struct CqvRangePoolHolder {
    constexpr CqvRangePoolHolder() : pool() {}
    ~CqvRangePoolHolder() {}
    union {
        CqvEntityPool<T, true> pool;
    };
};

template <class T> constinit inline CqvRangePoolHolder<T> g_cqvRangePool;

template <class T> inline CqvEntityPool<T, true>& CqvEntityPool<T, true>::Instance() {
    return g_cqvRangePool<T>.pool;
}
