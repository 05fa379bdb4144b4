/*
 * Flattens a patch of 3D triangles into u, v coordinates by repeated averaging. The constructors
 * move the points into a frame with the patch's centroid as origin and its normal as z, then place
 * a target on a circle in the plane z = 0 for each border point. Run moves inner points to the
 * mean of their neighbours and draws border points towards their targets, then writes u and v from
 * x and y. The points' working positions are overwritten in place, and Run does nothing unless the
 * targets were set up.
 */
#include "texture/CqvTx3DUnfoldProjection.h"

#include "texture/CqvTxBorderPoint2D.h"
#include "texture/CqvTxEdge2D.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxUVPatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double Length(const CqvVect3<double>& v) {
    return std::sqrt(v.Dot(v));
}

// Unweighted mean of the other ends of the point's edges.
CqvVect3<double> NeighbourMean(const CqvTxPoint2D* p) {
    CqvVect3<double> sum(0.0);
    const int n = p->edges.GetCount();
    for (int i = 0; i < n; ++i)
        sum += p->edges[i]->GetOther(p)->GetWorking();
    // A point without edges keeps its place, which also avoids dividing by 0.
    return n > 0 ? sum.Divide(n) : p->GetWorking();
}

// The length is twice the triangle's area and the sign of z tells which way it faces. Callers
// check for three points first.
CqvVect3<double> WorkingCross(const CqvTxFace2D* f) {
    const CqvVect3<double> p0 = f->points[0]->GetWorking();
    return (f->points[1]->GetWorking() - p0).Cross(f->points[2]->GetWorking() - p0);
}

} // namespace

CqvTx3DUnfoldProjection::CqvTx3DUnfoldProjection(CqvTxUVPatch* patch,
                                                 CqvCollection<CqvTxBorderPoint2D*>* loop)
    : m_patch(patch), m_loop(loop) {
    if (!m_loop) {
        m_loop = new CqvCollection<CqvTxBorderPoint2D*>();
        m_ownsLoop = true;
    }
    if (!m_patch)
        return;
    const CqvVect3<double> n = m_patch->GetAverageNormal();
    const CqvVect3<double> c = m_patch->GetCentroid();
    // The frame comes before the targets, which are laid out in its x, y plane.
    ToLocalFrame(c, n);
    SetupTargets();
}

CqvTx3DUnfoldProjection::CqvTx3DUnfoldProjection(CqvTxUVPatch* patch) : m_patch(patch) {
    m_loop = new CqvCollection<CqvTxBorderPoint2D*>();
    m_ownsLoop = true;
    if (!m_patch)
        return;
    const CqvVect3<double> n = m_patch->GetAverageNormal();
    const CqvVect3<double> c = m_patch->GetCentroid();
    // The loop is still empty, so only the patch's points move here; BuildLoop then makes border
    // points from points already in the local frame.
    ToLocalFrame(c, n);
    if (BuildLoop())
        SetupTargets();
}

CqvTx3DUnfoldProjection::~CqvTx3DUnfoldProjection() {
    DeleteOwnLoop();
}

void CqvTx3DUnfoldProjection::DeleteOwnLoop() {
    if (!m_ownsLoop)
        return;
    for (int i = 0; i < m_loop->GetCount(); ++i)
        delete (*m_loop)[i];
    delete m_loop;
    m_loop = nullptr;
    m_ownsLoop = false;
}

// Adds the far end of each edge walked, so the start comes last: a border A, B, C gives B, C, A.
// True only when the walk returns to its start; otherwise the border points made so far are
// deleted and the loop is left empty.
bool CqvTx3DUnfoldProjection::BuildLoop() {
    // The walk of the border trace: stamped edges and a step bound, so a
    // border that does not close cannot hold the walk.
    CqvCollection<CqvTxPoint2D*>& points = m_patch->Points();
    CqvTxPoint2D* start = nullptr;
    for (int i = 0; i < points.GetCount() && !start; ++i)
        if (points[i]->IsOnBorder())
            start = points[i];
    if (!start)
        return false;
    // A new stamp value makes the marks of earlier walks stale without clearing them.
    const int s = ++m_patch->borderStamp;
    const long long bound = 2LL * points.GetCount();
    long long steps = 1;
    CqvTxPoint2D* current = start;
    for (;;) {
        CqvTxEdge2D* next = nullptr;
        for (int k = 0; k < current->edges.GetCount() && !next; ++k) {
            CqvTxEdge2D* e = current->edges[k];
            if (e->IsBorder() && e->stamp != s)
                next = e;
        }
        if (!next)
            break;
        CqvTxPoint2D* other = next->GetOther(current);
        m_loop->Add(new CqvTxBorderPoint2D(other));
        next->stamp = s;
        ++steps;
        if (other == start)
            return true;
        if (steps > bound)
            break;
        current = other;
    }
    for (int i = 0; i < m_loop->GetCount(); ++i)
        delete (*m_loop)[i];
    m_loop->Clear();
    return false;
}

void CqvTx3DUnfoldProjection::ToLocalFrame(const CqvVect3<double>& c, const CqvVect3<double>& n) {
    // Perpendicular to n, but close to zero when n lies near the y axis; the second choice covers
    // that: n = (0, 1, 0) gives t = (0, 0, -1).
    CqvVect3<double> t(n.z, 0.0, -n.x);
    if (Length(t) < 0.1)
        t = CqvVect3<double>(0.0, n.z, -n.y);
    t = t.Divide(Length(t));
    const CqvVect3<double> s = n.Cross(t);
    const auto move = [&](CqvTxPoint2D* p) {
        const CqvVect3<double> d = p->GetWorking() - c;
        p->SetWorking(CqvVect3<double>(d.Dot(t), d.Dot(s), d.Dot(n)));
        return std::fabs(d.Dot(n));
    };
    m_initialHeight = 0.0;
    CqvCollection<CqvTxPoint2D*>& points = m_patch->Points();
    for (int i = 0; i < points.GetCount(); ++i)
        m_initialHeight = std::max(m_initialHeight, move(points[i]));
    for (int i = 0; i < m_loop->GetCount(); ++i)
        move((*m_loop)[i]);
}

void CqvTx3DUnfoldProjection::SetupTargets() {
    m_usable = false;
    const int n = m_loop->GetCount();
    if (n == 0)
        return;
    CqvCollection<CqvTxBorderPoint2D*>& loop = *m_loop;
    // Angle 0 points at the first border point, or the last if the first lies on the z axis, or
    // else along x, so the division below never has a zero length.
    CqvVect3<double> dir(loop[0]->x, loop[0]->y, 0.0);
    if (dir.x == 0.0 && dir.y == 0.0)
        dir = CqvVect3<double>(loop[n - 1]->x, loop[n - 1]->y, 0.0);
    if (dir.x == 0.0 && dir.y == 0.0)
        dir = CqvVect3<double>(1.0, 0.0, 0.0);
    const CqvVect3<double> e1 = dir.Divide(Length(dir));
    const CqvVect3<double> e2(-e1.y, e1.x, 0.0);
    // Twice the radius of the circle whose area equals the patch's: an area of pi gives 2.
    const double radius = 2.0 * std::sqrt(GetArea3D() / std::numbers::pi);
    const double length = GetLoopLength();
    // Without a length to share out the angles are undefined.
    if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(radius))
        return;

    double theta = 0.0;
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        CqvTxBorderPoint2D* b = loop[i];
        const CqvVect3<double> target = (e1 * std::cos(theta) + e2 * std::sin(theta)) * radius;
        b->tx = target.x, b->ty = target.y, b->tz = 0.0;
        b->relativeDistance = Length(b->GetWorking());
        largest = std::max(largest, b->relativeDistance);
        // Each segment turns the angle by its share of the loop's length, so a quarter of the
        // length turns it by pi / 2. The closing segment is left out, as it leads back to angle 0.
        if (i + 1 < n)
            theta += 2.0 * std::numbers::pi * Length(loop[i + 1]->GetWorking() - b->GetWorking()) / length;
    }
    // Scaled so that the farthest border point has 1; Run uses this as the strength of the pull.
    if (largest > 0.0)
        for (int i = 0; i < n; ++i)
            loop[i]->relativeDistance /= largest;
    m_usable = true;
}

double CqvTx3DUnfoldProjection::GetArea3D() const {
    double sum = 0.0;
    const CqvCollection<CqvTxFace2D*>& faces = m_patch->Faces();
    for (int i = 0; i < faces.GetCount(); ++i)
        if (faces[i]->points.GetCount() >= 3)
            sum += Length(WorkingCross(faces[i]));
    return 0.5 * sum;
}

double CqvTx3DUnfoldProjection::GetLoopLength() const {
    const int n = m_loop->GetCount();
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += Length((*m_loop)[(i + 1) % n]->GetWorking() - (*m_loop)[i]->GetWorking());
    return sum;
}

// Sets up from the first face with three points, even when a later face disagrees and the result
// is false; without such a face it is true.
bool CqvTx3DUnfoldProjection::IsConsistent(bool& up) const {
    const CqvCollection<CqvTxFace2D*>& faces = m_patch->Faces();
    up = true;
    bool first = true;
    for (int i = 0; i < faces.GetCount(); ++i) {
        if (faces[i]->points.GetCount() < 3)
            continue;
        // The sign of z is that of the unit normal; a zero-length normal
        // counts as facing up rather than as not a number.
        const bool faceUp = WorkingCross(faces[i]).z >= 0.0;
        if (first) {
            up = faceUp;
            first = false;
        } else if (faceUp != up) {
            return false;
        }
    }
    return true;
}

void CqvTx3DUnfoldProjection::WriteUV(bool up) {
    CqvCollection<CqvTxPoint2D*>& points = m_patch->Points();
    for (int i = 0; i < points.GetCount(); ++i) {
        CqvTxPoint2D* p = points[i];
        // Swapping the axes for a patch that faces down mirrors it, so its triangles run
        // counterclockwise in u, v as well.
        p->u = up ? p->x : p->y;
        p->v = up ? p->y : p->x;
    }
}

void CqvTx3DUnfoldProjection::Run() {
    m_sweeps = 0;
    if (!m_patch || !m_usable)
        return;
    CqvCollection<CqvTxPoint2D*>& points = m_patch->Points();
    CqvCollection<CqvTxBorderPoint2D*>& loop = *m_loop;
    double current = m_initialHeight;
    bool up = true;
    while (m_sweeps < kMaxSweeps) {
        ++m_sweeps;
        const double previous = current;
        current = 0.0;
        for (int i = 0; i < points.GetCount(); ++i) {
            CqvTxPoint2D* p = points[i];
            if (p->IsOnBorder())
                continue;
            // Written at once, so points later in the sweep already average the new position.
            p->SetWorking(NeighbourMean(p));
            current = std::max(current, std::fabs(p->z));
        }
        for (int i = 0; i < loop.GetCount(); ++i) {
            CqvTxBorderPoint2D* b = loop[i];
            const CqvVect3<double> a = NeighbourMean(b->point);
            // The pull is at most 0.02: at relative distance 1 the point moves to (a + 0.02 *
            // target) / 1.02, mostly the neighbours' mean.
            const double eps = 0.02 * b->relativeDistance;
            const CqvVect3<double> target(b->tx, b->ty, b->tz);
            const CqvVect3<double> moved = (a + target * eps).Divide(1.0 + eps);
            b->SetWorking(moved);
            // The neighbours' means read the patch's point, not the border point, so both must
            // move together.
            b->point->SetWorking(moved);
            current = std::max(current, std::fabs(moved.z));
        }
        // Goes on while the height still changes and exceeds a tenth of the initial one: from 5, a
        // height of 0.6 continues and 0.4 goes to the facing check. A flat patch has 0 for both
        // heights, so the division is not reached.
        if (current != previous && current / m_initialHeight > 0.1)
            continue;
        const bool consistent = IsConsistent(up);
        // Mixed facings call for more sweeps, but once the height stands still the loop ends
        // regardless.
        if (!consistent && current != previous)
            continue;
        break;
    }
    // The last sweep may have skipped the facing check, leaving up from an earlier sweep or its
    // initial value, so it is worked out again before writing.
    if (m_sweeps == kMaxSweeps)
        IsConsistent(up);
    WriteUV(up);
}
