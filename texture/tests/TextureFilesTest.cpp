// The texture files of extracted materials: one private folder per kernel,
// names made safe and distinct, writes that fail without harm, and deletes
// that touch only what the kernel wrote.
#include "ExtractionCommandFixtures.h"

#include "image/files/CqvImageLoader.h"
#include "kernel/kernels/CqvKernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace txcmd;

namespace {

// Each test runs on a new fixture object, so d starts with its own scratch folder, preferences and
// kernel, and names taken in one test can't add a suffix in another. Material and PathOf both work
// on d; a test that needs a second kernel makes its own ExtractionDocument and inserts into that
// by hand.
class KernelTextureFiles : public testing::Test {
protected:
    // A textured material (a 4 x 2 image) in the database, named as given
    // after insertion so that the database does not rename it.
    CsgTexturableColorMaterial* Material(const std::string& name, unsigned char shade = 50) {
        auto* texture = new CsgFileTexture;
        // Filled with one colour whose red part is shade, so materials given different shades hold
        // different pixels.
        auto* image = new CsgFileTexture::Image(4, 2, true);
        *image = CqvColor(shade, 20, 30);
        texture->SetImage(image);
        d.doc.kernel.InsertEntity(texture, false, false, -1);
        auto* material = new CsgTexturableColorMaterial;
        material->SetTexture(texture);
        d.doc.kernel.InsertEntity(material, false, false, -1);
        material->SetName(CqvString(name));
        return material;
    }
    // The characters are copied into the std::string before the temporary CqvString ends. An empty
    // result means that the kernel has no path for the material.
    std::string PathOf(CsgMaterial* material) { return d.Kernel().GetTextureFilePath(material).ToCharString(); }

    ExtractionDocument d;
};

TEST_F(KernelTextureFiles, NamesAreMadeSafeAndDistinctInsideThePrivateFolder) {
    // The material's name and the file name expected for it. The list is read in order, since a
    // later name may collide with an earlier one.
    struct Case {
        std::string material;
        std::string file;
    };
    // A slash, a backslash, a control character and a leading dot each become an underscore: in
    // ".." only the first dot changes, giving "_." and then ".png". "a/b" takes a_b.png first, so
    // the material really named "a_b" gets the suffix _2, as does the second "Box_TX".
    const std::vector<Case> cases = {
        {"Box_TX", "Box_TX.png"},
        {"a/b", "a_b.png"},
        {"a_b", "a_b_2.png"},
        {"..", "_..png"},
        {"../../etc/passwd", "_._.._etc_passwd.png"},
        {".hidden", "_hidden.png"},
        {std::string("x\x01y\x7f") + "\n", "x_y__.png"},
        {"", "_.png"},
        {"back\\slash", "back_slash.png"},
        {"Box_TX", "Box_TX_2.png"},
    };
    std::vector<CsgTexturableColorMaterial*> materials;
    for (const Case& c : cases)
        materials.push_back(Material(c.material));
    // A path is asked for before the folder is read, so the check below doesn't depend on a folder
    // existing before the first request.
    PathOf(materials[0]);
    // The folder's name ends in a slash, as file names are appended to it directly. Hence the two
    // parent_path calls below: the first only drops the slash, the second goes up one level.
    const std::string folder = d.Folder();
    ASSERT_FALSE(folder.empty());
    // The folder is new, private, and under the preference's folder.
    EXPECT_EQ(fs::path(folder).parent_path().parent_path(), fs::path(d.scratch.path));
    // Only the group and other bits are masked out and compared; the owner's bits are left open.
    EXPECT_EQ(fs::status(folder).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    // Paths are asked for in list order, which decides who gets the plain name and who the suffix.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].file);
        EXPECT_EQ(PathOf(materials[i]), folder + cases[i].file);
        // Asked again: the same path.
        EXPECT_EQ(PathOf(materials[i]), folder + cases[i].file);
        ASSERT_TRUE(d.Kernel().SaveTextureImage(materials[i]));
        // A successful save also points the texture at the file just written.
        EXPECT_EQ(std::string(ExtractionDocument::TextureOf(materials[i])->GetPath().ToCharString()),
                  folder + cases[i].file);
    }
    // Every file lies in the folder and none overwrote another.
    EXPECT_EQ(FilesIn(folder).size(), cases.size());
    // The only entry allowed in the scratch folder is the kernel's own folder, so nothing was
    // written beside it, not even for the names with "..".
    for (const auto& name : FilesIn(d.scratch.path))
        EXPECT_EQ(fs::path(folder).parent_path().filename().string(), name);
}

TEST_F(KernelTextureFiles, TwoKernelsKeepTheirOwnFolders) {
    ExtractionDocument other;
    CsgTexturableColorMaterial* mine = Material("Box_TX");
    // A texture without an image is enough here: only paths are compared and nothing is saved.
    auto* texture = new CsgFileTexture;
    other.doc.kernel.InsertEntity(texture, false, false, -1);
    auto* theirs = new CsgTexturableColorMaterial;
    theirs->SetTexture(texture);
    other.doc.kernel.InsertEntity(theirs, false, false, -1);
    theirs->SetName(CqvString("Box_TX"));
    // The names are equal, so the difference has to come from the folder part.
    EXPECT_NE(PathOf(mine), std::string(other.Kernel().GetTextureFilePath(theirs).ToCharString()));
}

TEST_F(KernelTextureFiles, AnEmptyPreferenceUsesTheTemporaryFolderNeverTheCurrentOne) {
    ScratchFolder temporary;
    const char* former = std::getenv("TMPDIR");
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::optional<std::string> saved = former ? std::optional<std::string>(former) : std::nullopt;
    ::setenv("TMPDIR", temporary.path.c_str(), 1);
    d.preferences.GetPreferences().SetTmpDir(CqvString(""));
    CsgTexturableColorMaterial* material = Material("Box_TX");
    // The path must be asked for while TMPDIR still points to the scratch folder. It is kept so
    // that the environment can be restored before anything is checked.
    const std::string path = PathOf(material);
    if (saved)
        ::setenv("TMPDIR", saved->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_TRUE(fs::path(path).is_absolute()) << path;
    // From the file up to the kernel's folder, then up to the temporary one. A path relative to
    // the current folder would fail here and above.
    EXPECT_EQ(fs::path(path).parent_path().parent_path(), fs::path(temporary.path));
    EXPECT_EQ(fs::path(path).filename(), "Box_TX.png");
}

// No folder can be made there: no path, the save answers false and leaves
// the texture's path alone, and an extraction still completes.
TEST(KernelTextureFilesUnwritable, NoFolderNoFileAndTheRunGoesOn) {
    ScratchFolder scratch;
    const std::string file = scratch.path + "/plain-file";
    { std::ofstream(file) << "x"; }
    // Three ways to fail: a system folder that takes no new entries, a plain file where a folder
    // is needed, and a folder whose parent is missing.
    const std::vector<std::string> places = {"/proc", file, scratch.path + "/missing/deeper"};
    for (const std::string& place : places) {
        SCOPED_TRACE(place);
        ExtractionDocument d;
        // Set before the extraction, so that the kernel meets the bad place from its first
        // request.
        d.preferences.GetPreferences().SetTmpDir(CqvString(place));
        CsgMesh* mesh = d.AddMesh(FlatGrid(2, 2), "Grid");
        ASSERT_EQ(d.Kernel().ExtractTexture(d.Data({mesh})), 1);
        const auto materials = d.Materials();
        ASSERT_EQ(materials.size(), 1u);
        EXPECT_TRUE(d.Kernel().GetTextureFilePath(materials[0]).IsEmpty());
        CsgFileTexture* texture = ExtractionDocument::TextureOf(materials[0]);
        // A marker path: if the failing save touched the texture's path, the comparison below
        // would show it.
        texture->SetPath(CqvString("/somewhere/else.png"));
        EXPECT_FALSE(d.Kernel().SaveTextureImage(materials[0]));
        EXPECT_EQ(std::string(texture->GetPath().ToCharString()), "/somewhere/else.png");
        EXPECT_NE(texture->GetHeldImage(), nullptr);
        // The missing parent isn't created on the way either.
        EXPECT_FALSE(fs::exists(scratch.path + "/missing"));
    }
}

TEST_F(KernelTextureFiles, AFailedWriteKeepsTheFormerPath) {
    CsgTexturableColorMaterial* material = Material("Box_TX");
    // Asked for while the folder still exists, so the kernel already has a path for this material
    // when the write fails.
    const std::string path = PathOf(material);
    CsgFileTexture* texture = ExtractionDocument::TextureOf(material);
    texture->SetPath(CqvString("/user/own.jpg"));
    // The folder vanished under the kernel.
    fs::remove_all(d.Folder());
    EXPECT_FALSE(d.Kernel().SaveTextureImage(material));
    EXPECT_EQ(std::string(texture->GetPath().ToCharString()), "/user/own.jpg");
    // The save reports failure and doesn't make the folder again to put the file there.
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(KernelTextureFiles, SavingNeedsAFileTexture) {
    auto* plain = new CsgTexturableColorMaterial;
    d.doc.kernel.InsertEntity(plain, false, false, -1);
    EXPECT_FALSE(d.Kernel().SaveTextureImage(plain));
    EXPECT_FALSE(d.Kernel().SaveTextureImage(nullptr));
    // The two deletes have nothing to check but that they return: a material without a texture and
    // a null one are both accepted.
    d.Kernel().DeleteTextureFile(plain);
    d.Kernel().DeleteTextureFile(nullptr);
    EXPECT_TRUE(d.Kernel().GetTextureFilePath(nullptr).IsEmpty());
}

// Deleting removes the kernel's own files only: a same-named user file
// beside the folder, and a file the kernel did not write at a material's
// path, both survive.
TEST_F(KernelTextureFiles, DeletingTouchesOnlyWhatTheKernelWrote) {
    CsgTexturableColorMaterial* saved = Material("Box_TX", 10);
    CsgTexturableColorMaterial* unsaved = Material("Roof_TX", 20);
    // Only this material is written by the kernel; the other gets a path but no save.
    ASSERT_TRUE(d.Kernel().SaveTextureImage(saved));
    const std::string ours = PathOf(saved);
    const std::string besideUser = d.scratch.path + "/Box_TX.png";
    { std::ofstream(besideUser) << "user bytes"; }
    const std::string placed = PathOf(unsaved);
    { std::ofstream(placed) << "placed by someone"; }

    // Having handed out a path isn't enough for a delete: Roof_TX.png lies at such a path and
    // stays, because the kernel didn't write it.
    d.Kernel().DeleteAllTextureFiles();
    EXPECT_FALSE(fs::exists(ours));
    EXPECT_EQ(ReadBytes(besideUser), "user bytes");
    EXPECT_EQ(ReadBytes(placed), "placed by someone");
    // A missing file is no error, and deleting again changes nothing.
    d.Kernel().DeleteTextureFile(saved);
    EXPECT_EQ(ReadBytes(besideUser), "user bytes");
}

TEST_F(KernelTextureFiles, TheKernelsFilesGoWithIt) {
    std::string folder, path;
    {
        ExtractionDocument local;
        auto* texture = new CsgFileTexture;
        texture->SetImage(new CsgFileTexture::Image(2, 2, true));
        local.doc.kernel.InsertEntity(texture, false, false, -1);
        auto* material = new CsgTexturableColorMaterial;
        material->SetTexture(texture);
        local.doc.kernel.InsertEntity(material, false, false, -1);
        ASSERT_TRUE(local.Kernel().SaveTextureImage(material));
        // Folder and path are copied out while the commands are still attached, as they can't be
        // asked for afterwards.
        folder = local.Folder();
        path = texture->GetPath().ToCharString();
        ASSERT_TRUE(fs::exists(path));
        // Detaching the commands removes the file and the folder at once. Both are checked inside
        // the block, before the end of the document could clear the scratch folder and hide a
        // leftover.
        local.doc.kernel.SetTextureCommands(nullptr);
        EXPECT_FALSE(fs::exists(path));
        EXPECT_FALSE(fs::exists(folder));
    }
}

TEST_F(KernelTextureFiles, DocumentFilesArePngsOfThePrivateOrTheProjectFolder) {
    CsgTexturableColorMaterial* material = Material("Box_TX");
    // parent_path drops the trailing slash, so it is put back for the file names below.
    const std::string folder = fs::path(PathOf(material)).parent_path().string() + "/";
    // The document house.qvp has the project folder house_TX beside it; other_TX belongs to
    // another name and doesn't count.
    const std::string project = d.scratch.path + "/house.qvp";
    d.doc.main.SetDocumentName(CqvString(project));
    struct Case {
        std::string path;
        bool owned;
    };
    // The extension is matched without regard to case, and the file must lie directly in one of
    // the two folders: a subfolder, a bare file name and an empty path are all refused.
    const std::vector<Case> cases = {
        {folder + "Box_TX.png", true},
        {folder + "Other.PNG", true},
        {folder + "Box_TX.jpg", false},
        {folder + "sub/Box_TX.png", false},
        {d.scratch.path + "/house_TX/Box_TX.png", true},
        {d.scratch.path + "/house_TX/Box_TX.jpeg", false},
        {d.scratch.path + "/other_TX/Box_TX.png", false},
        {d.scratch.path + "/Box_TX.png", false},
        {"Box_TX.png", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The texture has nothing but a path, and most of these files don't exist, so the answer
        // rests on the path alone.
        CsgFileTexture texture;
        texture.SetPath(CqvString(c.path));
        EXPECT_EQ(d.Kernel().IsDocumentTextureFile(texture), c.owned);
    }
    // An untitled document has no project folder.
    d.doc.main.SetDocumentName(CqvString(""));
    CsgFileTexture texture;
    // With an empty document name, the name plus "_TX" would be just "_TX", so this relative path
    // would match if an untitled document were given a project folder.
    texture.SetPath(CqvString("_TX/Box_TX.png"));
    EXPECT_FALSE(d.Kernel().IsDocumentTextureFile(texture));
}

// The PNGs of a run's patches are written while later patches are gathered:
// when the run ends each is in place and holds its texture, and a run that
// aborts after some were started leaves none behind.
TEST(KernelTextureFilesOfARun, WrittenWhenTheRunEndsAndGoneWhenItAborts) {
    struct Case {
        const char* name;
        std::vector<int> renders;
        int result;
    };
    // An empty list leaves the renderings as they are by default. In the second case two
    // renderings succeed before the third fails, so patches are already under way when the run
    // aborts.
    const Case cases[] = {
        {"completed", {}, 1},
        {"third rendering fails", {0, 0, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractionDocument d;
        CsgMesh* walls = d.AddMesh(ThreeWalls(), "Walls");
        d.script.renders = c.renders;
        CtxExtractTextureData data = d.Data({walls});
        data.saveTextureFile = true;
        ASSERT_EQ(d.Kernel().ExtractTexture(data), c.result);
        // A result other than 1 is the aborted run: its folder must be empty, and there are no
        // materials to look at.
        if (c.result != 1) {
            EXPECT_TRUE(FilesIn(d.Folder()).empty());
            continue;
        }
        const auto materials = d.Materials();
        // Three walls give three patches, each with its own material and its own file.
        ASSERT_EQ(materials.size(), 3u);
        EXPECT_EQ(FilesIn(d.Folder()).size(), 3u);
        for (CsgTexturableColorMaterial* material : materials) {
            CsgFileTexture* texture = ExtractionDocument::TextureOf(material);
            ASSERT_NE(texture, nullptr);
            const CqvString path = texture->GetPath();
            EXPECT_EQ(std::string(path.ToCharString()),
                      std::string(d.Kernel().GetTextureFilePath(material).ToCharString()));
            // The file holds the current image, so nothing is left to be written later.
            EXPECT_FALSE(texture->IsImageNewerThanFile());
            const CsgFileTexture::Image* held = texture->GetHeldImage();
            ASSERT_NE(held, nullptr);
            std::unique_ptr<CqvImage> loaded(CqvImageLoader().Load(path));
            // The cast gives null both when nothing was loaded and when the image is of another
            // type, so one check covers both.
            const auto* image = dynamic_cast<const CsgFileTexture::Image*>(loaded.get());
            ASSERT_NE(image, nullptr) << path.ToCharString();
            ASSERT_EQ(image->GetWidth(), held->GetWidth());
            ASSERT_EQ(image->GetHeight(), held->GetHeight());
            // PNG is lossless, so the three colour parts must match exactly, with no tolerance.
            for (int y = 0; y < held->GetHeight(); ++y)
                for (int x = 0; x < held->GetWidth(); ++x)
                    for (int k = 0; k < 3; ++k)
                        ASSERT_EQ((*image)[y][x][k], (*held)[y][x][k]) << x << ", " << y;
        }
    }
}

} // namespace
