#include "toolkit/toolbars/CtkControlBar.h"

#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/widgets/CgdWidgetSet.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/tkQtText.h"

#include "image/model/CqvColor.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/qt/CpfQtWndHost.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/pfSystemMetrics.h"

#include <QMainWindow>
#include <QScreen>

#include <algorithm>

namespace {
// Twice the system border, as the bar borders are drawn.
int BorderX() {
    return 2 * pfGetSystemMetrics(SM_CXBORDER);
}
int BorderY() {
    return 2 * pfGetSystemMetrics(SM_CYBORDER);
}
} // namespace

CtkControlBar::CtkControlBar(QWidget* parent) : QToolBar(parent) {}

CtkControlBar::~CtkControlBar() {
    DestroyWindow();
}

QString CtkControlBar::NameForId(int id) {
    return QStringLiteral("Bar%1").arg(id);
}

bool CtkControlBar::Create(QMainWindow* parentFrame, CgdWidget* widget, const CqvString& caption,
                           std::uint32_t style, int id, bool small) {
    m_widget.reset(widget);
    m_id = id;
    m_barStyle = style & kBarStyleMask;
    if (id == kStandardToolBarId)
        m_barStyle |= kHideInPlace;
    m_barStyle &= ~kFlyBy; // prompts come from the widgets themselves
    setObjectName(NameForId(id));
    setWindowTitle(tkToQString(caption));
    // The bar's ground is the look's button face.
    if (CqvColor face(0, 0, 0); ClfLookAndFeelHandler::GetSysColor(12, face)) {
        QPalette ground = palette();
        ground.setColor(QPalette::Window, QColor(face.red, face.green, face.blue));
        setPalette(ground);
        setAutoFillBackground(true);
    }
    if (parentFrame)
        setParent(parentFrame);
    if (!m_widget)
        return false;
    const std::uint32_t kind = CgdWidget::kChild | CgdWidget::kVisible | (small ? CgdWidget::kSmall : 0u);
    if (!m_widget->CreateWidgetIn(kind, nullptr, CqvString(), CqvRect(0, 0, 0, 0), id))
        return false;
    m_host = new CpfQtWndHost;
    addWidget(m_host);
    // Docked the other way round or floated, the bar measures itself again.
    connect(this, &QToolBar::orientationChanged, this, [this] { RecalcLayout(); });
    connect(this, &QToolBar::topLevelChanged, this, [this] { RecalcLayout(); });
    // Without a running backend (logic tests) the widget stays a bare record.
    if (CpfQtBackend::GetInstance().IsStarted())
        m_host->SetWnd(m_widget->GetWnd());
    RecalcLayout();
    return true;
}

void CtkControlBar::DestroyWindow() {
    if (m_host)
        m_host->SetWnd(nullptr);
    if (m_widget && m_widget->GetWnd())
        m_widget->DestroyWindow();
}

bool CtkControlBar::IsDocked() const {
    return !isFloating() && qobject_cast<QMainWindow*>(parentWidget()) != nullptr;
}

void CtkControlBar::GetBorders(int& left, int& top, int& right, int& bottom) const {
    left = (m_barStyle & kBorderLeft) ? BorderX() : 0;
    top = (m_barStyle & kBorderTop) ? BorderY() : 0;
    right = (m_barStyle & kBorderRight) ? BorderX() : 0;
    bottom = (m_barStyle & kBorderBottom) ? BorderY() : 0;
}

CqvSize CtkControlBar::CalcFixedLayout(bool stretch, bool horizontal) {
    return Layout((stretch ? kStretch : 0u) | (horizontal ? kHorizontal : 0u), -1);
}

CqvSize CtkControlBar::CalcDynamicLayout(int length, std::uint32_t mode) {
    if (length == -1 && !(mode & (kMostRecentWidth | kCommit)) &&
        (mode & (kDockedHorizontally | kDockedVertically)))
        return CalcFixedLayout((mode & kStretch) != 0, (mode & kDockedHorizontally) != 0);
    return Layout(mode, length);
}

CgdWidget* CtkControlBar::GetLaidOutWidget() const {
    if (auto* set = dynamic_cast<CgdWidgetSet*>(m_widget.get()))
        return set->FindChild(set->GetCurrentChild());
    return m_widget.get();
}

CqvSize CtkControlBar::Layout(std::uint32_t mode, int length) {
    int left = 0, top = 0, right = 0, bottom = 0;
    GetBorders(left, top, right, bottom);
    CgdWidget* laidOut = GetLaidOutWidget();
    CgdLayout* layout = laidOut ? laidOut->GetLayout() : nullptr;
    CqvSize size(0, 0);
    if (!layout) {
        if (m_fitFrameWidth) {
            size = m_savedSize;
            if (IsDocked())
                size.width =
                    parentWidget()->width() - 2 * pfGetSystemMetrics(SM_CXFRAME) + 4 - (left + right);
        } else if (m_widget && m_widget->GetWnd()) {
            const RECT r = m_widget->GetWnd()->GetRect();
            size = CqvSize(r.right - r.left, r.bottom - r.top);
        }
    } else if ((m_barStyle & kSizeDynamic) && !(m_barStyle & kSizeFixed)) {
        // A dynamic bar wraps its layout at the width it is given.
        if (mode & kMostRecentWidth)
            size = layout->Flow(m_mostRecentWidth, false);
        else if (!IsDocked() && length != -1)
            size = layout->Flow((mode & kLengthIsHeight) ? m_mostRecentWidth : length, false);
        else if (!IsDocked() && isFloating())
            size = layout->Flow(m_mostRecentWidth, false);
    }
    if (layout && size.width == 0 && size.height == 0)
        size = layout->ComputeSize((mode & kHorizontal) ? 1 : 0);
    if ((mode & kCommit) && isFloating())
        m_mostRecentWidth = size.width;
    if (length != 0) {
        const int w = std::max(0, size.width), h = std::max(0, size.height);
        if (layout && m_widget) {
            m_widget->SetSize(w, h, false);
            layout->Flow(w, true);
        }
        if (m_host) {
            if (!layout && m_fitFrameWidth && IsDocked()) {
                // Qt's tool-bar row gives the widget the frame's width; a fixed
                // width would add the bar's own margins and widen the frame.
                m_host->setMinimumSize(0, h);
                m_host->setMaximumSize(QWIDGETSIZE_MAX, h);
                m_host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            } else {
                m_host->setFixedSize(w, h);
                // Docked along the frame, a wide layout wraps into more rows
                // rather than widening the frame past its screen.
                const int room = layout && IsDocked() && (mode & kHorizontal) ? RoomAlongTheFrame(w) : -1;
                if (room > 0 && w > room) {
                    size = layout->Flow(room, false);
                    const int wrappedW = std::max(0, size.width), wrappedH = std::max(0, size.height);
                    m_widget->SetSize(wrappedW, wrappedH, false);
                    layout->Flow(wrappedW, true);
                    m_host->setFixedSize(wrappedW, wrappedH);
                }
            }
        }
    }
    return CqvSize(size.width + left + right, size.height + top + bottom);
}

int CtkControlBar::RoomAlongTheFrame(int hostWidth) const {
    QWidget* frame = parentWidget();
    QScreen* screen = frame ? frame->screen() : nullptr;
    if (!screen)
        return -1;
    int room = screen->availableGeometry().width();
    // The frame's own border (drawn by the window manager, if any).
    if (frame->isVisible())
        room -= frame->frameGeometry().width() - frame->width();
    // Nor wider than the frame is now: a bar never widens its window.
    if (frame->width() > 0)
        room = std::min(room, frame->width());
    // The bar's margins and handle around the widget.
    room -= sizeHint().width() - hostWidth;
    // The other bars of the same row keep at least their smallest width.
    if (auto* main = qobject_cast<QMainWindow*>(frame))
        for (QToolBar* other : main->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (other != this && other->isVisible() && !other->isFloating() &&
                main->toolBarArea(other) == main->toolBarArea(this) && other->y() == y())
                room -= other->minimumSizeHint().width();
    return room;
}

void CtkControlBar::RecalcLayout() {
    const bool horizontal = orientation() == Qt::Horizontal;
    if (isFloating())
        CalcDynamicLayout(-1, kMostRecentWidth | kHorizontal);
    else
        CalcDynamicLayout(-1, horizontal ? kDockedHorizontally : kDockedVertically);
}
