/*
 * Carries one project from start to finish: it empties the document, loads and saves it, and asks
 * about unsaved changes. Opening passes through OnNewDocument first, so a load begins with the
 * tools, scene and history already reset; OpenProject then loads, and the title is refreshed last.
 * Each save ends in OnSaveDocument, which settles the file name before SaveProject writes. The
 * kernel holds the database and the document name, while the path and title kept here are copies
 * that UpdatePathAndTitle renews.
 */
#include "app/shell/CtfDoc.h"

#include "app/shell/CqvApplication.h"
#include "app/kernels/CqvPromptOverwriteFileNotifier.h"
#include "app/commands/CtfCommandHandler.h"
#include "app/messages/tfMessages.h"
#include "database/document/CqvDatabase.h"
#include "foundation/files/PathUtils.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/data/CqvPublisher.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "tools/markers/CtfIntegrationTool.h"
#include "tools/selection/CtfSelectionTool.h"

#include <sys/stat.h>

namespace {

// Set at the end of the constructor, so GetDocument does not return a document that is still being
// set up.
CtfDoc* g_document = nullptr;

// Shows the wait cursor for its lifetime.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
};

bool FileExists(const CqvString& path) {
    struct stat info {};
    return ::stat(path.ToCharString(), &info) == 0;
}

// Works on a lower-case copy, so ".QVI" passes too. The dot is part of the comparison.
bool IsQviExtension(const CqvString& extension) {
    CqvString lower = extension;
    lower.MakeLower();
    return lower == CtfDoc::kExtension;
}

} // namespace

#include "platform/qt/CpfQtBackend.h"

WaitCursor::WaitCursor() {
    CpfQtBackend::GetInstance().BeginWaitCursor();
}

WaitCursor::~WaitCursor() {
    CpfQtBackend::GetInstance().EndWaitCursor();
}

CtfDoc* GetDocument() {
    return g_document;
}

// The scene is built on the database inside m_kernel, so m_kernel must stay declared before
// m_scene.
CtfDoc::CtfDoc()
    : m_kernel(CqvApplication::GetPreferencesKernel()), m_scene(m_kernel.CqvKernel::GetDatabase()) {
    m_kernel.EmptyDocument();
    if (CqvApplication* app = CqvApplication::GetApplication())
        app->SetDataServer(&m_kernel);
    m_tools.SetDataServer(&m_kernel);
    m_kernel.SetDocumentScene(&m_scene);
    // The selection-type commands reach the selection tool through the value.
    static_cast<CtfkTessaformKernel&>(m_kernel).SetSelectionTypeHook([this](std::int32_t type) {
        // Looked up by name on each call; when no such tool is found, the command does nothing.
        if (auto* selection = dynamic_cast<CtfSelectionTool*>(m_tools.FindTool("CtfSelectionTool"))) {
            selection->SetSelectionType(type);
            m_scene.RedrawAllViews();
        }
    });
    SetDefaultTitle();
    g_document = this;
}

CtfDoc::~CtfDoc() {
    // Only its own pointer is cleared, so a document created later stays registered.
    if (g_document == this)
        g_document = nullptr;
    // Members are destroyed after this body, the scene before the kernel, so the kernel has to let
    // go of the scene here.
    m_kernel.SetDocumentScene(nullptr);
    if (CqvApplication* app = CqvApplication::GetApplication(); app && app->GetDataServer() == &m_kernel)
        app->SetDataServer(nullptr);
    m_tools.SetDataServer(nullptr);
}

void CtfDoc::RecordProducer() {
    // Without an application object the version is recorded as 0.0.0.0.
    CqvApplication::Version version{0, 0, 0, 0};
    if (CqvApplication* app = CqvApplication::GetApplication())
        version = app->GetFileVersion();
    m_kernel.SetProducer(CqvApplication::GetApplicationName(), version[0], version[1], version[2],
                         version[3]);
}

void CtfDoc::SetDefaultTitle() {
    m_pathName = CqvString();
    m_title = tfFormatMessage(kMsgUntitled);
    if (m_title.IsEmpty())
        m_title = CqvString("Untitled");
}

void CtfDoc::ResetDocument() {
    WaitCursor wait;
    // Only files that the document's own texture commands wrote are deleted.
    m_kernel.DeleteAllTextureFiles();
    m_scene.SetSelectionMode(CsgScene::kObjectMode);
    // The active tool stops while the objects it may be working on still exist; emptying comes
    // afterwards.
    m_tools.DeactivateActiveTool();
    m_kernel.EmptyDocument();
    RecordProducer();
    // The tab and the tools of the first step follow the emptied document:
    // a New or an open after a project left that project's tab and toolbar
    // on the screen. The views are painted once by whoever emptied it.
    const bool otherStep = m_workflowStep != 1;
    m_workflowStep = 1;
    if (CtfCommandHandler* handler = GetCommandHandler(); handler != nullptr && otherStep &&
                                                          m_scene.GetActiveDrawContext() != nullptr)
        CtfCommandHandler::ApplyWorkflowStep(handler, 1, true);
    m_kernel.ResetToolProperties();
}

bool CtfDoc::OnNewDocument() {
    DeleteContents();
    // History and modified flag are cleared after the reset, so nothing the reset did counts as an
    // edit or can be undone.
    m_kernel.ClearUndoHistory();
    m_kernel.CqvKernel::GetDatabase()->SetModified(false);
    SetDefaultTitle();
    return true;
}

bool CtfDoc::OpenProject(const CqvString& path) {
    WaitCursor wait;
    m_kernel.EmptyDocument();
    RecordProducer();
    const bool loaded = m_kernel.LoadDocument(path);
    // The producer is recorded again after a load, so that the running program is named whatever
    // the loading put there. Only a file that loaded enters the recent list.
    if (loaded) {
        RecordProducer();
        if (CqvApplication* app = CqvApplication::GetApplication())
            app->AddToRecentFileList(path);
    }
    m_kernel.ClearUndoHistory();
    if (loaded)
        if (CtfCommandHandler* handler = GetCommandHandler())
            handler->RestoreViewSettings(this);
    return loaded;
}

// The previous project is gone before the load is tried, so a failed open does not bring it back.
// No question about unsaved changes is asked here; SaveModified has to come first.
bool CtfDoc::OnOpenDocument(const CqvString& path) {
    if (!OnNewDocument())
        return false;
    const bool opened = OpenProject(path);
    if (!opened) {
        // What a failed load leaves is an empty, unnamed document.
        m_kernel.CqvKernel::GetDatabase()->SetModified(false);
        SetDefaultTitle();
    }
    UpdatePathAndTitle();
    return opened;
}

bool CtfDoc::SaveProject(const CqvString& path) {
    WaitCursor wait;
    RecordProducer();
    // View settings are stored before the write so that they are part of what is saved.
    if (CtfCommandHandler* handler = GetCommandHandler())
        handler->StoreViewSettings(this);
    bool saved = false;
    {
        // The inner block ends the lending as soon as the write returns, before the recent list is
        // touched.
        CtfHeldObjectsLent lent(m_tools);
        saved = m_kernel.SaveDocumentAs(path);
    }
    if (saved)
        if (CqvApplication* app = CqvApplication::GetApplication())
            app->AddToRecentFileList(path);
    return saved;
}

bool CtfDoc::SaveTo(const CqvString& path) {
    RecordProducer();
    CtfHeldObjectsLent lent(m_tools);
    return m_kernel.SaveDocumentTo(path);
}

// For example "plan.txt" is saved as "plan.qvi", while "PLAN.QVI" is kept as chosen.
bool CtfDoc::OnSaveDocument(const CqvString& chosen) {
    CqvString drive, folder, base, extension;
    SplitPath(chosen, drive, folder, base, extension);
    CqvString path = chosen;
    if (!IsQviExtension(extension)) {
        path = drive;
        path += folder;
        path += base;
        path += CqvString(kExtension);
        // The dialog asked about the name it was given, not this one.
        if (!(path == chosen) && FileExists(path)) {
            CqvPromptOverwriteFileNotifier question(path);
            CqvPublisher::Publish(question);
            if (!question.GetAnswer()) {
                UpdatePathAndTitle();
                return false;
            }
        }
    }
    const bool saved = SaveProject(path);
    UpdatePathAndTitle();
    return saved;
}

bool CtfDoc::IsModified() {
    return m_kernel.CqvKernel::GetDatabase()->IsModified();
}

void CtfDoc::UpdatePathAndTitle() {
    const CqvString name = m_kernel.GetDocumentName();
    // An empty kernel name leaves path and title alone, so the default title set after a failed
    // open stands. The listener is called either way.
    if (!name.IsEmpty()) {
        m_pathName = name;
        m_title = GetFileName(name);
    }
    if (m_titleChanged)
        m_titleChanged();
}

CqvString CtfDoc::GetFrameTitle() const {
    CqvString title = m_title;
    title += CqvString(" - ");
    title += CqvString(kWindowTitle);
    return title;
}

bool CtfDoc::SaveModified() {
    if (!IsModified())
        return true;
    CqvString text("Save changes to ");
    text += m_pathName.IsEmpty() ? m_title : m_pathName;
    text += CqvString("?");
    // Only answer 4 lets the caller go on without saving; after answer 3 the result of the save
    // decides.
    switch (CqvMessagePrompter::GetInstance()->Prompt(text, 3, -1)) {
    case 3: // Yes
        return DoFileSave();
    case 4: // No
        return true;
    default: // Cancel, or the prompt closed
        return false;
    }
}

bool CtfDoc::DoFileSave() {
    return DoSave(m_pathName);
}

bool CtfDoc::DoSave(const CqvString& path) {
    CqvString target = path;
    // An empty path means the name must be asked for, with the current title as the proposal.
    // Without a chooser, the save counts as cancelled.
    if (target.IsEmpty()) {
        if (!m_chooseSavePath)
            return false;
        CqvString proposed = m_title;
        target = m_chooseSavePath(proposed);
        if (target.IsEmpty())
            return false;
    }
    return OnSaveDocument(target);
}
