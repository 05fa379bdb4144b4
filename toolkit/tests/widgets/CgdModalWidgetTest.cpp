/*
 * Runs modal widgets without a real dialog loop: clicks are fed in as child events, keys as raw
 * key events, and the dialog's end is caught by a callback that stores the result. A data server
 * part with scripted answers stands behind the widgets and shows which owner groups were asked to
 * commit. Since ending is merely recorded, a dialog stays usable and can be ended several times in
 * one test. The last two tests cover picture scaling and need none of this fixture.
 */
#include "toolkit/widgets/CgdModalWidget.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/widgets/CgdPicture.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvDataServerPart.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/win/CpfWnd.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Validates and commits the owner groups of the dialogs, as a case asks.
class GroupPart : public CqvDataServerPart {
public:
    void RegisterIds() override {
        // The ids come from the keys of the validity map, so the map has to be filled before this
        // is called.
        for (const auto& [group, valid] : validity)
            RegisterCommandId(group);
    }
    // Looking up an id that is not in the map inserts it as false, so an unknown group counts as
    // refused.
    bool CanApplyCommand(std::int32_t id) override { return validity[id]; }
    // Logs without checking validity, so the log shows exactly which groups the caller chose to
    // commit, and in what order.
    void ApplyCommand(std::int32_t id) override { committed.push_back(id); }
    std::map<std::int32_t, bool> validity;
    std::vector<std::int32_t> committed;
};

// Logs the keys that reach it.
class KeyWidget : public CgdWidget {
public:
    // Does not pass the key on, so the log holds just the keys that the dialog left to the focused
    // widget.
    void OnKeyDown(const CqvToolEvent& e) override { keys.push_back(e.GetKeyCode()); }
    std::vector<std::int32_t> keys;
};

class CgdModalWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Links the chain from the bottom up: part, data server, widget server, then the static
        // server pointer the widget groups use.
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
        CgdWidgetGroup::SetServer(&server);
    }
    // The static pointer would otherwise outlive the server, which is a member of this fixture.
    void TearDown() override { CgdWidgetGroup::SetServer(nullptr); }
    // A modal widget 400 x 300 whose dialog end is recorded.
    void Make(CgdModalWidget& modal, std::int32_t group) {
        // Group and callback are set before Create because a creation hook may already make
        // buttons and bind data, which needs the owner group.
        modal.SetOwnerGroup(group);
        modal.SetEndDialog([this](int result) { ends.push_back(result); });
        ASSERT_TRUE(modal.Create(nullptr, CqvRect(0, 0, 400, 300), 1));
    }

    ClfLookAndFeelHandler looks;
    // Declared before the data server that refers to it, so it is destroyed after that server.
    GroupPart part;
    CqvDataServer dataServer;
    CqvWidgetServer server;
    std::vector<int> ends;
};

std::string Placed(const CgdWidget* w) {
    const RECT r = w->GetWnd()->GetRect();
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

} // namespace

TEST_F(CgdModalWidgetTest, StandardButtonsStandRightToLeft) {
    CgdModalWidget modal;
    Make(modal, 900);
    // Buttons are added from the right corner leftwards, since each one is placed beside those
    // already there. For the first, the right edge is 400 - 7 = 393 and the top 300 - 7 - 23 =
    // 270.
    ASSERT_TRUE(modal.AddDialogButton(CgdModalWidget::kApplyId));
    ASSERT_TRUE(modal.AddDialogButton(CgdModalWidget::kCancelId));
    ASSERT_TRUE(modal.AddDialogButton(CgdModalWidget::kOkId));
    // 75 wide, 23 high, 7 from the edges, half a height apart (86 a step).
    EXPECT_EQ(Placed(modal.FindChild(10006)), "318,270,393,293");
    EXPECT_EQ(Placed(modal.FindChild(10005)), "232,270,307,293");
    EXPECT_EQ(Placed(modal.FindChild(10004)), "146,270,221,293");
    EXPECT_EQ(modal.FindChild(10004)->GetName(), CqvString("OK"));
    EXPECT_EQ(modal.FindChild(10005)->GetName(), CqvString("Cancel"));
    // A doubled ampersand becomes a single one, and a lone ampersand disappears.
    EXPECT_EQ(CgdModalWidget::StripMnemonics(CqvString("R&&D &Save")), CqvString("R&D Save"));

    // Without Apply, Cancel takes the corner.
    CgdModalWidget plain;
    Make(plain, 901);
    plain.AddDialogButton(CgdModalWidget::kCancelId);
    plain.AddDialogButton(CgdModalWidget::kOkId);
    EXPECT_EQ(Placed(plain.FindChild(10005)), "318,270,393,293");
    EXPECT_EQ(Placed(plain.FindChild(10004)), "232,270,307,293"); // not on top of Cancel
}

TEST_F(CgdModalWidgetTest, RefusedOkKeepsTheDialogWhileNestedWidgetsCommit) {
    part.validity = {{910, false}, {911, true}};
    // SetUp added the part while its map was still empty, so the ids are registered by hand once
    // the groups are known.
    part.RegisterIds();
    CgdModalWidget modal;
    Make(modal, 910);
    auto* nested = new CgdModalWidget;
    nested->SetOwnerGroup(911);
    ASSERT_TRUE(nested->Create(&modal, CqvRect(0, 0, 100, 100), 5));
    modal.AddDialogButton(CgdModalWidget::kOkId);

    // Code 9 from the id of OK stands in for a click on that button.
    modal.OnChildEvent(10004, 9, 0, 0, nullptr);
    EXPECT_TRUE(ends.empty());
    // The refusal of group 910 holds back its own commit and the closing, but not the commit of
    // the nested group 911.
    EXPECT_EQ(part.committed, (std::vector<std::int32_t>{911}));

    part.validity[910] = true;
    part.committed.clear();
    modal.OnChildEvent(10004, 9, 0, 0, nullptr);
    EXPECT_EQ(ends, (std::vector<int>{1}));
    // The dialog's own group is committed before the group nested in it.
    EXPECT_EQ(part.committed, (std::vector<std::int32_t>{910, 911}));
}

TEST_F(CgdModalWidgetTest, EnterAndEscape) {
    CgdModalWidget modal;
    Make(modal, 920);
    auto* edit = new KeyWidget;
    ASSERT_TRUE(edit->Create(&modal, CqvRect(0, 0, 50, 20), 3));
    edit->SetFocus();

    // No default button: Enter goes on to the focused widget.
    edit->OnRawKeyDown(CqvToolEvent(edit, 0, 0x0D, CqvPoint(0, 0)));
    EXPECT_EQ(edit->keys, (std::vector<std::int32_t>{0x0D}));
    EXPECT_TRUE(ends.empty());

    // OK and Cancel made after creation are taken as default and cancel buttons by hand.
    modal.AddDialogButton(CgdModalWidget::kOkId);
    modal.AddDialogButton(CgdModalWidget::kCancelId);
    modal.SetDefaultButton(CgdModalWidget::kOkId);
    modal.SetCancelButton(CgdModalWidget::kCancelId);
    edit->OnRawKeyDown(CqvToolEvent(edit, 0, 0x1B, CqvPoint(0, 0)));
    // Cancel ends with 0 and OK with 1. The recorded end closes nothing, so Enter can be tried on
    // the same dialog next.
    EXPECT_EQ(ends, (std::vector<int>{0}));
    edit->OnRawKeyDown(CqvToolEvent(edit, 0, 0x0D, CqvPoint(0, 0)));
    EXPECT_EQ(ends, (std::vector<int>{0, 1}));
    // Still the single Enter from before: neither Escape nor the second Enter got through to the
    // edit widget.
    EXPECT_EQ(edit->keys.size(), 1u);

    // The default look stays on OK while the focus is not on another button.
    auto* ok = static_cast<CgdButton*>(modal.FindChild(10004));
    auto* cancel = static_cast<CgdButton*>(modal.FindChild(10005));
    edit->SetFocus();
    EXPECT_NE(ok->GetDrawState() & CgdButton::kDefaultLook, 0u);
    cancel->SetFocus();
    EXPECT_EQ(ok->GetDrawState() & CgdButton::kDefaultLook, 0u);
    EXPECT_NE(cancel->GetDrawState() & CgdButton::kDefaultLook, 0u);
    // Focus is kept outside this fixture, so it is dropped before the focused widget is destroyed.
    CpfWnd::ClearFocus();
}

TEST_F(CgdModalWidgetTest, ChildrenMadeInTheCreationHookBindToTheOwnerGroupOnly) {
    // A dialog whose creation hook makes and binds its buttons.
    class Dialog : public CgdModalWidget {
    public:
        void OnCreated() override {
            // The base hook runs first, and the buttons are added on top of what it sets up.
            CgdModalWidget::OnCreated();
            AddDialogButton(kOkId);
            AddDialogButton(kCancelId);
            // No group is named here, so the 930 checked below can come only from the owner group
            // that is open during creation.
            FindChild(kOkId)->BindData(600, -1);
        }
    };
    Dialog dialog;
    Make(dialog, 930);
    // Buttons made inside the hook become default and cancel button by themselves, unlike those
    // added after Create.
    EXPECT_EQ(dialog.GetDefaultButton(), CgdModalWidget::kOkId);
    EXPECT_EQ(dialog.GetCancelButton(), CgdModalWidget::kCancelId);
    EXPECT_EQ(dialog.FindChild(10004)->GetGroup(), 930);
    // The scope is closed: a widget bound afterwards joins no group.
    EXPECT_EQ(CgdWidgetGroup::GetOpenGroup(), -1);
    CgdWidget later;
    ASSERT_TRUE(later.Create(nullptr, CqvRect(0, 0, 5, 5), 9));
    later.BindData(601, -1);
    EXPECT_EQ(later.GetGroup(), -1);
}

TEST(CgdPictureTest, ImagesFitWithTheirAspectKept) {
    struct Case {
        int w, h;
        CqvRect expected;
    } cases[] = {
        {200, 100, CqvRect(0, 25, 100, 75)},
        {100, 200, CqvRect(25, 0, 75, 100)},
        {50, 50, CqvRect(0, 0, 100, 100)},
    };
    for (const Case& c : cases) {
        const CqvRect r = CgdPicture::Fit(c.w, c.h, CqvRect(0, 0, 100, 100));
        EXPECT_EQ(r.left, c.expected.left) << c.w << "x" << c.h;
        EXPECT_EQ(r.top, c.expected.top) << c.w << "x" << c.h;
        EXPECT_EQ(r.right, c.expected.right) << c.w << "x" << c.h;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.w << "x" << c.h;
    }
}

TEST(CgdPictureTest, DrawsTheFittedImageAndBackgroundAround) {
    ClfLookAndFeelHandler looks;
    char path[] = "/tmp/cgdpictureXXXXXX.png";
    // The 4 is the length of the ".png" suffix that has to survive when the X characters are
    // replaced. The array is writable because the chosen name is written back into it.
    const int fd = mkstemps(path, 4);
    ASSERT_GE(fd, 0);
    close(fd);
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(0xFFFF0000u);
    ASSERT_TRUE(red.save(path, "PNG"));
    CqvBitmap bitmap{CqvString(path)};
    // Removed before the next assertion, so a failure there leaves no file behind.
    std::remove(path);
    ASSERT_EQ(bitmap.GetWidth(), 200);

    CgdPicture picture;
    picture.ModifyStyle(0x10, 0); // no frame: the image fills the fitted rectangle
    ASSERT_TRUE(picture.Create(nullptr, CqvRect(0, 0, 100, 100), 1));
    EXPECT_FALSE(picture.TakesFocusOnClick());
    // The picture is given the address of a local bitmap, which is declared earlier and so
    // outlives it.
    picture.SetImage(&bitmap);
    picture.Redraw();
    const QImage* image = CpfWindowSurface::ImageOf(picture.GetWnd());
    ASSERT_NE(image, nullptr);
    // The fitted image covers rows 25 to 75, so rows 50 and 26 are red while 10 and 90 show the
    // background.
    EXPECT_EQ(image->pixel(50, 50) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(image->pixel(50, 26) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_NE(image->pixel(50, 10) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_NE(image->pixel(50, 90) & 0xFFFFFFu, 0xFF0000u);
}
