// The program's command handler: it owns the command table of the menus, the
// accelerators and the tool bars (each command id with its data id and
// value), routes those commands to the data server, and gives the rest of the
// program the main frame's panels and the workflow step. The main frame
// implements the panel accessors.
#pragma once

#include "app/kernels/CqvFileWatcher.h"
#include "foundation/core/CqvCollection.h"
#include "kernel/data/CqvSubscriber.h"
#include "toolkit/core/CbnCommandWidget.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CgdSplitter;
class CtfDoc;
class CgdWidget;
class CtkControlBar;
class CqvFileUpdatedNotifier;
class CsgFileTexture;
class CsgLocator;

class CtfTextureUVWnd;
class CtxFaceExtractedNotifier;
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
    // it. The extraction's progress goes to OnExtractionProgress; an emptied
    // document forgets the watched files.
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
    // The same without the views' redraw: the caller repaints them once it
    // has changed everything else. False for a null handler.
    static bool ApplyWorkflowStep(CtfCommandHandler* handler, int step, bool updateTabs);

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

    // --- Loading images, scene editing and view commands ---
    // What a caller asks to load: the paths in its own order; the other
    // fields go unchanged to the application kernel's image loader.
    struct LoadImagesRequest {
        std::vector<CqvString> paths;
        int imageOption = 0;
        std::int32_t cameraDevice = -1; // -1: a new device
        CqvString deviceName = CqvString("Camera Device");
        double fieldOfView = 49.1343;
    };
    // One shot per path, in the order of their 16-bit units, as one undo
    // step, while a progress dialog shows; nothing for an empty list.
    void LoadImages(LoadImagesRequest request);
    // One pass of "Load Images": the wizard, then after OK with shots the
    // views over them and the question; true when the wizard runs again.
    bool RunLoadImagesWizard();
    // The whole command: passes as long as one asks for another.
    void RunLoadImagesCommand();
    // The pane arrangement for the number of shots; the views of that
    // arrangement are locked to the shots of the last load in id order,
    // then to the other shots, so every view shows a photograph.
    void ShowShotsInViews();
    // The keys go to the active 3D view (after loading, after a step tab).
    static void FocusActiveView();
    void AddLocator();
    void AddCamera();
    void AddCameraDevice();
    // Two or more selected meshes (rulers left out) become one.
    void MergeObjects();
    void SmoothSubdivide();
    // Level 0 for the plain command, 1 to 3 for its level commands.
    void Subdivide(int level = 0);
    void SubdivideLevels(int level) { Subdivide(level); }
    void Triangulate();
    void SelectAll();
    void UnselectAll();
    // A surface through the selected locators seen in shots, with at least
    // four of them.
    void CreateMeshFromLocators();
    void DeleteSelection();
    void ToggleLockView();
    void FitToView();
    void LookAtSelected();
    void FrameSelected();
    void FrameAll();
    void LockToNearestCamera();
    // The snap-orbit tool steps the active view to the next or previous shot.
    void NextShot();
    void PreviousShot();

    // --- Mesh editing and face, edge and material selection commands ---
    // Each works on the open document and does nothing without one.
    void Duplicate();
    void InvertFaceNormals();
    void SharpenEdges();
    void SoftenEdges();
    // Sharp where the faces meet at the preferences' edge angle or more.
    void AutoEdgeStyle();
    // Objects mode: the selected meshes become one; faces mode: each
    // selected mesh's selected faces merge.
    void MergeFaces();
    void GlueVertices();
    // Unglue, bridge and the world conversion are one undo step each, kept
    // as copies of the touched meshes before and after.
    void UnglueVertices();
    void BridgeFaces();
    // Edits nothing: redraws when the first selected mesh has one selected face.
    void Mirror();
    // Every mesh but the rulers takes its transform into its vertices.
    void ConvertToWorldCoordinates();
    // The faces of the face group chosen in the scene browser, else of the
    // selected materials, become the face selection.
    void SelectAssignedFaces();
    void SelectSameMaterial();
    void RemoveTexturedFaces();
    void SelectLinkedMaterial();
    // The edge commands' ids (loop, same direction, same line); 0 without
    // the selection tool, else 1.
    int ExtendEdgeSelection(std::int32_t commandId);
    // 0 objects, 1 faces, 2 edges, 3 vertices, 4 and 5 locators.
    void SetSelectionKind(int kind);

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

    // --- Command dispatch ---
    // The modelling step's tool choice: mirror, create mesh and the world
    // space run here, the others go to the step's toolbar; true when the
    // data server must not record the choice.
    bool ChooseModelingTool(std::int32_t value);
    // Esc: no manipulator, and the current step's tools again (the
    // selection tool without a current step).
    void LeaveTool();
    // A world-space object when the document holds none (one that left the
    // database counts as none; one in the database is taken up), then
    // SelectWorldSpace.
    void DefineWorldSpace();
    // The world-space object of DefineWorldSpace, made or taken up; the
    // reference-distance tool works on it. False without a document.
    bool EnsureWorldSpace();
    // The world-space object alone selected, and the world-space tool.
    void SelectWorldSpace();

    // --- Texture commands and colour, image and texture assignment ---
    // Textures from the shots onto the selected meshes, or faces, as one
    // undo step with progress and cancel; nothing outside those two modes.
    void ExtractTexture();
    // The textures of the selected extracted materials again, from the shots
    // each was taken from; a material on no face is skipped.
    void ReExtractTexture();
    // The selected file textures scaled, each after its own question, or all
    // at once after one.
    void ResizeTexture();
    void ResizeAllTextures();
    // The selected materials' texture files go to the outside image editor
    // (preference "QV-ImageEditor"), each path its own argument, and are
    // watched for changes.
    void OpenImageInEditor();
    void ReloadModifiedImage();
    void AssignColor();
    void AssignImage();
    void AssignTexture();
    // Opens the mapping editor, or closes it while it is open.
    void ToggleMappingEditor();
    CtfTextureUVWnd* GetMappingEditor() const { return m_mappingEditor.get(); }
    // A progress notice of the texture extractor: progress steps, status
    // texts, and the stop request once the user cancelled.
    void OnExtractionProgress(CtxFaceExtractedNotifier& notifier);
    // The last phase the extraction progress started; program-wide, from 0.
    static int GetExtractionPhase();

private:
    struct MappingEditorDeleter {
        void operator()(CtfTextureUVWnd* editor) const;
    };
    std::unique_ptr<CtfTextureUVWnd, MappingEditorDeleter> m_mappingEditor;
protected:
    // The workflow bar's tab of the step becomes current; nothing until the bar exists.
    virtual void SelectWorkflowTab(int) {}

private:
    void OnTextureChanged(CsgFileTexture* texture);
    void OnFilesUpdated(const CqvFileUpdatedNotifier& files);

    CqvFileWatcher m_fileWatcher;
    // The shots that the last load made, in id order.
    std::vector<std::int32_t> m_loadedShots;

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
