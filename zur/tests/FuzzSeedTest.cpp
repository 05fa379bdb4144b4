#include "zur/fuzz/ZurTextEntry.h"
#include "zur/tests/ZurTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

EZurTextOutcome RunEntry(const std::string& bytes)
{
    return zurTextEntry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The goldens and the seeds of the fuzz target through its entry: each either
// fails cleanly or comes back as it was written.
TEST(ZurTextFuzzSeeds, EveryFileFailsCleanlyOrIsStable)
{
    int files = 0;
    for (const char* folder : {"", "/seeds"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(TF_TEST_DATA_DIR) + folder)) {
            if (!entry.is_regular_file())
                continue;
            const EZurTextOutcome outcome = RunEntry(zurtest::ReadFile(entry.path().string()));
            EXPECT_TRUE(outcome == EZurTextOutcome::Refused || outcome == EZurTextOutcome::Stable)
                << entry.path() << " gave " << static_cast<int>(outcome);
            ++files;
        }
    }
    EXPECT_GE(files, 9);
}

TEST(ZurTextFuzzSeeds, GoldensAreStableAndHostileSeedsRefused)
{
    const struct {
        const char* name;
        EZurTextOutcome outcome;
    } cases[] = {
        {"points.txt", EZurTextOutcome::Stable},
        {"polygons.txt", EZurTextOutcome::Stable},
        {"seeds/huge-count.txt", EZurTextOutcome::Refused},
        {"seeds/huge-holes.txt", EZurTextOutcome::Refused},
        {"seeds/odd-reals.txt", EZurTextOutcome::Stable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunEntry(zurtest::ReadFile(zurtest::DataPath(c.name))), c.outcome) << c.name;
}

} // namespace
