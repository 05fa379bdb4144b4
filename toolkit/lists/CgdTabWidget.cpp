/*
 * Pairs a tab strip with a set of pages by giving a tab and its page the same id. OnCreated makes
 * both children, and either may be null afterwards, so the methods check before use. The strip
 * decides which tab is current; this widget then shows the matching page and calls OnTabChanged,
 * whether the change came from the user through OnChildEvent or from a call such as SetCurrentTab
 * or RemovePage. Arrange splits the client area between the two.
 */
#include "toolkit/lists/CgdTabWidget.h"

#include "toolkit/lists/CgdTabCtrl.h"
#include "toolkit/lists/CgdTabCtrlButton.h"
#include "toolkit/widgets/CgdWidgetSet.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"

CgdTabWidget::CgdTabWidget() {
    marginFlag = true;
}

CgdTabWidget::~CgdTabWidget() {
    Detach();
}

// This and CreatePageSet are called from OnCreated and not from the constructor, so a derived
// class's override takes effect.
CgdTabCtrl* CgdTabWidget::CreateTabCtrl() {
    return new CgdTabCtrl;
}

CgdWidgetSet* CgdTabWidget::CreatePageSet() {
    return new CgdWidgetSet;
}

void CgdTabWidget::OnCreated() {
    CgdWidget::OnCreated();
    tabCtrl = CreateTabCtrl();
    if (tabCtrl) {
        // Side, style and fit mode are set before Create, so the strip starts out with them.
        tabCtrl->SetSide(tabSide);
        if (HasStyle(kSmall))
            tabCtrl->ModifyStyle(0, kSmall);
        tabCtrl->SetFitMode(tabCtrlMode);
        if (!tabCtrl->Create(this, CqvString(), CqvRect(), kTabCtrlId) || FindChild(kTabCtrlId) != tabCtrl) {
            // A strip that did not become child 1 is deleted and the pointer cleared; AddPage then
            // returns 0 and the other calls do without it.
            delete tabCtrl;
            tabCtrl = nullptr;
        }
    }
    pageSet = CreatePageSet();
    if (pageSet &&
        (!pageSet->Create(this, CqvString(), CqvRect(), kPageSetId) || FindChild(kPageSetId) != pageSet)) {
        delete pageSet;
        pageSet = nullptr;
    }
    Arrange(false);
}

void CgdTabWidget::Arrange(bool redraw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look || !GetWnd())
        return;
    CqvRect client;
    GetClientRect(client);
    CqvRect strip, page;
    look->LayoutTabs(strip, page, client, tabSide, pageMargin, HasStyle(kSmall));
    if (tabCtrl)
        tabCtrl->SetWindowRect(strip, redraw);
    if (pageSet)
        pageSet->SetWindowRect(page, redraw);
}

void CgdTabWidget::UpdateLayout() {
    Arrange(true);
}

void CgdTabWidget::OnSized(int width, int height) {
    CgdWidget::OnSized(width, height);
    // The children move without redrawing, and one redraw of the whole widget follows.
    Arrange(false);
    RedrawNow(nullptr);
}

std::uint32_t CgdTabWidget::ModifyStyle(std::uint32_t clear, std::uint32_t set) {
    const bool wasSmall = HasStyle(kSmall);
    if (tabCtrl) {
        if (set & kSmall)
            tabCtrl->ModifyStyle(0, kSmall);
        else if (clear & kSmall)
            tabCtrl->ModifyStyle(kSmall, 0);
    }
    const std::uint32_t result = CgdWidget::ModifyStyle(clear, set);
    // The strip is thinner in the small style.
    if (HasStyle(kSmall) != wasSmall)
        Arrange(true);
    return result;
}

int CgdTabWidget::AddPage(const CqvString& text, const CqvBitmapInfo* image, CgdWidget* page) {
    if (!tabCtrl || !pageSet || !page)
        return 0;
    const int index = tabCtrl->AddTab(text, image);
    if (index == 0)
        return 0;
    // The page goes into the page set under the tab's id, so tab 1 does not clash with the strip,
    // which is child 1 of this widget. If the set refuses the page, the tab is taken back and the
    // caller still has the page.
    if (!pageSet->AddChild(page, index)) {
        tabCtrl->RemoveTab(index);
        return 0;
    }
    // The strip makes its first tab current without an event, so the page is shown and the hook
    // called from here. A page added later starts hidden.
    if (tabCtrl->GetCurrentTab() == index) {
        pageSet->ShowChild(index);
        OnTabChanged(0, index);
    } else {
        page->ShowWidget(false);
    }
    return index;
}

void CgdTabWidget::RemovePage(int index) {
    if (!tabCtrl || !tabCtrl->GetTabButton(index))
        return;
    const int previous = tabCtrl->GetCurrentTab();
    // The strip chooses the successor while it removes the tab. With pages 1, 2, 3 and 2 current,
    // removing 2 makes 3 current, so page 3 is shown and the hook gets 2 and 3. Removing the last
    // page gives the hook 0 as the new tab and shows no page.
    tabCtrl->RemoveTab(index);
    if (pageSet)
        pageSet->RemoveChild(index);
    if (tabCtrl->GetCurrentTab() != previous) {
        FollowTab(previous);
        RedrawNow(nullptr);
    }
}

int CgdTabWidget::GetCurrentTab() const {
    return tabCtrl ? tabCtrl->GetCurrentTab() : 0;
}

void CgdTabWidget::SetCurrentTab(int index) {
    if (!tabCtrl || index == tabCtrl->GetCurrentTab())
        return;
    const int previous = tabCtrl->GetCurrentTab();
    tabCtrl->SelectTab(index);
    // SelectTab ignores an id that is no tab, so the result is checked before the page changes. It
    // sends no event either, which is why the page and the hook are handled here.
    if (tabCtrl->GetCurrentTab() != index)
        return;
    if (pageSet)
        pageSet->ShowChild(index);
    RedrawNow(nullptr);
    OnTabChanged(previous, index);
}

void CgdTabWidget::FollowTab(int previous) {
    const int current = tabCtrl ? tabCtrl->GetCurrentTab() : 0;
    if (pageSet && current != 0)
        pageSet->ShowChild(current);
    OnTabChanged(previous, current);
}

void CgdTabWidget::EnableTab(int index, bool enable) {
    if (CgdTabCtrlButton* tab = tabCtrl ? tabCtrl->GetTabButton(index) : nullptr)
        tab->Enable(enable);
    if (CgdWidget* page = pageSet ? pageSet->FindChild(index) : nullptr)
        page->Enable(enable);
}

void CgdTabWidget::OnChildEvent(int childId, int code, int x, int y, void* data) {
    if (childId == kTabCtrlId && code == CgdTabCtrl::kEventTabChanged) {
        // The strip sends the old tab in x and the new one in y. It has already changed the
        // selection, so just the page and the hook remain.
        if (pageSet)
            pageSet->ShowChild(y);
        OnTabChanged(x, y);
        return;
    }
    CgdWidget::OnChildEvent(childId, code, x, y, data);
}

void CgdTabWidget::PaintContent(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look || !draw)
        return;
    CqvRect rect;
    GetClientRect(rect);
    ClientToLogicalRect(rect);
    // The current tab in this widget's coordinates, so the frame joins it.
    CqvRect tab(0, 0, 0, 0);
    if (tabCtrl && tabCtrl->GetCurrentTabRect(tab)) {
        CqvRect strip;
        tabCtrl->GetRectInParent(strip);
        // The tab's rectangle is relative to the strip and is moved by the strip's own corner: a
        // tab from 10 to 70 in a strip starting at 5 runs from 15 to 75.
        tab = CqvRect(tab.left + strip.left, tab.top + strip.top, tab.right + strip.left,
                      tab.bottom + strip.top);
    }
    look->DrawTabPage(draw, rect, static_cast<int>(GetDrawState()), tabSide, CqvPoint(tab.left, tab.top),
                      CqvSize(tab.Width(), tab.Height()));
}
