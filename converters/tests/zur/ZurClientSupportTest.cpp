// The client side of the ZUR library: file stream, manager owner, URL
// conversions, transcoder, inline array and the dialogs' filters.
#include "converters/tests/ConverterTestSupport.h"
#include "converters/zurclient/CPlxFileDialogs.h"
#include "converters/zurclient/CPlxFileStream.h"
#include "converters/zurclient/CPlxMgrHolder.h"
#include "converters/zurclient/CPlxUrlConverter.h"
#include "converters/zurclient/CSimpleFeedback.h"
#include "converters/zurclient/TPlxStackArray.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace AvZur;
using cvtest::ScratchFolder;

namespace {

// Runs the call and gives back the text of the exception it throws, or an empty string when it
// returns normally, so comparing with "" asserts success. An exception that does not derive from
// std::exception passes through and fails the test.
std::string Thrown(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(ZurFileStream, NamesCountTheTerminator)
{
    ScratchFolder folder;
    const std::string path = folder.Path() + "/scene.zur";
    cvtest::WriteFile(path, "abc");
    // "scene.zur" has nine characters: ten with its terminator.
    const struct {
        int size;
        bool fits;
    } cases[] = {{0, false}, {9, false}, {10, true}, {1000, true}};
    for (const auto& c : cases) {
        CPlxFileStream stream(path.c_str(), 0);
        char buffer[1000];
        // The fill shows whether a refused getName wrote anything, and the largest size in the
        // table, 1000, is exactly this buffer's length.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(stream.getName(buffer, c.size), c.fits) << c.size;
        if (c.fits)
            EXPECT_STREQ(buffer, "scene.zur");
        else
            EXPECT_EQ(buffer[0], 'x'); // untouched
    }
    // A backslash separates too; a name without a folder is the whole path.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // This constructor takes a handle that is already open, so the path beside it need not be the
    // one opened. That lets a Windows path be tried without such a folder existing.
    CPlxFileStream windows(file, "C:\\dir\\scene.zur");
    char buffer[16];
    EXPECT_TRUE(windows.getName(buffer, 10));
    EXPECT_STREQ(buffer, "scene.zur");
}

TEST(ZurFileStream, OpensNeighboursReadsAndSeeks)
{
    ScratchFolder folder;
    const std::string path = folder.Path() + "/scene.zur";
    cvtest::WriteFile(path, "0123456789");
    cvtest::WriteFile(folder.Path() + "/points.db", "PDB");
    CPlxFileStream stream(path.c_str(), 0);
    // Only the bare name is passed, while the file lies beside scene.zur: openStream looks in the
    // folder of the stream's own file.
    CPlxStream* neighbour = stream.openStream("points.db", 0);
    ASSERT_NE(neighbour, nullptr);
    // The zeros matter: the read below asks for eight bytes and gets three, which leaves bytes[3]
    // as the terminator that the string comparison needs.
    char bytes[8] = {};
    EXPECT_EQ(neighbour->read(bytes, 8), 3);
    EXPECT_STREQ(bytes, "PDB");
    neighbour->release();
    // A missing neighbour comes back as null, whereas the constructor at the end of this test
    // throws for a missing path.
    EXPECT_EQ(stream.openStream("missing.db", 0), nullptr);

    // Of ten bytes four are taken here, which puts the position at 4. The next read asks for eight
    // and gets the six that remain, and one more gets 0 at the end. Going back to 4 makes the next
    // byte the character '4'.
    EXPECT_EQ(stream.read(bytes, 4), 4);
    const int position = stream.getPosition();
    EXPECT_EQ(position, 4);
    EXPECT_EQ(stream.read(bytes, 8), 6);
    EXPECT_EQ(stream.read(bytes, 1), 0);
    EXPECT_EQ(stream.setPosition(position), 0);
    EXPECT_EQ(stream.read(bytes, 1), 1);
    EXPECT_EQ(bytes[0], '4');
    EXPECT_TRUE(stream.isValid());
    const std::string none = folder / "none.zur";
    EXPECT_EQ(Thrown([&] { CPlxFileStream missing(none.c_str(), 0); }), "Unable to open file");
}

TEST(ZurMgrHolder, ReadAndWriteFailures)
{
    ScratchFolder folder;
    CSimpleFeedback feedback;
    CPlxMgrHolder holder(&feedback, nullptr);
    EXPECT_EQ(Thrown([&] { holder.ReadFile((folder.Path() + "/missing.zur").c_str()); }), "Unable to open file");
    // This file opens but does not parse, so the message differs from the one for a missing file.
    const std::string junk = folder.Path() + "/junk.zur";
    cvtest::WriteFile(junk, "<not a scene");
    EXPECT_EQ(Thrown([&] { holder.ReadFile(junk.c_str()); }), "Error while reading the file");
    EXPECT_EQ(Thrown([&] { holder.WriteFile((folder.Path() + "/no/folder.zur").c_str()); }),
              "Unable to open file \"" + folder.Path() + "/no/folder.zur\": No such file or directory");

    // A scene the library refuses leaves the old file whole and no stray file.
    const std::string target = folder.Path() + "/kept.zur";
    cvtest::WriteFile(target, "old content");
    // Nothing has been added to the holder yet, and it is the library that refuses. The message
    // therefore ends in a fixed text and not in a system error as above.
    EXPECT_EQ(Thrown([&] { holder.WriteFile(target.c_str()); }),
              "Error while writing the file \"" + target + "\": the scene could not be stored");
    EXPECT_EQ(cvtest::ReadFile(target), "old content");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    // The two are junk.zur and kept.zur; a temporary file left by the refused write would be a
    // third.
    EXPECT_EQ(files, 2);

    // With a material and a light the scene is written and read back.
    holder->GetMaterials()->newZurObject(-1)->setName("M");
    holder->GetLights()->newZurObject(-1);
    Vector3D* point = holder->GetPoints()->newZurObject(-1);
    point->x = 1.5;
    // The target is the file that the refused write left alone, so this also shows that a good
    // write replaces existing content.
    EXPECT_EQ(Thrown([&] { holder.WriteFile(target.c_str()); }), "");
    // A second holder starts empty, so what it holds afterwards can only come from the file. The
    // value 1.5 is exact in binary, which allows the comparison without a tolerance.
    CPlxMgrHolder again(&feedback, nullptr);
    again.ReadFile(target.c_str());
    ASSERT_EQ(again->GetPoints()->GetCount(), 1);
    EXPECT_EQ(again->GetPoints()->getZurObject(0)->x, 1.5);
    EXPECT_STREQ(again->GetMaterials()->getZurObject(0)->getName(), "M");
}

// A full disk is named with the file, and the old file stays.
TEST(ZurMgrHolder, AFullDiskNamesThePathAndTheCause)
{
    ScratchFolder folder;
    const std::string disk = folder.Path() + "/disk";
    std::filesystem::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs may be mounted here";
    // Created only after the mount succeeded and destroyed before the ScratchFolder declared above
    // it, so the disk is detached before the folder goes, also when an assertion leaves the test
    // early.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    const std::string target = disk + "/scene.zur";
    // The old file has to be written before the disk is filled, or there would be no room for it.
    cvtest::WriteFile(target, "old content");
    {
        std::ofstream fill(disk + "/fill", std::ios::binary);
        const std::string block(1024, 'x');
        // Flushing each kilobyte sends it to the disk at once; when the disk is full the stream
        // turns bad and the next write ends the loop.
        while (fill.write(block.data(), block.size()))
            fill.flush();
    }
    CSimpleFeedback feedback;
    CPlxMgrHolder holder(&feedback, nullptr);
    // As in the test above, a material and a light let the scene pass the library's own refusal,
    // so that the full disk is what stops this write.
    holder->GetMaterials()->newZurObject(-1)->setName("M");
    holder->GetLights()->newZurObject(-1);
    for (int i = 0; i < 2000; ++i)
        holder->GetPoints()->newZurObject(-1)->x = i;
    EXPECT_EQ(Thrown([&] { holder.WriteFile(target.c_str()); }),
              "Error while writing the file \"" + target + "\": No space left on device");
    EXPECT_EQ(cvtest::ReadFile(target), "old content");
}

TEST(ZurUrls, PathsAndUrls)
{
    CPlxUrlConverter urls;
    // The bar after the drive letter becomes a colon and slashes become backslashes. Escapes are
    // decoded once: %25 gives a percent sign and the b after it stays. An escape cut short, one
    // without hex digits, a prefix in capitals or one with fewer than three slashes is refused.
    const struct {
        const char* url;
        const char* windows; // null: "URL invalid"
    } windowsCases[] = {
        {"file:///C|/My%20Scenes/a.zur", "C:\\My Scenes\\a.zur"},
        {"file:///", ""},
        {"file:///a%25b", "a%b"},
        {"file:///C|/a%2", nullptr},
        {"file:///C|/a%zz", nullptr},
        {"file://C|/a", nullptr},
        {"FILE:///C|/a", nullptr},
        {"file:/", nullptr},
    };
    for (const auto& c : windowsCases) {
        if (c.windows)
            EXPECT_EQ(urls.urlToPath(c.url), c.windows) << c.url;
        else
            EXPECT_EQ(Thrown([&] { urls.urlToPath(c.url); }), "URL invalid") << c.url;
    }
    // The first part is the disk and gets no leading colon. With a single part there is no disk,
    // and the colon in front marks that.
    EXPECT_EQ(urls.macUrlToPath("file:///Disk/Scenes/a.zur"), "Disk:Scenes:a.zur");
    EXPECT_EQ(urls.macUrlToPath("file:///a.zur"), ":a.zur");
    EXPECT_EQ(urls.macUrlToPath("file:///Disk/a.zur"), "Disk:a.zur");
    EXPECT_EQ(urls.pathToUrl("C:\\My Scenes\\a.zur"), "file:///C|/My%20Scenes/a.zur");
    // The percent sign must itself be escaped on the way out; left bare before the separator, it
    // would be read back as a broken escape.
    EXPECT_EQ(urls.urlToPath(urls.pathToUrl("C:\\100%\\b").c_str()), "C:\\100%\\b");
    // In a Mac path the colon separates and the slash is an ordinary character of a name, so one
    // becomes a slash and the other %2F.
    EXPECT_EQ(urls.macPathToUrl("Disk:a/b c"), "file:///Disk/a%2Fb%20c");
    // Null is accepted here and gives an empty string, while urlToPath passes on the transcoder's
    // exception.
    EXPECT_EQ(urls.toUtf8(nullptr), "");
    EXPECT_EQ(Thrown([&] { urls.urlToPath(nullptr); }), "CPlxUtf8Transcoder: inUtf8 is NULL");
}

TEST(ZurTranscoder, EmptyNullLongAndForeignCodePages)
{
    CPlxUtf8Transcoder transcoder;
    EXPECT_EQ(transcoder.osToUtf8(""), "");
    EXPECT_EQ(transcoder.utf8ToOs(""), "");
    EXPECT_EQ(Thrown([&] { transcoder.osToUtf8(nullptr); }), "CPlxUtf8Transcoder: inOS is NULL");
    EXPECT_EQ(Thrown([&] { transcoder.utf8ToOs(nullptr); }), "CPlxUtf8Transcoder: inUtf8 is NULL");
    // 600 characters take the heap in both arrays; a Latin-1 byte that is no
    // UTF-8 comes back as the same byte.
    std::string text;
    // More than the 512 elements that TPlxStackArray keeps inline.
    for (int i = 0; i < 600; ++i)
        text += static_cast<char>('a' + i % 26);
    // The first two bytes form one valid UTF-8 character; the third cannot stand alone in UTF-8.
    text += "\xC3\xA9\xE9";
    EXPECT_EQ(transcoder.osToUtf8(text.c_str()), text);
    EXPECT_EQ(transcoder.utf8ToOs(text.c_str()), text);
    // With this code page even a plain ASCII letter fails, and each direction has its own message.
    CPlxUtf8Transcoder other(932);
    EXPECT_EQ(Thrown([&] { other.osToUtf8("a"); }), "CPlxUtf8Transcoder: Can't translate to unicode");
    EXPECT_EQ(Thrown([&] { other.utf8ToOs("a"); }), "CPlxUtf8Transcoder: Can't translate to OS");
}

TEST(ZurStackArray, BoundsFollowTheRequestedCount)
{
    // 512 and 513 lie on either side of the inline limit. For a count of 1 the inline store has
    // room to spare, yet at(1) must still throw, because the bound is the count asked for.
    for (std::size_t count : {std::size_t{1}, std::size_t{512}, std::size_t{513}, std::size_t{2000}}) {
        TPlxStackArray<char16_t> array(count);
        EXPECT_EQ(array.IsInline(), count <= 512) << count;
        array.at(count - 1) = 7;
        EXPECT_EQ(array.at(count - 1), 7);
        EXPECT_EQ(Thrown([&] { array.at(count); }), "TPlxStackArray: Index out of bound") << count;
    }
}

TEST(ZurDialogs, FiltersFromTheLibraryAndCancelWithoutHook)
{
    SPlxFileDialog seen{};
    std::string seenFile;
    // Returning 1 stands for a confirmed dialog. The file text is copied into its own string
    // during the call, so later checks read it as it stood then.
    SetPlxFileDialogHook([&](SPlxFileDialog& dialog) {
        seen = dialog;
        seenFile = dialog.file;
        return 1;
    });
    char file[64];
    EXPECT_EQ(CPlxOpenFileDialog(file, sizeof file), 1);
    EXPECT_EQ(seen.title, "Open ZUR File");
    // The length is given because the filter contains zero bytes that would end a C string: 17 + 1
    // + 5 + 1 for the first pair, 17 + 1 + 5 for the second and three closing zeros make 50.
    EXPECT_EQ(seen.filter, std::string("Art*lantis (.zur)\0*.zur\0Art*lantis (.opt)\0*.opt\0\0\0", 50));
    EXPECT_EQ(seenFile, "*.zur");
    EXPECT_EQ(seen.defaultExtension, "*.zur");

    EXPECT_EQ(CPlxSaveFileDialog("house", file, sizeof file), 1);
    EXPECT_EQ(seen.title, "Save ZUR File");
    EXPECT_EQ(seen.filter, std::string("Art*lantis (.zur)\0*.zur\0\0\0", 26));
    EXPECT_EQ(seenFile, "house.zur");
    EXPECT_EQ(seen.defaultExtension, "");
    // The added extension counts too: "house.zur" with its terminator needs ten bytes, so 9 is
    // refused and 10 is enough.
    EXPECT_EQ(Thrown([&] { CPlxSaveFileDialog("house", file, 9); }), "filepath too small");
    EXPECT_EQ(CPlxSaveFileDialog("house", file, 10), 1);

    // The hook refers to locals of this test and has to be removed before they go out of scope.
    SetPlxFileDialogHook(nullptr);
    EXPECT_EQ(Thrown([&] { CPlxOpenFileDialog(file, sizeof file); }), "User don't choose source file");
    EXPECT_EQ(Thrown([&] { CPlxSaveFileDialog("a", file, sizeof file); }), "User don't choose destination file");
}

} // namespace
