#include "toolkit/fuzz/FrameSettingsFuzzEntry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Seed(const std::string& name) {
    std::ifstream in(std::string(TF_TEST_DATA_DIR) + "/frame-settings-seeds/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The fuzz target's seeds through its own entry, whole and cut short anywhere:
// every placement a frame takes from them stays on the work area.
TEST(FrameSettingsSeeds, ReplayThroughTheFuzzEntry) {
    for (const char* name : {"placement.ini", "bars.ini", "extremes.ini", "overflow.ini", "broken.ini",
                             "wide.ini", "hanging-bars.ini"}) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::uint8_t> bytes = Seed(name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(tkFuzzFrameSettings(bytes.data(), bytes.size())) << name;
        for (std::size_t size = 0; size < bytes.size(); size += 17)
            EXPECT_TRUE(tkFuzzFrameSettings(bytes.data(), size)) << name << " cut to " << size;
        // A bar layout made to keep Qt busy is dropped before Qt reads it.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << name;
    }
}

} // namespace
