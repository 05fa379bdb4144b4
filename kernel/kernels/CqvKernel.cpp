#include "kernel/kernels/CqvKernel.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/ElementIds.h"
#include "foundation/files/CqvFileSpec.h"
#include "foundation/files/FileTypeTable.h"
#include "foundation/files/PathUtils.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/notices/CqvDataRejectedNotifier.h"
#include "kernel/notices/CqvDatabaseBeforeEmptyNotifier.h"
#include "kernel/notices/CqvDatabaseEmptiedNotifier.h"
#include "kernel/notices/CqvDatabaseLoadedNotifier.h"
#include "kernel/notices/CqvDatabaseNameChangedNotifier.h"
#include "kernel/notices/CqvDatabaseSavedNotifier.h"
#include "kernel/notices/CqvDatabaseShotLoadedNotifier.h"
#include "kernel/notices/CqvElementRenamedNotifier.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/kernels/CqvNameElementAction.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/data/CqvProjectFiles_Itf.h"
#include "kernel/notices/CqvSelectionChangeNotifier.h"
#include "kernel/notices/CqvShotCheckFileHandler.h"
#include "kernel/data/CqvTextureFolderRecord.h"
#include "kernel/data/qvMessageText.h"
#include "kernel/data/qvSaveFailureText.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlProject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <string>
#include <vector>

namespace {

constexpr std::int32_t kTextureFormatPng = 2;
constexpr int kEveryKind = -1;

} // namespace

CqvKernel::CqvKernel(bool selectAcrossKinds)
    : m_database(std::make_unique<CqvDatabase>(true)), m_actionManager(20),
      m_selectAcrossKinds(selectAcrossKinds) {
    m_actionManager.SetMaxDepth(1000000);
}

CqvKernel::~CqvKernel() = default;

void CqvKernel::RegisterIds() {
    RegisterIdRanges(1000000, 1000001, 1000002, 1000008, 1000009, 1000014);
}

void CqvKernel::SetActionHandler(CqvActionHandler* handler) {
    m_actionManager.SetHandler(handler);
}

std::int32_t CqvKernel::Prompt(const CqvString& message, std::int32_t iconKind, std::int32_t buttonSet,
                               std::int32_t defaultAnswer) {
    CqvMessagePromptNotifier notifier(message, iconKind, buttonSet, defaultAnswer);
    Publish(notifier);
    return notifier.GetAnswer();
}

// ---------------------------------------------------------------------------
// Data ids

void CqvKernel::SetValue(CqvDataControl& request) {
    switch (request.GetId()) {
    case kDocumentNameId:
        SetDocumentName(request.GetString());
        break;
    case kUndoRedoCountId: {
        const std::vector<std::int32_t>& list = request.GetIndexList();
        if (list.empty())
            break;
        if (request.GetParam() == 0)
            UndoGroups(list.back());
        else if (request.GetParam() == 1)
            RedoGroups(list.back());
        break;
    }
    case kElementNameId:
        RenameSelection(request);
        break;
    default:
        break;
    }
}

void CqvKernel::GetValue(CqvDataControl& request) {
    switch (request.GetId()) {
    case kDocumentNameId:
        request.SetString(m_database->GetName());
        break;
    case kDocumentNameReadId:
        request.SetString(m_documentName);
        break;
    case kUndoRedoCountId:
        request.SetInt(0);
        break;
    case kHistoryId:
        ServeHistory(request);
        break;
    case kElementNameId:
        ServeElementName(request);
        break;
    default:
        break;
    }
}

void CqvKernel::ServeHistory(CqvDataControl& request) {
    std::vector<CqvString> names;
    if (request.GetParam() == 0)
        m_actionManager.ListUndoLabels(names, -1);
    else if (request.GetParam() == 1)
        m_actionManager.ListRedoLabels(names, -1);
    request.ClearItems();
    if (names.empty())
        return;
    request.SetEnabled(true);
    // The oldest entry gets the highest number; 1 is what the next step takes.
    const std::int32_t n = static_cast<std::int32_t>(names.size());
    for (std::int32_t i = 0; i < n; ++i)
        request.SetItemText(n - i, names[static_cast<std::size_t>(i)]);
}

void CqvKernel::SetActionValue(CqvDataControl& request) {
    switch (request.GetId()) {
    case kSaveActionId:
        SaveDocument();
        break;
    case kRevertActionId:
        RevertToSaved();
        break;
    case kUndoActionId:
        UndoGroups(1);
        break;
    case kRedoActionId:
        RedoGroups(1);
        break;
    default:
        break;
    }
}

void CqvKernel::GetActionValue(CqvDataControl& request) {
    request.SetUnserved(false);
    const auto label = [this](bool undo) {
        std::vector<CqvString> names;
        if (undo)
            m_actionManager.ListUndoLabels(names, -1);
        else
            m_actionManager.ListRedoLabels(names, -1);
        CqvString text(undo ? "Undo" : "Redo");
        if (!names.empty())
            text += CqvString(" ") + names.back();
        return text + CqvString(undo ? "\tCtrl+Z" : "\tCtrl+Y");
    };
    switch (request.GetId()) {
    case kSaveActionId:
    case kRevertActionId:
        request.SetEnabled(!m_documentName.IsEmpty() && m_database->IsModified());
        break;
    case kUndoActionId:
        request.SetEnabled(GetUndoCount() > 0);
        if (m_labelMode)
            request.SetString(label(true));
        break;
    case kRedoActionId:
        request.SetEnabled(GetRedoCount() > 0);
        if (m_labelMode)
            request.SetString(label(false));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Document commands

void CqvKernel::SetDocumentName(const CqvString& name) {
    m_documentName = name;
    m_database->SetName(name);
    m_database->SetModified(true);
    NotifyDataChanged(kDocumentNameId, CqvDataControl::kAspectAll);
    CqvDatabaseNameChangedNotifier notifier;
    Publish(notifier);
}

bool CqvKernel::LoadDocument(const CqvString& path) {
    SetDocumentName(path);
    m_database->SetCreateShotHandler(this);
    m_database->SetShotLoadedHandler(this);
    m_database->SetDisplayMessageHandler(this);
    const bool loaded =
        m_projectFiles != nullptr && m_projectFiles->LoadProject(*m_database, path, kEveryKind, nullptr);
    if (!loaded) {
        // The reason goes first: emptying the document clears it.
        const CqvString reason = m_database->GetLoadError();
        EmptyDocument();
        CqvString text = qvMessageText(1000007, "Error during file load. Reverting to an empty document.");
        if (!reason.IsEmpty())
            text += CqvString("\n") + reason;
        Prompt(text, CqvMessagePromptNotifier::kIconInformation, CqvMessagePromptNotifier::kButtonsOk);
        return false;
    }
    CqvDatabaseLoadedNotifier loadedNotifier;
    Publish(loadedNotifier);
    CqvSelectionChangeNotifier selection(CqvSelectionChangeNotifier::kDocumentLoaded);
    Publish(selection);
    // Modified only when a referenced file had to be looked for elsewhere.
    m_database->SetModified(m_database->IsChangedOnLoad());
    return true;
}

bool CqvKernel::ClearsUndoBufferOnSave() const {
    // "QV-ClearUndoBufferOnSave" belongs to the preferences kernel; while none
    // is attached its default, true, holds.
    const CqvPreferences* preferences = GetPreferences();
    return preferences == nullptr || preferences->GetClearUndoBufferOnSave();
}

CqvString CqvKernel::SaveFailureText(const CqvString& path) const {
    // A texture image that could not be written is named as it lies beside
    // the project ("house_TX/Roof.png").
    const CqvString& failed = m_database->GetSaveFailurePath();
    if (failed.IsEmpty())
        return qvSaveFailureText(path);
    return qvSaveFailureText(failed, MakeRelativeFilePath(failed, path), m_database->GetSaveFailureError());
}

bool CqvKernel::SaveDocument() {
    const bool saved =
        m_projectFiles != nullptr &&
        m_projectFiles->SaveProject(*m_database, m_documentName, kTextureFormatPng, kEveryKind, false);
    if (!saved) {
        Prompt(SaveFailureText(m_documentName), CqvMessagePromptNotifier::kIconInformation,
               CqvMessagePromptNotifier::kButtonsOk);
        return false;
    }
    m_database->SetModified(false);
    if (ClearsUndoBufferOnSave())
        ClearUndoHistory();
    CqvDatabaseSavedNotifier notifier;
    Publish(notifier);
    return true;
}

bool CqvKernel::SaveDocumentTo(const CqvString& path) {
    const bool saved = m_projectFiles != nullptr &&
                       m_projectFiles->SaveProject(*m_database, path, kTextureFormatPng, kEveryKind, true);
    if (!saved)
        Prompt(SaveFailureText(path), CqvMessagePromptNotifier::kIconInformation,
               CqvMessagePromptNotifier::kButtonsOk);
    return saved;
}

bool CqvKernel::SaveDocumentAs(const CqvString& name) {
    const CqvString formerName = m_documentName;
    const bool formerModified = m_database->IsModified();
    SetDocumentName(name);
    if (SaveDocument())
        return true;
    // The document stays what it was: its file is still the former one.
    SetDocumentName(formerName);
    m_database->SetModified(formerModified);
    return false;
}

bool CqvKernel::RevertToSaved() {
    if (m_documentName.IsEmpty() || !m_database->IsModified())
        return false;
    const std::int32_t answer =
        Prompt(qvMessageText(1000014, "Lose all changes since your last save?"),
               CqvMessagePromptNotifier::kIconQuestion, CqvMessagePromptNotifier::kButtonsYesNo, 0);
    if (answer == CqvMessagePromptNotifier::kNo)
        return false;
    const CqvString path = m_documentName;
    EmptyDocument();
    return LoadDocument(path);
}

void CqvKernel::EmptyDocument() {
    CqvDatabaseBeforeEmptyNotifier before;
    Publish(before);
    m_database->RemoveAll();
    SetDocumentName(CqvString());
    m_database->SetModified(false);
    ClearUndoHistory();
    CqvDatabaseEmptiedNotifier emptied;
    Publish(emptied);
    CqvSelectionChangeNotifier selection(CqvSelectionChangeNotifier::kDocumentEmptied);
    Publish(selection);
}

void CqvKernel::ClearMarkerDatabase() {
    m_database->GetMarkerDatabase().Clear();
}

bool CqvKernel::CanRenameElement(std::int32_t) {
    return true;
}

bool CqvKernel::IsNameAllowed(std::int32_t, const CqvString&) {
    return true;
}

void CqvKernel::SetShotConversionCodes(CqvShot* shot) {
    if (shot == nullptr)
        return;
    shot->SetConversionCode(CqvShot::kDefaultConversionCode);
    shot->SetOverlayConversionCode(CqvShot::kDefaultConversionCode);
}

void CqvKernel::UndoGroups(int n) {
    m_undoing = true;
    for (int i = 0; i < n && GetUndoCount() > 0; ++i)
        m_actionManager.UndoGroup(0, false);
    m_undoing = false;
}

void CqvKernel::RedoGroups(int n) {
    m_redoing = true;
    for (int i = 0; i < n && GetRedoCount() > 0; ++i)
        m_actionManager.RedoGroup();
    m_redoing = false;
}

void CqvKernel::UndoSubTransactions(int n) {
    m_undoing = true;
    for (int i = 0; i < n && GetUndoCount() > 0; ++i)
        m_actionManager.UndoSubTransaction(0, false);
    m_undoing = false;
}

void CqvKernel::RedoSubTransactions(int n) {
    m_redoing = true;
    for (int i = 0; i < n && GetRedoCount() > 0; ++i)
        m_actionManager.RedoSubTransaction();
    m_redoing = false;
}

void CqvKernel::SetProducer(const CqvString& name, std::int32_t major, std::int32_t minor,
                            std::int32_t release, std::int32_t build) {
    m_producerName = name;
    m_producerVersion[0] = major;
    m_producerVersion[1] = minor;
    m_producerVersion[2] = release;
    m_producerVersion[3] = build;
    CqvString text;
    if (!name.IsEmpty()) {
        text = name;
        // Sums in 64 bits: large numbers cannot wrap to 0.
        const std::int64_t all = std::int64_t{major} + minor + release + build;
        const std::int64_t tail = std::int64_t{release} + build;
        CqvString number;
        if (all != 0) {
            number.Format(" %d.%d", static_cast<int>(major), static_cast<int>(minor));
            text += number;
            if (tail != 0) {
                number.Format(".%d", static_cast<int>(release));
                text += number;
                if (build != 0) {
                    number.Format(".%d", static_cast<int>(build));
                    text += number;
                }
            }
        }
    }
    m_database->SetAuthor(text);
}

void CqvKernel::PurgeTextureFolder() {
    // An untitled document has no texture folder; without the project layer
    // nothing tells which files are in use, so nothing is deleted.
    if (m_documentName.IsEmpty() || m_projectFiles == nullptr)
        return;
    std::set<CqvString> used;
    m_projectFiles->CollectTextureFileNames(*m_database, used);
    // Whatever the project on disk names stays too, even when the document
    // in memory lost its link to it.
    {
        CqvmlDocument saved;
        CqvmlParser parser;
        if (parser.Parse(m_documentName.ToCharString(), &saved) && saved.GetProject() != nullptr) {
            const CqvmlProject& project = *saved.GetProject();
            for (int i = 0; i < project.GetMaterialCount(); ++i)
                if (const CqvmlTextureMap* map = project.GetMaterial(i)->GetTextureMap())
                    if (!map->GetImage().empty())
                        used.insert(GetFileName(CqvString(map->GetImage().c_str())));
        } else if (::access(m_documentName.ToCharString(), F_OK) == 0) {
            // A saved project that cannot be read may still need any of them.
            return;
        }
    }
    const CqvString folder =
        GetFolderPath(m_documentName) + GetFileBaseName(m_documentName) + CqvString("_TX");
    // Only texture images that the saves wrote there can go, never a file
    // the project names.
    CqvTextureFolderRecord::Purge(folder.ToCharString(), [&used](const std::string& name, const struct stat&) {
        return used.count(CqvString(name.c_str())) != 0;
    });
}

// ---------------------------------------------------------------------------
// Project load callbacks

CqvShot* CqvKernel::CreateShot() {
    auto* shot = new CqvShot;
    SetShotConversionCodes(shot);
    return shot;
}

bool CqvKernel::OnShotLoaded(CqvShot* shot, const CqvString& currentProjectPath,
                             const CqvString& recordedProjectPath, const CqvString& imageReference) {
    if (shot == nullptr || m_projectFiles == nullptr)
        return false;
    CqvShotCheckFileHandler handler(shot);
    if (!m_projectFiles->ResolveReferencedFile(*m_database, handler, currentProjectPath, recordedProjectPath,
                                               imageReference))
        return false;
    CqvDatabaseShotLoadedNotifier notifier(shot->GetId());
    Publish(notifier);
    return true;
}

void CqvKernel::DisplayMessage(int code) {
    if (code != 2)
        return;
    Prompt(qvMessageText(1000013,
                         "The equalization data will not been loaded from this file. You should run the "
                         "equalization process again."),
           CqvMessagePromptNotifier::kIconInformation, CqvMessagePromptNotifier::kButtonsOk);
}

// ---------------------------------------------------------------------------
// Selection

int CqvKernel::GetActiveSelectionKind() const {
    return m_database->GetActiveSelectionKind();
}

bool CqvKernel::IsInActiveSelection(std::int32_t id) {
    return m_database->IsInActiveSelection(id);
}

bool CqvKernel::IsSelected(std::int32_t id) {
    return m_database->IsSelected(id);
}

bool CqvKernel::IsSelectionKind(int kind) const {
    return m_database->IsSelectionKind(kind);
}

bool CqvKernel::HasSelection(int kind) const {
    return m_database->HasSelection(kind);
}

CqvDequeIterator<std::int32_t> CqvKernel::GetActiveSelection() {
    return m_database->GetActiveSelection();
}

CqvDequeIterator<std::int32_t> CqvKernel::GetSelection(int kind) {
    return m_database->GetSelection(kind);
}

void CqvKernel::TakeSelectionSnapshot(std::int32_t& kind, std::set<std::int32_t>& ids) {
    kind = m_database->GetActiveSelectionKind();
    const auto insert = [this, &ids](int k) {
        if (!m_database->HasSelection(k))
            return;
        for (auto cursor = m_database->GetSelection(k); !cursor.IsDone(); cursor.Next())
            ids.insert(*cursor.GetCurrent());
    };
    if (m_selectAcrossKinds) {
        for (int k = kShotKind; k <= kGeometricConstraintKind; ++k)
            insert(k);
    } else {
        insert(kind);
    }
}

template <class Change> void CqvKernel::ChangeSelection(std::int32_t operation, Change change) {
    CqvSelectionChangeNotifier notifier(operation);
    std::int32_t kind = 0;
    TakeSelectionSnapshot(kind, notifier.GetIdsBefore());
    notifier.SetKindBefore(kind);
    change();
    TakeSelectionSnapshot(kind, notifier.GetIdsAfter());
    notifier.SetKindAfter(kind);
    Publish(notifier);
}

void CqvKernel::SelectOnly(std::int32_t id) {
    ChangeSelection(CqvSelectionChangeNotifier::kSelectOnly, [this, id] {
        if (m_selectAcrossKinds)
            for (int k = kShotKind; k <= kGeometricConstraintKind; ++k)
                m_database->ClearSelection(k);
        m_database->Select(id);
    });
}

void CqvKernel::AddToSelection(std::int32_t id) {
    ChangeSelection(CqvSelectionChangeNotifier::kSelect, [this, id] { m_database->AddToSelection(id); });
}

void CqvKernel::ToggleSelection(std::int32_t id) {
    ChangeSelection(CqvSelectionChangeNotifier::kToggle, [this, id] { m_database->ToggleSelection(id); });
}

void CqvKernel::RemoveFromSelection(std::int32_t id) {
    ChangeSelection(CqvSelectionChangeNotifier::kDeselect,
                    [this, id] { m_database->RemoveFromSelection(id); });
}

void CqvKernel::ClearSelection() {
    ChangeSelection(CqvSelectionChangeNotifier::kClear, [this] { m_database->ClearSelection(); });
}

void CqvKernel::ClearSelectionOfKind(int kind, bool notify) {
    if (!notify) {
        m_database->ClearSelection(kind);
        return;
    }
    ChangeSelection(CqvSelectionChangeNotifier::kClear, [this, kind] { m_database->ClearSelection(kind); });
}

// ---------------------------------------------------------------------------
// Element names

CqvElementNamed* CqvKernel::FindElement(std::int32_t id) {
    CqvDatabase& db = *m_database;
    switch (GetElementKind(id)) {
    case kShotKind:
        return db.GetShot(id);
    case kStitchKind:
        return db.GetStitch(id);
    case kCameraDeviceKind:
        return db.GetCameraDevice(id);
    case kEntityKind:
        return db.GetEntity(id);
    case kLocatorKind:
        return db.GetLocator(id);
    case kMonoCalibrationManipKind:
        return db.GetMonoCalibrationManip(id);
    case kContourKind:
        return db.GetContour(id);
    case kGeometricConstraintKind:
        return db.GetGeometricConstraint(id);
    default:
        return nullptr;
    }
}

bool CqvKernel::GetElementName(std::int32_t id, CqvString& name) {
    const CqvElementNamed* element = FindElement(id);
    if (element == nullptr) {
        name.Empty();
        return false;
    }
    name = element->GetName();
    return true;
}

void CqvKernel::SetElementName(std::int32_t id, const CqvString& name) {
    CqvElementNamed* element = FindElement(id);
    if (element == nullptr)
        return;
    CqvString newName = name;
    if (m_database->IsManagingNames()) {
        m_database->GetNameServer().Release(element->GetName());
        newName = m_database->GetNameServer().MakeUnique(name);
    }
    element->SetName(newName);
    // A rename is a change of the document that a save must not miss.
    m_database->SetModified(true);
    NotifyDataChanged(kElementNameId, CqvDataControl::kAspectAll);
    CqvElementRenamedNotifier notifier(id);
    Publish(notifier);
}

void CqvKernel::RenameElement(std::int32_t id, const CqvString& name) {
    PerformAction(new CqvNameElementAction(id, name), false);
}

void CqvKernel::ServeElementName(CqvDataControl& request) {
    auto cursor = m_database->GetActiveSelection();
    if (cursor.IsDone()) {
        request.SetString(CqvString("Element Name"));
        request.SetEnabled(false);
        return;
    }
    const std::int32_t id = *cursor.GetCurrent();
    CqvString name;
    if (GetElementName(id, name))
        request.SetString(name);
    if (!CanRenameElement(id)) {
        request.SetEnabled(false);
        request.SetReadOnly(true);
    }
}

void CqvKernel::RejectName(CqvDataControl& request, const CqvString& name) {
    CqvDataRejectedNotifier notifier(request);
    notifier.SetReservedKeywordMessage(CqvString("\"") + name + CqvString("\""));
    Publish(notifier);
}

void CqvKernel::RenameSelection(CqvDataControl& request) {
    const CqvString name = request.GetString();
    std::vector<std::int32_t> ids;
    for (auto cursor = m_database->GetActiveSelection(); !cursor.IsDone(); cursor.Next())
        ids.push_back(*cursor.GetCurrent());
    if (ids.size() == 1) {
        if (IsNameAllowed(ids.front(), name))
            RenameElement(ids.front(), name);
        else
            RejectName(request, name);
        return;
    }
    BeginActionGroup(CqvString("Change Element Name labels"));
    for (std::int32_t id : ids) {
        if (!IsNameAllowed(id, name)) {
            RejectName(request, name);
            break;
        }
        RenameElement(id, name);
    }
    EndActionGroup();
}

// ---------------------------------------------------------------------------

bool FindProgramFile(CqvFileSpec& file, bool prompt) {
    const CqvString given = file.GetSystemPath();
    const CqvFileSpec programFolder(GetProgramFolder(), false, kUnknownFileType, kUnknownFileType);
    file = ResolveFileSpec(programFolder, file);
    if (file.Exists())
        return true;
    if (prompt) {
        CqvMessagePromptNotifier notifier(
            qvFormatMessage(
                qvMessageText(1000015, "Cannot find the file %s\nPlease reinstall the application."),
                {given}),
            CqvMessagePromptNotifier::kIconInformation, CqvMessagePromptNotifier::kButtonsOk);
        CqvPublisher::Publish(notifier);
    }
    return false;
}
