// Sparse array of items addressed by D integer keys. For every key position d
// it keeps one order of all items, ascending by the rotated key tuple
// (k[d+1], ..., k[D-1], k[0], ..., k[d]), so that the items sharing every key
// but key d are neighbours in order d, sorted by key d. Links tie the orders
// together: links[d][p] is the position, in order d+1 (mod D), of the item at
// position p of order d; following D links returns to p. Items are stored in
// the sequence of order 0.
//
// Insert appends without sorting; the next lookup re-sorts every order once.
#pragma once

#include "database/elements/CqvBlockAllocator.h"
#include "database/elements/CqvMultiDimRange.h"
#include "image/core/CqvBadAlloc.h"

#include <algorithm>
#include <climits>
#include <concepts>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <class T> class CqvMultiDimArray {
public:
    // Storage of capacity entries, zero-filled, growing and shrinking by step;
    // CqvBadAlloc when it cannot be allocated. Without an allocator the C heap
    // serves. At least one dimension; a negative capacity counts as 0.
    CqvMultiDimArray(int dimensions, int capacity, int step, CqvBlockAllocator* allocator = nullptr)
        : m_allocator(allocator), m_dimensions(std::max(dimensions, 1)), m_capacity(std::max(capacity, 0)),
          m_step(step) {
        Storage storage;
        if (!AllocateStorage(storage, m_allocator, m_dimensions, m_capacity))
            throw CqvBadAlloc();
        TakeStorage(storage);
    }
    CqvMultiDimArray(const CqvMultiDimArray& other)
        : m_sorted(other.m_sorted), m_allocator(other.m_allocator), m_dimensions(other.m_dimensions),
          m_capacity(other.m_capacity), m_count(other.m_count), m_step(other.m_step) {
        Storage storage;
        if (!AllocateStorage(storage, m_allocator, m_dimensions, m_capacity))
            throw CqvBadAlloc();
        CopyArrays(storage, other);
        TakeStorage(storage);
    }
    // Takes over the other array's storage layout and copies every array whole.
    // The new storage is made before the old is freed, so a CqvBadAlloc leaves
    // the target as it was.
    CqvMultiDimArray& operator=(const CqvMultiDimArray& other) {
        if (this == &other)
            return *this;
        Storage storage;
        if (!AllocateStorage(storage, other.m_allocator, other.m_dimensions, other.m_capacity))
            throw CqvBadAlloc();
        CopyArrays(storage, other);
        FreeStorage();
        m_sorted = other.m_sorted;
        m_allocator = other.m_allocator;
        m_dimensions = other.m_dimensions;
        m_capacity = other.m_capacity;
        m_count = other.m_count;
        m_step = other.m_step;
        TakeStorage(storage);
        return *this;
    }

    // Keys are given as D ints.

    // Removes the item with exactly these keys; false when there is none.
    virtual bool Remove(const int* keys) {
        SortIfNeeded();
        bool found = false;
        const int position = Search(0, keys, found);
        if (!found)
            return false;
        std::vector<int> positions(m_dimensions);
        FollowLinks(0, position, positions.data());
        RemoveAt(positions.data());
        Shrink();
        return true;
    }
    // Removes, from the search position of the keys in order dim on, the items
    // whose keys other than key dim equal the given ones: with key dim 0, every
    // such item with a non-negative key dim.
    virtual int RemoveAlong(int dim, const int* keys) { return RemoveWhile(dim, keys, INT_MAX); }
    // The same, up to key dim = upper inclusive.
    virtual int RemoveRangeAlong(int dim, const int* keys, int upper) {
        return RemoveWhile(dim, keys, upper);
    }
    // Storage and the sorted flag stay; freed entries are zeroed.
    virtual void Clear() {
        for (int p = 0; p < m_count; ++p)
            m_items[p] = T();
        for (int d = 0; d < m_dimensions; ++d) {
            std::fill_n(m_keys[d], m_count, 0);
            std::fill_n(m_links[d], m_count, 0);
        }
        m_count = 0;
    }
    // Replaces the item with these keys, or adds it; false only when the
    // storage had to grow and could not.
    virtual bool Set(const T& item, const int* keys) {
        SortIfNeeded();
        bool found = false;
        const int position = Search(0, keys, found);
        if (found) {
            m_items[position] = item;
            return true;
        }
        return InsertSorted(item, keys) != nullptr;
    }
    // False, and nothing changes, when an item with these keys exists or the
    // storage had to grow and could not.
    virtual bool Add(const T& item, const int* keys) {
        if (Contains(keys))
            return false;
        return InsertSorted(item, keys) != nullptr;
    }
    // Appends without looking for an equal item and without sorting.
    virtual bool Insert(const T& item, const int* keys) {
        if (m_count == m_capacity && !Grow())
            return false;
        for (int d = 0; d < m_dimensions; ++d) {
            m_keys[d][m_count] = keys[d];
            m_links[d][m_count] = m_count;
        }
        m_items[m_count] = item;
        ++m_count;
        m_sorted = false;
        return true;
    }
    virtual ~CqvMultiDimArray() { FreeStorage(); }

    // Rebuilds every order. When the temporary storage cannot be had the array
    // stays unsorted and unchanged.
    void Sort();
    bool Contains(const int* keys) {
        SortIfNeeded();
        bool found = false;
        Search(0, keys, found);
        return found;
    }
    // The stored item, or null.
    T* Find(const int* keys) {
        SortIfNeeded();
        bool found = false;
        const int position = Search(0, keys, found);
        return found ? &m_items[position] : nullptr;
    }
    // The stored item, made (default-valued, at its sorted place) when there is
    // none; null when the storage had to grow and could not.
    T* At(const int* keys) {
        SortIfNeeded();
        bool found = false;
        const int position = Search(0, keys, found);
        if (found)
            return &m_items[position];
        return InsertSorted(T(), keys);
    }
    // A range over order dim at the search position of the keys; key dim is
    // the start of the walk (0 walks every non-negative value).
    CqvMultiDimRange<T> SliceAlong(int dim, const int* keys) {
        SortIfNeeded();
        CqvMultiDimRange<T> range;
        range.m_array = this;
        range.m_dimensions = m_dimensions;
        range.m_walked = dim;
        range.m_keys.assign(keys, keys + m_dimensions);
        range.m_positions.assign(m_dimensions, 0);
        if (dim >= 0 && dim < m_dimensions) {
            bool found = false;
            range.MoveTo(Search(dim, keys, found));
        }
        return range;
    }

    // The same operations with the keys written out; a call with other than
    // D keys fails as if nothing matched.
    template <std::convertible_to<int>... K> bool Remove(K... keys) {
        const int k[] = {static_cast<int>(keys)...};
        return sizeof...(K) == static_cast<std::size_t>(m_dimensions) && Remove(k);
    }
    template <std::convertible_to<int>... K> int RemoveAlong(int dim, K... keys) {
        const int k[] = {static_cast<int>(keys)...};
        return sizeof...(K) == static_cast<std::size_t>(m_dimensions) ? RemoveAlong(dim, k) : 0;
    }
    // The keys, then upper.
    template <std::convertible_to<int>... K> int RemoveRangeAlong(int dim, K... keysThenUpper) {
        const int k[] = {static_cast<int>(keysThenUpper)...};
        if (sizeof...(K) != static_cast<std::size_t>(m_dimensions) + 1)
            return 0;
        return RemoveRangeAlong(dim, k, k[m_dimensions]);
    }
    template <std::convertible_to<int>... K> bool Set(const T& item, K... keys) {
        const int k[] = {static_cast<int>(keys)...};
        return sizeof...(K) == static_cast<std::size_t>(m_dimensions) && Set(item, k);
    }
    template <std::convertible_to<int>... K> bool Add(const T& item, K... keys) {
        const int k[] = {static_cast<int>(keys)...};
        return sizeof...(K) == static_cast<std::size_t>(m_dimensions) && Add(item, k);
    }
    template <std::convertible_to<int>... K> bool Insert(const T& item, K... keys) {
        const int k[] = {static_cast<int>(keys)...};
        return sizeof...(K) == static_cast<std::size_t>(m_dimensions) && Insert(item, k);
    }
    template <std::convertible_to<int>... K> bool Contains(K... keys) {
        const int k[] = {static_cast<int>(keys)...};
        return sizeof...(K) == static_cast<std::size_t>(m_dimensions) && Contains(k);
    }
    template <std::convertible_to<int>... K> T* Find(K... keys) {
        const int k[] = {static_cast<int>(keys)...};
        return sizeof...(K) == static_cast<std::size_t>(m_dimensions) ? Find(k) : nullptr;
    }
    template <std::convertible_to<int>... K> T* At(K... keys) {
        const int k[] = {static_cast<int>(keys)...};
        return sizeof...(K) == static_cast<std::size_t>(m_dimensions) ? At(k) : nullptr;
    }
    template <std::convertible_to<int>... K> CqvMultiDimRange<T> SliceAlongDim0(K... keys) {
        return Slice(0, keys...);
    }
    template <std::convertible_to<int>... K> CqvMultiDimRange<T> SliceAlongDim1(K... keys) {
        return Slice(1, keys...);
    }
    template <std::convertible_to<int>... K> CqvMultiDimRange<T> SliceAlongDim2(K... keys) {
        return Slice(2, keys...);
    }
    template <std::convertible_to<int>... K> CqvMultiDimRange<T> SliceAlongDim3(K... keys) {
        return Slice(3, keys...);
    }

    // The stored state, read by checks and by the walks of the callers.
    int GetDimensionCount() const { return m_dimensions; }
    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    int GetGrowthStep() const { return m_step; }
    bool IsSorted() const { return m_sorted; }
    const T* GetItems() const { return m_items; }
    const int* GetKeys(int d) const { return m_keys[d]; }
    const int* GetLinks(int d) const { return m_links[d]; }

private:
    friend class CqvMultiDimRange<T>;

    struct Storage {
        T* items = nullptr;
        std::vector<int*> keys;
        std::vector<int*> links;
    };

    template <class... K> CqvMultiDimRange<T> Slice(int dim, K... keys) {
        const int k[] = {static_cast<int>(keys)...};
        if (sizeof...(K) != static_cast<std::size_t>(m_dimensions))
            return CqvMultiDimRange<T>();
        return SliceAlong(dim, k);
    }

    // Raw storage, from the allocator or the C heap; never a request of 0 bytes.
    static void* RawAllocate(CqvBlockAllocator* allocator, std::size_t bytes) {
        bytes = std::max<std::size_t>(bytes, 1);
        return allocator != nullptr ? allocator->Allocate(bytes) : std::malloc(bytes);
    }
    static void* RawReallocate(CqvBlockAllocator* allocator, void* block, std::size_t bytes) {
        bytes = std::max<std::size_t>(bytes, 1);
        return allocator != nullptr ? allocator->Reallocate(block, bytes) : std::realloc(block, bytes);
    }
    static void RawRelease(CqvBlockAllocator* allocator, void* block) {
        if (block == nullptr)
            return;
        if (allocator != nullptr)
            allocator->Release(block);
        else
            std::free(block);
    }

    // capacity value-initialised items.
    static T* AllocateItems(CqvBlockAllocator* allocator, int capacity) {
        void* block = RawAllocate(allocator, static_cast<std::size_t>(capacity) * sizeof(T));
        if (block == nullptr)
            return nullptr;
        T* items = static_cast<T*>(block);
        for (int p = 0; p < capacity; ++p)
            ::new (static_cast<void*>(items + p)) T();
        return items;
    }
    static void ReleaseItems(CqvBlockAllocator* allocator, T* items, int capacity) {
        if (items == nullptr)
            return;
        std::destroy_n(items, capacity);
        RawRelease(allocator, items);
    }

    // Zero-filled storage; on failure whatever was had is freed again.
    static bool AllocateStorage(Storage& storage, CqvBlockAllocator* allocator, int dimensions,
                                int capacity) {
        const std::size_t bytes = static_cast<std::size_t>(capacity) * sizeof(int);
        bool ok = true;
        try {
            storage.keys.assign(dimensions, nullptr);
            storage.links.assign(dimensions, nullptr);
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (int d = 0; d < dimensions && ok; ++d) {
            storage.keys[d] = static_cast<int*>(RawAllocate(allocator, bytes));
            storage.links[d] = static_cast<int*>(RawAllocate(allocator, bytes));
            ok = storage.keys[d] != nullptr && storage.links[d] != nullptr;
            if (ok) {
                std::memset(storage.keys[d], 0, bytes);
                std::memset(storage.links[d], 0, bytes);
            }
        }
        if (ok) {
            storage.items = AllocateItems(allocator, capacity);
            ok = storage.items != nullptr;
        }
        if (!ok) {
            for (int* block : storage.keys)
                RawRelease(allocator, block);
            for (int* block : storage.links)
                RawRelease(allocator, block);
            storage = Storage();
        }
        return ok;
    }
    static void CopyArrays(Storage& storage, const CqvMultiDimArray& other) {
        const std::size_t bytes = static_cast<std::size_t>(other.m_capacity) * sizeof(int);
        for (int d = 0; d < other.m_dimensions; ++d) {
            if (bytes != 0) {
                std::memcpy(storage.keys[d], other.m_keys[d], bytes);
                std::memcpy(storage.links[d], other.m_links[d], bytes);
            }
        }
        std::copy_n(other.m_items, other.m_capacity, storage.items);
    }
    void TakeStorage(Storage& storage) {
        m_items = storage.items;
        m_keys = std::move(storage.keys);
        m_links = std::move(storage.links);
        storage = Storage();
    }
    void FreeStorage() {
        ReleaseItems(m_allocator, m_items, m_capacity);
        m_items = nullptr;
        for (int* block : m_keys)
            RawRelease(m_allocator, block);
        for (int* block : m_links)
            RawRelease(m_allocator, block);
        m_keys.clear();
        m_links.clear();
    }

    // Moves the items to storage of another capacity; false, with nothing
    // changed, when that storage cannot be had.
    bool MoveItems(int capacity) {
        void* block = RawAllocate(m_allocator, static_cast<std::size_t>(capacity) * sizeof(T));
        if (block == nullptr)
            return false;
        T* items = static_cast<T*>(block);
        const int kept = std::min(m_count, capacity);
        std::uninitialized_copy_n(m_items, kept, items);
        for (int p = kept; p < capacity; ++p)
            ::new (static_cast<void*>(items + p)) T();
        ReleaseItems(m_allocator, m_items, m_capacity);
        m_items = items;
        return true;
    }

    // Grows by one step; a capacity past the int range is a failed growth.
    // Int arrays are enlarged first: one left larger by a later failure does
    // no harm, the items' storage only changes when everything else did.
    bool Grow() {
        if (m_step <= 0 || m_capacity > INT_MAX - m_step)
            return false;
        const int capacity = m_capacity + m_step;
        const std::size_t bytes = static_cast<std::size_t>(capacity) * sizeof(int);
        for (int d = 0; d < m_dimensions; ++d) {
            for (int** array : {&m_keys[d], &m_links[d]}) {
                void* block = RawReallocate(m_allocator, *array, bytes);
                if (block == nullptr)
                    return false;
                *array = static_cast<int*>(block);
            }
        }
        if (!MoveItems(capacity))
            return false;
        for (int d = 0; d < m_dimensions; ++d) {
            std::fill(m_keys[d] + m_capacity, m_keys[d] + capacity, 0);
            std::fill(m_links[d] + m_capacity, m_links[d] + capacity, 0);
        }
        m_capacity = capacity;
        return true;
    }

    // After removals: when fewer than half the entries are used, gives back
    // whole steps, keeping at least max(count, 1) entries.
    void Shrink() {
        if (2 * static_cast<long long>(m_count) >= m_capacity || m_step <= 0)
            return;
        const int used = std::max(m_count, 1);
        const int steps = (m_capacity - used) / m_step;
        if (steps <= 0)
            return;
        const int capacity = m_capacity - steps * m_step;
        if (!MoveItems(capacity))
            return;
        const std::size_t bytes = static_cast<std::size_t>(capacity) * sizeof(int);
        for (int d = 0; d < m_dimensions; ++d) {
            // A failed shrink keeps the larger block, which is just as good.
            for (int** array : {&m_keys[d], &m_links[d]}) {
                if (void* block = RawReallocate(m_allocator, *array, bytes))
                    *array = static_cast<int*>(block);
            }
        }
        m_capacity = capacity;
    }

    void SortIfNeeded() {
        if (!m_sorted)
            Sort();
    }

    // The positions of the item at position p of order d in every order.
    // (Wrapping by a compare, not %: these run for every step of every walk.)
    void FollowLinks(int d, int p, int* positions) const {
        positions[d] = p;
        int from = d;
        for (int i = 1; i < m_dimensions; ++i) {
            p = m_links[from][p];
            if (++from == m_dimensions)
                from = 0;
            positions[from] = p;
        }
    }

    // The keys against the rotated tuple at position p of order d, most
    // significant first: negative, 0 or positive.
    int Compare(int d, int p, const int* keys) const {
        int q = p;
        int e = d;
        for (int i = 1; i < m_dimensions; ++i) {
            q = m_links[e][q];
            if (++e == m_dimensions)
                e = 0;
            const int k = m_keys[e][q];
            if (keys[e] != k)
                return keys[e] < k ? -1 : 1;
        }
        const int k = m_keys[d][p];
        if (keys[d] != k)
            return keys[d] < k ? -1 : 1;
        return 0;
    }

    // A position holding the keys (found), else the first position whose
    // tuple is greater.
    int Search(int d, const int* keys, bool& found) const {
        found = false;
        if (m_count == 0)
            return 0;
        int c = Compare(d, 0, keys);
        if (c <= 0) {
            found = c == 0;
            return 0;
        }
        c = Compare(d, m_count - 1, keys);
        if (c >= 0) {
            found = c == 0;
            return found ? m_count - 1 : m_count;
        }
        int lo = 0;
        int hi = m_count - 1;
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            c = Compare(d, mid, keys);
            if (c <= 0) {
                hi = mid;
                if (c == 0) {
                    found = true;
                    return mid;
                }
            } else {
                lo = mid;
            }
        }
        return hi;
    }

    // Puts a new item at its sorted place in every order (the keys must be
    // absent); null when the storage had to grow and could not.
    T* InsertSorted(const T& item, const int* keys) {
        if (m_count == m_capacity && !Grow())
            return nullptr;
        std::vector<int> positions(m_dimensions);
        for (int d = 0; d < m_dimensions; ++d) {
            bool found = false;
            positions[d] = Search(d, keys, found);
        }
        const int* P = positions.data();
        std::move_backward(m_items + P[0], m_items + m_count, m_items + m_count + 1);
        for (int d = 0; d < m_dimensions; ++d) {
            const int next = P[(d + 1) % m_dimensions];
            int* k = m_keys[d];
            int* l = m_links[d];
            const std::size_t tail = static_cast<std::size_t>(m_count - P[d]) * sizeof(int);
            std::memmove(k + P[d] + 1, k + P[d], tail);
            std::memmove(l + P[d] + 1, l + P[d], tail);
            for (int i = 0; i <= m_count; ++i)
                if (l[i] >= next)
                    ++l[i];
            l[P[d]] = next;
            k[P[d]] = keys[d];
        }
        ++m_count;
        m_items[P[0]] = item;
        return &m_items[P[0]];
    }

    // Takes out the item at its positions in every order; the freed entries
    // are zeroed.
    void RemoveAt(const int* P) {
        --m_count;
        std::move(m_items + P[0] + 1, m_items + m_count + 1, m_items + P[0]);
        m_items[m_count] = T();
        for (int d = 0; d < m_dimensions; ++d) {
            const int next = P[(d + 1) % m_dimensions];
            int* k = m_keys[d];
            int* l = m_links[d];
            const std::size_t tail = static_cast<std::size_t>(m_count - P[d]) * sizeof(int);
            std::memmove(k + P[d], k + P[d] + 1, tail);
            k[m_count] = 0;
            for (int i = 0; i < P[d]; ++i)
                if (l[i] > next)
                    --l[i];
            for (int i = P[d]; i < m_count; ++i) {
                const int v = l[i + 1];
                l[i] = v > next ? v - 1 : v;
            }
            l[m_count] = 0;
        }
    }

    int RemoveWhile(int dim, const int* keys, int upper) {
        if (dim < 0 || dim >= m_dimensions)
            return 0;
        SortIfNeeded();
        bool found = false;
        const int position = Search(dim, keys, found);
        std::vector<int> positions(m_dimensions);
        int removed = 0;
        while (position < m_count) {
            FollowLinks(dim, position, positions.data());
            bool matching = m_keys[dim][position] <= upper;
            for (int e = 0; e < m_dimensions && matching; ++e)
                if (e != dim && m_keys[e][positions[e]] != keys[e])
                    matching = false;
            if (!matching)
                break;
            RemoveAt(positions.data());
            ++removed;
        }
        Shrink();
        return removed;
    }

    bool m_sorted = true;
    CqvBlockAllocator* m_allocator = nullptr;
    int m_dimensions = 1;
    T* m_items = nullptr;
    std::vector<int*> m_keys;
    std::vector<int*> m_links;
    int m_capacity = 0;
    int m_count = 0;
    int m_step = 0;
};

template <class T> void CqvMultiDimArray<T>::Sort() {
    const int n = m_count;
    const int D = m_dimensions;
    // One record per position: the rotated tuple, then the position itself.
    const std::size_t R = static_cast<std::size_t>(D) + 1;
    const std::size_t un = static_cast<std::size_t>(n);
    std::unique_ptr<int[]> records(new (std::nothrow) int[un * R + 1]);
    std::unique_ptr<int[]> scratch(new (std::nothrow) int[un * R + 1]);
    std::unique_ptr<int[]> newPosition(new (std::nothrow) int[un + 1]);
    std::unique_ptr<T[]> itemCopy(new (std::nothrow) T[un + 1]);
    if (!records || !scratch || !newPosition || !itemCopy)
        return;

    const auto lessOrEqual = [D](const int* a, const int* b) {
        for (int i = 0; i < D; ++i)
            if (a[i] != b[i])
                return a[i] < b[i];
        return true;
    };
    // Top-down merge sort of count records; the left record wins ties, so
    // equal tuples keep their sequence. Halves already in order need no merge.
    const auto mergeSort = [&](auto& self, int* a, std::size_t count) -> void {
        if (count < 2)
            return;
        const std::size_t half = count / 2;
        self(self, a, half);
        self(self, a + half * R, count - half);
        if (lessOrEqual(a + (half - 1) * R, a + half * R))
            return;
        std::copy_n(a, count * R, scratch.get());
        const int* left = scratch.get();
        const int* leftEnd = left + half * R;
        const int* right = leftEnd;
        const int* rightEnd = scratch.get() + count * R;
        int* out = a;
        while (left != leftEnd && right != rightEnd) {
            const int*& from = lessOrEqual(left, right) ? left : right;
            for (std::size_t i = 0; i < R; ++i)
                *out++ = *from++;
        }
        out = std::copy(left, leftEnd, out);
        std::copy(right, rightEnd, out);
    };

    for (int d = 0; d < D; ++d) {
        // Each position's rotated tuple, read through the links as they stand,
        // so the orders already rebuilt in this pass are used.
        for (int p = 0; p < n; ++p) {
            int* t = &records[static_cast<std::size_t>(p) * R];
            int q = p;
            int e = d;
            for (int i = 1; i < D; ++i) {
                q = m_links[e][q];
                if (++e == D)
                    e = 0;
                t[i - 1] = m_keys[e][q];
            }
            t[D - 1] = m_keys[d][p];
            t[D] = p;
        }
        mergeSort(mergeSort, records.get(), un);
        for (int p = 0; p < n; ++p)
            newPosition[records[static_cast<std::size_t>(p) * R + D]] = p;

        int* ints = scratch.get();
        for (int p = 0; p < n; ++p)
            ints[newPosition[p]] = m_keys[d][p];
        std::copy_n(ints, n, m_keys[d]);
        if (d == 0) {
            for (int p = 0; p < n; ++p)
                itemCopy[newPosition[p]] = m_items[p];
            std::copy_n(itemCopy.get(), n, m_items);
        }
        int* previous = m_links[d == 0 ? D - 1 : d - 1];
        for (int p = 0; p < n; ++p)
            previous[p] = newPosition[previous[p]];
        for (int p = 0; p < n; ++p)
            ints[newPosition[p]] = m_links[d][p];
        std::copy_n(ints, n, m_links[d]);
    }
    m_sorted = true;
}
