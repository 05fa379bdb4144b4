// The shot strip's selection tool driven by window messages: picks and
// document selection in single and multiple mode, the rubber band, the
// notifier after each release, the camera drag and the double click that
// makes the active 3D view look through a shot's camera; and the strip's
// answers to load failures, drops and the calibrated-shots strip.
#include "ShotStripTestSupport.h"

#include "app/kernels/CqvShotsViewSelectionChangeNotifier.h"
#include "app/views/Ctf2DCalibratedShotsView.h"
#include "app/views/Ctf2DShotsViewTool.h"
#include "app/kernels/CtfkLoadAbortedNotifier.h"

#include "toolkit/core/CqvDragEvent.h"
#include "toolkit/core/CqvDragManager.h"
#include "toolkit/core/CqvToolController.h"
#include "toolkit/core/CtkDragObject.h"
#include "toolkit/tests/ToolkitTestSupport.h"

#include "kernel/notices/CqvShotNotifier.h"
#include "kernel/data/CqvSubscriber.h"
#include "scene/graph/CsgCamera.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

using namespace shotstrip;

namespace {

// Drives a real strip window with mouse messages and reads back what came of them. The fixture
// fills the document with three shots, gives the first two a camera and lays the strip out in one
// row; Press, DragTo and Release then all go through Send to the strip's window. Results are read
// in four places: the strip's picks, the document's selection, the count of published pick changes
// and the calls that reached the recorded 3D view. The tool host and the drag manager are shared
// beyond a single test, so SetUp and TearDown have to install and put back their state in matching
// order.
const CqvColor kGrey(128, 128, 128);

// A 3D view that writes down what it is asked to do.
class RecordingView : public Ctf3DView_Itf {
public:
    CsgDrawContext* GetDrawContext() override { return nullptr; }
    // The working camera and the look-through camera are one field here, so a LookThrough call
    // changes both answers at once.
    CsgCamera* GetWorkingCamera() override { return lookedThrough; }
    bool IsViewLocked() const override { return locked; }
    CsgCamera* GetLookThroughCamera() override { return lookedThrough; }
    int GetWidth() const override { return 400; }
    int GetHeight() const override { return 300; }
    bool GetObjectsInRect(const CqvRect&, CqvCollection<CsgTransformed*>&) override { return false; }
    void Redraw() override { calls.push_back("Redraw"); }
    void LookThrough(CsgCamera* camera) override {
        lookedThrough = camera;
        calls.push_back("LookThrough");
    }
    bool LockView() override {
        locked = true;
        calls.push_back("LockView");
        return true;
    }
    bool UnlockView() override {
        locked = false;
        calls.push_back("UnlockView");
        return true;
    }

    // Names of the calls in the order they came. The double-click test compares the whole list, so
    // an extra call or a changed order fails as surely as a missing one.
    std::vector<std::string> calls;
    CsgCamera* lookedThrough = nullptr;
    bool locked = false;
};

// The program above the tools, reduced to its active 3D view.
class ViewHost : public CtfToolHost_Itf {
public:
    CsgScene* GetScene() override { return nullptr; }
    Ctf3DView_Itf* GetActive3DView() override { return view; }
    void RedrawAllViews() override {}
    void SetAssistantTexts(const CqvString&, const CqvString&) override {}
    void ShowPage(int) override {}
    int GetWorkflowStep() override { return 2; }
    int GetToolChoiceValue(int) override { return 0; }
    CtfkToolData_Itf* GetToolData() override { return nullptr; }
    CsgWorldSpace* GetWorldSpace() override { return nullptr; }
    CsgTransformed* GetHoveredElement() override { return nullptr; }
    // Every integer preference comes back as the caller's own default, so no stored setting can
    // sway a test.
    int GetIntPreference(const char*, int def) override { return def; }
    bool GetColorPreference(const char*, unsigned char[3]) override { return false; }

    Ctf3DView_Itf* view = nullptr;
};

// Counts the published pick changes without looking at their content. The count runs on for the
// whole test, so the tests note it before an action and expect exactly one more afterwards.
class PicksChangedCounter : public CqvSubscriber {
public:
    PicksChangedCounter() {
        Subscribe(CqvShotsViewSelectionChangeNotifier::kClassId, CqvShotsViewSelectionChangeNotifier::kSubId);
    }
    // Unsubscribing here ends the subscription before the counter is gone; a later publish would
    // otherwise call into a destroyed object.
    ~PicksChangedCounter() override { UnsubscribeAll(); }
    void Notify(CqvNotifier&) override { ++published; }
    int published = 0;
};

// A pane beside the strip that takes every drop and keeps its payload.
class DropPane : public TestPane {
public:
    explicit DropPane(RECT rect) : TestPane(nullptr, rect) {}
    bool CanAcceptDrop(CqvDragEvent&) override { return true; }
    void AcceptDrop(CqvDragEvent& event) override {
        // The cast gives null when the drag carries some other kind of object. The drop is still
        // counted then, with a null payload and kind -1, so a test can tell a wrong object from no
        // drop at all.
        const auto* object = dynamic_cast<CtkDragObject*>(event.GetDragObject());
        payload = object ? object->GetPayload() : nullptr;
        kind = object ? object->GetKind() : -1;
        ++drops;
    }
    void* payload = nullptr;
    std::int32_t kind = -1;
    int drops = 0;
};

// Three grey shots of 640 x 480 in a strip 330 wide and 400 high. The cells are 100 wide with gaps
// of 8, so they start at 8, 116 and 224 and share one row that ends at 324; everything below y =
// 108 is free background.
class ShotStripToolTest : public ShotStripFixture {
public:
    void SetUp() override {
        ShotStripFixture::SetUp();
        // Installing hands back the host that was there before. It is kept because TearDown has to
        // reinstall it: the host and its view are members of this fixture and die with it.
        previousHost = CtfInstallToolHost(&host);
        host.view = &view;
        for (const char* name : {"a", "b", "c"})
            ids.push_back(AddShot(name, 640, 480, kGrey));
        // Cameras of the first two shots only.
        for (int i = 0; i < 2; ++i) {
            // The database takes the camera over, so the pointers kept in the cameras list are for
            // comparing only and must not be deleted. Index i in that list belongs to index i in
            // ids; the third shot has no entry, which the tests without a camera rely on.
            auto* camera = new CsgCamera;
            camera->AttachToShot(CqvString("shot.ppm"), -1, 1, -1, 1, ids[static_cast<std::size_t>(i)], 640,
                                 480, nullptr);
            Database()->AddEntity(camera, false);
            cameras.push_back(camera);
        }
        Ctf2DShotsView& s = Make(330, 400);
        s.AddAllThumbnails();
    }
    void TearDown() override {
        // The drag manager is one object for the whole program. A test that stops at a failed
        // ASSERT in mid-drag would leave its drag running into the next test, so it is ended
        // first, while the strip and the document still exist.
        CqvDragManager::GetInstance().EndDrag();
        CtfInstallToolHost(previousHost);
        ShotStripFixture::TearDown();
    }

    std::int32_t Id(int i) const { return ids[static_cast<std::size_t>(i)]; }
    CqvPoint Middle(int i) const {
        const CqvRect r = CellOf(Id(i));
        return CqvPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The point goes out twice, as the cursor position and inside the message. With the strip at
    // the screen's corner, screen and window coordinates agree, so code that reads either one sees
    // the same place.
    void Send(UINT message, WPARAM keys, CqvPoint p) {
        CpfInputState::GetInstance().SetCursorPos(POINT{p.x, p.y}); // the strip sits at the screen's corner
        strip->GetWnd()->SendMessage(message, keys, pfMakePointParam(p.x, p.y));
    }
    void Press(CqvPoint p, WPARAM keys = 0) { Send(WM_LBUTTONDOWN, MK_LBUTTON | keys, p); }
    void DragTo(CqvPoint p, WPARAM keys = 0) { Send(WM_MOUSEMOVE, MK_LBUTTON | keys, p); }
    // MK_LBUTTON is left out, since the message's key state describes the moment after the button
    // has gone up.
    void Release(CqvPoint p, WPARAM keys = 0) { Send(WM_LBUTTONUP, keys, p); }
    void Click(CqvPoint p, WPARAM keys = 0) {
        Press(p, keys);
        Release(p, keys);
    }
    // Follows the order in which Windows reports a double click: down, up, double click, up. The
    // first pair is a full click, so it picks the shot and publishes before the double click
    // arrives.
    void DoubleClick(CqvPoint p) {
        Click(p);
        Send(WM_LBUTTONDBLCLK, MK_LBUTTON, p);
        Release(p);
    }
    // Null if the controller has no tool of that name or it is of another class. The first test
    // asserts that it is found; the others use the result directly.
    Ctf2DShotsViewTool* Tool() const {
        return dynamic_cast<Ctf2DShotsViewTool*>(strip->GetToolController()->FindTool("Ctf2DShotsViewTool"));
    }

    WindowLayerScope scope;
    ViewHost host;
    CtfToolHost_Itf* previousHost = nullptr;
    RecordingView view;
    PicksChangedCounter counter;
    std::vector<std::int32_t> ids;
    std::vector<CsgCamera*> cameras; // the database's
};

// The left button is required, Ctrl and Shift may join it, and Alt or a further mouse button turns
// the event away. The last check sends an acceptable left press from a plain pane, so only the
// kind of view can be the reason for refusing it.
TEST_F(ShotStripToolTest, TheStripsControllerHoldsTheToolAsASecondaryTool) {
    ASSERT_NE(Tool(), nullptr);
    EXPECT_TRUE(strip->GetToolController()->IsSecondaryRegistered(Tool()));
    const struct {
        std::uint32_t flags;
        bool accepted;
    } cases[] = {
        {CqvToolEvent::kLeft, true},
        {CqvToolEvent::kLeft | CqvToolEvent::kCtrl | CqvToolEvent::kShift, true},
        {CqvToolEvent::kLeft | CqvToolEvent::kAlt, false},
        {CqvToolEvent::kLeft | CqvToolEvent::kRight, false},
        {CqvToolEvent::kLeft | CqvToolEvent::kMiddle, false},
        {CqvToolEvent::kLeft | CqvToolEvent::kFourth, false},
        {CqvToolEvent::kRight, false},
        {0, false},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(Tool()->AcceptsEvent(CqvToolEvent(strip.get(), k.flags, CqvPoint(20, 20))), k.accepted)
            << std::hex << k.flags;
    }
    // Only in an image strip.
    TestPane other(nullptr, RECT{500, 0, 600, 100});
    EXPECT_FALSE(Tool()->AcceptsEvent(CqvToolEvent(&other, CqvToolEvent::kLeft, CqvPoint(20, 20))));
}

// The rows depend on their order: the picks are set afresh for each, but the document's selection
// carries over. The Ctrl row expects shot a because the row before selected it, and the last row
// expects c for the same reason.
TEST_F(ShotStripToolTest, SingleModeClicksPickOneShotAndSelectItInTheDocument) {
    const CqvPoint beside(320, 300);
    const struct {
        const char* name;
        CqvPoint at;
        WPARAM keys;
        Picks picks, selection;
    } cases[] = {
        {"a click on b", Middle(1), 0, {Id(1)}, {Id(1)}},
        {"a click on a", Middle(0), 0, {Id(0)}, {Id(0)}},
        {"Ctrl: picks nothing, selection stays", Middle(2), MK_CONTROL, {}, {Id(0)}},
        {"Shift acts as a plain click", Middle(2), MK_SHIFT, {Id(2)}, {Id(2)}},
        {"beside the cells", beside, 0, {}, {Id(2)}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // All three are picked beforehand, so a row that ends with one pick shows that the click
        // replaced the old picks rather than adding to them.
        strip->SetPickedShots({Id(0), Id(1), Id(2)});
        // Taken after the picks are set, so that only what the click itself publishes is compared.
        const int before = counter.published;
        Click(k.at, k.keys);
        EXPECT_EQ(Picked(), k.picks);
        EXPECT_EQ(Selected(), k.selection);
        EXPECT_EQ(counter.published, before + 1);
    }
}

// Each step starts from the picks the previous one left, so steps can't be moved or dropped
// without working out the later rows again. Ctrl is no toggle here: on c, which isn't picked, it
// changes nothing, while on a it turns {a, b} into {b}.
TEST_F(ShotStripToolTest, MultipleModeClicksAddRemoveAndReplace) {
    strip->SetSelectionMode(2);
    const struct {
        const char* name;
        int shot;
        WPARAM keys;
        Picks after;
    } steps[] = {
        {"a plain click", 0, 0, {Id(0)}},
        {"Shift adds", 1, MK_SHIFT, {Id(0), Id(1)}},
        {"Ctrl on one not picked leaves it out", 2, MK_CONTROL, {Id(0), Id(1)}},
        {"Ctrl on a picked one removes it", 0, MK_CONTROL, {Id(1)}},
        {"Shift beside the cells keeps the picks", -1, MK_SHIFT, {Id(1)}},
        {"a plain click starts again", 2, 0, {Id(2)}},
        {"a plain click beside the cells empties them", -1, 0, {}},
    };
    for (const auto& k : steps) {
        SCOPED_TRACE(k.name);
        const int before = counter.published;
        // Shot -1 stands for a click on the free background below the row of cells.
        Click(k.shot < 0 ? CqvPoint(320, 300) : Middle(k.shot), k.keys);
        EXPECT_EQ(Picked(), k.after);
        EXPECT_EQ(counter.published, before + 1);
        // A press starts a band even for a plain click; the release has to end it, or the next
        // mouse move would go on stretching it.
        EXPECT_FALSE(Tool()->IsBandActive());
    }
    // The document's selection is not the multiple strip's business.
    EXPECT_TRUE(Selected().empty());
    // Ctrl had the picks taken out of rubber bands; a click puts adding back.
    EXPECT_TRUE(strip->GetPickAdds());
}

// The band runs upwards, so its corners have to be put in order first: (60, 200) to (150, 60)
// covers x 60 to 150 and y 60 to 200. That meets a (8 to 108) and b (116 to 216) but not c, which
// starts at 224. Partly covered cells count as met.
TEST_F(ShotStripToolTest, RubberBandsPickOrWithCtrlRemoveTheCellsTheyMeet) {
    strip->SetSelectionMode(2);
    // From below the first row up into the middle of the first two cells.
    const CqvPoint from(60, 200), to(150, 60);
    const struct {
        const char* name;
        WPARAM keys;
        Picks before, after;
    } cases[] = {
        {"plain band replaces", 0, {Id(2)}, {Id(0), Id(1)}},
        {"Shift band adds", MK_SHIFT, {Id(2)}, {Id(0), Id(1), Id(2)}},
        {"Ctrl band removes", MK_CONTROL, {Id(0), Id(1), Id(2)}, {Id(2)}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        strip->SetPickedShots(k.before);
        const int before = counter.published;
        Press(from, k.keys);
        EXPECT_TRUE(Tool()->IsBandActive());
        // A stop on the way, so the band is tracked over more than one move before its final
        // corner is set.
        DragTo(CqvPoint(100, 150), k.keys);
        DragTo(to, k.keys);
        EXPECT_TRUE(Tool()->IsBandMoved());
        Release(to, k.keys);
        EXPECT_EQ(Picked(), k.after);
        EXPECT_FALSE(Tool()->IsBandActive());
        EXPECT_EQ(counter.published, before + 1);
    }
}

// The band lies wholly below the cells. It is drawn by inverting pixels, so drawing the same
// outline a second time takes it away again; grey 220 turns into 35 on the outline and back.
TEST_F(ShotStripToolTest, TheBandIsDrawnOverTheStripWhileItIsTracked) {
    strip->SetSelectionMode(2);
    Paint();
    const QRgb back = At(275, 300);
    ASSERT_EQ(back, Rgb(CqvColor(220, 220, 220)));
    Press(CqvPoint(250, 300));
    DragTo(CqvPoint(280, 330));
    // The second move matters. Both bands start at (250, 300), so the points sampled on the top
    // and left edges lie on each of the two outlines. If the first outline weren't taken away
    // before the next is drawn, the two inversions would cancel out and those points would show
    // plain background.
    DragTo(CqvPoint(300, 350));
    // White drawn by exclusive-or over the background, on the outline only.
    EXPECT_EQ(At(275, 300), back ^ 0xFFFFFFu);
    EXPECT_EQ(At(250, 325), back ^ 0xFFFFFFu);
    EXPECT_EQ(At(275, 325), back);
    Release(CqvPoint(300, 350));
    EXPECT_EQ(At(275, 300), back);
    EXPECT_TRUE(Picked().empty());
}

// Picks and selection start out on b, and the mouse goes from a to c. Losing the picks while b
// stays selected shows that the tool cleared the former and left the document alone; the release
// still publishes once.
TEST_F(ShotStripToolTest, NoSelectionModeOnlyEmptiesThePicks) {
    strip->SetSelectionMode(0);
    strip->SetPickedShots({Id(1)});
    Kernel().SelectOnly(Id(1));
    const int before = counter.published;
    Press(Middle(0));
    DragTo(Middle(2));
    Release(Middle(2));
    EXPECT_TRUE(Picked().empty());
    EXPECT_EQ(Selected(), Picks{Id(1)});
    EXPECT_EQ(counter.published, before + 1);
    EXPECT_FALSE(CqvDragManager::GetInstance().IsDragging());
}

TEST_F(ShotStripToolTest, DraggingAShotCarriesItsCameraToAnotherPane) {
    // Lies to the right of the strip, which is 330 wide, so the two don't overlap.
    DropPane target(RECT{400, 0, 500, 100});
    strip->SetCameraDrag(true);
    Press(Middle(1));
    // Four pixels sideways are enough to turn the press into a drag, and the pointer is still well
    // inside b's cell.
    DragTo(Middle(1) + CqvPoint(4, 0));
    ASSERT_TRUE(CqvDragManager::GetInstance().IsDragging());
    const auto* object = dynamic_cast<CtkDragObject*>(CqvDragManager::GetInstance().GetDragObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Ctf2DShotsView::GetDraggedCamera(object), cameras[1]);
    // The shot is picked and selected on the way.
    EXPECT_EQ(Picked(), Picks{Id(1)});
    EXPECT_EQ(Selected(), Picks{Id(1)});

    // The messages still go to the strip's window although the point lies over the other pane. The
    // pane gets the drop all the same, so its target follows from the position and not from the
    // window that received the message.
    DragTo(CqvPoint(450, 50));
    Release(CqvPoint(450, 50));
    EXPECT_EQ(target.drops, 1);
    ASSERT_NE(target.payload, nullptr);
    // The payload is an untyped pointer that was stored as a CqvElement, so it has to be turned
    // back into exactly that type before the cast to the camera. Casting straight to CsgCamera
    // could give a wrong address.
    EXPECT_EQ(dynamic_cast<CsgCamera*>(static_cast<CqvElement*>(target.payload)), cameras[1]);
    EXPECT_FALSE(CqvDragManager::GetInstance().IsDragging());
}

// The move of 5 pixels is longer than the 4 that start a drag in the test before, so the distance
// can't be why no drag begins here.
TEST_F(ShotStripToolTest, NoDragWithoutCameraDragOrWithoutACamera) {
    const struct {
        const char* name;
        bool cameraDrag;
        int shot;
    } cases[] = {{"camera drag off", false, 0}, {"a shot without camera", true, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        strip->SetCameraDrag(k.cameraDrag);
        Press(Middle(k.shot));
        DragTo(Middle(k.shot) + CqvPoint(5, 0));
        EXPECT_FALSE(CqvDragManager::GetInstance().IsDragging());
        Release(Middle(k.shot) + CqvPoint(5, 0));
        // Pick and selection happen all the same.
        EXPECT_EQ(Picked(), Picks{Id(k.shot)});
        EXPECT_EQ(Selected(), Picks{Id(k.shot)});
    }
}

// Both the kind and the payload decide. The shot has the right kind but isn't a camera, and the
// unmarked object holds a camera but was given no kind; each is refused for that one reason.
TEST_F(ShotStripToolTest, ACameraIsAcceptedAsADropAndChangesNothing) {
    strip->SetPickedShots({Id(2)});
    CtkDragObject camera, other, unmarked;
    camera.SetKind(4);
    // Cast to CqvElement before it becomes an untyped pointer, because the receiver casts back to
    // that same type.
    camera.SetPayload(static_cast<CqvElement*>(cameras[0]));
    CqvShot* shot = Database()->GetShot(Id(0));
    other.SetKind(4);
    other.SetPayload(static_cast<CqvElement*>(shot));
    unmarked.SetPayload(static_cast<CqvElement*>(cameras[0]));
    const CqvToolEvent at(strip.get(), 0, Middle(0));
    CqvDragEvent withCamera(&at, &camera), withShot(&at, &other), withUnmarked(&at, &unmarked);
    EXPECT_TRUE(strip->CanAcceptDrop(withCamera));
    EXPECT_FALSE(strip->CanAcceptDrop(withShot));
    EXPECT_FALSE(strip->CanAcceptDrop(withUnmarked));
    strip->AcceptDrop(withCamera);
    EXPECT_EQ(Picked(), Picks{Id(2)});
    EXPECT_NE(strip->GetThumbnail(Id(0)), nullptr);
}

// The calls must come in this order, with the redraw last so that it shows the new camera. The
// refused rows each break one condition and leave the others met.
TEST_F(ShotStripToolTest, ADoubleClickMakesTheActiveViewLookThroughTheShotLocked) {
    strip->SetCameraDrag(true);
    DoubleClick(Middle(1));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"LookThrough", "LockView", "Redraw"}));
    EXPECT_EQ(view.lookedThrough, cameras[1]);
    EXPECT_TRUE(view.locked);

    const struct {
        const char* name;
        int mode;
        bool cameraDrag;
        CqvPoint at;
    } refused[] = {
        {"camera drag off", 1, false, Middle(0)},
        {"multiple mode", 2, true, Middle(0)},
        {"a shot without camera", 1, true, Middle(2)},
        {"beside the cells", 1, true, CqvPoint(320, 300)},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.name);
        // The list still holds the three calls of the successful double click, so it has to be
        // emptied before each refusal.
        view.calls.clear();
        strip->SetSelectionMode(k.mode);
        strip->SetCameraDrag(k.cameraDrag);
        DoubleClick(k.at);
        EXPECT_TRUE(view.calls.empty());
        // A double click on a shot with camera drag on may leave a drag behind; ending it keeps
        // one row from disturbing the next.
        CqvDragManager::GetInstance().EndDrag();
    }

    // Without an active view nothing happens either.
    host.view = nullptr;
    strip->SetSelectionMode(1);
    strip->SetCameraDrag(true);
    DoubleClick(Middle(0));
    CqvDragManager::GetInstance().EndDrag();
    // Shot a has cameras[0]. Finding cameras[1] still in place shows that the double click on a
    // didn't reach the view.
    EXPECT_EQ(view.lookedThrough, cameras[1]);
}

TEST_F(ShotStripToolTest, ALoadFailureRemovesTheThumbnailsOfItsShots) {
    CtfkLoadAbortedNotifier aborted;
    aborted.AddCode(Id(1));
    aborted.AddCode(Id(2) + 100); // never shown
    CqvPublisher::Publish(aborted);
    EXPECT_NE(strip->GetThumbnail(Id(0)), nullptr);
    EXPECT_EQ(strip->GetThumbnail(Id(1)), nullptr);
    EXPECT_NE(strip->GetThumbnail(Id(2)), nullptr);
    // The right edge of c, 224 + 100. The removed cell leaves a gap and the others keep their
    // places.
    EXPECT_EQ(strip->GetExtentWidth(), 324);
}

// A fourth cell in the first row would end at 432, past the width of 330, so the new one starts
// the second row at y = 8 + 100 + 8 = 116.
TEST_F(ShotStripToolTest, ANewShotIsShownAndTheStripLaidOutAgain) {
    const std::int32_t added = AddShot("d", 480, 640, kGrey);
    CqvShotNotifier notifier(0, added);
    CqvPublisher::Publish(notifier);
    ASSERT_NE(strip->GetThumbnail(added), nullptr);
    EXPECT_EQ(RectOf(added), (Box{8, 116, 108, 216}));
}

// The thumbnail is loaded again, but its cell stays in second place and its image is again 86
// wide.
TEST_F(ShotStripToolTest, ANewFrameOfAShotKeepsTheStripsSizes) {
    CqvShotNotifier notifier(4, Id(1));
    CqvPublisher::Publish(notifier);
    EXPECT_EQ(strip->GetCellSize(), 100);
    ASSERT_NE(strip->GetThumbnail(Id(1)), nullptr);
    ASSERT_NE(strip->GetThumbnail(Id(1))->GetImage(), nullptr);
    EXPECT_EQ(strip->GetThumbnail(Id(1))->GetImage()->GetWidth(), 86);
    EXPECT_EQ(RectOf(Id(1)), (Box{116, 8, 216, 108}));
}

// The view is made after a and c are calibrated and before anything else is, which is the order
// the test depends on. Cell places close up over shots left out: c stands at 116, where b would
// have been.
TEST_F(ShotStripToolTest, TheCalibratedStripListsTheShotsCalibratedWhenItWasMade) {
    for (std::int32_t id : {Id(0), Id(2)}) {
        CqvShot* shot = Database()->GetShot(id);
        shot->CreateCameraFrames();
        ASSERT_TRUE(shot->GetCamera().SetCalibrated(true, 0));
    }
    auto& calibrated = Make<Ctf2DCalibratedShotsView>(330, 400);
    calibrated.ShowTextureShots();
    EXPECT_NE(calibrated.GetThumbnail(Id(0)), nullptr);
    EXPECT_EQ(calibrated.GetThumbnail(Id(1)), nullptr);
    EXPECT_NE(calibrated.GetThumbnail(Id(2)), nullptr);
    EXPECT_EQ(calibrated.GetShot(Id(1)), nullptr);
    EXPECT_EQ(RectOf(Id(2)), (Box{116, 8, 216, 108}));

    // A calibrated shot added later stays out, as does a shot calibrated later.
    const std::int32_t added = AddShot("d", 640, 480, kGrey);
    CqvShot* shot = Database()->GetShot(added);
    shot->CreateCameraFrames();
    shot->GetCamera().SetCalibrated(true, 0);
    Database()->GetShot(Id(1))->CreateCameraFrames();
    Database()->GetShot(Id(1))->GetCamera().SetCalibrated(true, 0);
    // One notification names both the new shot and the one calibrated late, so the view is told of
    // each and still has to ignore them.
    CqvShotNotifier notifier(0, added);
    notifier.AddId(Id(1));
    CqvPublisher::Publish(notifier);
    EXPECT_EQ(calibrated.GetThumbnail(added), nullptr);
    EXPECT_EQ(calibrated.GetThumbnail(Id(1)), nullptr);
    // Picking everything reaches a and c only, so the shots kept out can't come in through the
    // picks either.
    calibrated.PickAll();
    EXPECT_EQ(Picked(), (Picks{Id(0), Id(2)}));
}

} // namespace
