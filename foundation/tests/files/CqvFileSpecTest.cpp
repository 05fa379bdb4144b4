/*
 * Checks CqvFileSpec, which keeps a path in internal form together with a type and a creator code,
 * and the free functions that resolve, relate and create such paths. Tests that need real files
 * use a fixture that builds a small tree in the temporary folder. Several others name paths below
 * /no/such, so that the type has to come from the extension or from the request. The default
 * creator is shared by the whole process: a test that sets it must put kUnknownFileType back, or
 * later references pick it up.
 */
#include "foundation/files/CqvFileSpec.h"

#include "foundation/files/FileTypeTable.h"
#include "foundation/files/PathUtils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kJpeg = MakeFourCharCode("JPEG");
constexpr std::uint32_t kText = MakeFourCharCode("TEXT");

// Copies the text into a std::string, so the result stays valid after a temporary CqvString
// argument is gone.
std::string Utf8(const CqvString& s) {
    return s.ToCharString();
}

// The false marks the text as a system path, so it is converted on the way in: backslashes turn
// into slashes and special characters are escaped.
CqvFileSpec FromSystem(const std::string& path, std::uint32_t type = kUnknownFileType) {
    return CqvFileSpec(CqvString(path), false, type, kUnknownFileType);
}

// The true marks the text as already internal, so %25 is read as an escape and a bar as the mark
// between share and server; neither is escaped again.
CqvFileSpec FromInternal(const char* path, std::uint32_t type = kUnknownFileType) {
    return CqvFileSpec(CqvString(path), true, type, kUnknownFileType);
}

// A fresh folder under the temporary folder, removed with everything in it.
class FileTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary folder ends in "/", so the pattern is appended without a separator.
        std::string pattern = Utf8(GetTempFolder()) + "qvspecXXXXXX";
        // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer that
        // ends in a null character.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        // A failure returns from SetUp at once, so no file is written below an empty m_root, and
        // the test body is not run.
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        m_root = name.data();
        // The folders must be there before Touch runs, because std::ofstream does not create them.
        fs::create_directories(m_root + "/images");
        Touch("images/a.jpg", "jpeg bytes");
        Touch("README", "a file without extension");
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so trouble in the
        // cleanup does not fail the test.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
        SetDefaultCreator(kUnknownFileType);
    }
    void Touch(const std::string& relative, const std::string& content) {
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // when Touch returns.
        std::ofstream(m_root + "/" + relative) << content;
    }
    std::string Path(const std::string& relative) const { return m_root + "/" + relative; }

    std::string m_root;
};

} // namespace

TEST(CqvFileSpecTest, ConstructionFromTextResolvesTheTypeFromTheName) {
    // A drive path gets a "/" in front and becomes a rooted path. The system form keeps that "/",
    // so C:\images\a.jpg does not come back in the shape it was given.
    const CqvFileSpec drive = FromSystem("C:\\images\\a.jpg");
    EXPECT_EQ(drive.GetPath(), "/C:/images/a.jpg");
    EXPECT_EQ(drive.GetType(), kJpeg);
    EXPECT_EQ(drive.GetSystemPath(), "/C:/images/a.jpg");

    // The extension is matched without regard to case, while the path keeps the case it was given.
    const CqvFileSpec internal = FromInternal("/no/such/folder/a.JPG");
    EXPECT_EQ(internal.GetPath(), "/no/such/folder/a.JPG");
    EXPECT_EQ(internal.GetType(), kJpeg);
    EXPECT_TRUE(internal.IsRooted());
    EXPECT_FALSE(internal.IsNotRooted());

    // Leading "./" steps are dropped, but a path that is nothing more than "./" is kept, so it
    // does not turn into the empty path.
    const CqvFileSpec relative = FromInternal("./././img/x.txt");
    EXPECT_EQ(relative.GetPath(), "img/x.txt");
    EXPECT_TRUE(relative.IsNotRooted());
    EXPECT_EQ(FromInternal("./").GetPath(), "./");

    // In the internal form "%" starts an escape and "|" parts share from server, so in a name they
    // are stored as %25 and %40. The system path has them back in plain form.
    const CqvFileSpec escaped = FromSystem("/no/such/a%b|c.jpg");
    EXPECT_EQ(escaped.GetPath(), "/no/such/a%25b%40c.jpg");
    EXPECT_EQ(escaped.GetSystemPath(), "/no/such/a%b|c.jpg");

    // The share stands before the bar and the server after it; the system form puts the server
    // first.
    const CqvFileSpec share = FromInternal("/photos|server/data/a.jpg");
    EXPECT_EQ(share.GetSystemPath(), "//server/photos/data/a.jpg");

    // A separator is added where the parts lack one and not doubled where they have it: "/C:",
    // "/data" and "a.jpg" meet with exactly one slash at each joint.
    const CqvFileSpec fromParts(CqvString("/C:"), CqvString("/data"), CqvString("a.jpg"), 1, kUnknownFileType,
                                kUnknownFileType);
    EXPECT_EQ(fromParts.GetPath(), "/C:/data/a.jpg");
    const CqvFileSpec fromSystemParts(CqvString("/"), CqvString("no/such"), CqvString("b.tif"),
                                      kUnknownFileType, kUnknownFileType, 0);
    EXPECT_EQ(fromSystemParts.GetPath(), "/no/such/b.tif");
    EXPECT_EQ(fromSystemParts.GetType(), MakeFourCharCode("TIFF"));
}

TEST(CqvFileSpecTest, RequestedTypeAndCreator) {
    // A type passed to the constructor wins over the extension.
    const CqvFileSpec text = FromInternal("/no/such/a.jpg", kText);
    EXPECT_EQ(text.GetType(), kText);

    CqvFileSpec fileSpec = FromInternal("/no/such/a.jpg");
    // SetType does not work like the constructor argument: the type found from .jpg stands.
    fileSpec.SetType(kText);
    EXPECT_EQ(fileSpec.GetType(), kJpeg);

    SetDefaultCreator(MakeFourCharCode("QVTF"));
    // An unknown creator is replaced by the current default, while a known one, as in the next
    // call, is stored as it is.
    fileSpec.SetCreator(kUnknownFileType);
    EXPECT_EQ(fileSpec.GetCreator(), MakeFourCharCode("QVTF"));
    fileSpec.SetCreator(MakeFourCharCode("ttxt"));
    EXPECT_EQ(fileSpec.GetCreator(), MakeFourCharCode("ttxt"));
    // Folders do not take the default creator, even while one is set.
    CqvFileSpec folder = FromInternal("/no/such/folder/");
    ASSERT_TRUE(folder.IsFolder());
    folder.SetCreator(kUnknownFileType);
    EXPECT_EQ(folder.GetCreator(), kUnknownFileType);
    // The default is also applied during construction, so it must be set before the reference is
    // made.
    EXPECT_EQ(FromInternal("/no/such/b.jpg").GetCreator(), MakeFourCharCode("QVTF"));
    // A plain TEST has no TearDown to reset the shared default, so it is done here.
    SetDefaultCreator(kUnknownFileType);
}

// The trailing slash that is stored follows the type that was found, not the text given: "images"
// gains a slash because the disk holds a folder, and "README/" loses its slash because the disk
// holds a file.
TEST_F(FileTreeTest, TypesComeFromTheDiskFirst) {
    struct Case {
        std::string path; // system form
        // The internal path expected after m_root.
        std::string storedTail;
        std::uint32_t type;
        bool exists;
    };
    const Case cases[] = {
        {Path("images"), "/images/", kFolderFileType, true}, // existing folder
        {Path("images/"), "/images/", kFolderFileType, true},
        {Path("images/a.jpg"), "/images/a.jpg", kJpeg, true}, // existing file
        {Path("notes"), "/notes/", kFolderFileType, false},   // missing, no extension
        {Path("missing.txt"), "/missing.txt", kText, false},  // missing, known extension
        {Path("README"), "/README", kUnknownFileType, true},  // a file named like a folder
        {Path("README/"), "/README", kUnknownFileType, true},
        {Path("images/a.jpg/x.png"), "/images/a.jpg/x.png", MakeFourCharCode("PNG "), false},
    };
    for (const Case& c : cases) {
        const CqvFileSpec fileSpec = FromSystem(c.path);
        // m_root is put in front unconverted, which works as long as the temporary folder's own
        // path has no character that the internal form would change.
        EXPECT_EQ(Utf8(fileSpec.GetPath()), m_root + c.storedTail) << c.path;
        EXPECT_EQ(fileSpec.GetType(), c.type) << c.path;
        EXPECT_EQ(fileSpec.IsFolder(), c.type == kFolderFileType) << c.path;
        EXPECT_EQ(fileSpec.Exists(), c.exists) << c.path;
    }
    // An empty path is not read as the current folder; it counts as missing.
    EXPECT_FALSE(FromSystem("").Exists());
    EXPECT_TRUE(FromSystem("/").Exists());
    EXPECT_TRUE(FromSystem("/").IsFolder());
    // A requested type stands whatever the disk holds.
    EXPECT_EQ(FromSystem(Path("images"), kText).GetType(), kText);
}

TEST_F(FileTreeTest, SameFileComparesAbsolutePathsExactly) {
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    const std::string current = buffer;
    // The relative path is completed with the current folder and "sub/.." cancels out. With /w as
    // the current folder both sides become /w/x.txt.
    EXPECT_TRUE(FromSystem("sub/../x.txt").IsSameFile(FromSystem(current + "/x.txt")));
    EXPECT_FALSE(FromSystem("sub/../x.txt").IsNotSameFile(FromSystem(current + "/x.txt")));
    EXPECT_TRUE(FromSystem(Path("images/a.jpg")).IsSameFile(FromSystem(Path("images/a.jpg"))));
    // The comparison is case-sensitive, so a different spelling means a different file.
    EXPECT_FALSE(FromSystem(Path("images/a.jpg")).IsSameFile(FromSystem(Path("Images/A.JPG"))));
    EXPECT_TRUE(FromSystem(Path("images/a.jpg")).IsNotSameFile(FromSystem(Path("Images/A.JPG"))));

    EXPECT_TRUE(FromSystem("/").IsVolumeRoot());
    EXPECT_FALSE(FromSystem(Path("images")).IsVolumeRoot());
    EXPECT_FALSE(FromSystem(Path("images/a.jpg")).IsVolumeRoot());
}

TEST(CqvFileSpecTest, ParentFolders) {
    struct Case {
        const char* path;
        const char* parent;
    };
    // Rooted paths stop at "/", while relative ones can climb without end. Read row by row,
    // "a.jpg" leads to "", that to "../", and that to "../../".
    const Case cases[] = {
        {"/no/such/images/a.jpg", "/no/such/images/"},
        {"/no/such/images/", "/no/such/"},
        {"/a/", "/"}, // a short name still has its parent
        {"/a.jpg", "/"},
        {"/", "/"},
        {"", "../"},
        {"../", "../../"},
        {"img/a.jpg", "img/"},
        {"a.jpg", ""},
    };
    for (const Case& c : cases) {
        const CqvFileSpec parent = FromInternal(c.path).GetParentFolder();
        EXPECT_EQ(Utf8(parent.GetPath()), c.parent) << c.path;
        // Even the empty parent of "a.jpg" is typed as a folder.
        EXPECT_EQ(parent.GetType(), kFolderFileType) << c.path;
        EXPECT_EQ(parent.GetCreator(), kUnknownFileType) << c.path;
    }
}

TEST(CqvFileSpecTest, PartsInBothStyles) {
    const CqvFileSpec fileSpec = FromInternal("/no/such/a%25b.jpg");
    CqvString root, folder, name, extension;
    // The last argument picks the style: 1 gives the internal text with its escapes, 0 the system
    // text, where %25 is "%" again.
    fileSpec.GetParts(root, folder, name, extension, 1);
    EXPECT_EQ(root, "/");
    EXPECT_EQ(folder, "no/such/");
    EXPECT_EQ(name, "a%25b");
    EXPECT_EQ(extension, ".jpg");
    fileSpec.GetParts(root, folder, name, extension, 0);
    EXPECT_EQ(root, "/");
    EXPECT_EQ(folder, "no/such/");
    EXPECT_EQ(name, "a%b");
    // GetName takes no style and returns the internal name with its extension.
    EXPECT_EQ(fileSpec.GetName(), "a%25b.jpg");

    const CqvFileSpec share = FromInternal("/photos|server/data/a.jpg");
    // Share and server together form the root, so the folder part begins only after them.
    EXPECT_EQ(share.GetRoot(1), "/photos|server/");
    EXPECT_EQ(share.GetRoot(0), "//server/photos/");
    EXPECT_EQ(share.GetFolder(1), "data/");
    // No network drives here: the universal path is the path itself.
    EXPECT_EQ(FromInternal("/no/such/a.jpg").GetUniversalPath(), "/no/such/a.jpg");
    EXPECT_EQ(FromInternal("/no/such/dir/").GetUniversalPath(), "/no/such/dir/");
}

TEST(CqvFileSpecTest, SettingPartsRebuildsTheReference) {
    CqvFileSpec fileSpec = FromInternal("/no/such/a.jpg", kUnknownFileType);
    // No type was requested at construction, so a new name has its type worked out again, here
    // from .tif.
    fileSpec.SetName("b.tif");
    EXPECT_EQ(fileSpec.GetPath(), "/no/such/b.tif");
    EXPECT_EQ(fileSpec.GetType(), MakeFourCharCode("TIFF"));
    // The folder is given without slashes at its ends; the missing ones are added when the path is
    // rebuilt.
    fileSpec.SetFolder("other/dir", 1);
    EXPECT_EQ(fileSpec.GetPath(), "/other/dir/b.tif");
    fileSpec.SetRoot("/photos|server", 1);
    EXPECT_EQ(fileSpec.GetPath(), "/photos|server/other/dir/b.tif");
    // The new root replaces share and server as one unit, and folder and name stay.
    fileSpec.SetRoot("/", 0);
    EXPECT_EQ(fileSpec.GetPath(), "/other/dir/b.tif");

    // A requested type outlives the change of name, although .png has a type of its own.
    CqvFileSpec typed = FromInternal("/no/such/a.jpg", kText);
    typed.SetName("c.png");
    EXPECT_EQ(typed.GetType(), kText);
}

TEST(CqvFileSpecTest, ResolveAndMakeRelativeReferences) {
    const CqvFileSpec base = FromInternal("/C:/proj/");
    ASSERT_TRUE(base.IsFolder());
    EXPECT_EQ(ResolveFileSpec(base, FromInternal("img/a.jpg")).GetPath(), "/C:/proj/img/a.jpg");
    EXPECT_EQ(ResolveFileSpec(base, FromInternal("./")).GetPath(), "/C:/proj/");
    // A base of "./" or "" adds nothing, so the reference comes back as it was.
    EXPECT_EQ(ResolveFileSpec(FromInternal("./"), FromInternal("img/a.jpg")).GetPath(), "img/a.jpg");
    EXPECT_EQ(ResolveFileSpec(FromInternal(""), FromInternal("img/a.jpg")).GetPath(), "img/a.jpg");
    EXPECT_EQ(ResolveFileSpec(base, FromInternal("../x/")).GetPath(), "/C:/x/");
    // Type and creator come from the reference being resolved, not from the base or the extension.
    const CqvFileSpec typed = ResolveFileSpec(base, CqvFileSpec(CqvString("a.dat"), true, kText, kJpeg));
    EXPECT_EQ(typed.GetType(), kText);
    EXPECT_EQ(typed.GetCreator(), kJpeg);

    struct Case {
        const char* fileSpec;
        const char* base;
        const char* relative;
    };
    // A base that names a file counts through its folder, and one that ends in "/" counts whole.
    // Only complete folder names are shared: ab and abc have "/no/such/" in common, which gives
    // "../ab/a.jpg". Paths that share just the root stay absolute.
    const Case cases[] = {
        {"/no/such/proj/img/a.jpg", "/no/such/proj/p.qvi", "img/a.jpg"},
        {"/no/such/a.jpg", "/no/such/proj/p.qvi", "../a.jpg"},
        {"/no/such/ab/a.jpg", "/no/such/abc/p.qvi", "../ab/a.jpg"},
        {"/srv/x/a.jpg", "/no/such/p.qvi", "/srv/x/a.jpg"},
        {"/no/such/a%25b c/x..y.jpg", "/no/such/p.qvi", "a%25b c/x..y.jpg"},
        {"/no/such/proj/img/", "/no/such/proj/", "img/"},
        {"/no/such/other/", "/no/such/proj/", "../other/"},
    };
    for (const Case& c : cases) {
        const CqvFileSpec fileSpec = FromInternal(c.fileSpec);
        const CqvFileSpec from = FromInternal(c.base);
        const CqvFileSpec relative = MakeRelativeFileSpec(fileSpec, from);
        EXPECT_EQ(Utf8(relative.GetPath()), c.relative) << c.fileSpec;
        // Resolving against the same base must undo the step before, for the path as well as for
        // the type.
        const CqvFileSpec back = ResolveFileSpec(from, relative);
        EXPECT_EQ(Utf8(back.GetPath()), c.fileSpec) << c.fileSpec;
        EXPECT_EQ(back.GetType(), fileSpec.GetType()) << c.fileSpec;
    }
    // With an empty reference or an empty base there is nothing to relate, and the path is
    // returned unchanged.
    EXPECT_EQ(MakeRelativeFileSpec(FromInternal(""), base).GetPath(), "");
    EXPECT_EQ(MakeRelativeFileSpec(FromInternal("/x/a.jpg"), FromInternal("")).GetPath(), "/x/a.jpg");
}

TEST_F(FileTreeTest, OpenFileOpensTheSystemPath) {
    std::FILE* file = FromSystem(Path("images/a.jpg")).OpenFile("rb");
    ASSERT_NE(file, nullptr);
    // The buffer is zeroed and longer than the ten bytes read, so it can be turned into a string
    // without a length.
    char buffer[16] = {};
    EXPECT_EQ(std::fread(buffer, 1, 10, file), 10u);
    EXPECT_EQ(std::string(buffer), "jpeg bytes");
    // The caller owns the opened stream and has to close it.
    std::fclose(file);
    EXPECT_EQ(FromSystem(Path("images/none.jpg")).OpenFile("rb"), nullptr);
    // An empty path yields a null pointer, just as a missing file does.
    EXPECT_EQ(FromSystem("").OpenFile("rb"), nullptr);
}

TEST_F(FileTreeTest, CreateFoldersMakesEveryMissingLevel) {
    // The last component is made as a folder too, even without a slash at the end.
    EXPECT_TRUE(CreateFolders(CqvString(Path("one/two/three"))));
    EXPECT_TRUE(fs::is_directory(Path("one/two/three")));
    EXPECT_TRUE(CreateFolders(CqvString(Path("one/two/three/")))); // all there already
    EXPECT_TRUE(CreateFolders(CqvString(m_root + "\\b1\\b2\\")));  // backslashes separate too
    EXPECT_TRUE(fs::is_directory(Path("b1/b2")));
    EXPECT_TRUE(CreateFolders(CqvString(Path("v1.2/x")))); // a point in a folder name
    EXPECT_TRUE(fs::is_directory(Path("v1.2/x")));

    // A file in the way: nothing is made below it, whether it ends the path or not.
    EXPECT_FALSE(CreateFolders(CqvString(Path("README/sub/deeper"))));
    EXPECT_FALSE(CreateFolders(CqvString(Path("README"))));
    EXPECT_FALSE(CreateFolders(CqvString(Path("images/a.jpg/sub"))));
    // The failed calls must leave the file in the way as it was.
    EXPECT_TRUE(fs::is_regular_file(Path("README")));
    EXPECT_FALSE(fs::exists(Path("images/a.jpg/sub")));
}

TEST(CqvFileSpecTest, CreateFoldersFailsWhereNothingCanBeMade) {
    // No one, not even the superuser, makes folders in /proc.
    EXPECT_FALSE(CreateFolders("/proc/qv-no-such/x/"));
}
