#include "toolkit/fuzz/SkinFuzzEntry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Seed(const std::string& name) {
    std::ifstream in(std::string(TF_TEST_DATA_DIR) + "/skin-seeds/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The fuzz target's seeds through its own entry, whole and cut short anywhere.
TEST(SkinSeeds, ReplayThroughTheFuzzEntry) {
    for (const char* name :
         {"counts.uis", "broken.uis", "button.uis", "nine.uis", "extremes.uis", "settings.ini", "odd.ini"}) {
        const std::vector<std::uint8_t> bytes = Seed(name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(tkFuzzSkinFile(bytes.data(), bytes.size())) << name;
        for (std::size_t size = 0; size < bytes.size(); size += 23)
            EXPECT_TRUE(tkFuzzSkinFile(bytes.data(), size)) << name << " cut to " << size;
    }
}

} // namespace
