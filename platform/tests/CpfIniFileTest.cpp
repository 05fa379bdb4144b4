#include "platform/files/CpfIniFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string TempFolder() {
    const char* t = std::getenv("TMPDIR");
    std::string pattern = std::string(t && *t ? t : "/tmp") + "/ini-test-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    return made ? std::string(made) + "/" : std::string();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(CpfIniFileTest, ReadsSectionsAndValuesLikeTheProfileCalls) {
    CpfIniFile ini;
    ini.Parse("; a comment\r\n[Buttons]\r\n  Bitmap = a b.png  \r\nTile=1\r\n# "
              "another\n[colours]\nButtonFace=1 2 3\n"
              "Quoted=\"  padded  \"\nRepeat=first\nRepeat=second\nno equals sign\n=empty "
              "key\n[Buttons]\nLate=7\n");
    EXPECT_EQ(ini.GetString("Buttons", "Bitmap", "x"), "a b.png");
    EXPECT_EQ(ini.GetString("BUTTONS", "bitmap", "x"), "a b.png"); // names ignore case
    EXPECT_EQ(ini.GetString("Colours", "ButtonFace", ""), "1 2 3");
    EXPECT_EQ(ini.GetString("Colours", "Quoted", ""), "  padded  ");
    EXPECT_EQ(ini.GetString("Colours", "Repeat", ""), "first");
    EXPECT_EQ(ini.GetString("Buttons", "Late", ""), "7"); // a repeated section adds to the first
    EXPECT_EQ(ini.GetString("Buttons", "Missing", "default"), "default");
    EXPECT_EQ(ini.GetString("Nowhere", "Bitmap", "d"), "d");
    EXPECT_EQ(ini.GetSections(), (std::vector<std::string>{"Buttons", "colours"}));
    EXPECT_EQ(ini.GetKeys("colours"), (std::vector<std::string>{"ButtonFace", "Quoted", "Repeat"}));
}

TEST(CpfIniFileTest, IntegersAndLengthLimits) {
    CpfIniFile ini;
    ini.Parse("[S]\nA=12\nB=-3\nC=+4\nD=7abc\nE=abc\nF=99999999999999999999\nG=-99999999999999999999\nH=\n"
              "Long=" +
              std::string(300, 'x') + "\nUtf=" + std::string(254, 'a') + "\xC3\xA9\n");
    struct Case {
        const char* key;
        int value;
    } cases[] = {{"A", 12},      {"B", -3},      {"C", 4}, {"D", 7},       {"E", 0},
                 {"F", INT_MAX}, {"G", INT_MIN}, {"H", 0}, {"Missing", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ini.GetInt("S", c.key, -1), c.value) << c.key;
    EXPECT_EQ(ini.GetString("S", "Long", "").size(), CpfIniFile::kMaxString);
    EXPECT_EQ(ini.GetString("S", "Long", "", 15), std::string(15, 'x'));
    // A character is never cut in half.
    EXPECT_EQ(ini.GetString("S", "Utf", ""), std::string(254, 'a'));
}

TEST(CpfIniFileTest, BrokenLinesAreSkipped) {
    CpfIniFile ini;
    const char text[] = "[Open\nKey=lost\n\0\xff\n[Good]\nKey=kept\n[]\nEmpty=1\n";
    ini.Parse(std::string(text, sizeof text - 1));
    EXPECT_FALSE(ini.HasKey("Open", "Key"));
    EXPECT_EQ(ini.GetString("Good", "Key", ""), "kept");
    EXPECT_EQ(ini.GetInt("", "Empty", 0), 1);

    std::string error;
    CpfIniFile missing;
    EXPECT_FALSE(missing.Read("/nonexistent/folder/file.ini", &error));
    EXPECT_NE(error.find("/nonexistent/folder/file.ini"), std::string::npos);
    EXPECT_TRUE(missing.GetSections().empty());
}

TEST(CpfIniFileTest, WritesAtomicallyAndReadsBack) {
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "registry.ini";
    CpfIniFile ini;
    EXPECT_TRUE(ini.SetString("Settings", "Skin", "Blue Steel"));
    EXPECT_TRUE(ini.SetInt("Settings", "Width", -640));
    EXPECT_TRUE(ini.SetString("Recent Files", "File1", "/home/u/a=b;c.tfp"));
    EXPECT_TRUE(ini.SetString("settings", "skin", "Grey")); // same key, other case
    // What one line cannot hold is refused and changes nothing.
    EXPECT_FALSE(ini.SetString("Settings", "Evil", "x\n[Injected]\nk=v"));
    EXPECT_FALSE(ini.SetString("Bad]Section", "k", "v"));
    EXPECT_FALSE(ini.SetString("Settings", "a=b", "v"));
    EXPECT_FALSE(ini.SetString("Settings", "", "v"));
    ASSERT_TRUE(ini.Write(path));
    EXPECT_EQ(ReadAll(path),
              "[Settings]\nSkin=Grey\nWidth=-640\n\n[Recent Files]\nFile1=/home/u/a=b;c.tfp\n");

    CpfIniFile again;
    ASSERT_TRUE(again.Read(path));
    EXPECT_EQ(again.ToText(), ini.ToText());
    EXPECT_EQ(again.GetInt("Settings", "Width", 0), -640);

    // A failed write leaves the old file as it was.
    std::string error;
    EXPECT_FALSE(ini.Write(folder + "missing-folder/registry.ini", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(again.RemoveKey("Settings", "Width"));
    EXPECT_TRUE(again.RemoveSection("Recent Files"));
    ASSERT_TRUE(again.Write(path));
    EXPECT_EQ(ReadAll(path), "[Settings]\nSkin=Grey\n");
    std::remove(path.c_str());
    ::rmdir(folder.c_str());
}

// Carriage returns at a line's end, however many and wherever among the
// blanks there, are its line end: a value reads the same once written again.
TEST(CpfIniFileTest, ValuesReadTheSameOnceWrittenAgain) {
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "settings.ini";
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {"k=plain\r\n", "plain"},
        {"k=two returns\r\r\n", "two returns"},
        {"k=\"quoted\"\r\r\n", "quoted"},
        {"k=blank then return \r\n", "blank then return"},
        {"k=return then blanks\r  \n", "return then blanks"},
        {"k=in\rside\n", "in\rside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CpfIniFile ini;
        ini.Parse(std::string("[S]\r\r\n") + c.line);
        EXPECT_EQ(ini.GetString("S", "k", "?"), c.value);
        ASSERT_TRUE(ini.Write(path));
        CpfIniFile again;
        ASSERT_TRUE(again.Read(path));
        EXPECT_EQ(again.GetString("S", "k", "?"), c.value);
        EXPECT_EQ(again.GetSections(), std::vector<std::string>{"S"});
    }
    std::remove(path.c_str());
    ::rmdir(folder.c_str());
}

// A settings file far larger than any the program writes is not read (every
// look-up of a start would read it again) and never written over, so nothing
// of it is lost; one within the bound is read as before.
TEST(CpfIniFileTest, OversizedFileIsRefusedAndKept) {
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "registry.ini";
    std::string big = "[Recent File List]\nFile1=/kept.tfp\n[Filler]\n";
    while (big.size() <= CpfIniFile::kMaxFileBytes)
        big += "key" + std::to_string(big.size()) + "=" + std::string(100, 'v') + "\n";
    {
        std::ofstream out(path, std::ios::binary);
        out << big;
    }
    CpfIniFile ini;
    std::string error;
    EXPECT_FALSE(ini.Read(path, &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    EXPECT_TRUE(ini.GetSections().empty());
    EXPECT_TRUE(ini.SetString("Recent File List", "File1", "/new.tfp"));
    error.clear();
    EXPECT_FALSE(ini.Write(path, &error));
    EXPECT_NE(error.find("kept as it is"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), big);

    // Once parsed afresh the contents are the caller's own, and may be written.
    ini.Parse("[A]\nk=v\n");
    EXPECT_TRUE(ini.Write(path));
    EXPECT_EQ(ReadAll(path), "[A]\nk=v\n");

    // Just within the bound: read.
    const std::string fits = "[A]\nk=" + std::string(CpfIniFile::kMaxFileBytes - 7, 'x') + "\n";
    ASSERT_EQ(fits.size(), CpfIniFile::kMaxFileBytes);
    {
        std::ofstream out(path, std::ios::binary);
        out << fits;
    }
    EXPECT_TRUE(ini.Read(path));
    EXPECT_EQ(ini.GetString("A", "k", "", std::string::npos).size(), CpfIniFile::kMaxFileBytes - 7);
    std::remove(path.c_str());
    ::rmdir(folder.c_str());
}

// A file within the bound reads in time linear in its size, however many
// keys and sections it holds (each look-up of a start reads it again).
TEST(CpfIniFileTest, ManyKeysAndSectionsReadQuickly) {
    std::string text = "[Keys]\n";
    for (int i = 0; text.size() < CpfIniFile::kMaxFileBytes / 2; ++i)
        text += "k" + std::to_string(i) + "=v\n";
    for (int i = 0; text.size() < CpfIniFile::kMaxFileBytes - 16; ++i)
        text += "[s" + std::to_string(i) + "]\n";
    const auto start = std::chrono::steady_clock::now();
    CpfIniFile ini;
    ini.Parse(text);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), 2.0);
    EXPECT_EQ(ini.GetString("keys", "K7", ""), "v");
    EXPECT_GT(ini.GetKeys("Keys").size(), 50000u);
    EXPECT_GT(ini.GetSections().size(), 50000u);
}

// A value set is the value read back after a write, blanks and quotes at its
// ends included ("q.qvi " is another file than "q.qvi").
TEST(CpfIniFileTest, ValuesSetReadBackAsTheyAreAfterAWrite) {
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "settings.ini";
    for (const char* value : {"q.qvi ", " lead", "\tboth ", " ", "  ", "\"quoted\"", "'single'", "\"", "a\"b",
                              "\" padded \"", "plain", ""}) {
        SCOPED_TRACE(std::string("[") + value + "]");
        CpfIniFile ini;
        ASSERT_TRUE(ini.SetString("S", "k", value));
        EXPECT_EQ(ini.GetString("S", "k", "?"), value);
        ASSERT_TRUE(ini.Write(path));
        CpfIniFile again;
        ASSERT_TRUE(again.Read(path));
        EXPECT_EQ(again.GetString("S", "k", "?"), value);
    }
    std::remove(path.c_str());
    ::rmdir(folder.c_str());
}

// Python's configparser (the standard library's INI reader) reads our settings file.
TEST(CpfIniFileTest, PythonConfigParserReadsOurFile) {
    if (std::system("python3 -c 'import configparser' > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "registry.ini";
    CpfIniFile ini;
    ini.SetString("Settings", "Skin", "Blue Steel");
    ini.SetInt("Settings", "Width", 640);
    ini.SetString("Colours", "ButtonFace", "212 208 200");
    ini.SetString("Recent Files", "File1", "/tmp/a b=c;d 100%.tfp");
    ASSERT_TRUE(ini.Write(path));
    const std::string script = "import configparser,sys\n"
                               "c=configparser.ConfigParser(interpolation=None)\n"
                               "c.optionxform=str\n"
                               "c.read(sys.argv[1])\n"
                               "print('|'.join(s+':'+k+'='+c[s][k] for s in c.sections() for k in c[s]))\n";
    const std::string scriptPath = folder + "read.py";
    std::ofstream(scriptPath) << script;
    const std::string command = "python3 '" + scriptPath + "' '" + path + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[1024] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    EXPECT_EQ(::pclose(pipe), 0);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(line), "Settings:Skin=Blue Steel|Settings:Width=640|Colours:ButtonFace=212 208 200|"
                                 "Recent Files:File1=/tmp/a b=c;d 100%.tfp\n");
    std::remove(path.c_str());
    std::remove(scriptPath.c_str());
    ::rmdir(folder.c_str());
}
