// The frames dialog of the tracking-project import over the real
// preferences kernel: the offered frames, the pick, and the Default button
// that clears it and is enabled only while something is picked.
#include "app/dialogs/CqvYDImportOptionsDlg.h"

#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "platform/qt/CpfQtBackend.h"
#include "toolkit/controls/CbnButton.h"
#include "toolkit/controls/CbnListBox.h"
#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/core/CqvWidgetServer.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <string>
#include <vector>

namespace {

// Checks that the frames dialog and the preferences kernel stay in step in both directions. SetUp
// connects the kernel, data server and widget server and stores three frames before a dialog
// exists. The test then selects rows and reads the kernel's selection, and presses Default and
// reads both the kernel and the list.
class ImportOptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        prefs.Attach(nullptr, &data, nullptr);
        data.AddPart(&prefs);
        widgets.SetDataServer(&data);
        CgdWidgetGroup::SetServer(&widgets);
        prefs.SetSequenceFrames({{3, CqvString("Frame 3")}, {7, CqvString("Frame 7")}, {9, CqvString("Frame 9")}});
    }
    // Takes the connections down in the reverse order of SetUp, while the members are still alive.
    void TearDown() override {
        CgdWidgetGroup::SetServer(nullptr);
        widgets.SetDataServer(nullptr);
        prefs.Detach();
    }
    static std::vector<std::string> Rows(CbnListBox* list) {
        std::vector<std::string> rows;
        for (int n = 0; n < list->count(); ++n)
            rows.push_back(list->item(n)->text().toStdString());
        return rows;
    }

    CqvDataServer data;
    CqvPreferencesKernel prefs;
    CqvWidgetServer widgets;
};

} // namespace

TEST_F(ImportOptionsDialogTest, PickingEnablesDefaultWhichClearsThePick) {
    CqvYDImportOptionsDlg dialog;
    dialog.show();
    // Pending events are handled before the dialog is inspected, here and after later changes.
    QApplication::processEvents();
    CbnListBox* frames = dialog.GetFrames();
    CbnButton* button = dialog.GetDefaultButton();
    ASSERT_NE(frames, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Trakkon Import Options");
    EXPECT_EQ(Rows(frames), (std::vector<std::string>{"Frame 3", "Frame 7", "Frame 9"}));
    EXPECT_TRUE(frames->selectedItems().isEmpty());
    EXPECT_FALSE(button->isEnabled());

    // Rows 0 and 2 are picked, and the kernel must hold 3 and 9: the selection is kept as frame
    // numbers, not row positions.
    frames->item(0)->setSelected(true);
    frames->item(2)->setSelected(true);
    QApplication::processEvents();
    EXPECT_EQ(prefs.GetFrameSelection(), (std::vector<std::int32_t>{3, 9}));
    EXPECT_TRUE(button->isEnabled());

    button->click();
    QApplication::processEvents();
    EXPECT_TRUE(prefs.GetFrameSelection().empty());
    EXPECT_TRUE(frames->selectedItems().isEmpty());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(dialog.FindWidget(CqvPreferencesKernel::kFrameSelectionId), frames);
    // An id that no widget in the dialog carries must give null rather than some other widget.
    EXPECT_EQ(dialog.FindWidget(2000099), nullptr);
    dialog.reject();
}
