// Drawing surfaces for the look-and-feel tests: a white image with a drawing
// surface on it, and the look-and-feel colours as pixels.
#pragma once

#include "toolkit/widgets/Cbn2DDraw.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"

#include "platform/gfx/CpfDC.h"

#include <QImage>

#include <set>
#include <string>
#include <utility>

inline std::string Str(const CqvRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

struct LookSurface {
    explicit LookSurface(int w = 60, int h = 40) : image(w, h, QImage::Format_RGB32), dc(&image) {
        image.fill(0xFFFFFFFFu);
        draw.SetDC(&dc);
        draw.ApplyPen();
        draw.ApplyBrush();
        draw.ApplyFont();
    }
    QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFFu; }
    // Every pixel that is not white.
    std::set<std::pair<int, int>> Inked() const {
        std::set<std::pair<int, int>> inked;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (At(x, y) != 0xFFFFFFu)
                    inked.insert({x, y});
        return inked;
    }

    QImage image;
    CpfDC dc;
    Cbn2DDraw draw;
};

inline QRgb Rgb(const CqvColor& c) {
    return (static_cast<QRgb>(c.red) << 16) | (static_cast<QRgb>(c.green) << 8) | c.blue;
}

// The system's colour of a look-and-feel colour id.
inline QRgb SysRgb(int colorId) {
    CqvColor c(0, 0, 0);
    ClfLookAndFeelHandler::GetSystemColor(colorId, c);
    return Rgb(c);
}
