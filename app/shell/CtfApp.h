// The program's application object: the start-up road (profile, message
// catalogue, settings and preferences, the document and the main frame, the
// project named on the command line), the main loop and the shutdown, and
// the single-document manager's commands New, Open, Save, Save As and Exit.
#pragma once

#include "app/shell/CqvApplication.h"
#include "app/dialogs/CtfPrompter.h"
#include "platform/win/CpfCmdTarget.h"
#include "toolkit/frames/CtkApplication.h"

#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CqvSplashScreen;
class CtfDoc;
class CtfScriptRunner;
class CtfToolHost_Itf;

class CtfApp : public CtkApplication, public CqvApplication, public CpfCmdTarget {
public:
    struct Options {
        std::string project; // opened after start-up; empty for none
        std::string script;  // run line by line at idle; empty for none
        bool noSplash = false;
        // Off, a prompter bound beforehand (a test's) answers the questions.
        bool installPrompter = true;
    };
    // The command ids the application serves.
    static constexpr UINT kAboutCommand = 57664;
    static constexpr UINT kNewCommand = 57600;
    static constexpr UINT kOpenCommand = 57601;
    static constexpr UINT kSaveCommand = 57603;
    static constexpr UINT kSaveAsCommand = 57604;
    static constexpr UINT kExitCommand = 57665;
    // The recent-file list's entries, most recent first.
    static constexpr UINT kFirstRecentCommand = 57616;

    // Reads the arguments; false with the reason in error for ones it does
    // not take. Arguments: a project path (a relative one made absolute from
    // the current folder), --no-splash, --script FILE.
    static bool ParseArguments(const std::vector<std::string>& args, Options& options, std::string& error);

    explicit CtfApp(const Version& version = ParseVersion(ProgramVersion()));
    ~CtfApp() override;
    static const char* ProgramVersion();
    static CtfApp* GetTfApp();

    void SetOptions(const Options& options) { m_options = options; }
    // The start-up; false ends the program before any window shows.
    bool InitInstance() override;
    // The main loop, until the main frame closes; the exit code. An
    // exception that leaves an event handler of any loop, or a failed
    // allocation, ends in the crash report and the exit code -1 (255), with
    // no ExitInstance.
    int Run();
    // The document the crash report saves: null when there is none or it is
    // untitled and unchanged.
    CtfDoc* GetDocumentToRescue() const;
    int ExitInstance() override;

    QWidget* GetMainWindow() const override;
    void GetPlatformInfo(CqvString& product, CqvString& system, CqvString& language) override;

    CMainFrame* GetFrame() const { return m_frame.get(); }
    CtfDoc* GetDoc() const { return m_document.get(); }
    CtfPrompter& GetPrompter() { return m_prompter; }
    CtfScriptRunner* GetScript() const { return m_script.get(); }

    // New: the save-changes question, then an empty document.
    bool OnFileNew();
    // Open: the file dialog (".qvi", ".qvw", ".qvml", all files), then OpenDocumentFile.
    bool OnFileOpen();
    // The save-changes question, then the file; false when cancelled or the load failed.
    bool OpenDocumentFile(const CqvString& path);
    // The recent file of that place in the list (0 the most recent).
    bool OpenRecentFile(int index);
    bool OnFileSave();
    bool OnFileSaveAs();
    // The About box over the main window: a new one each time.
    void OnAppAbout();
    // The splash screen of the start-up and the last About box; null when none.
    CqvSplashScreen* GetSplash() const { return m_splash.get(); }
    CqvSplashScreen* GetAboutBox() const { return m_about.get(); }
    // The main window closes (asking to save first).
    void CloseMainWindow();
    // Files dropped on the main window open like File, Open.
    void OnDropFiles(const std::vector<CqvString>& paths);
    // Ends the main loop with the code.
    void Quit(int code);

    bool OnCommand(UINT id) override;
    bool OnUpdateCmdUI(CpfCmdUI& cmdUI) override;

    // The command of the main accelerator table for a key message (key down
    // with its modifiers, or a character); 0 for none.
    static UINT FindAccelerator(UINT message, WPARAM key, bool ctrl, bool shift, bool alt);

    // The title of the main window follows the document.
    void UpdateFrameTitle();

protected:
    // The accelerators act here, before the key reaches its window (never
    // in an edit: the toolkit hands those keys over first).
    bool PlatformPreTranslateMessage(MSG& msg) override;

private:
    [[noreturn]] void OnFailure();
    CqvString ChooseSavePath(const CqvString& proposed);

    Options m_options;
    CtfPrompter m_prompter;
    std::unique_ptr<CtfDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CtfToolHost_Itf> m_toolHost;
    std::unique_ptr<CtfScriptRunner> m_script;
    std::unique_ptr<CqvSplashScreen> m_splash;
    std::unique_ptr<CqvSplashScreen> m_about;
    int m_exitCode = 0;
    bool m_started = false;
};
