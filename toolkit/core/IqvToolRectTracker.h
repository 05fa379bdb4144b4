// The behaviour of the rubber-band rectangle: tracked while the left button
// is dragged with Alt and Shift, drawn with exclusive-or so that drawing it
// again erases it, and handed to the pane when the button is released.
#pragma once

#include "foundation/geometry/CqvRect.h"

#include <cstdint>

class Cqv2DDraw;
class CqvToolEvent;
class CqvView;

class IqvToolRectTracker {
public:
    static constexpr std::int32_t kCursorId = 10018;

    virtual ~IqvToolRectTracker();

    // Left button, Alt and Shift, and neither Ctrl nor the fourth modifier.
    virtual bool AcceptsEvent(const CqvToolEvent& event);
    virtual std::int32_t GetCursor(const CqvToolEvent& event);
    virtual void Begin(const CqvToolEvent& event);
    // The rectangle goes to the pane; then both rectangles are emptied.
    virtual void End(const CqvToolEvent& event);
    // From the event's position to its press position, in the pane's logical
    // coordinates; the pane is redrawn.
    virtual void Update(const CqvToolEvent& event);
    // Erases the rectangle drawn last and draws the current one.
    virtual void Draw(Cqv2DDraw* draw);
    // The same in an OpenGL view whose context is current: a dotted white
    // outline over the viewport in window coordinates (y downward), all
    // OpenGL state put back afterwards. Nothing without a viewport.
    virtual void DrawGL(CqvView* view);

    const CqvRect& GetRectangle() const { return rectangle; }
    const CqvRect& GetPreviousRectangle() const { return previous; }
    const CqvRect& GetViewport() const { return viewport; }
    bool IsXorDrawing() const { return xorDrawing; }
    void SetXorDrawing(bool on) { xorDrawing = on; }

protected:
    // Corners in event order, not normalised.
    CqvRect rectangle;
    CqvRect previous;
    CqvRect viewport;
    bool xorDrawing = true;
};
