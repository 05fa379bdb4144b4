/*
 * Checks a container that creates a view from its registered class name, either in the rectangle
 * of a dialog item or over the whole parent. CountedView keeps a live count in g_views, which
 * shows that destroying the container's window destroys the view as well. A control on the stack
 * outlives its window, while a container on the heap is deleted along with it.
 */
#include "toolkit/views/CbnView.h"
#include "toolkit/frames/CtkViewContainer.h"
#include "toolkit/frames/CtkViewContainerCtrl.h"
#include "toolkit/core/tkDialogItems.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfClassRegistry.h"
#include "platform/win/CpfWnd.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

int g_views = 0;

class CountedView : public CbnView {
public:
    CountedView() { ++g_views; }
    ~CountedView() override { --g_views; }
};

class ViewContainerTest : public ::testing::Test {
protected:
    // Runs once, before the first test asks for the name; Create finds the class by this exact
    // string.
    static void SetUpTestSuite() { CpfClassRegistry<CbnView>::GetInstance().Register<CountedView>("CountedView"); }
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        backend.Start();
        dialog.resize(300, 200);
        item = new QWidget(&dialog);
        item->setGeometry(10, 20, 120, 80);
        // Create looks the item up by this id: 1042 yields its rectangle, while 77 matches nothing
        // and makes Create fail.
        tkSetControlId(item, 1042);
        dialog.show();
    }
    void TearDown() override {
        backend.Stop();
        QApplication::processEvents();
    }
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    QWidget dialog;
    QWidget* item = nullptr;
};

} // namespace

TEST_F(ViewContainerTest, MakesTheViewInTheItemsPlace) {
    CtkViewContainerCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(&dialog, 1042, "CountedView", nullptr));
    EXPECT_EQ(ctrl.geometry(), QRect(10, 20, 120, 80));
    ASSERT_NE(ctrl.GetView(), nullptr);
    EXPECT_EQ(g_views, 1);
    CpfWnd* wnd = ctrl.GetViewWindow()->GetWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->GetId(), CtkViewContainer::kFirstPaneId);
    // Layout events run first, so that the view has taken the width of the central widget.
    QApplication::processEvents();
    EXPECT_EQ(wnd->GetRect().right, ctrl.centralWidget()->width());

    ctrl.Move(CqvRect(0, 0, 200, 150));
    EXPECT_EQ(ctrl.geometry(), QRect(0, 0, 200, 150));
    ctrl.Hide();
    EXPECT_TRUE(ctrl.isHidden());
    ctrl.Show(true);
    EXPECT_FALSE(ctrl.isHidden());

    // The member control survives its window.
    ctrl.DestroyWindow();
    EXPECT_EQ(g_views, 0);
    EXPECT_EQ(ctrl.GetView(), nullptr);
    QApplication::processEvents();
}

TEST_F(ViewContainerTest, FillsTheParentAndGoesWithItsWindow) {
    // QPointer turns null when its object is deleted, so the deletion can be checked without
    // touching freed memory.
    QPointer<CtkViewContainer> container = new CtkViewContainer;
    // An id of -1 names no item and makes the container fill the parent, here 300 by 200.
    ASSERT_TRUE(container->Create(&dialog, -1, "CountedView", nullptr));
    EXPECT_EQ(container->geometry(), QRect(0, 0, 300, 200));
    container->DestroyWindow();
    // processEvents does not deliver deferred deletes at this point, so they are sent explicitly
    // before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(container.isNull());
    EXPECT_EQ(g_views, 0);

    // No class: an empty frame; unknown class or missing item: refused.
    CtkViewContainerCtrl empty;
    EXPECT_TRUE(empty.Create(&dialog, -1, "", nullptr));
    EXPECT_EQ(empty.GetView(), nullptr);
    CtkViewContainerCtrl unknown;
    EXPECT_FALSE(unknown.Create(&dialog, -1, "NoSuchView", nullptr));
    CtkViewContainerCtrl missing;
    EXPECT_FALSE(missing.Create(&dialog, 77, "CountedView", nullptr));
}
