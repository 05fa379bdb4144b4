// The JPEG options window over the real preferences kernel, and the zones
// that name the text of the field under the mouse.
#include "app/dialogs/CqvFormatOptionsDlg.h"
#include "app/dialogs/CqvJPEGOptionsWidget.h"

#include "foundation/text/CqvMessageServer.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfWnd.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/inputs/CgdEdit.h"
#include "toolkit/widgets/CgdExtendedStatic.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the JPEG options window and the mouse-over explanations, with a prompter that records
// questions instead of showing them. The fixture installs that prompter and connects the
// preferences kernel to the widget server; its Run opens the window, lets a step work on the
// fields, and ends it with OK or Cancel. Tests then compare what the fields showed with what the
// kernel stored. The last test uses the details widget alone, with its own messages and zones.
class ScriptedPrompter : public CqvMessagePrompter {
public:
    using CqvMessagePrompter::Prompt;
    // Answering OK at once keeps a refused value from blocking the test on a message box. The
    // recorded text lets a test count the prompts and read them.
    int Prompt(const char* text, int, int, int, int, int, int) override {
        asked.push_back(text);
        return kAnswerOk;
    }
    std::vector<std::string> asked;
};

class JPEGOptionsTest : public ::testing::Test {
protected:
    // The prompter is a static instance, so it is replaced before a window can ask anything and
    // reset in TearDown before this fixture's prompter is destroyed.
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        ASSERT_TRUE(CqvMessageServer::GetInstance().LoadFile(CqvString(TF_MESSAGE_FILE)));
        CqvMessagePrompter::SetInstance(&prompter);
        prefs.Attach(nullptr, &data, nullptr);
        data.AddPart(&prefs);
        widgets.SetDataServer(&data);
        CgdWidgetGroup::SetServer(&widgets);
    }
    void TearDown() override {
        CqvJPEGOptionsWidget::SetShownHook(nullptr);
        CgdWidgetGroup::SetServer(nullptr);
        widgets.SetDataServer(nullptr);
        prefs.Detach();
        CqvMessagePrompter::SetInstance(nullptr);
        CqvMessageServer::GetInstance().Clear();
    }
    // Opens the window the way the snapshot's format request does; the step
    // drives it, then it is ended with OK or Cancel.
    void Run(std::function<void(CqvJPEGOptionsWidget&)> step, bool ok) {
        QTimer guard;
        guard.setSingleShot(true);
        CqvJPEGOptionsWidget::SetShownHook([&](CqvJPEGOptionsWidget& widget, CtkDialog& dialog) {
            // Counts the windows that were really shown. If none opened, the step and the checks
            // in it would never have run.
            ++runs;
            // Ends a window whose step is stuck in an event loop for five seconds. The timer is
            // stopped as soon as the step returns.
            QObject::connect(&guard, &QTimer::timeout, [&dialog] { dialog.EndDialog(false); });
            guard.start(5000);
            step(widget);
            guard.stop();
            // Leaves the window alone if the step or the timer has already ended it.
            if (dialog.GetWnd() != nullptr && dialog.GetResult() == -1) {
                if (ok)
                    widget.OnOk();
                else
                    widget.OnCancel();
            }
        });
        CqvFormatOptionsDlg::RunJPEGOptions();
    }
    // Returns the text the edit holds after sending, which is not always what was typed: a refused
    // value is replaced by the one before it. A widget that is not an edit gives a text that no
    // test expects.
    static std::string Type(CgdWidget* widget, const char* text) {
        auto* edit = dynamic_cast<CgdEdit*>(widget);
        if (edit == nullptr)
            return "<no edit>";
        edit->SetName(CqvString(text));
        edit->SendToServer();
        return edit->GetName().ToCharString();
    }
    // The window rectangle is in screen pixels, the coordinates in which the tests pass points to
    // the details zones.
    static CqvRect Screen(CgdWidget* widget) {
        const RECT r = widget->GetWnd()->GetWindowRect();
        return CqvRect(r.left, r.top, r.right, r.bottom);
    }

    ClfLookAndFeelHandler looks;
    ScriptedPrompter prompter;
    CqvDataServer data;
    CqvPreferencesKernel prefs;
    CqvWidgetServer widgets;
    int runs = 0;
};

} // namespace

TEST_F(JPEGOptionsTest, QualityOutsideItsRangeIsRefusedAndTheBoundsAccepted) {
    // The cases build on each other in one window. 101 is refused and the initial 85 comes back; 0
    // and 100 are accepted as the bounds; -1 is refused and shows 100, the last accepted value.
    struct Case {
        const char* typed;
        const char* shown;
        bool refused;
    } cases[] = {{"101", "85", true}, {"0", "0", false}, {"100", "100", false}, {"-1", "100", true}};
    std::vector<std::string> shown;
    std::vector<std::size_t> prompts;
    Run(
        [&](CqvJPEGOptionsWidget& widget) {
            for (const Case& c : cases) {
                shown.push_back(Type(widget.FindChild(1), c.typed));
                // The prompt count is cumulative, so the expected series is 1, 1, 1, 2. This ties
                // a prompt to the very entry that was refused.
                prompts.push_back(prompter.asked.size());
            }
        },
        true);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(shown.size(), std::size(cases));
    std::size_t expectedPrompts = 0;
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        expectedPrompts += cases[n].refused ? 1 : 0;
        EXPECT_EQ(shown[n], cases[n].shown) << cases[n].typed;
        EXPECT_EQ(prompts[n], expectedPrompts) << cases[n].typed;
    }
    ASSERT_FALSE(prompter.asked.empty());
    EXPECT_NE(prompter.asked.front().find("JPEG Image Quality"), std::string::npos) << prompter.asked.front();
    // The last entry was refused, so OK stores the 100 accepted before it.
    EXPECT_EQ(prefs.GetPreferences().GetJPEGQuality(), 100);
}

// The same 40 is typed twice. After Cancel the stored smoothing is still 0, and after OK it is 40,
// which shows that the entry itself was valid and Cancel kept it out.
TEST_F(JPEGOptionsTest, CancelKeepsTheStoredSettings) {
    Run(
        [&](CqvJPEGOptionsWidget& widget) {
            Type(widget.FindChild(5), "40");
            if (auto* box = dynamic_cast<CgdCheckBox*>(widget.FindChild(8)))
                box->Click();
        },
        false);
    EXPECT_EQ(prefs.GetPreferences().GetJPEGSmoothing(), 0);
    EXPECT_FALSE(prefs.GetPreferences().GetJPEGProgressive());
    std::string smoothing;
    Run([&](CqvJPEGOptionsWidget& widget) { smoothing = Type(widget.FindChild(5), "40"); }, true);
    EXPECT_EQ(smoothing, "40");
    EXPECT_EQ(prefs.GetPreferences().GetJPEGSmoothing(), 40);
}

TEST_F(JPEGOptionsTest, TheFieldUnderTheMouseNamesItsExplanation) {
    struct Probe {
        std::string label;
        std::string expected;
    };
    std::vector<Probe> probes;
    Run(
        [&](CqvJPEGOptionsWidget& widget) {
            auto shownFor = [&](CqvPoint point) {
                widget.GetDetails().OnMouseMove(point);
                return std::string(widget.GetDetailsLabel()->GetName().ToCharString());
            };
            const CqvRect quality = Screen(widget.FindChild(1));
            const CqvRect progressive = Screen(widget.FindChild(8));
            const std::string defaultText = "Move the mouse over the fields to get more details";
            EXPECT_EQ(std::string(widget.GetDetailsLabel()->GetName().ToCharString()), defaultText);
            probes.push_back({shownFor(quality.CenterPoint()), "The JPEG compression"});
            // 3 pixels left of the edit: still its zone.
            probes.push_back({shownFor(CqvPoint(quality.left - 3, quality.CenterPoint().y)), "The JPEG compression"});
            probes.push_back({shownFor(CqvPoint(progressive.left + 2, progressive.CenterPoint().y)), "Progressive JPEG"});
            // This point lies outside the zones, so the explanation of the last field must give
            // way to the default text.
            probes.push_back({shownFor(CqvPoint(quality.left - 30, quality.top - 200)), defaultText});
            // Through the widget's own mouse event, in its client pixels.
            POINT origin{0, 0};
            // The widget's mouse event takes client pixels while the field's centre is known in
            // screen pixels, so the client origin is subtracted. A field centre at x 500 with the
            // origin at 420 becomes 80.
            widget.GetWnd()->ClientToScreen(origin);
            const CqvPoint center = Screen(widget.FindChild(9)).CenterPoint();
            widget.OnMouseMove(CqvToolEvent(nullptr, 0, CqvPoint(center.x - origin.x, center.y - origin.y)));
            probes.push_back({widget.GetDetailsLabel()->GetName().ToCharString(), "Optimized coding"});
        },
        false);
    // Stops here if the step did not record its five probes, since the loop below would pass on an
    // empty list.
    ASSERT_EQ(probes.size(), 5u);
    for (const Probe& probe : probes)
        EXPECT_EQ(probe.label.substr(0, probe.expected.size()), probe.expected);
}

// A zone reaches 4 pixels beyond its rectangle. The first ends at 50, so (54, 54) still belongs to
// it, though the second covers that point too, while (55, 55) falls to the second. That one ends
// at 100: (104, 104) is inside and (105, 105) gets the default text.
TEST(MouseOverDetailsTest, TheFirstOfOverlappingZonesWinsAndNothingHappensWithoutALabel) {
    CpfQtBackend::EnsureApplication();
    // The message server is shared by the whole process, so this test clears it before setting its
    // own texts and again at the end.
    CqvMessageServer::GetInstance().Clear();
    CqvMessageServer::GetInstance().SetMessage(101, CqvString("first"));
    CqvMessageServer::GetInstance().SetMessage(102, CqvString("second"));
    CqvMessageServer::GetInstance().SetMessage(100, CqvString("default"));
    CqvMouseOverDetailsWidget details;
    details.AddZone(CqvRect(0, 0, 50, 50), 101);
    details.AddZone(CqvRect(20, 20, 100, 100), 102);
    // No label yet: nothing to show, nothing fails.
    details.OnMouseMove(CqvPoint(30, 30));
    CgdWidget label;
    // Names the label to write to and the message shown when no zone is hit. The zones added
    // before this call stay in force.
    details.Init(&label, 100);
    struct Case {
        CqvPoint point;
        const char* text;
    } cases[] = {{{30, 30}, "first"}, {{55, 55}, "second"}, {{54, 54}, "first"}, {{-4, -4}, "first"}, {{105, 105}, "default"},
                 {{104, 104}, "second"}};
    for (const Case& c : cases) {
        details.OnMouseMove(c.point);
        EXPECT_EQ(std::string(label.GetName().ToCharString()), c.text) << c.point.x;
    }
    CqvMessageServer::GetInstance().Clear();
}
