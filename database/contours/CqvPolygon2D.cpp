#include "database/contours/CqvPolygon2D.h"

#include "image/model/CqvImageT.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Node = CqvContourNode<CqvVect2<double>>;

// Coordinates are held in this range before truncation, so any finite value
// becomes a valid integer and every difference of two of them fits in 32 bits.
constexpr double kCoordinateLimit = 1e9;

int TruncClamped(double v) {
    return static_cast<int>(std::clamp(v, -kCoordinateLimit, kCoordinateLimit));
}

bool AllFinite(const std::vector<Node>& nodes) {
    return std::all_of(nodes.begin(), nodes.end(),
                       [](const Node& n) { return std::isfinite(n.x) && std::isfinite(n.y); });
}

// An edge of the polygon: active on the rows from ymin up to, not including,
// end (its truncated ends); its x at row y is x0 + (y - ymin) * step, worked out afresh per row.
struct Edge {
    int ymin;
    int end;
    double x0;
    double step;

    double XAt(int y) const { return y == ymin ? x0 : x0 + static_cast<double>(y - ymin) * step; }
};

// The edge table of the nodes moved by (-dx, -dy). Horizontal edges are left
// out, and so are edges whose two ends truncate to the same row: such an edge
// crosses no row boundary, and counting it on its row would break the
// even-odd pairing of the whole row.
std::vector<Edge> BuildEdges(const std::vector<Node>& nodes, double dx, double dy) {
    std::vector<Edge> edges;
    const std::size_t n = nodes.size();
    edges.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Node& a = nodes[i];
        const Node& b = nodes[(i + 1) % n];
        const double ax = a.x - dx, ay = a.y - dy;
        const double bx = b.x - dx, by = b.y - dy;
        if (ay == by)
            continue;
        double step = (bx - ax) / (by - ay);
        if (std::isnan(step)) // both differences overflowed
            step = 0.0;
        const bool aLower = ay < by;
        const int ymin = TruncClamped(aLower ? ay : by);
        const int ymax = TruncClamped(aLower ? by : ay);
        if (ymin == ymax)
            continue;
        edges.push_back(Edge{ymin, ymax, aLower ? ax : bx, step});
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& p, const Edge& q) { return p.ymin != q.ymin ? p.ymin < q.ymin : p.x0 < q.x0; });
    return edges;
}

// Truncated column of an edge's x, held where the span tests of an image of
// this width read it the same.
std::int64_t Column(double x, int width) {
    return static_cast<std::int64_t>(std::clamp(x, -1.0, 2.0 * width + 1.0));
}

template <class P> void FillRows(CqvImageT<P>& image, const std::vector<Edge>& edges, bool wrap, int value) {
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (edges.empty() || width <= 0 || height <= 0)
        return;
    int last = edges.front().end;
    for (const Edge& e : edges)
        last = std::max(last, e.end);
    const int first = std::max(edges.front().ymin, 0);
    last = std::min(last, height);

    const auto pixel = static_cast<typename P::ChannelType>(value);
    std::vector<const Edge*> active;
    std::vector<double> xs;
    std::size_t next = 0;
    for (int y = first; y < last; ++y) {
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->end <= y; }),
                     active.end());
        for (; next < edges.size() && edges[next].ymin <= y; ++next)
            if (edges[next].end > y)
                active.push_back(&edges[next]);
        xs.clear();
        for (const Edge* e : active)
            xs.push_back(e->XAt(y));
        std::sort(xs.begin(), xs.end());
        P* row = image[y];
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            const std::int64_t a = Column(xs[k], width);
            const std::int64_t b = Column(xs[k + 1], width);
            for (std::int64_t c = std::max<std::int64_t>(a, 0); c < std::min<std::int64_t>(b, width); ++c)
                row[c] = pixel;
            if (wrap)
                for (std::int64_t c = std::max<std::int64_t>(a, width);
                     c < std::min<std::int64_t>(b, 2 * width); ++c)
                    row[c - width] = pixel;
        }
    }
}

} // namespace

void CqvPolygon2D::AppendNode(double x, double y) {
    m_nodes.push_back(Node{x, y, 0});
}

void CqvPolygon2D::InsertNode(const CqvContourNodesIterator<CqvVect2<double>>& cursor, double x, double y) {
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(cursor.GetIndex()), m_nodes.size());
    m_nodes.insert(m_nodes.begin() + static_cast<std::ptrdiff_t>(at), Node{x, y, 0});
}

CqvRect* CqvPolygon2D::GetBoundingRect() const {
    if (m_nodes.empty() || !AllFinite(m_nodes))
        return nullptr;
    int left = TruncClamped(m_nodes[0].x), right = left;
    int top = TruncClamped(m_nodes[0].y), bottom = top;
    for (const Node& n : m_nodes) {
        const int x = TruncClamped(n.x), y = TruncClamped(n.y);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return new CqvRect(left, top, right, bottom);
}

void CqvPolygon2D::Fill(CqvImage& image, bool wrap, const CqvDisto1Camera*) {
    if (!AllFinite(m_nodes))
        return;
    if (image.GetType() == 1)
        FillRows(static_cast<CqvImageT<CqvGrayT<unsigned char>>&>(image), BuildEdges(m_nodes, 0, 0), wrap,
                 m_fillValue & 0xFF);
    else if (image.GetType() == 8)
        FillRows(static_cast<CqvImageT<CqvGrayT<unsigned short>>&>(image), BuildEdges(m_nodes, 0, 0), wrap,
                 m_fillValue & 0xFFFF);
}

bool CqvPolygon2D::Contains(const CqvVect2<double>& point) {
    const std::unique_ptr<CqvRect> rect(GetBoundingRect());
    if (!rect || !std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    if (!rect->Contains(CqvPoint(TruncClamped(point.x), TruncClamped(point.y))))
        return false;
    const int width = rect->Width();
    const int height = rect->Height();
    if (width == 0 || height == 0)
        return false;
    // The one pixel that the raster of the bounding rectangle would be read at.
    const int row = std::min(std::max(TruncClamped(point.y - rect->top) - 1, 0), height - 1);
    const int column = std::min(std::max(TruncClamped(point.x - rect->left) - 1, 0), width - 1);

    std::vector<double> xs;
    for (const Edge& e : BuildEdges(m_nodes, rect->left, rect->top))
        if (e.ymin <= row && row < e.end)
            xs.push_back(e.XAt(row));
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2)
        if (Column(xs[k], width) <= column && column < Column(xs[k + 1], width))
            return true;
    return false;
}
