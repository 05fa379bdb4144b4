// The magnifier of the marker-placing tools: the toolkit's magnifier with the
// 3D view's guiding lines drawn over the enlarged shot image and, when its
// snap option is on, the point pulled onto the nearest line. The lines are
// projected by the camera of a draw context (the one that shows the shot).
#pragma once

#include "tools/core/CtfGuidingLine.h"
#include "toolkit/views/Cgd2DMagnifier.h"

#include "foundation/geometry/CqvPoint2d.h"

class CsgDrawContext;

class CtfMagnifier : public Cgd2DMagnifier {
public:
    using Vect = GuidingLine::Vect;

    CtfMagnifier();
    ~CtfMagnifier() override;
    const char* GetClassName() const override { return "CtfMagnifier"; }

    // Copies the records and keeps the context (not owned); an empty
    // collection forgets the records and leaves the context as it was.
    void SetGuidingLines(const GuidingLines& lines, CsgDrawContext* context);
    const GuidingLines& GetGuidingLines() const { return m_lines; }
    CsgDrawContext* GetGuidingContext() const { return m_context; }

    // Pulls the point after each pan onto the nearest line.
    void SetSnapToGuidingLines(bool on) { m_snap = on; }
    bool GetSnapToGuidingLines() const { return m_snap; }

    // The lines over the magnified image, in the guiding-lines colour.
    void DrawOverlay(Cqv2DDraw* draw) override;
    // The point (shot image pixels) moves onto the nearest line's foot; it
    // stays when no line has a foot beside it.
    void SnapToGuidingLines(double& x, double& y) const;
    // The world point in the shot's image (lens distortion applied), mapped
    // from the magnified image region into the display rectangle.
    CqvPoint2d ProjectPoint(const Vect& world) const;
    // The part of a line whose projection falls inside the display
    // rectangle (0 < t0 <= t1 <= 1; the whole line when none falls inside).
    void GetVisibleInterval(const GuidingLine& line, double& t0, double& t1) const;

    // The base pans the point, which then snaps when the option is on.
    void ScrollBy(CqvPoint offset) override;
    // The base behaviour; the lines go with the released magnifier.
    void OnButtonUp(const CqvToolEvent& event) override;

private:
    GuidingLines m_lines;
    CsgDrawContext* m_context = nullptr;
    bool m_snap = false;
};
