#include "platform/gfx/CpfWindowSurface.h"

#include "platform/gfx/CpfDC.h"
#include "platform/win/CpfWnd.h"

#include <QPainter>

#include <algorithm>
#include <map>

namespace {

std::map<const CpfWnd*, QImage>& Images() {
    static std::map<const CpfWnd*, QImage> images;
    return images;
}

} // namespace

QImage* CpfWindowSurface::ImageOf(const CpfWnd* wnd) {
    if (!wnd)
        return nullptr;
    const RECT client = wnd->GetClientRect();
    const int w = std::max(1, client.right - client.left), h = std::max(1, client.bottom - client.top);
    QImage& image = Images()[wnd];
    if (image.width() != w || image.height() != h) {
        QImage resized(w, h, QImage::Format_RGB32);
        resized.fill(0xFFFFFFFFu);
        if (!image.isNull()) {
            QPainter painter(&resized);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, image);
        }
        image = resized;
    }
    return &image;
}

std::unique_ptr<CpfDC> CpfWindowSurface::CreateDC(const CpfWnd* wnd) {
    QImage* image = ImageOf(wnd);
    return image ? std::make_unique<CpfDC>(image) : nullptr;
}

void CpfWindowSurface::Release(const CpfWnd* wnd) {
    Images().erase(wnd);
}
