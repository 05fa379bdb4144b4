// The enable, check and radio state of every registered command in fixture
// scenes, against a table written from the rules of the commands: "-" is the
// data server's decision, E/D enabled or disabled, c a check, r a radio mark.
// The workflow notice of each state is checked too.
#include "PanelTestSupport.h"

#include "app/kernels/CtfWorkFlowCtrlNotifier.h"
#include "kernel/data/CqvSubscriber.h"
#include "toolkit/toolbars/CtkControlBar.h"
#include "toolkit/toolbars/CtkWndBar.h"

#include <array>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using namespace paneltest;

namespace {

// The number of fixture states. It fixes the tokens in each row, the names below and the expected
// workflow notices, so a new state needs an entry in all of them and a case in Build.
constexpr int kStates = 10;
const char* const kStateNames[kStates] = {"empty",    "one mesh",   "two meshes", "world space", "photo",
                                          "panorama", "calibrated", "shot view",  "texture",     "no view"};

// Keeps the latest workflow notice as three characters: s for shots, m for a model, c for a
// calibrated shot, each replaced by "-" when absent. Shots and a model without calibration read
// "sm-".
class WorkflowWatch : public CqvSubscriber {
public:
    WorkflowWatch() { Subscribe(CtfWorkFlowCtrlNotifier::kClassId, CtfWorkFlowCtrlNotifier::kSubId); }
    void Notify(CqvNotifier& notifier) override {
        // Notices of other types give a null pointer here and leave the record untouched.
        if (auto* flow = dynamic_cast<CtfWorkFlowCtrlNotifier*>(&notifier)) {
            last = std::string(flow->HasShots() ? "s" : "-") + (flow->HasModel() ? "m" : "-") +
                   (flow->HasCalibratedShot() ? "c" : "-");
            ++count;
        }
    }
    std::string last;
    int count = 0;
};

// Commands that share one line of expectations. Should one of them come to behave differently in a
// single state, it needs a row of its own.
struct Row {
    std::vector<int> commands;
    const char* states; // one token per state, separated by blanks
};

// Columns: empty, one mesh, two meshes, world space, photo, panorama,
// calibrated, shot view, texture, no view.
const Row kRows[] = {
    {{32777, 32788, 32820}, "D D D D D E E E D -"},
    {{32789}, "D D E D D D D D D -"},
    {{32802, 32803, 32805, 32891, 32892, 32893, 32894, 32914, 32938, 32939, 32940}, "D E E D D D E D D -"},
    {{32806, 32807, 32843, 32895}, "D D E D D D D D D -"},
    {{32831, 32832, 32833, 32834}, "D D E D D D D D D -"},
    {{32878}, "Dr Dr Er Dr Dr Dr Dr Dr Dr -"},
    {{32879, 32880}, "D D E D D D D D D -"},
    {{32809}, "D D D D D D D D E -"},
    {{32812, 32846, 10230, 32847, 32882, 32890, 32932, 32933, 32971, 32985, 32909, 32910, 32911, 32912,
      32984},
     "E E E E E E E E E -"},
    {{32813}, "D D D D D D D D D -"},
    {{32814, 1121, 32816, 32955, 32958}, "D D D D D D D D E -"},
    {{32817}, "D D D D D D D D E -"},
    {{32815, 1122}, "D D D D D D D D D -"},
    {{32818}, "D D E D D D D D D -"},
    {{32822}, "D E E D D D D D E -"},
    {{32823, 32915, 32916, 32937, 32957}, "D E E D E E E D E -"},
    {{32835}, "D D D D D D D Dc D -"},
    {{32881}, "D D D D D D D D D -"},
    {{32836, 32907, 32908}, "D D D D D D D E D -"},
    {{32837, 32838}, "D E E D E E E D D -"},
    {{32839}, "D E E E E E E D D -"},
    {{32854}, "D E E E E E E E D -"},
    {{32953, 32967}, "D E E E E E E E D -"},
    {{32871}, "D D D D D D E E D -"},
    {{32913}, "E E E E E E E E E -"},
    {{32948, 32975}, "D D D D E E E D D -"},
    {{32981}, "D D D D D E E D D -"},
    {{32976}, "D E E D D D E D D -"},
    {{32978}, "D D E D D D D D D -"},
    {{32968}, "D D D D D D D D D -"},
    // Tools of the modeling step by value: 0, 8, 9 and 15 to 21; 1 to 5; 6,
    // 7 and 10; 11; 13 and 14.
    {{10255, 10265, 10263, 32888, 32917, 32918, 32973, 32972, 32963}, "D D D D D - - - D -"},
    {{10256, 10257, 10258, 10267, 10259}, "D D D D D - - - D -"},
    {{10261, 10260, 10264}, "D D D D D - - - D -"},
    {{10262}, "D D D D D - - D D -"},
    {{10273, 10274}, "D D D D D - - - D -"},
    // Primitives 0 to 4, then the imported object.
    {{10268, 10269, 10270, 10271, 10272}, "D D D D D - - - D -"},
    {{10282}, "D D D D D E E E D -"},
    // Tools of the calibration step.
    {{10241, 10240, 10245, 32977, 32855}, "D D D D - - - - D -"},
    // Texturing: 0 and 1 as the primitives, 2 extract, 3 colour.
    {{10280, 10281}, "D D D D D - - - D -"},
    {{32776}, "D D D D D D E D D -"},
    {{32808}, "D E E D D D E D D -"},
    // Bookmarks.
    {{32924, 32919, 32921, 32922, 32923, 32925, 32926, 32927, 32928, 32929,
      32896, 32930, 32931, 32899, 32900, 32901, 32902, 32903, 32904, 32905},
     "E E E E E E E E E -"},
    // Selection kinds, Esc, undo, redo, hide and the other data commands.
    {{10250, 10251, 10252, 10253, 32962, 10254, 32876, 57643, 57644, 32821, 32951}, "- - - - - - - - - -"},
};

// The panel commands: their check follows their bar, tested on their own.
const std::set<int> kPanelCommands = {32787, 32883, 32886, 32887, 32966, 32934};

// Splits at any run of blanks, so the columns of a row may be spaced freely.
std::vector<std::string> Tokens(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;)
        tokens.push_back(t);
    return tokens;
}

// Prepares the numbered states. Build only adds to what is there, so Reset has to run before it
// each time.
class CommandStatesTest : public PanelTest {
protected:
    // Back to an empty, unchanged document in a free, active view 1.
    void Reset() {
        Db().SetModified(false);
        ASSERT_TRUE(app->OnFileNew());
        CtfView* first = Frame().Get3DView(0);
        // Undoes what states leave in the view itself: the camera that state 7 looks through, and
        // below it the missing current pane of state 9.
        first->LookThrough(nullptr);
        Frame().GetSplitter()->SetCurrentPane(first);
        // The rows expect the radio mark on 32878 and never on 32879 or 32880, so the alignment
        // has to be put back to 0 as well.
        Handler().AlignManipulators(0);
    }
    // Each mesh gets one selected face and one selected edge.
    static void SelectParts(CsgMesh* mesh) {
        // Selects parts inside the mesh, apart from the selection of the mesh as an object. Only
        // state 2 does this, and commands such as 32831 are expected to be enabled there alone.
        CqvTopoMesh& topo = mesh->GetTopoMesh();
        topo.SetSelected(topo.GetFace(0), true);
        topo.SetSelected(topo.GetEdge(0), true);
    }
    // The state is an index into kStateNames and into the tokens of each row, so the order of the
    // cases must match both.
    void Build(int state) {
        switch (state) {
        case 0:
            break;
        case 1:
            Db().Select(Cube()->GetId());
            break;
        case 2: {
            CsgMesh* a = Cube();
            CsgMesh* b = Cube();
            SelectParts(a);
            SelectParts(b);
            Db().Select(a->GetId());
            Db().AddToSelection(b->GetId());
            break;
        }
        case 3: {
            // The cube stays unselected. That separates commands that need a mesh in the scene,
            // like 32839 (E), from those that need it selected, like 32837 (D).
            Cube();
            auto* space = new CsgWorldSpace;
            Insert(space);
            Db().Select(space->GetId());
            break;
        }
        case 4:
            Shot(false);
            Cube();
            Db().Select(Locator()->GetId());
            break;
        case 5:
            // Made with false like the photo's shot, yet this state expects "smc" where the photo
            // expects "sm-": a cube shot counts as calibrated here.
            Shot(false, CqvShot::kCube);
            Cube();
            Db().Select(Locator()->GetId());
            break;
        case 6: {
            Shot(true);
            CsgMesh* mesh = Cube();
            Db().Select(Locator()->GetId());
            // Locator and mesh are selected together, so commands for either kind are expected to
            // be enabled, 32975 as well as 32802.
            Db().AddToSelection(mesh->GetId());
            break;
        }
        case 7: {
            Shot(true);
            Cube();
            auto* camera = new CsgCamera;
            camera->SetLocked(true);
            camera->SetPositioned(false);
            Insert(camera);
            // The view must look through the camera before it is locked. This is the one state
            // where 32835 is expected as "Dc", disabled but checked.
            ActiveView()->LookThrough(camera);
            ASSERT_TRUE(ActiveView()->LockView());
            break;
        }
        case 8:
            Db().Select(TexturedMaterial()->GetId());
            break;
        case 9:
            Shot(true);
            Db().Select(Cube()->GetId());
            // With no current pane every row expects "-", although a shot and a selected cube are
            // there, and no workflow notice is expected either.
            Frame().GetSplitter()->SetCurrentPane(nullptr);
            break;
        default:
            break;
        }
    }
};

TEST_F(CommandStatesTest, EveryRegisteredCommandFollowsTheRulesInEachState) {
    ASSERT_TRUE(Start());
    MarkDefaults();
    // Every registered command is in the table once.
    std::map<int, std::vector<std::string>> expected;
    for (const Row& row : kRows) {
        const std::vector<std::string> tokens = Tokens(row.states);
        ASSERT_EQ(tokens.size(), static_cast<std::size_t>(kStates)) << row.commands.front();
        // emplace refuses an id that is already present, so a command listed in two rows is
        // reported instead of the second row being lost.
        for (int id : row.commands)
            EXPECT_TRUE(expected.emplace(id, tokens).second) << id << " twice";
    }
    // The opposite direction: a newly registered command without a row fails here, unless it is
    // one of the panel commands.
    for (const CtfCommandHandler::CommandRow& row : CtfCommandHandler::CommandTable()) {
        if (kPanelCommands.count(row.command) == 0) {
            EXPECT_EQ(expected.count(row.command), 1u) << row.command << " has no row";
        }
    }

    WorkflowWatch watch;
    const std::array<const char*, kStates> kWorkflow = {"---", "-m-", "-m-", "-m-", "sm-",
                                                        "smc", "smc", "smc", "---", ""};
    for (int state = 0; state < kStates; ++state) {
        Reset();
        Build(state);
        // Cleared after Build, so only a notice sent while the states are queried below can count.
        watch.last.clear();
        // Gathers all mismatches of a state into one message, for instance " 32789:E(want D)", so
        // a single run shows everything that is off.
        std::ostringstream wrong;
        for (const auto& [id, tokens] : expected) {
            const std::string got = StateOf(id);
            if (got != tokens[static_cast<std::size_t>(state)])
                wrong << " " << id << ":" << got << "(want " << tokens[static_cast<std::size_t>(state)]
                      << ")";
        }
        EXPECT_EQ(wrong.str(), "") << kStateNames[state];
        EXPECT_EQ(watch.last, kWorkflow[static_cast<std::size_t>(state)]) << kStateNames[state];
    }
}

// Checks that the mark follows the bar both when the bar is shown or hidden directly and when the
// command itself toggles it.
TEST_F(CommandStatesTest, PanelCommandsAreCheckedWhileTheirBarShows) {
    ASSERT_TRUE(Start());
    MarkDefaults();
    Reset();
    // No such bar: enabled and unchecked.
    EXPECT_EQ(StateOf(32966), "E");
    // The workflow bar's mark follows its window.
    ASSERT_NE(Frame().GetWorkflowBar(), nullptr);
    EXPECT_EQ(StateOf(32934), "Ec");
    Frame().GetWorkflowBar()->ShowWidget(false);
    EXPECT_EQ(StateOf(32934), "E");
    Frame().GetWorkflowBar()->ShowWidget(true);
    EXPECT_EQ(StateOf(32934), "Ec");
    ASSERT_NE(Frame().GetAssistantBar(), nullptr);
    ASSERT_NE(Frame().GetDisplayBar(), nullptr);
    struct Case {
        int command;
        // A function rather than a pointer, so the bar is asked for afresh at each check.
        std::function<QWidget*()> bar;
    };
    const Case cases[] = {{32886, [this] { return static_cast<QWidget*>(Frame().GetAssistantBar()); }},
                          {32887, [this] { return static_cast<QWidget*>(Frame().GetDisplayBar()); }}};
    for (const Case& c : cases) {
        // The starting visibility is read, not assumed. For a bar that shows, the marks run "Ec",
        // then "E" after the first command; for a hidden one, the other way round.
        const bool shown = !c.bar()->isHidden();
        EXPECT_EQ(StateOf(c.command), shown ? "Ec" : "E") << c.command;
        // The command toggles its bar, and the mark follows.
        EXPECT_TRUE(Frame().OnCmdMsg(static_cast<UINT>(c.command)));
        EXPECT_EQ(!c.bar()->isHidden(), !shown) << c.command;
        EXPECT_EQ(StateOf(c.command), shown ? "E" : "Ec") << c.command;
        // The second toggle must restore the starting visibility, which also leaves the frame
        // unchanged for the next case.
        EXPECT_TRUE(Frame().OnCmdMsg(static_cast<UINT>(c.command)));
        EXPECT_EQ(!c.bar()->isHidden(), shown) << c.command;
    }
}

} // namespace
