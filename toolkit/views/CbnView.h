// A document view: a framework window that scrolls the way the framework's
// scroll view does, with scroll bars shown only while the content is larger
// than the window, and a multidata handler refreshed whenever it is shown.
#pragma once

#include "toolkit/core/CbnWnd.h"

class CbnView : public CbnWnd {
public:
    // One logical unit is one pixel.
    static constexpr int kTextMode = 1;

    CbnView();
    ~CbnView() override;

    // Total, page and line sizes; zero page and line sizes take a tenth and a
    // hundredth of the total.
    void SetScrollSizes(int mapMode, CqvSize total, CqvSize page = CqvSize(0, 0),
                        CqvSize line = CqvSize(0, 0));
    CqvSize GetTotalSize() const { return total; }
    CqvSize GetPageSize() const { return page; }
    CqvSize GetLineSize() const { return line; }
    int GetMapMode() const { return mapMode; }

    bool HasScrollBar(int axis) const override;
    // Only along the axes that have a scroll bar.
    void ScrollBy(CqvPoint delta) override;
    void SetExtent(int width, int height) override;
    // Scrolls like the framework and answers (0, 0).
    CqvPoint ScrollToPoint(CqvPoint point) override;
    // Each coordinate held to its bar's range; both bars set, the window invalidated.
    void SetScrollPosition(CqvPoint point) override;

protected:
    LRESULT OnCreate() override;
    void OnSize(int cx, int cy) override;
    void OnShowWindow(bool shown) override;

private:
    // Shows the bars that are needed and puts the position back in range.
    void UpdateBars();
    int Limit(int axis) const;

    int mapMode = 0;
    CqvSize total{0, 0};
    CqvSize page{0, 0};
    CqvSize line{0, 0};
};
