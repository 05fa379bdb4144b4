/*
 * Measures the patch on the surface once and then moves the (u, v) of its points to match those
 * measurements. Unfold writes the reference values (edge weights, face areas, rest shapes) onto
 * the edges and faces, and everything after it reads them. Minimize, Sweep and LayConformal number
 * the points and copy the patch into flat arrays, work there, and write the coordinates back. The
 * energy functions and the crossing test read the points and not the arrays, so StoreCoordinates
 * has to come before them whenever the arrays have changed.
 */
#include "texture/CqvTxEnergyUnfolder.h"

#include "texture/CqvTxEdge2D.h"
#include "texture/CqvTxEnergyUnfolderSolver.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxPoint2D.h"
#include "texture/CqvTxUVPatch.h"

#include <cmath>
#include <cstdint>

namespace {

// Zero, or not a number: the shape part leaves such a face out.
bool Usable(double x) {
    return x == x && x != 0.0;
}

} // namespace

// Reads weightSum as it is stored, so UpdateWeightSums has to run after edge weights change.
// Neighbours at u = 0 and u = 3 with weights 2 and 1 give 3 / 3 = 1, nearer to the heavier one.
CqvVect2<double> GetNeighbourAverage(const CqvTxPoint2D* p) {
    double su = 0.0, sv = 0.0;
    for (int i = 0; i < p->edges.GetCount(); ++i) {
        const CqvTxEdge2D* e = p->edges[i];
        const CqvTxPoint2D* q = e->GetOther(p);
        su += e->weight * q->u;
        sv += e->weight * q->v;
    }
    if (p->weightSum == 0.0)
        return CqvVect2<double>(p->u, p->v);
    return CqvVect2<double>(su / p->weightSum, sv / p->weightSum);
}

void UpdateWeightSums(CqvTxUVPatch* patch) {
    CqvCollection<CqvTxPoint2D*>& points = patch->Points();
    for (int i = 0; i < points.GetCount(); ++i) {
        CqvTxPoint2D* p = points[i];
        double sum = 0.0;
        for (int k = 0; k < p->edges.GetCount(); ++k)
            sum += p->edges[k]->weight;
        p->weightSum = sum;
    }
}

// A point whose edges weigh nothing is its own average and so adds zero.
double GetSmoothingEnergy(const CqvTxUVPatch* patch) {
    double sum = 0.0;
    const CqvCollection<CqvTxPoint2D*>& points = patch->Points();
    for (int i = 0; i < points.GetCount(); ++i) {
        const CqvVect2<double> avg = GetNeighbourAverage(points[i]);
        const double du = points[i]->u - avg.x;
        const double dv = points[i]->v - avg.y;
        sum += du * du + dv * dv;
    }
    return sum;
}

double GetAreaEnergy(const CqvTxUVPatch* patch) {
    double sum = 0.0;
    const CqvCollection<CqvTxFace2D*>& faces = patch->Faces();
    for (int i = 0; i < faces.GetCount(); ++i) {
        const CqvTxFace2D* f = faces[i];
        // Unfold stores the length of the cross product here, which is twice the triangle's area;
        // d below is doubled in the same way, so the two compare directly.
        const double a = f->area;
        if (!(std::fabs(a) > 1e-10) || f->points.GetCount() < 3)
            continue;
        const CqvTxPoint2D* p0 = f->points[0];
        const CqvTxPoint2D* p1 = f->points[1];
        const CqvTxPoint2D* p2 = f->points[2];
        // The absolute value makes a triangle that is turned over cost the same as an upright one,
        // so this energy alone does not reveal flips.
        const double d = std::fabs((p1->u - p0->u) * (p2->v - p0->v) - (p2->u - p0->u) * (p1->v - p0->v));
        // The error is relative to the face's own size, so small faces count as much as large
        // ones: with a = 12 and d = 6, r is -0.5 and the face adds 0.25.
        const double r = (d - a) / a;
        sum += r * r;
    }
    return sum;
}

double GetShapeEnergy(const CqvTxUVPatch* patch) {
    double sum = 0.0;
    const CqvCollection<CqvTxFace2D*>& faces = patch->Faces();
    for (int i = 0; i < faces.GetCount(); ++i) {
        const CqvTxFace2D* f = faces[i];
        // One corner is enough here, since the product formed below belongs to the whole triangle
        // and not to the corner it is measured from.
        const CqvTxRestShape& r = f->rest[0];
        if (!(std::fabs(r.h) > 1e-10) || !(std::fabs(r.l) > 1e-10) || f->points.GetCount() < 3)
            continue;
        const CqvTxPoint2D* p0 = f->points[0];
        const double u1 = f->points[1]->u - p0->u, v1 = f->points[1]->v - p0->v;
        const double u2 = f->points[2]->u - p0->u, v2 = f->points[2]->v - p0->v;
        // c1 and c2 are the changes of u and v per unit of surface length, along the side from
        // point 0 to point 1 and at right angles to it within the face.
        const double c1u = u1 / r.h, c1v = v1 / r.h;
        const double c2u = (u2 - u1 * r.o / r.h) / r.l;
        const double c2v = (v2 - v1 * r.o / r.h) / r.l;
        // Dot product of the u and v gradients, zero when they are perpendicular. With h = 3, o =
        // 0, l = 4 and the points at (0, 0), (3, 0), (0, 4) it is 0; moving the last one to (4, 4)
        // gives c2 = (1, 1) and m = 1. Scaling u or v alone leaves a zero at zero, so size is left
        // to the area term.
        const double m = c1u * c1v + c2u * c2v;
        sum += m * m;
    }
    return sum;
}

void CqvTxEnergyUnfolder::Unfold() {
    if (!m_patch)
        return;
    CqvCollection<CqvTxEdge2D*>& edges = m_patch->Edges();
    for (int i = 0; i < edges.GetCount(); ++i) {
        CqvTxEdge2D* e = edges[i];
        const CqvVect3<double> d = e->second->GetWorld() - e->first->GetWorld();
        const double s = d.Dot(d);
        // Inverse squared length on the surface: near neighbours pull harder, an edge of length 2
        // weighing 0.25. Ends that coincide get 0 instead of an enormous weight.
        e->weight = std::fabs(s) > 1e-10 ? 1.0 / s : 0.0;
        e->stamp = 0;
    }
    CqvCollection<CqvTxFace2D*>& faces = m_patch->Faces();
    if (faces.GetCount() == 0)
        return;
    // Minimize compares the relative energy drop of a step with this, so larger patches iterate
    // further: the initial 0.5 becomes 0.005 on the first call for 100 faces.
    m_threshold /= faces.GetCount();
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvTxFace2D* f = faces[i];
        if (f->points.GetCount() < 3)
            continue;
        const CqvVect3<double> w[3] = {f->points[0]->GetWorld(), f->points[1]->GetWorld(),
                                       f->points[2]->GetWorld()};
        const CqvVect3<double> n = (w[1] - w[0]).Cross(w[2] - w[0]);
        const double len = std::sqrt(n.Dot(n));
        f->area = len;
        if (len != 0.0) {
            f->inverseArea = 1.0 / len;
            f->inverseSquare = 1.0 / (len * len);
        } else {
            f->inverseArea = 0.0;
        }
        // The rest shape is stored for each corner, so a sweep can treat whichever point it moves
        // as the origin. h is the side to the next point, o how far the remaining point lies along
        // that side, and l its height above it. For a right triangle with legs 3 and 4, the corner
        // at the right angle has h = 3, o = 0, l = 4, and the corner after it has h = 5, o = 1.8,
        // l = 2.4.
        for (int k = 0; k < 3; ++k) {
            const CqvVect3<double> e = w[(k + 1) % 3] - w[k];
            const CqvVect3<double> g = w[(k + 2) % 3] - w[k];
            CqvTxRestShape& r = f->rest[k];
            r.h = std::sqrt(e.Dot(e));
            // A side or a normal without length leaves no rest frame; the
            // zero height keeps the face out of the shape term.
            r.o = r.h != 0.0 ? g.Dot(e) / r.h : 0.0;
            r.l = r.h != 0.0 && len != 0.0 ? g.Dot(n.Divide(len).Cross(e)) / r.h : 0.0;
        }
    }
}

// The weights are those of the last Minimize and zero before it, and the coordinates are the
// points' own, not the packed ones.
double CqvTxEnergyUnfolder::GetEnergy() const {
    if (!m_patch)
        return 0.0;
    return m_smoothingWeight * GetSmoothingEnergy(m_patch) + m_areaWeight * GetAreaEnergy(m_patch) +
           m_shapeWeight * GetShapeEnergy(m_patch);
}

void CqvTxEnergyUnfolder::Pack() {
    CqvCollection<CqvTxPoint2D*>& points = m_patch->Points();
    const std::size_t n = static_cast<std::size_t>(points.GetCount());
    m_u.resize(n);
    m_v.resize(n);
    m_weightSum.resize(n);
    // Numbered in a pass of their own, because the next loop reads the index of neighbours that
    // may come later in the list.
    for (std::size_t i = 0; i < n; ++i)
        points[static_cast<int>(i)]->index = static_cast<int>(i);
    // The entries of point i run from start[i] up to, but not including, start[i + 1]; points with
    // 3 and 5 neighbours give 0, 3, 8. The leading zero serves the first point, and points without
    // edges or faces get an empty range.
    m_neighbourStart.assign(1, 0);
    m_neighbour.clear();
    m_neighbourWeight.clear();
    m_cornerStart.assign(1, 0);
    m_corners.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const CqvTxPoint2D* p = points[static_cast<int>(i)];
        m_weightSum[i] = p->weightSum;
        for (int k = 0; k < p->edges.GetCount(); ++k) {
            const CqvTxEdge2D* e = p->edges[k];
            m_neighbour.push_back(e->GetOther(p)->index);
            m_neighbourWeight.push_back(e->weight);
        }
        m_neighbourStart.push_back(static_cast<int>(m_neighbour.size()));
        for (int j = 0; j < p->faces.GetCount(); ++j) {
            const CqvTxFace2D* f = p->faces[j];
            if (f->points.GetCount() < 3)
                continue;
            // Next and after follow the face's own order around the point, so the signed area seen
            // from each corner has the same sign.
            const int k = f->points[0] == p ? 0 : (f->points[1] == p ? 1 : 2);
            const CqvTxRestShape& r = f->rest[k];
            m_corners.push_back(Corner{f->points[(k + 1) % 3]->index, f->points[(k + 2) % 3]->index, f->area,
                                       f->inverseSquare, r.h, r.o, r.l});
        }
        m_cornerStart.push_back(static_cast<int>(m_corners.size()));
    }
    LoadCoordinates();
}

void CqvTxEnergyUnfolder::LoadCoordinates() {
    CqvCollection<CqvTxPoint2D*>& points = m_patch->Points();
    for (std::size_t i = 0; i < m_u.size(); ++i) {
        m_u[i] = points[static_cast<int>(i)]->u;
        m_v[i] = points[static_cast<int>(i)]->v;
    }
}

void CqvTxEnergyUnfolder::StoreCoordinates() {
    CqvCollection<CqvTxPoint2D*>& points = m_patch->Points();
    for (std::size_t i = 0; i < m_u.size(); ++i) {
        points[static_cast<int>(i)]->u = m_u[i];
        points[static_cast<int>(i)]->v = m_v[i];
    }
}

bool CqvTxEnergyUnfolder::Sweep() {
    if (!m_patch)
        return true;
    // Packing each time picks up changes made to the points in between. The weight sums are taken
    // as stored, and with all three energy weights still zero no point moves.
    Pack();
    const bool result = SweepPacked();
    StoreCoordinates();
    return result;
}

bool CqvTxEnergyUnfolder::SweepPacked() {
    const double ws = m_smoothingWeight, wa = m_areaWeight, wh = m_shapeWeight;
    double* U = m_u.data();
    double* V = m_v.data();
    const std::size_t n = m_u.size();
    // Works in place: points later in the list already see the new positions of earlier ones.
    // Within one point, u and v are both solved from its old position.
    for (std::size_t i = 0; i < n; ++i) {
        // Weighted mean of the neighbours; the point itself when they weigh
        // nothing.
        double avgU = U[i], avgV = V[i];
        if (m_weightSum[i] != 0.0) {
            double su = 0.0, sv = 0.0;
            for (int k = m_neighbourStart[i]; k < m_neighbourStart[i + 1]; ++k) {
                const double w = m_neighbourWeight[static_cast<std::size_t>(k)];
                const std::size_t q = static_cast<std::size_t>(m_neighbour[static_cast<std::size_t>(k)]);
                su += w * U[q];
                sv += w * V[q];
            }
            avgU = su / m_weightSum[i];
            avgV = sv / m_weightSum[i];
        }
        const double Pu = U[i], Pv = V[i];
        double numU = 0.0, numV = 0.0, denU = 0.0, denV = 0.0;
        double shU = 0.0, shV = 0.0, shDenU = 0.0, shDenV = 0.0;
        for (int j = m_cornerStart[i]; j < m_cornerStart[i + 1]; ++j) {
            const Corner& c = m_corners[static_cast<std::size_t>(j)];
            const double Nu = U[c.next], Nv = V[c.next];
            const double Au = U[c.after], Av = V[c.after];
            const double du1 = Nu - Pu, dv1 = Nv - Pv;
            const double du2 = Au - Pu, dv2 = Av - Pv;
            const double a = c.area;
            // Unfold sets the inverse square only for faces with area, so this test has to guard
            // its use.
            if (a != 0.0) {
                const double w = c.inverseSquare;
                // The doubled signed area is linear in the point's u, with slope Nv - Av, and
                // these sums are the least-squares solution for making it equal a. With N = (3,
                // 0), A = (0, 4), a = 12 and the point at (1, 0), numU is 0 and u returns to 0,
                // where the area is 12 again. Being signed, this term also pulls a turned triangle
                // back, unlike GetAreaEnergy.
                numU += w * (Nv - Av) * (a + Au * dv1 - Nu * dv2);
                numV += w * (Au - Nu) * (a + Nv * du2 - Av * du1);
                denU += w * (Nv - Av) * (Nv - Av);
                denV += w * (Au - Nu) * (Au - Nu);
            }
            if (Usable(c.h) && Usable(c.l)) {
                const double h = c.h, o = c.o, l = c.l;
                const double B = 1.0 / (l * l * h * h);
                // F is the slope of the gradients' dot product in the point's u and G its slope in
                // v. Each numerator is minus the product's value at coordinate zero times that
                // slope, so dividing by the squared slope gives the coordinate where the product
                // vanishes.
                const double F = B * ((h * o - h * h) * dv2 + (h * o - l * l - o * o) * dv1);
                const double G = B * ((h * o - h * h) * du2 + (h * o - l * l - o * o) * du1);
                shU += B * (dv1 * (h * o * Au - (l * l + o * o) * Nu) + dv2 * (h * o * Nu - h * h * Au)) * F;
                shV += B * (du1 * (h * o * Av - (l * l + o * o) * Nv) + du2 * (h * o * Nv - h * h * Av)) * G;
                shDenU += F * F;
                shDenV += G * G;
            }
        }
        const double dU = ws + wa * denU + wh * shDenU;
        const double dV = ws + wa * denV + wh * shDenV;
        // A point that no term holds has no minimiser: it stays.
        const double u = dU != 0.0 ? (ws * avgU + wa * numU + wh * shU) / dU : Pu;
        const double v = dV != 0.0 ? (ws * avgV + wa * numV + wh * shV) / dV : Pv;
        U[i] = u;
        V[i] = v;
        // The point that diverged has already been written; the sweep stops before others are
        // computed from it.
        if (std::fabs(u) > 1e10 || std::fabs(v) > 1e10)
            return false;
    }
    return true;
}

void CqvTxEnergyUnfolder::PackChart() {
    CqvTxChart& c = m_chart;
    CqvCollection<CqvTxPoint2D*>& points = m_patch->Points();
    CqvCollection<CqvTxFace2D*>& faces = m_patch->Faces();
    c.pointCount = points.GetCount();
    // Copies what Pack left in the arrays, and the corners below use the indices it assigned, so
    // Pack has to run first.
    c.neighbourStart = m_neighbourStart;
    c.neighbour = m_neighbour;
    c.neighbourWeight = m_neighbourWeight;
    c.weightSum = m_weightSum;
    c.border.resize(static_cast<std::size_t>(c.pointCount));
    c.wx.resize(static_cast<std::size_t>(c.pointCount));
    c.wy.resize(static_cast<std::size_t>(c.pointCount));
    c.wz.resize(static_cast<std::size_t>(c.pointCount));
    for (int i = 0; i < c.pointCount; ++i) {
        const CqvTxPoint2D* p = points[i];
        c.border[static_cast<std::size_t>(i)] = p->IsOnBorder();
        c.wx[static_cast<std::size_t>(i)] = p->wx;
        c.wy[static_cast<std::size_t>(i)] = p->wy;
        c.wz[static_cast<std::size_t>(i)] = p->wz;
    }
    c.corners.clear();
    c.area.clear();
    c.h.clear();
    c.o.clear();
    c.l.clear();
    for (int i = 0; i < faces.GetCount(); ++i) {
        const CqvTxFace2D* f = faces[i];
        // Skipped faces leave no gap, so a face's position in the chart can differ from its
        // position in the patch.
        if (f->points.GetCount() < 3)
            continue;
        for (int k = 0; k < 3; ++k)
            c.corners.push_back(f->points[k]->index);
        c.area.push_back(f->area);
        c.h.push_back(f->rest[0].h);
        c.o.push_back(f->rest[0].o);
        c.l.push_back(f->rest[0].l);
    }
}

// HasCrossingEdges is asked of the patch, so the packed coordinates are written to the points
// first, and they stay there whatever the answer.
bool CqvTxEnergyUnfolder::CleanLayout(bool up) {
    StoreCoordinates();
    const int flipped = CqvTxEnergySolver::CountFlipped(m_chart, m_u, m_v);
    const bool oneWay = flipped == 0 || (!up && flipped == m_chart.FaceCount() && [this] {
                            // All turned clockwise: none may be without area.
                            for (int f = 0; f < m_chart.FaceCount(); ++f) {
                                const int* p = &m_chart.corners[static_cast<std::size_t>(3 * f)];
                                const double d = (m_u[p[1]] - m_u[p[0]]) * (m_v[p[2]] - m_v[p[0]]) -
                                                 (m_u[p[2]] - m_u[p[0]]) * (m_v[p[1]] - m_v[p[0]]);
                                if (!(d < 0.0))
                                    return false;
                            }
                            return true;
                        }());
    return oneWay && !m_patch->HasCrossingEdges();
}

// The edge weights and rest shapes set by Unfold have to be in place. The solver fills separate
// vectors, swapped in only on success, so a failure leaves the points alone.
bool CqvTxEnergyUnfolder::LayConformal() {
    if (!m_patch || m_patch->Faces().GetCount() == 0)
        return false;
    UpdateWeightSums(m_patch);
    Pack();
    PackChart();
    CqvTxEnergySolver solver(m_chart);
    std::vector<double> u, v;
    if (!solver.ConformalMap(u, v))
        return false;
    m_u.swap(u);
    m_v.swap(v);
    StoreCoordinates();
    return true;
}

// The conformal map stays on the points afterwards; the former layout is not restored.
bool CqvTxEnergyUnfolder::ConformalFits() {
    if (!LayConformal())
        return true;
    return CqvTxEnergySolver::CountFlipped(m_chart, m_u, m_v, true) == 0 &&
           !(CqvTxEnergySolver::Stretch(m_chart, m_u, m_v) > kStretchLimit) && !m_patch->HasCrossingEdges();
}

int CqvTxEnergyUnfolder::Minimize() {
    m_iterations = 0;
    m_factorisations = 0;
    m_result = Result::None;
    // A patch without faces has nothing to distort and counts as within bounds. With faces the
    // flag is lowered until the end, so a cancelled run leaves it false.
    m_withinBounds = true;
    if (!m_patch || m_patch->Faces().GetCount() == 0)
        return 0;
    m_withinBounds = false;
    UpdateWeightSums(m_patch);
    const int np = m_patch->Points().GetCount();
    const int nf = m_patch->Faces().GetCount();
    const double smoothing = GetSmoothingEnergy(m_patch);
    const double areaEnergy = GetAreaEnergy(m_patch);
    // Scales smoothing against the area energy of the starting layout: at the start it amounts to
    // 0.000125 * np of the weighted area term, a tenth for 800 points. A start with no smoothing
    // energy would divide by zero, so the term is dropped.
    m_smoothingWeight = smoothing != 0.0 && std::isfinite(smoothing)
                            ? 0.00025 * m_smoothingSetting * areaEnergy * np / (smoothing * nf)
                            : 0.0;
    m_areaWeight = m_areaSetting / nf;
    m_shapeWeight = m_shapeSetting / nf;

    Pack();
    PackChart();
    // Taken before anything replaces the packed coordinates, because this copy is the last
    // fallback at the end.
    const std::vector<double> startU = m_u, startV = m_v;
    CqvTxEnergySolver solver(m_chart);
    solver.SetWeights(m_smoothingWeight, m_areaWeight, m_shapeWeight);
    std::vector<double> conformalU, conformalV;
    const bool conformal = solver.ConformalMap(conformalU, conformalV);
    m_factorisations = solver.FactorisationCount();
    // The area terms would trade any amount of stretch and shear for evenly
    // sized triangles; the conformal map sets how far they may go.
    CqvTxEnergySolver::Distortion bounds;
    if (conformal) {
        const CqvTxEnergySolver::Distortion d = CqvTxEnergySolver::Measure(m_chart, conformalU, conformalV);
        // A conformal stretch of 1.2, for example, allows 1.26. Without a conformal map the steps
        // run unbounded.
        bounds.stretch = kStretchAllowance * d.stretch;
        bounds.angleMean = kAngleMeanAllowance * d.angleMean;
        bounds.angleHigh = kAngleHighAllowance * d.angleHigh;
    }
    const auto withinBounds = [&] { return CqvTxEnergySolver::Within(m_chart, m_u, m_v, bounds); };

    // The patch's own layout goes on when it already faces up everywhere,
    // lies clean, holds less energy than the conformal map and keeps its
    // bounds.
    const bool startUp = CqvTxEnergySolver::CountFlipped(m_chart, m_u, m_v) == 0;
    const double startEnergy = solver.Energy(m_u, m_v);
    // A start with nearly collapsed faces would keep them: the steps
    // never let a face pass through zero area.
    const bool keepStart =
        startUp && std::isfinite(startEnergy) &&
        (!conformal || (startEnergy <= solver.Energy(conformalU, conformalV) && withinBounds() &&
                        CqvTxEnergySolver::SmallestShare(m_chart, m_u, m_v) >=
                            0.5 * CqvTxEnergySolver::SmallestShare(m_chart, conformalU, conformalV))) &&
        !m_patch->HasCrossingEdges();
    // The points still hold the patch's own layout up to here, and that is what the crossing test
    // above judged. Only the packed copy changes now.
    if (conformal && !keepStart) {
        m_u = conformalU;
        m_v = conformalV;
    }

    // Progress: a tenth for the start, the rest as the relative change of
    // the energy falls from its first value to the threshold.
    int steps = 0;
    // The count only grows and stops at nf, so a smaller target than before reports nothing.
    const auto reportUpTo = [&](int target) {
        for (; steps < std::min(target, nf); ++steps)
            Step();
    };
    // Stored before each chance to cancel, so a cancelled run leaves the points with the latest
    // layout and not a half-written one.
    StoreCoordinates();
    if (!ContinueOrCancel())
        return -1;
    reportUpTo(nf / 10);
    double first = 0.0;
    for (int k = 0; k < kMaxIterations; ++k) {
        double before = 0.0, after = 0.0;
        // A stale factorisation that finds no descent, or none within the
        // bounds, is renewed at once.
        const bool refactor = k == 0 || (nf <= kSmallChart && k % kRefactorEvery == 0);
        const CqvTxEnergySolver::Distortion* limits = conformal ? &bounds : nullptr;
        // Charts of up to kSmallChart faces renew on even k, larger ones only at k = 0. A failed
        // step on an old factorisation gets one more try with a new one; failure on a new one ends
        // the loop.
        bool moved = solver.Step(m_u, m_v, before, after, refactor, limits);
        if (!moved && !refactor)
            moved = solver.Step(m_u, m_v, before, after, true, limits);
        m_factorisations = solver.FactorisationCount();
        if (moved)
            ++m_iterations;
        // Falling from 100 to 90 gives 0.1. An energy that is already zero gives 0, which stops
        // the loop below.
        const double change = before > 0.0 ? (before - after) / before : 0.0;
        StoreCoordinates();
        if (!ContinueOrCancel())
            return -1;
        if (!moved || !(change > m_threshold))
            break;
        // The first drop sets the scale and later ones are placed on it logarithmically. With nf =
        // 1000, first = 0.5 and a threshold of 0.0005, a drop of 0.05 is a third of the way and
        // reports up to about 400.
        if (k == 0)
            first = change;
        else if (first > m_threshold && change < first)
            reportUpTo(nf / 10 + static_cast<int>((nf - nf / 10) * std::log(first / change) /
                                                  std::log(first / m_threshold)));
    }

    // A minimised layout that turned or crossed itself gives way to the
    // conformal map, then to the start when that was clean.
    m_result = Result::Energy;
    bool clean = CleanLayout(true);
    if (!clean) {
        if (conformal) {
            m_u = conformalU;
            m_v = conformalV;
            clean = CleanLayout(true);
            m_result = Result::Conformal;
        }
        if (!clean) {
            // When the start is not clean either, the layout tried last is put back: the conformal
            // map if there is one, else the minimised layout.
            const std::vector<double> lastU = m_u, lastV = m_v;
            m_u = startU;
            m_v = startV;
            // The start may also face down as a whole, so a mirrored but otherwise clean layout is
            // kept.
            if (CleanLayout(false)) {
                clean = true;
                m_result = Result::Start;
            } else {
                m_u = lastU;
                m_v = lastV;
            }
        }
    }
    // Needed after the failed fallback, since CleanLayout left the start on the points while the
    // arrays went back to the last layout.
    StoreCoordinates();
    // Completes the progress count when the loop ended early.
    reportUpTo(nf);
    // A layout that overlaps itself, stretches far, or a start far from
    // what a flat map keeps, is no chart to extract into without a word.
    // Faces without area on the surface have no side to turn.
    const bool fits = clean || (CqvTxEnergySolver::CountFlipped(m_chart, m_u, m_v, true) == 0 &&
                                !m_patch->HasCrossingEdges());
    // Only the start is measured against the bounds here, as the steps already kept a minimised
    // layout inside them. The absolute stretch limit, 1.05 * 1.5 = 1.575, applies to every result.
    m_withinBounds = fits && (m_result != Result::Start || !conformal || withinBounds()) &&
                     !(CqvTxEnergySolver::Stretch(m_chart, m_u, m_v) > kStretchAllowance * kStretchLimit);
    // The layout stays on the points even when it is reported as out of bounds.
    return m_withinBounds ? 0 : kOutOfBounds;
}
