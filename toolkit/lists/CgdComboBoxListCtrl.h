// The list of a drop-down combo box, shown in a pop-up under it. It follows
// the pointer, scrolls through arrow zones at its ends, accepts the tracked
// item on a release or Enter, and puts back the item selected at opening when
// it closes any other way.
#pragma once

#include "toolkit/lists/CgdListCtrl.h"

class CgdComboBoxListCtrl : public CgdListCtrl {
public:
    static constexpr int kEventTracked = 10;
    static constexpr int kTopZone = 1;
    static constexpr int kBottomZone = 2;

    CgdComboBoxListCtrl();
    const char* GetClassName() const override { return "CgdComboBoxListCtrl"; }

    void SetZones(int height, int flags) {
        zoneHeight = height;
        zoneFlags = flags;
    }
    bool GetRestoreOnClose() const { return restoreOnClose; }
    void SetRestoreOnClose(bool on) { restoreOnClose = on; }
    CgdItem* GetItemAtOpen() const { return itemAtOpen; }

    void OnPopupOpening() override;
    void OnPopupClosed() override;
    void EnsureVisible(CgdItem* item) override;
    void OnSelectionChanged() override { EndTracking(false); }
    // Scrolls the item in, tells the parent (10 while tracking, else 11) and redraws.
    virtual void EndTracking(bool tracking);
    void CentreItemAt(CgdItem* item, int y);
    void CentreItem(CgdItem* item);
    CgdItem* GetWidestItem() const;

    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void OnKeyRepeat(const CqvToolEvent& event) override;
    void OnCreated() override;
    void ApplyFont(Cqv2DDraw* draw) override;
    void PaintItem(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view, std::uint32_t drawState,
                   int rowHeight, int width, int indent, CgdItem* item) override;

    // The row removed stops being the item at opening.
    void OnItemRemoving(CgdItem* item) override;
    void RemoveAll() override;

private:
    CgdItem* FirstSelected() const;
    // The visible part of the content less the zones, in logical coordinates.
    CqvRect VisibleRect() const;
    void Track(const CqvToolEvent& event);
    // True when the press fell in a zone and scrolled.
    bool PressZone(const CqvToolEvent& event);
    void SendOwnerValue();

    int zoneHeight = 0;
    int zoneFlags = 0;
    bool restoreOnClose = true;
    CgdItem* itemAtOpen = nullptr;
};
