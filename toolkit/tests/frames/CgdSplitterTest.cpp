/*
 * Runs CgdSplitter with real child windows and checks where its panes end up. SplitterFixture
 * creates a parent, the splitter and four panes; tests then move the splits by ratio, by pixels
 * from an edge, by mouse events sent to the dividers and grip, or by button clicks, and read the
 * result through Cells(), the layout state and the parent's event list. Window images taken before
 * and after show the tracking bar. Frames are logged in the global g_frames by a look installed
 * for the whole suite, so a test clears that list just before the redraw it measures.
 */
#include "toolkit/frames/CgdSplitter.h"
#include "toolkit/widgets/CgdBitmapButton.h"
#include "toolkit/widgets/CgdDivider.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/ClfWindowsLAF.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/tests/ScrollTestSupport.h"

#include "kernel/data/CqvDataServer.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/win/CpfClassRegistry.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSplitterDataId = 940;

// Global because the looks are made by a plain function that gives the test no pointer to them.
std::vector<std::string> g_frames;

// Records the frames it draws as "x,y wxh state".
class FrameRecordingLook : public ClfWindowsLAF {
public:
    int DrawFrame(Cqv2DDraw* draw, int x, int y, int width, int height, int state) override {
        char line[80];
        // The mask keeps two state bits: 0x40, sunken, and 0x200, highlighted. Other bits would
        // make the expected strings depend on unrelated state.
        std::snprintf(line, sizeof line, "%d,%d %dx%d %x", x, y, width, height, state & 0x240);
        g_frames.push_back(line);
        // Still paints the frame, since PaneFrames also looks at the pixels.
        return ClfWindowsLAF::DrawFrame(draw, x, y, width, height, state);
    }
};
ClfLookAndFeel* MakeFrameRecordingLook(int, const char*) {
    return new FrameRecordingLook;
}

// "id:code:x,y" for every child event.
class EventParent : public CgdWidget {
public:
    // The pointer argument is left out. A moved split arrives as "5:29:0,60": splitter id 5, code
    // 29, then the row split and the column split.
    void OnChildEvent(int childId, int code, int x, int y, void*) override {
        events.push_back(std::to_string(childId) + ":" + std::to_string(code) + ":" + std::to_string(x) +
                         "," + std::to_string(y));
    }
    std::vector<std::string> events;
};

// Counts its relayouts and the active panes it reports.
class CountingSplitter : public CgdSplitter {
public:
    using CgdSplitter::CgdSplitter;
    void OnRelayout() override { ++relayouts; }
    // Keeps repeats, so a pane reported twice would show up as two entries.
    void NotifyActivePane(CqvView* view) override { activated.push_back(view); }
    int relayouts = 0;
    std::vector<CqvView*> activated;
};

std::string Str(const CqvRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// A splitter of fixed size with one plain widget in each cell.
struct SplitterFixture {
    SplitterFixture(int arrangement, const std::function<void(CgdSplitter&)>& beforeCreate = {},
                    int width = 200, int height = 100)
        : splitter(arrangement) {
        // Runs before any window exists, so defaults, margins and insets are in place when the
        // splitter makes its dividers and first lays out.
        if (beforeCreate)
            beforeCreate(splitter);
        EXPECT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 400, 300), 1));
        EXPECT_TRUE(splitter.Create(&parent, CqvRect(0, 0, width, height), 5));
        // The panes get ids 1 to 4 and a 10 x 10 rectangle. A pane never handed to the splitter
        // keeps "0,0-10,10" in Cells().
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(panes[i].Create(&splitter, CqvRect(0, 0, 10, 10), 1 + i));
    }
    // SetPanes goes round clockwise, with bottom-right before bottom-left, while panes[] runs row
    // by row; hence 3 comes before 2.
    void SetAllPanes() { splitter.SetPanes(&panes[0], &panes[1], &panes[3], &panes[2]); }
    // The four cells, row by row: "TL | TR | BL | BR".
    std::string Cells() {
        std::string out;
        for (int i = 0; i < 4; ++i) {
            CqvRect r;
            // Rectangles are relative to the splitter's client area; a pane that is folded away
            // reads as 0,0-0,0.
            panes[i].GetRectInParent(r);
            out += (i ? " | " : "") + Str(r);
        }
        return out;
    }
    // The deep copy is needed: the window goes on painting into its own image, and a snapshot must
    // not follow it.
    QImage Image() { return CpfWindowSurface::ImageOf(splitter.GetWnd())->copy(); }

    // Members are destroyed in reverse order, so the panes go before the splitter and the splitter
    // before its parent.
    EventParent parent;
    CountingSplitter splitter;
    CgdWidget panes[4];
};

// Pixels that differ between two images of the same size, as (x, y).
std::vector<std::pair<int, int>> Changed(const QImage& a, const QImage& b) {
    std::vector<std::pair<int, int>> out;
    // Both images must have the same size, as the loops follow a alone. The top byte, alpha, is
    // masked out of the comparison.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu))
                out.push_back({x, y});
    return out;
}

// Builds a left-button event in the handle's own coordinates. The press point stays fixed during a
// drag, so the movement is the current point minus the press point.
CqvToolEvent At(CqvPane* pane, int x, int y, int pressX, int pressY) {
    return CqvToolEvent(pane, CqvToolEvent::kLeft, CqvPoint(x, y), CqvPoint(pressX, pressY), CqvPoint(x, y));
}

class CgdSplitterTest : public ::testing::Test {
public:
    // Must come before the looks member is constructed in each test, so that the handler can make
    // recording looks.
    static void SetUpTestSuite() { ClfLookAndFeelHandler::SetLookMaker(MakeFrameRecordingLook); }
    static void TearDownTestSuite() { ClfLookAndFeelHandler::SetLookMaker(nullptr); }
    void SetUp() override { g_frames.clear(); }

    ClfLookAndFeelHandler looks;
};

} // namespace

TEST_F(CgdSplitterTest, GeometryTable) {
    using Step = std::function<void(SplitterFixture&)>;
    // Puts both splits in the middle, at 100 and 50 of the usual 200 x 100 client.
    const auto defaults = [](CgdSplitter& s) {
        s.SetDefaultColumnSplitRatio(0.5);
        s.SetDefaultRowSplitRatio(0.5);
    };
    struct Case {
        const char* name;
        int arrangement;
        std::function<void(CgdSplitter&)> before;
        Step after;
        // A split at s ends one pane at s - 1 and starts the next at s + 1, leaving two pixels for
        // the divider. The middle split, 100, gives "0,0-99,..." and "101,0-200,...".
        const char* cells;
        // What is visible: 0 a single pane, 1 two rows, 2 two columns, 3 all four.
        int layout;
        // Top-left is 0, bottom-left 1, top-right 2 and bottom-right 3.
        int current; // row + 2 x column
    } cases[] = {
        // Never set, no default: the split sits at its minimum, the left panes are empty
        // and the current pane moves to the visible one.
        {"unset",
         2,
         {},
         [](SplitterFixture& f) { f.SetAllPanes(); },
         "0,0-0,0 | 1,0-200,100 | 0,0-0,0 | 0,0-0,0",
         0,
         2},
        {"unset with margin", 2, [](CgdSplitter& s) { s.SetMinimumLeft(30); },
         [](SplitterFixture& f) { f.SetAllPanes(); }, "0,0-29,100 | 31,0-200,100 | 0,0-0,0 | 0,0-0,0", 2, 0},
        // Margins larger than the client: both splits in the middle.
        {"huge margins",
         3,
         {},
         [](SplitterFixture& f) {
             f.SetAllPanes();
             f.splitter.SetMinimumMargins(500, 500, 500, 500, true);
         },
         "0,0-99,49 | 101,0-200,49 | 0,51-99,100 | 101,51-200,100",
         3,
         3},
        // Rows only: the column split is forced to the right edge.
        {"rows only", 1, defaults,
         [](SplitterFixture& f) {
             f.SetAllPanes();
             // A ratio of 0.25 would put the split at 50, but with one column it has no effect and
             // the panes keep the full width.
             f.splitter.SetColumnSplitRatio(0.25, true);
         },
         "0,0-200,49 | 0,0-0,0 | 0,51-200,100 | 0,0-0,0", 1, 0},
        // Columns only: the row split is forced to the bottom.
        {"columns only", 2, defaults, [](SplitterFixture& f) { f.SetAllPanes(); },
         "0,0-99,100 | 101,0-200,100 | 0,0-0,0 | 0,0-0,0", 2, 0},
        // One pane of four from the bottom-right: both splits to the top-left corner.
        {"single from bottom-right", 3, defaults,
         [](SplitterFixture& f) {
             f.SetAllPanes();
             f.splitter.SetCurrentPaneIndex(1, 1);
             // Both splits go to 0, so the pane left over begins at 1,1.
             f.splitter.ShowSinglePane();
         },
         "0,0-0,0 | 0,0-0,0 | 0,0-0,0 | 1,1-200,100", 0, 3},
        {"toggled back", 3, defaults,
         [](SplitterFixture& f) {
             f.SetAllPanes();
             f.splitter.SetRowSplitFromTop(30, true);
             f.splitter.SetColumnSplitFromLeft(120, true);
             f.splitter.SetCurrentPaneIndex(1, 1);
             f.splitter.ShowSinglePane();
             // Brings back the pixel positions 30 and 120 from before the fold, not the default
             // ratio of one half.
             f.splitter.ToggleSinglePane();
         },
         "0,0-119,29 | 121,0-200,29 | 0,31-119,100 | 121,31-200,100", 3, 3},
        // Side by side from four, on the top-right pane: the rows fold under it.
        {"side by side from four", 3, defaults,
         [](SplitterFixture& f) {
             f.SetAllPanes();
             f.splitter.SetCurrentPaneIndex(0, 1);
             // The row split moves down to 100, which makes the top panes 99 high and leaves the
             // bottom ones empty.
             f.splitter.ShowSideBySide();
         },
         "0,0-99,99 | 101,0-200,99 | 0,0-0,0 | 0,0-0,0", 2, 2},
        // A layout that restores a split without a default falls back to the middle.
        {"stacked from single without default",
         3,
         {},
         [](SplitterFixture& f) {
             f.SetAllPanes();
             // The column split was never set and stays at 0, so the right column is the visible
             // one; the rows part at 50.
             f.splitter.ShowStacked();
         },
         "0,0-0,0 | 1,0-200,49 | 0,0-0,0 | 1,51-200,100",
         1,
         3},
        // The first pane set is current, whichever cell it is.
        {"first pane current", 3, defaults,
         [](SplitterFixture& f) {
             f.splitter.SetBottomLeftPane(&f.panes[2]);
             // The bottom-left pane was set first and stays current, index 1 + 2 x 0 = 1. Panes 1
             // and 3 were never set, so their rectangles are those from creation.
             f.splitter.SetTopLeftPane(&f.panes[0]);
         },
         "0,0-99,49 | 0,0-10,10 | 0,51-99,100 | 0,0-10,10", 3, 1},
        // A current pane that vanishes hands over to a visible one.
        {"current falls back", 3, defaults,
         [](SplitterFixture& f) {
             f.SetAllPanes();
             f.splitter.SetCurrentPaneIndex(0, 0);
             // Column split 0 hides the top-left pane, so its neighbour in the same row, index 2,
             // becomes current.
             f.splitter.SetColumnSplitFromLeft(0, true);
         },
         "0,0-0,0 | 1,0-200,49 | 0,0-0,0 | 1,51-200,100", 1, 2},
        // Inset panes keep a gap for their frames.
        {"inset", 2,
         [](CgdSplitter& s) {
             s.SetDefaultColumnSplitRatio(0.5);
             // Each side of a cell gives up 3 pixels: 0 to 99 becomes 3 to 96, and 101 to 200
             // becomes 104 to 197.
             s.SetPaneInset(3);
         },
         [](SplitterFixture& f) { f.SetAllPanes(); }, "3,3-96,97 | 104,3-197,97 | 0,0-0,0 | 0,0-0,0", 2, 0},
    };
    for (const Case& c : cases) {
        SplitterFixture f(c.arrangement, c.before);
        c.after(f);
        EXPECT_EQ(f.Cells(), c.cells) << c.name;
        EXPECT_EQ(f.splitter.GetVisibleLayout(), c.layout) << c.name;
        // Starting at -1 shows that GetLayoutState really writes its results.
        int layout = -1, pane = -1;
        f.splitter.GetLayoutState(layout, pane);
        EXPECT_EQ(pane, c.current) << c.name;
    }
}

TEST_F(CgdSplitterTest, BottomAnchoredRowsKeepTheirHeight) {
    SplitterFixture f(CgdSplitter::kStacked, [](CgdSplitter& s) { s.SetDefaultRowSplitRatio(0.5); });
    f.SetAllPanes();
    f.splitter.AnchorRowSplitBottom();
    EXPECT_EQ(f.splitter.GetPositionModes(), CgdSplitter::kRowFromBottom);
    EXPECT_EQ(f.splitter.GetRowSplit(), 50); // anchoring keeps the split where it is
    // 100 - 30 puts the split at 70. At height 160 it follows to 130, and at height 20 it would be
    // -10, which is clamped to 0.
    f.splitter.SetRowSplitFromBottom(30, true);
    EXPECT_EQ(f.Cells(), "0,0-200,69 | 0,0-0,0 | 0,71-200,100 | 0,0-0,0");
    f.splitter.SetWindowRect(CqvRect(0, 0, 200, 160), false);
    EXPECT_EQ(f.Cells(), "0,0-200,129 | 0,0-0,0 | 0,131-200,160 | 0,0-0,0");
    f.splitter.SetWindowRect(CqvRect(0, 0, 200, 20), false);
    EXPECT_EQ(f.splitter.GetRowSplit(), 0); // clamped to the top, but not below it
    // Back to ratios: the split stays on screen.
    f.splitter.SetWindowRect(CqvRect(0, 0, 200, 100), false);
    f.splitter.SetRowSplitFromBottom(25, true);
    // 25 from the bottom of 100 is 75 from the top, hence the ratio 0.75 once the anchor is gone.
    f.splitter.MakeSplitsProportional();
    EXPECT_EQ(f.splitter.GetPositionModes(), 0u);
    EXPECT_DOUBLE_EQ(f.splitter.GetRowSplitRatio(), 0.75);
}

TEST_F(CgdSplitterTest, AnchoringOneAxisAnchorsTheOtherOfFourPanes) {
    SplitterFixture f(CgdSplitter::kFourPanes, [](CgdSplitter& s) {
        s.SetDefaultColumnSplitRatio(0.25);
        s.SetDefaultRowSplitRatio(0.5);
    });
    f.SetAllPanes();
    const std::string before = f.Cells();
    // Only the row is anchored by the caller. With four panes the column leaves ratio mode as
    // well, and is held from the left at 0.25 x 200 = 50.
    f.splitter.AnchorRowSplitBottom();
    EXPECT_EQ(f.splitter.GetPositionModes(), CgdSplitter::kRowFromBottom | CgdSplitter::kColumnFromLeft);
    EXPECT_EQ(f.Cells(), before);
    // The default ratios have been turned into pixels too, measured from the anchored edges.
    EXPECT_EQ(f.splitter.GetDefaultColumnSplit(), 50);
    EXPECT_EQ(f.splitter.GetDefaultRowSplitFromBottom(), 50);
    // Wider and taller: the left column and the bottom row keep their pixels.
    f.splitter.SetWindowRect(CqvRect(0, 0, 300, 150), false);
    // The column stays at 50, while the row follows the bottom edge to 150 - 50 = 100.
    EXPECT_EQ(f.Cells(), "0,0-49,99 | 51,0-300,99 | 0,101-49,150 | 51,101-300,150");
}

TEST_F(CgdSplitterTest, DestroyingTheSplitterTakesItsPaneWindows) {
    SplitterFixture f(CgdSplitter::kSideBySide);
    // A bare window without the widget class, showing that a pane need not be a CgdWidget to be
    // taken down with the splitter.
    CbnWnd plain;
    ASSERT_TRUE(plain.Create(f.splitter.GetWnd(), 9, WS_CHILD | WS_VISIBLE, CqvRect(0, 0, 10, 10)));
    f.splitter.SetLeftPane(&f.panes[0]);
    f.splitter.SetRightPane(&plain);
    f.splitter.DestroyWidget();
    EXPECT_EQ(plain.GetWnd(), nullptr);
    EXPECT_EQ(f.panes[0].GetWnd(), nullptr);
    EXPECT_EQ(f.splitter.GetWnd(), nullptr);
}

TEST_F(CgdSplitterTest, LayoutStateRoundTrip) {
    for (int layout : {0, 1, 2, 3}) {
        for (int pane : {0, 1, 2, 3}) {
            SplitterFixture f(CgdSplitter::kFourPanes);
            f.SetAllPanes();
            f.splitter.SetLayoutState(layout, pane);
            int gotLayout = -1, gotPane = -1;
            f.splitter.GetLayoutState(gotLayout, gotPane);
            SplitterFixture g(CgdSplitter::kFourPanes);
            g.SetAllPanes();
            // Feeds the state read from f into an untouched second splitter: the pair of numbers
            // alone must be enough to rebuild the same cells.
            g.splitter.SetLayoutState(gotLayout, gotPane);
            EXPECT_EQ(gotLayout, layout) << layout << "/" << pane;
            EXPECT_EQ(g.Cells(), f.Cells()) << layout << "/" << pane;
            // Stacked and side-by-side keep the current pane's row or column.
            if (layout == 3 || layout == 0) {
                EXPECT_EQ(gotPane, pane) << layout << "/" << pane;
            }
        }
    }
}

TEST_F(CgdSplitterTest, ReadingModes) {
    // The column split at 50 of 200 pixels, read in each mode.
    struct Case {
        const char* name;
        std::function<void(CgdSplitter&)> mode;
        int split, fromRight;
        double ratio;
    } cases[] = {
        {"ratio", [](CgdSplitter&) {}, 50, 150, 0.25},
        {"from left", [](CgdSplitter& s) { s.AnchorColumnSplitLeft(); }, 50, 150, 0.25},
        {"from right", [](CgdSplitter& s) { s.AnchorColumnSplitRight(); }, 50, 150, 0.25},
    };
    for (const Case& c : cases) {
        SplitterFixture f(CgdSplitter::kSideBySide);
        // The split is placed first and the mode changed afterwards, so equal readings also show
        // that changing the mode does not move it.
        f.splitter.SetColumnSplitFromLeft(50, true);
        c.mode(f.splitter);
        EXPECT_EQ(f.splitter.GetColumnSplit(), c.split) << c.name;
        EXPECT_EQ(f.splitter.GetColumnSplitFromRight(), c.fromRight) << c.name;
        EXPECT_DOUBLE_EQ(f.splitter.GetColumnSplitRatio(), c.ratio) << c.name;
        EXPECT_DOUBLE_EQ(f.splitter.GetColumnSplitRatioFromRight(), 1.0 - c.ratio) << c.name;
        // In a side-by-side splitter the general split position is that of the column.
        EXPECT_EQ(f.splitter.GetSplitPosition(), c.split) << c.name;
    }
    // Only the row split anchored: the column split cannot be read.
    SplitterFixture rows(CgdSplitter::kStacked);
    rows.splitter.AnchorRowSplitTop();
    EXPECT_EQ(rows.splitter.GetColumnSplit(), -1);
    // Without a window every pixel reading is -1, the ratio as stored.
    CgdSplitter loose;
    loose.SetColumnSplitRatio(0.3, false);
    EXPECT_EQ(loose.GetColumnSplit(), -1);
    EXPECT_DOUBLE_EQ(loose.GetColumnSplitRatio(), 0.3);
    EXPECT_EQ(loose.GetColumnSplitMin(), -1); // the raw margin

    // Wild arguments change nothing they should not.
    SplitterFixture f(CgdSplitter::kFourPanes);
    f.SetAllPanes();
    f.splitter.SetCurrentPaneIndex(0, 1);
    // Both indices are out of range, and each leaves the earlier choice, row 0 and column 1, as it
    // was.
    f.splitter.SetCurrentPaneIndex(5, -7);
    EXPECT_EQ(f.splitter.GetCurrentRow(), 0);
    EXPECT_EQ(f.splitter.GetCurrentColumn(), 1);
    // A huge ratio is clamped to the client width, 200, before it can overflow a pixel position.
    f.splitter.SetColumnSplitRatio(1e300, true);
    EXPECT_EQ(f.splitter.GetColumnSplit(), 200);
    f.splitter.SetRowSplitRatio(0.5, true);
    // NaN compares false with everything, so it has to be refused outright; the split and the
    // stored ratio keep their values.
    f.splitter.SetRowSplitRatio(std::nan(""), true);
    EXPECT_EQ(f.splitter.GetRowSplit(), 50);
    EXPECT_DOUBLE_EQ(f.splitter.GetRowSplitRatio(), 0.5);
}

TEST_F(CgdSplitterTest, MadeByClassName) {
    std::unique_ptr<CgdWidget> made(CpfClassRegistry<CgdWidget>::GetInstance().Create("CgdSplitter"));
    // The registry returns the base class, so the cast checks that the name led to the right type.
    auto* splitter = dynamic_cast<CgdSplitter*>(made.get());
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->GetArrangement(), CgdSplitter::kSideBySide);
    EXPECT_FALSE(splitter->TakesFocusOnClick());
    EXPECT_EQ(splitter->GetRepeatPeriod(), 500);
}

TEST_F(CgdSplitterTest, HandlesAndTheirLinks) {
    SplitterFixture f(CgdSplitter::kFourPanes, [](CgdSplitter& s) {
        s.SetDefaultColumnSplitRatio(0.5);
        s.SetDefaultRowSplitRatio(0.5);
    });
    CgdSplitter& s = f.splitter;
    ASSERT_TRUE(s.GetRowDivider() && s.GetColumnDivider() && s.GetCentreGrip());
    EXPECT_EQ(s.GetRowDivider()->GetCursorId(), 10027);
    EXPECT_EQ(s.GetColumnDivider()->GetCursorId(), 10028);
    EXPECT_EQ(s.GetCentreGrip()->GetCursorId(), 10029);
    CqvRect r;
    s.GetRowDivider()->GetRectInParent(r);
    // The dividers are 2 pixels thick around splits 50 and 100; the grip is a 4 x 4 square centred
    // on the crossing.
    EXPECT_EQ(Str(r), "0,49-200,51");
    s.GetColumnDivider()->GetRectInParent(r);
    EXPECT_EQ(Str(r), "99,0-101,100");
    s.GetCentreGrip()->GetRectInParent(r);
    EXPECT_EQ(Str(r), "98,48-102,52");
    EXPECT_EQ(s.GetMainGrip(), s.GetCentreGrip());

    s.SetDividerHoverHighlight(true);
    s.SetDividerGripMarks(true);
    EXPECT_TRUE(s.GetDividerHoverHighlight());
    EXPECT_TRUE(s.GetCentreGrip()->GetDrawLines());
    // Bit 0x20 is the hover state. Entering the column divider must light the grip too, since the
    // handles are linked.
    s.GetColumnDivider()->NotifyMouseEnter(CqvPoint(1, 10));
    EXPECT_NE(s.GetCentreGrip()->GetDrawState() & 0x20u, 0u);
    s.GetColumnDivider()->NotifyMouseLeave();

    EXPECT_FALSE(s.AreDividerButtonsShown());
    s.SetDividerButtonsHidden(false);
    EXPECT_TRUE(s.AreDividerButtonsShown());
    EXPECT_TRUE(s.GetRowDivider()->GetFirstButton()->IsVisible());

    // Two stacked panes make no column divider and no grip.
    SplitterFixture stacked(CgdSplitter::kStacked);
    EXPECT_NE(stacked.splitter.GetRowDivider(), nullptr);
    EXPECT_EQ(stacked.splitter.GetColumnDivider(), nullptr);
    EXPECT_EQ(stacked.splitter.GetCentreGrip(), nullptr);
}

TEST_F(CgdSplitterTest, DragDrawsTheTrackingBarAtTheClampedSplit) {
    SplitterFixture f(CgdSplitter::kSideBySide, [](CgdSplitter& s) {
        s.SetDefaultColumnSplitRatio(0.5);
        s.SetColumnMinimums(20, 20, false);
    });
    f.SetAllPanes();
    CgdDivider* divider = f.splitter.GetColumnDivider();
    ASSERT_NE(divider, nullptr);
    f.splitter.Redraw();
    const QImage before = f.Image();
    // The relayout count is compared later to prove that dragging moves the bar alone and leaves
    // the panes in place.
    const int relayouts = f.splitter.relayouts;

    divider->OnButtonDown(At(divider, 1, 50, 1, 50));
    EXPECT_TRUE(Changed(before, f.Image()).empty()); // nothing moved yet

    // Far beyond the left edge: the bar stands at the minimum, x 19 and 20.
    divider->OnMouseDrag(At(divider, -150, 50, 1, 50));
    // The divider was pressed at 1 and dragged to -150, so the split would be 100 - 151 = -51; the
    // column minimum raises it to 20.
    EXPECT_EQ(f.splitter.GetColumnSplit(), 20);
    std::vector<std::pair<int, int>> changed = Changed(before, f.Image());
    ASSERT_FALSE(changed.empty());
    for (const auto& [x, y] : changed)
        ASSERT_TRUE(x == 19 || x == 20) << x << "," << y;
    // The halftone inverts every other pixel of the bar.
    EXPECT_EQ(changed.size(), 100u);

    // A step that does not move leaves no bar; the next one draws it again.
    divider->OnMouseDrag(At(divider, -150, 60, 1, 50));
    // Still clamped to 20, though the mouse has moved on. Inverting the same pixels twice restores
    // them, which is why the bar alternates between shown and gone.
    divider->OnMouseDrag(At(divider, -160, 60, 1, 50));
    EXPECT_EQ(Changed(before, f.Image()).size(), 100u);
    divider->OnMouseDrag(At(divider, -39, 60, 1, 50));
    // -39 - 1 is a movement of -40, and 100 - 40 = 60.
    EXPECT_EQ(f.splitter.GetColumnSplit(), 60);
    changed = Changed(before, f.Image());
    ASSERT_EQ(changed.size(), 100u);
    for (const auto& [x, y] : changed)
        ASSERT_TRUE(x == 59 || x == 60) << x << "," << y;
    // The panes stay until the release.
    CqvRect r;
    f.panes[0].GetRectInParent(r);
    EXPECT_EQ(Str(r), "0,0-99,100");
    EXPECT_EQ(f.splitter.relayouts, relayouts);

    // The release applies the split: one relayout, one event to the parent, and the panes move.
    divider->OnButtonUp(At(divider, -39, 60, 1, 50));
    EXPECT_EQ(f.splitter.relayouts, relayouts + 1);
    EXPECT_EQ(f.parent.events, std::vector<std::string>{"5:29:0,60"});
    f.panes[0].GetRectInParent(r);
    EXPECT_EQ(Str(r), "0,0-59,100");
    const QImage released = f.Image();
    f.splitter.Redraw();
    // A full redraw changes nothing, so the release itself has already painted the window
    // correctly.
    EXPECT_TRUE(Changed(released, f.Image()).empty());
    EXPECT_EQ(Changed(before, released).size(), 0u); // a plain face: no bar is left anywhere
}

TEST_F(CgdSplitterTest, PressAndReleaseWithoutMovement) {
    RecordingPart part(kSplitterDataId);
    CqvDataServer dataServer;
    dataServer.AddPart(&part);
    CqvWidgetServer server;
    server.SetDataServer(&dataServer);
    // The server is a process-wide pointer to a local object. The inner block destroys the
    // splitter while the server still exists, and the pointer is cleared before the server goes.
    CgdWidgetGroup::SetServer(&server);
    {
        SplitterFixture f(CgdSplitter::kFourPanes, [](CgdSplitter& s) {
            s.SetDefaultColumnSplitRatio(0.5);
            s.SetDefaultRowSplitRatio(0.5);
        });
        f.SetAllPanes();
        f.splitter.BindData(kSplitterDataId, -1);
        CgdGrip* grip = f.splitter.GetCentreGrip();
        f.splitter.Redraw();
        const QImage before = f.Image();
        const int relayouts = f.splitter.relayouts;
        // The point 2,2 is the middle of the 4 x 4 grip, which lies on the crossing at 100,50 of
        // the splitter.
        grip->OnButtonDown(At(grip, 2, 2, 2, 2));
        grip->OnMouseDrag(At(grip, 2, 2, 2, 2));
        EXPECT_TRUE(Changed(before, f.Image()).empty());
        grip->OnButtonUp(At(grip, 2, 2, 2, 2));
        // Even without movement the release counts as a finished drag, with one relayout, one
        // event carrying 50,100 and one message to the bound data part.
        EXPECT_EQ(f.splitter.relayouts, relayouts + 1);
        EXPECT_EQ(f.parent.events, std::vector<std::string>{"5:29:50,100"});
        EXPECT_EQ(part.sent.size(), 1u);
        EXPECT_TRUE(Changed(before, f.Image()).empty());
    }
    CgdWidgetGroup::SetServer(nullptr);
}

TEST_F(CgdSplitterTest, ArrowButtonsFoldAndRestore) {
    SplitterFixture f(CgdSplitter::kStacked, [](CgdSplitter& s) {
        s.SetDefaultRowSplitRatio(0.4);
        s.SetRowMinimums(10, 15, false);
    });
    f.SetAllPanes();
    f.splitter.SetDividerButtonsShown(true);
    CgdDivider* divider = f.splitter.GetRowDivider();
    struct Step {
        CgdButton* button;
        int split;
    } steps[] = {
        {divider->GetFirstButton(), 10},  // folded to the top minimum
        {divider->GetFirstButton(), 40},  // at the limit: back to the default
        {divider->GetSecondButton(), 85}, // folded to the bottom
        {divider->GetSecondButton(), 40},
    };
    // The steps must run in this order, since a button's effect depends on where the last click
    // left the split: it folds to its side, or returns to the default 0.4 x 100 = 40 when already
    // there. The bottom limit is 100 - 15 = 85.
    for (const Step& s : steps) {
        s.button->Click();
        EXPECT_EQ(f.splitter.GetRowSplit(), s.split);
    }
    CqvRect r;
    f.panes[0].GetRectInParent(r);
    EXPECT_EQ(Str(r), "0,0-200,39");
}

TEST_F(CgdSplitterTest, FocusMakesTheCellCurrent) {
    for (bool highlight : {false, true}) {
        SplitterFixture f(CgdSplitter::kFourPanes, [](CgdSplitter& s) {
            s.SetDefaultColumnSplitRatio(0.5);
            s.SetDefaultRowSplitRatio(0.5);
        });
        f.SetAllPanes();
        f.splitter.SetHighlightCurrentPane(highlight);
        f.panes[3].SetFocus();
        EXPECT_EQ(f.splitter.GetCurrentPane(), &f.panes[3]) << highlight;
        // Focus on the pane that is already current must not be reported again; told expects a
        // single entry.
        f.panes[3].SetFocus();
        f.splitter.OnChildGotFocus(&f.parent); // no pane of the splitter
        EXPECT_EQ(f.splitter.GetCurrentPane(), &f.panes[3]) << highlight;
        // The current pane changes with or without highlighting, but NotifyActivePane is called
        // only when highlighting is on.
        const std::vector<CqvView*> told =
            highlight ? std::vector<CqvView*>{&f.panes[3]} : std::vector<CqvView*>{};
        EXPECT_EQ(f.splitter.activated, told) << highlight;
    }
}

TEST_F(CgdSplitterTest, PaneFrames) {
    const auto make = [](int inset, bool highlight) {
        // Captured by value, because the returned function runs after make has ended.
        return [inset, highlight](CgdSplitter& s) {
            s.SetDefaultColumnSplitRatio(0.5);
            s.SetPaneInset(inset);
            s.SetHighlightCurrentPane(highlight);
        };
    };
    {
        SplitterFixture f(CgdSplitter::kSideBySide, make(0, true));
        f.SetAllPanes();
        g_frames.clear();
        f.splitter.Redraw();
        // Without an inset there is no room around the panes, so no frame is drawn even though
        // highlighting is on.
        EXPECT_TRUE(g_frames.empty());
    }
    {
        SplitterFixture f(CgdSplitter::kSideBySide, make(3, false));
        f.SetAllPanes();
        g_frames.clear();
        f.splitter.Redraw();
        // The frames enclose the whole cells, 99 wide on either side of the divider, while the
        // panes sit 3 pixels further in.
        EXPECT_EQ(g_frames, (std::vector<std::string>{"0,0 99x100 40", "101,0 99x100 40"}));
    }
    SplitterFixture f(CgdSplitter::kSideBySide, make(3, true));
    f.SetAllPanes();
    g_frames.clear();
    f.splitter.Redraw();
    // The current pane's frame comes last, highlighted instead of sunken.
    EXPECT_EQ(g_frames, (std::vector<std::string>{"101,0 99x100 40", "0,0 99x100 200"}));
    const QImage image = f.Image();
    // Column 100 lies in the divider's gap from 99 to 101, so it supplies the plain face colour
    // that both frame edges must differ from.
    const QRgb face = image.pixel(100, 50) & 0xFFFFFFu; // the divider gap
    EXPECT_NE(image.pixel(0, 50) & 0xFFFFFFu, face);
    EXPECT_NE(image.pixel(101, 50) & 0xFFFFFFu, face);
    EXPECT_NE(image.pixel(0, 50) & 0xFFFFFFu, image.pixel(101, 50) & 0xFFFFFFu);
}
