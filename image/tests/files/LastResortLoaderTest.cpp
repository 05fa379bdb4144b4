// The last-resort loader: GIF and Photoshop files that no other loader reads
// come back as 8-bit colour with alpha. The files in data/ref13 come from
// data/make-fixtures-13.sh (netpbm and ImageMagick 6, each GIF decoded by the
// other program, the Photoshop files by ImageMagick).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "image/files/CqvImageLoader.h"
#include "image/files/QTLoader.h"
#include "image/tests/ReferenceDumpUtil.h"

namespace {

using imgtest::Bytes;

const auto& Ref = imgtest::Ref13;

struct RefCase {
    const char* file;
    bool alpha; // a dump of the alpha channel lies beside it; else alpha is 255
    double tolerance;
};

// The colours of a Photoshop file with alpha are stored matted on white; the
// two readers undo that with their own rounding.
const RefCase kRefCases[] = {
    {"netpbm.gif", false, 0}, {"transparent.gif", true, 0}, {"rgb.psd", false, 0}, {"rgba.psd", true, 2}};

TEST(LastResortLoader, FilesNoOtherLoaderReadsComeBackAsColourWithAlpha) {
    CqvImageLoader loader;
    for (const RefCase& c : kRefCases) {
        std::unique_ptr<CqvImage> image(loader.Load(Ref(c.file).c_str()));
        ASSERT_NE(image, nullptr) << c.file;
        ASSERT_EQ(image->GetType(), 4) << c.file;
        const std::string alpha = c.alpha ? Ref(std::string(c.file) + ".alpha.txt") : std::string();
        const double worst = imgtest::DumpDifference(*image, Ref(std::string(c.file) + ".txt"), 1, alpha);
        EXPECT_GE(worst, 0) << c.file;
        EXPECT_LE(worst, c.tolerance) << c.file;
        if (!c.alpha) {
            for (int y = 0; y < image->GetHeight(); ++y)
                for (int x = 0; x < image->GetWidth(); ++x)
                    ASSERT_EQ(imgtest::Sample(*image, x, y, 3), 255) << c.file;
        }
        // A rectangle is cut from the whole image.
        std::unique_ptr<CqvImage> tile(loader.LoadTile(Ref(c.file).c_str(), 2, 1, 4, 3));
        std::unique_ptr<CqvImage> crop(qvCropImage(*image, 2, 1, 4, 3));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(imgtest::MaxDifference(*tile, *crop), 0) << c.file;
        EXPECT_EQ(std::unique_ptr<CqvImage>(loader.LoadTile(Ref(c.file).c_str(), 5, 0, 4, 1)), nullptr);
    }
}

TEST(LastResortLoader, TwoFrontsAliveAtOnceBothRead) {
    auto first = std::make_unique<CqvImageLoader>();
    CqvImageLoader second;
    std::unique_ptr<CqvImage> a(first->Load(Ref("netpbm.gif").c_str()));
    first.reset();
    std::unique_ptr<CqvImage> b(second.Load(Ref("netpbm.gif").c_str()));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(imgtest::MaxDifference(*a, *b), 0);
}

TEST(LastResortLoader, UnknownAndDamagedFilesGiveNull) {
    imgtest::TempDir dir;
    // Text, and a GIF whose data stops after the header: no image, rather
    // than one with pixels never set.
    EXPECT_EQ(imgtest::LoadBytes(dir, "text.txt", Bytes{'h', 'e', 'l', 'l', 'o'}), nullptr);
    for (const RefCase& c : kRefCases) {
        const Bytes bytes = imgtest::ReadBytes(Ref(c.file));
        for (std::size_t keep : {std::size_t{0}, std::size_t{6}, std::size_t{13}, bytes.size() / 2}) {
            const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
            auto image = imgtest::LoadBytes(dir, "cut", cut);
            EXPECT_EQ(image, nullptr) << c.file << " cut to " << keep;
        }
    }
    // Read without a file accepted before gives null.
    QTLoader loader;
    std::FILE* file = std::fopen(Ref("netpbm.gif").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::unique_ptr<CqvImage>(loader.Read(file)), nullptr);
    const unsigned char header[256] = {};
    EXPECT_TRUE(loader.CanRead(file, header, "netpbm.gif"));
    EXPECT_NE(std::unique_ptr<CqvImage>(loader.Read(file)), nullptr);
    std::fclose(file);
}

} // namespace
