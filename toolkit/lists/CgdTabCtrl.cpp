/*
 * Keeps the tab buttons as child widgets in id order and flags the current tab and its two
 * neighbours for drawing. Adding, removing or restyling tabs and resizing the strip raise dirty
 * flags; measuring and placing wait until painting or GetCurrentTabRect calls LayoutIfNeeded.
 * Measuring fills sortedTabs, narrowest first, and shrinking and sizing work from that list, so it
 * must hold no button that is gone. SelectTab changes the current tab silently; the parent hears
 * of a change from OnChildEvent, which turns the tabs' key and mouse events into a selection.
 */
#include "toolkit/lists/CgdTabCtrl.h"

#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/lists/CgdTabCtrlButton.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvBitmapInfo.h"

#include <algorithm>

namespace {

// Logical keys the strip navigates with.
constexpr int kKeyEnd = 16;
constexpr int kKeyHome = 17;
constexpr int kKeyPad2 = 27;
constexpr int kKeyPad4 = 29;
constexpr int kKeyPad6 = 31;
constexpr int kKeyPad8 = 33;

// Wide enough that one row of tabs never wraps.
constexpr int kUnbounded = 1 << 28;

} // namespace

CgdTabCtrl::CgdTabCtrl() = default;

CgdTabCtrl::~CgdTabCtrl() {
    // The buttons go with the widget base; the sorted list must not outlive them.
    sortedTabs.reset();
    Detach();
}

std::vector<int> CgdTabCtrl::TabIds() const {
    std::vector<int> ids;
    if (!children)
        return ids;
    // Reserved children and children of another class are left out, so GetTabButton succeeds for
    // the ids returned here and callers use its result unchecked.
    for (const auto& [childId, child] : *children)
        if (!IsReserved(childId) && dynamic_cast<CgdTabCtrlButton*>(child))
            ids.push_back(childId);
    return ids;
}

CgdTabCtrlButton* CgdTabCtrl::GetTabButton(int tabId) const {
    return dynamic_cast<CgdTabCtrlButton*>(FindChild(tabId));
}

int CgdTabCtrl::AddTab(const CqvString& tabName, const CqvBitmapInfo* bitmap) {
    if (!GetWnd())
        return 0;
    // Every id handed out is a tab: the reserved ids and ids already taken are skipped.
    while (IsReserved(nextId) || FindChild(nextId))
        ++nextId;
    auto* tab = new CgdTabCtrlButton;
    // The side and the small style go in before Create, so that the tab picks the padding of its
    // style when it is created.
    tab->SetSide(side);
    if (HasStyle(kSmall))
        tab->ModifyStyle(0, kSmall);
    // A tab that did not end up as this control's child under the id is deleted. nextId has not
    // moved on, so the next call tries the same id.
    if (!tab->Create(this, tabName, CqvRect(), nextId) || FindChild(nextId) != tab) {
        delete tab;
        return 0;
    }
    if (bitmap)
        tab->SetImage(*bitmap);
    const int tabId = nextId++;
    // The first tab becomes current. A new id is higher than those handed out before, so the new
    // tab follows the current one just when nothing did: with tab 3 current and last, tab 4 gets
    // the flag.
    if (currentId == 0) {
        SelectTab(tabId);
    } else if (followingId == 0) {
        followingId = tabId;
        tab->SetFollowingFlag(true);
    }
    tabsAdded = true;
    Invalidate();
    return tabId;
}

void CgdTabCtrl::RemoveTab(int tabId) {
    CgdTabCtrlButton* tab = IsReserved(tabId) ? nullptr : GetTabButton(tabId);
    if (!tab)
        return;
    // The pointer must leave the list before the delete, since LayoutTabs and ShrinkTabs use what
    // the list points to.
    if (sortedTabs)
        sortedTabs->erase(std::remove(sortedTabs->begin(), sortedTabs->end(), tab), sortedTabs->end());
    CgdWidget::RemoveChild(tab);
    tab->DestroyWidget();
    delete tab;
    if (tabId == currentId) {
        // With the current id at 0, SelectTab clears the old neighbour flags and works out new
        // ones. Of tabs 1, 2, 3 with 2 current, removing 2 selects 3, with 1 as previous and none
        // following. When both neighbours are 0, SelectTab returns at once and the strip has no
        // current tab.
        currentId = 0;
        SelectTab(followingId != 0 ? followingId : previousId);
        if (currentId == 0)
            previousId = followingId = 0;
    } else if (tabId == previousId) {
        // The next tab further out takes the place of the lost neighbour: of 1, 2, 3 with 3
        // current, losing 2 makes 1 the previous tab.
        previousId = Neighbour(-1, currentId, false);
        if (CgdTabCtrlButton* before = GetTabButton(previousId))
            before->SetPreviousFlag(true);
    } else if (tabId == followingId) {
        followingId = Neighbour(+1, currentId, false);
        if (CgdTabCtrlButton* after = GetTabButton(followingId))
            after->SetFollowingFlag(true);
    }
    // totalWidth still counts the removed tab until MeasureTabs adds the widths up again.
    needsMeasure = true;
    Invalidate();
}

// An id that is no tab is ignored, so callers compare the current tab before and after. The old
// flags come off before the new ones go on because a tab can change roles: going from 2 to 3 among
// tabs 1 to 4 turns 3 from following into current and 2 from current into previous.
void CgdTabCtrl::SelectTab(int tabId) {
    if (tabId == currentId || IsReserved(tabId) || !GetTabButton(tabId))
        return;
    if (CgdTabCtrlButton* tab = GetTabButton(currentId))
        tab->SetCurrentFlag(false);
    if (CgdTabCtrlButton* tab = GetTabButton(previousId))
        tab->SetPreviousFlag(false);
    if (CgdTabCtrlButton* tab = GetTabButton(followingId))
        tab->SetFollowingFlag(false);
    currentId = tabId;
    previousId = Neighbour(-1, tabId, false);
    followingId = Neighbour(+1, tabId, false);
    GetTabButton(currentId)->SetCurrentFlag(true);
    if (CgdTabCtrlButton* tab = GetTabButton(previousId))
        tab->SetPreviousFlag(true);
    if (CgdTabCtrlButton* tab = GetTabButton(followingId))
        tab->SetFollowingFlag(true);
    Invalidate();
}

int CgdTabCtrl::Neighbour(int direction, int tabId, bool wrap) const {
    const std::vector<int> ids = TabIds();
    const auto at = std::find(ids.begin(), ids.end(), tabId);
    if (at == ids.end())
        return 0;
    if (direction >= 0) {
        const auto next = std::next(at);
        if (next != ids.end())
            return *next;
        return wrap ? ids.front() : 0;
    }
    if (at != ids.begin())
        return *std::prev(at);
    return wrap ? ids.back() : 0;
}

void CgdTabCtrl::FocusTab(int tabId) {
    if (CgdTabCtrlButton* tab = GetTabButton(tabId))
        tab->SetFocus();
}

bool CgdTabCtrl::GetCurrentTabRect(CqvRect& rect) {
    // Pending sizes and positions are applied first; otherwise the rectangle would date from
    // before the last change.
    LayoutIfNeeded();
    CgdTabCtrlButton* tab = GetTabButton(currentId);
    if (!tab)
        return false;
    tab->GetRectInParent(rect);
    return true;
}

void CgdTabCtrl::MeasureTabs() {
    // Built afresh from the tabs there are, so a removed tab never stays behind.
    sortedTabs = std::make_unique<std::vector<CgdTabCtrlButton*>>();
    totalWidth = 0;
    for (int tabId : TabIds()) {
        CgdTabCtrlButton* tab = GetTabButton(tabId);
        // Width 0 means not measured yet; a tab returns to it when its small style changes. The
        // padding counts once for either end.
        if (tab->GetPreferredWidth() == 0)
            tab->SetPreferredWidth(tab->GetPreferredSize().width + 2 * tab->GetPadding());
        // upper_bound puts a tab behind those of equal width, so the list ascends and ties keep id
        // order: widths 60, 40, 60 of tabs 1, 2, 3 give the order 2, 1, 3.
        const auto before = std::upper_bound(
            sortedTabs->begin(), sortedTabs->end(), tab->GetPreferredWidth(),
            [](int w, const CgdTabCtrlButton* other) { return w < other->GetPreferredWidth(); });
        sortedTabs->insert(before, tab);
        totalWidth += tab->GetPreferredWidth();
    }
}

// Needs the list in ascending order and the widths just reset to the preferred ones, as LayoutTabs
// does. Take 40 off widths 50, 80, 100: the widest alone would fall to 60, below 80, so it is
// levelled to 80 and 20 remain. Two tabs then lose 10 each and stay above 50, which gives 50, 70,
// 70.
void CgdTabCtrl::ShrinkTabs(int n) {
    if (!sortedTabs || sortedTabs->empty() || n <= 0)
        return;
    std::vector<CgdTabCtrlButton*>& tabs = *sortedTabs;
    const int m = static_cast<int>(tabs.size());
    // The group is the g widest tabs; it grows while cutting it evenly would
    // take it below the next narrower tab.
    int g = 1;
    while (g < m) {
        const CgdTabCtrlButton* next = tabs[m - g - 1];
        const int cut = n / g;
        bool keepsAbove = true;
        for (int k = m - g; k < m; ++k)
            keepsAbove = keepsAbove && tabs[k]->GetWidth() - cut >= next->GetPreferredWidth();
        if (keepsAbove)
            break;
        const int level = next->GetWidth();
        for (int k = m - g; k < m; ++k) {
            // Levelling is paid for out of n. It happens just when an even share would go below
            // the level, so n stays above zero.
            n -= tabs[k]->GetWidth() - level;
            tabs[k]->SetWidth(level);
        }
        ++g;
    }
    // The remainder goes one pixel at a time from the wide end: 21 over two tabs takes 11 and 10.
    // If n is more than the tabs have, their widths stop at 0.
    const int cut = n / g, rest = n % g;
    for (int k = 0; k < g; ++k) {
        CgdTabCtrlButton* tab = tabs[m - 1 - k];
        tab->SetWidth(std::max(0, tab->GetWidth() - cut - (k < rest ? 1 : 0)));
    }
}

void CgdTabCtrl::LayoutTabs() {
    if (tabsAdded || needsMeasure || !sortedTabs)
        MeasureTabs();
    // Starting from the preferred widths lets tabs grow back when the strip gets longer after an
    // earlier shrink.
    for (CgdTabCtrlButton* tab : *sortedTabs)
        tab->SetWidth(tab->GetPreferredWidth());
    // Mode 3 shrinks tabs that overflow, keeping the inset free at both ends: length 300, inset 4
    // and tabs of 320 need 320 + 8 - 300 = 28 pixels off.
    if (fitMode == 3) {
        const CqvSize size = GetSize();
        const int length = IsHorizontal() ? size.width : size.height;
        if (length - 2 * inset < totalWidth)
            ShrinkTabs(totalWidth + 2 * inset - length);
    }
    const bool small = HasStyle(kSmall);
    const int thickness =
        ClfLookAndFeelHandler::GetMetric(small ? 14 : 13) - ClfLookAndFeelHandler::GetMetric(small ? 16 : 15);
    // A tab's width is its extent along the strip, so on a vertical strip it becomes the height.
    for (CgdTabCtrlButton* tab : *sortedTabs) {
        if (IsHorizontal())
            tab->SetSize(tab->GetWidth(), thickness, true);
        else
            tab->SetSize(thickness, tab->GetWidth(), true);
    }
    if (CgdLayout* box = GetLayout()) {
        box->onePerRow = !IsHorizontal();
        box->Flow(kUnbounded, true);
    }
    layoutDirty = tabsAdded = needsMeasure = false;
}

void CgdTabCtrl::LayoutIfNeeded() {
    if (layoutDirty || tabsAdded || needsMeasure)
        LayoutTabs();
}

std::uint32_t CgdTabCtrl::ModifyStyle(std::uint32_t clear, std::uint32_t set) {
    const bool setSmall = (set & kSmall) != 0, clearSmall = (clear & kSmall) != 0;
    // Tabs already there take over the small style here, later ones in AddTab. If both masks hold
    // the bit, setting wins.
    if (setSmall || clearSmall) {
        for (int tabId : TabIds())
            GetTabButton(tabId)->ModifyStyle(setSmall ? 0 : kSmall, setSmall ? kSmall : 0);
        layoutDirty = true;
        // The tabs whose style changed measure their text in the other font.
        needsMeasure = true;
    }
    return CgdWidget::ModifyStyle(clear, set);
}

void CgdTabCtrl::OnChildEvent(int childId, int code, int x, int, void*) {
    if (IsReserved(childId))
        return;
    const int old = currentId;
    switch (code) {
    case CgdTabCtrlButton::kEventKey: {
        // x carries the key code. Moves count from the current tab, whichever tab sent the key.
        const std::vector<int> ids = TabIds();
        if (ids.empty())
            return;
        int target = 0;
        switch (x) {
        case kKeyEnd:
            target = ids.back();
            break;
        case kKeyHome:
            // In mode 2 Home goes to the first id above 1001: of 1, 2, 1002, 1003 that is 1002.
            // The search relies on ascending ids. If there is none, the target is 0 and SelectTab
            // ignores it.
            if (fitMode == 2) {
                const auto after = std::upper_bound(ids.begin(), ids.end(), kReservedId2);
                target = after != ids.end() ? *after : 0;
            } else {
                target = ids.front();
            }
            break;
        case kKeyPad2:
        case kKeyPad6:
            target = Neighbour(+1, currentId, true);
            break;
        case kKeyPad4:
        case kKeyPad8:
            target = Neighbour(-1, currentId, true);
            break;
        default:
            return;
        }
        SelectTab(target);
        break;
    }
    // Both events select. A click that follows its own press finds the tab current already, so the
    // parent is told once.
    case kEventDown:
    case kEventClick:
        SelectTab(childId);
        break;
    default:
        return;
    }
    if (currentId == old)
        return;
    // The focus moves along, so that the next key comes from the tab now current. The parent gets
    // the old id in x and the new one in y.
    FocusTab(currentId);
    RedrawNow(nullptr);
    NotifyParent(kEventTabChanged, old, currentId);
}

void CgdTabCtrl::OnCreated() {
    style |= kToolTip;
    CgdWidget::OnCreated();
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    SetLayout(new CgdLayout(look ? look->GetTabSpacing() : 0, 0, 0, true, false));
}

void CgdTabCtrl::OnSized(int width, int height) {
    CgdWidget::OnSized(width, height);
    layoutDirty = true;
}

void CgdTabCtrl::PaintContent(Cqv2DDraw* draw) {
    if (!draw || !children || children->empty())
        return;
    draw->SetSystemFont(0);
    LayoutIfNeeded();
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look)
        return;
    CqvRect rect;
    GetClientRect(rect);
    ClientToLogicalRect(rect);
    // Without a current tab this stays an empty rectangle at the origin, and the page edge is
    // still drawn.
    CqvRect tab(0, 0, 0, 0);
    if (CgdTabCtrlButton* current = GetTabButton(currentId))
        current->GetRectInParent(tab);
    look->DrawTabPage(draw, rect, static_cast<int>(GetDrawState()), side, CqvPoint(tab.left, tab.top),
                      CqvSize(tab.Width(), tab.Height()));
}
