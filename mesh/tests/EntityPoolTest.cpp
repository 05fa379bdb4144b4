// Block order of the entity pools, on a pool of its own so that other tests'
// entities do not disturb the addresses.
#include "mesh/CqvEdge.h"
#include "mesh/CqvEntityPool.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"

#include "MeshInvariants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

struct PoolProbe {
    double payload[3];
    void* poolLink;
};

using ProbePool = CqvEntityPool<PoolProbe>;

} // namespace

TEST(EntityPool, BlockOrder) {
    ProbePool& pool = ProbePool::Instance();
    ASSERT_EQ(pool.BlockCount(), 0);
    std::vector<PoolProbe*> first;
    for (int i = 0; i < 1000; ++i)
        first.push_back(static_cast<PoolProbe*>(pool.Allocate()));
    // One block, handed out in address order.
    EXPECT_EQ(pool.BlockCount(), 1);
    for (int i = 1; i < 1000; ++i)
        ASSERT_EQ(first[static_cast<std::size_t>(i)], first[0] + i);
    // Freed and allocated again: the same object, most recent first. (Done
    // while there is one block: a second block may lie at a lower address,
    // and the lowest block with room serves first.)
    pool.Release(first[10]);
    pool.Release(first[20]);
    EXPECT_EQ(pool.Allocate(), first[20]);
    EXPECT_EQ(pool.Allocate(), first[10]);

    // The 1001st opens a second block.
    PoolProbe* extra = static_cast<PoolProbe*>(pool.Allocate());
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(pool.BlockOf(extra), extra + 999);

    // With room in both blocks, the block at the lower address wins.
    pool.Release(first[5]);
    PoolProbe* next = static_cast<PoolProbe*>(pool.Allocate());
    EXPECT_EQ(next, first[0] < extra ? first[5] : extra + 1);

    pool.Release(nullptr); // nothing
    EXPECT_EQ(pool.LiveCount(), 1001);

    // Emptying a block returns it to the heap at once.
    std::vector<PoolProbe*> live(first);
    if (next != first[5]) {
        live.erase(live.begin() + 5);
        live.push_back(next);
    }
    live.push_back(extra);
    for (PoolProbe* p : live) {
        if (p == extra) {
            EXPECT_EQ(pool.BlockCount(), 1); // the first block went with its last object
        }
        pool.Release(p);
    }
    EXPECT_EQ(pool.BlockCount(), 0);
    EXPECT_EQ(pool.LiveCount(), 0);
    // The next allocation opens a fresh block.
    void* again = pool.Allocate();
    EXPECT_EQ(pool.BlockCount(), 1);
    pool.Release(again);
}

TEST(EntityPool, MeshEntitiesComeFromTheirPools) {
    auto& vertices = CqvEntityPool<CqvVertex>::Instance();
    auto& halfEdges = CqvEntityPool<CqvHalfEdge>::Instance();
    auto& faces = CqvEntityPool<CqvFace>::Instance();
    const auto v0 = vertices.LiveCount();
    const auto h0 = halfEdges.LiveCount();
    const auto f0 = faces.LiveCount();
    {
        CqvTopoMesh mesh;
        BuildGrid(mesh, 40, 30);
        EXPECT_EQ(vertices.LiveCount() - v0, 41 * 31);
        EXPECT_EQ(halfEdges.LiveCount() - h0, 2 * mesh.GetEdgeCount());
        EXPECT_EQ(faces.LiveCount() - f0, 1200);
    }
    EXPECT_EQ(vertices.LiveCount(), v0);
    EXPECT_EQ(halfEdges.LiveCount(), h0);
    EXPECT_EQ(faces.LiveCount(), f0);
}

// Links between entities are 4-byte indices into their kind's range: every
// link of a grid reads back the entity it was set to, an index is the
// entity's place in the range, and null stays null.
TEST(EntityPool, LinksAreIndicesIntoTheirRange) {
    static_assert(sizeof(CqvLink<CqvHalfEdge>) == 4);
    CqvTopoMesh mesh;
    BuildGrid(mesh, 6, 5);
    const CqvEntityList<CqvFace>& faces = mesh.Faces();
    int corners = 0;
    for (int i = 0; i < faces.GetCount(); ++i) {
        const CqvFace* f = faces[i];
        CqvHalfEdge* h = f->halfEdge;
        do {
            CqvHalfEdge* p = h->previous;
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->next, h);
            EXPECT_EQ(h->twin->twin, h);
            EXPECT_EQ(h->face, f);
            EXPECT_TRUE(h->edge->halfEdge == h || h->edge->halfEdge == h->twin);
            EXPECT_EQ(CqvEntitySpace<CqvHalfEdge>::At(h->next.Index()), h->next.Get());
            ++corners;
            h = p;
        } while (h != f->halfEdge);
    }
    EXPECT_EQ(corners, 4 * 30);
    CqvLink<CqvFace> none = nullptr;
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_FALSE(none);
    CqvVertex* a = new CqvVertex;
    CqvVertex* b = new CqvVertex;
    const CqvLink<CqvVertex> la = a;
    const CqvLink<CqvVertex> lb = b;
    EXPECT_NE(la.Index(), lb.Index());
    EXPECT_EQ(CqvEntitySpace<CqvVertex>::At(lb.Index()), b);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) - CqvEntitySpace<CqvVertex>::base, lb.Index() * sizeof(CqvVertex));
    EXPECT_EQ(la->x, 0.0);
    delete b;
    delete a;
}

// Emptied blocks keep their pages as spares up to the pool's limit and give
// them back past it; the count of committed bytes covers the blocks that
// hold entities.
TEST(EntityPool, EmptiedRangeBlocksKeepSparesAndReturnTheRest) {
    using Pool = CqvEntityPool<CqvVertex>;
    auto& pool = Pool::Instance();
    constexpr std::size_t kBlockBytes = sizeof(CqvVertex) * Pool::kBlockSize;
    constexpr std::uint32_t kBlocks = Pool::kSpareBytes / kBlockBytes + 3;
    const std::int64_t before = pool.CommittedBytes();
    std::vector<CqvVertex*> made;
    for (std::uint32_t i = 0; i < kBlocks * Pool::kBlockSize; ++i)
        made.push_back(new CqvVertex(i, 0, 0));
    EXPECT_GE(pool.CommittedBytes(), before + std::int64_t(kBlocks - 1) * std::int64_t(kBlockBytes));
    CqvVertex* early = made[Pool::kBlockSize];
    CqvVertex* last = made.back();
    EXPECT_EQ(last->x, double(kBlocks * Pool::kBlockSize - 1));
    for (CqvVertex* v : made)
        delete v;
    EXPECT_EQ(pool.CommittedBytes(), before);
    EXPECT_LE(pool.SpareBytes(), std::int64_t(Pool::kSpareBytes));
    EXPECT_GT(pool.SpareBytes(), 0);
    const long page = sysconf(_SC_PAGESIZE);
    auto resident = [page](const void* p) {
        void* at = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t(page - 1));
        unsigned char flag = 0;
        EXPECT_EQ(mincore(at, 1, &flag), 0);
        return (flag & 1) != 0;
    };
    // The first blocks to empty became spares; the last one went back.
    EXPECT_TRUE(resident(early));
    EXPECT_FALSE(resident(last));
    // Opened again, a block serves fresh entities.
    CqvVertex* again = new CqvVertex(7, 8, 9);
    EXPECT_EQ(again->y, 8.0);
    delete again;
}

// In a range, the lowest block with room serves first whatever lies between
// it and the next such block: freed in a block some distance above, then in
// one below, the one below comes back first, and once it is full again the
// one above.
TEST(EntityPool, RangeServesTheLowestBlockWithRoom) {
    using Pool = CqvEntityPool<CqvEdge>;
    using Space = CqvEntitySpace<CqvEdge>;
    auto& pool = Pool::Instance();
    constexpr std::uint32_t kDistances[] = {0, 1, 2, 63, 64, 65, 130};
    constexpr std::uint32_t kBlocks = 133;
    std::vector<void*> made;
    for (std::uint32_t i = 0; i < kBlocks * Pool::kBlockSize; ++i)
        made.push_back(pool.Allocate());
    auto blockOf = [](const void* p) { return Space::IndexOf(static_cast<const CqvEdge*>(p)) / Pool::kBlockSize; };
    const std::size_t low = Pool::kBlockSize;
    const std::uint32_t lowBlock = blockOf(made[low]);
    for (const std::uint32_t distance : kDistances) {
        SCOPED_TRACE(distance);
        std::size_t high = low + 1;
        while (high < made.size() && blockOf(made[high]) != lowBlock + distance)
            ++high;
        ASSERT_LT(high, made.size());
        pool.Release(made[high]);
        pool.Release(made[low]);
        EXPECT_EQ(pool.Allocate(), made[low]);
        EXPECT_EQ(pool.Allocate(), made[high]);
    }
    for (void* p : made)
        pool.Release(p);
}

#ifdef TF_POOL_ASAN
// Under AddressSanitizer a released entity is poisoned inside its block.
TEST(EntityPoolDeathTest, ReleasedEntitiesArePoisoned) {
    CqvVertex* keep = new CqvVertex; // holds the block
    CqvVertex* gone = new CqvVertex(1, 2, 3);
    delete gone;
    EXPECT_DEATH(
        {
            volatile double x = gone->x;
            (void)x;
        },
        "use-after-poison");
    delete keep;
}

// Heap blocks that only entities point to are not leaks.
TEST(EntityPool, HeapBlocksHeldByEntitiesAreReachable) {
    std::vector<CqvFace*> faces;
    for (int i = 0; i < 64; ++i) {
        faces.push_back(new CqvFace);
        faces.back()->AddMaterialId(i);
    }
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
    for (CqvFace* f : faces)
        delete f;
}
#endif
