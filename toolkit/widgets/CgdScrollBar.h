// The owner-drawn scroll bar: a back arrow, a forward arrow and a slider
// between them (children 3, 2 and 1). The slider holds range, page, line step
// and value; the bar turns scroll codes into values, repeats its arrows and
// tells its owner of every change under its own id. Orientation 1 is
// horizontal, any other value vertical.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

class CgdScrollBarButton;
class CgdScrollBarSlider;

class CgdScrollBar : public CgdWidget {
public:
    static constexpr int kSliderId = 1;
    static constexpr int kForwardId = 2;
    static constexpr int kBackId = 3;
    // Draw-state bits while an arrow is held.
    static constexpr std::uint32_t kForwardPressed = 0x80000;
    static constexpr std::uint32_t kBackPressed = 0x100000;

    CgdScrollBar();
    ~CgdScrollBar() override;
    const char* GetClassName() const override { return "CgdScrollBar"; }

    virtual void Scroll(int code, double given);
    virtual CgdScrollBarSlider* CreateSlider();
    virtual CgdScrollBarButton* CreateButton();

    void SetOrientation(int newOrientation, bool redraw);
    int GetOrientation() const { return orientation; }
    void SetValue(double v, bool redraw);
    double GetValue() const;
    // Enabled only while the minimum is below the maximum.
    void SetRange(double minimum, double maximum, bool redraw);
    void GetRange(double& minimum, double& maximum) const;
    double GetMin() const;
    double GetMax() const;
    double GetMinimum() const { return GetMin(); }
    double GetMaximum() const { return GetMax(); }
    void SetLineStep(double step);
    double GetLineStep() const;
    void SetStep(double step) { SetLineStep(step); }
    void SetPageSize(double size, bool redraw);
    double GetPageSize() const;
    void SetTrackNotify(bool on);
    bool GetTrackNotify() const;
    // Binds the slider, which sends the value, in the open registration scope.
    void BindData(int dataId);
    void LayoutChildren(bool redraw);
    void SetValueAndNotify(int code, double v);

    CgdScrollBarSlider* GetSlider() const { return slider; }
    CgdScrollBarButton* GetForwardButton() const { return forwardButton; }
    CgdScrollBarButton* GetBackButton() const { return backButton; }

    void UpdateLayout() override;
    std::uint32_t GetDrawState() const override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    void OnAttached() override;
    void OnSized(int width, int height) override;
    void PaintBackground(const CqvRect&) override {}
    void PaintContent(Cqv2DDraw* draw) override;

private:
    CgdScrollBarSlider* slider = nullptr;
    CgdScrollBarButton* forwardButton = nullptr;
    CgdScrollBarButton* backButton = nullptr;
    int orientation = 1;
};
