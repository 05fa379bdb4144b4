/*
 * Ties a window to a tree of widgets and supplies what they share: creation and teardown,
 * scrolling, focus and tab order, data binding, background painting and pop-ups. A parent keeps
 * its children in a map by id and deletes those still there when it dies; a child deleted earlier
 * takes itself out. Events climb from child to parent through NotifyParent and OnChildEvent, while
 * refreshes run down through NotifyChange. Creation sets id and style before joining the parent,
 * and a size notice then leads to the scroll bars being built.
 */
#include "toolkit/widgets/CgdWidget.h"

#include "toolkit/controls/CbnToolTip.h"
#include "toolkit/widgets/Cgd2DWidget.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/widgets/CgdModalWidget.h"
#include "toolkit/widgets/CgdPopup.h"
#include "toolkit/widgets/CgdScrollBar.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/drawing/CqvBitmapData.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"

#include "image/model/CqvImage.h"
#include "kernel/data/CqvDataControl.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfWnd.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kWmClose = 0x0010;
constexpr std::uint32_t kWsDisabled = 0x08000000u;

// Logical keys.
constexpr int kKeyTab = 4;
constexpr int kKeyEnter = 10;
constexpr int kKeyEscape = 12;
constexpr int kKeyExecute = 23;

} // namespace

CgdWidget::CgdWidget() = default;

CgdWidget::~CgdWidget() {
    Detach();
    if (parent)
        parent->RemoveChild(this);
    // With no parent left, notices sent during the rest of the teardown, such as the one from
    // ClosePopup, go nowhere.
    parent = nullptr;
    // Each child's destructor takes it out of the map.
    while (children && !children->empty()) {
        CgdWidget* child = children->begin()->second;
        child->DestroyWidget();
        const std::size_t before = children->size();
        delete child;
        // A child that did not take itself out is erased by hand, or the loop would meet the same
        // deleted entry again.
        if (children->size() == before)
            children->erase(children->begin());
    }
    // The bars were children too and are gone by now, so the pointers are just cleared.
    scrollBars[0] = scrollBars[1] = nullptr;
    ClosePopup();
    toolTip.reset();
    DestroyWindow();
}

// Gives null for a null window and for one whose target is not a widget.
CgdWidget* CgdWidget::FromWnd(CpfWnd* wnd) {
    return wnd ? dynamic_cast<CgdWidget*>(wnd->GetTarget()) : nullptr;
}

bool CgdWidget::HasFrame() const {
    return (style & kFrameMask) != 0;
}

int CgdWidget::GetFrameWidth() const {
    if (!HasFrame())
        return 0;
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    return look ? look->GetFrameWidth(GetFrameStyle()) : 0;
}

// Positions are given relative to the area inside the parent's frame, so they are shifted by its
// width.
int CgdWidget::GetPlacementOffset() const {
    return parent ? parent->GetFrameWidth() : 0;
}

int CgdWidget::DrawFrame(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!HasFrame() || !look)
        return 0;
    CqvRect client;
    CbnWnd::GetClientRect(client);
    // Painting runs in logical coordinates, so the frame starts at the scroll position to stay on
    // the window's visible edge.
    return look->DrawFrame(draw, scrollPosition.x, scrollPosition.y, client.Width(), client.Height(),
                           static_cast<int>(GetDrawState()));
}

bool CgdWidget::HasScrollBar(int axis) const {
    return GetScrollBar(axis) != nullptr;
}

CgdScrollBar* CgdWidget::GetScrollBar(int axis) const {
    return axis == kVertical || axis == kHorizontal ? scrollBars[axis] : nullptr;
}

// The thickness set aside for a scroll bar, or 0 if neither scroll style is set. It does not tell
// whether a bar exists now.
int CgdWidget::GetFrameDecoration() const {
    if (!(style & (kHorzScroll | kVertScroll)))
        return 0;
    return ClfLookAndFeelHandler::GetMetric((style & kSmallBars) ? 1 : 0);
}

// Shrinks the client area by the frame on both sides and by the bars that exist. A client of 200
// by 100 with a frame of 2 and a vertical bar of 16 gives 180 by 96. The left and top stay
// unshifted, so callers add the frame width themselves.
void CgdWidget::GetViewportRect(CqvRect& rect) const {
    CbnWnd::GetClientRect(rect);
    const int f = GetFrameWidth();
    rect.right -= 2 * f;
    rect.bottom -= 2 * f;
    const int t = GetFrameDecoration();
    if (scrollBars[kHorizontal])
        rect.bottom -= t;
    if (scrollBars[kVertical])
        rect.right -= t;
}

int CgdWidget::GetScrollRange(int axis) const {
    if (axis != kVertical && axis != kHorizontal)
        return 0;
    CqvRect view;
    GetViewportRect(view);
    const int size = axis == kVertical ? view.Height() : view.Width();
    // The furthest scroll position: an extent of 500 in a view of 96 gives 404, and content that
    // fits gives 0.
    return std::max(0, GetExtent(axis) - size);
}

void CgdWidget::MoveChildren(int dx, int dy) {
    if (!children || (dx == 0 && dy == 0))
        return;
    for (const auto& [childId, child] : *children) {
        // Scroll bars stay pinned to the edge while the other children move with the content.
        if (child->IsScrollBar() || !child->GetWnd())
            continue;
        const RECT r = child->GetWnd()->GetRect();
        child->MoveTo(r.left + dx, r.top + dy, false);
    }
}

int CgdWidget::SetScrollPos(int axis, int position, bool redraw) {
    const int moved = CbnWnd::SetScrollPos(axis, position, false);
    if (axis == kVertical)
        MoveChildren(0, moved);
    else if (axis == kHorizontal)
        MoveChildren(moved, 0);
    // The bar shows the position actually reached, which need not be the one asked for.
    if (CgdScrollBar* bar = GetScrollBar(axis))
        bar->SetValue(axis == kVertical ? scrollPosition.y : scrollPosition.x, false);
    if (redraw)
        RedrawNow(nullptr);
    return moved;
}

// Sets both axes before moving anything, so a diagonal scroll shifts the children and the window
// contents once. Bars on an axis that did not move are left alone.
CqvPoint CgdWidget::ScrollToPoint(CqvPoint point) {
    const int dx = CbnWnd::SetScrollPos(kHorizontal, point.x, false);
    const int dy = CbnWnd::SetScrollPos(kVertical, point.y, false);
    MoveChildren(dx, dy);
    ScrollWindowBy(CqvPoint(dx, dy));
    if (dx != 0 && scrollBars[kHorizontal])
        scrollBars[kHorizontal]->SetValue(scrollPosition.x, true);
    if (dy != 0 && scrollBars[kVertical])
        scrollBars[kVertical]->SetValue(scrollPosition.y, true);
    return CqvPoint(dx, dy);
}

// Just the second call redraws, so both axes appear in one step.
void CgdWidget::SetScrollPosition(CqvPoint point) {
    SetScrollPos(kHorizontal, point.x, false);
    SetScrollPos(kVertical, point.y, true);
}

void CgdWidget::SetExtent(int width, int height) {
    extent = CqvSize(width, height);
    // Without a window the extent is merely kept; the size notice sent at creation leads to the
    // bars later.
    if (!GetWnd())
        return;
    UpdateScrollBars();
    // The present position is set again because the new extent may have changed the scroll range.
    SetScrollPos(kHorizontal, scrollPosition.x, false);
    SetScrollPos(kVertical, scrollPosition.y, false);
}

bool CgdWidget::CreateWidget(std::uint32_t newStyle, CbnWnd* parentWnd, const CqvString& newName,
                             const CqvRect& rect, int newId) {
    if (GetWnd())
        return false;
    return CreateWidgetIn(newStyle, parentWnd ? parentWnd->GetWnd() : nullptr, newName, rect, newId);
}

// Joins the parent first and makes the window second. The id and style must be final before
// AddChild, which files the child under its id and reads kChild for the tab order. A small parent
// makes its children small. If the window fails, the widget stays in the parent's map until it is
// deleted.
bool CgdWidget::CreateWidgetIn(std::uint32_t newStyle, CpfWnd* parentWindow, const CqvString& newName,
                               const CqvRect& rect, int newId) {
    if (GetWnd())
        return false;
    parent = FromWnd(parentWindow);
    name = newName;
    style |= newStyle;
    id = newId;
    if (parent) {
        if (parent->HasStyle(kSmall))
            style |= kSmall;
        parent->AddChild(this);
    }
    std::uint32_t windowStyle = 0;
    // Hidden wins over visible, and the window becomes a child window even without kChild.
    if (style & kHidden) {
        style &= ~kVisible;
        windowStyle |= WS_CHILD;
    } else if (style & kChild) {
        windowStyle |= WS_CHILD;
    }
    if (style & kVisible)
        windowStyle |= WS_VISIBLE;
    if (style & kDisabled)
        windowStyle |= kWsDisabled;
    const int offset = GetPlacementOffset();
    const CqvRect placed(rect.left + offset, rect.top + offset, rect.right + offset, rect.bottom + offset);
    if (!CbnWnd::Create(parentWindow, id, windowStyle, placed))
        return false;
    GetWnd()->SetStyle(windowStyle);
    GetWnd()->Show((style & kVisible) != 0);
    GetWnd()->Enable((style & kDisabled) == 0);
    // The window layer's first size notice.
    GetWnd()->SendMessage(WM_SIZE, SIZE_RESTORED, pfMakePointParam(placed.Width(), placed.Height()));
    return true;
}

bool CgdWidget::Create(CbnWnd* parentWnd, const CqvString& newName, const CqvRect& rect, int newId) {
    return CreateWidget(kChild | kVisible, parentWnd, newName, rect, newId);
}

bool CgdWidget::Create(CbnWnd* parentWnd, const CqvRect& rect, int newId) {
    return Create(parentWnd, CqvString(), rect, newId);
}

bool CgdWidget::Create(CbnWnd* parentWnd, const CqvString& newName, int newId) {
    return Create(parentWnd, newName, CqvRect(), newId);
}

bool CgdWidget::Create(CbnWnd* parentWnd, int newId) {
    return Create(parentWnd, CqvString(), CqvRect(), newId);
}

bool CgdWidget::CreateFromDialogItem(int itemId, CpfWnd* dialog) {
    CpfWnd* item = dialog ? dialog->GetChild(itemId) : nullptr;
    if (!item || GetWnd())
        return false;
    // The rectangle is read now because the item's window may be destroyed below. The new widget
    // takes over its place, size and id.
    const RECT screen = item->GetWindowRect();
    POINT topLeft{screen.left, screen.top};
    dialog->ScreenToClient(topLeft);
    // The record belongs to whoever made it: a framework window is destroyed,
    // a plain one is hidden and gives up its id so the widget alone answers it.
    if (CgdWidget* widget = FromWnd(item)) {
        widget->DestroyWidget();
    } else if (auto* framework = dynamic_cast<CbnWnd*>(item->GetTarget())) {
        framework->DestroyWindow();
    } else {
        item->Show(false);
        item->SetId(-1);
    }
    const int offset = GetPlacementOffset();
    const CqvRect rect(topLeft.x + offset, topLeft.y + offset,
                       topLeft.x + offset + (screen.right - screen.left),
                       topLeft.y + offset + (screen.bottom - screen.top));
    return CreateWidgetIn(kChild | kVisible, dialog, CqvString(), rect, itemId);
}

bool CgdWidget::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == kWmClose) {
        // The closing is dealt with here in full and the base does not see the message. The widget
        // object must outlive both hooks; DestroyWidget removes the windows, not the object.
        OnBeforeClose();
        DestroyWidget();
        OnAfterClose();
        return true;
    }
    return Cbn2DWnd::WindowProc(message, wParam, lParam, result);
}

void CgdWidget::DestroyWidget() {
    if (!GetWnd())
        return;
    // Children lose their windows before the parent but stay in the map as objects. The loop walks
    // the live map, so nothing called from it may add or remove children.
    if (children)
        for (const auto& [childId, child] : *children)
            child->DestroyWidget();
    ClosePopup();
    DestroyWindow();
}

std::uint32_t CgdWidget::ModifyStyle(std::uint32_t clear, std::uint32_t set) {
    // A bit given in both masks ends up set. An existing window is not told of the change.
    style = set | (style & ~clear);
    return style;
}

// Collects the bits that the look reads when drawing. kOwnEnabled looks at this window alone,
// while kEnabledInHierarchy also needs the windows above it to be enabled.
std::uint32_t CgdWidget::GetDrawState() const {
    std::uint32_t state = 0;
    if (HasFocus())
        state |= kFocused;
    if (IsEnabledInHierarchy())
        state |= kEnabledInHierarchy;
    if (GetWnd() && GetWnd()->IsVisible())
        state |= kShown;
    if (GetWnd() && GetWnd()->IsEnabled())
        state |= kOwnEnabled;
    if (IsMouseInside())
        state |= kMouseInside;
    state |= static_cast<std::uint32_t>(GetFrameStyle());
    if (style & kSmall)
        state |= 0x800000u;
    if (style & kLookBit)
        state |= 0x1000000u;
    return state;
}

void CgdWidget::NotifyParent(int code, int x, int y, void* data) {
    if (parent)
        parent->OnChildEvent(id, code, x, y, data);
}

// Reacts to the two scroll bars and ignores other children. Both bars are read whichever one
// reported, so the untouched axis keeps its position; an axis without a bar counts as 0. Bar
// values are real numbers and are rounded, 12.6 to 13.
void CgdWidget::OnChildEvent(int childId, int, int, int, void*) {
    if (childId != kHorzScrollBarId && childId != kVertScrollBarId)
        return;
    const auto at = [this](int axis) {
        return scrollBars[axis] ? static_cast<int>(std::lround(scrollBars[axis]->GetValue())) : 0;
    };
    const int x = at(kHorizontal);
    const int y = at(kVertical);
    ScrollTo(CqvPoint(x, y));
}

void CgdWidget::ApplyFont(Cqv2DDraw* draw) {
    if (draw)
        draw->SetFontSize((style & kSmall) ? 2 : 0);
}

// With onlyIfVisible an invisible widget stops the walk, so its children are not reached either.
void CgdWidget::NotifyChange(std::uint32_t mask, bool recursive, bool onlyIfVisible) {
    if (onlyIfVisible && !IsVisible())
        return;
    if (CqvWidgetServer* server = GetServer()) {
        for (std::int32_t group : GetGroups())
            server->RefreshGroup(group, mask);
        // A single refresh is for a widget with a data id that belongs to no group, which is what
        // -1 means.
        if (GetDataId() >= 0 && GetGroup() == -1)
            server->RefreshWidget(this, mask);
    }
    if (recursive && children) {
        // A refresh may add or remove children; walk a copy.
        const std::map<std::int32_t, CgdWidget*> copy = *children;
        for (const auto& [childId, child] : copy)
            child->NotifyChange(mask, recursive, onlyIfVisible);
    }
}

void CgdWidget::BindData(std::int32_t dataId, std::int32_t parameter) {
    BindDataIds(dataId, -1, parameter);
}

// Without a server nothing is bound. The widget's id goes into the registration, so it must be set
// before binding.
void CgdWidget::BindDataIds(std::int32_t dataId, std::int32_t secondDataId, std::int32_t parameter) {
    CqvWidgetServer* server = GetServer();
    if (!server)
        return;
    const std::int32_t group = GetOpenGroup();
    // Dropping the old registration first makes a second binding replace the first.
    if (server->IsRegistered(this))
        server->UnregisterWidget(this);
    server->Register(this, id, dataId, group, secondDataId, parameter);
    if (group != -1)
        server->SetGroupCommitFlag(group, GetOpenGroupCommitFlag());
}

// A widget without a context of its own, -1, takes that of its nearest ancestor with one.
std::int32_t CgdWidget::GetContext() const {
    const std::int32_t own = CqvWidget::GetContext();
    if (own == -1 && parent)
        return parent->GetContext();
    return own;
}

bool CgdWidget::IsVisible() {
    return GetWnd() && GetWnd()->IsVisible();
}

bool CgdWidget::IsEnabled() {
    return GetWnd() && GetWnd()->IsEnabled();
}

void CgdWidget::Refresh(std::uint32_t mask) {
    const CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    // Two base classes offer a Refresh; the id of the current control decides which one runs.
    if (IsCommandData(control->GetId()) || Handles(control->GetId()))
        CbnMultidataCommander::Refresh(mask);
    else
        CqvWidget::Refresh(mask);
}

void CgdWidget::Enable(bool on) {
    // Skipping an unchanged state avoids a needless repaint.
    if (!GetWnd() || GetWnd()->IsEnabled() == on)
        return;
    GetWnd()->Enable(on);
    Invalidate();
}

void CgdWidget::ShowWidget(bool on) {
    if (GetWnd())
        GetWnd()->SendMessage(WM_SHOWWINDOW, on ? 1 : 0, 0);
}

bool CgdWidget::IsEnabledInHierarchy() const {
    if (!GetWnd())
        return false;
    // Climbs through the windows, not the widgets, so a disabled plain window further up counts as
    // well.
    for (CpfWnd* w = GetWnd(); w; w = w->GetParent())
        if (!w->IsEnabled())
            return false;
    return true;
}

bool CgdWidget::HasFocus() const {
    return GetWnd() && CpfWnd::GetFocus() == GetWnd();
}

void CgdWidget::OnGotFocus(CqvPane*) {
    Invalidate();
}

void CgdWidget::OnLostFocus(CqvPane* next) {
    // The cast gives null when the focus goes nowhere or to a pane that is not a widget.
    CommitGroupOnFocusLoss(dynamic_cast<CqvWidget*>(next));
    Invalidate();
}

void CgdWidget::OnMouseEnter(CqvPoint point) {
    if (reportsHover)
        NotifyParent(kEventEnter, point.x, point.y);
}

void CgdWidget::OnMouseLeave() {
    if (reportsHover)
        NotifyParent(kEventLeave);
}

CgdWidget* CgdWidget::GetRootWidget() {
    CgdWidget* w = this;
    while (w->parent)
        w = w->parent;
    return w;
}

CgdWidget* CgdWidget::FindChild(int childId) const {
    if (!children)
        return nullptr;
    const auto it = children->find(childId);
    return it == children->end() ? nullptr : it->second;
}

// Changes the style bit of the direct children without a new layout or redraw. Bars are left out,
// as kSmallBars governs their size.
void CgdWidget::SetChildrenSmall(bool on) {
    if (!children)
        return;
    for (const auto& [childId, child] : *children)
        if (!child->IsScrollBar())
            child->ModifyStyle(on ? 0 : kSmall, on ? kSmall : 0);
}

bool CgdWidget::AddChild(CgdWidget* child) {
    if (!children)
        children = std::make_unique<std::map<std::int32_t, CgdWidget*>>();
    // A null child or an id already taken is refused and the earlier holder stays.
    if (!child || children->count(child->id))
        return false;
    (*children)[child->id] = child;
    // The tab order follows the order of adding, whereas the map is sorted by id.
    if (child->HasStyle(kChild)) {
        if (!tabOrder)
            tabOrder = std::make_unique<std::vector<std::int32_t>>();
        tabOrder->push_back(child->id);
    }
    return true;
}

bool CgdWidget::RemoveChild(CgdWidget* child) {
    if (!children || !child)
        return false;
    const auto it = children->find(child->id);
    // The pointer is compared too: a widget refused for a duplicate id must not throw out the
    // child that really holds it.
    if (it == children->end() || it->second != child)
        return false;
    children->erase(it);
    if (tabOrder)
        tabOrder->erase(std::remove(tabOrder->begin(), tabOrder->end(), child->id), tabOrder->end());
    // A scroll bar that leaves the map must not stay reachable through its own pointer.
    for (CgdScrollBar*& bar : scrollBars)
        if (bar == child)
            bar = nullptr;
    return true;
}

// Siblings are neighbours by id, not by creation or tab order, and scroll bars count among them.
CgdWidget* CgdWidget::GetPreviousSibling() const {
    if (!parent || !parent->children)
        return nullptr;
    const auto it = parent->children->find(id);
    if (it == parent->children->end() || it == parent->children->begin())
        return nullptr;
    return std::prev(it)->second;
}

CgdWidget* CgdWidget::GetNextSibling() const {
    if (!parent || !parent->children)
        return nullptr;
    auto it = parent->children->find(id);
    // The test against the end comes before the step, since an end iterator must not be advanced.
    if (it == parent->children->end() || ++it == parent->children->end())
        return nullptr;
    return it->second;
}

namespace {

// Walks the tab order as a ring and returns the first child that can take the focus. Back at the
// start it returns the widget itself, so null means there is no parent or list, or the widget is
// not in it.
CgdWidget* WalkTabOrder(CgdWidget* self, CgdWidget* parent, const std::vector<std::int32_t>* order,
                        int step) {
    if (!parent || !order)
        return nullptr;
    const auto at = std::find(order->begin(), order->end(), self->GetId());
    if (at == order->end())
        return nullptr;
    const int n = static_cast<int>(order->size());
    int i = static_cast<int>(at - order->begin());
    for (;;) {
        // Adding n keeps the index from going negative: with three entries, one step back from 0
        // is (0 - 1 + 3) % 3 = 2.
        i = (i + step + n) % n;
        CgdWidget* candidate = parent->FindChild((*order)[static_cast<std::size_t>(i)]);
        if (candidate == self)
            return self;
        if (candidate && candidate->IsTabStop() && candidate->TakesFocusOnClick() && candidate->IsVisible() &&
            candidate->IsEnabledInHierarchy())
            return candidate;
    }
}

} // namespace

CgdWidget* CgdWidget::GetNextTabStop() {
    return WalkTabOrder(this, parent, parent ? parent->GetTabOrder() : nullptr, 1);
}

CgdWidget* CgdWidget::GetPreviousTabStop() {
    return WalkTabOrder(this, parent, parent ? parent->GetTabOrder() : nullptr, -1);
}

// Forgets the loaded picture and the failed attempt, so the new id is loaded at the next
// background paint. An id of -1 means no bitmap.
void CgdWidget::SetBackgroundBitmap(int resourceId) {
    backgroundBitmapId = resourceId;
    backgroundBitmap.reset();
    backgroundTried = false;
}

void CgdWidget::SetWindowRegion(const CqvRegion& shape) {
    region = shape;
    // Without a window the shape is only stored.
    if (!GetWnd())
        return;
    CpfQtBackend::GetInstance().SetWindowMask(GetWnd(), region.GetHandle());
    RedrawNow(nullptr);
}

void CgdWidget::SetLayout(CgdLayout* newLayout) {
    // The widget takes ownership and deletes the layout it had; null leaves it without one.
    layout.reset(newLayout);
    if (layout)
        layout->SetOwner(this);
}

CqvSize CgdWidget::GetSize() const {
    CqvRect client;
    CbnWnd::GetClientRect(client);
    return CqvSize(client.Width(), client.Height());
}

void CgdWidget::SetSize(int width, int height, bool redraw) {
    if (!GetWnd())
        return;
    if (redraw)
        Invalidate();
    // Place needs a full rectangle, so the present corner is passed on unchanged.
    const RECT r = GetWnd()->GetRect();
    Place(r.left, r.top, width, height, redraw);
}

CqvSize CgdWidget::GetPreferredSize() {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look || !GetWnd())
        return CqvSize(0, 0);
    Cqv2DDraw* draw = BeginDirectDraw();
    if (!draw)
        return CqvSize(0, 0);
    // The font is set before measuring because the text size depends on it. The drawing begun
    // above must be ended on this path.
    ApplyFont(draw);
    const CqvSize size = look->GetTextSize(draw, name);
    EndDirectDraw();
    return size;
}

// Decides which bars are needed, creates or deletes them to match, then places them around the
// viewport. A bar takes room from the other axis, so the tests depend on each other and their
// order matters.
void CgdWidget::UpdateScrollBars() {
    if (!GetWnd())
        return;
    CqvRect view;
    CbnWnd::GetClientRect(view);
    const int f = GetFrameWidth();
    int width = view.Width() - 2 * f;
    int height = view.Height() - 2 * f;
    const int t = GetFrameDecoration();
    bool needHorizontal = false, needVertical = false;
    if ((style & kHorzScroll) && width < GetExtent(kHorizontal)) {
        needHorizontal = true;
        height -= t;
    }
    if ((style & kVertScroll) && height < GetExtent(kVertical)) {
        needVertical = true;
        width -= t;
    }
    // The vertical bar can make the view too narrow after all.
    if ((style & kHorzScroll) && needVertical && !needHorizontal && width < GetExtent(kHorizontal)) {
        needHorizontal = true;
        height -= t;
    }
    // Ordered by axis index, like scrollBars.
    const bool needed[2] = {needVertical, needHorizontal};
    for (int axis : {kHorizontal, kVertical}) {
        CgdScrollBar*& bar = scrollBars[axis];
        if (needed[axis] && !bar) {
            auto* made = new CgdScrollBar;
            if (style & kSmallBars)
                made->ModifyStyle(0, kSmall);
            made->Create(this, CqvString(u"ScrollBar"), CqvRect(),
                         axis == kHorizontal ? kHorzScrollBarId : kVertScrollBarId);
            // AddChild refuses an id that another child already uses; such a bar would not belong
            // to the map, so it is dropped.
            if (FindChild(made->GetId()) != made) {
                delete made;
                continue;
            }
            bar = made;
            if (axis == kVertical)
                bar->SetOrientation(0, false);
        } else if (!needed[axis] && bar) {
            CgdScrollBar* gone = bar;
            // Cleared before the deletion, so the viewport no longer sets room aside for this bar.
            bar = nullptr;
            gone->DestroyWidget();
            delete gone;
        }
    }
    CqvRect viewport;
    // Read after the bars have been made or removed, because it subtracts the ones that exist.
    GetViewportRect(viewport);
    if (CgdScrollBar* bar = scrollBars[kHorizontal]) {
        // The viewport's corner leaves out the frame offset, so f is added here.
        bar->MoveTo(viewport.left + f, viewport.top + viewport.Height() + f, false);
        bar->SetRange(0, GetScrollRange(kHorizontal), false);
        // A page is the visible length, so paging moves the content by one view.
        bar->SetPageSize(viewport.Width(), false);
        bar->SetSize(viewport.Width(), t, false);
    }
    if (CgdScrollBar* bar = scrollBars[kVertical]) {
        bar->MoveTo(viewport.left + viewport.Width() + f, viewport.top + f, false);
        bar->SetRange(0, GetScrollRange(kVertical), false);
        bar->SetPageSize(viewport.Height(), false);
        bar->SetSize(t, viewport.Height(), false);
    }
}

void CgdWidget::UpdateChildLayouts() {
    if (!children)
        return;
    for (const auto& [childId, child] : *children)
        if (!child->IsScrollBar())
            child->UpdateLayout();
}

void CgdWidget::OnAttached() {}

void CgdWidget::OnCreated() {
    if (!(style & kToolTip) || toolTip)
        return;
    toolTip = std::make_unique<CbnToolTip>();
    toolTip->Create(this);
}

void CgdWidget::OnPaintPrepare() {
    CqvColor face(192, 192, 192);
    ClfLookAndFeelHandler::GetSysColor(12, face);
    GetDraw()->SetBackColor(face);
}

void CgdWidget::PaintBackground(const CqvRect& rect) {
    // The bitmap of the nearest widget upwards that has one.
    CgdWidget* owner = nullptr;
    for (CgdWidget* w = this; w; w = w->parent) {
        // A 2-D view shows its own content: the search ends there.
        if (dynamic_cast<Cgd2DWidget*>(w))
            break;
        if (w->backgroundBitmapId != -1) {
            if (!w->backgroundTried) {
                // Set before loading, so a bitmap that fails is not tried again at each paint; the
                // search then goes on to the parent.
                w->backgroundTried = true;
                auto bitmap = std::make_unique<CqvBitmap>(w->backgroundBitmapId, false);
                if (bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0) {
                    bitmap->MakeImage();
                    if (bitmap->GetData() && bitmap->GetData()->image)
                        w->backgroundBitmap = std::move(bitmap);
                }
            }
            if (w->backgroundBitmap) {
                owner = w;
                break;
            }
        }
    }
    if (!owner) {
        Cbn2DArea::PaintBackground(rect);
        return;
    }
    const CqvImage& image = *owner->backgroundBitmap->GetData()->image;
    const int w = owner->backgroundBitmap->GetWidth();
    const int h = owner->backgroundBitmap->GetHeight();
    CqvPoint offset = owner->scrollPosition;
    // A borrowed bitmap is shifted by the distance between the two widgets on the screen, so its
    // pattern runs on across the child without a seam.
    if (owner != this) {
        CqvPoint mine(0, 0), theirs(0, 0);
        ClientToScreen(mine);
        owner->ClientToScreen(theirs);
        offset.x += mine.x - theirs.x;
        offset.y += mine.y - theirs.y;
    }
    // Starts the tiling at or before the left edge: an offset of 70 with tiles 32 wide gives -6,
    // so the first tile shows from its sixth pixel on.
    const int x0 = -(offset.x % w);
    const int y0 = -(offset.y % h);
    for (int y = y0; y < rect.Height(); y += h)
        for (int x = x0; x < rect.Width(); x += w)
            GetDraw()->BlitImage(rect.left + x, rect.top + y, w, h, 0, 0, w, h, image, 0);
}

CqvRegion CgdWidget::GetPaintRegion(const CqvRect& rect) {
    CqvRegion result(rect, 0);
    // Without kClipChildren the full rectangle is painted, children or not. With it, the areas of
    // visible children are cut out, so the parent does not paint over them.
    if ((style & kClipChildren) && children) {
        for (const auto& [childId, child] : *children) {
            // A child shown in a pop-up window of its own (a drop-down's
            // list) covers nothing here.
            if (!child->GetWnd() || !child->GetWnd()->IsVisible() || child->GetWnd()->GetParent() != GetWnd())
                continue;
            const RECT r = child->GetWnd()->GetRect();
            // Children sit in window pixels; the paint runs in logical ones.
            result =
                result.Subtract(CqvRegion(CqvRect(r.left + scrollPosition.x, r.top + scrollPosition.y,
                                                  r.right + scrollPosition.x, r.bottom + scrollPosition.y),
                                          0));
        }
    }
    return result;
}

void CgdWidget::OnSized(int, int) {
    // A new size can make bars appear or vanish, so they are settled before the position is set
    // again.
    if (style & (kHorzScroll | kVertScroll | kSmallBars)) {
        UpdateScrollBars();
        SetScrollPos(kHorizontal, scrollPosition.x, false);
        SetScrollPos(kVertical, scrollPosition.y, false);
    }
}

void CgdWidget::OnShow(bool shown) {
    // Refreshes the whole subtree with the visibility test off, so hidden children are brought up
    // to date as well.
    if (shown)
        NotifyChange(0xffff, true, false);
}

std::int32_t CgdWidget::GetCursor(const CqvToolEvent& event) {
    const std::uint32_t held = CqvToolEvent::kAlt | CqvToolEvent::kLeft;
    // The comparison asks for Alt and the left button together, the same pair that lets
    // OnMouseDrag scroll. Otherwise -1 is returned.
    if ((event.GetFlags() & held) == held && (scrollPosition.x != 0 || scrollPosition.y != 0))
        return 10001;
    return -1;
}

void CgdWidget::OnMouseDrag(const CqvToolEvent& event) {
    const std::uint32_t held = CqvToolEvent::kAlt | CqvToolEvent::kLeft;
    if ((event.GetFlags() & held) == held)
        ScrollBy(event.GetMoveDelta());
}

// Offers the key to tab travel, then to the modal root's default or cancel button, and passes it
// to OnKeyDown if none of them used it.
void CgdWidget::OnRawKeyDown(const CqvToolEvent& event) {
    if (event.IsLogicalKey(kKeyTab)) {
        const bool back = (event.GetFlags() & CqvToolEvent::kShift) != 0;
        if (CgdWidget* target = back ? GetPreviousTabStop() : GetNextTabStop()) {
            target->SetFocus();
            // An edit reached by Tab has its whole text selected.
            target->SelectAllText();
            return;
        }
    }
    if (event.IsLogicalKey(kKeyEnter) || event.IsLogicalKey(kKeyExecute)) {
        // A button keeps Enter for itself instead of setting off the default button.
        if (!dynamic_cast<CgdButton*>(this))
            if (auto* modal = dynamic_cast<CgdModalWidget*>(GetRootWidget()))
                if (modal->RunDefaultButton())
                    return;
    }
    if (event.IsLogicalKey(kKeyEscape)) {
        if (auto* modal = dynamic_cast<CgdModalWidget*>(GetRootWidget()))
            if (modal->RunCancelButton())
                return;
    }
    OnKeyDown(event);
}

// Holding Tab keeps moving the focus. Enter and Escape go to OnKeyRepeat instead, so a held key
// does not run a modal button again from here.
void CgdWidget::OnRawKeyRepeat(const CqvToolEvent& event) {
    if (event.IsLogicalKey(kKeyTab))
        OnRawKeyDown(event);
    else
        OnKeyRepeat(event);
}

void CgdWidget::ClosePopup() {
    if (!popup)
        return;
    CgdPopup* closing = popup;
    // Cleared before closing, so a nested ClosePopup returns at once. The hook and the parent hear
    // of it after the pop-up has been deleted.
    popup = nullptr;
    closing->Close();
    delete closing;
    OnPopupClosed();
    NotifyParent(kEventPopupClosed);
}

bool CgdWidget::OpenPopup(CgdWidget* owner, int placement, bool layoutFirst) {
    ClosePopup();
    popup = new CgdPopup;
    popup->SetPlacement(placement);
    popup->SetLayoutFirst(layoutFirst);
    // The member is already set, so the hook and the parent can fill the pop-up before it is
    // shown. They must not close it, as Show is called on it next.
    OnPopupOpening();
    NotifyParent(kEventPopupOpening);
    if (popup->Show(this, owner))
        return true;
    // No window: nothing is left open.
    delete popup;
    popup = nullptr;
    return false;
}

bool CgdWidget::RunPopupFromButton(CgdWidget* button, CgdWidget* widget, CgdWidget* owner, int placement,
                                   bool layoutFirst) {
    if (!button || !widget)
        return false;
    // The flag covers the opening and the release message below, so code running meanwhile can
    // tell that this button started the pop-up.
    button->popupRunning = true;
    bool opened = false;
    if (!widget->HasPopup())
        opened = widget->OpenPopup(owner ? owner : button, placement, layoutFirst);
    // The button is sent a release once a pop-up is open, so it does not stay pressed. This also
    // happens if the pop-up was open before, although the result is then false.
    if (widget->HasPopup() && button->GetWnd())
        button->GetWnd()->SendMessage(WM_LBUTTONUP, 0, 0);
    button->popupRunning = false;
    return opened;
}
