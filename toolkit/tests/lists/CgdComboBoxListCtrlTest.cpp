/*
 * The drop-down list is driven directly with made-up mouse and key events, while its owner records
 * the codes it reports and a data part counts the values sent. Moving over rows only changes the
 * selection and reports it. A release or Enter accepts the row and sends it, and Escape goes back
 * to the row selected at opening. The owner, not the list, is bound to the data id. Two further
 * tests need no data server: one checks scrolling to a partly hidden item, the other the drop
 * button's pressed state.
 */
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/lists/CgdComboBoxButton.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvDataServerPart.h"
#include "platform/win/pfWinTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::int32_t kComboId = 903;

class NullPart : public CqvDataServerPart {
public:
    void RegisterIds() override { RegisterValueId(kComboId); }
    void SetValue(CqvDataControl&) override { ++sent; }
    int sent = 0;
};

// Stands for the combo box: counts codes from the list and the values it sends.
class Owner : public CgdWidget {
public:
    void OnChildEvent(int, int code, int, int, void*) override { codes.push_back(code); }
    std::vector<int> codes;

protected:
    // Reports success without storing anything, so the part's counter shows that a send took
    // place, not what it carried.
    bool StoreValue() override { return true; }
};

// Ten rows of 14 pixels in a list 100 x 70 inside the owner.
class ComboListTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
        CgdWidgetGroup::SetServer(&server);
        ASSERT_TRUE(owner.Create(nullptr, CqvRect(0, 0, 300, 300), 1));
        owner.BindData(kComboId, -1);
        list = new CgdComboBoxListCtrl;
        ASSERT_TRUE(list->Create(&owner, CqvRect(0, 0, 100, 70), 9));
        // Ten rows are 140 pixels high, twice the list's 70, so only about half of them are in
        // view at once.
        for (int i = 0; i < 10; ++i)
            list->AddItem(new CgdListItem(i, "row"));
    }
    void TearDown() override { CgdWidgetGroup::SetServer(nullptr); }
    CgdItem* Row(int i) const { return list->GetItems()[static_cast<std::size_t>(i)]; }
    // Aims 5 pixels into the row and takes off the scroll offset, since events use view
    // coordinates: row 3 of an unscrolled list is hit at y 47.
    CqvToolEvent At(int row, std::uint32_t flags = 0) const {
        return CqvToolEvent(list, flags, CqvPoint(5, 14 * row + 5 - list->GetScrollPosition().y));
    }
    CqvToolEvent Key(int vk) const { return CqvToolEvent(list, 0, vk, CqvPoint(0, 0)); }
    std::vector<int> Selected() const {
        std::vector<int> out;
        for (int i = 0; i < 10; ++i)
            if (Row(i)->IsSelected())
                out.push_back(i);
        return out;
    }

    // Members are destroyed in reverse order: the owner goes before the servers and the part, and
    // the look handler goes last.
    ClfLookAndFeelHandler looks;
    NullPart part;
    CqvDataServer dataServer;
    CqvWidgetServer server;
    Owner owner;
    CgdComboBoxListCtrl* list = nullptr;
};

TEST_F(ComboListTest, TrackingSendsTenOncePerChangeAndReleaseAcceptsOnce) {
    list->Select(Row(1));
    ASSERT_TRUE(list->OpenPopup(&owner, 0, false));
    EXPECT_EQ(list->GetItemAtOpen(), Row(1));
    // Selecting and opening may have reported codes of their own, so the log starts afresh here.
    owner.codes.clear();
    list->OnMouseMove(At(1)); // the selected one: nothing
    EXPECT_TRUE(owner.codes.empty());
    // The second move stays on the same row and adds nothing. The drag to row 3 is the second
    // change, which makes two tens in all.
    list->OnMouseMove(At(2));
    list->OnMouseMove(At(2));
    list->OnMouseDrag(At(3));
    EXPECT_EQ(owner.codes, (std::vector<int>{10, 10}));
    EXPECT_EQ(list->GetCurrent(), Row(3));
    owner.codes.clear();
    // One release closes the pop-up, keeps row 3 and sends once. The owner hears 26 before 11, and
    // the order is part of the check.
    list->OnButtonUp(At(3, CqvToolEvent::kLeft));
    EXPECT_FALSE(list->HasPopup());
    EXPECT_EQ(Selected(), (std::vector<int>{3}));
    EXPECT_EQ(part.sent, 1);
    EXPECT_EQ(owner.codes, (std::vector<int>{26, 11}));
}

TEST_F(ComboListTest, EscapeRestoresTheItemAtOpeningOrClears) {
    list->Select(Row(4));
    ASSERT_TRUE(list->OpenPopup(&owner, 0, false));
    list->OnMouseMove(At(2));
    EXPECT_EQ(Selected(), (std::vector<int>{2}));
    list->OnKeyDown(Key(VK_ESCAPE));
    EXPECT_FALSE(list->HasPopup());
    EXPECT_EQ(Selected(), (std::vector<int>{4}));
    EXPECT_EQ(part.sent, 0);

    // With nothing selected at opening there is no row to return to, so Escape has to clear the
    // tracked one.
    list->ClearSelection();
    ASSERT_TRUE(list->OpenPopup(&owner, 0, false));
    EXPECT_EQ(list->GetItemAtOpen(), nullptr);
    list->OnMouseMove(At(5));
    list->OnKeyDown(Key(VK_ESCAPE));
    EXPECT_TRUE(Selected().empty());

    // Enter keeps the tracked item and sends it.
    ASSERT_TRUE(list->OpenPopup(&owner, 0, false));
    list->OnMouseMove(At(0));
    list->OnKeyDown(Key(VK_RETURN));
    EXPECT_EQ(Selected(), (std::vector<int>{0}));
    // The count covers the whole test, so it also proves that the second Escape sent nothing.
    EXPECT_EQ(part.sent, 1);
}

TEST_F(ComboListTest, RowRemovedWhileOpenIsForgotten) {
    list->Select(Row(4));
    ASSERT_TRUE(list->OpenPopup(&owner, 0, false));
    // The list must drop its remembered row on removal, or Escape would select an item that is no
    // longer in it.
    list->RemoveItem(Row(4));
    EXPECT_EQ(list->GetItemAtOpen(), nullptr);
    list->OnKeyDown(Key(VK_ESCAPE));
    EXPECT_TRUE(Selected().empty());
}

// A 20-pixel item half above the view scrolls to 4 pixels below the top.
TEST(ComboListScrollTest, ItemHalfAboveEndsFourPixelsBelowTheTop) {
    ClfLookAndFeelHandler looks;
    CgdWidget owner;
    ASSERT_TRUE(owner.Create(nullptr, CqvRect(0, 0, 300, 300), 1));
    auto* list = new CgdComboBoxListCtrl;
    ASSERT_TRUE(list->Create(&owner, CqvRect(0, 0, 100, 70), 9));
    for (int i = 0; i < 20; ++i)
        list->AddItem(new CgdListItem(i, "row"));
    // Twenty rows of 14 pixels are 280 high in a view of 70, so the End key scrolls far enough to
    // leave room above for scrolling back.
    list->OnKeyDown(CqvToolEvent(list, 0, VK_END, CqvPoint(0, 0)));
    ASSERT_GT(list->GetScrollPosition().y, 100);
    // A 20-pixel band at logical y 100: its half from 100 to 110 is hidden.
    const int top = list->GetScrollPosition().y - 10;
    // Never added to the list: EnsureVisible has only the item's rectangle to go by. With the
    // scroll at 210, for example, the item spans 200 to 220 and the scroll must become 196.
    struct Tall : CgdItem {
        explicit Tall(int y) { m_rect = CqvRect(0, y, 100, y + 20); }
    } item(top);
    list->EnsureVisible(&item);
    EXPECT_EQ(item.GetRect().top - list->GetScrollPosition().y, 4);
}

TEST(CgdComboBoxButtonTest, PressedWhileOpen) {
    ClfLookAndFeelHandler looks;
    CgdComboBoxButton button;
    ASSERT_TRUE(button.Create(nullptr, CqvRect(0, 0, 16, 16), 2));
    EXPECT_EQ(button.GetDrawState() & 0x1000, 0u);
    button.OnButtonDown(CqvToolEvent(&button, CqvToolEvent::kLeft, CqvPoint(3, 3)));
    EXPECT_EQ(button.GetOpenState(), 1);
    EXPECT_NE(button.GetDrawState() & 0x1000, 0u);
    // Leaving the button without a release also has to reset the open state, or it would stay
    // drawn as pressed.
    button.OnMouseLeave();
    EXPECT_EQ(button.GetOpenState(), 0);
    EXPECT_TRUE(button.GetAutoRepeat());
    EXPECT_EQ(button.GetRepeatPeriod(), 50);
}

} // namespace
