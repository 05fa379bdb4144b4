/*
 * Keeps one map entry per window with its image, the region waiting to be painted and the state of
 * a running paint. Invalidation adds to the waiting region, and UpdateWindow moves it aside before
 * sending messages, so that BeginPaint can clip to a region that stays fixed during the handler.
 * Entries appear on first use and last until Release, which ends every image pointer and context
 * handed out for that window.
 */
#include "platform/gfx/CpfWindowSurface.h"

#include "platform/gfx/CpfDC.h"
#include "platform/win/CpfWnd.h"

#include <QPainter>

#include <algorithm>
#include <map>

namespace {

struct Surface {
    QImage image;
    QRegion update;
    bool erase = false;
    bool painting = false;
    QRegion painted;
};

// Map nodes don't move when other windows are added, so an image pointer held by a context stays
// valid until its own entry is erased.
std::map<const CpfWnd*, Surface>& Surfaces() {
    static std::map<const CpfWnd*, Surface> surfaces;
    return surfaces;
}

QRect ClientOf(const CpfWnd* wnd) {
    const RECT client = wnd->GetClientRect();
    return QRect(client.left, client.top, client.right - client.left, client.bottom - client.top);
}

} // namespace

QImage* CpfWindowSurface::ImageOf(const CpfWnd* wnd) {
    if (!wnd)
        return nullptr;
    const RECT client = wnd->GetClientRect();
    // At least 1 x 1, because an empty client area would give a null image that no painter can
    // open.
    const int w = std::max(1, client.right - client.left), h = std::max(1, client.bottom - client.top);
    QImage& image = Surfaces()[wnd].image;
    if (image.width() != w || image.height() != h) {
        QImage resized(w, h, QImage::Format_RGB32);
        resized.fill(0xFFFFFFFFu);
        if (!image.isNull()) {
            QPainter painter(&resized);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, image);
        }
        // Assigned in place: the image's address stays the same across a resize.
        image = resized;
    }
    return &image;
}

std::unique_ptr<CpfDC> CpfWindowSurface::CreateDC(const CpfWnd* wnd) {
    QImage* image = ImageOf(wnd);
    return image ? std::make_unique<CpfDC>(image) : nullptr;
}

void CpfWindowSurface::Release(const CpfWnd* wnd) {
    Surfaces().erase(wnd);
}

void CpfWindowSurface::Invalidate(const CpfWnd* wnd, const QRect* rect, bool erase) {
    if (!wnd)
        return;
    const QRect client = ClientOf(wnd);
    InvalidateRegion(wnd, QRegion(rect ? rect->intersected(client) : client), erase);
}

void CpfWindowSurface::InvalidateRegion(const CpfWnd* wnd, const QRegion& region, bool erase) {
    if (!wnd)
        return;
    const QRegion inside = region & ClientOf(wnd);
    // Returning here avoids creating an entry, or setting erase, when nothing has to be painted.
    if (inside.isEmpty())
        return;
    Surface& s = Surfaces()[wnd];
    s.update += inside;
    s.erase = s.erase || erase;
}

void CpfWindowSurface::Validate(const CpfWnd* wnd, const QRect* rect) {
    auto it = Surfaces().find(wnd);
    if (it == Surfaces().end())
        return;
    if (rect)
        it->second.update -= *rect;
    else
        it->second.update = QRegion();
    // Otherwise a later invalidation without erase would inherit the old request.
    if (it->second.update.isEmpty())
        it->second.erase = false;
}

QRegion CpfWindowSurface::GetUpdateRegion(const CpfWnd* wnd) {
    auto it = Surfaces().find(wnd);
    return it == Surfaces().end() ? QRegion() : it->second.update;
}

bool CpfWindowSurface::UpdateWindow(CpfWnd* wnd) {
    if (!wnd)
        return false;
    auto it = Surfaces().find(wnd);
    if (it == Surfaces().end() || it->second.update.isEmpty() || it->second.painting)
        return false;
    const bool erase = it->second.erase;
    // State changes before any message goes out: what the handlers invalidate lands in the emptied
    // update region and survives, and a nested UpdateWindow returns false.
    it->second.painting = true;
    it->second.painted = it->second.update;
    it->second.update = QRegion();
    it->second.erase = false;
    if (erase)
        wnd->SendMessage(WM_ERASEBKGND, 0, 0);
    wnd->SendMessage(WM_PAINT, 0, 0);
    // The handler may have destroyed the window's surface.
    it = Surfaces().find(wnd);
    if (it != Surfaces().end()) {
        it->second.painting = false;
        it->second.painted = QRegion();
    }
    return true;
}

std::unique_ptr<CpfDC> CpfWindowSurface::BeginPaint(CpfWnd* wnd, QRegion* painted) {
    std::unique_ptr<CpfDC> dc = CreateDC(wnd);
    if (!dc)
        return nullptr;
    Surface& s = Surfaces()[wnd];
    QRegion region;
    if (s.painting) {
        region = s.painted;
    } else {
        region = s.update;
        s.update = QRegion();
        s.erase = false;
    }
    // Passed even when empty, since a null pointer would lift the clip and let the handler draw
    // everywhere.
    dc->SelectClip(&region);
    if (painted)
        *painted = region;
    return dc;
}

QRegion CpfWindowSurface::Scroll(const CpfWnd* wnd, int dx, int dy, const QRect& clip) {
    QImage* image = ImageOf(wnd);
    if (!image)
        return QRegion();
    const QRect area = clip.intersected(image->rect());
    if (area.isEmpty() || (dx == 0 && dy == 0))
        return QRegion();
    // A copy, as source and target overlap within the same image.
    const QImage before = image->copy(area);
    const QRect moved = area.translated(dx, dy).intersected(area);
    if (!moved.isEmpty()) {
        QPainter painter(image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // The source is relative to the copy. With area (10, 0) 100 x 50 and dy = -10, moved is
        // (10, 0) 100 x 40, read from (0, 10); rows 40 to 49 are returned.
        painter.drawImage(moved.topLeft(), before, moved.translated(-dx - area.left(), -dy - area.top()));
    }
    Surface& s = Surfaces()[wnd];
    const QRegion waiting = s.update & area;
    // Waiting parts shifted out of the area are dropped; the uncovered strip is not added, so the
    // caller must invalidate it.
    s.update = (s.update - area) + (waiting.translated(dx, dy) & area);
    return QRegion(area) - QRegion(moved);
}
