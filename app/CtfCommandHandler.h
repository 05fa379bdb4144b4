// The program's command handler: it owns the command table of the menus, the
// accelerators and the tool bars (each command id with its data id and
// value), routes those commands to the data server, and gives the rest of the
// program the main frame's panels and the workflow step. The main frame
// implements the panel accessors.
#pragma once

#include "app/CqvFileWatcher.h"
#include "foundation/CqvCollection.h"
#include "kernel/CqvSubscriber.h"
#include "toolkit/CbnCommandWidget.h"

#include <cstdint>
#include <span>
#include <string>

class CgdSplitter;
class CtfDoc;
class CgdWidget;
class CtkControlBar;
class CqvFileUpdatedNotifier;
class CsgFileTexture;
class CsgLocator;
class CtkWndBar;
class QWidget;

class CtfCommandHandler : public CbnCommandWidget, public CqvSubscriber {
public:
    struct CommandRow {
        std::int32_t command;
        std::int32_t target;
        std::int32_t value; // -1 for a plain command
    };

    // Registers the command table once, then subscribes to the texture
    // extraction's progress, changed textures, objects shown or hidden, and
    // the watched files that changed.
    CtfCommandHandler();
    ~CtfCommandHandler() override;

    // The rows registered, in registration order.
    static std::span<const CommandRow> CommandTable();

    // Attaches the handler to the application's widget server (when there is
    // one) and registers the table.
    virtual void RegisterCommands();

    // Runs a registered command: the execute hook sees the command's target
    // and value, and when it answers false the value goes to the target
    // through the data server. An update asks UpdateCommandState, then the
    // data server. Every registered id is consumed; others answer false.
    bool OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

    // True when the handler ran the command itself. Called with the target.
    bool ExecuteCommand(std::int32_t target, std::int32_t value) override;
    // True when the handler set the command's state itself.
    virtual bool UpdateCommandState(std::int32_t target, std::int32_t value);

    void CommandHook() override {}

    // Shown or hidden objects and a changed texture redraw the views; a
    // changed file that a material uses as its texture asks whether to reload
    // it. The extraction's progress belongs to the texture command that runs it.
    void Notify(CqvNotifier& notifier) override;

    // Watches the texture files handed to the outside image editor.
    CqvFileWatcher& GetFileWatcher() { return m_fileWatcher; }

    virtual QWidget* GetFrameWnd() = 0;
    // The widget hosted by the workflow bar; null until that bar exists.
    virtual CgdWidget* GetWorkflowBar() = 0;
    virtual CtkWndBar* GetSceneBrowserBar() = 0;
    virtual CtkWndBar* GetToolPropertiesBar() = 0;
    virtual CtkWndBar* GetAssistantBar() = 0;
    virtual CtkControlBar* GetDisplayBar() = 0;
    virtual CtkWndBar* GetObjectPropertiesBar() = 0;
    // The window of the workflow bar's parent chain whose parent is the frame.
    virtual QWidget* GetParentFrame() = 0;
    virtual CgdSplitter* GetSplitter() = 0;

    // The document's workflow step (1 photographing .. 6 exporting); 1 without a document.
    static int GetWorkflowStep();
    // Sets the document's step (outside 1..6: 1) and the selection mode that
    // step works in (2: locators; 5: objects unless objects or faces); with
    // updateTabs the workflow bar follows and the views redraw. Nothing for a
    // null handler.
    static void SetWorkflowStep(CtfCommandHandler* handler, int step, bool updateTabs);

    // --- Panels, view settings in the project, help and preferences ---
    // Runs the bodies of the help, preferences, view-option and panel
    // commands; false for any other target.
    bool ExecuteOwnCommand(std::int32_t target, std::int32_t value);
    // The step, the pane arrangement and every shown view's camera, lock,
    // focus and display options into the document's preferences, and back.
    bool StoreViewSettings(CtfDoc* doc);
    bool RestoreViewSettings(CtfDoc* doc);
    // Every control of a shown Display panel reads its value again.
    void RefreshDisplayPanel();
    void ShowPreferences();
    void OpenHelpContents();
    void OpenTechCenter();
    void CheckForUpdates();
    // 0 by the selection, 1 by the pivots, 2 by the world axes; program-wide.
    void AlignManipulators(int mode);
    void UpdateAllViews();
    // The scene's textures follow a texture or geometry change (unused
    // materials purged) under the wait cursor; when anything changed the
    // active view redraws.
    void RefreshTexturedViews();
    void UpdateSceneMaterials() { RefreshTexturedViews(); }
    // The navigation tool of that class takes the next interaction; false
    // when the controller has none.
    bool UseNavigationTool(const std::string& className);
    // The Assistant's two lines; nothing without its bar.
    void SetAssistantInstruction(const CqvString& text);
    void SetAssistantKeyHints(const CqvString& text);

    // --- Import, export, locator, constraint and calibration commands ---
    // The export dialog, the overwrite question, then the chosen converter;
    // an existing file stays as it was unless the export succeeds.
    void ExportScene();
    // The file to import, the integration question, the import; the
    // imported objects become the selection, and Yes moves to the modeling
    // step with the integration tool.
    void ImportScene();
    // The whole calibration as one undo step, under the wait cursor.
    void Calibrate();
    // Each selected locator's usage switches between 3 (used for the
    // calibration) and 2, as one undo step.
    void ToggleUsedForCalibration();
    // A constraint on the selected locators through its dialog, as one undo
    // step with the calibration when the dialog asks for it.
    void DefinePlanarConstraint();
    void DefineSurveyPoint();
    // Asks before the selected locators of the collection that the world
    // space or a constraint uses are deleted; true when the deletion may go
    // on, after the constraints on them were deleted. False changes nothing.
    bool ConfirmLocatorDeletion(const CqvCollection<CsgLocator*>& locators);
    // The selected locators' markers in the shot the active view is locked
    // to, as one undo step; every view redraws.
    void DeleteMarkersInView();
    void DeleteSelectedLocatorMarkers() { DeleteMarkersInView(); }
    void DeleteMarkersInActiveView() { DeleteMarkersInView(); }

protected:
    // The workflow bar's tab of the step becomes current; nothing until the bar exists.
    virtual void SelectWorkflowTab(int) {}

private:
    void OnTextureChanged(CsgFileTexture* texture);
    void OnFilesUpdated(const CqvFileUpdatedNotifier& files);

    CqvFileWatcher m_fileWatcher;

    bool UpdateCommand(std::int32_t commandId, std::int32_t value) override;
};

// The main frame's command handler, null when there is none.
CtfCommandHandler* GetCommandHandler();
// The document-preferences key of a value of the view numbered from 1:
// "TF-Viewport<number>_<name>".
CqvString MakeViewportKey(int viewNumber, const char* valueName);
// The document's workflow step.
inline int GetWorkflowStep() {
    return CtfCommandHandler::GetWorkflowStep();
}
