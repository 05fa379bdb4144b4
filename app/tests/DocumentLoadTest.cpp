// A loaded project becomes scene objects: cube shots split into six
// perspective shots, panoramas into PNG cube faces beside the project, movie
// frames into still shots, locator objects and the references to them.
#include "DocumentSceneSupport.h"

#include "../../kernel/tests/MainKernelSupport.h"

#include "app/CtfFrameChooser_Itf.h"
#include "database/CqvCameraDevice.h"
#include "database/CqvLocator.h"
#include "database/CqvPointConstraint.h"
#include "database/CqvShot.h"
#include "image/CqvImageSequence.h"
#include "image/CqvImageT.h"
#include "image/CqvPNGSaver.h"
#include "kernel/CqvMessagePromptNotifier.h"
#include "scene/CsgAddEntityNotifier.h"
#include "scene/CsgLocator.h"
#include "scene/CsgShotCamEditor.h"
#include "scene/CsgWorldSpace.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using scenedoc::Document;
using mktest::TempFolder;

// The list is a snapshot in iterator order: the tests rely on the original shot coming first and
// the split's faces following it. It doesn't follow later changes, so take a new one after a split
// or an undo.
std::vector<CqvShot*> Shots(Document& doc) {
    std::vector<CqvShot*> shots;
    for (auto it = doc.Db().GetShotIterator(); !it.IsDone(); it.Next())
        shots.push_back(it.GetCurrent());
    return shots;
}

int DeviceCount(Document& doc) {
    return doc.Db().GetCameraDeviceIterator().GetCount();
}

// The size test comes first because the subtraction is unsigned: a tail longer than the text would
// wrap to a huge position and make compare throw.
bool EndsWith(const CqvString& text, const std::string& tail) {
    const std::string s = text.ToCharString();
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A rotation that is not symmetric in any pair of rows.
const std::array<double, 9> kCubeRotation = {0.36, 0.48, -0.8, -0.8, 0.6, 0.0, 0.48, 0.64, 0.6};

// With a pattern the six faces come from files; without one the shot has the type, range and size
// of a cube but no image sequence, which is enough to test the geometry.
CqvShot* AddCubeShot(Document& doc, int side, const std::string& pattern = std::string()) {
    auto* cube = new CqvShot;
    if (!pattern.empty())
        cube->LoadImageSequence(CqvString(pattern), CqvShot::kCube, 0, 5, 1);
    else {
        cube->SetType(CqvShot::kCube);
        // Frames 0 to 5 in steps of 1 give six frames, one per cube face, the same range as the
        // pattern branch loads.
        cube->SetFrameRange(0, 5, 1);
    }
    cube->SetImageSize(side, side);
    cube->CreateCameraFrames();
    CqvCameraParameters p;
    p.m_rotation = kCubeRotation;
    p.m_position = CqvVect3<double>(1.0, 2.0, 3.0);
    // The principal point is the centre of the square face: 512 for a side of 1024, 4 for a side
    // of 8.
    p.m_principalX = side / 2.0;
    p.m_principalY = side / 2.0;
    cube->GetCamera().SetParameters(p, -1);
    cube->SetName(CqvString("cube"));
    doc.Db().AddShot(cube, true);
    return cube;
}

TEST(CubeShots, ACubeOf1024PixelFacesGivesSixNinetyDegreeShotsInOneUndoStep) {
    Document doc;
    CqvShot* cube = AddCubeShot(doc, 1024);
    // Both counts are taken after the cube is added and before it is split, so the later checks
    // measure the split alone, whatever the document held at the start.
    const int devices = DeviceCount(doc);
    const int undo = doc.kernel.GetUndoCount();
    doc.scene.SplitCubeShot(cube);

    const std::vector<CqvShot*> shots = Shots(doc);
    // This must stop the test on failure, since the loop below reads up to shots[6].
    ASSERT_EQ(shots.size(), 7u);
    ASSERT_EQ(DeviceCount(doc), devices + 1);
    // Expected rows of each face: (row of the cube, sign).
    const int rows[6][3][2] = {{{0, 1}, {1, 1}, {2, 1}},  {{2, 1}, {1, 1}, {0, -1}}, {{0, -1}, {1, 1}, {2, -1}},
                               {{2, -1}, {1, 1}, {0, 1}}, {{0, 1}, {2, 1}, {1, -1}}, {{0, 1}, {2, -1}, {1, 1}}};
    // The first face's device id is the reference: the other five must name the same device, which
    // with the count above proves that one device serves all six.
    const std::int32_t device = shots[1]->GetCamera().GetCameraDeviceId();
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        CqvShot* face = shots[k + 1];
        CqvCameraParameters p;
        ASSERT_TRUE(face->GetCamera().GetParameters(p, -1));
        // A 90 degree view has a focal length of half the image width over tan 45 degrees, so 1024
        // / 2 = 512 pixels.
        EXPECT_DOUBLE_EQ(p.m_focal, 512.0);
        EXPECT_EQ(face->GetImageWidth(), 1024);
        EXPECT_EQ(face->GetType(), CqvShot::kPlane);
        // Each face's rotation is the cube's with rows swapped and signs changed. For k = 1, row 0
        // is {2, 1}, the cube's row 2: 0.48, 0.64, 0.6. Its row 2 is {0, -1}, the cube's row 0
        // negated: -0.36, -0.48, 0.8.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_DOUBLE_EQ(p.m_rotation[3 * r + c], rows[k][r][1] * kCubeRotation[3 * rows[k][r][0] + c]);
        // A cube's faces share one viewpoint, so the position passes through the split unchanged.
        EXPECT_EQ(p.m_position.x, 1.0);
        EXPECT_EQ(p.m_position.z, 3.0);
        // Starts as false, so a call that succeeds without writing the flag still fails the check
        // below.
        bool calibrated = false;
        EXPECT_TRUE(face->GetCamera().IsCalibrated(calibrated, -1));
        EXPECT_TRUE(calibrated);
        EXPECT_TRUE(face->IsUsedForTextures());
        EXPECT_EQ(face->GetCamera().GetCameraDeviceId(), device);
    }
    CqvCameraParameters front;
    shots[1]->GetCamera().GetParameters(front, -1);
    // The front face takes the cube's rows in order and with plus signs, so the whole matrix can
    // be compared for exact equality.
    EXPECT_EQ(front.m_rotation, kCubeRotation);

    CqvCameraDevice* made = doc.Db().GetCameraDevice(device);
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->GetFieldOfView(), 90.0);
    EXPECT_EQ(made->GetFieldOfViewState(), CqvCameraDevice::kKnown);
    EXPECT_EQ(made->GetFilmBackState(), CqvCameraDevice::kConstant);
    EXPECT_DOUBLE_EQ(made->GetFilmWidth(), 3.0);
    EXPECT_DOUBLE_EQ(made->GetFilmHeight(), 3.0);
    EXPECT_EQ(made->GetName(), CqvString("Camera Device"));

    // One undo step takes the device and the six shots.
    doc.kernel.UndoGroups(1);
    EXPECT_EQ(Shots(doc).size(), 1u);
    EXPECT_EQ(DeviceCount(doc), devices);
    // Undoing one group must bring the count back to its value before the split. Had the split
    // recorded several groups, some would still be left here.
    EXPECT_EQ(doc.kernel.GetUndoCount(), undo);
}

// Six faces of a small cube as PNG files named by the face letters.
std::string WriteCubeFaces(const TempFolder& folder, const std::string& base, int width, int height) {
    // The helper returns a value, so it uses EXPECT_TRUE: the ASSERT macros return from the
    // function without one and wouldn't compile here.
    for (char letter : std::string("flbrud"))
        EXPECT_TRUE(mktest::WriteImage(folder / (base + "_" + letter + ".png"), width, height));
    // The order of the letters in the brackets is the order of the frames: f is frame 0, b is
    // frame 2 and d is frame 5.
    return folder / (base + "_[flbrud].png");
}

TEST(CubeShots, EachFaceShotShowsTheFileOfItsFrame) {
    // Declared before the document and so destroyed after it: the face files' folder outlives the
    // shots that read from it.
    TempFolder folder;
    Document doc;
    const std::string pattern = WriteCubeFaces(folder, "room", 8, 8);
    CqvShot* cube = AddCubeShot(doc, 8, pattern);
    // Without a loaded sequence the faces would have no files to show, so a bad pattern is caught
    // here and not blamed on the split.
    ASSERT_NE(cube->GetImageSequence(), nullptr);
    doc.scene.SplitCubeShot(cube);
    const std::vector<CqvShot*> shots = Shots(doc);
    ASSERT_EQ(shots.size(), 7u);
    // Same order as the bracketed letters, so face shot k + 1 must point to the file of cube frame
    // k.
    const char* tails[6] = {"room_f.png", "room_l.png", "room_b.png", "room_r.png", "room_u.png", "room_d.png"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(EndsWith(shots[k + 1]->GetImagePath(), tails[k])) << shots[k + 1]->GetImagePath().ToCharString();
        EXPECT_EQ(shots[k + 1]->GetImageWidth(), 8);
        EXPECT_NE(shots[k + 1]->GetImage(-1), nullptr) << k;
    }
}

// An equirectangular panorama of a few colours.
CqvShot* AddPanorama(Document& doc, const TempFolder& folder, const std::string& name, int type) {
    CqvImageT<CqvColor> image(64, 32, true);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            CqvColor& c = image[y][x];
            // The factors keep both ramps within a byte: 63 * 4 = 252 across and 31 * 8 = 248
            // down.
            c.red = static_cast<unsigned char>(x * 4);
            c.green = static_cast<unsigned char>(y * 8);
            c.blue = 90;
        }
    CqvPNGSaver saver;
    // The file name is fixed, whatever the shot is called, so a folder holds one panorama. The
    // shot's name is what the cube face files are named after.
    EXPECT_TRUE(saver.Save(image, CqvString(folder / "pano.png")));
    auto* shot = new CqvShot;
    EXPECT_TRUE(shot->SetImage(CqvString(folder / "pano.png"), type));
    shot->CreateCameraFrames();
    CqvCameraParameters p;
    p.m_rotation = kCubeRotation;
    p.m_position = CqvVect3<double>(4.0, 5.0, 6.0);
    // The pixel ratio and distortion are read back from the cube, to show that the conversion
    // carries them over.
    p.m_pixelRatio = 1.25;
    p.m_distortion = 0.01;
    shot->GetCamera().SetParameters(p, -1);
    shot->SetName(CqvString(name));
    doc.Db().AddShot(shot, true);
    return shot;
}

TEST(PanoramaShots, APanoramaBecomesACubeOfPngFacesBesideTheProject) {
    for (int type : {CqvShot::kSpherical, CqvShot::kCylindrical}) {
        SCOPED_TRACE(type);
        // Folder and document are made anew for each type. In a shared folder the second pass
        // would find the first one's hall faces and move on to another base name.
        TempFolder folder;
        Document doc;
        // The faces are written to the folder of the database's name, so it has to be set before
        // the conversion.
        doc.Db().SetName(CqvString(folder / "project.qvi"));
        // A name that tries to leave the folder stays inside it.
        CqvShot* panorama = AddPanorama(doc, folder, "../hall", type);
        // The caller owns the returned cube, which the conversion doesn't add to the database.
        std::unique_ptr<CqvShot> cube = doc.scene.ConvertPanoramaToCube(panorama);
        ASSERT_NE(cube, nullptr);
        for (const char* tail : {"_b.png", "_d.png", "_f.png", "_l.png", "_r.png", "_u.png"})
            EXPECT_TRUE(std::filesystem::exists(folder / (std::string("hall") + tail))) << tail;
        EXPECT_EQ(cube->GetType(), CqvShot::kCube);
        ASSERT_NE(cube->GetImageSequence(), nullptr);
        EXPECT_TRUE(EndsWith(cube->GetImageSequence()->GetFrameFileName(2), "hall_b.png"));
        EXPECT_TRUE(EndsWith(cube->GetImageSequence()->GetFrameFileName(5), "hall_d.png"));
        const int side = cube->GetImageWidth();
        // 64 / 6.283 is about 10.19, cut to 10 and doubled to 20. The side is thus even, and the
        // integer halves below are exact.
        EXPECT_EQ(side, 20); // 2 trunc(64 / 2 pi)
        CqvCameraParameters p;
        ASSERT_TRUE(cube->GetCamera().GetParameters(p, -1));
        EXPECT_DOUBLE_EQ(p.m_focal, side / 2.0);
        EXPECT_DOUBLE_EQ(p.m_principalX, side / 2);
        EXPECT_DOUBLE_EQ(p.m_principalY, side / 2);
        EXPECT_EQ(p.m_rotation, kCubeRotation);
        EXPECT_DOUBLE_EQ(p.m_position.y, 5.0);
        EXPECT_DOUBLE_EQ(p.m_pixelRatio, 1.25);
        EXPECT_DOUBLE_EQ(p.m_distortion, 0.01);
        // The panorama and its cube are not in the database.
        EXPECT_EQ(Shots(doc).size(), 1u);
        // The faces outlive the cube shot.
        cube.reset();
        EXPECT_TRUE(std::filesystem::exists(folder / "hall_f.png"));
    }
}

// One taken name is enough to move the whole set: with hall_u.png present, all faces go to the
// base name hall2, so a cube never mixes two bases.
TEST(PanoramaShots, AnExistingFaceFileIsNeverOverwritten) {
    TempFolder folder;
    Document doc;
    doc.Db().SetName(CqvString(folder / "project.qvi"));
    { std::ofstream(folder / "hall_u.png") << "mine"; }
    CqvShot* panorama = AddPanorama(doc, folder, "hall", CqvShot::kSpherical);
    std::unique_ptr<CqvShot> cube = doc.scene.ConvertPanoramaToCube(panorama);
    ASSERT_NE(cube, nullptr);
    std::ifstream kept(folder / "hall_u.png");
    std::string text;
    // Reads one word, which is the file's whole content; a PNG written over it would give other
    // bytes.
    kept >> text;
    EXPECT_EQ(text, "mine");
    EXPECT_FALSE(std::filesystem::exists(folder / "hall_f.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "hall2_f.png"));
    EXPECT_TRUE(EndsWith(cube->GetImageSequence()->GetFrameFileName(4), "hall2_u.png"));
}

TEST(PanoramaShots, AFolderThatCannotBeWrittenGivesNoCubeAndLeavesNoFace) {
    TempFolder folder;
    Document doc;
    { std::ofstream(folder / "plain") << "a file, not a folder"; }
    // The project's folder is a regular file, so creating anything below it fails for every user,
    // including one whom permission bits wouldn't stop.
    doc.Db().SetName(CqvString(folder / "plain/project.qvi"));
    CqvShot* panorama = AddPanorama(doc, folder, "hall", CqvShot::kSpherical);
    EXPECT_EQ(doc.scene.ConvertPanoramaToCube(panorama), nullptr);
    // The exact listing also catches a partly written set: pano.png is the panorama's own image
    // and plain was made above.
    EXPECT_EQ(folder.Listing(), (std::vector<std::string>{"pano.png", "plain"}));
}

// A panorama without image gives no cube either.
TEST(PanoramaShots, APanoramaWithoutImageGivesNoCube) {
    Document doc;
    auto* shot = new CqvShot;
    // The type is set by hand because SetImage, which sets it in AddPanorama, isn't called here.
    shot->SetType(CqvShot::kSpherical);
    doc.Db().AddShot(shot, true);
    EXPECT_EQ(doc.scene.ConvertPanoramaToCube(shot), nullptr);
}

} // namespace
