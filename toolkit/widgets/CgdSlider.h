// The owner-drawn slider: a track with a thumb child that picks a real value
// between a minimum and a maximum. The slider maps values to pixels, pages
// towards the pointer while a button is held on the track, follows the
// thumb's drags, answers the keyboard and sends its value to the data server
// after scroll actions.
#pragma once

#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/drawing/ClfBarGeometry.h"
#include "toolkit/core/CtkWindowKind.h"

#include "foundation/geometry/CqvSize.h"

class CgdSliderButton;

class CgdSlider : public CgdWidget, public ClfBarGeometry, public CtkWindowKind {
public:
    // Scroll codes, shared with the scroll bar and its owner.
    static constexpr int kScrollToStart = 15;
    static constexpr int kScrollToEnd = 16;
    static constexpr int kPageBack = 17;
    static constexpr int kPageForward = 18;
    static constexpr int kLineBack = 19;
    static constexpr int kLineForward = 20;
    static constexpr int kThumbPressed = 21;
    static constexpr int kThumbReleased = 22;
    static constexpr int kThumbDragged = 23;
    static constexpr int kTrackDragged = 24;
    static constexpr int kThumbId = 1;
    static constexpr int kEventWheel = 3;

    CgdSlider();
    ~CgdSlider() override;
    const char* GetClassName() const override { return "CgdSlider"; }

    virtual void SetPageSize(double size, bool redraw);
    virtual void Scroll(int code, double given);
    virtual CgdSliderButton* CreateThumb();
    virtual void ComputeThumb();
    // Ignored when the minimum exceeds the maximum.
    virtual void SetRange(double minimum, double maximum, bool redraw);

    void GetRange(double& minimum, double& maximum) const {
        minimum = this->minimum;
        maximum = this->maximum;
    }
    double GetMin() const { return minimum; }
    double GetMax() const { return maximum; }
    void SetLineStep(double step);
    double GetLineStep() const { return lineStep; }
    double GetPageSize() const { return pageSize; }
    void SetValue(double v, bool redraw);
    double GetValue() const { return value; }
    double GetPreviousValue() const { return previousValue; }
    void SetOrientation(int newOrientation, bool redraw);
    int GetOrientation() const { return orientation; }
    void SetIntegerValues(bool on);
    bool HasIntegerValues() const { return integerValues; }
    void SetTrackNotify(bool on) { trackNotify = on; }
    bool GetTrackNotify() const { return trackNotify; }
    int ValueToPixel(double v) const;
    double PixelToValue(int p) const;
    double GetScale() const { return scale; }
    CgdSliderButton* GetThumb() const { return thumb; }
    CqvSize GetThumbSize() const { return thumbSize; }
    bool IsPressed() const { return pressed; }
    // The thumb's length along the track.
    int GetThumbLengthAlong() const { return IsHorizontal() ? thumbSize.width : thumbSize.height; }

    // What the looks ask.
    bool IsHorizontal() const override { return orientation == 1; }
    int GetMargin() const override { return margin; }
    int GetThumbLength(int) const override { return GetThumbLengthAlong(); }
    Kind GetWindowKind() const override { return kSlider; }

    // The widget.
    void UpdateLayout() override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    void UpdateValue() override;
    bool StoreValue() override;
    void Refresh(std::uint32_t mask) override;
    void OnMouseLeave() override;
    void OnAttached() override;
    void OnSized(int width, int height) override;
    void PaintContent(Cqv2DDraw* draw) override;

    // The tool.
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent& event) override;
    void OnAutoRepeat(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void OnKeyRepeat(const CqvToolEvent& event) override { OnKeyDown(event); }
    void OnKeyUp(const CqvToolEvent&) override {}
    void OnMouseWheel(const CqvToolEvent&) override {}
    void OnMouseMove(const CqvToolEvent&) override {}

    // The new value of a scroll code; the value itself for codes that keep it.
    double ValueOfCode(int code, double given) const;
    // With track notify, a changed value; without, every code but 21 and 23.
    bool ShouldCommit(int code) const;

protected:
    // The data server first, then the parent with the code.
    void Commit(int code);
    void ComputeScale();
    void PlaceThumb(bool redraw);
    // Thumb, scale, clamping and placing, as after a change of size.
    void Relayout(bool redraw);
    int Along(CqvPoint point) const { return IsHorizontal() ? point.x : point.y; }
    int ClientLength() const;
    bool IsOver(const CqvToolEvent& event) const;

    int orientation = 1;
    double minimum = 0.0;
    double maximum = 100.0;
    double lineStep = 1.0;
    double pageSize = 10.0;
    double value = 0.0;
    double previousValue = 0.0;
    double dragStartValue = 0.0;
    CgdSliderButton* thumb = nullptr;
    CqvSize thumbSize{0, 0};
    int thumbCross = 0;
    int margin = 2;
    int endInset = 0;
    int startInset = 0;
    double scale = 0.0;
    bool pressed = false;
    int pressPixel = 0;
    int pageDirection = 1;
    bool trackNotify = true;
    bool integerValues = false;
    int dragOffset = 0;
};
