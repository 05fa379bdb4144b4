// Zoomed drawing of a 24-megapixel photograph into a 1600 x 1000 view, beside
// QPainter drawing the same rectangles from an image prepared in its own
// format beforehand (the floor).
#include "toolkit/widgets/Cbn2DDraw.h"

#include "image/model/CqvImageT.h"
#include "platform/gfx/CpfDC.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

// Times a zoomed draw through Cbn2DDraw into an off-screen QImage against a bare
// QPainter::drawImage of the same rectangles. Both sides share one synthetic photograph, built on
// first use and kept for the whole run. The floor gets its rectangles by sending the same zoom and
// view through a subclass that records the blit instead of painting it. The benchmark argument is
// the zoom in tenths.
constexpr int kPhotoWidth = 6000, kPhotoHeight = 4000;
constexpr int kViewWidth = 1600, kViewHeight = 1000;

const CqvImageT<CqvColor>& Photo() {
    static const auto photo = [] {
        auto image = std::make_unique<CqvImageT<CqvColor>>(kPhotoWidth, kPhotoHeight, false);
        for (int y = 0; y < kPhotoHeight; ++y) {
            CqvColor* row = (*image)[y];
            for (int x = 0; x < kPhotoWidth; ++x)
                row[x] = CqvColor(static_cast<unsigned char>(x), static_cast<unsigned char>(y),
                                  static_cast<unsigned char>(x ^ y));
        }
        return image;
    }();
    return *photo;
}

// The conversion to 32-bit pixels happens once, on the first call, so the floor's timed loop pays
// for drawing only.
const QImage& Prepared() {
    static const QImage prepared = [] {
        const CqvImageT<CqvColor>& photo = Photo();
        QImage image(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
        for (int y = 0; y < kPhotoHeight; ++y) {
            const CqvColor* src = photo[y];
            QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < kPhotoWidth; ++x)
                dst[x] = qRgb(src[x].red, src[x].green, src[x].blue);
        }
        return image;
    }();
    return prepared;
}

// The rectangles the zoomed drawing asks for.
class Recorder : public Cbn2DDraw {
public:
    // Paints nothing and reports success, so the recorder needs no SetDC. A later call overwrites
    // the rectangles of an earlier one.
    bool BlitImage(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const CqvImage&,
                   int) override {
        dest = QRect(x, y, w, h);
        source = QRect(sx, sy, sw, sh);
        return true;
    }
    using Cbn2DDraw::BlitImage;
    QRect dest, source;
};

// Benchmark arguments are integers, so 1, 10 and 40 stand for zooms of 0.1, 1.0 and 4.0.
double ZoomOf(const benchmark::State& state) {
    return state.range(0) / 10.0;
}

void BM_DrawImageZoomed(benchmark::State& state) {
    const CqvImageT<CqvColor>& photo = Photo();
    QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels; start from opaque black.
    view.fill(0xFF000000u);
    CpfDC dc(&view);
    Cbn2DDraw draw;
    draw.SetDC(&dc);
    const CqvRect visible(0, 0, kViewWidth, kViewHeight);
    for (auto _ : state) {
        draw.DrawImageZoomed(ZoomOf(state), visible, &photo);
        benchmark::DoNotOptimize(view.constBits());
    }
}

void BM_QPainterFloor(benchmark::State& state) {
    const QImage& prepared = Prepared();
    Recorder recorder;
    recorder.DrawImageZoomed(ZoomOf(state), CqvRect(0, 0, kViewWidth, kViewHeight), &Photo());
    QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
    view.fill(0xFF000000u);
    for (auto _ : state) {
        QPainter painter(&view);
        // Source mode overwrites the view's pixels without blending.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(recorder.dest, prepared, recorder.source);
        // The painter is made and ended within each pass, so its setup is part of the floor, and
        // drawing is complete before the pixels are handed over.
        painter.end();
        benchmark::DoNotOptimize(view.constBits());
    }
}

} // namespace

BENCHMARK(BM_DrawImageZoomed)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPainterFloor)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);
