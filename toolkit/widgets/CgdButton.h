// The owner-drawn push button and the base of every owner-drawn button: a
// small press state, drawing through the look and feel, child events to the
// parent for every press, release, drag and click, and on a click the button's
// data id sent to the data server.
#pragma once

#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/drawing/CqvBitmapInfo.h"

#include <memory>

// Subclasses change the behaviour through the virtuals: GetButtonKind selects the drawing path,
// GetStateImage the picture, GetDrawState the look and Click the action.
class CgdButton : public CgdWidget {
public:
    // Draw-state bits of buttons.
    static constexpr std::uint32_t kNotPressed = 0x0800;
    // GetDrawState adds either this bit or kNotPressed, depending on the mouse and key press
    // flags.
    static constexpr std::uint32_t kPressedLook = 0x1000;
    // Set for the focused button, and for a modal root's default button while no other button has
    // the focus.
    static constexpr std::uint32_t kDefaultLook = 0x2000;
    // Follows a nonzero checked value; subclasses may add it for other reasons.
    static constexpr std::uint32_t kChecked = 0x4000;

    CgdButton();
    ~CgdButton() override;
    const char* GetClassName() const override { return "CgdButton"; }

    virtual void DrawButton(Cqv2DDraw* draw, int kind);
    virtual void DrawButtonBackground(const CqvRect& rect, int kind);
    virtual void RefreshDefaultButton();
    virtual void Click();
    // Consulted for kinds 0 to 2; null means there is no picture to draw.
    virtual const CqvBitmapInfo* GetStateImage(std::uint32_t drawState) const;
    // Kinds 0 to 2 draw the frame and the picture separately, while other kinds hand name and
    // image to the look and feel in one call.
    virtual int GetButtonKind() const { return 6; }

    void SetFlat(bool on) { flat = on; }
    bool IsFlat() const { return flat; }
    void SetLabelMargin(int margin) { labelMargin = margin; }
    int GetLabelMargin() const { return labelMargin; }
    void SetLabelAlignment(int alignment) { labelAlignment = alignment; }
    int GetLabelAlignment() const { return labelAlignment; }
    void SetImage(const CqvBitmapInfo& info);
    const CqvBitmapInfo* GetImage() const { return image.get(); }
    void SetFrameDrawn(bool on) { frameDrawn = on; }
    bool IsFrameDrawn() const { return frameDrawn; }
    void SetFocusless(bool on);
    bool IsFocusless() const { return focusless; }
    // Lets OnButtonUp act although no press was seen here. There is no call to switch it off
    // again.
    void SetReleaseWithoutPress() { releaseWithoutPress = true; }
    void SetChecked(int state);
    int IsChecked() const { return checked; }
    void SetPushLike(bool on);
    bool IsPushLike() const { return pushLike; }
    bool IsMousePressed() const { return mousePressed; }
    bool IsKeyPressed() const { return keyPressed; }

    void UpdateLayout() override;
    std::uint32_t GetDrawState() const override;
    void PaintBackground(const CqvRect& rect) override;
    void PaintContent(Cqv2DDraw* draw) override;
    void OnGotFocus(CqvPane* other) override;
    void OnLostFocus(CqvPane* other) override;
    void OnMouseEnter(CqvPoint point) override;
    void OnMouseLeave() override;
    bool WantsEveryButtonUp() const override { return true; }

    std::int32_t GetCursor(const CqvToolEvent&) override { return -1; }
    std::int32_t GetContextMenu(const CqvToolEvent&) override { return -1; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent& event) override;
    void OnAutoRepeat(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    // Empty so that holding a key down does not click again.
    void OnKeyRepeat(const CqvToolEvent&) override {}
    void OnKeyUp(const CqvToolEvent& event) override;

protected:
    // The sent value: the base sends the data id alone.
    bool StoreValue() override { return true; }

    bool flat = false;
    int labelMargin = 6;
    int labelAlignment = 4;
    std::unique_ptr<CqvBitmapInfo> image;
    // Stays true when the pointer leaves during a press; GetDrawState checks the pointer
    // separately, so the pressed look comes back when it returns.
    bool mousePressed = false;
    bool focusless = false;
    bool releaseWithoutPress = false;
    bool keyPressed = false;
    // Zero is unchecked; any other value gives the checked look.
    int checked = 0;
    bool pushLike = false;
    // Read by DrawButton for kinds 0 to 2 only.
    bool frameDrawn = true;
};
