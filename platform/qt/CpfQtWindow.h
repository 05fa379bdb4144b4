// The QWidget that stands for one window record on screen. It turns Qt's
// mouse, wheel, key, focus and activation events into the window layer's
// messages for its record (or for the record holding the capture), and
// paints by copying the record's persistent image.
#pragma once

#include "platform/win/CpfWnd.h"

#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <optional>

class QKeyEvent;

// How a window record shows on screen, read from its style the way the
// platform means it: a top-level window with a caption or a dialog frame is
// a real dialog window, a bare pop-up (a menu, a drop-down list, a tip) is a
// Qt popup, any other top-level window an ordinary window.
enum class CpfWindowKind { kChild, kPopup, kDialog, kWindow };
CpfWindowKind pfWindowKindOf(std::uint32_t style, bool child);

// A Qt key event as the window layer's key and character messages to the
// window, through the message filter and the pre-translation (accelerators)
// first; false when the key has no virtual key and nothing was sent. Only a
// window with a widget is sent characters.
bool pfDeliverKeyPress(CpfWnd* wnd, QKeyEvent* e);
bool pfDeliverKeyRelease(CpfWnd* wnd, QKeyEvent* e);

class CpfQtWindow : public QWidget {
public:
    CpfQtWindow(CpfWnd* wnd, QWidget* parent);
    ~CpfQtWindow() override;

    CpfWnd* GetWnd() const { return m_wnd; }
    CpfWindowKind GetKind() const { return m_kind; }
    // A dialog is placed over its owner once, when it first shows.
    bool placed = false;
    // The record went: the widget no longer speaks for it.
    void Detach() { m_wnd = nullptr; }
    // Set while the backend moves the widget itself, so the move is not
    // reported back.
    bool syncing = false;
    // A digest of the picture the backend last asked Qt to show; empty when
    // anything may have drawn since without asking.
    std::optional<std::size_t> sentPicture;

    // The window draws with OpenGL on a native window of its own: Qt never
    // paints it, and an expose asks the window to draw itself afresh.
    void UseForOpenGL();
    bool IsForOpenGL() const { return m_openGL; }
    QPaintEngine* paintEngine() const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Tab belongs to the owner-drawn windows, never to Qt's focus chain.
    bool focusNextPrevChild(bool) override { return false; }

private:
    // The window that receives a mouse message at a point of this widget
    // (the capture holder when there is one) and the point in its client
    // coordinates; also records the cursor and button state.
    CpfWnd* MouseTarget(const QPointF& local, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        POINT& client) const;

    CpfWnd* m_wnd;
    CpfWindowKind m_kind;
    // The last press, for double clicks made the way the window layer expects.
    UINT m_lastPress = 0;
    std::uint64_t m_lastPressTime = 0;
    QPoint m_lastPressPoint;
    bool m_pressWasDouble = false;
    bool m_openGL = false;
};
