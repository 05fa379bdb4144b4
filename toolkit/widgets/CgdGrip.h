// The handle between the panes of a splitter: a button that reports its press
// and drag positions to the parent, shows the split cursor and lights up
// together with the other handles of its owner.
#pragma once

#include "toolkit/widgets/CgdButton.h"

class CgdGripOwner;

class CgdGrip : public CgdButton {
public:
    CgdGrip();
    ~CgdGrip() override;
    const char* GetClassName() const override { return "CgdGrip"; }

    void SetCursorId(int resourceId) { cursorId = resourceId; }
    int GetCursorId() const { return cursorId; }
    void SetHotFeedback(bool on);
    bool HasHotFeedback() const { return hotFeedback; }
    void SetDrawLines(bool on);
    bool GetDrawLines() const { return drawLines; }

    // The pointer is over this grip, or over the owner's main grip, or, for the
    // main grip, over one of the owner's two other handles.
    bool IsHot() const;
    // The parent, when it holds grips.
    CgdGripOwner* GetGripOwner() const;

    std::uint32_t GetDrawState() const override;
    void PaintContent(Cqv2DDraw* draw) override;
    void OnMouseEnter(CqvPoint point) override;
    void OnMouseLeave() override;
    void OnGotFocus(CqvPane* other) override;

    std::int32_t GetCursor(const CqvToolEvent&) override { return cursorId; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;

protected:
    // Repaints at once the owner's grips other than this one.
    void RedrawLinkedGrips();
    // The client rectangle in logical coordinates.
    CqvRect GetContentRect() const;
    CqvColor GetHotColor() const;

    int cursorId = -1;
    bool hotFeedback = false;
    bool drawLines = false;
};
