// The loader front: which files reach a loader, and copies of the front.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "image/files/CqvImageLoader.h"
#include "image/tests/ImageFileTestUtil.h"

namespace {

TEST(ImageLoaderFront, EmptyMissingAndUnknownFilesGiveNull) {
    imgtest::TempDir dir;
    CqvImageLoader loader;
    EXPECT_EQ(loader.Load(CqvString()), nullptr);
    EXPECT_EQ(loader.Load(CqvString(1, char16_t(0))), nullptr);
    EXPECT_EQ(loader.Load(dir.File("missing.png").c_str()), nullptr);
    EXPECT_EQ(loader.LoadTile(dir.File("missing.png").c_str(), 0, 0, 1, 1), nullptr);
    imgtest::WriteBytes(dir.File("text.png"), {'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(loader.Load(dir.File("text.png").c_str()), nullptr);
    imgtest::WriteBytes(dir.File("empty"), {});
    EXPECT_EQ(loader.Load(dir.File("empty").c_str()), nullptr);
}

TEST(ImageLoaderFront, ShortFileIsStillOfferedToTheLoaders) {
    imgtest::TempDir dir;
    const std::string path = dir.File("tiny.pgm");
    const std::string text = "P5 2 1 255\n\x07\x09";
    imgtest::WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
    CqvImageLoader loader;
    std::unique_ptr<CqvImage> image(loader.Load(path.c_str()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetType(), 1);
    EXPECT_EQ(imgtest::Sample(*image, 1, 0, 0), 9);
}

TEST(ImageLoaderFront, CopiesOwnTheirLoaders) {
    // Each front deletes only its own loaders (the sanitizer build sees a
    // double delete), and every copy still reads.
    const std::string path = imgtest::DataPath("ref/lzw.tif");
    auto first = std::make_unique<CqvImageLoader>();
    CqvImageLoader copy(*first);
    CqvImageLoader assigned;
    assigned = copy;
    first.reset();
    std::unique_ptr<CqvImage> a(copy.Load(path.c_str()));
    std::unique_ptr<CqvImage> b(assigned.LoadTile(path.c_str(), 1, 1, 2, 2));
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
}

TEST(ImageLoaderFront, LoaderThatAcceptsButFailsEndsTheSearch) {
    // "BM" claims a bitmap; its broken header fails the read and no later
    // loader is asked.
    imgtest::TempDir dir;
    const std::string path = dir.File("bad.bmp");
    std::vector<unsigned char> bytes(60, 0);
    bytes[0] = 'B', bytes[1] = 'M';
    imgtest::WriteBytes(path, bytes);
    CqvImageLoader loader;
    EXPECT_EQ(loader.Load(path.c_str()), nullptr);
}

} // namespace
