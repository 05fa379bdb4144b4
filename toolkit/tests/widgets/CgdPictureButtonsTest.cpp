#include "toolkit/dialogs/CPathDialog.h"
#include "toolkit/widgets/CgdBitmapButton.h"
#include "toolkit/inputs/CgdBitmapCheckBox.h"
#include "toolkit/dialogs/CgdBrowserButton.h"
#include "toolkit/inputs/CgdButtonGroup.h"
#include "toolkit/inputs/CgdColorButton.h"
#include "toolkit/widgets/CgdMCBCollapseButton.h"
#include "toolkit/widgets/CgdMultiChoiceButtonData.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/tests/ScrollTestSupport.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvDataServerPart.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/qt/CpfQtBackend.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kPathId = 903;
constexpr int kColorId = 904;

// Answers a string and a colour; records what comes back.
class ValuesPart : public CqvDataServerPart {
public:
    void RegisterIds() override {
        RegisterValueId(kPathId);
        RegisterValueId(kColorId);
    }
    // Any registered id other than the path is answered with the colour. The bytes run blue,
    // green, red, so index 2 is red.
    void GetValue(CqvDataControl& r) override {
        if (r.GetId() == kPathId)
            r.SetString(path);
        else
            r.SetColor(bgr[0], bgr[1], bgr[2]);
    }
    // Both kinds of value go into one log as text, a colour as "blue,green,red", so a test can
    // compare order and count together.
    void SetValue(CqvDataControl& r) override {
        if (r.GetId() == kPathId)
            sent.push_back(std::string(r.GetString().ToCharString()));
        else
            sent.push_back(std::to_string(r.GetColor()[0]) + "," + std::to_string(r.GetColor()[1]) + "," +
                           std::to_string(r.GetColor()[2]));
    }
    CqvString path;
    unsigned char bgr[3] = {0, 0, 0};
    std::vector<std::string> sent;
};

// Records its settings and answers with a scripted choice.
class FakeFileDialog : public CbnFileDialog {
public:
    bool DoModal(bool open) override {
        // The run is logged before the answer is looked at, so a cancelled dialog still shows that
        // it was opened and in which mode.
        runs.push_back(open ? "open" : "save");
        // An empty answer plays the user cancelling; the inherited list of chosen files is then
        // left untouched.
        if (answer.IsEmpty())
            return false;
        chosen = {answer};
        return true;
    }
    CqvString answer;
    std::vector<std::string> runs;
};

class FakeImageBrowser : public CbnImageBrowser {
public:
    bool DoModalOpen() override {
        // Counts the run even when the empty answer below makes it a cancelled one.
        ++runs;
        if (answer.IsEmpty())
            return false;
        chosen = {answer};
        return true;
    }
    CqvString answer;
    int runs = 0;
};

// Stands in for the owner of a collapse button and notes which way it was asked to go.
class FakeOwner : public CgdMultiChoiceButtonData {
public:
    void Expand() override { calls.push_back("expand"); }
    void Collapse() override { calls.push_back("collapse"); }
    std::vector<std::string> calls;
};

class ColorButtonWithFakeDialog : public CgdColorButton {
public:
    bool PickColor(unsigned char bgr[3]) override {
        ++opened;
        // Keeps the colour the dialog was opened with before it is overwritten, and does so for a
        // cancelled run too.
        seen = {bgr[0], bgr[1], bgr[2]};
        if (!accept)
            return false;
        bgr[0] = 10;
        bgr[1] = 20;
        bgr[2] = 30;
        return true;
    }
    bool accept = true;
    int opened = 0;
    std::vector<int> seen;
};

class CgdPictureButtonsTest : public ::testing::Test {
public:
    void SetUp() override {
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
        CgdWidgetGroup::SetServer(&server);
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 300, 200), 1));
    }
    void TearDown() override {
        // The runner is static and would otherwise remain for later tests, after the locals it may
        // refer to are gone.
        CPathDialog::SetRunner(nullptr);
        CgdWidgetGroup::SetServer(nullptr);
    }

    ClfLookAndFeelHandler looks;
    // Declared before the data server that refers to it, so it is still alive when that server is
    // destroyed.
    ValuesPart part;
    CqvDataServer dataServer;
    CqvWidgetServer server;
    RecordingParent parent;
};

// Gives 0 for no picture, which keeps a null result comparable in the tables.
int IdOf(const CqvBitmapInfo* info) {
    return info ? info->resourceId : 0;
}

} // namespace

TEST_F(CgdPictureButtonsTest, PictureChoices) {
    CgdBitmapButton button;
    EXPECT_EQ(button.GetButtonKind(), 0);
    EXPECT_TRUE(button.IsFlat());
    EXPECT_FALSE(button.IsTabStop());
    EXPECT_EQ(IdOf(button.GetStateImage(0x2)), 0); // nothing set: null
    CqvBitmapInfo masked(4, 16, 0, 44);
    button.SetBitmaps(CqvBitmapInfo(1, 16), CqvBitmapInfo(2, 16), CqvBitmapInfo(3, 16), masked);
    const CqvBitmapInfo* pressed = nullptr;
    // Null may be passed for the pictures that are not wanted.
    button.GetBitmaps(nullptr, nullptr, nullptr, &pressed);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->colorId, 26); // the face is drawn: the lighter colour
    // Without 0x2 the disabled picture wins over everything else. The plain button shows picture 4
    // for 0x4000 even when 0x20 is set as well, whereas the check box uses 0x4000 to choose its
    // second row and 0x20 to choose within it: 0x2 | 0x4000 | 0x20 gives 4 and 23.
    struct Case {
        std::uint32_t state;
        int button, rowPicture;
    } cases[] = {
        {0x0, 2, 12},          {0x2, 1, 11},    {0x2 | 0x20, 3, 13},    {0x2 | 0x1000, 3, 11},
        {0x2 | 0x4000, 4, 21}, {0x4000, 2, 22}, {0x4000 | 0x20, 2, 22}, {0x2 | 0x4000 | 0x20, 4, 23},
    };
    CgdBitmapCheckBox box;
    EXPECT_EQ(box.GetButtonKind(), 1);
    // Pictures 11 to 13 serve the unchecked box and 21 to 23 the checked one, so the tens digit of
    // a result tells the row and the units digit the state.
    box.SetBitmaps(CqvBitmapInfo(11, 16), CqvBitmapInfo(12, 16), CqvBitmapInfo(13, 16));
    box.SetRowBitmaps(1, CqvBitmapInfo(21, 16), CqvBitmapInfo(22, 16), CqvBitmapInfo(23, 16));
    for (const Case& c : cases) {
        EXPECT_EQ(IdOf(button.GetStateImage(c.state)), c.button) << std::hex << c.state;
        EXPECT_EQ(IdOf(box.GetStateImage(c.state)), c.rowPicture) << std::hex << c.state;
    }
    // Pictures without a mask keep their colour ids; masked ones blend onto the face or the lighter colour.
    CqvBitmapInfo own(31, 16);
    own.SetColorId(7);
    // Set after the row pictures, and expected to reach the checked state too, which is why 0x4002
    // is tried as well as 0x2.
    box.SetBitmaps(own, own, own);
    EXPECT_EQ(box.GetStateImage(0x2)->colorId, 7);
    EXPECT_EQ(box.GetStateImage(0x4002)->colorId, 7);
    box.SetBitmaps(masked, masked, masked);
    EXPECT_EQ(box.GetStateImage(0x2)->colorId, 12);
    EXPECT_EQ(box.GetStateImage(0x4002)->colorId, 26);

    // A live button pressed under the pointer shows the pressed picture.
    ASSERT_TRUE(button.Create(&parent, CqvRect(0, 0, 20, 20), 8));
    // The pointer has to enter first, since the pressed picture depends on the button being held
    // with the pointer over it.
    button.NotifyMouseEnter(CqvPoint(3, 3));
    button.OnButtonDown(CqvToolEvent(&button, CqvToolEvent::kLeft, CqvPoint(3, 3)));
    EXPECT_EQ(IdOf(button.GetStateImage(button.GetDrawState())), 4);
}

TEST_F(CgdPictureButtonsTest, BrowseKinds) {
    CgdBrowserButton browse;
    ASSERT_TRUE(browse.Create(&parent, CqvString("..."), CqvRect(0, 0, 30, 20), 9));
    browse.BindData(kPathId, -1);
    // The button takes ownership below; these raw pointers are kept to script and inspect the
    // fakes, and are valid only as long as the button holds them.
    auto* files = new FakeFileDialog;
    auto* images = new FakeImageBrowser;
    browse.SetFileDialog(std::unique_ptr<CbnFileDialog>(files));
    browse.SetImageBrowser(std::unique_ptr<CbnImageBrowser>(images));
    EXPECT_FALSE(images->AllowsMultipleSelection());
    EXPECT_EQ(browse.GetButtonKind(), 3);

    // The data server's path comes in.
    part.path = CqvString("C:\\a\\b.txt");
    // Makes the button read its bound value again; changing the part alone does not reach the
    // button.
    browse.NotifyChange(31, false, false);
    EXPECT_EQ(browse.GetPath(), CqvString("C:\\a\\b.txt"));

    // Kind 1: save dialog on the folder with the name; cancelled, nothing is sent.
    browse.SetBrowseKind(1);
    browse.SetOverwritePrompt(false);
    // The scripted answer is still empty, so this first run is a cancelled one.
    browse.Click();
    EXPECT_EQ(files->runs, std::vector<std::string>{"save"});
    // The path is split after its last separator: the folder keeps the trailing backslash and the
    // rest becomes the file name.
    EXPECT_EQ(files->GetInitialFolder(), CqvString("C:\\a\\"));
    EXPECT_EQ(files->GetFileNameSetting(), CqvString("b.txt"));
    EXPECT_EQ(files->GetFlags() & CbnFileDialog::kOverwritePrompt, 0u);
    EXPECT_TRUE(part.sent.empty());
    EXPECT_EQ(browse.GetPath(), CqvString("C:\\a\\b.txt"));
    files->answer = CqvString("/data/out.obj");
    browse.Click();
    EXPECT_EQ(part.sent, std::vector<std::string>{"/data/out.obj"});

    // Kind 0 with an empty path: no initial folder.
    auto* fresh = new FakeFileDialog;
    // The new fake replaces the first one, so the pointer to that one must not be used from here
    // on.
    browse.SetFileDialog(std::unique_ptr<CbnFileDialog>(fresh));
    browse.SetPath(CqvString());
    browse.SetBrowseKind(0);
    fresh->answer = CqvString("/in/x.jpg");
    browse.Click();
    EXPECT_EQ(fresh->runs, std::vector<std::string>{"open"});
    EXPECT_TRUE(fresh->GetInitialFolder().IsEmpty());
    EXPECT_EQ(browse.GetPath(), CqvString("/in/x.jpg"));

    // Kind 2: the image browser on the file name.
    browse.SetBrowseKind(2);
    images->answer = CqvString("/in/y.png");
    browse.Click();
    // The name comes from the path that the previous step left in the button, "/in/x.jpg".
    EXPECT_EQ(images->GetFileNameSetting(), CqvString("x.jpg"));
    EXPECT_EQ(browse.GetPath(), CqvString("/in/y.png"));

    // Kind 3: the folder chooser, a Qt dialog even when a runner takes its place.
    CpfQtBackend::EnsureApplication();
    std::vector<std::string> chooser;
    // Takes the place of showing the dialog: it notes caption, prompt and starting folder, sets a
    // path and reports OK.
    CPathDialog::SetRunner([&](CPathDialog& d) {
        chooser.push_back(std::string(d.GetCaption().ToCharString()) + "|" + d.GetPrompt().ToCharString() +
                          "|" + d.GetInitialFolder().ToCharString());
        d.SetPathName(CqvString("/photos"));
        return CPathDialog::kOk;
    });
    browse.SetBrowseKind(3);
    browse.Click();
    // The prompt between the bars is empty, and the starting folder is the whole current path, not
    // split as it is for the file dialog.
    EXPECT_EQ(chooser, std::vector<std::string>{"Browse for Folder||/in/y.png"});
    EXPECT_EQ(part.sent.back(), "/photos");
    // The count is remembered so that the cancelled run and the disabled click can both be shown
    // to send nothing.
    const std::size_t sent = part.sent.size();
    CPathDialog::SetRunner([](CPathDialog&) { return CPathDialog::kCancel; });
    browse.Click();
    EXPECT_EQ(part.sent.size(), sent);
    EXPECT_EQ(browse.GetPath(), CqvString("/photos"));
    // A disabled button browses nothing; the click never reaches the parent.
    browse.Enable(false);
    // With an answer ready, a dialog opened by mistake would send a value and change the count.
    fresh->answer = CqvString("/never");
    browse.SetBrowseKind(0);
    browse.Click();
    EXPECT_EQ(part.sent.size(), sent);
    EXPECT_TRUE(parent.events.empty());
}

TEST_F(CgdPictureButtonsTest, ColorButton) {
    ColorButtonWithFakeDialog button;
    ASSERT_TRUE(button.Create(&parent, CqvRect(0, 0, 23, 23), 10));
    EXPECT_EQ(button.GetButtonKind(), 5);
    // The size follows the style only when the layout is updated, so each change of style here is
    // followed by this call.
    button.UpdateLayout();
    EXPECT_EQ(button.GetSize().width, 23);
    EXPECT_EQ(button.GetSize().height, 23);
    button.ModifyStyle(0, CgdWidget::kSmall);
    button.UpdateLayout();
    EXPECT_EQ(button.GetSize().width, 20);
    button.ModifyStyle(CgdWidget::kSmall, 0);
    button.UpdateLayout();

    // Unserved: black.
    button.SetColor(1, 2, 3);
    // The part registers only its two ids, so nobody answers for 904 + 100 = 1004.
    button.BindData(kColorId + 100, -1);
    button.NotifyChange(31, false, false);
    EXPECT_EQ(std::vector<int>(button.GetColor(), button.GetColor() + 3), (std::vector<int>{0, 0, 0}));

    button.BindData(kColorId, -1);
    part.bgr[0] = 0;
    part.bgr[1] = 0;
    part.bgr[2] = 255; // red
    button.NotifyChange(31, false, false);
    EXPECT_EQ(button.GetColor()[2], 255);
    // Repaints at once and returns the distinct colours in a 10 by 10 patch from 6 to 15, which
    // stays clear of the border of the 23 by 23 button.
    const auto pixels = [&] {
        button.RedrawNow(nullptr);
        const QImage* image = CpfWindowSurface::ImageOf(button.GetWnd());
        std::set<unsigned> seen;
        for (int y = 6; y < 16; ++y)
            for (int x = 6; x < 16; ++x)
                seen.insert(image->pixel(x, y) & 0xFFFFFFu);
        return seen;
    };
    EXPECT_EQ(pixels(), std::set<unsigned>{0xFF0000u});
    button.Enable(false);
    const std::set<unsigned> checker = pixels();
    // A disabled button mixes its own colour with exactly one other.
    EXPECT_EQ(checker.size(), 2u);
    EXPECT_EQ(checker.count(0xFF0000u), 1u);

    // Disabled: the dialog does not open; enabled, cancel changes nothing, OK sends.
    button.Click();
    EXPECT_EQ(button.opened, 0);
    button.Enable(true);
    button.accept = false;
    button.Click();
    // The dialog opens on the current colour, again as blue, green, red, so red is 0, 0, 255.
    EXPECT_EQ(button.seen, (std::vector<int>{0, 0, 255}));
    // Cancelling counts as opened but sends nothing back.
    EXPECT_TRUE(part.sent.empty());
    button.accept = true;
    button.Click();
    EXPECT_EQ(part.sent, std::vector<std::string>{"10,20,30"});
    EXPECT_TRUE(parent.events.empty());
}

TEST_F(CgdPictureButtonsTest, CollapseButtonAndGroup) {
    // Declared before the button that keeps its address, so it outlives that button.
    FakeOwner owner;
    CgdMCBCollapseButton collapse;
    collapse.SetOwner(&owner);
    collapse.SetLength(40);
    ASSERT_TRUE(collapse.Create(&parent, CqvRect(0, 0, 40, 12), 11));
    EXPECT_TRUE(collapse.IsFlat());
    // State 0 lays the length of 40 across the thickness of 12; state 1 swaps the two.
    const CqvSize across = collapse.ApplyState(0);
    EXPECT_EQ(across.width, 40);
    EXPECT_EQ(across.height, 12);
    const CqvSize down = collapse.ApplyState(1);
    EXPECT_EQ(down.width, 12);
    EXPECT_EQ(down.height, 40);
    ASSERT_TRUE(collapse.IsVisible());
    collapse.Click();
    // One click tells the owner to collapse, hides the button and still reports code 9 to the
    // parent, unlike the browse and colour buttons, whose clicks stay with them.
    EXPECT_EQ(owner.calls, std::vector<std::string>{"collapse"});
    EXPECT_FALSE(collapse.IsVisible());
    EXPECT_EQ(parent.events, std::vector<std::string>{"11:9"});

    // The group sizes itself around its visible buttons, across, inside its frame.
    CgdButtonGroup group;
    ASSERT_TRUE(group.Create(&parent, CqvRect(0, 50, 10, 60), 12));
    // Declared after the group, so the buttons are destroyed before their parent.
    CgdBitmapButton a, b, hidden;
    ASSERT_TRUE(a.Create(&group, CqvRect(0, 0, 20, 16), 1));
    ASSERT_TRUE(b.Create(&group, CqvRect(0, 0, 24, 18), 2));
    ASSERT_TRUE(hidden.Create(&group, CqvRect(0, 0, 50, 50), 3));
    hidden.ShowWidget(false);
    hidden.SetInLayout(false); // hidden children leave the layout
    group.UpdateLayout();
    // The frame takes its width on both sides, hence twice.
    const int frame = 2 * group.GetFrameWidth();
    // Widths add up and the tallest button sets the height: 20 + 24 = 44 and the larger of 16 and
    // 18. Had the third button been counted, it would have added 50 to the width and raised the
    // height to 50.
    EXPECT_EQ(group.GetSize().width, 44 + frame);
    EXPECT_EQ(group.GetSize().height, 18 + frame);
}
