// The command handler's dispatch through the frame's routing: each command
// runs its body and either keeps its value from the data server or lets it
// go on; Esc, undo under a restarting tool, the mirror tool's choice, the
// world space and "same line".
#include "CommandTestSupport.h"
#include "WorkflowBarSupport.h"

#include "app/commands/CtfCommandHandler.h"
#include "app/views/CtfDisplayWnd.h"
#include "app/views/CtfOpenGLRenderWnd.h"
#include "app/movie/CtfRenderQTVRWnd.h"
#include "app/browser/CtfSceneBrowserWnd.h"
#include "app/tests/WindowlessHandler.h"
#include "foundation/files/PathUtils.h"
#include "kernel/data/CqvDataServer.h"
#include "scene/graph/CsgCamera.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/graph/CsgWorldSpace.h"
#include "toolkit/widgets/CgdModalWidget.h"
#include "toolkit/frames/CgdSplitter.h"
#include "toolkit/dialogs/CtkDialog.h"
#include "tools/manipulators/CtfCameronutManip.h"
#include "tools/modelling/CtfImportedObjectPlacementTool.h"
#include "tools/selection/CtfSelectionTool.h"
#include "tools/core/CtfTool.h"

#include <QFileDialog>
#include <QTimer>

#include <functional>

namespace {

using commandtest::QuestionPrompter;
using commandtest::Vect;
namespace fs = std::filesystem;

// Records each request of the commands and passes it on, so that the
// kernels still serve it.
class PassingRecorder : public CqvDataServer {
public:
    // The recorder does not own the server it forwards to. TearDown reads this pointer to put that
    // server back, so it must stay valid for the recorder's whole life.
    explicit PassingRecorder(CqvDataServer* next) : next(next) {}
    // The id and index are noted before the request is passed on, so a request appears ahead of
    // those that serving it sends through the application's server in turn.
    void SetValue(CqvDataControl& request) override {
        sent.emplace_back(request.GetId(), request.GetIndex());
        next->SetValue(request);
    }
    // Reads are forwarded without being noted, so a command that merely queries values still
    // counts as having sent nothing.
    void GetValue(CqvDataControl& request, bool all) override { next->GetValue(request, all); }
    CqvDataServer* next;
    // Pairs of id and index in the order of sending. Run empties the list before each command.
    std::vector<std::pair<int, int>> sent;
};

// A handler without windows: no workflow bar, so no current step.
using BareHandler = WindowlessHandler;

// A tool that takes undo and redo itself while it is active.
class RestartingTool : public CtfTool {
public:
    // The undo test activates the tool by this name, so the two strings must agree.
    const char* GetClassName() const override { return "RestartingTool"; }
    // Answering true means the tool has dealt with the undo itself: the command then sends no
    // request on and the kernel's undo steps stay as they were.
    bool Restart() override {
        ++restarts;
        return true;
    }
    int restarts = 0;
};

// Fixture that starts the program and puts a recorder in front of its data server. Run sends one
// command through the frame and returns the requests that came out at the far end, so each test
// can check both the command's effect and whether its value went on.
class CommandDispatch : public workflowtest::WorkflowBarTest {
protected:
    // The order matters. The prompter is set before Start, so questions asked while the program
    // starts already reach it, and the recorder goes in last, so requests sent during the start
    // are not noted.
    void SetUp() override {
        WorkflowBarTest::SetUp();
        CqvMessagePrompter::SetInstance(&questions);
        ASSERT_TRUE(Start());
        // Forget what was asked while starting, so that a test finds only its own questions here.
        questions.asked.clear();
        recorder = std::make_unique<PassingRecorder>(app->GetDataServer());
        app->SetDataServer(recorder.get());
    }
    void TearDown() override {
        // The recorder dies with the fixture, so the application must get its former server back
        // before the base class tears down. When Start failed there is no recorder and nothing to
        // put back.
        if (app && recorder)
            app->SetDataServer(recorder->next);
        // A hook set by a test refers to that test's local variables, which are gone by now, so
        // neither hook may stay set for a later test.
        CtfOpenGLRenderWnd::SetShownHook(nullptr);
        CtfRenderQTVRWnd::SetShownHook(nullptr);
        WorkflowBarTest::TearDown();
    }
    // The command as a menu item, key or button sends it; the requests it
    // let go on to the data server.
    std::vector<std::pair<int, int>> Run(int command) {
        // Requests sent by a test's preparations, such as setting the modelling tool, are dropped
        // here and never count as the command's.
        recorder->sent.clear();
        // The frame must report the command as handled, whether or not it sends a request on. The
        // number is printed on failure.
        EXPECT_TRUE(Frame().OnCmdMsg(static_cast<UINT>(command))) << command;
        // Events still queued are delivered before the caller checks the effect. A request sent
        // while they are handled lands in the returned list too.
        QApplication::processEvents();
        return recorder->sent;
    }
    // Looks in the database rather than asking the kernel, so that tests can compare the space the
    // kernel holds with those really stored.
    std::vector<CsgWorldSpace*> WorldSpaces() {
        std::vector<CsgWorldSpace*> found;
        for (auto it = Db().GetEntityIterator(); !it.IsDone(); it.Next())
            if (auto* space = dynamic_cast<CsgWorldSpace*>(it.GetCurrent()))
                found.push_back(space);
        return found;
    }
    // Counts the meshes stored in the database. An object that a placement tool merely holds ready
    // is not among them.
    int MeshCount() {
        int count = 0;
        for (auto it = Db().GetEntityIterator(); !it.IsDone(); it.Next())
            count += dynamic_cast<CsgMesh*>(it.GetCurrent()) != nullptr;
        return count;
    }
    // A selected cube added as one undo step.
    CsgMesh* AddUndoableCube() {
        auto* mesh = new CsgMesh;
        scenetest::BuildBox(mesh->GetTopoMesh());
        // The box is built directly in the mesh's topology, so the mesh is told of the change
        // before it is handed to the kernel.
        mesh->OnPropertyChanged(-1);
        // The qualified name calls CsgKernel's own AddObject even if the kernel's class overrides
        // it.
        Kernel().CsgKernel::AddObject(mesh, true, false);
        return mesh;
    }
    CtfCameronutManip* Gizmo() { return Scene().GetCameraGizmo(); }

    QuestionPrompter questions;
    std::unique_ptr<PassingRecorder> recorder;
};

using Requests = std::vector<std::pair<int, int>>;
// The expected list for a command that keeps its value, so that nothing reaches the data server.
const Requests kNone;

TEST_F(CommandDispatch, EachCommandRunsItsBodyAndAnswersAsTheTableSays) {
    // One row per command. The rows run in order in one running program, so what a row leaves
    // behind is the next row's start: each toggle that has a "back" row is undone by it, and the
    // duplicate row finds 2 meshes because no earlier row adds one.
    struct Case {
        const char* name;
        int command;
        std::function<void()> before;
        std::function<void()> check; // the body's effect
        Requests sent;               // empty: the body answered true
    };
    // The gizmo rows call through this pointer without checking it again.
    ASSERT_NE(Gizmo(), nullptr);
    // Shared by the toggle rows: each row's before writes it and the same row's check reads it,
    // with only that row's command in between.
    bool wasVisible = false;
    // Makes a check for the given class name. The pointer is captured by copy, which is enough
    // because the names are string literals and outlive the table.
    const auto activeIs = [this](const char* className) {
        return [this, className] { EXPECT_EQ(ActiveClass(), className); };
    };
    // Starts a row with no manipulator shown and the empty tool active, so that the expected tool
    // can only have come from the command.
    const auto empty = [this] {
        ShowManipulator(CtfToolController::kNone);
        ActivateTool("CtfEmptyTool");
    };
    const Case cases[] = {
        {"create line tool", 32933, empty, activeIs("CtfCreate3DLineTool"), kNone},
        {"integration tool", 32976, empty, activeIs("CtfIntegrationTool"), kNone},
        {"camera gizmo", 32913, [&] { wasVisible = Gizmo()->IsVisible(); },
         [&] { EXPECT_NE(Gizmo()->IsVisible(), wasVisible); }, kNone},
        {"camera gizmo back", 32913, [&] { wasVisible = Gizmo()->IsVisible(); },
         [&] { EXPECT_NE(Gizmo()->IsVisible(), wasVisible); }, kNone},
        {"workflow bar", 32934, [&] { wasVisible = Bar()->IsVisible(); },
         [&] { EXPECT_NE(Bar()->IsVisible(), wasVisible); }, kNone},
        {"workflow bar back", 32934, [&] { wasVisible = Bar()->IsVisible(); },
         [&] { EXPECT_NE(Bar()->IsVisible(), wasVisible); }, kNone},
        {"scene browser", 32787, [&] { wasVisible = !Frame().GetSceneBrowserBar()->isHidden(); },
         [&] { EXPECT_NE(!Frame().GetSceneBrowserBar()->isHidden(), wasVisible); }, kNone},
        {"display panel", 32887, [&] { wasVisible = !Frame().GetDisplayBar()->isHidden(); },
         [&] { EXPECT_NE(!Frame().GetDisplayBar()->isHidden(), wasVisible); }, kNone},
        {"plane", 10268, empty, activeIs("CtfPlanarObjectPlacementTool"), {{8000058, 0}}},
        {"cube", 10269, empty, activeIs("CtfCubicObjectPlacementTool"), {{8000058, 1}}},
        {"cylinder", 10270, empty, activeIs("CtfCylindricObjectPlacementTool"), {{8000058, 2}}},
        {"sphere", 10271, empty, activeIs("CtfSphericObjectPlacementTool"), {{8000058, 3}}},
        {"disk", 10272, empty,
         [&] {
             // The tool and the kernel's recorded primitive are checked separately: index 4 in the
             // request must also arrive as the kernel's primitive 4, which shows that the recorder
             // passed it on.
             EXPECT_EQ(ActiveClass(), "CtfCircularObjectPlacementTool");
             EXPECT_EQ(Kernel().GetPrimitive(), 4);
         },
         {{8000058, 4}}},
        {"selection kind faces", 10251, [&] { Scene().SetSelectionMode(CsgScene::kObjectMode); },
         [&] { EXPECT_EQ(Scene().GetSelectionMode(), CsgScene::kFaceMode); }, {{8000056, 1}}},
        {"place marker", 10240, empty,
         [&] {
             EXPECT_EQ(ActiveClass(), "CtfCalibMarkerTool");
             EXPECT_EQ(Kernel().GetCalibrationTool(), 1);
         },
         {{8000061, 1}}},
        {"texturing: select faces", 10281, empty,
         [&] {
             EXPECT_EQ(ActiveClass(), "CtfSelectionTool");
             EXPECT_EQ(Scene().GetSelectionMode(), CsgScene::kFaceMode);
         },
         {{8000062, 1}}},
        {"move", 10256, [&] { Kernel().SetModellingTool(0); }, [&] { EXPECT_EQ(ShownManipulators(), "0"); },
         {{8000057, 1}}},
        {"duplicate", 32822, [&] { Db().Select(AddCube()->GetId()); },
         [&] { EXPECT_EQ(MeshCount(), 2); }, kNone},
        {"object properties bar", 32966, nullptr, nullptr, kNone},
        {"nothing", 32958, nullptr, nullptr, kNone},
        {"nothing either", 32971, nullptr, nullptr, kNone},
        {"add locator", 32777, nullptr, nullptr, {{32777, -1}}},
        {"mirror", 10264, [&] { Kernel().SetModellingTool(0); },
         [&] { EXPECT_EQ(Kernel().GetModellingTool(), 0); }, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows that have nothing to prepare or no effect to look at leave these functions empty,
        // and calling an empty std::function would throw.
        if (c.before)
            c.before();
        // Runs between before and check, and compares the whole list: an extra request fails the
        // row just as a missing one does.
        EXPECT_EQ(Run(c.command), c.sent);
        if (c.check)
            c.check();
    }
}

TEST_F(CommandDispatch, SelectionBookmarksStoreAndRestoreThroughTheBookmarkTool) {
    CsgMesh* cube = AddCube();
    Db().Select(cube->GetId());
    ASSERT_TRUE(cube->IsSelected());
    EXPECT_EQ(Run(32930), kNone); // store selection 2
    Scene().DeselectAll();
    ASSERT_FALSE(cube->IsSelected());
    EXPECT_EQ(Run(32902), kNone); // restore selection 2
    EXPECT_TRUE(cube->IsSelected());
}

TEST_F(CommandDispatch, ViewBookmarksStoreAndRestoreTheActiveViewsCamera) {
    // The bookmark commands work on the active view, so view 0 is made the single and current
    // pane. Otherwise the camera examined below might not be the one they store.
    CgdSplitter& splitter = *Frame().GetSplitter();
    splitter.ShowSinglePane();
    splitter.SetCurrentPane(Frame().Get3DView(0));
    QApplication::processEvents();
    CsgCamera& camera = *Frame().Get3DView(0)->GetCamera();
    const Vect stored = camera.GetTransformParams().GetTranslation();
    EXPECT_EQ(Run(32921), kNone); // store view 3
    // Moves the camera well away, so that a restore which did nothing would leave a squared
    // distance of 25 + 9 + 4 = 38.
    camera.GetTransformParams().SetTranslation(stored + Vect(5.0, -3.0, 2.0));
    EXPECT_EQ(Run(32927), kNone); // restore view 3
    const Vect restored = camera.GetTransformParams().GetTranslation();
    const Vect moved = restored - stored;
    // This is the squared distance, so the bound of 1e-18 allows the camera to be off by 1e-9.
    EXPECT_NEAR(moved.Dot(moved), 0.0, 1e-18);
}

TEST_F(CommandDispatch, TheSnapshotAndMovieDialogsShowAtTheirSizesAndTitles) {
    AddCube();
    struct Seen {
        bool shown = false;
        int width = 0, height = 0;
        std::string title;
    };
    Seen snapshot, movie;
    // Each hook copies the size and title while the dialog exists, then cancels the window, so
    // that the command can finish with nobody at the screen. Both hooks must be set before their
    // commands run.
    CtfOpenGLRenderWnd::SetShownHook([&](CtfOpenGLRenderWnd& window, CtkDialog& dialog) {
        snapshot = {true, dialog.GetCx(), dialog.GetCy(), dialog.GetCaption().ToCharString()};
        window.OnCancel();
    });
    CtfRenderQTVRWnd::SetShownHook([&](CtfRenderQTVRWnd& window, CtkDialog& dialog) {
        movie = {true, dialog.GetCx(), dialog.GetCy(), dialog.GetCaption().ToCharString()};
        window.OnCancel();
    });
    // The templates hold the pixel sizes in dialog units.
    const auto units = [](int width, int height) {
        // Integer arithmetic that multiplies first and then drops the remainder. For 390 by 227 it
        // gives 391 * 2 / 3 = 260 and 228 * 8 / 13 = 140; for 450 by 633 it gives 300 and 390.
        return std::pair<int, int>((width + 1) * 2 / 3, (height + 1) * 8 / 13);
    };
    EXPECT_EQ(Run(32953), kNone);
    EXPECT_TRUE(snapshot.shown);
    EXPECT_EQ(std::make_pair(snapshot.width, snapshot.height), units(390, 227));
    EXPECT_EQ(snapshot.title, "SnapShot");
    EXPECT_EQ(Run(32967), kNone);
    EXPECT_TRUE(movie.shown);
    EXPECT_EQ(std::make_pair(movie.width, movie.height), units(450, 633));
    EXPECT_EQ(movie.title, "QTVR Object Movie Render");
}

TEST_F(CommandDispatch, TheImportedObjectStartsInTheObjectsLibrary) {
    // The build puts the library beside the program; beside this test
    // program it is made for the test when absent.
    const fs::path library = fs::path(GetProgramFolder().ToCharString()) / "Objects Library";
    // True only when the folder did not exist and was created here, which decides whether the test
    // removes it at the end.
    const bool made = fs::create_directories(library);
    std::string folder;
    QTimer timer;
    int tries = 0;
    // The file dialog runs its own event loop inside Run, so the test cannot act on it from the
    // next statement. The timer fires within that loop and answers the dialog from there.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Until the dialog is up, each tick counts as a try. After 300 ticks of 10 ms, about 3
        // seconds, the timer gives up.
        if (dialog == nullptr) {
            if (++tries > 300)
                timer.stop();
            return;
        }
        // Stopped before the dialog is answered, so that no later tick can answer it a second
        // time.
        timer.stop();
        folder = dialog->directory().absolutePath().toStdString();
        dialog->reject();
    });
    timer.start(10);
    // Returns only after the timer has rejected the dialog. The request goes on and the tool
    // becomes active although no file was chosen.
    EXPECT_EQ(Run(10282), (Requests{{8000058, 6}}));
    timer.stop();
    EXPECT_EQ(ActiveClass(), "CtfImportedObjectPlacementTool");
    // Both paths are normalised first, so that symbolic links or a different spelling of the same
    // folder do not fail the comparison.
    EXPECT_EQ(fs::weakly_canonical(folder), fs::weakly_canonical(library));
    // A library that was there before the test is left alone.
    if (made)
        fs::remove(library);
    // Cancelled: nothing placed, nothing added.
    EXPECT_EQ(MeshCount(), 0);
}

TEST_F(CommandDispatch, TheHouseOfTheObjectsLibraryIsReadyToPlace) {
    // build/tests/<this program> beside build/bin and its library.
    const fs::path house =
        fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "Objects Library" / "house.qvi";
    // Checked before the dialog opens, so that a missing file fails here with its path and not
    // later as a missing mesh.
    ASSERT_TRUE(fs::exists(house)) << house;
    QTimer timer;
    int tries = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (++tries > 300)
                timer.stop();
            return;
        }
        timer.stop();
        dialog->selectFile(QString::fromStdString(house.string()));
        // QFileDialog declares accept as protected, while in QDialog it is public. The cast makes
        // the call possible, and as accept is virtual, QFileDialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    timer.start(10);
    EXPECT_EQ(Run(10282), (Requests{{8000058, 6}}));
    timer.stop();
    // Null when another tool is active, so the next line also proves which tool the command
    // started.
    auto* tool = dynamic_cast<CtfImportedObjectPlacementTool*>(Tools().GetActiveTool());
    ASSERT_NE(tool, nullptr);
    const auto* mesh = dynamic_cast<const CsgMesh*>(tool->GetObjectToPlace());
    ASSERT_NE(mesh, nullptr) << "the house is the object to place";
    // The house's walls, floor, roof and door: 10 faces.
    EXPECT_EQ(mesh->GetTopoMesh().GetFaceCount(), 10);
    // Placed only by the clicks of the box.
    EXPECT_EQ(MeshCount(), 0);
}

TEST_F(CommandDispatch, EscWithoutACurrentStepActivatesTheSelectionTool) {
    // With a current step, Esc activates that step's tools again.
    EnableAllTabs();
    // Tab 2 is the current step whose tool, the calibration marker tool, Esc is expected to bring
    // back below.
    Tabs()->SetCurrentTab(2);
    ASSERT_EQ(Tabs()->GetCurrentTab(), 2);
    // Both a manipulator and another tool are put in the way, so that the two checks after Esc
    // each have something to see undone.
    ShowManipulator(CtfToolController::kRotate);
    ActivateTool("CtfEmptyTool");
    EXPECT_EQ(Run(32876), kNone);
    EXPECT_EQ(ShownManipulators(), "");
    EXPECT_EQ(ActiveClass(), "CtfCalibMarkerTool");

    // A handler with no workflow bar has no current step.
    BareHandler bare;
    ShowManipulator(CtfToolController::kScale);
    ActivateTool("CtfEmptyTool");
    // Called directly, because this handler is not part of the frame's routing. It still acts on
    // the running program's tools, which is why the fixture's helpers see the result.
    bare.LeaveTool();
    EXPECT_EQ(ShownManipulators(), "");
    EXPECT_EQ(ActiveClass(), "CtfSelectionTool");
}

TEST_F(CommandDispatch, MoveUnderTheMirrorToolKeepsTheChoiceButTellsTheToolbar) {
    ShowManipulator(CtfToolController::kNone);
    // Choice 10 is the mirror tool. It is set in the kernel directly, so no command has touched
    // the toolbar yet.
    Kernel().SetModellingTool(10);
    // The same command sends index 1 in the last step of this test; here it must send nothing, or
    // the kernel would replace choice 10.
    EXPECT_EQ(Run(10256), kNone);
    EXPECT_EQ(Kernel().GetModellingTool(), 10);
    EXPECT_EQ(ShownManipulators(), "0") << "the modelling toolbar showed the move manipulator";
    // Choices other than the manipulators go on to the kernel.
    EXPECT_EQ(Run(10260), (Requests{{8000057, 7}}));
    EXPECT_EQ(ActiveClass(), "CtfExtrudeFacesTool");
    EXPECT_EQ(Kernel().GetModellingTool(), 7);
    // Without the mirror tool, move is recorded as the choice.
    EXPECT_EQ(Run(10256), (Requests{{8000057, 1}}));
    EXPECT_EQ(Kernel().GetModellingTool(), 1);
}

TEST_F(CommandDispatch, UndoUnderARestartingToolDoesNotUndo) {
    auto* restarting = new RestartingTool;
    // The plain pointer is kept after the tool is handed over, because the test reads its restart
    // count later.
    ASSERT_TRUE(Tools().AddTool(restarting));
    AddUndoableCube();
    ASSERT_EQ(MeshCount(), 1);
    // Noted after the cube is added. The count must be above zero, or an undo that wrongly went
    // through would have nothing to take back and would not show.
    const int steps = Kernel().GetUndoCount();
    ASSERT_GT(steps, 0);

    ActivateTool("RestartingTool");
    // The tool keeps the undo: it is restarted once, the cube stays and the undo count does not
    // move.
    EXPECT_EQ(Run(57643), kNone);
    EXPECT_EQ(restarting->restarts, 1);
    EXPECT_EQ(MeshCount(), 1);
    EXPECT_EQ(Kernel().GetUndoCount(), steps);

    // The default restart runs the tool again and lets the undo through.
    ActivateTool("CtfSelectionTool");
    EXPECT_EQ(Run(57643), (Requests{{1000012, -1}}));
    EXPECT_EQ(MeshCount(), 0);
    EXPECT_EQ(ActiveClass(), "CtfSelectionTool");
    // Redo goes the same way as undo under this tool and brings the cube back.
    EXPECT_EQ(Run(57644), (Requests{{1000013, -1}}));
    EXPECT_EQ(MeshCount(), 1);
}

TEST_F(CommandDispatch, ToolNineteenMakesTheWorldSpaceOnce) {
    ASSERT_TRUE(WorldSpaces().empty());
    EXPECT_EQ(Run(32973), kNone);
    const std::vector<CsgWorldSpace*> made = WorldSpaces();
    ASSERT_EQ(made.size(), 1u);
    // The qualified call asks CsgKernel itself which space it holds. It must be the very object in
    // the database, not merely an equal one.
    EXPECT_EQ(Kernel().CsgKernel::GetWorldSpace(), made[0]);
    // Selection is kept both as the object's own flag and in the database, so both are checked.
    EXPECT_TRUE(made[0]->IsSelected());
    EXPECT_TRUE(Db().IsSelected(made[0]->GetId()));
    EXPECT_EQ(ActiveClass(), "CtfSnapWSTool");

    // Undoes the selection and the tool change of the first run, so that the second run has to do
    // both again.
    Scene().DeselectAll();
    ActivateTool("CtfEmptyTool");
    EXPECT_EQ(Run(32973), kNone);
    // Compares pointers: the list must hold the same single object, so neither a second space nor
    // a replacement passes.
    EXPECT_EQ(WorldSpaces(), made);
    EXPECT_TRUE(made[0]->IsSelected());
    EXPECT_EQ(ActiveClass(), "CtfSnapWSTool");
}

TEST_F(CommandDispatch, AWorldSpaceWhoseCreationWasUndoneIsMadeAgain) {
    ActivateTool("CtfSelectionTool");
    EXPECT_EQ(Run(32973), kNone);
    ASSERT_EQ(WorldSpaces().size(), 1u);
    // The world-space tool is left before undoing. Under the selection tool an undo is known to go
    // on to the data server.
    ActivateTool("CtfSelectionTool");
    EXPECT_EQ(Run(57643), (Requests{{1000012, -1}}));
    ASSERT_TRUE(WorldSpaces().empty());
    // A new action drops the undone creation for good; the world-space
    // tool, drawn while inactive, must not reach for it.
    AddUndoableCube();
    // A forced redraw lets the inactive tools draw once while the former world space is gone.
    Frame().Get3DView(0)->RedrawNow(nullptr);
    QApplication::processEvents();

    EXPECT_EQ(Run(32973), kNone);
    const std::vector<CsgWorldSpace*> again = WorldSpaces();
    ASSERT_EQ(again.size(), 1u);
    // The kernel must now hold the new space and not the pointer to the dropped one.
    EXPECT_EQ(Kernel().CsgKernel::GetWorldSpace(), again[0]);
    EXPECT_TRUE(again[0]->IsSelected());
}

TEST_F(CommandDispatch, AWorldSpaceBroughtBackByRedoIsTheOneToolNineteenUses) {
    ActivateTool("CtfSelectionTool");
    EXPECT_EQ(Run(32973), kNone);
    ASSERT_EQ(WorldSpaces().size(), 1u);
    ActivateTool("CtfSelectionTool");
    Run(57643);
    ASSERT_TRUE(WorldSpaces().empty());
    // Chosen again so that the redo, like the undo before it, runs under a tool that lets it
    // through.
    ActivateTool("CtfSelectionTool");
    Run(57644);
    const std::vector<CsgWorldSpace*> back = WorldSpaces();
    ASSERT_EQ(back.size(), 1u);

    EXPECT_EQ(Run(32973), kNone);
    // The same pointer as after the redo shows that the command reused the space it found.
    EXPECT_EQ(WorldSpaces(), back) << "no second world space";
    EXPECT_EQ(Kernel().CsgKernel::GetWorldSpace(), back[0]);
    EXPECT_TRUE(back[0]->IsSelected());
}

TEST_F(CommandDispatch, AHeldWorldSpaceOutsideTheDatabaseCountsAsNone) {
    EXPECT_EQ(Run(32973), kNone);
    ASSERT_EQ(WorldSpaces().size(), 1u);
    // Taken out of the database behind the kernel's back, still held by it.
    std::unique_ptr<CqvEntity> gone(Kernel().CsgKernel::RemoveEntity(WorldSpaces()[0]->GetId(), false));
    ASSERT_NE(gone, nullptr);
    auto* held = dynamic_cast<CsgWorldSpace*>(gone.get());
    // Set again explicitly, so that the kernel holds the removed space whatever the removal did to
    // its pointer.
    Kernel().CsgKernel::SetWorldSpace(held);

    EXPECT_EQ(Run(32973), kNone);
    const std::vector<CsgWorldSpace*> made = WorldSpaces();
    ASSERT_EQ(made.size(), 1u);
    // The removed space is still owned by gone and so still alive, which means the new one cannot
    // have been given its address. Different pointers really are different objects here.
    EXPECT_NE(made[0], held);
    EXPECT_EQ(Kernel().CsgKernel::GetWorldSpace(), made[0]);
}

TEST_F(CommandDispatch, SameLineSelectsAlongTheLineThenGoesOnToNobody) {
    // Two quads side by side; the seed is the first one's bottom edge.
    auto* strip = new CsgMesh;
    // The six points form two unit squares that share the edge from point 1 to point 4. Their
    // bottom edges run from x = 0 to 1 and from 1 to 2, end to end on one straight line.
    scenetest::BuildFaces(strip->GetTopoMesh(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}},
                          {{0, 1, 4, 5}, {1, 2, 3, 4}});
    strip->OnPropertyChanged(-1);
    Kernel().InsertEntity(strip, false, false, -1);
    Db().Select(strip->GetId());
    // Finds an edge by its midpoint, so the test does not depend on how the mesh numbers its
    // edges. Gives -1 when no edge lies there.
    auto edgeAt = [&](double x, double y) {
        for (int i = 0; i < strip->GetEdgeCount(); ++i) {
            const CqvVect3<double> m = strip->GetEdge(i)->GetMidpoint();
            if (std::abs(m.x - x) < 1e-9 && std::abs(m.y - y) < 1e-9)
                return i;
        }
        return -1;
    };
    const int seed = edgeAt(0.5, 0.0);
    const int along = edgeAt(1.5, 0.0);
    ASSERT_GE(seed, 0);
    ASSERT_GE(along, 0);
    Scene().SetSelectionMode(CsgScene::kEdgeMode);
    ActivateTool("CtfSelectionTool");
    auto* selection = dynamic_cast<CtfSelectionTool*>(Tools().FindTool("CtfSelectionTool"));
    ASSERT_NE(selection, nullptr);
    // The edge has to be both selected in the mesh and named as the seed of the edges tool, from
    // which the line is followed.
    strip->SetEdgeSelected(seed, true);
    selection->GetEdgesTool().SetSeed(strip->GetId(), seed);

    const int steps = Kernel().GetUndoCount();
    // Unlike the commands that keep their value, this one does its work and still lets the request
    // go on.
    EXPECT_EQ(Run(32937), (Requests{{32937, -1}}));
    CqvCollection<CqvEdge*> selected;
    strip->GetSelectedEdges(selected);
    std::vector<int> indices;
    for (int i = 0; i < selected.GetCount(); ++i)
        indices.push_back(strip->IndexOfEdge(selected[i]));
    // Sorted, as the order in which the mesh lists its selected edges does not matter. The
    // expected pair is ordered the same way, and the equality also rules out any third edge.
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, (std::vector<int>{std::min(seed, along), std::max(seed, along)}));
    // The data server's default for the id did nothing more: one step, the
    // edge selection's.
    EXPECT_LE(Kernel().GetUndoCount(), steps + 1);
    // The list was emptied in SetUp, so this covers the whole test: nothing along the way put a
    // question to the user.
    EXPECT_TRUE(questions.asked.empty());
}

} // namespace
