// A container of pages with a strip of tabs: one page per tab, only the page
// of the current tab shown. It makes its tab control (child 1) and its page
// set (child 2) itself; the look and feel places the strip and paints the
// page frame joined to the current tab.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

class CgdTabCtrl;
class CgdWidgetSet;
class CqvBitmapInfo;

class CgdTabWidget : public CgdWidget {
public:
    static constexpr int kTabCtrlId = 1;
    static constexpr int kPageSetId = 2;

    CgdTabWidget();
    ~CgdTabWidget() override;
    const char* GetClassName() const override { return "CgdTabWidget"; }

    virtual CgdTabCtrl* CreateTabCtrl();
    virtual CgdWidgetSet* CreatePageSet();
    // Called after the current tab changed; 0 stands for no tab.
    virtual void OnTabChanged(int, int) {}

    // The new tab's index, 0 when the widget has no window yet; the page set
    // then owns the page, otherwise the caller keeps it.
    int AddPage(const CqvString& text, const CqvBitmapInfo* image, CgdWidget* page);
    void RemovePage(int index);
    int GetCurrentTab() const;
    void SetCurrentTab(int index);
    void EnableTab(int index, bool enable);

    void SetPageMargin(int value) { pageMargin = value; }
    int GetPageMargin() const { return pageMargin; }
    void SetTabSide(int value) { tabSide = value; }
    int GetTabSide() const { return tabSide; }
    void SetTabCtrlMode(int value) { tabCtrlMode = value; }
    int GetTabCtrlMode() const { return tabCtrlMode; }
    CgdTabCtrl* GetTabCtrl() const { return tabCtrl; }
    CgdWidgetSet* GetPageSet() const { return pageSet; }

    void UpdateLayout() override;
    std::uint32_t ModifyStyle(std::uint32_t clear, std::uint32_t set) override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    void OnCreated() override;
    void OnSized(int width, int height) override;
    void PaintContent(Cqv2DDraw* draw) override;

private:
    void Arrange(bool redraw);
    // Shows the page of the tab control's current tab and tells the hook.
    void FollowTab(int previous);

    CgdTabCtrl* tabCtrl = nullptr;
    CgdWidgetSet* pageSet = nullptr;
    int pageMargin = 10;
    int tabSide = 1;
    int tabCtrlMode = 3;
};
