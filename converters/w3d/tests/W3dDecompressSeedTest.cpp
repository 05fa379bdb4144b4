#include "converters/w3d/fuzz/W3dDecompressFuzzEntry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The fuzz target's seeds through its own entry: those named "ok-" decode,
// those named "bad-" are refused, and every seed cut short is taken or
// refused without harm.
TEST(W3dDecompressSeeds, ReplayThroughTheFuzzEntry) {
    const std::filesystem::path dir = std::filesystem::path(TF_TEST_DATA_DIR) / "decompress-seeds";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        const std::string name = entry.path().filename().string();
        const bool ok = name.rfind("ok-", 0) == 0;
        EXPECT_EQ(W3dFuzzDecompress(bytes.data(), bytes.size()), ok) << name;
        for (std::size_t size = 0; size < bytes.size(); size += 1 + size / 8)
            W3dFuzzDecompress(bytes.data(), size);
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

} // namespace
