// Menu relabelling with catalogue texts, the standard command table, hover
// tracking through the idle pass and the icon button's frames.
#include "ToolkitTestSupport.h"

#include "toolkit/controls/CtkIconButton.h"
#include "toolkit/core/CtkMouseTracker.h"
#include "toolkit/frames/tkMenus.h"
#include "toolkit/core/tkWindowHelpers.h"

#include "foundation/text/CqvMessageServer.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/qt/CpfQtWndHost.h"
#include "platform/win/CpfResourceTable.h"
#include "platform/win/pfSystemMetrics.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The message server is a singleton, so texts set in one test would still be there in the next.
// Clearing in the destructor also covers a test that returns early from a failed ASSERT.
class CatalogueScope {
public:
    ~CatalogueScope() { CqvMessageServer::GetInstance().Clear(); }
};

TEST(CommandMessagesTest, StandardCommandsMapToTheirMessages) {
    // The last three rows and 32800 come back unchanged: a command without a message of its own is
    // used as the message id itself.
    const struct {
        std::int32_t command, message;
    } cases[] = {{57600, 100008}, {57604, 100012}, {57616, 100013}, {57631, 100028},
                 {57632, 100046}, {57644, 100033}, {59393, 100035}, {802, 100006},
                 {815, 100007},   {32800, 32800},  {57615, 57615},  {57633, 57633}};
    for (const auto& c : cases)
        EXPECT_EQ(CommandToMessage(c.command), c.message) << c.command;
}

TEST(CommandMessagesTest, RegisteringKeepsTranslatedTexts) {
    CatalogueScope scope;
    CqvMessageServer& catalogue = CqvMessageServer::GetInstance();
    // Has to be set before the registration: the test shows that registering fills in missing
    // messages such as 100008 and leaves a text that is already there.
    catalogue.SetMessage(100029, CqvString("&Kopieren\nKopiert\nKopieren"));
    RegisterCommandMessages();
    EXPECT_EQ(catalogue.GetMessage(100029), CqvString("&Kopieren\nKopiert\nKopieren"));
    EXPECT_EQ(catalogue.GetMessage(100008), CqvString("&New\nCreate a new document\nNew"));
    EXPECT_EQ(catalogue.GetMessage(100013), CqvString("Recent File\nOpen this document"));
    EXPECT_EQ(catalogue.GetMessage(100020), CqvString("#\nOpen this document"));
    EXPECT_EQ(catalogue.GetMessage(100005), CqvString("Ready"));
}

TEST(RelabelMenuTest, ItemsTakeTheCatalogueTexts) {
    // Qt needs an application object before the first widget, and QMenu is one.
    CpfQtBackend::EnsureApplication();
    CatalogueScope scope;
    CqvMessageServer& catalogue = CqvMessageServer::GetInstance();
    catalogue.SetMessage(100029, CqvString("Co&py it\nCopy\nCopy"));
    catalogue.SetMessage(100030, CqvString("Cu&t\nCut\nCut"));
    // The doubled backslash puts a backslash and a 't' into the message, not a tab. The relabelled
    // item is expected to have a real tab there.
    catalogue.SetMessage(100031, CqvString("&Paste\\tCtrl+V\nPaste\nPaste"));
    catalogue.SetMessage(32800, CqvString("&Own command\nMine"));
    catalogue.SetMessage(100050, CqvString("&Edit\nThe edit menu"));

    QMenu menu;
    // The command id travels in the action's data, the text says nothing about it. That is how an
    // item can be matched to its message whatever it is labelled.
    const auto add = [](QMenu* m, const char* text, int id) {
        QAction* a = m->addAction(QString::fromUtf8(text));
        a->setData(id);
        return a;
    };
    // The commands 57634, 57635 and 57637 take the messages 100029, 100030 and 100031 set above.
    // Of a message, the part before the first newline becomes the label.
    QAction* copy = add(&menu, "&Copy\tCtrl+C", 57634);
    QAction* cut = add(&menu, "Cu&t", 57635);
    QAction* paste = add(&menu, "&Paste\tShift+Ins", 57637);
    QAction* unknown = add(&menu, "Foo\tF5", 40001);
    QAction* own = add(&menu, "own", 32800);
    menu.addSeparator();
    // A submenu has no command id here, so its title carries the message id as digits. "Plain"
    // below is no number and keeps its title.
    QMenu* sub = menu.addMenu(QStringLiteral("100050"));
    QAction* inner = add(sub, "Cu&t\tCtrl+X", 57635);
    QMenu* plain = menu.addMenu(QStringLiteral("Plain"));

    EXPECT_TRUE(RelabelMenu(&menu));
    EXPECT_EQ(copy->text(), QStringLiteral("Co&py it\tCtrl+C")); // old accelerator kept
    EXPECT_EQ(cut->text(), QStringLiteral("Cu&t\t"));            // a bare tab without one
    EXPECT_EQ(paste->text(), QStringLiteral("&Paste\tCtrl+V"));  // the message's own accelerator
    EXPECT_EQ(unknown->text(), QStringLiteral("Foo\tF5"));       // unknown command unchanged
    EXPECT_EQ(own->text(), QStringLiteral("&Own command\t"));
    EXPECT_EQ(sub->title(), QStringLiteral("&Edit"));
    // Items inside a submenu are relabelled by the same call, one level down.
    EXPECT_EQ(inner->text(), QStringLiteral("Cu&t\tCtrl+X"));
    EXPECT_EQ(plain->title(), QStringLiteral("Plain"));
    // Relabelling must leave the id in place, or the item could no longer be told by its command.
    EXPECT_EQ(inner->data().toInt(), 57635);
}

// A pane that logs its enter, hover and leave notices.
class HoverPane : public TestPane {
public:
    // The base is constructed before the member tool, so at this point TestPane is given an
    // address to keep, not yet an object to call.
    HoverPane(const char* name, std::vector<std::string>* log, RECT rect, CpfWnd* parent)
        : TestPane(&tool, rect, parent), name(name), log(log) {}
    void OnMouseEnter(CqvPoint p) override {
        log->push_back(name + " enter " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void OnMouseHover(CqvPoint p) override {
        log->push_back(name + " hover " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void OnMouseLeave() override { log->push_back(name + " leave"); }
    RecordingTool tool;
    std::string name;
    // Borrowed, and shared by the panes of a test, so that the order of notices between two panes
    // is recorded as well.
    std::vector<std::string>* log;
};

// A plain move at a point of the widget, without moving the pointer through
// the platform.
void Move(QWidget* w, QPoint at) {
    // The point is in the widget's own coordinates and is mapped for the global position. No
    // button is held, so this is a hover and not a drag.
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class QtToolkitTest : public ::testing::Test {
protected:
    void SetUp() override { backend.Start(); }
    void TearDown() override {
        // Runs after the test body's frames and panes are gone. The tracker is a singleton that
        // refuses a second Create, so leaving it alive would make the Create of the next test
        // fail.
        CtkMouseTracker::Destroy();
        backend.Stop();
        CpfWnd::ClearFocus();
        QApplication::processEvents();
    }
    WindowLayerScope scope;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
};

TEST_F(QtToolkitTest, HoverTrackingInTheIdlePass) {
    // Declared before the panes, which write to it, so it outlives them. The frame likewise
    // precedes its child panes.
    std::vector<std::string> log;
    struct Frame : CpfWndTarget {
        bool OnWndMsg(UINT, WPARAM, LPARAM, LRESULT*) override { return false; }
    } frameTarget;
    CpfWnd frame(nullptr, 0, 0, RECT{0, 0, 400, 300}, &frameTarget);
    HoverPane a("A", &log, RECT{10, 10, 110, 110}, &frame);
    HoverPane b("B", &log, RECT{200, 10, 300, 110}, &frame);
    ASSERT_TRUE(CtkMouseTracker::GetInstance().Create(&frame));
    // The tracker serves one frame at a time: a second Create is refused until Destroy.
    EXPECT_FALSE(CtkMouseTracker::GetInstance().Create(&frame));
    backend.Realise(&frame);

    Move(backend.WidgetOf(&a.wnd), QPoint(5, 6));
    // Entering and hovering take two passes: the first one after a move reports the enter, the
    // next one with the pointer still at rest reports the hover. The hosted test below runs one
    // pass per position and gets no hover.
    backend.RunIdle();
    backend.RunIdle();
    Move(backend.WidgetOf(&b.wnd), QPoint(7, 8));
    backend.RunIdle();
    backend.RunIdle();
    const std::vector<std::string> expected = {"A enter 5,6", "A hover 5,6", "A leave", "B enter 7,8",
                                               "B hover 7,8"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(a.IsMouseInside());
    EXPECT_TRUE(b.IsMouseInside());

    // Off every pane: B leaves once.
    log.clear();
    // Pane A spans x from 10 to 110 and B from 200 to 300, both y from 10 to 110, so this point is
    // in neither. The second pass must not repeat the leave.
    SetCursorPos(CqvPoint(350, 250));
    backend.RunIdle();
    backend.RunIdle();
    EXPECT_EQ(log, std::vector<std::string>{"B leave"});
}

TEST_F(QtToolkitTest, HoverFindsHostedPanesAtTheirScreenPlace) {
    // A frame record held in a host widget (a dock panel, a tool bar) away
    // from the screen's top-left.
    std::vector<std::string> log;
    struct Frame : CpfWndTarget {
        bool OnWndMsg(UINT, WPARAM, LPARAM, LRESULT*) override { return false; }
    } frameTarget;
    auto frame = std::make_unique<CpfWnd>(nullptr, 0, 0, RECT{0, 0, 10, 10}, &frameTarget);
    HoverPane a("A", &log, RECT{10, 10, 110, 110}, frame.get());
    QWidget outer;
    outer.setGeometry(200, 150, 500, 400);
    // Owned by the outer widget through Qt's parent link. The frame record stays with the
    // unique_ptr above.
    auto* host = new CpfQtWndHost(&outer);
    host->setGeometry(30, 40, 300, 200);
    ASSERT_TRUE(host->SetWnd(frame.get()));
    outer.show();
    QApplication::processEvents();
    // The positions below build on this origin, 200 + 30 and 150 + 40, so a window placed
    // elsewhere has to stop the test here.
    ASSERT_EQ(host->mapToGlobal(QPoint(0, 0)), QPoint(230, 190));
    ASSERT_TRUE(CtkMouseTracker::GetInstance().Create(frame.get()));

    // The pointer where the pane really is on the screen.
    SetCursorPos(CqvPoint(245, 206));
    // The pane starts at 10,10 inside the host, so the local point is 245 - 230 - 10 = 5 and 206 -
    // 190 - 10 = 6, as in the expected "A enter 5,6".
    backend.RunIdle();
    // Where the pane would be if its frame were at the screen's top-left.
    SetCursorPos(CqvPoint(15, 16));
    // 15,16 would also give 5,6 if the host's origin were left out of the sum. With it the point
    // is outside the pane, hence the leave.
    backend.RunIdle();
    // A move inside the pane's own widget.
    Move(backend.WidgetOf(&a.wnd), QPoint(7, 8));
    backend.RunIdle();
    const std::vector<std::string> expected = {"A enter 5,6", "A leave", "A enter 7,8"};
    EXPECT_EQ(log, expected);
    // Done here and not left to TearDown, because the frame is a local and is destroyed before
    // TearDown runs. The host gives up the record for the same reason.
    CtkMouseTracker::Destroy();
    host->SetWnd(nullptr);
}

TEST_F(QtToolkitTest, IconButtonFramesAndClicks) {
    std::string error;
    // The palette names the letters used in the icon rows: 7901 becomes a 2 by 2 red square and
    // 7902 a green one, so a single pixel tells which icon was drawn.
    ASSERT_TRUE(CpfResourceTable::Load("palette r=FF0000 g=00FF00 .=none\n"
                                       "icon 7901 2 2\n  rr\n  rr\n"
                                       "icon 7902 2 2\n  gg\n  gg\n",
                                       &error))
        << error;
    struct Parent : CpfWndTarget {
        std::vector<WPARAM> commands;
        bool OnWndMsg(UINT m, WPARAM w, LPARAM, LRESULT*) override {
            if (m == WM_COMMAND)
                commands.push_back(w);
            return m == WM_COMMAND;
        }
    } parentTarget;
    CpfWnd parent(nullptr, 0, 0, RECT{0, 0, 100, 100}, &parentTarget);
    CtkIconButton button;
    // Icon 7901 is the normal look and 7902 the checked one. The button is 10 wide and 8 high,
    // which is why the edge pixels below are read at x 9 and y 7.
    ASSERT_TRUE(button.Create(&parent, 7901, 7902, 20, 20, 10, 8, 4711));
    EXPECT_EQ(button.GetWnd()->GetStyle(), 0x5000004Bu);
    backend.Realise(&parent);

    const auto rgb = [](int index) {
        const COLORREF c = pfGetSysColor(index);
        return qRgb(pfGetRValue(c), pfGetGValue(c), pfGetBValue(c));
    };
    const QRgb face = rgb(COLOR_BTNFACE), shadow = rgb(COLOR_BTNSHADOW), light = rgb(COLOR_BTNHIGHLIGHT);
    // Top edge, left edge, right edge, bottom edge, icon.
    const auto look = [&] {
        // The image is fetched again on each call and no events are processed in between, so a
        // change of state has to be painted by the time the setter or the event returns.
        const QImage* image = CpfWindowSurface::ImageOf(button.GetWnd());
        return std::vector<QRgb>{image->pixel(5, 0), image->pixel(0, 4), image->pixel(9, 4),
                                 image->pixel(5, 7), image->pixel(1, 1)};
    };
    EXPECT_EQ(look(), (std::vector<QRgb>{face, face, face, face, qRgb(255, 0, 0)}));
    button.SetChecked(true);
    // Checked looks sunk, with shadow at the top and left and light at the bottom and right. The
    // hot look further down is the reverse, and the plain one has no visible edge.
    EXPECT_EQ(look(), (std::vector<QRgb>{shadow, shadow, light, light, qRgb(0, 255, 0)}));
    button.SetChecked(false);

    QWidget* w = backend.WidgetOf(button.GetWnd());
    Move(w, QPoint(3, 3));
    EXPECT_TRUE(button.IsHot());
    // The button holds the capture while it is hot. The move to 40,40 below lies outside its 10 by
    // 8 area and has to end both together.
    EXPECT_EQ(CpfWnd::GetCapture(), button.GetWnd());
    EXPECT_EQ(look(), (std::vector<QRgb>{light, light, shadow, shadow, qRgb(255, 0, 0)}));
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(look()[0], shadow);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // Exactly one command for a press and its release, and the whole WPARAM equals the id, so its
    // high word is 0.
    EXPECT_EQ(parentTarget.commands, std::vector<WPARAM>{4711});
    // Leaving drops the hot look and the capture.
    Move(w, QPoint(40, 40));
    EXPECT_FALSE(button.IsHot());
    EXPECT_EQ(CpfWnd::GetCapture(), nullptr);
    EXPECT_EQ(look()[0], face);
}

TEST(WindowHelpersTest, KeysScreenAndCursor) {
    // The input state is shared by the whole process. It is reset here and at the end, so that
    // keys held in one test do not show up in another.
    CpfInputState::GetInstance().Reset();
    CpfInputState::GetInstance().SetKeyDown('Q', true);
    CpfInputState::GetInstance().SetKeyDown(VK_SHIFT, true);
    // The key was stored as 'Q', so a lower-case letter has to be turned into its upper-case key
    // code before the lookup.
    EXPECT_TRUE(IsKeyDown('q'));
    EXPECT_TRUE(IsKeyDown('Q'));
    EXPECT_FALSE(IsKeyDown('w'));
    EXPECT_TRUE(IsKeyDown(VK_SHIFT));
    CqvRect screen;
    EXPECT_TRUE(GetScreenRect(screen));
    EXPECT_EQ(screen.right, pfGetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(screen.bottom, pfGetSystemMetrics(SM_CYSCREEN));
    SetCursorPos(CqvPoint(33, 44));
    EXPECT_EQ(CpfInputState::GetInstance().GetCursorPos().x, 33);
    EXPECT_EQ(CpfInputState::GetInstance().GetCursorPos().y, 44);
    CpfInputState::GetInstance().Reset();
}

} // namespace
