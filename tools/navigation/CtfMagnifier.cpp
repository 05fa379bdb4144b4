/*
 * Draws guiding lines over the magnified image and pulls the magnifier's point onto them.
 * SetGuidingLines must supply the lines and the context first, because both jobs project through
 * that context's camera. Each job takes a line's visible interval and walks it in short segments,
 * the drawing in display coordinates and the snapping in shot image pixels. A release drops lines
 * and context, so they have to be set again.
 */
#include "tools/navigation/CtfMagnifier.h"

#include "kernel/preferences/CqvPreferences.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvPen.h"

#include <cmath>
#include <limits>

namespace {

// Samples along a line while looking for its visible part, then the
// segments it is drawn and searched as.
constexpr double kSearchStep = 0.0005;
constexpr double kFirstT = 1e-6;
// Relative to the visible part, so a short piece gets about 200 segments just as a long one does.
constexpr double kSegmentFraction = 0.005;

int Pixel(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

CtfMagnifier::CtfMagnifier() = default;
CtfMagnifier::~CtfMagnifier() = default;

void CtfMagnifier::SetGuidingLines(const GuidingLines& lines, CsgDrawContext* context) {
    m_lines.clear();
    if (lines.empty())
        return;
    m_lines = lines;
    m_context = context;
}

CqvPoint2d CtfMagnifier::ProjectPoint(const Vect& world) const {
    const CqvPoint2d image = m_context->GetCamera()->WorldToImage(world);
    const CqvRect& source = GetSourceRect();
    const CqvRect& target = GetTargetRect();
    const double sw = source.right - source.left, sh = source.bottom - source.top;
    // Avoids a division by zero. The corner returned fails the strict tests in GetVisibleInterval,
    // so it counts as outside.
    if (sw == 0.0 || sh == 0.0)
        return CqvPoint2d(target.left, target.top);
    return CqvPoint2d((image.x - source.left) / sw * (target.right - target.left) + target.left,
                      (image.y - source.top) / sh * (target.bottom - target.top) + target.top);
}

// Samples the line and keeps the first run of points inside the rectangle; a later run, after the
// line has left, is not looked for.
void CtfMagnifier::GetVisibleInterval(const GuidingLine& line, double& t0, double& t1) const {
    t0 = kFirstT;
    t1 = 1.0;
    const CqvRect& r = GetTargetRect();
    bool inside = false;
    for (double t = kFirstT; t < 1.0; t += kSearchStep) {
        const CqvPoint2d p = ProjectPoint(line.PointAt(t));
        const bool in = p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom;
        if (in && !inside) {
            inside = true;
            // One step back, so that the piece crossing the edge is included; a line inside from
            // the first sample starts at 0.
            t0 = std::max(t - kSearchStep, 0.0);
        } else if (!in && inside) {
            t1 = t;
            break;
        }
    }
}

void CtfMagnifier::DrawOverlay(Cqv2DDraw* draw) {
    if (m_context == nullptr || m_context->GetCamera() == nullptr || m_lines.empty() || draw == nullptr)
        return;
    const CqvColor c = CqvPreferencesKernel::GetInstance().GetPreferences().GetGuidingLinesColor();
    draw->SetPen(CqvPen(0, 1, (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue));
    for (const GuidingLine& line : m_lines) {
        double t0 = 0.0, t1 = 0.0;
        GetVisibleInterval(line, t0, t1);
        const double step = (t1 - t0) * kSegmentFraction;
        // A zero step would keep the loop below from ending; the negated test also catches NaN.
        if (!(step > 0.0))
            continue;
        bool first = true;
        for (double t = t0; t <= t1; t += step) {
            const CqvPoint2d p = ProjectPoint(line.PointAt(t));
            if (first)
                draw->MoveTo(Pixel(p.x), Pixel(p.y));
            else
                draw->LineTo(Pixel(p.x), Pixel(p.y));
            first = false;
        }
    }
}

void CtfMagnifier::SnapToGuidingLines(double& x, double& y) const {
    if (m_context == nullptr || m_context->GetCamera() == nullptr)
        return;
    const CsgCamera* camera = m_context->GetCamera();
    double best = std::numeric_limits<double>::max();
    bool found = false;
    CqvPoint2d winner;
    for (const GuidingLine& line : m_lines) {
        double t0 = 0.0, t1 = 0.0;
        GetVisibleInterval(line, t0, t1);
        const double step = (t1 - t0) * kSegmentFraction;
        if (!(step > 0.0))
            continue;
        for (double t = t0; t <= t1; t += step) {
            const CqvPoint2d a = camera->WorldToImage(line.PointAt(t));
            const CqvPoint2d b = camera->WorldToImage(line.PointAt(t + step));
            const double abx = b.x - a.x, aby = b.y - a.y;
            const double ab2 = abx * abx + aby * aby;
            if (ab2 == 0.0)
                continue;
            // u is the foot's place along the segment: for a (0, 0), b (10, 0) and the point (4,
            // 3) it is 0.4, the foot is (4, 0) and the distance 3. The second test below is true
            // when u exceeds 1, as for the point (12, 3).
            const double u = ((x - a.x) * abx + (y - a.y) * aby) / ab2;
            if (u < 0.0 || (a.x - b.x) * (x - b.x) + (a.y - b.y) * (y - b.y) < 0.0)
                continue;
            const CqvPoint2d foot(a.x + u * abx, a.y + u * aby);
            const double d = std::hypot(foot.x - x, foot.y - y);
            // Strictly nearer, so the first of equally near feet wins, across lines as well.
            if (d < best) {
                best = d;
                winner = foot;
                found = true;
            }
        }
    }
    if (found) {
        x = winner.x;
        y = winner.y;
    }
}

void CtfMagnifier::ScrollBy(CqvPoint offset) {
    Cgd2DMagnifier::ScrollBy(offset);
    if (!m_snap || m_lines.empty())
        return;
    // Read after the base has panned, so the snap starts from the new place.
    CqvPoint2d p = GetPoint();
    SnapToGuidingLines(p.x, p.y);
    SetPoint(p, true);
}

void CtfMagnifier::OnButtonUp(const CqvToolEvent& event) {
    Cgd2DMagnifier::OnButtonUp(event);
    m_lines.clear();
    m_context = nullptr;
}
