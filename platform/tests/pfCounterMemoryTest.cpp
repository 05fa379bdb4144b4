#include "platform/memory/pfMemory.h"
#include "platform/time/pfCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

TEST(pfCounter, FrequencyIsSaneAndCounterMonotonic) {
    std::int64_t frequency = 0;
    ASSERT_TRUE(pf::QueryPerformanceFrequency(frequency));
    EXPECT_GE(frequency, 1000000); // at least microsecond resolution

    std::int64_t previous = pf::QueryPerformanceCounter();
    for (int i = 0; i < 10000; ++i) {
        const std::int64_t now = pf::QueryPerformanceCounter();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(pfCounter, CountsMatchElapsedTime) {
    std::int64_t frequency = 0;
    ASSERT_TRUE(pf::QueryPerformanceFrequency(frequency));
    const std::int64_t start = pf::QueryPerformanceCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double seconds = double(pf::QueryPerformanceCounter() - start) / double(frequency);
    EXPECT_GE(seconds, 0.045);
    EXPECT_LT(seconds, 5.0);
}

TEST(pfMemory, PhysicalMemoryIsAbove1GiBAndNotWrapped) {
    const std::uint64_t bytes = pf::GetTotalPhysicalMemory();
    EXPECT_GT(bytes, std::uint64_t{1} << 30);
    // The machine's own page count is the upper bound; a cgroup limit only lowers it.
    EXPECT_LE(bytes, std::uint64_t(sysconf(_SC_PHYS_PAGES)) * std::uint64_t(sysconf(_SC_PAGE_SIZE)));
}

// The large-page advice is a hint only: whatever block it is given (none,
// empty, small, not aligned, large), the block and the memory around it keep
// their bytes and stay writable.
TEST(pfMemory, LargePageAdviceKeepsTheBlockAndTheMemoryAroundIt) {
    constexpr std::size_t kSize = std::size_t{12} << 20;
    std::vector<unsigned char> buffer(kSize);
    for (std::size_t i = 0; i < kSize; ++i)
        buffer[i] = static_cast<unsigned char>(i * 31 + 7);
    const struct {
        std::size_t offset, bytes;
    } cases[] = {{0, 0}, {100, 4096}, {(std::size_t{3} << 20) + 123, (std::size_t{6} << 20) + 7}, {0, kSize}};
    pf::AdviseLargePages(nullptr, kSize);
    for (const auto& c : cases) {
        pf::AdviseLargePages(buffer.data() + c.offset, c.bytes);
        for (std::size_t i = 0; i < kSize; ++i)
            ASSERT_EQ(buffer[i], static_cast<unsigned char>(i * 31 + 7)) << c.offset << " " << i;
    }
    for (std::size_t i = 0; i < kSize; i += 4096)
        buffer[i] = 1;
    for (std::size_t i = 0; i < kSize; i += 4096)
        ASSERT_EQ(buffer[i], 1);
}
