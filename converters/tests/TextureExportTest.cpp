// Texture export of the exporter base: the saver of each format code, the
// files of the textured materials and their names, and power-of-two padding.
#include "converters/exporter/CGenericTranslator.h"

#include "converters/tests/ConverterTestSupport.h"
#include "image/files/CqvImageLoader.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNGSaver.h"
#include "image/files/JPGLoader.h"
#include "image/files/PICTLoader.h"
#include "image/files/PNGLoader.h"
#include "image/files/PNMLoader.h"
#include "image/files/TGALoader.h"
#include "image/files/TIFFLoader.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

namespace {

// Tests the static image helpers of CGenericTranslator directly, and its material textures through
// Probe, a small subclass whose ExportDocument does nothing but call PrepareExport. Generated
// images are saved and read back by a single loader, or padded and checked pixel by pixel. The
// material test has a fixed order: parse, export, compare the file names the export settled on,
// then let SaveTextures write the files. Each test works in its own scratch folder where it needs
// files.
class Probe : public CGenericTranslator {
public:
    // The five switches of the caller are ignored and passed on as 1; only the last argument, the
    // image format code, gets through. Code 2 gives names ending in .png.
    int ExportDocument(CqvmlDocument* document, const CqvString& path, unsigned char, unsigned char,
                       unsigned char, unsigned char, unsigned char, int f6) override {
        return PrepareExport(document, path, 1, 1, 1, 1, 1, f6);
    }
    CqvString DefaultExtension() const override { return CqvString(".wrl"); }
    const CqvString& TextureFolder() const { return m_textureFolder; }
};

// A colour image whose pixels differ from their neighbours.
std::unique_ptr<CqvImageT<CqvColor>> Painted(int w, int h) {
    // The channels stay in range only for small sizes. At 23 by 17 red runs from 40 to 106, green
    // from 200 down to 120 and blue from 90 to 128; green would wrap from a height of 42 on, red
    // from a width of 73 on.
    auto image = std::make_unique<CqvImageT<CqvColor>>(w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            (*image)[y][x] =
                CqvColor(static_cast<unsigned char>(40 + 3 * x), static_cast<unsigned char>(200 - 5 * y),
                         static_cast<unsigned char>(90 + x + y));
    return image;
}

// Reads the file with the one loader of its format, as CqvImageLoader would.
template <class L> CqvImage* ReadWith(const std::string& path) {
    // The result is null when the file does not open or the loader declines it; otherwise the
    // caller owns the image.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    // Zeroed, so that a file shorter than 512 bytes leaves zeros behind its data and not stray
    // stack contents.
    unsigned char header[512] = {};
    const std::size_t n = std::fread(header, 1, sizeof header, file);
    (void)n;
    // Reading the header moved the file position, and the loader has to start at the first byte.
    std::rewind(file);
    L loader;
    CqvImage* image = loader.CanRead(file, header, CqvString(path.c_str())) ? loader.Read(file) : nullptr;
    std::fclose(file);
    return image;
}

TEST(TextureExport, EveryCodeWritesItsFormatThatReadsBack) {
    cvtest::ScratchFolder folder;
    const auto image = Painted(23, 17);
    const struct {
        int code;
        const char* extension;
        // Each row names one loader, so a file written in another format fails here and is not
        // picked up by a different loader.
        CqvImage* (*read)(const std::string&);
        int tolerance; // JPEG is lossy
    } cases[] = {
        {-1, ".jpg", ReadWith<JPGLoader>, 24}, {0, ".pnm", ReadWith<PNMLoader>, 0},
        {1, ".jpg", ReadWith<JPGLoader>, 24},  {2, ".png", ReadWith<PNGLoader>, 0},
        {3, ".tga", ReadWith<TGALoader>, 0},   {4, ".tif", ReadWith<TIFFLoader>, 0},
        {5, ".ppm", ReadWith<PNMLoader>, 0},   {6, ".pic", ReadWith<PICTLoader>, 0},
        {7, ".jpg", ReadWith<JPGLoader>, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Adding 1 keeps the minus sign out of the name: code -1 gives t0.jpg, code 0 t1.pnm and
        // code 5 t6.ppm, the two files compared at the end.
        const std::string path = folder / ("t" + std::to_string(c.code + 1) + c.extension);
        ASSERT_EQ(CGenericTranslator::TextureExtension(c.code), CqvString(c.extension));
        ASSERT_EQ(CGenericTranslator::SaveTextureImage(image.get(), CqvString(path.c_str()), c.code), 0);
        std::unique_ptr<CqvImage> loaded(c.read(path));
        ASSERT_TRUE(loaded) << "the format's own loader does not read " << path;
        // Brings whatever pixel type the loader chose to colour, so one comparison serves all
        // formats.
        const CqvImageT<CqvColor> back(*loaded);
        ASSERT_EQ(back.GetWidth(), 23);
        ASSERT_EQ(back.GetHeight(), 17);
        int worst = 0;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 23; ++x)
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, std::abs(back[y][x][k] - (*image)[y][x][k]));
        // The largest difference in a single channel of a single pixel; the formats with tolerance
        // 0 have to return each value exactly.
        EXPECT_LE(worst, c.tolerance);
    }
    // Codes 0 and 5 are the same PNM data under two names.
    EXPECT_EQ(cvtest::ReadFile(folder / "t1.pnm"), cvtest::ReadFile(folder / "t6.ppm"));
}

// Each failure has to answer 2, and the folder is inspected at the end for what the attempts left
// behind.
TEST(TextureExport, FailedWritesLeaveNothingAndKeepOlderFiles) {
    cvtest::ScratchFolder folder;
    const auto image = Painted(4, 4);
    // A null image, and a folder that does not exist.
    EXPECT_EQ(CGenericTranslator::SaveTextureImage(nullptr, CqvString((folder / "a.png").c_str()), 2), 2);
    EXPECT_FALSE(cvtest::Exists(folder / "a.png"));
    EXPECT_EQ(CGenericTranslator::SaveTextureImage(image.get(), CqvString((folder / "no/a.png").c_str()), 2),
              2);
    // An image the format cannot hold leaves an older file as it was.
    cvtest::WriteFile(folder / "b.png", "older");
    // Float grey pixels are the case that PNG saving refuses, over a file that already exists.
    CqvImageT<CqvGrayT<float>> floats(4, 4, true);
    EXPECT_EQ(CGenericTranslator::SaveTextureImage(&floats, CqvString((folder / "b.png").c_str()), 2), 2);
    EXPECT_EQ(cvtest::ReadFile(folder / "b.png"), "older");
    // No temporary file stays behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    // The one entry is b.png, which the test wrote itself.
    EXPECT_EQ(entries, 1);
}

TEST(TextureExport, NextPowerOfTwo) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 1},           {1, 1},          {2, 2},       {3, 4},
        {1000, 1024},     {1024, 1024},    {1025, 2048}, {0x80000000u, 0x80000000u},
        {0x80000001u, 0}, {0xFFFFFFFFu, 0}};
    // The result is the smallest power of two not below n, with 0 giving 1. Above 0x80000000 that
    // would be 2^32, which does not fit in 32 bits, and the answer is 0.
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(CGenericTranslator::NextPowerOfTwo(n), expected) << n;
}

// Fills a w by h image with 7 in each channel, pads it and expects the picture at the corner 0, 0
// with zeros to the right and below, alpha included. For 300 by 200 in 512 by 256, pixel 299, 199
// is still 7 and pixel 300, 199 is 0.
template <class P> void CheckPadding(int w, int h, int paddedW, int paddedH) {
    CqvImageT<P> source(w, h, true);
    P value;
    for (int c = 0; c < P::kNumChannel; ++c)
        value[c] = 7;
    source = value;
    std::unique_ptr<CqvImage> padded(CGenericTranslator::PadToPowerOfTwo(&source));
    ASSERT_TRUE(padded);
    // Padding keeps the pixel type, which the reference cast below relies on.
    ASSERT_EQ(padded->GetType(), P::kTypeCode);
    ASSERT_EQ(padded->GetWidth(), paddedW);
    ASSERT_EQ(padded->GetHeight(), paddedH);
    const auto& image = dynamic_cast<const CqvImageT<P>&>(*padded);
    for (int y = 0; y < paddedH; ++y)
        for (int x = 0; x < paddedW; ++x) {
            const int expected = x < w && y < h ? 7 : 0;
            for (int c = 0; c < P::kNumChannel; ++c)
                if (image[y][x][c] != expected) {
                    ADD_FAILURE() << "pixel " << x << ", " << y << " of type " << P::kTypeCode;
                    // Stops at the first wrong pixel, as a broken padding could otherwise report
                    // over a hundred thousand of them.
                    return;
                }
        }
}

TEST(TextureExport, PaddingOverTheSixPixelTypes) {
    CheckPadding<CqvGrayT<unsigned char>>(300, 200, 512, 256);
    CheckPadding<CqvColor>(300, 200, 512, 256);
    CheckPadding<CqvRGBA>(300, 200, 512, 256);
    CheckPadding<CqvGrayT<unsigned short>>(300, 200, 512, 256);
    CheckPadding<CqvColor16>(300, 200, 512, 256);
    CheckPadding<CqvRGBA16>(300, 200, 512, 256);
    // Sides that are powers of two already stay as they are, and each side is rounded by itself: 1
    // by 3 becomes 1 by 4.
    CheckPadding<CqvColor>(256, 256, 256, 256);
    CheckPadding<CqvColor>(1, 3, 1, 4);
    CqvImageT<CqvGrayT<float>> floats(3, 3, true);
    // Float grey is none of the six types, so there is no padded image, just as for a null source.
    EXPECT_EQ(CGenericTranslator::PadToPowerOfTwo(&floats), nullptr);
    EXPECT_EQ(CGenericTranslator::PadToPowerOfTwo(nullptr), nullptr);
}

TEST(TextureExport, MaterialTexturesGetSafeDistinctNamesInTheFolder) {
    cvtest::ScratchFolder folder;
    // Made beforehand, since SaveTextures answers 2 for a folder that is not there, as the last
    // check shows.
    std::filesystem::create_directory(folder / "out_TX");
    CqvPNGSaver saver;
    ASSERT_TRUE(saver.Save(*Painted(5, 3), CqvString((folder / "brick.png").c_str())));
    // Names that would collide, climb out of the folder, hide the file or
    // hold a line end; one texture file is missing (a 32 x 32 image then).
    const std::string text =
        "<?xml version=\"1.0\"?>\n<QVML>\n"
        "<MTL i=\"1\" n=\"old brick\"><MAP img=\"brick.png\"/></MTL>\n"
        "<MTL i=\"2\" n=\"old_brick\"><MAP img=\"brick.png\"/></MTL>\n"
        "<MTL i=\"3\" n=\"../../evil\"><MAP img=\"brick.png\"/></MTL>\n"
        "<MTL i=\"4\" n=\".hidden\"><MAP img=\"missing.png\"/></MTL>\n"
        "<MTL i=\"5\" n=\"a&#10;b\\c\"><MAP img=\"brick.png\"/></MTL>\n"
        "<MTL i=\"6\" n=\"plain\"><C r=\"1\" g=\"2\" b=\"3\"/></MTL>\n"
        "<MTL i=\"7\" n=\"old brick\"><MAP img=\"brick.png\"/></MTL>\n"
        "<SOBJ n=\"o\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/>"
        "<V x=\"0\" y=\"1\" z=\"0\"/><F v=\"1 2 3\"/><F v=\"1 2 3\"/><F v=\"1 2 3\"/>"
        "<F v=\"1 2 3\"/><F v=\"1 2 3\"/><F v=\"1 2 3\"/><F v=\"1 2 3\"/>"
        "<MG m=\"1\" f=\"1\"/><MG m=\"2\" f=\"2\"/><MG m=\"3\" f=\"3\"/><MG m=\"4\" f=\"4\"/>"
        "<MG m=\"5\" f=\"5\"/><MG m=\"6\" f=\"6\"/><MG m=\"7\" f=\"7\"/></MESH></SOBJ>\n"
        "</QVML>\n";
    // The seven faces share three points, and each belongs to a different material, so all seven
    // materials are in use.
    cvtest::WriteFile(folder / "scene.qvml", text);
    CqvmlDocument document;
    CqvmlParser parser;
    ASSERT_TRUE(parser.Parse(folder / "scene.qvml", &document));
    Probe probe;
    ASSERT_EQ(probe.ExportDocument(&document, CqvString((folder / "out.wrl").c_str()), 1, 1, 1, 1, 1, 2), 0)
        << probe.GetSceneError();
    ASSERT_EQ(probe.GetMaterialCount(), 7);
    // The stored names join folder and file with a backslash, while SaveTextures below is given
    // the folder with a forward slash.
    const std::string tx = folder / "out_TX\\";
    // Blanks, slashes, backslashes, line ends and a leading dot become underscores, so
    // "../../evil" turns into "_._.._evil". Repeats are counted after that step: material 2 is
    // already called old_brick, which material 1 became, and gets _2, then material 7 gets _3.
    const char* const expected[] = {"old_brick", "old_brick_2", "_._.._evil", "_hidden",
                                    "a_b_c",     "plain",       "old_brick_3"};
    for (int m = 0; m < 7; ++m)
        EXPECT_EQ(std::string(probe.GetMaterialTextureFile(m).ToCharString()), tx + expected[m] + ".png")
            << m;

    const CqvString out((folder / "out_TX/").c_str());
    EXPECT_EQ(probe.SaveTextures(out, 2, false), 0);
    std::set<std::string> written;
    for (const auto& e : std::filesystem::directory_iterator(folder / "out_TX"))
        written.insert(e.path().filename().string());
    // Six files for seven materials: "plain" has only a colour, so it has a name above but no
    // image is written.
    EXPECT_EQ(written, (std::set<std::string>{"old_brick.png", "old_brick_2.png", "_._.._evil.png",
                                              "_hidden.png", "a_b_c.png", "old_brick_3.png"}));
    EXPECT_FALSE(cvtest::Exists(folder / "evil.png"));
    std::unique_ptr<CqvImage> brick(
        CqvImageLoader().Load(CqvString((folder / "out_TX/old_brick.png").c_str())));
    ASSERT_TRUE(brick);
    EXPECT_EQ(brick->GetWidth(), 5);
    std::unique_ptr<CqvImage> fallback(
        CqvImageLoader().Load(CqvString((folder / "out_TX/_hidden.png").c_str())));
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->GetWidth(), 32);

    // Padded, and into a folder that cannot be written: 2.
    EXPECT_EQ(probe.SaveTextures(out, 1, true), 0);
    std::unique_ptr<CqvImage> padded(
        CqvImageLoader().Load(CqvString((folder / "out_TX/old_brick.jpg").c_str())));
    ASSERT_TRUE(padded);
    // The 5 by 3 brick grows to the next powers of two, 8 by 4.
    EXPECT_EQ(padded->GetWidth(), 8);
    EXPECT_EQ(padded->GetHeight(), 4);
    EXPECT_EQ(probe.SaveTextures(CqvString((folder / "none/").c_str()), 2, false), 2);
}

} // namespace
