#include "scene/objects/CsgNormalNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using Key = CsgNormalNumbers::Key;

// Numbers from 1 in the order first met, equal keys sharing one.
std::vector<int> FirstSeenNumbers(const std::vector<Key>& keys) {
    std::map<Key, int> seen;
    std::vector<int> out;
    for (const Key& key : keys)
        out.push_back(seen.emplace(key, static_cast<int>(seen.size()) + 1).first->second);
    return out;
}

} // namespace

// Keys of unit directions, keys at and past the packed reach (2^20 - 1) and
// the extremes of the word share one sequence of numbers; near neighbours do
// not run together, and every normal reads back as its key's thousandths.
TEST(NormalNumbersTest, NumbersInTheOrderFirstMetWhateverTheKey) {
    const std::int64_t reach = (1 << 20) - 1;
    std::vector<Key> keys = {
        {0, 0, 1000},      {0, 0, 1000},       {0, 0, 999},         {0, 1, 1000},
        {1, 0, 1000},      {-1000, 0, 0},      {reach, 0, 0},       {reach + 1, 0, 0},
        {-reach, 0, 0},    {-reach - 1, 0, 0}, {0, reach, -reach},  {0, reach + 1, -reach},
        {INT64_MIN, 0, 0}, {0, 0, INT64_MAX},  {reach + 1, 0, 0},   {0, 0, 1000},
        {INT64_MIN, 0, 0}, {-reach, 0, 0},     {0, 0, 0},           {0, 0, 0},
        // Packed blindly, the first would carry into the second's place.
        {0, 0, reach + 1}, {0, 1, -reach},
    };
    // Enough different keys to grow the table several times, each asked for
    // again after the growth, and some past the reach among them.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 5000; ++i)
            keys.push_back({i % 37 - 18, i / 37 - 70, i % 3 == 0 ? reach + i : 7});
    CsgNormalNumbers numbers;
    std::vector<int> got;
    for (const Key& key : keys)
        got.push_back(numbers.NumberOf(key));
    const std::vector<int> expected = FirstSeenNumbers(keys);
    ASSERT_EQ(got, expected);
    const std::vector<CqvVect3<double>>& normals = numbers.normals;
    ASSERT_EQ(normals.size(), static_cast<std::size_t>(*std::max_element(expected.begin(), expected.end())));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const CqvVect3<double>& n = normals[static_cast<std::size_t>(got[i] - 1)];
        EXPECT_EQ(n.x, static_cast<double>(keys[i][0]) * 0.001) << i;
        EXPECT_EQ(n.y, static_cast<double>(keys[i][1]) * 0.001) << i;
        EXPECT_EQ(n.z, static_cast<double>(keys[i][2]) * 0.001) << i;
    }
}

// Keys about the edge of the packed form (+-1023 in each component) and past
// it number as one sequence with those inside; a key just past the edge,
// packed blindly, would spill into its neighbour component's bits and take
// the number of the key after it. Each key comes among enough others to
// fill the table several times over, and again after.
TEST(NormalNumbersTest, KeysAboutTheEdgeOfThePackedForm) {
    std::vector<Key> keys = {
        {1023, 0, 0}, {1024, 0, 0},  {-1023, 0, 0}, {-1024, 0, 0}, {0, 1023, -1023},    {0, -1024, 1024},
        {0, 0, 1025}, {0, 0, -1023}, {0, 1025, 0},  {0, -1023, 0}, {1000, -1000, 1000}, {0, 0, 0},
    };
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3000; ++i)
            keys.push_back({i % 41 - 20, i / 41 - 36, i % 2 == 0 ? 1023 : -1023});
        for (std::size_t i = 0; i < 12; ++i)
            keys.push_back(keys[i]);
    }
    CsgNormalNumbers numbers;
    std::vector<int> got;
    for (const Key& key : keys)
        got.push_back(numbers.NumberOf(key));
    EXPECT_EQ(got, FirstSeenNumbers(keys));
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(numbers.normals[static_cast<std::size_t>(got[i] - 1)].z,
                  static_cast<double>(keys[i][2]) * 0.001)
            << i;
}
