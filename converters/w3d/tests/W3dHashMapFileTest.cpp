/*
 * Checks the name map, its bucket rule and the stdio write buffer through the codes they return
 * and the values or bytes they leave behind. The map has to be initialized with a bucket count
 * before names go in, and the buffer needs a file opened through its file face before bytes go in
 * through its write face. The tests make the calls too early first, then in the right order, and
 * look at the result after each step.
 */
#include "converters/w3d/base/CIFXHashMap.h"
#include "converters/w3d/stream/FileInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/base/NameMapInterface.h"
#include "converters/w3d/stream/WriteInterface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

TEST(W3dHashMap, AddFindRemove) {
    NameMapInterface* map = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXHashMap, IID_NameMapInterface, &map), IFX_OK);
    const IFXString a("a"), b("b");
    std::uint32_t value = 7;
    EXPECT_EQ(map->Add(&a, 1), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(map->Find(&a, &value), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(map->Initialize(0), IFX_E_INVALID_VALUE);
    ASSERT_EQ(map->Initialize(50), IFX_OK);
    EXPECT_EQ(map->Add(nullptr, 1), IFX_E_INVALID_POINTER);
    EXPECT_EQ(map->Find(&a, nullptr), IFX_E_INVALID_POINTER);

    EXPECT_EQ(map->Add(&a, 1), IFX_OK);
    EXPECT_EQ(map->Find(&a, &value), IFX_OK);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(map->Find(&b, &value), IFX_E_NOT_FOUND);
    // A failed find also resets the result: value held 1 from the find before.
    EXPECT_EQ(value, 0u);

    // The newer entry hides the older one until it is removed.
    EXPECT_EQ(map->Add(&a, 2), IFX_OK);
    EXPECT_EQ(map->Find(&a, &value), IFX_OK);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(map->Remove(&a), IFX_OK);
    EXPECT_EQ(map->Find(&a, &value), IFX_OK);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(map->Remove(&a), IFX_OK);
    // Two entries were added under this name and two removes have taken them, newest first, so a
    // third finds nothing.
    EXPECT_EQ(map->Remove(&a), IFX_E_NOT_FOUND);

    // Many names over few buckets, each found with its own value.
    ASSERT_EQ(map->Initialize(3), IFX_OK);
    // 200 names in 3 buckets must put at least 67 in one of them, so Find has to tell names apart
    // within a bucket.
    for (std::uint32_t i = 0; i < 200; ++i) {
        IFXString key;
        key.AssignInteger(static_cast<std::int32_t>(i), 10);
        ASSERT_EQ(map->Add(&key, i * 3), IFX_OK);
    }
    for (std::uint32_t i = 0; i < 200; ++i) {
        IFXString key;
        key.AssignInteger(static_cast<std::int32_t>(i), 10);
        ASSERT_EQ(map->Find(&key, &value), IFX_OK);
        EXPECT_EQ(value, i * 3);
    }
    map->Release();
}

// With one bucket the answer can only be 0. A string that was never given text is checked apart
// from the empty one, and also lands in bucket 0.
TEST(W3dHashMap, BucketOfAKey) {
    // Worked by hand (Python) from the bucket rule, terminator included.
    const struct {
        const char* key;
        std::uint32_t buckets;
        std::uint32_t bucket;
    } cases[] = {{"a", 50, 22}, {"DefaultLight", 50, 48}, {"World", 127, 32}, {"", 7, 0}, {"World", 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CIFXHashMap::Bucket(IFXString(c.key), c.buckets), c.bucket) << c.key;
    EXPECT_EQ(CIFXHashMap::Bucket(IFXString(), 50), 0u);
}

// A file that cannot be opened reads as an empty vector, which the comparison with the expected
// bytes then catches.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(W3dWriteBuffer, WritesAtPositions) {
    WriteInterface* writer = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXStdioWriteBuffer, IID_WriteInterface, &writer), IFX_OK);
    FileInterface* file = nullptr;
    // The file face belongs to the same component as writer, so the file opened here is the one
    // writer writes to.
    ASSERT_EQ(writer->GetInterface(IID_FileInterface, reinterpret_cast<void**>(&file)), IFX_OK);

    const std::uint8_t four[4] = {0xA1, 0xA2, 0xA3, 0xA4};
    EXPECT_EQ(writer->WriteBytes(four, 0, 4), IFX_E_NOT_INITIALIZED);
    // Still no file open: the null pointer is reported ahead of that.
    EXPECT_EQ(writer->WriteBytes(nullptr, 0, 4), IFX_E_INVALID_POINTER);
    EXPECT_EQ(file->CloseFile(), IFX_OK); // nothing open
    EXPECT_EQ(file->OpenFile("/nonexistent-folder/x.w3d"), IFX_E_FILE);

    const std::string path = testing::TempDir() + "positions.w3d";
    ASSERT_EQ(file->OpenFile(path.c_str()), IFX_OK);
    std::vector<std::uint8_t> hundred(100);
    for (int i = 0; i < 100; ++i)
        hundred[i] = static_cast<std::uint8_t>(i);
    ASSERT_EQ(writer->WriteBytes(hundred.data(), 0, 100), IFX_OK);
    // Goes back into bytes already written. Only bytes 12 to 15 change, and the length stays 100.
    ASSERT_EQ(writer->WriteBytes(four, 12, 4), IFX_OK);
    // Closing comes before reading back, because buffered bytes may not have reached the file
    // until then.
    ASSERT_EQ(file->CloseFile(), IFX_OK);

    std::vector<std::uint8_t> expected = hundred;
    std::copy(four, four + 4, expected.begin() + 12);
    EXPECT_EQ(ReadAll(path), expected);
    file->Release();
    writer->Release();
    std::remove(path.c_str());
}

} // namespace
