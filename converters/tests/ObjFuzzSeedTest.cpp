/*
 * Runs OBJ files through the fuzz entry as raw bytes and checks the outcome it reports. The first
 * test walks two data folders and accepts a refusal or an import, but not the outcome Broken. The
 * second pins the exact outcome of chosen files, so that a file that starts to be refused, or to
 * be accepted, is noticed.
 */
#include "converters/fuzz/ObjImportEntry.h"

#include "converters/tests/ConverterTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Every OBJ fixture and every seed of the fuzz corpus goes through the fuzz
// entry: refused, or imported with indices that all name something.
TEST(ObjFuzzSeeds, EveryFileIsRefusedOrImportedWhole) {
    int files = 0;
    // directory_iterator does not go down into subfolders, so the files in obj/tools and
    // obj/frozen are not part of this walk.
    for (const char* folder : {"/obj", "/fuzz"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(TF_TEST_DATA_DIR) + folder)) {
            if (!entry.is_regular_file())
                continue;
            const std::string bytes = cvtest::ReadFile(entry.path().string());
            const auto outcome =
                objImportEntry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            EXPECT_NE(outcome, EqvObjImportOutcome::Broken) << entry.path();
            ++files;
        }
    }
    // Guards against a walk that finds next to nothing and so passes without testing.
    EXPECT_GE(files, 15);
}

TEST(ObjFuzzSeeds, SeedsGiveTheirOutcome) {
    const struct {
        const char* name;
        EqvObjImportOutcome outcome;
    } cases[] = {
        {"fuzz/relative.obj", EqvObjImportOutcome::Imported},
        {"fuzz/out-of-range.obj", EqvObjImportOutcome::Refused},
        {"fuzz/zero.obj", EqvObjImportOutcome::Refused},
        {"fuzz/huge.obj", EqvObjImportOutcome::Refused},
        {"fuzz/deep.obj", EqvObjImportOutcome::Refused},
        {"fuzz/line-ends.obj", EqvObjImportOutcome::Imported},
        {"fuzz/colours.obj", EqvObjImportOutcome::Imported},
        {"fuzz/names.obj", EqvObjImportOutcome::Imported},
        {"fuzz/not-finite.obj", EqvObjImportOutcome::Refused},
        {"obj/shared-pool.obj", EqvObjImportOutcome::Imported},
        {"obj/syntax-error.obj", EqvObjImportOutcome::Refused},
    };
    for (const auto& c : cases) {
        const std::string bytes = cvtest::ReadFile(cvtest::DataPath(c.name));
        // Empty bytes would test the entry on no input at all instead of on the named seed.
        ASSERT_FALSE(bytes.empty()) << c.name;
        EXPECT_EQ(objImportEntry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  c.outcome)
            << c.name;
    }
}

} // namespace
