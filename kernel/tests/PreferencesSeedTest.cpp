#include "kernel/fuzz/qvPreferencesFuzzEntry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Seed(const std::string& name) {
    std::ifstream in(std::string(TF_TEST_DATA_DIR) + "/prefs-seeds/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The fuzz target's seeds through its own entry, whole and cut short.
TEST(PreferencesSeeds, ReplayThroughTheFuzzEntry) {
    const std::pair<const char*, bool> seeds[] = {
        {"full.ini", true},       {"empty-prefs.ini", true}, {"no-prefs.ini", true},
        {"odd-values.ini", true}, {"cut.ini", false},
    };
    for (const auto& [name, parses] : seeds) {
        const std::vector<std::uint8_t> bytes = Seed(name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(qvFuzzPreferencesFile(bytes.data(), bytes.size()), parses) << name;
        // A document cut before its closing tag never reads.
        for (std::size_t size = 0; size + 10 < bytes.size(); size += 97)
            EXPECT_FALSE(qvFuzzPreferencesFile(bytes.data(), size)) << name << " cut to " << size;
    }
}

} // namespace
