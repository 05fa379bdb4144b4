// A record held in a host widget answers screen questions at the host's real
// place; its own rectangle and the points of its messages stay host-relative.
#include "platform/qt/CpfQtWndHost.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/CpfWndTarget.h"
#include "platform/win/pfMsg.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MouseLog : public CpfWndTarget {
public:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) override {
        if (message == WM_LBUTTONDOWN)
            down = pfPointFromParam(lParam);
        if (message == WM_CONTEXTMENU) {
            menuWnd = pfWndFromParam(wParam);
            menu = pfPointFromParam(lParam);
        }
        // The right release is left to the default handling (the context menu).
        return message != WM_RBUTTONUP;
    }
    POINT down{-1, -1};
    POINT menu{-1, -1};
    HWND menuWnd = nullptr;
};

void ExpectRect(const RECT& r, const RECT& expected) {
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
    EXPECT_EQ(r.right, expected.right);
    EXPECT_EQ(r.bottom, expected.bottom);
}

class QtWndHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        CpfInputState::GetInstance().Reset();
        backend.Start();
        outer = std::make_unique<QWidget>();
        outer->setGeometry(200, 150, 400, 300);
        host = new CpfQtWndHost(outer.get());
        host->setGeometry(30, 40, 120, 80);
        record = std::make_unique<CpfWnd>(nullptr, 1, 0, RECT{0, 0, 10, 10}, &recordLog);
        child = std::make_unique<CpfWnd>(record.get(), 2, 0, RECT{10, 20, 60, 50}, &childLog);
        ASSERT_TRUE(host->SetWnd(record.get()));
        outer->show();
        QApplication::processEvents();
        // The host's top-left on the screen.
        const QPoint origin = host->mapToGlobal(QPoint(0, 0));
        ASSERT_EQ(origin, QPoint(230, 190));
    }
    void TearDown() override {
        outer.reset();
        child.reset();
        record.reset();
        backend.Stop();
        CpfInputState::GetInstance().Reset();
        QApplication::processEvents();
    }

    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    std::unique_ptr<QWidget> outer;
    CpfQtWndHost* host = nullptr;
    MouseLog recordLog, childLog;
    std::unique_ptr<CpfWnd> record, child;
};

TEST_F(QtWndHostTest, ScreenAnswersAddTheHostsPlace) {
    // The record fills the host in the host's own coordinates.
    ExpectRect(record->GetRect(), RECT{0, 0, 120, 80});
    ExpectRect(record->GetWindowRect(), RECT{230, 190, 350, 270});
    ExpectRect(child->GetWindowRect(), RECT{240, 210, 290, 240});

    struct Case {
        POINT screen;
        CpfWnd* expected;
    };
    const Case cases[] = {
        {{235, 195}, record.get()}, {{250, 220}, child.get()}, {{349, 269}, record.get()},
        {{5, 5}, nullptr},          {{350, 200}, nullptr},     {{229, 200}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y);
        EXPECT_EQ(CpfWnd::WindowFromPoint(c.screen), c.expected);
    }

    POINT p{1, 2};
    child->ClientToScreen(p);
    EXPECT_EQ(p.x, 241);
    EXPECT_EQ(p.y, 212);
    child->ScreenToClient(p);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);

    // A move of the frame shows at the next question, with no message to the record.
    outer->setGeometry(300, 100, 400, 300);
    QApplication::processEvents();
    ASSERT_EQ(host->mapToGlobal(QPoint(0, 0)), QPoint(330, 140));
    ExpectRect(record->GetRect(), RECT{0, 0, 120, 80});
    ExpectRect(child->GetWindowRect(), RECT{340, 160, 390, 190});
    EXPECT_EQ(CpfWnd::WindowFromPoint(POINT{345, 165}), child.get());
    EXPECT_EQ(CpfWnd::WindowFromPoint(POINT{250, 220}), nullptr);
}

TEST_F(QtWndHostTest, MouseMessagesKeepClientPointsAndTheCursorIsOnTheScreen) {
    QWidget* w = backend.WidgetOf(child.get());
    ASSERT_NE(w, nullptr);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
    EXPECT_EQ(childLog.down.x, 7);
    EXPECT_EQ(childLog.down.y, 9);
    const POINT cursor = CpfInputState::GetInstance().GetCursorPos();
    EXPECT_EQ(cursor.x, 247);
    EXPECT_EQ(cursor.y, 219);
    EXPECT_EQ(CpfWnd::WindowFromPoint(cursor), child.get());
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));

    // The context menu opens where the click was on the screen.
    QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_EQ(childLog.menuWnd, child.get());
    EXPECT_EQ(childLog.menu.x, 245);
    EXPECT_EQ(childLog.menu.y, 216);
}

TEST_F(QtWndHostTest, ARecordInAHiddenHolderIsUnderNoPoint) {
    // A closed panel or tool bar keeps its records visible in their own right.
    host->hide();
    QApplication::processEvents();
    EXPECT_EQ(CpfWnd::WindowFromPoint(POINT{245, 215}), nullptr);
    host->show();
    outer->hide();
    QApplication::processEvents();
    EXPECT_EQ(CpfWnd::WindowFromPoint(POINT{245, 215}), nullptr);
    outer->show();
    QApplication::processEvents();
    EXPECT_EQ(CpfWnd::WindowFromPoint(POINT{245, 215}), child.get());
}

TEST_F(QtWndHostTest, ALetGoRecordIsOnTheScreenAgain) {
    ASSERT_TRUE(host->SetWnd(nullptr));
    ExpectRect(record->GetWindowRect(), RECT{0, 0, 120, 80});
    POINT p{1, 2};
    child->ClientToScreen(p);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 22);
    EXPECT_EQ(CpfWnd::WindowFromPoint(POINT{235, 195}), nullptr);

    // Taken in again, it follows the host once more.
    ASSERT_TRUE(host->SetWnd(record.get()));
    ExpectRect(record->GetWindowRect(), RECT{230, 190, 350, 270});
}

TEST_F(QtWndHostTest, ARecordOutlivingItsHostFallsBackToTheScreen) {
    // With the backend stopped first the host cannot tell the record's widget
    // is its own; the record must still not ask a host that is gone.
    backend.Stop();
    outer.reset();
    ExpectRect(record->GetWindowRect(), RECT{0, 0, 120, 80});
    EXPECT_EQ(CpfWnd::WindowFromPoint(POINT{250, 220}), nullptr);
}

} // namespace
