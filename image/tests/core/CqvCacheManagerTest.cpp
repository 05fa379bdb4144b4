// The image cache: budget, least-recently-used eviction, locks and ownership.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "image/core/CqvCacheManager.h"
#include "image/model/CqvImageT.h"

namespace {

// Counts how often each object is deleted.
class Counted : public CqvCachedObject {
public:
    Counted(int key, std::int64_t size, std::map<int, int>& deletions)
        : m_key(key), m_size(size), m_deletions(deletions) {}
    ~Counted() override { ++m_deletions[m_key]; }
    std::int64_t GetSize() const override { return m_size; }

private:
    int m_key;
    std::int64_t m_size;
    std::map<int, int>& m_deletions;
};

// A machine of a chosen memory size.
class TestCache : public CqvCacheManager {
public:
    TestCache(std::uint64_t physical, int percent) : CqvCacheManager(0), m_physical(physical) {
        SetBudgetPercent(percent);
    }
    std::int64_t Budget() const { return m_budget; }
    std::int64_t Total() const { return m_total; }

protected:
    std::uint64_t GetPhysicalMemory() const override { return m_physical; }

private:
    std::uint64_t m_physical;
};

class CacheTest : public ::testing::Test {
protected:
    // An object and the number it was made as: the key stays readable after
    // the cache has deleted the object.
    struct Obj {
        Counted* p;
        int key;
    };
    Obj Make(std::int64_t size) {
        const int key = m_nextKey++;
        return {new Counted(key, size, deletions), key};
    }
    // Deletions of the object made as number key (addresses may be reused).
    int DeletedKey(int key) const {
        auto it = deletions.find(key);
        return it == deletions.end() ? 0 : it->second;
    }
    int Deleted(const Obj& o) const { return DeletedKey(o.key); }
    std::map<int, int> deletions; // outlives every cache below
    int m_nextKey = 0;
};

TEST_F(CacheTest, BudgetIsAPercentageInSixtyFourBits) {
    TestCache small(10000, 1);
    EXPECT_EQ(small.Budget(), 100);
    // 24 GiB is a multiple of 4 GiB: in 32 bits the budget would be 0.
    const std::uint64_t gib = std::uint64_t{1} << 30;
    TestCache big(24 * gib, 40);
    EXPECT_EQ(big.Budget(), static_cast<std::int64_t>(0.4 * 24 * gib));
    TestCache most(8 * gib, 90);
    EXPECT_GT(most.Budget(), static_cast<std::int64_t>(7 * gib));
    TestCache none(24 * gib, 0);
    EXPECT_EQ(none.Budget(), 0);
}

TEST_F(CacheTest, LeastRecentlyUsedGoesFirst) {
    TestCache cache(10000, 1); // 100 bytes
    Obj a = Make(60);
    Obj b = Make(30);
    Obj c = Make(40);
    EXPECT_EQ(cache.AddObject(a.p), 0);
    EXPECT_EQ(cache.AddObject(b.p), 1);
    EXPECT_EQ(cache.AddObject(c.p), 2); // 130 > 100: the 60 goes, 70 stay
    EXPECT_EQ(Deleted(a), 1);
    EXPECT_EQ(Deleted(b), 0);
    EXPECT_EQ(Deleted(c), 0);
    EXPECT_EQ(cache.Total(), 70);
    EXPECT_FALSE(cache.RemoveById(0));

    // Adding a held object again touches it: same id, same total.
    EXPECT_EQ(cache.AddObject(b.p), 1);
    EXPECT_EQ(cache.Total(), 70);
    Obj d = Make(40); // 110: c is now the least recent
    EXPECT_EQ(cache.AddObject(d.p), 3);
    EXPECT_EQ(Deleted(c), 1);
    EXPECT_EQ(Deleted(b), 0);
    EXPECT_EQ(cache.Total(), 70);

    // Exactly the budget evicts nothing.
    Obj e = Make(30);
    cache.AddObject(e.p);
    EXPECT_EQ(cache.Total(), 100);
    EXPECT_EQ(Deleted(b) + Deleted(d) + Deleted(e), 0);

    // One object over the whole budget stays; everything else goes.
    Obj huge = Make(500);
    EXPECT_EQ(cache.AddObject(huge.p), 5);
    EXPECT_EQ(cache.Total(), 500);
    EXPECT_EQ(Deleted(b) + Deleted(d) + Deleted(e), 3);
    EXPECT_EQ(Deleted(huge), 0);

    EXPECT_EQ(cache.AddObject(nullptr), -1);
    EXPECT_FALSE(cache.RemoveObject(nullptr));
}

TEST_F(CacheTest, LockedObjectsSurvive) {
    TestCache cache(10000, 1);
    Obj a = Make(60);
    Obj b = Make(60);
    cache.AddObject(a.p);
    EXPECT_TRUE(cache.LockObject(a.p));
    EXPECT_TRUE(cache.LockObject(a.p)); // locks nest
    cache.AddObject(b.p);               // 120: a is locked, nothing can go
    EXPECT_EQ(Deleted(a) + Deleted(b), 0);
    EXPECT_TRUE(cache.PurgeAll()); // b goes, a stays
    EXPECT_EQ(Deleted(b), 1);
    EXPECT_EQ(Deleted(a), 0);
    EXPECT_TRUE(cache.RemoveById(0)); // locked: true, nothing happens
    EXPECT_EQ(Deleted(a), 0);
    EXPECT_TRUE(cache.SetBudgetPercent(0));
    EXPECT_EQ(Deleted(a), 0);

    EXPECT_TRUE(cache.UnlockById(0));
    cache.Purge();
    EXPECT_EQ(Deleted(a), 0); // still locked once
    EXPECT_TRUE(cache.UnlockById(0));
    // Unlocking once more must not leave the object locked for ever.
    EXPECT_TRUE(cache.UnlockById(0));
    EXPECT_FALSE(cache.UnlockById(42));
    cache.Purge();
    EXPECT_EQ(Deleted(a), 1);
    EXPECT_EQ(cache.Total(), 0);
    EXPECT_FALSE(cache.LockObject(a.p)); // gone
    EXPECT_FALSE(cache.LockObject(nullptr));
}

TEST_F(CacheTest, UnlockedWithoutLockStillEvictable) {
    TestCache cache(10000, 1);
    Obj a = Make(10);
    cache.AddObject(a.p);
    EXPECT_TRUE(cache.UnlockById(0));
    EXPECT_TRUE(cache.LockObject(a.p));
    EXPECT_TRUE(cache.UnlockById(0));
    cache.SetBudgetPercent(0);
    EXPECT_EQ(Deleted(a), 1);
}

TEST_F(CacheTest, EveryObjectDeletedExactlyOnce) {
    std::vector<Obj> all;
    std::vector<int> ids;
    {
        TestCache cache(10000, 1);
        for (int i = 0; i < 30; ++i) {
            Obj o = Make(7 + i % 5 * 9);
            all.push_back(o);
            ids.push_back(cache.AddObject(o.p));
            if (i % 7 == 0)
                cache.LockObject(o.p);
            if (i % 4 == 1)
                cache.RemoveById(ids[i]);
            if (i % 5 == 2 && DeletedKey(i / 2) == 0)
                cache.AddObject(all[i / 2].p);
            if (i == 20)
                cache.PurgeAll();
            for (int k = 0; k <= i; ++k)
                ASSERT_LE(DeletedKey(k), 1);
        }
        EXPECT_TRUE(cache.RemoveObject(all[0].p)); // locked: kept
        EXPECT_EQ(DeletedKey(0), 0);
    }
    // The destructor deletes what is left, locked objects included.
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(DeletedKey(k), 1) << k;
}

TEST_F(CacheTest, ImagesCountTheirSize) {
    TestCache cache(std::uint64_t{1} << 20, 1); // 10485 bytes
    auto* image = new CqvImageT<CqvColor>(40, 40, true);
    EXPECT_EQ(image->GetSize(), static_cast<std::int64_t>(sizeof(CqvImageT<CqvColor>)) + 40 + 120 * 40);
    cache.AddObject(image);
    EXPECT_EQ(cache.Total(), image->GetSize());
    auto* second = new CqvImageT<CqvGrayT<float>>(50, 50, true);
    cache.AddObject(second); // over the budget: the colour image goes
    EXPECT_EQ(cache.Total(), second->GetSize());
}

} // namespace
