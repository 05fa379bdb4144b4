// Photographs that moved since the project was saved: the user is asked for
// them, and the answer may move a sequence, name the faces of a cube or give
// a panorama of the shot's own projection.
#include "MainKernelSupport.h"

#include "database/shots/CqvShot.h"
#include "kernel/notices/CqvShotCheckFileHandler.h"

#include <filesystem>

using namespace mktest;

namespace {

using Events = std::vector<Shell::Event>;

// The shot gets a type and a frame range but no image, so an image path found on it later in a
// test was put there by the handler. A cube is made with frames 0 to 5, one for each face.
std::unique_ptr<CqvShot> MakeShot(int type, int first, int last) {
    auto shot = std::make_unique<CqvShot>();
    shot->SetType(type);
    shot->SetFrameRange(first, last, 1);
    return shot;
}

} // namespace

TEST(ShotRelocation, AProjectWhosePhotographMovedLoadsWithTheUsersFileAndIsModified) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "saved");
    std::filesystem::create_directory(folder.Path() / "moved");
    const std::string photo = folder / "saved/photo.png";
    ASSERT_TRUE(WriteImage(photo, 64, 32));
    const std::string project = folder / "saved/p.qvi";
    {
        // This document lives only inside the block. It is gone before the photograph is renamed,
        // so both loads below work from the saved project alone.
        Document doc;
        CqvShot* shot = doc.CreateShot();
        ASSERT_TRUE(shot->SetImage(CqvString(photo), CqvShot::kPlane));
        shot->CreateCameraFrames();
        doc.GetDatabase()->AddShot(shot, true);
        ASSERT_TRUE(doc.SaveDocumentAs(CqvString(project)));
    }
    // The file keeps its name and contents and only changes folder, so the path known when the
    // project was saved no longer leads to it.
    std::filesystem::rename(photo, folder / "moved/photo.png");

    // Cancelled: the project cannot be opened.
    {
        Document doc;
        // No chosenFile is set on this shell, and that is how a user who cancels the question is
        // played. The failed load must then leave no shots and no document name behind.
        Shell shell;
        EXPECT_FALSE(doc.LoadDocument(CqvString(project)));
        EXPECT_EQ(shell.asked, std::vector<std::string>{"photo.png"});
        EXPECT_EQ(shell.prompts,
                  std::vector<std::string>{"Error during file load. Reverting to an empty document."});
        EXPECT_EQ(doc.GetDatabase()->GetShotIterator().GetCount(), 0);
        EXPECT_TRUE(doc.GetDocumentName().IsEmpty());
    }
    // Given: it loads, and the document is modified since its photograph moved.
    Document doc;
    Shell shell;
    shell.chosenFile = folder / "moved/photo.png";
    ASSERT_TRUE(doc.LoadDocument(CqvString(project)));
    EXPECT_EQ(shell.asked, std::vector<std::string>{"photo.png"});
    EXPECT_TRUE(shell.prompts.empty());
    // The exact count matters: a shot announced twice, once before and once after its file was
    // found, would fail here.
    EXPECT_EQ(std::count(shell.events.begin(), shell.events.end(), kShotLoaded), 1);
    EXPECT_TRUE(doc.GetDatabase()->IsModified());
    ASSERT_EQ(doc.GetDatabase()->GetShotIterator().GetCount(), 1);
    CqvShot* shot = doc.GetDatabase()->GetShotIterator().GetCurrent();
    EXPECT_EQ(shot->GetImagePath(), CqvString(shell.chosenFile));
    EXPECT_EQ(shot->GetImageWidth(), 64);
    EXPECT_EQ(shot->GetConversionCode(), CqvShot::kDefaultConversionCode);
}

TEST(ShotRelocation, TheChosenFileDecidesThePatternAndTheProjection) {
    TempFolder folder;
    for (const char* face : {"f", "b", "l", "r", "u", "d"})
        ASSERT_TRUE(WriteImage(folder / (std::string("room_") + face + ".png"), 16, 16));
    std::filesystem::create_directory(folder.Path() / "six");
    std::filesystem::create_directory(folder.Path() / "five");
    // Folder "six" gets images 1 to 6, while "five" lacks number 5. All are 40 x 20, so any of
    // them looked at alone has the 2:1 shape of a spherical panorama.
    for (int n = 1; n <= 6; ++n) {
        ASSERT_TRUE(WriteImage(folder / ("six/hall " + std::to_string(n) + ".png"), 40, 20));
        if (n != 5) {
            ASSERT_TRUE(WriteImage(folder / ("five/hall " + std::to_string(n) + ".png"), 40, 20));
        }
    }
    ASSERT_TRUE(WriteImage(folder / "pano.png", 4000, 2000));

    struct Case {
        const char* what;
        int type;
        int last;
        std::string chosen;
        // The expected result of ResolveMissingFile, where true means that the chosen file was
        // refused.
        bool stillMissing;
        std::string path; // the shot's image path when taken
    };
    // The letter case picks "room_F.png" though the file was written as "room_f.png", and the
    // expected pattern has the lower-case letters. Both patterns list the faces in one fixed
    // order, not in the order of writing or counting: 1, 4, 3, 2, 5, 6 stand where f, l, b, r, u,
    // d stand.
    const Case cases[] = {
        {"letter faces", CqvShot::kCube, 5, folder / "room_F.png", false, folder / "room_[flbrud].png"},
        {"numbered faces", CqvShot::kCube, 5, folder / "six/hall 3.png", false,
         folder / "six/hall [143256].png"},
        // With one face missing the chosen image is looked at instead: 2:1 is spherical.
        {"five of six faces, cube", CqvShot::kCube, 5, folder / "five/hall 3.png", true, ""},
        {"five of six faces, spherical", CqvShot::kSpherical, 0, folder / "five/hall 3.png", false,
         folder / "five/hall 3.png"},
        {"six faces for a spherical shot", CqvShot::kSpherical, 0, folder / "six/hall 3.png", true, ""},
        {"4000 x 2000, spherical", CqvShot::kSpherical, 0, folder / "pano.png", false, folder / "pano.png"},
        {"4000 x 2000, cylindrical", CqvShot::kCylindrical, 0, folder / "pano.png", true, ""},
        {"letter faces for a cylindrical shot", CqvShot::kCylindrical, 0, folder / "room_F.png", true, ""},
        {"a shot of no type", CqvShot::kNoType, 0, folder / "pano.png", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new shot and handler for each case keep a path taken in one case from showing up in
        // the next.
        std::unique_ptr<CqvShot> shot = MakeShot(c.type, 0, c.last);
        CqvShotCheckFileHandler handler(shot.get());
        Shell shell;
        shell.chosenFile = c.chosen;
        CqvString name("lost.png");
        EXPECT_EQ(handler.ResolveMissingFile(name), c.stillMissing);
        // One question is expected whatever the answer: a refused file does not lead to a second
        // one.
        EXPECT_EQ(shell.asked.size(), 1u);
        if (!c.stillMissing) {
            EXPECT_EQ(shot->GetImagePath(), CqvString(c.path));
            EXPECT_NE(shot->GetImage(-1), nullptr);
        }
    }
}

TEST(ShotRelocation, AMovedSequenceKeepsItsPatternInTheChosenFolder) {
    TempFolder folder;
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(WriteImage(folder / ("walk" + std::to_string(n) + ".png"), 8, 8));
    std::unique_ptr<CqvShot> shot = MakeShot(CqvShot::kPlane, 1, 3);
    CqvShotCheckFileHandler handler(shot.get());
    Shell shell;
    // The user points at the second frame, yet the shot must end with "walk#.png" in that folder
    // rather than "walk2.png". The range 1 to 3 makes "walk1.png" the name to ask for.
    shell.chosenFile = folder / "walk2.png";
    CqvString name("walk#.png");
    EXPECT_FALSE(handler.ResolveMissingFile(name));
    EXPECT_EQ(shell.asked, std::vector<std::string>{"walk1.png"}); // the first frame's name
    EXPECT_EQ(shot->GetImagePath(), CqvString(folder / "walk#.png"));
}

TEST(ShotRelocation, AnEmptyNameStaysMissingWithoutAsking) {
    std::unique_ptr<CqvShot> shot = MakeShot(CqvShot::kPlane, 0, 0);
    CqvShotCheckFileHandler handler(shot.get());
    Shell shell;
    // With an answer ready, a question would show up as an event, so the result cannot be mistaken
    // for that of a cancelled one.
    shell.chosenFile = "/anything.png";
    CqvString name;
    EXPECT_TRUE(handler.ResolveMissingFile(name));
    EXPECT_TRUE(shell.events.empty());
}
