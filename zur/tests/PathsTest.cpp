/*
 * Checks how file names get from the local code page to UTF-8 and from a folder and a name to a
 * file URL. The conversion is compared with a reference table byte by byte and then on short
 * samples. The path functions are run on Windows and Unix forms, first one by one and then chained
 * through CPlxPath.
 */
#include "zur/streams/CPlxPath.h"
#include "zur/base/zurPaths.h"
#include "zur/tests/ZurTestSupport.h"

#include <gtest/gtest.h>

#include <exception>
#include <sstream>

using namespace AvZur;

namespace {

// Encodes a code in one, two or three bytes: 0x20AC gives E2 82 AC. There is no four-byte form, so
// codes must stay at or below 0xFFFF.
std::string Utf8Of(unsigned code)
{
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// The reference table comes from Python's cp1252 codec (data/make-cp1252.py).
TEST(LocalCodePage, EveryHighByteAsPythonsCp1252Codec)
{
    std::istringstream table(zurtest::ReadFile(zurtest::DataPath("cp1252.txt")));
    int rows = 0;
    // The third column is read only to keep the rows in step.
    for (std::string byteText, codeText, source; table >> byteText >> codeText >> source; ++rows) {
        const char byte[2] = {static_cast<char>(std::stoi(byteText, nullptr, 16)), 0};
        const std::string expected = Utf8Of(static_cast<unsigned>(std::stoi(codeText, nullptr, 16)));
        EXPECT_EQ(toUtf8(byte, 0), expected) << byteText;
        EXPECT_EQ(toUtf8(byte, 1252), expected) << byteText;
    }
    // Without this a short or empty table would pass, as the loop would check little or nothing.
    EXPECT_EQ(rows, 128);
}

TEST(LocalCodePage, Conversions)
{
    EXPECT_EQ(toUtf8("\xE9", 1252), "\xC3\xA9");
    EXPECT_EQ(toUtf8("plain ASCII 123", 0), "plain ASCII 123");
    EXPECT_EQ(toUtf8("\xC3\xA9", 65001), "\xC3\xA9");
    EXPECT_EQ(toUtf8(nullptr, 0), "");
    EXPECT_EQ(ConvertToUtf8(std::string("\x80 \x9F")), "\xE2\x82\xAC \xC5\xB8");
    EXPECT_EQ(ConvertToUtf8(static_cast<const char*>(nullptr)), "");
    // Page 437 is refused even for plain ASCII text.
    EXPECT_THROW(toUtf8("x", 437), std::exception);
}

TEST(FilePaths, JoinAndUrl)
{
    // A slash is the separator if the folder contains one; otherwise it is a backslash, even for
    // an empty folder.
    const struct {
        const char* folder;
        const char* name;
        const char* joined;
    } joins[] = {
        {"C:\\Maps", "wood.jpg", "C:\\Maps\\wood.jpg"},
        {"C:\\Maps\\", "wood.jpg", "C:\\Maps\\wood.jpg"},
        {"", "wood.jpg", "\\wood.jpg"},
        {"/home/me/maps", "wood.jpg", "/home/me/maps/wood.jpg"},
        {"/home/me/maps/", "wood.jpg", "/home/me/maps/wood.jpg"},
        {"maps/", "wood.jpg", "maps/wood.jpg"},
    };
    for (const auto& c : joins)
        EXPECT_EQ(joinPath(c.folder, c.name), c.joined) << c.folder;

    // A blank becomes %20 and a percent sign %25, while an accented letter is turned into UTF-8
    // and left unescaped.
    const struct {
        const char* path;
        const char* url;
    } urls[] = {
        {"C:\\ViewObject", "file:///C|/ViewObject"},
        {"C:\\My Maps\\50%.jpg", "file:///C|/My%20Maps/50%25.jpg"},
        {"/a/b", "file:///a/b"},
        {"/home/me/My Maps/x.png", "file:///home/me/My%20Maps/x.png"},
        {"\\share\\x.png", "file:///share/x.png"},
        {"relative/x.png", "file:///relative/x.png"},
        {"C:\\Cartes\\\xE9t\xE9.jpg", "file:///C|/Cartes/\xC3\xA9t\xC3\xA9.jpg"},
        {"", "file:///"},
    };
    for (const auto& c : urls)
        EXPECT_EQ(pathToFileUrl(c.path), c.url) << c.path;

    EXPECT_EQ(CPlxPath("C:\\Maps").join("a b.jpg").toUrl(), "file:///C|/Maps/a%20b.jpg");
    EXPECT_EQ(CPlxPath("/srv/maps").join("a.jpg").toUrl(), "file:///srv/maps/a.jpg");
}

} // namespace
