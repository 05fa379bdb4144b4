#include "platform/memory/pfMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace pf {

namespace {

// A cgroup limit file holds a byte count, or "max" when there is no limit.
std::uint64_t ReadLimit(const char* file) {
    std::ifstream in(file);
    std::string text;
    if (!(in >> text) || text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    try {
        return std::stoull(text);
    } catch (...) {
        return 0;
    }
}

} // namespace

std::uint64_t GetTotalPhysicalMemory() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    std::uint64_t total = 0;
    if (pages > 0 && pageSize > 0)
        total = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);

    for (const char* file : {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory/memory.limit_in_bytes"}) {
        std::uint64_t limit = ReadLimit(file);
        if (limit > 0 && (total == 0 || limit < total))
            total = limit;
    }
    return total;
}

void AdviseLargePages(void* block, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    // Only the whole large pages inside the block: the advice must not reach
    // the memory around it.
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (begin + bytes) & ~(kLargePage - 1);
    if (block != nullptr && end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

} // namespace pf
