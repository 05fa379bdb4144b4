/*
 * Runs the program from start to finish: it builds the one document and the main frame, joins them
 * by callbacks, turns keys and command ids into document operations, and takes everything down
 * again. Tools and manipulators reach the document through two host objects that ask for it at
 * each call, so they answer null or do nothing while there is none. The start-up order matters:
 * the hosts are installed first, then the tools are registered, then the document and the frame
 * are made. New, Open, the recent files and dropped files pass through the document's
 * SaveModified, and a refusal there leaves the open document in place. A failure that reaches the
 * handler set by Run ends the process without the orderly shutdown.
 */
#include "app/shell/CtfApp.h"

#include "app/shell/CMainFrame.h"
#include "app/views/Ctf3DView.h"
#include "app/shell/CqvSplashScreen.h"
#include "app/shell/CtfDoc.h"
#include "app/dialogs/CtfFileDialog.h"
#include "app/shell/CtfScriptRunner.h"
#include "app/messages/tfMessageFile.h"
#include "app/messages/tfMessages.h"
#include "app/shell/tfSplashPicture.h"
#include "database/document/CqvDatabase.h"
#include "foundation/text/CqvMessageServer.h"
#include "foundation/files/PathUtils.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfCmdUI.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfResourceTable.h"
#include "toolkit/widgets/CgdWidgetGroup.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/navigation/tfNavigationTools.h"
#include "tools/selection/tfSelectionTools.h"
#include "tools/core/tfToolHost.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>

#ifndef TF_PROGRAM_VERSION
// Used only when the build defines no version, so that ProgramVersion still compiles.
#define TF_PROGRAM_VERSION ""
#endif

namespace {

// Does not own the object: the constructor sets it, and the destructor clears it only while it
// still points at the object going away, so a newer application keeps its place.
CtfApp* g_tfApp = nullptr;

// Null before the application exists as well as while it has no main frame, so callers need only
// one check.
CMainFrame* Frame() {
    return g_tfApp != nullptr ? g_tfApp->GetFrame() : nullptr;
}

// What the tools reach of the program.
class ToolHost : public CtfToolHost_Itf {
public:
    CsgScene* GetScene() override {
        CtfDoc* doc = GetDocument();
        return doc ? doc->GetScene() : nullptr;
    }
    // The main frame's panes.
    Ctf3DView_Itf* GetActive3DView() override {
        CMainFrame* frame = Frame();
        return frame ? frame->GetActive3DView() : nullptr;
    }
    // The vector is the caller's own and holds borrowed pointers; it is empty while there is no
    // frame.
    std::vector<Ctf3DView_Itf*> Get3DViews() override {
        std::vector<Ctf3DView_Itf*> views;
        if (CMainFrame* frame = Frame())
            for (Ctf3DView* view : frame->Get3DViews())
                views.push_back(view);
        return views;
    }
    void RedrawAllViews() override {
        if (CtfDoc* doc = GetDocument())
            doc->GetScene()->RedrawAllViews();
    }
    void InvalidateAllViews() override {
        if (CtfDoc* doc = GetDocument())
            doc->GetScene()->InvalidateAllViews();
    }
    CtfkKernel* GetKernel() override {
        CtfDoc* doc = GetDocument();
        return doc ? &doc->GetKernel() : nullptr;
    }
    CqvDatabase* GetDatabase() override {
        CtfDoc* doc = GetDocument();
        // The qualified name picks the CqvKernel version of the call, whatever a derived kernel
        // declares under the same name.
        return doc ? doc->GetKernel().CqvKernel::GetDatabase() : nullptr;
    }
    CtfToolController* GetToolController() override {
        CtfDoc* doc = GetDocument();
        return doc ? &doc->GetToolController() : nullptr;
    }
    void SetAssistantTexts(const CqvString& instruction, const CqvString& keys) override {
        if (CtfCommandHandler* handler = GetCommandHandler()) {
            handler->SetAssistantInstruction(instruction);
            handler->SetAssistantKeyHints(keys);
        }
    }
    // The tool property bar shows the page of the tool activated.
    void ShowPage(int pageId) override {
        if (CMainFrame* frame = Frame())
            frame->ShowToolPage(pageId);
    }
    int GetWorkflowStep() override {
        CtfDoc* doc = GetDocument();
        return doc ? doc->GetWorkflowStep() : 1;
    }
    int GetToolChoiceValue(int) override { return 0; }
    // The inner cast is not checked at run time, so the document's kernel must really be a
    // CtfkTessaformKernel; the two kernel getters below rest on the same rule.
    CtfkToolData_Itf* GetToolData() override {
        CtfDoc* doc = GetDocument();
        return doc ? static_cast<CtfkToolData_Itf*>(&static_cast<CtfkTessaformKernel&>(doc->GetKernel()))
                   : nullptr;
    }
    CsgWorldSpace* GetWorldSpace() override { return nullptr; }
    // The tools' edits go through the document's scene kernel, so they undo.
    CsgKernel* GetSceneKernel() override {
        CtfDoc* doc = GetDocument();
        return doc ? static_cast<CtfkTessaformKernel&>(doc->GetKernel()).GetSceneKernel() : nullptr;
    }
    // The marker tools' edits of locators and markers.
    CqvLocatorKernel* GetLocatorKernel() override {
        CtfDoc* doc = GetDocument();
        return doc ? static_cast<CtfkTessaformKernel&>(doc->GetKernel()).GetLocatorKernel() : nullptr;
    }
    CsgTransformed* GetHoveredElement() override {
        CtfDoc* doc = GetDocument();
        return doc ? doc->GetScene()->GetHoveredObject() : nullptr;
    }
    // No stored preference is looked up here: the caller's default comes straight back.
    int GetIntPreference(const char*, int def) override { return def; }
    // False tells the caller that no colour was written; the array keeps what the caller put in
    // it.
    bool GetColorPreference(const char*, unsigned char[3]) override { return false; }
    void UpdateSceneMaterials() override {
        if (CtfCommandHandler* handler = GetCommandHandler())
            handler->UpdateSceneMaterials();
    }
};

// What the tool controller and the manipulators reach of the program: the
// document scene's manipulators and the document's tool choices.
class ManipHost : public CtfManipHost_Itf {
public:
    CtfSceneManipulators* GetSceneManipulators() override {
        CtfDoc* doc = GetDocument();
        return doc ? &doc->GetScene()->GetSceneManipulators() : nullptr;
    }
    bool HasMainWindow() override {
        CtfApp* app = CtfApp::GetTfApp();
        return app != nullptr && app->GetFrame() != nullptr;
    }
    void SetToolChoice(std::int32_t dataId, std::int32_t value) override {
        CtfDoc* doc = GetDocument();
        if (doc == nullptr)
            return;
        CqvDataServer& server = doc->GetKernel();
        CqvDataControl request;
        request.Init(dataId, -1, value);
        server.SetValue(request);
        // The notice follows the SetValue call, so that a listener reading the value back does not
        // get the one from before the change.
        server.NotifyDataChanged(dataId, CqvDataControl::kAspectAll);
    }
};

// Holds no state, so one static object is enough; InitInstance installs its address and
// ExitInstance withdraws it.
ManipHost g_manipHost;

// Where the rescue file goes: the user's state folder.
CqvString RescuePath() {
    std::string folder;
    // Only an absolute path is accepted, as a relative one would depend on the current folder.
    // With it unset and HOME at /home/u, the result is /home/u/.local/state/tessaform/rescue.qvi.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        folder = state;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::string(home) + "/.local/state";
    else
        folder = std::string(GetTempFolder().ToCharString());
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // Only the path text is made here; no folder is created.
    return CqvString((folder + "tessaform/rescue.qvi").c_str());
}

// A key as the accelerator table writes it: modifiers joined by '+', then
// a letter, a digit, F1 to F24 or a named key. False for a name it does not know.
bool ParseAcceleratorKeys(const std::string& text, int& vk, bool& ctrl, bool& shift, bool& alt) {
    // When the result is false the flags may already hold modifiers read so far, while vk is
    // written only just before a true result.
    ctrl = shift = alt = false;
    std::string rest = text;
    for (;;) {
        const std::size_t plus = rest.find('+');
        // A plus sign at the very end does not count as a separator. "Ctrl++" gives the modifier
        // Ctrl and leaves "+", which no case below knows, so the result is false.
        if (plus == std::string::npos || plus + 1 == rest.size())
            break;
        // Names must match exactly, including case; a leading plus sign gives an empty modifier
        // and is refused.
        const std::string modifier = rest.substr(0, plus);
        if (modifier == "Ctrl")
            ctrl = true;
        else if (modifier == "Shift")
            shift = true;
        else if (modifier == "Alt")
            alt = true;
        else
            return false;
        rest = rest.substr(plus + 1);
    }
    // The virtual key codes of capital letters and digits equal their character codes, so the
    // character itself serves as the code. Small letters are not accepted.
    if (rest.size() == 1 && ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= '0' && rest[0] <= '9'))) {
        vk = rest[0];
        return true;
    }
    // A lone "F" was taken as a letter above. For "F12" the loop makes n 1 and then 12, and the
    // code becomes VK_F1 + 11, which is VK_F12; the function key codes are consecutive.
    if (rest.size() >= 2 && rest[0] == 'F') {
        int n = 0;
        for (std::size_t i = 1; i < rest.size(); ++i) {
            if (rest[i] < '0' || rest[i] > '9')
                return false;
            n = n * 10 + (rest[i] - '0');
        }
        if (n < 1 || n > 24)
            return false;
        vk = VK_F1 + n - 1;
        return true;
    }
    static const std::pair<const char*, int> named[] = {
        {"Delete", VK_DELETE}, {"Home", VK_HOME}, {"Space", VK_SPACE}, {"Esc", VK_ESCAPE},
        {"Up", VK_UP},         {"Down", VK_DOWN}, {"Left", VK_LEFT},   {"Right", VK_RIGHT},
    };
    for (const auto& [name, code] : named)
        if (rest == name) {
            vk = code;
            return true;
        }
    return false;
}

} // namespace

// The first matching entry in table order wins, and 0 stands for no command, so an entry with
// command 0 would count as no match.
UINT CtfApp::FindAccelerator(UINT message, WPARAM key, bool ctrl, bool shift, bool alt) {
    const std::vector<CpfResourceAccelerator>* table = CpfResourceTable::FindAccelerators(128);
    if (table == nullptr)
        return 0;
    const bool isChar = message == WM_CHAR;
    // A key pressed together with Alt arrives as WM_SYSKEYDOWN, so entries with Alt depend on that
    // message being let through.
    if (!isChar && message != WM_KEYDOWN && message != WM_SYSKEYDOWN)
        return 0;
    for (const CpfResourceAccelerator& entry : *table) {
        if (entry.character != isChar)
            continue;
        // Modifiers are not compared for a character, which already reflects Shift. The cast to
        // unsigned char keeps bytes above 127 from turning negative and missing the key.
        if (isChar) {
            if (entry.keys.size() == 1 && key == static_cast<unsigned char>(entry.keys[0]))
                return static_cast<UINT>(entry.command);
            continue;
        }
        int vk = 0;
        bool c = false, s = false, a = false;
        // The modifiers must agree exactly: with Ctrl and Shift held, S does not set off an entry
        // written "Ctrl+S". An entry whose keys cannot be parsed is passed over.
        if (ParseAcceleratorKeys(entry.keys, vk, c, s, a) && static_cast<WPARAM>(vk) == key && c == ctrl &&
            s == shift && a == alt)
            return static_cast<UINT>(entry.command);
    }
    return 0;
}

bool CtfApp::PlatformPreTranslateMessage(MSG& msg) {
    if (!m_frame)
        return false;
    // The frame's accelerators are the frame's: keys typed in a dialog or a
    // box over it (Escape, Return) stay with that window.
    if (const QWidget* widget = CpfQtBackend::GetInstance().WidgetOf(msg.hwnd)) {
        // window() climbs to the top-level window, so a key aimed at a field inside a dialog is
        // recognised as the dialog's.
        const Qt::WindowType type = widget->window()->windowType();
        if (type == Qt::Dialog || type == Qt::Popup)
            return false;
    }
    const CpfInputState& input = CpfInputState::GetInstance();
    // The message carries only the key, so the modifiers are read from the input state at this
    // moment.
    const UINT command = FindAccelerator(msg.message, msg.wParam, input.IsKeyDown(VK_CONTROL),
                                         input.IsKeyDown(VK_SHIFT), input.IsKeyDown(VK_MENU));
    if (command == 0)
        return false;
    // A command that no one serves yet leaves the key to its window.
    return m_frame->OnCmdMsg(command);
}

const char* CtfApp::ProgramVersion() {
    return TF_PROGRAM_VERSION;
}

CtfApp* CtfApp::GetTfApp() {
    return g_tfApp;
}

// The list must not contain the program's name, which would be taken for the project. On failure,
// options keeps what the earlier arguments set.
bool CtfApp::ParseArguments(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--no-splash") {
            options.noSplash = true;
        } else if (arg == "--script") {
            if (i + 1 >= args.size()) {
                error = "--script needs a file";
                return false;
            }
            // The next argument is taken as the file whatever it looks like, even with a leading
            // dash, and is skipped by the loop.
            options.script = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (!options.project.empty()) {
            error = "only one project can be opened";
            return false;
        } else {
            // A relative path means the folder the program was started in;
            // the project's own files are found from its folder later.
            std::error_code failed;
            // The error code form does not throw; on failure the path stays as typed. Normalising
            // works on the text alone: "../a.qvi" given in /home/u/work becomes /home/u/a.qvi,
            // whether or not the file exists.
            const std::filesystem::path absolute = std::filesystem::absolute(arg, failed);
            options.project = failed ? arg : absolute.lexically_normal().string();
        }
    }
    return true;
}

CtfApp::CtfApp(const Version& version) : CqvApplication(version) {
    g_tfApp = this;
}

CtfApp::~CtfApp() {
    // Covers an application that was started but never shut down, including one whose InitInstance
    // failed half way.
    if (m_started)
        ExitInstance();
    if (g_tfApp == this)
        g_tfApp = nullptr;
}

QWidget* CtfApp::GetMainWindow() const {
    return m_frame.get();
}

void CtfApp::GetPlatformInfo(CqvString& product, CqvString& system, CqvString& language) {
    product = CqvString("tf");
    language = CqvString("en");
    utsname name{};
    // When the call fails, or the release does not begin with a number, system is left as the
    // caller passed it.
    if (::uname(&name) != 0)
        return;
    int major = 0, minor = 0, patch = 0;
    // One number is enough and missing ones count as 0: "1.2.3-generic" gives LINUX_1.2.3, and
    // "4.5" gives LINUX_4.5.0.
    if (std::sscanf(name.release, "%d.%d.%d", &major, &minor, &patch) < 1)
        return;
    system.Format("LINUX_%d.%d.%d", major, minor, patch);
}

bool CtfApp::InitInstance() {
    if (m_started)
        return true;
    if (!CtkApplication::InitInstance())
        return false;
    // Set before the remaining steps, so that a failure further down is still undone by
    // ExitInstance.
    m_started = true;
    // Qt must not end the loop by itself when a window closes; the frame's closed listener and
    // Quit do that, with the exit code.
    QApplication::setQuitOnLastWindowClosed(false);
    if (m_options.installPrompter)
        CqvMessagePrompter::SetInstance(&m_prompter);

    // The message catalogue: the file beside the program, checked against the
    // built-in texts.
    CqvString messages = GetProgramFolder();
    messages += CqvString("Tessaform.strings");
    CqvMessageServer::GetInstance().LoadFile(messages);
    CheckMessageFile();

    SetRescuePath(RescuePath());
    LoadSettings();
    LoadPreferences();

    // The application serves the values of every owner-drawn widget of its
    // windows, not only of its dialogs: the panels bind as they are built.
    if (CgdWidgetGroup::GetServer() == nullptr)
        CgdWidgetGroup::SetServer(this);
    m_toolHost = std::make_unique<ToolHost>();
    CtfInstallToolHost(m_toolHost.get());
    CtfInstallManipHost(&g_manipHost);
    // Before the document's tool controller makes its tools.
    CtfRegisterSelectionTools();
    CtfRegisterNavigationTools();
    m_document = std::make_unique<CtfDoc>();
    m_document->SetSavePathChooser([this](const CqvString& proposed) { return ChooseSavePath(proposed); });
    m_document->SetTitleListener([this] { UpdateFrameTitle(); });
    m_frame = std::make_unique<CMainFrame>(GetProfilePath());
    // The document and the installed hosts stay until ExitInstance. Without a frame, Run returns
    // at once with a nonzero code.
    if (!m_frame->Create()) {
        m_frame.reset();
        return false;
    }
    m_frame->SetApplicationTarget(this);
    m_frame->SetDocument(m_document.get());
    // True lets the frame close. With no document there is nothing to ask about.
    m_frame->SetCloseQuery([this] { return !m_document || m_document->SaveModified(); });
    m_frame->SetClosedListener([this] { QApplication::exit(m_exitCode); });
    m_frame->SetDropListener([this](const std::vector<CqvString>& paths) { OnDropFiles(paths); });
    m_document->OnNewDocument();
    UpdateFrameTitle();

    m_frame->ShowFrame();
    tfSplashPicture::Register();
    if (!m_options.noSplash) {
        m_splash = std::make_unique<CqvSplashScreen>(false);
        m_splash->SetBitmaps(tfSplashPicture::kResourceId);
        m_splash->SetMode(0);
        // A splash screen that did not show is dropped, so GetSplash answers null for it.
        if (!m_splash->Show(m_frame.get()))
            m_splash.reset();
    }
    CpfQtBackend::GetInstance().RunIdle();
    m_document->GetScene()->RegisterSceneObjects(m_document->GetKernel(), &m_document->GetToolController());
    m_document->GetScene()->ApplyDisplayPreferences();

    // Nothing of the start-up counts as a change of the document.
    m_document->GetKernel().ClearUndoHistory();
    m_document->GetKernel().CqvKernel::GetDatabase()->SetModified(false);
    CqvPreferencesKernel::GetInstance().SetClearUndoBufferOnSave(true);

    // The outcome is not looked at: a project that cannot be opened does not stop the start-up.
    if (!m_options.project.empty())
        OpenDocumentFile(CqvString(m_options.project.c_str()));
    if (!m_options.script.empty()) {
        m_script = std::make_unique<CtfScriptRunner>(*this);
        std::string error;
        if (!m_script->Load(m_options.script, error)) {
            std::fprintf(stderr, "Tessaform: %s\n", error.c_str());
            // Kept in the member because false alone carries no reason; ExitInstance returns this
            // code.
            m_exitCode = CtfScriptRunner::kBadLineExitCode;
            return false;
        }
        m_script->Start();
    }
    return true;
}

int CtfApp::Run() {
    // A program without a main frame must not report success, so an exit code of 0 becomes 1.
    if (!m_frame)
        return m_exitCode != 0 ? m_exitCode : 1;
    // Failed allocations of objects and of raw memory alike reach the handler
    // (glibc's malloc answers null to its callers, which check it).
    std::set_new_handler(&CqvApplication::OnAllocationFailure);
    CpfQtBackend::SetFailureHandler([this] { OnFailure(); });
    return QApplication::exec();
}

CtfDoc* CtfApp::GetDocumentToRescue() const {
    CtfDoc* doc = m_document.get();
    // An untitled document that was never changed holds nothing to lose, and
    // saving it would only overwrite the rescue file of an earlier crash.
    if (doc == nullptr || (doc->GetPathName().IsEmpty() && !doc->IsModified()))
        return nullptr;
    return doc;
}

void CtfApp::OnFailure() {
    // Static, so that a nested call, coming from the loop of the report's own prompt, sees that a
    // report is under way.
    static bool reporting = false;
    // A second failure while the report runs (its prompt has a loop of its
    // own) ends the process at once.
    if (!reporting) {
        reporting = true;
        // Null when no exception is being handled, and then no text is printed. Rethrowing is the
        // way to learn the type and reach what().
        if (const std::exception_ptr failure = std::current_exception()) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "Tessaform: %s\n", e.what());
            } catch (...) {
            }
        }
        // Nothing may escape from the report, as the function must get to the exit below.
        try {
            ReportFailure(GetDocumentToRescue());
        } catch (...) {
        }
    }
    // _Exit runs no destructors or exit handlers and need not flush open streams, so buffered
    // output is written out first.
    std::fflush(nullptr);
    std::_Exit(-1);
}

int CtfApp::ExitInstance() {
    if (!m_started)
        return m_exitCode;
    // Cleared first, so that a second call, such as the destructor's, only returns the exit code.
    m_started = false;
    // The handler captured this object and must not outlive it.
    CpfQtBackend::SetFailureHandler(nullptr);
    // The runner was built on a reference to this application, so it goes while the frame and
    // document still exist.
    m_script.reset();
    // The popups go with the main frame.
    m_about.reset();
    m_splash.reset();
    if (m_frame) {
        // The document and the callbacks are detached before the frame is destroyed, so that its
        // closing neither asks to save nor calls back into a half-dismantled application.
        m_frame->SetDocument(nullptr);
        m_frame->SetCloseQuery(nullptr);
        m_frame->SetClosedListener(nullptr);
        m_frame->DestroyFrame();
        m_frame->DestroyWindow();
        m_frame.reset();
    }
    m_document.reset();
    // Another server may have been bound before the start-up or since; only this object's own
    // binding is removed.
    if (CgdWidgetGroup::GetServer() == this)
        CgdWidgetGroup::SetServer(nullptr);
    CtfInstallManipHost(nullptr);
    // The installed pointer is withdrawn before the host is freed, so no tool call can follow it
    // to a dead object.
    CtfInstallToolHost(nullptr);
    m_toolHost.reset();
    if (CqvMessagePrompter::GetInstance() == &m_prompter)
        CqvMessagePrompter::SetInstance(nullptr);
    CtkApplication::ExitInstance();
    return m_exitCode;
}

void CtfApp::UpdateFrameTitle() {
    // The title listener is installed before the frame is made, so a call may come while there is
    // no frame yet.
    if (m_frame && m_document)
        m_frame->setWindowTitle(QString::fromUtf8(m_document->GetFrameTitle().ToCharString()));
}

// Serves as the document's save path chooser; an empty string means that the user cancelled.
CqvString CtfApp::ChooseSavePath(const CqvString& proposed) {
    CtfFileDialog dialog;
    dialog.AddFilter(tfFormatMessage(8000000), CqvString("*.qvi"));
    dialog.AddAllFilesFilter();
    dialog.SetFileName(proposed);
    if (!dialog.DoModal(false))
        return CqvString();
    return dialog.GetFileName(0);
}

bool CtfApp::OnFileNew() {
    // SaveModified answers false when the change must not go ahead, and the current document then
    // stays open.
    if (!m_document || !m_document->SaveModified())
        return false;
    m_document->OnNewDocument();
    UpdateFrameTitle();
    return true;
}

bool CtfApp::OnFileOpen() {
    CtfFileDialog dialog;
    dialog.AddFilter(tfFormatMessage(8000000), CqvString("*.qvi"));
    dialog.AddFilter(tfFormatMessage(8000001), CqvString("*.qvw"));
    dialog.AddFilter(tfFormatMessage(8000002), CqvString("*.qvml"));
    dialog.AddAllFilesFilter();
    if (!dialog.DoModal(true))
        return false;
    return OpenDocumentFile(dialog.GetFileName(0));
}

bool CtfApp::OpenDocumentFile(const CqvString& path) {
    // The path is checked before the question, so an empty one never bothers the user about
    // saving.
    if (!m_document || path.IsEmpty() || !m_document->SaveModified())
        return false;
    return m_document->OnOpenDocument(path);
}

bool CtfApp::OpenRecentFile(int index) {
    // A copy of the list, so the chosen path stays valid even if opening the file rearranges the
    // recent files.
    const std::vector<CqvString> files = GetRecentFiles();
    if (index < 0 || index >= static_cast<int>(files.size()))
        return false;
    return OpenDocumentFile(files[static_cast<std::size_t>(index)]);
}

bool CtfApp::OnFileSave() {
    return m_document && m_document->DoFileSave();
}

bool CtfApp::OnFileSaveAs() {
    return m_document && m_document->DoSave(CqvString());
}

void CtfApp::OnDropFiles(const std::vector<CqvString>& paths) {
    // There is room for one document, so the first path is opened and the others are ignored.
    if (!paths.empty())
        OpenDocumentFile(paths.front());
}

void CtfApp::CloseMainWindow() {
    // Closing goes through the frame's close query, so the user may still refuse. Without a frame,
    // only the loop is left to end.
    if (m_frame)
        m_frame->close();
    else
        Quit(m_exitCode);
}

// Unlike CloseMainWindow, this does not ask about unsaved changes. The code is stored as well,
// because ExitInstance returns it.
void CtfApp::Quit(int code) {
    m_exitCode = code;
    // Dialogs run loops of their own; they end first.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    QApplication::exit(code);
}

// True means that the id is served here, not that the operation succeeded: a cancelled Open
// returns true too.
bool CtfApp::OnCommand(UINT id) {
    switch (id) {
    case kNewCommand:
        OnFileNew();
        return true;
    case kOpenCommand:
        OnFileOpen();
        return true;
    case kSaveCommand:
        OnFileSave();
        return true;
    case kSaveAsCommand:
        OnFileSaveAs();
        return true;
    case kExitCommand:
        CloseMainWindow();
        return true;
    case kAboutCommand:
        OnAppAbout();
        return true;
    default:
        // The lower bound is tested before the subtraction, so the unsigned difference cannot
        // wrap. Id 57616 gives index 0 and 57618 gives index 2; OpenRecentFile refuses an index
        // past the end of the list.
        if (id >= kFirstRecentCommand && id < kFirstRecentCommand + kRecentFiles) {
            OpenRecentFile(static_cast<int>(id - kFirstRecentCommand));
            return true;
        }
        return false;
    }
}

void CtfApp::OnAppAbout() {
    // The last box is hidden by now (its capture takes every press until then).
    m_about = std::make_unique<CqvSplashScreen>(true);
    m_about->SetBitmaps(tfSplashPicture::kResourceId);
    m_about->SetMode(0);
    // A box that fails to show is dropped at once, so GetAboutBox answers null.
    if (!m_about->Show(m_frame.get()))
        m_about.reset();
}

// Has to cover the same ids as OnCommand, otherwise a served command would get no enabled state
// from here.
bool CtfApp::OnUpdateCmdUI(CpfCmdUI& cmdUI) {
    switch (cmdUI.GetId()) {
    case kNewCommand:
    case kOpenCommand:
    case kSaveCommand:
    case kSaveAsCommand:
    case kExitCommand:
    case kAboutCommand:
        cmdUI.Enable(true);
        return true;
    default:
        if (cmdUI.GetId() >= kFirstRecentCommand && cmdUI.GetId() < kFirstRecentCommand + kRecentFiles) {
            // An entry is enabled only while a file stands behind it: with three recent files,
            // offsets 0 to 2 are enabled and offset 3 is disabled.
            cmdUI.Enable(static_cast<int>(cmdUI.GetId() - kFirstRecentCommand) <
                         static_cast<int>(GetRecentFiles().size()));
            return true;
        }
        return false;
    }
}
