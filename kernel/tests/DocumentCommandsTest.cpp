// The document commands of the main kernel: what each one publishes, in what
// order, and what a failure leaves behind.
#include "MainKernelSupport.h"

#include "database/shots/CqvCameraDevice.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvShot.h"
#include "foundation/files/PathUtils.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cctype>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

using namespace mktest;

namespace {

using Events = std::vector<Shell::Event>;

// Adds straight to the database, past the action manager: the document becomes modified but the
// undo count does not move. An undo count of 1 after a following rename is therefore the rename
// alone.
void AddDevice(Document& doc, const char* name) {
    auto* device = new CqvCameraDevice;
    device->SetName(name);
    device->SetImageSize(640, 480);
    doc.GetDatabase()->AddCameraDevice(device, true);
}

// Counts camera devices, locators and shots; materials and textures are not included.
int Count(CqvDatabase& db) {
    return db.GetCameraDeviceIterator().GetCount() + db.GetLocatorIterator().GetCount() +
           db.GetShotIterator().GetCount();
}

// A saved project with one camera device, its path in the folder.
std::string SavedProject(const TempFolder& folder) {
    // This document is gone when the function returns, so a test that loads the path gets its
    // contents from the file alone.
    Document doc;
    AddDevice(doc, "Body");
    const std::string path = folder / "house.qvi";
    // EXPECT and not ASSERT, because a fatal assertion returns void and cannot stand in a function
    // that returns a string.
    EXPECT_TRUE(doc.SaveDocumentAs(CqvString(path)));
    return path;
}

// Writes over a project already at the path, which lets a test replace a saved project with one
// that names no image.
void SaveEmptyProject(const std::string& path) {
    Document empty;
    EXPECT_TRUE(empty.SaveDocumentAs(CqvString(path)));
}

} // namespace

TEST(DocumentCommands, EmptyingPublishesBeforeEmptyNameEmptiedAndSelection) {
    Document doc;
    AddDevice(doc, "Body");
    doc.SetDocumentName("/somewhere/p.qvi");
    doc.RenameElement(doc.GetDatabase()->GetCameraDeviceIterator().GetCurrent()->GetId(), "Lens");
    // The one entry is the rename; neither adding the device nor setting the name is undoable.
    ASSERT_EQ(doc.GetUndoCount(), 1);
    // Created after the setup, so that it records the events of EmptyDocument alone.
    Shell shell;
    doc.EmptyDocument();
    // Before-empty comes first, while listeners can still look at the old contents, and the name
    // notice comes before the emptied one.
    EXPECT_EQ(shell.events, (Events{kBeforeEmpty, kNameChanged, kEmptied, kSelectionEmptied}));
    // The selection notice is sent even though nothing was selected, with both of its lists empty.
    EXPECT_TRUE(shell.selections.at(0).GetIdsBefore().empty());
    EXPECT_TRUE(shell.selections.at(0).GetIdsAfter().empty());
    EXPECT_EQ(Count(*doc.GetDatabase()), 0);
    EXPECT_TRUE(doc.GetDocumentName().IsEmpty());
    EXPECT_FALSE(doc.GetDatabase()->IsModified());
    EXPECT_EQ(doc.GetUndoCount(), 0);
}

TEST(DocumentCommands, LoadPublishesLoadedAndSelectionAndLeavesTheDocumentUnmodified) {
    TempFolder folder;
    const std::string path = SavedProject(folder);
    Document doc;
    Shell shell;
    ASSERT_TRUE(doc.LoadDocument(CqvString(path)));
    // Loading into a fresh document publishes no emptying notices. The name notice comes before
    // the loaded one, so a listener to the latter can already read the new name.
    EXPECT_EQ(shell.events, (Events{kNameChanged, kLoaded, kSelectionLoaded}));
    EXPECT_EQ(doc.GetDocumentName(), CqvString(path));
    EXPECT_FALSE(doc.GetDatabase()->IsModified());
    ASSERT_EQ(doc.GetDatabase()->GetCameraDeviceIterator().GetCount(), 1);
    EXPECT_EQ(doc.GetDatabase()->GetCameraDeviceIterator().GetCurrent()->GetName(), CqvString("Body"));
}

TEST(DocumentCommands, FailedLoadLeavesAnEmptyUntitledDocumentAndSaysSo) {
    TempFolder folder;
    const std::string broken = folder / "broken.qvi";
    // Cut off inside a tag, so parsing fails partway. The second path has no file at all, and both
    // must end the same way.
    WriteText(broken, "<?xml version=\"1.0\"?><QVML><PROJECT");
    for (const std::string& path : {broken, folder / "absent.qvi"}) {
        SCOPED_TRACE(path);
        Document doc;
        // Something to lose: without it the count of 0 below would prove nothing.
        AddDevice(doc, "Old");
        Shell shell;
        EXPECT_FALSE(doc.LoadDocument(CqvString(path)));
        // The first name notice is the load taking the new path. The next four are the same
        // sequence as EmptyDocument, whose name notice clears that path again. The prompt comes
        // last, when the document is already empty.
        EXPECT_EQ(shell.events, (Events{kNameChanged, kBeforeEmpty, kNameChanged, kEmptied, kSelectionEmptied,
                                        kPromptInformation}));
        EXPECT_EQ(shell.prompts,
                  std::vector<std::string>{"Error during file load. Reverting to an empty document."});
        EXPECT_EQ(Count(*doc.GetDatabase()), 0);
        EXPECT_TRUE(doc.GetDocumentName().IsEmpty());
        EXPECT_FALSE(doc.GetDatabase()->IsModified());
    }
}

// A refused value is named to the user after the usual message.
TEST(DocumentCommands, FailedLoadNamesTheRefusedValue) {
    TempFolder folder;
    const std::string path = folder / "nan.qvi";
    // Well-formed XML with a bad number, so the reader can tell which value it refused. The broken
    // and absent files of the test above get the first line of the message alone.
    WriteText(path, "<QVML v=\"1.2.2\"><L i=\"1\" n=\"a\"><P x=\"1\" y=\"nan\" z=\"0\"/></L></QVML>");
    Document doc;
    Shell shell;
    EXPECT_FALSE(doc.LoadDocument(CqvString(path)));
    EXPECT_EQ(shell.prompts, std::vector<std::string>{"Error during file load. Reverting to an empty document.\n"
                                                      "the value \"nan\" of \"y\" in \"P\" is not a finite "
                                                      "number"});
    EXPECT_EQ(Count(*doc.GetDatabase()), 0);
}

TEST(DocumentCommands, RevertAsksAndReloadsOnlyOnYes) {
    TempFolder folder;
    const std::string path = SavedProject(folder);
    // One answer to the question, with the result and the events it must lead to.
    struct Case {
        std::int32_t answer;
        bool reverted;
        Events events;
    };
    // A no ends after the question. A yes gives the question, then the four emptying notices, then
    // the three of a load, in that order.
    const Case cases[] = {
        {CqvMessagePromptNotifier::kNo, false, {kPromptQuestion}},
        {CqvMessagePromptNotifier::kYes,
         true,
         {kPromptQuestion, kBeforeEmpty, kNameChanged, kEmptied, kSelectionEmptied, kNameChanged, kLoaded,
          kSelectionLoaded}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Document doc;
        ASSERT_TRUE(doc.LoadDocument(CqvString(path)));
        // Makes the document modified, without which RevertToSaved asks nothing, and gives a
        // second device that tells the two outcomes apart.
        AddDevice(doc, "Added later");
        ASSERT_TRUE(doc.GetDatabase()->IsModified());
        Shell shell;
        // The reply the shell gives to the question, so it must be set before RevertToSaved.
        shell.answer = c.answer;
        EXPECT_EQ(doc.RevertToSaved(), c.reverted);
        EXPECT_EQ(shell.events, c.events);
        EXPECT_EQ(shell.prompts, std::vector<std::string>{"Lose all changes since your last save?"});
        // Reverted, the one saved device is left; refused, it stands beside the added one.
        EXPECT_EQ(doc.GetDatabase()->GetCameraDeviceIterator().GetCount(), c.reverted ? 1 : 2);
        // The same either way, although a revert clears the name for a moment and sets it again.
        EXPECT_EQ(doc.GetDocumentName(), CqvString(path));
        EXPECT_EQ(doc.GetDatabase()->IsModified(), !c.reverted);
    }
    // Nothing to revert: untitled, or not modified.
    Document doc;
    Shell shell;
    AddDevice(doc, "New");
    // Modified but without a name, so there is no file to go back to.
    EXPECT_FALSE(doc.RevertToSaved());
    ASSERT_TRUE(doc.LoadDocument(CqvString(path)));
    // Named now but just loaded and so unmodified. The empty prompt list also shows that
    // LoadDocument did not ask about the unsaved device it replaced.
    EXPECT_FALSE(doc.RevertToSaved());
    EXPECT_TRUE(shell.prompts.empty());
}

TEST(DocumentCommands, SaveClearsTheHistoryAndDisablesUndo) {
    TempFolder folder;
    Document doc;
    AddDevice(doc, "Body");
    doc.SetDocumentName(CqvString(folder / "p.qvi"));
    doc.RenameElement(doc.GetDatabase()->GetCameraDeviceIterator().GetCurrent()->GetId(), "Lens");
    ASSERT_EQ(doc.GetUndoCount(), 1);
    Shell shell;
    ASSERT_TRUE(doc.SaveDocument());
    // Saving under the name the document already has publishes no name notice.
    EXPECT_EQ(shell.events, (Events{kSaved}));
    // Changes made before a save cannot be undone after it: the history goes along with the
    // modified flag.
    EXPECT_EQ(doc.GetUndoCount(), 0);
    EXPECT_EQ(doc.GetRedoCount(), 0);
    EXPECT_FALSE(doc.GetDatabase()->IsModified());
    // Both commands follow from the state just checked: no history to undo and no changes to save.
    EXPECT_FALSE(doc.AskEnabled(CqvKernel::kUndoActionId, 0));
    EXPECT_FALSE(doc.AskEnabled(CqvKernel::kSaveActionId, 0));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "p.qvi"));
}

TEST(DocumentCommands, FailedSaveLeavesNameModifiedFlagAndHistory) {
    TempFolder folder;
    // Saving does not create missing folders, so this path fails.
    const std::string path = folder / "no such folder/p.qvi";
    Document doc;
    AddDevice(doc, "Body");
    doc.SetDocumentName(CqvString(path));
    doc.RenameElement(doc.GetDatabase()->GetCameraDeviceIterator().GetCurrent()->GetId(), "Lens");
    Shell shell;
    EXPECT_FALSE(doc.SaveDocument());
    EXPECT_EQ(shell.events, (Events{kPromptInformation}));
    // The message gives the file name without its folder.
    EXPECT_EQ(shell.prompts,
              std::vector<std::string>{
                  "p.qvi: The folder of this file does not exist. Please use another location."});
    EXPECT_EQ(doc.GetDocumentName(), CqvString(path));
    EXPECT_TRUE(doc.GetDatabase()->IsModified());
    // A failed save must not cost the user the history, unlike a successful one, which clears it.
    EXPECT_EQ(doc.GetUndoCount(), 1);

    // Saving under a new name that cannot be written keeps the old name.
    shell.events.clear();
    EXPECT_FALSE(doc.SaveDocumentAs(CqvString(folder / "neither/q.qvi")));
    EXPECT_EQ(doc.GetDocumentName(), CqvString(path));
    EXPECT_TRUE(doc.GetDatabase()->IsModified());
    // Counts the saved notices instead of comparing the whole list, so other events on the way are
    // allowed.
    EXPECT_EQ(std::count(shell.events.begin(), shell.events.end(), kSaved), 0);
}

// A failed save says why it failed: each place below makes the save fail in
// its own way, and the message names that cause.
TEST(DocumentCommands, AFailedSaveNamesItsCause) {
    TempFolder folder;
    std::vector<std::string> mounts;
    // Mounts a small file system in a new folder. It returns false where the process may not
    // mount, and records just the mounts that worked, so that the cleanup touches no others.
    const auto mountTmpfs = [&](const std::string& name, const char* options) {
        const std::string at = folder / name;
        std::filesystem::create_directory(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options) != 0)
            return false;
        mounts.push_back(at);
        return true;
    };
    // Holds a reference to the list, so it also sees mounts added after it was created. Being
    // declared after the folder, it unmounts before the folder object is destroyed, even when an
    // assertion leaves the test early.
    struct Unmount {
        std::vector<std::string>& mounts;
        // MNT_DETACH takes the mount out of the tree at once, even if something in it is still
        // open.
        ~Unmount() {
            for (const std::string& at : mounts)
                ::umount2(at.c_str(), MNT_DETACH);
        }
    } unmount{mounts};

    struct Case {
        const char* name;
        std::string path;
        std::string prompt;
    };
    std::vector<Case> cases = {
        {"missing folder", folder / "no such folder/p.qvi",
         "p.qvi: The folder of this file does not exist. Please use another location."},
    };
    // A folder that was there when the project was saved, and then went.
    const std::string vanished = folder / "vanished";
    std::filesystem::create_directory(vanished);
    Document doc;
    AddDevice(doc, "Body");
    // This save has to succeed first, so that the folder is lost after the document has been
    // stored there.
    ASSERT_TRUE(doc.SaveDocumentAs(CqvString(vanished + "/v.qvi")));
    std::filesystem::remove_all(vanished);
    cases.push_back({"vanished folder", vanished + "/v.qvi",
                     "v.qvi: The folder of this file does not exist. Please use another location."});

    // Both start out writable, since the read-only one needs a file in it first. If the first
    // mount fails, the second is not tried.
    const bool mounted = mountTmpfs("full", "size=256k") && mountTmpfs("readonly", "size=256k");
    if (mounted) {
        {
            // Writes 4096-byte blocks until a write fails, which leaves no room for the project.
            // The inner scope closes the stream before the cases run.
            std::ofstream fill(folder / "full/fill", std::ios::binary);
            const std::string block(4096, 'x');
            while (fill.write(block.data(), block.size()))
                ;
        }
        cases.push_back({"full disk", folder / "full/f.qvi",
                         "f.qvi: There is not enough space on the disk. Please free some space or use "
                         "another location."});
        WriteText(folder / "readonly/r.qvi", "old");
        // A remount ignores the source and type, hence the null pointers. A read-only mount
        // refuses root as well, which permission bits would not.
        ASSERT_EQ(::mount(nullptr, (folder / "readonly").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
                  0);
        // The same folder gives two messages: a file that exists is reported as read-only itself,
        // while for a new name the folder is blamed.
        cases.push_back({"read-only file", folder / "readonly/r.qvi",
                         "r.qvi: This file exists with Read Only attributes. Please use another file name."});
        cases.push_back(
            {"read-only folder", folder / "readonly/n.qvi",
             "n.qvi: The folder of this file cannot be written to. Please use another location."});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One document serves all the cases, so the name left by the previous one is replaced
        // here.
        doc.SetDocumentName(CqvString(c.path));
        Shell shell;
        EXPECT_FALSE(doc.SaveDocument());
        EXPECT_EQ(shell.prompts, std::vector<std::string>{c.prompt});
        // A copy says the same.
        shell.prompts.clear();
        EXPECT_FALSE(doc.SaveDocumentTo(CqvString(c.path)));
        EXPECT_EQ(shell.prompts, std::vector<std::string>{c.prompt});
    }
    if (mounted) {
        // The refused saves must not have emptied or replaced the existing file.
        EXPECT_EQ(ReadText(folder / "readonly/r.qvi"), "old");
    } else {
        // Reached after the loop, so the two missing-folder cases have been checked even when the
        // test reports itself as skipped.
        GTEST_SKIP() << "no tmpfs may be mounted here: the full disk and read-only cases need one";
    }
}

TEST(DocumentCommands, SavingACopyChangesNothingInTheDocument) {
    TempFolder folder;
    Document doc;
    AddDevice(doc, "Body");
    doc.SetDocumentName(CqvString(folder / "p.qvi"));
    doc.RenameElement(doc.GetDatabase()->GetCameraDeviceIterator().GetCurrent()->GetId(), "Lens");
    Shell shell;
    ASSERT_TRUE(doc.SaveDocumentTo(CqvString(folder / "copy.qvi")));
    // Not even a saved notice, because the document itself still has unsaved changes.
    EXPECT_TRUE(shell.events.empty());
    EXPECT_EQ(doc.GetDocumentName(), CqvString(folder / "p.qvi"));
    EXPECT_TRUE(doc.GetDatabase()->IsModified());
    EXPECT_EQ(doc.GetUndoCount(), 1);
    Document copy;
    ASSERT_TRUE(copy.LoadDocument(CqvString(folder / "copy.qvi")));
    // The copy holds the unsaved rename, so it is written from memory and not copied from the
    // project file.
    EXPECT_EQ(copy.GetDatabase()->GetCameraDeviceIterator().GetCurrent()->GetName(), CqvString("Lens"));
}

TEST(DocumentCommands, WithoutTheProjectLayerLoadAndSaveFailThroughTheirMessages) {
    Document doc;
    // With no project files object both commands must fail with a prompt, one for each, instead of
    // using the null pointer.
    doc.SetProjectFiles(nullptr);
    doc.SetDocumentName("/tmp/never.qvi");
    Shell shell;
    EXPECT_FALSE(doc.SaveDocument());
    EXPECT_FALSE(doc.LoadDocument("/tmp/never.qvi"));
    EXPECT_EQ(shell.prompts.size(), 2u);
}

// Clearing the texture folder takes only images that saves wrote there and
// that nothing names any more: never a photograph, a file of the user's, an
// image the user replaced, or one a texture outside the document still uses.
TEST(DocumentCommands, PurgingTheTextureFolderTakesOnlyOurUnusedImages) {
    TempFolder folder;
    Document doc;
    std::map<std::string, CsgTexturableColorMaterial*> materials;
    for (const char* name : {"brick", "tile", "roof", "kept", "stone"}) {
        auto* material = new CsgTexturableColorMaterial;
        material->SetName(name);
        auto* texture = new CsgFileTexture;
        // The image exists in memory only; the save writes it into p_TX under the name of its
        // material, such as brick.png.
        texture->SetImage(new CsgFileTexture::Image(4, 4, true));
        material->SetTexture(texture);
        doc.GetDatabase()->AddEntity(texture, true);
        doc.GetDatabase()->AddEntity(material, true);
        materials[name] = material;
    }
    ASSERT_TRUE(doc.SaveDocumentAs(CqvString(folder / "p.qvi")));
    // The user's files, and a photograph of the project kept in the folder.
    for (const char* name : {"old.png", "notes.txt"})
        WriteText(folder / (std::string("p_TX/") + name), "the user's");
    // A real image, because the shot below loads it. The two files above are never opened as
    // images, so text is enough.
    ASSERT_TRUE(WriteImage(folder / "p_TX/photo.jpg", 8, 8));
    auto* shot = new CqvShot;
    shot->LoadImageSequence(CqvString(folder / "p_TX/photo.jpg"), 0, 0, 0, 1);
    doc.GetDatabase()->AddShot(shot, true);

    // Every image is in use: nothing goes.
    doc.PurgeTextureFolder();
    // The test's own files, the photograph, one PNG for each of the five materials, and a dot file
    // that the test did not write itself.
    const std::vector<std::string> all{".tessaform-textures", "brick.png", "kept.png", "notes.txt", "old.png",
                                       "photo.jpg", "roof.png", "stone.png", "tile.png"};
    EXPECT_EQ(folder.Listing("p_TX"), all);

    // Four materials go (one into an undo history that keeps its texture);
    // a shot now shows the roof image, and the user writes over the tile image.
    auto* roofShot = new CqvShot;
    roofShot->LoadImageSequence(CqvString(folder / "p_TX/roof.png"), 0, 0, 0, 1);
    doc.GetDatabase()->AddShot(roofShot, true);
    // Belongs to no document, yet its path alone must keep kept.png from being purged.
    std::unique_ptr<CsgFileTexture> held(new CsgFileTexture);
    held->SetPath(CqvString(folder / "p_TX/kept.png"));
    for (const char* name : {"brick", "tile", "roof", "kept"}) {
        CsgTexturableColorMaterial* material = materials[name];
        // Fetched before the material is deleted, since it is reached through it. RemoveEntity
        // hands the object back to the caller, and deleting the material does not delete its
        // texture, so both are removed and deleted.
        CqvEntity* texture = material->GetTexturableColor().GetTexture();
        delete doc.GetDatabase()->RemoveEntity(material->GetId(), true);
        delete doc.GetDatabase()->RemoveEntity(texture->GetId(), true);
    }
    // Same name but other contents than the save wrote, so the file now counts as the user's.
    std::filesystem::remove(folder.Path() / "p_TX/tile.png");
    WriteText(folder / "p_TX/tile.png", "the user's own tile");

    // The purge follows a save, and what the saved project names stays: here
    // one that names no image.
    SaveEmptyProject(folder / "p.qvi");
    doc.PurgeTextureFolder();
    // Only brick.png goes. Stone is still in the document, roof is shown by a shot, kept is held
    // by the outside texture, tile has other contents, and the remaining files did not come from a
    // save.
    EXPECT_EQ(folder.Listing("p_TX"), (std::vector<std::string>{".tessaform-textures", "kept.png", "notes.txt",
                                                                "old.png", "photo.jpg", "roof.png", "stone.png",
                                                                "tile.png"}));
    EXPECT_EQ(ReadText(folder / "p_TX/tile.png"), "the user's own tile");

    // A texture folder that is a link is not followed.
    delete doc.GetDatabase()->RemoveEntity(materials["stone"]->GetId(), true);
    std::filesystem::rename(folder.Path() / "p_TX", folder.Path() / "real_TX");
    std::filesystem::create_directory_symlink(folder.Path() / "real_TX", folder.Path() / "p_TX");
    doc.PurgeTextureFolder();
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "real_TX/stone.png"));
}

namespace {

// An image of noise: its PNG is about as large as its pixels.
CsgFileTexture::Image* NoiseImage(int size, unsigned seed) {
    // The caller takes over the image; the tests pass it on to SetImage.
    auto* image = new CsgFileTexture::Image(size, size, true);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Unsigned arithmetic wraps, so the same seed gives the same image on each run. The
            // colour comes from the top three bytes, because the low bits of such a generator
            // repeat after short periods.
            seed = seed * 1664525u + 1013904223u;
            (*image)[y][x] =
                CqvColor(static_cast<unsigned char>(seed >> 24), static_cast<unsigned char>(seed >> 16),
                         static_cast<unsigned char>(seed >> 8));
        }
    return image;
}

// Materials brick, roof and tile, each with a noise texture of 256 x 256.
std::vector<CsgFileTexture*> AddNoiseMaterials(Document& doc, unsigned seed) {
    std::vector<CsgFileTexture*> textures;
    for (const char* name : {"brick", "roof", "tile"}) {
        auto* material = new CsgTexturableColorMaterial;
        material->SetName(name);
        auto* texture = new CsgFileTexture;
        // The seed goes up for each material, so the three images differ: a start of 10 uses 10,
        // 11 and 12.
        texture->SetImage(NoiseImage(256, seed++));
        material->SetTexture(texture);
        doc.GetDatabase()->AddEntity(texture, true);
        doc.GetDatabase()->AddEntity(material, true);
        // The pointers let a test change the images later. The textures were added to the
        // document's database, so the caller must not delete them.
        textures.push_back(texture);
    }
    return textures;
}

// Maps each file's relative path to its bytes, leaving folders out. Two equal maps mean the same
// files with the same contents, with nothing missing, changed or left over.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = ReadText(entry.path().string());
    return files;
}

} // namespace

// A save whose texture images cannot all be written fails with their cause,
// and leaves the project and the images of the last save as they were.
TEST(DocumentCommands, ASaveWhoseTexturesCannotBeWrittenFailsAndKeepsTheLastSave) {
    TempFolder folder;
    {
        // The texture folder is a file: nothing is written at all.
        Document doc;
        AddNoiseMaterials(doc, 1);
        // A plain file stands where the texture folder should be created, so the first image,
        // brick, already fails.
        WriteText(folder / "q_TX", "x");
        Shell shell;
        EXPECT_FALSE(doc.SaveDocumentAs(CqvString(folder / "q.qvi")));
        EXPECT_EQ(shell.prompts, std::vector<std::string>{"q_TX/brick.png: The folder of this file cannot be "
                                                          "written to. Please use another location."});
        // No q.qvi: the images are dealt with before the project file appears, so a project
        // without its images is not left behind.
        EXPECT_EQ(folder.Listing(), std::vector<std::string>{"q_TX"});
    }

    // A project saved on a small disk, then changed textures that no longer fit.
    const std::string disk = folder / "disk";
    std::filesystem::create_directory(disk);
    // The part above has already run when the test is skipped here.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8m") != 0)
        GTEST_SKIP() << "no tmpfs may be mounted here: the full disk case needs one";
    // Keeps its own copy of the path and is declared before the document, so the unmount happens
    // after the document is destroyed.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    Document doc;
    std::vector<CsgFileTexture*> textures = AddNoiseMaterials(doc, 10);
    ASSERT_TRUE(doc.SaveDocumentAs(CqvString(disk + "/p.qvi")));
    const auto saved = Contents(disk);
    // Makes sure that the snapshot includes the texture images; otherwise the comparisons below
    // could pass without them.
    ASSERT_EQ(saved.count("p_TX/roof.png"), 1u);

    // Free space for one new image but not three.
    {
        // An image takes about 256 x 256 x 3 = 196608 bytes, and the loop stops once 307200 or
        // fewer are free: one fits, two do not. Each block is flushed because statvfs counts only
        // what has left the stream's buffer.
        std::ofstream fill(disk + "/fill", std::ios::binary);
        const std::string block(4096, 'x');
        struct statvfs fs {};
        while (::statvfs(disk.c_str(), &fs) == 0 && fs.f_bavail * fs.f_frsize > 300 * 1024 &&
               fill.write(block.data(), block.size()))
            fill.flush();
    }
    // Seeds 100 to 102 differ from the 10 to 12 of the first save, so an image that was wrongly
    // replaced would show in the comparison.
    for (std::size_t i = 0; i < textures.size(); ++i)
        textures[i]->SetImage(NoiseImage(256, 100 + static_cast<unsigned>(i)));
    // Set by hand, so that the later check can show that the failed save left the flag on.
    doc.GetDatabase()->SetModified(true);
    Shell shell;
    EXPECT_FALSE(doc.SaveDocument());
    ASSERT_EQ(shell.prompts.size(), 1u);
    // Which image runs out of space depends on how many fit, so the check asks for the texture
    // folder and not for one name.
    EXPECT_NE(shell.prompts[0].find("_TX/"), std::string::npos) << shell.prompts[0];
    EXPECT_NE(shell.prompts[0].find(": There is not enough space on the disk. Please free some space or use "
                                    "another location."),
              std::string::npos)
        << shell.prompts[0];
    // Not part of the snapshot, so it must go before the comparison. It also frees the space that
    // the saves below need.
    std::filesystem::remove(disk + "/fill");
    EXPECT_EQ(Contents(disk), saved);
    EXPECT_TRUE(doc.GetDatabase()->IsModified());

    // A project file that cannot be replaced once the images have their
    // names: the images of the last save come back.
    std::filesystem::rename(disk + "/p.qvi", disk + "/p.old");
    std::filesystem::create_directory(disk + "/p.qvi");
    shell.prompts.clear();
    EXPECT_FALSE(doc.SaveDocument());
    EXPECT_EQ(shell.prompts.size(), 1u);
    // Puts the old project file back under its name, so that the comparison covers the images and
    // the project together.
    std::filesystem::remove(disk + "/p.qvi");
    std::filesystem::rename(disk + "/p.old", disk + "/p.qvi");
    EXPECT_EQ(Contents(disk), saved);

    // Once it fits, the save goes through and names every image.
    EXPECT_TRUE(doc.SaveDocument());
    // The image paths in the project are relative to its own folder, which is why the test looks
    // for p_TX/ without the disk's path.
    const std::string project = ReadText(disk + "/p.qvi");
    for (const char* name : {"brick", "roof", "tile"})
        EXPECT_NE(project.find(std::string("img=\"p_TX/") + name + ".png\""), std::string::npos) << name;
}

// The purge keeps what the last saved project names, even when the document
// in memory no longer does.
TEST(DocumentCommands, PurgingKeepsWhatTheSavedProjectNames) {
    TempFolder folder;
    Document doc;
    AddNoiseMaterials(doc, 1);
    ASSERT_TRUE(doc.SaveDocumentAs(CqvString(folder / "p.qvi")));
    // The document forgets its materials and textures after the save.
    std::vector<int> ids;
    for (auto cursor = doc.GetDatabase()->GetEntityIterator(); !cursor.IsDone(); cursor.Next())
        ids.push_back(cursor.GetCurrent()->GetId());
    for (const int id : ids)
        delete doc.GetDatabase()->RemoveEntity(id, true);
    // The document now uses none of the three images, so p.qvi on disk is what keeps them. In the
    // purge test above an empty project was saved over it, and brick.png went.
    doc.PurgeTextureFolder();
    EXPECT_EQ(folder.Listing("p_TX"),
              (std::vector<std::string>{".tessaform-textures", "brick.png", "roof.png", "tile.png"}));
}
