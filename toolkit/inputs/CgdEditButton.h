// The spin button beside a numeric edit: its upper half steps the edit's
// value up and its lower half down, it repeats while held, and a vertical
// drag changes the value by whole steps.
#pragma once

#include "toolkit/widgets/CgdButton.h"
#include "toolkit/drawing/CqvBitmapInfo.h"

#include <memory>

class CgdEdit;

class CgdEditButton : public CgdButton {
public:
    static constexpr int kDragCursor = 817;
    static constexpr int kArrowBitmap = 818;

    CgdEditButton();
    ~CgdEditButton() override;
    const char* GetClassName() const override { return "CgdEditButton"; }

    int GetButtonKind() const override { return 7; }
    std::uint32_t GetDrawState() const override;
    bool IsScrollBar() const override { return true; }
    std::int32_t GetCursor(const CqvToolEvent&) override { return dragging ? kDragCursor : -1; }
    void OnCreated() override;
    void PaintContent(Cqv2DDraw* draw) override;
    void OnMouseEnter(CqvPoint point) override;
    void OnMouseLeave() override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent& event) override;
    void OnAutoRepeat(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;

    bool IsDragging() const { return dragging; }
    int GetHotHalf() const { return hotHalf; }

private:
    CgdEdit* GetEdit() const;
    // 1 the lower half, 2 the upper half, 0 outside.
    int HalfAt(CqvPoint point) const;

    bool dragging = false;
    double step = 0.0;
    double dragValue = 0.0;
    int hotHalf = 0;
    std::unique_ptr<CqvBitmapInfo> arrowBitmaps[6];
};
