// Start-up and shutdown of the program: the settings folder and profile of a
// first run, a stored preferences path kept, the version that names the
// folder, a start-up that leaves the document unchanged, and preferences
// files that do not read or are no regular files.
#include "ShellTestSupport.h"

#include "kernel/preferences/CqvPreferences.h"
#include "kernel/kernels/CqvPreferencesKernel.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>

using namespace shelltest;

namespace {

// Starts and stops the program on a settings folder below a test home and checks what it reads,
// tells the user and leaves on disk. A test lays out registry.ini and the preferences file before
// Start, since the start-up reads them, and looks at file contents after Stop, since the
// preferences are written at the close. The version parser is tested by itself because its result
// names the settings folder. Tests of damaged, oversized or special files also set
// keepStartPrompts before Start, so that the start-up's messages can be compared.
TEST(ProgramVersion, ParsedFromTheBuildSettingOrZero) {
    // Parts left out at the end become zero, so "4.1" gives {4, 1, 0, 0}. One bad part, an empty
    // part, a fifth part or a number as large as 70000 makes the whole version zero: "4.x" does
    // not give {4, 0, 0, 0}.
    struct Case {
        const char* text;
        CqvApplication::Version version;
    } cases[] = {
        {"4.0.2.15269", {4, 0, 2, 15269}},
        {"4.1", {4, 1, 0, 0}},
        {"", {0, 0, 0, 0}},
        {nullptr, {0, 0, 0, 0}},
        {"4.x", {0, 0, 0, 0}},
        {"4.0.2.15269.7", {0, 0, 0, 0}},
        {"4..2", {0, 0, 0, 0}},
        {"70000.1", {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CqvApplication::ParseVersion(c.text), c.version) << (c.text ? c.text : "null");
    EXPECT_EQ(CqvApplication::ParseVersion(CtfApp::ProgramVersion()),
              (CqvApplication::Version{4, 0, 2, 15269}));
}

TEST_F(ShellTest, FirstStartMakesTheSettingsFolderAndWritesThePreferencesPath) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(std::string(CqvApplication::GetSettingsFolder().ToCharString()), SettingsFolder());
    EXPECT_TRUE(fs::is_directory(SettingsFolder()));
    const std::string preferences = SettingsFolder() + "Tessaform.ini";
    EXPECT_EQ(std::string(app->GetPreferencesPath().ToCharString()), preferences);
    // Written to the profile at once, before anything else is saved.
    EXPECT_NE(Registry().find("Preferences File=" + preferences), std::string::npos) << Registry();
    // Major and minor number alone; the two further parts of a version do not show here or in the
    // folder's name.
    EXPECT_EQ(std::string(CqvApplication::GetVersionString().ToCharString()), "4.0");

    CqvString product, system, language;
    app->GetPlatformInfo(product, system, language);
    EXPECT_EQ(product, CqvString("tf"));
    EXPECT_EQ(language, CqvString("en"));
    // rfind with start position 0 can match at the very beginning alone, so this is a test for the
    // prefix; what follows it depends on the machine.
    EXPECT_EQ(std::string(system.ToCharString()).rfind("LINUX_", 0), 0u) << system.ToCharString();

    // The preferences file is written when the window closes.
    Stop();
    EXPECT_TRUE(fs::exists(preferences));
}

TEST_F(ShellTest, AStoredPreferencesPathIsUsedUnchanged) {
    // Outside the settings folder, so that a path rebuilt from that folder would differ.
    const std::string custom = home + "/elsewhere/custom.ini";
    // The profile's own values are the settings file's section without a name.
    WriteFile(SettingsFolder() + "registry.ini", "[]\nPreferences File=" + custom + "\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(std::string(app->GetPreferencesPath().ToCharString()), custom);
    EXPECT_EQ(Registry().find("Tessaform.ini"), std::string::npos) << Registry();
}

TEST_F(ShellTest, AnApplicationDataFolderEndingWithASeparatorGetsNoSecond) {
    // Set before Start, which works out the folder. The check compares text, so a doubled slash
    // would fail although the file system accepts it.
    setenv("XDG_CONFIG_HOME", (home + "/config/").c_str(), 1);
    ASSERT_TRUE(Start());
    EXPECT_EQ(std::string(CqvApplication::GetSettingsFolder().ToCharString()), SettingsFolder());
}

TEST_F(ShellTest, AMissingVersionGivesTheFolderOfVersionZero) {
    ASSERT_TRUE(Start(CqvApplication::ParseVersion("")));
    EXPECT_EQ(std::string(CqvApplication::GetSettingsFolder().ToCharString()),
              home + "/config/Quarvel/Tessaform 0.0/");
    EXPECT_TRUE(fs::exists(home + "/config/Quarvel/Tessaform 0.0/registry.ini"));
}

TEST_F(ShellTest, AfterStartUpNothingIsModifiedUndoIsEmptyAndUndoIsClearedOnSave) {
    // A preferences file that asks to keep the history on save.
    const std::string preferences = SettingsFolder() + "Tessaform.ini";
    WriteFile(preferences, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<QVML v=\"1.2.2\"><PREFS>"
                           "<VBOOL n=\"QV-ClearUndoBufferOnSave\" v=\"0\"/></PREFS></QVML>\n");
    WriteFile(SettingsFolder() + "registry.ini", "[]\nPreferences File=" + preferences + "\n");
    // File and kernel both say false before the start. The value true found afterwards therefore
    // comes from the start-up itself, which overrides the user's file here.
    CqvPreferencesKernel::GetInstance().SetClearUndoBufferOnSave(false);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().GetKernel().GetUndoCount(), 0);
    EXPECT_EQ(Doc().GetKernel().GetRedoCount(), 0);
    EXPECT_TRUE(CqvApplication::GetPreferences().GetClearUndoBufferOnSave());
    EXPECT_EQ(Title(), "Untitled - Quarvel Tessaform");
    EXPECT_EQ(Doc().GetWorkflowStep(), 1);
}

// Looks for the whole text, not a part of it, and lets other prompts come before or after.
bool Told(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(ShellTest, APreferencesFileThatDoesNotReadIsKeptAsideAndTheUserIsTold) {
    const std::string preferences = SettingsFolder() + "Tessaform.ini";
    // Cut off inside a tag, so no XML reader can take it as well formed.
    const std::string broken = "<?xml version=\"1.0\"?>\n<QVML v=\"6.0\"><PREFS><VINT n=\"QV-CacheSize\"";
    WriteFile(preferences, broken);
    WriteFile(SettingsFolder() + "registry.ini", "[]\nPreferences File=" + preferences + "\n");
    keepStartPrompts = true;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Told(prompter.texts, "The preferences file " + preferences +
                                         " could not be read. It is kept as " + preferences +
                                         ".unreadable, and the default preferences are used."))
        << ::testing::PrintToString(prompter.texts);
    Stop();
    // The copy aside has the old content byte for byte, while a new file that reads well has taken
    // the old name.
    EXPECT_EQ(ReadFile(preferences + ".unreadable"), broken);
    CqvPreferences written;
    EXPECT_TRUE(written.ReadFile(CqvString(preferences.c_str())));
    // The next start reads the new file and has nothing to say about it.
    prompter.texts.clear();
    ASSERT_TRUE(Start());
    EXPECT_FALSE(std::any_of(prompter.texts.begin(), prompter.texts.end(), [](const std::string& t) {
        return t.find("preferences") != std::string::npos;
    })) << ::testing::PrintToString(prompter.texts);
}

TEST_F(ShellTest, ASettingsFileTooLargeToReadIsLeftAsItIsAndTheUserIsToldOnce) {
    const std::string registry = SettingsFolder() + "registry.ini";
    // The filler alone is 1048576 bytes and the two lines before it add 22, so the file is just
    // over the limit named in the message.
    const std::string large = "[]\nPreferences File=x\n" + std::string(std::size_t{1} << 20, '#');
    WriteFile(registry, large);
    keepStartPrompts = true;
    ASSERT_TRUE(Start());
    const std::string told =
        "The settings file " + registry +
        " is larger than 1048576 bytes and was not read. It is kept as it is; the default "
        "settings are used and will not be saved.";
    EXPECT_EQ(std::count(prompter.texts.begin(), prompter.texts.end(), told), 1)
        << ::testing::PrintToString(prompter.texts);
    Stop();
    // Neither the start nor the close may write here, or the user's settings would be replaced by
    // defaults.
    EXPECT_EQ(ReadFile(registry), large);
}

TEST_F(ShellTest, APreferencesPathThatNamesNoRegularFileIsNotUsed) {
    fs::create_directories(home + "/special");
    const std::string fifo = home + "/special/fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = home + "/special/link.ini";
    fs::create_symlink(fifo, link);
    const std::string folder = home + "/special/folder.ini";
    fs::create_directories(folder);
    struct Case {
        std::string path;
        const char* kind;
        fs::file_type type;
    };
    // The link has two faces: the message names what it leads to, a FIFO, while the type checked
    // after the run is that of the link itself. Opening a FIFO for reading normally blocks until a
    // writer comes, so a start-up that tried would hang here.
    std::vector<Case> cases = {{fifo, "a FIFO", fs::file_type::fifo},
                               {link, "a FIFO", fs::file_type::symlink},
                               {folder, "a folder", fs::file_type::directory}};
    // A device node of our own (only root may make one): a rename would replace it.
    const std::string device = home + "/special/null";
    // On Linux the character device 1, 3 is the null device. Without the right to make it the call
    // fails and the case is left out.
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        cases.push_back({device, "a device", fs::file_type::character});
    const std::string preferences = SettingsFolder() + "Tessaform.ini";
    keepStartPrompts = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The file of the case before goes away, so that the one read at the end was written by
        // this run. The profile is written anew too, because each start replaces the refused path
        // in it.
        fs::remove(preferences);
        prompter.texts.clear();
        WriteFile(SettingsFolder() + "registry.ini", "[]\nPreferences File=" + c.path + "\n");
        ASSERT_TRUE(Start());
        EXPECT_TRUE(Told(prompter.texts, c.path + ": cannot be used as the preferences file: " + c.kind +
                                             ". The preferences are kept in " + preferences + "."))
            << ::testing::PrintToString(prompter.texts);
        EXPECT_EQ(std::string(app->GetPreferencesPath().ToCharString()), preferences);
        // A colour set by hand shows after Stop that the preferences really went to the fallback
        // file.
        CqvApplication::GetPreferences().SetMarkerColor(CqvColor(9, 8, 7));
        Stop();
        // symlink_status does not follow links, so a link replaced by a regular file would be
        // noticed.
        EXPECT_EQ(fs::symlink_status(c.path).type(), c.type);
        CqvPreferences written;
        ASSERT_TRUE(written.ReadFile(CqvString(preferences.c_str())));
        EXPECT_EQ(written.GetMarkerColor().red, 9);
        EXPECT_NE(Registry().find("Preferences File=" + preferences), std::string::npos) << Registry();
    }
}

} // namespace
