/*
 * Checks the conversions between system paths and the internal form, and the splitting, joining
 * and relating of paths that build on them. In the internal form separators are slashes, a share
 * reads /share|server/, and the characters "%", "|" and "&" inside names are escaped. That
 * escaping is what lets a path go to the internal form and back unchanged, which several tests
 * check as a round trip. The relative functions make internal text from system paths, and
 * resolving gives system paths again.
 */
#include "foundation/files/FileSpecPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Utf8(const CqvString& s) {
    return s.ToCharString();
}

} // namespace

TEST(FileSpecPathsTest, SystemToInternal) {
    struct Case {
        const char* system;
        // Whether a path means a folder cannot be told from its text, so the caller says so. A
        // true adds the closing slash unless it is there already or the path is empty.
        bool asFolder;
        const char* internal;
    };
    // A share needs both names: "//server" alone has no share and stays as it is. The "\?" escapes
    // are plain question marks, written so that no trigraph can form.
    const Case cases[] = {
        {"", true, ""},
        {"/home/u/a.jpg", false, "/home/u/a.jpg"},
        {"/home/u", true, "/home/u/"},
        {"/", true, "/"},
        {"data\\a.jpg", false, "data/a.jpg"},
        {"data/sub", true, "data/sub/"},
        {"C:\\data\\", true, "/C:/data/"},
        {"\\\\server\\photos\\a.jpg", false, "/photos|server/a.jpg"},
        {"//server/photos/a.jpg", false, "/photos|server/a.jpg"},
        {"\\\\?\?\?\\HOLIDAY\\a.jpg", false, "/HOLIDAY/a.jpg"},
        {"//server", false, "//server"},
        {"/x/a%b|c&d.jpg", false, "/x/a%25b%40c%26d.jpg"},
        {"\\x\\a.jpg", false, "/x/a.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(SystemToInternalPath(c.system, c.asFolder)), c.internal) << c.system;
}

TEST(FileSpecPathsTest, InternalToSystem) {
    struct Case {
        const char* internal;
        const char* system;
    };
    // Share and server change places, so /photos|server/ becomes //server/photos/. The escapes
    // %25, %40 and %26 turn back into "%", "|" and "&".
    const Case cases[] = {
        {"", ""},
        {"/home/u/a.jpg", "/home/u/a.jpg"},
        {"/", "/"},
        {"data/a.jpg", "data/a.jpg"},
        {"/photos|server/a.jpg", "//server/photos/a.jpg"},
        {"x|y/a.jpg", "//y/x/a.jpg"},         // a bar always reads as share and server
        {"/HOLIDAY/a.jpg", "/HOLIDAY/a.jpg"}, // no labels here: a rooted path
        {"/C:/data/a.jpg", "/C:/data/a.jpg"}, // a drive path from elsewhere: a missing rooted path
        {"/x/a%25b%40c%26d.jpg", "/x/a%b|c&d.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(InternalToSystemPath(c.internal)), c.system) << c.internal;
}

TEST(FileSpecPathsTest, SystemPathsSurviveTheInternalForm) {
    // Some names look like escapes already, such as "%2540", and one ends in a lone "%". They
    // survive only if each "%" of the system path is itself escaped.
    const char* paths[] = {
        "/home/u/a.jpg", "/home/u/a%b|c&d.jpg",           "/x/%2540/%26&",         "/x/100%",
        "rel/a b.jpg",   "/caf\xc3\xa9/\xe5\x86\x99.jpg", "//server/photos/a.jpg", "/",
        "/x/a|b/c",
    };
    for (const char* path : paths) {
        const CqvString internal = SystemToInternalPath(path, false);
        // A bar may appear in the internal form only for a share, that is when the system path
        // begins with "//". The bar in "/x/a|b/c" must have become %40, or it would be read as a
        // share.
        EXPECT_EQ(internal.Find(u"|") >= 0, std::string(path).rfind("//", 0) == 0) << path;
        EXPECT_EQ(Utf8(InternalToSystemPath(internal)), path);
    }
    EXPECT_EQ(EscapeSpecName("a%b|c&d.jpg"), "a%25b%40c%26d.jpg");
    // Text made by unescaping must not be unescaped again: "%40" is escaped to "%2540" and has to
    // come back as "%40", not as "|".
    for (const char* text : {"%40", "%2540", "&%|", "%%", "%26%25%40"})
        EXPECT_EQ(Utf8(UnescapeSpecName(EscapeSpecName(text))), text);
}

TEST(FileSpecPathsTest, AbsoluteAndRootedPaths) {
    EXPECT_TRUE(IsAbsoluteSystemPath("/x"));
    // A bare drive counts as absolute even without a separator after it, but only a letter makes a
    // drive, so "1:" is relative.
    EXPECT_TRUE(IsAbsoluteSystemPath("C:"));
    EXPECT_TRUE(IsAbsoluteSystemPath("\\\\server\\share"));
    EXPECT_FALSE(IsAbsoluteSystemPath("x/y"));
    EXPECT_FALSE(IsAbsoluteSystemPath("1:"));
    EXPECT_FALSE(IsAbsoluteSystemPath(""));
    EXPECT_TRUE(IsRootedPath("/x"));
    // Only the front of the path matters; a slash at the end does not make it rooted.
    EXPECT_FALSE(IsRootedPath("x/"));
    EXPECT_FALSE(IsRootedPath(""));
}

TEST(FileSpecPathsTest, SplitVolumePathCases) {
    struct Case {
        const char* path;
        const char* root;
        const char* folder;
        const char* name;
        const char* extension;
    };
    // A drive root is always given as "C:/", even for "C:a.jpg" and for paths with backslashes,
    // while a server root and the folder part keep the separators they had. In "//server/a.jpg"
    // the last component is the file, so the root holds the server alone.
    const Case cases[] = {
        {"/home/u/a.jpg", "/", "home/u/", "a", ".jpg"},
        {"/a.jpg", "/", "", "a", ".jpg"},
        {"//server/photos/data/a.jpg", "//server/photos/", "data/", "a", ".jpg"},
        {"\\\\server\\photos\\a.jpg", "\\\\server\\photos\\", "", "a", ".jpg"},
        {"//server/a.jpg", "//server/", "", "a", ".jpg"},
        {"C:\\data\\a.jpg", "C:/", "data\\", "a", ".jpg"},
        {"C:a.jpg", "C:/", "", "a", ".jpg"},
        {"rel/x/a", "", "rel/x/", "a", ""},
        {"a.jpg", "", "", "a", ".jpg"},
    };
    for (const Case& c : cases) {
        CqvString root, folder, name, extension;
        SplitVolumePath(c.path, root, folder, name, extension);
        EXPECT_EQ(Utf8(root), c.root) << c.path;
        EXPECT_EQ(Utf8(folder), c.folder) << c.path;
        EXPECT_EQ(Utf8(name), c.name) << c.path;
        EXPECT_EQ(Utf8(extension), c.extension) << c.path;
    }
    EXPECT_EQ(GetRootAndFolder("/home/u/a.jpg"), "/home/u/");
    EXPECT_EQ(GetNameWithExtension("/home/u/a.jpg"), "a.jpg");
}

TEST(FileSpecPathsTest, JoinSpecPartsMakesPartsJoinable) {
    CqvString root = "/C:", folder = "/data", name = "a", extension = "jpg";
    // The parts are changed in place so that they can simply be put one after another: "/C:/",
    // "data/", "a" and ".jpg" give /C:/data/a.jpg.
    JoinSpecParts(1, root, folder, name, extension);
    EXPECT_EQ(root, "/C:/");
    EXPECT_EQ(folder, "data/");
    EXPECT_EQ(name, "a");
    EXPECT_EQ(extension, ".jpg");

    // Empty parts stay empty; a slash added to them would turn a relative name into a rooted one.
    CqvString emptyRoot, emptyFolder, plain = "a", withPoint = ".tif";
    JoinSpecParts(0, emptyRoot, emptyFolder, plain, withPoint);
    EXPECT_EQ(emptyRoot, "");
    EXPECT_EQ(emptyFolder, "");
    EXPECT_EQ(withPoint, ".tif");
}

TEST(FileSpecPathsTest, SharesAndLabelsStayWithoutALocalRoot) {
    // This system has one root and no network drives or volume labels: the
    // universal forms never map to it, and local paths keep their root.
    EXPECT_EQ(MapVolumePathToDrive("//server/photos/a.jpg"), "//server/photos/a.jpg");
    EXPECT_EQ(MapVolumePathToDrive("//?\?\?/HOLIDAY/a.jpg"), "//?\?\?/HOLIDAY/a.jpg");
    EXPECT_EQ(MapVolumePathToDrive("/home/u/a.jpg"), "/home/u/a.jpg");
    EXPECT_EQ(ToUncPath("/home/u/a.jpg"), "/home/u/a.jpg");
    EXPECT_EQ(ToVolumeLabelPath("/home/u/a.jpg"), "/home/u/a.jpg");
    EXPECT_EQ(ToUncPath("rel/a.jpg"), "rel/a.jpg");
}

TEST(FileSpecPathsTest, ReplaceNoCaseFirstOrAll) {
    EXPECT_EQ(ReplaceNoCase("aXbxc", "x", "--", false), "a--bxc");
    EXPECT_EQ(ReplaceNoCase("aXbxc", "x", "--", true), "a--b--c");
    // The search goes on behind each replacement: the first two letters become "b", and the single
    // "a" left over no longer matches.
    EXPECT_EQ(ReplaceNoCase("aaa", "aa", "b", true), "ba");
    // An empty search text matches nothing, so the text comes back unchanged.
    EXPECT_EQ(ReplaceNoCase("abc", "", "x", true), "abc");
    EXPECT_EQ(ReplaceNoCase("abc", "z", "x", true), "abc");
}

// File references store their files relative to the document with these two;
// a made path must resolve to the same file, escapes included.
TEST(FileSpecPathsTest, MakeAndResolveRelativeSpecFilesAreInverse) {
    struct Case {
        const char* file;
        const char* base;
        const char* relative;
    };
    // The base is a file, and its name does not count as a level: from /home/u/proj/sub/p.qvi
    // there are two steps up to /home/u/. A share that differs from the base's root is stored
    // whole, in the internal form.
    const Case cases[] = {
        {"/home/u/proj/a.jpg", "/home/u/proj/p.qvi", "a.jpg"},
        {"/home/u/proj/img/a.jpg", "/home/u/proj/p.qvi", "img/a.jpg"},
        {"/home/u/a.jpg", "/home/u/proj/sub/p.qvi", "../../a.jpg"},
        {"/home/u/proj/ab/a.jpg", "/home/u/proj/abc/p.qvi", "../ab/a.jpg"},
        {"/srv/a.jpg", "/home/u/p.qvi", "/srv/a.jpg"},
        {"/home/u/my photos/a b.jpg", "/home/u/proj/p q.qvi", "../my photos/a b.jpg"},
        {"/home/u/a..b/x..y.jpg", "/home/u/p.qvi", "a..b/x..y.jpg"},
        {"/home/u/a%b|c&d/e%f.jpg", "/home/u/p.qvi", "a%25b%40c%26d/e%25f.jpg"},
        {"/home/u/caf\xc3\xa9/\xe5\x86\x99.jpg", "/home/u/p.qvi", "caf\xc3\xa9/\xe5\x86\x99.jpg"},
        {"//server/photos/a.jpg", "/home/u/p.qvi", "/photos|server/a.jpg"},
        {"//server/photos/x/a.jpg", "//server/photos/p.qvi", "x/a.jpg"},
    };
    for (const Case& c : cases) {
        const CqvString relative = MakeRelativeSpecFile(c.file, c.base);
        EXPECT_EQ(Utf8(relative), c.relative) << c.file << " from " << c.base;
        // MakeRelativeSpecFile takes the base as a system path, but ResolveRelativeSpecFile wants
        // it in internal form, so it is converted in between.
        const CqvString internalBase = SystemToInternalPath(c.base, false);
        EXPECT_EQ(Utf8(ResolveRelativeSpecFile(relative, internalBase)), c.file)
            << c.file << " from " << c.base;
    }
}

TEST(FileSpecPathsTest, RelativeSpecFolders) {
    // Folders may be given without a closing slash; the result has one.
    EXPECT_EQ(MakeRelativeSpecFolder("/home/u/proj/img", "/home/u/proj"), "img/");
    EXPECT_EQ(MakeRelativeSpecFolder("/home/u/proj", "/home/u/proj/a/b"), "../../");
    EXPECT_EQ(MakeRelativeSpecFolder("C:\\proj\\ab", "C:\\proj\\abc"), "../ab/");
    // Paths on different drives have nothing in common, so the whole folder is returned in
    // internal form.
    EXPECT_EQ(MakeRelativeSpecFolder("D:\\x", "C:\\proj"), "/D:/x/");
    // The result is a system path, so %25 has become "%".
    EXPECT_EQ(ResolveRelativeSpecFolder("../x%25y/", "/p/q/"), "/p/x%y/");
    EXPECT_EQ(ResolveRelativeSpecFolder("a..b/", "/p/q/"), "/p/q/a..b/");
    EXPECT_EQ(ResolveRelativeSpecFolder("/r/", "/p/q/"), "/r/");
    // Without a base a relative folder resolves to nothing, whereas a relative file, as in the
    // next line, is handed back as it is.
    EXPECT_EQ(ResolveRelativeSpecFolder("x/", ""), "");
    EXPECT_EQ(ResolveRelativeSpecFile("img/a.jpg", ""), "img/a.jpg");
}
