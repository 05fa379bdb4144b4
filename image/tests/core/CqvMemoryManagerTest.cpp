// The private heap and its pool.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/mman.h>

#include "image/core/CqvBadAlloc.h"
#include "image/model/CqvImageT.h"
#include "image/core/CqvMemPool.h"
#include "image/core/CqvMemoryManager.h"
#include "image/model/CqvRGBA16.h"
#include "image/model/qvAllocate.h"

namespace {

// Checks a pool-backed heap from outside: the pool hands out a caller's region by moving a break,
// the manager carves blocks from it, and the tests look at addresses, contents and accounting.
// StatsOf turns the manager's printed figures into numbers, which are compared around frees and
// refused requests. Fixture tests get a fresh 8 MiB region each, while the others attach a small
// or a very large region of their own, or none. A region has to outlive the manager attached to
// it.
struct Stats {
    unsigned long maxSystem = 0, system = 0, inUse = 0;
};

// Captures what PrintStats writes to stderr and parses it, so the tests depend on the wording of
// that report. Ten digits per field are enough for the large-image test, whose totals pass
// 4,680,000,000. A mismatch is recorded with EXPECT, since ASSERT cannot be used in a function
// that returns a value; fields that were not parsed stay 0.
Stats StatsOf(CqvMemoryManager& manager) {
    ::testing::internal::CaptureStderr();
    manager.PrintStats();
    const std::string text = ::testing::internal::GetCapturedStderr();
    Stats s;
    EXPECT_EQ(std::sscanf(text.c_str(),
                          "max system bytes = %10lu\nsystem bytes     = %10lu\nin use bytes     = %10lu\n",
                          &s.maxSystem, &s.system, &s.inUse),
              3)
        << text;
    return s;
}

class ManagerTest : public ::testing::Test {
protected:
    // The limit keeps the manager inside the region.
    void SetUp() override { ASSERT_TRUE(manager.AttachPool(region.data(), kRegionBytes)); }
    static constexpr unsigned kRegionBytes = 8u << 20;
    // The 64-bit elements give the region 8-byte alignment. It is declared before the manager and
    // so is destroyed after it.
    std::vector<std::uint64_t> region = std::vector<std::uint64_t>(kRegionBytes / 8);
    CqvMemoryManager manager;
};

TEST(MemPool, ExtendMovesTheBreakUpToTheLimit) {
    alignas(8) unsigned char region[64];
    CqvMemPool pool(region, 32);
    EXPECT_EQ(pool.Extend(16), region);
    EXPECT_EQ(pool.Extend(0), region + 16);
    EXPECT_EQ(pool.Extend(16), region + 16); // exactly the limit is granted
    EXPECT_EQ(pool.GetUsed(), 32u);
    // 32 + 8 passes the limit of 32, and the throw must leave the break where it was.
    EXPECT_THROW(pool.Extend(8), CqvBadAlloc);
    EXPECT_EQ(pool.GetUsed(), 32u);
    // Shrinking returns the old break too: offset 32 comes back and 32 - 24 = 8 bytes stay in use.
    EXPECT_EQ(pool.Extend(-24), region + 32);
    EXPECT_EQ(pool.GetUsed(), 8u);
    // 8 - 16 would fall below the start of the region. The answer is the address -1, not an
    // exception, and the break stays put.
    EXPECT_EQ(pool.Extend(-16), reinterpret_cast<void*>(static_cast<std::intptr_t>(-1)));
    EXPECT_EQ(pool.GetUsed(), 8u);
}

TEST(MemoryManager, WithoutAPoolGivesNothing) {
    CqvMemoryManager manager;
    EXPECT_EQ(manager.Malloc(1), nullptr);
    EXPECT_EQ(AllocateFrom(16, &manager), nullptr);
    manager.Free(nullptr);
    // Options are judged without a pool: 0 means the setting was refused, 1 that it was accepted.
    EXPECT_EQ(manager.SetOption(-3, 5), 0);
    EXPECT_EQ(manager.SetOption(-1, 64), 1);
    EXPECT_EQ(manager.SetOption(-2, 0), 1);
}

// The 64-bit figures: 8-byte size words and links make the smallest chunk 32
// bytes, so an extension asks for the request plus 32.
TEST_F(ManagerTest, FirstBlockAndTrimFigures) {
    void* p = manager.Malloc(100);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(static_cast<void*>(region.data()), static_cast<char*>(p) - 16);
    // The 112-byte chunk less one 8-byte word leaves 104 usable bytes.
    EXPECT_EQ(manager.UsableSize(p), 104u);
    Stats s = StatsOf(manager);
    EXPECT_EQ(s.system, 144u); // a 112-byte chunk and a 32-byte top
    EXPECT_EQ(s.inUse, 112u);
    manager.Free(p);
    s = StatsOf(manager);
    EXPECT_EQ(s.system, 40u); // the free top went back to the pool
    EXPECT_EQ(s.maxSystem, 144u);
    EXPECT_EQ(s.inUse, 0u);

    void* zero = manager.Malloc(0);
    ASSERT_NE(zero, nullptr);
    // A request for 0 bytes still gets a block of its own, the smallest chunk: 32 - 8 = 24.
    EXPECT_EQ(manager.UsableSize(zero), 24u);
    EXPECT_EQ(manager.UsableSize(nullptr), 0u);
    EXPECT_EQ(manager.Malloc(0x80000000u), nullptr);
    // The refused Realloc must leave the old block allocated, which is why it is still freed
    // below.
    EXPECT_EQ(manager.Realloc(zero, 0x80000000u), nullptr);
    manager.Free(zero);
}

TEST_F(ManagerTest, AlignedClearedAndResizedBlocks) {
    for (unsigned alignment : {16u, 64u, 256u}) {
        void* p = manager.Memalign(alignment, 100);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignment, 0u) << alignment;
        EXPECT_GE(manager.UsableSize(p), 100u);
        std::memset(p, 0xAB, 100);
        manager.Free(p);
    }
    void* page = manager.Valloc(10);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(page) % 8, 0u);
    manager.Free(page);

    // The region starts out as zeros, so a Calloc that forgot to clear would pass on fresh memory.
    // Filling and freeing 200 bytes first gives the 50 x 4 request dirty memory to reuse.
    void* dirty = manager.Malloc(200);
    std::memset(dirty, 0xCD, 200);
    manager.Free(dirty);
    unsigned char* clean = static_cast<unsigned char*>(manager.Calloc(50, 4));
    ASSERT_NE(clean, nullptr);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(clean[i], 0) << i;
    // The product is 2^32, which wraps to 0 in 32 bits; an unchecked multiplication would hand out
    // a tiny block.
    EXPECT_EQ(manager.Calloc(0x10000, 0x10000), nullptr);

    unsigned char* grown = static_cast<unsigned char*>(manager.Realloc(nullptr, 10));
    for (int i = 0; i < 10; ++i)
        grown[i] = static_cast<unsigned char>(i);
    void* blocker = manager.Malloc(40); // keeps the block from growing in place
    grown = static_cast<unsigned char*>(manager.Realloc(grown, 5000));
    ASSERT_NE(grown, nullptr);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(grown[i], i);
    grown = static_cast<unsigned char*>(manager.Realloc(grown, 8));
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(grown[i], i);
    manager.Free(grown);
    manager.Free(blocker);
    manager.Free(clean);
    EXPECT_EQ(StatsOf(manager).inUse, 0u);
}

TEST(MemoryManager, PoolLimitThrowsAndLeavesTheAccountingAsItWas) {
    // 126 words make 1008 bytes, slightly more than the limit of 1000, so the limit stops the heap
    // before the vector ends.
    std::vector<std::uint64_t> region(1000 / 8 + 1);
    CqvMemoryManager manager;
    ASSERT_TRUE(manager.AttachPool(region.data(), 1000));
    std::vector<void*> blocks;
    Stats before;
    bool thrown = false;
    // Twenty chunks of 112 bytes would need 2240, so the loop must meet the limit. The figures are
    // taken ahead of each attempt, which leaves in before the state just ahead of the request that
    // threw.
    for (int i = 0; i < 20 && !thrown; ++i) {
        before = StatsOf(manager);
        try {
            void* p = manager.Malloc(100);
            ASSERT_NE(p, nullptr);
            std::memset(p, i, 100);
            blocks.push_back(p);
        } catch (const std::bad_alloc& e) {
            EXPECT_STREQ(e.what(), "bad allocation");
            thrown = true;
        }
    }
    ASSERT_TRUE(thrown);
    EXPECT_GE(blocks.size(), 7u); // 7 x 112 bytes of chunks fit in 1000
    const Stats after = StatsOf(manager);
    EXPECT_EQ(after.system, before.system);
    EXPECT_EQ(after.inUse, before.inUse);
    EXPECT_LE(after.system, 1000u);
    // Block i was filled with i, so its last requested byte shows whether a later block or its
    // bookkeeping was written over it.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char*>(blocks[i])[99], i);

    // A freed chunk is used again, without asking the pool.
    void* middle = blocks[2];
    // Both neighbours are in use, so the freed chunk cannot merge and fits the same request
    // exactly. Getting the same address back also keeps blocks[2] valid for the loop that frees
    // everything.
    manager.Free(middle);
    EXPECT_EQ(manager.Malloc(100), middle);
    EXPECT_EQ(StatsOf(manager).system, after.system);
    EXPECT_THROW(manager.Malloc(2000), CqvBadAlloc);
    for (void* p : blocks)
        manager.Free(p);
    EXPECT_EQ(StatsOf(manager).inUse, 0u);
}

// Random use against a model: blocks keep their contents, never overlap, and
// everything coalesces back into the top once freed.
TEST_F(ManagerTest, RandomUseKeepsBlocksIntactAndCoalesces) {
    std::mt19937 random(12345);
    std::map<unsigned char*, std::pair<unsigned, unsigned char>> live;
    // Expects p to be a key of live: indexing the map with an unknown address would insert an
    // empty entry and report success.
    auto check = [&](unsigned char* p) {
        const auto& [size, tag] = live[p];
        for (unsigned i = 0; i < size; ++i)
            if (p[i] != tag)
                return false;
        return true;
    };
    unsigned char tag = 0;
    for (int step = 0; step < 4000; ++step) {
        // 0 to 4 allocate, 5 to 7 free and 8 or 9 resize. Allocations outnumber frees by two steps
        // in ten, so about 800 blocks are live at the end, far from filling 8 MiB.
        const int action = static_cast<int>(random() % 10);
        if (action < 5 || live.empty()) {
            // A quarter of the sizes range up to 2999 and the rest up to 119. Size 0 occurs as
            // well and must still give a distinct address.
            const unsigned size = random() % 4 == 0 ? random() % 3000 : random() % 120;
            unsigned char* p = static_cast<unsigned char*>(random() % 8 == 0 ? manager.Memalign(32, size)
                                                                             : manager.Malloc(size));
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
            ASSERT_GE(manager.UsableSize(p), size);
            ASSERT_EQ(live.count(p), 0u);
            std::memset(p, ++tag, size);
            live[p] = {size, tag};
        } else {
            auto it = live.begin();
            std::advance(it, random() % live.size());
            unsigned char* p = it->first;
            ASSERT_TRUE(check(p));
            if (action < 8) {
                manager.Free(p);
                live.erase(it);
            } else {
                // Size and tag are copied before the erase, which would leave a reference
                // dangling. The entry goes first because Realloc may move the block to another
                // key.
                const auto [oldSize, oldTag] = it->second;
                const unsigned size = random() % 2000;
                live.erase(it);
                unsigned char* q = static_cast<unsigned char*>(manager.Realloc(p, size));
                ASSERT_NE(q, nullptr);
                for (unsigned i = 0; i < std::min(oldSize, size); ++i)
                    ASSERT_EQ(q[i], oldTag);
                std::memset(q, ++tag, size);
                live[q] = {size, tag};
            }
        }
    }
    // Overlapping blocks would have overwritten each other's tags.
    for (auto& [p, info] : live)
        ASSERT_TRUE(check(p));
    for (auto& [p, info] : live)
        manager.Free(p);
    const Stats s = StatsOf(manager);
    EXPECT_EQ(s.inUse, 0u);
    // The same 40 bytes remain as after freeing a single block in FirstBlockAndTrimFigures, so no
    // fragment was left between chunks.
    EXPECT_EQ(s.system, 40u);
}

// Large images in one region: blocks that merge past 4 GiB keep their true
// size, so the merged space is used again and everything frees cleanly. The
// region is reserved without backing; only the pages the heap and the test
// touch are ever made real.
TEST(MemoryManager, BlocksThatMergePast4GiBKeepTheirSize) {
    constexpr std::size_t kRegion = std::size_t{12} << 30;
    void* region =
        mmap(nullptr, kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED)
        GTEST_SKIP() << "no 12 GiB of address space";
    using Image = CqvImageT<CqvRGBA16>;
    // 13000 x 15000 x 8 is 1,560,000,000 bytes, below the 0x80000000 that Malloc refuses. Three
    // together make 4,680,000,000, which cut to 32 bits would read as 385,032,704.
    constexpr int kW = 13000, kH = 15000; // 1.56 GB each
    const std::size_t imageBytes = std::size_t{kW} * kH * sizeof(CqvRGBA16);
    {
        // The inner scope destroys the images and then the manager before the region is unmapped.
        CqvMemoryManager manager;
        ASSERT_TRUE(manager.AttachPool(region)); // no limit
        // Writes two opposite corners, so a huge image costs a few real pages.
        auto mark = [](Image& image, unsigned short tag) {
            image[0][0] = CqvRGBA16{tag, tag, tag, tag};
            image[image.GetHeight() - 1][image.GetWidth() - 1] = CqvRGBA16{tag, tag, tag, tag};
        };
        auto marked = [](const Image& image, unsigned short tag) {
            return image[0][0].blue == tag && image[image.GetHeight() - 1][image.GetWidth() - 1].alpha == tag;
        };
        // Shows that the pixels came from this heap and lie wholly within the region.
        auto inside = [&](Image& image) {
            const unsigned char* data = image.GetData();
            const auto* base = static_cast<const unsigned char*>(region);
            return data >= base && data + imageBytes <= base + kRegion;
        };
        std::vector<std::unique_ptr<Image>> big;
        for (unsigned short tag = 1; tag <= 3; ++tag) {
            big.push_back(std::make_unique<Image>(kW, kH, false, &manager));
            ASSERT_EQ(big.back()->GetWidth(), kW) << tag;
            ASSERT_TRUE(inside(*big.back()));
            mark(*big.back(), tag);
        }
        auto small = std::make_unique<Image>(10, 10, true, &manager);
        ASSERT_EQ(small->GetWidth(), 10);
        mark(*small, 9); // keeps the freed space away from the top
        const Stats full = StatsOf(manager);
        EXPECT_GT(full.system, 3 * imageBytes);

        // Free the middle one, then its neighbours: one free block of 4.7 GB.
        big[1].reset();
        big[0].reset();
        // The first two free blocks merge to about 3.12 GB, which still fits in 32 bits; this one
        // joins them and takes the size past 4 GiB.
        big[2].reset();
        Stats s = StatsOf(manager);
        EXPECT_EQ(s.system, full.system);
        EXPECT_LT(s.inUse, std::size_t{1} << 20);

        // Three images fit again in the merged block, without asking the pool.
        for (unsigned short tag = 4; tag <= 6; ++tag) {
            big[tag - 4] = std::make_unique<Image>(kW, kH, false, &manager);
            ASSERT_EQ(big[tag - 4]->GetWidth(), kW) << tag;
            ASSERT_TRUE(inside(*big[tag - 4]));
            mark(*big[tag - 4], tag);
        }
        // An unchanged total shows that all three images came out of the merged block.
        EXPECT_EQ(StatsOf(manager).system, full.system);
        for (unsigned short tag = 4; tag <= 6; ++tag)
            EXPECT_TRUE(marked(*big[tag - 4], tag)) << tag;
        EXPECT_TRUE(marked(*small, 9));

        big.clear();
        small.reset();
        s = StatsOf(manager);
        EXPECT_EQ(s.inUse, 0u);
        EXPECT_EQ(s.system, 40u); // everything went back to the pool
        EXPECT_EQ(s.maxSystem, full.system);
    }
    munmap(region, kRegion);
}

} // namespace
