#include "ToolkitTestSupport.h"

#include "toolkit/core/CqvToolController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A controller with default tool D, activated tool A (and B, registered),
// secondary tool S and manipulator M, in a pane; every tool logs into one list.
struct Rig {
    Rig() : pane(&controller, RECT{0, 0, 100, 100}) {
        for (RecordingTool* t : {D, A, B, S, M})
            t->detailed = false;
        controller.SetDefaultTool(D);
        controller.AddTool(A);
        controller.AddTool(B);
        controller.AddSecondaryTool(S);
        controller.AddManipulator(M);
        controller.ActivateToolByClass("A");
        log.clear();
    }
    void Press(WPARAM keys = MK_LBUTTON) { pane.Send(WM_LBUTTONDOWN, keys, 5, 5); }
    void Release() { pane.Send(WM_LBUTTONUP, 0, 5, 5); }
    void KeyDown(WPARAM vk) { pane.wnd.SendMessage(WM_KEYDOWN, vk, 0); }
    void KeyUp(WPARAM vk) { pane.wnd.SendMessage(WM_KEYUP, vk, 0); }
    // The calls that carry an interaction, without the cursor queries.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const std::string& line : log)
            if (line.find("GetCursor") == std::string::npos &&
                line.find("PrepareButtonDown") == std::string::npos)
                calls.push_back(line);
        return calls;
    }

    WindowLayerScope scope;
    std::vector<std::string> log;
    RecordingTool* D = new RecordingTool("D", &log);
    RecordingTool* A = new RecordingTool("A", &log);
    RecordingTool* B = new RecordingTool("B", &log);
    RecordingTool* S = new RecordingTool("S", &log);
    RecordingTool* M = new RecordingTool("M", &log);
    CqvToolController controller;
    TestPane pane;
};

struct ScriptCase {
    const char* name;
    std::function<void(Rig&)> script;
    std::vector<std::string> calls;
};

TEST(ToolController, EventScripts) {
    const std::vector<ScriptCase> cases = {
        {"a: a picked manipulator comes first",
         [](Rig& r) {
             r.M->acceptAll = true;
             r.A->acceptAll = true;
             r.Press();
             r.Release();
         },
         {"M OnButtonDown", "M OnButtonUp"}},
        {"b: an accepting secondary tool keeps the manipulator out, the active tool still wins",
         [](Rig& r) {
             r.M->acceptAll = r.S->acceptAll = r.A->acceptAll = true;
             r.Press();
             EXPECT_EQ(r.controller.GetPickedManipulator(), nullptr);
             EXPECT_EQ(r.controller.GetPickedSecondary(), r.S);
             r.Release();
         },
         {"A OnButtonDown", "A OnButtonUp"}},
        {"c: the picked secondary tool when the active tool refuses",
         [](Rig& r) {
             r.S->acceptAll = true;
             r.Press();
             r.Release();
         },
         {"S OnButtonDown", "S OnButtonUp"}},
        {"d: the default tool when it accepts, then the active tool again",
         [](Rig& r) {
             r.D->acceptAll = true;
             r.Press();
             r.Release();
             EXPECT_EQ(r.controller.GetTarget(), r.A);
             EXPECT_EQ(r.controller.GetState(), CqvToolController::kIdle);
         },
         {"D OnButtonDown", "D OnButtonUp"}},
        {"e: the active tool even when it refuses",
         [](Rig& r) {
             r.Press();
             r.Release();
         },
         {"A OnButtonDown", "A OnButtonUp"}},
        {"no target: only a refusing default tool",
         [](Rig& r) {
             r.controller.DeactivateActiveTool();
             r.log.clear();
             r.Press();
             EXPECT_EQ(r.controller.GetTarget(), nullptr);
             EXPECT_EQ(r.controller.GetState(), CqvToolController::kIdle);
             r.Release();
         },
         {}},
        {"lock 6 holds across releases until unlocked",
         [](Rig& r) {
             r.A->acceptAll = true;
             EXPECT_TRUE(r.controller.LockTarget("S"));
             r.Press();
             r.Release();
             r.Press();
             r.Release();
             EXPECT_EQ(r.controller.GetState(), CqvToolController::kLocked);
             EXPECT_FALSE(r.controller.UnlockTargetOnce());
             EXPECT_TRUE(r.controller.UnlockTarget());
             r.Press();
             r.Release();
         },
         {"S OnButtonDown", "S OnButtonUp", "S OnButtonDown", "S OnButtonUp", "A OnButtonDown",
          "A OnButtonUp"}},
        {"lock 7 ends with the interaction",
         [](Rig& r) {
             r.A->acceptAll = true;
             EXPECT_TRUE(r.controller.LockTargetOnce("M"));
             r.Press();
             r.Release();
             EXPECT_EQ(r.controller.GetState(), CqvToolController::kIdle);
             r.Press();
             r.Release();
         },
         {"M OnButtonDown", "M OnButtonUp", "A OnButtonDown", "A OnButtonUp"}},
        {"a locked target ignores drags without the left button",
         [](Rig& r) {
             r.controller.LockTarget("S");
             CpfInputState::GetInstance().SetKeyDown(VK_CONTROL, true);
             r.pane.Send(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, 5, 5);
             r.pane.Send(WM_MOUSEMOVE, MK_RBUTTON | MK_CONTROL, 9, 9);
             r.pane.Send(WM_RBUTTONUP, MK_CONTROL, 9, 9);
             r.controller.UnlockTarget();
         },
         {"S OnButtonDown", "S OnButtonUp"}},
        {"the held key: another key's release is ignored",
         [](Rig& r) {
             r.KeyDown('A');
             EXPECT_EQ(r.controller.GetState(), CqvToolController::kKeyDown);
             r.pane.wnd.SendMessage(WM_KEYDOWN, 'B', KF_REPEAT_BIT);
             r.pane.wnd.SendMessage(WM_KEYDOWN, 'A', KF_REPEAT_BIT);
             r.KeyUp('B');
             r.KeyUp('A');
             EXPECT_EQ(r.controller.GetHeldKey(), 0);
         },
         {"A OnKeyDown", "A OnKeyRepeat", "A OnKeyUp"}},
        {"a press during a key held by a secondary tool stays with it",
         [](Rig& r) {
             r.S->acceptAll = true;
             r.KeyDown('K');
             r.Press();
             r.Release();
         },
         {"S OnKeyDown", "S OnButtonDown", "S OnButtonUp"}},
        {"a veto keeps the active tool",
         [](Rig& r) {
             r.A->canDeactivate = false;
             EXPECT_FALSE(r.controller.ActivateToolByClass("B"));
             EXPECT_FALSE(r.controller.ActivateToolByClass("Nobody"));
             EXPECT_EQ(r.controller.GetActiveTool(), r.A);
             r.A->canDeactivate = true;
             EXPECT_TRUE(r.controller.ActivateToolByClass("B"));
         },
         {"A Deactivate", "B Activate"}},
        {"an unregistered class deactivates the active tool and answers false",
         [](Rig& r) {
             EXPECT_FALSE(r.controller.ActivateToolByClass("Nobody"));
             EXPECT_EQ(r.controller.GetActiveTool(), nullptr);
             EXPECT_EQ(r.controller.GetTarget(), r.D);
         },
         {"A Deactivate"}},
        {"wheel goes to the chosen target and ends at once",
         [](Rig& r) {
             r.S->acceptAll = true;
             r.pane.wnd.SendMessage(WM_MOUSEWHEEL, pfMakeWheelParam(120, 0), pfMakePointParam(5, 5));
             EXPECT_EQ(r.controller.GetTarget(), r.A);
         },
         {"S OnMouseWheel"}},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.script(rig);
        EXPECT_EQ(rig.Calls(), c.calls);
    }
}

TEST(ToolController, Registries) {
    std::vector<std::string> log;
    CqvToolController controller;
    auto* first = new RecordingTool("T", &log);
    RecordingTool second("T", &log);
    EXPECT_TRUE(controller.AddTool(first));
    EXPECT_FALSE(controller.AddTool(&second));
    EXPECT_EQ(controller.FindTool("T"), first);
    EXPECT_EQ(first->GetController(), &controller);
    EXPECT_EQ(second.GetController(), nullptr);
    EXPECT_TRUE(controller.IsToolRegistered(first));
    EXPECT_FALSE(controller.IsToolRegistered(&second));
    // Walks go in byte order of the class names.
    controller.AddSecondaryTool(new RecordingTool("b", &log));
    controller.AddSecondaryTool(new RecordingTool("B", &log));
    controller.AddSecondaryTool(new RecordingTool("a", &log));
    std::string order;
    for (const auto& entry : controller.GetSecondaryTools())
        order += entry.first;
    EXPECT_EQ(order, "Bab");
    const CqvToolEvent event(nullptr, CqvToolEvent::kLeft, CqvPoint());
    for (const char* name : {"a", "b", "B"})
        static_cast<RecordingTool*>(controller.FindTool(name))->acceptAll = true;
    EXPECT_STREQ(controller.PickSecondaryTool(event)->GetClassName(), "B");
    EXPECT_FALSE(controller.IsSecondaryChoiceUnique(event));
    EXPECT_TRUE(controller.ActivateToolByClass("T"));
    EXPECT_TRUE(controller.RemoveTool("T"));
    EXPECT_EQ(controller.GetActiveTool(), nullptr);
    EXPECT_FALSE(controller.RemoveTool("T"));
    EXPECT_TRUE(controller.RemoveSecondaryTool("a"));
}

TEST(ToolController, CursorPreviewAsksTheToolALeftPressWouldReach) {
    Rig rig;
    rig.S->cursor = 10018;
    rig.S->AddBinding(1, CqvEventDescription(0x1u, 0u));
    rig.controller.SetCursorPreview(true);
    rig.controller.DeactivateActiveTool();
    const CqvToolEvent hover(&rig.pane, 0, CqvPoint(3, 3));
    EXPECT_EQ(rig.controller.GetCursor(hover), 10018);
    EXPECT_EQ(rig.controller.GetTarget(), rig.D);
    rig.controller.SetCursorPreview(false);
    EXPECT_EQ(rig.controller.GetCursor(hover), -1);
}

TEST(ToolController, DrawnInPane) {
    Rig rig;
    TestPane other(nullptr, RECT{200, 0, 300, 100});
    rig.Press();
    EXPECT_EQ(rig.controller.GetToolDrawnInPane(&rig.pane), rig.A);
    EXPECT_EQ(rig.controller.GetToolDrawnInPane(&other), nullptr);
    rig.A->SetDrawsInAllPanes(true);
    EXPECT_EQ(rig.controller.GetToolDrawnInPane(&other), rig.A);
    rig.Release();
}

} // namespace
