// Memory for the extraction's large planes and lists (face-id frames and
// their coded copies, texel sums and marks, classified cells), tens of
// megabytes each, written once and read a few times. Fresh memory costs
// a page fault per 4 KiB page, which on some machines outweighs the work
// done in it; on Linux these blocks are mapped on 2 MiB boundaries and
// offered to transparent huge pages, one fault per 2 MiB. Elsewhere, or
// for small blocks, the ordinary allocator serves. Mapped memory comes
// zeroed, so a plane that starts at zero needs no clearing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tx {

// Blocks from this size on are mapped.
constexpr std::size_t kLargeBlock = std::size_t(1) << 20;

#if defined(__linux__)
constexpr std::size_t kHugePage = std::size_t(2) << 20;

inline std::size_t MappedSize(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}
#endif

// Zeroed memory of bytes; null when none is left.
inline void* AllocateLarge(std::size_t bytes) {
#if defined(__linux__)
    if (bytes >= kLargeBlock) {
        const std::size_t size = MappedSize(bytes);
        // One huge page more, so that the block can start on a boundary.
        void* mapped =
            mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        char* first = static_cast<char*>(mapped);
        char* start = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(first) + kHugePage - 1) /
                                              kHugePage * kHugePage);
        if (start > first)
            munmap(first, static_cast<std::size_t>(start - first));
        if (const std::size_t tail = static_cast<std::size_t>(first + size + kHugePage - (start + size));
            tail > 0)
            munmap(start + size, tail);
        madvise(start, size, MADV_HUGEPAGE);
        return start;
    }
#endif
    return std::calloc(bytes, 1);
}

// Frees a block of AllocateLarge(bytes).
inline void FreeLarge(void* p, std::size_t bytes) {
    if (p == nullptr)
        return;
#if defined(__linux__)
    if (bytes >= kLargeBlock) {
        munmap(p, MappedSize(bytes));
        return;
    }
#endif
    std::free(p);
}

// An allocator of such memory for std::vector.
template <class T> struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U> LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        void* p = AllocateLarge(n * sizeof(T));
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) { FreeLarge(p, n * sizeof(T)); }
    template <class U> bool operator==(const LargeAllocator<U>&) const { return true; }
};

template <class T> using LargeVector = std::vector<T, LargeAllocator<T>>;

// The same, except that growing leaves new elements as memory holds them
// rather than zeroing them: for planes that their users write in full on
// several threads, where fresh pages then fault in on the thread that
// writes them, once, instead of all on the one that grows the plane.
template <class T> struct UnclearedAllocator : LargeAllocator<T> {
    static_assert(std::is_trivially_default_constructible_v<T>);
    template <class U> struct rebind { using other = UnclearedAllocator<U>; };
    UnclearedAllocator() = default;
    template <class U> UnclearedAllocator(const UnclearedAllocator<U>&) {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <class T> using UnclearedVector = std::vector<T, UnclearedAllocator<T>>;

} // namespace tx
