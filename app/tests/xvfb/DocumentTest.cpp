// The document: Save's ".qvi" rule with the overwrite question, the title,
// a failed open, the save-changes question, save and reopen, a save whose
// folder went, the recent files, and a reset that deletes nothing outside
// the texture folder.
#include "ShellTestSupport.h"

#include <QDialog>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "app/messages/tfMessages.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgWorldSpace.h"

using namespace shelltest;

namespace {

// The project file without its own path, which differs from copy to copy.
std::string WithoutPath(std::string text) {
    const std::size_t at = text.find(" path=\"");
    if (at != std::string::npos)
        text.erase(at, text.find('"', at + 7) + 1 - at);
    return text;
}

TEST_F(ShellTest, SaveMakesTheExtensionQviAndTitlesTheWindowWithTheFileName) {
    ASSERT_TRUE(Start());
    struct Case {
        std::string chosen, written;
    } cases[] = {
        {"house.txt", "house.qvi"},
        {"scene.qvml", "scene.qvi"},
        {"house.QVI", "house.QVI"},
        {"plain", "plain.qvi"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Doc().DoSave(CqvString((home + "/" + c.chosen).c_str()))) << c.chosen;
        EXPECT_TRUE(fs::exists(home + "/" + c.written)) << c.chosen;
        EXPECT_EQ(Title(), c.written + " - Quarvel Tessaform");
        EXPECT_EQ(std::string(Doc().GetPathName().ToCharString()), home + "/" + c.written);
    }
    EXPECT_FALSE(fs::exists(home + "/house.txt"));
    // Nothing was asked: no rebuilt name existed before.
    EXPECT_TRUE(prompter.texts.empty());
    // The recent files, newest first, four at most.
    const std::vector<CqvString> recent = app->GetRecentFiles();
    ASSERT_EQ(recent.size(), 4u);
    EXPECT_EQ(std::string(recent[0].ToCharString()), home + "/plain.qvi");
    EXPECT_EQ(std::string(recent[3].ToCharString()), home + "/house.qvi");
}

TEST_F(ShellTest, ARebuiltNameThatExistsIsAskedAboutAndNoSavesNothing) {
    ASSERT_TRUE(Start());
    const std::string existing = home + "/house.qvi";
    WriteFile(existing, "the user's own project");
    AddCube();

    prompter.answers = {4}; // No
    EXPECT_FALSE(Doc().DoSave(CqvString((home + "/house.qvml").c_str())));
    ASSERT_EQ(prompter.texts.size(), 1u);
    EXPECT_EQ(prompter.texts[0], "house.qvi exists. Do you want to overwrite?");
    EXPECT_EQ(prompter.sets[0], 2); // Yes and No
    EXPECT_EQ(ReadFile(existing), "the user's own project");
    EXPECT_FALSE(fs::exists(home + "/house.qvml"));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Title(), "Untitled - Quarvel Tessaform");

    prompter.answers = {3}; // Yes
    EXPECT_TRUE(Doc().DoSave(CqvString((home + "/house.qvml").c_str())));
    EXPECT_NE(ReadFile(existing).find("<QVML"), std::string::npos);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Title(), "house.qvi - Quarvel Tessaform");
}

TEST_F(ShellTest, SaveThenReopenGivesTheSameProject) {
    ASSERT_TRUE(Start());
    AddCube();
    const std::string first = home + "/first.qvi", second = home + "/second.qvi";
    ASSERT_TRUE(Doc().DoSave(CqvString(first.c_str())));
    ASSERT_TRUE(app->OnFileNew());
    EXPECT_EQ(Title(), "Untitled - Quarvel Tessaform");
    ASSERT_TRUE(app->OpenDocumentFile(CqvString(first.c_str())));
    EXPECT_EQ(Title(), "first.qvi - Quarvel Tessaform");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().GetKernel().GetUndoCount(), 0);
    ASSERT_TRUE(Doc().DoSave(CqvString(second.c_str())));
    const std::string a = ReadFile(first), b = ReadFile(second);
    EXPECT_NE(a.find("<MESH"), std::string::npos) << a.substr(0, 400);
    EXPECT_EQ(WithoutPath(a), WithoutPath(b));
}

TEST_F(ShellTest, AFailedOpenLeavesAnEmptyUntitledDocumentWithoutHistory) {
    ASSERT_TRUE(Start());
    const int emptyCount = Db().GetEntityIterator().GetCount();
    const std::string good = home + "/good.qvi";
    AddCube();
    ASSERT_TRUE(Doc().DoSave(CqvString(good.c_str())));
    CsgMesh* mesh = AddCube();
    Doc().GetKernel().RenameElement(mesh->GetId(), CqvString("Box2"));
    ASSERT_GT(Doc().GetKernel().GetUndoCount(), 0);
    const std::string broken = home + "/broken.qvi";
    WriteFile(broken, "<QVML><MESH");

    prompter.answers = {4, 1}; // do not save the changes; then the kernel's load error
    EXPECT_FALSE(app->OpenDocumentFile(CqvString(broken.c_str())));
    ASSERT_FALSE(prompter.texts.empty());
    EXPECT_EQ(prompter.texts[0], "Save changes to " + good + "?");
    EXPECT_EQ(prompter.sets[0], 3); // Yes, No and Cancel
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().GetKernel().GetUndoCount(), 0);
    EXPECT_EQ(Title(), "Untitled - Quarvel Tessaform");
    EXPECT_TRUE(Doc().GetPathName().IsEmpty());
    EXPECT_EQ(Db().GetEntityIterator().GetCount(), emptyCount);
    // The project that was open is untouched.
    EXPECT_NE(ReadFile(good).find("<MESH"), std::string::npos);
}

TEST_F(ShellTest, TheSaveChangesQuestionCancelsOrSavesOrDiscards) {
    ASSERT_TRUE(Start());
    const std::string saved = home + "/kept.qvi";
    AddCube();
    // Cancel: nothing happens.
    prompter.answers = {2};
    EXPECT_FALSE(app->OnFileNew());
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(prompter.texts.back(), "Save changes to Untitled?");
    // Yes on an untitled document asks for a name; the dialog cancelled,
    // the document stays.
    prompter.answers = {3};
    // The file dialog is cancelled as soon as it shows, however long that takes.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(50);
    EXPECT_FALSE(app->OnFileNew());
    closer.stop();
    EXPECT_TRUE(Doc().IsModified());
    // Yes with a name saves, then empties.
    ASSERT_TRUE(Doc().DoSave(CqvString(saved.c_str())));
    AddCube();
    prompter.answers = {3};
    EXPECT_TRUE(app->OnFileNew());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Title(), "Untitled - Quarvel Tessaform");
    EXPECT_NE(ReadFile(saved).find("<MESH"), std::string::npos);
    // An unmodified document is not asked about.
    const std::size_t asked = prompter.texts.size();
    EXPECT_TRUE(app->OnFileNew());
    EXPECT_EQ(prompter.texts.size(), asked);
}

TEST_F(ShellTest, ASaveIntoAFolderThatVanishedSaysSoAndKeepsTheChanges) {
    ASSERT_TRUE(Start());
    const std::string folder = home + "/work";
    fs::create_directories(folder);
    ASSERT_TRUE(Doc().DoSave(CqvString((folder + "/house.qvi").c_str())));
    AddCube();
    fs::remove_all(folder);
    prompter.texts.clear();
    EXPECT_FALSE(Doc().DoFileSave());
    EXPECT_EQ(prompter.texts,
              std::vector<std::string>{
                  "house.qvi: The folder of this file does not exist. Please use another location."});
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Title(), "house.qvi - Quarvel Tessaform");
}

TEST_F(ShellTest, ADroppedLocalFileOpensLikeFileOpen) {
    ASSERT_TRUE(Start());
    const std::string project = home + "/dropped.qvi";
    AddCube();
    ASSERT_TRUE(Doc().DoSave(CqvString(project.c_str())));
    ASSERT_TRUE(app->OnFileNew());
    AddCube();

    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("https://example.invalid/remote.qvi")),
                  QUrl::fromLocalFile(QString::fromStdString(project))});
    prompter.answers = {4}; // the changes are not saved
    EXPECT_TRUE(Frame().DropData(&data));
    ASSERT_EQ(prompter.texts.size(), 1u);
    EXPECT_EQ(Title(), "dropped.qvi - Quarvel Tessaform");
    EXPECT_FALSE(Doc().IsModified());

    // Nothing local: nothing happens.
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.invalid/remote.qvi"))});
    EXPECT_FALSE(Frame().DropData(&remote));
    EXPECT_EQ(Title(), "dropped.qvi - Quarvel Tessaform");
}

TEST_F(ShellTest, ResetDeletesNoFileOutsideTheTextureFolder) {
    ASSERT_TRUE(Start());
    CtfkKernel& kernel = Doc().GetKernel();
    auto* texture = new CsgFileTexture;
    auto* image = new CsgFileTexture::Image(4, 2, true);
    *image = CqvColor(50, 20, 30);
    texture->SetImage(image);
    kernel.InsertEntity(texture, false, false, -1);
    auto* material = new CsgTexturableColorMaterial;
    material->SetTexture(texture);
    kernel.InsertEntity(material, false, false, -1);
    material->SetName(CqvString("../x"));
    ASSERT_TRUE(kernel.SaveTextureImage(material));
    const std::string ours = kernel.GetTextureFilePath(material).ToCharString();
    const fs::path folder = fs::path(ours).parent_path();
    ASSERT_TRUE(fs::exists(ours));
    // Where the material's name would lead outside the folder.
    const std::string outside = (folder / ".." / "x.png").lexically_normal().string();
    WriteFile(outside, "the user's picture");

    prompter.answers = {4};
    ASSERT_TRUE(app->OnFileNew());
    EXPECT_FALSE(fs::exists(ours));
    EXPECT_EQ(ReadFile(outside), "the user's picture");
}

TEST_F(ShellTest, NewLetsGoOfTheCoordinateSystemAndTheViewsStillPaint) {
    ASSERT_TRUE(Start());
    CtfkKernel& kernel = Doc().GetKernel();
    auto* space = new CsgWorldSpace;
    kernel.InsertEntity(space, false, false, -1);
    kernel.CsgKernel::SetWorldSpace(space);
    prompter.answers = {4}; // no saving, should it ask
    ASSERT_TRUE(app->OnFileNew());
    // The object went with the document: nothing may still point at it.
    EXPECT_EQ(kernel.CsgKernel::GetWorldSpace(), nullptr);
    Frame().Get3DView(0)->Redraw();
    QApplication::processEvents();
}

} // namespace
