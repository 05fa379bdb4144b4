// The running application as the rest of the program sees it: the product
// name and version, the per-user settings folder with the profile
// ("registry.ini": the preferences file's path, the recent files, the frame's
// placement and bars), the one preferences kernel, and the rescue path. It is
// also the program's widget server.
#pragma once

#include "foundation/text/CqvString.h"
#include "toolkit/core/CqvWidgetServer.h"

#include <array>
#include <string>
#include <vector>

class CpfIniFile;
class CtfDoc;
class CqvPreferences;
class CqvPreferencesKernel;
class QWidget;

class CqvApplication : public CqvWidgetServer {
public:
    // Major, minor, release, build.
    using Version = std::array<int, 4>;
    // Entries of the recent-file list.
    static constexpr int kRecentFiles = 4;

    // The version is the program file's; see ParseVersion.
    explicit CqvApplication(const Version& version);
    ~CqvApplication() override;

    // The running application, null when there is none.
    static CqvApplication* GetApplication();
    // "Tessaform".
    static CqvString& GetApplicationName();
    static CqvPreferencesKernel* GetPreferencesKernel();
    static CqvPreferences& GetPreferences();

    // The main frame window, null when none.
    virtual QWidget* GetMainWindow() const { return nullptr; }
    // Stores the path, then writes it into the profile.
    virtual void SetPreferencesFile(const CqvString& path);
    virtual Version GetFileVersion() const { return m_version; }
    // Product code, system text and language; "TOBEDEFINED" in all three here.
    virtual void GetPlatformInfo(CqvString& product, CqvString& system, CqvString& language);
    // Asked before a prompt is shown; true.
    virtual bool RequestAttention(const CqvString& text, int flag);
    // The preferences path from the profile; without one, the default
    // (settings folder, product name, ".ini") is made and written back.
    virtual void LoadSettings();
    virtual void SaveSettings();
    // Loads the preferences file of the profile into the preferences kernel.
    // A path that names no regular file (a FIFO, a device) is not used: the
    // default file takes its place, and the user is told. So is the user
    // told when the file does not read and is kept under another name.
    void LoadPreferences();
    // The settings folder, the product name and ".ini".
    static CqvString GetDefaultPreferencesPath();

    // The per-user settings folder, ending with a separator: the
    // application-data folder, "Quarvel", "Tessaform <major>.<minor>"; the
    // program folder when it cannot be made. Computed once per application.
    static CqvString GetSettingsFolder();
    // "<major>.<minor>" of the running application's version ("0.0" without one).
    static CqvString GetVersionString();
    // Catalogue text 14000009.
    static CqvString GetVersionFormat();
    // "major.minor.release.build" (fewer parts allowed, the rest 0); four
    // zeros for text that is not that.
    static Version ParseVersion(const char* text);

    // The process's allocation-failure handler: sets the out-of-memory flag
    // (never cleared) and throws std::bad_alloc.
    [[noreturn]] static void OnAllocationFailure();
    static bool IsOutOfMemory();
    // The crash report: the first sentence (out of memory, else internal
    // error); with a document and a rescue path the document is saved there
    // first (folder of mode 0700), and only a save that succeeded is named.
    // One line goes to crash.log beside the rescue file and the text to the
    // standard error; then the prompter shows it. Answers the text shown.
    CqvString ReportFailure(CtfDoc* document);

    const CqvString& GetPreferencesPath() const { return m_preferencesPath; }
    const CqvString& GetRescuePath() const { return m_rescuePath; }
    void SetRescuePath(const CqvString& path) { m_rescuePath = path; }

    // The profile: registry.ini in the settings folder.
    std::string GetProfilePath() const;
    CqvString GetProfileString(const char* section, const char* key, const char* def) const;
    bool WriteProfileString(const char* section, const char* key, const CqvString& value);
    // Most recent first, at most kRecentFiles.
    std::vector<CqvString> GetRecentFiles() const;
    void AddToRecentFileList(const CqvString& path);

private:
    // Reads the profile; a profile that is there but cannot be read is
    // reported once on the standard error.
    void ReadProfile(CpfIniFile& profile) const;

    Version m_version;
    CqvString m_preferencesPath;
    CqvString m_rescuePath;
    mutable bool m_profileReported = false;
};
