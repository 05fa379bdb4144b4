// Pages and page containers on real windows under X: the sheet's active page,
// indices and removal, pages that are not the system's; property pages that
// refresh when activated and stay when their group refuses; preference pages
// that lock their ids while they live; and the frame's floating sheet with
// its pin, which hides itself when the frame is activated from it.
#include "pfXvfbTest.h"

#include "toolkit/controls/CbnIntegerEdit.h"
#include "toolkit/dialogs/CbnPreferencePage.h"
#include "toolkit/dialogs/CbnPropertyPage.h"
#include "toolkit/dialogs/CbnPropertySheet.h"
#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/frames/CtkFrameWnd.h"
#include "toolkit/controls/CtkIconButton.h"
#include "toolkit/tests/RecordingDataPart.h"

#include "foundation/text/CqvMessageServer.h"
#include "kernel/data/CqvDataServer.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfResourceTable.h"
#include "platform/win/CpfWnd.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kPageGroup = 950;

class ResettingPart : public RecordingDataPart {
public:
    void ResetCommand(std::int32_t id) override { resets.push_back(id); }
    std::vector<std::int32_t> resets;
};

// A page with one integer edit bound to a data id.
template <class Page> class EditPage : public Page {
public:
    EditPage(int templateId, std::int32_t dataId, std::int32_t group) : Page(templateId), m_dataId(dataId) {
        this->SetGroup(group);
    }
    CbnIntegerEdit* edit = nullptr;
    int oks = 0, cancels = 0;
    void OnOK() override {
        ++oks;
        Page::OnOK();
    }
    void OnCancel() override { ++cancels; }

protected:
    void OnInitDialog() override {
        edit = new CbnIntegerEdit;
        this->BindControl(1001, edit);
        this->BindChild(1001, m_dataId);
    }

private:
    std::int32_t m_dataId;
};

// A page of two edits for the preference tests.
class TwoIdPage : public CbnPreferencePage {
public:
    TwoIdPage() : CbnPreferencePage(7402) { SetGroup(kPageGroup); }
    CbnIntegerEdit *first = nullptr, *second = nullptr;

protected:
    void OnInitDialog() override {
        first = new CbnIntegerEdit;
        second = new CbnIntegerEdit;
        BindControl(1001, first);
        BindControl(1002, second);
        BindChild(1001, 31);
        BindChild(1002, 32);
    }
};

// A page of the framework that is not one of the system's.
class ForeignPage : public CqvPage {};

class NativePagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(CpfResourceTable::Load("dialog 7401 240 120 General\n"
                                           "  control edit 1001 10 10 100 20\n"
                                           "end\n"
                                           "dialog 7402 240 120 Units\n"
                                           "  control edit 1001 10 10 100 20\n"
                                           "  control edit 1002 10 40 100 20\n"
                                           "end\n"
                                           "dialog 7403 240 120 Colours\n"
                                           "  control static 1001 10 10 100 20 Plain\n"
                                           "end\n",
                                           &error))
            << error;
    }
    void SetUp() override {
        TF_REQUIRE_DISPLAY();
        CpfQtBackend::EnsureApplication();
        backend.Start();
        part.valueIds = {11, 12, 31, 32};
        part.groups = {{kPageGroup, true}, {31, true}, {32, true}};
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
        CgdWidgetGroup::SetServer(&server);
    }
    void TearDown() override {
        CgdWidgetGroup::SetServer(nullptr);
        backend.Stop();
        QApplication::processEvents();
    }
    // Waits until the window system's focus is on the window and stays there
    // (without a window manager, focus events of a window just mapped may
    // still arrive); a tool window counts as active whenever its parent is,
    // so the active flag will not do.
    static bool Activate(QWidget* window) {
        const auto focused = [window] {
            return window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle();
        };
        for (int attempt = 0; attempt < 5; ++attempt) {
            window->activateWindow();
            window->raise();
            if (QTest::qWaitFor(focused, 2000)) {
                QTest::qWait(50);
                if (focused())
                    return true;
            }
        }
        return false;
    }

    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    ResettingPart part;
    CqvDataServer dataServer;
    CqvWidgetServer server;
};

} // namespace

TEST_F(NativePagesTest, SheetKnowsItsActivePageIndicesAndRemovals) {
    CqvMessageServer::GetInstance().SetMessage(7403, CqvString("Colours and looks"));
    CbnPageContainer sheet(CqvString("Options"));
    auto general = std::make_unique<EditPage<CbnPropertyPage>>(7401, 11, -1);
    auto units = std::make_unique<TwoIdPage>();
    auto colours = std::make_unique<CbnPropertyPage>(7403);
    ForeignPage foreign;
    CqvPageContainer& pages = sheet;

    pages.AddPage(general.get());
    pages.AddPage(units.get());
    pages.AddPage(colours.get());
    pages.AddPage(&foreign);      // not one of the system's: not added
    pages.AddPage(general.get()); // already in: not added twice
    ASSERT_EQ(pages.GetPageCount(), 3);
    EXPECT_EQ(pages.GetPageIndex(units.get()), 1);
    EXPECT_EQ(pages.GetPageIndex(&foreign), -1);
    EXPECT_EQ(pages.GetPage(2), colours.get());
    EXPECT_EQ(pages.GetPage(3), nullptr);
    EXPECT_EQ(pages.GetPage(-1), nullptr);
    EXPECT_FALSE(pages.SetActivePage(&foreign));
    EXPECT_FALSE(pages.SetActivePage(7));
    // Tab texts: the resource's caption, or the page's message when it has one.
    EXPECT_EQ(sheet.GetTabs()->tabText(0), QString("General"));
    EXPECT_EQ(sheet.GetTabs()->tabText(2), QString("Colours and looks"));
    colours->SetLabelText(CqvString("Looks"));
    EXPECT_EQ(sheet.GetTabs()->tabText(2), QString("Looks"));

    // Shown, the first page is active and its widgets registered and refreshed.
    part.answers[11] = [](CqvDataControl& r) { r.SetInt(17); };
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_EQ(pages.GetActivePage(), general.get());
    ASSERT_NE(general->edit, nullptr);
    EXPECT_EQ(general->edit->text(), QString("17"));
    EXPECT_FALSE(units->IsInitialised()); // not yet shown

    EXPECT_TRUE(pages.SetActivePage(colours.get()));
    EXPECT_EQ(pages.GetActivePage(), colours.get());
    EXPECT_EQ(sheet.GetTabs()->currentIndex(), 2);
    // A property page refreshes each time it becomes active.
    part.answers[11] = [](CqvDataControl& r) { r.SetInt(18); };
    EXPECT_TRUE(pages.SetActivePage(0));
    EXPECT_EQ(general->edit->text(), QString("18"));

    // The user's tab goes through the same activation.
    sheet.GetTabs()->tabBar()->setCurrentIndex(1);
    EXPECT_EQ(pages.GetActivePage(), units.get());
    EXPECT_TRUE(units->IsInitialised());

    // Removing the active page activates the next one; the page stays its maker's.
    pages.RemovePage(1);
    EXPECT_EQ(pages.GetPageCount(), 2);
    EXPECT_EQ(units->parentWidget(), nullptr);
    EXPECT_EQ(pages.GetPageIndex(units.get()), -1);
    EXPECT_EQ(pages.GetActivePage(), pages.GetPage(sheet.GetTabs()->currentIndex()));
    pages.RemovePage(5); // nothing there
    EXPECT_EQ(pages.GetPageCount(), 2);
    // A page deleted by its maker leaves the sheet.
    colours.reset();
    EXPECT_EQ(pages.GetPageCount(), 1);

    // A tab that is not one of the system's pages answers null, active or not.
    const int plain = sheet.GetTabs()->addTab(new QWidget, "Plain");
    EXPECT_EQ(pages.GetPageCount(), 2);
    EXPECT_EQ(pages.GetPage(plain), nullptr);
    EXPECT_TRUE(pages.SetActivePage(plain));
    EXPECT_EQ(pages.GetActivePage(), nullptr);
    EXPECT_EQ(sheet.GetActiveCbnPage(), nullptr);
    EXPECT_TRUE(pages.SetActivePage(0));
    EXPECT_EQ(pages.GetActivePage(), general.get());
    pages.RemovePage(plain);
    EXPECT_EQ(pages.GetPageCount(), 1);
    CqvMessageServer::GetInstance().SetMessage(7403, CqvString());
}

TEST_F(NativePagesTest, PropertyPageStaysWhenTheGroupOfTheFocusedEditRefuses) {
    CbnPageContainer sheet(CqvString("Options"));
    EditPage<CbnPropertyPage> general(7401, 11, kPageGroup);
    CbnPropertyPage colours(7403);
    part.answers[11] = [](CqvDataControl& r) { r.SetInt(4); };
    sheet.AddPage(&general);
    sheet.AddPage(&colours);
    sheet.show();
    ASSERT_TRUE(Activate(&sheet));
    ASSERT_NE(general.edit, nullptr);

    part.groups[kPageGroup] = false;
    general.edit->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(general.edit->hasFocus());
    general.edit->setText("40");
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActivePage(), &general);
    EXPECT_FALSE(general.edit->hasFocus()); // the focus went, so the value was sent
    ASSERT_FALSE(part.sent.empty());
    EXPECT_EQ(part.sent.back().intValue, 40);
    // OK with the focus back in the edit stays too.
    general.edit->setFocus();
    QApplication::processEvents();
    sheet.GetButtons()->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(general.oks, 0);

    // Accepted values let the page go.
    part.groups[kPageGroup] = true;
    general.edit->setFocus();
    QApplication::processEvents();
    general.edit->setText("41");
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActivePage(), &colours);
    sheet.GetButtons()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(general.cancels, 1);
}

TEST_F(NativePagesTest, PreferencePageLocksItsIdsAndReleasesThemAtItsEnd) {
    // Another editor holds id 32 already: the page leaves that hold alone.
    server.HoldGroup(32);
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        part.applied.clear();
        part.resets.clear();
        {
            CbnPageContainer sheet(CqvString("Preferences"));
            TwoIdPage page;
            sheet.AddPage(&page);
            sheet.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
            EXPECT_EQ(page.GetEditedIds(), (std::set<std::int32_t>{31, 32}));
            EXPECT_TRUE(server.IsGroupLocked(31));
            EXPECT_TRUE(server.IsGroupLocked(32));
            EXPECT_FALSE(server.IsGroupHeld(31));

            // A change of the command elsewhere leaves the edited value alone.
            server.OnCommandChanged(31, CqvDataControl::kAspectAll);
            EXPECT_TRUE(part.resets.empty());

            // Leaving the page asks whether the group may be applied.
            part.groups[kPageGroup] = false;
            EXPECT_FALSE(page.OnKillActive());
            part.groups[kPageGroup] = true;

            if (ok) {
                sheet.GetButtons()->button(QDialogButtonBox::Ok)->click();
                EXPECT_FALSE(sheet.isVisible());
                EXPECT_EQ(part.applied, (std::vector<std::int32_t>{kPageGroup}));
                EXPECT_TRUE(server.IsGroupHeld(31));
            } else {
                sheet.GetButtons()->button(QDialogButtonBox::Cancel)->click();
                EXPECT_TRUE(part.applied.empty());
                EXPECT_FALSE(server.IsGroupHeld(31));
            }
            EXPECT_TRUE(server.IsGroupLocked(31)); // until the page goes
        }
        EXPECT_FALSE(server.IsGroupLocked(31));
        EXPECT_FALSE(server.IsGroupLocked(32));
        EXPECT_FALSE(server.IsGroupHeld(31));
        EXPECT_TRUE(server.IsGroupHeld(32));
        // Without the page the command is reset again.
        server.OnCommandChanged(31, CqvDataControl::kAspectAll);
        EXPECT_EQ(part.resets, (std::vector<std::int32_t>{31}));
    }
    server.ReleaseGroup(32);
}

TEST_F(NativePagesTest, ClosingTheFloatingSheetHidesItAndTurnsAutoHideOn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CtkFrameWnd frame(dir.filePath("registry.ini").toStdString());
    frame.resize(400, 300);
    CbnPropertySheet sheet(CqvString("Properties"));
    ASSERT_TRUE(sheet.Create(&frame));
    EXPECT_TRUE(sheet.windowFlags() & Qt::Tool);
    EXPECT_FALSE(sheet.GetButtons()->isVisible());
    EditPage<CbnPropertyPage> general(7401, 11, -1);
    sheet.AddPage(&general);
    frame.SetFloatingSheet(&sheet);
    EXPECT_EQ(frame.GetFloatingSheet(), &sheet);
    EXPECT_TRUE(sheet.GetAutoHide());
    EXPECT_FALSE(CbnTabCtrl(CqvString()).Create(nullptr));

    frame.show();
    ASSERT_TRUE(Activate(&frame));
    part.answers[11] = [](CqvDataControl& r) { r.SetInt(5); };
    sheet.resize(300, 200);
    sheet.show();
    ASSERT_TRUE(Activate(&sheet));
    EXPECT_EQ(general.edit->text(), QString("5"));

    // The pin: top right, up while auto-hide is on; a click pins the sheet.
    ASSERT_NE(sheet.GetPinHost(), nullptr);
    ASSERT_NE(sheet.GetPinButton(), nullptr);
    EXPECT_EQ(sheet.GetPinHost()->geometry(), QRect(sheet.width() - CbnPropertySheet::kPinSize - 1, 1,
                                                    CbnPropertySheet::kPinSize, CbnPropertySheet::kPinSize));
    EXPECT_FALSE(sheet.GetPinButton()->IsChecked());
    QWidget* pin = backend.WidgetOf(sheet.GetPinButton()->GetWnd());
    ASSERT_NE(pin, nullptr);
    QTest::mousePress(pin, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(pin, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(sheet.GetAutoHide());
    EXPECT_TRUE(sheet.GetPinButton()->IsChecked());

    // Pinned, the sheet stays when the frame is activated from it.
    ASSERT_TRUE(Activate(&frame));
    EXPECT_TRUE(sheet.isVisible());

    // Closing hides it and turns auto-hide on ...
    ASSERT_TRUE(Activate(&sheet));
    sheet.close();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(sheet.GetAutoHide());
    EXPECT_FALSE(sheet.GetPinButton()->IsChecked());

    // ... so once shown again it hides as soon as the frame is activated.
    sheet.show();
    ASSERT_TRUE(Activate(&sheet));
    ASSERT_TRUE(Activate(&frame));
    EXPECT_FALSE(sheet.isVisible());

    // The pin's command toggles; others are not the sheet's.
    EXPECT_TRUE(sheet.OnCommand(CbnPropertySheet::kPinCommand));
    EXPECT_FALSE(sheet.GetAutoHide());
    EXPECT_FALSE(sheet.OnCommand(4711));
    frame.SetFloatingSheet(nullptr);
}
