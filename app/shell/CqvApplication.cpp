/*
 * Keeps the application's settings on disk and reports a failure that ends its work. The settings
 * folder is computed once per application and holds an ini profile, which is read afresh for each
 * query and rewritten through a read, change and write for each update. LoadSettings fills the
 * preferences path that LoadPreferences then checks and hands to the preferences kernel, so it has
 * to run first. The static methods reach the version through the current application, and
 * ReportFailure saves and logs only where a rescue path was set beforehand.
 */
#include "app/shell/CqvApplication.h"

#include "app/shell/CtfDoc.h"
#include "app/messages/tfMessages.h"
#include "toolkit/controls/CqvMessagePrompter.h"

#include "foundation/files/CqvFileSpec.h"
#include "foundation/files/PathUtils.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/data/qvMessageText.h"
#include "platform/files/CpfIniFile.h"
#include "platform/files/pfRegularFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>

namespace {

// Points to the application constructed last. GetVersionString reads the version through it, and
// so does the name of the settings folder.
CqvApplication* g_application = nullptr;
// Cache of GetSettingsFolder; empty means not computed yet.
CqvString g_settingsFolder;

// The empty test comes first because the last index of an empty path would be -1.
bool EndsWithSeparator(const CqvString& path) {
    return !path.IsEmpty() && IsPathSeparator(path.GetAt(path.GetLength() - 1));
}

CqvString WithSeparator(CqvString path) {
    if (!EndsWithSeparator(path))
        path += CqvString(kSystemSeparator);
    return path;
}

// Keys count from 1, while the list's indexes count from 0: the most recent file is File1.
std::string RecentKey(int n) {
    return "File" + std::to_string(n);
}

constexpr const char* kRecentSection = "Recent File List";

bool g_outOfMemory = false;

// Every missing folder of the path, the new ones private to the user.
bool MakePrivateFolders(const std::string& folder) {
    // An empty folder is what FolderOf answers for a path without a usable one, so it is refused
    // here.
    if (folder.empty())
        return false;
    // Starting at 1 skips the root slash, and running up to size() takes in the last part, which
    // no slash ends. For "/a/b" the parts made are "/a" at 2 and "/a/b" at 4.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        // EEXIST also comes back for a plain file of that name. Such a file in the middle makes
        // the next mkdir fail, and one at the end fails the folder test below.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // The last folder must be ours and no link (the fallback may lie in a
    // shared temporary folder), and nobody else's to read.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // A folder that was already there with mode 0755, say, is narrowed to 0700; if that fails, the
    // folder is not used.
    return (info.st_mode & 0777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

// "/a/b/c" gives "/a/b". Both "c" and "/c" give an empty string, so nothing is ever written
// straight into the root or the current folder through it.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// Each failure just returns, since the caller still has the standard error and the prompter to
// tell the user.
void AppendCrashLog(const std::string& folder, const CqvApplication::Version& version,
                    const std::string& sentence) {
    if (!MakePrivateFolders(folder))
        return;
    // Stays an empty string when the time cannot be converted; the line is then written without
    // it.
    char when[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc) != nullptr)
        std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // Append mode keeps the lines of earlier failures.
    std::FILE* log = std::fopen((folder + "/crash.log").c_str(), "a");
    if (log == nullptr)
        return;
    std::fprintf(log, "%s %d.%d.%d.%d %s\n", when, version[0], version[1], version[2], version[3],
                 sentence.c_str());
    std::fclose(log);
}

} // namespace

CqvApplication::CqvApplication(const Version& version) : m_version(version) {
    g_application = this;
    // Each application finds its folder afresh (the tests start several, each
    // with its own home).
    g_settingsFolder = CqvString();
}

CqvApplication::~CqvApplication() {
    // When a later application has already taken the place, its pointer must survive the end of
    // this one.
    if (g_application == this)
        g_application = nullptr;
}

CqvApplication* CqvApplication::GetApplication() {
    return g_application;
}

// The reference is to the one shared string, so a change made through it shows at once in the
// default preferences path, but not in a settings folder already cached.
CqvString& CqvApplication::GetApplicationName() {
    static CqvString name("Tessaform");
    return name;
}

CqvPreferencesKernel* CqvApplication::GetPreferencesKernel() {
    return &CqvPreferencesKernel::GetInstance();
}

CqvPreferences& CqvApplication::GetPreferences() {
    return CqvPreferencesKernel::GetInstance().GetPreferences();
}

void CqvApplication::SetPreferencesFile(const CqvString& path) {
    // SaveSettings writes the member, so it must be set first.
    m_preferencesPath = path;
    SaveSettings();
}

void CqvApplication::GetPlatformInfo(CqvString& product, CqvString& system, CqvString& language) {
    product = CqvString("TOBEDEFINED");
    system = CqvString("TOBEDEFINED");
    language = CqvString("TOBEDEFINED");
}

// An override that answers false keeps CqvMainFrame::Notify from showing its message prompt.
bool CqvApplication::RequestAttention(const CqvString&, int) {
    return true;
}

CqvString CqvApplication::GetDefaultPreferencesPath() {
    CqvString path = GetSettingsFolder();
    path += GetApplicationName();
    path += CqvString(".ini");
    return path;
}

void CqvApplication::LoadSettings() {
    // A missing entry and an empty one look alike here, and both lead to the default path.
    m_preferencesPath = GetProfileString("", "Preferences File", "");
    if (m_preferencesPath.IsEmpty())
        SetPreferencesFile(GetDefaultPreferencesPath());
}

void CqvApplication::LoadPreferences() {
    {
        // A settings file too large to read is left as it is, and nothing
        // the user changes is kept in it: worth saying once at the start.
        CpfIniFile profile;
        ReadProfile(profile);
        // Read reports this case apart from other failures, so a missing or otherwise unreadable
        // profile raises no prompt here.
        if (profile.WasRefusedForSize()) {
            CqvString text("The settings file ");
            text += CqvString(GetProfilePath().c_str());
            text += CqvString(" is larger than ");
            text += CqvString(std::to_string(CpfIniFile::kMaxFileBytes).c_str());
            text +=
                CqvString(" bytes and was not read. It is kept as it is; the default settings are used and "
                          "will not be saved.");
            CqvMessagePrompter::GetInstance()->Prompt(text, 0, -1);
        }
    }
    CqvPreferencesKernel& kernel = CqvPreferencesKernel::GetInstance();
    CqvString path = m_preferencesPath;
    std::string target;
    std::string why;
    // Writing the preferences replaces their file: a device or a FIFO named
    // here would become a regular file, and reading it could block the start.
    if (!path.IsEmpty() && !pf::ReplaceTarget(path.ToCharString(), target, why)) {
        const CqvString fallback = GetDefaultPreferencesPath();
        // The default is tried only when it is not the very path just refused.
        const bool usable = !(fallback == path) && pf::ReplaceTarget(fallback.ToCharString(), target, why);
        CqvString text = path;
        text += CqvString(": cannot be used as the preferences file: ");
        text += CqvString(why.c_str());
        text += CqvString(".");
        if (usable) {
            text += CqvString(" The preferences are kept in ");
            text += fallback;
            text += CqvString(".");
        } else {
            text += CqvString(" The preferences will not be saved.");
        }
        // With neither path usable the empty one is stored, so the next LoadSettings starts from
        // the default again.
        path = usable ? fallback : CqvString();
        SetPreferencesFile(path);
        CqvMessagePrompter::GetInstance()->Prompt(text, 0, -1);
    }
    kernel.LoadFile(path);
    if (!kernel.FoundUnreadableFile())
        return;
    CqvString text("The preferences file ");
    text += path;
    // A name from the kernel means the unreadable file was kept under it; an empty one means it
    // could not be, and then saving is off.
    if (!kernel.GetUnreadableFile().IsEmpty()) {
        text += CqvString(" could not be read. It is kept as ");
        text += kernel.GetUnreadableFile();
        text += CqvString(", and the default preferences are used.");
    } else {
        text += CqvString(" could not be read, nor kept under another name. The default preferences are "
                          "used and will not be saved.");
    }
    CqvMessagePrompter::GetInstance()->Prompt(text, 0, -1);
}

void CqvApplication::SaveSettings() {
    // The result is not needed: a failed write has been reported on the standard error, and the
    // path in memory still serves this run.
    WriteProfileString("", "Preferences File", m_preferencesPath);
}

CqvString CqvApplication::GetSettingsFolder() {
    if (!g_settingsFolder.IsEmpty())
        return g_settingsFolder;
    CqvString folder = GetAppDataFolder();
    if (folder.IsEmpty())
        folder = GetProgramFolder();
    folder = WithSeparator(folder);
    folder += CqvString("Quarvel");
    folder += CqvString(kSystemSeparator);
    if (!GetApplicationName().IsEmpty()) {
        folder += GetApplicationName();
        folder += CqvString(" ");
        folder += GetVersionString();
        folder += CqvString(kSystemSeparator);
    }
    if (!CreateFolders(folder))
        folder = GetProgramFolder();
    // The fallback is cached too, so a folder that could not be made is not tried again until
    // another application is constructed.
    g_settingsFolder = folder;
    return g_settingsFolder;
}

CqvString CqvApplication::GetVersionString() {
    // Asked through the virtual method, so an override of the file version also decides the folder
    // name.
    const Version version = g_application ? g_application->GetFileVersion() : Version{0, 0, 0, 0};
    CqvString text;
    text.Format("%d.%d", version[0], version[1]);
    return text;
}

CqvString CqvApplication::GetVersionFormat() {
    return qvMessageText(14000009, "%d.%d.%d (Build %d)");
}

CqvApplication::Version CqvApplication::ParseVersion(const char* text) {
    Version version{0, 0, 0, 0};
    if (text == nullptr || *text == '\0')
        return version;
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        // Each part needs at least one digit; this refuses signs, blanks, and the empty part after
        // a closing dot.
        if (*p < '0' || *p > '9')
            return Version{0, 0, 0, 0};
        // The limit is tested after each digit, so a long run of digits stops at the first value
        // above 65535, well before it could overflow.
        long value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + (*p - '0');
            if (value > 0xFFFF) // a version word is 16 bits
                return Version{0, 0, 0, 0};
            ++p;
        }
        version[static_cast<std::size_t>(i)] = static_cast<int>(value);
        // The text may end after any complete part; the parts not reached keep their 0.
        if (*p == '\0')
            return version;
        // Only a dot may follow a part, and nothing may follow the fourth.
        if (*p != '.' || i == 3)
            return Version{0, 0, 0, 0};
        ++p;
    }
    return version;
}

std::string CqvApplication::GetProfilePath() const {
    return std::string(GetSettingsFolder().ToCharString()) + "registry.ini";
}

void CqvApplication::ReadProfile(CpfIniFile& profile) const {
    const std::string path = GetProfilePath();
    std::string error;
    // lstat sees a dangling link as present, so that is reported rather than taken for a first
    // start.
    struct stat info {};
    // A missing profile is a first start; anything else that does not read is worth a word.
    if (!profile.Read(path, &error) && ::lstat(path.c_str(), &info) == 0 && !m_profileReported) {
        m_profileReported = true;
        std::fprintf(stderr, "Tessaform: %s\n", error.c_str());
    }
}

CqvString CqvApplication::GetProfileString(const char* section, const char* key, const char* def) const {
    CpfIniFile profile;
    ReadProfile(profile);
    // A path may be longer than the profile calls' usual limit.
    return CqvString(profile.GetString(section, key, def, std::string::npos).c_str());
}

bool CqvApplication::WriteProfileString(const char* section, const char* key, const CqvString& value) {
    CpfIniFile profile;
    // The whole file is read before the one value changes, so that writing it back keeps the other
    // entries.
    ReadProfile(profile);
    if (!profile.SetString(section, key, value.ToCharString()))
        return false;
    std::string error;
    if (!profile.Write(GetProfilePath(), &error)) {
        std::fprintf(stderr, "Tessaform: cannot write the settings file: %s\n", error.c_str());
        return false;
    }
    return true;
}

std::vector<CqvString> CqvApplication::GetRecentFiles() const {
    CpfIniFile profile;
    ReadProfile(profile);
    std::vector<CqvString> files;
    // Gaps are skipped, not taken for the end: with only File1 and File3 set, the list has two
    // entries.
    for (int n = 1; n <= kRecentFiles; ++n) {
        const std::string value = profile.GetString(kRecentSection, RecentKey(n), "", std::string::npos);
        // No path holds a NUL: cut there it would name another file.
        if (!value.empty() && value.find('\0') == std::string::npos)
            files.emplace_back(value.c_str());
    }
    return files;
}

void CqvApplication::AddToRecentFileList(const CqvString& path) {
    if (path.IsEmpty())
        return;
    std::vector<CqvString> files = GetRecentFiles();
    // The new path goes first and its older entry is dropped. With A, B, C, D stored, adding C
    // gives C, A, B, D, and adding E gives E, A, B, C.
    std::vector<CqvString> list{path};
    for (const CqvString& file : files)
        if (!(file == path) && static_cast<int>(list.size()) < kRecentFiles)
            list.push_back(file);
    CpfIniFile profile;
    ReadProfile(profile);
    // Without this, keys beyond a now shorter list would stay behind.
    profile.RemoveSection(kRecentSection);
    for (std::size_t i = 0; i < list.size(); ++i)
        profile.SetString(kRecentSection, RecentKey(static_cast<int>(i) + 1), list[i].ToCharString());
    std::string error;
    if (!profile.Write(GetProfilePath(), &error))
        std::fprintf(stderr, "Tessaform: cannot write the settings file: %s\n", error.c_str());
}

void CqvApplication::OnAllocationFailure() {
    // Set before the throw, so that whoever catches it and calls ReportFailure gets the
    // out-of-memory sentence.
    g_outOfMemory = true;
    throw std::bad_alloc();
}

bool CqvApplication::IsOutOfMemory() {
    return g_outOfMemory;
}

CqvString CqvApplication::ReportFailure(CtfDoc* document) {
    CqvString text = tfFormatMessage(g_outOfMemory ? kMsgOutOfMemory : kMsgInternalError, {GetApplicationName()});
    // Copied before the rescue sentence is added: the log gets only this first one.
    const std::string sentence = text.ToCharString();
    const std::string rescue = m_rescuePath.ToCharString();
    // The folder must exist before the save. An empty rescue path means no save and, further down,
    // no log line.
    if (document != nullptr && !rescue.empty() && MakePrivateFolders(FolderOf(rescue))) {
        bool saved = false;
        // The document may be half-changed by whatever failed; a save that
        // fails in turn only loses the sentence that would name it.
        try {
            saved = document->SaveTo(m_rescuePath);
        } catch (...) {
            saved = false;
        }
        if (saved) {
            text += CqvString(" ");
            text += tfFormatMessage(kMsgSavingRescueProject, {m_rescuePath});
        }
    }
    // Logged whether or not there was a document or its save succeeded.
    if (!rescue.empty())
        AppendCrashLog(FolderOf(rescue), m_version, sentence);
    std::fprintf(stderr, "%s\n", text.ToCharString());
    // Flushed before the prompt, so the text is out even if the prompt never returns.
    std::fflush(stderr);
    CqvMessagePrompter::GetInstance()->Prompt(text, 0, -1);
    return text;
}
