/*
 * Runs stored files through the two fuzz entries and checks the outcome they report. In both
 * directory walks an outcome has to be Refused or Stable; a table or the file name then says which
 * of the two is due. A file is read whole and handed over as bytes.
 */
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
    // The iterator does not go down into subfolders, so the seeds are listed as a folder of their
    // own.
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
    // Without this lower bound the loop would pass on folders with no files.
    EXPECT_GE(files, 9);
}

TEST(ZurTextFuzzSeeds, GoldensAreStableAndHostileSeedsRefused)
{
    // An outcome pinned by name catches a golden that is suddenly refused, which the walk above
    // accepts.
    const struct {
        const char* name;
        EZurTextOutcome outcome;
    } cases[] = {
        {"points.txt", EZurTextOutcome::Stable},
        {"polygons.txt", EZurTextOutcome::Stable},
        {"seeds/huge-count.txt", EZurTextOutcome::Refused},
        {"seeds/huge-holes.txt", EZurTextOutcome::Refused},
        {"seeds/odd-reals.txt", EZurTextOutcome::Stable},
        {"seeds/record-camera.txt", EZurTextOutcome::Stable},
        {"seeds/record-camera-v1.txt", EZurTextOutcome::Stable},
        {"seeds/record-sequence.txt", EZurTextOutcome::Stable},
        {"seeds/record-panorama.txt", EZurTextOutcome::Stable},
        {"seeds/record-link.txt", EZurTextOutcome::Stable},
        {"seeds/record-view-object.txt", EZurTextOutcome::Stable},
        {"seeds/record-sequence-huge-count.txt", EZurTextOutcome::Refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunEntry(zurtest::ReadFile(zurtest::DataPath(c.name))), c.outcome) << c.name;
}

} // namespace

#include "zur/fuzz/ZurDatabaseEntry.h"

namespace {

TEST(ZurDatabaseFuzzSeeds, EverySeedFailsCleanlyOrIsStable)
{
    int stable = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(zurtest::DataPath("database-seeds"))) {
        const std::string bytes = zurtest::ReadFile(entry.path().string());
        const EZurTextOutcome outcome =
            zurDatabaseEntry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        EXPECT_TRUE(outcome == EZurTextOutcome::Refused || outcome == EZurTextOutcome::Stable)
            << entry.path() << " gave " << static_cast<int>(outcome);
        // A file name that starts with "huge" has to be refused, and the rest have to be stable:
        // rfind with position 0 matches only at the start.
        const bool hostile = entry.path().filename().string().rfind("huge", 0) == 0;
        EXPECT_EQ(outcome, hostile ? EZurTextOutcome::Refused : EZurTextOutcome::Stable) << entry.path();
        // Adds 1 for a stable seed, 0 otherwise.
        stable += outcome == EZurTextOutcome::Stable;
        ++files;
    }
    EXPECT_GE(files, 11);
    EXPECT_GE(stable, 9);
}

} // namespace
