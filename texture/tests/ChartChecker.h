// Checks a laid-out patch: the model's invariants, coordinates inside the
// unit square, no flipped and no overlapping triangle; reports the area and
// the angle distortion per face.
#pragma once

#include "texture/CqvTxEdge2D.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxPoint2D.h"
#include "texture/CqvTxUVPatch.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace txtest {

inline bool HasCorner(const CqvTxFace2D* f, const CqvTxPoint2D* p) {
    for (int c = 0; c < f->points.GetCount(); ++c)
        if (f->points[c] == p)
            return true;
    return false;
}

// Every element refers only to elements of the same patch; a point's
// edges end at it and its faces have it as a corner; the faces of an edge
// have both its ends as corners. Empty when all hold.
inline std::string CheckInvariants(const CqvTxUVPatch& patch, bool triangles = true) {
    std::ostringstream out;
    std::set<const CqvTxPoint2D*> points;
    for (int i = 0; i < patch.Points().GetCount(); ++i)
        points.insert(patch.Points()[i]);
    std::set<const CqvTxEdge2D*> edges;
    for (int i = 0; i < patch.Edges().GetCount(); ++i)
        edges.insert(patch.Edges()[i]);
    std::set<const CqvTxFace2D*> faces;
    for (int i = 0; i < patch.Faces().GetCount(); ++i)
        faces.insert(patch.Faces()[i]);
    for (int i = 0; i < patch.Points().GetCount(); ++i) {
        const CqvTxPoint2D* p = patch.Points()[i];
        for (int k = 0; k < p->edges.GetCount(); ++k) {
            if (!edges.count(p->edges[k]))
                out << "point " << i << " has a foreign edge; ";
            else if (p->edges[k]->first != p && p->edges[k]->second != p)
                out << "point " << i << " has an edge that does not end at it; ";
        }
        for (int k = 0; k < p->faces.GetCount(); ++k) {
            if (!faces.count(p->faces[k]))
                out << "point " << i << " has a foreign face; ";
            else if (!HasCorner(p->faces[k], p))
                out << "point " << i << " has a face without it as a corner; ";
        }
    }
    for (int i = 0; i < patch.Edges().GetCount(); ++i) {
        const CqvTxEdge2D* e = patch.Edges()[i];
        if (!points.count(e->first) || !points.count(e->second))
            out << "edge " << i << " has a foreign end; ";
        for (int k = 0; k < e->faces.GetCount(); ++k) {
            const CqvTxFace2D* f = e->faces[k];
            if (!faces.count(f)) {
                out << "edge " << i << " has a foreign face; ";
                continue;
            }
            bool a = false, b = false;
            for (int c = 0; c < f->points.GetCount(); ++c) {
                a = a || f->points[c] == e->first;
                b = b || f->points[c] == e->second;
            }
            if (!a || !b)
                out << "edge " << i << " has a face without both its ends; ";
        }
    }
    for (int i = 0; i < patch.Faces().GetCount(); ++i) {
        const CqvTxFace2D* f = patch.Faces()[i];
        if (triangles && f->points.GetCount() != 3)
            out << "face " << i << " has " << f->points.GetCount() << " corners; ";
        for (int c = 0; c < f->points.GetCount(); ++c)
            if (!points.count(f->points[c]))
                out << "face " << i << " has a foreign corner; ";
        for (int c = 0; c < f->edges.GetCount(); ++c)
            if (!edges.count(f->edges[c]))
                out << "face " << i << " has a foreign edge; ";
        if (f->patch != &patch)
            out << "face " << i << " names another patch; ";
    }
    return out.str();
}

struct ChartReport {
    std::string invariants;
    int outside = 0;             // points with u or v outside (0, 1)
    int flipped = 0;             // faces of the other sign than the first, or |D| < 1e-10
    int overlapping = 0;         // pairs of faces whose insides overlap
    double maxDistortion = 0.0;  // largest max(r, 1/r) of texture share over surface share
    double meanDistortion = 0.0; // mean of the same
    // Sander's L2 stretch over the chart, the texture's area scaled to the
    // surface's: 1 for an isometry, larger the more any direction stretches.
    double stretchL2 = 0.0;
    // Angle distortion per face, the larger singular value of its map from
    // the surface to the texels over the smaller (1 keeps every angle):
    // the mean and the 99th percentile weighted by surface area, and the
    // largest.
    double angleMean = 0.0;
    double angleHigh = 0.0;
    double angleMax = 0.0;
    bool Clean() const { return invariants.empty() && outside == 0 && flipped == 0 && overlapping == 0; }
    std::string Describe() const {
        std::ostringstream out;
        out << "invariants: " << (invariants.empty() ? "ok" : invariants) << " outside " << outside
            << " flipped " << flipped << " overlapping " << overlapping << " distortion max " << maxDistortion
            << " mean " << meanDistortion << " stretch L2 " << stretchL2 << " angles mean " << angleMean
            << " p99 " << angleHigh << " max " << angleMax;
        return out.str();
    }
};

namespace detail {

struct Tri {
    double u[3], v[3];
    const CqvTxPoint2D* p[3];
};

inline double Orient(double au, double av, double bu, double bv, double cu, double cv) {
    return (bu - au) * (cv - av) - (bv - av) * (cu - au);
}

// Strictly inside the (either way turning) triangle.
inline bool Inside(const Tri& t, double u, double v) {
    const double a = Orient(t.u[0], t.v[0], t.u[1], t.v[1], u, v);
    const double b = Orient(t.u[1], t.v[1], t.u[2], t.v[2], u, v);
    const double c = Orient(t.u[2], t.v[2], t.u[0], t.v[0], u, v);
    return (a > 0 && b > 0 && c > 0) || (a < 0 && b < 0 && c < 0);
}

// The insides of two triangles overlap: sides cross, or a corner (or the
// centroid) of one lies strictly inside the other.
inline bool Overlap(const Tri& a, const Tri& b) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (TxSegmentsCross(a.u[i], a.v[i], a.u[(i + 1) % 3], a.v[(i + 1) % 3], b.u[j], b.v[j],
                                b.u[(j + 1) % 3], b.v[(j + 1) % 3]))
                return true;
    for (int i = 0; i < 3; ++i) {
        if (Inside(b, a.u[i], a.v[i]) || Inside(a, b.u[i], b.v[i]))
            return true;
    }
    const double cu = (a.u[0] + a.u[1] + a.u[2]) / 3, cv = (a.v[0] + a.v[1] + a.v[2]) / 3;
    const double du = (b.u[0] + b.u[1] + b.u[2]) / 3, dv = (b.v[0] + b.v[1] + b.v[2]) / 3;
    return Inside(b, cu, cv) || Inside(a, du, dv);
}

// The larger singular value over the smaller of the map from the surface
// triangle q to the texture triangle (u, v); infinite when it has no area.
inline double AngleRatio(const CqvVect3<double> q[3], const double u[3], const double v[3]) {
    // The triangle in its own plane: q0 at 0, q1 at (h, 0), q2 at (o, l).
    const CqvVect3<double> e = q[1] - q[0], g = q[2] - q[0];
    const double h = std::sqrt(e.Dot(e));
    const CqvVect3<double> n = e.Cross(g);
    const double l = h > 0.0 ? std::sqrt(n.Dot(n)) / h : 0.0;
    if (!(h > 0.0) || !(l > 0.0))
        return INFINITY;
    const double o = g.Dot(e) / h;
    const double a = (u[1] - u[0]) / h, c = (v[1] - v[0]) / h;
    const double b = (u[2] - u[0] - a * o) / l, d = (v[2] - v[0] - c * o) / l;
    const double s = a * a + b * b + c * c + d * d;
    const double det = std::fabs(a * d - b * c);
    if (!(det > 0.0))
        return INFINITY;
    return (s + std::sqrt(std::max(0.0, s * s - 4.0 * det * det))) / (2.0 * det);
}

} // namespace detail

// The stretch is taken in texels: a layout normalised to a texture of
// width x height texels (u and v divided by each) gives those sizes.
inline ChartReport CheckChart(const CqvTxUVPatch& patch, double width = 1.0, double height = 1.0) {
    ChartReport report;
    report.invariants = CheckInvariants(patch);
    for (int i = 0; i < patch.Points().GetCount(); ++i) {
        const CqvTxPoint2D* p = patch.Points()[i];
        if (!(p->u > 0.0 && p->u < 1.0 && p->v > 0.0 && p->v < 1.0))
            ++report.outside;
    }
    std::vector<detail::Tri> tris;
    double firstSign = 0.0;
    double sumUV = 0.0, sum3D = 0.0;
    std::vector<double> areaUV, area3D;
    for (int i = 0; i < patch.Faces().GetCount(); ++i) {
        const CqvTxFace2D* f = patch.Faces()[i];
        if (f->points.GetCount() < 3)
            continue;
        detail::Tri t;
        for (int k = 0; k < 3; ++k) {
            t.p[k] = f->points[k];
            t.u[k] = f->points[k]->u;
            t.v[k] = f->points[k]->v;
        }
        tris.push_back(t);
        const double d = detail::Orient(t.u[0], t.v[0], t.u[1], t.v[1], t.u[2], t.v[2]);
        if (i == 0)
            firstSign = d > 0 ? 1.0 : -1.0;
        if (!(std::fabs(d) >= 1e-10) || d * firstSign < 0)
            ++report.flipped;
        const CqvVect3<double> w0 = f->points[0]->GetWorld();
        const CqvVect3<double> n = (f->points[1]->GetWorld() - w0).Cross(f->points[2]->GetWorld() - w0);
        areaUV.push_back(std::fabs(d));
        area3D.push_back(std::sqrt(n.Dot(n)));
        sumUV += std::fabs(d);
        sum3D += area3D.back();
    }
    // Sander's L2: per face the mean square length of the surface's
    // derivatives along s and t, weighted by surface area.
    double stretchSum = 0.0;
    for (int i = 0, t = 0; i < patch.Faces().GetCount(); ++i) {
        const CqvTxFace2D* f = patch.Faces()[i];
        if (f->points.GetCount() < 3)
            continue;
        detail::Tri tri = tris[static_cast<std::size_t>(t)];
        for (int k = 0; k < 3; ++k) {
            tri.u[k] *= width;
            tri.v[k] *= height;
        }
        const double a2 = detail::Orient(tri.u[0], tri.v[0], tri.u[1], tri.v[1], tri.u[2], tri.v[2]);
        const CqvVect3<double> q[3] = {f->points[0]->GetWorld(), f->points[1]->GetWorld(),
                                       f->points[2]->GetWorld()};
        const CqvVect3<double> ss =
            (q[0] * (tri.v[1] - tri.v[2]) + q[1] * (tri.v[2] - tri.v[0]) + q[2] * (tri.v[0] - tri.v[1])) *
            (1.0 / a2);
        const CqvVect3<double> st =
            (q[0] * (tri.u[2] - tri.u[1]) + q[1] * (tri.u[0] - tri.u[2]) + q[2] * (tri.u[1] - tri.u[0])) *
            (1.0 / a2);
        stretchSum += 0.5 * (ss.Dot(ss) + st.Dot(st)) * area3D[static_cast<std::size_t>(t)];
        ++t;
    }
    {
        // Angle distortion, weighted by surface area.
        std::vector<std::pair<double, double>> ratios;
        double weight = 0.0, sum = 0.0;
        for (int i = 0, t = 0; i < patch.Faces().GetCount(); ++i) {
            const CqvTxFace2D* f = patch.Faces()[i];
            if (f->points.GetCount() < 3)
                continue;
            const detail::Tri& tri = tris[static_cast<std::size_t>(t)];
            const double u[3] = {tri.u[0] * width, tri.u[1] * width, tri.u[2] * width};
            const double v[3] = {tri.v[0] * height, tri.v[1] * height, tri.v[2] * height};
            const CqvVect3<double> q[3] = {f->points[0]->GetWorld(), f->points[1]->GetWorld(),
                                           f->points[2]->GetWorld()};
            const double a = area3D[static_cast<std::size_t>(t)];
            ++t;
            if (!(a > 0.0))
                continue;
            const double r = detail::AngleRatio(q, u, v);
            ratios.emplace_back(r, a);
            weight += a;
            sum += r * a;
            report.angleMax = std::max(report.angleMax, r);
        }
        std::sort(ratios.begin(), ratios.end());
        double below = 0.0;
        for (const auto& [r, a] : ratios) {
            below += a;
            report.angleHigh = r;
            if (below >= 0.99 * weight)
                break;
        }
        report.angleMean = weight > 0.0 ? sum / weight : 0.0;
    }
    report.stretchL2 = sum3D > 0.0 ? std::sqrt(stretchSum / sum3D * (sumUV * width * height / sum3D)) : 0.0;
    double sumRatio = 0.0;
    for (std::size_t i = 0; i < areaUV.size(); ++i) {
        const double r = (areaUV[i] / sumUV) / (area3D[i] / sum3D);
        const double d = r > 0 ? std::max(r, 1.0 / r) : INFINITY;
        report.maxDistortion = std::max(report.maxDistortion, d);
        sumRatio += d;
    }
    report.meanDistortion = areaUV.empty() ? 0.0 : sumRatio / areaUV.size();

    // Overlaps: triangles whose boxes meet a common cell of a grid over the
    // unit square are compared exactly.
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(tris.size()))));
    std::vector<std::vector<int>> cells(static_cast<std::size_t>(side) * side);
    const auto cell = [side](double x) { return std::clamp(static_cast<int>(x * side), 0, side - 1); };
    for (std::size_t i = 0; i < tris.size(); ++i) {
        const detail::Tri& t = tris[i];
        const int u0 = cell(std::min({t.u[0], t.u[1], t.u[2]})),
                  u1 = cell(std::max({t.u[0], t.u[1], t.u[2]}));
        const int v0 = cell(std::min({t.v[0], t.v[1], t.v[2]})),
                  v1 = cell(std::max({t.v[0], t.v[1], t.v[2]}));
        for (int cv = v0; cv <= v1; ++cv)
            for (int cu = u0; cu <= u1; ++cu)
                cells[static_cast<std::size_t>(cv) * side + cu].push_back(static_cast<int>(i));
    }
    std::set<std::pair<int, int>> seen;
    for (const auto& c : cells)
        for (std::size_t a = 0; a < c.size(); ++a)
            for (std::size_t b = a + 1; b < c.size(); ++b)
                if (seen.insert({c[a], c[b]}).second && detail::Overlap(tris[c[a]], tris[c[b]]))
                    ++report.overlapping;
    return report;
}

} // namespace txtest
