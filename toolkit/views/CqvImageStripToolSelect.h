// The selection tool of the film strip: a click selects a thumbnail, a press
// beside the thumbnails starts a rubber band (when enabled) or clears the shot
// selection, and dragging selected thumbnails moves them (when enabled). It
// asks the strip under the cursor for hits and rectangles and changes the
// selection through the document's kernel.
#pragma once

#include "toolkit/core/CqvToolRectTracker.h"

#include "foundation/geometry/CqvRect.h"

#include <cstdint>
#include <map>

class CqvImageStripView;
class CqvKernel;

class CqvImageStripToolSelect : public CqvToolRectTracker {
public:
    CqvImageStripToolSelect(bool rubberBandEnabled, bool moveEnabled);
    ~CqvImageStripToolSelect() override;
    const char* GetClassName() const override { return "CqvImageStripToolSelect"; }

    bool IsRubberBandEnabled() const { return rubberBandEnabled; }
    void SetRubberBandEnabled(bool on) { rubberBandEnabled = on; }
    bool IsMoveEnabled() const { return moveEnabled; }
    void SetMoveEnabled(bool on) { moveEnabled = on; }

    virtual void BeginMove() { moving = true; }
    virtual void CancelMove();
    virtual bool IsTracking() const { return tracking; }
    virtual CqvRect GetTrackRect() const { return GetRectangle(); }
    virtual CqvKernel* GetKernel() = 0;
    // When true, clicks never change the selection.
    virtual bool IsLocked() { return false; }

    // A tool's own bindings and cursor, not the band's Alt and Shift ones:
    // plain clicks and drags are this tool's.
    bool AcceptsEvent(const CqvToolEvent& event) override { return CqvTool::AcceptsEvent(event); }
    std::int32_t GetCursor(const CqvToolEvent& event) override { return CqvTool::GetCursor(event); }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void Paint(Cqv2DDraw* draw) override;

    bool IsMoving() const { return moving; }
    bool HasChangedSelection() const { return selectionChanged; }
    // Where the dragged thumbnails would land, in view units.
    const std::map<std::int32_t, CqvRect>& GetMovedRects() const { return movedRects; }

private:
    void StartRubberBand(const CqvToolEvent& event);

    std::map<std::int32_t, CqvRect> movedRects;
    bool moveEnabled;
    bool rubberBandEnabled;
    bool moving = false;
    bool selectionChanged = false;
    bool tracking = false;
};
