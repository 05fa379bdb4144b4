// The flat shot map answers as the ordered map it stands in for.
#include "texture/TxShotMap.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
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

} // namespace
