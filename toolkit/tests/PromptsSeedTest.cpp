/*
 * Feeds every prefix of each named seed file to tkFuzzPromptAnswers, which must return true each
 * time.
 */
#include "toolkit/fuzz/PromptsFuzzEntry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Seed(const std::string& name) {
    // Binary mode keeps line endings from being translated.
    std::ifstream in(std::string(TF_TEST_DATA_DIR) + "/prompts-seeds/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The fuzz target's seeds through its own entry, whole and cut short anywhere.
TEST(PromptsSeeds, ReplayThroughTheFuzzEntry) {
    for (const char* name :
         {"duplicate.ini", "short.ini", "words.ini", "huge-count.ini", "overflow.ini", "extremes.ini"}) {
        const std::vector<std::uint8_t> bytes = Seed(name);
        // A file that cannot be opened reads as empty, and would otherwise pass on the zero-length
        // run alone.
        ASSERT_FALSE(bytes.empty()) << name;
        // The bound is inclusive, so the last pass is the whole seed.
        for (std::size_t size = 0; size <= bytes.size(); ++size)
            EXPECT_TRUE(tkFuzzPromptAnswers(bytes.data(), size)) << name << " cut to " << size;
    }
}

} // namespace
