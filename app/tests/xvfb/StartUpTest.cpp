// Start-up and shutdown of the program: the settings folder and profile of a
// first run, a stored preferences path kept, the version that names the
// folder, and a start-up that leaves the document unchanged.
#include "ShellTestSupport.h"

#include "kernel/CqvPreferencesKernel.h"

using namespace shelltest;

namespace {

TEST(ProgramVersion, ParsedFromTheBuildSettingOrZero) {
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
    EXPECT_EQ(std::string(CqvApplication::GetVersionString().ToCharString()), "4.0");

    CqvString product, system, language;
    app->GetPlatformInfo(product, system, language);
    EXPECT_EQ(product, CqvString("tf"));
    EXPECT_EQ(language, CqvString("en"));
    EXPECT_EQ(std::string(system.ToCharString()).rfind("LINUX_", 0), 0u) << system.ToCharString();

    // The preferences file is written when the window closes.
    Stop();
    EXPECT_TRUE(fs::exists(preferences));
}

TEST_F(ShellTest, AStoredPreferencesPathIsUsedUnchanged) {
    const std::string custom = home + "/elsewhere/custom.ini";
    // The profile's own values are the settings file's section without a name.
    WriteFile(SettingsFolder() + "registry.ini", "[]\nPreferences File=" + custom + "\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(std::string(app->GetPreferencesPath().ToCharString()), custom);
    EXPECT_EQ(Registry().find("Tessaform.ini"), std::string::npos) << Registry();
}

TEST_F(ShellTest, AnApplicationDataFolderEndingWithASeparatorGetsNoSecond) {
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
    CqvPreferencesKernel::GetInstance().SetClearUndoBufferOnSave(false);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().GetKernel().GetUndoCount(), 0);
    EXPECT_EQ(Doc().GetKernel().GetRedoCount(), 0);
    EXPECT_TRUE(CqvApplication::GetPreferences().GetClearUndoBufferOnSave());
    EXPECT_EQ(Title(), "Untitled - Quarvel Tessaform");
    EXPECT_EQ(Doc().GetWorkflowStep(), 1);
}

} // namespace
