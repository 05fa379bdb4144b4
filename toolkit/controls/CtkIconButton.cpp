/*
 * Draws a small button into its own child window and turns mouse messages into a command for the
 * parent. The checked, hot and pressed flags decide the picture, and the handlers change them
 * before calling Repaint, which leads to WM_PAINT and Draw. The mouse is captured when the button
 * becomes hot or pressed, so that moves and the release outside its rectangle still reach
 * OnWndMsg. A checked state set before Create is kept and drawn once the window exists.
 */
#include "toolkit/controls/CtkIconButton.h"

#include "platform/gfx/CpfDC.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfResourceTable.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/pfSystemMetrics.h"

#include <QPainter>

namespace {

QRgb ToQRgb(COLORREF c) {
    return qRgb(pfGetRValue(c), pfGetGValue(c), pfGetBValue(c));
}

QImage IconImage(const CpfResourcePicture& icon) {
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    for (int y = 0; y < icon.height; ++y) {
        const std::uint8_t* row = icon.bgra.data() + static_cast<std::size_t>(y) * icon.width * 4;
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Pixels are stored blue, green, red, alpha, while qRgba takes red first.
        for (int x = 0; x < icon.width; ++x)
            out[x] = qRgba(row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]);
    }
    return image;
}

// The platform's 3-D rectangle: top and left edges in one colour, right and
// bottom edges in the other.
void Draw3dRect(CpfDC& dc, int width, int height, QRgb topLeft, QRgb bottomRight) {
    // The top and left lines stop one pixel short, leaving the top right and bottom left corners
    // to the second colour: at width 20 the top line covers x 0 to 18.
    dc.FillSolidRect(QRect(0, 0, width - 1, 1), topLeft);
    dc.FillSolidRect(QRect(0, 0, 1, height - 1), topLeft);
    dc.FillSolidRect(QRect(width - 1, 0, 1, height), bottomRight);
    dc.FillSolidRect(QRect(0, height - 1, width, 1), bottomRight);
}

} // namespace

CtkIconButton::CtkIconButton() = default;

CtkIconButton::~CtkIconButton() {
    if (m_wnd) {
        // The surface goes while the window still exists, and the target is cleared so that the
        // window, destroyed after this body, no longer points at a dying button.
        CpfWindowSurface::Release(m_wnd.get());
        m_wnd->SetTarget(nullptr);
    }
}

bool CtkIconButton::Create(CpfWnd* parent, int normalIconId, int checkedIconId, int x, int y, int width,
                           int height, int commandId) {
    if (m_wnd || !parent)
        return false;
    m_normalIcon = CpfResourceTable::FindIcon(normalIconId);
    m_checkedIcon = CpfResourceTable::FindIcon(checkedIconId);
    m_command = commandId;
    m_wnd = std::make_unique<CpfWnd>(parent, commandId, kStyle, RECT{x, y, x + width, y + height}, this);
    Repaint();
    return true;
}

void CtkIconButton::SetChecked(bool checked) {
    if (checked == m_checked)
        return;
    m_checked = checked;
    Repaint();
}

void CtkIconButton::Repaint() {
    if (!m_wnd)
        return;
    CpfWindowSurface::Invalidate(m_wnd.get(), nullptr, false);
    CpfWindowSurface::UpdateWindow(m_wnd.get());
}

bool CtkIconButton::Inside(LPARAM lParam) const {
    const POINT p = pfPointFromParam(lParam);
    const RECT r = m_wnd->GetClientRect();
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void CtkIconButton::Draw(CpfDC& dc) {
    const RECT r = m_wnd->GetClientRect();
    const int width = r.right, height = r.bottom;
    if (width <= 0 || height <= 0)
        return;
    dc.FillSolidRect(QRect(0, 0, width, height), ToQRgb(pfGetSysColor(COLOR_BTNFACE)));
    const CpfResourcePicture* icon = m_checked ? m_checkedIcon : m_normalIcon;
    if (icon && icon->width > 0 && icon->height > 0) {
        QPainter painter(dc.GetImage());
        // The painter draws on the image itself, so the clip and origin of dc must be applied by
        // hand.
        if (dc.HasClip())
            painter.setClipRegion(dc.GetClip());
        painter.drawImage(dc.GetViewportOrg(), IconImage(*icon));
    }
    const QRgb shadow = ToQRgb(pfGetSysColor(COLOR_BTNSHADOW));
    const QRgb highlight = ToQRgb(pfGetSysColor(COLOR_BTNHIGHLIGHT));
    if (m_checked || m_pressed)
        Draw3dRect(dc, width, height, shadow, highlight);
    else if (m_hot)
        Draw3dRect(dc, width, height, highlight, shadow);
}

bool CtkIconButton::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (!m_wnd)
        return false;
    switch (message) {
    case WM_PAINT: {
        std::unique_ptr<CpfDC> dc = CpfWindowSurface::BeginPaint(m_wnd.get());
        if (dc)
            Draw(*dc);
        return true;
    }
    case WM_MOUSEMOVE: {
        const bool leftHeld = (wParam & MK_LBUTTON) != 0;
        CpfWnd* capture = CpfWnd::GetCapture();
        // A drag that another window has captured does not light the button up.
        if (leftHeld && !m_hot && capture && capture != m_wnd.get())
            return true;
        const bool inside = Inside(lParam);
        if (inside && !m_hot) {
            m_hot = true;
            m_wnd->SetCapture();
            Repaint();
        } else if (!inside && m_hot && capture == m_wnd.get()) {
            m_hot = false;
            // While the left button is held the capture stays, so the release still arrives here
            // and coming back in makes the button hot again.
            if (!leftHeld)
                m_wnd->ReleaseCapture();
            Repaint();
        }
        return true;
    }
    case WM_LBUTTONDOWN:
    // The second press of a double click arrives as its own message; treating it as a press gives
    // two commands for two clicks.
    case WM_LBUTTONDBLCLK:
        m_pressed = true;
        m_wnd->SetCapture();
        Repaint();
        return true;
    case WM_LBUTTONUP: {
        if (!m_pressed)
            return true;
        m_pressed = false;
        const bool inside = Inside(lParam);
        if (!inside) {
            m_hot = false;
            m_wnd->ReleaseCapture();
        }
        // State and picture are settled before the command goes out, so the parent's handler finds
        // the button released.
        Repaint();
        if (inside)
            if (CpfWnd* parent = m_wnd->GetParent())
                parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(m_command), 0);
        return true;
    }
    default:
        return false;
    }
}
