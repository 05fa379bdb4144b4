/*
 * Checks the path helpers: splitting, changing form, making and resolving relative paths, and
 * finding full paths and system folders. Much of this is work on text alone, with literal paths
 * that need not exist; the tests of system folders and temporary files touch the real system.
 * Making and resolving a relative path are tested as a pair, since one has to undo the other. The
 * last test changes the environment of the process and puts it back at its end.
 */
#include "foundation/files/PathUtils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string Utf8(const CqvString& s) {
    return s.ToCharString();
}

} // namespace

TEST(PathUtilsTest, SplitPathFollowsTheLibrarySplitter) {
    struct Case {
        const char* path;
        const char* drive;
        const char* folder;
        const char* base;
        const char* extension;
    };
    // The last point begins the extension: "c.d.e" gives "c.d" and ".e", and ".hidden" is all
    // extension with an empty base name. The folder keeps its closing separator, so the four parts
    // put together give the path again.
    const Case cases[] = {
        {"/home/u/a.jpg", "", "/home/u/", "a", ".jpg"},
        {"C:\\proj\\p.qvi", "C:", "\\proj\\", "p", ".qvi"},
        {"C:name", "C:", "", "name", ""},
        {"a\\b/c.d.e", "", "a\\b/", "c.d", ".e"},
        {"/x/a..b", "", "/x/", "a.", ".b"},
        {"/x/.hidden", "", "/x/", "", ".hidden"},
        {"/x/notes", "", "/x/", "notes", ""},
        {"dir/", "", "dir/", "", ""},
        {"1:x", "", "", "1:x", ""}, // only a letter makes a drive
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        CqvString drive, folder, base, extension;
        EXPECT_TRUE(SplitPath(c.path, drive, folder, base, extension));
        EXPECT_EQ(Utf8(drive), c.drive) << c.path;
        EXPECT_EQ(Utf8(folder), c.folder) << c.path;
        EXPECT_EQ(Utf8(base), c.base) << c.path;
        EXPECT_EQ(Utf8(extension), c.extension) << c.path;
    }
    EXPECT_EQ(GetFileName("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(GetFileBaseName("/a/b/c.txt"), "c");
    EXPECT_EQ(GetFolderPath("/a/b/c.txt"), "/a/b/");
    EXPECT_EQ(GetFolderPath("C:\\a\\c.txt"), "C:\\a\\");
    // A name without a folder gives an empty folder, not "./".
    EXPECT_EQ(GetFolderPath("c.txt"), "");
    EXPECT_EQ(GetFolderPathOrEmpty(""), "");
}

TEST(PathUtilsTest, AbsolutePathsBeginWithASeparatorAfterTheDrive) {
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_TRUE(IsAbsolutePath("/"));
    EXPECT_TRUE(IsAbsolutePath("/home/u"));
    EXPECT_TRUE(IsAbsolutePath("C:\\a"));
    EXPECT_TRUE(IsAbsolutePath("\\\\server\\share\\a"));
    // "C:name" depends on the current folder of the drive, so a drive alone does not make a path
    // absolute here.
    EXPECT_FALSE(IsAbsolutePath("C:name"));
    EXPECT_FALSE(IsAbsolutePath("a/b"));
    EXPECT_EQ(AbsolutePathOrEmpty("/x/y"), "/x/y");
    // A relative path is turned down with an empty string; it is not completed with the current
    // folder.
    EXPECT_EQ(AbsolutePathOrEmpty("x/y"), "");
}

TEST(PathUtilsTest, InternalAndSystemForms) {
    // Empty stays empty, since an added slash would make it the root.
    EXPECT_EQ(ToInternalFolderPath("", false), "");
    EXPECT_EQ(ToInternalFolderPath("C:\\a", false), "/C:/a/");
    // The true leaves out the "/" in front of the drive.
    EXPECT_EQ(ToInternalFolderPath("C:\\a", true), "C:/a/");
    EXPECT_EQ(ToInternalFolderPath("/home/u/proj", false), "/home/u/proj/");
    EXPECT_EQ(ToInternalFolderPath("/home/u/proj/", false), "/home/u/proj/");
    EXPECT_EQ(ToInternalFolderPath("\\x", false), "//x/"); // the "/" goes in before backslashes turn
    // The system form of this system keeps the leading "/" and reads "\" as a separator.
    EXPECT_EQ(ToSystemPath(""), "");
    EXPECT_EQ(ToSystemPath("/home/u/proj/img/"), "/home/u/proj/img/");
    EXPECT_EQ(ToSystemPath("/C:/proj/img/"), "/C:/proj/img/");
    EXPECT_EQ(ToSystemPath("img\\a.jpg"), "img/a.jpg");
}

TEST(PathUtilsTest, ReplaceCharAndFindNoCaseTouchOnlyLatinLetters) {
    // The character to replace is matched in both cases, so "A" goes along with "a".
    EXPECT_EQ(ReplaceChar("aAbBa", u'a', u'x'), "xxbBx");
    EXPECT_EQ(ReplaceChar("a\\b\\c", u'\\', u'/'), "a/b/c");
    // Letters outside the basic Latin ones match only exactly, so the capital one stays.
    EXPECT_EQ(ReplaceChar(CqvString(u"\u00c9\u00e9"), u'\u00e9', u'e'), CqvString(u"\u00c9e"));
    EXPECT_EQ(FindNoCase("Hello World", "WORLD"), 6);
    // The search starts at index 1, but the result still counts from the start of the text.
    EXPECT_EQ(FindNoCase("abcABC", "abc", 1), 3);
    EXPECT_EQ(FindNoCase(CqvString(u"\u00c9"), CqvString(u"\u00e9")), -1);
}

TEST(PathUtilsTest, MakeRelativeFolderPathCases) {
    struct Case {
        const char* folder;
        const char* base;
        const char* relative;
    };
    // Only whole folder names are shared, so ab and abc part at /home/u/proj/ and one step up is
    // needed. An empty result can mean that both folders are the same or that no folder was given.
    const Case cases[] = {
        {"/home/u/proj/", "/home/u/proj/", ""},
        {"/home/u/proj/img/", "/home/u/proj/", "img/"},
        {"/home/u/proj/", "/home/u/proj/a/b/", "../../"},
        {"/home/u/proj/ab/", "/home/u/proj/abc/", "../ab/"},
        {"/srv/x/", "/home/u/", "/srv/x/"},                 // only the root is shared
        {"/home/Proj/img/", "/home/proj/", "../Proj/img/"}, // names are case-sensitive
        {"/p/", "/p/x../", "../"},                          // "x../" is a name, not a step back
        {"/p/", "/p/q/../", ""},                            // a step back in the base is taken back
        {"C:\\proj\\img\\", "C:\\proj\\", "img/"},
        {"D:\\x\\", "C:\\proj\\", "/D:/x/"},
        {"", "/p/", ""},
        {"/p/", "", "/p/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(MakeRelativeFolderPath(c.folder, c.base)), c.relative)
            << c.folder << " from " << c.base;
}

// A saved project stores its files with MakeRelativeFilePath and finds them
// again with ResolveRelativeFilePath: every made path must resolve to the file.
TEST(PathUtilsTest, MakeAndResolveRelativeFilePathsAreInverse) {
    struct Case {
        const char* file;
        const char* base;
        const char* relative;
    };
    // The file name of the base is dropped before the folders are compared. Paths that share only
    // the root stay absolute when both lie in folders below it, as with /srv and /home. If one of
    // them lies directly in the root, the path is still relative: /a.jpg from /home/u/p.qvi takes
    // two steps up and gives "../../a.jpg".
    const Case cases[] = {
        {"/home/u/proj/a.jpg", "/home/u/proj/p.qvi", "a.jpg"},
        {"/home/u/proj/img/a.jpg", "/home/u/proj/p.qvi", "img/a.jpg"},
        {"/home/u/a.jpg", "/home/u/proj/sub/p.qvi", "../../a.jpg"},
        {"/home/u/proj/ab/a.jpg", "/home/u/proj/abc/p.qvi", "../ab/a.jpg"},
        {"/home/u/proj/abc/a.jpg", "/home/u/proj/ab/p.qvi", "../abc/a.jpg"},
        {"/srv/photos/a.jpg", "/home/u/proj/p.qvi", "/srv/photos/a.jpg"},
        {"/home/u/my photos/a b.jpg", "/home/u/my proj/p q.qvi", "../my photos/a b.jpg"},
        {"/home/u/a..b/x..y.jpg", "/home/u/p.qvi", "a..b/x..y.jpg"},
        {"/home/u/v1.2/.hidden", "/home/u/v1.3/p.qvi", "../v1.2/.hidden"},
        {"/home/u/x../a.jpg", "/home/u/proj/p.qvi", "../x../a.jpg"},
        {"/home/u/proj/img/a.jpg", "/home/u/x../p.qvi", "../proj/img/a.jpg"},
        {"/home/u/caf\xc3\xa9/\xe5\x86\x99\xe7\x9c\x9f.jpg", "/home/u/caf\xc3\xa8/p.qvi",
         "../caf\xc3\xa9/\xe5\x86\x99\xe7\x9c\x9f.jpg"},
        {"/a.jpg", "/p.qvi", "a.jpg"},
        {"/home/u/a.jpg", "/p.qvi", "home/u/a.jpg"},
        {"/a.jpg", "/home/u/p.qvi", "../../a.jpg"},
        {"proj/img/a.jpg", "proj/p.qvi", "img/a.jpg"},
        {"proj/a/x.jpg", "proj/b/p.qvi", "../a/x.jpg"},
    };
    for (const Case& c : cases) {
        const CqvString relative = MakeRelativeFilePath(c.file, c.base);
        EXPECT_EQ(Utf8(relative), c.relative) << c.file << " from " << c.base;
        // The result is compared with the text of the file itself, so the files in the table are
        // written with slashes and without "." or ".." steps.
        EXPECT_EQ(Utf8(ResolveRelativeFilePath(relative, c.base)), c.file) << c.file << " from " << c.base;
    }
}

TEST(PathUtilsTest, DriveLetterPathsKeepTheirShapeAsText) {
    EXPECT_EQ(MakeRelativeFilePath("C:\\proj\\img\\a.jpg", "C:\\proj\\p.qvi"), "img/a.jpg");
    EXPECT_EQ(MakeRelativeFilePath("D:\\x\\a.jpg", "C:\\proj\\p.qvi"), "/D:/x/a.jpg");
    // The resolved path has slashes and no "/" before the drive. It therefore differs from the
    // text first given, which is why drive paths are not part of the round trip above.
    EXPECT_EQ(ResolveRelativeFilePath("img/a.jpg", "C:\\proj\\p.qvi"), "C:/proj/img/a.jpg");
    EXPECT_EQ(ResolveRelativeFilePath("../x/a.jpg", "C:\\proj\\p.qvi"), "C:/x/a.jpg");
    // A drive path from another platform reads here as a rooted path that is
    // simply missing.
    EXPECT_EQ(ResolveRelativeFilePath("/D:/x/a.jpg", "C:\\proj\\p.qvi"), "/D:/x/a.jpg");
}

TEST(PathUtilsTest, ResolveRelativePathClimbsOnlyForDotDotComponents) {
    struct Case {
        const char* path;
        const char* base;
        const char* resolved;
    };
    // Only a component that is exactly ".." climbs, with or without a slash behind it; "..a" and
    // "b.." are names. In /p/q/ the path "../../../x/" reaches the root after two steps, and the
    // third has no effect.
    const Case cases[] = {
        {"img/", "/p/q/", "/p/q/img/"},
        {"../x/", "/p/q/", "/p/x/"},
        {"../../x/", "/p/q/", "/x/"},
        {"../../../x/", "/p/q/", "/x/"}, // climbing stops at the root
        {"a..b/", "/p/q/", "/p/q/a..b/"},
        {"..a/b../", "/p/q/", "/p/q/..a/b../"},
        {"..\\x\\", "/p/q/", "/p/x/"}, // a backslash separates too
        {"x/../y/", "/p/q/", "/p/q/y/"},
        {"../x/../y/", "/p/q/", "/p/y/"},
        {"./../x/", "/p/q/", "/p/x/"},
        {"..", "/p/q/", "/p/"},
        {"/abs/x/", "/p/q/", "/abs/x/"},
        {"x/", "", ""},
        {"", "/p/", "/p/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(ResolveRelativePath(c.path, c.base)), c.resolved) << c.path << " in " << c.base;
    // Without a base the file path comes back as it is, whereas ResolveRelativePath gives an empty
    // string.
    EXPECT_EQ(ResolveRelativeFilePath("a.jpg", ""), "a.jpg");
    // An empty path stays empty and does not turn into the folder of the base.
    EXPECT_EQ(ResolveRelativeFilePath("", "/p/q.qvi"), "");
    EXPECT_EQ(ResolveRelativeFilePath("x\\a.jpg", "/p/q.qvi"), "/p/x/a.jpg");
}

TEST(PathUtilsTest, MakeRelativePathCases) {
    struct Case {
        const char* source;
        const char* target;
        const char* relative;
    };
    // The source counts through its folder: from /a/b/c/ to /a/x/g.txt only /a/ is shared, so two
    // steps up give "../../x/g.txt". A path that needs no step up begins with "./". When just the
    // root is shared, the whole target is returned, unless the source lies in the root itself.
    const Case cases[] = {
        {"/a/b/f.txt", "/a/b/c/g.txt", "./c/g.txt"},
        {"/a/b/f.txt", "/a/b/g.txt", "./g.txt"},
        {"/a/b/f.txt", "/a/c/g.txt", "../c/g.txt"},
        {"/a/b/c/f.txt", "/a/x/g.txt", "../../x/g.txt"},
        {"/a/b/f.txt", "/x/y/g.txt", "/x/y/g.txt"},
        {"/f.txt", "/x/g.txt", "./x/g.txt"},
        {"/a/./b/../c/f.txt", "/a/c/d/g.txt", "./d/g.txt"},
        {"/a/B/f.txt", "/a/b/g.txt", "../b/g.txt"}, // exact comparison
        {"a/f.txt", "/x/g.txt", "/x/g.txt"},        // not absolute: target unchanged
        {"/a/f.txt", "x/g.txt", "x/g.txt"},
        {"C:\\a\\f.txt", "c:\\a\\g.txt", "c:\\a\\g.txt"}, // drives differ
        {"C:\\a\\f.txt", "C:\\x\\g.txt", "C:/x/g.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(MakeRelativePath(c.source, c.target)), c.relative) << c.source << " -> " << c.target;
}

TEST(PathUtilsTest, GetFullPathWorksOutStepsAgainstTheCurrentFolder) {
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    const std::string current = buffer;
    CqvString full;
    ASSERT_TRUE(GetFullPath("a/./b/../c.txt", full));
    // The expected value is worked out from the text by lexically_normal, so folders a and b need
    // not exist.
    EXPECT_EQ(Utf8(full), (std::filesystem::path(current) / "a/c.txt").lexically_normal().string());
    ASSERT_TRUE(GetFullPath("/x//y/../z/", full));
    // Doubled slashes are merged, but the closing slash is kept.
    EXPECT_EQ(full, "/x/z/");
    ASSERT_TRUE(GetFullPath("/..", full));
    // A step up from the root stays at the root.
    EXPECT_EQ(full, "/");
}

TEST(PathUtilsTest, SystemFolders) {
    const CqvString program = GetProgramFolder();
    ASSERT_FALSE(program.IsEmpty());
    // The closing slash lets callers append a name directly.
    EXPECT_EQ(program.GetAt(program.GetLength() - 1), '/');
    struct stat status;
    EXPECT_EQ(::stat(program.ToCharString(), &status), 0);

    const CqvString temp = GetTempFolder();
    ASSERT_FALSE(temp.IsEmpty());
    EXPECT_EQ(temp.GetAt(temp.GetLength() - 1), '/');

    // MakeTempFileName creates the file as well as naming it, as the size check below shows, so
    // the caller has to remove it.
    const CqvString made = MakeTempFileName("");
    ASSERT_FALSE(made.IsEmpty());
    EXPECT_EQ(GetFolderPath(made), temp);
    EXPECT_EQ(GetFileName(made).Left(2), "qv");
    EXPECT_EQ(::stat(made.ToCharString(), &status), 0);
    EXPECT_EQ(status.st_size, 0);
    std::remove(made.ToCharString());

    // A folder that does not exist gives an empty name.
    EXPECT_EQ(MakeTempFileName("/no/such/folder/here/"), "");
}

TEST(PathUtilsTest, AppDataFolderComesFromTheUserConfiguration) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/some/config", 1);
    // The value is returned as it was set, without a closing slash, unlike the program and
    // temporary folders. EXPECT_EQ does not leave the test on a mismatch, so the variable is put
    // back in any case.
    EXPECT_EQ(GetAppDataFolder(), "/some/config");
    // A variable that was not set must be removed again, since an empty value is not the same as
    // none.
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
