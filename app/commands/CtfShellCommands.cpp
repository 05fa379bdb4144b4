// The handler's own command bodies: the preferences window, the help pages
// and web pages of the Help menu, the manipulators' orientation, the forced
// refresh of every view, the navigation tools taken for one interaction, the
// Assistant's two lines and the two panels shown or hidden.
#include "app/commands/CtfCommandHandler.h"

#include "app/shell/CqvApplication.h"
#include "app/dialogs/CqvPrefsModalWidget.h"
#include "app/views/CtfDisplayCtrl.h"
#include "app/views/CtfDisplayWnd.h"
#include "app/shell/CtfDoc.h"
#include "app/shell/CtfHelpCtrl.h"
#include "app/shell/CtfHelpWnd.h"
#include "app/browser/CtfSceneBrowserWnd.h"
#include "app/messages/tfMessages.h"
#include "platform/qt/CpfQtBackend.h"
#include "database/document/CqvDatabase.h"
#include "foundation/files/PathUtils.h"
#include "scene/drawing/CglSmoothDrawer.h"
#include "scene/drawing/CsgMaterial.h"
#include "scene/objects/CsgMesh.h"
#include "toolkit/dialogs/CbnLauncher.h"
#include "toolkit/frames/CgdSplitter.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "scene/graph/CsgDrawContext.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/manipulators/CtfManipTranslate.h"
#include "tools/manipulators/CtfToolController.h"
#include "tools/core/tfToolHost.h"

#include <cctype>
#include <string>

namespace {

// Both ids stand for message texts that hold a web address, not words to show, so what the
// commands open depends on the text that tfFormatMessage returns for them.
constexpr std::int32_t kTechCenterMessage = 8000065;
constexpr std::int32_t kUpdateAddressMessage = 8007003;
constexpr const char* kHelpStartPage = "help/start.htm";

// Only web addresses go to the opener: the texts may come from a translated
// message file, and a "file:" or "javascript:" text must not run anything.
bool IsWebAddress(const CqvString& address) {
    // The check works on a lower-case copy, so an address written with capital letters passes as
    // well. The cast to unsigned char is needed because tolower is undefined for negative char
    // values, which bytes above 127 can be.
    std::string text = address.ToCharString();
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // With start position 0 rfind can match only at the very beginning, so this is a prefix test.
    // A text with a leading blank, or with the address further on, fails it.
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

// A text that fails the check, an empty one included, is dropped without a message.
void OpenWebAddress(const CqvString& address) {
    if (IsWebAddress(address))
        CbnLauncher::OpenDocument(address);
}

// A null bar and a bar of another type both end as null, because dynamic_cast passes null through.
// Callers need just the one test.
CtfHelpCtrl* HelpCtrlOf(CtkWndBar* bar) {
    auto* help = dynamic_cast<CtfHelpWnd*>(bar);
    return help != nullptr ? help->GetHelpCtrl() : nullptr;
}

} // namespace

// True tells the caller that the command was dealt with here. False means an unknown id, or a
// panel command whose bar is absent or of another type.
bool CtfCommandHandler::ExecuteOwnCommand(std::int32_t target, std::int32_t) {
    switch (target) {
    case 32812:
        ShowPreferences();
        return true;
    case 32846:
        OpenHelpContents();
        return true;
    case 32847:
        OpenTechCenter();
        return true;
    case 32985:
        CheckForUpdates();
        return true;
    case 32878:
    case 32879:
    case 32880:
        // The three ids are consecutive and the subtraction turns them into modes 0, 1 and 2:
        // 32879 gives 1. A renumbered id would change the mode.
        AlignManipulators(target - 32878);
        return true;
    case 32882:
        UpdateAllViews();
        return true;
    case 32909:
        // The result is not looked at: the command counts as handled even when the document has no
        // such tool.
        UseNavigationTool("CtfPanTool");
        return true;
    case 32910:
        UseNavigationTool("CtfOrbitTool");
        return true;
    case 32911:
        UseNavigationTool("CtfDollyTool");
        return true;
    case 32912:
        UseNavigationTool("CtfRollTool");
        return true;
    case 32984:
        UseNavigationTool("CtfZoomTool");
        return true;
    case 32787:
        if (auto* browser = dynamic_cast<CtfSceneBrowserWnd*>(GetSceneBrowserBar())) {
            // Passing the hidden state as the new visible state makes this a toggle: a hidden
            // panel is shown, a shown one is hidden.
            browser->Show(browser->isHidden());
            return true;
        }
        return false;
    case 32886:
        if (auto* help = dynamic_cast<CtfHelpWnd*>(GetAssistantBar())) {
            help->ShowPanel(help->isHidden());
            return true;
        }
        return false;
    case 32887:
        if (auto* display = dynamic_cast<CtfDisplayWnd*>(GetDisplayBar())) {
            display->Show(display->isHidden());
            // This has to follow Show, because RefreshDisplayPanel returns at once for a hidden
            // bar. When the command has just hidden the panel, the call does nothing.
            RefreshDisplayPanel();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// OpenImageInEditor calls this too and reads the editor preference again as soon as it returns, so
// the call must last until the dialog is closed.
void CtfCommandHandler::ShowPreferences() {
    tfRunPreferencesDialog(nullptr);
}

void CtfCommandHandler::OpenHelpContents() {
    CqvString path = GetProgramFolder();
    // The slash is added only where it is missing: "/opt/app" and "/opt/app/" both lead to
    // "/opt/app/help/start.htm". With an empty folder the path stays relative.
    if (!path.IsEmpty() && path[path.GetLength() - 1] != u'/')
        path += CqvString("/");
    path += CqvString(kHelpStartPage);
    if (CbnLauncher::OpenDocument(path))
        return;
    // Without the desktop's opener nothing would show: say where the help is.
    CqvString text("The help cannot be shown: no program to open it (xdg-open) is installed.\n"
                   "The help is the file ");
    text += path;
    if (CqvMessagePrompter* prompter = CqvMessagePrompter::GetInstance())
        prompter->Prompt(text, CqvMessagePrompter::kButtonsOk, -1);
}

void CtfCommandHandler::OpenTechCenter() {
    OpenWebAddress(tfFormatMessage(kTechCenterMessage));
}

// The address is built from the running program's product name, the four parts of its file version
// and the system name, and then has to pass the same web address check as the other links.
void CtfCommandHandler::CheckForUpdates() {
    CqvApplication* app = CqvApplication::GetApplication();
    if (app == nullptr)
        return;
    const CqvApplication::Version version = app->GetFileVersion();
    CqvString product, system, language;
    app->GetPlatformInfo(product, system, language);
    const CqvString address = tfFormatMessage(
        kUpdateAddressMessage,
        {product, static_cast<std::int64_t>(version[0]), static_cast<std::int64_t>(version[1]),
         static_cast<std::int64_t>(version[2]), static_cast<std::int64_t>(version[3]), system});
    OpenWebAddress(address);
}

// The mode is 0 to 2 when it comes from ExecuteOwnCommand and is passed on unchecked. The views
// are redrawn so that the manipulator appears in its new orientation.
void CtfCommandHandler::AlignManipulators(int mode) {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr || doc->GetScene() == nullptr)
        return;
    CtfScene& scene = *doc->GetScene();
    scene.GetTranslateManip().SetOrientationMode(mode);
    scene.RedrawAllViews();
}

// Meshes and materials are marked as changed before the redraw, so that the views build their
// drawing data again instead of reusing it. Entities of other types are left alone, and without a
// database the views are still redrawn.
void CtfCommandHandler::UpdateAllViews() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    if (CqvDatabase* db = doc->GetKernel().CqvKernel::GetDatabase()) {
        for (auto it = db->GetEntityIterator(); !it.IsDone(); it.Next()) {
            CqvEntity* entity = it.GetCurrent();
            if (auto* mesh = dynamic_cast<CsgMesh*>(entity)) {
                mesh->SetGeometryChanged();
            } else if (auto* material = dynamic_cast<CsgMaterial*>(entity)) {
                material->SetNeedsRebuild(true);
                material->GetFaceDrawer().Reset();
            }
        }
    }
    if (CtfScene* scene = doc->GetScene())
        scene->RedrawAllViews();
}

// The texture commands call this after their change. A redraw is requested only when
// RefreshTextures reports something, and only for the active 3D view. No return may be put between
// the two cursor calls, or the wait cursor would stay.
void CtfCommandHandler::RefreshTexturedViews() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    backend.BeginWaitCursor();
    if (doc->GetKernel().RefreshTextures())
        if (Ctf3DView_Itf* view = GetActive3DView())
            if (CsgDrawContext* context = view->GetDrawContext())
                context->RequestRedraw();
    backend.EndWaitCursor();
}

bool CtfCommandHandler::UseNavigationTool(const std::string& className) {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return false;
    CtfToolController& tools = doc->GetToolController();
    // An unknown class name is refused before the controller's current tool is touched.
    if (tools.FindTool(className) == nullptr)
        return false;
    return tools.LockTargetOnce(className);
}

void CtfCommandHandler::SetAssistantInstruction(const CqvString& text) {
    if (CtfHelpCtrl* help = HelpCtrlOf(GetAssistantBar()))
        help->SetInstruction(text);
}

void CtfCommandHandler::SetAssistantKeyHints(const CqvString& text) {
    if (CtfHelpCtrl* help = HelpCtrlOf(GetAssistantBar()))
        help->SetKeyHints(text);
}

void CtfCommandHandler::RefreshDisplayPanel() {
    CtkControlBar* bar = GetDisplayBar();
    if (bar == nullptr || bar->isHidden())
        return;
    if (CgdWidget* panel = bar->GetWidget())
        panel->NotifyChange(31, true, true);
}
