// What a user sees of the owner-drawn controls on Qt's screen, before any
// mouse comes near: the labels of buttons, check boxes and static texts and
// every row of a list are drawn by the first paint, not only by a redraw
// that hovering or a click asks for.
#include "ToolkitTestSupport.h"

#include "toolkit/widgets/CgdButton.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/lists/CgdListCtrl.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/widgets/CgdModalWidget.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"

#include "platform/qt/CpfQtBackend.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

// Pixels of the rectangle that differ from the background colour.
int Ink(const QImage& image, const QRect& rect, QRgb background) {
    int count = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFFu) != (background & 0xFFFFFFu);
    return count;
}

class ControlPicturesTest : public ::testing::Test {
protected:
    void SetUp() override { backend.Start(); }
    void TearDown() override {
        dialog.DestroyWidget();
        backend.Stop();
        CpfWnd::ClearFocus();
        QApplication::processEvents();
    }
    // Shows the dialog and lets the idle passes run, as the program's loop does.
    void Show() {
        backend.Realise(dialog.GetWnd());
        dialog.GetWnd()->Show(true);
        backend.Sync();
        QTest::qWait(50);
    }
    // The picture Qt shows for the widget.
    QImage OnScreen(CgdWidget* widget) const {
        QWidget* shown = backend.WidgetOf(widget->GetWnd());
        return shown ? shown->grab().toImage() : QImage();
    }

    WindowLayerScope scope;
    ClfLookAndFeelHandler looks;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    CgdModalWidget dialog;
};

TEST_F(ControlPicturesTest, LabelsAreDrawnWithoutTheMouseOverThem) {
    ASSERT_TRUE(dialog.Create(nullptr, CqvRect(0, 0, 360, 200), 1));
    for (int id : {CgdModalWidget::kApplyId, CgdModalWidget::kOkId, CgdModalWidget::kCancelId})
        ASSERT_TRUE(dialog.AddDialogButton(id));
    auto* browse = new CgdButton;
    ASSERT_TRUE(browse->Create(&dialog, CqvString("Browse"), CqvRect(10, 10, 90, 33), 20));
    auto* check = new CgdCheckBox;
    ASSERT_TRUE(check->Create(&dialog, CqvString("Read header"), CqvRect(10, 40, 150, 60), 21));
    auto* label = new CgdStaticString;
    ASSERT_TRUE(label->Create(&dialog, CqvString("Distance Units"), CqvRect(10, 70, 150, 90), 22));
    Show();
    struct Case {
        const char* name;
        CgdWidget* widget;
        int textLeft; // past a check box's box
    } cases[] = {
        {"OK", dialog.FindChild(CgdModalWidget::kOkId), 4},
        {"Cancel", dialog.FindChild(CgdModalWidget::kCancelId), 4},
        {"Apply", dialog.FindChild(CgdModalWidget::kApplyId), 4},
        {"Browse", browse, 4},
        {"Read header", check, 20},
        {"Distance Units", label, 0},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.widget, nullptr) << c.name;
        const QImage shown = OnScreen(c.widget);
        ASSERT_FALSE(shown.isNull()) << c.name;
        const int w = shown.width(), h = shown.height();
        // The face or background beside the text, inside any frame.
        const QRgb background = shown.pixel(w - 4, h / 2);
        EXPECT_GT(Ink(shown, QRect(c.textLeft, 3, w - c.textLeft - 6, h - 6), background), 10)
            << "no label on \"" << c.name << "\"";
    }
}

TEST_F(ControlPicturesTest, ListRowsAreDrawnBeforeAnyClick) {
    ASSERT_TRUE(dialog.Create(nullptr, CqvRect(0, 0, 300, 200), 1));
    auto* list = new CgdListCtrl;
    ASSERT_TRUE(list->Create(&dialog, CqvRect(10, 10, 160, 170), 9));
    const char* names[] = {"AliasWavefront Maya", "AliasWavefront OBJ", "AutoCAD DXF", "VRML 2", "X3D"};
    for (int i = 0; i < 5; ++i)
        list->AddItem(new CgdListItem(i, names[i]));
    Show();
    const QImage shown = OnScreen(list);
    ASSERT_FALSE(shown.isNull());
    const QRgb background = shown.pixel(shown.width() - 4, shown.height() - 4);
    const int h = list->GetRowHeight(), frame = list->GetFrameWidth();
    for (int row = 0; row < 5; ++row)
        EXPECT_GT(Ink(shown, QRect(frame + 2, frame + row * h + 1, 100, h - 2), background), 10)
            << "row \"" << names[row] << "\" is blank";
}

} // namespace
