// The main sub-kernel of a document: the owner of the document's database and
// action manager, which every sub-kernel reaches through it, and the server
// of the block 1000000 (document name, undo and redo history, element names,
// the Save, Revert, Undo and Redo actions). It carries out the document
// commands, the selection changes and the renames, tells the rest of the
// program through notifiers, and asks the user through prompt notifiers that
// the shell answers. While a project loads, the database calls back into it
// to create shots, to find their images and to show messages.
#pragma once

#include "database/document/CqvCreateShotHandler.h"
#include "database/elements/CqvDequeIterator.h"
#include "database/document/CqvDisplayMessageHandler.h"
#include "database/document/CqvShotLoadedHandler.h"
#include "foundation/text/CqvString.h"
#include "kernel/data/CqvActionManager.h"
#include "kernel/kernels/CqvSubKernel.h"

#include <cstdint>
#include <memory>
#include <set>

class CqvDatabase;
class CqvElementNamed;
class CqvFileSpec;
class CqvProjectFiles_Itf;
class CqvSelectionChangeNotifier;
class CqvShot;

class CqvKernel : public CqvSubKernel,
                  public CqvCreateShotHandler,
                  public CqvShotLoadedHandler,
                  public CqvDisplayMessageHandler {
public:
    // Value ids.
    static constexpr std::int32_t kDocumentNameId = 1000003;
    static constexpr std::int32_t kDocumentNameReadId = 1000004;
    static constexpr std::int32_t kUndoRedoCountId = 1000005;
    static constexpr std::int32_t kHistoryId = 1000006;
    static constexpr std::int32_t kElementNameId = 1000007;
    // Action ids.
    static constexpr std::int32_t kSaveActionId = 1000010;
    static constexpr std::int32_t kRevertActionId = 1000011;
    static constexpr std::int32_t kUndoActionId = 1000012;
    static constexpr std::int32_t kRedoActionId = 1000013;

    // selectAcrossKinds: selection snapshots and SelectOnly cover every
    // element kind rather than the active one.
    explicit CqvKernel(bool selectAcrossKinds = false);
    ~CqvKernel() override;

    void RegisterIds() override;
    void SetValue(CqvDataControl& request) override;
    void GetValue(CqvDataControl& request) override;
    void SetActionValue(CqvDataControl& request) override;
    void GetActionValue(CqvDataControl& request) override;

    // Document commands. Each answers whether it succeeded; a failure has
    // been shown to the user already.
    virtual bool LoadDocument(const CqvString& path);
    // A copy: name, modified flag and history stay as they are.
    virtual bool SaveDocumentTo(const CqvString& path);
    virtual bool SaveDocument();
    // A failed save keeps the former name and modified flag.
    virtual bool SaveDocumentAs(const CqvString& name);
    virtual bool RevertToSaved();
    virtual void EmptyDocument();
    virtual void SetDocumentName(const CqvString& name);
    virtual void ClearMarkerDatabase();
    virtual bool CanRenameElement(std::int32_t id);
    virtual bool IsNameAllowed(std::int32_t id, const CqvString& name);
    virtual void SetShotConversionCodes(CqvShot* shot);
    virtual bool IsUndoing() const { return m_undoing; }
    virtual bool IsRedoing() const { return m_redoing; }

    // The document's database, with name management on; never null.
    CqvDatabase* GetDatabase() { return m_database.get(); }
    const CqvDatabase* GetDatabaseConst() const { return m_database.get(); }
    CqvActionManager& GetActionManager() { return m_actionManager; }
    const CqvActionManager& GetActionManager() const { return m_actionManager; }
    // The handler every action of the manager is bound to.
    void SetActionHandler(CqvActionHandler* handler);

    // The project reader and writer; until one is given, loads and saves fail.
    void SetProjectFiles(CqvProjectFiles_Itf* projectFiles) { m_projectFiles = projectFiles; }
    CqvProjectFiles_Itf* GetProjectFiles() const { return m_projectFiles; }

    std::uint32_t GetUndoLimit() const { return m_actionManager.GetMaxDepth(); }
    void SetUndoLimit(std::uint32_t n) { m_actionManager.SetMaxDepth(n); }
    int GetUndoCount() const { return m_actionManager.GetUndoCount(); }
    int GetRedoCount() const { return m_actionManager.GetRedoCount(); }
    void ClearUndoHistory() { m_actionManager.Clear(); }
    void UndoGroups(int n);
    void RedoGroups(int n);
    void UndoSubTransactions(int n);
    void RedoSubTransactions(int n);
    void SetLabelMode(bool on) { m_labelMode = on; }
    CqvString GetDocumentName() const { return m_documentName; }

    // Hands the database "name major.minor.release.build", the shorter forms
    // when the trailing numbers are 0, or nothing for an empty name.
    void SetProducer(const CqvString& name, std::int32_t major, std::int32_t minor, std::int32_t release,
                     std::int32_t build);
    const CqvString& GetProducerName() const { return m_producerName; }
    // Deletes from the document's texture folder every file that no texture
    // uses; for a saved document only.
    void PurgeTextureFolder();

    // Selection, each change announced with the selection before and after it.
    void SelectOnly(std::int32_t id);
    void AddToSelection(std::int32_t id);
    void ToggleSelection(std::int32_t id);
    void RemoveFromSelection(std::int32_t id);
    void ClearSelection();
    void ClearSelectionOfKind(int kind, bool notify);
    int GetActiveSelectionKind() const;
    bool IsInActiveSelection(std::int32_t id);
    bool IsSelected(std::int32_t id);
    bool IsSelectionKind(int kind) const;
    bool HasSelection(int kind) const;
    CqvDequeIterator<std::int32_t> GetActiveSelection();
    CqvDequeIterator<std::int32_t> GetSelection(int kind);

    // Element names. SetElementName renames at once (undo uses it); RenameElement
    // goes through the action manager.
    bool GetElementName(std::int32_t id, CqvString& name);
    void SetElementName(std::int32_t id, const CqvString& name);
    void RenameElement(std::int32_t id, const CqvString& name);

    // Called by the database while it loads a project.
    CqvShot* CreateShot() override;
    bool OnShotLoaded(CqvShot* shot, const CqvString& currentProjectPath,
                      const CqvString& recordedProjectPath, const CqvString& imageReference) override;
    void DisplayMessage(int code) override;

protected:
    // Publishes a message prompt and answers the button pressed.
    std::int32_t Prompt(const CqvString& message, std::int32_t iconKind, std::int32_t buttonSet,
                        std::int32_t defaultAnswer = 0);

private:
    // The prompt for a failed save of the project at path.
    CqvString SaveFailureText(const CqvString& path) const;

    bool ClearsUndoBufferOnSave() const;
    void TakeSelectionSnapshot(std::int32_t& kind, std::set<std::int32_t>& ids);
    template <class Change> void ChangeSelection(std::int32_t operation, Change change);
    CqvElementNamed* FindElement(std::int32_t id);
    void ServeElementName(CqvDataControl& request);
    void RenameSelection(CqvDataControl& request);
    void RejectName(CqvDataControl& request, const CqvString& name);
    void ServeHistory(CqvDataControl& request);

    std::unique_ptr<CqvDatabase> m_database;
    CqvActionManager m_actionManager;
    CqvString m_documentName;
    bool m_labelMode = false;
    bool m_selectAcrossKinds;
    bool m_undoing = false;
    bool m_redoing = false;
    CqvString m_producerName = "QUARVEL";
    std::int32_t m_producerVersion[4] = {0, 0, 0, 0};
    CqvProjectFiles_Itf* m_projectFiles = nullptr;
};

// Resolves file against the program's folder and answers whether the file
// exists; when it does not and prompt is set, tells the user to reinstall.
bool FindProgramFile(CqvFileSpec& file, bool prompt);
