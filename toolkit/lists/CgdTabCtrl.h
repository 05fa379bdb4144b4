// The owner-drawn tab strip: a row (or column) of tab buttons, one of them
// current, laid out along the strip, shrunk to fit when they are too wide,
// navigable with the keyboard, and drawn together with the panel edge under
// the current tab. Tab ids are the buttons' child ids; 1000 and 1001 are
// kept for two other children and are never tabs.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

#include <memory>
#include <vector>

class CgdTabCtrlButton;
class CqvBitmapInfo;

class CgdTabCtrl : public CgdWidget {
public:
    static constexpr int kReservedId1 = 1000;
    static constexpr int kReservedId2 = 1001;
    static constexpr int kEventTabChanged = 11;

    CgdTabCtrl();
    ~CgdTabCtrl() override;
    const char* GetClassName() const override { return "CgdTabCtrl"; }

    // The new tab's id; 0 when the control has no window or the tab could not be made.
    int AddTab(const CqvString& name, const CqvBitmapInfo* bitmap);
    void RemoveTab(int tabId);
    void SelectTab(int tabId);
    int GetCurrentTab() const { return currentId; }
    int GetPreviousTab() const { return previousId; }
    int GetFollowingTab() const { return followingId; }
    CgdTabCtrlButton* GetTabButton(int tabId) const;
    // The tab after (direction >= 0) or before id in id order; past the end the
    // first or last tab when wrapping, else 0; 0 for an id that is no tab.
    int Neighbour(int direction, int tabId, bool wrap) const;
    void FocusTab(int tabId);
    // The current tab's rectangle in the control's client coordinates, after
    // laying the tabs out when they need it; false without a current tab.
    bool GetCurrentTabRect(CqvRect& rect);

    void SetSide(int value) { side = value; }
    int GetSide() const { return side; }
    void SetFitMode(int value) { fitMode = value; }
    int GetFitMode() const { return fitMode; }
    void SetInset(int value) { inset = value; }
    int GetInset() const { return inset; }
    int GetTotalWidth() const { return totalWidth; }
    bool IsHorizontal() const { return side == 1 || side == 3; }

    // Measures the tabs when they changed, fits them into the strip and places them.
    void LayoutTabs();
    // Takes n pixels off the tabs, widest first, down to no width at all.
    void ShrinkTabs(int n);

    std::uint32_t ModifyStyle(std::uint32_t clear, std::uint32_t set) override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    void OnCreated() override;
    void OnSized(int width, int height) override;
    void PaintContent(Cqv2DDraw* draw) override;

private:
    static bool IsReserved(int childId) { return childId == kReservedId1 || childId == kReservedId2; }
    // The tab ids in id order.
    std::vector<int> TabIds() const;
    void MeasureTabs();
    void LayoutIfNeeded();

    int nextId = 1;
    int currentId = 0;
    int previousId = 0;
    int followingId = 0;
    int inset = 0;
    int side = 1;
    int fitMode = 3;
    bool layoutDirty = true;
    bool tabsAdded = false;
    bool needsMeasure = true;
    int totalWidth = 0;
    std::unique_ptr<std::vector<CgdTabCtrlButton*>> sortedTabs;
};
