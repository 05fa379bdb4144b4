/*
 * Tracks a rectangle between the press point and the cursor and outlines it over the pane. Update
 * recomputes it and asks for a redraw; in exclusive-or mode Draw or DrawGL then erases the outline
 * kept in previous, draws the new one and remembers it. End hands the result to the pane and
 * clears both rectangles for the next drag.
 */
#include "toolkit/core/IqvToolRectTracker.h"

#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/drawing/CqvPen.h"
#include "toolkit/core/CqvToolEvent.h"

#include <GL/gl.h>

namespace {
// The raster mode of exclusive-or drawing.
constexpr int kXorMode = 1;
} // namespace

IqvToolRectTracker::~IqvToolRectTracker() = default;

bool IqvToolRectTracker::AcceptsEvent(const CqvToolEvent& event) {
    const std::uint32_t flags = event.GetFlags();
    const std::uint32_t needed = CqvToolEvent::kLeft | CqvToolEvent::kAlt | CqvToolEvent::kShift;
    // Other flags do not matter: Left, Alt, Shift and Right together still pass, while adding Ctrl
    // fails.
    return (flags & needed) == needed && (flags & (CqvToolEvent::kCtrl | CqvToolEvent::kFourth)) == 0;
}

std::int32_t IqvToolRectTracker::GetCursor(const CqvToolEvent&) {
    return kCursorId;
}

void IqvToolRectTracker::Begin(const CqvToolEvent& event) {
    Update(event);
}

void IqvToolRectTracker::End(const CqvToolEvent& event) {
    if (CqvPane* pane = event.GetPane())
        pane->OnRectTracked(rectangle);
    rectangle = CqvRect();
    // Otherwise the next drag would start by drawing this outline again, as if to erase it.
    previous = CqvRect();
}

void IqvToolRectTracker::Update(const CqvToolEvent& event) {
    CqvPane* pane = event.GetPane();
    CqvPoint first = event.GetPosition();
    CqvPoint second = event.GetPressPosition();
    if (pane) {
        pane->ClientToLogical(first);
        pane->ClientToLogical(second);
    }
    rectangle = CqvRect(first.x, first.y, second.x, second.y);
    if (pane) {
        pane->GetClientRect(viewport);
        pane->Redraw();
    }
}

void IqvToolRectTracker::Draw(Cqv2DDraw* draw) {
    if (!draw)
        return;
    draw->SetPen(CqvPen(1, 0xFFFFFFu));
    int oldMode = 0;
    // The outline is drawn normalised and no pixel twice, so a second
    // exclusive-or drawing restores what was there.
    const auto outline = [draw](CqvRect r) {
        r.Normalize();
        // Drops a rectangle without extent, such as previous after End, but keeps flat ones: 10 by
        // 0 is still drawn.
        if (r.Width() > 0 || r.Height() > 0)
            draw->DrawRect(r);
    };
    if (xorDrawing) {
        oldMode = draw->SetRasterMode(kXorMode);
        // Must come before previous is overwritten; without exclusive-or, previous is left alone.
        outline(previous);
        previous = rectangle;
    }
    outline(rectangle);
    if (xorDrawing)
        draw->SetRasterMode(oldMode);
}

void IqvToolRectTracker::DrawGL(CqvView*) {
    // An empty viewport could give glOrtho equal bounds, which is an OpenGL error.
    if (viewport.IsEmpty())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_TRANSFORM_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_LINE_BIT |
                 GL_CURRENT_BIT);
    // glPushAttrib does not save matrices, so both are pushed by hand and popped below, before
    // glPopAttrib restores the matrix mode.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom and top swapped, so that y grows downward as in the window.
    glOrtho(viewport.left, viewport.right, viewport.bottom, viewport.top, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Integer coordinates land on pixel centres.
    glTranslated(0.375, 0.375, 0.0);
    if (xorDrawing) {
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(GL_XOR);
    }
    glColor3ub(255, 255, 255);
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x5555);
    const auto outline = [](const CqvRect& r) {
        glBegin(GL_LINE_LOOP);
        glVertex2i(r.left, r.top);
        glVertex2i(r.left, r.bottom);
        glVertex2i(r.right, r.bottom);
        glVertex2i(r.right, r.top);
        glEnd();
    };
    if (xorDrawing) {
        outline(previous);
        previous = rectangle;
    }
    outline(rectangle);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
