// The output formats' options asked by the kernels: each format code opens
// its dialog over the stored values, OK stores what the user changed, Cancel
// keeps the stored values; codes without a format show nothing, and JPEG goes
// to the JPEG options runner.
#include "ShellTestSupport.h"

#include "app/kernels/CqtPrefsKernel.h"
#include "app/dialogs/CqvFormatOptionsDlg.h"
#include "kernel/notices/CqvImageFormatSetupNotifier.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/data/CqvPublisher.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/lists/CgdComboBox.h"
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/inputs/CgdRadioButton.h"
#include "toolkit/widgets/CgdSlider.h"
#include "toolkit/dialogs/CtkDialog.h"

using namespace shelltest;

namespace {

using Dlg = CqvFormatOptionsDlg;

// The dialog's hooks are static, so they outlive a single test: SetUp installs the JPEG counter,
// Ask replaces the shown hook at each call, and TearDown clears both.
class FormatOptionsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // JPEG requests only raise a counter here, so a test can tell that they reached the runner
        // without a further dialog opening.
        Dlg::SetJPEGOptionsRunner([this] { ++jpegRuns; });
    }
    void TearDown() override {
        // Both callbacks capture this fixture, which is destroyed after the test, so they are
        // cleared before the base class tears the program down.
        Dlg::SetShownHook(nullptr);
        Dlg::SetJPEGOptionsRunner(nullptr);
        ShellTest::TearDown();
    }
    // Publishes the request; the dialog, when one shows, is handed to act and
    // then ended with OK or Cancel.
    void Ask(int format, std::function<void(Dlg::Widget&)> act, bool ok) {
        // The hook holds act by value, but act itself refers to locals of the calling test. It
        // stays installed after Ask returns and is simply replaced by the next Ask.
        Dlg::SetShownHook([this, act, ok](Dlg::Widget& widget, CtkDialog& dialog) {
            titles.emplace_back(dialog.GetCaption().ToCharString());
            // An empty std::function throws when called, so a caller may pass none to end the
            // dialog unchanged.
            if (act)
                act(widget);
            if (ok)
                widget.OnOk();
            else
                widget.OnCancel();
        });
        // For a code that opens no dialog the hook never runs: titles stays as it was and act is
        // not called. Tests therefore start their result variables from values that a shown dialog
        // would replace.
        CqvImageFormatSetupNotifier request(format);
        CqvPublisher::Publish(request);
    }
    static CqvPreferences& Prefs() { return CqvPreferencesKernel::GetInstance().GetPreferences(); }

    // Captions pile up over the Ask calls of a test; a test that checks one request at a time
    // clears the list first.
    std::vector<std::string> titles;
    int jpegRuns = 0;
};

TEST_F(FormatOptionsTest, EachFormatOpensItsDialogAndOkStoresTheChange) {
    ASSERT_TRUE(Start());
    // The two check boxes are judged against their values before the click, so the test holds
    // whatever the defaults are.
    const bool interlace = Prefs().GetPNGInterlace();
    const bool rle = Prefs().GetTGACompression();
    // The TIFF and Shockwave cases store the fixed values 1 and 0. If those were already stored,
    // the cases would pass without the dialog having done anything, hence the two assertions.
    ASSERT_NE(Prefs().GetTIFFCompression(), 1);
    ASSERT_NE(Prefs().GetSW3DQuality(), 0);
    // Each case makes one edit through a control in act, and stored reads the preferences back
    // after OK.
    struct Case {
        int format;
        const char* title;
        std::function<void(Dlg::Widget&)> act;
        std::function<bool()> stored;
    } cases[] = {
        {3, "PNG Options", [](Dlg::Widget& w) { static_cast<CgdCheckBox*>(w.FindControl(2000104))->Click(); },
         [&] { return Prefs().GetPNGInterlace() == !interlace; }},
        {4, "TGA Options", [](Dlg::Widget& w) { static_cast<CgdCheckBox*>(w.FindControl(2000105))->Click(); },
         [&] { return Prefs().GetTGACompression() == !rle; }},
        {5, "TIFF Options",
         [](Dlg::Widget& w) { static_cast<CgdRadioButton*>(w.FindControl(2000106, 1))->Click(); },
         [&] { return Prefs().GetTIFFCompression() == 1; }},
        {6, "Shockwave 3D Options",
         [](Dlg::Widget& w) {
             // Moving the slider to its start gives its lowest position, which the stored check
             // expects to be 0.
             static_cast<CgdSlider*>(w.FindControl(2000107))->Scroll(CgdSlider::kScrollToStart, 0);
         },
         [&] { return Prefs().GetSW3DQuality() == 0; }},
    };
    for (const Case& c : cases) {
        titles.clear();
        // Stays false when no dialog opens, so a format that is silently ignored fails here as
        // well as on its title.
        bool found = false;
        Ask(
            c.format,
            [&](Dlg::Widget& w) {
                // Looks up the control of the first row by the row's own data id. front() needs at
                // least one row in the dialog.
                found = w.FindControl(w.GetRows().front().dataId) != nullptr;
                c.act(w);
            },
            true);
        // Comparing the whole list also catches a second dialog opened by the same request.
        EXPECT_EQ(titles, (std::vector<std::string>{c.title})) << c.format;
        EXPECT_TRUE(found) << c.format;
        EXPECT_TRUE(c.stored()) << c.format;
    }
    // The preferences file holds the new values at once.
    CqvPreferences reread;
    // A separate preferences object reads the file, so the values cannot come from the kernel's
    // memory. The test itself saves nothing; OK must have written the file.
    ASSERT_TRUE(reread.ReadFile(app->GetPreferencesPath()));
    EXPECT_EQ(reread.GetTIFFCompression(), 1);
    EXPECT_EQ(reread.GetSW3DQuality(), 0);
    EXPECT_EQ(jpegRuns, 0);
}

TEST_F(FormatOptionsTest, CancelKeepsTheStoredValuesAndTheNextDialogShowsThem) {
    ASSERT_TRUE(Start());
    auto interlaceBox = [](Dlg::Widget& w) { return static_cast<CgdCheckBox*>(w.FindControl(2000104)); };
    auto sw3dSlider = [](Dlg::Widget& w) { return static_cast<CgdSlider*>(w.FindControl(2000107)); };
    // Stored: the opposite of the factory value, then an edit the user cancels.
    const bool stored = !Prefs().GetPNGInterlace();
    // One click turns the box from the factory value to its opposite, and OK stores it. The
    // assertion after it is fatal because the cancelled edit is measured against this value.
    Ask(
        3, [&](Dlg::Widget& w) { interlaceBox(w)->Click(); }, true);
    ASSERT_EQ(Prefs().GetPNGInterlace(), stored);
    // The box opens at the stored value, so this click turns it back to the factory value, and
    // Cancel has to drop that.
    Ask(
        3, [&](Dlg::Widget& w) { interlaceBox(w)->Click(); }, false);
    EXPECT_EQ(Prefs().GetPNGInterlace(), stored);
    // -1 is neither checked nor unchecked, so the comparison fails if the dialog never showed.
    int shown = -1;
    // This dialog only reads the box. It would show the cancelled click if the edit had survived
    // in the dialog's data rather than in the preferences.
    Ask(
        3, [&](Dlg::Widget& w) { shown = interlaceBox(w)->IsChecked(); }, false);
    EXPECT_EQ(shown, stored ? 1 : 0);

    const int quality = Prefs().GetSW3DQuality();
    Ask(
        6, [&](Dlg::Widget& w) { sw3dSlider(w)->Scroll(CgdSlider::kScrollToEnd, 0); }, false);
    EXPECT_EQ(Prefs().GetSW3DQuality(), quality);
    double value = -1;
    Ask(
        6, [&](Dlg::Widget& w) { value = sw3dSlider(w)->GetValue(); }, false);
    EXPECT_EQ(value, quality);
    // Three PNG requests and two Shockwave requests, with titles never cleared in between, make
    // five.
    EXPECT_EQ(titles.size(), 5u);
}

TEST_F(FormatOptionsTest, MovieFormatsOpenTheirDialogsOthersNone) {
    ASSERT_TRUE(Start());
    // Expected captions and JPEG runs for each code: 0 and 1 open a movie dialog, 2 runs the JPEG
    // counter once, and 7 and -1 do neither.
    struct Case {
        int format;
        std::vector<std::string> titles;
        int jpegRuns;
    } cases[] = {
        {0, {"QuickTime Output Setup"}, 0}, {1, {"QT Output Setup"}, 0}, {2, {}, 1}, {7, {}, 0}, {-1, {}, 0},
    };
    for (const Case& c : cases) {
        titles.clear();
        jpegRuns = 0;
        std::vector<std::string> labels;
        Ask(
            c.format,
            [&](Dlg::Widget& w) {
                // Each row that is not a heading must have a control under its data id. For codes
                // without a dialog the list stays empty and the count of missing ones is 0, so the
                // title check is what covers them.
                for (const Dlg::Row& row : w.GetRows())
                    if (row.kind != Dlg::Row::kHeading)
                        labels.push_back(w.FindControl(row.dataId) != nullptr ? "bound" : "missing");
            },
            false);
        EXPECT_EQ(titles, c.titles) << c.format;
        EXPECT_EQ(jpegRuns, c.jpegRuns) << c.format;
        EXPECT_EQ(std::count(labels.begin(), labels.end(), "missing"), 0) << c.format;
    }
}

// The rows of a drop-down and the key of the row it shows (-1 none).
struct Shown {
    std::vector<std::string> rows;
    std::int32_t picked = -1;
};
// A data id without a control, or with a control that is no combo box, gives the empty result with
// -1, so the caller's comparison fails rather than the program crashing.
Shown ShownBy(Dlg::Widget& w, std::int32_t dataId) {
    Shown shown;
    auto* combo = dynamic_cast<CgdComboBox*>(w.FindControl(dataId));
    if (!combo)
        return shown;
    for (CgdItem* item : combo->GetList()->GetItems())
        if (auto* row = dynamic_cast<CgdListItem*>(item))
            shown.rows.emplace_back(row->GetText().ToCharString());
    // With nothing selected the cast yields null and picked keeps -1.
    if (auto* row = dynamic_cast<CgdListItem*>(combo->GetSelectedItem()))
        shown.picked = row->GetId();
    return shown;
}
// Chooses a row by its key, as a user would from the list. A failed assertion leaves only this
// function; the calling test runs on to its own checks.
void Pick(Dlg::Widget& w, std::int32_t dataId, std::int32_t key) {
    auto* combo = dynamic_cast<CgdComboBox*>(w.FindControl(dataId));
    ASSERT_NE(combo, nullptr) << dataId;
    // The old row is dropped first so that the new key is the only one selected when the choice is
    // sent on.
    combo->GetList()->ClearSelection();
    ASSERT_NE(combo->GetList()->SelectById(key), nullptr) << dataId << " " << key;
    combo->SendToServer();
}

TEST_F(FormatOptionsTest, MovieDialogsTakeTheCodecAndTheRenderQualitiesFromTheirLists) {
    ASSERT_TRUE(Start());
    const std::int32_t codec = CqtPrefsKernel::kCodecId;
    const std::int32_t still = CqtPrefsKernel::kRenderQualityStaticId;
    const std::int32_t motion = CqtPrefsKernel::kRenderQualityMotionId;

    // QuickTime: the default component, then the codecs found.
    Shown first;
    std::int32_t wanted = -1;
    Ask(
        0,
        [&](Dlg::Widget& w) {
            // The dialog's first state decides the pick: with 2 shown, 3 is taken, otherwise 2.
            // The reopened dialog can then match only if the pick was stored.
            first = ShownBy(w, codec);
            // "Default Component" stores Photo-JPEG, so a distinct codec is picked.
            wanted = first.picked == 2 ? 3 : 2;
            Pick(w, codec, wanted);
        },
        true);
    EXPECT_EQ(first.rows, (std::vector<std::string>{"Default Component", "Photo - JPEG", "PNG", "None"}));
    EXPECT_NE(first.picked, -1);
    Shown again;
    // Read and cancelled: the list must offer the same rows as before and show the picked key.
    Ask(
        0, [&](Dlg::Widget& w) { again = ShownBy(w, codec); }, false);
    EXPECT_EQ(again.rows, first.rows);
    EXPECT_EQ(again.picked, wanted);

    // QTVR: both render qualities over the same two rows; OK keeps, Cancel forgets.
    Shown before;
    Ask(
        1,
        [&](Dlg::Widget& w) {
            before = ShownBy(w, still);
            // The two qualities get different keys, so one setting overwriting the other would
            // show in the final pair.
            Pick(w, still, 3);
            Pick(w, motion, 2);
        },
        true);
    EXPECT_EQ(before.rows, (std::vector<std::string>{"Normal (50%)", "High (75%)"}));
    Ask(
        1,
        [&](Dlg::Widget& w) {
            // The cancelled picks are the exact reverse of the stored ones: a leak would read {2,
            // 3} at the end instead of {3, 2}.
            Pick(w, still, 2);
            Pick(w, motion, 3);
        },
        false);
    std::pair<std::int32_t, std::int32_t> shown{-1, -1};
    Ask(
        1,
        [&](Dlg::Widget& w) {
            shown = {ShownBy(w, still).picked, ShownBy(w, motion).picked};
        },
        false);
    EXPECT_EQ(shown, (std::pair<std::int32_t, std::int32_t>{3, 2}));
}

} // namespace
