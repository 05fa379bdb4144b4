#include "toolkit/controls/CqvBrowserButton.h"
#include "toolkit/core/CqvLabel.h"
#include "toolkit/core/CqvLabeledWidget.h"
#include "toolkit/core/CqvWidget.h"
#include "toolkit/core/CqvWidgetContainer.h"
#include "toolkit/core/CqvWidgetServer.h"

#include "foundation/text/CqvMessageServer.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class CommandTexts : public ::testing::Test {
protected:
    void SetUp() override {
        CqvMessageServer& messages = CqvMessageServer::GetInstance();
        messages.SetMessage(910001, "&Open\tCtrl+O\nOpens a file\nOpen");
        messages.SetMessage(910002, "&Save\\tCtrl+S\nSaves the project\nSave");
        messages.SetMessage(910003, "Plain");
        messages.SetMessage(910004, "Two\nlines");
    }
};

TEST_F(CommandTexts, Parts) {
    using Getter = bool (*)(std::int32_t, CqvString&);
    const struct {
        const char* name;
        Getter get;
        std::int32_t id;
        bool found;
        const char16_t* text;
    } cases[] = {
        {"short, real tab", CqvLabel::GetShortLabel, 910001, true, u"&Open"},
        {"accelerator, real tab", CqvLabel::GetAccelerator, 910001, true, u"Ctrl+O"},
        {"menu, real tab: first line unchanged", CqvLabel::GetMenuLabel, 910001, true, u"&Open\tCtrl+O"},
        {"status", CqvLabel::GetStatusText, 910001, true, u"Opens a file"},
        {"tool tip", CqvLabel::GetToolTip, 910001, true, u"Open"},
        {"menu, backslash-t: a real tab", CqvLabel::GetMenuLabel, 910002, true, u"&Save\tCtrl+S"},
        {"short, backslash-t", CqvLabel::GetShortLabel, 910002, true, u"&Save"},
        {"accelerator, backslash-t", CqvLabel::GetAccelerator, 910002, true, u"Ctrl+S"},
        {"no accelerator", CqvLabel::GetAccelerator, 910003, false, u""},
        {"menu without accelerator", CqvLabel::GetMenuLabel, 910003, true, u"Plain"},
        {"no status line", CqvLabel::GetStatusText, 910003, true, u""},
        {"no tool tip line", CqvLabel::GetToolTip, 910004, true, u""},
        {"status of two lines", CqvLabel::GetStatusText, 910004, true, u"lines"},
        {"id -1", CqvLabel::GetMenuLabel, -1, false, u""},
        {"unknown id", CqvLabel::GetToolTip, 919999, false, u""},
    };
    for (const auto& c : cases) {
        CqvString out("stale");
        EXPECT_EQ(c.get(c.id, out), c.found) << c.name;
        EXPECT_EQ(out, c.text) << c.name;
    }
}

TEST(Label, StripMnemonics) {
    EXPECT_EQ(CqvLabel::StripMnemonics("&File && &Edit"), u"File & Edit");
    EXPECT_EQ(CqvLabel::StripMnemonics("Trailing&"), u"Trailing");
    EXPECT_EQ(CqvLabel::StripMnemonics("&&&x"), u"&x");
}

class Browser : public CqvBrowserButton {
public:
    void SetPath(const CqvString& p) override { path = p; }
    void GetPath(CqvString& p) const override { p = path; }
    bool BrowseKind0(CqvString& p) override { return Pick(0, p); }
    bool BrowseKind1(CqvString& p) override { return Pick(1, p); }
    bool BrowseKind2(CqvString& p) override { return Pick(2, p); }
    bool BrowseKind3(CqvString& p) override { return Pick(3, p); }
    bool Pick(int kind, CqvString& p) {
        calls += kind;
        if (!confirm)
            return false;
        p = "/data/shots/img_01.jpg";
        return true;
    }
    CqvString path = "/old/place.png";
    bool confirm = true;
    int calls = 0;
};

TEST(BrowserButton, BrowseKinds) {
    Browser button;
    button.SetBrowseKind(5);
    EXPECT_FALSE(button.Browse());
    EXPECT_EQ(button.calls, 0);
    EXPECT_EQ(button.path, "/old/place.png");
    EXPECT_EQ(button.GetFileDisplayName(), "place.png");
    button.SetBrowseKind(2);
    button.confirm = false;
    EXPECT_FALSE(button.Browse());
    EXPECT_EQ(button.path, "/old/place.png");
    button.confirm = true;
    EXPECT_TRUE(button.Browse());
    EXPECT_EQ(button.path, "/data/shots/img_01.jpg");
    EXPECT_FALSE(button.ShowsFileName());
    button.SetBrowseKind(4);
    EXPECT_TRUE(button.ShowsFileName());
}

class Child : public CqvWidget {
public:
    CqvWidgetContainer* GetContainer() override { return nullptr; }
    void SetEnabled(bool) override {}
    void SetVisible(bool) override {}
};

class Panel : public CqvWidgetContainer {
public:
    void RefreshChildren(std::uint32_t mask, std::int32_t) override { refreshMask = mask; }
    bool IsVisible() override { return true; }
    bool IsEnabled() override { return true; }
    void OnCreated() override {}
    CqvWidgetServer* GetWidgetServer() override { return &server; }
    CqvWidget* GetChildWidget(std::int32_t id) override { return &children[id]; }

    CqvWidgetServer server;
    std::map<std::int32_t, Child> children;
    std::uint32_t refreshMask = 0;
};

TEST(WidgetContainer, BindsChildrenGroupByGroup) {
    Panel panel;
    panel.BindChild(11, 100);
    EXPECT_EQ(panel.children[11].GetGroup(), -1);
    EXPECT_EQ(panel.children[11].GetParameter(), 11);
    panel.PushGroup(300, 1);
    panel.BindChildCommand(12, 101, 200, 4);
    panel.PopGroup();
    panel.PopGroup(); // the first entry stays
    panel.BindChild(13, 102);
    EXPECT_EQ(panel.children[12].GetGroup(), 300);
    EXPECT_EQ(panel.children[12].GetCommandId(), 200);
    EXPECT_EQ(panel.children[12].GetItemIndex(), 4);
    EXPECT_TRUE(panel.server.IsGroupEnabled(300));
    EXPECT_EQ(panel.children[13].GetGroup(), -1);
    EXPECT_EQ(panel.GetGroups(), std::set<std::int32_t>{300});
    panel.ShowChildren(true);
    EXPECT_EQ(panel.refreshMask, 0xFFFFu);
    panel.children.clear();
}

class Caption : public CqvLabeledWidget {
public:
    void SetLabelText(const CqvString& text) override { label = text; }
    std::int32_t GetDefaultLabelId() const override { return 910003; }
    CqvString label;
};

TEST(LabeledWidget, LabelFromTheCatalogue) {
    CqvMessageServer::GetInstance().SetMessage(910003, "Plain");
    CqvMessageServer::GetInstance().SetMessage(910005, "Other");
    Caption caption;
    EXPECT_EQ(caption.GetLabelId(), 910003);
    caption.UpdateLabel();
    EXPECT_EQ(caption.label, "Plain");
    caption.SetLabelId(910005, true);
    EXPECT_EQ(caption.label, "Other");
    caption.SetLabelId(919999, true); // unknown: the label stays
    EXPECT_EQ(caption.label, "Other");
}

} // namespace
