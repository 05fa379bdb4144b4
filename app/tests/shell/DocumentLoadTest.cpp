// A loaded project becomes scene objects: cube shots split into six
// perspective shots, panoramas into PNG cube faces beside the project, movie
// frames into still shots, locator objects and the references to them.
#include "DocumentSceneSupport.h"

#include "../../kernel/tests/MainKernelSupport.h"

#include "app/dialogs/CtfFrameChooser_Itf.h"
#include "database/shots/CqvCameraDevice.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/shots/CqvShot.h"
#include "database/elements/ElementIds.h"
#include "image/sequences/CqvImageSequence.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNGSaver.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "scene/actions/CsgCalibrateAction.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/graph/CsgTransformParams.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "scene/graph/CsgWorldSpace.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using mktest::TempFolder;
using scenedoc::Document;

// Builds small documents in temporary folders, runs the scene's conversion steps on them, either
// directly or through a save and a load, and checks the shots, objects, files and undo steps that
// result. The helpers add a cube, a panorama or a movie and list what the database then holds. The
// lists keep the order of the database iterators, and the tests index into them by it: new shots
// follow those already there. A listener records the notices of a load, and a scripted chooser
// stands in for the user's frame choice.
std::vector<CqvShot*> Shots(Document& doc) {
    std::vector<CqvShot*> shots;
    for (auto it = doc.Db().GetShotIterator(); !it.IsDone(); it.Next())
        shots.push_back(it.GetCurrent());
    return shots;
}

// Compared before and after a step, so that a test does not depend on the devices a new document
// may already hold.
int DeviceCount(Document& doc) {
    return doc.Db().GetCameraDeviceIterator().GetCount();
}

// The tests compare file names by their end because the folder in front of them is a temporary
// one. The length is checked first: without it the unsigned subtraction would wrap around for a
// text shorter than the tail.
bool EndsWith(const CqvString& text, const std::string& tail) {
    const std::string s = text.ToCharString();
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A rotation that is not symmetric in any pair of rows.
const std::array<double, 9> kCubeRotation = {0.36, 0.48, -0.8, -0.8, 0.6, 0.0, 0.48, 0.64, 0.6};

// The six faces are the frames 0 to 5. With a pattern the images come from files; without one the
// type and the frame range are set by hand, which gives a cube that has a size and a camera but no
// image sequence. The camera is set under frame -1, the index the tests also use to read it back.
CqvShot* AddCubeShot(Document& doc, int side, const std::string& pattern = std::string()) {
    auto* cube = new CqvShot;
    if (!pattern.empty())
        cube->LoadImageSequence(CqvString(pattern), CqvShot::kCube, 0, 5, 1);
    else {
        cube->SetType(CqvShot::kCube);
        cube->SetFrameRange(0, 5, 1);
    }
    cube->SetImageSize(side, side);
    cube->CreateCameraFrames();
    CqvCameraParameters p;
    p.m_rotation = kCubeRotation;
    p.m_position = CqvVect3<double>(1.0, 2.0, 3.0);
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
    const int devices = DeviceCount(doc);
    // The undo count is kept so that the end of the test can tell one undo step from several.
    const int undo = doc.kernel.GetUndoCount();
    doc.scene.SplitCubeShot(cube);

    const std::vector<CqvShot*> shots = Shots(doc);
    ASSERT_EQ(shots.size(), 7u);
    // One device more, not six: the face shots share it, which the loop below checks by comparing
    // each device id with that of the first face.
    ASSERT_EQ(DeviceCount(doc), devices + 1);
    // Expected rows of each face: (row of the cube, sign).
    const int rows[6][3][2] = {{{0, 1}, {1, 1}, {2, 1}},   {{2, 1}, {1, 1}, {0, -1}},
                               {{0, -1}, {1, 1}, {2, -1}}, {{2, -1}, {1, 1}, {0, 1}},
                               {{0, 1}, {2, 1}, {1, -1}},  {{0, 1}, {2, -1}, {1, 1}}};
    const std::int32_t device = shots[1]->GetCamera().GetCameraDeviceId();
    // The cube stays in the list as shots[0], so face k is shots[k + 1].
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        CqvShot* face = shots[k + 1];
        CqvCameraParameters p;
        ASSERT_TRUE(face->GetCamera().GetParameters(p, -1));
        // A face that spans 90 degrees has a focal length of half its side: 512 / tan(45 degrees)
        // = 512.
        EXPECT_DOUBLE_EQ(p.m_focal, 512.0);
        EXPECT_EQ(face->GetImageWidth(), 1024);
        EXPECT_EQ(face->GetType(), CqvShot::kPlane);
        // Each face camera is the cube camera turned by quarter turns, so its rows are the cube's
        // rows reordered and with signs. For face 1, row 0 is cube row 2, (0.48, 0.64, 0.6), and
        // row 2 is cube row 0 negated, (-0.36, -0.48, 0.8): what was ahead is now to the right,
        // and the camera looks to the old left.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_DOUBLE_EQ(p.m_rotation[3 * r + c],
                                 rows[k][r][1] * kCubeRotation[3 * rows[k][r][0] + c]);
        EXPECT_EQ(p.m_position.x, 1.0);
        EXPECT_EQ(p.m_position.z, 3.0);
        bool calibrated = false;
        // The call has two results: the return value tells whether the state could be read, the
        // argument holds the state itself.
        EXPECT_TRUE(face->GetCamera().IsCalibrated(calibrated, -1));
        EXPECT_TRUE(calibrated);
        EXPECT_TRUE(face->IsUsedForTextures());
        EXPECT_EQ(face->GetCamera().GetCameraDeviceId(), device);
    }
    // The front face is compared without tolerance, since it takes over the rotation of the cube
    // unchanged.
    CqvCameraParameters front;
    shots[1]->GetCamera().GetParameters(front, -1);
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
    // Had the split made more than one undo step, the count would still be above its old value
    // here.
    EXPECT_EQ(doc.kernel.GetUndoCount(), undo);
}

// Six faces of a small cube as PNG files named by the face letters.
std::string WriteCubeFaces(const TempFolder& folder, const std::string& base, int width, int height) {
    for (char letter : std::string("flbrud"))
        EXPECT_TRUE(mktest::WriteImage(folder / (base + "_" + letter + ".png"), width, height));
    // The bracket lists the letters in frame order, so frame 0 is the file ending in _f, frame 2
    // the one in _b and frame 5 the one in _d. Changing the order of the letters would show each
    // image in the wrong direction.
    return folder / (base + "_[flbrud].png");
}

TEST(CubeShots, EachFaceShotShowsTheFileOfItsFrame) {
    // Faces on disk, and faces gone since the project was saved.
    for (bool present : {true, false}) {
        SCOPED_TRACE(present);
        TempFolder folder;
        Document doc;
        const std::string pattern = WriteCubeFaces(folder, "room", 8, 8);
        CqvShot* cube = AddCubeShot(doc, 8, pattern);
        ASSERT_NE(cube->GetImageSequence(), nullptr);
        // The cube was first made with real files, so its size and camera are set; loading a
        // pattern that matches nothing then drops the sequence but keeps the rest.
        if (!present) {
            // As a project whose face files went missing loads it.
            cube->LoadImageSequence(CqvString(folder / "gone_[flbrud].png"), CqvShot::kCube, 0, 5, 1);
            ASSERT_EQ(cube->GetImageSequence(), nullptr);
        }
        doc.scene.SplitCubeShot(cube);
        const std::vector<CqvShot*> shots = Shots(doc);
        ASSERT_EQ(shots.size(), 7u);
        const std::string base = present ? "room" : "gone";
        for (int k = 0; k < 6; ++k) {
            const std::string tail = base + "_" + "flbrud"[k] + ".png";
            EXPECT_TRUE(EndsWith(shots[k + 1]->GetImagePath(), tail))
                << shots[k + 1]->GetImagePath().ToCharString();
            EXPECT_EQ(shots[k + 1]->GetImageWidth(), 8);
            // Path and size are expected in both rounds, the image only when the files exist. A
            // missing file must not cost the shot the name by which the user can find it again.
            EXPECT_EQ(shots[k + 1]->GetImage(-1) != nullptr, present) << k;
        }
    }
}

// An equirectangular panorama of a few colours.
CqvShot* AddPanorama(Document& doc, const TempFolder& folder, const std::string& name, int type) {
    // The colours are gradients whose largest values, 63 * 4 = 252 and 31 * 8 = 248, still fit
    // into a byte. The image is saved as pano.png whatever the shot is called, so the shot's name
    // can be one that no file could bear.
    CqvImageT<CqvColor> image(64, 32, true);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            CqvColor& c = image[y][x];
            c.red = static_cast<unsigned char>(x * 4);
            c.green = static_cast<unsigned char>(y * 8);
            c.blue = 90;
        }
    CqvPNGSaver saver;
    EXPECT_TRUE(saver.Save(image, CqvString(folder / "pano.png")));
    auto* shot = new CqvShot;
    EXPECT_TRUE(shot->SetImage(CqvString(folder / "pano.png"), type));
    shot->CreateCameraFrames();
    CqvCameraParameters p;
    p.m_rotation = kCubeRotation;
    p.m_position = CqvVect3<double>(4.0, 5.0, 6.0);
    // Pixel ratio and distortion are set so that the conversion test can find them again on the
    // camera of the cube.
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
        TempFolder folder;
        Document doc;
        // The project need not be saved for this: the conversion takes the folder for the faces
        // from the name of the database.
        doc.Db().SetName(CqvString(folder / "project.qvi"));
        // A name that tries to leave the folder stays inside it.
        CqvShot* panorama = AddPanorama(doc, folder, "../hall", type);
        // The cube is returned to the caller, who owns it. It is not added to the database, so the
        // caller decides whether it is split, kept or dropped.
        std::unique_ptr<CqvShot> cube = doc.scene.ConvertPanoramaToCube(panorama);
        ASSERT_NE(cube, nullptr);
        for (const char* tail : {"_b.png", "_d.png", "_f.png", "_l.png", "_r.png", "_u.png"})
            EXPECT_TRUE(std::filesystem::exists(folder / (std::string("hall") + tail))) << tail;
        EXPECT_EQ(cube->GetType(), CqvShot::kCube);
        ASSERT_NE(cube->GetImageSequence(), nullptr);
        EXPECT_TRUE(EndsWith(cube->GetImageSequence()->GetFrameFileName(2), "hall_b.png"));
        EXPECT_TRUE(EndsWith(cube->GetImageSequence()->GetFrameFileName(5), "hall_d.png"));
        // 64 / (2 pi) is 10.19 pixels per radian, cut to 10 and doubled to 20. The focal length is
        // then 10, half the side, which again makes a face of 90 degrees.
        const int side = cube->GetImageWidth();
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

TEST(PanoramaShots, AnExistingFaceFileIsNeverOverwritten) {
    TempFolder folder;
    Document doc;
    doc.Db().SetName(CqvString(folder / "project.qvi"));
    { std::ofstream(folder / "hall_u.png") << "mine"; }
    CqvShot* panorama = AddPanorama(doc, folder, "hall", CqvShot::kSpherical);
    // A single taken name, hall_u.png, moves the whole set to the base hall2. The free name
    // hall_f.png is left unused as well, because the six faces must share one base for the pattern
    // of the sequence to find them.
    std::unique_ptr<CqvShot> cube = doc.scene.ConvertPanoramaToCube(panorama);
    ASSERT_NE(cube, nullptr);
    std::ifstream kept(folder / "hall_u.png");
    std::string text;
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
    // The project path runs through a plain file, so no file can be created under it. The panorama
    // image itself lies in the folder above and can be read, which leaves the writing of the faces
    // as the step that fails.
    doc.Db().SetName(CqvString(folder / "plain/project.qvi"));
    CqvShot* panorama = AddPanorama(doc, folder, "hall", CqvShot::kSpherical);
    EXPECT_EQ(doc.scene.ConvertPanoramaToCube(panorama), nullptr);
    // The listing is compared as a whole, so a face file left behind under any name would show.
    EXPECT_EQ(folder.Listing(), (std::vector<std::string>{"pano.png", "plain"}));
}

// A panorama without image gives no cube either.
TEST(PanoramaShots, APanoramaWithoutImageGivesNoCube) {
    Document doc;
    auto* shot = new CqvShot;
    // The type alone marks the shot as a panorama; without SetImage there are no pixels to
    // project.
    shot->SetType(CqvShot::kSpherical);
    doc.Db().AddShot(shot, true);
    EXPECT_EQ(doc.scene.ConvertPanoramaToCube(shot), nullptr);
}

// The notices a load publishes: added entities and message prompts.
class Listener : public CqvSubscriber {
public:
    // The first subscription is narrowed by a sub id to added entities, the second takes the
    // message prompts by their class id alone.
    Listener() {
        Subscribe(CsgNotifier::kClassId, CsgAddEntityNotifier::kSubId);
        Subscribe(CqvMessagePromptNotifier::kClassId);
    }
    // Both kinds of notice arrive here and are told apart by their dynamic type. Each addition is
    // stored as a set of its own, so a test can check how many notices came as well as which ids
    // they held.
    void Notify(CqvNotifier& notifier) override {
        if (auto* added = dynamic_cast<CsgAddEntityNotifier*>(&notifier))
            additions.push_back(added->GetIds());
        else if (auto* prompt = dynamic_cast<CqvMessagePromptNotifier*>(&notifier))
            prompts.push_back(prompt->GetMessage().ToCharString());
    }
    std::vector<std::set<int>> additions;
    std::vector<std::string> prompts;
};

// Answers the frame choice as scripted.
class ScriptedChooser : public CtfFrameChooser_Itf {
public:
    // The answer is written even when the choice counts as cancelled. A caller that used the
    // chosen frames without looking at the return value would therefore be caught by the cancel
    // test.
    bool ChooseFrames(const std::map<int, CqvString>& frames, std::vector<int>& chosen) override {
        offered = frames;
        chosen = answer;
        return ok;
    }
    std::map<int, CqvString> offered;
    std::vector<int> answer;
    bool ok = true;
};

// Saves the document as the project of the folder.
std::string Save(Document& doc, const TempFolder& folder) {
    // SaveDocument takes no path, so the document name has to be set first. The file name is
    // fixed: a second save into the same folder replaces the first.
    const std::string path = folder / "project.qvi";
    doc.kernel.SetDocumentName(CqvString(path));
    EXPECT_TRUE(doc.kernel.SaveDocument());
    return path;
}

// Keeps the locator objects among the entities, in iterator order. The tests rely on that order
// matching the one in which the locators were added.
std::vector<CsgLocator*> LocatorObjects(Document& doc) {
    std::vector<CsgLocator*> out;
    for (auto it = doc.Db().GetEntityIterator(); !it.IsDone(); it.Next())
        if (auto* locator = dynamic_cast<CsgLocator*>(it.GetCurrent()))
            out.push_back(locator);
    return out;
}

TEST(DocumentLoad, LocatorsBecomeObjectsAndTheReferencesNameThem) {
    TempFolder folder;
    std::string path;
    std::int32_t ids[3] = {};
    {
        // This document ends with the block, so what the second one shows can come from the file
        // alone.
        Document doc;
        for (int k = 0; k < 3; ++k) {
            auto* locator = new CqvLocator;
            locator->SetName(CqvString(("L" + std::to_string(k)).c_str()));
            // Locator 1 has coordinates but is marked as having no position. Its object is
            // therefore expected at the origin, not at x = 2.
            locator->m_hasPosition = k != 1;
            locator->m_x = k + 1.0;
            locator->m_y = 2.0;
            locator->m_z = -1.0;
            ids[k] = doc.Db().AddLocator(locator, true);
        }
        // The world space and the constraint are saved with locator ids. After the load the same
        // fields must hold the ids of the scene objects made for those locators, while -1 for an
        // unused point stays -1.
        auto* space = new CsgWorldSpace;
        space->m_origin = ids[2] + 100; // a locator the project does not hold
        space->m_firstAxisPoints[0] = ids[0];
        space->m_firstAxisPoints[1] = ids[1];
        space->m_firstAxisPoints[2] = -1;
        space->m_secondAxisPoints[0] = ids[0];
        space->m_secondAxisPoints[1] = ids[2];
        space->m_secondAxisPoints[2] = -1;
        space->m_firstAxisDirection = 1;
        space->m_secondAxisDirection = 2;
        doc.Db().AddEntity(space, true);
        auto* angle = new CqvPointConstraint(CqvPointConstraint::kRightAngle);
        for (std::int32_t id : ids)
            angle->AddLocatorId(id);
        doc.Db().AddGeometricConstraint(angle, true);
        path = Save(doc, folder);
    }
    Document doc;
    // The listener has to exist before the load, since the notices are sent while it runs.
    Listener listener;
    ASSERT_TRUE(doc.kernel.LoadDocument(CqvString(path)));

    const std::vector<CsgLocator*> objects = LocatorObjects(doc);
    ASSERT_EQ(objects.size(), 3u);
    std::set<int> objectIds;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(objects[k]->GetLocatorId(), ids[k]);
        EXPECT_EQ(objects[k]->GetName(), CqvString(("L" + std::to_string(k)).c_str()));
        const CsgTransformed::Vect at = objects[k]->GetTransformParams().GetTranslation();
        EXPECT_DOUBLE_EQ(at.x, k == 1 ? 0.0 : k + 1.0);
        EXPECT_DOUBLE_EQ(at.z, k == 1 ? 0.0 : -1.0);
        // The lookup leads from the id of a locator to the id of its object, the mapping that the
        // renamed references below are checked against.
        EXPECT_EQ(doc.scene.FindLocatorObjectId(ids[k]), objects[k]->GetId());
        objectIds.insert(objects[k]->GetId());
    }
    EXPECT_EQ(doc.scene.FindLocatorObjectId(-1), -1);
    // Objects the file never stores leave the document unmodified.
    EXPECT_FALSE(doc.Db().IsModified());
    // One notice names the three objects together; a notice for each object would give three
    // entries.
    ASSERT_EQ(listener.additions.size(), 1u);
    EXPECT_EQ(listener.additions[0], objectIds);

    CsgWorldSpace* space = doc.kernel.GetWorldSpace();
    ASSERT_NE(space, nullptr);
    // The origin named a locator that the project lacks, and becomes -1 instead of keeping an id
    // that some other object might have.
    EXPECT_EQ(space->m_origin, -1);
    EXPECT_EQ(space->m_firstAxisPoints[0], objects[0]->GetId());
    EXPECT_EQ(space->m_firstAxisPoints[1], objects[1]->GetId());
    EXPECT_EQ(space->m_secondAxisPoints[1], objects[2]->GetId());
    EXPECT_EQ(space->m_firstAxisPoints[2], -1);

    std::vector<std::vector<int>> lists;
    for (auto it = doc.Db().GetGeometricConstraintIterator(); !it.IsDone(); it.Next())
        if (auto* constraint = dynamic_cast<CqvPointConstraint*>(it.GetCurrent()))
            lists.push_back(constraint->GetLocatorIds());
    // The constraint keeps its three members in their order, each replaced by its object.
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], (std::vector<int>{objects[0]->GetId(), objects[1]->GetId(), objects[2]->GetId()}));
}

// The pivots placed on a locator come back with its object when the project
// is opened, stay through a calibration and its undo, and through the next
// save; a project written before locators kept pivots opens with none.
TEST(DocumentLoad, LocatorPivotsComeBackAndStayThroughACalibrationAndItsUndo) {
    using V3 = CsgTransformed::Vect;
    TempFolder folder;
    struct Pivots {
        V3 rotation, scaling;
    };
    // A pivot of 0.1 + 0.2 shows whether the file keeps every digit.
    const Pivots placed[] = {{V3(0.0, 0.25, -1.0), V3(0.5, 0.0, 0.0)},
                             {V3(0.1 + 0.2, 7.0, -3.5), V3(0.1 + 0.2, 7.0, -3.5)},
                             {V3(), V3()}};
    const auto pivotsOf = [](const CsgLocator& object) {
        const CsgTransformParams& t = object.GetTransformParams();
        return Pivots{t.GetRotationPivotOffset(), t.GetScalingPivotOffset()};
    };
    // Compared for equality, not within a tolerance, because a pivot has to survive the file with
    // its last digit.
    const auto expectSame = [](const Pivots& a, const Pivots& b) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ((&a.rotation.x)[i], (&b.rotation.x)[i]) << "rotation " << i;
            EXPECT_EQ((&a.scaling.x)[i], (&b.scaling.x)[i]) << "scaling " << i;
        }
    };
    std::vector<Pivots> saved;
    std::string path;
    {
        Document doc;
        for (std::size_t k = 0; k < std::size(placed); ++k) {
            auto* locator = new CqvLocator;
            locator->SetName(CqvString(("L" + std::to_string(k)).c_str()));
            locator->m_hasPosition = true;
            locator->m_x = 1.0 + k, locator->m_y = 2.0, locator->m_z = 3.0;
            auto* object = new CsgLocator(&doc.Db());
            // The object is tied to its locator before it joins the database, and its translation
            // below repeats the locator's position, so the two agree when the document is saved.
            object->SetLocatorId(doc.Db().AddLocator(locator, true));
            CsgTransformParams& t = object->GetTransformParams();
            t.SetTranslation(V3(1.0 + k, 2.0, 3.0));
            t.SetScalingPivot(placed[k].scaling);
            t.SetRotationPivot(placed[k].rotation);
            ASSERT_NE(doc.Db().AddEntity(object, true), kNoElementId);
            // The expected offsets are read back from the object before the save rather than taken
            // from the table, so later checks compare with what the object held.
            saved.push_back(pivotsOf(*object));
        }
        path = Save(doc, folder);
    }

    // Fetches the objects anew at each stage and compares them with the offsets from before the
    // save. The stage name in the trace tells which step lost a pivot.
    const auto expectPivots = [&](Document& doc, const char* when) {
        SCOPED_TRACE(when);
        const std::vector<CsgLocator*> objects = LocatorObjects(doc);
        ASSERT_EQ(objects.size(), saved.size());
        for (std::size_t k = 0; k < saved.size(); ++k) {
            SCOPED_TRACE(k);
            expectSame(pivotsOf(*objects[k]), saved[k]);
        }
    };
    Document doc;
    ASSERT_TRUE(doc.kernel.LoadDocument(CqvString(path)));
    expectPivots(doc, "opened");
    const std::vector<CsgLocator*> objects = LocatorObjects(doc);
    ASSERT_EQ(objects.size(), saved.size());
    // The points are keyed by the ids of the objects, not by those of the locators.
    CsgCalibrator::Points points;
    for (std::size_t k = 0; k < objects.size(); ++k)
        points[objects[k]->GetId()] = V3(4.0, 5.0 + k, 6.0);
    doc.SceneKernel().PerformAction(new CsgCalibrateAction(points, {}, {}, &doc.Db()), false);
    expectPivots(doc, "calibrated");
    // Object 1 is sent to (4, 5 + 1, 6), so y is 6 both in the object and in its stored locator.
    // Were only the object moved, the next save would write the old position.
    EXPECT_EQ(objects[1]->GetTransformParams().GetTranslation().y, 6.0);
    EXPECT_EQ(objects[1]->GetLocator()->m_y, 6.0);
    doc.kernel.UndoGroups(1);
    expectPivots(doc, "undone");
    // Back to the x it was made with, 1 + 1 = 2, in the stored locator too.
    EXPECT_EQ(objects[1]->GetLocator()->m_x, 2.0);
    // The calibration is redone before the save, so the reopened file must show y = 6 together
    // with the unchanged pivots.
    doc.kernel.RedoGroups(1);
    const std::string again = Save(doc, folder);
    {
        Document reopened;
        ASSERT_TRUE(reopened.kernel.LoadDocument(CqvString(again)));
        expectPivots(reopened, "saved after the calibration and opened");
        EXPECT_EQ(LocatorObjects(reopened)[1]->GetTransformParams().GetTranslation().y, 6.0);
    }

    // Written before pivots were kept: no pivot, and the locator where it was.
    const std::string old = folder / "old.qvi";
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the load below opens it.
    std::ofstream(old, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
           "<QVML v=\"1.2.2\"><L i=\"1\" n=\"old\"><P x=\"1\" y=\"2\" z=\"3\"/></L></QVML>\n";
    Document earlier;
    ASSERT_TRUE(earlier.kernel.LoadDocument(CqvString(old)));
    const std::vector<CsgLocator*> read = LocatorObjects(earlier);
    ASSERT_EQ(read.size(), 1u);
    expectSame(pivotsOf(*read[0]), Pivots{});
    const V3 at = read[0]->GetTransformParams().GetTranslation();
    EXPECT_EQ(at.x, 1.0);
    EXPECT_EQ(at.z, 3.0);
    // Filling in the absent pivots does not count as a change that would have to be saved.
    EXPECT_FALSE(earlier.Db().IsModified());
}

TEST(DocumentLoad, OnlyPointConstraintsOfKindsOneToFourAreRenamed) {
    Document doc;
    auto* locator = new CqvLocator;
    const std::int32_t id = doc.Db().AddLocator(locator, true);
    auto* object = new CsgLocator(&doc.Db());
    object->SetLocatorId(id);
    const std::int32_t objectId = doc.Db().AddEntity(object, true);
    // An id without an object. A constraint that is renamed turns it into -1, one that is left
    // alone keeps it, so the two outcomes differ even if the locator and its object happened to
    // have the same id.
    const int otherLocator = id + 7;
    for (int kind : {0, 1, 2, 3, 4, 5}) {
        auto* constraint = new CqvPointConstraint(kind);
        constraint->AddLocatorId(id);
        constraint->AddLocatorId(otherLocator);
        doc.Db().AddGeometricConstraint(constraint, true);
    }
    doc.scene.RemapPointConstraints();
    for (auto it = doc.Db().GetGeometricConstraintIterator(); !it.IsDone(); it.Next()) {
        auto* constraint = dynamic_cast<CqvPointConstraint*>(it.GetCurrent());
        ASSERT_NE(constraint, nullptr);
        // For kind 2 the list {id, id + 7} becomes {objectId, -1}; for kinds 0 and 5, just outside
        // the range, it stays as it was.
        const bool renamed = constraint->GetKind() >= 1 && constraint->GetKind() <= 4;
        const std::vector<int> expected =
            renamed ? std::vector<int>{objectId, -1} : std::vector<int>{id, otherLocator};
        EXPECT_EQ(constraint->GetLocatorIds(), expected) << constraint->GetKind();
    }
}

// A project with a movie shot of frames 10 to 20 by 5, and two still shots.
std::string SaveMovieProject(const TempFolder& folder) {
    Document doc;
    // The files are numbered by frame, so the pattern mov*.png with first 10, last 20 and step 5
    // finds exactly these three.
    for (int n : {10, 15, 20})
        EXPECT_TRUE(mktest::WriteImage(folder / ("mov" + std::to_string(n) + ".png"), 6, 4));
    auto* movie = new CqvShot;
    EXPECT_TRUE(movie->LoadImageSequence(CqvString(folder / "mov*.png"), CqvShot::kPlane, 10, 20, 5));
    movie->CreateCameraFrames();
    CqvCameraParameters p;
    p.m_focal = 777.0;
    // The focal length is set at frame 15 alone. A still shot that shows 777 must have taken its
    // camera from that frame.
    movie->GetCamera().SetParameters(p, 15);
    movie->GetCamera().SetCameraDeviceId(0);
    movie->SetName(CqvString("movie"));
    doc.Db().AddShot(movie, true);

    EXPECT_TRUE(mktest::WriteImage(folder / "still.png", 6, 4));
    auto* still = new CqvShot;
    EXPECT_TRUE(still->SetImage(CqvString(folder / "still.png"), CqvShot::kPlane));
    still->CreateCameraFrames();
    // Marked as calibrated so that the load can give this shot a positioned scene camera.
    still->GetCamera().SetCalibrated(true, -1);
    still->SetName(CqvString("still.png"));
    doc.Db().AddShot(still, true);
    return Save(doc, folder);
}

TEST(DocumentLoad, AChosenMovieFrameBecomesAStillShotWithItsCamera) {
    TempFolder folder;
    const std::string path = SaveMovieProject(folder);
    Document doc;
    ScriptedChooser chooser;
    chooser.answer = {15};
    // The chooser and the listener are set up before the load, which asks for the frames and sends
    // its notices as it goes.
    doc.scene.SetFrameChooser(&chooser);
    Listener listener;
    ASSERT_TRUE(doc.kernel.LoadDocument(CqvString(path)));

    std::vector<int> offered;
    for (const auto& [n, name] : chooser.offered) {
        offered.push_back(n);
        EXPECT_TRUE(EndsWith(name, "mov" + std::to_string(n) + ".png"));
    }
    EXPECT_EQ(offered, (std::vector<int>{10, 15, 20}));
    const std::vector<CqvShot*> shots = Shots(doc);
    // The movie and the still shot keep their places, and the new shot comes third. The movie is
    // not replaced by its frame.
    ASSERT_EQ(shots.size(), 3u);
    CqvShot* frame = shots[2];
    EXPECT_TRUE(EndsWith(frame->GetImagePath(), "mov15.png"));
    CqvCameraParameters p;
    ASSERT_TRUE(frame->GetCamera().GetParameters(p, -1));
    EXPECT_DOUBLE_EQ(p.m_focal, 777.0);
    EXPECT_TRUE(frame->GetCamera().IsCalibrated());
    EXPECT_TRUE(frame->IsUsedForTextures());
    EXPECT_TRUE(doc.Db().IsModified());
    // The still shot and the new one have their cameras, made in the walk.
    CsgCamera* stillCamera = FindShotCamera(shots[1]->GetId(), &doc.Db());
    CsgCamera* frameCamera = FindShotCamera(frame->GetId(), &doc.Db());
    ASSERT_NE(stillCamera, nullptr);
    ASSERT_NE(frameCamera, nullptr);
    EXPECT_TRUE(stillCamera->IsPositioned());
    // The movie shot itself gets no scene camera; the shots with a single image do.
    EXPECT_EQ(FindShotCamera(shots[0]->GetId(), &doc.Db()), nullptr);
    ASSERT_FALSE(listener.additions.empty());
    // The last notice holds both cameras, so the walk over the shots reports them in one go.
    EXPECT_EQ(listener.additions.back(), (std::set<int>{stillCamera->GetId(), frameCamera->GetId()}));

    // Run again, nothing gets a second camera.
    const int entities = doc.EntityCount();
    // The choice is cancelled this time, so that no further still shot with a camera of its own
    // changes the count.
    chooser.ok = false;
    doc.scene.ProcessLoadedShots(false);
    EXPECT_EQ(doc.EntityCount(), entities);
}

TEST(DocumentLoad, ACancelledFrameChoiceLeavesTheMovieAsLoaded) {
    TempFolder folder;
    const std::string path = SaveMovieProject(folder);
    for (bool bound : {true, false}) {
        SCOPED_TRACE(bound);
        Document doc;
        ScriptedChooser chooser;
        chooser.answer = {15};
        chooser.ok = false;
        // A document without a chooser must behave like one whose user cancelled: the load
        // succeeds, no shot is added and the project is unmodified. The count of offered frames
        // tells the rounds apart, 3 when asked and 0 when not.
        if (bound)
            doc.scene.SetFrameChooser(&chooser);
        ASSERT_TRUE(doc.kernel.LoadDocument(CqvString(path)));
        EXPECT_EQ(Shots(doc).size(), 2u);
        EXPECT_EQ(chooser.offered.size(), bound ? 3u : 0u);
        EXPECT_FALSE(doc.Db().IsModified());
    }
}

TEST(DocumentLoad, AStillShotWithoutImageSizeGetsAFreeCameraAndKeepsItsFlag) {
    Document doc;
    auto* shot = new CqvShot;
    shot->SetType(CqvShot::kPlane);
    shot->SetUsedForTextures(false);
    shot->SetName(CqvString("lost.png"));
    doc.Db().AddShot(shot, true);
    // The shot has neither an image nor camera frames at this point. The walk has to create the
    // frame itself, which the last check reads.
    doc.scene.ProcessLoadedShots(true);
    int cameras = 0;
    for (auto it = doc.Db().GetEntityIterator(); !it.IsDone(); it.Next())
        if (auto* camera = dynamic_cast<CsgCamera*>(it.GetCurrent());
            camera && camera->GetName() == CqvString("lost"))
            ++cameras;
    EXPECT_EQ(cameras, 1);
    EXPECT_FALSE(shot->IsUsedForTextures());
    EXPECT_TRUE(shot->GetCamera().HasFrame(shot->GetFirstFrame()));
}

TEST(DocumentLoad, APanoramaBecomesSixShotsAndOneUndoBringsItBack) {
    TempFolder folder;
    std::string path;
    {
        Document doc;
        AddPanorama(doc, folder, "hall", CqvShot::kSpherical);
        path = Save(doc, folder);
    }
    Document doc;
    Listener listener;
    ASSERT_TRUE(doc.kernel.LoadDocument(CqvString(path)));
    std::vector<CqvShot*> shots = Shots(doc);
    // Neither the panorama nor the cube between the two steps remains in the list. The faces
    // therefore start at index 0 here, and shots[2] is the back face.
    ASSERT_EQ(shots.size(), 6u);
    for (CqvShot* shot : shots) {
        EXPECT_EQ(shot->GetType(), CqvShot::kPlane);
        EXPECT_NE(FindShotCamera(shot->GetId(), &doc.Db()), nullptr);
    }
    EXPECT_TRUE(EndsWith(shots[2]->GetImagePath(), "hall_b.png"));
    EXPECT_TRUE(listener.prompts.empty());
    // The split is the project's new state, to be saved.
    EXPECT_TRUE(doc.Db().IsModified());
    doc.kernel.UndoGroups(1);
    shots = Shots(doc);
    // One undo restores the panorama at its old first place but leaves the six face shots, hence 7
    // and not 1.
    ASSERT_EQ(shots.size(), 7u);
    EXPECT_EQ(shots[0]->GetType(), CqvShot::kSpherical);
}

TEST(DocumentLoad, APanoramaThatCannotBeConvertedStaysAndIsNamed) {
    TempFolder folder;
    std::string path;
    {
        Document doc;
        // Face names longer than a file name may be: no face can be written.
        AddPanorama(doc, folder, "hall" + std::string(250, 'x'), CqvShot::kSpherical);
        path = Save(doc, folder);
    }
    Document doc;
    Listener listener;
    ASSERT_TRUE(doc.kernel.LoadDocument(CqvString(path)));
    const std::vector<CqvShot*> shots = Shots(doc);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->GetType(), CqvShot::kSpherical);
    // The failure neither stops the load nor removes the shot. The user gets one message, and it
    // has to contain the name of the shot.
    ASSERT_EQ(listener.prompts.size(), 1u);
    EXPECT_NE(listener.prompts[0].find("hall"), std::string::npos);
    EXPECT_EQ(folder.Listing(), (std::vector<std::string>{"pano.png", "project.qvi"}));
}

// Coloured spots of an equirectangular panorama seen through the face shots:
// each lands on its colour in the face that sees it, which ties the faces'
// rotations to the reprojection that made their images.
TEST(DocumentLoad, PanoramaSpotsLandOnTheirColourInTheFaceShots) {
    constexpr int W = 256, H = 128;
    // Pixels per radian of the panorama, 256 / (2 pi) = 40.7, used for columns and rows alike.
    const double R = W / (2 * 3.14159265358979);
    struct Spot {
        int x, y;
        CqvColor colour;
    };
    // Pixel offsets from the front's column W / 8 and the middle row.
    const Spot spots[] = {
        {W / 8 + 10, H / 2 + 5, {}},
        {W / 8 + W / 4 - 8, H / 2 - 10, {}},
        {W / 8 + W / 2 + 5, H / 2 + 12, {}},
        {W / 8 + 3 * W / 4 + 12, H / 2 - 4, {}},
        {W / 8 + 20, 10, {}},
        {W / 8 + W / 2 - 15, H - 10, {}},
    };
    CqvImageT<CqvColor> image(W, H, true);
    std::vector<CqvColor> colours;
    // From spot to spot red rises by 40 and green falls by 35, far more than the tolerance of 12
    // below, so the colour of a wrong spot cannot pass. The extremes, red 240 and green 75 for the
    // last spot, stay within a byte.
    for (std::size_t i = 0; i < std::size(spots); ++i) {
        CqvColor c;
        c.red = static_cast<unsigned char>(40 + 40 * i);
        c.green = static_cast<unsigned char>(250 - 35 * i);
        c.blue = static_cast<unsigned char>(i % 2 ? 200 : 30);
        colours.push_back(c);
        // Each spot is a block of 7 by 7 pixels, which leaves room for the rounding and resampling
        // on the way to the face. The column is taken modulo the width, as the panorama closes on
        // itself; the rows need no such step, since they stay between 7 and 121.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                image[spots[i].y + dy][(spots[i].x + dx + W) % W] = c;
    }
    TempFolder folder;
    Document doc;
    doc.Db().SetName(CqvString(folder / "project.qvi"));
    CqvPNGSaver saver;
    ASSERT_TRUE(saver.Save(image, CqvString(folder / "spots.png")));
    auto* panorama = new CqvShot;
    ASSERT_TRUE(panorama->SetImage(CqvString(folder / "spots.png"), CqvShot::kSpherical));
    panorama->CreateCameraFrames();
    CqvCameraParameters p;
    p.m_rotation = kCubeRotation;
    panorama->GetCamera().SetParameters(p, -1);
    panorama->SetName(CqvString("spots"));
    doc.Db().AddShot(panorama, true);
    // The walk is called directly, without a save and a load. It finds the folder for the faces
    // through the database name set above.
    doc.scene.ProcessLoadedShots(false);
    const std::vector<CqvShot*> faces = Shots(doc);
    ASSERT_EQ(faces.size(), 6u);

    for (std::size_t i = 0; i < std::size(spots); ++i) {
        SCOPED_TRACE(i);
        // The spot's direction in the panorama camera (x right, y down, z
        // ahead), then in the world.
        const double a = (spots[i].x - W / 8.0) / R;
        const double e = (spots[i].y - H / 2.0) / R;
        const double d[3] = {std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)};
        double X[3];
        // The rows of a rotation are the camera's axes in the world, so going from camera to world
        // takes the transpose, and the index runs down the columns. The camera position is left
        // out because a direction does not depend on it.
        for (int c = 0; c < 3; ++c)
            X[c] = kCubeRotation[c] * d[0] + kCubeRotation[3 + c] * d[1] + kCubeRotation[6 + c] * d[2];
        int seen = 0;
        for (std::size_t k = 0; k < faces.size(); ++k) {
            CqvCameraParameters f;
            ASSERT_TRUE(faces[k]->GetCamera().GetParameters(f, -1));
            double cam[3];
            // The way back, from world to face camera, uses the rotation as it stands. If a face
            // had a wrong rotation, the spot would land on another place than the one its image
            // shows.
            for (int r = 0; r < 3; ++r)
                cam[r] = f.m_rotation[3 * r] * X[0] + f.m_rotation[3 * r + 1] * X[1] +
                         f.m_rotation[3 * r + 2] * X[2];
            // A direction behind the camera would project to a mirrored point, and one in the
            // image plane would divide by zero.
            if (cam[2] <= 0)
                continue;
            // Spot 0 falls on the front face about 10 columns and 5 rows from the principal point:
            // with a focal length of 40, 40 * tan(0.245) = 10.
            const double col = f.m_focal * cam[0] / cam[2] + f.m_principalX;
            const double row = f.m_focal * cam[1] / cam[2] + f.m_principalY;
            // A point within two pixels of the border is skipped, where rounding or resampling
            // could mix in pixels from beyond the face.
            if (col < 2 || row < 2 || col > faces[k]->GetImageWidth() - 3 ||
                row > faces[k]->GetImageHeight() - 3)
                continue;
            ++seen;
            const auto* face = dynamic_cast<const CqvImageT<CqvColor>*>(faces[k]->GetImage(-1));
            ASSERT_NE(face, nullptr);
            // The call takes the column first, while the indexing that painted the spots takes the
            // row first.
            const CqvColor got =
                (*face)(static_cast<int>(std::lround(col)), static_cast<int>(std::lround(row)));
            EXPECT_NEAR(got.red, colours[i].red, 12) << "face " << k << " at " << col << ", " << row;
            EXPECT_NEAR(got.green, colours[i].green, 12) << "face " << k;
            EXPECT_NEAR(got.blue, colours[i].blue, 12) << "face " << k;
        }
        // Without this count, a spot that was skipped in each face would pass unchecked.
        EXPECT_GE(seen, 1);
    }
}

} // namespace
