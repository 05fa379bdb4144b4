// The DXF fuzz entry replayed over the drawing fixtures and over cut and
// altered copies of them: each is refused with the layer's own error, or read
// with every index and number it promises checked.
#include "converters/tests/ConverterTestSupport.h"
#include "platform/dwg/CpfDxfReader.h"
#include "platform/dwg/pfDxfFuzzEntry.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

EpfDxfFuzzOutcome Feed(const std::string& bytes) {
    return pfDxfFuzzEntry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

TEST(DxfFuzzSeeds, FixturesAndTheirMutantsAreReadSoundlyOrRefused) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TF_TEST_DATA_DIR) + "/dwg")) {
        if (entry.path().extension() != ".dxf")
            continue;
        ++files;
        const std::string bytes = cvtest::ReadFile(entry.path().string());
        EXPECT_EQ(Feed(bytes), EpfDxfFuzzOutcome::Read) << entry.path();
        // Cut short anywhere, and single bytes changed (a fixed pattern, so
        // every run replays the same inputs).
        std::uint32_t state = 12345;
        for (int k = 0; k < 48; ++k) {
            state = state * 1664525u + 1013904223u;
            const std::size_t at = state % bytes.size();
            EXPECT_NE(Feed(bytes.substr(0, at)), EpfDxfFuzzOutcome::Broken) << entry.path() << " cut at " << at;
            std::string changed = bytes;
            changed[at] = static_cast<char>("-0\n 9.e#$x"[state % 10]);
            EXPECT_NE(Feed(changed), EpfDxfFuzzOutcome::Broken) << entry.path() << " changed at " << at;
        }
    }
    EXPECT_GE(files, 14);
}

TEST(DxfFuzzSeeds, SatTextOfTheCubeAndItsMutants) {
    const CpfDxfDrawing cube = CpfDxfReader::ReadFile(std::string(TF_TEST_DATA_DIR) + "/dwg/acis_cube.dxf");
    const std::string sat = cube.blocks.at(static_cast<std::size_t>(cube.modelSpace)).entities.at(0).sat;
    ASSERT_FALSE(sat.empty());
    EXPECT_EQ(Feed(sat), EpfDxfFuzzOutcome::Refused) << "SAT text is no DXF";
    std::uint32_t state = 777;
    for (int k = 0; k < 200; ++k) {
        state = state * 1664525u + 1013904223u;
        std::string changed = sat;
        changed[state % sat.size()] = static_cast<char>("$-1 #9@\n"[state % 8]);
        EXPECT_NE(Feed(changed), EpfDxfFuzzOutcome::Broken) << k;
    }
}
