// The preferences window over the real preferences kernel: its pages and
// banner, the values the pages clamp or refuse, Apply, OK and Cancel, and the
// validator that reports a refused value once.
#include "app/dialogs/CqvPrefsModalWidget.h"
#include "app/dialogs/CtfPrefsPages.h"

#include "foundation/text/CqvMessageServer.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/notices/CqvDataRejectedNotifier.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/data/CqvPublisher.h"
#include "kernel/data/CqvSubscriber.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfResourceTable.h"
#include "toolkit/dialogs/CbnFileDialog.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/lists/CgdComboBox.h"
#include "toolkit/inputs/CgdEdit.h"
#include "toolkit/widgets/CgdExtendedStatic.h"
#include "toolkit/lists/CgdListCtrl.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/widgets/CgdWidgetSet.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// Answers message prompts from a script, so no test waits for a user. Each prompt adds one entry
// to asked, icons and buttonSets, so the same index in all three describes one prompt until a test
// clears one of them.
class ScriptedPrompter : public CqvMessagePrompter {
public:
    using CqvMessagePrompter::Prompt;
    // Declaring this overload would hide any others the base class has; the using line keeps them
    // callable. The returned answer is whatever the test set beforehand, OK by default.
    int Prompt(const char* text, int icon, int buttons, int, int, int, int) override {
        asked.push_back(text);
        icons.push_back(icon);
        buttonSets.push_back(buttons);
        return answer;
    }
    // A single flag stands for all remembered answers, so a test can see from it whether a reset
    // really reached the prompter.
    bool HasRememberedAnswers() const override { return remembered; }
    void ResetRememberedAnswers() override { remembered = false; }
    int answer = kAnswerOk;
    bool remembered = true;
    std::vector<std::string> asked;
    std::vector<int> icons;
    std::vector<int> buttonSets;
};

// Counts the notices that arrive for the one id it subscribes to, without looking at their
// content. It starts counting when it is built, so build it after any set-up whose notices should
// not count.
class PrefsNotices : public CqvSubscriber {
public:
    PrefsNotices() { Subscribe(1000001); }
    void Notify(CqvNotifier&) override { ++seen; }
    int seen = 0;
};

// Joins a real data server, preferences kernel and widget server, and replaces only the parts that
// would need a user or picture files: prompts and banners. The servers and hooks are installed
// through static setters, so whatever SetUp installs must be taken out again in TearDown.
class PreferencesDialogTest : public ::testing::Test {
protected:
    // The application object comes first because Qt widgets cannot exist without it. If the
    // message file does not load, the ASSERT leaves SetUp and the test body is skipped, but
    // TearDown still runs.
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        ASSERT_TRUE(CqvMessageServer::GetInstance().LoadFile(CqvString(TF_MESSAGE_FILE)));
        CqvMessagePrompter::SetInstance(&prompter);
        prefs.Attach(nullptr, &data, nullptr);
        data.AddPart(&prefs);
        widgets.SetDataServer(&data);
        CgdWidgetGroup::SetServer(&widgets);
        // Records the requested id and hands back a bitmap object made from it, so tests can check
        // which banners were loaded, in which order and how often. The lambda holds this, so it
        // must not outlive the fixture.
        CqvPrefsModalWidget::SetBannerLoader([this](std::int32_t id) {
            loads.push_back(id);
            return std::make_unique<CqvBitmap>(id, false);
        });
    }
    // Undoes SetUp before the members are destroyed. The hooks refer to the fixture or to locals
    // of a test, and the static pointers refer to members, so leaving one in place would let the
    // next test reach a dead object.
    void TearDown() override {
        CtfPrefsPages::SetShownHook(nullptr);
        CqvPrefsModalWidget::SetBannerLoader(nullptr);
        CbnFileDialog::SetRunner(nullptr);
        CgdWidgetGroup::SetServer(nullptr);
        widgets.SetDataServer(nullptr);
        prefs.Detach();
        CqvMessagePrompter::SetInstance(nullptr);
        CqvMessageServer::GetInstance().Clear();
    }
    // Runs the window; the step drives it and ends it with OK (true) or
    // Cancel. A step that leaves it open is cancelled after a while.
    int Run(std::function<void(CqvPrefsModalWidget&)> step, bool ok) {
        // Declared outside the hook so that it lives for the whole call. The hook captures guard,
        // step and ok by reference and may therefore fire only while this call is running.
        QTimer guard;
        guard.setSingleShot(true);
        CtfPrefsPages::SetShownHook([&](CqvPrefsModalWidget& host, CtkDialog& dialog) {
            // The timer can fire only while events are being processed, for example in a nested
            // loop the step opens. A step that simply runs long is not interrupted, and stop()
            // keeps a late timeout from closing the dialog with the wrong result.
            QObject::connect(&guard, &QTimer::timeout, [&dialog] { dialog.EndDialog(false); });
            guard.start(5000);
            step(host);
            guard.stop();
            // A result of -1 means nobody has ended the dialog yet. If the step or the guard
            // already did, that result stands and ok is ignored.
            if (dialog.GetWnd() != nullptr && dialog.GetResult() == -1) {
                if (ok)
                    host.OnOk();
                else
                    host.OnCancel();
            }
        });
        // Passes on the dialog's result, which the tests below expect to be 1 after OK and 0 after
        // Cancel.
        return tfRunPreferencesDialog(nullptr);
    }
    // Callers use the result without a check, so pageId must be a page this window really has.
    static CgdWidget* Page(CqvPrefsModalWidget& host, std::int32_t pageId) {
        return host.GetPageStack()->FindChild(pageId);
    }
    // Types the text into an edit and leaves it, as the user does.
    static std::string Type(CgdWidget* widget, const char* text) {
        // A null widget or one that is no edit gives a marker text, so the comparison in the test
        // fails with a readable value instead of a crash.
        auto* edit = dynamic_cast<CgdEdit*>(widget);
        if (edit == nullptr)
            return "<no edit>";
        // Setting the name only changes the text; SendToServer hands it to the kernel. Reading the
        // name back afterwards gives what the edit shows once the kernel has answered, so a typed
        // "25" can come back as "20".
        edit->SetName(CqvString(text));
        edit->SendToServer();
        return edit->GetName().ToCharString();
    }
    // A missing label reads as "<no label>", which keeps it apart from a label that is there but
    // empty.
    static std::string Label(CgdExtendedStatic* label) {
        return label ? std::string(label->GetName().ToCharString()) : "<no label>";
    }

    ClfLookAndFeelHandler looks;
    ScriptedPrompter prompter;
    CqvDataServer data;
    CqvPreferencesKernel prefs;
    CqvWidgetServer widgets;
    // Banner ids in the order they were requested, repeats included.
    std::vector<std::int32_t> loads;
};

} // namespace

TEST_F(PreferencesDialogTest, TheWindowListsTheSevenPagesAndStartsOnGeneral) {
    std::vector<std::string> names;
    std::vector<std::string> titles, descriptions;
    std::int32_t first = -1;
    std::vector<int> positions;
    Run(
        [&](CqvPrefsModalWidget& host) {
            for (CgdItem* item : host.GetPageList()->GetItems())
                if (auto* row = dynamic_cast<CgdListItem*>(item))
                    names.push_back(row->GetText().ToCharString());
            // Read before the first SelectPage, so it is the page the window itself opened on.
            first = host.GetPageStack()->GetCurrentChild();
            for (std::int32_t id : {8005000, 8005400, 8005500}) {
                host.SelectPage(id);
                titles.push_back(Label(host.GetTitleLabel()));
                descriptions.push_back(Label(host.GetDescriptionLabel()));
            }
            // Each page widget carries its place as its name. Read as numbers in the order of
            // GetPages, the names must run from 1 to 7, so a page inserted or moved without
            // renumbering shows up here.
            for (const auto& page : host.GetPages())
                positions.push_back(static_cast<int>(page.widget->GetName().ToLong()));
        },
        false);
    EXPECT_EQ(names, (std::vector<std::string>{"General", "Display", "Colors", "Magnifier", "Calibration",
                                               "Measure", "Texture"}));
    EXPECT_EQ(first, 8005000);
    EXPECT_EQ(titles, (std::vector<std::string>{"General", "Measure", "Texture"}));
    EXPECT_EQ(descriptions, (std::vector<std::string>{"Set the general settings", "Set the measure settings",
                                                      "Set the texture settings"}));
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// Choosing a page in the list shows that page alone, its labels with it.
TEST_F(PreferencesDialogTest, TheChosenPageAloneIsShownWithItsLabels) {
    // Problems are gathered as texts and compared once at the end, so a failing run names every
    // wrong page and label together.
    std::vector<std::string> problems;
    std::size_t checked = 0;
    Run(
        [&](CqvPrefsModalWidget& host) {
            for (const auto& chosen : host.GetPages()) {
                CgdListCtrl* list = host.GetPageList();
                // Goes through the list and its change handler instead of host.SelectPage, so the
                // link from the list to the page stack is tested too.
                list->ClearSelection();
                list->SelectById(chosen.id);
                list->OnSelectionChanged();
                const std::string name = std::to_string(chosen.id);
                // Compares visibility with being the chosen page, which catches both a chosen page
                // that stays hidden and an earlier page that stays visible.
                for (const auto& page : host.GetPages())
                    if (page.widget->GetWnd()->IsVisible() != (page.id == chosen.id))
                        problems.push_back(name + ": page " + std::to_string(page.id) + " shown wrongly");
                const auto* children = chosen.widget->GetChildren();
                if (!children)
                    continue;
                for (const auto& [id, child] : *children)
                    if (auto* label = dynamic_cast<CgdStaticString*>(child)) {
                        // Counts the labels looked at. Without the check on this count at the end,
                        // the test would also pass if the pages had no labels at all.
                        ++checked;
                        if (!label->GetWnd()->IsVisible() || label->GetName().IsEmpty())
                            problems.push_back(name + ": label " + std::to_string(id) + " not shown");
                    }
            }
        },
        false);
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_GT(checked, 10u);
}

// Every label and button of every page holds its whole text ("Snapping
// Tolerance", "Reset all prompts"), and no label runs under the control
// beside it.
TEST_F(PreferencesDialogTest, EveryLabelAndButtonHoldsItsWholeText) {
    std::vector<std::string> problems;
    Run(
        [&](CqvPrefsModalWidget& host) {
            for (const auto& page : host.GetPages()) {
                host.SelectPage(page.id);
                const auto* children = page.widget->GetChildren();
                if (!children)
                    continue;
                std::vector<std::pair<CgdWidget*, RECT>> placed;
                // Collects the rectangles first, because each label is later compared with all its
                // neighbours. A child without a window has no rectangle and is left out.
                for (const auto& [id, child] : *children)
                    if (child->GetWnd() != nullptr)
                        placed.emplace_back(child, child->GetWnd()->GetRect());
                for (const auto& [child, r] : placed) {
                    const bool label = dynamic_cast<CgdStaticString*>(child) != nullptr;
                    if (!label && dynamic_cast<CgdButton*>(child) == nullptr)
                        continue;
                    const std::string text = child->GetName().ToCharString();
                    // Empty texts need no room, and the "..." of a browse button is not measured.
                    if (text.empty() || text == "...")
                        continue;
                    Cbn2DDraw* draw = child->BeginDirectDraw();
                    // A failed ASSERT leaves only this lambda. Run then still closes the dialog,
                    // so the test ends instead of hanging.
                    ASSERT_NE(draw, nullptr);
                    draw->SetFontSize(0);
                    // A label needs just the width of its text, a button 8 pixels more: a text 60
                    // pixels wide needs 60 in a label and 68 in a button.
                    const int needed = draw->GetTextSize(child->GetName()).width + (label ? 0 : 8);
                    child->EndDirectDraw();
                    if (needed > r.right - r.left)
                        problems.push_back("\"" + text + "\" needs " + std::to_string(needed) + " px, has " +
                                           std::to_string(r.right - r.left));
                    if (!label)
                        continue;
                    // Two rectangles overlap only if they cross in both directions. The
                    // comparisons are strict, so a label that ends at 50 beside an edit that
                    // starts at 50 is fine, while one ending at 51 is reported if they share a
                    // row.
                    for (const auto& [other, o] : placed)
                        if (other != child && o.top < r.bottom && r.top < o.bottom && o.left < r.right &&
                            r.left < o.right)
                            problems.push_back("\"" + text + "\" runs under " + std::to_string(other->GetId()));
                }
            }
        },
        false);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

// Drives the host widget directly, without the dialog around it, on four pages that mix having and
// lacking a title, a description and a banner of their own.
TEST_F(PreferencesDialogTest, TheHostSwitchesBannersAndLabelsWithThePage) {
    // Makes a plain picture with three bytes for each pixel, all 200; 100 by 16 gives 4800 bytes.
    const auto picture = [](int width, int height) {
        CpfResourceBitmap bitmap;
        bitmap.width = width;
        bitmap.height = height;
        bitmap.bgr.assign(static_cast<std::size_t>(width) * height * 3, 200);
        return bitmap;
    };
    ASSERT_TRUE(CpfResourceTable::AddBitmap(91001, picture(100, 16)));
    ASSERT_TRUE(CpfResourceTable::AddBitmap(91002, picture(100, 20)));
    CqvPrefsModalWidget host(CqvPreferencesKernel::kAllCommand);
    // The cases below show what the arguments do. With false as the third, 8005100 gets neither
    // title nor description although it names a text; with -1 as the fourth, 8005200 has a title
    // only; with -1 as the last, a page falls back to the default banner.
    host.AddPage(8005000, new CgdWidget, true, 8005001, -1);
    host.AddPage(8005100, new CgdWidget, false, 8005101, -1);
    host.AddPage(8005200, new CgdWidget, true, -1, 91002);
    host.AddPage(8005300, new CgdWidget, true, 8005301, -1);
    // The first page added becomes the initial one, and asking for an id that was never added
    // leaves it so.
    EXPECT_EQ(host.GetInitialPage(), 8005000);
    host.SetInitialPage(12345);
    EXPECT_EQ(host.GetInitialPage(), 8005000);
    host.SetDefaultBanner(91001);
    host.SetTitleRect(CqvRect(96, 10, 400, 29));
    host.SetDescriptionRect(CqvRect(100, 30, 400, 80));
    ASSERT_TRUE(host.Create(nullptr, CqvRect(0, 0, 500, 400), 1));
    // Built with the last page's own banner, then the first page's default.
    EXPECT_EQ(loads, (std::vector<std::int32_t>{91002, 91001}));
    EXPECT_EQ(host.GetCurrentPage(), 8005000);
    ASSERT_NE(host.GetTitleLabel(), nullptr);
    ASSERT_NE(host.GetDescriptionLabel(), nullptr);
    struct Case {
        std::int32_t page;
        const char* title;
        const char* description;
        std::int32_t banner;
    } cases[] = {
        {8005000, "General", "Set the general settings", 91001},
        {8005100, "", "", 91001},
        {8005200, "Colors", "", 91002},
        {8005300, "Calibration", "Set the calibration settings", 91001},
    };
    // Forgets the loads made while building, so the list below holds only those caused by
    // switching. The first two cases keep 91001, the third loads 91002 and the fourth goes back to
    // 91001.
    loads.clear();
    for (const Case& c : cases) {
        ASSERT_TRUE(host.SelectPage(c.page));
        EXPECT_EQ(host.GetPageStack()->GetCurrentChild(), c.page);
        EXPECT_EQ(Label(host.GetTitleLabel()), c.title) << c.page;
        EXPECT_EQ(Label(host.GetDescriptionLabel()), c.description) << c.page;
        EXPECT_EQ(host.GetBannerId(), c.banner) << c.page;
    }
    // Only the switches to another banner loaded one.
    EXPECT_EQ(loads, (std::vector<std::int32_t>{91002, 91001}));
    // An unknown id is refused and the page chosen last stays current.
    EXPECT_FALSE(host.SelectPage(4242));
    EXPECT_EQ(host.GetCurrentPage(), 8005300);
    // The resource table is shared by the whole program, so the two pictures are taken out again
    // once the window is gone; otherwise later tests would find them.
    host.DestroyWidget();
    CpfResourceTable::RemoveBitmap(91001);
    CpfResourceTable::RemoveBitmap(91002);
}

// The page has no banner of its own and no default is set. The title and description labels belong
// to the banner row, so they are missing too, even though a title rectangle and a description text
// were given. The page itself still appears.
TEST_F(PreferencesDialogTest, WithoutAnyBannerTheWindowHasNoBannerRow) {
    CqvPrefsModalWidget host(CqvPreferencesKernel::kAllCommand);
    host.AddPage(8005000, new CgdWidget, true, 8005001, -1);
    host.SetTitleRect(CqvRect(96, 10, 400, 29));
    ASSERT_TRUE(host.Create(nullptr, CqvRect(0, 0, 500, 400), 1));
    EXPECT_EQ(host.GetTitleLabel(), nullptr);
    EXPECT_EQ(host.GetDescriptionLabel(), nullptr);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(host.GetPageStack()->GetCurrentChild(), 8005000);
    host.DestroyWidget();
}

TEST_F(PreferencesDialogTest, PagesShowTheValuesTheKernelKeeps) {
    // All rows run in one window, in order, so a later row starts from what an earlier one left.
    // The same edit turns 25 into 20 and 1 into 2, which covers its upper and its lower end; 45
    // lies in range and stays as typed.
    struct Case {
        std::int32_t page;
        int child;
        const char* typed;
        const char* shown;
    } cases[] = {
        {8005000, 14, "25", "20"}, {8005000, 14, "1", "2"},    {8005000, 16, "400", "359"},
        {8005500, 1, "-5", "0"},   {8005000, 12, "99", "20"}, {8005000, 16, "45", "45"},
    };
    std::vector<std::string> shown;
    Run(
        [&](CqvPrefsModalWidget& host) {
            for (const Case& c : cases) {
                host.SelectPage(c.page);
                shown.push_back(Type(Page(host, c.page)->FindChild(c.child), c.typed));
            }
        },
        true);
    for (std::size_t n = 0; n < std::size(cases); ++n)
        EXPECT_EQ(shown[n], cases[n].shown) << cases[n].typed;
    // OK keeps the last value of each edit: 45 from the last row, not the 359 that the 400 was cut
    // to before. A value that is brought into range raises no message, unlike the refused ones in
    // the next test.
    EXPECT_EQ(prefs.GetPreferences().GetEdgeAngle(), 45);
    EXPECT_EQ(prefs.GetPreferences().GetDegreesPerTexture(), 0);
    EXPECT_TRUE(prompter.asked.empty());
}

// Here the kernel does not adjust the value but turns it down: the edit goes back to its old text
// and one warning is shown.
TEST_F(PreferencesDialogTest, RefusedValuesAreReportedAndTheKeptValueShown) {
    struct Case {
        std::int32_t page;
        int child;
        const char* typed;
        const char* message;
    } cases[] = {
        {8005150, 5, "0", "Zoom must be an integer greater or equal to 1."},
        {8005150, 3, "2000", "Size must be an integer between 32 and 1024."},
        {8005100, 5, "0", "Point Size (pixels) must be greater than 0."},
        {8005100, 7, "-1", "Line Size (pixels) must be greater than 0."},
    };
    std::vector<std::string> shown;
    Run(
        [&](CqvPrefsModalWidget& host) {
            for (const Case& c : cases) {
                host.SelectPage(c.page);
                auto* edit = dynamic_cast<CgdEdit*>(Page(host, c.page)->FindChild(c.child));
                // The old text must be read before typing. If the edit is missing, "<no edit>" is
                // compared with "" and the row counts as changed, so the test fails.
                const std::string before = edit ? edit->GetName().ToCharString() : "";
                shown.push_back(Type(edit, c.typed) == before ? "kept" : "changed");
            }
        },
        true);
    std::vector<std::string> messages;
    for (const Case& c : cases)
        messages.push_back(c.message);
    // Comparing the whole list also proves that no refusal was reported twice and that the order
    // is that of the typing.
    EXPECT_EQ(prompter.asked, messages);
    EXPECT_EQ(shown, std::vector<std::string>(std::size(cases), "kept"));
    EXPECT_EQ(prompter.icons, std::vector<int>(std::size(cases), CqvMessagePrompter::kIconWarning));
    // Even after OK the kernel holds the values from before, so a refused text leaves no trace in
    // what gets applied.
    EXPECT_EQ(prefs.GetPreferences().GetMagnifierZoom(), 4);
    EXPECT_EQ(prefs.GetPreferences().GetMagnifierSize(), 256);
    EXPECT_DOUBLE_EQ(prefs.GetPreferences().GetPointSize(), 1.0);
}

TEST_F(PreferencesDialogTest, CancelAppliesNothingAndOkPublishesTheChange) {
    // Both halves of the test compare with this starting unit; if it were already feet, Cancel and
    // OK could not be told apart.
    ASSERT_EQ(prefs.GetPreferences().GetDistanceUnits(), 2);
    auto pickFeet = [](CqvPrefsModalWidget& host) {
        host.SelectPage(8005400);
        auto* combo = dynamic_cast<CgdComboBox*>(Page(host, 8005400)->FindChild(1));
        ASSERT_NE(combo, nullptr);
        // Selecting the item changes the combo box only. SendToServer passes the choice on, as
        // Type does for an edit.
        combo->SelectItemByText(CqvString("feet"));
        combo->SendToServer();
    };
    PrefsNotices notices;
    EXPECT_EQ(Run(pickFeet, false), 0);
    EXPECT_EQ(prefs.GetPreferences().GetDistanceUnits(), 2);
    EXPECT_EQ(notices.seen, 0);
    // The next window starts from the applied unit, not the cancelled one.
    std::string shownUnit;
    Run(
        [&](CqvPrefsModalWidget& host) {
            auto* combo = dynamic_cast<CgdComboBox*>(Page(host, 8005400)->FindChild(1));
            // If the combo box or its item is missing, shownUnit stays empty and the comparison
            // with "m" fails.
            if (auto* item = combo ? dynamic_cast<CgdListItem*>(combo->GetSelectedItem()) : nullptr)
                shownUnit = item->GetText().ToCharString();
        },
        false);
    EXPECT_EQ(shownUnit, "m");
    EXPECT_EQ(Run(pickFeet, true), 1);
    EXPECT_EQ(prefs.GetPreferences().GetDistanceUnits(), 5);
    EXPECT_GT(notices.seen, 0);
    // Apply publishes at once; the Cancel after it keeps what was applied.
    notices.seen = 0;
    // The step applies but leaves the window open, so Run cancels it and the result is 0, while
    // the 45 and its notices are already out.
    EXPECT_EQ(Run(
                  [](CqvPrefsModalWidget& host) {
                      host.SelectPage(8005500);
                      Type(Page(host, 8005500)->FindChild(1), "45");
                      host.OnApply();
                  },
                  false),
              0);
    EXPECT_EQ(prefs.GetPreferences().GetDegreesPerTexture(), 45);
    EXPECT_GT(notices.seen, 0);
}

// Answering No must leave the remembered answers and the button as they were; Yes clears them and
// disables the button, as nothing is left to reset.
TEST_F(PreferencesDialogTest, ResetAllPromptsAsksFirst) {
    struct Case {
        int answer;
        bool rememberedAfter;
        bool enabledAfter;
    } cases[] = {{CqvMessagePrompter::kAnswerNo, true, true}, {CqvMessagePrompter::kAnswerYes, false, false}};
    for (const Case& c : cases) {
        // Both cases share the fixture's prompter, so its state is set anew for each; the second
        // would otherwise see the first one's prompt.
        prompter.asked.clear();
        prompter.remembered = true;
        prompter.answer = c.answer;
        bool enabled = false, enabledBefore = false;
        Run(
            [&](CqvPrefsModalWidget& host) {
                auto* button = dynamic_cast<CgdButton*>(Page(host, 8005000)->FindChild(1));
                ASSERT_NE(button, nullptr);
                enabledBefore = button->IsEnabled();
                // The scripted prompt answers inside Click, so the button's new state can be read
                // on the next line, in the same window.
                button->Click();
                enabled = button->IsEnabled();
            },
            false);
        EXPECT_EQ(prompter.asked, (std::vector<std::string>{"Are you sure you want to reset all the prompts?"}));
        EXPECT_EQ(prompter.buttonSets, std::vector<int>{CqvMessagePrompter::kButtonsYesNo});
        prompter.buttonSets.clear();
        EXPECT_TRUE(enabledBefore);
        EXPECT_EQ(prompter.remembered, c.rememberedAfter) << c.answer;
        EXPECT_EQ(enabled, c.enabledAfter) << c.answer;
    }
}

TEST_F(PreferencesDialogTest, TheEditorBrowseButtonPutsThePathIntoItsEdit) {
    // Takes the place of running the file dialog: it picks a path in the Qt dialog and returns
    // true, as if the user had accepted it.
    CbnFileDialog::SetRunner([](CbnFileDialog&, QFileDialog& qt) {
        qt.selectFile("/opt/editors/paint.exe");
        // Qt's own file dialog names its input box fileNameEdit. Filling it as well gives the
        // dialog the path as typed text; if there is no such box, this step is skipped.
        if (auto* edit = qt.findChild<QLineEdit*>("fileNameEdit"))
            edit->setText("/opt/editors/paint.exe");
        return true;
    });
    std::string shown;
    Run(
        [&](CqvPrefsModalWidget& host) {
            auto* browse = dynamic_cast<CgdButton*>(Page(host, 8005000)->FindChild(5));
            ASSERT_NE(browse, nullptr);
            // Button 5 belongs to edit 4 on the same page. The path must show there at once and,
            // after OK, be the image editor the kernel keeps.
            browse->Click();
            if (auto* edit = dynamic_cast<CgdEdit*>(Page(host, 8005000)->FindChild(4)))
                shown = edit->GetName().ToCharString();
        },
        true);
    EXPECT_EQ(shown, "/opt/editors/paint.exe");
    EXPECT_EQ(std::string(prefs.GetPreferences().GetImageEditor().ToCharString()), "/opt/editors/paint.exe");
}

TEST_F(PreferencesDialogTest, OneRefusalIsReportedByOneWindowOnlyWhileItsPageIsShown) {
    std::vector<std::string> shown;
    Run(
        [&](CqvPrefsModalWidget& host) {
            // A second window on the same value, open beside the dialog.
            CtfPrefsGeneralPage other;
            // This page stands alone, without a host, so two open windows now edit the value with
            // id 2000094 and both could answer for it.
            ASSERT_TRUE(other.Create(nullptr, CqvRect(0, 0, 300, 260), 7));
            other.NotifyChange(0xffff, true, false);
            CqvDataControl request;
            request.Init(2000094);
            CqvDataRejectedNotifier rejected(request);
            rejected.SetMessage(CqvString("Snapping Tolerance is refused."));
            CqvPublisher::Publish(rejected);
            // Whoever reports the refusal marks the notice as handled. The number of prompts is
            // taken here, while both windows are open, and must be 1 rather than 2.
            EXPECT_TRUE(rejected.IsHandled());
            shown.push_back(std::to_string(prompter.asked.size()));
            // A page the user does not see says nothing.
            host.SelectPage(8005500);
            // Choosing another page hides the dialog's own general page, and this hides the second
            // one, so nobody who edits the value is visible and the notice stays unhandled.
            other.ShowWidget(false);
            CqvDataRejectedNotifier hidden(request);
            hidden.SetMessage(CqvString("hidden"));
            CqvPublisher::Publish(hidden);
            EXPECT_FALSE(hidden.IsHandled());
            // A value no open window edits is shown by none.
            CqvDataControl unknown;
            unknown.Init(2000999);
            CqvDataRejectedNotifier nobody(unknown);
            CqvPublisher::Publish(nobody);
            EXPECT_FALSE(nobody.IsHandled());
            // The second page is a local of this step, so its window is closed before the object
            // goes out of scope.
            other.DestroyWidget();
        },
        false);
    EXPECT_EQ(prompter.asked, (std::vector<std::string>{"Snapping Tolerance is refused."}));
    EXPECT_EQ(shown, (std::vector<std::string>{"1"}));
}
