/*
 * Runs CqvShot against small pictures that the tests write themselves, and checks frame ranges,
 * conversion, overlays, panorama cubes and masks. Data goes from a synthetic picture through an
 * image saver to a file, then through SetImage or LoadImageSequence back to the pixels and
 * properties compared. The fixture keeps input pictures apart from an initially empty folder that
 * TMPDIR names, so the files a cube leaves behind can be counted. TMPDIR belongs to the whole
 * process, so it must be set before a cube is made and restored after the test.
 */
#include "database/shots/CqvShot.h"
#include "database/contours/CqvMask.h"
#include "image/sequences/CqvImageSequence.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNMSaver.h"
#include "image/files/CqvTIFFSaver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every test works in a folder of its own, which is also the temporary folder
// the shots put their cube faces in.
class ShotTest : public testing::Test {
protected:
    // temp_directory_path is read before TMPDIR changes, so the test folder lies in the outer
    // temporary folder and the shots' own folder lies inside the test folder.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "shot-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern
        // holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        // The value is copied because setenv may invalidate the pointer from getenv; m_hadTmp
        // tells an unset variable from one that was set but empty.
        const char* old = std::getenv("TMPDIR");
        m_oldTmp = old ? old : "";
        m_hadTmp = old != nullptr;
        m_temp = m_folder / "temp";
        fs::create_directory(m_temp);
        setenv("TMPDIR", m_temp.c_str(), 1);
    }
    void TearDown() override {
        if (m_hadTmp)
            setenv("TMPDIR", m_oldTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string Path(const std::string& name) const { return (m_folder / name).string(); }
    // Counts folders as well as files at every depth, so one finished cube gives 7: its folder
    // plus six faces.
    int TempEntries() const {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(m_temp))
            ++count;
        return count;
    }

    // Colour frames whose red channel carries the frame number.
    void WriteColour(const std::string& name, int frame, int width = 12, int height = 8) const {
        // At 30 x 20, the largest size used here, green reaches 190 and blue 145, so neither wraps
        // around in its byte.
        CqvImageT<CqvColor> image(width, height, false);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image[y][x] = CqvColor(static_cast<unsigned char>(frame), static_cast<unsigned char>(10 * y),
                                       static_cast<unsigned char>(5 * x));
        ASSERT_TRUE(CqvPNMSaver().Save(image, CqvString(Path(name))));
    }
    void WriteGrey(const std::string& name, int width = 12, int height = 8) const {
        CqvImageT<CqvGrayT<unsigned char>> image(width, height, true);
        ASSERT_TRUE(CqvPNMSaver().Save(image, CqvString(Path(name))));
    }
    // A smooth spherical panorama 2000 x 1000, as an uncompressed TIFF file.
    void WritePanorama(const std::string& name, int width = 2000, int height = 1000) const {
        CqvImageT<CqvColor> image(width, height, false);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image[y][x] =
                    CqvColor(static_cast<unsigned char>(x / 8), static_cast<unsigned char>(y / 4), 90);
        ASSERT_TRUE(CqvTIFFSaver().Save(image, CqvString(Path(name))));
    }

    fs::path m_folder;
    // The value of TMPDIR during a test. Input pictures go to m_folder beside it, so TempEntries
    // does not count them.
    fs::path m_temp;
    std::string m_oldTmp;
    bool m_hadTmp = false;
};

TEST(ShotBasics, FrameCountAndConversionModes) {
    CqvShot shot;
    EXPECT_EQ(shot.GetType(), 0);
    EXPECT_EQ(shot.GetImageWidth(), -1);
    EXPECT_EQ(shot.GetConversionCode(), 10);
    EXPECT_EQ(shot.GetFrameCount(), 1); // -1 to -1
    // The count is the number of whole steps between first and last, plus one: 0 to 10 by 3 hits
    // 0, 3, 6 and 9. A reversed range or a zero step gives 0. The last row spans 4294967295, more
    // than a 32-bit int holds, so its difference needs a wider type; the result is 3 + 1 = 4.
    struct {
        int first, last, step, count;
    } ranges[] = {{0, 10, 3, 4}, {0, 9, 3, 4},  {5, 5, 1, 1},
                  {3, 2, 1, 0},  {0, 10, 0, 0}, {-2147483647 - 1, 2147483647, 1 << 30, 4}};
    for (const auto& r : ranges) {
        shot.SetFrameRange(r.first, r.last, r.step);
        EXPECT_EQ(shot.GetFrameCount(), r.count) << r.first << ".." << r.last << " by " << r.step;
    }
    // Codes 0 to 5 give the single bits 1 to 32, the later ones sums of them, such as 27 = 1 + 2 +
    // 8 + 16 for code 9.
    const int modes[] = {1, 2, 4, 8, 16, 32, 9, 18, 36, 27, 3, 7, 24, 56, 63};
    for (int code = 0; code < 15; ++code)
        EXPECT_EQ(CqvShot::GetConversionMode(code), modes[code]) << code;
    // A code outside 0 to 14 falls back to 3, the mode that the default code 10 also gives.
    EXPECT_EQ(CqvShot::GetConversionMode(15), 3);
    EXPECT_EQ(CqvShot::GetConversionMode(-1), 3);
}

TEST_F(ShotTest, SingleImageAndUnreadableFile) {
    WriteColour("photo.ppm", 3);
    CqvShot shot;
    ASSERT_TRUE(shot.SetImage(CqvString(Path("photo.ppm")), CqvShot::kPlane));
    EXPECT_EQ(shot.GetFirstFrame(), 0);
    EXPECT_EQ(shot.GetLastFrame(), 0);
    EXPECT_EQ(shot.GetFrameStep(), 1);
    EXPECT_EQ(shot.GetImageWidth(), 12);
    EXPECT_EQ(shot.GetImageHeight(), 8);
    EXPECT_EQ(shot.GetBitsPerChannel(), 8);
    ASSERT_NE(shot.GetImage(-1), nullptr);
    EXPECT_EQ(shot.GetImage(-1)->GetWidth(), 12);

    // A failed open drops the picture loaded before, yet records the new path and leaves the width
    // alone. Callers must therefore go by the return value or the null sequence, not by the size.
    EXPECT_FALSE(shot.SetImage(CqvString(Path("missing.ppm")), CqvShot::kPlane));
    EXPECT_EQ(shot.GetImageSequence(), nullptr);
    EXPECT_EQ(shot.GetImage(-1), nullptr);
    EXPECT_EQ(shot.GetImageWidth(), 12); // the old size stays
    EXPECT_EQ(shot.GetImagePath(), CqvString(Path("missing.ppm")));
}

TEST_F(ShotTest, NumberedFramesAndCameraFrames) {
    for (int frame : {4, 6, 8})
        WriteColour("frame_" + std::to_string(frame) + ".ppm", frame);
    CqvShot shot;
    ASSERT_TRUE(shot.LoadImageSequence(CqvString(Path("frame_*.ppm")), CqvShot::kPlane, 4, 8, 2));
    EXPECT_EQ(shot.GetFrameCount(), 3);
    // Gives the frame number stored in the red channel, or -1, which no byte can equal.
    // dynamic_cast turns a null pointer into null, so a missing frame and one that is not in
    // colour end the same way.
    const auto red = [&shot](int frame) {
        const auto* image = dynamic_cast<const CqvImageT<CqvColor>*>(shot.GetImage(frame));
        return image ? (*image)[0][0].red : -1;
    };
    EXPECT_EQ(red(-1), 4);
    EXPECT_EQ(red(6), 6);
    EXPECT_EQ(red(8), 8);
    EXPECT_EQ(red(5), -1); // off the step
    EXPECT_EQ(red(10), -1);

    shot.CreateCameraFrames(); // every number from first to last, the step not used
    for (int frame = 3; frame <= 9; ++frame)
        EXPECT_EQ(shot.GetCamera().HasFrame(frame), frame >= 4 && frame <= 8) << frame;
    CqvCameraParameters p;
    ASSERT_TRUE(shot.GetCamera().GetParameters(p, 5));
    EXPECT_EQ(p, CqvCameraParameters());

    // A range whose first frame is missing opens nothing.
    EXPECT_FALSE(shot.LoadImageSequence(CqvString(Path("frame_*.ppm")), CqvShot::kPlane, 5, 9, 2));
    EXPECT_EQ(shot.GetImageSequence(), nullptr);
    EXPECT_EQ(shot.GetFirstFrame(), 5); // the range is kept as asked
}

TEST_F(ShotTest, ConversionCodesReachTheOpenImages) {
    WriteGrey("grey.pgm");
    WriteColour("colour.ppm", 1);
    // The expected types follow the mode bits: code 3 has mode 8 and gives type 8, code 4 has mode
    // 16 and gives type 16. Code 10 has mode 3 = 1 + 2, which leaves grey as type 1 and colour as
    // type 2. Types 8 and 16 have 16 bits per channel here, types 1 and 2 have 8.
    struct Case {
        const char* file;
        int code;
        int type;
    } cases[] = {{"grey.pgm", 10, 1},  {"colour.ppm", 10, 2}, {"grey.pgm", 1, 2},
                 {"colour.ppm", 0, 1}, {"grey.pgm", 3, 8},    {"colour.ppm", 4, 16}};
    for (const Case& c : cases) {
        CqvShot shot;
        shot.SetConversionCode(c.code);
        ASSERT_TRUE(shot.SetImage(CqvString(Path(c.file)), CqvShot::kPlane)) << c.file;
        ASSERT_NE(shot.GetImage(0), nullptr);
        EXPECT_EQ(shot.GetImage(0)->GetType(), c.type) << c.file << " code " << c.code;
        EXPECT_EQ(shot.GetBitsPerChannel(), c.type >= 8 ? 16 : 8) << c.file << " code " << c.code;
    }
    // Changed on an open shot, the code applies to the frames read after.
    CqvShot shot;
    ASSERT_TRUE(shot.SetImage(CqvString(Path("grey.pgm")), CqvShot::kPlane));
    EXPECT_EQ(shot.GetImage(0)->GetType(), 1);
    shot.SetConversionCode(1);
    // Frame 0 was already read as type 1, so type 2 shows that the earlier result is not handed
    // out again.
    EXPECT_EQ(shot.GetImage(0)->GetType(), 2);
    shot.SetFieldMode(2);
    EXPECT_EQ(shot.GetFieldMode(), 2);
    EXPECT_NE(shot.GetImage(0), nullptr);
}

TEST_F(ShotTest, OverlayModeOneNeedsTheImageSize) {
    WriteColour("photo.ppm", 1, 12, 8);
    WriteColour("small.ppm", 2, 6, 4);
    WriteColour("same.ppm", 3, 12, 8);
    CqvShot shot;
    ASSERT_TRUE(shot.SetImage(CqvString(Path("photo.ppm")), CqvShot::kPlane));

    EXPECT_TRUE(shot.SetOverlayFile(CqvString(Path("small.ppm"))));
    ASSERT_NE(shot.GetOverlayImage(), nullptr);
    EXPECT_EQ(shot.GetOverlayImage()->GetWidth(), 6);
    EXPECT_TRUE(shot.SetOverlayMode(2));
    EXPECT_FALSE(shot.SetOverlayMode(1)); // smaller than the image
    EXPECT_EQ(shot.GetOverlayMode(), 2);

    EXPECT_TRUE(shot.SetOverlayFile(CqvString(Path("same.ppm"))));
    EXPECT_TRUE(shot.SetOverlayMode(1));
    EXPECT_EQ(shot.GetOverlayMode(), 1);
    // In mode 1 a file of another size, or one that cannot be read, is refused.
    EXPECT_FALSE(shot.SetOverlayFile(CqvString(Path("small.ppm"))));
    // Refusing the new file also closes same.ppm, so no overlay is left. Mode 1 stays in force,
    // which is why the missing file below is refused too.
    EXPECT_EQ(shot.GetOverlaySequence(), nullptr);
    EXPECT_EQ(shot.GetOverlayImage(), nullptr);
    EXPECT_FALSE(shot.SetOverlayFile(CqvString(Path("missing.ppm"))));

    // Outside mode 1 an unreadable overlay shows only as a missing image.
    EXPECT_TRUE(shot.SetOverlayMode(0));
    EXPECT_TRUE(shot.SetOverlayFile(CqvString(Path("missing.ppm"))));
    EXPECT_EQ(shot.GetOverlayImage(), nullptr);
    shot.SetOverlayConversionCode(0);
    EXPECT_TRUE(shot.SetOverlayFile(CqvString(Path("same.ppm"))));
    ASSERT_NE(shot.GetOverlayImage(), nullptr);
    EXPECT_EQ(shot.GetOverlayImage()->GetType(), 1);
}

TEST_F(ShotTest, PanoramaCubeShot) {
    WritePanorama("pano.tif");
    CqvShot pano;
    EXPECT_EQ(pano.GetCubeShot(), nullptr); // no type yet
    ASSERT_TRUE(pano.SetImage(CqvString(Path("pano.tif")), CqvShot::kSpherical));
    pano.CreateCameraFrames();
    CqvCameraParameters camera;
    // Focal length and principal point get values that the cube must replace, the other fields
    // values that it must copy, so the checks on got can tell the two apart.
    camera.m_focal = 999.0;
    camera.m_distortion = 0.01;
    camera.m_pixelRatio = 1.1;
    camera.m_position = CqvVect3<double>(1.0, 2.0, 3.0);
    camera.m_rotation = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    camera.m_principalX = 7.0;
    ASSERT_TRUE(pano.GetCamera().SetParameters(camera, -1));

    // A frame in a caller's hands stays valid while the cube is made from it.
    const CqvImage* held = pano.GetImage(-1);
    ASSERT_NE(held, nullptr);

    CqvShot* cube = pano.GetCubeShot();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(held->GetWidth(), 2000);
    EXPECT_EQ(pano.GetImage(-1), held);
    EXPECT_EQ(cube->GetType(), CqvShot::kCube);
    EXPECT_EQ(cube->GetCubeShot(), cube);
    EXPECT_EQ(cube->GetFrameCount(), 6);
    // The side is twice the whole part of width / (2 pi): 2000 / 6.283 = 318.3, cut to 318, gives
    // 636. Half the side is also the focal length and the principal point, so a face spans 90
    // degrees.
    EXPECT_EQ(cube->GetImageWidth(), 636);
    EXPECT_EQ(cube->GetImageHeight(), 636);
    for (int frame = 0; frame < 6; ++frame) {
        ASSERT_NE(cube->GetImage(frame), nullptr) << frame;
        EXPECT_EQ(cube->GetImage(frame)->GetType(), 2);
        EXPECT_TRUE(cube->GetCamera().HasFrame(frame));
    }
    CqvCameraParameters got;
    ASSERT_TRUE(cube->GetCamera().GetParameters(got, 0));
    EXPECT_EQ(got.m_focal, 318.0);
    EXPECT_EQ(got.m_principalX, 318.0);
    EXPECT_EQ(got.m_principalY, 318.0);
    EXPECT_EQ(got.m_distortion, 0.01);
    EXPECT_EQ(got.m_pixelRatio, 1.1);
    EXPECT_EQ(got.m_position.z, 3.0);
    EXPECT_EQ(got.m_rotation[1], 1.0);

    // The faces live in a private folder of the temporary folder.
    const fs::path base(pano.GetCubeBasePath().ToCharString());
    const fs::path folder = base.parent_path();
    EXPECT_EQ(folder.parent_path(), m_temp);
    // Masking with perms::all leaves out the set-id and sticky bits; what remains must be full
    // rights for the owner and none for anyone else.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    for (const char* suffix : {"_b.tif", "_d.tif", "_f.tif", "_l.tif", "_r.tif", "_u.tif"})
        EXPECT_TRUE(fs::exists(base.string() + suffix)) << suffix;

    // Later calls refresh the pose but keep the cube's own focal and centre.
    camera.m_focal = 555.0;
    camera.m_position = CqvVect3<double>(4.0, 5.0, 6.0);
    ASSERT_TRUE(pano.GetCamera().SetParameters(camera, -1));
    EXPECT_EQ(pano.GetCubeShot(), cube);
    ASSERT_TRUE(cube->GetCamera().GetParameters(got, 0));
    EXPECT_EQ(got.m_focal, 318.0);
    EXPECT_EQ(got.m_principalX, 318.0);
    EXPECT_EQ(got.m_position.x, 4.0);

    // Settings follow the link to the cube shot.
    pano.SetConversionCode(0);
    EXPECT_EQ(cube->GetConversionCode(), 0);
    EXPECT_EQ(cube->GetImage(2)->GetType(), 1);
    pano.SetFieldMode(1);
    EXPECT_EQ(cube->GetFieldMode(), 1);
    pano.SetConversionCode(10);
    pano.SetFieldMode(0);

    // Reloading drops the cube with its files and folder; the next cube is new.
    ASSERT_TRUE(pano.ReloadImage());
    // From here on cube refers to a shot that has been dropped, so it must not be used again.
    EXPECT_TRUE(pano.GetCubeBasePath().IsEmpty());
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(TempEntries(), 0);
    CqvShot* again = pano.GetCubeShot();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(fs::path(pano.GetCubeBasePath().ToCharString()).parent_path(), folder);
    ASSERT_TRUE(again->GetCamera().GetParameters(got, 0));
    EXPECT_EQ(got.m_focal, 318.0);
    // The panorama's camera frames survive the reload, so the new cube starts from the last pose
    // set, 4, 5, 6.
    EXPECT_EQ(got.m_position.y, 5.0);
    EXPECT_EQ(TempEntries(), 7);

    pano.DropCubeShot();
    EXPECT_EQ(TempEntries(), 0);
    EXPECT_NE(pano.GetCubeShot(), nullptr); // made again on demand
    EXPECT_EQ(TempEntries(), 7);
}

TEST_F(ShotTest, CubeFacesGoAwayWithTheShot) {
    WritePanorama("pano.tif", 700, 200);
    {
        CqvShot pano;
        ASSERT_TRUE(pano.SetImage(CqvString(Path("pano.tif")), CqvShot::kCylindrical));
        ASSERT_NE(pano.GetCubeShot(), nullptr);
        EXPECT_EQ(pano.GetCubeShot()->GetImageWidth(), 222);
        EXPECT_EQ(TempEntries(), 7);
    }
    EXPECT_EQ(TempEntries(), 0);
}

TEST_F(ShotTest, PanoramasThatGiveNoCube) {
    WriteGrey("grey.pgm", 400, 200);    // grey frames are turned into colour first
    WriteColour("narrow.ppm", 0, 6, 3); // narrower than 2 pi pixels: empty faces
    WriteColour("plain.ppm", 0);
    {
        // The inner block destroys this shot, and with it the cube files, before the counts below
        // expect an empty temporary folder.
        CqvShot grey;
        ASSERT_TRUE(grey.SetImage(CqvString(Path("grey.pgm")), CqvShot::kSpherical));
        CqvShot* cube = grey.GetCubeShot();
        ASSERT_NE(cube, nullptr);
        // 400 / (2 pi) = 63.7 is cut to 63 before doubling; cutting 400 / pi instead would give
        // 127.
        EXPECT_EQ(cube->GetImageWidth(), 126);
    }
    CqvShot narrow;
    ASSERT_TRUE(narrow.SetImage(CqvString(Path("narrow.ppm")), CqvShot::kSpherical));
    // 6 / (2 pi) is below 1, so the face side comes out as 0 and no cube, base path or folder
    // remains.
    EXPECT_EQ(narrow.GetCubeShot(), nullptr);
    EXPECT_TRUE(narrow.GetCubeBasePath().IsEmpty());
    EXPECT_EQ(TempEntries(), 0);

    CqvShot missing;
    EXPECT_FALSE(missing.SetImage(CqvString(Path("none.tif")), CqvShot::kSpherical));
    EXPECT_EQ(missing.GetCubeShot(), nullptr);

    CqvShot plain;
    ASSERT_TRUE(plain.SetImage(CqvString(Path("plain.ppm")), CqvShot::kPlane));
    EXPECT_EQ(plain.GetCubeShot(), nullptr);
    EXPECT_FALSE(plain.CreateCubeShot());
    EXPECT_EQ(TempEntries(), 0);
}

TEST_F(ShotTest, MaskOfTheShotsSizeAndDepth) {
    WriteColour("photo.ppm", 1, 30, 20);
    CqvShot shot;
    EXPECT_FALSE(shot.HasContourMask());
    EXPECT_EQ(shot.GetMaskImage(0), nullptr);
    ASSERT_TRUE(shot.SetImage(CqvString(Path("photo.ppm")), CqvShot::kPlane));
    CqvMask* mask = shot.CreateMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(shot.GetMask(), mask);
    EXPECT_TRUE(shot.HasContourMask());
    // The caller owns the image from GetMaskImage and must delete it, whereas the mask itself
    // stays with the shot and comes back from GetMask.
    std::unique_ptr<CqvImage> image(shot.GetMaskImage(0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 30);
    EXPECT_EQ(image->GetHeight(), 20);
    EXPECT_EQ(image->GetType(), 1);

    // Tables are owned: replacing and destroying frees them (checked by the sanitizer build).
    shot.SetEqualizationTable(new CqvEqualizationTable());
    shot.SetEqualizationTable(new CqvEqualizationTable());
    shot.SetEqualizationFactor(0.5f);
    EXPECT_EQ(shot.GetEqualizationFactor(), 0.5f);
    EXPECT_NE(shot.GetEqualizationTable(), nullptr);
    shot.SetEqualizationTable(nullptr);
    EXPECT_EQ(shot.GetEqualizationTable(), nullptr);
    // This last table is still set when the test ends, so freeing it is left to the shot's
    // destructor.
    shot.SetEqualizationTable(new CqvEqualizationTable());

    double row = 0, column = 0;
    shot.SetStripPosition(2.0, 3.0);
    shot.GetStripPosition(row, column);
    EXPECT_EQ(row, 2.0);
    EXPECT_EQ(column, 3.0);
}

} // namespace
