// Large blocks come zeroed and keep what is written across growth, on
// either side of the size from which they are mapped.
#include "texture/TxLargeAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

TEST(LargeAllocator, BlocksComeZeroedOnBothSidesOfTheMappedSize) {
    // The sizes are one byte, 4096 bytes, the last size below the threshold, the threshold itself,
    // and one that is no multiple of it.
    for (const std::size_t bytes :
         {std::size_t(1), std::size_t(4096), tx::kLargeBlock - 1, tx::kLargeBlock, 3 * tx::kLargeBlock + 7}) {
        auto* p = static_cast<unsigned char*>(tx::AllocateLarge(bytes));
        ASSERT_NE(p, nullptr) << bytes;
        EXPECT_TRUE(std::all_of(p, p + bytes, [](unsigned char c) { return c == 0; })) << bytes;
        // Dirtying the block before freeing it means that a later allocation handed the same
        // memory without clearing would fail the zero check.
        std::memset(p, 0xab, bytes);
        EXPECT_EQ(p[bytes - 1], 0xab);
        tx::FreeLarge(p, bytes);
    }
    tx::FreeLarge(nullptr, tx::kLargeBlock);
}

TEST(LargeAllocator, VectorsKeepTheirValuesWhileGrowingPastTheMappedSize) {
    tx::LargeVector<std::uint32_t> values;
    const std::size_t count = 3 * tx::kLargeBlock / sizeof(std::uint32_t);
    // The product is cut to 32 bits, and since the multiplier is odd, no two indices below 2^32
    // share a value, so a misplaced element shows.
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(static_cast<std::uint32_t>(i * 2654435761u));
    bool same = true;
    for (std::size_t i = 0; i < count; ++i)
        same = same && values[i] == static_cast<std::uint32_t>(i * 2654435761u);
    EXPECT_TRUE(same);
    // Ten values take 40 bytes, so the request to shrink asks for a move back across the
    // threshold.
    values.resize(10);
    values.shrink_to_fit();
    EXPECT_EQ(values[9], static_cast<std::uint32_t>(9 * 2654435761u));
    tx::LargeVector<float> zeros(tx::kLargeBlock);
    EXPECT_TRUE(std::all_of(zeros.begin(), zeros.end(), [](float v) { return v == 0.0f; }));
}

} // namespace
