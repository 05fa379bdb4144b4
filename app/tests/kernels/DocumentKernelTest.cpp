/*
 * Builds whole document kernels and checks how their sub-kernels are joined, then runs saving,
 * loading, emptying and image handling through them. Two recording classes sit between the kernel
 * and the real implementations: they note what they are handed and pass the call on. The
 * preferences kernel is created first and given to the document by pointer, and one preferences
 * kernel can serve several documents in turn. A test that installs its own project layer puts the
 * real one back before it ends, because the document outlives the local recorder.
 */
#include "AppKernelSupport.h"

#include "kernel/data/CqvProjectFiles_Itf.h"
#include "kernel/data/CqvTextureFolderRecord.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgMaterialMgr.h"
#include "scene/files/CsgProjectFiles.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using apptest::Document;
using apptest::Shell;
using apptest::TempFolder;
using apptest::WriteImage;

// The caller's cast picks one sub-kernel of the document; from there the conversion to its server
// part is unambiguous.
CqvDataServerPart* PartOf(CqvSubKernel& kernel) {
    return &kernel;
}

// One block of ids: the part that must serve it and its three ranges (a last
// below its first: none).
struct Block {
    const char* name;
    CqvDataServerPart* part;
    // Pairs that enclose the ranges below without belonging to them: commands in 0 and 1, values
    // in 2 and 3, actions in 4 and 5. For the shots, commands 4000001 to 4000006 lie between
    // 4000000 and 4000007.
    std::int32_t bounds[6];
    // Both ends are included. An absent range is written 0 to -1, so its loop runs zero times.
    std::int32_t commandFirst, commandLast, valueFirst, valueLast, actionFirst, actionLast;
};

TEST(DocumentKernel, EveryIdOfEveryBlockIsServedByItsPartAndNoBound) {
    CqvPreferencesKernel preferences;
    CtfkKernel kernel(&preferences);
    const Block blocks[] = {
        {"main",
         PartOf(static_cast<CqvKernel&>(kernel)),
         {1000000, 1000001, 1000002, 1000008, 1000009, 1000014},
         0,
         -1,
         1000003,
         1000007,
         1000010,
         1000013},
        {"preferences",
         PartOf(preferences),
         {2000000, 2000008, 2000009, 2000134, 2000135, 2000142},
         2000001,
         2000007,
         2000010,
         2000133,
         2000136,
         2000141},
        {"progress",
         PartOf(static_cast<CqvProgressKernel&>(kernel)),
         {3000000, 3000001, 3000002, 3000012, 3000013, 3000014},
         0,
         -1,
         3000003,
         3000011,
         0,
         -1},
        {"shots",
         PartOf(static_cast<CshotKernel&>(kernel)),
         {4000000, 4000007, 4000008, 4000073, 4000074, 4000086},
         4000001,
         4000006,
         4000009,
         4000072,
         4000075,
         4000085},
        {"application",
         PartOf(static_cast<CtfkTessaformKernel&>(kernel)),
         {8000000, 8000001, 8000002, 8000054, 8000055, 8000074},
         0,
         -1,
         8000003,
         8000053,
         8000056,
         8000073},
        {"scene",
         PartOf(static_cast<CsgKernel&>(kernel)),
         {15000000, 15000002, 14999999, 15000597, 15000598, 15000599},
         15000001,
         15000001,
         15000000,
         15000596,
         0,
         -1},
        {"import and export",
         PartOf(static_cast<CqvIOKernel&>(kernel)),
         {18000000, 18000001, 18000002, 18000018, 18000019, 18000020},
         0,
         -1,
         18000003,
         18000017,
         0,
         -1},
        {"locators",
         PartOf(static_cast<CqvLocatorKernel&>(kernel)),
         {21000000, 21000001, 21000002, 21000020, 21000021, 21000022},
         0,
         -1,
         21000003,
         21000019,
         0,
         -1},
    };
    const CqvDataServer& server = kernel;
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.name);
        for (std::int32_t id = b.commandFirst; id <= b.commandLast; ++id)
            EXPECT_EQ(server.FindCommandPart(id), b.part) << id;
        for (std::int32_t id = b.valueFirst; id <= b.valueLast; ++id) {
            // Starts at a value that is neither kind expected here, so a lookup that leaves it
            // unset fails the comparison.
            int kind = -1;
            EXPECT_EQ(server.FindPart(id, &kind), b.part) << id;
            EXPECT_EQ(kind, CqvDataServer::kValueId) << id;
        }
        for (std::int32_t id = b.actionFirst; id <= b.actionLast; ++id) {
            int kind = -1;
            EXPECT_EQ(server.FindPart(id, &kind), b.part) << id;
            EXPECT_EQ(kind, CqvDataServer::kActionId) << id;
        }
        // No bound is an id of its range's kind.
        EXPECT_EQ(server.FindCommandPart(b.bounds[0]), nullptr);
        // Commands have a lookup of their own, so a bound counts for its own kind alone. In the
        // scene block 15000000 is a bound of the commands and also the first value, and 15000001
        // is both a command and a value.
        EXPECT_EQ(server.FindCommandPart(b.bounds[1]), nullptr);
        // Values and actions share FindPart, so their four bounds are checked together.
        for (int i = 2; i < 6; ++i)
            EXPECT_EQ(server.FindPart(b.bounds[i]), nullptr) << b.bounds[i];
    }
    // A request reaches its part through the document's server: the
    // preferences file path from the application-wide kernel.
    EXPECT_FALSE(kernel.AskValue(CqvPreferencesKernel::kFilePathId, -1).IsUnserved());
    // One past the scene's last value: with no part to take it, the request comes back unserved.
    EXPECT_TRUE(kernel.AskValue(15000597, -1).IsUnserved());
}

// Notes what the document had registered when the preferences kernel was attached.
class RecordingPreferencesKernel : public CqvPreferencesKernel {
public:
    // Looks at the server before calling the base class, so it sees the document as it stood when
    // this kernel's turn came.
    void Attach(CqvKernel* mainKernel, CqvDataServer* dataServer,
                CqvPreferencesKernel* preferences) override {
        // The first value id of each of the seven other blocks; a hit means that this sub-kernel
        // was registered earlier.
        for (std::int32_t id : {1000003, 3000003, 4000009, 8000003, 15000000, 18000003, 21000003})
            registeredBefore += dataServer->FindPart(id) != nullptr ? 1 : 0;
        handlerBefore = mainKernel->GetActionManager().GetHandler();
        ++attaches;
        CqvPreferencesKernel::Attach(mainKernel, dataServer, preferences);
    }
    int registeredBefore = 0;
    CqvActionHandler* handlerBefore = nullptr;
    int attaches = 0;
};

TEST(DocumentKernel, BuildsInOrderWithItsHistoryDepthAndFrame) {
    // Declared before the document, so it outlives the kernel that keeps a pointer to it.
    RecordingPreferencesKernel preferences;
    CtfkKernel kernel(&preferences);
    // The preferences kernel first, after the actions found their handler.
    EXPECT_EQ(preferences.attaches, 1);
    // Zero of seven: no other sub-kernel had registered its values yet.
    EXPECT_EQ(preferences.registeredBefore, 0);
    EXPECT_EQ(preferences.handlerBefore, static_cast<CqvActionHandler*>(&kernel));
    EXPECT_EQ(preferences.GetDataServer(), static_cast<CqvDataServer*>(&kernel));
    EXPECT_EQ(preferences.GetMainKernel(), static_cast<CqvKernel*>(&kernel));

    EXPECT_EQ(kernel.GetUndoLimit(), 100u);
    // The qualified name is needed because several sub-kernels offer GetDatabase.
    EXPECT_EQ(kernel.CqvKernel::GetDatabase()->GetCurrentFrame(), 0);
    EXPECT_NE(kernel.GetProjectFiles(), nullptr);

    // The links between the sub-kernels.
    CtfkTessaformKernel& app = kernel;
    EXPECT_EQ(app.GetShotKernel(), static_cast<CshotKernel*>(&kernel));
    EXPECT_EQ(app.GetSceneKernel(), static_cast<CsgKernel*>(&kernel));
    EXPECT_EQ(app.GetLocatorKernel(), static_cast<CqvLocatorKernel*>(&kernel));
    // The link between scene and locators is checked from both ends, here and in the next line.
    EXPECT_EQ(kernel.CsgKernel::GetLocatorKernel(), static_cast<CqvLocatorKernel*>(&kernel));
    EXPECT_EQ(kernel.CqvLocatorKernel::GetSceneKernel(), static_cast<CsgKernel*>(&kernel));
    // Every sub-kernel works on the one database.
    EXPECT_EQ(kernel.CshotKernel::GetDatabase(), kernel.CqvKernel::GetDatabase());
    EXPECT_EQ(kernel.CtfkTessaformKernel::GetDatabase(), kernel.CqvKernel::GetDatabase());
}

TEST(DocumentKernel, ProgressQuestionsReachTheProgressKernel) {
    CqvPreferencesKernel preferences;
    CtfkKernel kernel(&preferences);
    Shell shell;
    // The work is started on the progress kernel and advanced through this interface. The count of
    // 4 read from the document shows that both are the same object.
    CqvComputationProgress_Itf& progress = kernel;
    EXPECT_TRUE(progress.IsContinuing());
    kernel.CqvProgressKernel::Start(10, 10, false);
    progress.Advance(4);
    EXPECT_EQ(kernel.GetInnerDone(), 4);
    // The first question was answered yes with the shell untouched; with a count of 0 the next one
    // is answered no.
    shell.cancelAfter = 0;
    EXPECT_FALSE(progress.IsContinuing());
}

// The project layer of the program, which notes the database's material
// manager at each read and write and can fail a write.
class RecordingProjectFiles : public CqvProjectFiles_Itf {
public:
    // The manager is noted before the failure switch is looked at. With failSave set, the && stops
    // there and the real save does not run, so nothing is written.
    bool SaveProject(CqvDatabase& database, const CqvString& path, int textureFormat, int flags,
                     bool keepTexturePaths, const CqvString& textureFolderBase) override {
        managers.push_back(database.GetMaterialMgr());
        return !failSave &&
               real().SaveProject(database, path, textureFormat, flags, keepTexturePaths, textureFolderBase);
    }
    bool LoadProject(CqvDatabase& database, const CqvString& path, int loadMask,
                     CsgGroup* targetGroup) override {
        managers.push_back(database.GetMaterialMgr());
        return real().LoadProject(database, path, loadMask, targetGroup);
    }
    // Resolving references and collecting texture names are passed on without a record.
    bool ResolveReferencedFile(CqvDatabase& database, CqvCheckFileHandler& handler,
                               const CqvString& currentProjectPath, const CqvString& recordedProjectPath,
                               const CqvString& reference) override {
        return real().ResolveReferencedFile(database, handler, currentProjectPath, recordedProjectPath,
                                            reference);
    }
    void CollectTextureFileNames(CqvDatabase& database, std::set<CqvString>& names) override {
        real().CollectTextureFileNames(database, names);
    }

    // One entry for each save or load, in call order.
    std::vector<CsgMaterialMgr*> managers;
    bool failSave = false;

private:
    static CsgProjectFiles& real() { return CsgProjectFiles::GetInstance(); }
};

TEST(DocumentKernel, LoadAndSaveUseTheScenesMaterialManagerAndReArmTheCalibrationMessage) {
    TempFolder folder;
    Document doc;
    RecordingProjectFiles files;
    doc.kernel.SetProjectFiles(&files);
    // The document's scene is itself the material manager, so later checks compare against its
    // address.
    CsgMaterialMgr* manager = &doc.scene;
    EXPECT_EQ(doc.Db().GetMaterialMgr(), manager);

    // The scene kernel's scene alone: the database learns of it at the save.
    doc.Db().SetMaterialMgr(nullptr);
    doc.kernel.SetDocumentName(CqvString(folder / "p.qvi"));
    ASSERT_TRUE(doc.kernel.SaveDocument());
    // Cleared a second time, so that the load has to set the manager itself and cannot pass on
    // what the save left behind.
    doc.Db().SetMaterialMgr(nullptr);

    // Puts the pending flag, the recalibration flag and the workflow step at values that the load
    // must change; otherwise the checks after it would prove nothing.
    doc.kernel.ClearFirstCalibrationPending();
    doc.kernel.SetNeedsRecalibration(false);
    doc.App().SetWorkflowStep(3);
    doc.widgets.notices.clear();
    ASSERT_TRUE(doc.kernel.LoadDocument(CqvString(folder / "p.qvi")));
    EXPECT_EQ(files.managers, (std::vector<CsgMaterialMgr*>{manager, manager}));
    EXPECT_TRUE(doc.kernel.IsFirstCalibrationPending());
    // The scene kernel knows of the loaded document, and so do its views.
    EXPECT_TRUE(doc.kernel.NeedsRecalibration());
    const auto notices = doc.Notices();
    // This is the last value id of the scene block. The test looks for it among the notices, since
    // a load may announce others too.
    EXPECT_NE(std::find(notices.begin(), notices.end(), 15000596), notices.end());
    EXPECT_EQ(doc.App().GetWorkflowStep(), 1);

    // Emptying must re-arm the message and return to step 1 on its own, so both are moved away
    // again first.
    doc.kernel.ClearFirstCalibrationPending();
    doc.App().SetWorkflowStep(5);
    doc.kernel.EmptyDocument();
    EXPECT_TRUE(doc.kernel.IsFirstCalibrationPending());
    EXPECT_EQ(doc.App().GetWorkflowStep(), 1);
    // The recorder was declared after the document and is destroyed before it, so the document
    // must not keep pointing at it.
    doc.kernel.SetProjectFiles(&CsgProjectFiles::GetInstance());
}

TEST(DocumentKernel, AFailedSaveKeepsTheTextureFolder) {
    TempFolder folder;
    Document doc;
    Shell shell;
    RecordingProjectFiles files;
    doc.kernel.SetProjectFiles(&files);
    doc.kernel.SetDocumentName(CqvString(folder / "p.qvi"));
    // The texture folder takes its name from the project file: p.qvi goes with p_TX.
    std::filesystem::create_directory(folder.Path() / "p_TX");
    const std::string stale = folder / "p_TX/old.png";
    apptest::WriteText(stale, "texture of the last good save");
    // Lists old.png as an image written by a save. That record is what lets a later save remove
    // it.
    ASSERT_TRUE(CqvTextureFolderRecord::Record(folder / "p_TX", {"old.png"}));

    files.failSave = true;
    EXPECT_FALSE(doc.kernel.SaveDocument());
    // Clearing old textures must wait until the project is written. Done earlier, a failed save
    // would cost the last good project its images.
    EXPECT_TRUE(std::filesystem::exists(stale));

    // A save that worked clears what no texture uses of the images that
    // saves wrote.
    files.failSave = false;
    EXPECT_TRUE(doc.kernel.SaveDocument());
    EXPECT_FALSE(std::filesystem::exists(stale));
    doc.kernel.SetProjectFiles(&CsgProjectFiles::GetInstance());
}

TEST(DocumentKernel, InstallsTheTextureCommandsAndEmptyingDeletesTheirFiles) {
    TempFolder folder;
    Document doc;
    ASSERT_NE(doc.kernel.GetTextureCommands(), nullptr);
    // Sends the image files below the test's own folder, where the paths checked later can be
    // predicted.
    doc.preferences.GetPreferences().SetTmpDir(CqvString(folder.Path().string()));

    auto* texture = new CsgFileTexture();
    // The image exists in memory alone, so the texture's path is given by the save below.
    texture->SetImage(new CsgFileTexture::Image(4, 4, true));
    auto* material = new CsgTexturableColorMaterial();
    material->SetName("Wall_TX");
    material->SetTexture(texture);
    doc.kernel.InsertEntity(texture, false, false, -1);
    doc.kernel.InsertEntity(material, false, false, -1);
    ASSERT_TRUE(doc.kernel.SaveTextureImage(material));
    // Copied into a string before the document is emptied, because the path is still needed after
    // that.
    const std::string written = texture->GetPath().ToCharString();
    ASSERT_TRUE(std::filesystem::exists(written));
    // Two steps up from the file is the temporary folder, so the image lies in a folder of its own
    // one level below it.
    EXPECT_EQ(std::filesystem::path(written).parent_path().parent_path(), folder.Path());
    // A file of the user beside the kernel's folder is never touched.
    const std::string mine = folder / "Wall_TX.png";
    // Has the material's name and lies directly in the temporary folder. A cleanup that went by
    // names or swept that whole folder would remove it.
    apptest::WriteText(mine, "not the document's");

    doc.kernel.EmptyDocument();
    EXPECT_FALSE(std::filesystem::exists(written));
    EXPECT_TRUE(std::filesystem::exists(mine));
}

TEST(DocumentKernel, ShotsOfTheDocumentLoadAsEightBitColour) {
    TempFolder folder;
    ASSERT_TRUE(WriteImage(folder / "a.png", 40, 30));
    Document doc;
    // The test takes ownership of the new shot, which is not put into the database.
    std::unique_ptr<CqvShot> created(doc.kernel.CreateShot());
    EXPECT_EQ(created->GetConversionCode(), 1);
    EXPECT_EQ(created->GetOverlayConversionCode(), 1);
    // A null shot must be accepted; getting past this line is the whole check.
    doc.kernel.SetShotConversionCodes(nullptr);

    // A photograph's shot keeps its own overlay code.
    const std::int32_t id = doc.App().LoadImageAsShot(
        CqvString(folder / "a.png"), 0, nullptr, doc.App().GetCameraDeviceForNewShot(), CqvString(), 50.0);
    ASSERT_NE(id, -1);
    EXPECT_EQ(doc.Db().GetShot(id)->GetConversionCode(), 1);
    // Here the overlay code is 2, while a shot straight from CreateShot has 1. The conversion code
    // is 1 in both.
    EXPECT_EQ(doc.Db().GetShot(id)->GetOverlayConversionCode(), 2);

    // And so do the shots of a project read back.
    doc.kernel.SetDocumentName(CqvString(folder / "p.qvi"));
    ASSERT_TRUE(doc.kernel.SaveDocument());
    Document other;
    ASSERT_TRUE(other.kernel.LoadDocument(CqvString(folder / "p.qvi")));
    auto shots = other.Db().GetShotIterator();
    // Stops before GetCurrent if no shot was read back.
    ASSERT_FALSE(shots.IsDone());
    EXPECT_EQ(shots.GetCurrent()->GetConversionCode(), 1);
}

TEST(DocumentKernel, ThePreferencesKernelNeverOutlivesItsDocumentAttached) {
    CqvPreferencesKernel preferences;
    RecordingWidgetServer widgets;
    auto first = std::make_unique<CtfkKernel>(&preferences);
    auto second = std::make_unique<CtfkKernel>(&preferences);
    // Attaching to the second document replaces the first, so the preferences kernel knows one
    // document at a time.
    EXPECT_EQ(preferences.GetDataServer(), static_cast<CqvDataServer*>(second.get()));

    // The document attached last goes: the kernel keeps nothing of it.
    second.reset();
    EXPECT_EQ(preferences.GetDataServer(), nullptr);
    EXPECT_EQ(preferences.GetMainKernel(), nullptr);
    // With no document attached, the notice has nowhere to go and must simply return.
    preferences.NotifyDataChanged(CqvPreferencesKernel::kFilePathId, 31);

    // Another document goes: the one attached stays.
    second = std::make_unique<CtfkKernel>(&preferences);
    widgets.SetDataServer(second.get());
    // The preferences kernel must let go only if the document being destroyed is the attached one.
    // Detaching regardless would cut off the second document here.
    first.reset();
    EXPECT_EQ(preferences.GetDataServer(), static_cast<CqvDataServer*>(second.get()));
    preferences.NotifyDataChanged(CqvPreferencesKernel::kFilePathId, 31);
    // Exactly one notice arrives, which shows that the link to the second document still works and
    // that the earlier notice was not kept back for it.
    ASSERT_EQ(widgets.notices.size(), 1u);
    EXPECT_EQ(std::get<1>(widgets.notices[0]), CqvPreferencesKernel::kFilePathId);
    // The second document is destroyed before the widget server, so the server's pointer to it is
    // dropped first.
    widgets.SetDataServer(nullptr);
}

} // namespace
