/*
 * Transforms the texture coordinates of a whole patch in place. OrientAndFit turns the layout,
 * scales it by the stretch, moves it to the origin and records its integer size; the bounds must
 * be taken after turning and scaling, since both change them. Each transformation acts on the
 * points' current values, so calls accumulate and no earlier layout is kept. Without a patch they
 * do nothing.
 */
#include "texture/CqvTxPatchLayout.h"

#include "foundation/core/CqvSet.h"
#include "texture/CqvTxEdge2D.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxPoint2D.h"
#include "texture/CqvTxUVPatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

template <class F> void ForEachPoint(CqvTxUVPatch* patch, F f) {
    if (!patch)
        return;
    CqvCollection<CqvTxPoint2D*>& points = patch->Points();
    for (int i = 0; i < points.GetCount(); ++i)
        f(*points[i]);
}

// Truncation toward zero that stays defined for any double.
int TruncToInt(double x) {
    // NaN fails this comparison as well and becomes 0; values too low for an int become the
    // smallest int. In between, 2.9 gives 2 and -2.9 gives -2.
    if (!(x > -2147483648.0))
        return x != x ? 0 : -2147483647 - 1;
    if (!(x < 2147483648.0))
        return 2147483647;
    return static_cast<int>(x);
}

} // namespace

void CqvTxPatchLayout::OrientAndFit() {
    if (m_searchRotation)
        SearchRotation();
    else
        AlignToEdge(m_angle, m_faceIndex);
    Scale(GetStretch());
    double u0, u1, v0, v1;
    GetBounds(u0, u1, v0, v1);
    // The bounds carry a margin of one unit, so the lowest coordinates land at 1, not 0, and the
    // size includes both margins: a layout 10.6 wide gets a width of 12.
    Translate(-u0, -v0);
    SetSize(TruncToInt(u1 - u0), TruncToInt(v1 - v0));
}

void CqvTxPatchLayout::SearchRotation() {
    const double degree = std::numbers::pi / 180.0;
    double best = 1e20;
    int bestStep = 0;
    // The turns accumulate, one degree per pass. A quarter turn only swaps the box's width and
    // height, so 90 steps cover every distinct box at this resolution.
    for (int i = 1; i <= 90; ++i) {
        Rotate(degree);
        double u0, u1, v0, v1;
        GetBounds(u0, u1, v0, v1);
        const double a = (u1 - u0) * (v1 - v0);
        if (a < best) {
            best = a;
            bestStep = i;
        }
    }
    // The layout now stands at 90 degrees, so it is turned back to the best step: for step 30 by
    // -60 degrees. If no area beat the initial limit, step 0 restores the starting orientation.
    Rotate((bestStep - 90) * degree);
}

void CqvTxPatchLayout::AlignToEdge(double angle, int faceIndex) {
    if (!m_patch || faceIndex < 0 || faceIndex >= m_patch->Faces().GetCount())
        return;
    const CqvTxFace2D* f = m_patch->Faces()[faceIndex];
    if (f->points.GetCount() < 2)
        return;
    const double du = f->points[1]->u - f->points[0]->u;
    const double dv = f->points[1]->v - f->points[0]->v;
    const double len = std::sqrt(du * du + dv * dv);
    if (!(len > 0.0) || !std::isfinite(len))
        return;
    // Rounding could push the quotient just past 1, where acos gives NaN. As acos covers only 0 to
    // pi, the sign of dv selects the half plane: an edge along (0, 2) has phi = pi / 2, and a
    // target angle of 0 turns it by -pi / 2.
    const double c = std::clamp(du / len, -1.0, 1.0);
    const double phi = dv / len > 0.0 ? std::acos(c) : -std::acos(c);
    Rotate(angle - phi);
}

double CqvTxPatchLayout::GetStretch() const {
    double result = -1.0;
    if (m_patch) {
        const CqvCollection<CqvTxEdge2D*>& edges = m_patch->Edges();
        for (int i = 0; i < edges.GetCount(); ++i) {
            const CqvTxEdge2D* e = edges[i];
            CqvSet<int> shots;
            e->GetCommonShots(shots);
            // -1 marks "nothing found" for the edge here and for the whole patch in result. An
            // edge with lengths 12 and 15 in its common shots and 5 for index -1 contributes 15 /
            // 5 = 3; the largest ratio wins, and 1 leaves the scale alone when no edge
            // contributes.
            double c = -1.0;
            for (shots.First(); shots.IsValid(); shots.Next())
                c = std::max(c, e->GetLength(shots.GetCurrent()));
            if (c == -1.0)
                continue;
            const double len = e->GetLength(-1);
            if (len > 1e-10)
                result = std::max(result, c / len);
        }
    }
    return result == -1.0 ? 1.0 : result;
}

void CqvTxPatchLayout::Rotate(double a) {
    const double c = std::cos(a);
    const double s = std::sin(a);
    ForEachPoint(m_patch, [c, s](CqvTxPoint2D& p) {
        // Both new values are computed before either is stored, since each needs the old u and v.
        // A positive angle turns the u axis toward the v axis.
        const double u = p.u * c - p.v * s;
        const double v = p.u * s + p.v * c;
        p.u = u;
        p.v = v;
    });
}

void CqvTxPatchLayout::Scale(double k) {
    ForEachPoint(m_patch, [k](CqvTxPoint2D& p) {
        p.u *= k;
        p.v *= k;
    });
}

void CqvTxPatchLayout::ScaleU(double k) {
    ForEachPoint(m_patch, [k](CqvTxPoint2D& p) { p.u *= k; });
}

void CqvTxPatchLayout::ScaleV(double k) {
    ForEachPoint(m_patch, [k](CqvTxPoint2D& p) { p.v *= k; });
}

void CqvTxPatchLayout::Translate(double du, double dv) {
    ForEachPoint(m_patch, [du, dv](CqvTxPoint2D& p) {
        p.u += du;
        p.v += dv;
    });
}

void CqvTxPatchLayout::GetBoundsExact(double& minU, double& maxU, double& minV, double& maxV) const {
    // Without points these start values remain, with the minimum above the maximum. NaN
    // coordinates fail each comparison and are passed over.
    minU = minV = 1e20;
    maxU = maxV = -1e20;
    ForEachPoint(m_patch, [&](CqvTxPoint2D& p) {
        if (p.u < minU)
            minU = p.u;
        if (p.u > maxU)
            maxU = p.u;
        if (p.v < minV)
            minV = p.v;
        if (p.v > maxV)
            maxV = p.v;
    });
}

void CqvTxPatchLayout::GetBounds(double& minU, double& maxU, double& minV, double& maxV) const {
    GetBoundsExact(minU, maxU, minV, maxV);
    minU -= 1.0;
    minV -= 1.0;
    maxU += 1.0;
    maxV += 1.0;
}

void CqvTxPatchLayout::FlipU() {
    // Mirrors about u = 0.5, which maps the unit square onto itself and reverses the winding of
    // the triangles.
    ForEachPoint(m_patch, [](CqvTxPoint2D& p) { p.u = 1.0 - p.u; });
}

void CqvTxPatchLayout::FlipV() {
    ForEachPoint(m_patch, [](CqvTxPoint2D& p) { p.v = 1.0 - p.v; });
}

void CqvTxPatchLayout::RotateUVClockwise() {
    ForEachPoint(m_patch, [](CqvTxPoint2D& p) {
        // The new u waits in a local because p.u is still needed for the new v. The corner (0, 0)
        // goes to (0, 1), and winding is kept.
        const double u = p.v;
        p.v = 1.0 - p.u;
        p.u = u;
    });
}

void CqvTxPatchLayout::RotateUVCounterClockwise() {
    ForEachPoint(m_patch, [](CqvTxPoint2D& p) {
        // Exact inverse of the clockwise turn apart from rounding: (0, 1) goes back to (0, 0).
        const double u = 1.0 - p.v;
        p.v = p.u;
        p.u = u;
    });
}
