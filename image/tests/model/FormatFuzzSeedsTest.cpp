// Replays the seed corpora of the loader fuzz targets through the targets'
// own entry, and changed and cut copies of every seed (the sanitizer build
// checks that no read or write strays and that nothing leaks). The seeds in
// data/fuzz13 come from data/make-fixtures-13.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "image/files/CINLoader.h"
#include "image/files/PICTLoader.h"
#include "image/files/QTLoader.h"
#include "image/files/SGILoader.h"
#include "image/files/TDILoader.h"
#include "image/files/TGALoader.h"
#include "image/fuzz/qvFuzzFormatLoader.h"
#include "image/tests/ImageFileTestUtil.h"

namespace {

struct Target {
    const char* folder;
    std::function<std::unique_ptr<CpqvLoader>()> make;
};

const Target kTargets[] = {
    {"sgi", [] { return std::make_unique<SGILoader>(); }},
    {"pict", [] { return std::make_unique<PICTLoader>(); }},
    {"tdi", [] { return std::make_unique<TDILoader>(); }},
    {"cin", [] { return std::make_unique<CINLoader>(); }},
    {"tga", [] { return std::make_unique<TGALoader>(); }},
    {"qt", [] { return std::make_unique<QTLoader>(); }},
};

void PrintTo(const Target& t, std::ostream* os) {
    *os << t.folder;
}

std::vector<std::string> Seeds(const char* folder) {
    std::vector<std::string> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(imgtest::DataPath(std::string("fuzz13/") + folder)))
        files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FormatFuzzSeeds, EverySeedIsReadWholeAndAsATile) {
    for (const Target& t : kTargets) {
        const auto seeds = Seeds(t.folder);
        EXPECT_FALSE(seeds.empty()) << t.folder;
        for (const std::string& seed : seeds) {
            const auto bytes = imgtest::ReadBytes(seed);
            auto loader = t.make();
            const qvFuzzOutcome o = qvFuzzFormatLoader(*loader, bytes.data(), bytes.size());
            EXPECT_TRUE(o.accepted) << seed;
            EXPECT_TRUE(o.read) << seed;
            EXPECT_TRUE(o.tile) << seed;
        }
    }
}

class FormatFuzzChanges : public ::testing::TestWithParam<Target> {};

TEST_P(FormatFuzzChanges, ChangedAndCutSeedsNeverCrash) {
    // One loader object serves every input, as the front's loaders do.
    const Target& t = GetParam();
    auto loader = t.make();
    for (const std::string& seed : Seeds(t.folder)) {
        const auto bytes = imgtest::ReadBytes(seed);
        // The headers densely, the rest sparsely.
        for (std::size_t at = 0; at < bytes.size(); at += at < 40 ? 1 : 1 + bytes.size() / 24) {
            for (int change : {0x00, 0xFF, -1}) {
                auto changed = bytes;
                changed[at] = static_cast<unsigned char>(change < 0 ? changed[at] + 1 : change);
                qvFuzzFormatLoader(*loader, changed.data(), changed.size());
            }
        }
        for (std::size_t keep = 1; keep < bytes.size(); keep += 1 + keep / 3)
            qvFuzzFormatLoader(*loader, bytes.data(), keep);
    }
    // The loader still reads an intact seed after all of that.
    const auto first = imgtest::ReadBytes(Seeds(t.folder).front());
    EXPECT_TRUE(qvFuzzFormatLoader(*loader, first.data(), first.size()).read) << t.folder;
}

INSTANTIATE_TEST_SUITE_P(Loaders, FormatFuzzChanges, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.folder);
                         });

} // namespace
