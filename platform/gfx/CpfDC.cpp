#include "platform/gfx/CpfDC.h"

#include "platform/gfx/pfGfxApp.h"
#include "platform/gfx/pfRop.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

namespace {

// 96 dots per inch, in dots per metre as QImage keeps it.
constexpr int kDotsPerMeter = 3780;

QRect Normalized(const QRect& r) {
    // r holds left, top and exclusive right, bottom in x, y, width, height.
    return r.normalized();
}

// The rectangle (left, top, right, bottom) with right and bottom exclusive.
struct Edges {
    int l, t, r, b;
};

Edges EdgesOf(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

QPolygonF ArcPoints(const QRect& rect, int startDegrees, int sweepDegrees) {
    const Edges e = EdgesOf(rect);
    const double w = e.r - e.l, h = e.b - e.t;
    const int start = static_cast<std::int16_t>(startDegrees);
    const int sweep = static_cast<std::int16_t>(sweepDegrees);
    const int n = std::max(2, std::abs(sweep) / 2 + 2);
    QPolygonF points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double a = (start + sweep * double(i) / (n - 1)) * M_PI / 180.0;
        double x = (w * std::cos(a) + e.l + e.r) * 0.5;
        double y = (e.t + e.b) * 0.5 - h * std::sin(a) * 0.5;
        if (i == 0 || i == n - 1) {
            x = std::trunc(x);
            y = std::trunc(y);
        }
        points << QPointF(x, y);
    }
    return points;
}

inline std::uint32_t ReadPixel(CpfPixelRows::Format format, const unsigned char* p) {
    switch (format) {
    case CpfPixelRows::kGray8:
        return 0x010101u * p[0];
    case CpfPixelRows::kBGR24:
    case CpfPixelRows::kBGRA32:
        return (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
    case CpfPixelRows::kGray16:
        return 0x010101u * p[1];
    case CpfPixelRows::kBGR48:
    case CpfPixelRows::kBGRA64:
        return (std::uint32_t{p[5]} << 16) | (std::uint32_t{p[3]} << 8) | p[1];
    case CpfPixelRows::kXRGB32:
        return *reinterpret_cast<const std::uint32_t*>(p) & 0xFFFFFFu;
    }
    return 0;
}

int BytesPerPixel(CpfPixelRows::Format format) {
    switch (format) {
    case CpfPixelRows::kGray8:
        return 1;
    case CpfPixelRows::kBGR24:
        return 3;
    case CpfPixelRows::kBGRA32:
    case CpfPixelRows::kGray16:
        return format == CpfPixelRows::kGray16 ? 2 : 4;
    case CpfPixelRows::kBGR48:
        return 6;
    case CpfPixelRows::kBGRA64:
        return 8;
    case CpfPixelRows::kXRGB32:
        return 4;
    }
    return 1;
}

// Which source column or row each destination column or row reads: rows and
// columns are deleted or repeated, never blended. -1 outside the source.
// Destination columns start .. start + count - 1 of a destination destCount
// wide that shows sourceCount source columns from sourceStart.
std::vector<int> SampleTable(int start, int count, int destCount, int sourceStart, int sourceCount,
                             int sourceLimit) {
    std::vector<int> table(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::int64_t s = sourceStart + (std::int64_t{start + i} * sourceCount) / destCount;
        table[static_cast<std::size_t>(i)] = (s >= 0 && s < sourceLimit) ? static_cast<int>(s) : -1;
    }
    return table;
}

// Blue, green, red bytes to opaque 0xAARRGGBB words, four pixels a step
// where the processor can shuffle bytes.
__attribute__((target("ssse3"))) void ConvertBgr24Ssse3(const unsigned char* src, QRgb* dst, int n,
                                                        const unsigned char* next) {
    const __m128i shuffle = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 6 <= n; i += 4) { // each load reads 16 bytes: 4 pixels and 4 spare
        if (next && (i & 15) == 0)
            _mm_prefetch(reinterpret_cast<const char*>(next + 3 * i), _MM_HINT_T0);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_shuffle_epi8(v, shuffle), alpha));
    }
    for (; i < n; ++i) {
        const unsigned char* p = src + 3 * i;
        dst[i] = 0xFF000000u | (QRgb(p[2]) << 16) | (QRgb(p[1]) << 8) | QRgb(p[0]);
    }
}

// Eight pixels a step: each 128-bit lane shuffles its own twelve bytes.
__attribute__((target("avx2"))) void ConvertBgr24Avx2(const unsigned char* src, QRgb* dst, int n,
                                                      const unsigned char* next) {
    const __m256i shuffle = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2,
                                             -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 10 <= n; i += 8) { // the upper load reads 4 bytes past the eighth pixel
        if (next && (i & 15) == 0)
            _mm_prefetch(reinterpret_cast<const char*>(next + 3 * i), _MM_HINT_T0);
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * i));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * i + 12));
        const __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_or_si256(_mm256_shuffle_epi8(v, shuffle), alpha));
    }
    for (; i < n; ++i) {
        const unsigned char* p = src + 3 * i;
        dst[i] = 0xFF000000u | (QRgb(p[2]) << 16) | (QRgb(p[1]) << 8) | QRgb(p[0]);
    }
}

void ConvertBgr24Plain(const unsigned char* src, QRgb* dst, int n) {
    for (int i = 0; i < n; ++i, src += 3)
        dst[i] = 0xFF000000u | (QRgb(src[2]) << 16) | (QRgb(src[1]) << 8) | QRgb(src[0]);
}

// next: the same place in the row that comes after, fetched ahead.
void ConvertBgr24(const unsigned char* src, QRgb* dst, int n, const unsigned char* next) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (avx2)
        ConvertBgr24Avx2(src, dst, n, next);
    else if (ssse3)
        ConvertBgr24Ssse3(src, dst, n, next);
    else
        ConvertBgr24Plain(src, dst, n);
}

} // namespace

std::uint32_t CpfPixelRows::Pixel(int x, int y) const {
    return ReadPixel(format, rows[static_cast<std::size_t>(y)] +
                                 static_cast<std::ptrdiff_t>(x) * BytesPerPixel(format));
}

CpfPixelRows CpfPixelRows::FromImage(const QImage& image) {
    CpfPixelRows rows;
    rows.format = kXRGB32;
    rows.width = image.width();
    rows.height = image.height();
    rows.rows.reserve(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        rows.rows.push_back(image.constScanLine(y));
    return rows;
}

CpfDC::CpfDC(QImage* target, bool printer) : m_image(target), m_printer(printer) {
    pfEnsureGuiApp();
    if (m_image) {
        m_image->setDotsPerMeterX(kDotsPerMeter);
        m_image->setDotsPerMeterY(kDotsPerMeter);
    }
    SetFont(QString(), 8, false, false, false);
}

CpfDC::CpfDC(int width, int height)
    : m_owned(std::make_unique<QImage>(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32)) {
    pfEnsureGuiApp();
    m_image = m_owned.get();
    m_image->fill(0xFF000000u);
    m_image->setDotsPerMeterX(kDotsPerMeter);
    m_image->setDotsPerMeterY(kDotsPerMeter);
    SetFont(QString(), 8, false, false, false);
}

CpfDC::~CpfDC() = default;

void CpfDC::SelectClip(const QRegion* region) {
    m_hasClip = region != nullptr;
    m_clip = region ? *region : QRegion();
}

void CpfDC::SetPen(int width, QRgb color) {
    m_penWidth = std::max(width, 1);
    m_penColor = color | 0xFF000000u;
}

void CpfDC::SetBrush(BrushKind kind, QRgb color) {
    m_brushKind = kind;
    m_brushColor = color | 0xFF000000u;
}

bool CpfDC::SetFont(const QString& family, double points, bool bold, bool italic, bool underline) {
    if (!(points > 0.0 && points < 2000.0))
        return false;
    QFont font(family.isEmpty() ? QStringLiteral("sans-serif") : family);
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setKerning(false);
    m_font = font;
    return true;
}

int CpfDC::SetROP2(int code) {
    const int previous = m_rop2;
    if (pfIsRop2(code))
        m_rop2 = code;
    return previous;
}

QImage CpfDC::PatternImage(BrushKind kind, QRgb fore, int alpha, QRgb back, bool backOpaque) {
    QImage pattern(8, 8, QImage::Format_ARGB32);
    const QRgb f = (fore & 0xFFFFFFu) | (std::uint32_t(std::clamp(alpha, 0, 255)) << 24);
    const QRgb b = backOpaque ? (back | 0xFF000000u) : 0u;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool set = true;
            switch (kind) {
            case kSolid:
                break;
            case kBackwardDiagonal:
                set = (x + y) % 8 == 7;
                break;
            case kForwardDiagonal:
                set = (x - y + 8) % 8 == 0;
                break;
            case kChecker:
                set = (x + y) % 2 == 0;
                break;
            case kPercent25:
                set = (y % 2 == 0) ? x % 4 == 0 : x % 4 == 2;
                break;
            }
            pattern.setPixel(x, y, set ? f : b);
        }
    }
    return pattern;
}

QBrush CpfDC::CurrentBrush() const {
    if (m_brushKind == kSolid)
        return QBrush(QColor::fromRgb(m_brushColor));
    if (m_brushKind == kChecker) // a one-bit pattern: text colour for 0 bits, background for 1 bits
        return QBrush(PatternImage(kChecker, m_textColor, 255, m_bkColor, true));
    return QBrush(PatternImage(m_brushKind, m_brushColor, 255, m_bkColor, !m_bkTransparent));
}

QImage CpfDC::OpaquePattern() const {
    return m_brushKind == kChecker ? PatternImage(kChecker, m_textColor, 255, m_bkColor, true)
                                   : PatternImage(m_brushKind, m_brushColor, 255, m_bkColor, true);
}

QPen CpfDC::CurrentPen() const {
    QPen pen(QColor::fromRgb(m_penColor));
    pen.setWidth(m_penWidth);
    pen.setCosmetic(m_penWidth == 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QRegion CpfDC::DrawableRegion(const QRect& deviceRect) const {
    QRegion region(deviceRect.intersected(m_image->rect()));
    if (m_hasClip)
        region &= m_clip;
    return region;
}

void CpfDC::Prepare(QPainter& painter, bool deviceSpace) const {
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_hasClip)
        painter.setClipRegion(m_clip);
    if (!deviceSpace) {
        painter.translate(m_viewportOrg);
        painter.setBrushOrigin(-m_viewportOrg);
    }
}

template <class Paint> void CpfDC::Draw(const QRect& logicalBounds, bool isPen, Paint paint) {
    (void)isPen;
    if (!m_image || m_image->isNull() || m_rop2 == R2_NOP)
        return;
    if (m_rop2 == R2_COPYPEN || m_rop2 == R2_XORPEN) {
        QPainter painter(m_image);
        Prepare(painter, false);
        painter.setCompositionMode(m_rop2 == R2_XORPEN ? QPainter::RasterOp_SourceXorDestination
                                                       : QPainter::CompositionMode_SourceOver);
        paint(painter);
        return;
    }
    // Other codes: the shape is drawn alone on a layer, then every pixel it
    // covers is combined with the destination by the code's truth table.
    const int slop = m_penWidth + 2;
    QRect bounds = logicalBounds.normalized().adjusted(-slop, -slop, slop, slop).translated(m_viewportOrg);
    bounds &= m_image->rect();
    if (m_hasClip)
        bounds &= m_clip.boundingRect();
    if (bounds.isEmpty())
        return;
    QImage layer(bounds.size(), QImage::Format_ARGB32);
    layer.fill(0u);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (m_hasClip)
            painter.setClipRegion(m_clip.translated(-bounds.topLeft()));
        painter.translate(m_viewportOrg - bounds.topLeft());
        painter.setBrushOrigin(-m_viewportOrg);
        paint(painter);
    }
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(m_image->scanLine(y + bounds.y())) + bounds.x();
        for (int x = 0; x < layer.width(); ++x) {
            if (qAlpha(src[x]) == 0)
                continue;
            dst[x] = 0xFF000000u | pfApplyRop2(m_rop2, src[x], dst[x]);
        }
    }
}

void CpfDC::LineTo(int x, int y) {
    const QPoint from = m_position, to(x, y);
    m_position = to;
    if (m_nullPen)
        return;
    const QPen pen = CurrentPen();
    Draw(QRect(from, to).normalized(), true, [&](QPainter& p) {
        p.setPen(pen);
        p.drawLine(from, to);
    });
}

void CpfDC::Rectangle(const QRect& rect) {
    const QRect r = Normalized(rect);
    if (r.isEmpty())
        return;
    const QBrush brush = CurrentBrush();
    const bool fill = !m_nullBrush, frame = !m_nullPen;
    const int w = m_penWidth;
    const QColor penColor = QColor::fromRgb(m_penColor);
    Draw(r, false, [&](QPainter& p) {
        // Four bands inside the rectangle, then the interior: no pixel twice,
        // so exclusive-or outlines drawn twice restore the destination.
        const Edges e = EdgesOf(r);
        if (frame && (2 * w >= r.width() || 2 * w >= r.height())) {
            p.fillRect(r, penColor);
            return;
        }
        if (fill) {
            const QRect inner = frame ? r.adjusted(w, w, -w, -w) : r;
            p.fillRect(inner, brush);
        }
        if (frame) {
            p.fillRect(QRect(e.l, e.t, e.r - e.l, w), penColor);
            p.fillRect(QRect(e.l, e.b - w, e.r - e.l, w), penColor);
            p.fillRect(QRect(e.l, e.t + w, w, e.b - e.t - 2 * w), penColor);
            p.fillRect(QRect(e.r - w, e.t + w, w, e.b - e.t - 2 * w), penColor);
        }
    });
}

namespace {

// The path of an outline of pen width w that stays inside r.
QRectF InsideFrame(const QRect& r, int w) {
    if (w <= 1)
        return QRectF(r.x(), r.y(), r.width() - 1, r.height() - 1);
    return QRectF(r.x() + w / 2.0, r.y() + w / 2.0, r.width() - w, r.height() - w);
}

} // namespace

void CpfDC::RoundRect(const QRect& rect, int ellipseWidth, int ellipseHeight) {
    const QRect r = Normalized(rect);
    if (r.isEmpty())
        return;
    const QBrush brush = CurrentBrush();
    const QPen pen = CurrentPen();
    const double rx = std::max(0, ellipseWidth) / 2.0, ry = std::max(0, ellipseHeight) / 2.0;
    const bool fill = !m_nullBrush, frame = !m_nullPen;
    Draw(r, false, [&](QPainter& p) {
        if (fill) {
            QPainterPath path;
            path.addRoundedRect(QRectF(r), rx, ry);
            p.fillPath(path, brush);
        }
        if (frame) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(InsideFrame(r, m_penWidth), rx, ry);
        }
    });
}

void CpfDC::Ellipse(const QRect& rect) {
    const QRect r = Normalized(rect);
    if (r.isEmpty())
        return;
    const QBrush brush = CurrentBrush();
    const QPen pen = CurrentPen();
    const bool fill = !m_nullBrush, frame = !m_nullPen;
    Draw(r, false, [&](QPainter& p) {
        if (fill) {
            QPainterPath path;
            path.addEllipse(QRectF(r));
            p.fillPath(path, brush);
        }
        if (frame) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(InsideFrame(r, m_penWidth));
        }
    });
}

void CpfDC::Arc(const QRect& rect, int startDegrees, int sweepDegrees) {
    if (m_nullPen)
        return;
    const QPolygonF points = ArcPoints(rect, startDegrees, sweepDegrees);
    const QPen pen = CurrentPen();
    Draw(rect.adjusted(-1, -1, 1, 1), true, [&](QPainter& p) {
        p.setPen(pen);
        p.drawPolyline(points);
    });
}

void CpfDC::Pie(const QRect& rect, int startDegrees, int sweepDegrees) {
    QPolygonF points = ArcPoints(rect, startDegrees, sweepDegrees);
    const Edges e = EdgesOf(rect);
    points.prepend(QPointF((e.l + e.r) * 0.5, (e.t + e.b) * 0.5));
    const QBrush brush = CurrentBrush();
    const QPen pen = CurrentPen();
    const bool fill = !m_nullBrush, frame = !m_nullPen;
    Draw(rect.adjusted(-1, -1, 1, 1), false, [&](QPainter& p) {
        if (fill) {
            QPainterPath path;
            path.addPolygon(points);
            path.closeSubpath();
            p.fillPath(path, brush);
        }
        if (frame) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(points);
        }
    });
}

void CpfDC::Polygon(const QPoint* points, int count, bool winding) {
    if (!points || count < 2)
        return;
    const QPolygon polygon(QList<QPoint>(points, points + count));
    const QBrush brush = CurrentBrush();
    const QPen pen = CurrentPen();
    const bool fill = !m_nullBrush, frame = !m_nullPen;
    Draw(polygon.boundingRect(), false, [&](QPainter& p) {
        if (fill) {
            p.setPen(Qt::NoPen);
            p.setBrush(brush);
            p.drawPolygon(polygon, winding ? Qt::WindingFill : Qt::OddEvenFill);
        }
        if (frame) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(polygon);
        }
    });
}

void CpfDC::FillSolidRect(const QRect& rect, QRgb color) {
    if (!m_image || m_image->isNull())
        return;
    QPainter painter(m_image);
    Prepare(painter, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(Normalized(rect), QColor::fromRgb(color | 0xFF000000u));
}

QSize CpfDC::GetTextExtent(const QString& text) const {
    const QFontMetrics metrics(m_font, m_image);
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

void CpfDC::TextOut(int x, int y, const QString& text, bool antialiased) {
    if (!m_image || m_image->isNull() || text.isEmpty())
        return;
    QFont font = m_font;
    font.setStyleStrategy(antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
    QPainter painter(m_image);
    Prepare(painter, false);
    painter.setFont(font);
    const QFontMetrics metrics(font, m_image);
    if (!m_bkTransparent)
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()),
                         QColor::fromRgb(m_bkColor));
    painter.setRenderHint(QPainter::TextAntialiasing, antialiased);
    painter.setPen(QColor::fromRgb(m_textColor));
    painter.drawText(QPointF(x, y + metrics.ascent()), text);
}

bool CpfDC::StretchBlt(int x, int y, int w, int h, const CpfPixelRows& src, int sx, int sy, int sw, int sh,
                       std::uint32_t rop) {
    if (!m_image || m_image->isNull() || w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return false;
    if (src.width <= 0 || src.height <= 0 || static_cast<int>(src.rows.size()) != src.height)
        return false;
    const QRect dest(x + m_viewportOrg.x(), y + m_viewportOrg.y(), w, h);
    const QRegion drawable = DrawableRegion(dest);
    if (drawable.isEmpty())
        return true;
    const QRect area = drawable.boundingRect();
    // Only the source pixels that land in the drawable part are ever read.
    const std::vector<int> xs = SampleTable(area.x() - dest.x(), area.width(), w, sx, sw, src.width);
    const std::vector<int> ys = SampleTable(area.y() - dest.y(), area.height(), h, sy, sh, src.height);
    const int bpp = BytesPerPixel(src.format);
    std::vector<int> xBytes(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i)
        xBytes[i] = xs[i] < 0 ? -1 : xs[i] * bpp;

    const bool allInRange = xs.front() >= 0 && xs.back() >= 0; // the table only grows
    const bool unscaled = sw == w;
    auto sampleRow = [&](int rowIndex, int from, int to, QRgb* out) {
        const int sourceRow = ys[static_cast<std::size_t>(rowIndex)];
        if (sourceRow < 0)
            return false;
        const unsigned char* row = src.rows[static_cast<std::size_t>(sourceRow)];
        if (src.format == CpfPixelRows::kBGR24 && allInRange) {
            if (unscaled) {
                const std::size_t nextIndex = static_cast<std::size_t>(rowIndex) + 1;
                const int nextRow = nextIndex < ys.size() ? ys[nextIndex] : -1;
                const std::ptrdiff_t at = xBytes[static_cast<std::size_t>(from)];
                ConvertBgr24(row + at, out, to - from,
                             nextRow >= 0 ? src.rows[static_cast<std::size_t>(nextRow)] + at : nullptr);
            } else {
                // Shrinking reads scattered pixels: the next distinct source row
                // is fetched ahead while this one is read.
                std::size_t k = static_cast<std::size_t>(rowIndex) + 1;
                while (k < ys.size() && ys[k] == sourceRow)
                    ++k;
                const unsigned char* next = (k < ys.size() && ys[k] >= 0 && sw > w)
                                                ? src.rows[static_cast<std::size_t>(ys[k])]
                                                : nullptr;
                for (int i = from; i < to; ++i) {
                    const int b = xBytes[static_cast<std::size_t>(i)];
                    if (next)
                        _mm_prefetch(reinterpret_cast<const char*>(next + b), _MM_HINT_T0);
                    const unsigned char* p = row + b;
                    out[i - from] = 0xFF000000u | (QRgb(p[2]) << 16) | (QRgb(p[1]) << 8) | QRgb(p[0]);
                }
            }
            return true;
        }
        for (int i = from; i < to; ++i) {
            const int b = xBytes[static_cast<std::size_t>(i)];
            if (b >= 0) // pixels outside the source keep what is there
                out[i - from] = 0xFF000000u | ReadPixel(src.format, row + b);
        }
        return true;
    };

    if (rop == SRCCOPY) {
        for (const QRect& r : drawable) {
            for (int yy = r.top(); yy <= r.bottom(); ++yy) {
                QRgb* dst = reinterpret_cast<QRgb*>(m_image->scanLine(yy)) + r.x();
                const std::size_t j = static_cast<std::size_t>(yy - area.y());
                // A repeated source row is the row above once more (when no pixel of
                // the row keeps what was there).
                if (allInRange && yy > r.top() && ys[j] >= 0 && ys[j] == ys[j - 1]) {
                    std::memcpy(dst, reinterpret_cast<const QRgb*>(m_image->constScanLine(yy - 1)) + r.x(),
                                static_cast<std::size_t>(r.width()) * sizeof(QRgb));
                    continue;
                }
                const int from = r.x() - area.x();
                sampleRow(yy - area.y(), from, from + r.width(), dst);
            }
        }
        return true;
    }

    // The sampled source of the drawable area; pixels outside the source stay
    // transparent and leave the destination alone.
    QImage sampled(area.size(), QImage::Format_ARGB32);
    sampled.fill(0u);
    for (int j = 0; j < area.height(); ++j)
        sampleRow(j, 0, area.width(), reinterpret_cast<QRgb*>(sampled.scanLine(j)));

    if (rop == SRCAND || rop == SRCINVERT || rop == SRCPAINT) {
        QPainter painter(m_image);
        painter.setClipRegion(drawable);
        painter.setCompositionMode(rop == SRCAND      ? QPainter::RasterOp_SourceAndDestination
                                   : rop == SRCINVERT ? QPainter::RasterOp_SourceXorDestination
                                                      : QPainter::RasterOp_SourceOrDestination);
        painter.drawImage(area.topLeft(), sampled);
        return true;
    }
    const bool usesPattern = pfRop3UsesPattern(rop);
    const QImage pattern = OpaquePattern();
    for (const QRect& r : drawable) {
        for (int yy = r.top(); yy <= r.bottom(); ++yy) {
            const QRgb* s = reinterpret_cast<const QRgb*>(sampled.constScanLine(yy - area.y()));
            QRgb* dst = reinterpret_cast<QRgb*>(m_image->scanLine(yy));
            for (int xx = r.left(); xx <= r.right(); ++xx) {
                const QRgb sp = s[xx - area.x()];
                if (qAlpha(sp) == 0)
                    continue;
                const QRgb p = usesPattern ? pattern.pixel(xx & 7, yy & 7) : 0u;
                dst[xx] = 0xFF000000u | pfApplyRop3(rop, p, sp, dst[xx]);
            }
        }
    }
    return true;
}

void CpfDC::PatBlt(int x, int y, int w, int h, std::uint32_t rop) {
    if (!m_image || m_image->isNull() || w <= 0 || h <= 0)
        return;
    const QRect dest(x + m_viewportOrg.x(), y + m_viewportOrg.y(), w, h);
    const QRegion drawable = DrawableRegion(dest);
    if (drawable.isEmpty())
        return;
    if (rop == PATINVERT || rop == PATCOPY) {
        QPainter painter(m_image);
        painter.setClipRegion(drawable);
        painter.setCompositionMode(rop == PATINVERT ? QPainter::RasterOp_SourceXorDestination
                                                    : QPainter::CompositionMode_Source);
        painter.fillRect(dest, QBrush(OpaquePattern()));
        return;
    }
    const QImage pattern = OpaquePattern();
    for (const QRect& r : drawable) {
        for (int yy = r.top(); yy <= r.bottom(); ++yy) {
            QRgb* dst = reinterpret_cast<QRgb*>(m_image->scanLine(yy));
            for (int xx = r.left(); xx <= r.right(); ++xx)
                dst[xx] = 0xFF000000u | pfApplyRop3(rop, pattern.pixel(xx & 7, yy & 7), 0u, dst[xx]);
        }
    }
}

void CpfDC::FillRectAlpha(const QRect& rect, BrushKind kind, QRgb color, int alpha) {
    if (!m_image || m_image->isNull())
        return;
    QPainter painter(m_image);
    Prepare(painter, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(Normalized(rect), QBrush(PatternImage(kind, color, alpha, 0u, false)));
}

void CpfDC::FillPolygonAlpha(const QPoint* points, int count, BrushKind kind, QRgb color, int alpha) {
    if (!m_image || m_image->isNull() || !points || count < 3)
        return;
    QPainter painter(m_image);
    Prepare(painter, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(PatternImage(kind, color, alpha, 0u, false)));
    painter.drawPolygon(QPolygon(QList<QPoint>(points, points + count)), Qt::OddEvenFill);
}
