// The command handler's dispatch: each registered command's target runs its
// body here. A false answer lets the command widget send the value on to the
// data server, which records a tool choice or runs a kernel command; several
// bodies answer false on purpose so that their choice is recorded as well.
// Also the Esc command and the world-space commands.
#include "app/commands/CtfCommandHandler.h"

#include "app/toolbars/CtfCalibratingToolbarCtrl.h"
#include "app/shell/CtfDoc.h"
#include "app/toolbars/CtfMainToolbar.h"
#include "app/toolbars/CtfModelingToolbarCtrl.h"
#include "app/views/CtfOpenGLRenderWnd.h"
#include "app/movie/CtfRenderQTVRWnd.h"
#include "app/shell/CtfScene.h"
#include "app/toolbars/CtfTexturingToolbarCtrl.h"
#include "app/toolbars/CtfWorkflowCtrl.h"
#include "app/kernels/CtfkKernel.h"
#include "app/messages/tfMessages.h"
#include "app/toolbars/tfStepTools.h"
#include "database/document/CqvDatabase.h"
#include "foundation/files/PathUtils.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/graph/CsgWorldSpace.h"
#include "toolkit/dialogs/CbnImportFileDialog.h"
#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/toolbars/CtkWndBar.h"
#include "tools/navigation/CtfBookmarkTool.h"
#include "tools/manipulators/CtfCameronutManip.h"
#include "tools/modelling/CtfImportedObjectPlacementTool.h"
#include "tools/modelling/CtfObjectPlacementTool.h"
#include "tools/selection/CtfSelectionTool.h"
#include "tools/core/CtfTool.h"
#include "tools/manipulators/CtfToolController.h"
#include "tools/core/tfToolHost.h"

#include <QDir>
#include <QWidget>

#include <iterator>

namespace {

// The numbers under which the workflow control keeps its step toolbars. Each has to be used with
// its own toolbar class in StepToolbarOf, since a mismatch gives null rather than an error.
constexpr int kModelingStep = 4;
constexpr int kCalibratingStep = 2;
constexpr int kTexturingStep = 5;

// These values belong to different groups, so a number has a meaning only together with its
// target. The first four are compared in ChooseModelingTool, 4 goes with target 8000061, 2 and 3
// go with 8000062, and 6 is a primitive. A 4 sent to the modeling group therefore does not
// calibrate.
constexpr std::int32_t kMirrorChoice = 10;
constexpr std::int32_t kCreateMeshChoice = 11;
constexpr std::int32_t kWorldSpaceChoice = 19;
constexpr std::int32_t kReferenceDistanceChoice = 20;
constexpr std::int32_t kCalibrateChoice = 4;
constexpr std::int32_t kExtractTextureChoice = 2;
constexpr std::int32_t kAssignColorChoice = 3;
constexpr std::int32_t kImportedPrimitive = 6;
constexpr std::int32_t kImportTitle = 8007019;
constexpr const char* kObjectsLibrary = "Objects Library";

// The placement tools of primitives 0 to 4.
constexpr const char* kPrimitiveTools[] = {
    "CtfPlanarObjectPlacementTool", "CtfCubicObjectPlacementTool", "CtfCylindricObjectPlacementTool",
    "CtfSphericObjectPlacementTool", "CtfCircularObjectPlacementTool",
};

// Asks for the current document at each call instead of keeping the controller, so no pointer
// outlives a closed document. Null means that no document is open, and the helpers below then do
// nothing.
CtfToolController* Tools() {
    CtfDoc* doc = GetDocument();
    return doc != nullptr ? &doc->GetToolController() : nullptr;
}

CtfScene* Scene() {
    CtfDoc* doc = GetDocument();
    return doc != nullptr ? doc->GetScene() : nullptr;
}

void RedrawViews() {
    if (CtfScene* scene = Scene())
        scene->RedrawAllViews();
}

void InvalidateViews() {
    if (CtfScene* scene = Scene())
        scene->InvalidateAllViews();
}

// The tool of that class among the controller's tools, null without one.
template <typename Tool>
Tool* FindTool(const char* className) {
    // A tool found under the name but of another class also gives null, so the template argument
    // and the name have to agree.
    CtfToolController* tools = Tools();
    return tools != nullptr ? dynamic_cast<Tool*>(tools->FindTool(className)) : nullptr;
}

// No manipulator, then the tool of that class.
void StartTool(const char* className) {
    if (CtfToolController* tools = Tools()) {
        tools->ShowManipulator(CtfToolController::kNone);
        tools->ActivateTool(className);
    }
}

CtfWorkflowCtrl* WorkflowOf(CtfCommandHandler& handler) {
    auto* bar = dynamic_cast<CtfMainToolbar*>(handler.GetWorkflowBar());
    return bar != nullptr ? bar->GetWorkflowCtrl() : nullptr;
}

// Goes from the workflow bar to its control and on to the step's toolbar, and a missing or
// differently typed link gives null. The commands then leave out only the toolbar's update and
// still do their own work.
template <typename Toolbar>
Toolbar* StepToolbarOf(CtfCommandHandler& handler, int step) {
    CtfWorkflowCtrl* workflow = WorkflowOf(handler);
    return workflow != nullptr ? dynamic_cast<Toolbar*>(workflow->GetStepToolbar(step)) : nullptr;
}

// Tests isHidden and not isVisible: Qt also reports a widget as not visible when just its parent
// is hidden, and the switch should follow the bar's own state.
void ToggleBar(QWidget* bar) {
    if (bar != nullptr)
        bar->setVisible(bar->isHidden());
}

// Undo and redo: an active tool may take the request itself by restarting;
// the default restart lets the kernel's undo run after it.
bool RestartActiveTool() {
    // True means that the tool has used up the request and the kernel must not undo as well. No
    // document, no active tool, or one that is no CtfTool all give false, so the kernel's undo or
    // redo runs.
    CtfToolController* tools = Tools();
    if (tools == nullptr)
        return false;
    auto* tool = dynamic_cast<CtfTool*>(tools->GetActiveTool());
    return tool != nullptr && tool->Restart();
}

void ToggleCameraGizmo() {
    CtfCameronutManip* gizmo = FindTool<CtfCameronutManip>("CtfCameronutManip");
    if (gizmo == nullptr)
        return;
    // The flag alone changes nothing on screen, hence the redraw that follows.
    gizmo->SetVisible(!gizmo->IsVisible());
    RedrawViews();
}

// Values 0 to 4 pick a tool from the table by index and 6 opens the import. Every other value,
// such as 5 or -1, does nothing. Both tests of the range are needed, since the value is signed and
// is used as an array index.
void PlacePrimitive(std::int32_t primitive) {
    CtfToolController* tools = Tools();
    if (tools == nullptr)
        return;
    if (primitive >= 0 && primitive < static_cast<std::int32_t>(std::size(kPrimitiveTools))) {
        const char* className = kPrimitiveTools[primitive];
        // The tool is activated first and then told to begin, so the placement starts in the tool
        // that is already in charge.
        tools->ActivateTool(className);
        if (auto* placement = FindTool<CtfObjectPlacementTool>(className))
            placement->BeginPlacement(nullptr);
        return;
    }
    if (primitive != kImportedPrimitive)
        return;
    // Activated before the file dialog, so a cancelled dialog leaves this tool active with no file
    // imported.
    tools->ActivateTool("CtfImportedObjectPlacementTool");
    auto* imported = FindTool<CtfImportedObjectPlacementTool>("CtfImportedObjectPlacementTool");
    CtfCommandHandler* handler = GetCommandHandler();
    // Declared outside the inner block so that the path survives the dialog, which is destroyed
    // before the import starts.
    CqvString path;
    {
        CbnImportFileDialog dialog(handler != nullptr ? handler->GetFrameWnd() : nullptr,
                                   tfFormatMessage(kImportTitle));
        // The dialog starts in the objects folder beside the program, whatever the current
        // directory is.
        QString folder = QString::fromStdString(GetProgramFolder().ToCharString());
        dialog.setDirectory(QDir(folder).filePath(kObjectsLibrary));
        // Any result but 1 counts as a cancel, and the path is not read.
        if (dialog.DoModal() != 1)
            return;
        path = dialog.GetPathName();
    }
    // A file that gives no object leaves the tool with nothing chosen.
    if (imported != nullptr && !path.IsEmpty())
        imported->Import(&path);
}

void ShowSnapshotDialog() {
    CtfOpenGLRenderWnd::Run(nullptr);
}

void ShowObjectMovieDialog() {
    // Run keeps a copy of the movie settings before the window shows.
    CtfRenderQTVRWnd::Run(nullptr);
}

} // namespace

// Chooses by target alone; the value matters only to the choice groups, the bookmarks and
// ExecuteOwnCommand. The answer tells who finishes the command and not whether it succeeded: most
// bodies return nothing, so a command that found nothing to do is still answered with true. A new
// case has to pick its answer with care, as false makes the data server handle the same value
// after the body has run.
bool CtfCommandHandler::ExecuteCommand(std::int32_t target, std::int32_t value) {
    switch (target) {
    // The help, preferences, view-option, navigation and panel bodies.
    case 32787:
    case 32812:
    case 32846:
    case 32847:
    case 32985:
    case 32878:
    case 32879:
    case 32880:
    case 32882:
    case 32886:
    case 32887:
    case 32909:
    case 32910:
    case 32911:
    case 32912:
    case 32984:
        // The target is passed along because the whole group shares this one call, and
        // ExecuteOwnCommand has to tell its members apart.
        ExecuteOwnCommand(target, value);
        return true;

    // Scene editing.
    case 32777:
        AddLocator();
        return false;
    case 32788:
        AddCamera();
        return false;
    case 32789:
        MergeObjects();
        return true;
    case 32802:
        Subdivide();
        return true;
    case 32803:
        Triangulate();
        return true;
    case 32871:
        AddCameraDevice();
        return true;
    case 32914:
        SmoothSubdivide();
        return true;
    case 32915:
        SelectAll();
        return true;
    case 32916:
        UnselectAll();
        return true;
    case 32823:
        DeleteSelection();
        return true;
    case 32938:
    case 32939:
    case 32940:
        // Turns the three targets into levels: 32938 gives 1, 32939 gives 2 and 32940 gives 3. The
        // targets have to stay consecutive for this to hold.
        SubdivideLevels(target - 32937);
        return true;

    // Mesh editing.
    case 32805:
        InvertFaceNormals();
        return true;
    case 32806:
        SharpenEdges();
        return true;
    case 32807:
        SoftenEdges();
        return true;
    case 32843:
        AutoEdgeStyle();
        return true;
    case 32822:
        Duplicate();
        return true;
    case 32891:
        GlueVertices();
        return true;
    case 32892:
        UnglueVertices();
        return true;
    case 32893:
        BridgeFaces();
        return true;
    case 32894:
        MergeFaces();
        return true;
    case 32932:
        ConvertToWorldCoordinates();
        return true;

    // Face, edge and material selection.
    case 32809:
        SelectAssignedFaces();
        return true;
    case 32818:
        SelectLinkedMaterial();
        return true;
    case 32833:
        SelectSameMaterial();
        return true;
    case 32834:
        RemoveTexturedFaces();
        return true;
    case 32831:
        // Without a document or the selection tool nothing changes, yet the command still counts
        // as handled.
        if (auto* selection = FindTool<CtfSelectionTool>("CtfSelectionTool"))
            selection->IncreaseFaceSelection();
        return true;
    case 32832:
        if (auto* selection = FindTool<CtfSelectionTool>("CtfSelectionTool"))
            selection->DecreaseFaceSelection();
        return true;
    case 32895:
        ExtendEdgeSelection(target);
        return true;
    // Runs the same body as the case above, which tells the commands apart by the target. Only the
    // answer differs: these two are also sent on.
    case 32937:
    case 32957:
        ExtendEdgeSelection(target);
        return false;

    // Textures and material assignment.
    case 32813:
        ReExtractTexture();
        return true;
    case 32814:
        OpenImageInEditor();
        return true;
    case 32815:
        ReloadModifiedImage();
        return true;
    case 32816:
        ResizeTexture();
        return true;
    case 32817:
        ResizeAllTextures();
        return true;
    case 32955:
        ToggleMappingEditor();
        return true;
    case 32968:
        AssignTexture();
        return true;
    case 32978:
        AssignImage();
        return true;

    // Import, export, loading images, locators and calibration.
    case 32820:
        ImportScene();
        return true;
    case 32854:
        ExportScene();
        return true;
    case 32890:
        RunLoadImagesCommand();
        return true;
    case 32948:
        ToggleUsedForCalibration();
        return true;
    case 32975:
        // The method gives no result, so a cancelled dialog or an unfit selection is not seen here
        // and the value is sent on all the same. The planar constraint below behaves alike.
        DefineSurveyPoint();
        return false;
    case 32981:
        DefinePlanarConstraint();
        return false;

    // Views.
    case 32835:
        ToggleLockView();
        return true;
    case 32836:
        FitToView();
        return true;
    case 32837:
        LookAtSelected();
        return true;
    case 32838:
        FrameSelected();
        return true;
    case 32839:
        FrameAll();
        return true;
    case 32881:
        LockToNearestCamera();
        return true;
    case 32907:
        NextShot();
        return true;
    case 32908:
        PreviousShot();
        return true;
    case 32913:
        ToggleCameraGizmo();
        return true;

    // Tools without a choice of their own.
    case 32933:
        // StartTool hides any manipulator first, so the tool does not start with one still
        // showing.
        StartTool("CtfCreate3DLineTool");
        return true;
    case 32976:
        StartTool("CtfIntegrationTool");
        return true;

    // Panels and windows.
    case 32883:
        ToggleBar(GetToolPropertiesBar());
        return true;
    case 32934:
        // This bar is a CgdWidget and not a QWidget, so ToggleBar cannot take it.
        if (CgdWidget* workflow = GetWorkflowBar()) {
            workflow->ShowWidget(!workflow->IsVisible());
            if (QWidget* frame = GetParentFrame()) {
                // Qt's update only queues a paint, while repaint draws the frame at once, so the
                // space the bar took or left is redrawn without waiting for the event loop.
                frame->update();
                frame->repaint();
            }
        }
        return true;
    case 32953:
        ShowSnapshotDialog();
        return true;
    case 32967:
        ShowObjectMovieDialog();
        return true;
    // The object properties bar is never made: nothing to show or hide.
    case 32958:
    case 32966:
    case 32971:
        return true;

    // Undo and redo.
    case 1000012:
    case 1000013:
        return RestartActiveTool();

    // The choice groups.
    case 8000056:
        // The kind is set before the redraw so that the views draw with the new one. The false
        // answer then has the choice recorded.
        SetSelectionKind(value);
        RedrawViews();
        return false;
    case 8000057:
        return ChooseModelingTool(value);
    case 8000058:
        PlacePrimitive(value);
        return false;
    // The toolbar follows every choice, including the one that calibrates. Only that one, value 4,
    // is finished here; the others are sent on to be recorded.
    case 8000061:
        if (auto* calibrating = StepToolbarOf<CtfCalibratingToolbarCtrl>(*this, kCalibratingStep))
            calibrating->SelectTool(value);
        if (value != kCalibrateChoice)
            return false;
        Calibrate();
        return true;
    // Works like the calibrating group, with two values finished here: 2 extracts a texture and 3
    // assigns a color. Any other value only updates the toolbar and is sent on.
    case 8000062:
        if (auto* texturing = StepToolbarOf<CtfTexturingToolbarCtrl>(*this, kTexturingStep))
            texturing->SelectTool(value);
        if (value == kExtractTextureChoice) {
            ExtractTexture();
            return true;
        }
        if (value == kAssignColorChoice) {
            AssignColor();
            return true;
        }
        return false;
    case 8000063:
        LeaveTool();
        RedrawViews();
        return true;

    // View and selection bookmarks.
    case 8000064:
    case 8000065:
    case 8000066:
    case 8000067:
        // The value names the bookmark. The order of the targets is not the same for both kinds:
        // for views 8000064 restores and 8000065 stores, while for selections 8000066 stores and
        // 8000067 restores. Only the view pair needs the active 3D view.
        if (auto* bookmarks = FindTool<CtfBookmarkTool>("CtfBookmarkTool")) {
            if (target == 8000064)
                bookmarks->RestoreView(value, GetActive3DView());
            else if (target == 8000065)
                bookmarks->StoreView(value, GetActive3DView());
            else if (target == 8000066)
                bookmarks->StoreSelection(value);
            else
                bookmarks->RestoreSelection(value);
        }
        return true;

    // A target without a case here is left to the data server.
    default:
        return false;
    }
}

// Decides for each modeling choice whether it is finished here (true) or still has to be recorded
// (false). Mirror comes first and returns before the toolbar is told. For all other values the
// toolbar is updated before the work itself starts.
bool CtfCommandHandler::ChooseModelingTool(std::int32_t value) {
    if (value == kMirrorChoice) {
        Mirror();
        return true;
    }
    // The reference distance is the world space's scale: the tool starts
    // that object when the document has none, so its page can take a value.
    if (value == kReferenceDistanceChoice)
        EnsureWorldSpace();
    if (auto* modeling = StepToolbarOf<CtfModelingToolbarCtrl>(*this, kModelingStep))
        modeling->SelectTool(value);
    // The mesh is built before the views are invalidated, so that their next drawing shows it.
    if (value == kCreateMeshChoice) {
        CreateMeshFromLocators();
        InvalidateViews();
        return true;
    }
    bool done = false;
    // Read after the toolbar's update, so it is the choice in force at this point. With mirror
    // current, value 3 gives true and is not recorded, which keeps mirror as the choice; value 7
    // gives false and replaces it through the data server.
    if (tfGetModellingChoice() == kMirrorChoice) {
        // The mirror tool stays the current choice under the manipulators.
        done = value >= 1 && value <= 4;
    } else if (value == kWorldSpaceChoice) {
        DefineWorldSpace();
        done = true;
    }
    InvalidateViews();
    return done;
}

// Hides the manipulator and falls back to a resting tool. The current step's toolbar decides which
// one that is; when there is no workflow control or current step, the selection tool is taken, so
// that some tool is active in either case.
void CtfCommandHandler::LeaveTool() {
    CtfToolController* tools = Tools();
    if (tools == nullptr)
        return;
    tools->ShowManipulator(CtfToolController::kNone);
    CtfWorkflowCtrl* workflow = WorkflowOf(*this);
    if (CtfToolBarGenericCtrl* step = workflow != nullptr ? workflow->GetCurrentStepToolbar() : nullptr)
        step->OnStepActivated();
    else
        tools->ActivateTool("CtfSelectionTool");
}

// The order matters: SelectWorldSpace does nothing when the kernel holds no world space, so one
// has to be ensured first.
void CtfCommandHandler::DefineWorldSpace() {
    if (EnsureWorldSpace())
        SelectWorldSpace();
}

// Leaves the kernel holding a world space that is also in the database, and answers false only
// when it cannot. A held object found among the entities is kept, else the first world space in
// the database is taken, else a new one is made. Calling it again therefore adds no second object.
bool CtfCommandHandler::EnsureWorldSpace() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return false;
    CtfkKernel& kernel = doc->GetKernel();
    CqvDatabase* database = kernel.CqvKernel::GetDatabase();
    if (database == nullptr)
        return false;
    // A held object that left the database (its creation undone) may be
    // gone: it is only compared with the entities, never read. One that
    // came back without being held (its creation redone) is taken up again
    // rather than made twice.
    CsgWorldSpace* held = kernel.CsgKernel::GetWorldSpace();
    bool heldIsEntity = false;
    CsgWorldSpace* inDatabase = nullptr;
    // Looks for both things in one pass and stops once the held object turns up, since the other
    // result is then not needed. Of several world spaces the first is kept, as later ones do not
    // replace it.
    for (auto it = database->GetEntityIterator(); !it.IsDone() && !heldIsEntity; it.Next()) {
        // Compares addresses only. With nothing held this stays false for each entity, and the
        // loop runs to the end in search of one to take up.
        heldIsEntity = held != nullptr && it.GetCurrent() == held;
        if (inDatabase == nullptr)
            inDatabase = dynamic_cast<CsgWorldSpace*>(it.GetCurrent());
    }
    if (!heldIsEntity) {
        if (inDatabase != nullptr) {
            kernel.CsgKernel::SetWorldSpace(inDatabase);
        } else {
            auto* space = new CsgWorldSpace;
            // Set before the object is added, so anything that asks the kernel for its world space
            // during the adding already finds this one.
            kernel.CsgKernel::SetWorldSpace(space);
            kernel.CsgKernel::AddObject(space, true, false);
        }
    }
    return kernel.CsgKernel::GetWorldSpace() != nullptr;
}

// Makes the world space the only selected object and shows its choice in the modeling toolbar.
// Without a document or a held world space it changes nothing, not even the present selection.
void CtfCommandHandler::SelectWorldSpace() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CtfkKernel& kernel = doc->GetKernel();
    CsgWorldSpace* space = kernel.CsgKernel::GetWorldSpace();
    if (space == nullptr)
        return;
    // SelectOnly works by id through the kernel; the object's own flag is set afterwards, so that
    // clearing the earlier selection cannot undo it.
    kernel.CqvKernel::SelectOnly(space->GetId());
    space->SetSelected(true);
    if (auto* modeling = StepToolbarOf<CtfModelingToolbarCtrl>(*this, kModelingStep))
        modeling->SelectTool(kWorldSpaceChoice);
}
