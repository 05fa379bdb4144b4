#include "toolkit/toolbars/CtkCmdUI.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A button that counts its repaint requests.
class CountingButton : public CgdButton {
public:
    void Invalidate() override {
        ++invalidations;
        CgdButton::Invalidate();
    }
    int invalidations = 0;
};

} // namespace

TEST(CtkCmdUITest, ChecksEnablesAndKeepsTheText) {
    ClfLookAndFeelHandler looks;
    CountingButton button;
    ASSERT_TRUE(button.Create(nullptr, CqvString("Go"), CqvRect(0, 0, 40, 20), 3));
    CtkCmdUI update;
    update.SetCommand(601, &button);
    EXPECT_EQ(update.GetId(), 601u);

    // A button already down is left alone; a change repaints it.
    button.SetChecked(1);
    button.invalidations = 0;
    update.SetCheck(1);
    EXPECT_EQ(button.invalidations, 0);
    EXPECT_EQ(button.IsChecked(), 1);
    update.SetRadio(false);
    EXPECT_EQ(button.IsChecked(), 0);
    EXPECT_EQ(button.invalidations, 1);

    // The text stays as drawn.
    button.invalidations = 0;
    update.SetText("Stop");
    EXPECT_EQ(std::string(button.GetName().ToCharString()), "Go");
    EXPECT_FALSE(update.HasText());
    EXPECT_EQ(button.invalidations, 0);

    // Disabling twice repaints once.
    update.Enable(false);
    update.Enable(false);
    EXPECT_FALSE(button.IsEnabled());
    EXPECT_TRUE(update.WasEnableChanged());
    EXPECT_EQ(button.invalidations, 1);
    update.Enable(true);
    EXPECT_TRUE(button.IsEnabled());

    // Widgets that are no buttons have no check; no widget, nothing at all.
    CgdWidget plain;
    ASSERT_TRUE(plain.Create(nullptr, CqvRect(0, 0, 10, 10), 4));
    update.SetCommand(602, &plain);
    update.SetCheck(1);
    update.SetCommand(603, nullptr);
    update.Enable(false);
    update.SetCheck(1);
    EXPECT_TRUE(plain.IsEnabled());
}
