// The seeds of the message catalogue fuzz target, replayed through its entry:
// every one is read and reads back the same.
#include "foundation/text/qvMessageFuzzEntry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

TEST(MessageFuzzSeeds, EverySeedReadsAndReadsBackTheSame) {
    int seeds = 0;
    std::filesystem::path folder(TF_TEST_DATA_DIR);
    folder /= "message-seeds";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(qvMessageFuzzEntry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  EqvMessageFuzzOutcome::Read)
            << entry.path();
        ++seeds;
    }
    EXPECT_GE(seeds, 4);
}
