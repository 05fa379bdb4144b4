// The flat shot map answers as the ordered map it stands in for.
#include "texture/TxShotMap.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(ShotMap, OrderLookupAndOverwriteAsAnOrderedMap) {
    TxShotMap<double> flat;
    std::map<int, double> reference;
    // Ascending ids (the usual case), then ids before, between and equal to held ones.
    for (const auto& [shot, value] :
         std::vector<std::pair<int, double>>{{3, 0.5}, {7, 1.5}, {9, 2.0}, {1, -1.0}, {5, 4.0}, {7, 8.0}}) {
        flat[shot] = value;
        reference[shot] = value;
    }
    ASSERT_EQ(flat.size(), reference.size());
    auto expected = reference.begin();
    for (const auto& [shot, value] : flat) {
        EXPECT_EQ(shot, expected->first);
        EXPECT_EQ(value, expected->second);
        ++expected;
    }
    EXPECT_EQ(flat.at(7), 8.0);
    EXPECT_EQ(flat.count(5), 1u);
    EXPECT_EQ(flat.count(4), 0u);
    EXPECT_EQ(flat.find(4), flat.end());
    EXPECT_EQ(flat.find(10), flat.end());
    EXPECT_THROW(flat.at(2), std::out_of_range);
    // Reading through operator[] adds a default entry, as std::map does.
    EXPECT_EQ(flat[2], 0.0);
    EXPECT_EQ(flat.size(), 6u);
    flat.clear();
    EXPECT_TRUE(flat.empty());
}

// Maps filled from an arena by several threads at once hold what heap maps
// hold; a copy outlives the arena, a moved map keeps its entries.
TEST(ShotMap, ArenaMapsFromSeveralThreadsHoldWhatHeapMapsHold) {
    constexpr int kMaps = 4000, kShots = 20;
    std::vector<TxShotMap<double>> heap(kMaps), copies;
    std::vector<TxShotMap<double>> moved;
    {
        tx::Arena arena;
        std::vector<TxShotMap<double>> pooled(kMaps);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&pooled, &arena, t] {
                for (int m = t; m < kMaps; m += 4) {
                    pooled[m] = TxShotMap<double>(&arena);
                    // Some maps grow past what they reserved.
                    pooled[m].reserve(m % 3 == 0 ? 2 : kShots);
                    for (int s = kShots; s-- > 0;)
                        pooled[m][s * 7] = m + 0.5 * s;
                }
            });
        for (std::thread& thread : threads)
            thread.join();
        for (int m = 0; m < kMaps; ++m)
            for (int s = 0; s < kShots; ++s)
                heap[m][s * 7] = m + 0.5 * s;
        for (int m = 0; m < kMaps; ++m)
            EXPECT_TRUE(pooled[m] == heap[m]) << m;
        copies = pooled;
        moved.push_back(std::move(pooled[1]));
        EXPECT_TRUE(moved.back() == heap[1]);
    }
    for (int m = 0; m < kMaps; ++m)
        EXPECT_TRUE(copies[m] == heap[m]) << m;
}

} // namespace
