/*
 * Runs seed files from the test data folder through the mesh-element and OBJ entries, pinning the
 * exact result for each whole file, then checking that no tried prefix of it gives
 * kSceneFuzzBroken.
 */
#include "scene/fuzz/SceneFuzzEntry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened yields an empty vector, not an error, so callers assert on
// emptiness.
std::vector<std::uint8_t> Seed(const std::string& path) {
    std::ifstream in(std::string(TF_TEST_DATA_DIR) + "/" + path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// The fuzz targets' seeds through their own entries, whole and cut short.
TEST(SceneFuzzSeeds, MeshElements) {
    const std::pair<const char*, int> seeds[] = {
        {"mesh-seeds/box.qvml", 1},
        {"mesh-seeds/broken-numbers.qvml", 2},
        {"mesh-seeds/duplicates.qvml", 1},
    };
    for (const auto& [name, meshes] : seeds) {
        const std::vector<std::uint8_t> bytes = Seed(name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(sceneFuzzMeshElements(bytes.data(), bytes.size()), meshes) << name;
        // Prefixes start at zero bytes and stop short of the whole file: 120 bytes would be tried
        // at 0, 53 and 106.
        for (std::size_t size = 0; size < bytes.size(); size += 53)
            EXPECT_NE(sceneFuzzMeshElements(bytes.data(), size), kSceneFuzzBroken)
                << name << " cut to " << size;
    }
}

TEST(SceneFuzzSeeds, ObjTriangles) {
    // A refusal is an expected result here, distinct from kSceneFuzzBroken, so cut files may be
    // refused too.
    const std::pair<const char*, int> seeds[] = {
        {"obj-seeds/cube.obj", 12},
        {"obj-seeds/records.obj", 3},
        {"obj-seeds/bad-index.obj", kSceneFuzzRefused},
        {"obj-seeds/cut-short.obj", kSceneFuzzRefused},
        {"obj-seeds/degenerate.obj", 4},
    };
    for (const auto& [name, triangles] : seeds) {
        const std::vector<std::uint8_t> bytes = Seed(name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(sceneFuzzObjTriangles(bytes.data(), bytes.size()), triangles) << name;
        for (std::size_t size = 0; size < bytes.size(); size += 7)
            EXPECT_NE(sceneFuzzObjTriangles(bytes.data(), size), kSceneFuzzBroken)
                << name << " cut to " << size;
    }
}
