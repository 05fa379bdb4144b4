/*
 * Checks textures held in image files, the materials that use them, and the lookup of missing
 * texture files. A texture has a path and may hold an image; the image is read on first use, and a
 * flag tells whether it is newer than the file. Materials and textures link to each other, so
 * either one being destroyed must clear the other's link. The file tests work in a fresh temporary
 * folder and compare its listing and bytes, to show that a failed save leaves nothing behind and
 * changes nothing.
 */
#include "database/shots/CqvShot.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNGSaver.h"
#include "kernel/notices/CqvFileNotFoundNotifier.h"
#include "kernel/data/CqvSubscriber.h"
#include "scene/files/CqvTextureCheckFileHandler.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgFileTextureExtracted.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/PackedColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Image = CsgFileTexture::Image;

// A colour image whose every pixel differs from its neighbours.
Image* MakePattern(int width, int height) {
    // The casts wrap at 256, so x = 7, y = 0 gives a first component of 259 - 256 = 3. The caller
    // gets a raw pointer and must free the image or hand it to a texture.
    auto* image = new Image(width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            (*image)[y][x] =
                CqvColor(static_cast<unsigned char>(x * 37 + y), static_cast<unsigned char>(y * 53 + 7),
                         static_cast<unsigned char>(x ^ y));
    return image;
}

// A file that cannot be opened reads as an empty string, without an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Directory iteration has no fixed order, so the names are sorted to be comparable with a literal
// list.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class TextureFiles : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "texture-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    // A test may have taken away write permission on the folder, and without it the entries could
    // not be removed. Errors go into a code because a throw here would hide the result of the
    // test.
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_folder, ignored);
    }
    // A PNG of the pattern, written by the image library.
    CqvString WritePatternPng(const std::string& name, int width, int height) {
        std::unique_ptr<Image> image(MakePattern(width, height));
        CqvPNGSaver saver;
        const fs::path path = m_folder / name;
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns one.
        EXPECT_TRUE(saver.Save(*image, CqvString(path.string())));
        return CqvString(path.string());
    }
    fs::path m_folder;
};

} // namespace

TEST_F(TextureFiles, ImageIsLoadedOnFirstUseAndKept) {
    CsgFileTexture texture;
    // No path: nothing to load, and nothing is looked for.
    EXPECT_EQ(texture.GetImage(), nullptr);
    // GetHeldImage only reports what is in memory, while GetImage may read the file. Checks that
    // must not cause a load use the former.
    EXPECT_EQ(texture.GetHeldImage(), nullptr);

    const CqvString path = WritePatternPng("a.png", 5, 3);
    texture.SetPath(path);
    EXPECT_EQ(texture.GetHeldImage(), nullptr); // setting the path reads nothing
    Image* image = texture.GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 5);
    EXPECT_EQ(image->GetHeight(), 3);
    // An image that was just read matches its file, so there is nothing to save.
    EXPECT_FALSE(texture.IsImageNewerThanFile());

    // Held from now on: the file is not read again.
    fs::remove(path.ToCharString());
    // The same pointer comes back although the file is gone, which proves that no second read took
    // place.
    EXPECT_EQ(texture.GetImage(), image);
    // An explicit load drops the held image and fails with the file gone.
    EXPECT_FALSE(texture.LoadImage());
    EXPECT_EQ(texture.GetHeldImage(), nullptr);
}

TEST_F(TextureFiles, LoadKeepsOnlyColourImages) {
    // This is a valid PNG, but with grey pixels, so the load fails because of the pixel type and
    // not because of the file.
    CqvImageT<CqvGrayT<unsigned char>> grey(4, 4, true);
    CqvPNGSaver saver;
    const fs::path greyPath = m_folder / "grey.png";
    ASSERT_TRUE(saver.Save(grey, CqvString(greyPath.string())));
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // it is loaded below.
    std::ofstream(m_folder / "broken.png") << "not an image";

    CsgFileTexture texture;
    // An image is set first so that the failed load can be seen to drop it.
    texture.SetImage(MakePattern(2, 2));
    texture.SetPath(CqvString(greyPath.string()));
    EXPECT_FALSE(texture.LoadImage());
    EXPECT_EQ(texture.GetHeldImage(), nullptr); // the former image is gone too
    EXPECT_EQ(texture.GetImage(), nullptr);

    texture.SetPath(CqvString((m_folder / "broken.png").string()));
    EXPECT_FALSE(texture.LoadImage());
    EXPECT_EQ(texture.GetImage(), nullptr);
}

TEST_F(TextureFiles, SaveAsPngRoundTrip) {
    const fs::path path = m_folder / "texture.tex"; // any extension: still PNG
    CsgFileTexture texture;
    texture.SetImage(MakePattern(7, 5));
    // An image set from memory counts as newer than the file until a save succeeds.
    EXPECT_TRUE(texture.IsImageNewerThanFile());
    texture.SetPath(CqvString(path.string()));
    ASSERT_TRUE(texture.SaveAsPng());
    EXPECT_FALSE(texture.IsImageNewerThanFile());
    // The listing would also show a temporary file left over from the save.
    EXPECT_EQ(Listing(m_folder), std::vector<std::string>{"texture.tex"});
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(ReadAll(path).substr(1, 3), "PNG");

    // A second texture object has no image in memory, so the comparison really tests the file. PNG
    // is lossless, so the pixels must be equal.
    CsgFileTexture reread;
    reread.SetPath(CqvString(path.string()));
    ASSERT_NE(reread.GetImage(), nullptr);
    EXPECT_TRUE(reread.GetImage()->Equals(*texture.GetImage()));

    // Saving again replaces the file, keeping its permissions.
    ::chmod(path.c_str(), 0640);
    // The size changes from 7 by 5 to 3 by 9, so an old file left in place could not pass the
    // comparison below.
    texture.SetImage(MakePattern(3, 9));
    ASSERT_TRUE(texture.SaveAsPng());
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // An explicit load is needed, since GetImage would return the 7 by 5 image already held.
    ASSERT_TRUE(reread.LoadImage());
    EXPECT_TRUE(reread.GetImage()->Equals(*texture.GetImage()));
}

TEST_F(TextureFiles, SaveAsPngFailuresKeepWhatWasThere) {
    // Nothing to save.
    CsgFileTexture noImage;
    // The texture has a path but no image, and the file it names does not exist either.
    noImage.SetPath(CqvString((m_folder / "missing.png").string()));
    EXPECT_FALSE(noImage.SaveAsPng());
    CsgFileTexture noPath;
    noPath.SetImage(MakePattern(2, 2));
    EXPECT_FALSE(noPath.SaveAsPng());
    // A failed save keeps the flag set, so the image still counts as unsaved.
    EXPECT_TRUE(noPath.IsImageNewerThanFile());
    EXPECT_TRUE(Listing(m_folder).empty());

    // A target that cannot be replaced: a folder of that name.
    fs::create_directory(m_folder / "taken.png");
    CsgFileTexture texture;
    texture.SetImage(MakePattern(4, 4));
    texture.SetPath(CqvString((m_folder / "taken.png").string()));
    EXPECT_FALSE(texture.SaveAsPng());
    EXPECT_TRUE(fs::is_directory(m_folder / "taken.png"));
    EXPECT_EQ(Listing(m_folder), std::vector<std::string>{"taken.png"}); // no temporary left
    EXPECT_TRUE(texture.IsImageNewerThanFile());

    // A folder where no file can be made: /proc refuses even the superuser.
    const std::string before = ReadAll("/proc/self/comm");
    // This file can be opened for writing, which would change the process name. The unchanged text
    // shows that the save does not fall back on writing straight into the target.
    texture.SetPath("/proc/self/comm");
    EXPECT_FALSE(texture.SaveAsPng());
    EXPECT_EQ(ReadAll("/proc/self/comm"), before);
}

TEST_F(TextureFiles, SaveIntoReadOnlyFolderKeepsTheOldFile) {
    const CqvString path = WritePatternPng("old.png", 3, 3);
    const std::string old = ReadAll(path.ToCharString());
    // Read and execute still allow listing the folder and opening its files, but no entry can be
    // created or renamed. TearDown gives the permission back.
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
    // The superuser passes this check in spite of the mode; the save could then succeed and the
    // test would prove nothing.
    if (::access(m_folder.c_str(), W_OK) == 0)
        GTEST_SKIP() << "permissions do not bind this user";
    CsgFileTexture texture;
    texture.SetImage(MakePattern(8, 8));
    texture.SetPath(path);
    EXPECT_FALSE(texture.SaveAsPng());
    // The folder is locked but the mode of the file itself is untouched, so equal bytes also show
    // that it was not overwritten in place.
    EXPECT_EQ(ReadAll(path.ToCharString()), old);
    EXPECT_EQ(Listing(m_folder), std::vector<std::string>{"old.png"});
}

TEST(TexturableColor, FlagsAndColour) {
    CqvTexturableColor black;
    // The bytes start at 9 so that a GetColor that wrote nothing would be noticed.
    unsigned char c[3] = {9, 9, 9};
    black.GetColor(c);
    EXPECT_EQ(std::vector<int>(c, c + 3), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(black.IsTextured());

    // Packed: blue in the low byte; the top byte is ignored; stored blue, green, red.
    CqvTexturableColor orange(0xAAFF8000u);
    orange.GetColor(c);
    EXPECT_EQ(std::vector<int>(c, c + 3), (std::vector<int>{0x00, 0x80, 0xFF}));
    // PackColor takes red, green, blue: 255 << 16 plus 128 << 8 plus 0 is 0xFF8000, the colour
    // above without its top byte.
    EXPECT_EQ(PackColor(255, 128, 0), 0xFF8000u);

    CsgFileTexture texture;
    orange.SetTexture(&texture);
    EXPECT_TRUE(orange.IsTextured());
    // Being textured is a flag of its own, apart from the texture pointer. Setting a colour turns
    // the flag off and setting a texture turns it on, even when that texture is null.
    orange.SetColor(0x102030);
    EXPECT_FALSE(orange.IsTextured());
    EXPECT_EQ(orange.GetTexture(), &texture); // the colour keeps the texture
    orange.GetColor(c);
    EXPECT_EQ(std::vector<int>(c, c + 3), (std::vector<int>{0x30, 0x20, 0x10}));
    orange.SetTexture(nullptr);
    EXPECT_TRUE(orange.IsTextured()); // textured, with no texture
    EXPECT_EQ(orange.GetTexture(), nullptr);
}

TEST(TexturableColorMaterial, DefaultsColourTextureAndTransparency) {
    CsgTexturableColorMaterial material;
    EXPECT_EQ(material.GetName(), "Material");
    EXPECT_FALSE(material.IsActive());
    EXPECT_FALSE(material.IsDefaultActive());
    EXPECT_TRUE(material.DrawsUsers());
    unsigned char c[3];
    material.GetTexturableColor().GetColor(c);
    // A material starts out white, whereas a bare CqvTexturableColor starts out black.
    EXPECT_EQ(std::vector<int>(c, c + 3), (std::vector<int>{255, 255, 255}));
    EXPECT_FALSE(material.GetTexturableColor().IsTextured());
    EXPECT_EQ(material.GetTransparency(), 0.0);

    // The property panels find the transparency as the entity's first property.
    auto* property = dynamic_cast<CqvDoubleProperty*>(
        material.GetPropertyById(CsgTexturableColorMaterial::kTransparencyId));
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->GetName(), "Transparency");
    // The property and the accessors share one value, so a change through either side shows on the
    // other.
    property->m_value = 0.25;
    EXPECT_EQ(material.GetTransparency(), 0.25);
    material.SetTransparency(0.75);
    EXPECT_EQ(property->m_value, 0.75);

    // Declared after the material, both textures are destroyed before it, so the material has to
    // cope with losing its texture at the end of the test.
    CsgFileTexture first, second;
    material.SetTexture(&first);
    EXPECT_TRUE(material.GetTexturableColor().IsTextured());
    // SetTexture also sets the link back from the texture. A texture that is replaced must lose
    // that link, or it would go on naming a material that no longer uses it.
    EXPECT_EQ(first.GetUserMaterial(), &material);
    material.SetTexture(&second);
    EXPECT_EQ(second.GetUserMaterial(), &material);
    EXPECT_EQ(first.GetUserMaterial(), nullptr); // let go

    // Red 0x11, green 0x22 and blue 0x33 come back as blue, green, red; the top byte 0xFF has no
    // effect.
    material.SetColor(0xFF112233u);
    EXPECT_FALSE(material.GetTexturableColor().IsTextured());
    EXPECT_EQ(material.GetTexturableColor().GetTexture(), &second);
    EXPECT_EQ(second.GetUserMaterial(), &material);
    material.GetTexturableColor().GetColor(c);
    EXPECT_EQ(std::vector<int>(c, c + 3), (std::vector<int>{0x33, 0x22, 0x11}));
}

// The inner blocks decide which side is destroyed first, and the checks after each block look at
// the side that is left.
TEST(TexturableColorMaterial, DestroyingEitherSideLeavesNoLink) {
    // The material goes first: the texture's image is freed and its link cleared.
    {
        CsgFileTexture texture;
        Image* image = MakePattern(2, 2);
        texture.SetImage(image);
        {
            CsgTexturableColorMaterial material;
            material.SetTexture(&texture);
        }
        // The image pointer given to the texture is dangling from here on, so only the texture is
        // asked about it.
        EXPECT_EQ(texture.GetHeldImage(), nullptr);
        EXPECT_EQ(texture.GetUserMaterial(), nullptr);
    }
    // The same while the colour is not textured: the image stays, the link goes.
    {
        CsgFileTexture texture;
        texture.SetImage(MakePattern(2, 2));
        {
            CsgTexturableColorMaterial material;
            material.SetTexture(&texture);
            // The material still points to the texture after this call; only the textured flag is
            // off, and that decides whether the image is freed with the material.
            material.SetColor(0);
        }
        EXPECT_NE(texture.GetHeldImage(), nullptr);
        EXPECT_EQ(texture.GetUserMaterial(), nullptr);
    }
    // The texture goes first: the material stays textured, without texture.
    CsgTexturableColorMaterial material;
    {
        CsgFileTexture texture;
        texture.SetImage(MakePattern(2, 2));
        material.SetTexture(&texture);
    }
    // The result is the same as after SetTexture(nullptr): the flag stays on, so users of the
    // colour must check the texture for null even when IsTextured is true.
    EXPECT_TRUE(material.GetTexturableColor().IsTextured());
    EXPECT_EQ(material.GetTexturableColor().GetTexture(), nullptr);
}

TEST(FileTexture, SetImageAndFlags) {
    CsgFileTexture texture;
    // A new texture asks for an upload before it has any image.
    EXPECT_TRUE(texture.NeedsUpload());
    texture.SetNeedsUpload(false);
    EXPECT_FALSE(texture.NeedsUpload());
    Image* image = MakePattern(2, 2);
    texture.SetImage(image);
    texture.SetImage(image); // the same image again is kept, not freed
    EXPECT_EQ(texture.GetHeldImage(), image);
    EXPECT_TRUE(texture.IsImageNewerThanFile());
    texture.FreeImage();
    EXPECT_EQ(texture.GetHeldImage(), nullptr);
    // With no image left there is nothing to save, so freeing it clears the flag as well.
    EXPECT_FALSE(texture.IsImageNewerThanFile());
}

TEST(FileTextureExtracted, SettingsAndShots) {
    CsgFileTextureExtracted texture;
    EXPECT_TRUE(texture.GetUseUnfold());
    EXPECT_FALSE(texture.GetUseHiddenObjectsForVisibility());
    EXPECT_EQ(texture.GetTextureSizeMode(), 1);
    EXPECT_EQ(texture.GetCustomSquareSide(), 100);
    EXPECT_TRUE(texture.GetShotIds().empty());

    CqvShot a, b;
    a.SetId(0x01000007);
    b.SetId(0x01000002);
    CqvCollection<CqvShot*> shots;
    shots.Add(&a);
    shots.Add(&b);
    // The first shot is added twice on purpose: the list of shots keeps all three entries, while
    // the set of ids holds two, in rising order.
    shots.Add(&a);
    texture.SetShots(shots);
    EXPECT_EQ(texture.GetShots().GetCount(), 3);
    EXPECT_EQ(texture.GetShotIds(), (std::set<int>{0x01000002, 0x01000007}));
}

namespace {

// Answers the file-not-found request as a file dialog would.
class FileFinder : public CqvSubscriber {
public:
    // The finder subscribes on construction, so it must exist before the call that sends the
    // request. A null answer stands for a dialog that was cancelled.
    explicit FileFinder(const char* answer) : m_answer(answer) {
        Subscribe(CqvFileNotFoundNotifier::kClassId);
    }
    void Notify(CqvNotifier& notifier) override {
        auto* request = dynamic_cast<CqvFileNotFoundNotifier*>(&notifier);
        ASSERT_NE(request, nullptr);
        // The name is recorded before the answer is chosen, so requests that nobody satisfies are
        // counted too.
        m_asked.push_back(request->GetPath().ToCharString());
        if (m_answer == nullptr)
            return;
        // An answer takes both calls: the path names the file, and the found flag tells the sender
        // to use it.
        request->SetPath(m_answer);
        request->SetFound(true);
    }
    // Only the pointer is kept, so the string behind it must outlive the finder.
    const char* m_answer;
    std::vector<std::string> m_asked;
};

} // namespace

TEST_F(TextureFiles, CheckFileHandler) {
    const CqvString good = WritePatternPng("found.png", 2, 3);
    const std::string unreadable = (m_folder / "unreadable.png").string();
    // This file exists but holds no image, which separates a failed load from a missing file.
    std::ofstream(unreadable) << "garbage";
    const std::string missing = (m_folder / "missing.png").string();

    // Candidates: a missing file fails, a readable one is taken.
    {
        CsgFileTexture texture;
        CqvTextureCheckFileHandler handler(&texture);
        CqvString candidate(missing);
        EXPECT_FALSE(handler.CheckFile(candidate));
        // The candidate becomes the texture's path even though the check failed.
        EXPECT_EQ(texture.GetPath(), CqvString(missing));
        candidate = good;
        EXPECT_TRUE(handler.CheckFile(candidate));
        EXPECT_NE(texture.GetHeldImage(), nullptr);
        // Holding an image, any candidate is accepted, and becomes the path.
        candidate = CqvString(missing);
        EXPECT_TRUE(handler.CheckFile(candidate));
        EXPECT_EQ(texture.GetPath(), CqvString(missing));
    }

    // One call to ResolveMissingFile with its expected outcome. The path after it can change even
    // when the file still counts as missing, as with the unreadable file: the answer is taken over
    // before its load fails.
    struct Case {
        const char* what;
        const char* asked;  // the name given to ResolveMissingFile
        const char* answer; // the subscriber's answer; null: not found
        bool stillMissing;
        std::vector<std::string> askedNames;
        std::string pathAfter;
    };
    // The table below keeps pointers into this string, so it needs a name and must live as long as
    // the cases.
    const std::string goodPath = good.ToCharString();
    const Case cases[] = {
        {"empty name: nothing is asked", "", goodPath.c_str(), true, {}, "start.png"},
        {"nobody finds it", "lost.png", nullptr, true, {"lost.png"}, "start.png"},
        {"a readable file is supplied", "lost.png", goodPath.c_str(), false, {"lost.png"}, goodPath},
        {"an unreadable file is supplied", "lost.png", unreadable.c_str(), true, {"lost.png"}, unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new finder and a new texture for each case keep the recorded names and the path from
        // carrying over to the next.
        FileFinder finder(c.answer);
        CsgFileTexture texture;
        texture.SetPath("start.png");
        CqvTextureCheckFileHandler handler(&texture);
        CqvString name(c.asked);
        // True means the file is still missing, the reverse of CheckFile, where true means
        // accepted.
        EXPECT_EQ(handler.ResolveMissingFile(name), c.stillMissing);
        EXPECT_EQ(finder.m_asked, c.askedNames);
        EXPECT_EQ(texture.GetPath(), CqvString(c.pathAfter));
        // An image is expected only where a request was made and solved, which is the case with
        // the readable file; the other three must leave the texture without one.
        EXPECT_EQ(texture.GetHeldImage() != nullptr, !c.stillMissing && !c.askedNames.empty());
    }
}
