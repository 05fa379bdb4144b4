// The seeds of the DXF and MTL fuzz targets, and the fixtures they share with
// the other tests, through the fuzz entries: refused, or imported with indices
// that all name something.
#include "converters/fuzz/ConverterImportEntries.h"
#include "converters/tests/ConverterTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Entry = EqvObjImportOutcome (*)(const std::uint8_t*, std::size_t);

// Every file of the folders goes through the entry, whole and cut at a few
// places; answers how many files there were.
int Replay(Entry entry, std::initializer_list<const char*> folders) {
    int files = 0;
    for (const char* folder : folders)
        for (const auto& file : std::filesystem::directory_iterator(cvtest::DataPath(folder))) {
            if (!file.is_regular_file())
                continue;
            const std::string bytes = cvtest::ReadFile(file.path().string());
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
            EXPECT_NE(entry(data, bytes.size()), EqvObjImportOutcome::Broken) << file.path();
            for (std::size_t cut = 0; cut < bytes.size(); cut += bytes.size() / 7 + 1)
                EXPECT_NE(entry(data, cut), EqvObjImportOutcome::Broken) << file.path() << " cut at " << cut;
            ++files;
        }
    return files;
}

TEST(ConverterFuzzSeeds, DxfSeedsAndFixtures) {
    EXPECT_GE(Replay(&dwgImportEntry, {"dxf-seeds", "dwg"}), 10);
    const std::string seed = cvtest::ReadFile(cvtest::DataPath("dxf-seeds/self-insert.dxf"));
    EXPECT_EQ(dwgImportEntry(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()),
              EqvObjImportOutcome::Imported);
}

TEST(ConverterFuzzSeeds, MtlSeeds) {
    EXPECT_GE(Replay(&mtlReadEntry, {"mtl-seeds"}), 3);
    const struct {
        const char* name;
        EqvObjImportOutcome outcome;
    } cases[] = {
        {"mtl-seeds/colours.mtl", EqvObjImportOutcome::Imported},
        {"mtl-seeds/broken.mtl", EqvObjImportOutcome::Refused},
    };
    for (const auto& c : cases) {
        const std::string bytes = cvtest::ReadFile(cvtest::DataPath(c.name));
        EXPECT_EQ(mtlReadEntry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), c.outcome)
            << c.name;
    }
}

} // namespace
