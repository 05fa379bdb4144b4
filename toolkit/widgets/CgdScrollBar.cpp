#include "toolkit/widgets/CgdScrollBar.h"

#include "toolkit/widgets/CgdScrollBarButton.h"
#include "toolkit/widgets/CgdScrollBarSlider.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"

namespace {

// Made and created as a child of the bar; null when the window fails.
template <class T> T* MakeChild(T* made, CgdScrollBar* bar, int childId, bool direct) {
    if (!made)
        return nullptr;
    if (!direct)
        made->SetDoubleBuffered(false);
    if (!made->Create(bar, CqvString(), CqvRect(), childId)) {
        delete made;
        return nullptr;
    }
    return made;
}

template <class T> void DeleteChild(T*& child) {
    if (T* gone = child) {
        child = nullptr;
        gone->DestroyWidget();
        delete gone;
    }
}

} // namespace

CgdScrollBar::CgdScrollBar() = default;

CgdScrollBar::~CgdScrollBar() {
    DeleteChild(slider);
    DeleteChild(forwardButton);
    DeleteChild(backButton);
    Detach();
}

CgdScrollBarSlider* CgdScrollBar::CreateSlider() {
    return new CgdScrollBarSlider;
}

CgdScrollBarButton* CgdScrollBar::CreateButton() {
    return new CgdScrollBarButton;
}

void CgdScrollBar::OnAttached() {
    CgdWidget::OnAttached();
    if (slider)
        return;
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    const bool direct = !look || look->PrefersDirectPaint();
    if (direct)
        SetDoubleBuffered(false);
    slider = MakeChild(CreateSlider(), this, kSliderId, direct);
    forwardButton = MakeChild(CreateButton(), this, kForwardId, direct);
    backButton = MakeChild(CreateButton(), this, kBackId, direct);
    SetOrientation(orientation, true);
}

void CgdScrollBar::SetOrientation(int newOrientation, bool redraw) {
    orientation = newOrientation;
    LayoutChildren(false);
    const bool horizontal = orientation == 1;
    if (slider)
        slider->SetOrientation(horizontal ? 1 : 0, false);
    if (forwardButton)
        forwardButton->SetArrow(horizontal ? 2 : 3);
    if (backButton)
        backButton->SetArrow(horizontal ? 0 : 1);
    if (redraw)
        RedrawNow(nullptr);
}

void CgdScrollBar::SetValue(double v, bool redraw) {
    if (slider)
        slider->SetValue(v, redraw);
}

double CgdScrollBar::GetValue() const {
    return slider ? slider->GetValue() : 0.0;
}

void CgdScrollBar::SetRange(double minimum, double maximum, bool redraw) {
    Enable(minimum < maximum);
    if (slider)
        slider->SetRange(minimum, maximum, false);
    if (redraw)
        RedrawNow(nullptr);
}

void CgdScrollBar::GetRange(double& minimum, double& maximum) const {
    minimum = GetMin();
    maximum = GetMax();
}

double CgdScrollBar::GetMin() const {
    return slider ? slider->GetMin() : 0.0;
}

double CgdScrollBar::GetMax() const {
    return slider ? slider->GetMax() : 0.0;
}

void CgdScrollBar::SetLineStep(double step) {
    if (slider)
        slider->SetLineStep(step);
}

double CgdScrollBar::GetLineStep() const {
    return slider ? slider->GetLineStep() : 0.0;
}

void CgdScrollBar::SetPageSize(double size, bool redraw) {
    if (slider)
        slider->SetPageSize(size, false);
    if (redraw)
        RedrawNow(nullptr);
}

double CgdScrollBar::GetPageSize() const {
    return slider ? slider->GetPageSize() : 0.0;
}

void CgdScrollBar::SetTrackNotify(bool on) {
    if (slider)
        slider->SetTrackNotify(on);
}

bool CgdScrollBar::GetTrackNotify() const {
    return slider ? slider->GetTrackNotify() : true;
}

void CgdScrollBar::BindData(int dataId) {
    if (slider)
        slider->BindData(dataId, -1);
}

void CgdScrollBar::LayoutChildren(bool redraw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look || !GetWnd())
        return;
    CqvRect content;
    CbnWnd::GetClientRect(content);
    CqvRect back, forward, track;
    look->GetScrollBarRects(back, forward, track, content, orientation == 1 ? 1 : 0, HasStyle(kSmall));
    if (backButton)
        backButton->SetRect(back, false);
    if (forwardButton)
        forwardButton->SetRect(forward, false);
    if (slider)
        slider->SetRect(track, false);
    if (redraw)
        RedrawNow(nullptr);
}

void CgdScrollBar::UpdateLayout() {
    const int thickness = ClfLookAndFeelHandler::GetMetric(HasStyle(kSmall) ? 1 : 0);
    const CqvSize size = GetSize();
    if (orientation == 1)
        SetSize(size.width, thickness, true);
    else
        SetSize(thickness, size.height, true);
    LayoutChildren(true);
}

void CgdScrollBar::OnSized(int width, int height) {
    CgdWidget::OnSized(width, height);
    LayoutChildren(true);
}

void CgdScrollBar::Scroll(int code, double given) {
    if (!slider)
        return;
    SetValueAndNotify(code, slider->ValueOfCode(code, given));
}

void CgdScrollBar::SetValueAndNotify(int code, double v) {
    if (!slider)
        return;
    slider->SetValue(v, true);
    if (code == CgdSlider::kThumbPressed || code == CgdSlider::kThumbReleased)
        RedrawNow(nullptr);
    if (!slider->ShouldCommit(code))
        return;
    slider->SendToServer();
    double reported = slider->GetValue();
    if (parent)
        parent->OnChildEvent(id, code, 0, 0, &reported);
}

std::uint32_t CgdScrollBar::GetDrawState() const {
    std::uint32_t state = CgdWidget::GetDrawState();
    if (forwardButton && (forwardButton->GetDrawState() & CgdButton::kPressedLook))
        state |= kForwardPressed;
    if (backButton && (backButton->GetDrawState() & CgdButton::kPressedLook))
        state |= kBackPressed;
    return state;
}

void CgdScrollBar::OnChildEvent(int childId, int code, int, int, void*) {
    if (code == kEventDown) {
        if (childId == kForwardId)
            Scroll(CgdSlider::kLineForward, 0.0);
        else if (childId == kBackId)
            Scroll(CgdSlider::kLineBack, 0.0);
        if (parent)
            parent->SetFocus();
    } else if (code == kEventUp) {
        RedrawNow(nullptr);
    }
}

void CgdScrollBar::PaintContent(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look)
        return;
    CqvRect rect;
    GetClientRect(rect);
    ClientToLogicalRect(rect);
    look->DrawScrollBarBack(draw, rect, static_cast<int>(GetDrawState()), 0, 0, 0, 0, 0);
}
