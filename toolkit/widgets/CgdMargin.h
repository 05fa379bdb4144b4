// A margin around one child (id 1): the child fills the client area less the
// four margins, and only the margin strips show the background.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

class CgdMargin : public CgdWidget {
public:
    static constexpr int kContentId = 1;

    CgdMargin();
    const char* GetClassName() const override { return "CgdMargin"; }

    void SetLeft(int width, bool redraw);
    void SetTop(int width, bool redraw);
    void SetRight(int width, bool redraw);
    void SetBottom(int width, bool redraw);
    void SetHorizontal(int width, bool redraw);
    void SetVertical(int width, bool redraw);
    void SetAll(int width, bool redraw);
    // Left, top, right and bottom widths.
    const CqvRect& GetMargins() const { return m_margins; }
    CgdWidget* GetContent() const { return FindChild(kContentId); }

    void Layout(bool redraw);
    void OnSized(int width, int height) override;
    void PaintBackground(const CqvRect& rect) override;
    // Passed on as the margin's own.
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;

protected:
    // Draws the widget background in one strip.
    virtual void PaintStrip(const CqvRect& strip);

private:
    CqvRect m_margins;
};
