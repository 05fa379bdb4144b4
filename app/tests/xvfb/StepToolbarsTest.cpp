// The buttons of the step toolbars and the standard toolbar, each against
// its command, its picture in the three looks (probed on the screen against
// the resource strips) and its tool tip; and the tool choices of the step
// toolbars.
#include "WorkflowBarSupport.h"

#include "foundation/text/CqvMessageServer.h"
#include "kernel/data/CqvDataServer.h"
#include "platform/win/CpfResourceTable.h"
#include "toolkit/dialogs/CbnImageBrowser.h"
#include "toolkit/widgets/CgdBitmapButton.h"
#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/drawing/CqvBitmapInfo.h"
#include "toolkit/core/CqvLabel.h"
#include "tools/markers/CtfRulerTool.h"
#include "tools/core/CtfTool.h"

#include <QFileDialog>

#include <algorithm>

#include <cstring>
#include <functional>

#include <map>
#include <vector>

using namespace workflowtest;

namespace {

// Compares the toolbars with tables in two ways: what a button is, and what a choice of tool does.
// The first test walks kBars beside the children of the real bars, checks commands, strips and
// texts, then looks for the strip's image in a screen grab through ImageOf, Match and BestImage.
// The ToolChoiceTest tests call SelectTool after Reset has put manipulator, tool, scene mode and
// kernel kind into known states, and compare the states afterwards. NoticeRecorder sits between
// data server and widget server meanwhile, so that change notices can be checked as well.
constexpr int kSeparator = -1;
// Which strips a button's pictures come from.
enum Strips { kPhoto, kCalib, kModel, kTexture, kExport, kStandard };
// The standard strips are the default case. Separator rows carry kStandard too, but the test skips
// them before it asks for strips.
const CtfToolbarStrips& StripsOf(Strips s) {
    switch (s) {
    case kPhoto:
        return CtfToolBarGenericCtrl::kPhotographingStrips;
    case kCalib:
        return CtfToolBarGenericCtrl::kCalibratingStrips;
    case kModel:
        return CtfToolBarGenericCtrl::kModellingStrips;
    case kTexture:
        return CtfToolBarGenericCtrl::kTexturingStrips;
    case kExport:
        return CtfToolBarGenericCtrl::kExportingStrips;
    default:
        return CtfToolBarGenericCtrl::kStandardStrips;
    }
}

// One expected child of a bar. The image is counted in steps of 24 pixels along the strip, so
// image 3 begins at column 72.
struct Button {
    int command; // kSeparator for a separator
    Strips strips;
    int image;
    const char* tip;
    const char* status;
};

// Just the command of a separator row is looked at; the other fields fill the row.
const Button kSep{kSeparator, kStandard, 0, "", ""};

// The index is the bar number that BarOf takes: 0 is the standard toolbar, 1 to 6 are the steps.
// Rows stand in the order of the bar's children, so a button moved in the program must move here
// too. A command may occur in two bars with other pictures and texts, as 57603 does in the first
// and the last, and the modelling bar takes two pictures from the calibrating strips.
const std::vector<Button> kBars[7] = {
    // The standard toolbar.
    {{57600, kStandard, 0, "New", "Create a new document"},
     {57601, kStandard, 1, "Open", "Open an existing document"},
     {57603, kStandard, 2, "Save", "Save the active document"},
     {57643, kStandard, 5, "Undo", "Undo the last action"},
     {57644, kStandard, 6, "Redo", "Redo the previously undone action"}},
    {{32890, kPhoto, 3, "Add images to the project", ""},
     kSep,
     {10230, kPhoto, 2, "Take quality photographs", ""}},
    {{10241, kCalib, 1, "Select Marker(s)", ""},
     {10240, kCalib, 0, "Place Marker", ""},
     {10245, kCalib, 5, "Place Corner", ""},
     {32977, kCalib, 2, "Move Marker", ""},
     kSep,
     {32855, kCalib, 3, "Calibrate", ""},
     kSep,
     {32973, kCalib, 7, "Define WorldSpace", ""},
     {32972, kCalib, 6, "Define Reference distance", ""}},
    {{32963, kModel, 5, "Select and Edit Rulers", ""},
     {32918, kModel, 23, "Add Distance Ruler", ""},
     {32917, kModel, 24, "Add Angle Ruler", ""}},
    {{10255, kModel, 5, "Select", ""},
     kSep,
     {10256, kModel, 6, "Move", ""},
     {10257, kModel, 7, "Rotate", ""},
     {10258, kModel, 8, "Scale", ""},
     {10267, kModel, 17, "Pin", ""},
     {10259, kModel, 9, "Snap", ""},
     kSep,
     {10273, kCalib, 0, "Place Marker", ""},
     {10274, kCalib, 2, "Move Marker", ""},
     kSep,
     {32888, kModel, 25, "Add primitive", ""},
     {10265, kModel, 15, "Create face", ""},
     {10261, kModel, 11, "Split face", ""},
     {10260, kModel, 10, "Extrude face", ""},
     {32976, kModel, 26, "Integrate Objects", ""}},
    {{10280, kTexture, 0, "Select objects", ""},
     {10281, kTexture, 1, "Select faces", ""},
     kSep,
     {32776, kTexture, 2, "Extract texture", ""},
     {32808, kTexture, 3, "Assign color", ""},
     {32978, kTexture, 5, "Assign image", ""},
     {32968, kTexture, 6, "Assign texture", ""},
     {32955, kTexture, 7, "Edit material uvs", ""}},
    {{57603, kExport, 0, "Save", ""},
     {32854, kExport, 1, "Export", ""},
     {32967, kExport, 2, "Create QTVR Movie", ""},
     {32953, kExport, 3, "Create Snapshot", ""}},
};

// The strip's image of that index as the look composes it: the picture where
// the mask is white; elsewhere null (the bar's ground shows).
struct Probe {
    // Positions count from the corner of the single image, not of the strip, so that Match can
    // shift them over a grab.
    std::vector<std::pair<QPoint, QColor>> pixels;
};
// A strip or mask that is not found gives an empty probe, which Match rates 0.0, so a missing
// resource fails the test instead of passing unseen.
Probe ImageOf(int stripId, int maskId, int index) {
    Probe probe;
    const CpfResourceBitmap* strip = CpfResourceTable::FindBitmap(stripId);
    const CpfResourceBitmap* mask = CpfResourceTable::FindBitmap(maskId);
    if (strip == nullptr || mask == nullptr)
        return probe;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Rows follow one another without padding, three bytes a pixel. In a strip 240 wide,
            // image 2 at x = 5, y = 1 is at (240 + 48 + 5) * 3 = 879. The mask is read at the same
            // place, which needs a mask as wide as its strip.
            const std::size_t at = (static_cast<std::size_t>(y) * strip->width + index * 24 + x) * 3;
            // Places beyond the data of either bitmap are passed over. The first byte of the
            // mask's pixel decides for the whole pixel, with 128 and above taken as white.
            if (at + 2 >= mask->bgr.size() || at + 2 >= strip->bgr.size() || mask->bgr[at] < 128)
                continue;
            // The bytes are stored blue, green, red, so they are turned round for QColor.
            probe.pixels.emplace_back(QPoint(x, y),
                                      QColor(strip->bgr[at + 2], strip->bgr[at + 1], strip->bgr[at]));
        }
    return probe;
}

// The share of the probe's pixels that the picture shows at the offset.
double Match(const QImage& image, const Probe& probe, QPoint offset) {
    // With so few pixels a match would mean little, since they could fit a plain ground by chance.
    // The limit also keeps the division below from a zero count.
    if (probe.pixels.size() < 20)
        return 0.0;
    int same = 0;
    for (const auto& [at, colour] : probe.pixels) {
        const QPoint p = at + offset;
        // A pixel that falls outside the picture is not counted as the same but stays in the
        // divisor, so an image partly cut off scores lower.
        if (!image.rect().contains(p))
            continue;
        const QColor c(image.pixel(p));
        // A channel may differ by up to 11: 100 against 111 still agrees, 100 against 112 does
        // not. All three must agree for the pixel to count.
        same += std::abs(c.red() - colour.red()) < 12 && std::abs(c.green() - colour.green()) < 12 &&
                std::abs(c.blue() - colour.blue()) < 12;
    }
    return static_cast<double>(same) / static_cast<double>(probe.pixels.size());
}

// The index of the strip whose image the picture shows best, and how well.
std::pair<int, double> BestImage(const QImage& image, int stripId, int maskId) {
    const CpfResourceBitmap* strip = CpfResourceTable::FindBitmap(stripId);
    std::pair<int, double> best{-1, 0.0};
    // A strip 240 wide holds 10 images. Without a strip the count is 0 and the answer stays {-1,
    // 0.0}, which equals no expected index.
    const int count = strip != nullptr ? strip->width / 24 : 0;
    for (int index = 0; index < count; ++index) {
        const Probe probe = ImageOf(stripId, maskId, index);
        // The place of the image within the button is not assumed: a grab of 28 x 28 leaves 5 x 5
        // = 25 offsets to try. A grab smaller than 24 in either direction leaves none.
        for (int dy = 0; dy <= image.height() - 24; ++dy)
            for (int dx = 0; dx <= image.width() - 24; ++dx) {
                const double m = Match(image, probe, QPoint(dx, dy));
                // Of equal scores the first stays, so two identical images in a strip would be
                // reported under the lower index.
                if (m > best.second)
                    best = {index, m};
            }
    }
    return best;
}

class StepToolbarsTest : public WorkflowBarTest {
protected:
    // Number 0 stands for the standard toolbar, which belongs to the workflow bar itself; other
    // numbers go unchanged to the tabs as step numbers.
    CgdToolBarCtrl* BarOf(int which) {
        if (which == 0)
            return Bar()->GetStandardToolbar();
        return Tabs()->GetStepToolbar(which);
    }
};

TEST_F(StepToolbarsTest, EveryButtonSendsItsCommandWithItsPicturesAndToolTip) {
    ASSERT_TRUE(Start());
    // The loop below visits the page of each step, also those that a new document would not offer
    // yet.
    EnableAllTabs();
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    for (int which = 0; which <= 6; ++which) {
        SCOPED_TRACE("bar " + std::to_string(which));
        // The page of the step shows, so its buttons draw.
        if (which > 0)
            Tabs()->SetCurrentTab(which);
        CgdToolBarCtrl* bar = BarOf(which);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetButtonSize().width, 28);
        EXPECT_EQ(bar->GetButtonSize().height, 28);
        ASSERT_NE(bar->GetChildren(), nullptr);
        // Copied into a vector so that a row of the table can be paired with a child by position.
        std::vector<CgdWidget*> children;
        for (const auto& [id, child] : *bar->GetChildren())
            children.push_back(child);
        // The lead-in of a step bar shifts the pairing by one: row 0 belongs to child 1 there, and
        // to child 0 on the standard toolbar.
        std::size_t first = 0;
        if (which > 0) {
            // The lead-in: a plain widget without a name, 6 x 10, first.
            ASSERT_FALSE(children.empty());
            EXPECT_STREQ(children[0]->GetClassName(), "CgdWidget");
            EXPECT_TRUE(children[0]->GetName().IsEmpty());
            EXPECT_EQ(children[0]->GetSize().width, 6);
            EXPECT_EQ(children[0]->GetSize().height, 10);
            EXPECT_EQ(bar->GetLayout()->GetMargin(), 5);
            EXPECT_EQ(bar->GetLayout()->GetHorizontalSpacing(), 1);
            first = 1;
        } else {
            ASSERT_FALSE(children.empty());
            EXPECT_STREQ(children[0]->GetClassName(), "CgdBitmapButton");
        }
        const std::vector<Button>& expected = kBars[which];
        // Fatal on purpose: the loop indexes the children by the table's rows and would run past
        // their end if the bar had fewer.
        ASSERT_EQ(children.size() - first, expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Button& want = expected[i];
            CgdWidget* child = children[first + i];
            SCOPED_TRACE("item " + std::to_string(i));
            if (want.command == kSeparator) {
                EXPECT_NE(dynamic_cast<CgdSeparator*>(child), nullptr);
                continue;
            }
            auto* button = dynamic_cast<CgdBitmapButton*>(child);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(bar->GetCommand(button->GetId()), want.command);
            EXPECT_TRUE(button->GetName().IsEmpty());
            EXPECT_EQ(button->GetSize().width, 28);
            const CtfToolbarStrips& strips = StripsOf(want.strips);
            const CqvBitmapInfo *normal = nullptr, *disabled = nullptr, *hot = nullptr, *pressed = nullptr;
            // The pressed look has no strip of its own but uses the normal one, which is why three
            // looks are probed on the screen below and not four.
            button->GetBitmaps(&normal, &disabled, &hot, &pressed);
            ASSERT_TRUE(normal && disabled && hot && pressed);
            EXPECT_EQ(normal->resourceId, strips.normal);
            EXPECT_EQ(normal->maskResourceId, strips.normalMask);
            EXPECT_EQ(disabled->resourceId, strips.disabled);
            EXPECT_EQ(disabled->maskResourceId, strips.disabledMask);
            EXPECT_EQ(hot->resourceId, strips.highlighted);
            EXPECT_EQ(hot->maskResourceId, strips.highlightedMask);
            EXPECT_EQ(pressed->resourceId, strips.normal);
            EXPECT_EQ(pressed->maskResourceId, strips.normalMask);
            for (const CqvBitmapInfo* info : {normal, disabled, hot, pressed}) {
                EXPECT_EQ(info->index, want.image);
                EXPECT_EQ(info->imageWidth, 24);
            }
            // The tool tip is the third field; the status text the second.
            EXPECT_EQ(backend.GetToolTip(button->GetWnd()),
                      std::u16string(want.tip, want.tip + std::strlen(want.tip)));
            CqvString status;
            CqvLabel::GetStatusText(bar->GetHelpMessage(button->GetId()), status);
            EXPECT_EQ(Str(status), want.status);

            // The three looks on the screen show the strips' image of the index.
            struct Look {
                const char* name;
                int strip, mask;
            };
            // The same index is looked for in a different strip for each look. The widget has to
            // be brought into the look before the grab and back out of it afterwards, or the next
            // look would start from the wrong state.
            for (const Look look : {Look{"normal", strips.normal, strips.normalMask},
                                    Look{"highlighted", strips.highlighted, strips.highlightedMask},
                                    Look{"disabled", strips.disabled, strips.disabledMask}}) {
                SCOPED_TRACE(look.name);
                const bool disable = std::string(look.name) == "disabled";
                const bool hover = std::string(look.name) == "highlighted";
                // The idle pass of the start-up left the command's own state.
                button->Enable(!disable);
                if (disable)
                    button->Enable(false);
                if (hover)
                    button->NotifyMouseEnter(CqvPoint(10, 10));
                // The search runs over the whole strip, not just the wanted image, so a wrong
                // picture is reported by its index. The share must be high as well, because even a
                // poor best match has an index.
                const auto [index, share] = BestImage(Grab(button), look.strip, look.mask);
                EXPECT_EQ(index, want.image);
                EXPECT_GT(share, 0.95);
                // Without the leave notice the button would still count as hovered when the
                // disabled look is grabbed.
                if (hover)
                    button->NotifyMouseLeave();
                if (disable)
                    button->Enable(true);
            }
        }
    }
}

// Records the change notices of the document's data ids on their way to
// the widget server.
class NoticeRecorder : public CqvWidgetServer_Itf {
public:
    // The server in place is kept before this object takes its seat, so that notices can be passed
    // on. The recorder then has to be taken away while the data server still lives, because the
    // destructor calls it.
    explicit NoticeRecorder(CqvDataServer& server) : m_server(server), m_forward(server.GetWidgetServer()) {
        m_server.SetWidgetServer(this);
    }
    ~NoticeRecorder() override { m_server.SetWidgetServer(m_forward); }
    // The data server is fixed by the constructor; a later call changes nothing.
    void SetDataServer(CqvDataServer*) override {}
    // Recorded first and then passed on, so the program's widgets still get the notice while the
    // test listens.
    void OnDataChanged(std::int32_t id, std::uint32_t mask) override {
        notices.emplace_back(id, mask);
        if (m_forward != nullptr)
            m_forward->OnDataChanged(id, mask);
    }
    // Passed on without a record: an empty list of notices says nothing about command changes.
    void OnCommandChanged(std::int32_t id, std::uint32_t mask) override {
        if (m_forward != nullptr)
            m_forward->OnCommandChanged(id, mask);
    }
    // The mask has to be equal, not just to share bits: a notice with mask 15 does not answer a
    // question for 31.
    bool Saw(std::int32_t id, std::uint32_t mask) const {
        for (const auto& notice : notices)
            if (notice.first == id && notice.second == mask)
                return true;
        return false;
    }
    std::vector<std::pair<std::int32_t, std::uint32_t>> notices;

private:
    CqvDataServer& m_server;
    CqvWidgetServer_Itf* m_forward;
};

// A tool of a class the controller does not make.
class NamedTool : public CqvTool {
public:
    // Keeps the pointer and not a copy, so the name must outlive the tool; the callers pass string
    // literals.
    explicit NamedTool(const char* name) : m_name(name) {}
    const char* GetClassName() const override { return m_name; }

private:
    const char* m_name;
};

// Marks a table cell that is not checked. It lies outside the values the tables expect, so it
// cannot be mistaken for one.
constexpr int kAny = -100;
// A kind that no row expects as a result of a choice: the tables name 0, 1, 2 and 4. Finding 9
// afterwards therefore proves that the kind was left alone.
constexpr std::int32_t kStartKind = 9;

class ToolChoiceTest : public StepToolbarsTest {
protected:
    int ShotCount() {
        int count = 0;
        CqvMapIterator<CqvShot*> it = Db().GetShotIterator();
        for (it.First(); !it.IsDone(); it.Next())
            ++count;
        return count;
    }
    // The program has to run before the tools can be registered and the kernel can be listened to.
    // Two choices activate tools by class name, so a tool answering to that name is added where
    // none is found.
    void SetUp() override {
        StepToolbarsTest::SetUp();
        ASSERT_TRUE(Start());
        for (const char* name : {"CtfBevelTool", "CtfSymmetryTool"}) {
            if (Tools().FindTool(name) == nullptr) {
                ASSERT_TRUE(Tools().AddTool(new NamedTool(name)));
            }
        }
        notices = std::make_unique<NoticeRecorder>(Kernel());
    }
    void TearDown() override {
        // The recorder gives the widget server its place back while the kernel still exists; the
        // base tear-down comes after that.
        notices.reset();
        StepToolbarsTest::TearDown();
    }
    // No manipulator, the empty tool, the scene in that mode, the kernel's
    // kind at a mark of its own and the modelling choice given.
    void Reset(std::int32_t mode, std::int32_t modellingChoice = 0) {
        // The order matters at the end: the steps before may raise notices of their own, so the
        // list is emptied last and holds just what the test causes afterwards.
        ShowManipulator(CtfToolController::kNone);
        ActivateTool("CtfEmptyTool");
        Scene().SetSelectionMode(mode);
        Kernel().SetSelectionKindValue(kStartKind);
        Kernel().SetModellingTool(modellingChoice);
        notices->notices.clear();
    }
    bool KindNotice() const { return notices->Saw(8000056, 31); }
    std::unique_ptr<NoticeRecorder> notices;
};

// One row for SelectTool on the modelling bar. The manipulators are compared as text, with an
// empty string for none shown.
struct ChoiceCase {
    int choice;
    const char* manipulators; // the kinds shown
    const char* tool;         // the active tool's class
    int mode;                 // the scene's selection mode, or kAny
    int kind;                 // the kernel's selection kind, or kAny
    bool notice;              // 8000056 reported changed
    int rulerMode;            // the ruler tool's mode, or kAny
};

TEST_F(ToolChoiceTest, TheModellingChoicesSetManipulatorToolModeAndKind) {
    const std::string none;
    // Choices 1 to 5 show a manipulator over the selection tool, while later rows change the tool.
    // Three rows share the ruler tool and differ in its mode: 17 gives 2, 18 gives 1 and 21 gives
    // 0. The numbers 12 and 16 are absent because they do nothing, which a test below checks.
    const ChoiceCase cases[] = {
        {0, "", "CtfSelectionTool", kAny, kAny, false, kAny},
        {1, "0", "CtfSelectionTool", kAny, kAny, false, kAny},
        {2, "2", "CtfSelectionTool", kAny, kAny, false, kAny},
        {3, "3", "CtfSelectionTool", kAny, kAny, false, kAny},
        {4, "4", "CtfSelectionTool", 4, 0, true, kAny},
        {5, "5", "CtfSelectionTool", kAny, kAny, false, kAny},
        {6, "", "CtfSplitTool", 4, 0, true, kAny},
        {7, "", "CtfExtrudeFacesTool", 3, 1, true, kAny},
        {8, "", "CtfCreateFaceTool", kAny, kAny, false, kAny},
        {9, "", "CtfBevelTool", 2, 2, true, kAny},
        {10, "", "CtfSymmetryTool", 4, 0, true, kAny},
        {11, "", "CtfEmptyTool", 1, kStartKind, false, kAny},
        {13, "", "CtfMarkerTool", kAny, kAny, false, kAny},
        {14, "", "CtfEditLocatorTool", kAny, kAny, false, kAny},
        {15, "", "CtfCubicObjectPlacementTool", kAny, kAny, false, kAny},
        {17, "", "CtfRulerTool", kAny, kAny, false, 2},
        {18, "", "CtfRulerTool", kAny, kAny, false, 1},
        {19, "", "CtfSnapWSTool", kAny, kAny, false, kAny},
        {20, "", "CtfReferenceDistanceTool", kAny, kAny, false, kAny},
        {21, "", "CtfRulerTool", kAny, kAny, false, 0},
    };
    auto* modelling = Step<CtfModelingToolbarCtrl>(4);
    ASSERT_NE(modelling, nullptr);
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE("choice " + std::to_string(c.choice));
        // A shown manipulator shows what the choice hides.
        Reset(CsgScene::kVertexMode);
        ShowManipulator(CtfToolController::kRotate);
        // Only the row that expects rotate starts with it shown, so that choosing it again must
        // leave it there and not switch it off. Choice 11 starts with scale shown, which it has to
        // hide; the others start with none.
        if (std::string(c.manipulators) != "2")
            ShowManipulator(CtfToolController::kNone);
        if (c.choice == 11)
            ShowManipulator(CtfToolController::kScale);
        EXPECT_TRUE(modelling->SelectTool(c.choice));
        EXPECT_EQ(ShownManipulators(), c.manipulators);
        EXPECT_EQ(ActiveClass(), c.tool);
        if (c.mode != kAny) {
            EXPECT_EQ(Scene().GetSelectionMode(), c.mode);
        }
        if (c.kind != kAny) {
            EXPECT_EQ(Kernel().GetSelectionMode(), c.kind);
        }
        // A row with false leaves the notices unchecked; it does not claim that none came.
        if (c.notice) {
            EXPECT_TRUE(KindNotice());
        }
        if (c.rulerMode != kAny) {
            // The mode belongs to the ruler tool's own class, so the active tool is cast first;
            // another tool ends the test here.
            auto* ruler = dynamic_cast<CtfRulerTool*>(Tools().GetActiveTool());
            ASSERT_NE(ruler, nullptr);
            EXPECT_EQ(ruler->GetMode(), c.rulerMode);
        }
    }
}

TEST_F(ToolChoiceTest, ManipulatorsKeepTheSymmetryToolAndSplitKeepsComponentModes) {
    auto* modelling = Step<CtfModelingToolbarCtrl>(4);
    ASSERT_NE(modelling, nullptr);
    // Move while the symmetry tool is the choice: translate shows over it.
    Reset(CsgScene::kVertexMode);
    ASSERT_TRUE(modelling->SelectTool(10));
    // The kernel's modelling choice is set beside the active tool, so that both name the symmetry
    // tool when the manipulators are chosen.
    Kernel().SetModellingTool(10);
    for (int choice : {1, 2, 3, 5}) {
        modelling->SelectTool(choice);
        EXPECT_EQ(ActiveClass(), "CtfSymmetryTool") << choice;
    }
    // The loop ended with choice 5. A single kind in the text shows that each manipulator took the
    // place of the one before.
    EXPECT_EQ(ShownManipulators(), "5");
    modelling->SelectTool(1);
    EXPECT_EQ(ShownManipulators(), "0");
    // Pin too keeps it, but still puts the scene in objects mode.
    Scene().SetSelectionMode(CsgScene::kFaceMode);
    modelling->SelectTool(4);
    EXPECT_EQ(ActiveClass(), "CtfSymmetryTool");
    EXPECT_EQ(Scene().GetSelectionMode(), CsgScene::kObjectMode);

    // Split in edges, faces or objects mode keeps the mode and the kind.
    for (std::int32_t mode : {CsgScene::kEdgeMode, CsgScene::kFaceMode, CsgScene::kObjectMode}) {
        Reset(mode);
        modelling->SelectTool(6);
        EXPECT_EQ(ActiveClass(), "CtfSplitTool");
        EXPECT_EQ(Scene().GetSelectionMode(), mode);
        EXPECT_EQ(Kernel().GetSelectionMode(), kStartKind);
    }
    // In vertices mode it goes to objects.
    Reset(CsgScene::kVertexMode);
    modelling->SelectTool(6);
    EXPECT_EQ(Scene().GetSelectionMode(), CsgScene::kObjectMode);
    EXPECT_EQ(Kernel().GetSelectionMode(), 0);
    EXPECT_TRUE(KindNotice());
}

// Covers numbers inside the gaps and beyond both ends of the modelling choices, and the first
// numbers past the ends of the other bars' choices.
TEST_F(ToolChoiceTest, ChoicesNoRowNamesDoNothing) {
    auto* modelling = Step<CtfModelingToolbarCtrl>(4);
    auto* calibrating = Step<CtfCalibratingToolbarCtrl>(2);
    auto* texturing = Step<CtfTexturingToolbarCtrl>(5);
    auto* photographing = Step<CtfPhotographingToolbarCtrl>(1);
    ASSERT_TRUE(modelling && calibrating && texturing && photographing);
    struct Case {
        std::function<bool()> select;
        const char* name;
    };
    const Case cases[] = {
        {[&] { return modelling->SelectTool(12); }, "modelling 12"},
        {[&] { return modelling->SelectTool(16); }, "modelling 16"},
        {[&] { return modelling->SelectTool(22); }, "modelling 22"},
        {[&] { return modelling->SelectTool(-1); }, "modelling -1"},
        {[&] { return calibrating->SelectTool(4); }, "calibrating 4"},
        {[&] { return calibrating->SelectTool(5); }, "calibrating 5"},
        {[&] { return texturing->SelectTool(4); }, "texturing 4"},
        {[&] { return photographing->SelectTool(2); }, "photographing 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The states are set to values that a choice could disturb: modelling choice 7, a start
        // kind of 9 and the scale manipulator shown. Had they been empty, a choice that clears
        // them would go unnoticed.
        Reset(CsgScene::kVertexMode, 7);
        ShowManipulator(CtfToolController::kScale);
        // The answer is dropped: the test fixes the state that remains, not what the call returns
        // for such a number.
        c.select();
        EXPECT_EQ(ShownManipulators(), "3");
        EXPECT_EQ(ActiveClass(), "CtfEmptyTool");
        EXPECT_EQ(Scene().GetSelectionMode(), CsgScene::kVertexMode);
        EXPECT_EQ(Kernel().GetSelectionMode(), kStartKind);
        EXPECT_EQ(Kernel().GetModellingTool(), 7);
        EXPECT_TRUE(notices->notices.empty());
    }
}

TEST_F(ToolChoiceTest, TheCalibrationAndTexturingChoices) {
    auto* calibrating = Step<CtfCalibratingToolbarCtrl>(2);
    auto* texturing = Step<CtfTexturingToolbarCtrl>(5);
    ASSERT_TRUE(calibrating && texturing);
    struct Case {
        int choice;
        const char* tool;
    };
    // Every calibration choice hides the manipulator and selects objects mode
    // first; the selection tool then selects locators.
    for (const Case c : {Case{0, "CtfSelectionTool"}, Case{1, "CtfCalibMarkerTool"},
                         Case{2, "CtfCornerCalibMarkerTool"}, Case{3, "CtfEditLocatorTool"}}) {
        SCOPED_TRACE(c.choice);
        Reset(CsgScene::kFaceMode);
        ShowManipulator(CtfToolController::kTranslate);
        EXPECT_TRUE(calibrating->SelectTool(c.choice));
        EXPECT_EQ(ShownManipulators(), "");
        EXPECT_EQ(ActiveClass(), c.tool);
        // The selection tool's row alone ends in another mode than objects, so it gets checks of
        // its own for the kernel's kind and the scene.
        if (c.choice == 0) {
            EXPECT_EQ(Kernel().GetSelectionMode(), 4);
            EXPECT_EQ(Scene().GetSelectionMode(), CsgScene::kLocatorMode);
        }
    }
    // Texturing: objects or faces with the selection tool; the extraction and
    // the colour only hide the manipulator here.
    struct TexCase {
        int choice;
        const char* tool;
        int mode;
    };
    // The last two rows expect the empty tool and vertices mode, just what Reset left: those
    // choices must hide the manipulator and touch nothing else.
    for (const TexCase c : {TexCase{0, "CtfSelectionTool", CsgScene::kObjectMode},
                            TexCase{1, "CtfSelectionTool", CsgScene::kFaceMode},
                            TexCase{2, "CtfEmptyTool", CsgScene::kVertexMode},
                            TexCase{3, "CtfEmptyTool", CsgScene::kVertexMode}}) {
        SCOPED_TRACE(c.choice);
        Reset(CsgScene::kVertexMode);
        ShowManipulator(CtfToolController::kSnap);
        EXPECT_TRUE(texturing->SelectTool(c.choice));
        EXPECT_EQ(ShownManipulators(), "");
        EXPECT_EQ(ActiveClass(), c.tool);
        EXPECT_EQ(Scene().GetSelectionMode(), c.mode);
    }
}

TEST_F(ToolChoiceTest, ThePhotographingChoicesOpenTheAdviceAndLoadChosenPhotographs) {
    auto* photographing = Step<CtfPhotographingToolbarCtrl>(1);
    ASSERT_NE(photographing, nullptr);
    // Choice 0 hands the advice page to the desktop's opener (a recording one).
    const std::string bin = home + "/bin", opened = home + "/opened.txt";
    // The script appends one line for each argument. With one page per call, the number of line
    // ends is the number of pages opened so far.
    shelltest::WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + opened + "'\n");
    // A search along PATH takes executable files, so without this permission another opener on the
    // machine could be started.
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    // Copied before the variable changes, since the pointer from getenv need not stay valid after
    // setenv. An unset PATH becomes an empty text, because a std::string cannot be made from null.
    const std::string keptPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (bin + ":" + keptPath).c_str(), 1);
    // The opener is a process of its own and may write late. The file is read again every 20 ms,
    // up to 500 times, so about 10 seconds at most, while Qt's events go on. On time-out the text
    // so far is returned, and the caller's check fails with it in the message.
    auto waitForLines = [&](long count) {
        std::string text = shelltest::ReadFile(opened);
        for (int i = 0; i < 500 && std::count(text.begin(), text.end(), '\n') < count; ++i) {
            QTest::qWait(20);
            text = shelltest::ReadFile(opened);
        }
        return text;
    };
    EXPECT_TRUE(photographing->SelectTool(0));
    std::string pages = waitForLines(1);
    EXPECT_NE(pages.find("/help/TakingPictures.htm\n"), std::string::npos) << pages;
    // The button beside it is the help contents command, sent through the frame.
    int adviceButton = -1;
    for (const auto& [id, child] : *photographing->GetChildren())
        if (photographing->GetCommand(id) == 10230)
            adviceButton = id;
    ASSERT_NE(adviceButton, -1);
    // The click is reported to the bar as its child's event, with the button's id, which takes the
    // bar's command path instead of SelectTool.
    photographing->OnChildEvent(adviceButton, CgdWidget::kEventClick, 0, 0, nullptr);
    pages = waitForLines(2);
    setenv("PATH", keptPath.c_str(), 1);
    EXPECT_NE(pages.find("/help/start.htm\n"), std::string::npos) << pages;

    // Choice 1 asks for images; cancelled, nothing is loaded.
    std::vector<std::string> titles;
    bool multiple = false;
    // The runner answers in place of a user, so no dialog waits for input. It notes how the dialog
    // was set up and returns false, which stands for cancel.
    CbnFileDialog::SetRunner([&](CbnFileDialog& dialog, QFileDialog&) {
        titles.emplace_back(dialog.GetTitle().ToCharString());
        multiple = dialog.AllowsMultipleSelection();
        return false;
    });
    // Counted beforehand, so that both checks below are about the change and not about the number
    // of shots a new document has.
    const int shotsBefore = ShotCount();
    EXPECT_FALSE(photographing->SelectTool(1));
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Load Images");
    EXPECT_TRUE(multiple);
    EXPECT_EQ(ShotCount(), shotsBefore);

    // Confirmed, the photographs chosen become shots.
    const std::string photo = home + "/Photo A.jpg";
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    ASSERT_TRUE(picture.save(QString::fromStdString(photo), "JPEG"));
    // Replaces the cancelling runner. It selects the file in the Qt dialog and returns true, so
    // the program reads its choice back from the dialog as after a real confirmation.
    CbnFileDialog::SetRunner([&](CbnFileDialog&, QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(photo));
        return true;
    });
    EXPECT_TRUE(photographing->SelectTool(1));
    EXPECT_EQ(ShotCount(), shotsBefore + 1);
}

} // namespace
