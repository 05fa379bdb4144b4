/*
 * Adds two child buttons to a grip and turns their clicks into the divider's own events for the
 * parent. OnCreated makes the buttons and gives them pictures, OnSized places them, and
 * PaintContent draws the grip in the space they leave. Either button pointer may be null, before
 * creation or after a failed one, so the code that uses them checks first. Orientation 1 selects
 * the horizontal arrangement; other values get the vertical one.
 */
#include "toolkit/widgets/CgdDivider.h"

#include "toolkit/widgets/CgdBitmapButton.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"

#include <algorithm>

namespace {

// Each picture is a strip of four 7 x 7 cells: normal, disabled, hot, pressed.
constexpr int kCellWidth = 7;
// Passed along with each cell as the picture's transparent colour.
const CqvColor kTransparent(255, 0, 255);

void GiveStrip(CgdBitmapButton* button, int resourceId) {
    if (!button)
        return;
    // The index counts cells, not pixels: cell 2, the hot picture, begins 14 pixels into the
    // strip.
    const auto cell = [resourceId](int index) {
        return CqvBitmapInfo(resourceId, kTransparent, kCellWidth, index);
    };
    button->SetBitmaps(cell(0), cell(1), cell(2), cell(3));
}

void DeleteButton(CgdBitmapButton*& button) {
    if (CgdBitmapButton* gone = button) {
        // The member is cleared before the window goes, so anything that runs during DestroyWidget
        // finds null rather than a half-destroyed button.
        button = nullptr;
        gone->DestroyWidget();
        delete gone;
    }
}

} // namespace

CgdDivider::CgdDivider() = default;

CgdDivider::~CgdDivider() {
    // The buttons go first, while the divider is still attached as their parent.
    DeleteButton(firstButton);
    DeleteButton(secondButton);
    Detach();
}

void CgdDivider::SetOrientation(int newOrientation, int) {
    orientation = newOrientation;
    if (orientation == 0)
        cursorId = 10028;
    else if (orientation == 1)
        cursorId = 10027;
    SetBitmaps();
    // The buttons stand along the new direction at once.
    if (GetWnd())
        PlaceButtons();
}

void CgdDivider::SetBitmaps() {
    const bool horizontal = orientation == 1;
    GiveStrip(firstButton, horizontal ? 10031 : 10033);
    GiveStrip(secondButton, horizontal ? 10032 : 10030);
}

// The flag is kept even when no buttons exist yet, because OnCreated reads it to create them
// visible or hidden. The repaint is needed since the grip lines start after visible buttons.
void CgdDivider::ShowButtons(bool on) {
    buttonsShown = on;
    for (CgdBitmapButton* button : {firstButton, secondButton})
        if (button)
            button->ShowWidget(on);
    if (GetWnd())
        Invalidate();
}

// Passes on clicks alone, translated to the divider's codes; presses, drags and other child events
// stop here.
void CgdDivider::OnChildEvent(int childId, int code, int x, int y, void* data) {
    if (code != kEventClick)
        return;
    if (firstButton && childId == firstButton->GetId())
        NotifyParent(kEventFirstButton, x, y, data);
    else if (secondButton && childId == secondButton->GetId())
        NotifyParent(kEventSecondButton, x, y, data);
}

void CgdDivider::OnCreated() {
    CgdGrip::OnCreated();
    const std::uint32_t shown = kChild | (buttonsShown ? kVisible : kHidden);
    // The ids follow the divider's own: with id 100 the buttons get 101 and 102, which
    // OnChildEvent compares through GetId. A button that already exists is kept.
    for (auto [button, childId] : {std::pair{&firstButton, id + 1}, std::pair{&secondButton, id + 2}}) {
        if (*button)
            continue;
        auto* made = new CgdBitmapButton;
        // Clicking a button leaves the keyboard focus where it is.
        made->SetFocusless(true);
        // On failure the object is deleted and the member stays null, so the divider works on with
        // one button or none. The empty rectangle is replaced by PlaceButtons.
        if (!made->CreateWidget(shown, this, CqvString(), CqvRect(), childId)) {
            delete made;
            continue;
        }
        *button = made;
    }
    SetBitmaps();
}

void CgdDivider::OnAttached() {
    CgdGrip::OnAttached();
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (look && !look->PrefersDirectPaint())
        for (CgdBitmapButton* button : {firstButton, secondButton})
            if (button)
                button->SetDoubleBuffered(false);
}

void CgdDivider::OnSized(int width, int height) {
    CgdGrip::OnSized(width, height);
    PlaceButtons();
}

// Each button is a square as wide as the bar is thick. A horizontal bar 7 high puts them at 0 to 7
// and 7 to 14 from the left; a vertical one stacks them the same way from the top.
void CgdDivider::PlaceButtons() {
    CqvRect content;
    GetClientRect(content);
    if (orientation == 1) {
        const int h = content.Height();
        if (firstButton)
            firstButton->SetWindowRect(CqvRect(0, content.top, h, content.bottom), true);
        if (secondButton)
            secondButton->SetWindowRect(CqvRect(h, content.top, 2 * h, content.bottom), true);
    } else {
        const int w = content.Width();
        if (firstButton)
            firstButton->SetWindowRect(CqvRect(content.left, 0, content.right, w), true);
        if (secondButton)
            secondButton->SetWindowRect(CqvRect(content.left, w, content.right, 2 * w), true);
    }
}

void CgdDivider::PaintContent(Cqv2DDraw* draw) {
    CqvRect rect = GetContentRect();
    const bool horizontal = orientation == 1;
    if (buttonsShown) {
        bool any = false;
        CqvRect both;
        for (CgdBitmapButton* button : {firstButton, secondButton}) {
            if (!button)
                continue;
            CqvRect r;
            button->GetRectInParent(r);
            // The first rectangle is taken as it is; merging it with the empty starting one could
            // stretch the result towards the origin.
            if (!any)
                both = r;
            else
                both.Set(std::min(both.left, r.left), std::min(both.top, r.top),
                         std::max(both.right, r.right), std::max(both.bottom, r.bottom));
            any = true;
        }
        if (any) {
            // Leaves a gap of 2 after the buttons: if they end at 14, the hot fill and the lines
            // start at 16.
            if (horizontal)
                rect.left = both.right + 2;
            else
                rect.top = both.bottom + 2;
        }
    }
    if (hotFeedback && IsHot())
        draw->FillSolidRect(rect, GetHotColor());
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (drawLines && look)
        look->DrawGrip(draw, rect.left, rect.top, rect.Width(), rect.Height(), horizontal ? 1 : 0);
}
